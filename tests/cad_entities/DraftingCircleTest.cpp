// Circles and their bodies: settings held in range, outline, stacks, the quadric cases, patterned
// copies, polygon mode, extents, snapping and the intersection rows; the quadric settings as drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DraftingTestSupport.h"
#include "cad/GLQuadrics.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/CADLine.h"

namespace korvant {
namespace {

using entitytest::DraftingFixture;
using entitytest::ExpectPoint;
using entitytest::TTestSegment;

// A patterned line type whose pattern is one dash and one dot.
class TDashDotLType : public TCAD_LType {
 public:
  TDashDotLType() : TCAD_LType("DashDot", nullptr) {
    ID = 9;
    Handle = "3F";
    Linestyle.Flag73 = 2;
  }
  void GetLTypePoints(TCAD_Entity&, TCAD_EntityList& aList) override {
    AddLine(aList, 1.0, 0, UnitZ3D, 0.0, {1, 0, 0}, {2, 0, 0});
    aList.AddPoint(1.0, 0, UnitZ3D, 0.0, 0.0, {3, 0, 0});
  }
};

class DraftingCircle : public DraftingFixture {
 protected:
  TCircle_& Circle(double aRadius, double aThickness = 0.0, const TPoint3D& aCentre = {}) {
    return *AddCircle(Doc.Tree, 1.0, 0, UnitZ3D, aThickness, aCentre, aRadius);
  }
  bool AnyNaN() const {
    for (const TGLCall& c : GL.Calls())
      for (double v : c.Args)
        if (std::isnan(v)) return true;
    return false;
  }
};

TEST_F(DraftingCircle, SettingsStayInRangeAndTheOutlineHas33Points) {
  TCircle_& c = Circle(2.0);
  ASSERT_EQ(c.VirtualPoints().size(), 33u);
  ExpectPoint(c.VirtualPoints().front(), {2, 0, 0});
  ExpectPoint(c.VirtualPoints().back(), {2, 0, 0});
  EXPECT_EQ(c.TopRadius(), 2.0);
  for (int segments : {0, 1, 2}) {
    c.SetSegments(segments);
    EXPECT_EQ(c.Segments(), 3) << segments;
  }
  EXPECT_EQ(c.VirtualPoints().size(), 4u);
  c.SetSegments(70000);
  EXPECT_EQ(c.Segments(), 255);
  for (int loops : {0, -4}) {
    c.SetLoops(loops);
    EXPECT_EQ(c.Loops(), 1) << loops;
  }
}

TEST_F(DraftingCircle, StacksGrowWithTheHeightAndARadiusOf0DrawsNoNaN) {
  // 1 / 2pi rounds up to 1; 10 / 2pi = 1.59 rounds up to 2.
  EXPECT_EQ(Circle(1.0, 1.0).BodyStacks(), 1);
  TCircle_& tall = Circle(1.0, 10.0);
  EXPECT_EQ(tall.BodyStacks(), 2);
  Draw(tall);
  EXPECT_EQ(CountOf("Begin"), 2);  // the wall's two quad strips, no caps without DWFlag 1
  TCircle_& point = Circle(0.0, 1.0);
  EXPECT_EQ(point.BodyStacks(), 1);
  point.SetPrivateBrush("brick");
  point.SetDWFlag(DWFlagFilled);
  Draw(point);
  EXPECT_FALSE(AnyNaN());
}

TEST_F(DraftingCircle, ATexturedWallIsOneRunOfTrianglesOnTheCylinder) {
  // Radius 2, height 3, 8 segments, textured: 8 wall quads, each from outside and from inside, as
  // 16 · 6 corners in one run, all 2 from the axis at z 0 or 3; one stack (3 / 4pi rounds up to
  // 1), so each cap is a single fan: 3 primitives in all.
  TCircle_& bar = Circle(2.0, 3.0);
  bar.SetSegments(8);
  bar.SetPrivateBrush("brick");
  bar.SetDWFlag(DWFlagFilled);
  Draw(bar);
  EXPECT_EQ(CountOf("Begin"), 3);
  EXPECT_EQ(Strips(gl::TRIANGLE_FAN).size(), 2u);
  const auto runs = Strips(gl::TRIANGLES);
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<TPoint3D>& v = runs[0];
  ASSERT_EQ(v.size(), 16u * 6u);
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(std::hypot(v[i].x, v[i].y), 2.0, 1e-9) << i;
    EXPECT_TRUE(std::fabs(v[i].z) < 1e-12 || std::fabs(v[i].z - 3.0) < 1e-12) << i;
  }
  for (std::size_t q = 0; q < v.size(); q += 6) {
    ExpectPoint(v[q + 3], v[q + 2], 0.0);
    ExpectPoint(v[q + 4], v[q + 1], 0.0);
  }
}

TEST_F(DraftingCircle, AConeCapsItsBaseOnlyAndSnapsAtItsTip) {
  TCircle_& cone = Circle(2.0, 3.0);
  cone.SetTopRadius(0.0);
  cone.SetDWFlag(DWFlagFilled);
  Draw(cone);
  // Wall (1 stack) and the base disk's fan; no translation to a top cap.
  EXPECT_EQ(CountOf("Translatef"), 0);
  EXPECT_EQ(CountOf("Begin"), 2);
  EXPECT_EQ(Strips(gl::TRIANGLE_FAN).size(), 1u);
  Doc.Globals().OSMode = OsModeQuadrant;
  // Side view is not needed: the tip projects onto the centre (100, 100); the search is there.
  TFangResult result;
  cone.ClosestVertex({100, 100}, Context(), result);
  EXPECT_EQ(result.OsModeFlag, OsModeQuadrant);
  ExpectPoint(result.closest_vertex, {0, 0, 3});
}

TEST_F(DraftingCircle, ANegativeThicknessTranslatesDownWithSwappedRadii) {
  TCircle_& frustum = Circle(2.0, -4.0);
  frustum.SetTopRadius(1.0);
  Draw(frustum);
  ASSERT_EQ(Args("Translatef").size(), 1u);
  EXPECT_EQ(Args("Translatef")[0][2], -4.0);
  const auto strips = Strips(gl::QUAD_STRIP);
  ASSERT_FALSE(strips.empty());
  // Drawn upwards from z = 0 after the translation: the top radius 1 at the bottom of the strip.
  EXPECT_NEAR(std::hypot(strips[0][0].x, strips[0][0].y), 1.0, 1e-12);
  EXPECT_NEAR(std::hypot(strips[0][1].x, strips[0][1].y), 2.0, 1e-12);
  EXPECT_EQ(strips[0][1].z, 4.0);
}

TEST_F(DraftingCircle, APatternedCylinderIsCopiedOverItsStacksAFrustumDrawsItOnce) {
  Doc.LTypes.Add(std::make_unique<TDashDotLType>());
  TCircle_& cylinder = Circle(1.0, 2.0);
  cylinder.SetLineTypeID(9);
  cylinder.SetStacks(3);
  Draw(cylinder);
  EXPECT_EQ(CountOf("Translatef"), 4);  // Stacks + 1 copies
  // Vertical strips: two at the dash's ends, one at the dot, each 2 high.
  int verticals = 0;
  for (const auto& s : Strips(gl::LINE_STRIP))
    if (s.size() == 2 && s[1].z - s[0].z == 2.0) ++verticals;
  EXPECT_EQ(verticals, 3);
  cylinder.SetTopRadius(0.5);
  Draw(cylinder);
  EXPECT_EQ(CountOf("Translatef"), 0);
}

TEST_F(DraftingCircle, AFlatCircleWithoutFillIsAlwaysDrawnAsLines) {
  TCircle_& c = Circle(1.0);
  Doc.Globals().Fillmode = 1;
  EXPECT_EQ(c.GetPolygonMode(), gl::LINE);
  c.SetDWFlag(DWFlagFilled);
  EXPECT_EQ(c.GetPolygonMode(), gl::FILL);
  Doc.Globals().Fillmode = 0;
  EXPECT_EQ(c.GetPolygonMode(), gl::LINE);
  // The outline: 32 points and the start again; a ring adds its inner circle.
  c.SetDWFlag(DWFlagRing);
  c.SetAngle(0.5);
  Draw(c);
  const auto strips = Strips(gl::LINE_STRIP);
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].size(), 33u);
  ExpectPoint(strips[1].back(), {0.5, 0, 0});
}

