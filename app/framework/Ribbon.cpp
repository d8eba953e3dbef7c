/*
 * Implements the ribbon, its galleries, the backstage and the collapsible docks on plain Qt
 * widgets. A tab is first a list of groups holding pointers to actions; its widgets are built when
 * Widget() is first called, and groups and items added later go straight into them. MergeRibbonTab
 * copies groups from one tab to another while both share the same actions, so a change to an
 * action shows in both. TRibbon and TBackstageView each pair a row of buttons with a stack of
 * pages by index, so buttons and pages must be added together.
 */
#include "app/framework/Ribbon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvant {

namespace {

// A ribbon page that keeps every group at the size its items ask for (a load grid's whole
// headings and rows, every input of a group) and scrolls sideways where the window is narrower
// than the groups; while the scroll bar shows, the page is that much higher, so that it covers
// nothing of the groups.
class TRibbonPageScroller : public QScrollArea {
 public:
  TRibbonPageScroller(QWidget* aPage, QWidget* aParent) : QScrollArea(aParent) {
    setObjectName("RibbonPageScroller");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The fixed vertical policy makes the height follow sizeHint() exactly, which is where the
    // room for the scroll bar is added.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(aPage);
    aPage->installEventFilter(this);
    FitPage();
  }
  QSize sizeHint() const override {
    QSize hint = widget()->sizeHint();
    // The page's minimum width is the width its groups want, as set by FitPage. With 900 wanted
    // and 700 in the viewport, the scroll bar's height is added; a difference of one pixel is
    // tolerated without it.
    if (widget()->minimumWidth() > viewport()->width() + 1) hint.rheight() += horizontalScrollBar()->sizeHint().height();
    return hint;
  }
  // A minimum width of 0 lets the window become narrower than the groups, while the height can't
  // be squeezed.
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    // Qt sends the page a layout request when its contents change their size needs, for example
    // after a caption or an item changed, so the width is measured again here.
    if (aWatched == widget() && aEvent->type() == QEvent::LayoutRequest) FitPage();
    return QScrollArea::eventFilter(aWatched, aEvent);
  }
  void resizeEvent(QResizeEvent* aEvent) override {
    QScrollArea::resizeEvent(aEvent);
    // Whether the scroll bar shows depends on the width: the height follows.
    updateGeometry();
  }

 private:
  // The page no narrower than its groups want: never squeezed into a toolbar's overflow menu.
  void FitPage() {
    const int wanted = widget()->sizeHint().width();
    if (widget()->minimumWidth() != wanted) widget()->setMinimumWidth(wanted);
    updateGeometry();
  }
};

void FlagStripes(QPainter& aPainter, const QRect& aRect, std::initializer_list<QColor> aColors, bool aHorizontal) {
  const int n = static_cast<int>(aColors.size());
  int i = 0;
  for (const QColor& colour : aColors) {
    QRect part = aRect;
    if (aHorizontal) {
      // Both edges come from the same product, so neighbouring stripes neither overlap nor leave a
      // gap when the height doesn't divide evenly. A flag of 21 rows from row 5 in two stripes
      // gives rows 5 to 14 and 15 to 25. The -1 is there because QRect's bottom and right edges
      // are inclusive.
      part.setTop(aRect.top() + aRect.height() * i / n);
      part.setBottom(aRect.top() + aRect.height() * (i + 1) / n - 1);
    } else {
      part.setLeft(aRect.left() + aRect.width() * i / n);
      part.setRight(aRect.left() + aRect.width() * (i + 1) / n - 1);
    }
    aPainter.fillRect(part, colour);
    ++i;
  }
}

