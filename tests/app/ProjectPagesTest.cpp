// The project page, its dialog and the positions panel, driven through their widgets on a data
// module whose reported tags are recorded: a refresh reports nothing, an unchanged value
// reports nothing, the dialog's OK reports 1001 and Cancel changes nothing.
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/pages/PositionPanel.h"
#include "app/editors/ProjectEditor.h"
#include "design/model/AnchorParameterProject.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using apptest::ShowActive;
using apptest::TInstallation;

// A data module whose reported tags are recorded and whose pages are refreshed by hand.
struct TProjectPagesFixture : ::testing::Test {
  // Declared before the data module, which is built on this installation's database.
  TInstallation Installation;
  // Without a project file the module still starts with a project that holds one position, which
  // the tests below rely on.
  std::unique_ptr<Tdm> Dm = std::make_unique<Tdm>(std::vector<std::string>{}, Installation.Db().string());
  std::vector<std::int32_t> Tags;
  // Set by a test once its page exists; while it is empty, tags are only recorded. It refers to a
  // page local to the test body, so no tag may be reported after that body ends.
  std::function<void(std::int32_t)> Refresh;

  TProjectPagesFixture() {
    Dm->SetOnParameterChange([this](std::int32_t aTag) {
      Tags.push_back(aTag);
      if (Refresh) Refresh(aTag);
    });
  }
  TAnchorParameterPositionList& Positions() { return Dm->Project().Positions(); }
};

// The edits store their text when they lose the focus, so tests commit a value by moving on to
// another widget. Processing the events makes sure the change has been handled before the next
// check. The window has to be active for this, hence ShowActive beforehand.
void Focus(QWidget* aWidget) {
  aWidget->setFocus();
  QApplication::processEvents();
}

using TProjectPage = TProjectPagesFixture;

TEST_F(TProjectPage, NameAndCompanyItemsReportOnlyRealChanges) {
  TfrmKorvantProject page(*Dm);
  Refresh = [&](std::int32_t aTag) { page.NotifyChange(aTag); };
  page.LoadResStrings();
  page.NotifyChange(0);
  // The two edits are taken out of the ribbon into a plain window so that they can receive the
  // focus; the third edit is only there to take it away from them.
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  auto* name = static_cast<QLineEdit*>(page.edtProjectName->Control());
  auto* company = static_cast<QLineEdit*>(page.edtProjectCompany->Control());
  auto* other = new QLineEdit;
  layout->addWidget(name);
  layout->addWidget(company);
  layout->addWidget(other);
  name->show();
  company->show();
  ShowActive(host);
  EXPECT_TRUE(Tags.empty());  // filling the items reported nothing
  EXPECT_EQ(name->text().toStdString(), Dm->Project().Name());

  // Leaving the untouched name stores the shown new-project text, without a report.
  Focus(name);
  Focus(other);
  EXPECT_TRUE(Tags.empty());
  // FName is the stored text and Name() the shown one, which stands in for an empty name; after
  // leaving the field the two are equal.
  EXPECT_EQ(Dm->Project().FName, Dm->Project().Name());

  Focus(name);
  name->setText("Hall 7");
  Focus(other);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{1002});
  EXPECT_EQ(Dm->Project().FName, "Hall 7");
  Focus(name);
  Focus(other);
  // Leaving the field with its text unchanged adds no second 1002.
  EXPECT_EQ(Tags.size(), 1u);

  Focus(company);
  company->setText("Precast Ltd");
  Focus(other);
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{1002, 1005}));
  EXPECT_EQ(Dm->Project().FClient.FCompany, "Precast Ltd");
  EXPECT_EQ(page.Dialog().edtClient[0]->text(), "Precast Ltd");  // the refresh reset the dialog

  // Enter in the name item moves on.
  Focus(name);
  // The key is sent straight to the widget, so the page's own handling of Enter has to move the
  // focus.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(name, &enter);
  EXPECT_FALSE(name->hasFocus());
}

