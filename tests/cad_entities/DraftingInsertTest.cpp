// Block references and attributes: the insert matrix (scale, rotation, point, base point), arrays
// drawn and measured by the drawing transform, the by-block colour handed to the block, late and
// renamed blocks, hit tests, moving with attributes, and the attribute's own rotation and flags.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DraftingTestSupport.h"
#include "TextTestSupport.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADInsert.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/tables/CADBlocks.h"

namespace korvant {
namespace {

using entitytest::BoxOf;
using entitytest::DrawnVertices;
using entitytest::ExpectPoint;
using entitytest::TBox2D;

// Blocks go into the document's block table and inserts into its entity tree; the name is the only
// link a test gives between them. That is why an insert can be made before its block, and why both
// the drawn vertices and the extents are checked on the insert.
class InsertFixture : public entitytest::DraftingFixture {
 protected:
  InsertFixture() { rci.drawState = TDrawState::dsPrinting; }

  // A block holding the unit line (0, 0, 0)-(1, 0, 0) and, for "two", also (0, 0, 0)-(0, 3, 0).
  TCAD_Block* MakeBlock(const std::string& aName, bool aTwo = false) {
    TCAD_Block* block = Doc.BlockTable.NewItem();
    block->SetBlockName(aName);
    AddLine(block->EntityList(), 1.0, 0, UnitZ3D, 0.0, ZeroPoint3D, UnitX3D);
    if (aTwo) AddLine(block->EntityList(), 1.0, 0, UnitZ3D, 0.0, ZeroPoint3D, {0.0, 3.0, 0.0});
    return block;
  }
  // The rotation is in radians. The one spacing is passed twice, so columns and rows are equally
  // far apart, and the defaults give a single cell.
  TInsert_* Insert(const std::string& aBlock, const TPoint3D& aScale = {1.0, 1.0, 1.0}, double aRotation = 0.0,
                   std::uint8_t aColumns = 1, std::uint8_t aRows = 1, double aSpacing = 0.0) {
    return AddInsert(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, P1, aScale, aRotation, aSpacing, aSpacing, 0, aColumns, aRows,
                     aBlock);
  }
  std::vector<TPoint3D> Drawn(TCAD_Entity& e) {
    // Without clearing, vertices of earlier renders would be counted again, and several tests draw
    // the same insert more than once.
    GL.ClearCalls();
    e.DoRender(rci, true, true, {});
    return DrawnVertices(GL);
  }
  static void ExpectExtents(TCAD_Entity& e, const TPoint3D& aMin, const TPoint3D& aMax) {
    // The box starts inside out so that the first real point replaces both ends. Max_Min_Extents
    // takes the maximum first, the reverse of this helper's own parameters.
    TPoint3D eMax{-1e30, -1e30, -1e30}, eMin{1e30, 1e30, 1e30};
    ASSERT_TRUE(e.Max_Min_Extents(eMax, eMin));
    ExpectPoint(eMin, aMin, 1e-9);
    ExpectPoint(eMax, aMax, 1e-9);
  }