// The flags and the Eurocode mark, drawn at aSize pixels.
QPixmap DrawnImage(int aIndex, int aSize) {
  QPixmap pixmap(aSize, aSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Integer division gives a flag of 10 rows from row 2 at 16 pixels, and of 21 rows from row 5 at
  // 32 pixels.
  const QRect flag(0, aSize / 6, aSize, aSize * 2 / 3);
  switch (aIndex) {
    case imgEurocode: {
      painter.fillRect(flag, QColor(0, 51, 153));
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 204, 0));
      const QPointF centre = QRectF(flag).center();
      // The dot is a radius and never falls below one pixel: 1 at size 16, 2 at size 32. The
      // circle of dots has radius 3.2 and 6.72 at these sizes.
      const double r = flag.height() * 0.32, dot = std::max(1.0, aSize / 16.0);
      for (int i = 0; i < 12; ++i) {
        const double a = i * 3.14159265358979 / 6;
        painter.drawEllipse(centre + QPointF(r * std::cos(a), r * std::sin(a)), dot, dot);
      }
      break;
    }
    case imgGerman: FlagStripes(painter, flag, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, true); break;
    case imgPolish: FlagStripes(painter, flag, {Qt::white, QColor(220, 20, 60)}, true); break;
    case imgEnglish: {
      painter.fillRect(flag, QColor(1, 33, 105));
      // The drawing order matters, as later strokes cover earlier ones: the diagonals, the white
      // cross, then the red cross. At 32 pixels the white bars are 8 wide and the red ones 4,
      // which leaves a white edge of 2 on either side.
      painter.setPen(QPen(Qt::white, aSize / 5.0));
      painter.drawLine(flag.topLeft(), flag.bottomRight());
      painter.drawLine(flag.bottomLeft(), flag.topRight());
      painter.setPen(QPen(Qt::white, aSize / 4.0));
      painter.drawLine(QPoint(flag.center().x(), flag.top()), QPoint(flag.center().x(), flag.bottom()));
      painter.drawLine(QPoint(flag.left(), flag.center().y()), QPoint(flag.right(), flag.center().y()));
      painter.setPen(QPen(QColor(200, 16, 46), aSize / 8.0));
      painter.drawLine(QPoint(flag.center().x(), flag.top()), QPoint(flag.center().x(), flag.bottom()));
      painter.drawLine(QPoint(flag.left(), flag.center().y()), QPoint(flag.right(), flag.center().y()));
      break;
    }
    default: break;
  }
  painter.setPen(QColor(120, 120, 120));
  painter.setBrush(Qt::NoBrush);
  // drawRect reaches one pixel beyond the width and height it is given, so the rectangle is made
  // smaller to keep the frame on the flag.
  painter.drawRect(flag.adjusted(0, 0, -1, -1));
  return pixmap;
}

// A small item shows a 16-pixel icon beside its text, the others a 32-pixel icon above it.
constexpr const char* cSmallItemProperty = "korvantSmallItem";
void StyleItemButton(QToolButton& aButton, bool aSmall) {
  aButton.setToolButtonStyle(aSmall ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
  aButton.setIconSize(aSmall ? QSize(16, 16) : QSize(32, 32));
}

}  // namespace

QIcon KorvantImage(int aIndex) {
  QStyle* style = QApplication::style();
  switch (aIndex) {
    case imgNew: return style->standardIcon(QStyle::SP_FileIcon);
    case imgOpen: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case imgSave: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case imgSaveAs: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case imgPrint: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case imgUpdate: return style->standardIcon(QStyle::SP_BrowserReload);
    case imgClose: return style->standardIcon(QStyle::SP_DialogCloseButton);
    case imgEurocode:
    case imgGerman:
    case imgEnglish:
    case imgPolish: {
      QIcon icon;
      // The two sizes match the icon sizes StyleItemButton asks for, so a drawn image isn't scaled
      // from one to the other.
      icon.addPixmap(DrawnImage(aIndex, 16));
      icon.addPixmap(DrawnImage(aIndex, 32));
      return icon;
    }
    default: return {};
  }
}

// ---- groups and tabs ----------------------------------------------------------------------

void TRibbonGroup::SetCaption(const std::string& aCaption) {
  FCaption = aCaption;
  // Before the tab's widgets exist there is no label or toolbar; the stored caption is then picked
  // up by BuildToolbar.
  if (FLabel) FLabel->setText(QString::fromStdString(aCaption));
  if (FToolbar) FToolbar->setWindowTitle(QString::fromStdString(aCaption));
}

