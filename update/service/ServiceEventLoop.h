#pragma once
// The service's main-thread loop: calls posted from any thread and timers, run one at a time
// on the thread that runs the loop. Worker threads hand their end notifications to it, so the
// owners of those workers never see two notifications at once.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace korvant {

class TServiceEventLoop {
 public:
  using TCall = std::function<void()>;

  // Safe from any thread.
  void Post(TCall aCall);
  // A timer that fires every aIntervalMs on the loop's thread until killed; returns its id.
  std::uint32_t SetTimer(std::uint32_t aIntervalMs, TCall aCall);
  void KillTimer(std::uint32_t aId);
  // Runs what is due now (posted calls first, then due timers) and returns how many ran.
  std::size_t ProcessMessages();
  // Runs until Terminate; waits without polling.
  void Run();
  // Runs until aDone answers true or aTimeout has passed (tests and shutdown); true when done.
  bool RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout);
  void Terminate();

 private:
  struct TTimer {
    std::chrono::milliseconds Interval;
    std::chrono::steady_clock::time_point Due;
    TCall Call;
  };
  std::chrono::steady_clock::time_point NextDue() const;

  std::mutex fLock;
  std::condition_variable fWake;
  std::deque<TCall> fPosted;
  std::map<std::uint32_t, TTimer> fTimers;
  std::uint32_t fNextTimerId = 1;
  bool fTerminated = false;
};

// Hands a worker's end to its owner on the loop's thread. The state outlives both: the owner
// clears `Owner` under `Lock` when it goes first, and then nobody is told.
template <class TState>
void PostThreadTerminate(TServiceEventLoop& aLoop, std::shared_ptr<TState> aState) {
  aLoop.Post([state = std::move(aState)] {
    std::unique_lock lock(state->Lock);
    auto* owner = state->Owner;
    lock.unlock();
    if (owner != nullptr) owner->OnThreadTerminate(*state);
  });
}

}  // namespace korvant
