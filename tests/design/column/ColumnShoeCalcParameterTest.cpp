// The sections of a column position as bending input: the four kinds with their concrete,
// bolts, bars and outlines, the high-strength law values, the fire outline, and results of the
// built sections against hand calculations (axial limit, balanced point, biaxial symmetry).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/bending/CalculationBending2Axis.h"
#include "design/column/ColumnShoeCalcParameter.h"
#include "design/model/ConcreteClassValues.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant {
namespace {

using namespace designtest;

// The joint of the hand calculations: M24 bolts at (+-150, +-150) mm, A_s = 353 mm²; the shoe
// carries 200 kN, the anchor N_Rk,s = 254 kN with gamma_Ms,N = 1.4.
//   f1 = 200000 / 353 = 566.57 N/mm², f2 = 254000 / 1.4 / 353 = 513.96 N/mm²
//   f_yk = 1.15 * 513.96 = 591.06 N/mm², so f_yd = 513.96 N/mm².
// Under fire (k = 0.5, kE = 0.7, no partial factor): f2 = 254000 / 353 = 719.55, the shoe's
// 566.57 governs: f_yk = 0.5 * 566.57 = 283.29 N/mm², E = 140000 N/mm².
struct TShoeJoint {
  std::unique_ptr<TAnchorParameterPosition> Position = RectangularColumn(400, 400);
  std::unique_ptr<TDbColumnShoe> Shoe = ColumnShoe(200);
  std::unique_ptr<TDuebel_EN1992_4Mechanical> Bolt = Anchor(353, 254, 1.4);

