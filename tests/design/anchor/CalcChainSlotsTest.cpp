// The virtual operations of the EN 1992-4 calculation chain: the defaults the frame gives, that
// a design class's bodies are the ones called through the base, the typed calculation anchor,
// and the parameter classes created by name.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/model/InvalidCast.h"

namespace korvant {
namespace {

// A design class that fills every open slot with a marker value.
class TSlotTestCalc : public TCalcEN1992_4_Mech {
 public:
  void CalcDisplacementShortTerm(const TSchnittkraefte&) override {}
  void CalcDisplacementLongTerm(const TSchnittkraefte&) override {}
  void ReduceCombinationProofs(DuebelTypes::TLoadType, bool) override {}
  double GetPsiHSp(const TCustomNachweisSpalten&) const override { return 1; }
  void GetGammaMsN(TSteelGamma& aGamma) override { aGamma = {1.4, false}; }
  void GetGammaMp(TConcreteGamma&) override {}
  void GetGammaMsV(TSteelGamma&) override {}
  void GetGammaMsVH(TSteelGamma&) override {}
  void GetGammaMc(TConcreteGamma&) override {}
  void GetGammaMsp(TConcreteGamma&) override {}
  void GetGammaMcV(TConcreteGamma&) override {}
  void GetGammaMcp(TConcreteGamma&) override {}
  double GetDnom() const override { return 12; }
  double GetNRks() const override { return 0; }
  double GetVRks() const override { return 0; }
  double GetMRks0() const override { return 0; }
  double GetAlphaGap(TNachweisKind) const override { return 0; }
  double GetAlphaSeis(TNachweisKind) const override { return 0; }
  void CalcSplittingParameters(TSplittingParameters&) override {}
  void CalcVRkc0(TCustomNachweisBetonkantenbruch&, double, double) override {}
  void CalcConeGeometry(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcConeGeometryCracked(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcCombination(TSchnittkraftList&, DuebelTypes::TLoadType, bool) override {}
  void CalcInteractionSteel(TCustomNachweisInteraktion&) override {}
  void CalcInteractionConcrete(TCustomNachweisInteraktion&) override {}
  double GetNRkp() const override { return 0; }
  int GetMaxHef() override { return 100; }
  bool Calc(TCalcParameterEN1992_4&, TCustomCalcDuebelEN1992_4&, TDuebelResult&) override { return true; }
  void CalcEdgeFailure(TSchnittkraftList&) override {}
  void CalcEdgeFailureFire(TSchnittkraftList&) override {}
  void CalcEdgeFailureSeismic(TSchnittkraftList&) override {}
  void CalcEdgeFailureFatigue(TSchnittkraftList&) override {}
  // A design class may replace a default.
  double GetK1(bool aCracked) const override { return aCracked ? 7.7 : 11.0; }
};

TEST(CalcChainSlots, DefaultsOfTheConcreteCalculation) {
  TSlotTestCalc calc;
  TCalcParameterEN1992_4 input;
  TDuebelResult result;
  calc.TCustomCalc::Calc(input, result);
  const TCustomCalcBetonEC& base = calc;
  EXPECT_EQ(base.GetK1(true), 7.7);  // the design class's body
  EXPECT_EQ(base.TCustomCalcBetonEC::GetK1(true), 7.2);
  EXPECT_EQ(base.TCustomCalcBetonEC::GetK1(false), 10.1);
  EXPECT_EQ(base.GetKEdge(true), 1.7);
  EXPECT_EQ(base.GetKEdge(false), 2.4);
  EXPECT_FALSE(base.TCustomCalcBetonEC::IsSplittingOmitted(TSchnittkraefte(), 100));
  // ψ_α,V = max(1, √(1 / (cos² α + (sin α / 2.5)²))): 1 at 0, 2.5 at 90°; at 60°
  // cos² = 0.25, (0.866025 / 2.5)² = 0.12, so √(1 / 0.37) = 1.643990.
  EXPECT_DOUBLE_EQ(base.TCustomCalcBetonEC::GetPsiAlphaV(0), 1);
  EXPECT_NEAR(base.TCustomCalcBetonEC::GetPsiAlphaV(std::numbers::pi / 2), 2.5, 1e-12);
  EXPECT_NEAR(base.TCustomCalcBetonEC::GetPsiAlphaV(std::numbers::pi / 3), 1.643990, 1e-6);
  // ψ_re,V by the edge reinforcement in cracked concrete; 1.0 in uncracked concrete.
  struct Row {
    TBetonType Concrete;
    TRandbewehrungType Edge;
    double Psi;
  };
  const Row rows[] = {{TBetonType::btGerissen, TRandbewehrungType::rbtNone, 1.0},
                      {TBetonType::btGerissen, TRandbewehrungType::rbtGerade, 1.2},
                      {TBetonType::btGerissen, TRandbewehrungType::rbtAufhaenge, 1.4},
                      {TBetonType::btUngerissen, TRandbewehrungType::rbtAufhaenge, 1.0}};
  for (const Row& row : rows) {
    input.FConcrete.FTyp = row.Concrete;
    input.FReinforcement.FEdgeReinforcement = row.Edge;
    EXPECT_EQ(base.TCustomCalcBetonEC::GetPsiReV(100), row.Psi) << static_cast<int>(row.Edge);
  }
}

TEST(CalcChainSlots, StartDepthAndTypedAnchorOfTheDesign) {
  TSlotTestCalc calc;
  EXPECT_EQ(calc.Duebel(), nullptr);
  TCalcDuebelEN1992_4_Mech anchor;
  anchor.Fhef = 85;
  calc.FDuebel = &anchor;
  TCustomCalcEN1992_4& design = calc;
  EXPECT_EQ(design.GetStartHef(), 85);
  EXPECT_EQ(calc.Duebel(), &anchor);
  TSteelGamma gamma;
  design.GetGammaMsN(gamma);
  EXPECT_EQ(gamma.Gamma, 1.4);
  // A calculation anchor of another class is a programming error.
  TCustomCalcDuebelEN1992_4 other;
  calc.FDuebel = &other;
  EXPECT_THROW(calc.Duebel(), EInvalidCast);
}

TEST(CalcChainSlots, ParameterClassesAreCreatedByName) {
  const auto forces = TCalcParameterClasses::Create("TCalcParameterForces");
  EXPECT_NE(dynamic_cast<TCalcParameterForces*>(forces.get()), nullptr);
  const auto beton = TCalcParameterClasses::Create("TCalcParameterBetonEC");
  EXPECT_NE(dynamic_cast<TCalcParameterBetonEC*>(beton.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TCalcParameterEN1992_4*>(beton.get()), nullptr);
  const auto en = TCalcParameterClasses::Create("TCalcParameterEN1992_4");
  ASSERT_NE(dynamic_cast<TCalcParameterEN1992_4*>(en.get()), nullptr);
  // Created with the defaults of its class.
  EXPECT_TRUE(static_cast<TCalcParameterEN1992_4&>(*en).FCalcAlphaSus);
}

}  // namespace
}  // namespace korvant