TEST_F(TProjectPage, DialogOkStoresAllAndReportsCancelRestores) {
  TfrmKorvantProject page(*Dm);
  Refresh = [&](std::int32_t aTag) { page.NotifyChange(aTag); };
  page.LoadResStrings();
  page.NotifyChange(0);
  Dm->Project().FNumber = "K-1";
  // The number was set directly in the project, so this refresh is what brings it into the dialog.
  page.NotifyChange(1000);

  // Cancel after typing leaves the project as it was and the dialog shows it again.
  page.ShowModal = [](QDialog& aDialog) {
    auto& dialog = static_cast<TfrmKorvantProjectDialog&>(aDialog);
    dialog.edtProjectNumber->setText("typed");
    dialog.edtContractor[4]->setText("Typed town");
    dialog.mmoProjectRemarks->setPlainText("typed remarks");
    return int(QDialog::Rejected);
  };
  page.barProjectClick();
  EXPECT_TRUE(Tags.empty());
  EXPECT_EQ(Dm->Project().FNumber, "K-1");
  EXPECT_EQ(Dm->Project().FContractor.FCity, "");
  EXPECT_EQ(page.Dialog().edtProjectNumber->text(), "K-1");
  EXPECT_EQ(page.Dialog().mmoProjectRemarks->toPlainText(), "");

  // OK without a change still reports 1001.
  page.ShowModal = [](QDialog&) { return int(QDialog::Accepted); };
  page.barProjectClick();
  EXPECT_EQ(Tags, std::vector<std::int32_t>{1001});

  // OK after typing stores every field; the positions panel's request (1021) opens it too.
  page.ShowModal = [](QDialog& aDialog) {
    auto& dialog = static_cast<TfrmKorvantProjectDialog&>(aDialog);
    // The address edits are arrays in a fixed order; the checks below tie index 7 to the phone and
    // 0 to the company, as index 4 was tied to the city above.
    dialog.edtClient[7]->setText("+49 1");
    dialog.edtContractor[0]->setText("Builder AG");
    dialog.mmoProjectRemarks->setPlainText("line 1\nline 2");
    return int(QDialog::Accepted);
  };
  // Goes straight to the page and not through the data module, so 1021 itself is not recorded and
  // only a second 1001 is added.
  page.NotifyChange(1021);
  EXPECT_EQ(Dm->Project().FClient.FPhone, "+49 1");
  EXPECT_EQ(Dm->Project().FContractor.FCompany, "Builder AG");
  EXPECT_EQ(Dm->Project().FRemarks, "line 1\nline 2");
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{1001, 1001}));
}

// Enter moves from the name to the number, but in the remarks it has to insert a line break and
// keep the focus, since they may run over several lines.
TEST_F(TProjectPage, DialogEnterMovesOnExceptInTheRemarksAndItsPicture) {
  TfrmKorvantProject page(*Dm);
  Dm->Project().FName = "Hall 7";
  Dm->Project().FClient.FCompany = "Precast Ltd";
  page.LoadResStrings();
  page.NotifyChange(0);
  TfrmKorvantProjectDialog& dialog = page.Dialog();
  ShowActive(dialog);
  Focus(dialog.edtProjectName);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(dialog.edtProjectName, &enter);
  EXPECT_TRUE(dialog.edtProjectNumber->hasFocus());
  Focus(dialog.mmoProjectRemarks);
  QKeyEvent memoEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(dialog.mmoProjectRemarks, &memoEnter);
  EXPECT_TRUE(dialog.mmoProjectRemarks->hasFocus());
  EXPECT_EQ(dialog.mmoProjectRemarks->toPlainText(), "\n");
  // The picture is written to the test output for viewing; nothing compares it.
  dialog.grab().save(QString::fromStdString((apptest::TestOutput() / "project-dialog.png").string()));
  dialog.hide();
}

