#pragma once
// The ribbon, backstage and dock layer of the design program, our own (Qt has none):
// - TRibbonTab and TRibbonGroup: a tab of groups, each group a caption over a toolbar of item
//   links. The items (QActions, widget items, galleries) stay owned by the page that made them;
//   a page's own tab is never shown, the main window shows copies of its groups (merge).
// - TRibbonGallery: a drop-down button whose menu holds headed groups of icon items.
// - TRibbon: application button, quick-access toolbar and the tabs of the main window.
// - TBackstageView: the full-window file page with its commands and tab sheets.
// - TCollapsibleDock: a dock panel that floats and collapses to its title, never closes.
// - KorvantImage: the program's images by index, in the two sizes.

#include <QDockWidget>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace korvant {

// Indexes of the program's images (16 and 32 pixels).
enum TKorvantImageIndex : int {
  imgNew = 0, imgOpen = 1, imgSave = 2, imgSaveAs = 3, imgPrint = 4, imgUpdate = 5, imgClose = 6,
  imgEurocode = 7, imgGerman = 8, imgEnglish = 9, imgPolish = 10, imgImageCount = 11
};
// The image of aIndex in both sizes; an empty icon for an index outside the list.
QIcon KorvantImage(int aIndex);

class TRibbonGroup {
 public:
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& aCaption);
  bool Hidden() const { return FHidden; }
  void SetHidden(bool aHidden);
  // The item links in order; the group never owns the items.
  const std::vector<QPointer<QAction>>& Items() const { return FItems; }
  void AddItem(QAction* aItem);
  // The shown toolbar of a group of a shown tab; nullptr on a page's own tab.
  QToolBar* Toolbar() const { return FToolbar; }

 private:
  friend class TRibbonTab;
  std::string FCaption;
  bool FHidden = false;
  std::vector<QPointer<QAction>> FItems;
  QWidget* FFrame = nullptr;
  QToolBar* FToolbar = nullptr;
  QLabel* FLabel = nullptr;
};

class TRibbonTab {
 public:
  explicit TRibbonTab(std::string aName) : FName(std::move(aName)) {}
  ~TRibbonTab();
  TRibbonTab(const TRibbonTab&) = delete;
  TRibbonTab& operator=(const TRibbonTab&) = delete;

  const std::string& Name() const { return FName; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& aCaption);
  // Called by the ribbon when the caption changes.
  std::function<void()> OnCaptionChanged;

  TRibbonGroup& AddGroup(const std::string& aCaption);
  const std::vector<std::unique_ptr<TRibbonGroup>>& Groups() const { return FGroups; }
  // Deletes the groups and their toolbars, the last first; the items stay with their owner.
  // A toolbar lets go of its items at once and is deleted later, so an item that is being
  // clicked can report a change that clears its own tab.
  void Clear();

  // The shown tab: created on first use; the groups added from then on get toolbars.
  QWidget* Widget();
  bool HasWidget() const { return FWidget != nullptr; }

 private:
  void BuildToolbar(TRibbonGroup& aGroup);

  std::string FName;
  std::string FCaption;
  std::vector<std::unique_ptr<TRibbonGroup>> FGroups;
  QPointer<QWidget> FWidget;
  QHBoxLayout* FLayout = nullptr;
};

// Shows the item small (16-pixel icon beside the text) or large (32-pixel icon above it) in
// every toolbar that shows it now or later.
void SetRibbonItemSmall(QAction* aItem, bool aSmall);

// Copies the groups of aSource behind those of aTarget (after deleting aTarget's groups when
// aClear): each copy gets a new toolbar with the same item links and the source's caption,
// and is visible exactly when the source group is not hidden.
void MergeRibbonTab(const TRibbonTab& aSource, TRibbonTab& aTarget, bool aClear);

// A drop-down gallery: its button (Action()) opens a menu of headed groups of checkable items,
// one of which may be selected.
class TRibbonGallery {
 public:
  struct TGroup {
    QAction* Header = nullptr;  // nullptr when the group has no caption
    std::vector<QAction*> Items;
  };

