// The user's path: the data module opens a sample project on the sample catalogue, the column
// calculation runs, the report prints with its pictures; a changed final load goes through the
// data module's queue, the calculation runs again and the next print shows the new forces.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <sstream>
#include <vector>

#include "ReportColumnTestSupport.h"
#include "core/FormatSettings.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/ColumnParameterReport.h"
#include "report/column/ColumnReport.h"
#include "report/column/ColumnReportGraphics.h"

namespace korvant {
namespace {

// The PDF passes qpdf's structure check.
bool QpdfChecks(const QByteArray& aPdf, std::string& aOutput) {
  QTemporaryDir dir;
  QFile file(dir.filePath("report.pdf"));
  if (!file.open(QIODevice::WriteOnly) || file.write(aPdf) != aPdf.size()) return false;
  file.close();
  QProcess qpdf;
  qpdf.start("qpdf", {"--check", file.fileName()});
  qpdf.waitForFinished(60000);
  aOutput = qpdf.readAllStandardOutput().toStdString() + qpdf.readAllStandardError().toStdString();
  return qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

// The text of the whole PDF with every run of white space one blank.
std::string PlainText(const QByteArray& aPdf) {
  const std::string text = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, aPdf);
  std::string plain;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
    if (!blank)
      plain += c;
    else if (!plain.empty() && plain.back() != ' ')
      plain += ' ';
  }
  return plain;
}

// The pictures on each page (from 1) that are larger than the 265 × 36 logo (pdfimages -list).
std::map<int, int> PdfPicturesPerPage(const QByteArray& aPdf) {
  const std::string list = RunPdfTool("pdfimages", {"-list", "{pdf}"}, aPdf);
  std::map<int, int> pictures;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream row(line);
    int page = 0, width = 0;
    std::string num, type;
    if (row >> page >> num >> type >> width && type == "image" && width > 265) ++pictures[page];
  }
  return pictures;
}

// The pages (from 1) whose text holds aNeedle.
std::vector<int> PagesWith(const QByteArray& aPdf, const std::string& aNeedle) {
  std::vector<int> pages;
  for (int page = 1, count = PdfPageCount(aPdf); page <= count; ++page)
    if (PdfPageText(aPdf, page).find(aNeedle) != std::string::npos) pages.push_back(page);
  return pages;
}

// The README's sample on the sample catalogue with the column calculation behind the data
// module's queue, wired as the main window's handler: the data module first, then the calculation.
struct TCalculatedSample {
  TCalculatedSample()
      : Dm({std::string(KORVANT_DESIGN_DATA) + "/column_headed_studs.kvl"}, KORVANT_SAMPLE_DB), Calc(Dm) {
    Dm.SetOnParameterChange([this](std::int32_t aTag) {
      Dm.NotifyChange(aTag);
      Calc.NotifyChange(aTag);
    });
  }
  Tdm Dm;
  TColumnCalc Calc;
};

