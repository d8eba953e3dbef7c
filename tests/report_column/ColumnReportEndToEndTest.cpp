// The user's path through the column report: a sample project of tests/design/data opened by
// the data module on the sample catalogue, the column calculation run through the data module's
// change queue as the program runs it, every load case shown, the report printed and read back
// page by page with pdftotext. The numbers checked are the hand calculations of the design's
// end-to-end test (tests/design/column/ColumnCalcEndToEndTest.cpp) in the formats the chapters
// print them: display strings in the display unit's decimals (mm without decimals), "%.2f" and
// "%.1f" cells as written.
//
// The common position: a 400 × 400 mm column on four KORVANT CS 24 shoes, bolts at (±130,
// ±130) mm, M24 anchors (core 20.319 mm, N_Rd,s = 132.357 kN, σ_Rd = 374.95 N/mm²), C30/37
// column, C25/30 base 1300 × 1300 × 650 mm.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "ReportColumnTestSupport.h"
#include "core/FormatSettings.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/ColumnParameterReport.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"
#include "tests/design/LanguageScope.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The load page's tag for an edited load list.
constexpr std::int32_t cUserPathLoadTag = 3000;
const std::string cUserPathNotice = "This report does not prove the";

std::string UserPathEnglishSource() {
  std::ifstream in(std::string(KORVANT_TRANSLATIONS_DIR) + "/KORVANT.en-GB.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program with one project: the calculation speaks English (its load-case names and
// messages), the data module's queue drives data module and calculation as the main form does,
// and the report shows every load case of every limit state.
class TReportUserPath {
 public:
  explicit TReportUserPath(const std::string& aProject) {
    RequireGuiApplication();
    const fs::path file = fs::path(__FILE__).parent_path().parent_path() / "design" / "data" / aProject;
    Dm = std::make_unique<Tdm>(std::vector<std::string>{file.string()}, KORVANT_SAMPLE_DB);
    EXPECT_EQ(Dm->StartupMessage(), "");
    Calc = std::make_unique<TColumnCalc>(*Dm);
    Dm->SetOnParameterChange([this](std::int32_t aTag) {
      Dm->NotifyChange(aTag);
      Calc->NotifyChange(aTag);
    });
    TColumnParameterReport& settings = Dm->Report();
    settings.FShowMounting = settings.FShowFinal = settings.FShowFire = true;
    settings.FShowMountingType = settings.FShowFinalType = settings.FShowFireType = TShowLoadCaseType::All;
    Dm->AddParameterChange(1000);
    Report = std::make_unique<TColumnReport>(*Dm);
    Report->Texts().SetLookup(LanguageLookup("en-GB"));
    FixReportFooter(*Report);
    Report->SetCommonFolder(fs::path(KORVANT_SAMPLE_DB).parent_path().string());
  }
  ~TReportUserPath() { Dm->SetOnParameterChange(nullptr); }

  TLoadList& FinalLoads() { return Dm->CurrentPosition()->FLoad.FValuesFinal; }
  // Prints, checks the PDF's structure, writes it with its pages as PNG under aName and
  // returns the text of every page.
  std::vector<std::string> Print(const std::string& aName) {
    Pdf = Report->Print();
    RunPdfTool("qpdf", {"--check", "{pdf}"}, Pdf);
    EXPECT_TRUE(SavePdfPages(Pdf, QString::fromStdString("user-path-" + aName)));
    std::vector<std::string> pages;
    for (int page = 1, count = PdfPageCount(Pdf); page <= count; ++page) pages.push_back(PdfPageText(Pdf, page));
    return pages;
  }

  designtest::TLanguageScope Language{UserPathEnglishSource()};
  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TColumnCalc> Calc;
  std::unique_ptr<TColumnReport> Report;
  QByteArray Pdf;
};

std::string JoinedPages(const std::vector<std::string>& aPages) {
  std::string text;
  for (const std::string& page : aPages) text += page;
  return text;
}

// The page (from 0) of the first occurrence of aNeedle at or after page aFrom; -1 when none.
int PageFrom(const std::vector<std::string>& aPages, const std::string& aNeedle, int aFrom) {
  for (int i = std::max(aFrom, 0); i < static_cast<int>(aPages.size()); ++i)
    if (aPages[i].find(aNeedle) != std::string::npos) return i;
  return -1;
}

// aNeedles appear in this order in the text from aFrom on; returns the position after the last.
std::size_t ExpectInOrder(const std::string& aText, const std::vector<std::string>& aNeedles, std::size_t aFrom = 0) {
  std::size_t at = aFrom;
  for (const std::string& needle : aNeedles) {
    const std::size_t found = aText.find(needle, at);
    if (found == std::string::npos) {
      ADD_FAILURE() << "missing, or out of order: \"" << needle << "\"";
      return at;
    }
    at = found + needle.size();
  }
  return at;
}

// A line of the text holding all of aParts in this order, separated by blanks only.
bool HasRow(const std::string& aText, const std::vector<std::string>& aParts) {
  std::string pattern;
  for (const std::string& part : aParts) {
    if (!pattern.empty()) pattern += " +";
    pattern += std::regex_replace(part, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  }
  return std::regex_search(aText, std::regex(pattern));
}

// No number was written as NaN or infinity by the C library.
void ExpectOnlyNumbers(const std::string& aText) {
  std::smatch match;
  EXPECT_FALSE(std::regex_search(aText, match, std::regex(R"((^|[^A-Za-z])(nan|NaN|NAN|inf|Inf|INF)([^A-Za-z]|$))")))
      << match.str();
}

// The load name as pdftotext reads it: the "_" of its subscripts is gone.
std::string ReadName(std::string aName) {
  std::erase(aName, '_');
  return aName;
}

// The headings of one shown load case, in order, by limit state.
std::vector<std::string> MountingChapters(int aNumber, const std::string& aName, bool aAnchorage) {
  std::vector<std::string> chapters = {"Load case " + std::to_string(aNumber) + " " + ReadName(aName),
                                       "Internal forces", "Steel failure", "Resulting normal force",
                                       "Shear resistance by friction", "Interaction proof according to TR 068"};
  if (aAnchorage) chapters.push_back("Proofs of the anchorage to EN 1992-4");
  return chapters;
}

std::vector<std::string> FinalChapters(int aNumber, const std::string& aName) {
  return {"Load case " + std::to_string(aNumber) + " " + ReadName(aName),
          "Internal forces",
          "Reinforced-concrete bending design of the joint",
          "Utilisation of the cross-section",
          "Strain plane",
          "Concrete (C30/37)",
          "Shear transfer",
          "Anchor",
          "Bolt no."};
}

// Every shown load case of a state starts its own page, in list order, with its chapters.
template <class TList>
void ExpectStateChapters(const std::vector<std::string>& aPages, const std::string& aHeading, const TList& aCases,
                         const std::function<std::vector<std::string>(int, const std::string&)>& aChapters) {
  SCOPED_TRACE(aHeading);
  int page = PageFrom(aPages, aHeading, 0);
  ASSERT_GE(page, 0);
  const std::string text = JoinedPages(aPages);
  std::size_t at = text.find(aHeading);
  for (std::size_t i = 0; i < aCases.size(); ++i) {
    const std::string heading = "Load case " + std::to_string(i + 1) + " " + ReadName(aCases[i]->Loads.FName);
    const int next = PageFrom(aPages, heading, page + (i == 0 ? 0 : 1));
    EXPECT_GE(next, page + (i == 0 ? 0 : 1)) << heading;
    page = next;
    at = ExpectInOrder(text, aChapters(static_cast<int>(i) + 1, aCases[i]->Loads.FName), at);
  }
}

// ---- headed studs ----

TEST(ColumnReportUserPath, HeadedStuds) {
  TReportUserPath run("column_headed_studs.kvl");
  const TColumnCalcResultItem* item = run.Dm->CurrentColumnResult();
  ASSERT_NE(item, nullptr);

  // As opened, the final uplift (N = 80 kN, V_y = 10 kN, M_x = 5 kNm) lifts the whole joint:
  // no concrete is compressed, friction takes none of the shear, the proof stands at +∞ and the
  // report stops after the wind chapter with the notice on page 1.
  {
    const std::vector<std::string> pages = run.Print("headed-studs-as-opened");
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find(cUserPathNotice), std::string::npos) << pages[0];
    const std::string text = JoinedPages(pages);
    EXPECT_EQ(text.find("Load case"), std::string::npos);
    EXPECT_EQ(text.find("Overview of the design"), std::string::npos);
    // Wind, WZ2 inland, reduction 0.5: q_b = 0.5 · 1.25 · 25² / 1000 = 0.390625 kN/m²;
    // V_xk = V_yk = 0.556136 kN, M_yk = |M_xk| = 0.556136 · 1.55 = 0.862011 kNm.
    ExpectInOrder(text, {"Calculation of wind loads in the mounting state", "WZ 2", "= 0.39 kN/m²", "0.50 * q (NA.B.5)",
                         "= 15.00", "= 0.86 kNm", "= 0.56 kN", "= 0.86 kNm", "= 0.56 kN"});
    ExpectOnlyNumbers(text);
  }

  // The engineer takes the horizontal force out of the uplift case on the load page.
  run.FinalLoads()[1]->FForceY = TForceRecord(0, TForceUnit::fu_kN);
  run.Dm->AddParameterChange(cUserPathLoadTag);
  item = run.Dm->CurrentColumnResult();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->ColumnResultListS1.size(), 11u);
  ASSERT_EQ(item->ColumnResultListS2.size(), 2u);
  ASSERT_EQ(item->ColumnResultListFire.size(), 1u);
  const std::vector<std::string> pages = run.Print("headed-studs");
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages[0].find(cUserPathNotice), std::string::npos) << pages[0];
  const std::string text = JoinedPages(pages);
  ExpectOnlyNumbers(text);
  // The English report names its sources in English: no German abbreviation, figure, annex or
  // symbol is left (wind: "Fig. 7.36"; head-stud table: the row's resistance; parts list: the lap;
  // installation: the projection).
  for (const char* german : {"bzw.", "Bild", "Anhang", "Reihe", "Ü =", "ü ["})
    EXPECT_EQ(text.find(german), std::string::npos) << german;
  ExpectInOrder(text, {"(NA.A) or", "(Fig. 7.36)", "(Fig. 7.23)"});
  EXPECT_NE(text.find("Lap = "), std::string::npos);

  ExpectInOrder(text, {"Calculation of wind loads", "Overview of the design, mounting state",
                       "Overview of the design, final state", "Overview of the design, fire",
                       "Single proofs Mounting state", "Single proofs Final state", "Single proofs Fire (Joint)",
                       "Supplementary reinforcement of the column shoes:", "Overlap length req."});
  // The self-weight cases carry no tension, shear or combined anchorage proof above 0: no table.
  ExpectStateChapters(pages, "Single proofs Mounting state", item->ColumnResultListS1,
                      [](int aNumber, const std::string& aName) { return MountingChapters(aNumber, aName, aNumber > 2); });
  ExpectStateChapters(pages, "Single proofs Final state", item->ColumnResultListS2, FinalChapters);
  ExpectStateChapters(pages, "Single proofs Fire (Joint)", item->ColumnResultListFire,
                      [](int aNumber, const std::string& aName) {
                        return std::vector<std::string>{"Load case " + std::to_string(aNumber) + " " + aName,
                                                        "Internal forces",
                                                        "Reinforced-concrete bending design of the joint in fire",
                                                        "Strain plane", "Shear transfer", "Anchor", "Bolt no."};
                      });

  // The crane case (N = −50 kN, M_y = 10 kNm, bolts alone): −12.5 ∓ 10 · 0.13 / (4 · 0.13²)
  // = −31.7308 kN at x = +0.13 m; σ = 4 · 31730.8 / (π · 20.319²) = 97.855 N/mm², 97.855 /
  // 374.95 = 26.098 %: the bolt table's "%.1f" cell 26.1, the overview's "%.2f" 26.10.
  EXPECT_TRUE(HasRow(text, {"2", "-31.73", "0", "Yes", "97.86", "374.95", "26.1"})) << text;
  EXPECT_TRUE(HasRow(text, {"M11", "Mounting crane", "26.10", "Bending design of the joint"}));
  EXPECT_NE(text.find("= 97.86 N/mm²"), std::string::npos);  // σ of the decisive bolt, TR 068 line

  // The uplift's cone, all bolts in tension (10.3846 and 29.6154 kN): h'_ef = 346.667 mm,
  // N⁰_Rk,c = 8.9 · √25 · 346.667^1.5 = 287.229 kN, A_c,N = 1300² mm² = 16900 cm² (shown in mm²,
  // the display unit), A⁰_c,N = 1040² = 10816 cm², ψ_ec,N = 0.892704, N_Rk,c = 400.641 kN,
  // N_Rd,c = 267.094 kN; 80 / 267.094 = 29.952 %.
  EXPECT_TRUE(HasRow(text, {"Concrete cone failure tension", "80", "267.09", "29.95 %", "OK"})) << text;
  ExpectInOrder(text, {"Load case 2 Final uplift", "NgEd = 80 kN", "NRk,c = 400.64 kN", "N0Rk,c = 287.23 kN",
                       "Ac,N = 1690000 mm²", "A0c,N = 1081600 mm²", "ψs,N = 1.00", "ψec,N = 0.89", "NRdc = 267.09 kN"});
  EXPECT_TRUE(HasRow(text, {"2", "Final uplift", "22.38", "Bending design of the joint", "29.95"}));
  // The base's 8 closed stirrups Ø10 around the studs: 8 legs · π/4 · 10² = 628.32 mm² per
  // series; a leg bonds π · 10 · 2.693212 / 1000 / 0.7 = 0.120871 kN per mm, so the inner series
  // over its shorter 255 mm gives 255 · 0.120871 · 8 = 246.58 kN, below 628.32 · 435 N = 273.3 kN.
  ExpectInOrder(text, {"Supplementary reinforcement of the foundation anchors", "8Ø10", "Stirrup series"});
  EXPECT_TRUE(HasRow(text, {"1", "628.32", "325", "255", "246.58"})) << text;
  // Fire: the joint's extreme fibre at +0.54567 per mille, σ / f_cd = 18.7598 %. The joint
  // concrete is the fire case's concrete proof, so the overview shows it beside the bolts.
  EXPECT_NE(text.find("εc,max                            = 0.55 mm/m"), std::string::npos);
  EXPECT_TRUE(HasRow(text, {"1", "Fire", "17.56", "Bending design of the joint", "18.76", "Bending design of the joint"}))
      << text;
  // The bar's strength in fire: μ_fi (R90) = 1.00 of the lower of the shoe's 138.7 kN and the
  // bolt's N_Rk,s = 1.5 · 132.357 = 198.54 kN, over A_s = 353 mm²: 138700 / 353 = 392.92 N/mm².
  ExpectInOrder(text, {"Reinforced-concrete bending design of the joint in fire", "σs,max,fi",
                       "= μfi * min(NR,shoe ; NRk,s ) / As", "= 392.9 N/mm2"});
  // The crane case's interaction: with the base stirrups taking the cone's part, β_N is the
  // pull-out's 6.73 / 265.57 = 2.534 %; no shear, so β_NV = (2.534 + 0) / 1.2 = 2.112 %.
  EXPECT_TRUE(HasRow(text, {"Pull-out failure", "6.73", "265.57", "2.53 %", "OK"})) << text;
  EXPECT_TRUE(HasRow(text, {"Combined tension and shear", "2.11 %", "OK"})) << text;
  EXPECT_TRUE(HasRow(text, {"βN = 2.53 %", "βV = 0.00 %", "βNV = 2.11 %"})) << text;

  // A raised final load, entered on the load page, reaches the final chapter of the next print.
  const auto finalChapter = [](const std::string& aText) {
    const std::size_t from = aText.find("Single proofs Final state");
    return aText.substr(from, aText.find("Single proofs Fire") - from);
  };
  const std::string before = finalChapter(text);
  run.FinalLoads()[0]->FForceZ = TForceRecord(-900, TForceUnit::fu_kN);
  run.Dm->AddParameterChange(cUserPathLoadTag);
  const std::string raised = JoinedPages(run.Print("headed-studs-raised"));
  const std::string after = finalChapter(raised);
  EXPECT_NE(after, before);
  EXPECT_TRUE(HasRow(after, {"-900", "0", "40", "15", "0"})) << after;
  EXPECT_EQ(after.find("Nu                                = -2127.54 kN"), std::string::npos);
  EXPECT_NE(before.find("Nu                                = -2127.54 kN"), std::string::npos);
  // The uplift case did not change.
  EXPECT_NE(after.find("NRdc = 267.09 kN"), std::string::npos);
  ExpectOnlyNumbers(raised);
}

