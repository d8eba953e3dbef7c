// The anchor steps of a column run with the real EN 1992-4 design on the unmodified sample
// catalogue: the headed bolt and its column shoe as the catalogue delivers them.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/DBBaseClasses.h"
#include "catalog/DuebelDBReaders.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "tests/design/ColumnCalcTestAccess.h"

namespace korvant {
namespace {

// The real design, remembering what each design saw of the plate and which lever arms its
// steel proofs of shear with lever arm used.
class TSampleRunRecordingCalcs : public TColumnAnchorCalcs {
 public:
  std::vector<double> PlateThicknesses, LeverArms;

  bool CalcDesign(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech& aAnchor,
                  TDuebelResult& aResult) override {
    const bool done = TColumnAnchorCalcs::CalcDesign(aParameter, aAnchor, aResult);
    PlateThicknesses.push_back(aParameter.FGeometry.FAnchorPlate.FThickness);
    for (int k = 0; k < aResult.FLastkombinationen.Count(); ++k)
      for (const auto& loadCase : aResult.FLastkombinationen[k].FLastfallResultList.FItems)
        for (const TCustomNachweis* proof : loadCase->FNachweise.Items())
          if (const auto* leverArm = dynamic_cast<const TCustomNachweisStahlversagenVHEN1992_4*>(proof);
              leverArm && leverArm->FNachweisGefuehrt)
            LeverArms.push_back(leverArm->Fe);
    return done;
  }
};

// The bench column (400 × 400 mm, joint 50 mm, grout C25/30) with the sample catalogue's current
// anchor, the headed M24 bolt (KORVANT HB), and its shoe "KORVANT CS 24" (base plate 30 mm),
// nothing changed by hand. The bolts stand at (±130, ±130), holes at 45°, 135°, 225°, 315°: edge
// distance 200 − 130 = 70 mm, the shoe's minimum.
struct TSampleCatalogueAnchorRun : designtest::TColumnRunBench {
  TCustomColumnCalcEN1992 Object{*Position};
  const TDbColumnShoe* SampleShoe = nullptr;
  TSampleRunRecordingCalcs* Calcs = nullptr;

