// The report frame: title page, header from page 2 on, footer on every page, the outline, the
// page-1 notice, hostile page patterns, numbers that cannot be shown, and a failing build.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <regex>
#include <stdexcept>

#include "ReportColumnTestSupport.h"
#include "tests/report_graphic/GoldenImage.h"

namespace korvant {
namespace {

class TFrameTestReport : public TKorvantReport {
 public:
  TFrameTestReport() {
    FProject.FName = "Hall North";
    FProject.FNumber = "K-2026-17";
    FProject.FRemarks = "Precast hall";
    FProject.FClient.FCompany = "Client Ltd";
    FProject.FContractor.FCompany = "Precast Works";
    FPosition.FName = "Column C1";
    FPosition.FCount = 3;
  }
  TKorvantParameterProject FProject;
  TKorvantParameterPosition FPosition;
  std::function<void(TFrameTestReport&)> FBody;

 protected:
  const TKorvantParameterProject& Project() const override { return FProject; }
  const TKorvantParameterPosition* CurrentPosition() const override { return &FPosition; }
  void CreateContent() override {
    TKorvantReport::CreateContent();
    AddProjectBlock("KORVANT Plinthos", Res("TResColumn.ColumnCount"));
    NewPage();
    AddHeading1("Parts list", 5000);
    TReportTableGrid* grid = AddPartsListTable(0);
    AddPartsListRow(*grid, "Column shoe", "", "M24", "KS-24", 2);
    AddPartsListRow(*grid, "Grout", "", "", "", 0);
    NewPage();
    AddHeading1("System data", 5000);
    AddLabelValue("b_x:", "400 mm", true, 0, TFontStyles{}, 0, 40);
    AddFormulaRow("l_0 ", "=", "0.6 * l", "=", "3.60 m");
    NewPage();
    AddHeading1("Installation", 5000);
    AddContactBlock();
    if (FBody) FBody(*this);
  }
};

// "NaN", "nan" or "inf" standing as a number (not inside a word such as "information").
const std::regex& NonNumber() {
  static const std::regex pattern(R"((^|[^A-Za-z])(NaN|nan|inf)([^A-Za-z]|$))");
  return pattern;
}

class KorvantReport : public ::testing::Test {
 protected:
  void SetUp() override { RequireGuiApplication(); }
};

void PrepareReport(TFrameTestReport& aReport, std::map<std::string, std::string> aOverrides = {}) {
  aReport.Texts().SetLookup(LanguageLookup("en-GB", std::move(aOverrides)));
  aReport.LoadResStrings();
  FixReportFooter(aReport);
}

TEST_F(KorvantReport, TitlePageHeaderFooterAndOutline) {
  TFrameTestReport report;
  PrepareReport(report);
  const QByteArray pdf = report.Print();
  ASSERT_FALSE(pdf.isEmpty());
  const int pages = PdfPageCount(pdf);
  ASSERT_EQ(pages, 4);

  const std::string first = PdfPageText(pdf, 1);
  EXPECT_NE(first.find("Design KORVANT Plinthos"), std::string::npos) << first;
  EXPECT_NE(first.find("Client Ltd"), std::string::npos);
  EXPECT_NE(first.find("Number of columns:"), std::string::npos);
  EXPECT_NE(first.find("K-2026-17"), std::string::npos);
  EXPECT_NE(first.find("Reviewed and verified:"), std::string::npos);
  // Page 1 has no header band: the project caption appears only in the content box.
  EXPECT_EQ(first.find("Construction project:  Hall North"), std::string::npos);
  EXPECT_EQ(first.find("failed"), std::string::npos) << "a complete report carries no notice";

  for (int page = 1; page <= pages; ++page) {
    const std::string text = PdfPageText(pdf, page);
    SCOPED_TRACE(page);
    EXPECT_NE(text.find("12/17/2026"), std::string::npos) << text;
    EXPECT_NE(text.find("KORVANT Plinthos Version 1.2.3.4"), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(page) + " of 4"), std::string::npos);
    if (page > 1) {
      EXPECT_NE(text.find("Hall North"), std::string::npos);
      EXPECT_NE(text.find("Column C1"), std::string::npos);
      EXPECT_NE(text.find("Precast Works"), std::string::npos);
    }
    EXPECT_FALSE(std::regex_search(text, NonNumber()));
  }
  // Three columns, a part needed twice per column: 6; a part with count 0: the optional text.
  const std::string parts = PdfPageText(pdf, 2);
  EXPECT_NE(parts.find("6"), std::string::npos);
  EXPECT_NE(parts.find("optional"), std::string::npos);
  EXPECT_NE(PdfPageText(pdf, 4).find("info@korvant.example"), std::string::npos);

