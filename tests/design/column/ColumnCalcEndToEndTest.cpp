// Whole column runs on the sample catalogue: a project file from tests/design/data is opened by
// the data module as the program opens it, the data module derives anchor, cover and bars, and
// the run designs the position. One run per force introduction: headed studs with base stirrups
// ("KORVANT HB"), anchor bars lapping in the base ("TRM/A2"), a bonded rod without anchor bars
// ("KORVANT VR"), and a displacement-controlled family made by a catalogue patch.
// After each run, and after hostile positions, every number of the result is walked for NaN.
//
// The common position of the sample projects (tests/design/data/*.kvl): a 400 × 400 mm column,
// 3000 mm long, C30/37 on C30/37 grout 50 mm thick, four KORVANT CS 24 shoes (catalogue shoe 3:
// front bars 16 mm, minimum edge distance 70 mm, so the bolts stand at (±130, ±130) mm), corner
// bars 20 mm; the base 1300 × 1300 × 650 mm, C25/30 cracked. The M24 anchors of the catalogue:
// stress area 353 mm², core diameter 20.319 mm; the shoe's ResistanceSteel 138.7 kN
// (353 · 550 / 1.4), the headed bolt's N_Rk,s 185.3 kN with γ_Ms,N 1.4, so N_Rd,s = 132.357 kN.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "tests/catalog/CatalogTestSupport.h"
#include "tests/design/ColumnBuilders.h"
#include "tests/design/ColumnCalcTestAccess.h"
#include "tests/design/ColumnResultWalk.h"
#include "tests/design/LanguageScope.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

