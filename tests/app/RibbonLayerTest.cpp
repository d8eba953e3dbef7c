// The ribbon, backstage and dock layer and the base pages: merged tabs keep the page's items
// (clearing deletes only the copies), the gallery's button follows its selection, Enter moves
// on, panels never close, no customizing popup.

#include <QAction>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "app/framework/CustomForm.h"
#include "app/shell/CustomRibbonMainForm.h"
#include "app/framework/Ribbon.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using apptest::RequireApplication;

// A page with two groups: an action and an edit (a widget item), the second group hidden.
struct TMergePage : TfrmCustomRibbon {
  QAction* Action = new QAction("Open", this);
  QWidgetAction* Edit = new QWidgetAction(this);
  QLineEdit* EditBox = new QLineEdit;
  TMergePage() {
    Edit->setDefaultWidget(EditBox);
    rtMain().AddGroup("First").AddItem(Action);
    TRibbonGroup& second = rtMain().AddGroup("Second");
    second.AddItem(Edit);
    second.SetHidden(true);
  }
};

int ToolbarItems(const TRibbonTab& aTab) {
  int count = 0;
  for (const auto& group : aTab.Groups()) count += static_cast<int>(group->Toolbar()->actions().size());
  return count;
}

TEST(RibbonLayer, MergeWithClearLeavesOneCopyWithoutClearAppendsAndItemsStayThePages) {
  RequireApplication();
  TMergePage page;
  TRibbonTab target("rtTarget");
  target.Widget()->show();
  target.AddGroup("Own");

  MergeRibbonTab(page.rtMain(), target, true);
  MergeRibbonTab(page.rtMain(), target, true);
  ASSERT_EQ(target.Groups().size(), 2u);
  EXPECT_EQ(target.Groups()[0]->Caption(), "First");
  EXPECT_EQ(target.Groups()[1]->Caption(), "Second");
  EXPECT_FALSE(target.Groups()[0]->Hidden());
  EXPECT_TRUE(target.Groups()[1]->Hidden());
  EXPECT_EQ(ToolbarItems(target), 2);
  // The edit box sits in the shown copy, not in a deleted toolbar.
  EXPECT_EQ(target.Groups()[1]->Toolbar()->widgetForAction(page.Edit), page.EditBox);

  MergeRibbonTab(page.rtMain(), target, false);
  ASSERT_EQ(target.Groups().size(), 4u);
  EXPECT_EQ(target.Groups()[2]->Caption(), "First");
  EXPECT_EQ(target.Groups()[2]->Toolbar()->actions().front(), page.Action);

  // Clearing deleted the copies only: the page's items live on.
  target.Clear();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(target.Groups().empty());
  EXPECT_EQ(page.Action->text(), "Open");
  EXPECT_EQ(page.rtMain().Groups().size(), 2u);
  EXPECT_EQ(page.EditBox->parentWidget(), nullptr);
}

TEST(RibbonLayer, ClearingFromAnItemsOwnClickKeepsTheClickedButtonAlive) {
  RequireApplication();
  TMergePage page;
  TRibbonTab target("rtTarget");
  target.Widget()->show();
  MergeRibbonTab(page.rtMain(), target, true);
  int merges = 0;
  QObject::connect(page.Action, &QAction::triggered, [&] {
    MergeRibbonTab(page.rtMain(), target, true);
    ++merges;
  });
  // The button of the first copy is clicked; its toolbar goes while the click runs.
  auto* button = target.Groups()[0]->Toolbar()->widgetForAction(page.Action);
  ASSERT_NE(button, nullptr);
  QMetaObject::invokeMethod(button, "click");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(target.Groups().size(), 2u);
}

