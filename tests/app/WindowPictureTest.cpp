// The main window as the engineer sees it, grabbed into test-output/app: each ribbon tab shown,
// and the backstage view on each of its pages. Besides the pictures to look at, the test checks
// that each was drawn at the window's size, that the ribbon's group area (its place taken from
// the widget) shows something else for every tab, and that each backstage page covers the window
// with a picture of its own.

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QStackedWidget>

#include <set>
#include <vector>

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

// Pixels of aRect that differ between two pictures of the same size.
int DifferingPixels(const QImage& aFirst, const QImage& aSecond, const QRect& aRect) {
  int count = 0;
  const QRect inside = aRect.intersected(aFirst.rect()).intersected(aSecond.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (aFirst.pixel(x, y) != aSecond.pixel(x, y)) ++count;
  return count;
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
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), window.size() * window.devicePixelRatio());
    EXPECT_GT(ColourCount(picture), 8) << aName;
    EXPECT_TRUE(picture.save(QString::fromStdString((TestOutput() / (aName + ".png")).string())));
    return picture;
  };
  // The ribbon's group area in window pixels: below the tab row, as wide as the ribbon.
  const auto* groups = window.rbMain().findChild<QStackedWidget*>();
  ASSERT_NE(groups, nullptr);
  const qreal ratio = window.devicePixelRatio();
  const QRect groupArea(QRectF(QPointF(groups->mapTo(&window, QPoint(0, 0))) * ratio, QSizeF(groups->size()) * ratio)
                            .toAlignedRect());
  ASSERT_FALSE(groupArea.isEmpty());
  QImage previous;
  for (int i = 0; i < window.rbMain().TabCount(); ++i) {
    window.rbMain().SetActiveTab(window.rbMain().Tab(i));
    const std::string name = "main-" + window.rbMain().Tab(i).Name();
    const QImage picture = save(name);
    // Each tab's own groups: at least 2 % of the area is drawn otherwise than for the tab before.
    if (!previous.isNull()) {
      EXPECT_GT(DifferingPixels(previous, picture, groupArea), groupArea.width() * groupArea.height() / 50) << name;
    }
    previous = picture;
  }
  const QImage mainWindow = previous;
  const QRect below(0, groupArea.bottom() + 1, mainWindow.width(), mainWindow.height() - groupArea.bottom() - 1);
  window.btnPrintClick();
  window.FormReport().actGeneratePrintoutExecute();
  const QImage print = save("backstage-print");
  QFile pdf(QString::fromStdString((TestOutput() / "report.pdf").string()));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.write(window.ColumnReport().PDFStream());
  std::vector<QImage> pages{print};
  for (const auto& [index, name] : {std::pair{window.rbtRecent, "recent"}, std::pair{window.rbtAbout, "about"}}) {
    window.rbvMain().SetActiveTab(index);
    pages.push_back(save(std::string("backstage-") + name));
  }
  // Each backstage page covers the window below the ribbon (at least a third of it drawn otherwise
  // than the main window) and differs from the other pages.
  const int third = below.width() * below.height() / 3;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_GT(DifferingPixels(mainWindow, pages[i], below), third) << "backstage page " << i;
    for (std::size_t j = i + 1; j < pages.size(); ++j)
      EXPECT_GT(DifferingPixels(pages[i], pages[j], below), below.width() * below.height() / 50)
          << "backstage pages " << i << " and " << j;
  }
}

}  // namespace
}  // namespace korvant
