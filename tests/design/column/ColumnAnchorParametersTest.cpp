/*
 * Checks the input that a column position hands to the anchor calculation. The first test
 * classifies an anchor from its family name and thread alone, reached through the chain anchor,
 * group, family. The others build a position with LevelledColumn, change what the test is about,
 * run one of the parameter initialisers and compare the resulting geometry and materials with the
 * position. The changes have to come before the initialiser runs, since the expectations read the
 * parameter it filled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/model/LengthValues.h"
#include "tests/design/PositionBuilders.h"

namespace korvant {
namespace {

TEST(ColumnAnchorFamilies, KindNumberBarDiameterAndHeadReductionByFamilyAndThread) {
  struct TRow {
    const char* Family;  // nullptr: no family
    const char* Thread;
    int Kind, Number;
    bool ConnectingBolt;
    double Bar, HeadReduction;
  };
  // Kind and number are separate results: the three A1 variants have kinds 1, 2 and 3 but share
  // number 1. A thread without a bar for its family gives diameter 0 while the family is still
  // recognised, as for TRM/A1 with M27. The lower-case "trm/a1" row fixes a difference in
  // matching: the kind is case-sensitive and gives 0, the number is not and gives 1.
  const TRow rows[] = {
      {"TRM/A1", "M24", 1, 1, false, 25, 0},      {"TRM/A1-R", "M30", 2, 1, false, 32, 15},
      {"TRM/A1-SR", "M39", 3, 1, false, 39, 0},   {"TRM/A1-SR", "M56", 3, 1, false, 56, 45},
      {"TRM/A1-SR", "M27", 3, 1, false, 27, 0},   {"TRM/A2", "M42", 4, 2, false, 32, 0},
      {"TRM/A3", "M16", 5, 3, false, 0, 0},       {"TRM/A3", "M24", 5, 3, false, 12, 0},
      {"TRM/B2", "M20", 6, 2, true, 12, 0},       {"TRM/B4", "M56", 7, 4, true, 28, 0},
      {"TRM/B4", "M16", 7, 4, true, 0, 0},        {"TRM/A1", "M27", 1, 1, false, 0, 0},
      {"Other", "M24", 0, 0, false, 0, 0},        {"trm/a1", "M24", 0, 1, false, 0, 0},
      {nullptr, "M24", 0, 0, false, 0, 0},
  };
  for (const TRow& row : rows) {
    TFamilie family;
    TGruppe group;
    TDuebel_EN1992_4Mechanical anchor;
    // Without a name the anchor stays without a group, and the row expects the same zeros as the
    // unknown family "Other".
    if (row.Family) {
      family.SetName(row.Family);
      group.SetFamilie(&family);
      anchor.SetGruppe(&group);
    }
    anchor.Durchmesser = row.Thread;
    const std::string label = std::string(row.Family ? row.Family : "-") + " " + row.Thread;
    EXPECT_EQ(GetAnchorFamilyKind(&anchor), row.Kind) << label;
    EXPECT_EQ(GetAnchorFamilyNumber(&anchor), row.Number) << label;
    EXPECT_EQ(IsConnectingBoltFamily(&anchor), row.ConnectingBolt) << label;
    EXPECT_EQ(GetAnchorBarDiameter(&anchor), row.Bar) << label;
    EXPECT_EQ(GetAnchorHeadReduction(&anchor), row.HeadReduction) << label;
    // The link is undone while group and family still exist; all three are locals of this pass.
    anchor.SetGruppe(nullptr);
  }
  EXPECT_EQ(GetAnchorFamilyKind(nullptr), 0);
  EXPECT_EQ(GetAnchorBarDiameter(nullptr), 0);
}

// Base concrete (C30/37, cracked) and mounting type are fixed, so the grout class is the only
// thing that differs between callers. The caller owns the position and may alter it before
// initialising a parameter.
std::unique_ptr<TAnchorParameterPosition> LevelledColumn(TMemberStrengthClassType aGrout) {
  auto position = designtest::PositionWith(designtest::TFixedPositionContext(30.0, 50.0), TAnchorGroupLayout::agl_4,
                                           {{0, 0, -100, 0, 0, 0}});
  position->FFixture.FMountingType = TDuebelBiegungType::dbtUnterfuetterung;
  position->FFixture.FMortar.SetStrength(aGrout);
  position->FBase.FConcrete.SetStrength(TMemberStrengthClassType::C30_37);
  position->FBase.FConcreteState = TBetonType::btGerissen;
  return position;
}

TEST(ColumnAnchorParameters, GroutWeakerThanC30TurnsLevellingIntoStandOffWithoutClamping) {
  // The two classes sit on either side of the limit: C25/30 switches to stand-off, while C30/37,
  // exactly at the limit, keeps the levelling.
  for (auto [grout, expected] : {std::pair{TMemberStrengthClassType::C25_30, TDuebelBiegungType::dbtAbstandOhneKlemmung},
                                 std::pair{TMemberStrengthClassType::C30_37, TDuebelBiegungType::dbtUnterfuetterung}}) {
    auto position = LevelledColumn(grout);
    TCalcParameterForces parameter;
    InitCalcParameterForcesFromPosition(parameter, *position);
    const auto& group = parameter.FGeometry.FAnchorGroup;
    EXPECT_EQ(group.FDuebelBiegung, expected);
    // Levelled on cracked concrete: the bolts' bending is calculated either way.
    EXPECT_TRUE(group.FCalcDuebelbiegung);
    EXPECT_EQ(parameter.FEs, 210000.0);
  }
}

TEST(ColumnAnchorParameters, BoltsPlateAndMemberComeFromTheColumnPosition) {
  auto position = LevelledColumn(TMemberStrengthClassType::C30_37);
  // Marks edge 0 explicitly as real, so that the edge loop below has a known real edge to compare.
  position->SetIsEdge(0, true);
  TCalcParameterEN1992_4 parameter;
  InitCalcParameterEN1992_4(parameter, *position);

  const auto& geometry = parameter.FGeometry;
  const auto& holes = position->FFixture.FHoles;
  // Stops the test on unequal counts, because the loop indexes both lists with the same i.
  ASSERT_EQ(geometry.FAnchorGroup.FPoints.size(), holes.size());
  for (std::size_t i = 0; i < holes.size(); ++i) {
    EXPECT_EQ(geometry.FAnchorGroup.FPoints[i]->x(), holes[i]->x());
    EXPECT_EQ(geometry.FAnchorGroup.FPoints[i]->y(), holes[i]->y());
  }
  // The position was built with the layout agl_4, yet the parameter carries the bolts as explicit
  // points, hence the custom layout.
  EXPECT_EQ(geometry.FAnchorGroup.FLayout, TAnchorGroupLayout::agl_Custom);
  EXPECT_EQ(geometry.FAnchorPlate.FPoints.size(), position->FFixture.FOutline.size());
  // The fixture's plate thickness is the column length; without a shoe the anchor plate has none
  // (the shoe's base plate, when given, is tested on the sample catalogue's shoe).
  EXPECT_GT(InMm(position->FFixture.FPlateThickness), 0.0);
  EXPECT_EQ(geometry.FAnchorPlate.FThickness, 0.0);
  ASSERT_EQ(geometry.FMember.FEdges.size(), position->FBase.FOutline.size());
  // The flag is inverted on the way: an edge of the position becomes a finite member edge, and a
  // side that is no edge becomes infinite.
  for (int i = 0; i < static_cast<int>(geometry.FMember.FEdges.size()); ++i)
    EXPECT_EQ(geometry.FMember.FEdges[static_cast<std::size_t>(i)]->FIsInfinite, !position->GetIsEdge(i)) << i;
  EXPECT_FALSE(parameter.FConsiderDisplacement);

  // C30/37: f_ck 30, f_ck,cube 37, E_cm = 22000 · (38 / 10)^0.3 = 32837 N/mm².
  EXPECT_EQ(parameter.FConcrete.FFck, 30.0);
  EXPECT_EQ(parameter.FConcrete.FFck_cube, 37.0);
  EXPECT_NEAR(parameter.FConcrete.FEcm, 32836.6, 0.1);
  EXPECT_EQ(parameter.FConcrete.FWuerfelZylinderGroesse, TWuerfelZylinderType::wzt150_150_150);
  EXPECT_EQ(parameter.FReinforcement.FZugfestigkeit, 500.0);
  EXPECT_FALSE(parameter.FBelastung.FFire.FIsFire);
  // The sustained-load factor is not calculated here and stays at the neutral 1.0.
  EXPECT_FALSE(parameter.FCalcAlphaSus);
  EXPECT_EQ(parameter.FAlphaSus, 1.0);
}

TEST(ColumnAnchorParameters, BaseColumnIsTheMemberWithEveryEdgeReal) {
  auto position = LevelledColumn(TMemberStrengthClassType::C30_37);
  auto& column = position->FBase.FColumn;
  column.FUse = true;
  // Points are appended by New, so the outline is emptied first; leftover points would break the
  // count of four below.
  column.FOutline.clear();
  for (auto [x, y] : {std::pair{-300.0, -300.0}, {300.0, -300.0}, {300.0, 300.0}, {-300.0, 300.0}}) column.FOutline.New(x, y);
  TCalcParameterEN1992_4 parameter;
  InitCalcParameterEN1992_4FromPosition(parameter, *position);
  const auto& member = parameter.FGeometry.FMember;
  ASSERT_EQ(member.FPoints.size(), 4u);
  EXPECT_EQ(member.FPoints[2]->x(), 300.0);
  // The test marks no edge on the position, so the finite edges come from using the column as the
  // member.
  for (const auto& edge : member.FEdges) EXPECT_FALSE(edge->FIsInfinite);
  // Edges refer to points by zero-based index, and the last one closes the outline: edge 3 runs
  // from point 3 back to point 0.
  EXPECT_EQ(member.FEdges[3]->P2(), 0);
}

}  // namespace
}  // namespace korvant
