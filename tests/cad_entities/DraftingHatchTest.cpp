/*
 * Each test builds a hatch through NewHatch, adds boundary paths, sets the pattern families and
 * then reads the generated lines and points back from HatchEntities, mostly through the sorted
 * views Lines and LinesAt. Boundaries go in before Pattern, because the tests read the entities
 * straight after it with no further change call. Later tests leave pattern geometry for thickness,
 * the solid fill's tessellation, picking, moving and assigning. Where no pattern is set after the
 * last edit, NotifyChange is called by hand to bring the hatch up to date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADHatch.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADNodes.h"

namespace korvant {
namespace {

using entitytest::ExpectPoint;
using TPattern = THatch_::THatchpatterndata;

struct HatchTest : entitytest::DraftingFixture {
  THatch_& NewHatch(std::uint8_t aStyle = 0, std::uint8_t aSolid = 0) {
    THatch_& h = *AddHatch(Doc.Tree, 1, 1.0, 0, UnitZ3D, "ANSI31", 0.0, ZeroPoint3D, aSolid);
    h.SetFlag75(aStyle);
    return h;
  }
  static void Square(THatch_& aHatch, double aLow, double aHigh, std::int32_t aFlag = HatchPathExternal) {
    entitytest::AddSquarePath(aHatch, aLow, aHigh, aFlag);
  }
  static TPattern Family(TPoint2D aBase, TPoint2D aOffset, std::vector<double> aDashes = {}, double aAngle = 0.0) {
    TPattern p;
    p.PatternLineAngle = aAngle;
    p.PatternLineBasePoint = aBase;
    p.PatternLineOffset = aOffset;
    // The count has to be taken before the next line moves aDashes away; read afterwards it would
    // normally be 0.
    p.NumberOfDashLengthItems = static_cast<std::int16_t>(aDashes.size());
    p.DashLength = std::move(aDashes);
    return p;
  }
  static void Pattern(THatch_& aHatch, std::vector<TPattern> aFamilies) { aHatch.SetPatternLineData(std::move(aFamilies)); }
  // The generated lines as (x1, y1, x2, y2), ordered.
  static std::vector<std::array<double, 4>> Lines(const THatch_& aHatch) {
    std::vector<std::array<double, 4>> result;
    const TCAD_EntityList& list = aHatch.HatchEntities();
    // The cast drops generated points, so dots of a pattern never show up here and must be counted
    // on HatchEntities itself.
    for (int i = 0; i < list.Count(); ++i)
      if (const auto* line = dynamic_cast<const TLine_*>(list.GetItem(i)))
        result.push_back({line->P1().x, line->P1().y, line->P2().x, line->P2().y});
    // Arrays compare element by element, so x1 decides first. Tests thus don't depend on the order
    // of generation, and back() is the line with the largest start x.
    std::sort(result.begin(), result.end());
    return result;
  }
  // Only the start point's y is compared, which is enough for horizontal families; a slanted line
  // would be listed by where it starts.
  static std::vector<std::array<double, 4>> LinesAt(const THatch_& aHatch, double aY) {
    std::vector<std::array<double, 4>> result;
    for (const auto& l : Lines(aHatch))
      if (std::fabs(l[1] - aY) < 1e-9) result.push_back(l);
    return result;
  }
};

// Compares x ranges only, in either drawing direction; y is left to the caller's selection. The
// size check guards the indexing below, but a failing ASSERT leaves just this helper, not the test
// that called it.
void ExpectSegments(const std::vector<std::array<double, 4>>& aActual, const std::vector<std::array<double, 2>>& aX) {
  ASSERT_EQ(aActual.size(), aX.size());
  for (std::size_t i = 0; i < aX.size(); ++i) {
    EXPECT_NEAR(std::min(aActual[i][0], aActual[i][2]), aX[i][0], 1e-9) << i;
    EXPECT_NEAR(std::max(aActual[i][0], aActual[i][2]), aX[i][1], 1e-9) << i;
  }
}

TEST_F(HatchTest, TenLinesAcrossASquare) {
  // Spacing d = sin 0·0 − cos 0·1 = −1; the square's family indices s = y − 0.5 run from −0.5 to
  // 9.5, so lines k = 0 … 9 at y = 0.5 … 9.5, each from x = 0 to x = 10.
  THatch_& h = NewHatch();
  Square(h, 0, 10);
  Pattern(h, {Family({0, 0.5}, {0, 1})});
  const auto lines = Lines(h);
  ASSERT_EQ(lines.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    const auto at = LinesAt(h, 0.5 + k);
    ExpectSegments(at, {{0, 10}});
  }
  // Generated lines carry colour 0, and the document's current colour must still be 256 after they
  // have been made.
  EXPECT_EQ(h.HatchEntities().GetItem(0)->ColIndex(), 0);
  EXPECT_EQ(Doc.CurrentColIndex(), 256);
}

TEST_F(HatchTest, IslandStyles) {
  struct Case {
    std::uint8_t Style;
    int Squares;  // 0 … 10, 3 … 7 (and 4.5 … 5.5)
    std::vector<std::array<double, 2>> AtFive;
  };
  // With three squares the line y = 5 crosses edges at 0, 3, 4.5, 5.5, 7 and 10. Style 0 fills
  // every other interval, giving 0 … 3, 4.5 … 5.5 and 7 … 10; style 1 drops the innermost one.
  // Style 2 fills across the island but still cuts the line at its edges, hence three pieces
  // rather than one.
  for (const Case& c : {Case{0, 2, {{0, 3}, {7, 10}}}, Case{2, 2, {{0, 3}, {3, 7}, {7, 10}}},
                        Case{0, 3, {{0, 3}, {4.5, 5.5}, {7, 10}}}, Case{1, 3, {{0, 3}, {7, 10}}}}) {
    THatch_& h = NewHatch(c.Style);
    Square(h, 0, 10);
    Square(h, 3, 7, HatchPathOutermost);
    if (c.Squares == 3) Square(h, 4.5, 5.5, 0);
    Pattern(h, {Family({0, 0.0}, {0, 1})});
    ExpectSegments(LinesAt(h, 5.0), c.AtFive);
  }
}

TEST_F(HatchTest, DashesDotsAndTheItemCap) {
  // A 2.5 × 1 rectangle, one line at y = 0.5 starting on the pattern start (0, 0.5): dashes 1, −1
  // give 0 … 1 and 2 … 2.5 (clipped at the span end).
  THatch_& dashed = NewHatch();
  TCAD_EntityList& path = dashed.NewPath();
  const TPointList c = {{0, 0, 0}, {2.5, 0, 0}, {2.5, 1, 0}, {0, 1, 0}};
  for (std::size_t i = 0; i < 4; ++i) AddLine(path, 1.0, 0, UnitZ3D, 0.0, c[i], c[(i + 1) % 4]);
  Pattern(dashed, {Family({0, 0.5}, {0, 1}, {1, -1})});
  ExpectSegments(Lines(dashed), {{0, 1}, {2, 2.5}});

  // Dots (0, −1): a point after every gap, at x = 1 and 2.
  Pattern(dashed, {Family({0, 0.5}, {0, 1}, {0, -1})});
  // Exactly two, not four: setting a pattern replaces the two dashes generated before.
  ASSERT_EQ(dashed.HatchEntities().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TCAD_Entity* dot = dashed.HatchEntities().GetItem(i);
    EXPECT_EQ(dot->EntityKind(), 1);
    ExpectPoint(static_cast<const TPoint_*>(dot)->P1(), {1.0 + i, 0.5, 0});
  }
  Draw(dashed);
  EXPECT_EQ(Strips(gl::POINTS).size(), 2u);

  // More dash items than the array holds use the array; a 10 long span of 0.001 dashes gets
  // only the first 1,000 items: 500 dashes up to x = 1.
  THatch_& capped = NewHatch();
  Square(capped, 0, 10);
  TPattern fine = Family({0, 0.5}, {0, 20}, {0.001, -0.001});
  // The count claims 7 items while the array holds 2. The spacing of 20 leaves a single line in
  // the square, since its indices run only from −0.025 to 0.475.
  fine.NumberOfDashLengthItems = 7;
  Pattern(capped, {fine});
  const auto lines = Lines(capped);
  ASSERT_EQ(lines.size(), 500u);
  // The last of the 500 dashes starts at 499 · 0.002 = 0.998 and ends at 0.999.
  EXPECT_NEAR(lines.back()[2], 0.999, 1e-9);
}

TEST_F(HatchTest, ATouchingLineGivesAZeroLengthLine) {
  // A diamond (5, 0), (10, 5), (5, 10), (0, 5): the lines y = 0 and y = 10 touch its corners.
  THatch_& h = NewHatch();
  TCAD_EntityList& path = h.NewPath();
  const TPointList d = {{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}};
  for (std::size_t i = 0; i < 4; ++i) AddLine(path, 1.0, 0, UnitZ3D, 0.0, d[i], d[(i + 1) % 4]);
  Pattern(h, {Family({0, 0}, {0, 1})});
  const auto top = LinesAt(h, 10.0);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0], (std::array<double, 4>{5, 10, 5, 10}));
}

TEST_F(HatchTest, DegenerateFamiliesEndAtOnce) {
  THatch_& h = NewHatch();
  Square(h, 0, 10);
  // Offset along the lines (spacing 0), a spacing of 1e-9 (10^10 lines), no offset at all.
  Pattern(h, {Family({0, 0}, {1, 0}), Family({0, 0}, {0, 1e-9}), Family({0, 0}, {0, 0}),
              Family({0, 0}, {0, 1}, {0, 0})});
  // The fourth family has a usable spacing of 1, but its dashes add up to 0, so stepping along a
  // line would never advance.
  EXPECT_EQ(h.HatchEntities().Count(), 0);
}

TEST_F(HatchTest, ThicknessReachesTheBoundaries) {
  THatch_& h = NewHatch();
  Square(h, 0, 10);
  h.SetThickness(2.0);
  for (int i = 0; i < h.PathListArray()[0]->Count(); ++i) {
    EXPECT_EQ(h.PathListArray()[0]->GetItem(i)->Thickness(), 2.0);
    EXPECT_EQ(h.PathListArray()[0]->GetItem(i)->DWFlag(), 4);
  }
  // The boundary lies at z = 0, so the top of the extents is the thickness alone.
  h.RebuildExtents();
  ExpectPoint(h.MaxExtent(), {10, 10, 2});
}

TEST_F(HatchTest, SolidFillTessellatesTwiceAndSkipsARefusedPass) {
  THatch_& h = NewHatch(0, 1);
  Square(h, 0, 10);
  Square(h, 3, 7, HatchPathOutermost);
  h.NotifyChange(nullptr);
  Draw(h);
  const auto tess = Args("TessPolygon");
  ASSERT_EQ(tess.size(), 2u);
  const auto normals = Args("Normal3f");
  ASSERT_GE(normals.size(), 2u);
  // Only the last two normals count: the fill is tessellated once facing +z and once facing −z.
  EXPECT_EQ(normals[normals.size() - 2][2], 1.0);
  EXPECT_EQ(normals.back()[2], -1.0);

  std::vector<std::string> messages;
  // The hook is shared state and the lambda refers to the local messages, so the saved hook must
  // be back before this test ends.
  auto saved = DraftingMessageHook();
  DraftingMessageHook() = [&](const std::string& m) { messages.push_back(m); };
  GL.ScriptTessellationError("out of memory");
  EXPECT_NO_THROW(Draw(h));
  GL.ScriptTessellationError(std::nullopt);
  DraftingMessageHook() = saved;
  // One message for each pass: a refused first pass must not keep the second from being tried.
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(HatchTest, SnapPickMoveAndAssign) {
  THatch_& h = NewHatch();
  Square(h, 0, 10);
  Pattern(h, {Family({0, 0.5}, {0, 1})});
  // Touched on its left edge: listed for intersections, no snap point of its own.
  Doc.Globals().OSMode = 255;
  TFangResult r;
  h.ClosestVertex(Screen({0, 5, 0}), Context(), r);
  EXPECT_EQ(r.Entity, nullptr);
  ASSERT_EQ(r.EntityList.size(), 1u);
  EXPECT_FALSE(h.IsIntersection({0, 0}, 0, Context(), r));
  EXPECT_TRUE(h.Is_Point_Inside_Object3D(Screen({5, 5, 0}), Context()));
  EXPECT_FALSE(h.Is_Point_Inside_Object3D(Screen({15, 5, 0}), Context()));

  // The square now spans x = 1 … 11, so 10.5, outside before, becomes a hit. The pattern's base
  // point has to move too, or the lines would shift against the boundary.
  h.Move_({1, 0, 0});
  ExpectPoint(h.P1(), {1, 0, 0});
  EXPECT_EQ(h.PatternLineData()[0].PatternLineBasePoint.x, 1.0);
  EXPECT_TRUE(h.Is_Point_Inside_Object3D(Screen({10.5, 5, 0}), Context()));

  // Starting from style 2 makes the 0 read back below proof that Assign copied the style.
  THatch_& copy = NewHatch(2);
  copy.Assign(h);
  ASSERT_EQ(copy.PathListArray().size(), 1u);
  // The path must be a separate object, otherwise editing one hatch would change the other's
  // boundary.
  EXPECT_NE(copy.PathListArray()[0].get(), h.PathListArray()[0].get());
  EXPECT_EQ(copy.PathListArray()[0]->Count(), 4);
  EXPECT_EQ(copy.Flag75(), 0);
  EXPECT_EQ(copy.HatchEntities().Count(), 0);  // rebuilt at the next change
  copy.NotifyChange(nullptr);
  EXPECT_EQ(copy.HatchEntities().Count(), 10);
}

}  // namespace
}  // namespace korvant
