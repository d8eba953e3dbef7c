// Splines, leaders and hatches drawn by Mesa's software renderer at 128 x 128 pixels, one world
// unit per pixel, seen along -Z: probe pixels of the curves, the arrowhead and the fills. Each
// frame is also written as a PNG picture (to KORVANT_TEST_PICTURES when set, else the test
// temporary folder).
#include <gtest/gtest.h>

#include <cmath>

#include "DraftingPictureSupport.h"
#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADHatch.h"
#include "cad/entities/drafting/CADLeader.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADSpline.h"
#include "cad/entities/tables/CADGlobals.h"

namespace korvant {
namespace {

struct CurvesOffscreen : entitytest::DraftingPictureFixture {};

TEST_F(CurvesOffscreen, ASplineRunsThroughItsFitPoints) {
  // A straight spline along y = 20.5 and a wave through (30.5, 60.5), (64.5, 90.5), (98.5, 60.5).
  Unlit(AddSpline(Doc.Tree, 1, 1.0, 0, UnitZ3D, ZeroPoint3D, ZeroPoint3D, 0, 3), 5)
      .SetFitPoints({{10.5, 20.5, 0}, {64.5, 20.5, 0}, {118.5, 20.5, 0}});
  Unlit(AddSpline(Doc.Tree, 1, 1.0, 0, UnitZ3D, ZeroPoint3D, ZeroPoint3D, 0, 3), 5)
      .SetFitPoints({{10.5, 40.5, 0}, {30.5, 60.5, 0}, {64.5, 90.5, 0}, {98.5, 60.5, 0}, {118.5, 40.5, 0}});
  const auto frame = Draw("drafting_spline");
  ExpectColour(frame, 40, 20, Blue);
  ExpectColour(frame, 90, 20, Blue);
  ExpectColour(frame, 40, 24, White);
  ExpectColour(frame, 64, 90, Blue);  // the wave's crest, a fit point
  ExpectColour(frame, 30, 60, Blue);
  ExpectColour(frame, 64, 70, White);  // below the crest
}

TEST_F(CurvesOffscreen, ACurvedLeaderWithItsArrowhead) {
  // Arrow size 12: the filled triangle from the tip (20.5, 100.5) to x = 32.5, 4 wide at its base;
  // the curve from there through (70.5, 100.5) to (110.5, 115.5).
  Doc.Globals().Dimstyle().SetDIMASZ(12.0);
  Doc.Globals().Dimstyle().SetDIMSCALE(1.0);
  TLeader_& leader = Unlit(AddLeader(Doc.Tree, 1.0, 0, UnitZ3D), 1);
  leader.LeaderPoints = {{20.5, 100.5, 0}, {70.5, 100.5, 0}, {110.5, 115.5, 0}};
  leader.SetPathType(1);
  const auto frame = Draw("drafting_leader");
  ExpectColour(frame, 30, 100, Red);    // inside the arrowhead
  ExpectColour(frame, 30, 104, White);  // beside it
  ExpectColour(frame, 70, 100, Red);    // the curve through the middle point
  ExpectColour(frame, 70, 108, White);
  ExpectColour(frame, 10, 100, White);  // nothing before the tip
}

TEST_F(CurvesOffscreen, ASolidHatchLeavesItsIslandOpen) {
  // Outer square 20.5 … 107.5, island 50.5 … 77.5, filled green.
  THatch_& hatch = Unlit(AddHatch(Doc.Tree, 1, 1.0, 0, UnitZ3D, "SOLID", 0.0, ZeroPoint3D, 1), 3);
  entitytest::AddSquarePath(hatch, 20.5, 107.5, HatchPathExternal);
  entitytest::AddSquarePath(hatch, 50.5, 77.5, HatchPathOutermost);
  hatch.NotifyChange(nullptr);
  const auto frame = Draw("drafting_hatch_solid");
  ExpectColour(frame, 30, 30, Green);   // fill
  ExpectColour(frame, 100, 64, Green);  // fill right of the island
  ExpectColour(frame, 64, 64, White);   // island
  ExpectColour(frame, 10, 64, White);   // outside
  ExpectColour(frame, 118, 118, White);
}

TEST_F(CurvesOffscreen, APatternHatchDrawsItsLines) {
  // Diagonals y − x = 8k and dashed horizontals (6 on, 3 off) every 16 across the square
  // 20.5 … 107.5, the island left open.
  THatch_& hatch = Unlit(AddHatch(Doc.Tree, 1, 1.0, 0, UnitZ3D, "ANSI31", 0.0, ZeroPoint3D, 0), 5);
  entitytest::AddSquarePath(hatch, 20.5, 107.5, HatchPathExternal);
  entitytest::AddSquarePath(hatch, 50.5, 77.5, HatchPathOutermost);
  THatch_::THatchpatterndata diagonal;
  diagonal.PatternLineAngle = M_PI / 4;
  diagonal.PatternLineBasePoint = {0.5, 0.5};
  diagonal.PatternLineOffset = {-8.0, 0.0};
  THatch_::THatchpatterndata flat;
  flat.PatternLineBasePoint = {0.5, 24.5};
  flat.PatternLineOffset = {0.0, 16.0};
  flat.NumberOfDashLengthItems = 2;
  flat.DashLength = {6.0, -3.0};
  hatch.SetPatternLineData({diagonal, flat});
  const auto frame = Draw("drafting_hatch_pattern");
  // Horizontal dashed lines at y = 24.5, 40.5, …: (22, 24) lies on the first dash from x = 20.5.
  ExpectColour(frame, 22, 24, Blue);
  ExpectColour(frame, 30, 38, Blue);   // a diagonal y − x = 8 in the fill
  ExpectColour(frame, 64, 56, White);  // y = 56.5 and y − x = −8 meet inside the island
  ExpectColour(frame, 10, 24, White);  // outside the boundary
}

}  // namespace
}  // namespace korvant
