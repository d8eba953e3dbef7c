/*
 * Checks the geometric and force helpers of TCustomCalc on small anchor groups whose results can
 * be worked out by hand. The tests build a group with one shared helper, pass it to a grouping,
 * spacing, lever arm, resultant or redistribution method, and compare counts, ownership and
 * values. Several inputs sit exactly on a limit or are empty, which pins the boundary behaviour.
 * The last test covers the stored parameter pointer and the error flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "design/results/CalcResult.h"
#include "design/anchor/CustomCalc.h"

namespace korvant {
namespace {

// The returned pointer refers to the anchor inside aGroup, so callers can set distances or forces
// on it afterwards.
TSchnittkraft* CustomCalcTestAnchor(TSchnittkraefte& aGroup, double aX, double aY, int aIndex = 0) {
  TSchnittkraft* anchor = aGroup.Add();
  anchor->Fx = aX;
  anchor->Fy = aY;
  anchor->FDuebelIndex = aIndex;
  return anchor;
}

TEST(CustomCalc, RowsByEdgeDistance) {
  for (bool verticalSlot : {false, true}) {
    TSchnittkraefte group;
    group.FSKType.FEdgeIndex = 2;
    // The anchors are added farthest first, yet the row nearest the edge must come out first.
    // 100.05 and 100 differ by only 0.05 and count as one row.
    for (double c : {160.0, 100.05, 100.0}) CustomCalcTestAnchor(group, 0, c)->FAbstandRand = c;
    group[1].FIsSlottedHoleVertical = verticalSlot;
    TSchnittkraftList rows;
    TCustomCalc().GroupByEdgeDistance(group, rows);
    ASSERT_EQ(rows.Count(), verticalSlot ? 2 : 1) << verticalSlot;
    EXPECT_EQ(rows[0].Count(), 2);
    EXPECT_TRUE(rows[0].OwnsObjects());
    EXPECT_EQ(rows[0].FSKType.FEdgeIndex, 2);
    EXPECT_NE(&rows[0][0], &group[1]);  // copies, not the source's anchors
    // Rows are cumulative: with the slotted anchor in the near row, a second row follows that
    // holds all three anchors, not just the one at 160.
    if (verticalSlot) {
      EXPECT_EQ(rows[1].Count(), 3);
    }
  }
  // An empty group gives no rows at all, rather than one empty row.
  TSchnittkraefte empty;
  TSchnittkraftList rows;
  TCustomCalc().GroupByEdgeDistance(empty, rows);
  EXPECT_EQ(rows.Count(), 0);
}

TEST(CustomCalc, GroupsBySpacing) {
  TSchnittkraefte source;
  for (double x : {0.0, 100.0, 250.0}) CustomCalcTestAnchor(source, x, 0);
  // Set before grouping, because each group has to take the value over from its source.
  source.SetBetonkraft(7.5);
  TSchnittkraftList near;
  // The limit is inclusive: the gap of 100 joins the first two anchors, while the gap of 150
  // starts a new group.
  TCustomCalc::GroupAnchorsBySpacing(source, near, 100);
  ASSERT_EQ(near.Count(), 2);
  EXPECT_EQ(near[0].Count(), 2);
  EXPECT_EQ(&near[0][1], &source[1]);
  EXPECT_FALSE(near[0].OwnsObjects());
  EXPECT_DOUBLE_EQ(near[0].BetonKraft(), 7.5);
  EXPECT_EQ(near[1].Count(), 1);
  TSchnittkraftList wide;
  // Neighbours chain together: the outer anchors are 250 apart, beyond the limit of 150, but the
  // middle one links them.
  TCustomCalc::GroupAnchorsBySpacing(source, wide, 150);
  ASSERT_EQ(wide.Count(), 1);
  EXPECT_EQ(wide[0].Count(), 3);
}

TEST(CustomCalc, HullSpacingIgnoresSidesAtTheLimit) {
  TSchnittkraefte square;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}}) CustomCalcTestAnchor(square, x, y);
  EXPECT_DOUBLE_EQ(TCustomCalc::GetMaxHullSpacing(square, 150), 100);
  // A side counts only when it is shorter than the limit, so sides of exactly 100 leave nothing
  // and the result is 0.
  EXPECT_DOUBLE_EQ(TCustomCalc::GetMaxHullSpacing(square, 100), 0);
  TSchnittkraefte line;
  for (double x : {0.0, 80.0, 160.0}) CustomCalcTestAnchor(line, x, 0);
  EXPECT_DOUBLE_EQ(TCustomCalc::GetMaxHullSpacing(line, 150), 80);
  EXPECT_DOUBLE_EQ(TCustomCalc::GetMaxHullSpacing(TSchnittkraefte(), 150), 0);
}

TEST(CustomCalc, LeverArmByBendingKind) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    TDuebelBiegungType Bending;
    bool ConstructiveMeasures;
    double Expected;  // d 12, stand-off 10, plate 20
  } cases[] = {{TDuebelBiegungType::dbtNone, false, 0},
               {TDuebelBiegungType::dbtAbstandOhneBiegung, false, 0},
               {TDuebelBiegungType::dbtBiegung, false, 6 + 10 + 10},
               {TDuebelBiegungType::dbtUnterfuetterung, true, 6 + 10},
               {TDuebelBiegungType::dbtAbstandOhneKlemmung, false, 26},
               {TDuebelBiegungType::dbtAbstandMitKlemmung, false, 20},
               {TDuebelBiegungType::dbtOhneUnterfuetterung, false, 10},
               {TDuebelBiegungType::dbtOhneUnterfuetterung, true, 0},
               {static_cast<TDuebelBiegungType>(99), false, inf}};
  TCustomCalcParameter parameter;
  parameter.FGeometry.FAnchorGroup.FMountingDistance = 10;
  parameter.FGeometry.FAnchorPlate.FThickness = 20;
  TCustomCalc calc;
  // Calc holds a pointer, so the changes made to parameter in the loop below reach GetLeverArm
  // without setting it again.
  calc.FCalcParameter = &parameter;
  for (const auto& c : cases) {
    parameter.FGeometry.FAnchorGroup.FDuebelBiegung = c.Bending;
    parameter.FGeometry.FAnchorGroup.FConstructiveMeasures = c.ConstructiveMeasures;
    EXPECT_EQ(calc.GetLeverArm(12), c.Expected) << static_cast<int>(c.Bending);
  }
}

TEST(CustomCalc, ResultantsCentroidsAndFilters) {
  TSchnittkraefte group;
  TSchnittkraft* a = CustomCalcTestAnchor(group, 0, 0);
  TSchnittkraft* b = CustomCalcTestAnchor(group, 100, 50);
  TSchnittkraft* c = CustomCalcTestAnchor(group, 200, 100);
  a->FN = 10;
  b->FN = 30;
  // Negative, so this anchor must drop out of the tension resultant, centroid and anchor list.
  c->FN = -5;
  a->FVziVz = 1;
  b->FVziVz = 3;
  b->FVyiVy = 2;
  // Tension: (10*0 + 30*100) / 40 = 75, (30*50) / 40 = 37.5.
  EXPECT_DOUBLE_EQ(TCustomCalc::GetTensionResultant(group).x, 75);
  EXPECT_DOUBLE_EQ(TCustomCalc::GetTensionResultant(group).y, 37.5);
  EXPECT_DOUBLE_EQ(TCustomCalc::GetTensionCentroid(group).x, 50);
  const TShearResultant shear = TCustomCalc::GetShearResultant(group);
  EXPECT_DOUBLE_EQ(shear.SumVz, 4);
  EXPECT_DOUBLE_EQ(shear.SumVy, 2);
  EXPECT_DOUBLE_EQ(shear.Point.x, 75);  // (1*0 + 3*100) / 4
  // Weighted by Vy, not Vz: (2*50) / 2 = 50, whereas the Vz weights would give 37.5.
  EXPECT_DOUBLE_EQ(shear.Point.y, 50);
  EXPECT_DOUBLE_EQ(TCustomCalc::GetShearCentroid(group).x, 50);
  auto tension = TCustomCalc::GetTensionAnchors(group);
  EXPECT_EQ(tension->Count(), 2);
  EXPECT_FALSE(tension->OwnsObjects());
  EXPECT_EQ(TCustomCalc::GetShearAnchors(group)->Count(), 2);

  // With no tension left the weights sum to zero, and the results must be 0 instead of a division
  // by zero.
  for (auto& item : group.FItems) item->FN = 0;
  EXPECT_DOUBLE_EQ(TCustomCalc::GetTensionResultant(group).x, 0);
  EXPECT_DOUBLE_EQ(TCustomCalc::GetTensionCentroid(group).y, 0);
}

TEST(CustomCalc, EdgeShearRedistribution) {
  TSchnittkraefte source;
  for (int i = 0; i < 3; ++i) {
    TSchnittkraft* anchor = CustomCalcTestAnchor(source, 0, 0, i + 1);
    anchor->FAbstandP1 = i < 2 ? 50 : 150;
  }
  source[0].FVsenkRand = 4;
  source[1].FVsenkRand = 6;
  source[2].FVsenkRand = -3;
  for (bool severalRows : {false, true}) {
    TSchnittkraefte row;
    // The row is rebuilt from copies in each pass because the call overwrites its forces. It
    // leaves out source[1], whose shear of 6 is then to be redistributed.
    for (int i : {0, 2}) row.Add()->Assign(source[i]);
    TCustomCalc::RedistributeEdgeShear(source, row, severalRows);
    // With a single row, the remaining anchor takes 4 + 6 = 10; the -3 is not subtracted. With
    // several rows it keeps its own 4.
    EXPECT_DOUBLE_EQ(row[0].FVsenkRand, severalRows ? 4 : 10);
    EXPECT_DOUBLE_EQ(row[1].FVsenkRand, 0);  // away from the edge
  }
}

TEST(CustomCalc, CalcKeepsParametersAndReportsTheErrorFlag) {
  TCustomCalc calc;
  EXPECT_FALSE(calc.HasError());
  TCustomCalcParameter parameter;
  TDuebelResult result;
  EXPECT_TRUE(calc.Calc(parameter, result));
  EXPECT_EQ(calc.FCalcParameter, &parameter);
  // The flag alone turns the return value to false, as parameter and result are the same as in the
  // successful call.
  calc.SetHasError(true);
  EXPECT_FALSE(calc.Calc(parameter, result));
}

}  // namespace
}  // namespace korvant
