// The joint bending chapters (final state and fire) and the bolt proofs of the mounting state, on
// hand-built load-case results: every line of the chapters as written, the relation lines, the
// mortar warning, the ultimate forces, the fire modulus, the bolt tables and the decisive bolt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ChapterFrame.h"
#include "ReportColumnTestSupport.h"
#include "ReportTreeText.h"
#include "core/FormatSettings.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"

namespace korvant {
namespace {

TForceRecord Kn(double aValue) { return TForceRecord(aValue, TForceUnit::fu_kN); }
TStressRecord Nmm2(double aValue) { return TStressRecord(aValue, TStressUnit::su_N_mm2); }
TLengthRecord Mm(double aValue) { return TLengthRecord(aValue, TLengthUnit::lu_mm); }

TNachweisBolzenItem& AddBolt(TNachweisBolzen& aProof) {
  return *aProof.FList.Add(std::make_unique<TNachweisBolzenItem>());
}

class JointBoltChapters : public ::testing::Test {
 public:
  void SetUp() override {
    RequireGuiApplication();
    Dm = std::make_unique<Tdm>(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
    Report = std::make_unique<TChapterFrame>(*Dm);
    Report->Logo = false;
    Report->Texts().SetLookup(LanguageLookup("en-GB"));
    Report->LoadResStrings();
    FixReportFooter(*Report);
    Position().FProduct.FFamilyId = 1;  // the sample's headed bolts
    Dm->NotifyChange(1000);
    Position().FBase.FConcrete.SetStrength(TMemberStrengthClassType::C30_37);
    Position().FFixture.FMortar.SetStrength(TMemberStrengthClassType::C30_37);
    Position().FFixture.FConcrete.SetStrength(TMemberStrengthClassType::C35_45);
    // The bolt tables show the current anchor's stress area: 245 mm² (M20) = 2.45 cm².
    ASSERT_NE(Dm->CurrentAnchor(), nullptr);
    Dm->CurrentAnchor()->Spannungsquerschnitt = 245;
    Report->Inputs.Position = Dm->CurrentPosition();
    Report->Inputs.Anchor = Dm->CurrentAnchor();
    Report->Inputs.FireFactorE = 0.85;
  }
  TAnchorParameterPosition& Position() { return *Dm->CurrentPosition(); }

  // The final-state case of the chapter's worked example.
  static void FillFinal(TCustomColumnCalcResult& aResult) {
    TLoad& loads = aResult.Loads;
    loads.FMomentX = TMomentRecord(40, TMomentUnit::mu_kNm);
    loads.FMomentY = TMomentRecord(-10, TMomentUnit::mu_kNm);
    loads.FForceZ = Kn(-500);
    loads.FForceX = Kn(30);
    loads.FForceY = Kn(0);
    aResult.SaftyFactorJoint = 1.5;
    aResult.BendingResultJoint.ConcreteResult().MaxStrain = -3.5;
    aResult.BendingResultJoint.ConcreteResult().TotalCompressionForce = -400;
    for (double strain : {-1.2, 0.4, 2.5, 1.1}) aResult.BendingResultJoint.SteelResults().Add().Strain = strain;
    // The column section's own compression differs: the shear transfer must not read it.
    aResult.BendingResult.ConcreteResult().TotalCompressionForce = -600;

    auto* joint = aResult.ColumnShoeProofs.New<TNachweisConcreteJoint>();
    joint->FAlphacc = 0.85;
    joint->FGammaMc = 1.5;
    joint->Ffck = Nmm2(30);
    joint->Ffcd = Nmm2(17);
    joint->FSigmaEd = Nmm2(12.3);

    auto* bolts = aResult.ColumnShoeProofs.New<TNachweisBolzen>();
    const double strains[] = {-1.2, 0.4, 2.5, 1.1};
    const double forces[] = {-58.8, 19.6, 106.6, 53.9};
    for (int i = 0; i < 4; ++i) {
      TNachweisBolzenItem& bolt = AddBolt(*bolts);
      bolt.Ffyd = Nmm2(435);
      bolt.FStrainEd = strains[i];
      bolt.FStressEd = Nmm2(strains[i] * 200);  // E_s · ε, ε in ‰: 200000 N/mm² · 0.001
      bolt.FNedh = Kn(forces[i]);
      bolt.FNrds = Kn(106.6);
      bolt.FUtilisation = 100.0 * std::abs(forces[i]) / 106.6;
    }
  }

  std::vector<std::string> Lines(const std::function<void(TChapterFrame&)>& aBody) {
    Report->Body = aBody;
    Report->BuildReport(Report->DataModule().Report());
    return TreeLines(Report->DataModule().Report().Detail());
  }

  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TChapterFrame> Report;
};

bool HasLine(const std::vector<std::string>& aLines, const std::string& aLine) {
  return std::find(aLines.begin(), aLines.end(), aLine) != aLines.end();
}

std::string Dump(const std::vector<std::string>& aLines) {
  std::string text;
  for (const std::string& line : aLines) text += line + "\n";
  return text;
}

// The lines both joint chapters share for the worked example. The joint takes the weaker of the
// C35/45 column and the C30/37 grout, f_ck = 30: the heading names C30/37.
const std::vector<std::string> cJointConcreteLines = {
    "Concrete (C30/37)",
    "σ_c,Ed | = | 12.3 N/mm²",
    "σ_c,Rd | = | f_cd = α_cc * f_ck / γ_Mc = 0.85 * 30 N/mm² / 1.50 | = | 17 N/mm²",
    "f_cd | > | σ_Ed",
    "Shear transfer",
};
const std::vector<std::string> cJointBoltTableLines = {
    "Bolt no. | Stress area [cm²] | ε [mm/m] | σ_Ed  [N/mm²] | N_Ed [kN] | N_Rd [kN] | Utilisation [%]",
    "1 | 2.45 | -1.20 | -240 | -58.8 | 106.6 | 55.2",
    "2 | 2.45 | 0.40 | 80 | 19.6 | 106.6 | 18.4",
    "3 | 2.45 | 2.50 | 500 | 106.6 | 106.6 | 100.0",
    "4 | 2.45 | 1.10 | 220 | 53.9 | 106.6 | 50.6",
};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> aParts) {
  std::vector<std::string> lines;
  for (const auto& part : aParts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

TEST_F(JointBoltChapters, FinalStateChapterLineByLine) {
  TColumnCalcResultS2 result;
  FillFinal(result);
  const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, false); });
  // Ultimate forces: 1.5 · 40 = 60 kNm, 1.5 · (−10) = −15 kNm, 1.5 · (−500) = −750 kN.
  // Strains: concrete −3.5 ‰, bolts from −1.2 to 2.5 ‰.
  // Joint concrete C30/37 (the grout, weaker than the C35/45 column): 0.85 · 30 / 1.5 = 17 N/mm²
  // > 12.3 N/mm².
  // Shear: F_cd = |−400| kN of the joint, V_Rd = 0.2 · 400 = 80 kN, V_Ed = √(30² + 0²) = 30 kN.
  // Bolt utilisation 58.8 / 106.6 = 55.2 %, 19.6 / 106.6 = 18.4 %, 100.0 %, 53.9 / 106.6 = 50.6 %.
  const std::vector<std::string> expected =
      Joined({{
                  "Reinforced-concrete bending design of the joint",
                  LanguageTexts("en-GB").at("TResColumn.AssumptionBendingDesignJoint"),
                  "Utilisation of the cross-section",
                  LanguageTexts("en-GB").at("TResColumn.InternalForcesIncreased"),
                  "M_x,u | = 60 kNm",
                  "M_y,u | = -15 kNm",
                  "N_u | = -750 kN",
                  "Safety factor: | 1.50",
                  "Strain plane",
                  "ε_c,min | = -3.50 mm/m",
                  "ε_s,min | = -1.20 mm/m",
                  "ε_s,max | = 2.50 mm/m",
              },
              cJointConcreteLines,
              {
                  "F_cd | = | 400 kN",
                  "V_Rd | = | μ * F_cd  = 0.20 * 400 kN = 80 kN",
                  "V_Ed | = | √(V^2_x,Ed + V^2_y,Ed ) = 30 kN",
                  "V_Rd | > | V_Ed",
                  "Anchor",
                  "E | = 200000 N/mm^2",
                  "ε_min,max | = 25 mm/m",
                  "σ_s,max | = 435 N/mm²",
              },
              cJointBoltTableLines});
  EXPECT_EQ(lines, expected) << Dump(lines);
  EXPECT_FALSE(Report->CalculationIncomplete());
}

TEST_F(JointBoltChapters, FireChapterLineByLine) {
  TColumnCalcResultFire result;
  FillFinal(result);
  // The bar's strength in fire as the calculation leaves it in the first bolt: μ_fi = 0.5 of the
  // lower of the shoe's 200 kN and N_Rk,s = 254 kN, over A_s = 245 mm²: 0.5 · 200000 / 245 =
  // 408.163 N/mm². The cold σ_s,max (min(200, 254 / 1.5) / A_s = 691.07 N/mm²) times μ_fi would
  // be 345.5: the line names the formula its value comes from.
  result.ColumnShoeProofs.GetProof<TNachweisBolzen>()->FList.front()->Ffyd = Nmm2(0.5 * 200000 / 245);
  const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, true); });
  // No mortar warning, no ultimate forces. F_cd from the joint: |−400| kN, V_Rd = 80 kN.
  // E_fi = 0.85 · 200000 = 170000 N/mm²; σ_s,max,fi of the first bolt 408.163 → 408.2.
  const std::vector<std::string> expected =
      Joined({{
                  "Reinforced-concrete bending design of the joint in fire",
                  LanguageTexts("en-GB").at("TResColumn.AssumptionBendingDesignJoint"),
                  "Strain plane",
                  "ε_c,max | = -3.50 mm/m",
                  "ε_s,min | = -1.20 mm/m",
                  "ε_s,max | = 2.50 mm/m",
              },
              cJointConcreteLines,
              {
                  "F_cd | = | 400 kN",
                  "V_Rd | = | μ * F_cd  = 0.20 * 400 kN = 80 kN",
                  "V_Ed | = | √(V^2_x,Ed + V^2_y,Ed ) = 30 kN",
                  "V_Rd | > | V_Ed",
                  "Anchor",
                  "E_fi | = | E * k_s,fi",
                  "= | 170000.00 N/mm^2",
                  "ε_min,max | = 25 mm/m",
                  "σ_s,max,fi | = | μ_fi  * min(N_R,shoe ; N_Rk,s ) / A_s",
                  "= | 408.2 N/mm^2",
              },
              cJointBoltTableLines});
  EXPECT_EQ(lines, expected) << Dump(lines);

  // German separators reach the modulus line.
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = ',';
  TFormatSettingsScope german(settings);
  EXPECT_TRUE(
      HasLine(Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, true); }), "= | 170000,00 N/mm^2"));
}

