// One EN 1992-4 design run of a column position end to end: the sample catalogue's anchor under
// the bench column's four bolts, the force distribution and the design for column shoes, for a
// static, a fire and a seismic combination.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/anchor/CalcDuebelConverterEN1992_4.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4Li.h"
#include "design/anchor/CalcForces.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "tests/design/ColumnCalcTestAccess.h"

namespace korvant {
namespace {

struct TEndToEndCase {
  DuebelTypes::TLoadType LoadType;
  double N, Vy;  // kN
};

// Every record of aList with a finite utilisation and resistance; names in list order.
std::vector<std::string> EndToEndProofNames(const TNachweisList& aList) {
  std::vector<std::string> names;
  for (const TCustomNachweis* proof : aList.Items()) {
    names.push_back(proof->ClassType().Name());
    EXPECT_TRUE(std::isfinite(proof->FEta)) << proof->ClassType().Name();
    EXPECT_TRUE(std::isfinite(proof->FCapacity)) << proof->ClassType().Name();
  }
  return names;
}

TEST(EN1992_4EndToEnd, StaticFireAndSeismicCombinationOfTheSampleAnchor) {
  designtest::TColumnRunBench bench;
  bench.Dm->NotifyChange(1000);
  TDuebel_EN1992_4Mechanical* anchor = bench.Dm->CurrentAnchor();
  ASSERT_NE(anchor, nullptr);

  const TEndToEndCase cases[] = {{DuebelTypes::TLoadType::ltNormal, 40, 10},
                                 {DuebelTypes::TLoadType::ltFire, 10, 2},
                                 {DuebelTypes::TLoadType::ltSeismic, 30, 8}};
  TDuebelResult result;
  result.FCustomDuebel = anchor;
  for (const TEndToEndCase& c : cases) {
    TLastKombination* combination = result.FLastkombinationen.NewLastkombination();
    combination->FLoadType = c.LoadType;
    combination->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
    TLastfallItem* item = combination->FLastfallItemList.NewItem();
    item->FN = c.N;
    item->FVy = c.Vy;
    item->FN_sus = c.N;
    item->FLF = 1;
  }

  TCalcParameterForces forcesInput;
  InitCalcParameterForcesFromPosition(forcesInput, *bench.Position);
  forcesInput.FBemessungsmethode = TBemessungsmethodeType::Li;
  TCalcDuebelForces forcesAnchor;
  ConvertDuebelToCalcDuebelForces(forcesAnchor, anchor);
  TCalcForces forces;
  ASSERT_TRUE(forces.Calc(forcesInput, forcesAnchor, result));

  TCalcParameterEN1992_4 input;
  InitCalcParameterEN1992_4(input, *bench.Position);
  input.FBemessungsmethode = TBemessungsmethodeType::Li;
  input.FBelastung.FFire.FIsFire = true;
  input.FBelastung.FFire.FFeuerwiderstandsklasse = TFeuerwiderstandsklasseType::fwtR90;
  input.FBelastung.FSeismic.FIsSeismic = true;
  input.FBelastung.FSeismic.FLeistungskategorie = TErdbebenLeistungskategorieType::elktC1;
  TCalcDuebelEN1992_4_Mech calcAnchor;
  ConvertDuebelToCalcDuebelEN1992_4(calcAnchor, *anchor, input);
  TCalcEN1992_4_LI_Mech design;
  TCustomCalcEN1992_4& calc = design;
  EXPECT_TRUE(calc.Calc(input, calcAnchor, result));
  for (const auto& item : result.FPlausibilityList.FItems) ADD_FAILURE() << item->FText;

  const std::vector<std::string> expected[] = {
      {"TNachweisStahlversagenEN1992_4_Mech", "TNachweisHerausziehenEN1992_4", "TNachweisBetonausbruchEN1992_4_mech",
       "TNachweisSpaltenEN1992_4_Mech", "TNachweisSpaltZugbewehrungEN1992_4", "TNachweisStahlVersagenVEN1992_4_Mech",
       "TNachweisStahlversagenVHEN1992_4_Mech", "TNachweisPryoutGruppeEN1992_4_Mech",
       "TNachweisBetonkantenbruchEN1992_4_Mech", "TNachweisInteraktionSteelEN1992_4",
       "TNachweisInteraktionConcreteEN1992_4"},
      {"TNachweisStahlVersagenFireEN1992_4", "TNachweisHerausziehenFireEN1992_4",
       "TNachweisBetonausbruchFireEN1992_4_mech", "TNachweisSpaltZugbewehrungFireEN1992_4",
       "TNachweisStahlversagenVFireEN1992_4_Mech", "TNachweisStahlversagenVHFireEN1992_4",
       "TNachweisPryoutGruppeFireEN1992_4_Mech", "TNachweisBetonkantenbruchFireEN1992_4_Mech",
       "TNachweisInteraktionSteelFireEN1992_4", "TNachweisInteraktionConcreteFireEN1992_4"},
      {"TNachweisStahlversagenSeismicEN1992_4_Mech", "TNachweisHerausziehenSeismicEN1992_Mech",
       "TNachweisBetonausbruchSeismicEN1992_4_Mech", "TNachweisSpaltenSeismicEN1992_4_Mech",
       "TNachweisStahlversagenVSeismicEN1992_4_Mech", "TNachweisPryoutGruppeSeismicEN1992_4_Mech",
       "TNachweisBetonkantenbruchSeismicEN1992_4_Mech", "TNachweisInteraktionSteelSeismicEN1992_4",
       "TNachweisInteraktionConcreteSeismicEN1992_4"}};
  ASSERT_EQ(result.FLastkombinationen.Count(), 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const TLastfallResult* decisive = result.FLastkombinationen[k].LastfallResult();
    ASSERT_NE(decisive, nullptr);
    EXPECT_EQ(EndToEndProofNames(decisive->FNachweise), expected[k]);
    EXPECT_FALSE(EndToEndProofNames(decisive->FBetonkantenNachweise).empty());
    // No moment: the four bolts share N and V equally.
    const TSchnittkraefte* set = decisive->FSchnittkraftList.GetDefaultSchnittkraft();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Count(), 4);
    for (int i = 0; i < set->Count(); ++i) {
      EXPECT_NEAR((*set)[i].FN, cases[k].N / 4, 1e-9);
      EXPECT_NEAR((*set)[i].V(), cases[k].Vy / 4, 1e-9);
    }
  }