  explicit TRibbonGallery(QObject* aOwner);
  ~TRibbonGallery();
  TRibbonGallery(const TRibbonGallery&) = delete;
  TRibbonGallery& operator=(const TRibbonGallery&) = delete;

  QAction* Action() const { return FAction; }
  TGroup* AddGroup(const std::string& aCaption);
  QAction* AddItem(TGroup* aGroup, const std::string& aCaption, const std::string& aDescription);
  void Clear();
  QAction* Selected() const;
  void SetSelected(QAction* aItem);
  const std::vector<std::unique_ptr<TGroup>>& Groups() const { return FGroups; }
  // Runs when the user picks an item.
  std::function<void(QAction*)> OnItemClick;

 private:
  QMenu* FMenu;
  QAction* FAction;
  QActionGroup* FItems;
  std::vector<std::unique_ptr<TGroup>> FGroups;
  // The icon a new item shows until it gets its own, made once: the style reads it from files,
  // and the pages fill their galleries again on every change.
  QIcon FItemIcon;
};

// The main window's ribbon: the application button, the quick-access toolbar and the tabs.
class TRibbon : public QWidget {
 public:
  explicit TRibbon(QWidget* aParent);

  QToolButton* ApplicationButton() const { return FApplicationButton; }
  QToolBar* QuickAccessToolbar() const { return FQuickAccess; }
  // Adds a shown tab; the ribbon does not own it.
  void AddTab(TRibbonTab& aTab);
  void SetActiveTab(const TRibbonTab& aTab);
  const TRibbonTab* ActiveTab() const;
  int TabCount() const { return static_cast<int>(FTabs.size()); }
  TRibbonTab& Tab(int aIndex) const { return *FTabs.at(static_cast<std::size_t>(aIndex)); }
  // Painting stops until as many ends as begins have run.
  void BeginUpdate();
  void EndUpdate();

 private:
  QToolButton* FApplicationButton;
  QToolBar* FQuickAccess;
  QTabBar* FTabBar;
  QStackedWidget* FPages;
  std::vector<TRibbonTab*> FTabs;
  int FUpdateCount = 0;
};

// The backstage view: commands and tab buttons on the left, the active tab sheet on the right;
// it covers its parent window while it is shown.
class TBackstageView : public QWidget {
 public:
  explicit TBackstageView(QWidget* aParent);

  void AddCommand(QAction* aAction);
  void AddSeparator();
  // A new tab sheet with its button; returns the sheet's index.
  int AddTab(QWidget* aSheet);
  void SetTabCaption(int aIndex, const std::string& aCaption);
  int TabCount() const { return static_cast<int>(FTabButtons.size()); }
  int ActiveTab() const { return FActiveTab; }
  void SetActiveTab(int aIndex);
  QWidget* Sheet(int aIndex) const;

  void Popup();
  void Close();
  bool IsShown() const { return isVisible(); }
  // The view opened; the active tab changed (also while closed).
  std::function<void()> OnPopup;
  std::function<void()> OnTabChanged;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  QVBoxLayout* FCommands;
  QStackedWidget* FSheets;
  std::vector<QToolButton*> FTabButtons;
  int FActiveTab = -1;
};

// A dock panel that floats and moves but never closes; its title bar's button collapses it to
// the title (in place of the hidden panel that slides out) and opens it again.
class TCollapsibleDock : public QDockWidget {
 public:
  TCollapsibleDock(const QString& aObjectName, QWidget* aParent, bool aShowTitle = true);
  void SetCaption(const std::string& aCaption);
  bool Collapsed() const { return FCollapsed; }
  void SetCollapsed(bool aCollapsed);
  // The panel's content, where a page puts its layout.
  QWidget* Content() const { return FContent; }

 private:
  QWidget* FContent;
  QLabel* FTitle = nullptr;
  QToolButton* FCollapse = nullptr;
  bool FCollapsed = false;
};

}  // namespace korvant
