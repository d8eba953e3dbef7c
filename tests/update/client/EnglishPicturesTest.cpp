// The windows in English, from the installation's English language file: the main window on
// each of its six pages, both pages of the options, the install question and the
// close-programs dialog, grabbed as "<name>_en.png" beside the German pictures.
#include <QListWidget>
#include <QTabWidget>

#include "ControllerTestSupport.h"
#include "update/client/ClientTexts.h"
#include "update/client/UpdateDialogs.h"
#include "update/client/UpdateMainForm.h"
#include "update/client/UpdateOptionsForm.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Swaps the client's texts for one language section of the installation, then drives the real
// windows with messages such as a service would send and saves a picture of each state. The
// constructor replaces the harness's window factories, so Start and ShowOptions create the Qt
// windows and leave plain pointers to them in form and options. Both tests change the texts before
// Start builds the main window. The texts outlive a single test, so the destructor puts the
// built-in ones back, even after a failed ASSERT.
class TEnglishPicturesTest : public TClientControllerTest {
 protected:
  TEnglishPicturesTest() {
    // The caller owns the returned window; form only observes it and stays null until the factory
    // has run, which is why the tests assert it after Start.
    ui.makeWindow = [this](TUpdateClientController& aController) {
      auto window = std::make_unique<TUpdateMainForm>(aController);
      form = window.get();
      return window;
    };
    ui.makeOptions = [this](TUpdateClientController& aController) {
      auto window = std::make_unique<TUpdateOptionsForm>(aController);
      options = window.get();
      return window;
    };
  }
  ~TEnglishPicturesTest() override { RestoreBuiltInClientTexts(); }
  static void Grab(QWidget& aWidget, const std::string& aName) { SaveClientPicture(aWidget, aName + "_en"); }
  TUpdateMainForm* form = nullptr;
  TUpdateOptionsForm* options = nullptr;
};

TEST_F(TEnglishPicturesTest, EveryWindowInEnglish) {
  const std::map<std::string, std::string> english = ClientSection("en-GB");
  // Every text has its English twin, and the German file repeats the built-in texts.
  EXPECT_EQ(english.size(), TResUpdate::All().size());
  const std::map<std::string, std::string> german = ClientSection("de-DE");
  // at() throws for a name the German section lacks, so a missing text fails the test just as a
  // differing one does.
  for (const TResStringRec* text : TResUpdate::All()) EXPECT_EQ(german.at(text->Name()), text->DefaultText());
  ChangeClientResStrings(LookupIn(english));

  Start({"-user"});
  ASSERT_NE(form, nullptr);
  Deliver(MSG_State, R"({"fCanInstall": true})");
  EXPECT_EQ(form->InfoText(TClientPage::cpStart), "New updates can be installed now.");
  Grab(*form, "main_start");
  Progress("usFileChecking", 40, 120);
  EXPECT_EQ(form->ProgressLabel(TClientPage::cpFileCheck), "40 of 120 files checked");
  Grab(*form, "main_filecheck");
  Deliver(MSG_Progress, R"({"CurrentAction": "usDownloading", "FilesDone": 1, "FilesTotal": 3,
                            "BytesDone": 512000, "BytesTotal": 2048000})");
  Grab(*form, "main_download");
  Progress("usInstalling", 2, 5);
  Grab(*form, "main_install");
  Deliver(MSG_Error_Download, "disk full");
  Grab(*form, "main_error");
  // The success page prints this value as the installed version, so it is set before the
  // completion message arrives.
  UpdateConfig().SetUpdateTimestamp("2026-12-17");
  Progress("usIdle");
  Deliver(MSG_Complete_Install);
  Grab(*form, "main_success");

  controller->ShowOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->windowTitle().toStdString(), "KORVANT Suite Update - Options");
  Grab(*options, "options_settings");
  options->Pages()->setCurrentIndex(1);
  Grab(*options, "options_proxy");
  options->btnCancelClick();

  TUpdateInstallForm question;
  question.show();
  Grab(question, "install_question");
  question.hide();

  // A copy under its own path gives the dialog a running program that no other process on the
  // machine shares.
  const fs::path program = temp.Root / "bin" / "Plinthos";
  fs::create_directories(program.parent_path());
  fs::copy_file("/bin/sleep", program);
  const pid_t child = fork();
  if (child == 0) {
    execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
    // Reached only if exec fails; _exit keeps the forked copy from carrying on with the test or
    // running the parent's exit handlers.
    _exit(127);
  }
  // Until exec has happened the child still runs the test binary, and the dialog could not match
  // it to the list entry.
  ASSERT_TRUE(WaitUntilRunning(child, program));
  // Declared before the dialog, which receives its address, so the list is destroyed after it.
  TAppInfoList list;
  list.New("KORVANT Plinthos", program.string());
  TUpdateCloseAppsForm closeApps;
  closeApps.SetAppInfoList(&list);
  closeApps.show();
  EXPECT_EQ(closeApps.Apps()->count(), 1);
  Grab(closeApps, "close_programs");
  closeApps.hide();
  kill(child, SIGTERM);
  // Reaps the child so that no zombie remains.
  waitpid(child, nullptr, 0);
}

// The windows in Polish: every text has its Polish twin with the same placeholders, and the main
// window, with the mark in its top band, and the options show them ("<name>_pl.png").
TEST_F(TEnglishPicturesTest, EveryTextAndTheMainWindowsInPolish) {
  const std::map<std::string, std::string> polish = ClientSection("pl");
  ASSERT_EQ(polish.size(), TResUpdate::All().size());
  // Collects the character after each percent sign, in order: "%d of %d files" gives "dd", and
  // swapping "%s" and "%d" gives a different string. The extra step of i makes "%%" count once,
  // and the loop bound ignores a percent sign at the end.
  const auto placeholders = [](const std::string& aText) {
    std::string found;
    for (std::size_t i = 0; i + 1 < aText.size(); ++i)
      if (aText[i] == '%') found += aText[++i];
    return found;
  };
  for (const TResStringRec* text : TResUpdate::All()) {
    // Stops with the missing name in the message before at() could throw without it.
    ASSERT_TRUE(polish.count(text->Name())) << text->Name();
    EXPECT_EQ(placeholders(polish.at(text->Name())), placeholders(text->DefaultText())) << text->Name();
  }
  ChangeClientResStrings(LookupIn(polish));
  Start({"-user"});
  ASSERT_NE(form, nullptr);
  Deliver(MSG_State, R"({"fCanInstall": true})");
  EXPECT_EQ(form->InfoText(TClientPage::cpStart), "Można teraz zainstalować nowe aktualizacje.");
  // Saved directly, since Grab would append "_en".
  SaveClientPicture(*form, "main_start_pl");
  Progress("usFileChecking", 40, 120);
  EXPECT_EQ(form->ProgressLabel(TClientPage::cpFileCheck), "Sprawdzono plików: 40 z 120");
  SaveClientPicture(*form, "main_filecheck_pl");
  controller->ShowOptions();
  ASSERT_NE(options, nullptr);
  SaveClientPicture(*options, "options_settings_pl");
  options->btnCancelClick();
}

}  // namespace
}  // namespace korvant