TEST(ColumnReportUserPath, HeadedStudsInGerman) {
  TReportUserPath run("column_headed_studs.kvl");
  run.FinalLoads()[1]->FForceY = TForceRecord(0, TForceUnit::fu_kN);
  run.Dm->AddParameterChange(cUserPathLoadTag);
  run.Report->Texts().SetLookup(LanguageLookup("de-DE"));
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = ',';
  settings.ThousandSeparator = '.';
  TFormatSettingsScope german(settings);
  const std::string text = JoinedPages(run.Print("headed-studs-german"));
  EXPECT_EQ(text.find(cUserPathNotice), std::string::npos);
  // The same hand values with the German separator; no number keeps a point.
  EXPECT_TRUE(HasRow(text, {"2", "-31,73", "0", "Ja", "97,86", "374,95", "26,1"})) << text;
  EXPECT_TRUE(HasRow(text, {"80", "267,09", "29,95 %"})) << text;
  EXPECT_NE(text.find("267,09 kN"), std::string::npos);
  EXPECT_EQ(text.find("267.09"), std::string::npos);
  EXPECT_EQ(text.find("97.86"), std::string::npos);
  EXPECT_EQ(text.find("0.39 kN/m²"), std::string::npos);
  EXPECT_NE(text.find("0,39 kN/m²"), std::string::npos);
  ExpectOnlyNumbers(text);
}

