// The positioned entities: the point's matrix, extents, mark by display mode and size, hit tests
// and snapping; the quadric base's GLU settings; the comparer.
#include <gtest/gtest.h>

#include "EntityTestSupport.h"
#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADPoint.h"

namespace korvant {
namespace {

using entitytest::TestRegistry;
using entitytest::TFixtureDocument;
using entitytest::TTestSegment;

// The order of the members matters: List is built on Doc and rci on GL, so each must be declared
// after the member it uses.
class PointEntity : public ::testing::Test {
 protected:
  PointEntity() : List(&Doc, TEntityListType::eltStandard), rci(GL) { Doc.Registry = &TestRegistry(); }
  TPoint_& Point(const TPoint3D& P, const TPoint3D& aExtrusion = UnitZ3D) {
    return *List.AddPoint(1, 0, aExtrusion, 0, 0, P);
  }
  // Collects the arguments of the recorded GL calls of one name, in the order in which they were
  // made.
  std::vector<std::vector<double>> Args(const std::string& aName) const {
    std::vector<std::vector<double>> result;
    for (const TGLCall& c : GL.Calls())
      if (c.Name == aName) result.push_back(c.Args);
    return result;
  }
  // Combines the document's mapping from world to pixels with a snap width of 10.
  TFangContextInfo Context() const {
    TFangContextInfo context;
    context.map_fn = Doc.MapFn();
    context.Fangrectwidth = 10;
    return context;
  }
  TFixtureDocument Doc;
  TCAD_EntityList List;
  RecordingGL GL;
  TRenderContextInfo rci;
};

TEST_F(PointEntity, P1WithinToleranceFiresNothingAndMovesByTheVector) {
  TPoint_& p = Point({1, 2, 3});
  int data = 0;
  p.OnDataChange = [&](const void*) { ++data; };
  // A shift of 1e-11 lies within the tolerance and is not even stored: otherwise the exact
  // comparison with 2.0 after the move by 1 would fail.
  p.SetP1({1 + 1e-11, 2, 3});
  EXPECT_EQ(data, 0);
  p.Move_({1, 1, 1});
  EXPECT_EQ(p.P1().x, 2.0);
  EXPECT_EQ(data, 1);
}

TEST_F(PointEntity, AMarkLiesParallelToTheWorldPlaneWhateverTheExtrusion) {
  TPoint_& p = Point({1, 2, 3}, {1, 0, 0});
  const Matrix& m = p.OCS_WCS();
  // The first three rows are those of the identity although the extrusion is the X axis. The
  // position stands in row 3, so the matrix is meant for row vectors.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.val[r][c], r == c ? 1.0 : 0.0);
  EXPECT_EQ(m.val[3][0], 1.0);
  EXPECT_EQ(m.val[3][2], 3.0);
  p.SetThickness(2.0);
  // The maximum starts at the smallest value and the minimum at the largest, so that the first
  // point taken in replaces both.
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(p.Max_Min_Extents(eMax, eMin));
  // The matrix build gave the point the Z axis: extruded by 2 upwards from (1,2,3).
  EXPECT_EQ(eMax.z, 5.0);
  EXPECT_EQ(eMin.z, 3.0);
}

TEST_F(PointEntity, MarkSizeFollowsPDSize) {
  // The view maps 1 unit to 10 pixels; 400 x 200 pixels show 40 x 20 units, the smaller is 20.
  const std::pair<double, double> cases[] = {{0.0, 1.0}, {-10.0, 2.0}, {2.5, 2.5}};
  TPoint_& p = Point({});
  for (const auto& [pdsize, expected] : cases) {
    GL.ClearCalls();
    Doc.Globals().PDSize = pdsize;
    p.Render(rci, {});
    ASSERT_EQ(Args("Scalef").size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(Args("Scalef")[0][0]), static_cast<float>(expected)) << pdsize;
  }
  Doc.Scale = 0.0;  // both reference points on one pixel: a dot
  // Mode 3 asks for a cross, so a single POINTS primitive shows that the dot has replaced the
  // mark.
  Doc.Globals().PDMode = 3;
  GL.ClearCalls();
  Doc.Globals().PDSize = 0.0;
  p.Render(rci, {});
  EXPECT_EQ(Args("Begin"), (std::vector<std::vector<double>>{{gl::POINTS}}));
}

struct TModeCase {
  int Mode;
  std::vector<double> Begins;  // primitive per Begin
  std::size_t Vertices;
};

TEST_F(PointEntity, MarkShapesByDisplayMode) {
  // A mode is a sum: a figure from 0 to 4, plus 32 for the circle and 64 for the square. So 99 is
  // 3 + 32 + 64. Circle and square are closed strips that repeat their first vertex: 64 + 1 and 4
  // + 1 vertices. Mode 5 names no figure and draws nothing.
  const TModeCase cases[] = {
      {0, {gl::POINTS}, 1},
      {1, {}, 0},
      {2, {gl::LINES}, 8},
      {34, {gl::LINES, gl::LINE_STRIP}, 8 + 65},                       // plus in a circle
      {99, {gl::LINES, gl::LINE_STRIP, gl::LINE_STRIP}, 8 + 5 + 65},   // cross, square, circle
      {68, {gl::LINES, gl::LINE_STRIP}, 2 + 5},                        // tick in a square
      {5, {}, 0},
  };
  TPoint_& p = Point({});
  p.SetLineWidth(4);
  Doc.Globals().PDSize = 1.0;
  for (const TModeCase& c : cases) {
    GL.ClearCalls();
    Doc.Globals().PDMode = static_cast<std::int16_t>(c.Mode);
    p.Render(rci, {});
    std::vector<double> begins;
    for (const auto& a : Args("Begin")) begins.push_back(a[0]);
    EXPECT_EQ(begins, c.Begins) << c.Mode;
    EXPECT_EQ(Args("Vertex3d").size(), c.Vertices) << c.Mode;
  }
  Doc.Globals().PDMode = 0;
  GL.ClearCalls();
  p.Render(rci, {});
  // The dot takes the line width 4 as its point size, and the size is set back to 1 afterwards.
  EXPECT_EQ(Args("PointSize"), (std::vector<std::vector<double>>{{4}, {1}}));
  // In a line-type pattern a point is always a dot.
  TCAD_EntityList pattern(&Doc, TEntityListType::eltLinetype);
  TPoint_* dot = pattern.AddPoint(1, 0, UnitZ3D, 0, 0, {});
  Doc.Globals().PDMode = 99;
  Doc.Globals().PDSize = 7.0;
  GL.ClearCalls();
  dot->Render(rci, {});
  EXPECT_EQ(Args("Begin"), (std::vector<std::vector<double>>{{gl::POINTS}}));
  // The pattern's dot ignores PDSize as well as PDMode: the scale is 1, not 7.
  EXPECT_EQ(Args("Scalef")[0][0], 1.0);
}

// The rectangle's corners are in pixels, while Size is a PDSize in drawing units.
struct TInsideCase {
  int Mode;
  double Size;
  TPoint RectP1, RectP2;
  bool Inside;
};

TEST_F(PointEntity, InsideTestsUseTheDrawnMark) {
  // The point at (2,1) is pixel (120, 90); 1 unit = 10 pixels.
  const TInsideCase cases[] = {
      {0, 2.5, {110, 80}, {130, 100}, true},
      {1, 2.5, {0, 0}, {400, 200}, false},        // never inside
      {2, 2.5, {102, 72}, {138, 108}, true},      // half side 0.707 x 2.5 = 1.77: 17.7 pixels
      {2, 2.5, {103, 73}, {137, 107}, false},
      {64, 2.0, {135, 105}, {105, 75}, true},     // square of side 2; corners in any order
      {64, 2.0, {111, 81}, {129, 99}, false},
      {4, 2.0, {115, 79}, {125, 95}, true},       // tick to (0, 1)
      {4, 2.0, {115, 81}, {125, 95}, false},
      {160, 2.0, {0, 0}, {400, 200}, false},      // no row of the table
      {64, 0.0, {114, 84}, {126, 96}, true},      // size 0: the drawn 1 unit, half side 5 pixels
  };
  TPoint_& p = Point({2, 1, 0});
  for (const TInsideCase& c : cases) {
    Doc.Globals().PDMode = static_cast<std::int16_t>(c.Mode);
    Doc.Globals().PDSize = c.Size;
    EXPECT_EQ(p.IsInsideRect3D(Context(), c.RectP1, c.RectP2), c.Inside) << c.Mode << " " << c.RectP1.X;
  }
  // Touching looks at the point itself, not at its mark, and a point on the edge counts. The
  // square left from the last case reaches from 115 to 125, yet a rectangle starting at 121 does
  // not touch.
  EXPECT_TRUE(p.IsTouchRect3D(Context(), {130, 100}, {120, 90}));
  EXPECT_FALSE(p.IsTouchRect3D(Context(), {121, 80}, {130, 100}));
}

TEST_F(PointEntity, SnappingCollectsTouchedPointsAndProposesNodesOnlyInNodeMode) {
  TPoint_& near = Point({2, 1, 0});
  Point({20, 10, 0});  // far away
  TFangResult result;
  // Outside node mode the touched point is only collected in EntityList; no entity is proposed as
  // the snap target.
  List.ClosestVertex({122, 91}, Context(), result);
  EXPECT_EQ(result.EntityList, (std::vector<TCAD_Entity*>{&near}));
  EXPECT_EQ(result.Entity, nullptr);
  Doc.Globals().OSMode = OsModeNode;
  result = {};
  List.ClosestVertex({122, 91}, Context(), result);
  EXPECT_EQ(result.Entity, &near);
  EXPECT_EQ(result.OsModeFlag, OsModeNode);
  // The distance is measured in pixels: from (122, 91) to (120, 90) it is 2 * 2 + 1 * 1 = 5.
  EXPECT_EQ(result.SquareDistance, 5.0);
  EXPECT_EQ(result.closest_vertex.x, 2.0);
  TFangContextInfo excluding = Context();
  // An excluded entity is not even collected, so the list stays empty although the cursor is close
  // to it.
  excluding.ExcludeEntity = &near;
  result = {};
  List.ClosestVertex({122, 91}, excluding, result);
  EXPECT_TRUE(result.EntityList.empty());
}

TEST_F(PointEntity, QuadricSettingsAndTheComparer) {
  TQuadricPoint_ body(1, 1, true, UnitZ3D, 0, 0, {}, 0, 0, 0, &List, 3, "");
  TGLUQuadric quadric;
  body.SetupQuadricParams(quadric, true);
  // The numbers are the GLU constants: 100012 is GLU_FILL, 100000 and 100001 are GLU_SMOOTH and
  // GLU_FLAT, 100020 and 100021 are GLU_OUTSIDE and GLU_INSIDE.
  EXPECT_EQ(quadric.DrawStyle, 100012u);
  EXPECT_EQ(quadric.Normals, 100000u);
  EXPECT_EQ(quadric.Orientation, 100020u);
  EXPECT_TRUE(quadric.TextureCoords);
  body.SetNormalDirection(TNormalDirection::ndInside);
  body.SetNormals(TNormalSmoothing::nsFlat);
  body.SetupQuadricParams(quadric, false);
  EXPECT_EQ(quadric.Orientation, 100021u);
  EXPECT_EQ(quadric.Normals, 100001u);
  // Sets the opposite of the body's own direction: the body points inside, so the quadric is
  // turned outside.
  body.SetInvertedQuadricOrientation(quadric);
  EXPECT_EQ(quadric.Orientation, 100020u);

  TPoint_& point = Point({});
  TTestSegment segment(&List, 2);
  // The body is listed twice; equal entries must both survive the sort and end up side by side.
  std::vector<TCAD_Entity*> entities{&point, &body, &segment, &body};
  TCADEntityComparer::Sort(entities);
  EXPECT_EQ(entities, (std::vector<TCAD_Entity*>{&segment, &body, &body, &point}));
  EXPECT_EQ(TCADEntityComparer::Compare(&body, &point), -1);
  EXPECT_EQ(TCADEntityComparer::Compare(&point, &point), 0);
}

}  // namespace
}  // namespace korvant