void TRibbonGroup::SetHidden(bool aHidden) {
  FHidden = aHidden;
  if (FFrame) FFrame->setVisible(!aHidden);
}

void TRibbonGroup::AddItem(QAction* aItem) {
  // The item is recorded even without a toolbar. BuildToolbar later passes the recorded items
  // through this method again, and that is when their buttons are made and styled.
  FItems.emplace_back(aItem);
  if (!FToolbar) return;
  FToolbar->addAction(aItem);
  // Separators and actions with a widget of their own don't give a tool button, so they are left
  // unstyled.
  if (auto* button = qobject_cast<QToolButton*>(FToolbar->widgetForAction(aItem))) {
    // A button with a menu (a gallery, a sub-menu) opens it at once.
    if (aItem->menu()) button->setPopupMode(QToolButton::InstantPopup);
    StyleItemButton(*button, aItem->property(cSmallItemProperty).toBool());
  }
}

void SetRibbonItemSmall(QAction* aItem, bool aSmall) {
  // The property is kept on the action itself, so toolbars that receive it later style it alike.
  // The loop below updates the ones that already show it, such as the page's own tab and a merged
  // copy.
  aItem->setProperty(cSmallItemProperty, aSmall);
  for (QObject* shown : aItem->associatedObjects())
    if (auto* toolbar = qobject_cast<QToolBar*>(shown))
      if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(aItem))) StyleItemButton(*button, aSmall);
}

// The widget is created without a parent, so the tab has to delete it itself.
TRibbonTab::~TRibbonTab() { delete FWidget.data(); }

void TRibbonTab::SetCaption(const std::string& aCaption) {
  FCaption = aCaption;
  if (OnCaptionChanged) OnCaptionChanged();
}

QWidget* TRibbonTab::Widget() {
  if (!FWidget) {
    FWidget = new QWidget;
    FWidget->setObjectName(QString::fromStdString(FName));
    FLayout = new QHBoxLayout(FWidget);
    FLayout->setContentsMargins(4, 2, 4, 2);
    FLayout->setSpacing(2);
    // The stretch stays the last entry and pushes the groups to the left. BuildToolbar relies on
    // it when it inserts a frame one place before the end.
    FLayout->addStretch(1);
    for (auto& group : FGroups) BuildToolbar(*group);
  }
  return FWidget;
}

void TRibbonTab::BuildToolbar(TRibbonGroup& aGroup) {
  auto* frame = new QFrame(FWidget);
  frame->setObjectName("RibbonGroup");
  frame->setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(2, 2, 2, 0);
  column->setSpacing(0);
  auto* toolbar = new QToolBar(frame);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar->setIconSize(QSize(32, 32));
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar->setWindowTitle(QString::fromStdString(aGroup.FCaption));
  auto* label = new QLabel(QString::fromStdString(aGroup.FCaption), frame);
  label->setObjectName("RibbonGroupCaption");
  label->setAlignment(Qt::AlignHCenter);
  column->addWidget(toolbar, 1);
  column->addWidget(label);
  // With the stretch and two groups the count is 3, so the new frame goes in at index 2, behind
  // both groups and before the stretch.
  FLayout->insertWidget(FLayout->count() - 1, frame);
  aGroup.FFrame = frame;
  aGroup.FToolbar = toolbar;
  aGroup.FLabel = label;
  // AddItem appends to FItems, so the old list is moved out before the loop; walking FItems itself
  // would change it underway. The clear() gives the moved-from vector a definite empty state.
  // Actions deleted in the meantime are dropped here.
  const std::vector<QPointer<QAction>> items = std::move(aGroup.FItems);
  aGroup.FItems.clear();
  for (const QPointer<QAction>& item : items)
    if (item) aGroup.AddItem(item);
  // Applies a SetHidden call that came before the frame existed.
  frame->setVisible(!aGroup.FHidden);
}

