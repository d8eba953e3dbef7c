/*
 * Shows the load cases of the final and the mounting state in two grids, and the wind settings
 * beside them. Menu commands find their list through the focused grid, change the current
 * position's data directly and then report a tag to the data module. NotifyChange refills the page
 * from that data when RefreshesLoadPage accepts the tag, so a command does not touch the grid rows
 * itself. The clipboard and menu functions at the top are free functions that work on whatever
 * list, page and grids they are given.
 */
#include "app/pages/ColumnFormLoad.h"

#include <QAction>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QWidgetAction>

#include "app/framework/DialogSeam.h"
#include "app/pages/InputPageParts.h"
#include "app/editors/LoadClipboard.h"
#include "app/framework/ResText.h"
#include "app/framework/ShellGuard.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

namespace {

// Reported after a case is added, deleted or pasted. One tag serves both lists, as FillLists
// refills both grids anyway.
constexpr std::int32_t cTagLoadCases = 3000;
constexpr std::int32_t cTagWindButton = 3100;

QString LoadPageText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

// Of the wind tags, 3100 and 3104 refill the page, while 3101 to 3103 leave it as it is. Among the
// grid tags 3001 and 3016 are left out: 3002 is accepted, 3001 is not.
bool RefreshesLoadPage(std::int32_t aTag) {
  // Also on a language change (1): the wind lists and the grid numbers follow the language.
  return aTag == 0 || aTag == 1 || aTag == 1000 || aTag == 1100 || aTag == 1103 || aTag == cTagLoadCases ||
         (aTag >= 3002 && aTag <= 3007) || aTag == 3015 || (aTag >= 3017 && aTag <= 3022) || aTag == cTagWindButton ||
         aTag == 3104;
}

// setDefaultWidget hands the grid over to the action, which deletes it together with itself. That
// is why the grids are created without a parent and never deleted by the page.
QWidgetAction* LoadGridItem(QObject* aOwner, const char* aName, QWidget* aGrid) {
  auto* item = new QWidgetAction(aOwner);
  item->setObjectName(aName);
  item->setDefaultWidget(aGrid);
  return item;
}

}  // namespace

// Copies the whole list, not just the focused row, and replaces the text on the clipboard.
void CopyLoadCasesToClipboard(const TLoadList& aList) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(LoadCasesToText(aList)));
}

bool PasteLoadCasesFromClipboard(QWidget* aParent, TLoadList& aList, TLoadingType aLoadingType) {
  const TLoadCaseParse parsed = PasteLoadCases(aList, QGuiApplication::clipboard()->text().toStdString(), aLoadingType);
  if (parsed.Status == TLoadCasePasteStatus::NotLoads) {
    const std::string detail =
        parsed.BadLine > 0 ? ResFormat("TResAnchor.PasteNotANumber", "Line %d: \"%s\" is not a number.",
                                       {parsed.BadLine, parsed.BadField})
                           : std::string();
    Dialogs().ShowError(aParent, ResText("TResAnchor.PasteNoLoadCases"), detail);
  }
  return parsed.Status == TLoadCasePasteStatus::Ok;
}

// The menu belongs to the page and the actions belong to the menu, so the returned struct holds
// plain pointers that are valid as long as the page lives. The actions have no text until
// LoadLoadCaseMenuTexts is called.
TLoadCaseMenu MakeLoadCaseMenu(QWidget* aPage, std::initializer_list<QWidget*> aGrids, std::function<void()> aAdd,
                               std::function<void()> aDelete, std::function<void()> aCopy, std::function<void()> aPaste) {
  TLoadCaseMenu menu;
  menu.Menu = new QMenu(aPage);
  menu.Menu->setObjectName("pmLoadCases");
  auto item = [&](const char* aName, const QKeySequence& aKey, std::function<void()> aClick) {
    QAction* action = menu.Menu->addAction(QString());
    action->setObjectName(aName);
    action->setShortcut(aKey);
    // With WidgetShortcut a key acts only while a widget holding the action has the focus. The
    // menu alone would not do, so each action is also added to every grid below. A wider context
    // would take Ctrl+C and Ctrl+V away from other input fields.
    action->setShortcutContext(Qt::WidgetShortcut);
    // The page is the context object, so the connection ends with it. The handler is moved into
    // the closure because it must outlive this function.
    QObject::connect(action, &QAction::triggered, aPage,
                     [aPage, click = std::move(aClick)] { RunGuarded(aPage, [&] { click(); }); });
    for (QWidget* grid : aGrids) grid->addAction(action);
    return action;
  };
  menu.Add = item("miAddLoadCase", QKeySequence(Qt::Key_Insert), std::move(aAdd));
  menu.Delete = item("miDeleteLoadCase", QKeySequence(Qt::CTRL | Qt::Key_D), std::move(aDelete));
  menu.Copy = item("miCopyLoadCases", QKeySequence(Qt::CTRL | Qt::Key_C), std::move(aCopy));
  menu.Paste = item("miPasteLoadCases", QKeySequence(Qt::CTRL | Qt::Key_V), std::move(aPaste));
  return menu;
}

