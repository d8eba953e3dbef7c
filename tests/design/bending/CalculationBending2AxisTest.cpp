// One bending calculation in engineering units: hand-calculated axial limits of a column,
// a uniaxial strain state, outline orientation, a section of bolts only, refused input, and loads
// just inside the bars' tension limit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "design/bending/CalculationBending2Axis.h"
#include "tests/design/BendingFibreIntegrator.h"

namespace korvant {
namespace {

// C30/37 with alpha_cc 0.85 in aOutline (mm; empty: no concrete), bars of aDiameter (mm) at
// aBars with f_yk (N/mm²), gamma_s 1.15, E 200000 N/mm² and f_tk,cal = f_yk (aFactor 1.0: the
// horizontal branch beyond yield).
TCalcParameter EntrySection(const TPointList2D& aOutline, const TPointList2D& aBars, double aDiameter, double aFyk) {
  TCalcParameter p;
  TParameterConcrete& c = p.Concrete();
  c.Alphacc = 0.85;
  c.GammaMc = 1.5;
  c.fck = 30.0;
  c.epsilonc2 = 0.002;
  c.epsiloncu2 = 0.0035;
  c.n = 2.0;
  for (const TPoint2D& bar : aBars) {
    TReinforcementItem& r = p.Reinforcement().Add();
    r.As_ = std::numbers::pi / 4.0 * aDiameter * aDiameter;
    r.fyk = aFyk;
    r.E = 200000.0;
    r.Epsolonud = 0.025;
    r.ftkcal = aFyk;
    r.GammaS = 1.15;
    r.Position = bar;
  }
  p.Member().List = aOutline;
  return p;
}

// 400 x 400 mm, four bars of 20 mm at (+-150, +-150) mm, B500.
TCalcParameter EntryColumn(bool aClockwise = false, bool aConcrete = true) {
  TCalcParameter p = EntrySection({}, {{150, 150}, {-150, 150}, {-150, -150}, {150, -150}}, 20.0, 500.0);
  if (aConcrete) p.Member().List = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}};
  if (aClockwise) std::reverse(p.Member().List.begin(), p.Member().List.end());
  return p;
}

const double kEntryAs = 4 * std::numbers::pi * 100.0;  // mm²

TEST(BendingEntry, AxialCompressionByHand) {
  // 100 % where the whole section reaches eps_c2: 17 (160000 - As) + As 200000 * 0.002 = 3201.3 kN.
  const double atEpsC2 = (17.0 * (160000.0 - kEntryAs) + kEntryAs * 400.0) / 1000.0;
  EXPECT_NEAR(atEpsC2, 3201.3, 0.05);
  // Equilibrium limit with yielding bars: 3245.0 kN.
  const double limit = (17.0 * (160000.0 - kEntryAs) + kEntryAs * 500.0 / 1.15) / 1000.0;
  EXPECT_NEAR(limit, 3245.0, 0.05);
  struct TAxialEntryCase {
    double Load;
    bending::TIterationResult Expected;
    bool Above100;
  };
  for (const TAxialEntryCase& c : {TAxialEntryCase{0.995 * atEpsC2, bending::irOK, false},
                                   {1.005 * atEpsC2, bending::irOK, true},
                                   {0.995 * limit, bending::irOK, true},
                                   {1.005 * limit, bending::irError, true}}) {
    SCOPED_TRACE(c.Load);
    TCalcParameter p = EntryColumn();
    p.Load().NEd = -c.Load;
    TCalcBendingResult result;
    result.Utilisation = -1.0;
    ASSERT_EQ(TCalculationBending2Axis().Calc(p, result), c.Expected);
    if (c.Expected != bending::irOK) {
      EXPECT_EQ(result.Utilisation, -1.0);  // untouched
      EXPECT_TRUE(result.SteelResults().empty());
      continue;
    }
    EXPECT_EQ(result.Utilisation > 100.0, c.Above100) << result.Utilisation;
    EXPECT_LT(result.ConcreteResult().MaxStrain, 0.0);
  }
}

