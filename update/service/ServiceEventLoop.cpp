/*
 * Runs queued calls and repeating timers one after another on whichever thread is inside Run,
 * RunUntil or ProcessMessages. Post and SetTimer store work under one lock and wake the loop;
 * ProcessMessages takes the due work out under that lock and runs it after the release. Run sleeps
 * until a call, a timer or Terminate arrives, RunUntil until its condition holds or its deadline
 * passes.
 */
#include "update/service/ServiceEventLoop.h"

#include <vector>

namespace korvant {

using TClock = std::chrono::steady_clock;

void TServiceEventLoop::Post(TCall aCall) {
  {
    std::lock_guard lock(fLock);
    fPosted.push_back(std::move(aCall));
  }
  fWake.notify_all();
}

std::uint32_t TServiceEventLoop::SetTimer(std::uint32_t aIntervalMs, TCall aCall) {
  std::lock_guard lock(fLock);
  const std::uint32_t id = fNextTimerId++;
  const std::chrono::milliseconds interval(aIntervalMs);
  fTimers[id] = {interval, TClock::now() + interval, std::move(aCall)};
  fWake.notify_all();
  return id;
}

void TServiceEventLoop::KillTimer(std::uint32_t aId) {
  std::lock_guard lock(fLock);
  fTimers.erase(aId);
}

// Call with fLock held. Without timers it answers the clock's maximum, so only a notification ends
// the wait.
TClock::time_point TServiceEventLoop::NextDue() const {
  TClock::time_point next = TClock::time_point::max();
  for (const auto& [id, timer] : fTimers) next = std::min(next, timer.Due);
  return next;
}

std::size_t TServiceEventLoop::ProcessMessages() {
  std::deque<TCall> posted;
  std::vector<TCall> due;
  {
    std::lock_guard lock(fLock);
    posted.swap(fPosted);
    const TClock::time_point now = TClock::now();
    for (auto& [id, timer] : fTimers) {
      if (timer.Due > now) continue;
      // Counted from now, not from the missed due time: a 100 ms timer noticed 350 ms late fires
      // once instead of catching up.
      timer.Due = now + timer.Interval;
      due.push_back(timer.Call);
    }
  }
  // No lock is held here, so a call may itself post, set or kill timers without deadlocking.
  for (TCall& call : posted) call();
  for (TCall& call : due) call();
  return posted.size() + due.size();
}

void TServiceEventLoop::Run() {
  for (;;) {
    {
      std::unique_lock lock(fLock);
      fWake.wait_until(lock, NextDue(), [&] { return fTerminated || !fPosted.empty() || NextDue() <= TClock::now(); });
      if (fTerminated) {
        // Reset so that Run can be called again.
        fTerminated = false;
        return;
      }
    }
    ProcessMessages();
  }
}

bool TServiceEventLoop::RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout) {
  const TClock::time_point end = TClock::now() + aTimeout;
  while (!aDone()) {
    if (TClock::now() >= end) return false;
    {
      std::unique_lock lock(fLock);
      fWake.wait_until(lock, std::min(end, NextDue()), [&] { return !fPosted.empty() || NextDue() <= TClock::now(); });
    }
    ProcessMessages();
  }
  return true;
}

void TServiceEventLoop::Terminate() {
  {
    std::lock_guard lock(fLock);
    fTerminated = true;
  }
  fWake.notify_all();
}

}  // namespace korvant
