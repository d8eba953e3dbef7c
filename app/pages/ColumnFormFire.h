#pragma once
// The ribbon page of the fire loads: the fire load cases in a grid (the loads page's context
// menu and clipboard text) and the fire resistance class. Its editor is a TAnchorEditorLoad of
// its own.

#include <QMenu>

#include <memory>

#include "app/editors/AnchorEditorLoad.h"
#include "app/framework/CustomForm.h"
#include "app/pages/LoadGrid.h"

namespace korvant {

class TfrmColumnFire : public TfrmCustomRibbon {
 public:
  explicit TfrmColumnFire(Tdm& aDm);
  ~TfrmColumnFire() override;

  void FillLists() override;
  void LoadResStrings() override;
  void NotifyChange(std::int32_t aTag) override;
  void MenuLoopExited() override;

  void FillFireGrid();
  void grdLoadValuesFireContextPopup();
  // The menu items act only while the grid has the focus; each change reports 3200.
  void miAddLoadCaseClick();
  void miDeleteLoadCaseClick();
  void miCopyLoadCasesClick();
  void miPasteLoadCasesClick();

  TAnchorEditorLoad& Editor() const { return *FEditor; }

  TRibbonGroup *barLoadValuesFire, *barFireClass;
  QWidgetAction* cciLoadValuesFire;
  TLoadGrid* grdLoadValuesFire;
  TBarEditItem* cmbFireClass;
  QMenu* pmLoadCases;
  QAction *miAddLoadCase, *miDeleteLoadCase, *miCopyLoadCases, *miPasteLoadCases;

 private:
  // The fire list while the grid has the focus and a position exists.
  TLoadList* FocusedList() const;

  Tdm& FDm;
  std::unique_ptr<TAnchorEditorLoad> FEditor;
};

}  // namespace korvant