std::string EndToEndTranslations() {
  const fs::path file = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "translations" /
                        "KORVANT.en-GB.json";
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's start with a project file, its texts in English, then one change that starts a
// run: the data module reacts first (anchor, cover and bars), then the calculation.
struct TColumnEndToEnd {
  designtest::TLanguageScope Language{EndToEndTranslations()};
  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TColumnCalc> Calc;

  explicit TColumnEndToEnd(const std::string& aProject, const std::string& aCatalogue = KORVANT_SAMPLE_DB) {
    const fs::path file = fs::path(__FILE__).parent_path().parent_path() / "data" / aProject;
    Dm = std::make_unique<Tdm>(std::vector<std::string>{file.string()}, aCatalogue);
    EXPECT_EQ(Dm->StartupMessage(), "");
    Calc = std::make_unique<TColumnCalc>(*Dm);
    Rerun();
  }
  void Rerun() {
    Dm->NotifyChange(1000);
    Calc->NotifyChange(1000);
  }
  TAnchorParameterPosition& Position() { return *Dm->CurrentPosition(); }
  TColumnCalcResult& Result() { return Dm->Result(); }
  TColumnCalcResultItem& Item() { return *Dm->Result().ResultList.at(0); }

  // Every number of the result is a number; returns how many there were.
  int ExpectNoNaN() {
    int count = 0;
    designtest::TColumnResultWalk walk([&](const std::string& aPath, double aValue) {
      ++count;
      EXPECT_FALSE(std::isnan(aValue)) << aPath;
    });
    walk.Result(Result(), Position(), Dm->CurrentAnchor());
    return count;
  }
};

bool EndToEndHasTextStarting(const TDuebelPlausibilityList& aList, const std::string& aStart) {
  for (const auto& item : aList.FItems)
    if (item->FText.rfind(aStart, 0) == 0) return true;
  return false;
}

double Kn(const TForceRecord& aForce) { return aForce.GetValueIn(TForceUnit::fu_kN); }

const TNachweisBolzen& EndToEndBolts(const TCustomColumnCalcResult& aCase) {
  const auto* bolts = aCase.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  if (!bolts) throw std::runtime_error("no bolt proof");
  return *bolts;
}

// The walk finds a NaN wherever it hides: in a proof's own field, in an item of its list, in a
// message value and in the bending result.
TEST(ColumnEndToEnd, WalkFindsEveryNaN) {
  const double nan = std::nan("");
  auto found = [](const TColumnCalcResult& aResult, const TAnchorParameterPosition& aPosition) {
    std::vector<std::string> paths;
    designtest::TColumnResultWalk walk([&](const std::string& aPath, double aValue) {
      if (std::isnan(aValue)) paths.push_back(aPath);
    });
    walk.Result(aResult, aPosition, nullptr);
    return paths;
  };
  auto position = designtest::RectangularColumn(400, 400);
  TColumnCalcResult result;
  TColumnCalcResultItem& item = *result.ResultList.New();
  TColumnCalcResultS2& c = *item.ColumnResultListS2.New();
  EXPECT_TRUE(found(result, *position).empty());

  auto& bolts = *c.ColumnShoeProofs.New<TNachweisBolzen>();
  bolts.FUtilisation = nan;
  bolts.FList.Add(std::make_unique<TNachweisBolzenItem>())->FStressEd = TStressRecord(nan, TStressUnit::su_N_mm2);
  c.BendingResultJoint.SteelResults().Add().Strain = nan;
  c.LocalPlausibilities.AddError("value", TDuebelPlausibilityType::ptAllLoadsZero,
                                 {TMessageValue(Millimetres(nan))});
  const std::vector<std::string> paths = found(result, *position);
  for (const char* part : {"S2[0].Shoe[0].FUtilisation", "S2[0].Shoe[0].FList[0].FStressEd.FValue",
                           "S2[0].BendingResultJoint.Steel[0].Strain", "S2[0].LocalPlausibilities[0].FValues[0]"}) {
    bool hit = false;
    for (const std::string& path : paths) hit = hit || path.find(part) != std::string::npos;
    EXPECT_TRUE(hit) << part;
  }
}

// ---- headed studs with base stirrups ----

TEST(ColumnEndToEnd, HeadedStudsWithBaseStirrups) {
  TColumnEndToEnd run("column_headed_studs.kvl");
  ASSERT_NE(run.Dm->CurrentAnchor(), nullptr);
  EXPECT_EQ(run.Dm->CurrentAnchor()->Familie()->Name(), "KORVANT HB");
  ASSERT_EQ(run.Result().ResultList.Count(), 1) << run.Result().GlobalPlausibilities.Count();
  TColumnCalcResultItem& item = run.Item();

  // G_k = −25 kN/m³ · 0.4 m · 0.4 m · 3.0 m = −12 kN.
  EXPECT_NEAR(Kn(item.ColumnResultListS1.Gk), -12.0, 1e-9);

  // Wind, WZ2 inland, the foot at ground level, reduction 0.5 (the project's input):
  //   q_b = 0.5 · 1.25 · 25² / 1000 = 0.390625 kN/m²; the whole column lies below 7 m, so
  //   q_p = 1.5 · q_b · 0.5 = 0.29296875 kN/m² on every strip.
  //   λ = 2 · 3.0 / 0.4 = 15 → ψ_λ = 0.1177 · ln 15 + 0.4184 = 0.737138; c_f,0(d/b = 1) = 2.146;
  //   c_f = 1.581898. V_xk = q_p · 3.0 · 0.4 · c_f = 0.556136 kN, acting at mid-height above the
  //   50 mm joint: M_yk = 0.556136 · (1.5 + 0.05) = 0.862011 kNm.
  const auto* wind = dynamic_cast<const TWindLoadsColumnRect*>(item.Windloads.get());
  ASSERT_NE(wind, nullptr);
  EXPECT_NEAR(wind->Qb(), 0.390625, 1e-12);
  EXPECT_NEAR(wind->PeakPressure(1.5), 0.29296875, 1e-12);
  EXPECT_NEAR(wind->Vxk, 0.556136, 1e-6);
  EXPECT_NEAR(wind->Vyk, 0.556136, 1e-6);
  EXPECT_NEAR(wind->Myk, 0.862011, 1e-6);
  EXPECT_NEAR(wind->Mxk, -0.862011, 1e-6);

  // Two self-weight cases, eight wind cases, the user's mounting load.
  ASSERT_EQ(item.ColumnResultListS1.Count(), 11);
  ASSERT_EQ(item.ColumnResultListS2.Count(), 2);
  ASSERT_EQ(item.ColumnResultListFire.Count(), 1);
  EXPECT_NEAR(Kn(item.ColumnResultListS1[2]->Loads.FForceX), 1.5 * 0.556136, 1e-6);

  // The mounting joint is bolts only. Under the user's load N = −50 kN, M_y = 10 kNm, the bolts
  // stay elastic, so N/n ± M·x/Σx²: −12.5 ∓ 10 · 0.13 / (4 · 0.13²) = −12.5 ∓ 19.2308:
  // −31.7308 kN at x = +0.13 m and +6.7308 kN at x = −0.13 m.
  const TColumnCalcResultS1& crane = *item.ColumnResultListS1[10];
  ASSERT_EQ(crane.Loads.FName, "Mounting crane");
  const auto& joint = crane.BendingResultJoint.SteelResults();
  ASSERT_EQ(joint.size(), 4u);
  for (const auto& bolt : joint) {
    const double expected = bolt->Position.x > 0 ? -31.730769 : 6.730769;
    EXPECT_NEAR(bolt->Force, expected, 1e-4) << bolt->Position.x;
  }
  // One bolt stress: without shear every bolt counts and V_Ed,h = 0, so
  //   σ_Ed = 4 · |N_Ed,h| / (π · d_b²) = 4 · 31730.8 / (π · 20.319²) = 97.855 N/mm²;
  //   σ_Rd = N_Rd,s / A_s = 132357 / 353 = 374.95 N/mm²; 97.855 / 374.95 = 26.098 %.
  const TNachweisBolzen& bolts = EndToEndBolts(crane);
  ASSERT_EQ(bolts.FList.size(), 4u);
  const TNachweisBolzenItem& compressed = *bolts.FList[1];
  EXPECT_NEAR(Kn(compressed.FNedh), -31.730769, 1e-4);
  EXPECT_NEAR(compressed.FStressEd.GetValueIn(TStressUnit::su_N_mm2), 97.855, 1e-3);
  EXPECT_NEAR(compressed.FStressRd.GetValueIn(TStressUnit::su_N_mm2), 374.95, 1e-2);
  EXPECT_NEAR(bolts.FUtilisation, 26.098, 1e-3);

  // Shear transfer of the wind case 1.00 G_k + 1.50 Q_xk (V_x = 0.834204 kN, M_y = 1.29302
  // kNm): the bolts behind the shear (holes at 135° and 225°, x = +0.13 m) count, each
  // −3 − 1.29302 · 0.13 / 0.0676 = −5.48657 kN; F_cd = 10.97314 kN, V_Rd = 0.2 · F_cd =
  // 2.194628 kN; 0.834204 / 2.194628 = 38.0112 %.
  const TColumnCalcResultS1& windX = *item.ColumnResultListS1[2];
  const auto* transfer = windX.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>();
  ASSERT_NE(transfer, nullptr);
  EXPECT_NEAR(Kn(windX.TotalActiveForce), 10.97314, 1e-4);
  EXPECT_NEAR(transfer->FUtilisation, 38.0112, 1e-3);

  // One cone resistance: the final uplift N = 80 kN, V_y = 10 kN, M_x = 5 kNm puts every bolt
  // in tension, 20 ∓ 5 · 0.13 / 0.0676 = 10.3846 (y = −0.13) and 29.6154 kN (y = +0.13).
  // Headed M24, h_ef 410, k_cr,N 8.9, C25/30 cracked, c_cr,N = 615 mm; all four edges at
  // c = 650 − 130 = 520 mm < c_cr,N, so the narrow member's reduced embedment applies:
  //   h'_ef = max(520 / 615, 260 / 1230) · 410 = 346.667 mm, s'_cr,N = 3 h'_ef = 1040 mm;
  //   N⁰_Rk,c = 8.9 · √25 · 346.667^1.5 = 287.229 kN;
  //   A_c,N = (520 + 260 + 520)² = 16900 cm², A⁰_c,N = 1040² = 10816 cm²;
  //   ψ_s,N = 0.7 + 0.3 · 520 / 520 = 1, ψ_re,N = 1 (h_ef ≥ 100);
  //   e_N = 2 · (29.6154 − 10.3846) · 130 / 80 = 62.5 mm, ψ_ec,N = 1 / (1 + 2 · 62.5 / 1040)
  //   = 0.892704;
  //   N_Rk,c = 287.229 · 16900 / 10816 · 0.892704 = 400.641 kN, N_Rd,c = / 1.5 = 267.094 kN;
  //   80 / 267.094 = 29.952 %.
  const TColumnCalcResultS2& uplift = *item.ColumnResultListS2[1];
  const auto* cone = uplift.ColumnShoeProofs.GetProof<TNachweisBetonausbruchZug>();
  ASSERT_NE(cone, nullptr);
  EXPECT_NEAR(Kn(cone->FNRkc0), 287.229, 1e-3);
  EXPECT_NEAR(cone->FAcN.GetValueIn(TSurfaceUnit::su_cm2), 16900, 1e-6);
  EXPECT_NEAR(cone->FAcN0.GetValueIn(TSurfaceUnit::su_cm2), 10816, 1e-6);
  EXPECT_NEAR(cone->FPsiecN, 0.892704, 1e-6);
  EXPECT_NEAR(Kn(cone->FNRkc), 400.641, 1e-3);
  EXPECT_NEAR(Kn(cone->FNRdc), 267.094, 1e-3);
  EXPECT_NEAR(cone->FUtilisation, 29.952, 1e-3);

  // The anchor design went through without a message of its own; the final uplift's shear
  // transfer (+∞, below) is the one proof above 100 %, and its message names the proof and the
  // load case (the second final one). Above 105 % it is an error, which also withholds the report.
  ASSERT_EQ(item.LocalPlausibilities.Count(), 1);
  EXPECT_EQ(item.LocalPlausibilities.FItems[0]->FText,
            "The utilisation in the final state exceeds 100 % (Shear transfer, load case 2)");
  EXPECT_EQ(item.LocalPlausibilities.FItems[0]->FSeverity, TSeverityType::Error);
  EXPECT_EQ(run.Result().GlobalPlausibilities.Count(), 0);
  const auto blocker = item.ReportBlocker(*run.Dm->CurrentPosition());
  ASSERT_TRUE(blocker.has_value());
  EXPECT_EQ(blocker->State, TColumnCalcResultItem::TResultState::Final);
  EXPECT_EQ(blocker->LoadCase, 1);
  EXPECT_EQ(blocker->ProofName, "Shear transfer");
  EXPECT_EQ(run.Dm->ReportBlockedReason(), "No report: Shear transfer exceeds 105 % (Final state, load case 2).");

  // The utilisation of every case, fixed after the checks above. The self-weight cases are
  // governed by the bolts, the wind cases by the shear transfer, the crane case by its bolts
  // (26.098 %), the final compression by the column concrete; the final uplift is +∞ because
  // no concrete of the joint is compressed, so friction carries none of its shear.
  const double inf = std::numeric_limits<double>::infinity();
  const double mounting[] = {2.46748, 3.3311,  38.0112, 38.0112, 31.9053, 31.9053,
                             38.0112, 38.0112, 31.9053, 31.9053, 26.0984};
  for (int i = 0; i < 11; ++i)
    EXPECT_NEAR(item.ColumnResultListS1[i]->TotalUtilisation(), mounting[i], 1e-4) << i;
  EXPECT_NEAR(item.ColumnResultListS2[0]->TotalUtilisation(), 39.2414, 1e-4);
  EXPECT_EQ(item.ColumnResultListS2[1]->TotalUtilisation(), inf);
  // The fire case (N = −300 kN, M_y = 10 kNm, R90, bolts at 400 °C) under the German annex's
  // shift: the joint's concrete is compressed everywhere although every fibre is stretched, its
  // extreme fibre by +0.54567 per mille, 0.19733 below the shifted zero. Governing is the joint
  // concrete's stress there, σ / f_cd = 1 − (1 − 0.19733 / 2)² = 18.7598 %. The bending no longer
  // reads that stretch as concrete utilisation (it gave 0.549 / 2.757 = 19.9187 %), and the bolts'
  // own area no longer counts as concrete too (their strains of +0.56 to +0.66 per mille lie below
  // the shifted zero).
  EXPECT_NEAR(item.ColumnResultListFire[0]->TotalUtilisation(), 18.7598, 1e-4);
  EXPECT_NEAR(item.ColumnResultListFire[0]->BendingResultJoint.ConcreteResult().MaxStrain, 0.54567, 1e-5);
  // The steps of a headed stud in the wind case, in order.
  EXPECT_EQ(designtest::ShoeProofNames(windX),
            (std::vector<std::string>{"TNachweisQuerkraftUebertragung", "TNachweisBolzen", "TNachweisPryoutGruppe",
                                      "TNachweisBetonkantenbruch", "TNachweisBetonDurchstanzen", "TNachweisQmH",
                                      "TNachweisZugStahlbruch", "TNachweisDruckStahlbruch", "TNachweisVerbundversagen",
                                      "TNachweisBetonInteraktion"}));
  EXPECT_EQ(designtest::ReinforcementProofNames(windX),
            (std::vector<std::string>{"TNachweisOverlapJointColumn", "TNachweisAsvColumn", "TNachweisAswColumn",
                                      "TNachweisSpaltZugBewehrung", "TNachweisBaseStirrup"}));

  EXPECT_GT(run.ExpectNoNaN(), 1000);
}

// ---- anchor bars lapping in the base ----

TEST(ColumnEndToEnd, AnchorBarsLapInTheBase) {
  TColumnEndToEnd run("column_anchor_bars.kvl");
  ASSERT_NE(run.Dm->CurrentAnchor(), nullptr);
  EXPECT_EQ(run.Dm->CurrentAnchor()->Familie()->Name(), "TRM/A2");
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  TColumnCalcResultItem& item = run.Item();
  ASSERT_EQ(item.ColumnResultListS1.Count(), 2);  // no wind
  ASSERT_EQ(item.ColumnResultListS2.Count(), 2);

  // Final uplift N = 100 kN, M_y = 5 kNm on the grouted joint with no concrete in compression:
  // 25 ± 5 · 0.13 / 0.0676 = 25 ± 9.6154 kN per bolt.
  const TColumnCalcResultS2& uplift = *item.ColumnResultListS2[1];
  for (const auto& bolt : uplift.BendingResultJoint.SteelResults())
    EXPECT_NEAR(bolt->Force, bolt->Position.x < 0 ? 34.615385 : 15.384615, 1e-4);

  // The base lap of the M24 anchor bars: two 16 mm bars per bolt ("A2"), C25/30, good bond,
  // German annex. f_ctd = 0.21 · 25^(2/3) / 1.5 = 1.196983, f_bd = 2.25 · 1.196983 = 2.693212.
  // The bolt of 34.6154 kN: σ_sd = 34615.4 / 2 / 201.062 = 86.082 N/mm²;
  // l_b,rqd = 16/4 · 86.082 / 2.693212 = 127.85 mm; α5 = 2/3 (cover 520 mm and spacing 260 mm
  // both above 10 φ), α6 = 2.0 (tension, φ ≥ 16): 170.5 mm. The minimum governs:
  // l_b,rqd for f_yd = 16/4 · 434.8451 / 2.693212 = 645.84 mm; 0.3 · 2.0 · 645.84 = 387.50 mm
  // (more than 15 φ = 240 and 200 mm).
  const auto* lap = uplift.ColumnReinforcement.GetProof<TNachweisOverlapJointBase>();
  ASSERT_NE(lap, nullptr);
  ASSERT_EQ(lap->FList.size(), 4u);
  const auto& first = *lap->FList[0];
  EXPECT_EQ(static_cast<int>(first.FnRebar), 2);
  EXPECT_NEAR(InMm(first.Fphi_AnchorBar), 16, 1e-12);
  EXPECT_NEAR(first.Ffbd_AnchorBar.GetValueIn(TStressUnit::su_N_mm2), 2.693212, 1e-6);
  EXPECT_NEAR(first.FSigma_sd_AnchorBar.GetValueIn(TStressUnit::su_N_mm2), 86.082, 1e-3);
  EXPECT_NEAR(InMm(first.Fl_brqd_AnchorBar), 127.85, 1e-2);
  EXPECT_NEAR(first.FAlpha5_AnchorBar, 2.0 / 3.0, 1e-12);
  EXPECT_NEAR(first.FAlpha6_AnchorBar, 2.0, 1e-12);
  EXPECT_NEAR(InMm(first.FL0_AnchorBar), 387.50, 1e-2);
  EXPECT_NEAR(lap->FRequirement, 387.50, 1e-2);
  // 387.5 + 35 + 35 mm fit into the 650 mm base.
  EXPECT_FALSE(EndToEndHasTextStarting(item.LocalPlausibilities, "The lap length of the anchor bars"));
  // The column lap of the same bolt: 20 mm corner bar in C30/37, f_bd = 2.25 · 1.351685 =
  // 3.041291; the minimum 0.3 · 2.0 · 5 · 434.8451 / 3.041291 = 428.94 mm governs.
  const auto* columnLap = uplift.ColumnReinforcement.GetProof<TNachweisOverlapJointColumn>();
  ASSERT_NE(columnLap, nullptr);
  EXPECT_NEAR(columnLap->FRequirement, 428.94, 1e-2);

  // Bonded anchor bars lap into the base: the anchor design leaves no tension proof in the
  // shoe's list, and without shear none of the edge either.
  EXPECT_EQ(designtest::ShoeProofNames(uplift),
            (std::vector<std::string>{"TNachweisReinforcement", "TNachweisConcrete", "TNachweisBolzen",
                                      "TNachweisConcreteJoint", "TNachweisStahlbetonquerkraftbemessung"}));
  EXPECT_EQ(item.LocalPlausibilities.Count(), 0);
  // Every case's utilisation, fixed after the checks above: the bolts in the self-weight cases,
  // the column concrete in the final compression. The uplift has no shear, so its joint without
  // compression needs no friction; its bolts govern: 34.615385 / 132.357 = 26.153 %.
  EXPECT_NEAR(item.ColumnResultListS1[0]->TotalUtilisation(), 2.46748, 1e-4);
  EXPECT_NEAR(item.ColumnResultListS1[1]->TotalUtilisation(), 3.3311, 1e-4);
  EXPECT_NEAR(item.ColumnResultListS2[0]->TotalUtilisation(), 39.2414, 1e-4);
  EXPECT_NEAR(item.ColumnResultListS2[1]->TotalUtilisation(), 26.153, 1e-3);

  EXPECT_GT(run.ExpectNoNaN(), 500);
}

// ---- the bonded rod: no anchor bars, its bond is proven by the anchor design ----

// "KORVANT VR" is an injection system (a bonded family of no anchor-bar kind): the M24 rod is
// bonded into the drilled hole and carries its tension into the foundation itself. There is no
// bar that laps with the base reinforcement, so no lap is asked for; the tension proofs of the
// concrete (pull-out/bond, cone, splitting) come into the shoe's proofs as for headed studs.
//
// Hand values of the final uplift N = 100 kN, M_y = 5 kNm on the four bolts at (±130, ±130) mm:
// the joint carries the tension by its bolts alone, 100/4 ± 5/(2 · 0.26) = 34.615 / 15.385 kN.
// Bond (sample catalogue, VR M24 cracked: τ_Rk,cr = 8 N/mm², h_ef = 300 mm, ψ_c = (25/20)^0.1 =
// 1.022565 for the C25/30 base, γ_Mp = 1.5 · γ_inst 1.2 = 1.8):
// π · 24 · 300 · 8 = 180.96 kN, stored to 0.1 kN as 181.0 kN; N_Rk,p = 181.0 · 1.022565 =
// 185.084 kN, N_Rd,p = 102.825 kN, 34.615 / 102.825 = 33.664 %.
// Cone of the group (k_cr,N = 7.7, s_cr,N = 3 h_ef = 900 mm, the edges 520 mm > c_cr,N = 450 mm):
// N⁰_Rk,c = 7.7 · √25 · 300^1.5 = 200.05 kN, A_c,N/A⁰_c,N = 1160² / 900² = 1.66123,
// e_N = (2 · 34.615 − 2 · 15.385) · 130 / 100 = 50 mm, ψ_ec,N = 1 / (1 + 2 · 50 / 900) = 0.9:
// N_Rk,c = 200.05 · 1.66123 · 0.9 = 299.10 kN, N_Rd,c = 166.17 kN, 100 / 166.17 = 60.18 %.
TEST(ColumnEndToEnd, BondedRodProvesItsBondInsteadOfAnAnchorBarLap) {
  TColumnEndToEnd run("column_bonded_rod.kvl");
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  TColumnCalcResultItem& item = run.Item();
  const std::string refusal =
      "The anchor bars of this anchor family are not known; the lap length in the foundation cannot be proven.";
  EXPECT_FALSE(designtest::HasMessageText(item.LocalPlausibilities, refusal));
  int cases = 0;
  auto check = [&](const TCustomColumnCalcResult& aCase) {
    ++cases;
    EXPECT_FALSE(designtest::HasMessageText(aCase.LocalPlausibilities, refusal));
    EXPECT_EQ(aCase.ColumnReinforcement.GetProof<TNachweisOverlapJointBase>(), nullptr);
    // Nor base stirrups: the anchor design of the rod assumes no supplementary reinforcement.
    EXPECT_EQ(aCase.ColumnReinforcement.GetProof<TNachweisAsvBase>(), nullptr);
    EXPECT_EQ(aCase.ColumnReinforcement.GetProof<TNachweisAswBase>(), nullptr);
  };
  for (const auto& c : item.ColumnResultListS1) check(*c);
  for (const auto& c : item.ColumnResultListS2) check(*c);
  EXPECT_EQ(cases, 3);
  // The report has no anchorage of bars to print for it.
  EXPECT_EQ(item.GetReinforcementResult(run.Position(), run.Dm->CurrentAnchor()).BoundType,
            TKrafteinleitungType::None);

  ASSERT_EQ(item.ColumnResultListS2.Count(), 1);
  const TColumnCalcResultS2& uplift = *item.ColumnResultListS2[0];
  const auto* bond = uplift.ColumnShoeProofs.GetProof<TNachweisHerausziehen>();
  ASSERT_NE(bond, nullptr);
  EXPECT_NEAR(bond->FNEdh.GetValueIn(TForceUnit::fu_kN), 34.615, 1e-3);
  EXPECT_NEAR(bond->FNRkp.GetValueIn(TForceUnit::fu_kN), 185.084, 1e-3);
  EXPECT_NEAR(bond->FGammaMp, 1.8, 1e-9);
  EXPECT_NEAR(bond->FUtilisation, 33.664, 1e-3);
  const auto* cone = uplift.ColumnShoeProofs.GetProof<TNachweisBetonausbruchZug>();
  ASSERT_NE(cone, nullptr);
  EXPECT_NEAR(cone->FNRkc0.GetValueIn(TForceUnit::fu_kN), 200.05, 1e-2);
  EXPECT_NEAR(cone->FPsiecN, 0.9, 1e-4);
  EXPECT_NEAR(cone->FNRkc.GetValueIn(TForceUnit::fu_kN), 299.10, 1e-1);
  EXPECT_NEAR(cone->FUtilisation, 60.18, 1e-1);
  // The column lap stays: without the German annex α6 = 1.5: 0.3 · 1.5 · 714.92 = 321.71 mm.
  EXPECT_NEAR(uplift.ColumnReinforcement.GetProof<TNachweisOverlapJointColumn>()->FRequirement, 321.71, 1e-2);
  EXPECT_FALSE(item.LocalPlausibilities.HasErrorOrHigher());
  run.ExpectNoNaN();
}

// A family that introduces its force by anchor bars, is no injection system and has no known
// bar kind: the lap in the foundation cannot be proven, and the run says so.
TEST(ColumnEndToEnd, AnchorBarFamilyOfUnknownBarsRefusesTheBaseLap) {
  TPatchedCatalogue catalogue("UPDATE Familie SET IsVerbund = 0 WHERE ID = 2;");
  TColumnEndToEnd run("column_bonded_rod.kvl", catalogue.Path());
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  TColumnCalcResultItem& item = run.Item();
  const std::string refusal =
      "The anchor bars of this anchor family are not known; the lap length in the foundation cannot be proven.";
  int cases = 0;
  auto check = [&](const TCustomColumnCalcResult& aCase) {
    ++cases;
    EXPECT_TRUE(designtest::HasMessageText(aCase.LocalPlausibilities, refusal));
    EXPECT_EQ(aCase.ColumnReinforcement.GetProof<TNachweisOverlapJointBase>(), nullptr);
    // Anchor bars carry their tension by the lap, not by the concrete cone.
    EXPECT_EQ(aCase.ColumnShoeProofs.GetProof<TNachweisHerausziehen>(), nullptr);
    EXPECT_NE(aCase.ColumnReinforcement.GetProof<TNachweisAsvBase>(), nullptr);
  };
  for (const auto& c : item.ColumnResultListS1) check(*c);
  for (const auto& c : item.ColumnResultListS2) check(*c);
  EXPECT_EQ(cases, 3);
  EXPECT_TRUE(designtest::HasMessageText(item.LocalPlausibilities, refusal));
  run.ExpectNoNaN();
}

// ---- the reserve of an uplift ----

// The safety factor scales a final case's N and M together (e = M / N) until the section reaches
// its capacity. For the samples' uplifts that capacity is ideally plastic (the proofs' steel ratio
// 1.0): both bar layers (bolt rows) yield, T in all, and their equal forces cancel in the moment
// about the centre; a sliver of concrete at the compressed edge, at eps_cu2 = 3.5 per mille,
// carries C. N = T - C and M = C z = e N, so C (z + e) = T e, with the parabola-rectangle block
// (EN 1992-1-1, 3.1.7) C = 0.80952 f_cd b x and z = h/2 - 0.41597 x, b = h = 400 mm.
// Column: T = 4 * 314.16 * 434.78 = 546.36 kN (bars of 20 mm, f_yd = 500 / 1.15); joint:
// T = 4 * 132.357 = 529.43 kN (the bolts' N_Rd,s); C30/37 column and grout.
//   Bonded rod (no annex, f_cd = 30 / 1.5 = 20 N/mm²), the uplift N = +100 kN, M_y = 5 kNm, e = 50 mm:
//   column x = 17.375 mm, C = 112.53 kN, N = 433.84 kN: 4.3384; joint x = 16.821 mm, C = 108.93 kN: 4.2049.
//   Headed studs (German annex, f_cd = 0.85 * 30 / 1.5 = 17 N/mm²), final case 2, N = +80 kN,
//   M_x = 5 kNm, e = 62.5 mm: column x = 24.590 mm, C = 135.36 kN: 5.1375; joint x = 23.796 mm,
//   C = 130.99 kN: 4.9804.
// The near bars and bolts (70 and 76 mm from the edge) then stretch by more than 6 per mille:
// yielded. The earlier calculation found no state with compressed concrete on the way and stopped
// where the bars alone carry the load (one layer yielded, no concrete): 3.894 and 3.824, 4.541 and
// 4.470.
TEST(ColumnEndToEnd, UpliftSafetyFactorsReachTheSectionsCapacity) {
  struct TUpliftCase {
    const char* Project;
    int Case;
    double Column, Joint;
  };
  for (const TUpliftCase& c : {TUpliftCase{"column_bonded_rod.kvl", 0, 4.3384, 4.2049},
                               TUpliftCase{"column_headed_studs.kvl", 1, 5.1375, 4.9804}}) {
    SCOPED_TRACE(c.Project);
    TColumnEndToEnd run(c.Project);
    ASSERT_EQ(run.Result().ResultList.Count(), 1);
    ASSERT_GT(run.Item().ColumnResultListS2.Count(), c.Case);
    const TColumnCalcResultS2& uplift = *run.Item().ColumnResultListS2.at(static_cast<std::size_t>(c.Case));
    ASSERT_GT(Kn(uplift.Loads.FForceZ), 0.0);
    EXPECT_NEAR(uplift.SaftyFactor, c.Column, 2e-3);
    EXPECT_NEAR(uplift.SaftyFactorJoint, c.Joint, 2e-3);
  }
}

// ---- a displacement-controlled family: the common steps only ----

TEST(ColumnEndToEnd, DisplacementControlledFamilyRunsTheCommonStepsOnly) {
  // Force introduction "Wegkontrolliert" is the second of the catalogue's list.
  TPatchedCatalogue catalogue("UPDATE Familie SET Krafteinleitung_ID = 2 WHERE ID = 1;");
  TColumnEndToEnd run("column_displacement_controlled.kvl", catalogue.Path());
  ASSERT_NE(run.Dm->CurrentAnchor(), nullptr);
  EXPECT_EQ(run.Dm->CurrentAnchor()->Familie()->Krafteinleitung, TKrafteinleitungType::Wegkontrolliert);
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  TColumnCalcResultItem& item = run.Item();
  const std::vector<std::string> reinforcement = {"TNachweisOverlapJointColumn", "TNachweisAsvColumn",
                                                  "TNachweisAswColumn"};
  for (const auto& c : item.ColumnResultListS1) {
    EXPECT_EQ(designtest::ShoeProofNames(*c), (std::vector<std::string>{"TNachweisQuerkraftUebertragung", "TNachweisBolzen"}));
    EXPECT_EQ(designtest::ReinforcementProofNames(*c), reinforcement);
  }
  ASSERT_EQ(item.ColumnResultListS2.Count(), 1);
  const TColumnCalcResultS2& finalCase = *item.ColumnResultListS2[0];
  EXPECT_EQ(designtest::ShoeProofNames(finalCase),
            (std::vector<std::string>{"TNachweisReinforcement", "TNachweisConcrete", "TNachweisBolzen",
                                      "TNachweisConcreteJoint", "TNachweisStahlbetonquerkraftbemessung"}));
  EXPECT_EQ(designtest::ReinforcementProofNames(finalCase), reinforcement);
  // No anchor design ran: none of its messages.
  EXPECT_FALSE(item.LocalPlausibilities.HasErrorOrHigher());
  run.ExpectNoNaN();
}

// ---- hostile positions ----

TEST(ColumnEndToEnd, HostilePositionsLeaveNoNaN) {
  TColumnEndToEnd run("column_headed_studs.kvl");
  TAnchorParameterPosition& position = run.Position();

  // No loads at all: the self-weight and wind cases remain.
  position.FLoad.FValuesFinal.clear();
  position.FLoad.FValuesMounting.clear();
  position.FLoad.FFire.FValues.clear();
  run.Rerun();
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  EXPECT_EQ(run.Item().ColumnResultListS2.Count(), 0);
  EXPECT_EQ(run.Item().ColumnResultListS1.Count(), 10);
  run.ExpectNoNaN();

  // Zero values in every load: they are skipped like missing ones.
  position.FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                  1.0);
  run.Rerun();
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  EXPECT_EQ(run.Item().ColumnResultListS2.Count(), 0);
  run.ExpectNoNaN();

  // Bond "none" everywhere, with a real load again: η1 = 0.7, finite laps.
  position.FLoad.FValuesFinal.clear();
  position.FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, 0.0, 0.0, 100.0, 0.0, 5.0, 0.0,
                                  1.0);
  position.FFixture.FReinforcement.FStirrupBond = TBondConditionType::none;
  position.FBase.FReinforcement.FStirrupBond = TBondConditionType::none;
  position.FBase.FReinforcement.FBarBond = TBondConditionType::none;
  run.Rerun();
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  const auto* lap = run.Item().ColumnResultListS2.at(0)->ColumnReinforcement.GetProof<TNachweisOverlapJointColumn>();
  ASSERT_NE(lap, nullptr);
  EXPECT_TRUE(std::isfinite(lap->FRequirement));
  EXPECT_NEAR(lap->FList[0]->Feta1, 0.7, 1e-12);
  run.ExpectNoNaN();

  // A standard the column calculation does not support.
  position.FDesignStandard = TDesignStandardType::EN1992_POL;
  run.Rerun();
  EXPECT_TRUE(run.Result().ResultList.empty());
  EXPECT_TRUE(run.Result().GlobalPlausibilities.HasErrorOrHigher());
  run.ExpectNoNaN();
  position.FDesignStandard = TDesignStandardType::EN1992_DEU;

  // A shoe the catalogue does not have: the global checks stop the run.
  position.FProduct.FColumnShoeId = 999;
  run.Rerun();
  EXPECT_EQ(run.Dm->CurrentColumnShoe(), nullptr);
  EXPECT_TRUE(run.Result().ResultList.empty());
  EXPECT_TRUE(run.Result().GlobalPlausibilities.HasErrorOrHigher());
  run.ExpectNoNaN();
}

