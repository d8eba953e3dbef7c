// Position inputs: defaults, setter cascades, hole layouts, base edges and the fire length a_z.

#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/FloatCompare.h"
#include "tests/design/PositionBuilders.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {
namespace {

using designtest::DefaultPosition;
using designtest::TFixedPositionContext;

struct THoleRow {
  double x, y, angle;
};

void ExpectHoles(const THolePoint2dList& aHoles, const std::vector<THoleRow>& aExpected) {
  ASSERT_EQ(aHoles.size(), aExpected.size());
  for (std::size_t i = 0; i < aExpected.size(); ++i) {
    EXPECT_NEAR(aHoles[i]->Fx, aExpected[i].x, 1e-9) << "hole " << i;
    EXPECT_NEAR(aHoles[i]->Fy, aExpected[i].y, 1e-9) << "hole " << i;
    EXPECT_NEAR(aHoles[i]->FAngle, aExpected[i].angle, 1e-9) << "hole " << i;
  }
}

TEST(Fixture, NewFixtureWithoutShoe) {
  TAnchorParameterFixture fixture;
  fixture.Init();
  ASSERT_EQ(fixture.FOutline.size(), 4u);
  EXPECT_EQ(fixture.FOutline[0]->Fx, 200);
  EXPECT_EQ(fixture.FOutline[0]->Fy, -200);
  EXPECT_EQ(fixture.FOutline[2]->Fx, -200);
  EXPECT_EQ(fixture.FHoleCountX, 2);
  EXPECT_EQ(fixture.FHoleCountY, 2);
  ExpectHoles(fixture.FHoles, {{-200, -200, 45}, {200, -200, 135}, {200, 200, 225}, {-200, 200, 315}});
  EXPECT_EQ(InMm(fixture.FMountingDistance), 50);
  EXPECT_EQ(InMm(fixture.FPlateThickness), 5000);
  EXPECT_EQ(InMm(fixture.Thickness()), 5050);
  EXPECT_EQ(fixture.FMountingType, TDuebelBiegungType::dbtUnterfuetterung);
  EXPECT_FALSE(fixture.IsStandOff());
  EXPECT_EQ(fixture.FMortar.FStrength, TMemberStrengthClassType::C30_37);
  EXPECT_EQ(InMm(fixture.FReinforcement.FStirrupSpacing), 112);
}

TEST(Fixture, ShoeValuesMoveTheHolesAndTheJoint) {
  // A shoe with a 60 mm joint and 75 mm minimum edge distance: holes at ±(200 - 75) = ±125.
  TFixedPositionContext shoe(60, 75);
  TPositionContextScope scope(shoe);
  TAnchorParameterFixture fixture;
  fixture.Init();
  EXPECT_EQ(InMm(fixture.FMountingDistance), 60);
  ExpectHoles(fixture.FHoles, {{-125, -125, 45}, {125, -125, 135}, {125, 125, 225}, {-125, 125, 315}});
  // An extra hole edge distance of 25 mm in y: yb = -200 + 100.
  fixture.FHoleEdgeDistanceY = Millimetres(25);
  fixture.SetHoles();
  EXPECT_EQ(fixture.FHoles[0]->Fy, -100);
}

TEST(Fixture, ContextScopesThatEndOutOfOrderLeaveNoEndedContext) {
  // A second data module made before the first goes (a test's repeated set-up): when the first
  // ends, the second's context stays; when the second ends, the no-shoe defaults (50 mm) apply.
  TFixedPositionContext first(60, 75), second(70, 80);
  auto a = std::make_unique<TPositionContextScope>(first);
  auto b = std::make_unique<TPositionContextScope>(second);
  a.reset();
  EXPECT_EQ(PositionContext().StdMountingDistance(), 70);
  b.reset();
  EXPECT_EQ(PositionContext().StdMountingDistance(), 50);
  // In order, each end hands the previous context back.
  {
    TPositionContextScope outer(first);
    {
      TPositionContextScope inner(second);
      EXPECT_EQ(PositionContext().MinAnchorEdgeDistance(), 80);
    }
    EXPECT_EQ(PositionContext().MinAnchorEdgeDistance(), 75);
  }
  EXPECT_EQ(PositionContext().MinAnchorEdgeDistance(), 0);
}

TEST(Fixture, ColumnShoeLayoutsOnRectangleAndCircle) {
  TAnchorParameterFixture fixture;
  fixture.Init();
  // agl_8 on a 400 × 400 column: 3 × 3 positions without the centre, counter-clockwise.
  fixture.SetLayout(TAnchorGroupLayout::agl_8);
  EXPECT_EQ(fixture.FHoleCountX, 3);
  EXPECT_EQ(fixture.FHoleCountY, 3);
  ExpectHoles(fixture.FHoles, {{-200, -200, 45}, {0, -200, 90}, {200, -200, 135}, {200, 0, 180},
                               {200, 200, 225}, {0, 200, 270}, {-200, 200, 315}, {-200, 0, 0}});
  fixture.SetLayout(TAnchorGroupLayout::agl_2);
  ExpectHoles(fixture.FHoles, {{200, 0, 180}, {-200, 0, 0}});

  // A circular column of 400: six holes on the circle r = 200, the first at (+r, 0) pointing in.
  fixture.SetShape(TAnchorPlateShape::apsKreis);
  EXPECT_EQ(fixture.FOutline.size(), 64u);
  fixture.SetLayout(TAnchorGroupLayout::agl_6);
  EXPECT_EQ(fixture.FHoleCountX, 6);
  ASSERT_EQ(fixture.FHoles.size(), 6u);
  // The outline's widest points lie at ±200·cos(45° - k·5.625°) with k giving 0°: 64 vertices
  // from -45° include 0°, so the extent is the full 400.
  EXPECT_NEAR(fixture.FHoles[0]->Fx, 200, 1e-9);
  EXPECT_NEAR(fixture.FHoles[0]->Fy, 0, 1e-9);
  EXPECT_NEAR(fixture.FHoles[0]->FAngle, 180, 1e-9);
  EXPECT_NEAR(fixture.FHoles[1]->FAngle, 240, 1e-9);
}

TEST(Fixture, HoleCountCascades) {
  TAnchorParameterFixture fixture;
  fixture.Init();
  fixture.SetLayout(TAnchorGroupLayout::agl_Custom);  // keeps the stored counts
  struct Step {
    bool X;
    int Value;
    int ExpectedX, ExpectedY;
  };
  const Step steps[] = {
      {false, 1, 2, 1},  // Y := 1 keeps X = 2
      {true, 1, 1, 2},   // X := 1 while Y is 1 sets Y to 2
      {false, 1, 2, 1},  // Y := 1 with X = 1 sets X to 2
      {true, 3, 3, 2},   // X := 3 while Y is 1 sets Y to 2
      {true, 2, 2, 2},   // X := 2 leaves Y
      {false, 4, 2, 4},
  };
  for (const auto& s : steps) {
    if (s.X) fixture.SetHoleCountX(s.Value);
    else fixture.SetHoleCountY(s.Value);
    EXPECT_EQ(fixture.FHoleCountX, s.ExpectedX) << s.X << s.Value;
    EXPECT_EQ(fixture.FHoleCountY, s.ExpectedY) << s.X << s.Value;
  }
  // 2 × 4: two holes per side on the left and right, y = ±200 and ±200/3.
  EXPECT_EQ(fixture.FHoles.size(), 8u);
  fixture.SetHoleCountX(1);
  fixture.SetHoleCountY(1);  // sets X to 2: two holes on the horizontal centre line
  ExpectHoles(fixture.FHoles, {{200, 0, 180}, {-200, 0, 0}});
}

TEST(Fixture, ShapeNoneAndBack) {
  TAnchorParameterFixture fixture;
  fixture.Init();
  fixture.SetShape(TAnchorPlateShape::apsNone);
  EXPECT_TRUE(fixture.FOutline.empty());
  EXPECT_EQ(fixture.FPlateThickness.GetValueInGlobalUnit(), 0);
  EXPECT_EQ(fixture.FMountingType, TDuebelBiegungType::dbtNone);
  EXPECT_EQ(fixture.FMountingDistance.GetValueInGlobalUnit(), 0);
  EXPECT_EQ(fixture.FLayout, TAnchorGroupLayout::agl_1);
  EXPECT_TRUE(fixture.FHoles.empty());
  fixture.SetLayout(TAnchorGroupLayout::agl_4);
  EXPECT_EQ(fixture.FShape, TAnchorPlateShape::apsViereck);
  EXPECT_EQ(InMm(fixture.FPlateThickness), 5000);
  EXPECT_EQ(fixture.FOutline.DiffX(), 400);
  EXPECT_EQ(fixture.FHoles.size(), 4u);
  // A mounting type on a fixture-less position brings the rectangle back with the joint.
  fixture.SetShape(TAnchorPlateShape::apsNone);
  fixture.SetMountingType(TDuebelBiegungType::dbtAbstandMitKlemmung);
  EXPECT_EQ(fixture.FShape, TAnchorPlateShape::apsViereck);
  EXPECT_EQ(InMm(fixture.FMountingDistance), 50);
  EXPECT_TRUE(fixture.IsStandOff());
}

TEST(Fixture, SteelPlateLayoutsKeepTheirSpacings) {
  TAnchorParameterFixture fixture;
  fixture.Init();
  fixture.SetMaterial(TAnchorPlateBaseMaterialType::Steel);
  // The column-shoe holes at ±200 give sx1 = sy1 = 400 to the plate layout agl_4.
  ExpectHoles(fixture.FHoles, {{-200, 200, 0}, {200, 200, 0}, {-200, -200, 0}, {200, -200, 0}});
  fixture.FHoles.clear();
  fixture.SetLayout(TAnchorGroupLayout::agl_4);  // no holes: 300 × 300
  ExpectHoles(fixture.FHoles, {{-150, 150, 0}, {150, 150, 0}, {-150, -150, 0}, {150, -150, 0}});
  EXPECT_EQ(fixture.GetHoleSpacingX(0), 300);
  EXPECT_EQ(fixture.GetHoleSpacingX(1), 0);
  // agl_6 keeps sx1 = 300 and, with no third distinct x, sx2 = sx1: x = -300, 0, 300.
  fixture.SetLayout(TAnchorGroupLayout::agl_6);
  ExpectHoles(fixture.FHoles, {{-300, 150, 0}, {0, 150, 0}, {300, 150, 0}, {-300, -150, 0}, {0, -150, 0},
                               {300, -150, 0}});
  // Widening the second spacing to 400 moves the right column by 100, then re-centres by 50.
  fixture.SetHoleSpacingX(1, 400);
  EXPECT_EQ(fixture.GetHoleSpacingX(0), 300);
  EXPECT_EQ(fixture.GetHoleSpacingX(1), 400);
  EXPECT_EQ(fixture.FHoles[0]->Fx, -350);
  EXPECT_EQ(fixture.FHoles[2]->Fx, 350);
  fixture.SetHoleSpacingY(0, 200);
  EXPECT_EQ(fixture.FHoles[0]->Fy, 100);
  EXPECT_EQ(fixture.FHoles[3]->Fy, -100);
  fixture.SetLayout(TAnchorGroupLayout::agl_9);
  EXPECT_EQ(fixture.FHoles.size(), 9u);
  fixture.SetLayout(TAnchorGroupLayout::agl_Custom);
  EXPECT_TRUE(fixture.FHoles.empty());
}

TEST(BaseMember, DefaultsAndThickness) {
  TAnchorParameterBase base;
  base.Init();
  ASSERT_EQ(base.FOutline.size(), 4u);
  EXPECT_EQ(base.FOutline.DiffX(), 1300);
  EXPECT_EQ(base.FOutline.DiffY(), 1300);
  for (const auto& corner : base.FOutline) {
    EXPECT_TRUE(corner->FIsEdge);
    EXPECT_EQ(corner->FEdgeDistCenter, 650);
  }
  EXPECT_EQ(base.FReinforcement.FBarBond, TBondConditionType::poor);
  EXPECT_EQ(base.FReinforcement.FStirrupType, TStirrupType::opened);
  EXPECT_EQ(InMm(base.TotalThickness()), 650);
  base.FColumn.FUse = true;
  EXPECT_EQ(InMm(base.TotalThickness()), 1650);
  EXPECT_EQ(base.FColumn.FOutline.DiffX(), 600);
  base.FColumn.SetOutline(500, 0);
  EXPECT_EQ(base.FColumn.FOutline.DiffX(), 500);
  EXPECT_EQ(base.FColumn.FOutline.DiffY(), 600);
  struct Case {
    TFlaechenbewehrungType Area;
    double Spacing;
  };
  for (const auto& c : {Case{TFlaechenbewehrungType::fbtNone, 0}, Case{TFlaechenbewehrungType::fbtNormal, 200},
                        Case{TFlaechenbewehrungType::fbtDicht, 100}}) {
    base.FReinforcement.FArea = c.Area;
    EXPECT_EQ(InMm(base.FReinforcement.AreaSpacing()), c.Spacing);
  }
}

TEST(Loads, DefaultsAndCurrentLoads) {
  TAnchorParameterLoad load;
  load.Init();
  ASSERT_EQ(load.FValuesFinal.size(), 1u);
  EXPECT_EQ(load.FValuesMounting.FValuesType, TLoadsType::design);
  EXPECT_EQ(load.FFire.FValues[0]->FLoadingType, TLoadingType::fire);
  EXPECT_EQ(load.FFire.FResistanceClass, TFireResistanceClassType::R90);
  EXPECT_FALSE(load.FFire.Consider());
  load.FFire.FValues[0]->FForceZ.SetValueAndUnit(10, TForceUnit::fu_kN);
  EXPECT_TRUE(load.FFire.Consider());
  EXPECT_EQ(load.FWind.FZone, TWindZoneType::WZ2);
  EXPECT_EQ(load.FWind.FCategory, TTerrainCategoryType::Inland);

  EXPECT_EQ(load.CurrentLoadFinal(), load.FValuesFinal[0].get());
  load.FCurrentLoadFinalIndex = 3;
  load.FValuesMounting.clear();
  EXPECT_EQ(load.CurrentLoadFinal(), nullptr);
  EXPECT_EQ(load.CurrentLoadMounting(), nullptr);
  load.UpdateCurrentLoad();
  EXPECT_EQ(load.FCurrentLoadFinalIndex, 0);
  EXPECT_EQ(load.CurrentLoadFinal(), load.FValuesFinal[0].get());
}

TEST(Product, NutHeights) {
  TAnchorParameterProduct product;
  product.Init();
  EXPECT_EQ(product.FColumnShoeId, 3);
  struct Case {
    double Size, Nut;
  };
  for (const auto& c : {Case{24, 27.5}, Case{27, 0}, Case{16, 21.8}, Case{39, 41.4}, Case{24 + 1e-13, 27.5}}) {
    product.FSize = c.Size;
    EXPECT_EQ(InMm(product.ThicknessNut()), c.Nut) << c.Size;
  }
}

TEST(PositionGeometry, EdgesOfTheNewPosition) {
  const auto position = DefaultPosition();
  auto& outline = position->FBase.FOutline;
  EXPECT_EQ(outline[2]->Fx, 650);  // UpdateBaseOutline leaves real edges alone
  // Holes at ±200 (no shoe): 450 from each edge at 650.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(position->GetEdgeDistAnchor(i), 450) << i;
    EXPECT_EQ(position->GetEdgeDistCenter(i), 650) << i;
  }
  EXPECT_EQ(position->GetEdgeDistAnchor(4), kInfinity);
  EXPECT_EQ(position->GetEdgeDistAnchor(TPoint2D(600, -100)), 50);

