#pragma once
// The current local time of the update programs as a day count (days since 30 December 1899,
// the fraction being the time of day). Tests pin it with TUpdateClockScope, so that interval
// and expiry rules can be checked on fixed dates.

#include <functional>

#include "core/ValueTypes.h"

namespace korvant {

// The local time now (or the pinned time of an active scope).
TDateTime UpdateNow();

// Replaces UpdateNow for its lifetime; scopes nest.
class TUpdateClockScope {
 public:
  explicit TUpdateClockScope(std::function<TDateTime()> aNow);
  explicit TUpdateClockScope(TDateTime aFixed);
  ~TUpdateClockScope();
  TUpdateClockScope(const TUpdateClockScope&) = delete;
  TUpdateClockScope& operator=(const TUpdateClockScope&) = delete;

 private:
  std::function<TDateTime()> FPrevious;
};

}  // namespace korvant