  TSampleCatalogueAnchorRun() {
    designtest::SetCornerHoles(*Position, 130, 130);
    const double angles[] = {45, 135, 225, 315};
    for (std::size_t i = 0; i < 4; ++i) Position->FFixture.FHoles[i]->FAngle = angles[i];
    Dm->NotifyChange(1000);
    Object.Anchor = Dm->CurrentAnchor();
    const TFamilie* family = Object.Anchor ? Object.Anchor->Familie() : nullptr;
    const TKrafteinleitungType kind = family ? family->Krafteinleitung : TKrafteinleitungType::None;
    Object.Krafteinleitungstype = kind;
    SampleShoe = Dm->ColumnDbProvider().ColumnShoes().GetById(3);
    Object.CheckInputs = {Position.get(), SampleShoe, kind, 1.0};
    auto calcs = std::make_unique<TSampleRunRecordingCalcs>();
    Calcs = calcs.get();
    Object.SetCalcs(std::move(calcs));
  }
  // The case's loads, and the joint's bolt forces in hole order (kN).
  void Attach(TCustomColumnCalcResult& aCase, const designtest::TLoadValues& aLoads, std::vector<double> aBoltForces) {
    designtest::SetCaseLoads(aCase, aLoads);
    for (double force : aBoltForces) aCase.BendingResultJoint.SteelResults().Add().Force = force;
    Object.Item = &aCase;
    Object.NachweisList = &aCase.ColumnShoeProofs;
  }
  static std::vector<std::string> Kinds(const TCustomColumnCalcResult& aCase) {
    std::vector<std::string> names;
    for (const auto& proof : aCase.ColumnShoeProofs) names.push_back(proof->ClassName());
    return names;
  }
};

void ExpectCleanFiniteRun(const TSampleCatalogueAnchorRun& aRun, const TCustomColumnCalcResult& aCase) {
  for (const auto& item : aCase.LocalPlausibilities.FItems) ADD_FAILURE() << item->FText;
  EXPECT_TRUE(aRun.Object.HasResult);
  EXPECT_FALSE(aCase.ColumnShoeProofs.empty());
  for (const auto& proof : aCase.ColumnShoeProofs) {
    EXPECT_TRUE(std::isfinite(proof->FUtilisation)) << proof->ClassName();
    EXPECT_GT(proof->FUtilisation, 0) << proof->ClassName();
  }
}

// Every anchor of the catalogue is a column-shoe anchor: the run's parameters (stand-off without
// clamping, hammer drilling) pass the stand-off and drilling checks before the design for each of
// them. The cast-in ones (headed bolts, anchor bars: no drill diameter) are not asked for a
// drilling method; the bonded rods are, and compressed-air drilling is not among theirs (hammer,
// diamond).
TEST(ColumnAnchorSampleCatalogue, EveryCatalogueAnchorSuitsTheShoesStandOffMounting) {
  TSampleCatalogueAnchorRun run;
  TCalcParameterEN1992_4 parameter;
  InitCalcParameterEN1992_4(parameter, *run.Position, run.SampleShoe);
  parameter.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung;
  EXPECT_EQ(parameter.FInst.FDrillingKind, TBohrverfahrenType::bvtHammerbohren);
  // Whether the checks before the design found a message of type aType.
  auto finds = [&](TCustomDuebelEU& aAnchor, TDuebelPlausibilityType aType) {
    TDuebelResult result;
    result.FCustomDuebel = &aAnchor;
    TColumnShoeCheckInputs inputs = run.Object.CheckInputs;
    inputs.Krafteinleitung = aAnchor.Familie() ? aAnchor.Familie()->Krafteinleitung : TKrafteinleitungType::None;
    TEN1992_4LocalPlausibilitiesEx(parameter, nullptr, inputs).CheckBeforCalc(result);
    return result.FPlausibilityList.HasType(aType);
  };
  const IDuebelEUList all = run.Dm->AnchorDbProvider().AllDuebelListEU();
  ASSERT_GT(all->Count(), 0);
  int castIn = 0, drilled = 0;
  for (TCustomDuebelEU* anchor : *all) {
    EXPECT_TRUE(anchor->GeeignetFuerAbstandsMontage) << anchor->ID;
    EXPECT_FALSE(finds(*anchor, TDuebelPlausibilityType::ptAnchorAbstandsmontageNichtGeeignet)) << anchor->ID;
    EXPECT_FALSE(finds(*anchor, TDuebelPlausibilityType::ptAnchorBohrverfahrenNichtGeeignet)) << anchor->ID;
    ++(anchor->Bohrernenndurchmesser > 0 ? drilled : castIn);
  }
  EXPECT_GT(castIn, 0);
  EXPECT_GT(drilled, 0);

  parameter.FInst.FDrillingKind = TBohrverfahrenType::bvtPressluftbohren;
  for (TCustomDuebelEU* anchor : *all)
    EXPECT_EQ(finds(*anchor, TDuebelPlausibilityType::ptAnchorBohrverfahrenNichtGeeignet),
              anchor->Bohrernenndurchmesser > 0)
        << anchor->ID;
}

// The anchor plate is the shoe's base plate, not the column: M24 bolt, joint 50 mm, base plate
// t = 30 mm: t_fix = 30 + 50 = 80 mm, lever arm of the shear l = d/2 + joint + t/2 =
// 12 + 50 + 15 = 77 mm (with the column length of 5000 mm it was 12 + 50 + 2500 = 2562 mm).
TEST(ColumnAnchorSampleCatalogue, AnchorPlateIsTheShoesBasePlate) {
  TSampleCatalogueAnchorRun run;
  ASSERT_NE(run.SampleShoe, nullptr);
  EXPECT_EQ(run.SampleShoe->Thickness(), 30.0);
  TCalcParameterEN1992_4 parameter;
  InitCalcParameterEN1992_4(parameter, *run.Position, run.SampleShoe);
  EXPECT_EQ(parameter.FGeometry.FAnchorPlate.FThickness, 30.0);
  EXPECT_EQ(parameter.FGeometry.GetTfix(), 80.0);

  TColumnCalcResultS1 mounting;
  run.Attach(mounting, {.Vx = 5}, {0, 0, 0, 0});
  run.Object.ExecuteS1();
  ASSERT_FALSE(run.Calcs->PlateThicknesses.empty());
  for (double t : run.Calcs->PlateThicknesses) EXPECT_EQ(t, 30.0);
  ASSERT_FALSE(run.Calcs->LeverArms.empty());
  for (double l : run.Calcs->LeverArms) EXPECT_NEAR(l, 77.0, 1e-9);
}

// A mounting case with N and V, then a final case, through the real design on the catalogue.
// Mounting: N = 40 kN uplift shared by the joint's four bolts (10 kN each), V_x = 5 kN. The
// tension run designs all four bolts with the joint's forces: N_Ed,g = 4 · 10 = 40 kN on the
// cone. The shear run designs the two bolts the shear loads (45° and 315°, x = +130 mm), each
// 5 / 2 = 2.5 kN: V_Ed,g of pry-out = 5 kN, V_Rk,cp = k8 N_Rk,c with k8 = 2.0 (catalogue), and
// V_Rd,cp = V_Rk,cp / γ_Mc with γ_Mc = 1.5 (cast-in, γ_inst 1.0).
TEST(ColumnAnchorSampleCatalogue, HeadedBoltMountingWithNAndVAndFinalCaseRunClean) {
  TSampleCatalogueAnchorRun run;
  ASSERT_NE(run.Object.Anchor, nullptr);
  ASSERT_NE(run.SampleShoe, nullptr);
  EXPECT_EQ(run.Object.Krafteinleitungstype, TKrafteinleitungType::Kopfbolzen);

  TColumnCalcResultS1 mounting;
  run.Attach(mounting, {.Vx = 5, .N = 40}, {10, 10, 10, 10});
  run.Object.ExecuteS1();
  ExpectCleanFiniteRun(run, mounting);
  const auto* cone = mounting.ColumnShoeProofs.GetProof<TNachweisBetonausbruchZug>();
  ASSERT_NE(cone, nullptr);
  EXPECT_NEAR(cone->FNEdg.GetValueIn(TForceUnit::fu_kN), 40.0, 1e-9);
  const auto* pryOut = mounting.ColumnShoeProofs.GetProof<TNachweisPryoutGruppe>();
  ASSERT_NE(pryOut, nullptr);
  EXPECT_NEAR(pryOut->FVedg.GetValueIn(TForceUnit::fu_kN), 5.0, 1e-9);
  EXPECT_EQ(pryOut->Fk, 2.0);
  EXPECT_EQ(pryOut->FGammaMcp, 1.5);
  const double nrkc = pryOut->FNRkc.GetValueIn(TForceUnit::fu_kN);
  EXPECT_GT(nrkc, 0);
  EXPECT_NEAR(pryOut->FVrkcp.GetValueIn(TForceUnit::fu_kN), 2.0 * nrkc, 1e-9);
  EXPECT_NEAR(pryOut->FUtilisation, 5.0 / (2.0 * nrkc / 1.5) * 100, 1e-9);

  TColumnCalcResultS2 finalCase;
  run.Attach(finalCase, {.N = 20}, {10, 20, -30, -40});
  run.Object.ExecuteS2();
  ExpectCleanFiniteRun(run, finalCase);
  // The tension cone of the two bolts in tension: 10 + 20 = 30 kN.
  const auto* finalCone = finalCase.ColumnShoeProofs.GetProof<TNachweisBetonausbruchZug>();
  ASSERT_NE(finalCone, nullptr);
  EXPECT_NEAR(finalCone->FNEdg.GetValueIn(TForceUnit::fu_kN), 30.0, 1e-9);
}

}  // namespace
}  // namespace korvant
