/*
 * Gives the current local time, read from the system clock unless an override function is
 * installed. The one override is shared by the whole process and guarded by a mutex. A scope swaps
 * its function in and puts the previous one back when it is destroyed, so nested scopes must end
 * in reverse order.
 */
#include "update/common/UpdateClock.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "persist/xPersConvert.h"

namespace korvant {

namespace {

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

std::function<TDateTime()>& ClockOverride() {
  static std::function<TDateTime()> now;
  return now;
}

TDateTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  double value = 0;
  TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec, static_cast<int>(ms), value);
  return TDateTime{value};
}

}  // namespace

TDateTime UpdateNow() {
  std::function<TDateTime()> now;
  {
    std::lock_guard lock(ClockMutex());
    // Copied under the lock and called after it is released: the function may then open a scope
    // itself without blocking on the non-recursive mutex.
    now = ClockOverride();
  }
  return now ? now() : SystemNow();
}

TUpdateClockScope::TUpdateClockScope(std::function<TDateTime()> aNow) {
  std::lock_guard lock(ClockMutex());
  FPrevious = std::move(ClockOverride());
  ClockOverride() = std::move(aNow);
}

TUpdateClockScope::TUpdateClockScope(TDateTime aFixed) : TUpdateClockScope([aFixed] { return aFixed; }) {}

TUpdateClockScope::~TUpdateClockScope() {
  std::lock_guard lock(ClockMutex());
  ClockOverride() = std::move(FPrevious);
}

}  // namespace korvant
