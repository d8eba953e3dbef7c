// The PDF in memory, read back with the PDF tools: pages and size, the texts per page in order
// (symbols, scripts and hostile texts included), embedded fonts, a valid file, the outline and
// the thumbnails.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "report/PdfObjects.h"
#include "report/ReportPdf.h"
#include "report/RtfBuilder.h"
#include "ReportTestSupport.h"

using namespace korvant;

namespace {

// Trims the ends and folds each run of whitespace, line breaks included, into one blank. The tools
// pad columns and break lines, so "Pages:" followed by many blanks and a 2 still matches "Pages:
// 2".
std::string Normalised(const std::string& text) {
  return QString::fromStdString(text).simplified().toStdString();
}

// Every expected text in the page's text, in order.
void ExpectInOrder(const std::string& page, const std::vector<std::string>& expected, int pageNo) {
  // The search resumes behind the last hit, so a text that stands too early on the page counts as
  // missing. After a miss the position stays put, and the remaining texts are still looked for.
  std::size_t at = 0;
  for (const auto& e : expected) {
    const std::size_t found = page.find(e, at);
    EXPECT_NE(found, std::string::npos) << "page " << pageNo << ": \"" << e << "\" not after " << at << " in: " << page;
    if (found != std::string::npos) at = found + e.size();
  }
}

// Each test starts from a new document whose header begins on page 2 and whose footer holds a rule
// and the page text; the tests themselves fill only the detail band.
class ReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs a QGuiApplication for fonts, so this stands before anything that sets one.
    RequireGuiApplication();
    Doc.Title = "Column report";
    Doc.Header().Height = 15000;
    Doc.Header().BottomOffset = 5000;
    Doc.Header().PrintOnFirstPage = false;
    Label(Doc.Header(), "Project header", 0);
    auto& footer = Doc.Footer();
    footer.Height = 10000;
    auto* line = footer.Add<TReportLine>();
    line->ParentWidth = true;
    line->Top = 5000;
    line->Height = 5000;
    auto* page = Label(footer, "", 6000);
    page->ParentWidth = true;
    // Label() switched AutoSize on. It goes off again so that the text is right-justified across
    // the footer's width, not inside a box of its own size.
    page->AutoSize = false;
    page->TextAlignment = TReportTextAlign::taRightJustified;
    // The caption stays empty because the total is known only once the pages are laid out; the
    // callback receives both numbers then.
    page->OnGetText = [](const TReportPageInfo& p) {
      return "Page " + std::to_string(p.PageNo) + " of " + std::to_string(p.PageCount);
    };
  }

  TReportLabel* Label(TReportContainer& container, const std::string& text, TReportUnits top) {
    auto* label = container.Add<TReportLabel>();
    label->Caption = text;
    label->Top = top;
    label->AutoSize = true;
    label->Font = {"Arial", 9, {}, clBlack};
    return label;
  }

  // Appends a memo below the shifter, or at its own top when that is null. The result serves as
  // the next memo's shifter; without that chain the memos would print over one another. No height
  // is set, since Stretch takes it from the text.
  TReportStretchable* Memo(const std::string& text, TReportStretchable* shifter, const char* font = "Arial") {
    auto* memo = Doc.Detail().Add<TReportMemo>();
    memo->Lines = text;
    memo->Font = {font, 10, {}, clBlack};
    memo->Stretch = true;
    memo->ParentWidth = true;
    memo->ShiftRelativeTo = shifter;
    memo->BottomOffset = 1000;
    return memo;
  }

  TReportDocument Doc;
};

}  // namespace

