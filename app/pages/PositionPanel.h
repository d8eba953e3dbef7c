#pragma once
// The positions panel: a headerless grid of the project's positions (name, count) whose
// focused row is the current position, and a toolbar to open the project information and to
// add, duplicate and delete positions. Edits go through the project editor.

#include <QTableView>

#include <cstdint>
#include <memory>

#include "app/framework/CustomForm.h"
#include "app/editors/ProjectEditor.h"

class QStandardItemModel;
class QToolBar;

namespace korvant {

class Tdm;

class TfrmKorvantPosition : public TfrmCustom {
 public:
  explicit TfrmKorvantPosition(Tdm& aDm);
  ~TfrmKorvantPosition() override;

  void NotifyChange(std::int32_t aTag) override;
  void LoadResStrings() override;
  // Refills the grid with its handlers detached: refilling never reports a change.
  void FillPositionGrid();

  void btnProjectClick();
  void btnPositionAddNewClick();
  void btnPositionAddCopyClick();
  // Does nothing while the project has fewer than two positions.
  void btnPositionDeleteClick();

  QTableView* grdPosition;
  QStandardItemModel* gvPosition;
  TGridColumn gcPosition1, gcPosition2;
  QToolBar* barPosition;
  QAction* btnProject;
  QAction* btnPositionAddNew;
  QAction* btnPositionAddCopy;
  QAction* btnPositionDelete;

 private:
  void AttachHandlers();
  void DetachHandlers();

  Tdm& FDm;
  std::unique_ptr<TKorvantEditorProject> FEditor;
  QMetaObject::Connection FDataChanged, FFocusChanged;
};

}  // namespace korvant