TEST(BendingEntry, UniaxialStateByHandAndClockwiseOutline) {
  // The state of a top fibre at -3.5 per mille and the neutral axis at mid-depth (see the
  // solver test): N = -1090.27 kN, My = -117.19 kNm.
  const double as2 = 2 * std::numbers::pi * 100.0;
  const double nc = -17.0 / 21.0 * 400.0 * 200.0 * 17.0;  // N
  const double n = nc + 17.0 * as2;
  const double m = nc * 200.0 * (1.0 - 99.0 / 238.0) + 17.0 * as2 * 150.0 - 2 * as2 * 500.0 / 1.15 * 150.0;  // Nmm
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    TCalcParameter p = EntryColumn(clockwise);
    p.Load().NEd = n / 1000.0;
    p.Load().MyEd = m / 1e6;
    TCalcBendingResult result;
    ASSERT_EQ(TCalculationBending2Axis().Calc(p, result), bending::irOK);
    EXPECT_NEAR(result.ConcreteResult().MaxStrain, -3.5, 0.01);
    EXPECT_DOUBLE_EQ(result.ConcreteResult().MaxStress, -17.0);
    EXPECT_NEAR(result.ConcreteResult().TotalCompressionForce, (nc + 17.0 * as2) / 1000.0, 0.01);
    ASSERT_EQ(result.SteelResults().size(), 4u);
    const TSteelResult& top = *result.SteelResults()[0];
    EXPECT_EQ(top.Position, TPoint2D(0.15, 0.15));  // metres
    EXPECT_NEAR(top.Strain, -2.625, 0.005);
    EXPECT_DOUBLE_EQ(top.Stress, -500.0 / 1.15);
    EXPECT_NEAR(top.Force, -500.0 / 1.15 * std::numbers::pi * 100.0 / 1000.0, 1e-9);
    EXPECT_NEAR(result.SteelResults()[2]->Strain, 2.625, 0.005);
    EXPECT_NEAR(result.Utilisation, 100.0, 0.3);
  }
}

TEST(BendingEntry, BoltsOnlyAndRefusedExponent) {
  TCalcParameter p = EntryColumn(false, false);
  const double capacity = kEntryAs * 500.0 / 1.15 / 1000.0;  // kN
  p.Load().NEd = 0.5 * capacity;
  TCalcBendingResult result;
  ASSERT_EQ(TCalculationBending2Axis().Calc(p, result), bending::irOK);
  EXPECT_EQ(result.ConcreteResult().MaxStrain, 0.0);
  EXPECT_EQ(result.ConcreteResult().TotalCompressionForce, 0.0);
  EXPECT_NEAR(result.Utilisation, 50.0, 0.01);
  p.Load().NEd = 1.005 * capacity;
  EXPECT_EQ(TCalculationBending2Axis().Calc(p, result), bending::irError);
  EXPECT_NEAR(result.Utilisation, 50.0, 0.01);

  for (const double n : {1.3, 2.1}) {
    TCalcParameter q = EntryColumn();
    q.Concrete().n = n;
    q.Load().NEd = -100.0;
    EXPECT_EQ(TCalculationBending2Axis().Calc(q, result), bending::irErrorParams);
  }
  TCalcParameter high = EntryColumn();
  high.Concrete().n = 1.45;
  high.Load().NEd = -100.0;
  EXPECT_EQ(TCalculationBending2Axis().Calc(high, result), bending::irOK);
}

// C70/85 (eps_c2 2.42, eps_cu2 2.66 per mille, n 1.437): a biaxial state whose concrete
// forces, integrated again by strips, give back the load.
TEST(BendingEntry, HighStrengthStateMatchesStripIntegration) {
  TCalcParameter p = EntryColumn();
  TParameterConcrete& c = p.Concrete();
  c.fck = 70.0;
  c.epsilonc2 = 0.002 + 0.000085 * std::pow(20.0, 0.53);
  c.epsiloncu2 = 0.0026 + 0.035 * std::pow(0.2, 4);
  c.n = 1.4 + 23.4 * std::pow(0.2, 4);
  p.Load().NEd = -3000.0;
  p.Load().MyEd = 150.0;
  p.Load().MzEd = -60.0;
  bending::TCalc2AxisNonLinear solver;
  ASSERT_TRUE(TConverterBendingParameter::ConvertParams(p, solver));
  ASSERT_TRUE(solver.Calc());
  const bending::TBendingResults2D& r = solver.KraftResults();
  // The bars' own share, with the concrete they displace, straight from the laws.
  bending::TBendingResult2D steel;
  for (const auto& item : solver.SteelItemList()) {
    const double eps = r.GetDehnung(item->Position);
    double f = item->Steel().SpannungByDehnung(eps) * item->CrossSection;
    if (solver.Concrete().IsCompressed(eps)) f -= solver.Concrete().SpannungByDehnung(eps) * item->CrossSection;
    steel = steel + bending::TBendingResult2D{f, f * item->Position.y, -f * item->Position.x};
  }
  const auto concrete = testing::FibreIntegrateConcrete(solver.Concrete(), solver.PlattenPoints(), r.NulllinieA,
                                                        r.NulllinieB, r.NulllinieC);
  const double scale = 0.16 * 70.0 * 0.85 / 1.5 * 1e6;
  EXPECT_NEAR(concrete.N + steel.N, -3000e3, 1e-6 * scale + 1.0);
  EXPECT_NEAR(concrete.Mx + steel.Mx, 150e3, 1e-6 * scale * 0.2 + 10.0);
  EXPECT_NEAR(concrete.My + steel.My, -60e3, 1e-6 * scale * 0.2 + 10.0);
  TCalcBendingResult result;
  TConverterBendingResults::ConvertResults(solver, result);
  RecordProperty("C70/85 utilisation", std::to_string(result.Utilisation));
  RecordProperty("C70/85 plane", std::to_string(r.NulllinieA) + " " + std::to_string(r.NulllinieB) + " " +
                                     std::to_string(r.NulllinieC));
  EXPECT_GT(result.Utilisation, 0.0);
}