  // Edge 2 not real: placed 252 beyond the fixture at x = 200 + 252 = 452; real again: 650.
  position->SetIsEdge(2, false);
  EXPECT_EQ(position->GetEdgeDistAnchor(2), kInfinity);
  EXPECT_EQ(outline[2]->FEdgeDistCenter, 650);
  position->UpdateBaseOutline();
  EXPECT_EQ(outline[2]->Fx, 452);
  EXPECT_EQ(outline[3]->Fx, 452);
  EXPECT_EQ(outline[0]->Fx, -650);
  position->SetIsEdge(2, true);
  EXPECT_EQ(outline[2]->Fx, 650);
  EXPECT_EQ(outline[3]->Fx, 650);

  // Edge 1 at 100 from the anchors: y = -200 - 100; edge 3 at 300 from the centre.
  position->SetEdgeDistAnchor(1, 100);
  EXPECT_EQ(outline[1]->Fy, -300);
  EXPECT_EQ(outline[2]->Fy, -300);
  position->SetEdgeDistCenter(3, 300);
  EXPECT_EQ(outline[3]->Fy, 300);
  EXPECT_EQ(outline[0]->Fy, 300);
  position->SetEdgeDistCenter(0, kInfinity);
  EXPECT_FALSE(position->GetIsEdge(0));

