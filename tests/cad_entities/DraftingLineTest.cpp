// Lines, rays and construction lines: setters, drawn ends, extents, rectangle picks, snapping and
// the intersections a line asks for through the routine table.
#include <gtest/gtest.h>

#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADRay.h"

namespace korvant {
namespace {

using entitytest::DraftingFixture;
using entitytest::ExpectPoint;

// Builds lines, rays and construction lines in the fixture document's tree and checks what their
// setters, drawing, picks, snaps and intersections give back. Draw records the GL calls of one
// entity, and Strips then returns the points of that latest drawing. For rays and construction
// lines P1 is a point but P2 a direction, so their drawn ends depend on the length, which the
// tests set before drawing. The intersection tests put their own routine table in place through a
// scope object, so they see which routine a line asks for and with which points.
class DraftingLine : public DraftingFixture {
 protected:
  TLine_& Line(const TPoint3D& A, const TPoint3D& B, double aThickness = 0.0) {
    return *AddLine(Doc.Tree, 1.0, 0, UnitZ3D, aThickness, A, B);
  }
};

// The hook is set after the line is built, so only later setter calls count. A shift of 1e-11 is
// dropped without an event and one of 2e-10 is reported, so the tolerance lies between them.
TEST_F(DraftingLine, SettersIgnoreTinyChangesAndRaysKeepAUnitDirection) {
  TLine_& line = Line({0, 0, 0}, {1, 0, 0});
  int data = 0;
  line.OnDataChange = [&](const void*) { ++data; };
  line.SetP1({1e-11, -1e-11, 0});
  line.SetP2({1, 1e-11, 0});
  EXPECT_EQ(data, 0);
  line.SetP2({1, 2e-10, 0});
  EXPECT_EQ(data, 1);

  // The builder divides the direction by its length: (0, 0, 3) becomes (0, 0, 1).
  TRay_& ray = *AddRay(Doc.Tree, 1.0, 0, UnitZ3D, 2.0, {}, {0, 0, 3});
  ExpectPoint(ray.P2(), {0, 0, 1}, 0.0);
  EXPECT_EQ(ray.Thickness(), 2.0);  // the band thickness is kept
  // A zero direction has no length to divide by. It must stay (0, 0, 0) and not turn into NaN,
  // which the zero tolerance would show.
  ExpectPoint(AddRay(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {})->P2(), {0, 0, 0}, 0.0);
  // The setter stores what it gets, unnormalised.
  ray.SetP2({0, 0, 4});
  EXPECT_EQ(ray.P2().z, 4.0);
}

TEST_F(DraftingLine, RaysAndConstructionLinesDrawOverTheirLength) {
  TRay_& ray = *AddRay(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {1, 0, 0});
  TXLine_& xline = *AddXLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {1, 0, 0});
  Draw(ray);  // Length 0: both ends at P1
  ASSERT_EQ(Strips(gl::LINE_STRIP).size(), 1u);
  ExpectPoint(Strips(gl::LINE_STRIP)[0][1], {0, 0, 0}, 0.0);
  ray.SetLength(10.0);
  xline.SetLength(10.0);
  Draw(ray);
  // The drawn end is P1 plus the direction times the length: (0, 0, 0) + 10 · (1, 0, 0).
  ExpectPoint(ray.CalculatedP2(), {10, 0, 0}, 0.0);
  ExpectPoint(Strips(gl::LINE_STRIP)[0][1], {10, 0, 0}, 0.0);
  Draw(xline);
  // A construction line is centred on P1, with half its length on either side: 10 gives -5 and 5.
  ExpectPoint(xline.CalculatedP1(), {-5, 0, 0}, 0.0);
  ExpectPoint(xline.CalculatedP2(), {5, 0, 0}, 0.0);
  // A construction line stays where it is; a ray moves its start only.
  xline.Move_({1, 1, 1});
  ExpectPoint(xline.P1(), {0, 0, 0}, 0.0);
  ray.Move_({1, 1, 1});
  ExpectPoint(ray.P1(), {1, 1, 1}, 0.0);
  // P2 is a direction, so a move must leave it alone; adding the shift would give (2, 1, 1) and
  // turn the ray.
  ExpectPoint(ray.P2(), {1, 0, 0}, 0.0);
}

TEST_F(DraftingLine, ABandClosesItsOutlineAlongTheExtrusion) {
  TLine_& line = Line({0, 0, 0}, {2, 0, 0}, -1.0);
  Draw(line);
  const auto strips = Strips(gl::LINE_STRIP);
  ASSERT_EQ(strips.size(), 1u);
  // With thickness -1 along Z the strip runs P1, P2, raised P2, raised P1 and back to P1. That
  // makes five points, with the raised side at z = -1.
  const std::vector<TPoint3D> expected = {{0, 0, 0}, {2, 0, 0}, {2, 0, -1}, {0, 0, -1}, {0, 0, 0}};
  ASSERT_EQ(strips[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ExpectPoint(strips[0][i], expected[i], 0.0);
}

TEST_F(DraftingLine, ExtentsOfLinesRaysAndConstructionLines) {
  // The maximum starts at the smallest value and the minimum at the largest, so the first point
  // added replaces both. Values still at the start show that an entity added nothing.
  const auto extents = [](TCAD_Entity& e, TPoint3D& eMax, TPoint3D& eMin) {
    eMax = {CadMinInt, CadMinInt, CadMinInt};
    eMin = {CadMaxInt, CadMaxInt, CadMaxInt};
    e.Max_Min_Extents(eMax, eMin);
  };
  TPoint3D eMax, eMin;
  TLine_& line = Line({1, 2, 0}, {3, -1, 0}, 2.0);
  extents(line, eMax, eMin);
  // Both ends and their copies raised by 2 count: x from 1 to 3, y from -1 to 2, z from 0 to 2.
  ExpectPoint(eMax, {3, 2, 2}, 0.0);
  ExpectPoint(eMin, {1, -1, 0}, 0.0);
  TRay_& ray = *AddRay(Doc.Tree, 1.0, 0, UnitZ3D, 5.0, {4, 5, 6}, {1, 0, 0});
  ray.SetLength(100.0);
  extents(ray, eMax, eMin);
  ExpectPoint(eMax, {4, 5, 6}, 0.0);  // P1 only, no thickness, no length
  ExpectPoint(eMin, {4, 5, 6}, 0.0);
  TXLine_& xline = *AddXLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {4, 5, 6}, {1, 0, 0});
  extents(xline, eMax, eMin);
  ExpectPoint(eMax, {CadMinInt, CadMinInt, CadMinInt}, 0.0);  // nothing added
}

TEST_F(DraftingLine, ARectanglePicksTheRaisedCopyOnlyAbovePositiveThickness) {
  // A side view: the extrusion runs along +Y on screen.
  TLine_& up = *AddLine(Doc.Tree, 1.0, 0, UnitY3D, 3.0, {0, 0, 0}, {2, 0, 0});
  // Same base line as the other one, but extruded to y = -3, so only the sign of the thickness
  // differs.
  TLine_& down = *AddLine(Doc.Tree, 1.0, 0, UnitY3D, -3.0, {0, 0, 0}, {2, 0, 0});
  const TFangContextInfo context = Context();
  // The square around screen (110, 70) and (110, 130): x = 1, y = 3 and y = -3.
  EXPECT_TRUE(up.IsTouchRect3D(context, {105, 65}, {115, 75}));
  // Screen y falls as world y rises: y = -3 is at 100 + 30 = 130. The square does surround the
  // lowered copy, yet a negative thickness gives no pick there.
  EXPECT_FALSE(down.IsTouchRect3D(context, {105, 125}, {115, 135}));
  // The base line at screen y 100 is still picked, whatever the sign of the thickness.
  EXPECT_TRUE(down.IsTouchRect3D(context, {105, 95}, {115, 105}));
  // Inside: both ends, thickness not looked at; corners in any order.
  EXPECT_TRUE(up.IsInsideRect3D(context, {125, 105}, {95, 95}));
  // The ends are at screen x 100 and 120. This rectangle stops at 115, so one end is outside and
  // the line is not inside.
  EXPECT_FALSE(up.IsInsideRect3D(context, {95, 95}, {115, 105}));
  // A line has no area: even a point lying exactly on it is not inside.
  EXPECT_FALSE(up.Is_Point_Inside_Object3D({110, 100}, context));
  // Rays and construction lines are never picked.
  TRay_& ray = *AddRay(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {1, 0, 0});
  // The rectangle holds the ray's start at screen (100, 100), so the refusal comes from the kind
  // of entity and not from its place.
  EXPECT_FALSE(ray.IsTouchRect3D(context, {0, 0}, {400, 400}));
  EXPECT_FALSE(ray.IsInsideRect3D(context, {0, 0}, {400, 400}));
}

TEST_F(DraftingLine, SnapCandidatesFollowTheModesAndTheExcludedEntity) {
  TLine_& line = Line({0, 0, 0}, {4, 0, 0}, 1.0);
  const TFangContextInfo context = Context(20);
  struct TCase {
    std::int32_t OSMode;
    TPoint Search;
    std::int32_t Flag;
    TPoint3D Expected;
  };
  // The point drawn from, needed for the perpendicular foot. The context holds only its address,
  // so it has to outlive the calls.
  TPoint3D last{2, 3, 0};
  // Screen: x·10 + 100; the middle (2, 0) is at (120, 100), the end (4, 0) at (140, 100).
  const TCase cases[] = {
      {OsModeEndpoint, {138, 100}, OsModeEndpoint, {4, 0, 0}},
      {OsModeMidpoint, {121, 100}, OsModeMidpoint, {2, 0, 0}},
      {OsModeEndpoint | OsModeMidpoint, {123, 100}, OsModeMidpoint, {2, 0, 0}},
      {OsModePerpendicular, {126, 100}, OsModePerpendicular, {2, 0, 0}},  // foot from (2, 3)
  };
  // With both modes on and the search at 123, the middle is 3 pixels away and the end 17, so the
  // nearer candidate wins. Context and result are new in each round, so no earlier candidate is
  // left over.
  for (const TCase& c : cases) {
    Doc.Globals().OSMode = static_cast<std::int16_t>(c.OSMode);
    TFangContextInfo fci = context;
    fci.P = &last;
    TFangResult result;
    line.ClosestVertex(c.Search, fci, result);
    EXPECT_EQ(result.OsModeFlag, c.Flag) << c.OSMode;
    EXPECT_EQ(result.Entity, &line) << c.OSMode;
    ExpectPoint(result.closest_vertex, c.Expected);
  }
  // No modes: listed, nothing offered.
  Doc.Globals().OSMode = 0;
  TFangResult none;
  line.ClosestVertex({120, 100}, context, none);
  ASSERT_EQ(none.EntityList.size(), 1u);
  EXPECT_EQ(none.Entity, nullptr);
  // The line being drawn: neither listed nor offering.
  Doc.Globals().OSMode = 255;
  // The modes stay on here, so the empty result can come only from the exclusion.
  TFangContextInfo excluding = context;
  excluding.ExcludeEntity = &line;
  TFangResult excluded;
  line.ClosestVertex({120, 100}, excluding, excluded);
  EXPECT_TRUE(excluded.EntityList.empty());
  EXPECT_EQ(excluded.Entity, nullptr);
  // Far away: not touched at all.
  TFangResult far;
  line.ClosestVertex({300, 300}, context, far);
  EXPECT_TRUE(far.EntityList.empty());
}

TEST_F(DraftingLine, ALineCrossesARayAlongWhatIsDrawn) {
  std::vector<std::vector<TPoint3D>> segments;
  TCADIntersectionTable table;
  table.Line_Line = [&](const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2,
                        TPoint3D& aPoint, bool aBounded) {
    EXPECT_TRUE(aBounded);
    segments.push_back({A1, A2, B1, B2});
    aPoint = {1, 0, 0};
    return true;
  };
  TIntersectionTableScope scope(table);
  TLine_& line = Line({0, 0, 0}, {2, 0, 0});
  TRay_& ray = *AddRay(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {1, -1, 0}, {0, 1, 0});
  TXLine_& xline = *AddXLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {1, 0, 0}, {0, 1, 0});
  ray.SetLength(3.0);
  xline.SetLength(4.0);
  // The intersection is expected to use the drawn ends, so both are drawn once their lengths are
  // set. The ray then runs from (1, -1) to (1, -1 + 3) = (1, 2), the construction line from (1, 0
  // - 2) to (1, 0 + 2).
  Draw(ray);
  Draw(xline);
  TFangResult result;
  result.EntityList = {&line, &ray, &xline};
  EXPECT_TRUE(line.IsIntersection({110, 100}, 0, Context(), result));
  ASSERT_EQ(segments.size(), 2u);  // the line itself gives no call
  ExpectPoint(segments[0][2], {1, -1, 0});
  ExpectPoint(segments[0][3], {1, 2, 0});  // the ray's drawn end, not its direction
  ExpectPoint(segments[1][2], {1, -2, 0});
  ExpectPoint(segments[1][3], {1, 2, 0});
  EXPECT_EQ(result.OsModeFlag, OsModeIntersection);
  EXPECT_EQ(result.Entity, &line);
  // Rays and construction lines ask for nothing.
  segments.clear();
  // The list still holds a line that could be crossed, so the empty record below shows that the
  // ray itself does not ask.
  result.EntityList = {&ray, &line};
  EXPECT_FALSE(ray.IsIntersection({110, 100}, 0, Context(), result));
  EXPECT_FALSE(xline.IsIntersection({110, 100}, 0, Context(), result));
  EXPECT_TRUE(segments.empty());
}

TEST_F(DraftingLine, EachClassOfTheTableIsCrossedOnceBounded) {
  std::vector<std::string> calls;
  // Makes a routine that notes its name and reports no crossing. The name is captured by value
  // because the inner lambda outlives the call that made it; the calls are shared by reference.
  const auto recorder = [&calls](const char* aName) {
    return [&calls, aName](const TCAD_Entity&, const TCAD_Entity&, TPointList&, bool aBounded) {
      EXPECT_TRUE(aBounded) << aName;
      calls.push_back(aName);
      return false;
    };
  };
  TCADIntersectionTable table;
  table.Line_3DFace = recorder("face");
  table.Line_Ellipse = recorder("ellipse");
  table.Line_Arc = recorder("arc");
  table.Line_Disc = recorder("disc");
  table.Line_LWCircle = recorder("lwcircle");
  table.Line_Circle = recorder("circle");
  table.Line_LWPolyline = recorder("lwpolyline");
  table.Line_Polyline = recorder("polyline");
  table.Line_Plane = recorder("plane");
  TIntersectionTableScope scope(table);
  TLine_& line = Line({0, 0, 0}, {2, 0, 0});
  // Owns the entities, since the result list holds bare pointers. Growing the vector moves the
  // owners but not the entities, so the pointers stay valid.
  std::vector<std::unique_ptr<entitytest::TTestSegment>> others;
  TFangResult result;
  result.EntityList.push_back(&line);
  // Kinds: face, solid, ellipse, arc, disc, light-weight circle, circle, light-weight polyline,
  // polyline, polygon mesh, plane, shadow plane, light (no row).
  for (std::uint8_t kind : {13, 14, 8, 4, 39, 38, 3, 12, 21, 16, 34, 35, 26}) {
    others.push_back(std::make_unique<entitytest::TTestSegment>(&Doc.Tree, kind));
    result.EntityList.push_back(others.back().get());
  }
  line.IsIntersection({110, 100}, 0, Context(), result);
  // Thirteen kinds give twelve calls in list order: face and solid share a routine, as do polyline
  // and mesh, and plane and shadow plane. The light gives none.
  EXPECT_EQ(calls, (std::vector<std::string>{"face", "face", "ellipse", "arc", "disc", "lwcircle", "circle",
                                             "lwpolyline", "polyline", "polyline", "plane", "plane"}));
}

TEST_F(DraftingLine, AssignCopiesThePointsAndTheRegistryMakesTheKinds) {
  TLine_& source = Line({1, 2, 3}, {4, 5, 6});
  TCAD_Entity* copy = Doc.Tree.CopyItem(source);
  // The cast is checked with ASSERT because the next line casts the same pointer without a check.
  ASSERT_NE(dynamic_cast<TLine_*>(copy), nullptr);
  ExpectPoint(static_cast<TLine_*>(copy)->P2(), {4, 5, 6}, 0.0);
  EXPECT_NE(dynamic_cast<TLine_*>(Doc.Tree.NewItem(2)), nullptr);
  EXPECT_NE(dynamic_cast<TRay_*>(Doc.Tree.NewItem(18)), nullptr);
  EXPECT_EQ(Doc.Tree.NewItem(37), nullptr);  // construction lines only through their builder
  EXPECT_EQ(source.SortOrder(), 20);
  EXPECT_EQ(AddXLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {1, 0, 0})->SortOrder(), 21);
  EXPECT_EQ(AddRay(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {1, 0, 0})->SortOrder(), 22);
}

}  // namespace
}  // namespace korvant