// The heading names the class whose f_ck the joint's lines use: the lower of column and grout
// (a C50/60 column on C40/50 grout is designed with f_ck = 40, so "C40/50"), in the final and
// the fire chapter alike.
TEST_F(JointBoltChapters, JointConcreteHeadingNamesTheClassDesignedWith) {
  struct TCase {
    TMemberStrengthClassType column, mortar;
    const char* heading;
  };
  const TCase cases[] = {
      {TMemberStrengthClassType::C50_60, TMemberStrengthClassType::C40_50, "Concrete (C40/50)"},
      {TMemberStrengthClassType::C30_37, TMemberStrengthClassType::C40_50, "Concrete (C30/37)"},
      {TMemberStrengthClassType::C35_45, TMemberStrengthClassType::C35_45, "Concrete (C35/45)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.heading);
    Position().FFixture.FConcrete.SetStrength(c.column);
    Position().FFixture.FMortar.SetStrength(c.mortar);
    TColumnCalcResultS2 finalCase;
    FillFinal(finalCase);
    EXPECT_TRUE(HasLine(Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(finalCase, false); }), c.heading));
    TColumnCalcResultFire fire;
    FillFinal(fire);
    const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(fire, true); });
    EXPECT_TRUE(HasLine(lines, c.heading)) << Dump(lines);
  }
}

