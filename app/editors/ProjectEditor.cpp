/*
 * Connects the project's text fields, its positions grid and the design standard with the model,
 * by ribbon edits and by a modal dialog. Ribbon and grid edits go into the model one at a time,
 * each change reported under its tag, while the dialog works on copies in its own edits and writes
 * them all back on OK under a single tag. The page owns the editor and the dialog, and refills
 * both from the project in FillLists. Address data is handled as arrays of eight whose index links
 * field, edit, label and caption.
 */
#include "app/editors/ProjectEditor.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/framework/ResText.h"
#include "app/framework/Ribbon.h"
#include "app/framework/ShellGuard.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterProject.h"

namespace korvant {

namespace {

QString QStr(const std::string& aText) { return QString::fromStdString(aText); }

// The eight address fields of a contact in the order of their tags and of the dialog.
std::array<std::string*, 8> AddressFields(TContact& aContact) {
  // The pointers lead into the given contact itself, so writing through them changes it, and they
  // are valid only as long as it lives.
  return {&aContact.FCompany, &aContact.FContactPerson, &aContact.FStreetName, &aContact.FPostCode,
          &aContact.FCity,    &aContact.FCountry,       &aContact.FEMail,      &aContact.FPhone};
}

// Entry i is the caption of entry i of AddressFields; a new field needs its place in both, and in
// the tag ranges of Field.
constexpr std::array<const char*, 8> cAddressCaptions = {"TResCommon.Company", "TResCommon.Contact",
                                                         "TResCommon.Street",  "TResCommon.PostCode",
                                                         "TResCommon.City",    "TResCommon.Country",
                                                         "TResCommon.EMail",   "TResCommon.Phone"};

}  // namespace

// ---- the editor -----------------------------------------------------------------------------

TKorvantEditorProject::TKorvantEditorProject(Tdm& aDm) : TKorvantEditor(aDm), FDm(aDm) {}

// Maps a tag to the model string itself, so the caller can write through the result. The contacts
// use tag ranges of eight: 1005 to 1012 for the client, 1013 to 1020 for the contractor. Tag 1016,
// for example, gives index 3 of the contractor, its FPostCode.
std::string* TKorvantEditorProject::Field(std::int32_t aTag) const {
  TKorvantParameterProject& project = FDm.Project();
  switch (aTag) {
    case 1002: return &project.FName;
    case 1003: return &project.FNumber;
    case 1004: return &project.FRemarks;
    default: break;
  }
  if (aTag >= 1005 && aTag <= 1012) return AddressFields(project.FClient)[static_cast<std::size_t>(aTag - 1005)];
  if (aTag >= 1013 && aTag <= 1020) return AddressFields(project.FContractor)[static_cast<std::size_t>(aTag - 1013)];
  return nullptr;
}

std::string TKorvantEditorProject::FieldText(std::int32_t aTag) const {
  // The name goes through Name() instead of the raw field, so the text shown can differ from what
  // FName holds.
  if (aTag == cTagProjectName) return FDm.Project().Name();
  const std::string* field = Field(aTag);
  return field ? *field : std::string();
}

void TKorvantEditorProject::InitCxTextEdit(TBarEditItem* aItem, std::int32_t aTag) {
  if (aItem && Field(aTag)) {
    auto* edit = dynamic_cast<QLineEdit*>(aItem->Control());
    // Written on every refresh, also when the edit is already bound from an earlier call; the
    // silent setter keeps that from counting as input.
    SilentSetText(edit, QStr(FieldText(aTag)));
  }
  TKorvantEditor::InitCxTextEdit(aItem, aTag);
}

void TKorvantEditorProject::TextEditExit(QObject* aSender) {
  TKorvantEditor::TextEditExit(aSender);
  const std::int32_t tag = ControlTag(aSender);
  std::string* field = Field(tag);
  auto* edit = dynamic_cast<QLineEdit*>(aSender);
  if (!field || !edit) return;
  const std::string text = edit->text().toStdString();
  // Compared with the shown text, not the raw field, and before the store below changes what
  // FieldText gives. An untouched new-project text is therefore stored as the name but not
  // reported.
  const bool differs = text != FieldText(tag);
  // Stored in any case: an untouched new-project text becomes the project's name.
  *field = text;
  if (differs) Changed();
}

void TKorvantEditorProject::InitCxCurrencyEdit(TGridColumn& aColumn, std::int32_t aTag) {
  aColumn.Tag = aTag;
  aColumn.Numeric = true;
  // Only the lower limit applies; the 0 passed as maximum is ignored because its flag is false.
  if (aTag == cTagPositionCount) SetIntegerProperties(aColumn.Properties, 1, 0, true, false, {}, {});
}

void TKorvantEditorProject::OnGridViewDataChanged(QStandardItemModel& aModel, const TGridColumn& aColumn, int aRow,
                                                  int aColumnIndex) {
  if (aColumnIndex < 0 || aRow < 0) return;
  auto& positions = FDm.Project().Positions();
  // The row is used as index into the positions, so a row beyond them is dropped.
  if (aRow >= static_cast<int>(positions.size())) return;
  TAnchorParameterPosition& position = *positions[static_cast<std::size_t>(aRow)];
  QStandardItem* cell = aModel.item(aRow, aColumnIndex);
  if (!cell) return;
  if (aColumn.Tag == cTagPositionName) {
    const std::string text = cell->text().toStdString();
    // Writing back the name already shown is no change and leaves FName as it is.
    if (position.Name() == text) return;
    position.FName = text;
    FDm.AddParameterChange(cTagPositionName);
  } else if (aColumn.Tag == cTagPositionCount) {
    QVariant value = cell->text();
    bool error = false;
    // The column's limits apply here, not in the grid. "0" becomes 1, and so does a text that is
    // no number, since it is read as 0 and then raised to the minimum; a fraction is cut off by
    // the cast below.
    CurrencyEditValidate(aColumn.Properties, value, error);
    const int count = static_cast<int>(value.toDouble());
    if (cell->text() != QString::number(count)) {
      // The corrected text goes back into the cell with the model's signals blocked, so the
      // correction does not arrive as another edit.
      const QSignalBlocker quiet(&aModel);
      cell->setText(QString::number(count));
    }
    // The cell is corrected above even when the count stays the same: typing 0 over a 1 shows 1
    // again and reports nothing.
    if (position.FCount == count) return;
    position.FCount = count;
    FDm.AddParameterChange(cTagPositionCount);
  }
}

void TKorvantEditorProject::OnGridViewFocusChanged(int aRow) {
  if (aRow < 0 || aRow == FDm.Project().FCurrentPositionIndex) return;
  // Set before the report, so that whoever reacts to the tag already reads the new index.
  FDm.Project().FCurrentPositionIndex = aRow;
  FDm.AddParameterChange(cTagCurrentPosition);
}

void TKorvantEditorProject::OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* aItem) {
  TKorvantEditor::OnRibbonGalleryItemClick(aGallery, aItem);
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  // Only the gallery with tag 1103 is handled. The tag of the clicked item is the number of the
  // design standard, so the items' tags must match the enum's values.
  if (ControlTag(aGallery.Action()) != 1103 || !position || !aItem) return;
  const auto standard = static_cast<TDesignStandardType>(ControlTag(aItem));
  if (standard == position->FDesignStandard) return;
  position->FDesignStandard = standard;
  Changed();
}