TEST(RibbonLayer, GalleryButtonShowsSelectionOrItsHint) {
  RequireApplication();
  TfrmCustomRibbon page;
  TRibbonGallery gallery(&page);
  gallery.Action()->setToolTip("Choose a shoe");
  TRibbonGallery::TGroup* headed = TfrmCustomRibbon::AddGalleryGroup(gallery, "Shoes");
  TRibbonGallery::TGroup* plain = TfrmCustomRibbon::AddGalleryGroup(gallery, "");
  QAction* first = TfrmCustomRibbon::AddGalleryItem(headed, gallery, "KORVANT CS 24", "M24");
  QAction* late = TfrmCustomRibbon::AddGalleryItem(plain, gallery, "Other", "");
  QAction* second = TfrmCustomRibbon::AddGalleryItem(headed, gallery, "KORVANT CS 30", "M30");
  EXPECT_NE(headed->Header, nullptr);
  EXPECT_EQ(plain->Header, nullptr);
  EXPECT_EQ(first->toolTip(), "KORVANT CS 24");
  EXPECT_EQ(first->statusTip(), "M24");
  // An item added to the first group later still stands in that group, before the next one.
  const QList<QAction*> order = gallery.Action()->menu()->actions();
  EXPECT_LT(order.indexOf(second), order.indexOf(late));
  // Until a page gives an item its own icon, it shows the style's file icon; the gallery makes it
  // once for all its items (the style reads it from files, and pages refill on every change).
  EXPECT_EQ(first->icon().pixmap(16).toImage(), KorvantImage(0).pixmap(16).toImage());
  EXPECT_EQ(first->icon().cacheKey(), second->icon().cacheKey());
  EXPECT_EQ(first->icon().cacheKey(), late->icon().cacheKey());

  struct Case {
    QAction* Selected;
    std::string Prefix;
    QString Caption;
    bool Image;
  };
  for (const Case& c : {Case{nullptr, "Size", "Choose a shoe", false}, Case{second, "", "KORVANT CS 30", true},
                        Case{first, "Shoe", "Shoe KORVANT CS 24", true}, Case{nullptr, "", "Choose a shoe", false}}) {
    gallery.SetSelected(c.Selected);
    page.ShowGallerySelection(gallery, c.Prefix);
    EXPECT_EQ(gallery.Action()->text(), c.Caption);
    EXPECT_EQ(!gallery.Action()->icon().isNull(), c.Image) << c.Caption.toStdString();
  }
}

TEST(RibbonLayer, ZeroWidthSpacesLookTheSameButDiffer) {
  EXPECT_EQ(TfrmCustomRibbon::ZeroWidthSpaces(0), "");
  EXPECT_EQ(TfrmCustomRibbon::ZeroWidthSpaces(2), "\xE2\x80\x8B\xE2\x80\x8B");
  EXPECT_EQ(QString::fromStdString("Loads" + TfrmCustomRibbon::ZeroWidthSpaces(1)).size(), 6);
}

TEST(RibbonLayer, EnterMovesToTheNextControlWithoutReachingTheEdit) {
  RequireApplication();
  TfrmCustom page;
  auto* first = new QLineEdit(page.lcMain());
  auto* second = new QLineEdit(page.lcMain());
  page.lgMain()->addWidget(first);
  page.lgMain()->addWidget(second);
  page.TabOnEnterKeyDown(first);
  page.show();
  page.activateWindow();
  first->setFocus();
  int returns = 0;
  QObject::connect(first, &QLineEdit::returnPressed, [&] { ++returns; });
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(first, &enter);
  EXPECT_EQ(page.focusWidget(), second);
  EXPECT_EQ(returns, 0);
}

TEST(RibbonLayer, PanelsFloatAndCollapseButNeverCloseAndNoCustomizingPopup) {
  RequireApplication();
  TfrmCustomRibbonMain window({});
  auto* dock = new TCollapsibleDock("dpTest", &window);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetFloatable);
  EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetClosable);
  dock->SetCollapsed(true);
  EXPECT_TRUE(dock->Collapsed());
  EXPECT_TRUE(dock->Content()->isHidden());
  dock->SetCollapsed(false);
  EXPECT_FALSE(dock->Content()->isHidden());
  EXPECT_EQ(window.createPopupMenu(), nullptr);
}

struct TDropWindow : TfrmCustomRibbonMain {
  TDropWindow() : TfrmCustomRibbonMain({}) {}
  std::vector<std::string> Dropped;
  void FileDropped(const std::string& aPath) override { Dropped.push_back(aPath); }
  void Drop(const QList<QUrl>& aUrls) {
    QMimeData data;
    data.setUrls(aUrls);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    dropEvent(&drop);
  }
};

TEST(RibbonLayer, DroppedFilesGoToFileDroppedFirstFileOnly) {
  RequireApplication();
  TDropWindow window;
  EXPECT_TRUE(window.acceptDrops());
  window.Drop({QUrl::fromLocalFile("/tmp/a.kvl"), QUrl::fromLocalFile("/tmp/b.kvl")});
  window.Drop({});
  EXPECT_EQ(window.Dropped, (std::vector<std::string>{"/tmp/a.kvl", ""}));
}

TEST(RibbonLayer, NumericFirstArgumentNamingNoFileIsTheParentHandle) {
  RequireApplication();
  const apptest::fs::path project = apptest::SampleProject("column_headed_studs.kvl");
  struct Case {
    std::vector<std::string> Arguments;
    long long Handle;
  };
  for (const Case& c : {Case{{"12345"}, 12345}, Case{{"abc"}, 0}, Case{{project.string()}, 0}, Case{{}, 0},
                        Case{{"12345x"}, 0}, Case{{"-1"}, -1}})
    EXPECT_EQ(TfrmCustomRibbonMain::ParentHandleOf(c.Arguments), c.Handle) << (c.Arguments.empty() ? "" : c.Arguments[0]);
}

}  // namespace
}  // namespace korvant