// ---- a design that stops says why ----

// Every final load of the position times aFactor.
void EndToEndScaleFinalLoads(TAnchorParameterPosition& aPosition, double aFactor) {
  for (auto& load : aPosition.FLoad.FValuesFinal) {
    for (TForceRecord* f : {&load->FForceX, &load->FForceY, &load->FForceZ})
      *f = TForceRecord(f->GetValueIn(TForceUnit::fu_kN) * aFactor, TForceUnit::fu_kN);
    for (TMomentRecord* m : {&load->FMomentX, &load->FMomentY, &load->FMomentZ})
      *m = TMomentRecord(m->GetValueIn(TMomentUnit::mu_kNm) * aFactor, TMomentUnit::mu_kNm);
  }
}

std::vector<std::string> EndToEndErrors(const TDuebelPlausibilityList& aList) {
  std::vector<std::string> texts;
  for (const auto& item : aList.FItems)
    if (item->FSeverity >= TSeverityType::Error) texts.push_back(item->FText);
  return texts;
}

// circle-two-shoes-compressed.kvl: a circular column (radius 275 mm) on two KORVANT CS 16 shoes,
// their bolts at (±215, 0) mm, levelled on C20/25 grout, final load N = −932.81 kN with
// Mx = −2.08 kNm. The grout is weaker than C30/37, so the anchor design treats the bolts as
// standing off the concrete: the plate model has the two bolts alone, on one line, and a moment
// about that line, which it cannot distribute. The joint itself is compressed throughout
// (e = 2.08 / 932.81 = 2.2 mm from the centre), no bolt pulls: the anchors take the joint's
// forces, there is no tension to give, and the design goes on.
TEST(ColumnEndToEnd, CompressedJointOnTwoShoesTakesItsJointForces) {
  TColumnEndToEnd run("circle-two-shoes-compressed.kvl");
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  ASSERT_EQ(run.Item().ColumnResultListS2.Count(), 1);
  const TColumnCalcResultS2& c = *run.Item().ColumnResultListS2.at(0);
  for (const auto& bolt : c.BendingResultJoint.SteelResults()) EXPECT_LE(bolt->Force, 0.0);
  EXPECT_LE(c.TotalUtilisation(), 35.0);
  EXPECT_EQ(EndToEndErrors(run.Item().LocalPlausibilities), std::vector<std::string>{});
  run.ExpectNoNaN();
}

