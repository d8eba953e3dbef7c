#pragma once
// Test support of the design program's windows: the widget application (offscreen, private
// runtime folder), a temporary installation with the sample catalogue and the language files,
// the scripted dialogs and the recording parent window, a recording ribbon page, and the main
// window on a data module.

#include <QApplication>
#include <QImage>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/QtThreadPoolsAtExit.h"
#include "app/shell/ColumnMainForm.h"
#include "app/framework/CustomForm.h"
#include "app/framework/DialogSeam.h"
#include "app/shell/PlinthosProgram.h"
#include "design/datamodule/CustomDataModule.h"
#include "core/FormatSettings.h"
#include "persist/KorvantRegistry.h"
#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"
#include "persist/TranslationProvider.h"
#include "update/common/UpdateConfig.h"

namespace korvant::apptest {

namespace fs = std::filesystem;

// One widget application for the binary: offscreen unless a platform was chosen (the smoke run
// under xvfb chooses xcb), with a private runtime folder of mode 0700.
inline void RequireApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static TTempFolder runtime("korvant-app-runtime");
  fs::permissions(runtime.Root, fs::perms::owner_all, fs::perm_options::replace);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Root.string()));
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics may be gone by the time a static application would go.
  static QApplication* app = new QApplication(argc, argv);
  ApplyKorvantSkin(*app);
  QApplication::setQuitOnLastWindowClosed(false);
}

// Shows the window as the active one, so focus changes arrive as events.
inline void ShowActive(QWidget& aWindow) {
  aWindow.show();
  aWindow.activateWindow();
  for (int i = 0; i < 50 && !aWindow.isActiveWindow(); ++i) QApplication::processEvents();
}

inline fs::path SampleProject(const std::string& aName) {
  return fs::path(__FILE__).parent_path().parent_path() / "design" / "data" / aName;
}

inline fs::path TestOutput() {
  fs::path folder = KORVANT_APP_TEST_OUTPUT;
  fs::create_directories(folder);
  return folder;
}

