#pragma once
// The project's descriptive fields, the positions and the current position's design standard
// are edited through one editor, TKorvantEditorProject. The Project ribbon page shows the name
// and the client's company and opens the project dialog with all nineteen fields.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/framework/CustomEditors.h"
#include "app/framework/CustomForm.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QGroupBox;

namespace korvant {

class Tdm;
class TKorvantParameterProject;

inline constexpr std::int32_t cTagProjectDialog = 1001;
inline constexpr std::int32_t cTagProjectName = 1002;
inline constexpr std::int32_t cTagClientCompany = 1005;
inline constexpr std::int32_t cTagLastProjectField = 1020;
inline constexpr std::int32_t cTagOpenProjectDialog = 1021;
inline constexpr std::int32_t cTagCurrentPosition = 1100;
inline constexpr std::int32_t cTagPositionName = 1101;
inline constexpr std::int32_t cTagPositionCount = 1102;

// A column of a grid bound to a tag; a numeric column validates like a currency edit.
struct TGridColumn {
  std::int32_t Tag = 0;
  bool Numeric = false;
  TCurrencyProperties Properties;
};

class TKorvantEditorProject : public TKorvantEditor {
 public:
  explicit TKorvantEditorProject(Tdm& aDm);

  // The model value goes into the item before its handlers are bound: no change is reported.
  void InitCxTextEdit(TBarEditItem* aItem, std::int32_t aTag) override;
  using TKorvantEditor::InitCxTextEdit;
  // The grid column's tag; the count column (1102) takes whole numbers of at least 1.
  void InitCxCurrencyEdit(TGridColumn& aColumn, std::int32_t aTag);
  using TCustomEditors::InitCxCurrencyEdit;

  // A cell of the positions grid was edited (row = position index).
  void OnGridViewDataChanged(QStandardItemModel& aModel, const TGridColumn& aColumn, int aRow, int aColumnIndex);
  // Another row of the positions grid got the focus.
  void OnGridViewFocusChanged(int aRow);
  void OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* aItem) override;

  // The text field of a tag from 1002 to 1020 (nullptr for others).
  std::string* Field(std::int32_t aTag) const;
  // What a field shows: for 1002 the name as the project gives it (the new-project text when empty).
  std::string FieldText(std::int32_t aTag) const;

 protected:
  void TextEditExit(QObject* aSender) override;

 private:
  Tdm& FDm;
};

// The modal dialog with all project fields.
class TfrmKorvantProjectDialog : public QDialog {
 public:
  TfrmKorvantProjectDialog();
  // Copies the project's fields into the editors.
  void InitEditors(const TKorvantParameterProject& aProject);
  // Copies every field into the project, without comparing.
  void StoreInto(TKorvantParameterProject& aProject) const;
  void LoadResStrings();

  // The editors in tab order: name, number, the client's eight, remarks, the contractor's eight.
  QLineEdit* edtProjectName;
  QLineEdit* edtProjectNumber;
  std::array<QLineEdit*, 8> edtClient;
  std::array<QLineEdit*, 8> edtContractor;
  QPlainTextEdit* mmoProjectRemarks;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QGroupBox* lgProject;
  QGroupBox* lgClient;
  QGroupBox* lgContractor;
  QLabel* liProjectName;
  QLabel* liProjectNumber;
  QLabel* liProjectRemarks;
  std::array<QLabel*, 8> liClient;
  std::array<QLabel*, 8> liContractor;
};

class TfrmKorvantProject : public TfrmCustomRibbon {
 public:
  explicit TfrmKorvantProject(Tdm& aDm);
  ~TfrmKorvantProject() override;

  void FillLists() override;
  void NotifyChange(std::int32_t aTag) override;
  void LoadResStrings() override;
  // Shows the dialog; OK stores all fields and reports 1001, anything else restores the dialog.
  void barProjectClick();

  // Shows the dialog modally and gives its result; tests script it.
  std::function<int(QDialog&)> ShowModal;

  TBarEditItem* edtProjectName;
  TBarEditItem* edtProjectCompany;
  QAction* btnProjectDialog;
  TfrmKorvantProjectDialog& Dialog() const { return *FDialog; }
  TKorvantEditorProject& Editor() const { return *FEditor; }

 private:
  Tdm& FDm;
  std::unique_ptr<TKorvantEditorProject> FEditor;
  std::unique_ptr<TfrmKorvantProjectDialog> FDialog;
  TRibbonGroup* barProject;
};

}  // namespace korvant