// Sections of the tension scan, as EntrySection builds them: bars of B500 (f_yd 434.78 N/mm²) or
// bolts of another design strength.
struct TTensionScanSection {
  const char* Name;
  std::vector<TPoint2D> Outline;
  std::vector<TPoint2D> Bars;
  double Diameter;            // mm
  double Fyd;                 // N/mm²
  double MomentAngle;         // direction of the moment: My cos + Mz sin
  double SmallestDistance;    // a: the bars' smallest distance from their centroid (the origin), mm
  double Lever;               // the largest bar coordinate across the moment's axis, mm
};

TCalcParameter TensionScanParameter(const TTensionScanSection& aSection) {
  return EntrySection(aSection.Outline, aSection.Bars, aSection.Diameter, aSection.Fyd * 1.15);
}

std::vector<TPoint2D> TensionScanRing(double aRadius, int aCount, double aFirstAngle) {
  std::vector<TPoint2D> points;
  for (int i = 0; i < aCount; ++i) {
    const double t = aFirstAngle + 2.0 * std::numbers::pi * i / aCount;
    points.push_back({aRadius * std::cos(t), aRadius * std::sin(t)});
  }
  return points;
}

// a and the lever by hand (a moment at angle phi has the lever y cos phi - x sin phi): the square's
// corner bars lie 150 * sqrt(2) = 212.13 mm from the centre and 150 mm from the x axis; the
// rectangle's middle bars 100 mm, its outer bars 200 mm from the y axis (phi = 90°); the hexagon's
// bars 190 mm, the one at 120° 190 cos 15° = 183.53 mm along 135° (phi = 45°); the circle's bars
// 150 mm, the one at 67.5° 150 sin 67.5° = 138.58 mm from the x axis; the bolts as the square's.
std::vector<TTensionScanSection> TensionScanSections() {
  const double r2 = std::sqrt(2.0);
  return {
      {"square 400, 4 bars 20", {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}},
       {{150, 150}, {-150, 150}, {-150, -150}, {150, -150}}, 20.0, 500.0 / 1.15, 0.0, 150 * r2, 150},
      {"rectangle 500 x 300, 6 bars 25", {{-250, -150}, {250, -150}, {250, 150}, {-250, 150}},
       {{200, 100}, {0, 100}, {-200, 100}, {-200, -100}, {0, -100}, {200, -100}}, 25.0, 500.0 / 1.15,
       std::numbers::pi / 2, 100, 200},
      {"hexagon 500, 6 bars 16", TensionScanRing(250, 6, 0.0), TensionScanRing(190, 6, 0.0), 16.0, 500.0 / 1.15,
       std::numbers::pi / 4, 190, 190 * std::cos(std::numbers::pi / 12)},
      {"circle 400, 8 bars 16", TensionScanRing(200, 32, 0.0), TensionScanRing(150, 8, std::numbers::pi / 8), 16.0,
       500.0 / 1.15, 0.0, 150, 150 * std::sin(3 * std::numbers::pi / 8)},
      {"4 bolts M24, no concrete", {}, {{150, 150}, {-150, 150}, {-150, -150}, {150, -150}},
       std::sqrt(4.0 * 353.0 / std::numbers::pi), 254000.0 / 1.4 / 353.0, std::numbers::pi / 2, 150 * r2, 150},
  };
}