TEST_F(DraftingCircle, ExtentsAreTheCornersOfBaseAndTopSquares) {
  TCircle_& c = Circle(2.0, 3.0, {10, 0, 0});
  c.SetTopRadius(1.0);
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(c.Max_Min_Extents(eMax, eMin));
  ExpectPoint(eMax, {12, 2, 3});
  ExpectPoint(eMin, {8, -2, 0});
}

TEST_F(DraftingCircle, SnapsAtCentreAndQuadrantsAndSkipsWhenExcluded) {
  TCircle_& c = Circle(2.0);  // screen: centre (100, 100), quadrant (120, 100)
  Doc.Globals().OSMode = OsModeCenter | OsModeQuadrant;
  TFangResult onEdge;
  c.ClosestVertex({118, 101}, Context(), onEdge);
  EXPECT_EQ(onEdge.OsModeFlag, OsModeQuadrant);
  ExpectPoint(onEdge.closest_vertex, {2, 0, 0});
  // Inside the disk, far from the outline: still a candidate through the inside test.
  TFangResult inside;
  c.ClosestVertex({101, 100}, Context(4), inside);
  EXPECT_EQ(inside.OsModeFlag, OsModeCenter);
  TFangContextInfo excluding = Context();
  excluding.ExcludeEntity = &c;
  TFangResult excluded;
  c.ClosestVertex({118, 101}, excluding, excluded);
  EXPECT_TRUE(excluded.EntityList.empty());
  EXPECT_EQ(excluded.Entity, nullptr);
}

