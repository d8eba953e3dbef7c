/*
 * Measures and draws formulas with real fonts through Qt. A viewer takes its formula and scale
 * from Settings, GetSize gives the measured size, and the bitmap, PNG, metafile and SVG pictures
 * are then held against that size. One test prints the metafile into a PDF and reads the letters
 * back with an external tool. Font values differ between machines, so the metrics are checked by
 * order and sign instead of exact numbers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "FormulaTestSupport.h"
#include "report/FormulaQtCanvas.h"
#include "report/FormulaViewer.h"

namespace korvant {
namespace {

// GoogleTest runs SetUp before each test body, so the application exists by the time a canvas or
// viewer asks for a font.
class FormulaPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { formula_test::EnsureGuiApplication(); }
};

TEST_F(FormulaPictureTest, RealFontMetricsArePlausible) {
  // A null argument is enough, as this test measures and draws nothing.
  TQtFormulaCanvas canvas(nullptr);
  canvas.SetFont(Defaults::GetDefaultSymbolFont());
  TFontMetrics m = canvas.GetFontMetrics();
  EXPECT_GT(m.otmEMSquare, 0);
  EXPECT_GT(m.otmsXHeight, 0);
  EXPECT_LT(m.otmsXHeight, m.otmsCapEmHeight);
  // The + 1 allows capitals exactly as high as the ascent.
  EXPECT_LT(m.otmsCapEmHeight, m.otmAscent + 1);
  // The descent is negative below the baseline, whereas the subscript offset further down counts
  // the same direction as positive.
  EXPECT_LT(m.otmDescent, 0);
  EXPECT_GE(m.tmAscent, m.otmAscent);
  EXPECT_GT(m.otmptSubscriptOffset.Y, 0);   // from the OS/2 table: below the baseline
  EXPECT_GT(m.otmptSuperscriptOffset.Y, 0);  // above it
  EXPECT_GT(m.tmAveCharWidth, 0);
  auto minus = canvas.GetGlyphMetrics(u'\u2212');
  ASSERT_TRUE(minus.has_value());
  EXPECT_GT(minus->gmBlackBoxX, minus->gmBlackBoxY);
  auto outline = canvas.GetGlyphOutline(u'(');
  ASSERT_TRUE(outline.has_value());
  EXPECT_FALSE(outline->Contours.empty());
  EXPECT_GT(outline->Metrics.gmBlackBoxY, m.otmEMSquare / 2);  // at em-square size
}

TEST_F(FormulaPictureTest, FontSizesFollowTheScale) {
  TEquationViewer viewer;
  viewer.Settings().SetFormula(R"(\frac{a+b}{c}^2)");
  // RootSettings holds the sizes worked out for drawing, here 8 and 6 at scale 1. At scale 2 they
  // become 16 and 12, while the font goes to 20.
  EXPECT_EQ(viewer.RootSettings().ScriptSize(), 8);
  EXPECT_EQ(viewer.RootSettings().ScriptScriptSize(), 6);
  TFormulaSize single = viewer.GetSize();
  viewer.Settings().SetScaleFactor(2);
  EXPECT_EQ(viewer.RootSettings().SymbolFont().Size(), 20);
  EXPECT_EQ(viewer.RootSettings().TextFont().Size(), 20);
  EXPECT_EQ(viewer.RootSettings().ScriptSize(), 16);
  EXPECT_EQ(viewer.RootSettings().ScriptScriptSize(), 12);
  TFormulaSize doubled = viewer.GetSize();
  // Rounding to whole units and the font's own metrics keep the doubled size from being exact,
  // hence the tolerance of 3.
  EXPECT_NEAR(doubled.cx, 2 * single.cx, 3);
  EXPECT_NEAR(doubled.cy, 2 * single.cy, 3);
  EXPECT_EQ(viewer.Settings().ScriptSize(), 0);  // the caller's values stay
}

TEST_F(FormulaPictureTest, PicturesHaveTheMeasuredSize) {
  TEquationViewer viewer;
  viewer.Settings().SetFormula(R"(\frac{a+b}{c})");
  TFormulaSize size = viewer.GetSize();
  // Stops here on an empty measurement, since the size comparisons below would mean little with
  // zeros.
  ASSERT_GT(size.cx, 10);
  ASSERT_GT(size.cy, 20);

  auto bitmap = viewer.GetBitmapPicture();
  const QImage& image = bitmap->GetPicture().Bitmap();
  EXPECT_EQ(image.size(), QSize(size.cx, size.cy));
  // A blank bitmap could have the right size too, so the loops look for one pixel more than half
  // opaque and stop at the first.
  bool ink = false;
  for (int y = 0; y < image.height() && !ink; ++y)
    for (int x = 0; x < image.width() && !ink; ++x) ink = qAlpha(image.pixel(x, y)) > 128;
  EXPECT_TRUE(ink);

  auto png = viewer.CreatePngPicture();
  QImage decoded = QImage::fromData(png->Bytes(), "PNG");
  EXPECT_EQ(decoded.size(), QSize(size.cx, size.cy));

  auto metafile = viewer.CreateMetafilePicture();
  // The rectangle must start at 0,0 and span the measured size, not shrink to the drawn strokes.
  EXPECT_EQ(metafile->Metafile().boundingRect(), QRect(0, 0, size.cx, size.cy));

  auto svg = viewer.CreateGDIPlusMetafilePicture();
  QSvgRenderer renderer(svg->Bytes());
  ASSERT_TRUE(renderer.isValid());
  // The view box keeps the formula's units, unlike the default size below, where 96 units come
  // back as 90.
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, size.cx, size.cy));
  // The SVG states its size in millimetres at 96 dpi; the renderer reads them back at 90 dpi.
  EXPECT_NEAR(renderer.defaultSize().width(), size.cx * 90.0 / 96.0, 1.0);
  EXPECT_NEAR(renderer.defaultSize().height(), size.cy * 90.0 / 96.0, 1.0);

  // The class forms give the same picture from a formula alone.
  auto fromFormula = TEquationViewer::CreateBitmapPicture(R"(\frac{a+b}{c})");
  EXPECT_EQ(fromFormula->Bitmap().size(), image.size());
}

TEST_F(FormulaPictureTest, VectorPictureGivesItsLettersBackFromAPdf) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString pdf = folder.filePath("formula.pdf");
  TEquationViewer viewer;
  viewer.Settings().SetStrictSyntax(true);
  viewer.Settings().SetFormula(R"(\text{Anchor} = a/b)");
  auto picture = viewer.CreateMetafilePicture();
  {
    // The inner block ends the painter and then the writer, which completes the PDF before
    // pdftotext opens it.
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    // Brings units of 1/96 inch to the writer's dots: at 1200 dpi the factor is 12.5.
    painter.scale(writer.resolution() / 96.0, writer.resolution() / 96.0);
    painter.drawPicture(QPointF(20, 20), picture->Metafile());
  }
  // The "-" sends the text to standard output. Where pdftotext is not installed, text stays empty
  // and the two expectations fail; the test does not skip itself.
  std::string command = "pdftotext '" + pdf.toStdString() + "' - 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  EXPECT_NE(text.find("Anchor"), std::string::npos) << text;
  EXPECT_NE(text.find("/"), std::string::npos) << text;  // strict syntax keeps the slash
}

TEST_F(FormulaPictureTest, SyntaxErrorsPassOutOfTheSetter) {
  TEquationViewer viewer;
  // Without a formula the size is 0 by 0 and nothing is thrown.
  EXPECT_EQ(viewer.GetSize(), (TFormulaSize{0, 0}));
  EXPECT_THROW(viewer.Settings().SetFormula("a}"), ESyntaxError);
  EXPECT_EQ(viewer.Settings().Formula(), "a}");
}

}  // namespace
}  // namespace korvant
