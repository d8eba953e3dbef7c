/*
 * Builds the ribbon page that edits the current position's fire load cases and fire resistance
 * class. The grid and the class list work through the page's own editor, while the context menu
 * changes the position's fire list directly. Each menu handler gets that list from FocusedList,
 * and a handler that changed it reports 3200, on which NotifyChange refills the grid.
 */
#include "app/pages/ColumnFormFire.h"

#include <QAction>
#include <QWidgetAction>

#include "app/pages/ColumnFormLoad.h"
#include "app/pages/InputPageParts.h"
#include "app/framework/ResText.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

namespace {

constexpr std::int32_t cTagFireLoadCases = 3200;

QString FirePageText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

}  // namespace

TfrmColumnFire::TfrmColumnFire(Tdm& aDm) : FDm(aDm), FEditor(std::make_unique<TAnchorEditorLoad>(aDm)) {
  setObjectName("frmColumnFire");
  FEditor->OnGetWindowHandle = [this] { return window(); };
  grdLoadValuesFire = new TLoadGrid("grdLoadValuesFire", *FEditor, 0, {3205, 3203, 3204, 3206, 3207, 3201});
  barLoadValuesFire = &rtMain().AddGroup({});
  cciLoadValuesFire = new QWidgetAction(this);
  cciLoadValuesFire->setObjectName("cciLoadValuesFire");
  cciLoadValuesFire->setDefaultWidget(grdLoadValuesFire);
  barLoadValuesFire->AddItem(cciLoadValuesFire);
  barFireClass = &rtMain().AddGroup({});
  cmbFireClass = MakeComboItem(this, "cmbFireClass", 80);
  barFireClass->AddItem(cmbFireClass);

  const TLoadCaseMenu menu = MakeLoadCaseMenu(
      this, {grdLoadValuesFire}, [this] { miAddLoadCaseClick(); }, [this] { miDeleteLoadCaseClick(); },
      [this] { miCopyLoadCasesClick(); }, [this] { miPasteLoadCasesClick(); });
  pmLoadCases = menu.Menu;
  miAddLoadCase = menu.Add;
  miDeleteLoadCase = menu.Delete;
  miCopyLoadCases = menu.Copy;
  miPasteLoadCases = menu.Paste;
  // The grid takes the focus first because the menu handlers get no list without it. The delete
  // item is then set for the current row before the menu opens at the viewport position of the
  // click.
  connect(grdLoadValuesFire, &QWidget::customContextMenuRequested, this, [this](const QPoint& aAt) {
    grdLoadValuesFire->setFocus();
    grdLoadValuesFireContextPopup();
    pmLoadCases->popup(grdLoadValuesFire->viewport()->mapToGlobal(aAt));
  });
}

TfrmColumnFire::~TfrmColumnFire() { FEditor.reset(); }

void TfrmColumnFire::FillFireGrid() {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  grdLoadValuesFire->Fill(position ? &position->FLoad.FFire.FValues : nullptr, -1);
}

void TfrmColumnFire::FillLists() {
  TfrmCustomRibbon::FillLists();
  FillFireGrid();
  FEditor->InitCxComboBox(cmbFireClass, 3209);
  FitPageItems(this);
}

// Points into the position itself, so callers edit the stored list; they fetch it per click
// instead of keeping it.
TLoadList* TfrmColumnFire::FocusedList() const {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  return position && grdLoadValuesFire->hasFocus() ? &position->FLoad.FFire.FValues : nullptr;
}

// Deleting needs a current row and at least two cases, so that one always remains.
void TfrmColumnFire::grdLoadValuesFireContextPopup() {
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  miDeleteLoadCase->setEnabled(position && position->FLoad.FFire.FValues.size() >= 2 &&
                               grdLoadValuesFire->currentIndex().isValid());
}

// Undoes the disabling done for the open menu. This cannot remove the last case, as
// miDeleteLoadCaseClick repeats the checks.
void TfrmColumnFire::MenuLoopExited() { miDeleteLoadCase->setEnabled(true); }

void TfrmColumnFire::miAddLoadCaseClick() {
  TLoadList* list = FocusedList();
  if (!list) return;
  list->New(TLoadingType::fire, TLoadType::design, 0, 0, 0, 0, 0, 0, 1.0);
  FDm.AddParameterChange(cTagFireLoadCases);
}

void TfrmColumnFire::miDeleteLoadCaseClick() {
  TLoadList* list = FocusedList();
  const QModelIndex focused = grdLoadValuesFire->currentIndex();
  // The row comes from the grid and the erase acts on the list, so the row is checked against the
  // list: with three cases, rows 0 to 2 pass.
  if (!list || list->size() < 2 || !focused.isValid() || focused.row() >= static_cast<int>(list->size())) return;
  list->erase(list->begin() + focused.row());
  FDm.AddParameterChange(cTagFireLoadCases);
}

void TfrmColumnFire::miCopyLoadCasesClick() {
  if (const TLoadList* list = FocusedList()) CopyLoadCasesToClipboard(*list);
}

void TfrmColumnFire::miPasteLoadCasesClick() {
  TLoadList* list = FocusedList();
  // Reports only when the paste succeeds; a missing list or a failed paste leaves the page as it
  // is.
  if (list && PasteLoadCasesFromClipboard(window(), *list, TLoadingType::fire)) FDm.AddParameterChange(cTagFireLoadCases);
}

void TfrmColumnFire::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barLoadValuesFire->SetCaption(ResText("TResColumn.LoadValuesFireCase"));
  cciLoadValuesFire->setText(FirePageText("TResColumn.LoadValuesFireCase"));
  grdLoadValuesFire->SetHeadings();
  barFireClass->SetCaption(ResText("TResColumn.FireResistanceClass"));
  cmbFireClass->setText(FirePageText("TResCommon.ResistanceClass"));
  LoadLoadCaseMenuTexts({pmLoadCases, miAddLoadCase, miDeleteLoadCase, miCopyLoadCases, miPasteLoadCases});
  FitPageItems(this);
}

// Tag 3200 brings added, deleted and pasted cases into the grid.
void TfrmColumnFire::NotifyChange(std::int32_t aTag) {
  TfrmCustomRibbon::NotifyChange(aTag);
  // Also on a language change (1): the grid's numbers follow the language's separators.
  if (aTag == 0 || aTag == 1 || aTag == 1000 || aTag == 1100 || aTag == cTagFireLoadCases) FillLists();
}

}  // namespace korvant
