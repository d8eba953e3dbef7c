// Conversion of catalogue anchors into calculation anchors: base values, k factors of both
// concrete states, k4 by force introduction, γ_inst by drilling, cleaning and hole state,
// pull-out resistance by temperature range, seismic texts with and without the annular gap,
// fire and fatigue copies, and the sample catalogue's anchors.
#include <gtest/gtest.h>

#include <cmath>

#include "catalog/CalcFormula.h"
#include "core/FormatSettings.h"
#include "design/anchor/CalcDuebelConverterEN1992_4.h"
#include "design/model/InvalidCast.h"
#include "design/results/PlausibilityList.h"
#include "tests/design/CalcAnchorBuilders.h"

namespace korvant {
namespace {

TEST(CalcDuebelConverter, CopiesBaseValuesAndTakesTheOtherConcreteStateFromThePartner) {
  auto catalogue = MakeTestExpansionAnchor();
  auto input = MakeTestEN1992_4Input();
  const auto calc = MakeTestCalcAnchor(catalogue->Anchor, *input);

  EXPECT_EQ(calc->Fhef, 70);
  EXPECT_EQ(calc->FNrks, 67.4);
  EXPECT_EQ(calc->FVrks, 33.7);
  EXPECT_EQ(calc->FMrks0, 104.8);  // N·m as in the catalogue
  EXPECT_EQ(calc->FGammaMsVH, 1.25);
  EXPECT_EQ(calc->FDurchmesserAsFloat, 12);
  EXPECT_EQ(calc->FNenndurchmesser, 12);
  EXPECT_EQ(calc->Ffyf, 640);
  EXPECT_EQ(calc->Ffuf, 800);
  EXPECT_EQ(calc->FFactorDuctility, 1.0);
  EXPECT_EQ(calc->FFactorPryout, 2.0);
  EXPECT_EQ(calc->Fccrn, "1,5*hef");
  EXPECT_EQ(calc->Fmind, "max(2*hef;100)");
  // Without drilling/cleaning entries the approval's factors and γ2 stand.
  EXPECT_EQ(calc->FGammaMcN, 1.5);
  EXPECT_EQ(calc->FGammaMpN, 1.5);
  EXPECT_EQ(calc->FGammaMspN, 1.5);
  EXPECT_EQ(calc->FGammaInst_N, 1.0);
  EXPECT_EQ(calc->FFactorConcrete, 1.0);  // ψ_c of C20/25
  EXPECT_EQ(calc->FBetonzustaende, TBetonTypeSet{TBetonType::btGerissen});
  // k_cr is the entry's own k1, k_ucr the uncracked partner's; N_Rk,p of the 40 °C ranges.
  EXPECT_EQ(calc->Fkcr, 7.7);
  EXPECT_EQ(calc->Fkucr, 11.0);
  EXPECT_EQ(calc->FNRkp_cr, 16);
  EXPECT_EQ(calc->FNRkp_ucr, 25);
  EXPECT_EQ(calc->Fk4, 1.5);
  EXPECT_EQ(calc->FKrafteinleitung, TKrafteinleitungType::Kraftkontrolliert);
  // Fire and fatigue copies; the fatigue exponents stay two values.
  EXPECT_EQ(calc->Brandbeanspruchung().FNrksfi90, 1.4);
  EXPECT_EQ(calc->Brandbeanspruchung().FMrks0fi90, 1500);
  EXPECT_EQ(calc->Brandbeanspruchung().Fcminfi, 140);
  EXPECT_EQ(calc->Fatique().Falphas, 2.0);
  EXPECT_EQ(calc->Fatique().FAlphac, 1.5);
  EXPECT_EQ(calc->Seismic().FAlphaGap_Vs_Lochspiel, 0.5);
  EXPECT_EQ(calc->Seismic().FAlphaSeis_Nc_Gruppe, 0.85);
  EXPECT_EQ(calc->Seismic().Fk8seis_C1, 1.5);
  // What the conversion does not fill keeps its construction value.
  EXPECT_EQ(calc->FLaenge, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(calc->FMontagearten.IsEmpty());
  EXPECT_EQ(calc->Temperaturbereiche().size(), 0u);

  // The uncracked entry: k_cr from the cracked partner.
  const auto twin = MakeTestCalcAnchor(catalogue->Partner->Anchor, *input);
  EXPECT_EQ(twin->Fkcr, 7.7);
  EXPECT_EQ(twin->Fkucr, 11.0);
  EXPECT_EQ(twin->FBetonzustaende, TBetonTypeSet{TBetonType::btUngerissen});
}

TEST(CalcDuebelConverter, WithoutPartnerTheOtherConcreteStateStaysZero) {
  auto catalogue = MakeTestHeadedAnchor();
  const auto calc = MakeTestCalcAnchor(catalogue->Anchor, *MakeTestEN1992_4Input());
  EXPECT_EQ(calc->Fkcr, 7.7);
  EXPECT_EQ(calc->Fkucr, 0);
  EXPECT_EQ(calc->FNRkp_cr, 16);
  EXPECT_EQ(calc->FNRkp_ucr, 0);
}

TEST(CalcDuebelConverter, PullOutResistanceOfTheRangeForTheShortTermTemperature) {
  struct Row {
    double ShortTime;
    double NRkp_cr;
  };
  // Ranges 40, 80 and 120 °C with 16, 12 and 9 kN: the lowest range not below the input.
  const Row rows[] = {{20, 16}, {40, 16}, {50, 12}, {80, 12}, {100, 9}, {120, 9}, {130, 0}};
  auto catalogue = MakeTestHeadedAnchor();
  for (const Row& row : rows) {
    auto input = MakeTestEN1992_4Input();
    input->FShortTimeTemperature = row.ShortTime;
    EXPECT_EQ(MakeTestCalcAnchor(catalogue->Anchor, *input)->FNRkp_cr, row.NRkp_cr) << row.ShortTime;
  }
}

TEST(CalcDuebelConverter, K4FollowsTheForceIntroductionOfTheFamily) {
  struct Row {
    std::unique_ptr<TTestCatalogueAnchor> (*Make)();
    double k4;
  };
  const Row rows[] = {{&MakeTestExpansionAnchor, 1.5}, {&MakeTestConcreteScrew, 1.0}, {&MakeTestHeadedAnchor, 2.0},
                      {&MakeTestBondedAnchor, 0.5},    {&MakeTestZeroAnchor, 2.0}};
  for (const Row& row : rows) {
    auto catalogue = row.Make();
    EXPECT_EQ(MakeTestCalcAnchor(catalogue->Anchor, *MakeTestEN1992_4Input())->Fk4, row.k4)
        << catalogue->Anchor.Bezeichnung;
  }
  EXPECT_EQ(GetK4OfForceIntroduction(TKrafteinleitungType::Wegkontrolliert), 2.0);
}

TEST(CalcDuebelConverter, InstallationFactorFromTheDrillingAndCleaningEntry) {
  struct Row {
    TBohrverfahrenType Method;
    TReinigungsType Cleaning;
    TBohrlochType Hole;
    double GammaInst;
  };
  const Row rows[] = {
      {TBohrverfahrenType::bvtHammerbohren, TReinigungsType::rtStandard, TBohrlochType::bltTrocken, 1.2},
      {TBohrverfahrenType::bvtHammerbohren, TReinigungsType::rtStandard, TBohrlochType::bltWassergefuellt, 1.4},
      // No water-filled factor: the dry one holds.
      {TBohrverfahrenType::bvtHammerbohren, TReinigungsType::rtPremium, TBohrlochType::bltWassergefuellt, 1.0},
      {TBohrverfahrenType::bvtDiamantbohren, TReinigungsType::rtStandard, TBohrlochType::bltTrocken, 1.4},
      // No entry for the method: 0, so the design reports a zero resistance.
      {TBohrverfahrenType::bvtDrehbohren, TReinigungsType::rtStandard, TBohrlochType::bltTrocken, 0},
  };
  auto catalogue = MakeTestBondedAnchor();
  for (const Row& row : rows) {
    auto input = MakeTestEN1992_4Input();
    input->FInst.FDrillingKind = row.Method;
    input->FInst.FReinigungsType = row.Cleaning;
    input->FInst.FBohrlochType = row.Hole;
    const auto calc = MakeTestCalcAnchor(catalogue->Anchor, *input);
    EXPECT_EQ(calc->FGammaInst_N, row.GammaInst) << static_cast<int>(row.Method) << static_cast<int>(row.Cleaning);
    // With drilling entries the material factors are computed from γ_inst.
    EXPECT_EQ(calc->FGammaMcN, 0);
    EXPECT_EQ(calc->FGammaMpN, 0);
    EXPECT_EQ(calc->FGammaMspN, 0);
    EXPECT_EQ(calc->FGammaMcV, 1.5);
  }
}

TEST(CalcDuebelConverter, DivergentSeismicValuesAreFormulaTextsReadBackInAnyLocale) {
  auto catalogue = MakeTestExpansionAnchor();
  catalogue->Seismic.HasDivergentDelta = true;
  catalogue->Seismic.HasDivergentVrks = true;
  auto input = MakeTestEN1992_4Input();
  TFormatSettings germanSettings;
  germanSettings.DecimalSeparator = ',';
  germanSettings.ThousandSeparator = '.';
  TFormatSettingsScope german(germanSettings);

  const auto divergent = MakeTestCalcAnchor(catalogue->Anchor, *input);
  EXPECT_EQ(divergent->Seismic().FDeltaNSeis_C2, "3.5");
  EXPECT_EQ(divergent->Seismic().FDeltaVSeis_C2, "4.25");
  EXPECT_EQ(divergent->Seismic().FVRks0Seis_C2, "9.5");
  EXPECT_EQ(TCalcFormula::DeltaN_seis(divergent->Seismic().FDeltaNSeis_C2, 70), 3.5);
  EXPECT_EQ(TCalcFormula::DeltaV_seis(divergent->Seismic().FDeltaVSeis_C2, 70), 4.25);
  EXPECT_EQ(TCalcFormula::VRks0_seis(divergent->Seismic().FVRks0Seis_C2, 70), 9.5);

  // With the annular gap the approval's formulas hold.
  input->FGeometry.FAnchorGroup.FRingspalt = true;
  const auto withGap = MakeTestCalcAnchor(catalogue->Anchor, *input);
  EXPECT_EQ(withGap->Seismic().FDeltaNSeis_C2, "0,05*hef");
  EXPECT_EQ(withGap->Seismic().FVRks0Seis_C2, "12");
}

TEST(CalcDuebelConverter, AnchorOfZerosLeavesZerosAndFailingPsiFormulaIsReported) {
  auto zero = MakeTestZeroAnchor();
  const auto calc = MakeTestCalcAnchor(zero->Anchor, *MakeTestEN1992_4Input());
  EXPECT_EQ(calc->FNRkp_cr, 0);
  EXPECT_EQ(calc->FGammaInst_N, 0);
  EXPECT_EQ(calc->Brandbeanspruchung().FNrksfi30, 0);
  EXPECT_EQ(calc->Seismic().FDeltaNSeis_C2, "");

  auto catalogue = MakeTestHeadedAnchor();
  catalogue->Anchor.Psi_c = "fck/unknownname";
  TDuebelPlausibilityList messages;
  TCalcDuebelEN1992_4_Mech target;
  ConvertDuebelToCalcDuebelEN1992_4(target, catalogue->Anchor, *MakeTestEN1992_4Input(), &messages);
  EXPECT_EQ(target.FFactorConcrete, 0);
  EXPECT_EQ(target.Fhef, 70);  // the rest is converted
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0].FSeverity, TSeverityType::Error);
  EXPECT_EQ(messages[0].FText, "Die Formel \"fck/unknownname\" des Dübels TEST HB M12 kann nicht ausgewertet werden.");
}

class TOtherTestDuebel : public TCustomDuebelEU {
 public:
  TVerfahrenSelect GetVerfahren() const override { return TVerfahrenSelect::veNone; }
  std::string GetVerfahrenAsString() const override { return {}; }
};

TEST(CalcDuebelConverter, AnchorOfAnotherClassIsAProgrammingError) {
  TOtherTestDuebel other;
  TCalcDuebelEN1992_4_Mech target;
  EXPECT_THROW(ConvertDuebelToCalcDuebelEN1992_4(target, static_cast<const TCustomDuebel&>(other),
                                                 *MakeTestEN1992_4Input()),
               EInvalidCast);
  EXPECT_EQ(target.Fk4, 0);
}

#ifdef KORVANT_SAMPLE_DB
TEST(CalcDuebelConverter, SampleCatalogueAnchors) {
  const TSampleCatalogueAnchors sample;
  auto input = MakeTestEN1992_4Input();
  input->FConcrete.FFck = 30;
  input->FInst.FBohrlochType = TBohrlochType::bltWassergefuellt;

  // Headed bolt M27 cracked (114) with its uncracked partner (104): cast-in k factors 8.9 and
  // 12.7, B500 bar of class 500 with fyk 500, fuk 525, headed family k4 2.0, ψ_c = (30/20)^0.5 = 1.2247.
  const auto headed = sample.CalcAnchor(114, *input);
  EXPECT_EQ(headed->Fkcr, 8.9);
  EXPECT_EQ(headed->Fkucr, 12.7);
  EXPECT_EQ(headed->Ffyf, 500);
  EXPECT_EQ(headed->Ffuf, 525);
  EXPECT_EQ(headed->Fk4, 2.0);
  EXPECT_EQ(headed->FGammaMsN, 1.4);
  EXPECT_EQ(headed->FGammaMsV, 1.5);
  EXPECT_NEAR(headed->FFactorConcrete, 1.2247, 1e-3);
  EXPECT_GT(headed->FNRkp_cr, 0);
  EXPECT_GT(headed->FNRkp_ucr, headed->FNRkp_cr);

  // Bonded rod M27 cracked (214): hammer drilling with standard cleaning in a water-filled
  // hole gives γ_inst 1.4 and computed material factors; ψ_c by its formula (30/20)^0.1 =
  // exp(0.1 · ln 1.5) = 1.041380; bonded family k4 0.5; k_cr 7.7, k_ucr 11.0.
  const auto bonded = sample.CalcAnchor(214, *input);
  EXPECT_EQ(bonded->FGammaInst_N, 1.4);
  EXPECT_EQ(bonded->FGammaMcN, 0);
  EXPECT_NEAR(bonded->FFactorConcrete, 1.041380, 1e-6);
  EXPECT_EQ(bonded->Fk4, 0.5);
  EXPECT_EQ(bonded->Fkcr, 7.7);
  EXPECT_EQ(bonded->Fkucr, 11.0);
}
#endif

}  // namespace
}  // namespace korvant
