#pragma once
// The ribbon page of the loads: the load cases of the final and the mounting state in two grids
// (a context menu adds, deletes, copies and pastes cases; the clipboard text is LoadClipboard's)
// and the wind settings, hidden for the Eurocode without national annex. Its editor is a
// TAnchorEditorLoad of its own.

#include <QMenu>

#include <functional>
#include <initializer_list>
#include <memory>

#include "app/editors/AnchorEditorLoad.h"
#include "app/framework/CustomForm.h"
#include "app/pages/LoadGrid.h"
#include "design/model/AnchorTypes.h"

namespace korvant {

// The loads and fire pages' clipboard: the paste replaces the list when the clipboard's text is
// a list of load cases (true), shows why not when it is other text, and does nothing for none.
bool PasteLoadCasesFromClipboard(QWidget* aParent, TLoadList& aList, TLoadingType aLoadingType);
void CopyLoadCasesToClipboard(const TLoadList& aList);

// The context menu of load-case grids (loads and fire pages): add (Ins), delete (Ctrl+D), copy
// (Ctrl+C) and paste (Ctrl+V), whose shortcuts act while one of the grids has the focus.
struct TLoadCaseMenu {
  QMenu* Menu = nullptr;
  QAction *Add = nullptr, *Delete = nullptr, *Copy = nullptr, *Paste = nullptr;
};
TLoadCaseMenu MakeLoadCaseMenu(QWidget* aPage, std::initializer_list<QWidget*> aGrids, std::function<void()> aAdd,
                               std::function<void()> aDelete, std::function<void()> aCopy, std::function<void()> aPaste);
void LoadLoadCaseMenuTexts(const TLoadCaseMenu& aMenu);

class TfrmColumnLoad : public TfrmCustomRibbon {
 public:
  explicit TfrmColumnLoad(Tdm& aDm);
  ~TfrmColumnLoad() override;

  void FillLists() override;
  void LoadResStrings() override;
  void NotifyChange(std::int32_t aTag) override;
  void MenuLoopExited() override;

  void FillFinalGrid();
  void FillMountingGrid();
  void btnWindConsiderClick(bool aDown);
  // Enables the delete item exactly when the grid's list holds two cases and a row is focused.
  void GridContextPopup(TLoadGrid& aGrid);
  // The menu items act on the list of the focused grid.
  void miAddLoadCaseClick();
  void miDeleteLoadCaseClick();
  void miCopyLoadCasesClick();
  void miPasteLoadCasesClick();

  TAnchorEditorLoad& Editor() const { return *FEditor; }

  TRibbonGroup *barLoadValuesFinal, *barLoadValuesMounting, *barWind;
  QWidgetAction *cciLoadValuesFinal, *cciLoadValuesMounting;
  TLoadGrid *grdLoadValuesFinal, *grdLoadValuesMounting;
  QAction* btnWindConsider;
  TBarEditItem *cmbWindZone, *cmbWindCategory, *edtWindReduction, *edtWindHeight;
  QMenu* pmLoadCases;
  QAction *miAddLoadCase, *miDeleteLoadCase, *miCopyLoadCases, *miPasteLoadCases;

 private:
  // The focused grid's list; nullptr when neither grid has the focus.
  TLoadList* FocusedList(TLoadGrid** aGrid = nullptr) const;

  Tdm& FDm;
  std::unique_ptr<TAnchorEditorLoad> FEditor;
};

}  // namespace korvant