// ---- anchor bars ("TRM/A2") lapping in the base ----

TEST(ColumnReportUserPath, AnchorBarsLapInTheColumn) {
  TReportUserPath run("column_anchor_bars.kvl");
  const TColumnCalcResultItem* item = run.Dm->CurrentColumnResult();
  ASSERT_NE(item, nullptr);
  const std::vector<std::string> pages = run.Print("anchor-bars");
  ASSERT_FALSE(pages.empty());
  // No wind; the uplift (N = 100 kN, M_y = 5 kNm) has no shear, so its lifted joint needs no
  // friction and the report is complete.
  EXPECT_EQ(pages[0].find(cUserPathNotice), std::string::npos) << pages[0];
  const std::string text = JoinedPages(pages);
  ExpectOnlyNumbers(text);
  EXPECT_EQ(text.find("Calculation of wind loads"), std::string::npos);
  ExpectStateChapters(pages, "Single proofs Mounting state", item->ColumnResultListS1,
                      [](int aNumber, const std::string& aName) { return MountingChapters(aNumber, aName, false); });
  ExpectStateChapters(pages, "Single proofs Final state", item->ColumnResultListS2, FinalChapters);

  // Uplift bolts 25 ± 5 · 0.13 / 0.0676 = 34.6154 and 15.3846 kN; 34.6154 / 132.357 = 26.153 %.
  EXPECT_TRUE(HasRow(text, {"34.62", "132.36", "26.2"})) << text;
  EXPECT_TRUE(HasRow(text, {"2", "Final uplift", "26.15", "Bending design of the joint"}));

  // The column lap of the uplift's 34.6154 kN bolt: the 20 mm corner bar in C30/37 needs more
  // than the shoe's 16 mm bar and governs. σ_sd = 34615.4 / 314.159 = 110.18 N/mm², f_bd =
  // 2.25 · 1.351685 = 3.041291; α5 = 1, α6 = 2.0: 2.0 · 20/4 · 110.18 / 3.041291 = 362.3 mm;
  // l_b,rqd at f_yd = 5 · 434.8451 / 3.041291 = 714.92 mm, l_0,min = 0.3 · 2.0 · 714.92 =
  // 428.94 mm. Lengths print as display strings in mm without decimals.
  ExpectInOrder(text, {"Supplementary reinforcement of the column shoes:", "KORVANT CS 24:", "2 x Ø16",
                       "= 1.00 * 2.00 * (20 mm / 4) *", "(110.18 N/mm² / 3.04 N/mm²)", "= 362 mm",
                       "≥ 0.3 * 2.00 * 715 mm", "≥ 15 * 20 mm", "≥ 200 mm", "= 429 mm", "= 429 mm",
                       "Overlap length req.       = 429 mm", "Overlap length sel.      = 800 mm"});
  // The base lap of the anchor bars, two 16 mm bars per bolt in C25/30: f_bd = 2.25 · 1.196983
  // = 2.693212; l_b,rqd at f_yd = 16/4 · 434.8451 / 2.693212 = 645.84 mm; the minimum governs in
  // every case, 0.3 · 2.0 · 645.84 = 387.50 mm.
  ExpectInOrder(text, {"Overlap length of the foundation anchor", "Concrete strength", "C25/30", "Ø16",
                       "≥ 0.3 * 2.00 * 646 mm", "≥ 15 * 16 mm", "≥ 200 mm", "= 388 mm", "= 388 mm",
                       "Length of the foundation anchor = 388 mm"});
}

