// The curves of the sample projects with the real calculation, each point against the limit of
// the strip integration in tests/design/SectionLimitReference.h: between the ends every point of
// the N-Mx and N-My curves lies on the threshold's capacity within 0.1 %, never beyond it, and the
// tension end at the bars' own axial limit. The two samples differ in the design standard (German
// annex with the fire shift, and without); the other two samples have the headed studs' sections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/curves/InteractionCurve.h"
#include "tests/design/SampleSections.h"
#include "tests/design/SectionLimitReference.h"

namespace korvant {
namespace {

using namespace designtest;

// The tension end of a curve at 100 %: every bar at f_yd, N = sum A_s f_yd, by hand for the
// samples' 400 x 400 mm column with four bars of 20 mm (f_yd = 500 / 1.15 = 434.78 N/mm²):
// 4 * 314.16 * 434.78 = 546.4 kN; the joint's four M24 bolts, each limited by the headed bolt's
// N_Rk,s / gamma_Ms,N = 185.3 / 1.4 = 132.357 kN (less than the shoe's 138.7 kN): 4 * 132.357 =
// 529.4 kN (the curves take 1.001 of the yield strength as the tensile strength; 100 % is f_yd).
double SampleTensionLimit(const TCalcParameter& aParameter) {
  double n = 0.0;
  for (const auto& bar : aParameter.Reinforcement().Items) n += bar->As_ * bar->fyk / bar->GammaS / 1000.0;
  return n;
}

TEST(InteractionCurveSamples, PointsLieOnTheCapacity) {
  const TBendingSolver2Axis solver;
  for (const std::string project : {"column_headed_studs.kvl", "column_bonded_rod.kvl"}) {
    TSampleSections samples(project);
    ASSERT_TRUE(samples.Complete());
    const TCurveSources sources = TCurveSources::FromDataModule(*samples.Dm);
    TInteractionCurves curves(solver);
    ASSERT_TRUE(curves.FillColumnParameter(sources) && curves.FillJointParameters(sources));
    const std::vector<std::pair<const char*, TCalcParameter*>> sections = {
        {"column", &curves.CalcParameter()},
        {"joint", &curves.CalcParameterJoint()},
        {"fire", &curves.CalcParameterJointFire()}};
    for (const auto& [name, parameter] : sections) {
      for (const bool aboutY : {false, true}) {
        SCOPED_TRACE(::testing::Message() << project << " " << name << (aboutY ? " N-My" : " N-Mx"));
        TResultPointList points;
        if (aboutY)
          ASSERT_TRUE(curves.CalcInteractionCurveMy(sources, *parameter, points));
        else
          ASSERT_TRUE(curves.CalcInteractionCurve(sources, *parameter, points));
        ASSERT_GE(points.Count(), 10u);
        const testing::TLimitSection reference = testing::TLimitSection::From(*parameter, aboutY);
        for (std::size_t i = 1; i + 1 < points.Count(); ++i) {
          const TResultPoint& point = points[i];
          const double capacity = reference.MomentCapacity(point.FN);
          ASSERT_FALSE(std::isnan(capacity)) << point.FN;
          // Carried (to the reference's own precision) and within the refinement's 0.1 % below the
          // capacity, less the solver's moment tolerance of 10 N·m.
          EXPECT_LE(point.FM, capacity * 1.0002 + 0.005) << "N " << point.FN;
          EXPECT_GE(point.FM, capacity * 0.999 - 0.01) << "N " << point.FN;
        }
        const double tension = SampleTensionLimit(*parameter);
        EXPECT_LE(points[points.Count() - 1].FN, tension * 1.0002);
        EXPECT_GE(points[points.Count() - 1].FN, tension * 0.999);
      }
    }
  }
}

}  // namespace
}  // namespace korvant