  // Static: the concrete cone of the four bolts at (±150, ±150), C25/30 cracked, k_cr,N 8.9,
  // h_ef 410, c_cr,N = 1.5 h_ef = 615. The member's edges make it narrow (c_max 500 mm):
  //   h'_ef = 410 · 500 / 615 = 333.33 mm, s_cr,N = 1000 mm
  //   N⁰_Rk,c = 8.9 · √25 · 333.33^1.5 · 0.001 = 270.82 kN
  //   A_c,N / A⁰_c,N = 1300² / 1000² = 1.69 (no edge within the cone); every ψ 1
  //   N_Rk,c = 457.68 kN, N_Rd,c = 305.12 kN, 40 / 305.12 = 13.11 %
  const auto* cone =
      result.FLastkombinationen[0].LastfallResult()->FNachweise.GetNachweisByClass<TNachweisBetonausbruchEN1992_4_mech>();
  ASSERT_NE(cone, nullptr);
  EXPECT_NEAR(cone->Fhef, 1000.0 / 3, 1e-6);
  EXPECT_NEAR(cone->FNrkc0, 270.818, 1e-3);
  EXPECT_NEAR(cone->FAcn, 16900, 1e-6);
  EXPECT_NEAR(cone->FAcn0, 10000, 1e-6);
  EXPECT_NEAR(cone->FNrkc, 457.683, 1e-3);
  EXPECT_NEAR(cone->FCapacity, 305.122, 1e-3);
  EXPECT_NEAR(cone->FEta, 13.11, 0.005);

  // Fire R90: steel tension of one bolt, σ_Rk,s,fi 20 N/mm² · A_s 353 mm² = 7.06 kN, stored
  // rounded as 7.1 kN in the catalogue, γ_M,fi 1.0; 10 / 4 = 2.5 kN: 2.5 / 7.1 = 35.21 %.
  const auto* fireSteel = result.FLastkombinationen[1].LastfallResult()->FNachweise.Items()[0];
  EXPECT_NEAR(fireSteel->FCapacity, 7.1, 1e-9);
  EXPECT_NEAR(fireSteel->FEta, 2.5 / 7.1 * 100, 1e-6);

  // Seismic C1: the static cone's N_Rd,c times α_seis 0.75 of a group: 305.12 · 0.75 =
  // 228.84 kN; 30 / 228.84 = 13.11 %.
  const auto* seismicCone = result.FLastkombinationen[2].LastfallResult()->FNachweise.Items()[2];
  EXPECT_NEAR(seismicCone->FCapacity, 305.122 * 0.75, 1e-3);
  EXPECT_NEAR(seismicCone->FEta, 30 / (305.122 * 0.75) * 100, 1e-3);
}

}  // namespace
}  // namespace korvant