// ---- the bonded rod: its bond and cone are proven, no anchor-bar lap ----

// The sample's M24 bonded rods carry the uplift by bond; the report prints the design with its
// overviews and the concrete proofs of the rods' tension (hand values in the design's end-to-end
// test: bond 34.615 / 102.825 kN = 33.66 %, cone 100 / 166.17 kN = 60.18 %), and no lap of anchor
// bars that the rod does not have.
TEST(ColumnReportUserPath, BondedRodReportsItsBond) {
  TReportUserPath run("column_bonded_rod.kvl");
  const TColumnCalcResultItem* item = run.Dm->CurrentColumnResult();
  ASSERT_NE(item, nullptr);
  ASSERT_FALSE(item->LocalPlausibilities.HasErrorOrHigher());
  const std::vector<std::string> pages = run.Print("bonded-rod");
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages[0].find(cUserPathNotice), std::string::npos) << pages[0];
  const std::string text = JoinedPages(pages);
  EXPECT_NE(text.find("Bonded rod"), std::string::npos);
  EXPECT_NE(text.find("Overview of the design"), std::string::npos);
  EXPECT_NE(text.find("Pull-out failure"), std::string::npos);
  EXPECT_NE(text.find("33.66"), std::string::npos);
  EXPECT_NE(text.find("60.18"), std::string::npos);
  EXPECT_EQ(text.find("Overlap length of the foundation anchor"), std::string::npos);
  ExpectOnlyNumbers(text);
}