TEST_F(JointBoltChapters, MortarWarningOnlyForAStrongerMortar) {
  struct TCase {
    TMemberStrengthClassType mortar;
    bool warning;
  };
  const std::string warning = LanguageTexts("en-GB").at("TResColumn.AttentionStrengthMortarHigherFoundation");
  // The foundation is C30/37.
  for (const TCase& c : {TCase{TMemberStrengthClassType::C30_37, false}, TCase{TMemberStrengthClassType::C25_30, false},
                         TCase{TMemberStrengthClassType::C35_45, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mortar));
    Position().FFixture.FMortar.SetStrength(c.mortar);
    TColumnCalcResultS2 result;
    FillFinal(result);
    const std::vector<std::string> lines =
        Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, false); });
    EXPECT_EQ(HasLine(lines, warning), c.warning) << Dump(lines);
    if (!c.warning) continue;
    // An italic memo right below the assumption, 2 mm apart.
    const TReportBand& band = Report->DataModule().Report().Detail();
    int found = 0;
    for (std::size_t i = 0; i < band.ObjectCount(); ++i) {
      const auto* memo = dynamic_cast<const TReportMemo*>(band.Objects(i));
      if (memo == nullptr || memo->Lines != warning) continue;
      ++found;
      EXPECT_TRUE(memo->Font.Style.Contains(TFontStyle::fsItalic));
      ASSERT_NE(memo->ShiftRelativeTo, nullptr);
      EXPECT_EQ(memo->ShiftRelativeTo->BottomOffset, 2000);
      EXPECT_EQ(memo->BottomOffset, 5000);
    }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(JointBoltChapters, ShearAndConcreteRelations) {
  struct TCase {
    const char* name;
    TForceRecord vx, vy;
    double sigmaEd;       // N/mm², against f_cd = 17
    std::string vedLine;  // V_Rd = 0.2 · 400 = 80 kN
    std::string shear;
    std::string concrete;
  };
  const TCase cases[] = {
      // Only V_x, given in N: |−25000 N| = 25 kN.
      {"only V_x", TForceRecord(-25000, TForceUnit::fu_N), Kn(0), 12.3, "= 25 kN", ">", ">"},
      // √(48² + 64²) = 80 kN = V_Rd: the relation line reads "≤" at equality.
      {"V_Ed equal to V_Rd", Kn(48), Kn(-64), 17, "= 80 kN", "≤", "≤"},
      {"above", Kn(0), Kn(90), 17.5, "= 90 kN", "≤", "≤"},
      {"no horizontal force", Kn(0), Kn(0), 0, "= 0 kN", ">", ">"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TColumnCalcResultS2 result;
    FillFinal(result);
    result.Loads.FForceX = c.vx;
    result.Loads.FForceY = c.vy;
    result.ColumnShoeProofs.GetProof<TNachweisConcreteJoint>()->FSigmaEd = Nmm2(c.sigmaEd);
    const std::vector<std::string> lines =
        Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, false); });
    EXPECT_TRUE(HasLine(lines, "V_Ed | = | √(V^2_x,Ed + V^2_y,Ed ) " + c.vedLine)) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "V_Rd | " + c.shear + " | V_Ed")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "f_cd | " + c.concrete + " | σ_Ed")) << Dump(lines);
  }
}