  // No real edge at all: the point variant is +infinity.
  for (int i = 0; i < 4; ++i) position->SetIsEdge(i, false);
  EXPECT_EQ(position->GetEdgeDistAnchor(TPoint2D(0, 0)), kInfinity);
}

TEST(PositionGeometry, OutlineStaysWithoutFixtureAndHoles) {
  auto position = DefaultPosition();
  position->FFixture.SetShape(TAnchorPlateShape::apsNone);  // no outline, no holes
  ASSERT_TRUE(position->FFixture.FHoles.empty());
  position->SetIsEdge(0, false);
  position->UpdateBaseOutline();
  EXPECT_EQ(position->FBase.FOutline[0]->Fx, -650);
  EXPECT_TRUE(std::isfinite(position->FBase.FOutline[1]->Fx));
}

TEST(PositionGeometry, FireLengthAz) {
  // R90, 400 mm column: x is capped at 300: 0.01591·300 + 34.69607 = 39.46907;
  // y is not: 0.01591·400 + 34.69607 = 41.06007. In the steep range (w = 100):
  // 0.09411·100 + 23.90501 = 33.31601.
  auto position = DefaultPosition();
  EXPECT_NEAR(InMm(position->Calcaz_x()), 39.46907, 1e-9);
  EXPECT_NEAR(InMm(position->Calcaz_y()), 41.06007, 1e-9);
  position->FFixture.SetOutline(100, 100, false);
  EXPECT_NEAR(InMm(position->Calcaz_x()), 33.31601, 1e-9);
  position->FLoad.FFire.FResistanceClass = TFireResistanceClassType::None;
  EXPECT_EQ(InMm(position->Calcaz_x()), 0);
}

