#pragma once
// Test support of the input pages: a data module on the sample catalogue whose reported tags
// are recorded (and optionally passed to pages as their refresh), a shown host window into which
// a page's ribbon groups are merged so that its controls take focus like in the program, typing
// into a control, and a scope that switches the display unit of a quantity.

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/framework/CustomEditors.h"
#include "app/framework/CustomForm.h"
#include "app/pages/InputPageParts.h"
#include "core/CustomUnits.h"
#include "core/FormatSettings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/core/DisplayUnitScope.h"

namespace korvant::apptest {

using korvant::TDisplayUnitScope;

// A data module with a new project; every reported tag is recorded, then handed to Refresh.
struct TInputPageFixture : ::testing::Test {
  TInstallation Installation;
  std::unique_ptr<Tdm> Dm = std::make_unique<Tdm>(std::vector<std::string>{}, Installation.Db().string());
  std::vector<std::int32_t> Tags;
  std::function<void(std::int32_t)> Refresh;
  // The window the page's groups are shown in, and a control to move the focus to.
  QWidget Host;
  QLineEdit* Sink = nullptr;
  TRibbonTab Shown{"Shown"};

  TInputPageFixture() {
    Dm->SetOnParameterChange([this](std::int32_t aTag) {
      Tags.push_back(aTag);
      if (Refresh) Refresh(aTag);
    });
  }
  ~TInputPageFixture() override { Dm->SetOnParameterChange(nullptr); }

  TAnchorParameterPosition& Position() { return *Dm->CurrentPosition(); }

  // Shows the page's groups in the host window (as the main window does) after a first refresh,
  // and makes every later reported tag refresh the page.
  void Show(TfrmCustomRibbon& aPage) {
    aPage.LoadResStrings();
    aPage.NotifyChange(0);
    MergeRibbonTab(aPage.rtMain(), Shown, true);
    auto* layout = new QVBoxLayout(&Host);
    layout->addWidget(Shown.Widget());
    Sink = new QLineEdit(&Host);
    layout->addWidget(Sink);
    ShowActive(Host);
    Refresh = [&aPage](std::int32_t aTag) { aPage.NotifyChange(aTag); };
  }

  // Shows aControl alone in aHost, with a control to move the focus to.
  void ShowAlone(QWidget& aHost, QWidget* aControl) {
    auto* layout = new QVBoxLayout(&aHost);
    layout->addWidget(aControl);
    Sink = new QLineEdit(&aHost);
    layout->addWidget(Sink);
    ShowActive(aHost);
  }
  static void Focus(QWidget* aWidget) {
    aWidget->setFocus();
    QApplication::processEvents();
  }
  // Types aText into the edit and leaves it, as the engineer does.
  void Type(QLineEdit* aEdit, const std::string& aText) {
    Focus(aEdit);
    aEdit->setText(QString::fromStdString(aText));
    Focus(Sink);
  }
  // Enters the edit and leaves it without typing.
  void PassThrough(QLineEdit* aEdit) {
    Focus(aEdit);
    Focus(Sink);
  }
  static std::vector<std::string> Items(const QComboBox* aCombo) {
    std::vector<std::string> texts;
    for (int i = 0; i < aCombo->count(); ++i) texts.push_back(aCombo->itemText(i).toStdString());
    return texts;
  }
  // Saves the host window's picture into the test output.
  void Grab(const std::string& aName) {
    QApplication::processEvents();
    EXPECT_TRUE(Host.grab().save(QString::fromStdString((TestOutput() / (aName + ".png")).string())));
  }
};

}  // namespace korvant::apptest