  TShoeJoint() {
    SetCornerHoles(*Position, 150, 150);
    SetBars(*Position, 20, {{150, 150}, {-150, 150}, {-150, -150}, {150, -150}});
    Position->FFixture.FMortar.FStrength = TMemberStrengthClassType::C25_30;
  }
  TCalcParameter Fill(std::uint8_t aKind, double aAlphacc = 0.85, double aFactor = 1.0,
                      TFireSteelFactors aFire = {0.5, 0.7}) const {
    TCalcParameter p;
    FillColumnShoeCalcParameter(p, *Position, *Shoe, *Bolt, aKind, aAlphacc, aFactor, aFire);
    return p;
  }
};

TEST(ColumnShoeSection, KindsTable) {
  TShoeJoint joint;
  struct TShoeKindCase {
    std::uint8_t Kind;
    double Alphacc, GammaC, Fck, Fyk, GammaS, E;
    std::size_t Outline;
  };
  const double fykBolt = 1.15 * 254000.0 / 1.4 / 353.0;
  const double fykFire = 0.5 * 200000.0 / 353.0;
  for (const TShoeKindCase& c : {TShoeKindCase{0, 0.85, 1.5, 30.0, 500.0, 1.15, 200000.0, 4},
                             {1, 0.85, 1.5, 25.0, fykBolt, 1.15, 200000.0, 0},
                             {2, 0.85, 1.5, 25.0, fykBolt, 1.15, 200000.0, 4},
                             {3, 1.0, 1.0, 25.0, fykFire, 1.0, 140000.0, 4}}) {
    SCOPED_TRACE(int(c.Kind));
    const TCalcParameter p = joint.Fill(c.Kind);
    EXPECT_DOUBLE_EQ(p.Concrete().Alphacc, c.Alphacc);
    EXPECT_DOUBLE_EQ(p.Concrete().GammaMc, c.GammaC);
    EXPECT_DOUBLE_EQ(p.Concrete().fck, c.Fck);
    EXPECT_DOUBLE_EQ(p.Concrete().epsilonc2, 0.002);
    EXPECT_DOUBLE_EQ(p.Concrete().epsiloncu2, 0.0035);
    EXPECT_DOUBLE_EQ(p.Concrete().n, 2.0);
    EXPECT_NEAR(p.Concrete().Ecm, 32837.0, 1.0);  // the column's C30/37 for every kind
    EXPECT_DOUBLE_EQ(p.Concrete().DeltaEpsilonStart, 0.0);
    EXPECT_EQ(p.Member().List.size(), c.Outline);
    ASSERT_EQ(p.Reinforcement().Items.size(), 4u);
    const TReinforcementItem& first = *p.Reinforcement().Items[0];
    EXPECT_NEAR(first.fyk, c.Fyk, 1e-9);
    EXPECT_DOUBLE_EQ(first.GammaS, c.GammaS);
    EXPECT_DOUBLE_EQ(first.E, c.E);
    EXPECT_DOUBLE_EQ(first.Epsolonud, 0.025);
    EXPECT_DOUBLE_EQ(first.ftkcal, first.fyk);
    EXPECT_EQ(first.Position, TPoint2D(150, 150));
    EXPECT_NEAR(first.As_, c.Kind == 0 ? std::numbers::pi * 100.0 : 353.0, 1e-9);
  }
  EXPECT_NEAR(joint.Fill(1).Reinforcement().Items[0]->fyd(), 513.96, 0.005);
  // aFactor 1.0: ideally plastic beyond yield; 1.001: a hardening slope of
  // 0.001 * 513.96 / (0.025 - 513.96 / 200000) = 22.914 N/mm².
  bending::TCalc2AxisNonLinear solver;
  ASSERT_TRUE(TConverterBendingParameter::ConvertParams(joint.Fill(2, 0.85, 1.0), solver));
  EXPECT_EQ(solver.SteelItemList()[0]->Steel().EModul2, 0.0);
  ASSERT_TRUE(TConverterBendingParameter::ConvertParams(joint.Fill(2, 0.85, 1.001), solver));
  EXPECT_NEAR(solver.SteelItemList()[0]->Steel().EModul2 / 1e6, 22.914, 0.001);
}

TEST(ColumnShoeSection, ReusedParameterAndOtherKinds) {
  TShoeJoint joint;
  joint.Position->FDesignStandard = TDesignStandardType::EN1992_DEU;
  TCalcParameter p = joint.Fill(3);
  EXPECT_DOUBLE_EQ(p.Concrete().DeltaEpsilonStart, cFireStrainShiftDEU);
  p.Load().NEd = -12.5;
  // The mounting joint after a fire fill: no outline, no shift, the load kept.
  FillColumnShoeCalcParameter(p, *joint.Position, *joint.Shoe, *joint.Bolt, 1, 0.85, 1.001);
  EXPECT_TRUE(p.Member().List.empty());
  EXPECT_DOUBLE_EQ(p.Concrete().DeltaEpsilonStart, 0.0);
  EXPECT_DOUBLE_EQ(p.Load().NEd, -12.5);
  EXPECT_DOUBLE_EQ(p.Reinforcement().Items[0]->ftkcal, 1.001 * p.Reinforcement().Items[0]->fyk);
  // An unknown kind only empties the reinforcement.
  FillColumnShoeCalcParameter(p, *joint.Position, *joint.Shoe, *joint.Bolt, 4, 0.85, 1.0);
  EXPECT_TRUE(p.Reinforcement().Items.empty());
  EXPECT_DOUBLE_EQ(p.Concrete().Alphacc, 0.85);
  EXPECT_DOUBLE_EQ(p.Concrete().fck, 25.0);
  // A mortar stronger than the column: the column's concrete.
  joint.Position->FFixture.FMortar.FStrength = TMemberStrengthClassType::C45_55;
  EXPECT_DOUBLE_EQ(joint.Fill(2).Concrete().fck, 30.0);
  // The shoe weaker than the anchor: f1 = 100000 / 353 governs.
  joint.Shoe = ColumnShoe(100);
  EXPECT_NEAR(joint.Fill(2).Reinforcement().Items[0]->fyd(), 100000.0 / 353.0, 1e-9);
}

// a_z of R90 by the position's table: across x (capped at 300 mm) 0.01591 * 300 + 34.69607 =
// 39.469 mm, across y 0.01591 * 400 + 34.69607 = 41.060 mm.
TEST(ColumnShoeSection, FireOutlines) {
  const double azx = 0.01591 * 300 + 34.69607, azy = 0.01591 * 400 + 34.69607;
  {
    TShoeJoint joint;
    const TCalcParameter p = joint.Fill(3);
    const double half = (400.0 - 2 * azy) / 2;  // the larger a_z on both sides
    const TPointList2D expected = {{-half, half}, {-half, -half}, {half, -half}, {half, half}};
    ASSERT_EQ(p.Member().List.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(p.Member().List[i].x, expected[i].x, 1e-9);
      EXPECT_NEAR(p.Member().List[i].y, expected[i].y, 1e-9);
    }
  }
  {
    TShoeJoint joint;
    joint.Position = CircularColumn(400);
    SetCornerHoles(*joint.Position, 100, 100);
    const TCalcParameter p = joint.Fill(3);
    ASSERT_EQ(p.Member().List.size(), 33u);  // 32 segments, the first point again at the end
    EXPECT_NEAR(p.Member().List.back().x, p.Member().List.front().x, 1e-9);
    EXPECT_NEAR(p.Member().List.back().y, p.Member().List.front().y, 1e-9);
    for (const TPoint2D& q : p.Member().List) EXPECT_NEAR(std::hypot(q.x, q.y), 200.0 - azx, 1e-9);
  }
  {
    // R240 on 100 mm: a_z = 0.10396 * 100 + 49.1018 = 59.5 mm, more than half the column.
    TShoeJoint joint;
    joint.Position = RectangularColumn(100, 100);
    SetCornerHoles(*joint.Position, 30, 30);
    joint.Position->FLoad.FFire.FResistanceClass = TFireResistanceClassType::R240;
    EXPECT_TRUE(joint.Fill(3).Member().List.empty());
    joint.Position->FFixture.FShape = TAnchorPlateShape::apsAchteck;
    EXPECT_TRUE(joint.Fill(3).Member().List.empty());
  }
}

// EN 1992-1-1 Table 3.1 as printed: eps_c2 and eps_cu2 in per mille to 0.1, n to 0.05.
TEST(ColumnShoeSection, HighStrengthClassesAsTable31) {
  struct TShoeClassRow {
    TMemberStrengthClassType Class;
    double EpsC2, EpsCu2, N, Fctm;
  };
  for (const TShoeClassRow& r : {TShoeClassRow{TMemberStrengthClassType::C30_37, 2.0, 3.5, 2.0, 2.9},
                             {TMemberStrengthClassType::C50_60, 2.0, 3.5, 2.0, 4.1},
                             {TMemberStrengthClassType::C55_67, 2.2, 3.1, 1.75, 4.2},
                             {TMemberStrengthClassType::C60_75, 2.3, 2.9, 1.6, 4.4},
                             {TMemberStrengthClassType::C70_85, 2.4, 2.7, 1.45, 4.6}}) {
    TShoeJoint joint;
    joint.Position->FFixture.FConcrete.FStrength = r.Class;
    const TParameterConcrete c = joint.Fill(0).Concrete();
    SCOPED_TRACE(c.fck);
    EXPECT_NEAR(c.epsilonc2 * 1000, r.EpsC2, 0.05);
    EXPECT_NEAR(c.epsiloncu2 * 1000, r.EpsCu2, 0.05);
    EXPECT_NEAR(c.n, r.N, 0.026);
    EXPECT_NEAR(c.fctm, r.Fctm, 0.05);
    if (c.fck <= 50.0) {
      EXPECT_EQ(c.epsilonc2, 0.002);
      EXPECT_EQ(c.epsiloncu2, 0.0035);
      EXPECT_EQ(c.n, 2.0);
    }
  }
  // Bond: f_ctk,0.05 = 0.7 f_ctm held at C60/75 (0.7 * 2.12 ln(1 + 6.8) = 3.05), / 1.5.
  EXPECT_NEAR(TConcreteClassValues::fctdBond(70.0, 1.5), 0.7 * 2.12 * std::log(7.8) / 1.5, 1e-12);
  EXPECT_NEAR(TConcreteClassValues::fctdBond(30.0, 1.5), 0.21 * std::pow(30.0, 2.0 / 3.0) / 1.5, 1e-12);
  // The joint takes the law of the weaker mortar.
  TShoeJoint joint;
  joint.Position->FFixture.FConcrete.FStrength = TMemberStrengthClassType::C70_85;
  joint.Position->FFixture.FMortar.FStrength = TMemberStrengthClassType::C60_75;
  EXPECT_NEAR(joint.Fill(2).Concrete().epsiloncu2 * 1000, 2.9, 0.05);
}

bending::TIterationResult CalcShoeSection(const TCalcParameter& aParameter, TCalcBendingResult& aResult) {
  return TCalculationBending2Axis().Calc(aParameter, aResult);
}

// 400 x 400 mm column, C30/37, alpha_cc 0.85: f_cd = 17 N/mm², 4 bars of 20 mm. The whole
// section at eps_c2 carries 17 (160000 - 1256.6) + 1256.6 * 200000 * 0.002 = 3201.3 kN.
TEST(ColumnShoeSection, AxialLimitOfTheBuiltColumn) {
  TShoeJoint joint;
  const double as = 4 * std::numbers::pi * 100.0;
  const double limit = (17.0 * (160000.0 - as) + as * 400.0) / 1000.0;
  for (const double factor : {0.995, 1.005}) {
    TCalcParameter p = joint.Fill(0);
    p.Load().NEd = -factor * limit;
    TCalcBendingResult result;
    ASSERT_EQ(CalcShoeSection(p, result), bending::irOK);
    EXPECT_EQ(result.Utilisation > 100.0, factor > 1.0) << result.Utilisation;
  }
}

// The balanced point of the same column in bending about x, by hand: the top fibre at
// eps_cu2 = 3.5 per mille and the bottom bars (d = 350 mm) just yielding at
// eps_yd = 434.78 / 200000 = 2.174 per mille.
//   x = 350 * 3.5 / (3.5 + 2.174) = 215.90 mm
//   parabola-rectangle block: F_c = 17/21 * 400 * x * 17, acting 99/238 x below the top
//   top bars (d' = 50): eps = 3.5 (x - 50) / x = 2.689 per mille, yielded, minus the concrete
//   they displace: F_s' = -2 * 314.16 * (434.78 - 17)
//   N = -F_c + F_s' + 2 * 314.16 * 434.78;  M_x = integral sigma * y over the section.
TEST(ColumnShoeSection, BalancedPointByHand) {
  TShoeJoint joint;
  const double fyd = 500.0 / 1.15, epsYd = fyd / 200000.0 * 1000.0;
  const double x = 350.0 * 3.5 / (3.5 + epsYd);
  const double as = 2 * std::numbers::pi * 100.0;
  const double fc = 17.0 / 21.0 * 400.0 * x * 17.0;
  const double yc = 200.0 - 99.0 / 238.0 * x;
  const double n = -fc - as * (fyd - 17.0) + as * fyd;                     // N
  const double m = -fc * yc - as * (fyd - 17.0) * 150.0 + as * fyd * -150.0;  // N mm
  EXPECT_NEAR(x, 215.90, 0.01);
  TCalcParameter p = joint.Fill(0);
  p.Load().NEd = n / 1000.0;
  p.Load().MyEd = m / 1e6;
  TCalcBendingResult result;
  ASSERT_EQ(CalcShoeSection(p, result), bending::irOK);
  EXPECT_NEAR(result.ConcreteResult().MaxStrain, -3.5, 0.02);
  const TSteelResult* bottom = result.SteelResults().GetByPosition({-0.15, -0.15});
  const TSteelResult* top = result.SteelResults().GetByPosition({0.15, 0.15});
  ASSERT_TRUE(bottom && top);
  EXPECT_NEAR(bottom->Strain, epsYd, 0.02);
  EXPECT_NEAR(top->Strain, -3.5 * (x - 50.0) / x, 0.02);
  EXPECT_NEAR(result.Utilisation, 100.0, 0.6);
}

// The square column is symmetric about the line y = -x. Mirroring a state across it turns
// (N, Mx, My) into (N, My, Mx) and a bar at (x, y) into the bar at (-y, -x).
TEST(ColumnShoeSection, SwappedMomentsMirrorTheState) {
  TShoeJoint joint;
  auto run = [&joint](double aMx, double aMy, TCalcBendingResult& aResult) {
    TCalcParameter p = joint.Fill(0);
    p.Load().NEd = -1200.0;
    p.Load().MyEd = aMx;
    p.Load().MzEd = aMy;
    ASSERT_EQ(CalcShoeSection(p, aResult), bending::irOK);
  };
  TCalcBendingResult a, b;
  run(150.0, -60.0, a);
  run(-60.0, 150.0, b);
  EXPECT_NEAR(a.ConcreteResult().MaxStrain, b.ConcreteResult().MaxStrain, 0.01);
  EXPECT_NEAR(a.ConcreteResult().TotalCompressionForce, b.ConcreteResult().TotalCompressionForce, 1.0);
  EXPECT_NEAR(a.Utilisation, b.Utilisation, 0.2);
  for (const auto& r : a.SteelResults()) {
    const TSteelResult* mirrored = b.SteelResults().GetByPosition({-r->Position.y, -r->Position.x});
    ASSERT_NE(mirrored, nullptr);
    EXPECT_NEAR(r->Strain, mirrored->Strain, 0.01);
    EXPECT_NEAR(r->Force, mirrored->Force, 0.5);
  }
}

// The joint under fire in the German annex, by hand: R90 leaves a square of
// 400 - 2 * 41.060 = 317.88 mm; f_cd = 25 N/mm² (mortar C25/30, alpha_cc = gamma_c = 1). The
// law is shifted by -0.743 per mille, so f_cd is reached at -(2.0 - 0.743) = -1.257 per mille,
// where the uniform state reaches 100 %. The bolts are elastic there (E = 0.7 * 200000):
//   N = 25 (317.88² - 4 * 353) + 4 * 353 * 140000 * 0.001257 = 2739.4 kN.
TEST(ColumnShoeSection, FireJointAxialLimitByHand) {
  TShoeJoint joint;
  joint.Position->FDesignStandard = TDesignStandardType::EN1992_DEU;
  const double side = 400.0 - 2 * (0.01591 * 400 + 34.69607);
  const double eps = 0.002 + cFireStrainShiftDEU;
  const double limit = (25.0 * (side * side - 4 * 353.0) + 4 * 353.0 * 140000.0 * eps) / 1000.0;
  EXPECT_NEAR(limit, 2739.4, 0.1);
  for (const double factor : {0.995, 1.005}) {
    TCalcParameter p = joint.Fill(3, 1.0, 1.001);
    p.Load().NEd = -factor * limit;
    TCalcBendingResult result;
    ASSERT_EQ(CalcShoeSection(p, result), bending::irOK);
    EXPECT_EQ(result.Utilisation > 100.0, factor > 1.0) << result.Utilisation;
    EXPECT_EQ(result.ConcreteResult().MaxStrain < -1000 * eps, factor > 1.0) << result.ConcreteResult().MaxStrain;
  }
}

// The mounting joint has no concrete: its utilisation is the bolts'. Centric tension of
// 2 * 353 * 513.96 N = 362.9 kN is half of the four bolts' 725.7 kN.
TEST(ColumnShoeSection, MountingJointCarriesByItsBolts) {
  TShoeJoint joint;
  TCalcParameter p = joint.Fill(1);
  p.Load().NEd = 2 * 353.0 * 254000.0 / 1.4 / 353.0 / 1000.0;
  TCalcBendingResult result;
  ASSERT_EQ(CalcShoeSection(p, result), bending::irOK);
  EXPECT_EQ(result.ConcreteResult().MaxStrain, 0.0);
  EXPECT_NEAR(result.Utilisation, 50.0, 0.01);
  EXPECT_EQ(result.SteelResults()[0]->Position, TPoint2D(0.15, 0.15));
  // Clockwise, the same outline gives the same grouted result.
  TCalcParameter grouted = joint.Fill(2);
  grouted.Load().NEd = -800.0;
  grouted.Load().MyEd = 60.0;
  TCalcParameter clockwise = joint.Fill(2);
  std::reverse(clockwise.Member().List.begin(), clockwise.Member().List.end());
  clockwise.Load().Assign(grouted.Load());
  TCalcBendingResult r1, r2;
  ASSERT_EQ(CalcShoeSection(grouted, r1), bending::irOK);
  ASSERT_EQ(CalcShoeSection(clockwise, r2), bending::irOK);
  EXPECT_DOUBLE_EQ(r1.Utilisation, r2.Utilisation);
  EXPECT_DOUBLE_EQ(r1.ConcreteResult().MaxStrain, r2.ConcreteResult().MaxStrain);
}

// The concrete counts only where it is compressed. Under centric tension every fibre is stretched
// by the same strain, so the concrete's share is 0 and the bars decide; earlier the stretch itself
// was read as concrete utilisation (the figure in brackets). By hand:
//   column, 4 bars of 20 mm, f_yd = 434.78: N = 0.5 * 1256.64 * 434.78 = 273.18 kN,
//     eps = 217.39 / 200000 = +1.08696 per mille (was 1.08696 / 3.5 = 31.06 %)
//   grouted joint, 4 bolts of 353 mm², f_yd = 513.96: N = 0.5 * 1412 * 513.96 = 362.86 kN,
//     eps = 256.98 / 200000 = +1.28490 per mille (was 36.71 %)
//   joint under fire, German annex (eps_cu2 + shift = 3.5 - 0.743 = 2.757 per mille), strength
//     factor 0.5 and the modulus factor of 500 °C (0.33685): f_yd = 0.5 * 200000 / 353 = 283.29,
//     E = 67370 N/mm², the bolts carry 4 * 0.5 * 200 = 400 kN;
//     half of it: eps = 141.643 / 67370 = +2.10246 per mille, 50 % (was 2.10246 / 2.757 = 76.26 %)
//     0.7 of it: eps = 198.300 / 67370 = +2.94345 per mille, 70 % (was 106.76 %: the joint failed)
//   grouted joint shortened uniformly by 1 per mille (f_cd = 0.85 * 25 / 1.5 = 14.1667,
//     sigma_c = -14.1667 * (1 - 0.5²) = -10.625): N = -10.625 * (160000 - 1412) - 200 * 1412
//     = -1967.3975 kN; the concrete still counts: 1 / 3.5 = 28.57 %, at the pivot 1 / 2 = 50 %, more
//     than the bolts' 200 / 513.96 = 38.91 %.
TEST(ColumnShoeSection, ConcreteUtilisationCountsOnlyCompression) {
  struct TConcreteShareCase {
    const char* Name;
    std::uint8_t Kind;
    double Factor;
    double NEd;        // kN
    double Strain;     // per mille, the most compressive strain of the outline
    double Expected;   // per cent
  };
  const double steelFire = 200000.0 / 353.0 * 0.5;
  for (const TConcreteShareCase& c :
       {TConcreteShareCase{"column in tension", 0, 1.0, 0.5 * 1256.637 * 500.0 / 1.15 / 1000.0, 1.08696, 50.0},
        {"grouted joint in tension", 2, 1.0, 0.5 * 1412.0 * 254000.0 / 1.4 / 353.0 / 1000.0, 1.28490, 50.0},
        {"fire joint, half uplift", 3, 1.001, 200.0, 0.5 * steelFire / 67370.0 * 1000.0, 50.0},
        {"fire joint, 0.7 uplift", 3, 1.001, 280.0, 0.7 * steelFire / 67370.0 * 1000.0, 70.0},
        {"grouted joint shortened", 2, 1.0, -1967.3975, -1.0, 50.0}}) {
    SCOPED_TRACE(c.Name);
    TShoeJoint joint;
    joint.Position->FDesignStandard = TDesignStandardType::EN1992_DEU;
    TCalcParameter p = joint.Fill(c.Kind, 0.85, c.Factor, {0.5, 0.33685});
    p.Load().NEd = c.NEd;
    TCalcBendingResult result;
    ASSERT_EQ(CalcShoeSection(p, result), bending::irOK);
    EXPECT_NEAR(result.ConcreteResult().MaxStrain, c.Strain, 1e-4);
    EXPECT_NEAR(result.Utilisation, c.Expected, 0.01);
  }
}

}  // namespace
}  // namespace korvant