// ---- the dialog -----------------------------------------------------------------------------

TfrmKorvantProjectDialog::TfrmKorvantProjectDialog() {
  setObjectName("frmKorvantProjectDialog");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  // Qt's tab order follows the order in which widgets are created, so the groups and lines below
  // are created in the order they are shown.
  auto group = [&](QGroupBox*& aBox) {
    aBox = new QGroupBox(this);
    layout->addWidget(aBox);
    return new QFormLayout(aBox);
  };
  auto line = [&](QFormLayout* aForm, QLabel*& aLabel) {
    auto* edit = new QLineEdit(this);
    edit->setMinimumWidth(260);
    aLabel = new QLabel(this);
    aForm->addRow(aLabel, edit);
    return edit;
  };
  QFormLayout* project = group(lgProject);
  edtProjectName = line(project, liProjectName);
  edtProjectNumber = line(project, liProjectNumber);
  QFormLayout* client = group(lgClient);
  // Shown with the phone before the e-mail; the arrays keep the tags' order.
  constexpr std::array<std::size_t, 8> cShown = {0, 1, 2, 3, 4, 5, 7, 6};
  // Index 7 comes before 6 on screen, but each edit still lands in the array slot of its tag.
  for (std::size_t i : cShown) edtClient[i] = line(client, liClient[i]);
  mmoProjectRemarks = new QPlainTextEdit(this);
  mmoProjectRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmoProjectRemarks->setFixedHeight(70);
  // Tab leaves the remarks instead of being inserted, as Enter is already taken for new lines.
  mmoProjectRemarks->setTabChangesFocus(true);
  liProjectRemarks = new QLabel(this);
  client->addRow(liProjectRemarks, mmoProjectRemarks);
  QFormLayout* contractor = group(lgContractor);
  for (std::size_t i : cShown) edtContractor[i] = line(contractor, liContractor[i]);
  auto* buttons = new QDialogButtonBox(this);
  btnOk = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  btnCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  // With auto-default off, a button does not become the dialog's default just by getting the
  // focus.
  btnOk->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Enter moves from field to field; only the remarks take it as a new line.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
  // Must come last: it writes to every group, label and button created above.
  LoadResStrings();
}

