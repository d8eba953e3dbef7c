/*
 * Finds the smallest step whose outward-rounded ends fit the allowed intervals, then prints one
 * label per tick from the resulting low end, step and decimals.
 */
#include "app/pages/resultgraph/AxisTicks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

namespace korvant {

namespace {

// A multiple of the step that floating-point noise left just beside its integer.
double RoundedMultiple(double aValue, double aStep, bool aUp) {
  const double q = aValue / aStep;
  const double nearest = std::round(q);
  // 0.3 / 0.1 gives 2.9999999999999996, which floor alone would turn into 2 instead of 3.
  if (std::fabs(q - nearest) < 1e-9) return nearest;
  return aUp ? std::ceil(q) : std::floor(q);
}

}  // namespace

TAxisTicks NiceAxisTicks(double aLow, double aHigh, int aMaxIntervals) {
  const int intervals = std::max(aMaxIntervals, 1);
  if (!std::isfinite(aLow) || !std::isfinite(aHigh)) aLow = 0.0, aHigh = 1.0;
  if (aHigh < aLow) std::swap(aLow, aHigh);
  if (aHigh - aLow <= 0.0) {
    const double around = std::max(std::fabs(aLow) * 0.1, 1.0);
    aLow -= around;
    aHigh += around;
  }
  // For 0 to 100 in 4 intervals raw is 25 and magnitude 10: step 10 needs 10 intervals, 20 needs
  // 5, and 50 needs 2 and is taken.
  const double raw = (aHigh - aLow) / intervals;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (;;) {
    for (const double factor : std::array<double, 3>{1.0, 2.0, 5.0}) {
      const double step = factor * magnitude;
      const double lo = RoundedMultiple(aLow, step, false);
      const double hi = RoundedMultiple(aHigh, step, true);
      if (hi - lo <= intervals) {
        TAxisTicks ticks;
        ticks.Step = step;
        ticks.Low = lo * step;
        ticks.High = hi * step;
        // Step 0.5 gives floor(-0.30) = -1, so one decimal; step 20 gives none. The small addend
        // keeps 0.001 from slipping to four decimals.
        ticks.Decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
        return ticks;
      }
    }
    magnitude *= 10.0;
  }
}

std::vector<std::string> AxisTickLabels(const TAxisTicks& aTicks) {
  std::vector<std::string> labels;
  const long count = std::lround((aTicks.High - aTicks.Low) / aTicks.Step);
  for (long i = 0; i <= count; ++i) {
    double value = aTicks.Low + static_cast<double>(i) * aTicks.Step;
    if (std::fabs(value) < aTicks.Step * 1e-9) value = 0.0;  // no "-0"
    labels.push_back(fmt::format("{:.{}f}", value, aTicks.Decimals));
  }
  return labels;
}

}  // namespace korvant