TRibbonGroup& TRibbonTab::AddGroup(const std::string& aCaption) {
  auto group = std::make_unique<TRibbonGroup>();
  group->FCaption = aCaption;
  // The reference points to the heap object, not to the vector's slot, so it stays valid when more
  // groups are added. It ends with Clear().
  TRibbonGroup& result = *group;
  FGroups.push_back(std::move(group));
  if (FWidget) BuildToolbar(result);
  return result;
}

void TRibbonTab::Clear() {
  for (auto it = FGroups.rbegin(); it != FGroups.rend(); ++it) {
    TRibbonGroup& group = **it;
    if (!group.FFrame) continue;
    // The toolbar lets go of the shared actions first, and the frame leaves the layout and the
    // screen at once. Its deletion waits for the event loop, so a handler started by one of the
    // group's own buttons can clear the tab while that button still exists.
    group.FToolbar->clear();
    FLayout->removeWidget(group.FFrame);
    group.FFrame->hide();
    group.FFrame->deleteLater();
  }
  FGroups.clear();
}

void MergeRibbonTab(const TRibbonTab& aSource, TRibbonTab& aTarget, bool aClear) {
  // HasWidget() is asked first because Widget() would build the widgets of a tab that hasn't been
  // shown yet.
  QWidget* shown = aTarget.HasWidget() ? aTarget.Widget() : nullptr;
  // Only what this merge switched off is switched on again (an outer lock stays in force).
  const bool wasEnabled = shown && !shown->testAttribute(Qt::WA_ForceUpdatesDisabled);
  if (shown) shown->setUpdatesEnabled(false);
  struct TRestore {
    QWidget* Widget;
    bool Enabled;
    // Being a destructor, this runs on every way out, also when adding a group throws, so the tab
    // can't stay frozen.
    ~TRestore() {
      if (Widget && Enabled) Widget->setUpdatesEnabled(true);
    }
  } restore{shown, wasEnabled};
  if (aClear) aTarget.Clear();
  for (const auto& source : aSource.Groups()) {
    TRibbonGroup& copy = aTarget.AddGroup(source->Caption());
    for (const QPointer<QAction>& item : source->Items())
      if (item) copy.AddItem(item);
    // Only the hidden state of this moment is copied. A later SetHidden on the source group
    // doesn't reach the copy until the next merge.
    copy.SetHidden(source->Hidden());
  }
}

// ---- gallery ------------------------------------------------------------------------------

TRibbonGallery::TRibbonGallery(QObject* aOwner)
    : FMenu(new QMenu), FAction(new QAction(aOwner)), FItems(new QActionGroup(FMenu)) {
  // The item group is a child of the menu, and AddItem gives its items the same parent, so
  // deleting the menu removes them too. The button action belongs to aOwner instead and isn't
  // deleted by the gallery.
  FAction->setMenu(FMenu);
  FItems->setExclusive(true);
  // The signal comes from a user's choice or a trigger() call, not from setChecked(), so
  // SetSelected doesn't run OnItemClick.
  QObject::connect(FItems, &QActionGroup::triggered, FMenu, [this](QAction* aItem) {
    if (OnItemClick) OnItemClick(aItem);
  });
}

TRibbonGallery::~TRibbonGallery() {
  delete FMenu;
}

TRibbonGallery::TGroup* TRibbonGallery::AddGroup(const std::string& aCaption) {
  auto group = std::make_unique<TGroup>();
  // A group without a caption gets no header, so until it has an item nothing in the menu marks
  // its place. The search in AddItem allows for that.
  if (!aCaption.empty()) group->Header = FMenu->addSection(QString::fromStdString(aCaption));
  FGroups.push_back(std::move(group));
  return FGroups.back().get();
}