// The bars' tension limit sum(A_s f_yd), kN.
double TensionLimit(const TCalcParameter& aParameter) {
  double limit = 0.0;
  for (const auto& r : aParameter.Reinforcement().Items) limit += r->As_ * r->fyd() / 1000.0;
  return limit;
}

// Loads just inside the bars' tension limit: on the horizontal steel branch the searches once
// stalled from 0.999 of it on (every bar near the yield kink). A scan of N from 0 to 0.9999 of the
// limit in steps of 1e-4, alone and with M = 0.5 (limit - N) a, inside the resistance domain:
// near the limit the bars alone carry N with a moment of up to (limit - N) times the lever (the
// force missing to the limit taken from the bars on one side), and the lever is at least 0.5 a;
// further from the limit the compressed concrete adds its share. Every load is solved.
// One section per test, so that the sections' scans run side by side.
class BendingTensionScan : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BendingTensionScan, LoadsInsideTheTensionLimitConverge) {
  const TTensionScanSection section = TensionScanSections()[GetParam()];
  SCOPED_TRACE(section.Name);
  ASSERT_LE(0.5 * section.SmallestDistance, section.Lever);
  TCalcParameter p = TensionScanParameter(section);
  const double limit = TensionLimit(p);
  for (const bool moment : {false, true}) {
    std::vector<int> failed;
    for (int i = 0; i < 10000; ++i) {
      const double n = i * 1e-4 * limit;
      const double m = moment ? 0.5 * (limit - n) * section.SmallestDistance / 1000.0 : 0.0;
      p.Load().NEd = n;
      p.Load().MyEd = m * std::cos(section.MomentAngle);
      p.Load().MzEd = m * std::sin(section.MomentAngle);
      TCalcBendingResult result;
      if (TCalculationBending2Axis().Calc(p, result) != bending::irOK) failed.push_back(i);
    }
    EXPECT_TRUE(failed.empty()) << (moment ? "with" : "without") << " moment: " << failed.size()
                                << " loads failed, the first at " << (failed.empty() ? 0 : failed.front())
                                << "e-4 of the limit";
  }
}

std::string TensionScanName(const ::testing::TestParamInfo<std::size_t>& aInfo) {
  static const char* const names[] = {"Square4Bars", "Rectangle6Bars", "Hexagon6Bars", "Circle8Bars", "BoltsOnly"};
  return names[aInfo.param];
}

INSTANTIATE_TEST_SUITE_P(Sections, BendingTensionScan, ::testing::Range<std::size_t>(0, 5), TensionScanName);

// At 0.999 of the limit without a moment every bar carries 0.999 f_yd: 99.9 % (the concrete is
// stretched by 0.999 f_yd / E everywhere and counts nothing). Beyond the limit, and with more moment
// than the bars left below it can give (1.5 (limit - N) times the lever), nothing is solved.
TEST(BendingEntry, TensionLimitByHand) {
  for (const TTensionScanSection& section : TensionScanSections()) {
    SCOPED_TRACE(section.Name);
    TCalcParameter p = TensionScanParameter(section);
    const double limit = TensionLimit(p);
    struct TTensionLimitCase {
      double N, MomentByLever;  // kN, kNm per metre of lever
      bending::TIterationResult Expected;
      double Utilisation;
    };
    for (const TTensionLimitCase& c : {TTensionLimitCase{0.999 * limit, 0.0, bending::irOK, 99.9},
                                       {1.0001 * limit, 0.0, bending::irError, 0.0},
                                       {0.999 * limit, 1.5 * 0.001 * limit, bending::irError, 0.0}}) {
      SCOPED_TRACE(c.N / limit);
      const double m = c.MomentByLever * section.Lever / 1000.0;
      p.Load().NEd = c.N;
      p.Load().MyEd = m * std::cos(section.MomentAngle);
      p.Load().MzEd = m * std::sin(section.MomentAngle);
      TCalcBendingResult result;
      ASSERT_EQ(TCalculationBending2Axis().Calc(p, result), c.Expected);
      if (c.Expected != bending::irOK) continue;
      EXPECT_NEAR(result.Utilisation, c.Utilisation, 0.01);
      for (const auto& bar : result.SteelResults()) EXPECT_NEAR(bar->Strain, 0.999 * section.Fyd / 200.0, 1e-4);
      if (!section.Outline.empty()) {
        EXPECT_NEAR(result.ConcreteResult().MaxStrain, 0.999 * section.Fyd / 200.0, 1e-4);
      }
    }
  }
}

}  // namespace
}  // namespace korvant
