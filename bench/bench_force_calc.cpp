// One anchor force calculation of one load combination with biaxial bending, shear and torsion:
// a 4-anchor and a 9-anchor column-shoe layout on a plate bearing on a member with four real
// edges. The column calculation runs this once per load case and design run.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "design/anchor/CalcForces.h"

namespace {

void BenchForcesParameter(korvant::TCalcParameterForces& p, const std::vector<std::pair<double, double>>& aAnchors) {
  auto& g = p.FGeometry;
  for (auto [x, y] : {std::pair{-200.0, -200.0}, {200.0, -200.0}, {200.0, 200.0}, {-200.0, 200.0}})
    g.FAnchorPlate.FPoints.NewPoint(x, y);
  for (auto [x, y] : aAnchors) g.FAnchorGroup.FPoints.NewPoint(x, y, false, 0);
  for (auto [x, y] : {std::pair{-600.0, -450.0}, {700.0, -450.0}, {700.0, 800.0}, {-600.0, 800.0}})
    g.FMember.FPoints.NewPoint(x, y);
  for (int i = 0; i < 4; ++i) g.FMember.FEdges.New(i, (i + 1) % 4, false);
  g.FAnchorPlate.FHeight = 40;
  p.FEs = 200000;
  p.FEcm = 33000;
}

void BenchForceCalc(benchmark::State& aState, const std::vector<std::pair<double, double>>& aAnchors) {
  korvant::TCalcParameterForces parameter;
  BenchForcesParameter(parameter, aAnchors);
  korvant::TCalcDuebelForces anchor;
  anchor.FCoreDiameter = 16;
  korvant::TDuebelResult result;
  result.FLastkombinationen.NewLastkombination()->Init(-80, 12, 7, 2, 45, -30, korvant::TLoadKind::lkNone,
                                                       korvant::DuebelTypes::TLoadType::ltNormal, 1, 1.0, false, 1.0,
                                                       false, 1.0, false, 1.0, false);
  for (auto _ : aState) {
    korvant::TCalcForces forces;
    benchmark::DoNotOptimize(forces.Calc(parameter, anchor, result));
  }
}

void BM_ForceCalc4Anchors(benchmark::State& aState) {
  BenchForceCalc(aState, {{-150, -150}, {150, -150}, {150, 150}, {-150, 150}});
}

void BM_ForceCalc9AnchorColumnShoe(benchmark::State& aState) {
  std::vector<std::pair<double, double>> anchors;
  for (double y : {-150.0, 0.0, 150.0})
    for (double x : {-150.0, 0.0, 150.0}) anchors.emplace_back(x, y);
  BenchForceCalc(aState, anchors);
}

}  // namespace

BENCHMARK(BM_ForceCalc4Anchors);
BENCHMARK(BM_ForceCalc9AnchorColumnShoe);