TEST_F(JointBoltChapters, MissingProofsAndABoltProofWithoutBolts) {
  TColumnCalcResultS2 result;
  FillFinal(result);
  result.ColumnShoeProofs.clear();
  std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, false); });
  // Without joint concrete and bolt proofs: no concrete block, no bolt table; the shear transfer stays.
  EXPECT_FALSE(HasLine(lines, "Concrete (C30/37)")) << Dump(lines);
  EXPECT_FALSE(HasLine(lines, "Anchor"));
  EXPECT_EQ(lines.back(), "V_Rd | > | V_Ed");

  // A bolt proof without bolts: the lines that would read the first bolt are left out, the
  // table keeps its heading row.
  result.ColumnShoeProofs.New<TNachweisBolzen>();
  lines = Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, false); });
  EXPECT_EQ(lines.back(),
            "Bolt no. | Stress area [cm²] | ε [mm/m] | σ_Ed  [N/mm²] | N_Ed [kN] | N_Rd [kN] | Utilisation [%]")
      << Dump(lines);
  EXPECT_TRUE(HasLine(lines, "ε_min,max | = 25 mm/m"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("σ_s,max", 0) == 0; }),
            0);
  lines = Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, true); });
  EXPECT_TRUE(HasLine(lines, "σ_s,max,fi | = | μ_fi  * min(N_R,shoe ; N_Rk,s ) / A_s")) << Dump(lines);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("N/mm^2") != std::string::npos; }),
            1);  // the modulus only
  EXPECT_EQ(lines.back().rfind("Bolt no.", 0), 0u);
  EXPECT_FALSE(Report->CalculationIncomplete());
}

