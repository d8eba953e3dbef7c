// Drafting bodies drawn by Mesa's software renderer at 128 x 128 pixels, one world unit per
// pixel, seen along -Z: probe pixels of a capped cylinder, a cone, a filled closed light-weight
// prism with walls and a circle outline. Each frame is also written as a PNG picture (to
// KORVANT_TEST_PICTURES when set, else the test temporary folder).
#include <gtest/gtest.h>

#include <cmath>

#include "DraftingPictureSupport.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADLWPolyline.h"

namespace korvant {
namespace {

// The extrusion leans towards -Y: bodies show their walls below their base.
const TPoint3D Leaning = TPoint3D(0.0, -1.0, 1.0).Normalize();

struct DraftingOffscreen : entitytest::DraftingPictureFixture {};

TEST_F(DraftingOffscreen, ACappedCylinderFillsBaseTopAndWall) {
  // Centre (64, 84); leaning axis of 40: the top centre at (64, 84 - 28.3) on screen.
  TCircle_& cylinder = Unlit(AddCircle(Doc.Tree, 1.0, 0, Leaning, 40.0, TPoint3D(64.5, 84.5, 0).FromWcsToOcs(Leaning), 15.0), 3);
  cylinder.SetDWFlag(DWFlagFilled);
  const auto frame = Draw("drafting_cylinder");
  ExpectColour(frame, 64, 84, Green);  // base
  ExpectColour(frame, 64, 56, Green);  // top cap
  ExpectColour(frame, 64, 70, Green);  // in between: the wall
  ExpectColour(frame, 64, 30, White);  // above the top cap
  ExpectColour(frame, 90, 84, White);  // beside
}

TEST_F(DraftingOffscreen, AConeNarrowsToItsTip) {
  TCircle_& cone = Unlit(AddCircle(Doc.Tree, 1.0, 0, Leaning, 50.0, TPoint3D(64.5, 94.5, 0).FromWcsToOcs(Leaning), 20.0), 5);
  cone.SetTopRadius(0.0);
  cone.SetDWFlag(DWFlagFilled);
  const auto frame = Draw("drafting_cone");
  // The tip lies 35.4 below the base centre on screen.
  ExpectColour(frame, 64, 94, Blue);
  ExpectColour(frame, 64, 62, Blue);     // near the tip
  ExpectColour(frame, 76, 64, White);    // beside the narrow part
  ExpectColour(frame, 80, 94, Blue);     // wide base
}

TEST_F(DraftingOffscreen, AFilledClosedLWPrismHasCapsAndWalls) {
  // A 30 x 30 square in the leaning plane around the world point (64.5, 85.5, 0): its OCS y axis
  // is (0, 0.71, 0.71), so on screen the base spans y 74.9 to 96.1 and the top, 30 along the
  // axis, 21.2 lower: 53.7 to 74.9.
  const TPoint3D centre = TPoint3D(64.5, 85.5, 0).FromWcsToOcs(Leaning);
  TPointList square;
  for (const auto& [dx, dy] : {std::pair{-15.0, -15.0}, {15.0, -15.0}, {15.0, 15.0}, {-15.0, 15.0}})
    square.push_back({centre.x + dx, centre.y + dy, 0.0});
  const double elevation = centre.z;
  TLWPolyline_& prism =
      Unlit(AddLWPolyLine(Doc.Tree, 1.0, 0, Leaning, 30.0, square, {}, elevation, 0.0, PolylineFlagClosed), 1);
  prism.SetDWFlag(DWFlagTopCap | DWFlagBottomCap | DWFlagWalls);
  const auto frame = Draw("drafting_lw_prism");
  ExpectColour(frame, 64, 92, Red);    // base only
  ExpectColour(frame, 64, 58, Red);    // top cap only
  ExpectColour(frame, 40, 70, White);  // left of the walls
  ExpectColour(frame, 64, 48, White);  // below the top cap
  ExpectColour(frame, 90, 80, White);
}

TEST_F(DraftingOffscreen, ACircleOutlineIsALine) {
  Unlit(AddCircle(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {64.5, 64.5, 0}, 30.0), 3);
  const auto frame = Draw("drafting_circle");
  ExpectColour(frame, 94, 64, Green);
  ExpectColour(frame, 64, 34, Green);
  ExpectColour(frame, 64, 64, White);  // no fill
  ExpectColour(frame, 80, 64, White);
}

}  // namespace
}  // namespace korvant
