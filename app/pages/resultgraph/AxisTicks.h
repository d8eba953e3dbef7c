#pragma once
// The ticks of a diagram axis on round numbers: a step of 1, 2 or 5 times a power of ten, as
// many intervals as the axis has room for, the ends on multiples of the step, and labels with
// just the decimals the step needs, so that no two labels read the same.

#include <string>
#include <vector>

namespace korvant {

struct TAxisTicks {
  double Low = 0.0;
  double High = 1.0;
  double Step = 1.0;
  int Decimals = 0;  // of the labels
};

// The ticks spanning [aLow, aHigh] in at most aMaxIntervals intervals (at least 1). An empty or
// reversed span is widened to one step around its value.
TAxisTicks NiceAxisTicks(double aLow, double aHigh, int aMaxIntervals);
// The labels from Low to High, "-" for negative values, "." as decimal point, as the axis
// prints them.
std::vector<std::string> AxisTickLabels(const TAxisTicks& aTicks);

}  // namespace korvant
