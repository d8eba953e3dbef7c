// Points, point lists, loads and concrete classes of the input model.

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "core/FloatCompare.h"
#include "design/model/AnchorClasses.h"

namespace korvant {
namespace {


// Exercises the input model's basic classes: point lists and their extents, polygon generation,
// copying between point classes, load lists with their values type, and the strengths and modulus
// of concrete classes. Each test builds its own lists and materials, so no geometry or load
// carries over from one to the next. Tables of cases run through one loop where several inputs
// obey the same rule, and expected numbers are written as plain values, so a changed formula shows
// up as a failure. The last test asks the type registry to check itself.
TEST(PointList, ExtentsOfEmptyOneAndManyPoints) {
  TPoint2dList list;
  EXPECT_EQ(list.MinX(), kInfinity);
  EXPECT_EQ(list.MaxX(), -kInfinity);
  EXPECT_EQ(list.MinY(), kInfinity);
  EXPECT_EQ(list.MaxY(), -kInfinity);
  // An empty list must report zero extent, although subtracting its two limits, -infinity minus
  // +infinity, would give -infinity.
  EXPECT_EQ(list.DiffX(), 0);
  EXPECT_EQ(list.DiffY(), 0);

  list.New(3, -4);
  EXPECT_EQ(list.MinX(), 3);
  EXPECT_EQ(list.MaxX(), 3);
  EXPECT_EQ(list.MinY(), -4);
  EXPECT_EQ(list.DiffX(), 0);
  EXPECT_EQ(list.DiffY(), 0);

  // The second point widens both directions: x runs from -7 to 3, which is 10, and y from -4 to
  // 10, which is 14.
  list.New(TPoint2D(-7, 10));
  EXPECT_EQ(list.DiffX(), 10);
  EXPECT_EQ(list.DiffY(), 14);
  // The argument becomes the z coordinate, since the list itself is planar; the points keep their
  // list order, so index 1 is (-7, 10).
  const TPointList points = list.AsPointList(5);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].x, -7);
  EXPECT_EQ(points[1].z, 5);
  EXPECT_EQ(list.AsPointList2D()[0].y, -4);
}

TEST(PointList, AddPolygonOnTheEllipse) {
  TPoint2dList list;
  // A vertex count of zero must leave the list empty.
  list.AddPolygon(400, 400, 0, 0);
  EXPECT_TRUE(list.empty());
  // 64 vertices on a circle of diameter 400 starting at -pi/4: (200·cos(-45°), 200·sin(-45°)).
  list.AddPolygon(400, 400, 64, -std::numbers::pi / 4);
  ASSERT_EQ(list.size(), 64u);
  EXPECT_NEAR(list[0]->Fx, 141.42135623730951, 1e-9);
  EXPECT_NEAR(list[0]->Fy, -141.42135623730951, 1e-9);
  // An ellipse 300 wide and 100 long: the vertex at 90° lies at (0, 50).
  TPoint2dList ellipse;
  // Width and height are full axis lengths, so the half axes are 150 and 50; with four vertices
  // from angle 0, index 1 is a quarter turn further on.
  ellipse.AddPolygon(300, 100, 4, 0);
  EXPECT_NEAR(ellipse[0]->Fx, 150, 1e-12);
  EXPECT_NEAR(ellipse[1]->Fy, 50, 1e-12);
}