  const std::string outline = RunPdfTool("qpdf", {"--json", "--json-key=outlines", "{pdf}"}, pdf);
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(outline.find("\"Page " + std::to_string(page) + "\""), std::string::npos) << outline;
  RunPdfTool("qpdf", {"--check", "{pdf}"}, pdf);
}

TEST_F(KorvantReport, RepeatedPrintsAreIdenticalAndHostilePageTextsFallBack) {
  // Each hostile translation takes other arguments than "Page %s of %s": the English footer.
  for (const char* hostile : {"%s", "%d of %d", "%n %s", "100 %", "%s %s %s"}) {
    SCOPED_TRACE(hostile);
    TFrameTestReport report;
    PrepareReport(report, {{"TResCommon.PageOf", hostile}});
    const QByteArray first = report.Print();
    const std::string firstText = RunPdfTool("pdftotext", {"{pdf}", "-"}, first);
    EXPECT_NE(firstText.find("Page 2 of 4"), std::string::npos);
    const QByteArray second = report.Print();
    EXPECT_EQ(PdfPageCount(second), PdfPageCount(first));
    EXPECT_EQ(RunPdfTool("pdftotext", {"{pdf}", "-"}, second), firstText);
  }
  // A sound German pattern is taken.
  TFrameTestReport report;
  PrepareReport(report, {{"TResCommon.PageOf", "Seite %s von %s"}});
  EXPECT_NE(PdfPageText(report.Print(), 3).find("Seite 3 von 4"), std::string::npos);
}

TEST_F(KorvantReport, NoticeForAnIncompleteCalculationAndNumbersThatCannotShow) {
  struct TCase {
    const char* name;
    std::function<void(TFrameTestReport&)> body;
    bool notice;
    const char* shows;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const TCase cases[] = {
      {"finite", [](TFrameTestReport& r) { r.AddTextLine("w = " + r.Numbers().Number(87.456, 2), 0, {}); }, false,
       "w = 87.46"},
      {"planted NaN", [nan](TFrameTestReport& r) { r.AddTextLine("w = " + r.Numbers().Number(nan, 2), 0, {}); },
       true, "w = —"},
      {"unlimited", [inf](TFrameTestReport& r) { r.AddTextLine("s = " + r.Numbers().Shortest(inf), 0, {}); }, false,
       "s = ∞"},
      {"failed calculation", [](TFrameTestReport& r) { r.SetCalculationIncomplete(); }, true, "Installation"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFrameTestReport report;
    PrepareReport(report);
    report.FBody = c.body;
    const QByteArray pdf = report.Print();
    const std::string all = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, pdf);
    // The PDF's text spacing is the renderer's: compare without blanks.
    std::string packed = all;
    std::erase(packed, ' ');
    std::string shows = c.shows;
    std::erase(shows, ' ');
    EXPECT_NE(packed.find(shows), std::string::npos) << all;
    const std::string first = PdfPageText(pdf, 1);
    EXPECT_EQ(first.find("This report does not prove the") != std::string::npos, c.notice) << first;
    EXPECT_FALSE(std::regex_search(all, NonNumber())) << all;
  }
}

TEST_F(KorvantReport, FailingBuildLeavesTheBufferEmptyAndReachesTheCaller) {
  TFrameTestReport report;
  PrepareReport(report);
  ASSERT_FALSE(report.Print().isEmpty());
  report.FBody = [](TFrameTestReport&) { throw std::out_of_range("index 9 of 3"); };
  EXPECT_THROW(report.Print(), std::out_of_range);
  EXPECT_TRUE(report.PDFStream().isEmpty());
  // The next sound build is whole again.
  report.FBody = nullptr;
  EXPECT_EQ(PdfPageCount(report.Print()), 4);
}

// Where the PDF's text layer puts a word on a page: its box in points from the top left.
QRectF WordBox(const QByteArray& aPdf, int aPage, const std::string& aWord) {
  const std::string boxes =
      RunPdfTool("pdftotext", {"-bbox", "-f", QString::number(aPage), "-l", QString::number(aPage), "{pdf}", "-"}, aPdf);
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">)re" + aWord +
                        "</word>");
  std::smatch m;
  if (!std::regex_search(boxes, m, word)) return {};
  const auto at = [&m](int i) { return QString::fromStdString(m[i].str()).toDouble(); };
  return QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4)));
}

// The pixels darker than mid-grey inside a box given in points, on a page drawn at 60 dpi.
int DarkPixels(const QImage& aPage, const QRectF& aPoints) {
  const double scale = 60.0 / 72.0;
  const QRect box = QRectF(aPoints.topLeft() * scale, aPoints.bottomRight() * scale).toAlignedRect() & aPage.rect();
  int dark = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (qGray(aPage.pixel(x, y)) < 128) ++dark;
  return dark;
}

