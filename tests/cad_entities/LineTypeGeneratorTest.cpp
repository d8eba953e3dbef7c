// The dash-pattern generator: pieces along lines and polylines for the built-in patterns, the
// 1/500 rule, carry-over across vertices, closed outlines, the document's current values, and
// patterns that cannot progress.
#include <gtest/gtest.h>

#include <vector>

#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/tables/CADLineTypes.h"

namespace korvant {
namespace {

struct Piece {
  TPoint3D A, B;
  bool Dot;
};

class PatternGenerator : public entitytest::DraftingFixture {
 protected:
  PatternGenerator() {
    Doc.LTypes.Clear(true);  // the five built-ins: 1 dashed (5, -5), 2 dotted (-5, 0)
  }
  std::vector<Piece> Pieces(TCAD_Entity& aEntity, TCAD_LType& aLType) {
    TCAD_EntityList list(&Doc, TEntityListType::eltStandard);
    aLType.GetLTypePoints(aEntity, list);
    EXPECT_EQ(list.ListType(), TEntityListType::eltLinetype);
    std::vector<Piece> result;
    for (int i = 0; i < list.Count(); ++i) {
      TCAD_Entity* e = list.GetItem(i);
      if (auto* line = dynamic_cast<TLine_*>(e))
        result.push_back({line->P1(), line->P2(), false});
      else if (auto* point = dynamic_cast<TPoint_*>(e))
        result.push_back({point->P1(), point->P1(), true});
    }
    return result;
  }
  TCAD_LType& LType(int aIndex) { return *Doc.LTypes.GetItem(aIndex); }
  TLine_* Line(double aLength) { return AddLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, ZeroPoint3D, {aLength, 0, 0}); }
  TCAD_LType& Custom(double aPatternLength, std::uint8_t aFlag73, std::vector<double> aDashes) {
    TCAD_LType* l = Doc.LTypes.NewLType("custom");
    l->Linestyle.PatternLength = aPatternLength;
    l->Linestyle.Flag73 = aFlag73;
    for (double d : aDashes) {
      l->Linestyle.dashlength().NewItem(d);
      l->Linestyle.complexelement().NewItem();
    }
    return *l;
  }
};

void ExpectSegments(const std::vector<Piece>& aPieces, const std::vector<std::pair<TPoint3D, TPoint3D>>& aExpected) {
  ASSERT_EQ(aPieces.size(), aExpected.size());
  for (std::size_t i = 0; i < aPieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(aPieces[i].Dot);
    entitytest::ExpectPoint(aPieces[i].A, aExpected[i].first);
    entitytest::ExpectPoint(aPieces[i].B, aExpected[i].second);
  }
}

TEST_F(PatternGenerator, DashedAndDottedLines) {
  // 22 dashed: dash 0-5, gap, dash 10-15, gap, dash 20-22 (cut at the end).
  ExpectSegments(Pieces(*Line(22), LType(1)), {{{0, 0, 0}, {5, 0, 0}}, {{10, 0, 0}, {15, 0, 0}}, {{20, 0, 0}, {22, 0, 0}}});
  // 12 dotted: gap 0-5, dot at 5, gap 5-10, dot at 10, gap beyond the end.
  const std::vector<Piece> dots = Pieces(*Line(12), LType(2));
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_TRUE(dots[0].Dot && dots[1].Dot);
  EXPECT_EQ(dots[0].A.x, 5.0);
  EXPECT_EQ(dots[1].A.x, 10.0);
}

TEST_F(PatternGenerator, SegmentsLongerThan500PatternsAreSolid) {
  // Pattern 10: 5000 x 0.002 = 10 is not above it: 500 dashes and, as the last gap ends exactly at
  // the end, a dash of length 0 there; 5000.001 is above it.
  EXPECT_EQ(Pieces(*Line(5000), LType(1)).size(), 501u);
  ExpectSegments(Pieces(*Line(5000.001), LType(1)), {{{0, 0, 0}, {5000.001, 0, 0}}});
  // A coincident line gives nothing.
  EXPECT_TRUE(Pieces(*Line(1e-11), LType(1)).empty());
}

TEST_F(PatternGenerator, PolylineCarriesThePatternAcrossVertices) {
  // Segments 3 and 7: the first dash runs 3 on the first segment and 2 on the second; the gap
  // then ends at the last vertex and the next dash starts there with length 0.
  TPolyline_* p = AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {{0, 0, 0}, {3, 0, 0}, {3, 7, 0}}, 0);
  ExpectSegments(Pieces(*p, LType(1)),
                 {{{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {3, 2, 0}}, {{3, 7, 0}, {3, 7, 0}}});
}

TEST_F(PatternGenerator, ClosedPolylineWalksBackToItsStart) {
  const TPointList square{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
  const auto onClosingEdge = [](const std::vector<Piece>& aPieces) {
    for (const Piece& piece : aPieces)
      if (piece.A.x == 0.0 && piece.B.x == 0.0 && piece.A.y != piece.B.y) return true;
    return false;
  };
  EXPECT_TRUE(onClosingEdge(Pieces(*AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, square, 1), LType(1))));
  EXPECT_FALSE(onClosingEdge(Pieces(*AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, square, 0), LType(1))));
}