TEST(PointList, HolePolygonPointsAtTheCentreWithoutNormalisingAngles) {
  THolePoint2dList holes;
  holes.AddPolygon(400, 400, 4, 0);
  struct Expected {
    double x, y, angle;
  };
  // Each angle is the vertex's own angle plus 180°: 0 gives 180, 90 gives 270, 180 gives 360 and
  // 270 gives 450. The last two stay unreduced, so code that compares hole angles has to cope with
  // values of 360 and above.
  const Expected expected[] = {{200, 0, 180}, {0, 200, 270}, {-200, 0, 360}, {0, -200, 450}};
  ASSERT_EQ(holes.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(holes[i]->Fx, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(holes[i]->Fy, expected[i].y, 1e-12) << i;
    EXPECT_NEAR(holes[i]->FAngle, expected[i].angle, 1e-12) << i;
    EXPECT_FALSE(holes[i]->FIsSlotted);
  }
}

TEST(PointList, AssignCopiesTheElementClassAndRefusesForeignPoints) {
  THolePoint2dList holes;
  holes.New(1, 2, 90, true);
  THolePoint2dList copy;
  // The point put in beforehand shows that Assign replaces the contents: one element remains
  // afterwards, not two.
  copy.New(9, 9);
  copy.Assign(holes);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0]->FAngle, 90);
  EXPECT_TRUE(copy[0]->FIsSlotted);

  TEdgePoint2dList edges;
  edges.New(5, 6, true, 650);
  TEdgePoint2d corner;
  corner.Assign(*edges[0]);
  EXPECT_TRUE(corner.FIsEdge);
  EXPECT_EQ(corner.FEdgeDistCenter, 650);

  // A hole cannot take an edge point nor a plain point: the error comes before any copy.
  THolePoint2d hole(7, 8);
  EXPECT_THROW(hole.Assign(corner), EInvalidCast);
  EXPECT_THROW(hole.Assign(TPoint2d(1, 1)), EInvalidCast);
  EXPECT_EQ(hole.Fx, 7);
  EXPECT_EQ(hole.Fy, 8);
  // A plain point takes any point's coordinates.
  TPoint2d plain;
  plain.Assign(hole);
  EXPECT_EQ(plain.Fy, 8);
}

TEST(LoadList, SettingTheValuesTypeRebuildsTheList) {
  struct Case {
    TLoadsType Type;
    std::vector<std::pair<TLoadType, double>> Loads;
  };
  const Case cases[] = {
      {TLoadsType::none, {}},
      {TLoadsType::design, {{TLoadType::design, 1.0}}},
      {TLoadsType::characteristic, {{TLoadType::permanent, 1.35}, {TLoadType::variable, 1.5}}},
  };
  for (const auto& c : cases) {
    TLoadList list;
    // The starting load differs from each expected one in loading type and safety factor, so a
    // load left over from before the rebuild would be noticed.
    list.New(TLoadingType::fire, TLoadType::design, 5, 0, 0, 0, 0, 0, 2);
    list.SetValuesType(c.Type);
    EXPECT_EQ(list.ValuesType(), c.Type);
    ASSERT_EQ(list.size(), c.Loads.size());
    for (std::size_t i = 0; i < c.Loads.size(); ++i) {
      EXPECT_EQ(list[i]->FLoadingType, TLoadingType::static_quasiStatic);
      EXPECT_EQ(list[i]->FValueType, c.Loads[i].first);
      EXPECT_EQ(list[i]->FSafety, c.Loads[i].second);
      EXPECT_TRUE(list[i]->IsZero());
    }
  }
  // The same type again still discards the edited loads.
  TLoadList list;
  list.SetValuesType(TLoadsType::design);
  // The 100 kN make the list non-zero, so the final IsZero can hold only if the second call threw
  // this load away.
  list[0]->FForceZ.SetValueAndUnit(100, TForceUnit::fu_kN);
  list.SetValuesType(TLoadsType::design);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list.IsZero());
}