void LoadLoadCaseMenuTexts(const TLoadCaseMenu& aMenu) {
  aMenu.Add->setText(LoadPageText("TResAnchor.AddLoadCase"));
  aMenu.Delete->setText(LoadPageText("TResAnchor.DeleteLoadCase"));
  aMenu.Copy->setText(LoadPageText("TResAnchor.CopyLoadCases"));
  aMenu.Paste->setText(LoadPageText("TResAnchor.PasteLoadCases"));
}

TfrmColumnLoad::TfrmColumnLoad(Tdm& aDm) : FDm(aDm), FEditor(std::make_unique<TAnchorEditorLoad>(aDm)) {
  setObjectName("frmColumnLoad");
  FEditor->OnGetWindowHandle = [this] { return window(); };
  // The two grids differ only in name and tags. No tag is shared, so a reported change tells which
  // of the two states it concerns.
  grdLoadValuesFinal = new TLoadGrid("grdLoadValuesFinal", *FEditor, 3015, {3005, 3003, 3004, 3006, 3007, 3001});
  grdLoadValuesMounting = new TLoadGrid("grdLoadValuesMounting", *FEditor, 3022, {3019, 3017, 3018, 3020, 3021, 3016});
  barLoadValuesFinal = &rtMain().AddGroup({});
  cciLoadValuesFinal = LoadGridItem(this, "cciLoadValuesFinal", grdLoadValuesFinal);
  barLoadValuesFinal->AddItem(cciLoadValuesFinal);
  barLoadValuesMounting = &rtMain().AddGroup({});
  cciLoadValuesMounting = LoadGridItem(this, "cciLoadValuesMounting", grdLoadValuesMounting);
  barLoadValuesMounting->AddItem(cciLoadValuesMounting);

  barWind = &rtMain().AddGroup({});
  btnWindConsider = MakeCheckButton(this, "btnWindConsider", [this](bool aDown) { btnWindConsiderClick(aDown); });
  btnWindConsider->setIcon(InputPicture(TInputPicture::Wind));
  cmbWindZone = MakeComboItem(this, "cmbWindZone", 80);
  cmbWindCategory = MakeComboItem(this, "cmbWindCategory", 130);
  // The opened list gets a minimum width of its own, so entries wider than the closed box stay
  // readable.
  ItemCombo(cmbWindCategory)->view()->setMinimumWidth(240);
  edtWindReduction = MakeCurrencyItem(this, "edtWindReduction", 60);
  edtWindHeight = MakeCurrencyItem(this, "edtWindHeight", 80);
  barWind->AddItem(btnWindConsider);
  barWind->AddItem(ItemColumns(this, "WindColumns", {{cmbWindZone, cmbWindCategory}, {edtWindReduction, edtWindHeight}}));

  // One menu serves both grids; which list a command changes is decided at the click by
  // FocusedList.
  const TLoadCaseMenu menu = MakeLoadCaseMenu(
      this, {grdLoadValuesFinal, grdLoadValuesMounting}, [this] { miAddLoadCaseClick(); },
      [this] { miDeleteLoadCaseClick(); }, [this] { miCopyLoadCasesClick(); }, [this] { miPasteLoadCasesClick(); });
  pmLoadCases = menu.Menu;
  miAddLoadCase = menu.Add;
  miDeleteLoadCase = menu.Delete;
  miCopyLoadCases = menu.Copy;
  miPasteLoadCases = menu.Paste;
  for (TLoadGrid* grid : {grdLoadValuesFinal, grdLoadValuesMounting})
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& aAt) {
      // The focus is set first because the menu commands look for the focused grid, and a right
      // click need not have moved it. The delete item is set before popup(), which returns at once
      // instead of waiting for the menu to close.
      grid->setFocus();
      GridContextPopup(*grid);
      pmLoadCases->popup(grid->viewport()->mapToGlobal(aAt));
    });
}

