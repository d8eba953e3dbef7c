// The ticks of the interaction diagrams' axes: round steps of 1, 2 or 5 times a power of ten
// within the room given, the ends on multiples of the step, and labels that never repeat.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/pages/resultgraph/AxisTicks.h"

namespace korvant {
namespace {

struct TTickCase {
  const char* Name;
  double Low, High;
  int MaxIntervals;
  std::vector<std::string> Labels;  // worked by hand in each case's comment
};

TEST(AxisTicks, RoundStepsWithinTheRoomAndNoRepeatedLabel) {
  const TTickCase cases[] = {
      // The column's compression near -600 kN that printed -599, -600, -600: span 24.3, raw step
      // 4.86; 1, 2 and 5 need 25, 13 and 6 intervals; 10 gives -620 .. -580 in 4.
      {"a narrow span", -612.4, -588.1, 5, {"-620", "-610", "-600", "-590", "-580"}},
      // Raw step 20: 10 needs 10 intervals, 20 gives 5.
      {"the empty diagram", 0.0, 100.0, 5, {"0", "20", "40", "60", "80", "100"}},
      // Raw step 487.7: 100, 200 and 500 need 21, 11 and 5 intervals; 1000 gives 3.
      {"compression and tension", -1532.7, 418.2, 4, {"-2000", "-1000", "0", "1000"}},
      // Raw step 0.0925: 0.01, 0.02, 0.05 need 37, 19 and 8; 0.1 gives 4, one decimal.
      {"a small moment", 0.0, 0.37, 4, {"0.0", "0.1", "0.2", "0.3", "0.4"}},
      // A single value is widened by a tenth of it each way: -660 .. -540, raw step 24; 10 and
      // 20 need 12 and 6 intervals; 50 gives -700 .. -500 in 4.
      {"one value", -600.0, -600.0, 5, {"-700", "-650", "-600", "-550", "-500"}},
      // Room for one interval only: raw step 1250; 1000 needs 2 intervals (0 .. 2000), 2000
      // gives 0 .. 2000 in 1.
      {"hardly any room", 0.0, 1250.0, 1, {"0", "2000"}},
      // Already on the ticks: the ends stay where they are.
      {"ends on multiples", -200.0, 300.0, 5, {"-200", "-100", "0", "100", "200", "300"}},
  };
  for (const TTickCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TAxisTicks ticks = NiceAxisTicks(c.Low, c.High, c.MaxIntervals);
    const std::vector<std::string> labels = AxisTickLabels(ticks);
    EXPECT_EQ(labels, c.Labels);
    EXPECT_LE(ticks.Low, c.Low);
    EXPECT_GE(ticks.High, c.High);
    EXPECT_LE(static_cast<int>(labels.size()) - 1, std::max(c.MaxIntervals, 1));
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size());
  }
}

}  // namespace
}  // namespace korvant