TEST_F(TProjectPage, SameDesignStandardReportsNothing) {
  TKorvantEditorProject editor(*Dm);
  QObject owner;
  TRibbonGallery gallery(&owner);
  // The gallery is built by hand, so its action needs the tag 1103 by which the editor knows that
  // the design standard is meant.
  SetControlTag(gallery.Action(), 1103);
  TRibbonGallery::TGroup* group = gallery.AddGroup("Standards");
  QAction* current = gallery.AddItem(group, "current", {});
  QAction* other = gallery.AddItem(group, "other", {});
  const TDesignStandardType standard = Dm->CurrentPosition()->FDesignStandard;
  SetControlTag(current, static_cast<int>(standard));
  // Picks a standard that differs from the current one whatever the default is: EN1992_DEU if that
  // is EN1992_Pure, else EN1992_Pure.
  const auto otherStandard =
      standard == TDesignStandardType::EN1992_Pure ? TDesignStandardType::EN1992_DEU : TDesignStandardType::EN1992_Pure;
  SetControlTag(other, static_cast<int>(otherStandard));
  editor.OnRibbonGalleryItemClick(gallery, current);
  EXPECT_TRUE(Tags.empty());
  editor.OnRibbonGalleryItemClick(gallery, other);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{1103});
  EXPECT_EQ(Dm->CurrentPosition()->FDesignStandard, otherStandard);
}

using TPositionPanel = TProjectPagesFixture;

TEST_F(TPositionPanel, DeleteAddAndDuplicateKeepTheCurrentPositionRight) {
  TfrmKorvantPosition panel(*Dm);
  Refresh = [&](std::int32_t aTag) { panel.NotifyChange(aTag); };
  panel.LoadResStrings();
  panel.NotifyChange(0);
  ASSERT_EQ(Positions().size(), 1u);
  EXPECT_FALSE(panel.btnPositionDelete->isEnabled());
  // Calls the handler directly, past the disabled button: the last position must stay, because a
  // project needs a current one.
  panel.btnPositionDeleteClick();  // refused by the handler too
  EXPECT_EQ(Positions().size(), 1u);
  EXPECT_TRUE(Tags.empty());

  for (int i = 0; i < 4; ++i) panel.btnPositionAddNew->trigger();
  ASSERT_EQ(Positions().size(), 5u);
  EXPECT_EQ(Dm->Project().FCurrentPositionIndex, 4);
  EXPECT_TRUE(panel.btnPositionDelete->isEnabled());
  // Distinct names P1 to P5 make it visible below which position was removed and which one was
  // copied.
  for (int i = 0; i < 5; ++i) Positions()[static_cast<std::size_t>(i)]->FName = "P" + std::to_string(i + 1);
  panel.NotifyChange(1000);
  Tags.clear();

  // Deleting the third of five makes the first current.
  panel.grdPosition->setCurrentIndex(panel.gvPosition->index(2, 0));
  // Row 2 is P3. Deleting it moves P4 up to index 2, and the current index goes to 0, not to a
  // neighbour.
  EXPECT_EQ(Tags, std::vector<std::int32_t>{1100});
  panel.btnPositionDelete->trigger();
  ASSERT_EQ(Positions().size(), 4u);
  EXPECT_EQ(Positions()[2]->FName, "P4");
  EXPECT_EQ(Dm->Project().FCurrentPositionIndex, 0);
  EXPECT_EQ(panel.grdPosition->currentIndex().row(), 0);

  // Duplicating adds the same name at the end and makes it current.
  Positions()[0]->FCount = 3;
  panel.btnPositionAddCopy->trigger();
  ASSERT_EQ(Positions().size(), 5u);
  EXPECT_EQ(Positions()[4]->FName, "P1");
  EXPECT_EQ(Positions()[4]->FCount, 3);
  EXPECT_EQ(Dm->Project().FCurrentPositionIndex, 4);
  EXPECT_EQ(panel.gvPosition->item(4, 0)->text(), "P1");
  EXPECT_EQ(panel.grdPosition->currentIndex().row(), 4);

  // The project button asks for the project dialog.
  Tags.clear();
  panel.btnProject->trigger();
  EXPECT_EQ(Tags, std::vector<std::int32_t>{1021});
}