TEST_F(ReportPdfTest, PagesTextsFontsOutlineAndThumbnails) {
  TReportStretchable* last = Memo("Anchor proof ∞ ≤ ε ⇒ √ ∙ αβγ", nullptr);
  last = Memo("Serif text", last, "Times New Roman");
  auto* rich = Doc.Detail().Add<TReportRichText>();
  TRtfBuilder rtf;
  // Raised and lowered runs must come back in reading order without blanks between them, as "NhEd
  // = 12,5 kN".
  rtf.S("N").Sup("h").Sub("Ed").S(" = 12,5 kN");
  rich->RichText = rtf.ToString();
  rich->ParentWidth = true;
  rich->Stretch = true;
  rich->ShiftRelativeTo = last;
  last = rich;
  // Texts that resemble RTF, markup, a printf format and an unclosed group have to print character
  // by character.
  for (const char* hostile : {"\\par{\\b x}", "<b>y</b>", "%s%n", "{"}) last = Memo(hostile, last);
  auto* brk = Doc.Detail().Add<TReportPageBreak>();
  // The break hangs on the end of the chain and the next memo on the break, which puts that memo
  // on page 2, the first page with a header.
  brk->ShiftRelativeTo = last;
  last = Memo("Second page text", brk);

  // The buffer starts filled to show that printing replaces its content: appended output would
  // fail the "%PDF-" check below.
  QByteArray pdf = "stale bytes of an earlier job";
  const TReportLayout layout = PrintReportToPdf(Doc, pdf);
  ASSERT_EQ(layout.PageCount(), 2);
  ASSERT_TRUE(pdf.startsWith("%PDF-"));

  const std::string info = Normalised(RunPdfTool("pdfinfo", {"{pdf}"}, pdf));
  for (const char* expected : {"Pages: 2", "Page size: 595 x 842 pts (A4)", "Title: Column report"})
    EXPECT_NE(info.find(expected), std::string::npos) << info;

  const std::string page1 = Normalised(RunPdfTool("pdftotext", {"-f", "1", "-l", "1", "-enc", "UTF-8", "{pdf}", "-"}, pdf));
  // The lone "{" is sought behind "%s%n", so the braces of the first hostile text cannot stand in
  // for it.
  ExpectInOrder(page1, {"Anchor proof ∞ ≤ ε ⇒ √ ∙ αβγ", "Serif text", "NhEd = 12,5 kN", "\\par{\\b x}", "<b>y</b>",
                        "%s%n", "{", "Page 1 of 2"}, 1);
  EXPECT_EQ(page1.find("Project header"), std::string::npos);
  const std::string page2 = Normalised(RunPdfTool("pdftotext", {"-f", "2", "-l", "2", "-enc", "UTF-8", "{pdf}", "-"}, pdf));
  ExpectInOrder(page2, {"Project header", "Second page text", "Page 2 of 2"}, 2);

  // Every font embedded; Arial and Times New Roman came from Liberation. Liberation Sans has no
  // glyph for ⇒: it comes from a further family, whichever sans-serif font the machine's
  // font configuration picks for them. Without that fallback the page would show it as
  // Liberation's empty box and no further font would be embedded.
  const std::string fonts = RunPdfTool("pdffonts", {"{pdf}"}, pdf);
  // pdffonts prints two heading lines, the titles and a row of dashes, then one line per font.
  // Hence at least three lines, and the loop starts at 2.
  const auto lines = QString::fromStdString(fonts).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  // The columns are aligned, so the title's offset also finds the yes or no in each font's line.
  const qsizetype emb = lines[0].indexOf("emb");
  int others = 0;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].mid(emb, 3), "yes") << lines[i].toStdString();
    if (!lines[i].contains("Liberation")) ++others;
  }
  for (const char* family : {"LiberationSans", "LiberationSerif"}) EXPECT_NE(fonts.find(family), std::string::npos) << fonts;
  EXPECT_GE(others, 1) << "no fallback font for the symbols:\n" << fonts;

  RunPdfTool("qpdf", {"--check", "{pdf}"}, pdf);

  // The outline as a reader walks it: the catalogue's /Outlines, one report node, its page nodes.
  const TPdfObjects reader(pdf);
  qpdf_data q = reader.Data();
  const qpdf_oh outlines = qpdf_oh_get_key(q, qpdf_get_root(q), "/Outlines");
  ASSERT_TRUE(qpdf_oh_is_dictionary(q, outlines));
  const qpdf_oh top = qpdf_oh_get_key(q, outlines, "/First");
  // First and last child being the same object proves a single report node. Object ids are
  // compared because each lookup returns a new handle, even for the same object.
  EXPECT_EQ(qpdf_oh_get_object_id(q, top), qpdf_oh_get_object_id(q, qpdf_oh_get_key(q, outlines, "/Last")));
  EXPECT_EQ(reader.Text(qpdf_oh_get_key(q, top, "/Title")), "Column report");
  ASSERT_EQ(reader.PageCount(), 2);
  qpdf_oh kid = qpdf_oh_get_key(q, top, "/First");
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(qpdf_oh_is_dictionary(q, kid)) << "page node " << i + 1;
    EXPECT_EQ(reader.Text(qpdf_oh_get_key(q, kid, "/Title")), "Page " + std::to_string(i + 1));
    const qpdf_oh dest = qpdf_oh_get_key(q, kid, "/Dest");
    // A destination names the page, then the view; two items leave room only for a view without
    // coordinates, such as /Fit.
    ASSERT_EQ(qpdf_oh_get_array_n_items(q, dest), 2);
    EXPECT_EQ(qpdf_oh_get_object_id(q, qpdf_oh_get_array_item(q, dest, 0)), qpdf_oh_get_object_id(q, reader.Page(i)));
    const qpdf_oh thumb = qpdf_oh_get_key(q, reader.Page(i), "/Thumb");
    ASSERT_TRUE(qpdf_oh_is_stream(q, thumb));
    const qpdf_oh dict = qpdf_oh_get_dict(q, thumb);
    EXPECT_EQ(qpdf_oh_get_int_value(q, qpdf_oh_get_key(q, dict, "/Width")), 106);
    EXPECT_EQ(qpdf_oh_get_int_value(q, qpdf_oh_get_key(q, dict, "/Height")), 150);  // 106 × 297 / 210
    // The last node has no /Next, and qpdf returns a null object for a missing key, which the
    // check after the loop relies on.
    kid = qpdf_oh_get_key(q, kid, "/Next");
  }
  EXPECT_TRUE(qpdf_oh_is_null(q, kid)) << "more page nodes than pages";
  // A positive count marks the node as open with two visible entries; a closed one would carry -2.
  EXPECT_EQ(qpdf_oh_get_int_value(q, qpdf_oh_get_key(q, top, "/Count")), 2);
  reader.Check();
}