// ---- designs that stop or go on for the true reason, as the report prints them ----

// A circular column on two shoes under about -933 kN: no bolt pulls, the anchors take the joint's
// forces and the report prints the design with its overviews, without a tension message.
TEST(ColumnReportUserPath, CompressedJointOnTwoShoesReports) {
  TReportUserPath run("circle-two-shoes-compressed.kvl");
  const TColumnCalcResultItem* item = run.Dm->CurrentColumnResult();
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->LocalPlausibilities.HasErrorOrHigher());
  const std::string text = JoinedPages(run.Print("two-shoes-compressed"));
  EXPECT_EQ(text.find(cUserPathNotice), std::string::npos);
  EXPECT_NE(text.find("Overview of the design"), std::string::npos);
  EXPECT_EQ(text.find("tension forces of the anchors cannot be calculated"), std::string::npos);
  ExpectOnlyNumbers(text);
}

// Eight shoes at 165 mm, below the geometric minimum of 180 mm: an error of the run, so page 1
// says the report proves nothing (the message itself stands in the program's Messages panel).
TEST(ColumnReportUserPath, ShoeSpacingErrorMarksTheReportUnproven) {
  TReportUserPath run("shoe-spacing-geometric.kvl");
  const std::vector<std::string> pages = run.Print("shoe-spacing");
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages[0].find(cUserPathNotice), std::string::npos) << pages[0];
  ExpectOnlyNumbers(JoinedPages(pages));
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