// The pages drawn as pictures show their words where the PDF places them, and nothing in the
// page's left margin (the first 10 mm: the content starts further in).
TEST_F(KorvantReport, PagesAsPictures) {
  TFrameTestReport report;
  PrepareReport(report);
  report.FBody = [](TFrameTestReport& r) { r.SetCalculationIncomplete(); };
  const QByteArray pdf = report.Print();
  ASSERT_TRUE(SavePdfPages(pdf, "frame"));
  const QString folder = QString(KORVANT_TEST_OUTPUT) + "/report_column/frame-";
  struct Probe {
    int Page;
    const char* Word;
  };
  for (const Probe& p : {Probe{1, "KORVANT"}, Probe{1, "prove"}, Probe{2, "optional"}, Probe{3, "System"},
                         Probe{4, "Installation"}, Probe{4, "4"}}) {
    SCOPED_TRACE(std::to_string(p.Page) + " " + p.Word);
    const QImage page(folder + QString::number(p.Page) + ".png");
    ASSERT_EQ(page.size(), QSize(496, 702));  // A4 at 60 dpi
    const QRectF box = WordBox(pdf, p.Page, p.Word);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(DarkPixels(page, box), 3);
    EXPECT_EQ(DarkPixels(page, QRectF(0, 0, 28, 842)), 0);  // 10 mm = 28 pt
  }
  // The title page, with the notice, against its reference picture (drawn at 40 dpi: small).
  const QString reference = QString(KORVANT_TEST_OUTPUT) + "/report_column/frame-title-40dpi";
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "40", "-f", "1", "-l", "1", "-singlefile", "-png",
                                           QString(KORVANT_TEST_OUTPUT) + "/report_column/frame.pdf", reference}),
            0);
  EXPECT_TRUE(testsupport::MatchesGolden(QImage(reference + ".png"), KORVANT_REPORT_COLUMN_GOLDEN,
                                         std::string(KORVANT_TEST_OUTPUT) + "/report_column", "report-title-page"));
}

// The logo is the suite's mark (report/graphic/glyphs/KorvantMark.svg, 64 units square), centred
// in the header's logo box: the box starts 114.885 mm right of the 15 mm left margin, is 70.115 mm
// wide and 9.525 mm high at the 10 mm top margin; the mark, 9.525 mm square, starts at
// 15 + 114.885 + (70.115 - 9.525) / 2 = 160.18 mm. Probed on page 2 (the header's logo) and page 1
// (the body's, at the top of the first page) at 150 dpi: the column's blue #1f5fa8 left of the K
// (19.5, 30) and below it (32, 47), the base plate's #174a85 at (32, 55); left of the mark
// (-10, 30) the page is white.
TEST_F(KorvantReport, LogoIsTheSuitesMark) {
  TFrameTestReport report;
  PrepareReport(report);
  report.FBody = [](TFrameTestReport& r) { r.SetCalculationIncomplete(); };
  const QByteArray pdf = report.Print();
  ASSERT_TRUE(SavePdfPages(pdf, "logo"));
  const QString out = QString(KORVANT_TEST_OUTPUT) + "/report_column/logo-150dpi";
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "150", "-f", "1", "-l", "2", "-png",
                                           QString(KORVANT_TEST_OUTPUT) + "/report_column/logo.pdf", out}),
            0);
  constexpr double pixelsPerMm = 150 / 25.4, unit = 9.525 / 64;
  const auto pixelAt = [&](const QImage& aPage, double u, double v) {
    return aPage.pixel(static_cast<int>((160.18 + u * unit) * pixelsPerMm), static_cast<int>((10 + v * unit) * pixelsPerMm));
  };
  const auto near = [](QRgb aPixel, int r, int g, int b) {
    return std::abs(qRed(aPixel) - r) <= 12 && std::abs(qGreen(aPixel) - g) <= 12 && std::abs(qBlue(aPixel) - b) <= 12;
  };
  for (const char* page : {"-1.png", "-2.png"}) {
    SCOPED_TRACE(page);
    const QImage image(out + page);
    ASSERT_EQ(image.size(), QSize(1240, 1755));  // A4 at 150 dpi
    EXPECT_TRUE(near(pixelAt(image, 19.5, 30), 0x1f, 0x5f, 0xa8)) << std::hex << pixelAt(image, 19.5, 30);
    EXPECT_TRUE(near(pixelAt(image, 32, 47), 0x1f, 0x5f, 0xa8)) << std::hex << pixelAt(image, 32, 47);
    EXPECT_TRUE(near(pixelAt(image, 32, 55), 0x17, 0x4a, 0x85)) << std::hex << pixelAt(image, 32, 55);
    EXPECT_TRUE(near(pixelAt(image, -10, 30), 255, 255, 255)) << std::hex << pixelAt(image, -10, 30);
  }
}

}  // namespace
}  // namespace korvant