TEST_F(ReportPdfTest, ThumbnailShowsThePage) {
  auto* line = Doc.Detail().Add<TReportLine>();
  line->ParentWidth = true;
  line->Height = 20000;
  line->Weight = 20;
  // The body starts at 10000 on page 1, so the lower edge of this 20000 high box lies at 30000, 30
  // mm down the page.
  line->Position = TReportLinePosition::lpBottom;
  QByteArray pdf;
  PrintReportToPdf(Doc, pdf, {false, false, 106, {}});
  EXPECT_NE(Normalised(RunPdfTool("pdfinfo", {"{pdf}"}, pdf)).find("Pages: 1"), std::string::npos);
  const TReportLayout layout = LayoutReport(Doc);
  // Painted from a layout of its own, not read back from the PDF; the page index counts from 0.
  const QImage thumb = PaintReportThumbnail(Doc, layout, 0, 106);
  // The thick rule 30 mm below the page top: dark pixels at 106 / 210 px per mm.
  const int y = static_cast<int>(29.7 * 106 / 210);
  // 29.7 × 106 / 210 is 14.99, cut to row 14, which covers about 27.7 to 29.7 mm, just above the
  // box's lower edge. Column 53 is the middle of the 106.
  EXPECT_LT(qGray(thumb.pixel(53, y)), 128);
  // Row 34 lies about 68 mm down, in the empty body. White there shows that the dark pixel comes
  // from the rule and not from a dark page.
  EXPECT_EQ(qGray(thumb.pixel(53, y + 20)), 255);
}