bool TfrmKorvantProjectDialog::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The key is consumed here; passed on, Enter in a line edit would reach the dialog and could
      // press its default button.
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

void TfrmKorvantProjectDialog::InitEditors(const TKorvantParameterProject& aProject) {
  // The cast is needed only because AddressFields takes a changeable contact; the pointers are
  // just read here.
  auto& project = const_cast<TKorvantParameterProject&>(aProject);
  // Shows the name as the project gives it. StoreInto writes the edit's text to FName, so OK
  // stores a new-project text as the name even if nobody touched it.
  edtProjectName->setText(QStr(aProject.Name()));
  edtProjectNumber->setText(QStr(aProject.FNumber));
  const auto client = AddressFields(project.FClient);
  const auto contractor = AddressFields(project.FContractor);
  for (std::size_t i = 0; i < 8; ++i) {
    edtClient[i]->setText(QStr(*client[i]));
    edtContractor[i]->setText(QStr(*contractor[i]));
  }
  mmoProjectRemarks->setPlainText(QStr(aProject.FRemarks));
}

void TfrmKorvantProjectDialog::StoreInto(TKorvantParameterProject& aProject) const {
  aProject.FName = edtProjectName->text().toStdString();
  aProject.FNumber = edtProjectNumber->text().toStdString();
  aProject.FRemarks = mmoProjectRemarks->toPlainText().toStdString();
  const auto client = AddressFields(aProject.FClient);
  const auto contractor = AddressFields(aProject.FContractor);
  for (std::size_t i = 0; i < 8; ++i) {
    *client[i] = edtClient[i]->text().toStdString();
    *contractor[i] = edtContractor[i]->text().toStdString();
  }
}

void TfrmKorvantProjectDialog::LoadResStrings() {
  setWindowTitle(QStr(ResText("TResCommon.Project")));
  lgProject->setTitle(QStr(ResText("TResCommon.Content")));
  liProjectName->setText(QStr(ResText("TResCommon.ConstructionProject")));
  liProjectNumber->setText(QStr(ResText("TResCommon.KorvantNumber")));
  lgClient->setTitle(QStr(ResText("TResCommon.ProjectInformation")));
  liProjectRemarks->setText(QStr(ResText("TResCommon.Remarks")));
  lgContractor->setTitle(QStr(ResText("TResCommon.Contractor")));
  for (std::size_t i = 0; i < 8; ++i) {
    liClient[i]->setText(QStr(ResText(cAddressCaptions[i])));
    liContractor[i]->setText(QStr(ResText(cAddressCaptions[i])));
  }
  btnOk->setText(QStr(ResText("TResCommon.OK")));
  btnCancel->setText(QStr(ResText("TResCommon.Cancel")));
  // The new captions can need a different width, so the size is adjusted after all texts are set.
  adjustSize();
}