TEST_F(DraftingCircle, IntersectionsFollowTheRowsAndSkipEllipses) {
  std::vector<std::string> calls;
  const auto recorder = [&calls](const char* aName) {
    return [&calls, aName](const TCAD_Entity&, const TCAD_Entity&, TPointList& aList) {
      calls.push_back(aName);
      aList.push_back({2, 0, 0});
      return true;
    };
  };
  TCADIntersectionTable table;
  table.Circle_Circle = recorder("circle");
  table.Circle_Arc = recorder("arc");
  table.Circle_LWPolyline = recorder("lwpolyline");
  table.Circle_Polyline = recorder("polyline");
  table.Circle_3DFace = recorder("face");
  TIntersectionTableScope scope(table);
  TCircle_& c = Circle(2.0);
  TCircle_& other = Circle(1.0, 0.0, {2, 0, 0});
  TTestSegment ellipse(&Doc.Tree, 8), arc(&Doc.Tree, 4), lw(&Doc.Tree, 12), heavy(&Doc.Tree, 21), mesh(&Doc.Tree, 16),
      face(&Doc.Tree, 13), solid(&Doc.Tree, 14), light(&Doc.Tree, 26);
  TLine_& line = *AddLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {1, 0, 0});
  TFangResult result;
  result.EntityList = {&c, &ellipse, &other, &arc, &lw, &heavy, &mesh, &face, &solid, &light, &line};
  EXPECT_TRUE(c.IsIntersection({120, 100}, 0, Context(), result));
  EXPECT_EQ(calls, (std::vector<std::string>{"circle", "arc", "lwpolyline", "polyline", "polyline", "face", "face"}));
  EXPECT_EQ(result.OsModeFlag, OsModeIntersection);
  EXPECT_EQ(result.Entity, &c);
  // From index 3 on only.
  calls.clear();
  c.IsIntersection({120, 100}, 3, Context(), result);
  EXPECT_EQ(calls.front(), "arc");
  // With an empty table: no point.
  TIntersectionTableScope empty(TCADIntersectionTable{});
  TFangResult none;
  none.EntityList = {&other};
  EXPECT_FALSE(c.IsIntersection({120, 100}, 0, Context(), none));
}