QAction* TRibbonGallery::AddItem(TGroup* aGroup, const std::string& aCaption, const std::string& aDescription) {
  auto* item = new QAction(QString::fromStdString(aCaption), FMenu);
  item->setToolTip(QString::fromStdString(aCaption));
  item->setStatusTip(QString::fromStdString(aDescription));
  item->setWhatsThis(QString::fromStdString(aDescription));
  if (FItemIcon.isNull()) FItemIcon = KorvantImage(0);
  item->setIcon(FItemIcon);
  item->setCheckable(true);
  FItems->addAction(item);
  // Behind the group's last item (or header): before the next group's first entry.
  QAction* before = nullptr;
  bool past = false;
  // Looks for the first menu entry of any later group, skipping groups that have neither header
  // nor items. With A, an empty B without a header, and C with one, an item for A goes before C's
  // header. For the last group nothing is found, and insertAction with null appends to the menu.
  for (const auto& group : FGroups) {
    if (past) {
      before = group->Header ? group->Header : (group->Items.empty() ? nullptr : group->Items.front());
      if (before) break;
    }
    if (group.get() == aGroup) past = true;
  }
  FMenu->insertAction(before, item);
  aGroup->Items.push_back(item);
  return item;
}

void TRibbonGallery::Clear() {
  for (auto& group : FGroups) {
    // Deleting an action also takes it out of the menu and the item group. Group and item pointers
    // handed out earlier are invalid after this.
    delete group->Header;
    for (QAction* item : group->Items) delete item;
  }
  FGroups.clear();
}

// The group's own idea of its checked item outlives an unchecking while it is not exclusive:
// ask the items.
QAction* TRibbonGallery::Selected() const {
  for (QAction* item : FItems->actions())
    if (item->isChecked()) return item;
  return nullptr;
}

void TRibbonGallery::SetSelected(QAction* aItem) {
  if (aItem) {
    // The group is exclusive, so checking this item unchecks the former one.
    aItem->setChecked(true);
    return;
  }
  // Null means no selection: the items are unchecked while the group isn't exclusive.
  // Exclusiveness must come back afterwards, or later clicks could leave several items checked.
  FItems->setExclusive(false);
  for (QAction* item : FItems->actions()) item->setChecked(false);
  FItems->setExclusive(true);
}

// ---- the ribbon ---------------------------------------------------------------------------

TRibbon::TRibbon(QWidget* aParent) : QWidget(aParent) {
  setObjectName("Ribbon");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  FApplicationButton = new QToolButton(this);
  FApplicationButton->setObjectName("ApplicationButton");
  FApplicationButton->setCursor(Qt::PointingHandCursor);
  FQuickAccess = new QToolBar(this);
  FQuickAccess->setObjectName("QAT");
  FQuickAccess->setIconSize(QSize(16, 16));
  FQuickAccess->setContextMenuPolicy(Qt::PreventContextMenu);
  FTabBar = new QTabBar(this);
  FTabBar->setObjectName("RibbonTabs");
  FTabBar->setDrawBase(false);
  FTabBar->setExpanding(false);
  top->addWidget(FApplicationButton);
  top->addWidget(FTabBar);
  top->addStretch(1);
  top->addWidget(FQuickAccess);
  column->addLayout(top);
  FPages = new QStackedWidget(this);
  FPages->setObjectName("RibbonPages");
  // As high as the tallest page needs (a load grid shows its rows whole), 96 pixels at least.
  FPages->setMinimumHeight(96);
  // The stack's hint is that of its largest page, and the fixed policy turns it into the actual
  // height.
  FPages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(FPages);
  // Tab number and page number are the same, because AddTab adds one of each per call.
  connect(FTabBar, &QTabBar::currentChanged, FPages, &QStackedWidget::setCurrentIndex);
}

void TRibbon::AddTab(TRibbonTab& aTab) {
  const int index = static_cast<int>(FTabs.size());
  // The tab is stored by address and not owned, so it must not move or go while the ribbon uses
  // it. The list entry and the page come before the tab bar entry: the first addTab makes that tab
  // current and signals it, and the page with this index has to exist by then.
  FTabs.push_back(&aTab);
  FPages->addWidget(new TRibbonPageScroller(aTab.Widget(), FPages));
  FTabBar->addTab(QString::fromStdString(aTab.Caption()));
  // This takes over the tab's single caption handler, so a tab can report its caption to one
  // ribbon only.
  aTab.OnCaptionChanged = [this, index] {
    FTabBar->setTabText(index, QString::fromStdString(FTabs[static_cast<std::size_t>(index)]->Caption()));
  };
}

