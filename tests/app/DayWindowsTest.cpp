// The windows of a day's work at the program's first size: the load grids of the ribbon show
// four rows, whole headings and a common load name, as high as the ribbon lets them; the result
// and message panels open a third of the window wide. Sizes come from the widgets' own fonts.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "app/pages/ColumnFormLoad.h"
#include "app/pages/LoadGrid.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

TEST(DayWindows, LoadGridsShowFourRowsWholeHeadingsAndNames) {
  TShellFixture shell;
  shell.Open({SampleProject("column_headed_studs.kvl").string()});
  TfrmColumnMain& window = *shell.Window;
  window.resize(1024, 768);
  window.show();
  window.rbMain().SetActiveTab(window.rtLoad);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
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

TEST(DayWindows, MessagesOpenAThirdOfTheWindowWide) {
  TShellFixture shell;
  shell.Open({SampleProject("column_headed_studs.kvl").string()});
  TfrmColumnMain& window = *shell.Window;
  window.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // A third of the window it opened in (1024 pixels wide, here narrowed to the screen after).
  EXPECT_NEAR(window.dpMessage->width(), 1024 / 3, 12);
  EXPECT_EQ(window.dpResult->width(), window.dpMessage->width());
}

}  // namespace
}  // namespace korvant