TEST(LoadList, ZeroLoadsAndDeepCopies) {
  TLoadList list;
  EXPECT_TRUE(list.IsZero());
  // 1e-13 kN is within the 1e-12 zero tolerance in the display unit (kN by default).
  TLoad* tiny = list.New(TLoadingType::static_quasiStatic, TLoadType::design, 1e-13, -1e-13, 0, 0, 0, 0, 1);
  EXPECT_TRUE(tiny->IsZero());
  EXPECT_TRUE(list.IsZero());
  // One component is enough to make a load non-zero: here 2.5 about z, with all three forces at 0.
  // The last argument, 1.5, is the safety factor.
  TLoad* moment = list.New(TLoadingType::seismic, TLoadType::variable, 0, 0, 0, 0, 0, 2.5, 1.5);
  EXPECT_FALSE(moment->IsZero());
  EXPECT_FALSE(list.IsZero());
  EXPECT_EQ(moment->FMomentZ.FUnit, TMomentUnit::mu_kNm);
  EXPECT_EQ(moment->FForceX.FUnit, TForceUnit::fu_kN);

  moment->FName = "wind";
  TLoadList copy;
  // The field is set directly because SetValuesType would rebuild the loads as well. Assign must
  // overwrite it with the source's value, none.
  copy.FValuesType = TLoadsType::design;
  copy.Assign(list);
  EXPECT_EQ(copy.FValuesType, TLoadsType::none);
  ASSERT_EQ(copy.size(), 2u);
  // Different addresses mean that the copy owns its own loads, so editing one list cannot change
  // the other.
  EXPECT_NE(copy[1].get(), list[1].get());
  EXPECT_EQ(copy[1]->FName, "wind");
  EXPECT_EQ(copy[1]->FLoadingType, TLoadingType::seismic);
  EXPECT_EQ(copy[1]->FMomentZ.FValue, 2.5);
  EXPECT_EQ(copy[1]->FSafety, 1.5);
}

TEST(ConcreteMaterial, StrengthsAndModulusByClass) {
  // f_ck,cube and f_ck from EN 1992-1-1 Table 3.1; E_cm = 22000·((f_ck + 8)/10)^0.3 by hand:
  //   C25/30: 22000·3.3^0.3 = 22000·1.430718 = 31475.8
  //   C12/15: 22000·2.0^0.3 = 22000·1.231144 = 27085.2
  //   C90/105: 22000·9.8^0.3 = 22000·1.983206 = 43630.5
  //   unlisted (f_ck = 0): 22000·0.8^0.3 = 22000·0.935248 = 20575.5
  struct Case {
    TMemberStrengthClassType Class;
    double Cube, Cylinder, Ecm;
  };
  const Case cases[] = {
      {TMemberStrengthClassType::C25_30, 30, 25, 31475.8},   {TMemberStrengthClassType::C12_15, 15, 12, 27085.2},
      {TMemberStrengthClassType::C90_105, 105, 90, 43630.5}, {TMemberStrengthClassType::C55_67, 67, 55, 0},
      {TMemberStrengthClassType::LC12_13, 0, 0, 20575.5},    {TMemberStrengthClassType::msc_Custom, 0, 0, 20575.5},
  };
  for (const auto& c : cases) {
    TConcreteMaterial concrete;
    concrete.FStrength = c.Class;
    EXPECT_EQ(concrete.fck_cube().GetValueIn(TStressUnit::su_N_mm2), c.Cube) << EnumToName(c.Class);
    EXPECT_EQ(concrete.fck_cyl().GetValueIn(TStressUnit::su_N_mm2), c.Cylinder) << EnumToName(c.Class);
    // An Ecm of 0 in the table means that the modulus is not compared, as for C55/67; its
    // strengths are still checked. The tolerance of 0.05 fits hand values rounded to one decimal.
    if (c.Ecm > 0) {
      EXPECT_NEAR(concrete.Ecm().GetValueIn(TStressUnit::su_N_mm2), c.Ecm, 0.05) << EnumToName(c.Class);
    }
  }
  TConcreteMaterial concrete;
  concrete.Init();
  EXPECT_EQ(concrete.FStrength, TMemberStrengthClassType::C25_30);
  TConcreteMaterial copy;
  copy.Assign(concrete);
  EXPECT_EQ(copy.FStrength, TMemberStrengthClassType::C25_30);
}

TEST(DesignRegistry, DeclarationsPassTheStartUpCheck) { EXPECT_NO_THROW(TypeRegistry::SelfCheck()); }

}  // namespace
}  // namespace korvant
