// One whole EN 1992-4 anchor design as the column calculation runs it per load case and
// product: the anchor forces of ten static load combinations of a 4-anchor column shoe, then
// the design run with a variable embedment depth (every proof of every combination, the
// depth optimisation, interaction and displacements). Goal: well under 10 ms on one core.
//
// While the concrete edge failure is not part of the design class (it is still abstract), its
// steps run as empty stand-ins (and pry-out makes no proof until its steps have bodies).
#include <benchmark/benchmark.h>

#include <type_traits>
#include <utility>

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcForces.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"

namespace {

using korvant::TSchnittkraefte;
using korvant::TSchnittkraftList;

// Empty stand-ins for the slots that still have no body in the design class.
class TBenchDesignStub : public korvant::TCalcEN1992_4_Mech {
 public:
  void CalcEdgeFailure(TSchnittkraftList&) override {}
  void CalcEdgeFailureFire(TSchnittkraftList&) override {}
  void CalcEdgeFailureSeismic(TSchnittkraftList&) override {}
  void CalcEdgeFailureFatigue(TSchnittkraftList&) override {}
};
// The design class itself as soon as every failure mode has its body.
using TBenchDesignCalc =
    std::conditional_t<std::is_abstract_v<korvant::TCalcEN1992_4_Mech>, TBenchDesignStub, korvant::TCalcEN1992_4_Mech>;

// A 400 × 400 plate on a 1300 × 1250 member, 400 mm thick, with four real edges; anchors at ±150.
void BenchDesignGeometry(korvant::TCalcParameterForces& p) {
  auto& g = p.FGeometry;
  for (auto [x, y] : {std::pair{-200.0, -200.0}, {200.0, -200.0}, {200.0, 200.0}, {-200.0, 200.0}})
    g.FAnchorPlate.FPoints.NewPoint(x, y);
  for (auto [x, y] : {std::pair{-150.0, -150.0}, {150.0, -150.0}, {150.0, 150.0}, {-150.0, 150.0}})
    g.FAnchorGroup.FPoints.NewPoint(x, y, false, 0);
  for (auto [x, y] : {std::pair{-600.0, -450.0}, {700.0, -450.0}, {700.0, 800.0}, {-600.0, 800.0}})
    g.FMember.FPoints.NewPoint(x, y);
  for (int i = 0; i < 4; ++i) g.FMember.FEdges.New(i, (i + 1) % 4, false);
  g.FMember.FThickness = 400;
  g.FAnchorPlate.FHeight = 40;
  g.FAnchorPlate.FThickness = 40;
  p.FEs = 200000;
  p.FEcm = 31000;
}

// A bonded M16 rod of steel class 500 (f_uk 525, f_yk 500) in cracked C25/30, set from h_ef 100
// up to 320 mm (20 d), steel and formulas as the sample catalogue's KORVANT VR M16; N_Rk,p from a
// bond strength of 12 N/mm² (cracked) and 18 N/mm² (uncracked) over the catalogue depth.
void BenchDesignAnchor(korvant::TCalcDuebelEN1992_4_Mech& a) {
  a.Fhef = 100;
  a.FHefmax = 320;
  a.FDurchmesserAsFloat = 16;
  a.FNenndurchmesser = 16;
  a.FSpannungsquerschnitt = 157;
  a.FKerndurchmesser = 13.546;
  a.FBohrernenndurchmesser = 18;
  a.Ffuf = 525;
  a.Ffyf = 500;
  a.FNrks = 82.4;
  a.FVrks = 41.2;
  a.FMrks0 = 175;
  a.FGammaMsN = 1.4;
  a.FGammaMsV = 1.5;
  a.FGammaMsVH = 1.5;
  a.FGammaInst_N = 1.2;
  a.FGammaInst_V = 1.0;
  a.FFactorConcrete = 1.02;
  a.FFactorDuctility = 1.0;
  a.FFactorPryout = 2.0;
  a.Fkcr = 7.7;
  a.Fkucr = 11.0;
  a.Fk4 = 0.5;
  a.FNRkp_cr = 60.3;
  a.FNRkp_ucr = 90.5;
  a.Fccrn = "1,5*hef";
  a.Fscrn = "2*ccrn";
  a.Fccrsp = "if(h/hef>=2;1,0*hef;if(h/hef>1,3;4,6*hef-1,8*h;2,26*hef))";
  a.Fscrsp = "2*ccrsp";
  a.Fmind = "max(hef+36;100)";
  a.Fh0 = "hef";
  a.Flf = "min(hef;192)";
  a.FN_Verschiebung = 19.1;
  a.FDelta_N_0 = 0.7;
  a.FDelta_N_unendlich = 1.4;
  a.FV_Verschiebung = 19.6;
  a.FDelta_V_0 = 2.8;
  a.FDelta_V_unendlich = 4.2;
}

void BenchDesignInput(korvant::TCalcParameterEN1992_4& aInput, const korvant::TCalcParameterForces& aForces) {
  aInput.FGeometry.Assign(aForces.FGeometry);
  aInput.FConcrete.FFck = 25;
  aInput.FConcrete.FFck_cube = 30;
  aInput.FConcrete.FTyp = korvant::TBetonType::btGerissen;
  aInput.FReinforcement.FZugfestigkeit = 500;
  aInput.FBelastung.FBemessungslasten = true;
  aInput.FShortTimeTemperature = 40;
  aInput.FLongTimeTemperature = 24;
  aInput.FConsiderDisplacement = true;
}

// Ten ultimate-limit-state combinations of a column foot: compression or uplift with biaxial
// bending, shear in both directions and a little torsion (kN, kNm).
void BenchDesignCombinations(korvant::TDuebelResult& aResult) {
  const double loads[10][6] = {{-80, 12, 7, 2, 18, -12}, {-60, 15, -5, 1, 20, 8},   {-120, 8, 10, 0, 14, -16},
                               {20, 10, 6, 1, 10, 6},    {-40, -12, 9, 2, -16, 10}, {-90, 5, -14, 1, 12, 14},
                               {10, 6, 6, 0, 8, -8},     {-150, 18, 4, 3, 22, 4},   {-70, -9, -9, 2, -14, -14},
                               {-30, 14, 12, 1, 16, 12}};
  int number = 1;
  for (const auto& l : loads) {
    korvant::TLastKombination* combination = aResult.FLastkombinationen.NewLastkombination();
    combination->Init(l[0], l[1], l[2], l[3], l[4], l[5], korvant::TLoadKind::lkNone,
                      korvant::DuebelTypes::TLoadType::ltStaendig, number++, 1.0, false, 1.0, false, 1.0, false, 1.0,
                      false);
    combination->FGrenzZustand = korvant::TGrenzZustandType::gzTragfaehigkeit;
  }
}

void BM_AnchorDesign4AnchorsTenCombinations(benchmark::State& aState) {
  korvant::TCalcParameterForces forcesInput;
  BenchDesignGeometry(forcesInput);
  korvant::TCalcDuebelForces forcesAnchor;
  forcesAnchor.FCoreDiameter = 13.546;
  korvant::TCalcParameterEN1992_4 input;
  BenchDesignInput(input, forcesInput);
  korvant::TCalcDuebelEN1992_4_Mech anchor;
  BenchDesignAnchor(anchor);
  for (auto _ : aState) {
    korvant::TDuebelResult result;
    BenchDesignCombinations(result);
    korvant::TCalcForces forces;
    benchmark::DoNotOptimize(forces.Calc(forcesInput, forcesAnchor, result));
    TBenchDesignCalc design;
    benchmark::DoNotOptimize(design.Calc(input, anchor, result));
    aState.counters["hef"] = result.FHefOptimiert.FValue;
  }
  aState.SetLabel(std::is_same_v<TBenchDesignCalc, TBenchDesignStub> ? "without concrete edge failure"
                                                                     : "every failure mode");
}

}  // namespace

BENCHMARK(BM_AnchorDesign4AnchorsTenCombinations)->Unit(benchmark::kMillisecond);
