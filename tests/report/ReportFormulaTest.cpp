// Formulas placed by the report builder: vector pictures of their measured size, flowed like any
// other image, printed as text into the PDF; strict syntax; each formula its own picture.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "report/ReportBuilder.h"
#include "report/ReportPdf.h"
#include "ReportTestSupport.h"

using namespace korvant;

namespace {

// The formula's measured size in thousandths of a millimetre: pixels of the 96 dpi reference
// device, 25.4 mm per inch (rounded to the nearest unit).
std::pair<TReportUnits, TReportUnits> MeasuredUnits(const std::string& formula) {
  TEquationViewer viewer;
  viewer.Settings().SetStrictSyntax(true);
  viewer.Settings().SetFormula(formula);
  const TFormulaSize size = viewer.GetSize();
  EXPECT_GT(size.cx, 0) << formula;
  EXPECT_GT(size.cy, 0) << formula;
  return {static_cast<TReportUnits>(size.cx * 25400.0 / 96 + 0.5),
          static_cast<TReportUnits>(size.cy * 25400.0 / 96 + 0.5)};
}

const TLayoutItem* ItemOf(const TReportLayout& layout, const TReportComponent* component) {
  for (int page = 0; page < layout.PageCount(); ++page)
    for (const auto& item : layout.Page(page))
      if (item.Component == component) return &item;
  return nullptr;
}

// The page's text without any whitespace: glyphs drawn one by one come back with blanks and
// line breaks between them, which say nothing about the formula.
std::string PdfTextWithoutBlanks(const QByteArray& pdf) {
  QString text = QString::fromStdString(RunPdfTool("pdftotext", {"-enc", "UTF-8", "{pdf}", "-"}, pdf));
  text.remove(QRegularExpression("\\s"));
  return text.toStdString();
}

struct TPdfWord {
  std::string Text;
  QRectF Box;  // points, origin at the page's top left
};

// The words of the first page with their boxes, as pdftotext's bounding-box output gives them.
std::vector<TPdfWord> PdfWords(const QByteArray& pdf) {
  const QString html = QString::fromStdString(RunPdfTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", "{pdf}", "-"}, pdf));
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<TPdfWord> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
    words.push_back({m.captured(5).toStdString(), QRectF(from, to)});
  }
  return words;
}

// A layout item's box in points (72 per inch, 25400 thousandths of a millimetre per inch).
QRectF PointsOf(const TLayoutItem& item) {
  const double k = 72.0 / 25400;
  return QRectF(item.X * k, item.Y * k, item.Width * k, item.Height * k);
}

class ReportFormulaTest : public ::testing::Test {
 protected:
  void SetUp() override { RequireGuiApplication(); }
  TReportDocument Doc;
  TReportBuilder Builder;
};

}  // namespace

TEST_F(ReportFormulaTest, FormulaImagesTakeTheMeasuredSizeAndFlow) {
  const std::string fraction = "M_{Ed} = \\frac{q l^2}{8}";
  TReportImage* first = Builder.AddFormula(Doc.Detail(), nullptr, fraction);
  TReportRegion* region = TReportBuilder::RegionOf(first);
  ASSERT_NE(region, nullptr);  // the band form with a shifter wraps the image in a region
  EXPECT_EQ(region->Parent(), &Doc.Detail());
  TReportBuilder::SetBottomOffset(region, 2000);
  TReportMemo* below = Builder.AddMemo(Doc.Detail(), region, "below", TReportTextAlign::taLeftJustified, 9, {}, "Arial");
  TReportImage* onBand = Builder.AddFormula(Doc.Detail(), "x^2");
  TReportRegion* box = Builder.AddRegion(Doc.Detail(), below);
  TReportImage* inRegion = Builder.AddFormula(*box, "\\sqrt{a}");
  TReportTableGrid* grid = Builder.AddTableGrid(Doc.Detail(), box, 2, 1, 0.5, 0);
  TReportImage* inCell = Builder.AddFormula(grid->Rows(0).Cells(1), "\\alpha + \\beta");

  // The formula's own size, no image setup: neither stretched nor given the container's width.
  for (const TReportImage* image : {first, onBand, inRegion, inCell}) {
    EXPECT_TRUE(image->AutoSize);
    EXPECT_FALSE(image->Stretch);
    EXPECT_FALSE(image->ParentWidth);
    ASSERT_TRUE(std::holds_alternative<QPicture>(image->Picture));
  }
  EXPECT_EQ(inRegion->Parent(), box);
  EXPECT_EQ(inCell->Parent(), &grid->Rows(0).Cells(1));

  const TReportLayout layout = LayoutReport(Doc);
  struct Case { const TReportImage* image; std::string formula; };
  const Case cases[] = {{first, fraction}, {onBand, "x^2"}, {inRegion, "\\sqrt{a}"}, {inCell, "\\alpha + \\beta"}};
  for (const auto& c : cases) {
    const TLayoutItem* item = ItemOf(layout, c.image);
    ASSERT_NE(item, nullptr) << c.formula;
    const auto [width, height] = MeasuredUnits(c.formula);
    EXPECT_EQ(item->Width, width) << c.formula << "\n" << layout.Dump();
    EXPECT_EQ(item->Height, height) << c.formula << "\n" << layout.Dump();
  }
  // The region grows with the formula and its follower starts below it plus the bottom offset.
  const TLayoutItem* regionItem = ItemOf(layout, region);
  const TLayoutItem* belowItem = ItemOf(layout, below);
  ASSERT_NE(regionItem, nullptr);
  ASSERT_NE(belowItem, nullptr);
  EXPECT_EQ(regionItem->Height, MeasuredUnits(fraction).second);
  EXPECT_EQ(belowItem->Y, regionItem->Y + regionItem->Height + 2000) << layout.Dump();
  // A fraction stands taller than a letter with an exponent.
  EXPECT_GT(ItemOf(layout, first)->Height, ItemOf(layout, onBand)->Height);
}

TEST_F(ReportFormulaTest, PdfGivesTheFormulasLettersBack) {
  TReportImage* image = Builder.AddFormula(Doc.Detail(), nullptr, "\\text{Anchor}");
  TReportImage* fraction = Builder.AddFormula(Doc.Detail(), TReportBuilder::RegionOf(image), "\\frac{Load}{Area} + a/b");
  QByteArray pdf;
  const TReportLayout layout = PrintReportToPdf(Doc, pdf);
  const std::string text = PdfTextWithoutBlanks(pdf);
  // Text, not a bitmap: the letters are there, numerator above denominator, and the slash is a
  // slash (strict syntax: no loose fraction).
  for (const char* expected : {"Anchor", "Load", "Area", "a/b"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in: " << text;
  EXPECT_LT(text.find("Load"), text.find("Area")) << text;
  RunPdfTool("qpdf", {"--check", "{pdf}"}, pdf);

  // Each letter prints inside its image's box, at the formula's size: horizontally within the
  // box, each glyph's middle within its height (the font's box of a glyph reaches a little above
  // and below the formula's lines).
  const QRectF anchorBox = PointsOf(*ItemOf(layout, image));
  const QRectF fractionBox = PointsOf(*ItemOf(layout, fraction));
  const std::vector<TPdfWord> words = PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  for (const TPdfWord& w : words) {
    const QRectF box = w.Text == "Anchor" ? anchorBox : fractionBox;
    EXPECT_GE(w.Box.left(), box.left() - 0.5) << w.Text;
    EXPECT_LE(w.Box.right(), box.right() + 0.5) << w.Text;
    EXPECT_GE(w.Box.center().y(), box.top()) << w.Text;
    EXPECT_LE(w.Box.center().y(), box.bottom()) << w.Text;
  }
}

TEST_F(ReportFormulaTest, StrictSyntaxKeepsASlashAPlainCharacter) {
  EXPECT_TRUE(Builder.FormulaBuilder().Settings().StrictSyntax());
  TReportImage* slash = Builder.AddFormula(Doc.Detail(), "a/b");
  TReportImage* fraction = Builder.AddFormula(Doc.Detail(), "\\frac{a}{b}");
  TReportImage* letters = Builder.AddFormula(Doc.Detail(), "ab");
  const auto height = [](const TReportImage* image) { return image->NaturalSize().second; };
  EXPECT_EQ(height(slash), height(letters));  // one line, as the plain letters
  EXPECT_GT(height(fraction), height(slash));
  // The loose form would have drawn the same text as the fraction.
  TEquationViewer loose;
  loose.Settings().SetFormula("a/b");
  const TFormulaSize looseSize = loose.GetSize();
  EXPECT_EQ(static_cast<TReportUnits>(looseSize.cy * 25400.0 / 96 + 0.5), height(fraction));
}

TEST_F(ReportFormulaTest, TwoFormulasStayIndependent) {
  TReportImage* first = Builder.AddFormula(Doc.Detail(), "x^2");
  const QPicture before = std::get<QPicture>(first->Picture);
  const QByteArray bytesBefore(before.data(), static_cast<qsizetype>(before.size()));
  const QRect boundsBefore = before.boundingRect();

  TReportImage* second = Builder.AddFormula(Doc.Detail(), "\\frac{1}{2} + \\sqrt{y}");
  const QPicture& after = std::get<QPicture>(first->Picture);
  EXPECT_EQ(QByteArray(after.data(), static_cast<qsizetype>(after.size())), bytesBefore);
  EXPECT_EQ(after.boundingRect(), boundsBefore);
  EXPECT_NE(std::get<QPicture>(second->Picture).boundingRect(), boundsBefore);

  QByteArray pdf;
  PrintReportToPdf(Doc, pdf);
  const std::string text = PdfTextWithoutBlanks(pdf);
  for (const char* expected : {"x", "2", "1", "y"}) EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(ReportFormulaTest, SyntaxErrorReachesTheCallerAndPlacesNothing) {
  TReportImage* good = Builder.AddFormula(Doc.Detail(), "a");
  const std::size_t count = Doc.Detail().ObjectCount();
  try {
    Builder.AddFormula(Doc.Detail(), nullptr, "a}");
    ADD_FAILURE() << "a formula that does not parse was placed";
  } catch (const ESyntaxError& e) {
    EXPECT_EQ(std::string(e.what()), "Parsing: Error: Syntax Error at Position 2 (marked with ⇒): a ⇒}");
  }
  EXPECT_THROW(Builder.AddFormula(Doc.Detail(), "a}"), ESyntaxError);
  EXPECT_EQ(Doc.Detail().ObjectCount(), count);  // neither an empty region nor an empty image
  // The renderer recovers: the next formula is drawn on its own.
  TReportImage* next = Builder.AddFormula(Doc.Detail(), "a");
  EXPECT_EQ(next->NaturalSize(), good->NaturalSize());
}