  TPoint3D P1{10.0, 20.0, 0.0};
};

TEST_F(InsertFixture, OneCellIsScaledRotatedAndPlacedAtP1) {
  MakeBlock("B");
  // (1, 0) scaled by 2 -> (2, 0), turned by 90 degrees -> (0, 2), moved to P1 -> (10, 22).
  TInsert_* insert = Insert("B", {2.0, 2.0, 1.0}, std::numbers::pi / 2);
  const std::vector<TPoint3D> drawn = Drawn(*insert);
  ASSERT_EQ(drawn.size(), 2u);
  ExpectPoint(drawn[0], {10.0, 20.0, 0.0}, 1e-5);
  ExpectPoint(drawn[1], {10.0, 22.0, 0.0}, 1e-5);
  ExpectExtents(*insert, {10.0, 20.0, 0.0}, {10.0, 22.0, 0.0});

  // Flag70 at 0 suppresses all drawing, although block, scale and position are unchanged.
  insert->SetFlag70(0);
  EXPECT_TRUE(Drawn(*insert).empty());
}

TEST_F(InsertFixture, BasePointIsSubtractedAfterScaleAndRotation) {
  // Base (1, 0): the block's (1, 0) lands on P1 + scaled (1, 0) - base = (10 + 2 - 1, 20) = (11, 20).
  MakeBlock("B")->SetBasePoint({1.0, 0.0, 0.0});
  TInsert_* insert = Insert("B", {2.0, 2.0, 1.0});
  // The line's start gives 10 + 0 − 1 = 9. The base is not scaled: subtracting it before the scale
  // would give 8 … 10 instead of 9 … 11.
  ExpectExtents(*insert, {9.0, 20.0, 0.0}, {11.0, 20.0, 0.0});
}

TEST_F(InsertFixture, ArraysDrawEveryCellAndMeasureTheCornerCell) {
  MakeBlock("B");
  struct Case {
    const char* Name;
    TPoint3D Scale;
    double Rotation;
    std::uint8_t Columns, Rows;
    TPoint3D Min, Max;
  };
  // Columns 10 apart in block units. Scale.x 2: the last cell starts at 10 * 2 = 20 world x past
  // P1 and its line reaches 2 further (22). Turned by 90 degrees the columns run along world y.
  const Case cases[] = {
      {"two columns scaled", {2.0, 1.0, 1.0}, 0.0, 2, 1, {10.0, 20.0, 0.0}, {32.0, 20.0, 0.0}},
      {"two columns turned", {1.0, 1.0, 1.0}, std::numbers::pi / 2, 2, 1, {10.0, 20.0, 0.0}, {10.0, 31.0, 0.0}},
      {"two by three", {1.0, 1.0, 1.0}, 0.0, 2, 3, {10.0, 20.0, 0.0}, {21.0, 40.0, 0.0}},
  };
  // In the two by three case the last cell starts at (10 + 10, 20 + 2 · 10) = (20, 40), and its
  // line of length 1 ends at x = 21. Measured extents and drawn vertices must agree on that far
  // corner.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TInsert_* insert = Insert("B", c.Scale, c.Rotation, c.Columns, c.Rows, 10.0);
    ExpectExtents(*insert, c.Min, c.Max);
    const TBox2D box = BoxOf(Drawn(*insert));
    EXPECT_NEAR(box.MaxX, c.Max.x, 1e-4);
    EXPECT_NEAR(box.MaxY, c.Max.y, 1e-4);
    // Two vertices per cell, so the two by three array draws 12. This catches skipped inner cells,
    // which the box alone would miss.
    EXPECT_EQ(Drawn(*insert).size(), 2u * c.Columns * c.Rows);
  }
}

TEST_F(InsertFixture, ByLayerInsertHandsItsLayerColourToTheBlock) {
  TCAD_Block* block = MakeBlock("B");
  TInsert_* insert = Insert("B");
  insert->SetLayerID(5);  // layer L5 has colour 3
  insert->SetColIndex(256);
  // Drawn is called for its side effect: the colour reaches the block's entity list during
  // rendering. The list keeps what the last render handed over, so the insert must be drawn again
  // after each colour change before reading it.
  Drawn(*insert);
  EXPECT_EQ(block->EntityList().BlockColInx(), 3);
  insert->SetColIndex(12);
  Drawn(*insert);
  EXPECT_EQ(block->EntityList().BlockColInx(), 12);
}

TEST_F(InsertFixture, MissingBlockIsFoundOnceItExistsAndRenamingSwitchesBlocks) {
  // No block has this name yet. The insert is still valid, but has no extents, draws nothing and
  // can't be touched.
  TInsert_* insert = Insert("Later");
  TPoint3D eMax{-1e30, -1e30, -1e30}, eMin{1e30, 1e30, 1e30};
  EXPECT_FALSE(insert->Max_Min_Extents(eMax, eMin));
  EXPECT_TRUE(Drawn(*insert).empty());
  EXPECT_FALSE(insert->IsTouchRect3D(Context(), {0, 0}, {400, 400}));

  TCAD_Block* later = MakeBlock("Later");
  // The failed lookups above must not be remembered; the name is looked up again once the block
  // exists.
  EXPECT_EQ(insert->Block(), later);
  EXPECT_EQ(Drawn(*insert).size(), 2u);

  // Renaming drops the cached block: the new block's second line (up to y 3) is drawn.
  TCAD_Block* other = MakeBlock("Other", true);
  insert->SetBlockName("Other");
  EXPECT_EQ(insert->Block(), other);
  EXPECT_EQ(Drawn(*insert).size(), 4u);
  // The second line runs from y = 20 to 20 + 3 = 23, which the block used before could not reach.
  ExpectExtents(*insert, {10.0, 20.0, 0.0}, {11.0, 23.0, 0.0});
}

TEST_F(InsertFixture, HitTestsUseEveryCell) {
  MakeBlock("B");
  // Cells at x 10 and 20 (spacing 10); the fake view maps x -> 10x + 100, y -> 100 - 10y.
  TInsert_* insert = Insert("B", {1.0, 1.0, 1.0}, 0.0, 2, 1, 10.0);
  const TPoint second = Screen({20.5, 20.0, 0.0});
  EXPECT_TRUE(insert->IsTouchRect3D(Context(), {second.X - 3, second.Y - 3}, {second.X + 3, second.Y + 3}));
  // The cells' lines cover x = 10 … 11 and 20 … 21, on screen 200 … 210 and 300 … 310. This
  // rectangle covers 252 … 258, inside the gap, so a test against the overall box would wrongly
  // report a touch.
  const TPoint between = Screen({15.5, 20.0, 0.0});
  EXPECT_FALSE(insert->IsTouchRect3D(Context(), {between.X - 3, between.Y - 3}, {between.X + 3, between.Y + 3}));

  TInsert_* unnamed = Insert("");
  EXPECT_TRUE(unnamed->IsInsideRect3D(Context(), {0, 0}, {1, 1}));
  // With no block to measure there is nothing to enclose, so even a large rectangle gives false.
  TInsert_* missing = Insert("Nowhere");
  EXPECT_FALSE(missing->IsInsideRect3D(Context(), {0, 0}, {1000, 1000}));

  TFangResult result;
  // The insert is listed as a candidate and the cursor lies on its second cell, yet it must offer
  // no intersection.
  result.EntityList.push_back(insert);
  EXPECT_FALSE(insert->IsIntersection(second, 0, Context(), result));
  EXPECT_FALSE(unnamed->IsIntersection(second, 0, Context(), result));
}

TEST_F(InsertFixture, MoveCarriesAttributesAlong) {
  MakeBlock("B");
  TInsert_* insert = Insert("B");
  TAttrib_* attrib = AddAttrib(insert->EnsureAttribList(), 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {12.0, 21.0, 0.0},
                               {12.0, 21.0, 0.0}, "A1", "TAG", "", 2.5, 1.0, 0.0, 0, 0, 0, 0, 0);
  // Both attribute points must shift by the same vector: (12 + 5, 21 − 4) = (17, 17). Moving just
  // one would change how the text sits relative to its alignment point.
  insert->Move_({5.0, -4.0, 0.0});
  ExpectPoint(insert->P1(), {15.0, 16.0, 0.0});
  ExpectPoint(attrib->P1(), {17.0, 17.0, 0.0});
  ExpectPoint(attrib->Align_pt(), {17.0, 17.0, 0.0});
  // The box covers the block's line only; the attribute at (17, 17) does not widen it.
  ExpectExtents(*insert, {15.0, 16.0, 0.0}, {16.0, 16.0, 0.0});
}

TEST_F(InsertFixture, AttributeKeepsDegreesAndTheVerticalJustification) {
  // Rotation pi/2 radians -> 90 degrees; Flag73 is taken from the Flag74 argument (3), not 1.
  TAttrib_* attrib = AddAttrib(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, std::numbers::pi / 2, P1, P1, "V", "TAG", "", 2.5,
                               1.0, 0.0, AttribFlagInvisible, 0, 0, 1, 3);
  EXPECT_NEAR(attrib->Angle(), 90.0, 1e-12);
  EXPECT_EQ(attrib->Flag73(), 3);
  EXPECT_EQ(attrib->Flag74(), 3);
  EXPECT_TRUE(attrib->Invisible());
  // The point tested is the attribute's own P1, and it still isn't hit.
  EXPECT_FALSE(attrib->Is_Point_Inside_Object3D(Screen(P1), Context()));
  // Without extent points an attribute has no extents and is marked.
  TPoint3D eMax{-1e30, -1e30, -1e30}, eMin{1e30, 1e30, 1e30};
  EXPECT_FALSE(attrib->Max_Min_Extents(eMax, eMin));
  // The mark is set by the extents call above, so it has to be read afterwards. The constant is a
  // bit index, not a mask, hence the shift.
  EXPECT_NE(attrib->DWFlag() & (1 << AttribNoExtentsBit), 0);

  TAttdef_* def = AddAttdef(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, P1, P1, "", "TAG", "Height?", "", 2.5, 1.0, 0.0, 0,
                            0, 0, 0, 2);
  EXPECT_EQ(def->Promptstr(), "Height?");
  EXPECT_EQ(def->SortOrder(), 2);
  // Its last argument is 0 where def has 2, so the Flag74 of 2 read at the end can only have come
  // through Assign.
  TAttdef_* copy = AddAttdef(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, P1, P1, "", "", "", "", 2.5, 1.0, 0.0, 0, 0, 0,
                             0, 0);
  copy->Assign(*def);
  EXPECT_EQ(copy->TagStr(), "TAG");
  EXPECT_EQ(copy->Promptstr(), "Height?");
  EXPECT_EQ(copy->Flag74(), 2);
}

TEST_F(InsertFixture, CopiedInsertCarriesItsOwnAttributes) {
  MakeBlock("B");
  TInsert_* insert = Insert("B", {1.0, 1.0, 1.0}, 0.0, 1, 1);
  AddAttrib(insert->EnsureAttribList(), 1, 1.0, 0, UnitZ3D, 0.0, 0.0, P1, P1, "A1", "TAG", "", 2.5, 1.0, 0.0, 0, 0, 0,
            0, 0);
  // CopyItem returns the base entity type, so the cast also checks that the copy is still an
  // insert.
  TCAD_Entity* copy = Doc.Tree.CopyItem(*insert);
  auto* copied = dynamic_cast<TInsert_*>(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->BlockName(), "B");
  ASSERT_NE(copied->AttribList(), nullptr);
  ASSERT_EQ(copied->AttribList()->Count(), 1);
  // The lists must be distinct: Move_ carries attributes along, so with a shared list moving one
  // insert would drag the other's attributes too.
  EXPECT_NE(copied->AttribList(), insert->AttribList());
  EXPECT_EQ(dynamic_cast<TAttrib_*>(copied->AttribList()->GetItem(0))->TagStr(), "TAG");
}

}  // namespace
}  // namespace korvant