void TRibbon::SetActiveTab(const TRibbonTab& aTab) {
  // A tab that was never added matches nothing, and the current one stays.
  for (std::size_t i = 0; i < FTabs.size(); ++i)
    if (FTabs[i] == &aTab) FTabBar->setCurrentIndex(static_cast<int>(i));
}

const TRibbonTab* TRibbon::ActiveTab() const {
  const int index = FTabBar->currentIndex();
  // The tab bar reports -1 as long as it has no tabs.
  return index < 0 ? nullptr : FTabs.at(static_cast<std::size_t>(index));
}

void TRibbon::BeginUpdate() {
  // Calls nest: two BeginUpdate calls count 1 and 2, the first EndUpdate goes back to 1 and keeps
  // the pages frozen, and the second reaches 0 and repaints. A surplus EndUpdate is ignored.
  if (FUpdateCount++ == 0) FPages->setUpdatesEnabled(false);
}

void TRibbon::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) {
    FPages->setUpdatesEnabled(true);
    FPages->update();
  }
}

// ---- backstage ----------------------------------------------------------------------------

TBackstageView::TBackstageView(QWidget* aParent) : QWidget(aParent) {
  setObjectName("Backstage");
  setAttribute(Qt::WA_StyledBackground);
  // It covers the window: it paints all of its area, also without a style sheet.
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* pane = new QWidget(this);
  pane->setObjectName("BackstagePane");
  pane->setAttribute(Qt::WA_StyledBackground);
  pane->setAutoFillBackground(true);
  pane->setBackgroundRole(QPalette::AlternateBase);
  pane->setFixedWidth(180);
  FCommands = new QVBoxLayout(pane);
  FCommands->setContentsMargins(0, 8, 0, 8);
  FCommands->setSpacing(0);
  auto* back = new QToolButton(pane);
  back->setObjectName("BackstageBack");
  back->setArrowType(Qt::LeftArrow);
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, this, [this] { Close(); });
  FCommands->addWidget(back);
  FCommands->addStretch(1);
  row->addWidget(pane);
  FSheets = new QStackedWidget(this);
  FSheets->setObjectName("BackstageSheets");
  row->addWidget(FSheets, 1);
  // Hidden explicitly, so that it doesn't appear together with its parent. The parent must not be
  // null, as its resize events are watched from here on.
  hide();
  aParent->installEventFilter(this);
}

void TBackstageView::AddCommand(QAction* aAction) {
  auto* button = new QToolButton(this);
  // The button takes its text, icon and enabled state from the action and follows later changes,
  // so no caption is set here.
  button->setDefaultAction(aAction);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setCursor(Qt::PointingHandCursor);
  button->setAutoRaise(true);
  // The pane starts with the back button and the stretch, a count of 2, so the first command lands
  // at index 1 between them. Separators and tab buttons use the same rule, so entries appear in
  // the order of the calls.
  FCommands->insertWidget(FCommands->count() - 1, button);
}

void TBackstageView::AddSeparator() {
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  FCommands->insertWidget(FCommands->count() - 1, line);
}

int TBackstageView::AddTab(QWidget* aSheet) {
  const int index = static_cast<int>(FTabButtons.size());
  auto* button = new QToolButton(this);
  button->setObjectName("BackstageTab");
  button->setCheckable(true);
  button->setAutoExclusive(true);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setCursor(Qt::PointingHandCursor);
  // The index is fixed at creation and also numbers the sheet, since each call adds one button and
  // one sheet. The handler listens to clicks, so the setChecked in SetActiveTab doesn't call it
  // again.
  connect(button, &QToolButton::clicked, this, [this, index] { SetActiveTab(index); });
  FCommands->insertWidget(FCommands->count() - 1, button);
  FTabButtons.push_back(button);
  FSheets->addWidget(aSheet);
  // The first tab becomes active without a call of OnTabChanged.
  if (FActiveTab < 0) {
    FActiveTab = index;
    button->setChecked(true);
  }
  return index;
}

