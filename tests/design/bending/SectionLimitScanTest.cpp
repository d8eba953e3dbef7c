// The utilisation of one bending calculation against limits worked independently: a hand table of
// planes under the fire strain shift, and scans of the sample projects' sections (as the program
// builds them) against the strip integration of tests/design/SectionLimitReference.h: the
// capacity of the fire joint through the band of small stretches the shifted law still
// compresses, and every load up to the capacity in the tension region solved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "design/bending/CalculationBending2Axis.h"
#include "tests/design/SampleSections.h"
#include "tests/design/SectionLimitReference.h"

namespace korvant {
namespace {

using namespace designtest;

constexpr double kLimitScanInfinity = std::numeric_limits<double>::infinity();

// The utilisation (per cent) of aParameter under N and Mx = MyEd (with aAboutY My = MzEd);
// infinite where the calculation finds no state.
double LimitScanUtilisation(TCalcParameter& aParameter, double aN, double aM, bool aAboutY = false) {
  aParameter.Load().NEd = aN;
  aParameter.Load().MyEd = aAboutY ? 0.0 : aM;
  aParameter.Load().MzEd = aAboutY ? aM : 0.0;
  TCalcBendingResult result;
  if (TCalculationBending2Axis().Calc(aParameter, result) != bending::irOK) return kLimitScanInfinity;
  return result.Utilisation;
}

// The moment at which the calculation reaches 100 % under aN, bisected between 0 and aAbove.
double LimitScanCapacity(TCalcParameter& aParameter, double aN, double aAbove) {
  double lo = 0.0, hi = aAbove;
  for (int i = 0; i < 40; ++i) {
    const double m = 0.5 * (lo + hi);
    (LimitScanUtilisation(aParameter, aN, m) <= 100.0 ? lo : hi) = m;
  }
  return lo;
}

// A 300 x 300 mm section of concrete alone under fire (German annex): f_cd = 1.0 * 30 / 1.0 = 30
// N/mm², eps_c2 = 2, eps_cu2 = 3.5 and the law shifted by -0.743 per mille, so the concrete is
// compressed up to a stretch of +0.743 per mille. The limits of the utilisation in the total
// strain: the extreme shortening against 3.5 - 0.743 = 2.757 per mille; where the whole section
// is compressed in the shifted law (the least compressed edge hi <= +0.743), the strain at the
// pivot, p = lo + (1 - 2/3.5) (hi - lo) = lo + 3/7 (hi - lo), against 2 - 0.743 = 1.257 per mille
// when it is a shortening. By hand (per mille, per cent):
//   a  lo -2.4, hi +0.3 (in the band): p = -2.4 + 3/7 * 2.7 = -1.242857: 98.87; edge 87.05
//   b  lo -1.6, hi +0.6 (in the band): p = -1.6 + 3/7 * 2.2 = -0.657143: 52.28; edge 58.03
//   c  lo -3.4, hi +0.8 (beyond it, not fully compressed): edge 3.4 / 2.757 = 123.32
//      (the pivot would give -3.4 + 3/7 * 4.2 = -1.6: 127.29)
//   d  lo -2.2, hi -0.2 (compressed also in the total strain): p = -1.342857: 106.83; edge 79.80
//   e  lo = hi = +0.5 (uniform small stretch, compressed by the law): a stretch at the pivot
//      uses nothing, 0 (its magnitude would read 0.5 / 1.257 = 39.78)
// The loads of each plane come from the reference's strips, and the calculation must find the
// plane again and read the utilisation above (to 0.2 %: the solver stops within 1 N and 10 Nm of
// the load, which moves the strains by up to about 0.1 %).
TEST(BendingLimit, PivotUnderTheFireShiftByHand) {
  TCalcParameter p;
  TParameterConcrete& c = p.Concrete();
  c.Alphacc = 1.0;
  c.GammaMc = 1.0;
  c.fck = 30.0;
  c.epsilonc2 = 0.002;
  c.epsiloncu2 = 0.0035;
  c.n = 2.0;
  c.DeltaEpsilonStart = -0.000743;
  p.Member().List = {{-150, -150}, {150, -150}, {150, 150}, {-150, 150}};
  const testing::TLimitSection reference = testing::TLimitSection::From(p);
  struct TPivotCase {
    const char* Name;
    double Lo, Hi;  // per mille at y = -150 and +150 mm
    double Expected;
  };
  for (const TPivotCase& row : {TPivotCase{"a", -2.4, 0.3, 98.87}, {"b", -1.6, 0.6, 58.03},
                                {"c", -3.4, 0.8, 123.32}, {"d", -2.2, -0.2, 106.83}, {"e", 0.5, 0.5, 0.0}}) {
    SCOPED_TRACE(row.Name);
    const double k = (row.Hi - row.Lo) / 1000.0 / 0.3;
    const double centre = (row.Hi + row.Lo) / 2000.0;
    double n, m;
    reference.Forces(k, centre, n, m, 20000);
    const double u = LimitScanUtilisation(p, n, m);
    EXPECT_NEAR(u, row.Expected, 0.2) << "N " << n << " kN, M " << m << " kNm";
  }
}

// The fire joint of the sample (German annex, shift -0.743 per mille; four bolts of 353 mm² at
// y = +-130 mm, f_yd = 392.92 N/mm², E = 104774 N/mm², steel ratio 1.001; the reduced outline
// 318 x 318 mm, f_cd = 30 N/mm²) near its compression limit. The band of small stretches lies
// at the least compressed edge around N = -2950 kN: there the pivot limits the section, and the
// reference's capacity runs smoothly from 36.5 kNm at -2970 kN to 39.47 kNm at -2950 kN. The
// calculation's capacity follows it in 20 kN steps with no jump and never above it; the load of
// the design run's fire proof, N = -2876.75 kN with M = 58 kNm, lies beyond the reference's
// capacity of 49.98 kNm and must read more than 100 %.
TEST(BendingLimit, FireJointCapacityThroughTheShiftBand) {
  TSampleSections samples("column_headed_studs.kvl");
  ASSERT_TRUE(samples.Complete());
  TCalcParameter fire = samples.Section(cskJointFire, 1.001);
  ASSERT_DOUBLE_EQ(fire.Concrete().DeltaEpsilonStart, -0.000743);
  const testing::TLimitSection reference = testing::TLimitSection::From(fire);
  double previous = std::numeric_limits<double>::quiet_NaN();
  for (double n = -3000.0; n <= -2500.0 + 1e-9; n += 20.0) {
    SCOPED_TRACE(n);
    const double expected = reference.MomentCapacity(n);
    ASSERT_FALSE(std::isnan(expected));
    const double capacity = LimitScanCapacity(fire, n, 2.0 * expected + 20.0);
    EXPECT_LE(capacity, expected * 1.001 + 0.01);
    EXPECT_NEAR(capacity, expected, expected * 0.001 + 0.01);
    if (!std::isnan(previous)) {
      EXPECT_LT(std::fabs(capacity - previous), 5.0) << "from " << previous;
    }
    previous = capacity;
  }
  EXPECT_NEAR(reference.MomentCapacity(-2950.0), 39.47, 0.01);
  EXPECT_NEAR(reference.MomentCapacity(-2876.75), 49.98, 0.01);
  EXPECT_GT(LimitScanUtilisation(fire, -2876.75, 58.0), 100.0);
}

// In the tension region every moment up to the capacity is a state the calculation finds, and
// the utilisation rises with the moment. Sections as the design run builds them (column and
// grouted joint with the proofs' steel ratio 1.0, the fire joint with 1.001) and as the curves
// build them (1.001), on a sample with the German annex (fire shift) and one without, the moment
// about either axis; the capacities from the reference. Beyond the capacity a failure or more
// than 100 % is expected. Every load that reads no state is named.
//
// The reference by hand where the steel is ideally plastic (ratio 1.0), the headed-stud sample's
// column: 400 x 400 mm, f_cd = 0.85 * 30 / 1.5 = 17 N/mm², four bars of 20 mm, f_yd = 500 / 1.15
// = 434.78 N/mm². At its capacity under N = +400 kN both bar layers yield, 4 * 314.16 * 434.78 =
// 546.36 kN, and their equal forces cancel in the moment about the centre; the concrete at the
// compressed edge carries C = 546.36 - 400 = 146.36 kN at eps_cu2 = 3.5 per mille. The
// parabola-rectangle block there (EN 1992-1-1, 3.1.7): C = 0.80952 f_cd b x, its centroid
// 0.41597 x from the edge, so x = 146360 / (0.80952 * 17 * 400) = 26.59 mm and M_Rd = 146.36 *
// (0.2 - 0.41597 * 0.02659) = 27.65 kNm (the near bars, 76 mm from the edge, stretch by
// 3.5 * (76 - 26.59) / 26.59 = 6.5 per mille: yielded). Under +500 kN: C = 46.36 kN, x = 8.42 mm,
// M_Rd = 46.36 * (0.2 - 0.0035) = 9.11 kNm. The earlier calculation found no state for
// 18.5 .. 27 kNm at +400 kN and for 6 and 8 kNm at +500 kN.
TEST(BendingLimit, TensionRegionSolvedUpToTheCapacity) {
  struct TScanSection {
    std::uint8_t Kind;
    double Factor;
  };
  {
    TSampleSections samples("column_headed_studs.kvl");
    ASSERT_TRUE(samples.Complete());
    const testing::TLimitSection column = testing::TLimitSection::From(samples.Section(cskColumn, 1.0));
    EXPECT_NEAR(column.MomentCapacity(400.0), 27.65, 0.02);
    EXPECT_NEAR(column.MomentCapacity(500.0), 9.11, 0.02);
  }
  for (const std::string project : {"column_headed_studs.kvl", "column_bonded_rod.kvl"}) {
    TSampleSections samples(project);
    ASSERT_TRUE(samples.Complete());
    for (const TScanSection& s : {TScanSection{cskColumn, 1.0}, {cskJointGrouted, 1.0}, {cskJointFire, 1.001},
                                  {cskColumn, 1.001}, {cskJointGrouted, 1.001}}) {
      TCalcParameter p = samples.Section(s.Kind, s.Factor);
      for (const bool aboutY : {false, true}) {
        const testing::TLimitSection reference = testing::TLimitSection::From(p, aboutY);
        for (const double n : {200.0, 300.0, 400.0, 500.0}) {
          SCOPED_TRACE(::testing::Message() << project << " kind " << int(s.Kind) << " factor " << s.Factor
                                            << (aboutY ? " My" : " Mx") << " N " << n);
          const double capacity = reference.MomentCapacity(n);
          ASSERT_GT(capacity, 0.0);
          double last = 0.0;
          for (int i = 0; i <= 24; ++i) {
            const double m = capacity * 1.2 * i / 24.0;
            const double u = LimitScanUtilisation(p, n, m, aboutY);
            if (m <= capacity * 0.999) {
              EXPECT_LT(u, kLimitScanInfinity) << "no state at M " << m << " of " << capacity;
              if (!(u < kLimitScanInfinity)) continue;
              EXPECT_LE(u, 100.0 + 1e-6) << "M " << m;
              EXPECT_GE(u, last - 1e-6) << "M " << m;
              last = u;
            } else if (m >= capacity * 1.001) {
              EXPECT_GT(u, 100.0) << "M " << m << " of " << capacity;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvant
