// The component builder: report texts to rich text, width rules, table rows, image adjustment
// and the font of rich texts, read through the components and the layout.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QTextBlock>

#include "report/ReportBuilder.h"
#include "report/ReportLayout.h"
#include "ReportTestSupport.h"

using namespace korvant;

namespace {

// Being a std::string, it lets + join the header with the plain literals in the tables below.
const std::string kHeader = kRtfHeader;

constexpr auto kLeft = TReportTextAlign::taLeftJustified;

}  // namespace

TEST(RichTextBuilder, ParseResolvesScriptMarkers) {
  struct Case { const char* text; const char* body; };
  const Case cases[] = {
      {"M_Ed,x [kN]", "M{\\sub\\dn2 Ed,x} [kN]"},
      {"N^h_Ed = %s", "N{\\super\\up6 h}{\\sub\\dn2 Ed} = %s"},  // "^" after ... "_" ends and starts
      {"A^0_c,N", "A{\\super\\up6 0}{\\sub\\dn2 c,N}"},
      {"A_s²", "A{\\sub\\dn2 s}\\uc1\\u178?"},                   // "²" stays plain
      {"f(x_i)", "f(x{\\sub\\dn2 i})"},
      {"M_", "M"},                                               // trailing marker: nothing
      {"plain", "plain"},
      {"a_{b}", "a{\\sub\\dn2 \\{b\\}}"},                          // braces stay text
  };
  for (const auto& c : cases) {
    TRichTextBuilder b;
    b.Parse(c.text);
    EXPECT_EQ(b.ToString(), kHeader + c.body + "}") << c.text;
  }
  TRichTextBuilder b;
  // Sub writes a subscript directly, with no marker in the text; ToString adds the final brace.
  b.Sub("Ed");
  EXPECT_EQ(b.ToString(), kHeader + "{\\sub\\dn2 Ed}}");  // lowered by one point only
}

TEST(ReportBuilder, TextToRtfHandlesEmptyInfinityAndAlignment) {
  TReportBuilder builder;
  // INF turns into the infinity sign (8734) inside a script and at the start of a longer word too,
  // so INFO gives the sign and an O. Right and centred texts get a group with \qr or \qc, left
  // ones get none, and HTML tags pass through as plain text.
  struct Case { const char* text; TReportTextAlign align; std::string rtf; };
  const Case cases[] = {
      {"", kLeft, " "},  // a single blank, no document
      {"INFO", kLeft, kHeader + "\\uc1\\u8734?O}"},
      {"w_INF", kLeft, kHeader + "w{\\sub\\dn2 \\uc1\\u8734?}}"},
      {"r", TReportTextAlign::taRightJustified, kHeader + "\\qr{r}}"},
      {"c", TReportTextAlign::taCentered, kHeader + "\\qc{c}}"},
      {"<b>y</b>", kLeft, kHeader + "<b>y</b>}"},
  };
  for (const auto& c : cases) EXPECT_EQ(builder.TextToRtf(c.text, c.align), c.rtf) << c.text;
}