// ---- the page -------------------------------------------------------------------------------

TfrmKorvantProject::TfrmKorvantProject(Tdm& aDm)
    : ShowModal([](QDialog& aDialog) { return aDialog.exec(); }),
      FDm(aDm),
      FEditor(std::make_unique<TKorvantEditorProject>(aDm)),
      FDialog(std::make_unique<TfrmKorvantProjectDialog>()) {
  // Creates the ribbon group with two text items and the dialog button. The items get their tags,
  // values and handlers only in FillLists, through the editor.
  setObjectName("frmKorvantProject");
  barProject = &rtMain().AddGroup({});
  auto makeItem = [&](const char* aName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(aName);
    edit->setFixedWidth(200);
    auto* item = new TBarEditItem(this, edit);
    item->setObjectName(aName);
    barProject->AddItem(item);
    return item;
  };
  edtProjectName = makeItem("edtProjectName");
  edtProjectCompany = makeItem("edtProjectCompany");
  TabOnEnterKeyDown(edtProjectName->Control());
  btnProjectDialog = new QAction(this);
  btnProjectDialog->setObjectName("barProjectButton");
  btnProjectDialog->setIcon(KorvantImage(imgOpen));
  barProject->AddItem(btnProjectDialog);
  connect(btnProjectDialog, &QAction::triggered, this, [this] { RunGuarded(this, [this] { barProjectClick(); }); });
  // The editor itself is no widget, so it asks the page for the window in which its handlers run.
  FEditor->OnGetWindowHandle = [this] { return window(); };
}

TfrmKorvantProject::~TfrmKorvantProject() {
  // The dialog and the editor end here, while the page's bar items still exist.
  FDialog.reset();
  FEditor.reset();
}

// Refills the ribbon items and the dialog from the project. It may run any number of times,
// because binding again replaces the earlier connections.
void TfrmKorvantProject::FillLists() {
  TfrmCustomRibbon::FillLists();
  FEditor->InitCxTextEdit(edtProjectName, cTagProjectName);
  FEditor->InitCxTextEdit(edtProjectCompany, cTagClientCompany);
  FDialog->InitEditors(FDm.Project());
}

void TfrmKorvantProject::barProjectClick() {
  if (ShowModal(*FDialog) != QDialog::Accepted) {
    // Typed but cancelled text would otherwise still be there the next time the dialog opens.
    FDialog->InitEditors(FDm.Project());
    return;
  }
  FDialog->StoreInto(FDm.Project());
  // One report stands for all fields and is made after the store, even when no text was changed.
  FDm.AddParameterChange(cTagProjectDialog);
}

void TfrmKorvantProject::NotifyChange(std::int32_t aTag) {
  TfrmCustomRibbon::NotifyChange(aTag);
  switch (aTag) {
    // The two edits' own tags are included: after the name has been emptied, refilling puts the
    // new-project text into the edit.
    case 0: case 1: case 1000: case cTagProjectDialog: case cTagProjectName: case cTagClientCompany:
      FillLists();
      break;
    case cTagOpenProjectDialog: barProjectClick(); break;
    default: break;
  }
}

void TfrmKorvantProject::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barProject->SetCaption(ResText("TResCommon.Project"));
  // Setting the item's text also updates the caption label in front of its edit, which follows the
  // item's changed signal. The tooltip repeats that text.
  edtProjectName->setText(QStr(ResText("TResCommon.ConstructionProject")));
  edtProjectName->Control()->setToolTip(edtProjectName->text());
  edtProjectCompany->setText(QStr(ResText("TResCommon.Company")));
  edtProjectCompany->Control()->setToolTip(edtProjectCompany->text());
  btnProjectDialog->setText(QStr(ResText("TResCommon.ProjectInformation")));
  btnProjectDialog->setToolTip(btnProjectDialog->text());
  FDialog->LoadResStrings();
}

}  // namespace korvant