// The picture in the last column of the parts list's row whose name starts with aRow, below a
// container (subreports and table cells included); null when there is none.
QImage PartsListPictureOf(const TReportContainer& aContainer, const std::string& aRow) {
  for (std::size_t i = 0; i < aContainer.ObjectCount(); ++i) {
    const TReportComponent* c = aContainer.Objects(i);
    QImage found;
    if (const auto* grid = dynamic_cast<const TReportTableGrid*>(c); grid != nullptr && grid->ColCount() == 5) {
      for (std::size_t r = 0; r < grid->RowCount() && found.isNull(); ++r) {
        const TReportTableCell& name = grid->Rows(r).Cells(0);
        bool named = false;
        for (std::size_t k = 0; k < name.ObjectCount(); ++k)
          if (const auto* memo = dynamic_cast<const TReportMemo*>(name.Objects(k)))
            named = named || memo->Lines.rfind(aRow, 0) == 0;
        const TReportTableCell& picture = grid->Rows(r).Cells(4);
        for (std::size_t k = 0; named && k < picture.ObjectCount(); ++k)
          if (const auto* image = dynamic_cast<const TReportImage*>(picture.Objects(k)))
            if (const auto* raster = std::get_if<QImage>(&image->Picture)) found = *raster;
      }
    } else if (const auto* sub = dynamic_cast<const TReportSubReport*>(c)) {
      found = PartsListPictureOf(sub->DetailBand(), aRow);
    } else if (const auto* region = dynamic_cast<const TReportContainer*>(c)) {
      found = PartsListPictureOf(*region, aRow);
    }
    if (!found.isNull()) return found;
  }
  return {};
}