// joint-at-limit.kvl: four KORVANT CS 24 shoes on TRM/A2 M24 bars, final load Vx = 75.31 kN,
// N = 151.8 kN (tension), Mx = −115.41 kNm. With every load ×1.1 the joint's bolts yield: the
// bolt proof stands at exactly 100 % (N_Rd,s = 185.3 / 1.4 = 132.357 kN, sample catalogue,
// catalog/sample/sample_anchor_bars.sql, M24), which the gate lets through. The anchor design's
// steel failure with lever arm then has no bending resistance left: β_N,s = N_Ed / N_Rd,s = 1,
// M_Rk,s = (1 − β_N,s) · M⁰_Rk,s = 0, utilisation ∞. The message names that proof, the load
// case and the reason; the bare calculation error never stands alone.
TEST(ColumnEndToEnd, BoltsAtTheirLimitNameTheProofThatCannotBeMet) {
  TColumnEndToEnd run("joint-at-limit.kvl");
  const std::string leverArmText =
      "The proof \"Steel failure with lever arm\" of load case \"Final 1\" cannot be met: the tension of the bolt, "
      "132.36 kN, reaches its steel resistance 132.36 kN, so no bending resistance is left for the shear with lever "
      "arm. Reduce the tension of the bolts or choose a stronger column shoe.";
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  // As given (bolts at 92 %), the bending resistance is not used up.
  EXPECT_FALSE(designtest::HasMessageText(run.Item().LocalPlausibilities, leverArmText));

  EndToEndScaleFinalLoads(run.Position(), 1.1);
  run.Rerun();
  ASSERT_EQ(run.Result().ResultList.Count(), 1);
  const TColumnCalcResultS2& c = *run.Item().ColumnResultListS2.at(0);
  EXPECT_NEAR(EndToEndBolts(c).FUtilisation, 100.0, 1e-6);
  EXPECT_TRUE(designtest::HasMessageText(c.LocalPlausibilities, leverArmText));
  EXPECT_TRUE(designtest::HasMessageText(run.Item().LocalPlausibilities, leverArmText));
  for (const std::string& text : EndToEndErrors(run.Item().LocalPlausibilities))
    EXPECT_NE(text, "An error occurred within the calculation!");
  run.ExpectNoNaN();
}