TEST(ReportBuilder, WidthRulesAndPlacement) {
  RequireGuiApplication();
  TReportDocument doc;
  TReportBuilder b;
  TReportBand& band = doc.Detail();
  auto* memo = b.AddMemo(band, nullptr, "m", kLeft, 9, {}, "Arial");
  auto* region = b.AddRegion(band, memo);
  // Narrows the region before its contents are added; the memo and the centred label then come out
  // at the same 100000.
  TReportBuilder::SetWidth(region, 100000);
  auto* inRegion = b.AddMemo(*region, nullptr, "r", kLeft, 9, {}, "Arial");
  auto* left = b.AddLabel(*region, "left", kLeft, 9, {}, "Arial");
  auto* centred = b.AddLabel(*region, "centred", TReportTextAlign::taCentered, 9, {}, "Arial");
  // Given a band and a component to shift by, the label is put into a region of its own, which
  // RegionOf returns.
  auto* banded = b.AddLabel(band, region, "band label", kLeft, 9, {TFontStyle::fsBold}, "Arial");
  auto* line = b.AddLine(band, TReportBuilder::RegionOf(banded), 1, TReportLinePosition::lpBottom);
  struct Case { const TReportComponent* c; TReportUnits width; bool parentWidth; };
  // The widths are fixed numbers and ParentWidth stays false. Components placed on the band get
  // 185000, those inside the narrowed region 100000.
  const Case cases[] = {
      {memo, 185000, false}, {region, 100000, false}, {inRegion, 100000, false},
      {centred, 100000, false}, {TReportBuilder::RegionOf(banded), 185000, false}, {line, 185000, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.c->Width, c.width) << ReportComponentKindName(c.c->Kind());
    EXPECT_EQ(c.c->ParentWidth, c.parentWidth);
  }
  EXPECT_TRUE(memo->Stretch);
  // The shifts form a chain down the band: the region follows the memo, the label's region follows
  // that region, and the line's region follows the label's.
  EXPECT_EQ(region->ShiftRelativeTo, memo);
  EXPECT_EQ(TReportBuilder::RegionOf(banded)->ShiftRelativeTo, region);
  ASSERT_NE(TReportBuilder::RegionOf(line), nullptr);  // the band form with a shifter wraps it
  EXPECT_EQ(TReportBuilder::RegionOf(line)->Parent(), &band);
  EXPECT_EQ(TReportBuilder::RegionOf(line)->ShiftRelativeTo, TReportBuilder::RegionOf(banded));
  EXPECT_TRUE(banded->Font.Style.Contains(TFontStyle::fsBold));

  // A left-justified label keeps its automatic width; a centred one spans the region.
  const TReportLayout layout = LayoutReport(doc);
  for (const auto& item : layout.Page(0)) {
    if (item.Component == left) {
      // The automatic width depends on the installed font, so a range is checked: wider than
      // nothing, but far below the region's 100000.
      EXPECT_GT(item.Width, 3000);
      EXPECT_LT(item.Width, 15000);
    }
    if (item.Component == centred) {
      EXPECT_EQ(item.Width, 100000);
    }
  }
  // Clearing comes last, because the pointers and the layout above refer to the objects of this
  // band.
  TReportBuilder::ClearBand(band);
  EXPECT_EQ(band.ObjectCount(), 0u);
}

TEST(ReportBuilder, TableRowsCopyTheGridsCellAttributes) {
  TReportDocument doc;
  TReportBuilder b;
  auto* grid = b.AddTableGrid(doc.Detail(), nullptr, 4, 1, 0.4, 600);
  // Set before AddTableRow, since the new row takes its borders, weight and padding from the grid
  // at that point.
  grid->SetCellBorders({true, true, false, false});
  TReportTableRow& row = b.AddTableRow(*grid);
  // The grid was created with one row, so the added one makes two.
  EXPECT_EQ(grid->RowCount(), 2u);
  EXPECT_EQ(row.CellCount(), 4u);
  EXPECT_EQ(row.CellAttributes.Borders, (TReportCellBorders{true, true, false, false}));
  EXPECT_DOUBLE_EQ(row.CellAttributes.BorderWeight, 0.4);
  EXPECT_EQ(row.CellAttributes.Padding, 600);
  // The row that was there before SetCellBorders has the new borders as well.
  EXPECT_EQ(grid->Rows(0).CellAttributes.Borders, row.CellAttributes.Borders);
}

