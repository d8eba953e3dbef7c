// The column report's body: the chapter order with its conditions, the chosen load cases per
// limit state, the load-case heading and the internal forces, on hand-built results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>

#include "ReportColumnTestSupport.h"
#include "core/FormatSettings.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/ColumnParameterReport.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"

namespace korvant {
namespace {

// The name of a chapter of the body, for the order the tests expect.
std::string ChapterName(const TColumnReportChapter& aChapter) {
  if (dynamic_cast<const TTitlePageChapter*>(&aChapter)) return "TitlePage";
  if (dynamic_cast<const TPartsListChapter*>(&aChapter)) return "PartsList";
  if (dynamic_cast<const TSystemDataChapter*>(&aChapter)) return "SystemData";
  if (dynamic_cast<const TWindLoadsChapter*>(&aChapter)) return "WindLoads";
  if (dynamic_cast<const TLoadCaseOverviewsChapter*>(&aChapter)) return "Overviews";
  if (const auto* proofs = dynamic_cast<const TLoadCaseProofsChapter*>(&aChapter))
    return proofs->State() == TProofState::Mounting ? "MountingProofs"
           : proofs->State() == TProofState::Final  ? "FinalProofs"
                                                    : "FireProofs";
  if (dynamic_cast<const TColumnShoeReinforcementChapter*>(&aChapter)) return "ShoeReinforcement";
  if (const auto* anchorage = dynamic_cast<const TAnchorageChapter*>(&aChapter))
    return anchorage->BaseColumn() ? "BaseColumn" : "Foundation";
  if (dynamic_cast<const TInstallationChapter*>(&aChapter)) return "Installation";
  return "?";
}

class ColumnReport : public ::testing::Test {
 public:
  void SetUp() override {
    RequireGuiApplication();
    // The data module is the position context while it lives: a repeated set-up lets the old one
    // go first, so that it hands back no dead context.
    Report.reset();
    Dm.reset();
    Dm = std::make_unique<Tdm>(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
    Report = std::make_unique<TColumnReport>(*Dm);
    Report->SetCommonFolder(KORVANT_BUILD_COMMON);
    Report->Texts().SetLookup(LanguageLookup("en-GB"));
    Report->LoadResStrings();
    FixReportFooter(*Report);
    Position().FDesignStandard = TDesignStandardType::EN1992_DEU;
    Position().FLoad.FWind.FConsider = false;
    Item = Dm->Result().ResultList.New();
    for (int i = 0; i < 8; ++i) Item->ColumnResultListS1.New()->Loads.FName = "M" + std::to_string(i);
    for (int i = 0; i < 3; ++i) Item->ColumnResultListS2.New()->Loads.FName = "F" + std::to_string(i);
    Item->ColumnResultListFire.New()->Loads.FName = "Fire0";
    TColumnParameterReport& settings = Dm->Report();
    settings.FShowMountingType = TShowLoadCaseType::Selected;
    settings.FShowMountingList = {2, 5, 7};
    settings.FShowFinalType = TShowLoadCaseType::None;
    settings.FShowFire = false;
  }
  TAnchorParameterPosition& Position() { return *Dm->CurrentPosition(); }
  // The chapters of the body that apply to the data module's project, in their order.
  std::vector<std::string> Marks() {
    const TColumnReportInputs inputs = TColumnReportInputs::FromDataModule(*Dm);
    std::vector<std::string> marks;
    for (const auto& chapter : ColumnReportBody(*Report, inputs, Dm->Report()))
      if (chapter->Applies()) marks.push_back(ChapterName(*chapter));
    return marks;
  }
  std::string Text() { return RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, Report->Print()); }
  // The page (from 1) whose text holds aNeedle, 0 when none does.
  int PageOf(const std::string& aNeedle) {
    const QByteArray pdf = Report->PDFStream();
    for (int page = 1, count = PdfPageCount(pdf); page <= count; ++page)
      if (PdfPageText(pdf, page).find(aNeedle) != std::string::npos) return page;
    return 0;
  }

  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TColumnReport> Report;
  TColumnCalcResultItem* Item = nullptr;
};

TEST_F(ColumnReport, ChapterOrderAndSelectedLoadCases) {
  EXPECT_EQ(Marks(), (std::vector<std::string>{"TitlePage", "PartsList", "SystemData", "Overviews", "MountingProofs",
                                               "FinalProofs", "ShoeReinforcement", "Foundation", "Installation"}));
  const std::string text = Text();
  // Indices 2, 5 and 7 are the load cases numbered 3, 6 and 8, each but the first on a new page.
  const int first = PageOf("Load case 3 M2");
  ASSERT_GT(first, 0) << text;
  EXPECT_EQ(PageOf("Single proofs Mounting state"), first);
  EXPECT_EQ(PageOf("Load case 6 M5"), first + 1);
  EXPECT_EQ(PageOf("Load case 8 M7"), first + 2);
  // Final state shown with None: heading and image table only. Fire not shown.
  EXPECT_GT(PageOf("Single proofs Final state"), first + 2);
  EXPECT_EQ(text.find("Load case 1 F0"), std::string::npos);
  EXPECT_EQ(text.find("Fire (Joint)"), std::string::npos);
  EXPECT_EQ(text.find("This report does not prove the"), std::string::npos);
}

TEST_F(ColumnReport, ConditionsOfTheChapters) {
  struct TCase {
    const char* name;
    std::function<void(ColumnReport&)> change;
    std::vector<std::string> marks;
    bool notice;
    bool showMounting = false;
  };
  const std::vector<std::string> whole = {"TitlePage",         "PartsList",  "SystemData",  "Overviews",
                                          "ShoeReinforcement", "Foundation", "Installation"};
  const std::vector<std::string> head = {"TitlePage", "PartsList", "SystemData"};
  const TCase cases[] = {
      {"wind on the German annex",
       [](ColumnReport& t) { t.Position().FLoad.FWind.FConsider = true; },
       {"TitlePage", "PartsList", "SystemData", "WindLoads", "Overviews", "ShoeReinforcement", "Foundation",
        "Installation"},
       false},
      {"wind without a national annex",
       [](ColumnReport& t) {
         t.Position().FLoad.FWind.FConsider = true;
         t.Position().FDesignStandard = TDesignStandardType::EN1992_Pure;
       },
       whole, false},
      {"base column",
       [](ColumnReport& t) { t.Position().FBase.FColumn.FUse = true; },
       {"TitlePage", "PartsList", "SystemData", "Overviews", "ShoeReinforcement", "BaseColumn", "Installation"},
       false},
      {"no result", [](ColumnReport& t) { t.Dm->Result().ResultList.clear(); }, head, true},
      {"local error", [](ColumnReport& t) { t.Item->LocalPlausibilities.AddError("geometry"); }, head, true},
      // Shown, but without load cases: skipped entirely.
      {"empty mounting list", [](ColumnReport& t) { t.Item->ColumnResultListS1.clear(); }, whole, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Dm->Report().FShowMounting = c.showMounting;
    Dm->Report().FShowFinal = false;
    c.change(*this);
    EXPECT_EQ(Marks(), c.marks);
    const std::string text = Text();
    EXPECT_EQ(text.find("This report does not prove the") != std::string::npos, c.notice);
    EXPECT_EQ(text.find("Single proofs Mounting state"), std::string::npos);
  }
}

TEST_F(ColumnReport, SelectedIndexOutsideTheListReachesTheCaller) {
  Dm->Report().FShowMountingList = {1, 9};
  Item->ColumnResultListS1.resize(3);
  EXPECT_THROW(Report->Print(), std::out_of_range);
  EXPECT_TRUE(Report->PDFStream().isEmpty());
}

TEST_F(ColumnReport, InternalForcesAndTheirNumbers) {
  Dm->Report().FShowMountingList = {0};
  TLoad& loads = Item->ColumnResultListS1[0]->Loads;
  loads.FForceZ = TForceRecord(-87.456, TForceUnit::fu_kN);
  loads.FMomentX = TMomentRecord(12.5, loads.FMomentX.FUnit);
  {
    const std::string text = Text();
    EXPECT_NE(text.find("Internal forces"), std::string::npos) << text;
    EXPECT_NE(text.find("-87.46"), std::string::npos) << text;
    EXPECT_EQ(text.find("This report does not prove the"), std::string::npos);
  }
  {
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = ',';
    TFormatSettingsScope german(settings);
    EXPECT_NE(Text().find("-87,46"), std::string::npos);
  }
  loads.FForceY = TForceRecord(std::numeric_limits<double>::quiet_NaN(), TForceUnit::fu_kN);
  const std::string text = Text();
  EXPECT_NE(text.find("—"), std::string::npos) << text;
  EXPECT_NE(text.find("This report does not prove the"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

// The subreports of the body that hold a table whose first heading is aCaption.
std::vector<const TReportSubReport*> BlocksWithTable(const TReportBand& aBand, const std::string& aCaption) {
  std::vector<const TReportSubReport*> found;
  for (std::size_t i = 0; i < aBand.ObjectCount(); ++i) {
    const auto* sub = dynamic_cast<const TReportSubReport*>(aBand.Objects(i));
    if (sub == nullptr) continue;
    const TReportBand& inner = sub->DetailBand();
    for (std::size_t j = 0; j < inner.ObjectCount(); ++j) {
      const auto* grid = dynamic_cast<const TReportTableGrid*>(inner.Objects(j));
      if (grid == nullptr || grid->Rows(0).Cells(0).ObjectCount() == 0) continue;
      const auto* memo = dynamic_cast<const TReportMemo*>(grid->Rows(0).Cells(0).Objects(0));
      if (memo != nullptr && memo->Lines == aCaption) found.push_back(sub);
    }
  }
  return found;
}

TEST_F(ColumnReport, OverviewsOfTheLoadCases) {
  // 25 mounting cases may break across pages, 19 final cases keep each table together.
  Item->ColumnResultListS1.clear();
  for (int i = 0; i < 25; ++i) Item->ColumnResultListS1.New()->Loads.FName = "G_k" + std::to_string(i);
  Item->ColumnResultListS2.clear();
  for (int i = 0; i < 19; ++i) Item->ColumnResultListS2.New()->Loads.FName = "F" + std::to_string(i);
  auto bolt = std::make_unique<TNachweisBolzen>();
  bolt->FUtilisation = 87.456;
  bolt->FProofName = "TNachweisBolzen";
  Item->ColumnResultListS2[0]->ColumnShoeProofs.Add(std::move(bolt));
  Dm->Report().FShowMounting = false;
  Dm->Report().FShowFinal = false;

  TColumnReport report(*Dm);
  report.Texts().SetLookup(LanguageLookup("en-GB"));
  FixReportFooter(report);
  const QByteArray pdf = report.Print();
  EXPECT_TRUE(SavePdfPages(pdf, "overviews"));
  const std::string text = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, pdf);
  EXPECT_NE(text.find("Overview of the design, mounting state"), std::string::npos) << text;
  EXPECT_NE(text.find("M25"), std::string::npos);
  EXPECT_NE(text.find("Overview of the design, final state"), std::string::npos);
  EXPECT_NE(text.find("87.46"), std::string::npos);
  // The fire list holds one case without shoe proofs: its overview stands, its utilisations stay empty.
  EXPECT_NE(text.find("Overview of the design, fire"), std::string::npos);
  const std::vector<const TReportSubReport*> actions = BlocksWithTable(report.DataModule().Report().Detail(), "No.");
  ASSERT_EQ(actions.size(), 6u);  // actions and utilisations of three states
  const bool keep[] = {false, false, true, true, true, true};
  for (std::size_t i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i]->KeepTogether, keep[i]) << i;

  // A state without load cases writes no overview, not even its heading.
  Item->ColumnResultListFire.clear();
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = ',';
  TFormatSettingsScope german(settings);
  const std::string second = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, report.Print());
  EXPECT_EQ(second.find("Overview of the design, fire"), std::string::npos);
  EXPECT_NE(second.find("87,46"), std::string::npos);
}

// The final-state overview's concrete column names the governing concrete proof, the joint's as
// well as the column's. A C50/60 column on C40/50 grout, both at σ_c,Ed = 17 N/mm² with α_cc =
// 0.85 and γ_c = 1.5: the column f_cd = 0.85 · 50 / 1.5 = 28.333 N/mm², 17 / 28.333 = 60.00 %;
// the joint takes the weaker grout, f_cd = 0.85 · 40 / 1.5 = 22.667 N/mm², 17 / 22.667 =
// 75.00 %. The joint governs the case; with the column concrete alone the overview would show
// 60.00 % and never the joint's 75 %.
TEST_F(ColumnReport, FinalOverviewShowsTheGoverningJointConcrete) {
  struct TRow {
    double sigmaColumn, sigmaJoint;
    const char* shown;
    const char* name;
  };
  // The other way round, column at 25 / 28.333 = 88.24 %, joint at 10 / 22.667 = 44.12 %: the
  // column's.
  const TRow rows[] = {{17, 17, "75.00", "Bending design of the joint concrete"},
                       {25, 10, "88.24", "Bending design of the column concrete"}};
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.shown);
    Item->ColumnResultListS2.clear();
    TColumnCalcResultS2& result = *Item->ColumnResultListS2.New();
    result.Loads.FName = "F_j";
    auto fill = [](TCustomNachweisConcrete& aProof, double aFck, double aSigma, const char* aName) {
      aProof.FAlphacc = 0.85;
      aProof.FGammaMc = 1.5;
      aProof.Ffck = TStressRecord(aFck, TStressUnit::su_N_mm2);
      aProof.Ffcd = TStressRecord(0.85 * aFck / 1.5, TStressUnit::su_N_mm2);
      aProof.FSigmaEd = TStressRecord(aSigma, TStressUnit::su_N_mm2);
      aProof.FUtilisation = 100.0 * aSigma / (0.85 * aFck / 1.5);
      aProof.FProofName = aName;
    };
    fill(*result.ColumnShoeProofs.New<TNachweisConcrete>(), 50, r.sigmaColumn, "Bending design of the column concrete");
    fill(*result.ColumnShoeProofs.New<TNachweisConcreteJoint>(), 40, r.sigmaJoint,
         "Bending design of the joint concrete");
    Dm->Report().FShowMounting = false;
    Dm->Report().FShowFinal = false;
    TColumnReport report(*Dm);
    report.Texts().SetLookup(LanguageLookup("en-GB"));
    FixReportFooter(report);
    const std::string text = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, report.Print());
    const std::size_t overview = text.find("Overview of the design, final state");
    ASSERT_NE(overview, std::string::npos) << text;
    // The utilisation row: the case's number and name, then the decisive steel and concrete.
    std::size_t row = std::string::npos;
    for (std::size_t at = text.find("Fj", overview); at != std::string::npos && row == std::string::npos;
         at = text.find("Fj", at + 1)) {
      const std::size_t end = text.find('\n', at);
      if (text.substr(at, end - at).find(r.shown) != std::string::npos) row = at;
    }
    ASSERT_NE(row, std::string::npos) << text;
    // The name breaks in its cell: read the row and the next line with their blanks folded.
    const std::size_t next = text.find('\n', text.find('\n', row) + 1);
    const std::string folded = std::regex_replace(
        text.substr(row, next == std::string::npos ? std::string::npos : next - row), std::regex(R"(\s+)"), " ");
    EXPECT_NE(folded.find(r.name), std::string::npos) << folded;
  }
}

}  // namespace
}  // namespace korvant
