// The column graphic in its Qt window on a real X server: the scene shows over the backdrop, a
// hover shows the hint, a click on a dimension opens the edit box at the pointer; the window is
// grabbed as PNG. Skipped without an X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>

#include <filesystem>

#include "support/QtThreadPoolsAtExit.h"
#include "cad/view/CADViewWidget.h"
#include "report/graphic/qt/QtViewHost.h"
#include "tests/design/LanguageScope.h"
#include "tests/report_graphic/ColumnScenes.h"

namespace korvant::graphictest {

namespace {
QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "report_graphic_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // never destroyed, as Qt wants
  return *app;
}

class TOpenColumnGraphic : public TColumnGraphic {
 public:
  using TColumnGraphic::TColumnGraphic;
};
}  // namespace

TEST(QtViewHost, ShowsTheSceneHintsAndOpensTheEditBox) {
  QtApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "the GL widget needs an X server (xvfb-run, platform xcb)";
  designtest::TLanguageScope language(R"({"TResCommon": {"Width": "Width", "ResetView": "Reset view"}})");
  auto scene = RectangularScene(4);
  TSceneInputs inputs(scene.get());
  auto owned = std::make_unique<TQtViewHost>();
  TQtViewHost* host = owned.get();
  host->resize(640, 480);
  TOpenColumnGraphic graphic(std::move(owned), inputs);
  graphic.Rebuild_ResetView_ZoomAll();
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
  graphic.ZoomAll();
  QTest::qWait(100);
  ASSERT_NE(host->ViewWidget(), nullptr);
  const QImage frame = host->ViewWidget()->GLArea().grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  const std::filesystem::path folder = KORVANT_GRAPHIC_QT_PICTURES;
  std::filesystem::create_directories(folder);
  host->grab().save(QString::fromStdString((folder / "column-window.png").string()));
  // Backdrop: light blue at the bottom-left corner, white at the top-right.
  const QColor bottom = frame.pixelColor(2, frame.height() - 2);
  EXPECT_NEAR(bottom.red(), 210, 3);
  EXPECT_NEAR(bottom.blue(), 242, 3);
  EXPECT_EQ(host->ResetButton().toolTip(), QStringLiteral("Reset view"));

  // Hover and click over the column's width dimension, found by the pick seam's answer.
  TUniversalCADObject* width = graphic.Document().CurrentFloor()->ChildList()->SearchObjectBySortOrder(2001, false);
  ASSERT_NE(width, nullptr);
  graphic.ConstructionsAtPoint = [width](int, int, TIntegerList& ids) { ids.NewItem(width->ID()); };
  QWidget& area = host->ViewWidget()->GLArea();
  QTest::mouseMove(&area, QPoint(300, 300));
  QTest::qWait(150);
  QTest::mouseMove(&area, QPoint(302, 301));
  QTest::qWait(50);
  EXPECT_EQ(host->HintText(), QStringLiteral("Width"));
  QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, QPoint(302, 301));
  QTest::qWait(50);
  EXPECT_TRUE(host->EditBox().isVisible());
  host->grab().save(QString::fromStdString((folder / "column-window-edit.png").string()));
}

}  // namespace korvant::graphictest