// An installation below a temporary root: <root>/install/Common holds the sample catalogue and
// the language files, the settings store lives below the root, the language is English.
class TInstallation {
 public:
  TInstallation()
      : FTemp("korvant-app"), FFolders(TPlatformFolders::BelowRoot(FTemp.Root)), FScope(FFolders) {
    RequireApplication();
    UpdateConfig_Free();
    fs::create_directories(Common());
    fs::copy_file(KORVANT_SAMPLE_DB, Common() / "KORVANT.db");
    for (const char* language : {"KORVANT.en-GB.lng", "KORVANT.de-DE.lng", "KORVANT.pl.lng"})
      fs::copy_file(fs::path(KORVANT_BUILD_COMMON) / language, Common() / language);
    // The report's pictures and the product models, as the installation has them.
    for (const auto& entry : fs::directory_iterator(KORVANT_BUILD_COMMON)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg" || extension == ".obj"))
        fs::copy_file(entry.path(), Common() / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    TKorvantRegistry().WriteIntegerValue(TKorvantRegistry::BaseKey(), "Language", LANG_ENGLISH_UK);
    ResProvider().UpdateCurrentResPairs();
  }
  ~TInstallation() {
    UpdateConfig_Free();
    std::error_code ec;
    fs::remove_all(Common(), ec);
    ResProvider().UpdateCurrentResPairs();
  }
  TInstallation(const TInstallation&) = delete;
  TInstallation& operator=(const TInstallation&) = delete;

  const fs::path& Root() const { return FTemp.Root; }
  fs::path Install() const { return FTemp.Root / "install"; }
  fs::path Common() const { return Install() / "Common"; }
  fs::path Db() const { return Common() / "KORVANT.db"; }

  // A copy of a sample project in a folder of the root.
  fs::path CopyProject(const std::string& aName, const std::string& aAs = {}) const {
    const fs::path target = FTemp.Root / "projects" / (aAs.empty() ? aName : aAs);
    fs::create_directories(target.parent_path());
    fs::copy_file(SampleProject(aName), target, fs::copy_options::overwrite_existing);
    return target;
  }
  fs::path WriteFile(const std::string& aName, const std::string& aContent) const {
    const fs::path target = FTemp.Root / "projects" / aName;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << aContent;
    return target;
  }

 private:
  TTempFolder FTemp;
  TPlatformFolders FFolders;
  TPlatformFoldersScope FScope;
  // A language switch sets the process's number format; the next test starts from the default.
  TFormatSettingsScope FFormat{TFormatSettings{}};
};

// Answers from a script, in order; records what was asked and shown. A question or dialog the
// script has no answer for fails the test and answers Cancel.
class TScriptedDialogs : public IDialogs {
 public:
  std::deque<TMsgAnswer> Answers;
  std::deque<std::optional<std::string>> Files;
  int Questions = 0;
  std::vector<std::pair<std::string, std::string>> Errors;  // text, detail
  std::vector<std::string> Proposed;                        // proposed save file names
  std::vector<std::string>* Log = nullptr;                  // "message" per error shown, when set

  TMsgAnswer AskYesNoCancel(QWidget*, const std::string&) override {
    ++Questions;
    if (Answers.empty()) {
      ADD_FAILURE() << "unexpected question";
      return TMsgAnswer::Cancel;
    }
    const TMsgAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  void ShowError(QWidget*, const std::string& aText, const std::string& aDetail) override {
    Errors.emplace_back(aText, aDetail);
    if (Log) Log->push_back("message");
  }
  void ShowInformation(QWidget*, const std::string& aText) override { Errors.emplace_back(aText, ""); }
  std::optional<std::string> OpenFile(QWidget*, const std::string&, const std::string&) override { return NextFile(); }
  std::optional<std::string> SaveFile(QWidget*, const std::string&, const std::string& aProposed,
                                      const std::string&) override {
    Proposed.push_back(aProposed);
    return NextFile();
  }

 private:
  std::optional<std::string> NextFile() {
    if (Files.empty()) {
      ADD_FAILURE() << "unexpected file dialog";
      return std::nullopt;
    }
    auto file = Files.front();
    Files.pop_front();
    return file;
  }
};

class TRecordingParent : public IParentWindow {
 public:
  std::vector<std::pair<long long, int>> Posts;
  void PostShowWindow(long long aHandle, int aCode) override { Posts.emplace_back(aHandle, aCode); }
};

// What recording pages saw: "<name>:<tag>" per NotifyChange, in order.
using TTagLog = std::vector<std::string>;

// A ribbon page that records its tags and texts; it can throw for one tag (once or always)
// and report a further tag while it handles another.
class TRecordingPage : public TfrmCustomRibbon {
 public:
  TRecordingPage(std::string aName, Tdm& aDm, TTagLog& aLog) : FName(std::move(aName)), FDm(aDm), FLog(aLog) {
    rtMain().AddGroup(FName).AddItem(new QAction(QString::fromStdString(FName), this));
  }
  void NotifyChange(std::int32_t aTag) override {
    FLog.push_back(FName + ":" + std::to_string(aTag));
    if (aTag == ThrowOn) {
      if (ThrowOnce) ThrowOn = -1;
      throw std::runtime_error("page " + FName + " failed");
    }
    if (aTag == ReportOn) FDm.AddParameterChange(Reports);
  }
  void LoadResStrings() override { ++TextLoads; }
  void MenuLoopExited() override { ++MenuExits; }

  std::int32_t ThrowOn = -1;
  bool ThrowOnce = true;
  std::int32_t ReportOn = -1;
  std::int32_t Reports = 0;
  int TextLoads = 0;
  int MenuExits = 0;

 private:
  std::string FName;
  Tdm& FDm;
  TTagLog& FLog;
};

// The main window on the sample catalogue, with scripted dialogs and a recording parent.
struct TShellFixture {
  TInstallation Installation;
  TScriptedDialogs Scripted;
  TDialogsScope DialogsScope{Scripted};
  TRecordingParent Parent;
  TParentWindowScope ParentScope{Parent};
  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TfrmColumnMain> Window;

  void Open(const std::vector<std::string>& aArguments = {}, TShellParts aParts = {}) {
    Window.reset();
    Dm.reset();
    Dm = std::make_unique<Tdm>(aArguments, Installation.Db().string());
    Window = std::make_unique<TfrmColumnMain>(*Dm, aArguments, std::move(aParts));
  }
  ~TShellFixture() {
    Window.reset();
    Dm.reset();
  }
  // The captions of the shown groups of a main-ribbon tab.
  static std::vector<std::string> ShownGroups(const TRibbonTab& aTab) {
    std::vector<std::string> captions;
    for (const auto& group : aTab.Groups())
      if (!group->Hidden()) captions.push_back(group->Caption());
    return captions;
  }
  // The texts of the visible items of a main-ribbon tab's groups.
  static std::vector<std::string> ShownItems(const TRibbonTab& aTab) {
    std::vector<std::string> texts;
    for (const auto& group : aTab.Groups())
      if (!group->Hidden())
        for (const auto& item : group->Items())
          if (item && item->isVisible()) texts.push_back(item->text().toStdString());
    return texts;
  }
};

}  // namespace korvant::apptest