TEST(ReportBuilder, ImageAdjustmentFillsWhiteAndCrops) {
  RequireGuiApplication();
  QImage white(40, 30, QImage::Format_ARGB32);
  white.fill(Qt::white);
  // An image that is white throughout has nothing to crop to and keeps its size.
  EXPECT_EQ(AdjustReportImage(white).size(), QSize(40, 30));

  QImage margin = white;
  // Fills x from 10 to 24 and y from 5 to 11, which leaves 15 by 7 pixels after cropping.
  for (int y = 5; y < 12; ++y)
    for (int x = 10; x < 25; ++x) margin.setPixel(x, y, qRgb(0, 0, 200));
  const QImage cropped = AdjustReportImage(margin);
  EXPECT_EQ(cropped.size(), QSize(15, 7));
  EXPECT_EQ(cropped.pixel(0, 0), qRgb(0, 0, 200));

  QImage transparent(20, 10, QImage::Format_ARGB32);
  // Qt's transparent colour is black with alpha 0, so these pixels count as margin just because
  // they are filled with white before the crop.
  transparent.fill(Qt::transparent);
  transparent.setPixel(3, 4, qRgba(255, 0, 0, 255));
  const QImage landed = AdjustReportImage(transparent);
  EXPECT_EQ(landed.size(), QSize(1, 1));  // the transparent rest became white and was cut
  EXPECT_EQ(landed.pixel(0, 0), qRgb(255, 0, 0));

  // From a PNG file; a missing or undecodable file leaves the picture empty.
  QTemporaryDir dir;
  const std::string png = dir.filePath("p.png").toStdString();
  ASSERT_TRUE(margin.save(QString::fromStdString(png)));
  QFile bad(dir.filePath("bad.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Starts like a PNG file, but what follows cannot be decoded.
  bad.write("\x89PNG not really");
  // Closing writes the buffered bytes to disk before the builder opens the file.
  bad.close();
  TReportDocument doc;
  TReportBuilder b;
  auto* adjusted = b.AddImage(doc.Detail(), nullptr, png, true);
  // std::get below throws if the picture holds no QImage, so an empty picture has to stop the test
  // here.
  ASSERT_FALSE(adjusted->Empty());
  EXPECT_EQ(std::get<QImage>(adjusted->Picture).size(), QSize(15, 7));
  // With the flag false the white margin stays and the size remains 40 by 30.
  EXPECT_EQ(std::get<QImage>(b.AddImage(doc.Detail(), nullptr, png, false)->Picture).size(), QSize(40, 30));
  EXPECT_TRUE(b.AddImage(doc.Detail(), nullptr, dir.filePath("missing.png").toStdString(), true)->Empty());
  EXPECT_TRUE(b.AddImage(doc.Detail(), nullptr, bad.fileName().toStdString(), false)->Empty());
  auto* image = b.AddImage(doc.Detail());
  EXPECT_TRUE(image->Stretch && image->MaintainAspectRatio && image->AlignTop && image->DirectDraw);
}

TEST(ReportBuilder, RichTextFontReachesTheWholeText) {
  RequireGuiApplication();
  TReportDocument doc;
  TReportBuilder b;
  // The fractional size, the bold style and the two scripts are chosen so that the loop below can
  // tell the font from the markup.
  auto* rich = b.AddRichText(doc.Detail(), nullptr, "N^h_Ed = INF", kLeft, 12.7, {TFontStyle::fsBold}, "Times New Roman");
  auto* empty = b.AddRichText(doc.Detail(), rich, "", kLeft, 9, {}, "Arial");
  EXPECT_EQ(empty->RichText, " ");
  const TReportLayout layout = LayoutReport(doc);
  const QTextDocument* text = nullptr;
  for (const auto& item : layout.Page(0))
    if (item.Component == rich) text = item.Document;
  // Stays null if the layout has no item for this component on the first page.
  ASSERT_NE(text, nullptr);
  // The markers ^ and _ are gone from the text and INF has become the sign.
  EXPECT_EQ(text->toPlainText(), QString::fromUtf8("NhEd = ∞"));
  int scripts = 0;
  // Walks through the first block by fragments, which are runs of equal format. The raised h and
  // the lowered Ed differ in alignment, so they are separate runs and make the count of two, and
  // they must carry the same font, size and weight as the rest.
  for (auto it = text->begin().begin(); !it.atEnd(); ++it) {
    const QTextCharFormat f = it.fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(f.fontPointSize(), 12);  // 12.7 truncated
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    if (f.verticalAlignment() != QTextCharFormat::AlignNormal) ++scripts;
  }
  EXPECT_EQ(scripts, 2);  // the markup's scripts stay
}