TEST_F(JointBoltChapters, NumbersThatCannotBeShown) {
  TColumnCalcResultS2 result;
  FillFinal(result);
  result.BendingResultJoint.SteelResults().clear();  // no bolt strains
  result.ColumnShoeProofs.GetProof<TNachweisBolzen>()->FList.front()->FUtilisation =
      std::numeric_limits<double>::infinity();
  const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TJointBendingChapter>(result, false); });
  EXPECT_TRUE(HasLine(lines, "ε_s,min | = — mm/m")) << Dump(lines);
  EXPECT_EQ(lines[lines.size() - 4].substr(lines[lines.size() - 4].rfind(" | ")), " | ∞");
  EXPECT_TRUE(Report->CalculationIncomplete());
}

// ---- the mounting state's bolts ----

// Four bolts of a mounting case; bolt 2 is not active (its hole lies against the shear).
// Bolt 1: d_b = 16 mm, t_R = 20 mm, V^1 = 2 kN, N^1 = 10 kN:
//   16 · 2000 · 20 / (π · 16³) = 49.74 N/mm², 4 · 10000 / (π · 16²) = 49.74 N/mm², σ = 99.47 N/mm²,
// the sum of both terms as the calculation writes it; f_bolt,yd = 380.95 N/mm² → 26.1 %.
void FillMounting(TColumnCalcResultS1& aResult) {
  auto* bolts = aResult.ColumnShoeProofs.New<TNachweisBolzen>();
  struct TBolt {
    double n, v;
    bool active;
    double stress, utilisation;
  };
  const TBolt rows[] = {
      {10, 2, true, 99.47, 26.1}, {-4, 0, false, 19.89, 5.2}, {6, 1.2, true, 59.68, 15.7}, {8, 1.6, true, 79.58, 20.9}};
  for (const TBolt& row : rows) {
    TNachweisBolzenItem& bolt = AddBolt(*bolts);
    bolt.FNedh = Kn(row.n);
    bolt.FVedh = Kn(row.v);
    bolt.FActivity = row.active;
    bolt.FStressEd = Nmm2(row.stress);
    bolt.FStressRd = Nmm2(380.95);
    bolt.FUtilisation = row.utilisation;
    bolt.FtR = Mm(20);
    bolt.Fdb = Mm(16);
  }
  // ∑|N_Ed| of the active bolts 10 + 6 + 8 = 24 kN, V_Rd = 0.2 · 24 = 4.8 kN against V_Ed 4.8 kN.
  auto* transfer = aResult.ColumnShoeProofs.New<TNachweisQuerkraftUebertragung>();
  transfer->Fmue = 0.2;
  transfer->FFcd = Kn(24);
  transfer->FVrd = Kn(4.8);
  transfer->FVEd = Kn(4.8);
}