TEST(ColumnReportUsersPath, OpenCalculatePrintChangeTheLoadAndPrintAgain) {
  RequireGuiApplication();
  TCalculatedSample sample;
  Tdm& dm = sample.Dm;
  ASSERT_NE(dm.CurrentPosition(), nullptr) << dm.StartupMessage();
  dm.AddParameterChange(1000);
  ASSERT_NE(dm.CurrentColumnResult(), nullptr);
  // Every final load case in the report, so that each shows its internal forces.
  dm.Report().FShowFinalType = TShowLoadCaseType::All;

  TColumnReportGraphics pictures(dm);
  TColumnReport report(dm);
  report.Texts().SetLookup(LanguageLookup("en-GB"));
  report.LoadResStrings();
  FixReportFooter(report);
  report.SetPictures(&pictures);

  // The sample's uplift of 80 kN leaves the shear design of the joint unproved: the report says
  // so on page 1 and ends after the system data, with no load case and no sketch.
  const QByteArray first = report.Print();
  ASSERT_TRUE(first.startsWith("%PDF-"));
  std::string check;
  EXPECT_TRUE(QpdfChecks(first, check)) << check;
  EXPECT_TRUE(SavePdfPages(first, "users-path-first"));
  const std::string before = PlainText(first);
  EXPECT_NE(before.find("This report does not prove the connection"), std::string::npos) << before;
  EXPECT_EQ(before.find("Internal forces"), std::string::npos);
  EXPECT_TRUE(PagesWith(first, "Single proofs").empty());

  // The engineer turns the uplift into 80 kN of compression; the change goes through the data
  // module's queue, which runs the calculation again.
  dm.CurrentPosition()->FLoad.FValuesFinal[1]->FForceZ.SetValueAndUnit(-80, TForceUnit::fu_kN);
  dm.AddParameterChange(3005);
  const QByteArray second = report.Print();
  EXPECT_TRUE(QpdfChecks(second, check)) << check;
  EXPECT_TRUE(SavePdfPages(second, "users-path-second"));
  const std::string after = PlainText(second);
  EXPECT_EQ(after.find("This report does not prove the connection"), std::string::npos) << after;
  // The final cases are the design loads as typed (N, M_x, M_y, V_x, V_y): the overview row and
  // the internal forces below each heading.
  EXPECT_NE(after.find("2 Final uplift -80 5 0 0 10"), std::string::npos) << after;
  EXPECT_NE(after.find("Load case 2 Final uplift Internal forces N [kN] Mx [kNm] My [kNm] Vx [kN] Vy [kN] -80 5 0 0 10"),
            std::string::npos)
      << after;
  EXPECT_NE(after.find("Load case 1 Final compression Internal forces N [kN] Mx [kNm] My [kNm] Vx [kN] Vy [kN] "
                       "-600 0 40 15 0"),
            std::string::npos)
      << after;
  // The mounting state's decisive case is the self-weight with 1.5 times the wind along x:
  // G_k = -25 kN/m³ · 0.4 m · 0.4 m · 3.0 m = -12 kN; M_y = 1.5 · 0.862 = 1.29 kNm, V_x = 1.5 · 0.556.
  EXPECT_NE(after.find("Internal forces N [kN] Mx [kNm] My [kNm] Vx [kN] Vy [kN] -12 0 1.29 0.83 0"), std::string::npos)
      << after;
  // The two sketches stand in the image table of each of the three limit states (a chapter
  // that follows on the same page may add its own).
  const std::vector<int> states = PagesWith(second, "Single proofs");
  EXPECT_EQ(states.size(), 3u);
  const std::map<int, int> perPage = PdfPicturesPerPage(second);
  for (int page : states) EXPECT_GE(perPage.count(page) ? perPage.at(page) : 0, 2) << page;
}

// The engineer calculates in English and switches the program to German: the load cases the
// calculation made for the mounting state (self-weight and wind, "1.00 * G_k + 1.50 * Q_xk")
// print with the German decimal comma, as every other number of the German report, without a
// new calculation.
TEST(ColumnReportUsersPath, TheCalculationsLoadCaseNamesFollowTheReportsNumbers) {
  RequireGuiApplication();
  TFormatSettingsScope english(TFormatSettings::English());
  TCalculatedSample sample;
  Tdm& dm = sample.Dm;
  ASSERT_NE(dm.CurrentPosition(), nullptr) << dm.StartupMessage();
  // 80 kN of compression in place of the sample's uplift, so that the report proves the cases.
  dm.CurrentPosition()->FLoad.FValuesFinal[1]->FForceZ.SetValueAndUnit(-80, TForceUnit::fu_kN);
  dm.AddParameterChange(1000);
  ASSERT_NE(dm.CurrentColumnResult(), nullptr);
  dm.Report().FShowMountingType = TShowLoadCaseType::All;

  TColumnReportGraphics pictures(dm);
  TColumnReport report(dm);
  FixReportFooter(report);
  report.SetPictures(&pictures);
  report.Texts().SetLookup(LanguageLookup("en-GB"));
  report.LoadResStrings();
  const std::string inEnglish = PlainText(report.Print());
  EXPECT_NE(inEnglish.find("1.35 * G"), std::string::npos);

  TFormatSettingsScope german(TFormatSettings::German());
  report.Texts().SetLookup(LanguageLookup("de-DE"));
  report.LoadResStrings();
  const QByteArray pdf = report.Print();
  EXPECT_TRUE(SavePdfPages(pdf, "users-path-german"));
  const std::string inGerman = PlainText(pdf);
  for (const char* name : {"1,00 * G", "1,35 * G", "1,50 * Q"}) EXPECT_NE(inGerman.find(name), std::string::npos) << name;
  for (const char* name : {"1.00 * G", "1.35 * G", "1.50 * Q"}) {
    const std::size_t at = inGerman.find(name);
    EXPECT_EQ(at, std::string::npos) << name << " in: …" << inGerman.substr(at == std::string::npos ? 0 : at - std::min<std::size_t>(at, 80), 160);
  }
}

}  // namespace
}  // namespace korvant