TEST_F(DraftingCircle, MoveAndAssignKeepTheShape) {
  TCircle_& c = *AddCircle(Doc.Tree, 1.0, 0, {0, 0, -1}, 0.0, {1, 2, 3}, 2.0);
  c.Move_({1, 0, 0});  // world +X is OCS -X for the extrusion -Z
  ExpectPoint(c.P1(), {0, 2, 3});
  c.SetSegments(8);
  c.SetLoops(4);
  c.SetTopRadius(0.5);
  auto* copy = dynamic_cast<TCircle_*>(Doc.Tree.CopyItem(c));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Segments(), 8);
  EXPECT_EQ(copy->Loops(), 4);
  EXPECT_EQ(copy->TopRadius(), 0.5);
  EXPECT_EQ(copy->VirtualPoints().size(), 9u);
  EXPECT_EQ(c.SortOrder(), 32);
}

// ---- the quadric settings as drawn ----

class DraftingQuadric : public DraftingFixture {};

TEST_F(DraftingQuadric, LineStyleDrawsLinesOnly) {
  TGLUQuadric q;
  q.DrawStyle = glu::LINE;
  DrawCylinder(GL, q, 1, 1, 2, 4, 2);
  EXPECT_TRUE(Strips(gl::QUAD_STRIP).empty());
  EXPECT_EQ(Strips(gl::LINE_STRIP).size(), 4u);  // one per slice
  EXPECT_EQ(Strips(gl::LINE_LOOP).size(), 3u);   // one per ring
  GL.ClearCalls();
  q.DrawStyle = glu::SILHOUETTE;
  DrawDisk(GL, q, 0.5, 1, 8, 3);
  EXPECT_EQ(Strips(gl::LINE_LOOP).size(), 2u);  // outer and inner edge
  GL.ClearCalls();
  q.DrawStyle = glu::POINT;
  DrawSphere(GL, q, 1, 4, 2);
  EXPECT_EQ(Strips(gl::POINTS).size(), 1u);
}

TEST_F(DraftingQuadric, InsideOrientationFlipsNormalsAndNoneSetsNone) {
  TGLUQuadric q;
  DrawDisk(GL, q, 0, 1, 4, 1);
  ASSERT_EQ(Args("Normal3f").size(), 1u);
  EXPECT_EQ(Args("Normal3f")[0][2], 1.0);
  GL.ClearCalls();
  q.Orientation = glu::INSIDE;
  DrawCylinder(GL, q, 1, 1, 1, 4, 1);
  // The first vertex at angle 0 lies at (0, 1): its normal points to -Y inside.
  EXPECT_FLOAT_EQ(static_cast<float>(Args("Normal3f")[0][1]), -1.0f);
  GL.ClearCalls();
  q.Normals = glu::NONE;
  DrawCylinder(GL, q, 1, 1, 1, 4, 1);
  EXPECT_EQ(CountOf("Normal3f"), 0);
}

TEST_F(DraftingQuadric, TextureCoordinatesFollowGLUsLayout) {
  TGLUQuadric q;
  q.TextureCoords = true;
  DrawCylinder(GL, q, 1, 1, 2, 4, 2);
  const auto tex = Args("TexCoord2f");
  // Stack 0, slice 0: (1, 0) then (1, 0.5); slice 1: s = 1 - 1/4.
  ASSERT_GE(tex.size(), 4u);
  EXPECT_EQ(tex[0], (std::vector<double>{1.0, 0.0}));
  EXPECT_EQ(tex[1], (std::vector<double>{1.0, 0.5}));
  EXPECT_EQ(tex[2][0], 0.75);
  GL.ClearCalls();
  DrawDisk(GL, q, 0, 2, 4, 1);
  // The centre of the fan at (0.5, 0.5), the rim point (0, 2) at (0.5, 1).
  EXPECT_EQ(Args("TexCoord2f")[0], (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(Args("TexCoord2f").back(), (std::vector<double>{0.5, 1.0}));
  GL.ClearCalls();
  q.TextureCoords = false;
  DrawDisk(GL, q, 0, 2, 4, 1);
  EXPECT_EQ(CountOf("TexCoord2f"), 0);
}

}  // namespace
}  // namespace korvant