// shoe-spacing-geometric.kvl: eight KORVANT CS 16 shoes, three on each side of the 450 × 450 mm
// column: bolts at 225 − 60 = 165 mm from the centre (minimum edge distance 60 mm), spacing
// 165 mm. Rows of three take the shoe's third set (sample catalogue, shoe 1): approved 96 mm,
// geometric 180 mm. 165 < 180 − 0.5: the error, naming the geometric minimum it undercuts.
TEST(ColumnEndToEnd, ShoeSpacingErrorNamesTheGeometricMinimum) {
  TColumnEndToEnd run("shoe-spacing-geometric.kvl");
  std::vector<std::string> spacing;
  auto collect = [&](const TDuebelPlausibilityList& aList) {
    for (const auto& item : aList.FItems)
      if (item->FText.rfind("The spacing of the column shoes", 0) == 0) {
        EXPECT_EQ(item->FSeverity, TSeverityType::Error);
        spacing.push_back(item->FText);
      }
  };
  collect(run.Result().GlobalPlausibilities);
  if (run.Result().ResultList.Count() > 0) collect(run.Item().LocalPlausibilities);
  EXPECT_EQ(spacing, std::vector<std::string>{
                         "The spacing of the column shoes 165 mm is smaller than the minimum spacing 180 mm."});
}

}  // namespace
}  // namespace korvant