TEST(PositionBuilders, GivenShoeLayoutAndLoads) {
  TFixedPositionContext shoe(40, 60);
  const auto position = designtest::PositionWith(shoe, TAnchorGroupLayout::agl_6, {{0, 0, -200, 0, 30, 0}});
  EXPECT_EQ(InMm(position->FFixture.FMountingDistance), 40);
  ASSERT_EQ(position->FFixture.FHoles.size(), 6u);
  EXPECT_EQ(position->FFixture.FHoles[0]->Fx, -140);
  EXPECT_EQ(position->FLoad.CurrentLoadFinal()->FForceZ.FValue, -200);
}

TEST(PositionCopy, AssignIsADeepCopy) {
  const auto source = DefaultPosition();
  source->FFixture.SetLayout(TAnchorGroupLayout::agl_8);
  TAnchorParameterPosition copy;
  copy.Assign(*source);
  EXPECT_EQ(copy.FFixture.FHoles.size(), 8u);
  EXPECT_NE(copy.FFixture.FHoles[0].get(), source->FFixture.FHoles[0].get());
  EXPECT_EQ(Object_SaveToJsonString(copy, cProjectInstanceOptions, {pscUncompressed, psoCompact}),
            Object_SaveToJsonString(*source, cProjectInstanceOptions, {pscUncompressed, psoCompact}));
}

}  // namespace
}  // namespace korvant