TEST_F(TPositionPanel, GridEditsReportOnlyChangesAndCountsStayAtLeastOne) {
  TfrmKorvantPosition panel(*Dm);
  Refresh = [&](std::int32_t aTag) { panel.NotifyChange(aTag); };
  // Adds a second row and makes it current, so that focusing row 0 at the end is a real change.
  panel.btnPositionAddNewClick();
  Tags.clear();
  Positions()[0]->FName.clear();
  panel.NotifyChange(0);
  EXPECT_TRUE(Tags.empty());
  // The grid shows Name(), so a position with an empty stored name still has a text in its row.
  EXPECT_EQ(panel.gvPosition->item(0, 0)->text().toStdString(), Positions()[0]->Name());
  EXPECT_FALSE(panel.gvPosition->item(0, 0)->text().isEmpty());

  // Renaming to the shown text reports nothing; another text reports 1101.
  panel.gvPosition->item(1, 0)->setText(panel.gvPosition->item(1, 0)->text());
  EXPECT_TRUE(Tags.empty());
  panel.gvPosition->item(1, 0)->setText("Column C3");
  EXPECT_EQ(Tags, std::vector<std::int32_t>{1101});
  EXPECT_EQ(Positions()[1]->FName, "Column C3");

  struct Case { const char* typed; int count; };
  for (const Case c : {Case{"0", 1}, Case{"x", 1}, Case{"4", 4}, Case{"-3", 1}}) {
    // Starting from 2 makes every case a real change, so 1102 is due each time. "4" is taken as
    // typed, while "0", "x" and "-3" all become 1, and the cell is rewritten to the stored count.
    Positions()[1]->FCount = 2;
    Tags.clear();
    panel.gvPosition->item(1, 1)->setText(c.typed);
    EXPECT_EQ(Positions()[1]->FCount, c.count) << c.typed;
    EXPECT_EQ(panel.gvPosition->item(1, 1)->text(), QString::number(c.count)) << c.typed;
    EXPECT_EQ(Tags, std::vector<std::int32_t>{1102}) << c.typed;
  }

  // Focusing a row reports 1100 once; the refill that follows reports nothing more.
  Tags.clear();
  panel.grdPosition->setCurrentIndex(panel.gvPosition->index(0, 0));
  EXPECT_EQ(Tags, std::vector<std::int32_t>{1100});
  // Refilling the grid sets the current row again; if that counted as a user's choice, a refresh
  // would report a tag and so cause the next refresh.
  panel.NotifyChange(1100);
  EXPECT_EQ(Tags.size(), 1u);
}

TEST_F(TPositionPanel, AnEmptyNameFollowsTheLanguage) {
  TfrmKorvantPosition panel(*Dm);
  Positions()[0]->FName.clear();
  panel.NotifyChange(0);
  const QString english = panel.gvPosition->item(0, 0)->text();
  // The language is written to the registry and then read from there by the update; the panel
  // changes its text only at the refresh with tag 1.
  TKorvantRegistry().WriteIntegerValue(TKorvantRegistry::BaseKey(), "Language", LANG_GERMAN);
  ResProvider().UpdateCurrentResPairs();
  panel.NotifyChange(1);
  EXPECT_NE(panel.gvPosition->item(0, 0)->text(), english);
  EXPECT_EQ(panel.gvPosition->item(0, 0)->text().toStdString(), GetResText("TResCommon.NewPosition"));
  // The translated text is only shown, never stored, which is why it can follow the next change of
  // language.
  EXPECT_TRUE(Positions()[0]->FName.empty());
}

}  // namespace
}  // namespace korvant