TEST_F(JointBoltChapters, MountingBoltProofsLineByLine) {
  TColumnCalcResultS1 result;
  FillMounting(result);
  const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TBoltProofsChapter>(result); });
  const auto& en = LanguageTexts("en-GB");
  const std::vector<std::string> expected = {
      "Steel failure",
      "Bolt no. | N^h_Ed [kN] | V^h_Ed [kN] | Active | σ^h [N/mm²] | f_bolt,yd [N/mm²] | Utilisation [%]",
      "1 | 10 | 2 | Yes | 99.47 | 380.95 | 26.1",
      "2 | -4 | 0 | No | 19.89 | 380.95 | 5.2",
      "3 | 6 | 1.2 | Yes | 59.68 | 380.95 | 15.7",
      "4 | 8 | 1.6 | Yes | 79.58 | 380.95 | 20.9",
      en.at("TResColumn.ResultingForceSumBolts"),
      "∑|N_Ed | | = | 24 kN",
      en.at("TResColumn.ShearResistanceFriction"),
      "V_Rd | = | μ * ∑|N_Ed | = 0.20 * 24 kN = 4.8 kN",
      "V_Ed | = | √(V^2_x,Ed + V^2_y,Ed ) = 4.8 kN",
      "V_Rd | ≤ | V_Ed",
      "Interaction proof according to TR 068:",
      "V^1_Ed  of the decisive bolt:",
      "V^1_Ed | = | V_Ed  * (N^1_Ed  / ∑N_Ed,aktiv )",
      "= | 2 kN",
      "Proof:",
      "f_bolt,yd | ≥ | σ = 16 * V^1_Ed * t_R / (π * d^3_b) + 4 * N^1_Ed / (π * d^2_b) | = | 99.47 N/mm²",
      "t_R | = | 20 mm",
      "d_b | = | 16 mm",
      "N^1_Ed | = | 10 kN",
  };
  EXPECT_EQ(lines, expected) << Dump(lines);
}

TEST_F(JointBoltChapters, DecisiveBoltAndMissingBlocks) {
  {
    // Bolts 1 and 4 share the highest utilisation: the later one is decisive.
    TColumnCalcResultS1 result;
    FillMounting(result);
    result.ColumnShoeProofs.GetProof<TNachweisBolzen>()->FList[3]->FUtilisation = 26.1;
    const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TBoltProofsChapter>(result); });
    EXPECT_EQ(lines.back(), "N^1_Ed | = | 8 kN") << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "= | 1.6 kN"));
  }
  {
    // No horizontal force: the friction block is still written, with V_Ed 0.
    TColumnCalcResultS1 result;
    FillMounting(result);
    result.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>()->FVEd = Kn(0);
    const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TBoltProofsChapter>(result); });
    EXPECT_TRUE(HasLine(lines, "V_Ed | = | √(V^2_x,Ed + V^2_y,Ed ) = 0 kN")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "V_Rd | > | V_Ed"));
  }
  {
    // A bolt proof without bolts: the table keeps its heading row, no decisive bolt.
    TColumnCalcResultS1 result;
    result.ColumnShoeProofs.New<TNachweisBolzen>();
    const std::vector<std::string> lines = Lines([&](TChapterFrame& r) { r.Write<TBoltProofsChapter>(result); });
    EXPECT_EQ(lines, (std::vector<std::string>{"Steel failure",
                                               "Bolt no. | N^h_Ed [kN] | V^h_Ed [kN] | Active | "
                                               "σ^h [N/mm²] | f_bolt,yd [N/mm²] | Utilisation [%]"}));
  }
  {
    // Neither proof: nothing at all.
    TColumnCalcResultS1 result;
    EXPECT_TRUE(Lines([&](TChapterFrame& r) { r.Write<TBoltProofsChapter>(result); }).empty());
  }
}

TEST_F(JointBoltChapters, PrintedChaptersForTheEye) {
  TColumnCalcResultS1 mounting;
  FillMounting(mounting);
  TColumnCalcResultS2 final;
  FillFinal(final);
  Position().FFixture.FMortar.SetStrength(TMemberStrengthClassType::C40_50);
  Report->Body = [&](TChapterFrame& r) {
    r.Write<TBoltProofsChapter>(mounting);
    r.NewPage();
    r.Write<TJointBendingChapter>(final, false);
  };
  const QByteArray pdf = Report->Print();
  EXPECT_TRUE(SavePdfPages(pdf, "joint-bending-bolts"));
  const std::string text = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, pdf);
  EXPECT_NE(text.find("Interaction proof according to TR 068"), std::string::npos) << text;
  EXPECT_NE(text.find("Reinforced-concrete bending design of the joint"), std::string::npos);
  EXPECT_NE(text.find("99.47"), std::string::npos);
}

}  // namespace
}  // namespace korvant
