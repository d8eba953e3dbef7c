// The main window as the engineer sees it, grabbed into test-output/app: each ribbon tab shown,
// and the backstage view on each of its pages. The pictures are for looking at; the test checks
// that they were drawn at the window's size and are not blank.

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <set>

#include <gtest/gtest.h>

#include "app/pages/ReportPage.h"

#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

// More than a handful of colours: something was drawn.
int ColourCount(const QImage& aImage) {
  std::set<QRgb> colours;
  for (int y = 0; y < aImage.height(); y += 7)
    for (int x = 0; x < aImage.width(); x += 7) colours.insert(aImage.pixel(x, y));
  return static_cast<int>(colours.size());
}

TEST(WindowPictures, EachTabAndEachBackstagePage) {
  TShellFixture shell;
  {
    TKorvantRegistry registry;
    registry.SetWindowWidth(1280);
    registry.SetWindowHeight(800);
  }
  shell.Open({SampleProject("column_displacement_controlled.kvl").string()});
  TfrmColumnMain& window = *shell.Window;
  window.show();
  QApplication::processEvents();
  auto save = [&](const std::string& aName) {
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), window.size() * window.devicePixelRatio());
    EXPECT_GT(ColourCount(picture), 8) << aName;
    EXPECT_TRUE(picture.save(QString::fromStdString((TestOutput() / (aName + ".png")).string())));
  };
  for (int i = 0; i < window.rbMain().TabCount(); ++i) {
    window.rbMain().SetActiveTab(window.rbMain().Tab(i));
    save("main-" + window.rbMain().Tab(i).Name());
  }
  window.btnPrintClick();
  window.FormReport().actGeneratePrintoutExecute();
  save("backstage-print");
  QFile pdf(QString::fromStdString((TestOutput() / "report.pdf").string()));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.write(window.ColumnReport().PDFStream());
  for (const auto& [index, name] : {std::pair{window.rbtRecent, "recent"}, std::pair{window.rbtAbout, "about"}}) {
    window.rbvMain().SetActiveTab(index);
    save(std::string("backstage-") + name);
  }
}

}  // namespace
}  // namespace korvant