void TBackstageView::SetTabCaption(int aIndex, const std::string& aCaption) {
  FTabButtons.at(static_cast<std::size_t>(aIndex))->setText(QString::fromStdString(aCaption));
}

void TBackstageView::SetActiveTab(int aIndex) {
  if (aIndex < 0 || aIndex >= TabCount()) return;
  // Button and sheet are set even when the tab is already active, but OnTabChanged runs only for a
  // real change. FActiveTab is updated before that call, so the handler already sees the new tab.
  FTabButtons[static_cast<std::size_t>(aIndex)]->setChecked(true);
  FSheets->setCurrentIndex(aIndex);
  if (aIndex == FActiveTab) return;
  FActiveTab = aIndex;
  if (OnTabChanged) OnTabChanged();
}

QWidget* TBackstageView::Sheet(int aIndex) const { return FSheets->widget(aIndex); }

void TBackstageView::Popup() {
  // The view takes the parent's full area and rises above its siblings before it shows. The focus
  // is needed for Escape to arrive in keyPressEvent, and OnPopup comes last, when the view is
  // already in place.
  setGeometry(parentWidget()->rect());
  raise();
  show();
  setFocus();
  if (OnPopup) OnPopup();
}

void TBackstageView::Close() { hide(); }

bool TBackstageView::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Keeps the view covering the window while its size changes. The event isn't consumed, so the
  // parent still handles its own resize.
  if (aWatched == parentWidget() && aEvent->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(aWatched, aEvent);
}

void TBackstageView::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  // Other keys get the default treatment, which lets them travel on to the parent.
  QWidget::keyPressEvent(aEvent);
}

// ---- dock panels --------------------------------------------------------------------------

TCollapsibleDock::TCollapsibleDock(const QString& aObjectName, QWidget* aParent, bool aShowTitle)
    : QDockWidget(aParent), FContent(new QWidget(this)) {
  setObjectName(aObjectName);
  setFeatures(aShowTitle ? (QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable)
                         : QDockWidget::NoDockWidgetFeatures);
  auto* layout = new QVBoxLayout(FContent);
  layout->setContentsMargins(0, 0, 0, 0);
  setWidget(FContent);
  auto* bar = new QWidget(this);
  bar->setObjectName("DockTitle");
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 2, 2, 2);
  if (aShowTitle) {
    FTitle = new QLabel(bar);
    FCollapse = new QToolButton(bar);
    FCollapse->setAutoRaise(true);
    FCollapse->setArrowType(Qt::UpArrow);
    FCollapse->setCursor(Qt::PointingHandCursor);
    // The lambda reads the state at the time of the click, so it also toggles correctly after
    // SetCollapsed was called from code.
    connect(FCollapse, &QToolButton::clicked, this, [this] { SetCollapsed(!FCollapsed); });
    row->addWidget(FTitle, 1);
    row->addWidget(FCollapse);
  } else {
    row->setContentsMargins(0, 0, 0, 0);
  }
  // A title bar widget is set in both cases. Without a title it is an empty bar with no margins,
  // which takes the place of the one Qt would draw.
  setTitleBarWidget(bar);
}

void TCollapsibleDock::SetCaption(const std::string& aCaption) {
  // The window title is set even when the dock has no label of its own, as Qt uses it outside the
  // title bar too, for instance in the dock's toggle action.
  setWindowTitle(QString::fromStdString(aCaption));
  if (FTitle) FTitle->setText(QString::fromStdString(aCaption));
}

void TCollapsibleDock::SetCollapsed(bool aCollapsed) {
  FCollapsed = aCollapsed;
  // Only the content is hidden. The title bar stays, and with it the button that opens the panel
  // again.
  FContent->setVisible(!aCollapsed);
  if (FCollapse) FCollapse->setArrowType(aCollapsed ? Qt::DownArrow : Qt::UpArrow);
}

}  // namespace korvant