// The parts list shows the foundation anchor's picture from the sample catalogue: the family's
// installation picture, which the build draws from the family's product model (240 × 240 px, the
// model zoomed to fill it) in place of the SQL's 8 × 8 stand-in, which the cell stretched into a
// black square. The anchor stands on its axis
// through the middle of the picture: the middle shows the models' colour (index 152, a blue
// with no red), the corner the light backdrop.
TEST(ColumnReportUserPath, PartsListShowsTheProductPictures) {
  for (const char* project : {"column_headed_studs.kvl", "column_anchor_bars.kvl"}) {
    SCOPED_TRACE(project);
    TReportUserPath path(project);
    path.Print(std::string("parts-") + project);
    const QImage picture = PartsListPictureOf(path.Report->DataModule().Report().Detail(), "Foundation anchor");
    ASSERT_FALSE(picture.isNull());
    picture.save(QString(KORVANT_TEST_OUTPUT) + "/report_column/parts-anchor-" + project + ".png");
    // The report trims the picture's white rows at the top (the backdrop is white up there).
    ASSERT_EQ(picture.width(), 240);
    ASSERT_GT(picture.height(), 220);
    const QRgb middle = picture.pixel(120, picture.height() / 2);
    EXPECT_LT(qRed(middle), 90) << std::hex << middle;
    EXPECT_GT(qBlue(middle), qRed(middle) + 50) << std::hex << middle;
    EXPECT_GT(qRed(picture.pixel(3, 3)), 200) << std::hex << picture.pixel(3, 3);
  }
}

}  // namespace
}  // namespace korvant
