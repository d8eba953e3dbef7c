// The install question and the close-programs dialog, off-screen, with dummy programs running
// under watched names; both grabbed as pictures.
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "ControllerTestSupport.h"
#include "update/client/UpdateDialogs.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Sends the press and release straight to the focused widget, or to the dialog itself when nothing
// has focus, as can happen off-screen. sendEvent returns only after handling, so callers can check
// the dialog's result at once.
void PressKey(QWidget& aDialog, int aKey) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &aDialog;
  QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, aKey, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

TEST(TClientInstallQuestion, EscapeAnswersNoEnterAnswersYes) {
  TestApp();
  for (const auto& [key, result] : {std::pair{int(Qt::Key_Escape), int(QDialog::Rejected)},
                                    std::pair{int(Qt::Key_Return), int(QDialog::Accepted)}}) {
    TUpdateInstallForm form;
    // -1 is neither Rejected (0) nor Accepted (1). A new dialog's result is already 0, so without
    // this the Escape case would pass even if the key did nothing.
    form.setResult(-1);
    form.show();
    form.activateWindow();
    PumpUntil([&] { return form.isVisible(); }, std::chrono::milliseconds(200));
    // The picture has to be taken before the key, which closes the form.
    if (key == Qt::Key_Return) SaveClientPicture(form, "install_question");
    PressKey(form, key);
    EXPECT_EQ(form.result(), result) << key;
    EXPECT_FALSE(form.isVisible());
  }
}

class TCloseAppsTest : public TClientRootFixture {
 protected:
  TCloseAppsTest() { TestApp(); }
  ~TCloseAppsTest() override {
    for (const pid_t pid : children) End(pid);
  }
  // Starts the program as a child and records its pid for End(). The argument "30" makes the
  // copied sleep end by itself after 30 seconds.
  pid_t Run(const fs::path& aProgram) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(aProgram.c_str(), aProgram.c_str(), "30", static_cast<char*>(nullptr));
      // Reached only if execl fails; _exit keeps the forked copy from running on into the tests.
      _exit(127);
    }
    children.push_back(pid);
    return pid;
  }
  // Does nothing for a pid not in the list, so each child is signalled and reaped once. waitpid
  // blocks until the child is gone, so a Refresh() after it finds no leftover process.
  void End(pid_t aPid) {
    if (std::find(children.begin(), children.end(), aPid) == children.end()) return;
    kill(aPid, SIGTERM);
    waitpid(aPid, nullptr, 0);
    std::erase(children, aPid);
  }
  // Copies sleep under the given name, giving each dummy its own executable path to be watched by.
  // copy_file throws if the target exists, so use a name once per test.
  fs::path Program(const std::string& aName) {
    const fs::path program = temp.Root / "bin" / aName;
    fs::create_directories(program.parent_path());
    fs::copy_file("/bin/sleep", program);
    return program;
  }
  std::vector<pid_t> children;
};

TEST_F(TCloseAppsTest, ListShrinksAsProgramsEndAndOkFollowsTheLast) {
  const fs::path first = Program("Plinthos"), second = Program("Viewer");
  // The viewer has a desktop entry with an icon of its own (a red square).
  const TEnvironmentScope xdg({"XDG_DATA_HOME"});
  setenv("XDG_DATA_HOME", (temp.Root / "share").c_str(), 1);
  fs::create_directories(temp.Root / "share" / "applications");
  QImage red(32, 32, QImage::Format_RGB32);
  red.fill(Qt::red);
  const fs::path iconFile = temp.Root / "share" / "viewer.png";
  ASSERT_TRUE(red.save(QString::fromStdString(iconFile.string())));
  // Exec holds the second program's path, which ties this icon to it; the first program has no
  // entry and gets the fallback.
  WriteAll(temp.Root / "share" / "applications" / "viewer.desktop",
           "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + second.string() + " %f\nIcon=" +
               iconFile.string() + "\n");
  const pid_t a = Run(first), b = Run(second);
  // Between fork and exec a child still runs the test binary, so the dialog must not look for the
  // programs earlier.
  ASSERT_TRUE(WaitUntilRunning(a, first));
  ASSERT_TRUE(WaitUntilRunning(b, second));
  TAppInfoList list;
  list.New("KORVANT Plinthos", first.string());
  list.New("KORVANT Viewer", second.string());
  TUpdateCloseAppsForm form;
  form.SetAppInfoList(&list);
  form.setResult(-1);
  form.show();
  ASSERT_EQ(form.Apps()->count(), 2);
  EXPECT_EQ(form.Apps()->item(0)->text().toStdString(), "KORVANT Plinthos");
  EXPECT_FALSE(form.Apps()->item(0)->icon().isNull());  // the fallback
  EXPECT_EQ(form.Apps()->item(1)->icon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
  EXPECT_TRUE(form.RefreshTimer()->isActive());
  EXPECT_EQ(form.RefreshTimer()->interval(), 5000);
  SaveClientPicture(form, "close_programs");
  // Continue while both run only refreshes.
  form.ContinueButton()->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Apps()->count(), 2);
  End(a);
  form.Refresh();  // the timer's tick
  ASSERT_EQ(form.Apps()->count(), 1);
  EXPECT_EQ(form.Apps()->item(0)->text().toStdString(), "KORVANT Viewer");
  End(b);
  form.Refresh();
  // Continue was not clicked again: the refresh that found the list empty accepted the dialog and
  // stopped the timer.
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.RefreshTimer()->isActive());
}

}  // namespace
}  // namespace korvant
