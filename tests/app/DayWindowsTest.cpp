// The windows of a day's work at the program's first size: the load grids of the ribbon show
// four rows, whole headings and a common load name, as high as the ribbon lets them; the groups
// the window is too narrow for are reached by scrolling the ribbon page, not squeezed; the result
// and message panels open a third of the window wide. Sizes come from the widgets' own fonts.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/pages/ColumnFormLoad.h"
#include "app/pages/LoadGrid.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

// The headed-studs sample in a window of the program's first size, its load tab shown.
TfrmColumnMain& ShowLoadTab(TShellFixture& aShell) {
  aShell.Open({SampleProject("column_headed_studs.kvl").string()});
  TfrmColumnMain& window = *aShell.Window;
  window.resize(1024, 768);
  window.show();
  window.rbMain().SetActiveTab(window.rtLoad);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return window;
}

TEST(DayWindows, LoadGridsShowFourRowsWholeHeadingsAndNames) {
  TShellFixture shell;
  TfrmColumnMain& window = ShowLoadTab(shell);
  auto* loads = dynamic_cast<TfrmColumnLoad*>(window.RibbonPages()[4]);
  ASSERT_NE(loads, nullptr);
  EXPECT_TRUE(window.grab().save(QString::fromStdString((TestOutput() / "day-windows-loads.png").string())));
  for (TLoadGrid* grid : {loads->grdLoadValuesFinal, loads->grdLoadValuesMounting}) {
    SCOPED_TRACE(grid->objectName().toStdString());
    ASSERT_TRUE(grid->isVisible());
    const QFontMetrics cells(grid->font());
    const QFontMetrics heading(grid->horizontalHeader()->font());
    // Every heading whole: "Mxd [kNm]" in the width of its column, with room for the margins.
    for (int column = 0; column < grid->ColumnCount(); ++column) {
      const QString title = grid->Model()->headerData(column, Qt::Horizontal).toString();
      EXPECT_GE(grid->columnWidth(column), heading.horizontalAdvance(title) + heading.averageCharWidth())
          << title.toStdString();
    }
    EXPECT_GE(grid->columnWidth(grid->ColumnCount() - 1), cells.horizontalAdvance("Final compression"));
    // Four rows below the heading, each as high as the font needs.
    const int row = grid->verticalHeader()->defaultSectionSize();
    EXPECT_GE(row, cells.height());
    EXPECT_GE(grid->viewport()->height(), 4 * row);
    // The columns fill the grid beside its scroll bar: no column is cut off at the right.
    int width = 0;
    for (int column = 0; column < grid->ColumnCount(); ++column) width += grid->columnWidth(column);
    EXPECT_LE(width, grid->viewport()->width());
    // The ribbon grew to hold its height.
    EXPECT_EQ(grid->visibleRegion().boundingRect().height(), grid->height());
  }
}

// At the program's first size the load tab's groups are wider than the window: each keeps the size
// its items ask for (no group squeezed, no input behind a toolbar's overflow button) and the ribbon
// page scrolls sideways to the wind group, whose inputs the sample shows.
TEST(DayWindows, TheLoadTabScrollsToGroupsItDoesNotSqueeze) {
  TShellFixture shell;
  TfrmColumnMain& window = ShowLoadTab(shell);
  auto* loads = dynamic_cast<TfrmColumnLoad*>(window.RibbonPages()[4]);
  ASSERT_NE(loads, nullptr);
  ASSERT_TRUE(shell.Dm->CurrentPosition()->FLoad.FWind.FConsider);
  int groups = 0;
  for (const QFrame* group : window.rbMain().findChildren<QFrame*>("RibbonGroup")) {
    if (!group->isVisibleTo(&window.rbMain()) || !group->isVisible()) continue;
    ++groups;
    const QString caption = group->findChild<QLabel*>("RibbonGroupCaption")->text();
    EXPECT_GE(group->width(), group->sizeHint().width()) << caption.toStdString();
    for (const QToolButton* button : group->findChildren<QToolButton*>("qt_toolbar_ext_button"))
      EXPECT_FALSE(button->isVisible()) << caption.toStdString();
  }
  EXPECT_EQ(groups, 3);
  for (const TBarEditItem* item : {loads->cmbWindZone, loads->cmbWindCategory, loads->edtWindReduction, loads->edtWindHeight})
    EXPECT_TRUE(item->Control()->isVisible()) << item->objectName().toStdString();
  // The page scrolls to the wind group's last input.
  const QScrollArea* shown = nullptr;
  for (const QScrollArea* area : window.rbMain().findChildren<QScrollArea*>("RibbonPageScroller"))
    if (area->isVisible()) shown = area;
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->horizontalScrollBar()->isVisible());
  shown->horizontalScrollBar()->setValue(shown->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  const QWidget* last = loads->edtWindHeight->Control();
  const QRect inViewport(last->mapTo(shown->viewport(), QPoint(0, 0)), last->size());
  EXPECT_TRUE(shown->viewport()->rect().contains(inViewport)) << inViewport.x() << " + " << inViewport.width();
  // The scroll bar lies below the groups, not over them.
  EXPECT_GE(shown->viewport()->height(), shown->widget()->sizeHint().height());
  EXPECT_TRUE(window.grab().save(QString::fromStdString((TestOutput() / "day-windows-loads-scrolled.png").string())));
}

TEST(DayWindows, MessagesOpenAThirdOfTheWindowWide) {
  TShellFixture shell;
  shell.Open({SampleProject("column_headed_studs.kvl").string()});
  TfrmColumnMain& window = *shell.Window;
  window.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // A third of the window as it is shown (1024 pixels wide, here the test screen's width).
  EXPECT_NEAR(window.dpMessage->width(), window.width() / 3, 12) << window.width();
  EXPECT_EQ(window.dpResult->width(), window.dpMessage->width());
}

}  // namespace
}  // namespace korvant