TEST_F(PatternGenerator, LightWeightPolylineWithThicknessGetsTopPatternAndEdges) {
  // 22 long, thickness 2: the dashes 0-5, 10-15, 20-22 below and at height 2, and a vertical edge
  // at each of their six ends.
  TLWPolyline_* p = AddLWPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 2.0, {{0, 0, 0}, {22, 0, 0}}, {0, 0}, 0.0, 0.0, 0);
  const std::vector<Piece> pieces = Pieces(*p, LType(1));
  ASSERT_EQ(pieces.size(), 12u);
  int edges = 0;
  for (const Piece& piece : pieces)
    if (piece.A.z == 0.0 && piece.B.z == 2.0 && piece.A.x == piece.B.x) ++edges;
  EXPECT_EQ(edges, 6);
  entitytest::ExpectPoint(pieces[3].A, {0, 0, 2});
  entitytest::ExpectPoint(pieces[3].B, {5, 0, 2});
}

TEST_F(PatternGenerator, PointEntityGivesNothing) {
  TPoint_* point = Doc.Tree.AddPoint(1.0, 0, UnitZ3D, 0.0, 0.0, {1, 1, 0});
  EXPECT_TRUE(Pieces(*point, LType(1)).empty());
}

TEST_F(PatternGenerator, PiecesTakeTheEntityValuesAndTheDocumentKeepsItsOwn) {
  TLine_* line = Line(22);
  line->SetColIndex(5);
  line->SetLayerID(5);
  line->SetLineWidth(3);
  Doc.FCurrentColIndex = 77;
  Doc.FCurrentEntityhandle = "ABC";
  Doc.FCurrentLType = &LType(3);
  Doc.FCurrentLayer = Doc.Layers.GetLayer_ByID(6);
  TCAD_EntityList list(&Doc, TEntityListType::eltStandard);
  LType(1).GetLTypePoints(*line, list);
  ASSERT_EQ(list.Count(), 3);
  for (int i = 0; i < list.Count(); ++i) {
    const TCAD_Entity& piece = *list.GetItem(i);
    EXPECT_EQ(piece.ColIndex(), 5);
    EXPECT_EQ(piece.LayerID(), 5);
    EXPECT_EQ(piece.LineTypeID(), LType(0).ID);
    EXPECT_EQ(piece.LineWidth(), 3);
    EXPECT_FALSE(piece.Entityhandle().empty());
  }
  EXPECT_EQ(Doc.FCurrentColIndex, 77);
  EXPECT_EQ(Doc.FCurrentEntityhandle, "ABC");
  EXPECT_EQ(Doc.FCurrentLType, &LType(3));
  EXPECT_EQ(Doc.FCurrentLayer, Doc.Layers.GetLayer_ByID(6));
  // A layer the document does not know: the pieces go to the first layer.
  line->SetLayerID(99);
  LType(1).GetLTypePoints(*line, list);
  ASSERT_GT(list.Count(), 0);
  EXPECT_EQ(list.GetItem(0)->LayerID(), Doc.Layers.GetLayer(0)->ID);
}

TEST_F(PatternGenerator, TextElementSitsAtTheEndOfAGapWithRoomAfterIt) {
  // Dashes 10, gaps 10, a text "GAS" at the gaps, shifted 1 along and 2 across: on a line of 40
  // the first gap ends at 20 with 20 left (more than the gap); the second ends at the end.
  TCAD_LType& gas = Custom(20, 2, {10, -10});
  TComplexLineType& element = *gas.Linestyle.complexelement().GetItem(1);
  element.Flag74 = 2;
  element.Flag9 = "GAS";
  element.Flag44 = 1.0;
  element.Flag45 = 2.0;
  TLine_* line = AddLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {0, 0, 0}, {0, 40, 0});  // upwards: rotation 90
  TCAD_EntityList list(&Doc, TEntityListType::eltStandard);
  gas.GetLTypePoints(*line, list);
  std::vector<const TText_*> texts;
  for (int i = 0; i < list.Count(); ++i)
    if (auto* t = dynamic_cast<const TText_*>(list.GetItem(i))) texts.push_back(t);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->TextStr(), "GAS");
  EXPECT_NEAR(texts[0]->Angle(), 90.0, 1e-9);
  EXPECT_EQ(texts[0]->TextHeight(), 1.0);  // no style: the line-type scale
  // (1, 2) turned by 90 degrees is (-2, 1), added to the gap's end (0, 20).
  entitytest::ExpectPoint(texts[0]->P1(), {-2, 21, 0});
}

TEST_F(PatternGenerator, PatternsThatCannotProgressEnd) {
  // All dashes 0 with a length, no entries counted, more entries counted than given: solid.
  for (TCAD_LType* l : {&Custom(10, 2, {0, 0}), &Custom(10, 0, {5, -5}), &Custom(10, 3, {5, -5})})
    ExpectSegments(Pieces(*Line(22), *l), {{{0, 0, 0}, {22, 0, 0}}});
  // A length that overstates dashes of 1e-9: the walk stops at the piece cap.
  EXPECT_EQ(Pieces(*Line(100), Custom(10, 1, {1e-9})).size(), 100000u);
}

}  // namespace
}  // namespace korvant