TfrmColumnLoad::~TfrmColumnLoad() { FEditor.reset(); }

// The grid gets a pointer to the position's own list and the index of its current load; without a
// position it gets a null list and index -1.
void TfrmColumnLoad::FillFinalGrid() {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  grdLoadValuesFinal->Fill(position ? &position->FLoad.FValuesFinal : nullptr,
                           position ? position->FLoad.FCurrentLoadFinalIndex : -1);
}

// Works like FillFinalGrid, but the mounting state has its own list and its own current index.
void TfrmColumnLoad::FillMountingGrid() {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  grdLoadValuesMounting->Fill(position ? &position->FLoad.FValuesMounting : nullptr,
                              position ? position->FLoad.FCurrentLoadMountingIndex : -1);
}

// Without a position the wind group itself stays visible, as only the standard hides it, but the
// button is unchecked and disabled and the four wind items are hidden.
void TfrmColumnLoad::FillLists() {
  TfrmCustomRibbon::FillLists();
  FillFinalGrid();
  FillMountingGrid();
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  barWind->SetHidden(position && position->FDesignStandard == TDesignStandardType::EN1992_Pure);
  const bool consider = position && position->FLoad.FWind.FConsider;
  {
    // Setting the check mark from the data must not count as a user's change, which would be
    // reported and refill this page again. The braces end the blocking before setEnabled, so that
    // its signal is sent.
    const QSignalBlocker quiet(btnWindConsider);
    btnWindConsider->setChecked(consider);
  }
  btnWindConsider->setEnabled(position != nullptr);
  FEditor->InitCxComboBox(cmbWindZone, 3101);
  FEditor->InitCxComboBox(cmbWindCategory, 3102);
  FEditor->InitCxCurrencyEdit(edtWindReduction, 3103);
  FEditor->InitCxCurrencyEdit(edtWindHeight, 3104);
  // The wind values are loaded above even while the items are hidden, so they are current as soon
  // as the wind is considered.
  for (QAction* item : {cmbWindZone, cmbWindCategory, edtWindReduction, edtWindHeight}) ShowItem(item, consider);
  FitPageItems(this);
}

// Stores the state before reporting it, because the report can lead to FillLists, which reads
// FConsider to show or hide the wind items.
void TfrmColumnLoad::btnWindConsiderClick(bool aDown) {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (!position) return;
  position->FLoad.FWind.FConsider = aDown;
  FDm.AddParameterChange(cTagWindButton);
}

// Without a position aGrid is left untouched, so callers must initialise their pointer. When a
// list is returned, aGrid is set and not null.
TLoadList* TfrmColumnLoad::FocusedList(TLoadGrid** aGrid) const {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (!position) return nullptr;
  // hasFocus() is true for the grid itself, not for a child widget. While a cell editor has the
  // focus, the result is nullptr and the menu commands do nothing.
  TLoadGrid* grid = grdLoadValuesFinal->hasFocus()      ? grdLoadValuesFinal
                    : grdLoadValuesMounting->hasFocus() ? grdLoadValuesMounting
                                                        : nullptr;
  if (aGrid) *aGrid = grid;
  if (!grid) return nullptr;
  return grid == grdLoadValuesFinal ? &position->FLoad.FValuesFinal : &position->FLoad.FValuesMounting;
}

// Takes the grid as an argument, so the result does not depend on the focus. A list with a single
// case fails the test for two, which keeps the last case from being deleted.
void TfrmColumnLoad::GridContextPopup(TLoadGrid& aGrid) {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  const TLoadList* list = !position ? nullptr
                          : &aGrid == grdLoadValuesFinal ? &position->FLoad.FValuesFinal
                                                         : &position->FLoad.FValuesMounting;
  miDeleteLoadCase->setEnabled(list && list->size() >= 2 && aGrid.currentIndex().isValid());
}

// A disabled action also ignores its shortcut. Enabling it again keeps Ctrl+D from depending on
// the state at the last popup; miDeleteLoadCaseClick checks the conditions itself.
void TfrmColumnLoad::MenuLoopExited() { miDeleteLoadCase->setEnabled(true); }

void TfrmColumnLoad::miAddLoadCaseClick() {
  TLoadList* list = FocusedList();
  if (!list) return;
  // The new case starts with six zero values and 1.0 as its last argument, and has the same
  // loading type that pasted cases are given.
  list->New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, 0, 0, 0, 0, 1.0);
  FDm.AddParameterChange(cTagLoadCases);
}

void TfrmColumnLoad::miDeleteLoadCaseClick() {
  TLoadGrid* grid = nullptr;
  TLoadList* list = FocusedList(&grid);
  // Repeats the popup's conditions because the shortcut arrives here without a popup. The grid
  // pointer is not null once there is a list.
  if (!list || list->size() < 2 || !grid->currentIndex().isValid()) return;
  const int row = grid->currentIndex().row();
  // Guards against a grid row that has no case in the list: with three cases row 2 erases the last
  // one, and row 3 does nothing.
  if (row < 0 || row >= static_cast<int>(list->size())) return;
  list->erase(list->begin() + row);
  // Comes after the erase and before the report, since the current load may have been the erased
  // case or one behind it, and the refill reads the index.
  FDm.CurrentPosition()->FLoad.UpdateCurrentLoad();
  FDm.AddParameterChange(cTagLoadCases);
}

void TfrmColumnLoad::miCopyLoadCasesClick() {
  if (const TLoadList* list = FocusedList()) CopyLoadCasesToClipboard(*list);
}

// A failed paste has already shown its message if there was one, so it ends here without a report
// and without a refill.
void TfrmColumnLoad::miPasteLoadCasesClick() {
  TLoadList* list = FocusedList();
  if (!list || !PasteLoadCasesFromClipboard(window(), *list, TLoadingType::static_quasiStatic)) return;
  FDm.CurrentPosition()->FLoad.UpdateCurrentLoad();
  FDm.AddParameterChange(cTagLoadCases);
}

void TfrmColumnLoad::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barLoadValuesFinal->SetCaption(ResText("TResColumn.LoadValuesFinalState"));
  cciLoadValuesFinal->setText(LoadPageText("TResColumn.LoadValuesFinalState"));
  barLoadValuesMounting->SetCaption(ResText("TResColumn.LoadValuesMountingState"));
  cciLoadValuesMounting->setText(LoadPageText("TResColumn.LoadValuesMountingState"));
  grdLoadValuesFinal->SetHeadings();
  grdLoadValuesMounting->SetHeadings();
  barWind->SetCaption(ResText("TResColumn.WindLoads"));
  btnWindConsider->setText(LoadPageText("TResColumn.ConsiderWindLoads"));
  cmbWindZone->setText(LoadPageText("TResColumn.WindZone"));
  cmbWindCategory->setText(LoadPageText("TResColumn.TerrainCategory"));
  edtWindReduction->setText(LoadPageText("TResCommon.ReductionFactor"));
  edtWindHeight->setText(LoadPageText("TResColumn.HeightAboveGround"));
  // The struct is filled by position, so the order must be that of its fields: menu, add, delete,
  // copy, paste. A swap would put the wrong text on a command.
  LoadLoadCaseMenuTexts({pmLoadCases, miAddLoadCase, miDeleteLoadCase, miCopyLoadCases, miPasteLoadCases});
  FitPageItems(this);
}

void TfrmColumnLoad::NotifyChange(std::int32_t aTag) {
  TfrmCustomRibbon::NotifyChange(aTag);
  if (RefreshesLoadPage(aTag)) FillLists();
}

}  // namespace korvant
