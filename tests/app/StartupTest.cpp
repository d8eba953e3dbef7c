// Start-up and shut-down of the design program: the update client's "-started" comes before
// the data module, which exists before the window; "-closed" follows the event loop, never a
// cancelled close; without an update client nothing starts and nothing is said; a damaged
// project on the command line gives a new project and its reason once; a parent's handle is
// told when the window goes. The user's path shows the connection and prints the report.


#include <QFile>
#include <QProcess>
#include <QScreen>

#include <chrono>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "app/shell/ColumnParts.h"
#include "app/shell/PlinthosProgram.h"
#include "app/pages/ReportPage.h"
#include "cad/view/CADViewWidget.h"
#include "report/graphic/ColumnGraphic.h"
#include "report/graphic/qt/QtViewHost.h"
#include "design/model/LengthValues.h"
#include "design/model/ProgramVersion.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

class TRecordingProgram : public TPlinthosProgram {
 public:
  TRecordingProgram(TInstallation& aInstallation, std::vector<std::string>& aLog) : FInstallation(aInstallation), FLog(aLog) {}
  std::function<int(TfrmColumnMain&)> Loop = [](TfrmColumnMain& aWindow) {
    aWindow.close();
    return 0;
  };
  std::string Caption;
  std::string ProjectName;
  std::string ProjectPath;

 protected:
  void StartUpdateClient(const std::string& aParameters) override {
    FLog.push_back("client " + aParameters);
    TPlinthosProgram::StartUpdateClient(aParameters);
  }
  std::unique_ptr<Tdm> CreateDataModule(const std::vector<std::string>& aArguments) override {
    FLog.push_back("data module");
    return std::make_unique<Tdm>(aArguments, FInstallation.Db().string());
  }
  std::unique_ptr<TfrmColumnMain> CreateMainWindow(Tdm& aDm, const std::vector<std::string>& aArguments) override {
    FLog.push_back("window");
    return TPlinthosProgram::CreateMainWindow(aDm, aArguments);
  }
  int Exec(TfrmColumnMain& aWindow) override {
    FLog.push_back("loop");
    Caption = aWindow.windowTitle().toStdString();
    ProjectName = aWindow.Dm().Project().FName;
    ProjectPath = aWindow.Dm().ProjectFilePath();
    return Loop(aWindow);
  }
  void DestroyMainWindow(std::unique_ptr<TfrmColumnMain> aWindow) override {
    aWindow.reset();
    FLog.push_back("window gone");
  }
  void DestroyDataModule(std::unique_ptr<Tdm> aDm) override {
    aDm.reset();
    FLog.push_back("data module gone");
  }

 private:
  TInstallation& FInstallation;
  std::vector<std::string>& FLog;
};

struct TStartup : ::testing::Test {
  TInstallation Installation;
  TScriptedDialogs Scripted;
  TDialogsScope DialogsScope{Scripted};
  TRecordingParent Parent;
  TParentWindowScope ParentScope{Parent};
  std::vector<std::string> Log;
  TRecordingProgram Program{Installation, Log};
  TStartup() { Scripted.Log = &Log; }
};

TEST_F(TStartup, HookDataModuleWindowLoopThenClosedWindowAndDataModule) {
  const int result = Program.Run({});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"client -started", "data module", "window", "loop", "client -closed",
                                           "window gone", "data module gone"}));
  // No update folder: nothing started, nothing said.
  EXPECT_TRUE(Scripted.Errors.empty());
  EXPECT_FALSE(std::filesystem::exists(Installation.Install() / "Update"));
}

TEST_F(TStartup, CancelledCloseKeepsTheProgramRunningAndStartsNoClosedClient) {
  Program.Loop = [this](TfrmColumnMain& aWindow) {
    aWindow.Dm().Project().FName = "Changed";
    aWindow.Dm().AddParameterChange(1001);
    Scripted.Answers = {TMsgAnswer::Cancel, TMsgAnswer::No};
    aWindow.close();
    EXPECT_TRUE(aWindow.isVisible());
    EXPECT_EQ(Log.back(), "loop");
    aWindow.close();
    EXPECT_FALSE(aWindow.isVisible());
    return 0;
  };
  EXPECT_EQ(Program.Run({}), 0);
  EXPECT_EQ(Scripted.Questions, 2);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "client -closed"), 1);
}

TEST_F(TStartup, UpdateClientGetsStartedAndClosedAsItsOwnArguments) {
  // A dummy client that writes its arguments aside, then renames the file into place.
  const std::filesystem::path update = Installation.Install() / "Update";
  std::filesystem::create_directories(update);
  const std::filesystem::path record = Installation.Root() / "client-argv";
  {
    std::ofstream script(update / "KORVANT.Update");
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << record.string() << ".$$\"\n"
           << "mv \"" << record.string() << ".$$\" \"" << record.string() << "-$1\"\n";
  }
  std::filesystem::permissions(update / "KORVANT.Update", std::filesystem::perms::owner_all);
  EXPECT_EQ(Program.Run({}), 0);
  for (const char* parameter : {"-started", "-closed"}) {
    const std::filesystem::path file = record.string() + "-" + parameter;
    // A long limit: the started script may be slow on a loaded machine.
    for (int i = 0; i < 2400 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, std::string("1|") + parameter + "|");
  }
  EXPECT_TRUE(Scripted.Errors.empty());
}

TEST_F(TStartup, DamagedProjectOnTheCommandLineGivesANewProjectAndItsReasonOnce) {
  struct Case {
    const char* Content;
    const char* Message;
  };
  for (const Case& c : {Case{"{\"AppName\": \"Column\", \"FName\": ", "is damaged at line 1."},
                        Case{"{\"AppName\": \"Beam\", \"FName\": \"x\"}", "is not a project file of this program"}}) {
    Log.clear();
    Scripted.Errors.clear();
    const std::filesystem::path file = Installation.WriteFile("damaged.kvl", c.Content);
    EXPECT_EQ(Program.Run({file.string()}), 0);
    ASSERT_EQ(Scripted.Errors.size(), 1u) << c.Content;
    EXPECT_NE(Scripted.Errors[0].first.find(c.Message), std::string::npos) << Scripted.Errors[0].first;
    EXPECT_NE(Scripted.Errors[0].first.find(file.string()), std::string::npos);
    EXPECT_FALSE(Scripted.Errors[0].second.empty());
    // Shown once the window exists, before the loop.
    EXPECT_EQ(Log, (std::vector<std::string>{"client -started", "data module", "window", "message", "loop",
                                             "client -closed", "window gone", "data module gone"}));
    EXPECT_EQ(Program.ProjectPath, "");
    EXPECT_EQ(Program.ProjectName, "");
  }
}

TEST_F(TStartup, AProjectWithDataThisVersionDoesNotKnowOpensWithOneNote) {
  const std::filesystem::path file = Installation.WriteFile(
      "newer.kvl", R"({"AppName":"Column","FName":"Newer","FShareLink":"x","FPositions":{"@Items":[{"FName":"p",)"
                   R"("@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"}]}})");
  // The position names no concrete class and no anchor family: the column and product pages
  // store the first entries they offer, which is a change, so closing asks to save.
  Scripted.Answers = {TMsgAnswer::No};
  EXPECT_EQ(Program.Run({file.string()}), 0);
  EXPECT_EQ(Program.ProjectPath, file.string());
  ASSERT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_NE(Scripted.Errors[0].first.find("does not know: FShareLink;"), std::string::npos) << Scripted.Errors[0].first;
  EXPECT_EQ(Scripted.Errors[0].second, "");  // a note, not an error with its reason below
}

// A window stored a little smaller than the screen's work area (here a virtual X server's screen)
// opens on it whole: centred at the stored size, not at the first one; one the screen is too small
// for opens maximized. Its message panel opens a third of its width.
TEST_F(TStartup, UsersPathOpensTheWindowWholeOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  {
    TKorvantRegistry registry;
    registry.SetWindowWidth(area.width() - 40);
    registry.SetWindowHeight(area.height() - 40);
  }
  QRect frame;
  bool maximized = false;
  int window = 0, messages = 0;
  Program.Loop = [&](TfrmColumnMain& aWindow) {
    QApplication::processEvents();
    frame = aWindow.frameGeometry();
    maximized = aWindow.isMaximized();
    window = aWindow.width();
    messages = aWindow.dpMessage->width();
    Scripted.Answers = {TMsgAnswer::No};
    aWindow.close();
    return 0;
  };
  EXPECT_EQ(Program.Run({SampleProject("column_headed_studs.kvl").string()}), 0);
  EXPECT_TRUE(maximized || area.contains(frame))
      << frame.x() << ", " << frame.y() << ", " << frame.width() << " x " << frame.height() << " on " << area.width()
      << " x " << area.height();
  // The message panel a third of the window it is shown in, not of the window's first size.
  EXPECT_NEAR(messages, window / 3, 12) << window;
}

TEST_F(TStartup, UsersPathOpensShowsTheNameMarksAChangeAndNoEndsTheRun) {
  const std::filesystem::path project = SampleProject("column_headed_studs.kvl");
  std::string changedCaption;
  Program.Loop = [&](TfrmColumnMain& aWindow) {
    aWindow.Dm().Project().FName = "Hall 7";
    aWindow.Dm().AddParameterChange(1001);
    changedCaption = aWindow.windowTitle().toStdString();
    Scripted.Answers = {TMsgAnswer::No};
    aWindow.close();
    return aWindow.isVisible() ? 1 : 0;
  };
  EXPECT_EQ(Program.Run({project.string()}), 0);
  EXPECT_EQ(Program.Caption, std::string("column_headed_studs.kvl - KORVANT Plinthos ") + cProgramFileVersion);
  EXPECT_EQ(changedCaption, "*" + Program.Caption);
  EXPECT_EQ(Program.ProjectPath, project.string());
  EXPECT_EQ(Scripted.Questions, 1);
  EXPECT_TRUE(Scripted.Errors.empty());
}

// The program with its real 3-D view and report: the window shows the opened project's
// connection (on an X server in the view's GL widget, grabbed as PNG), and the Print page builds
// the column report with its pictures.
TEST_F(TStartup, UsersPathShowsTheConnectionAndPrintsTheReport) {
  const std::filesystem::path project = SampleProject("column_displacement_controlled.kvl");
  std::string pdfText;
  int pictures = 0;
  Program.Loop = [&](TfrmColumnMain& aWindow) {
    aWindow.resize(1280, 800);
    aWindow.show();
    QApplication::processEvents();
    auto& view = dynamic_cast<TColumnGraphicPart&>(aWindow.Graphic());
    EXPECT_TRUE(view.Widget()->isVisible());
    const TUniversalCADObject* floor = view.Graphic().Document().CurrentFloor();
    EXPECT_TRUE(floor->ChildList() != nullptr && floor->ChildList()->Count() > 0);
    if (auto* host = dynamic_cast<TQtViewHost*>(view.Widget()); host != nullptr && host->ViewWidget() != nullptr) {
      // The GL frame shows the backdrop and, in its middle, the connection.
      const QImage frame = host->ViewWidget()->GLArea().grabFramebuffer();
      EXPECT_FALSE(frame.isNull());
      std::set<QRgb> colours;
      for (int y = 0; y < frame.height(); y += 5)
        for (int x = 0; x < frame.width(); x += 5) colours.insert(frame.pixel(x, y));
      EXPECT_GT(colours.size(), 50u);
    }
    EXPECT_TRUE(aWindow.grab().save(QString::fromStdString((TestOutput() / "users-path-window.png").string())));
    if (auto* host = dynamic_cast<TQtViewHost*>(view.Widget()); host != nullptr && host->ViewWidget() != nullptr) {
      // An edit as the column page makes it: the column 150 mm wider. The scene is rebuilt, so the
      // view's next frame differs over a good part of the connection; then the width goes back.
      TCADGLArea& area = host->ViewWidget()->GLArea();
      const QImage before = area.grabFramebuffer();
      TAnchorParameterFixture& column = aWindow.Dm().CurrentPosition()->FFixture;
      const double width = column.FOutline.MaxX() - column.FOutline.MinX();
      const auto setWidth = [&](double aWidth) {
        column.SetOutline(MmToDisplayLength(aWidth), 0, false);
        aWindow.Dm().AddParameterChange(2001);
        QApplication::processEvents();
      };
      setWidth(width + 150.0);
      const QImage after = area.grabFramebuffer();
      EXPECT_EQ(after.size(), before.size());
      int changed = 0;
      for (int y = 0; after.size() == before.size() && y < after.height(); y += 2)
        for (int x = 0; x < after.width(); x += 2) changed += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
      EXPECT_GT(changed, after.width() * after.height() / 4 / 100) << "the edited column shows in the view";
      EXPECT_TRUE(aWindow.grab().save(QString::fromStdString((TestOutput() / "users-path-after-edit.png").string())));
      setWidth(width);
      aWindow.Dm().SetProjectChanged(false);  // the width is back as opened: no question at the end
    }
    aWindow.btnPrintClick();
    aWindow.FormReport().actGeneratePrintoutExecute();
    QApplication::processEvents();
    EXPECT_TRUE(aWindow.FormReport().ReportShown());
    // The viewer renders its page on a worker thread.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      QApplication::processEvents();
    }
    aWindow.grab().save(QString::fromStdString((TestOutput() / "users-path-report.png").string()));
    const QByteArray& pdf = aWindow.ColumnReport().PDFStream();
    QFile file(QString::fromStdString((TestOutput() / "users-path-report.pdf").string()));
    if (file.open(QIODevice::WriteOnly)) file.write(pdf);
    file.close();
    QProcess text;
    text.start("pdftotext", {file.fileName(), "-"});
    text.waitForFinished(20000);
    pdfText = text.readAllStandardOutput().toStdString();
    QProcess images;
    images.start("pdfimages", {"-list", file.fileName()});
    images.waitForFinished(20000);
    for (const QByteArray& line : images.readAllStandardOutput().split('\n'))
      if (line.contains(" image ") && !line.contains(" 265 ")) ++pictures;
    aWindow.close();
    return 0;
  };
  EXPECT_EQ(Program.Run({project.string()}), 0);
  EXPECT_NE(pdfText.find("Internal forces"), std::string::npos) << pdfText;
  EXPECT_EQ(pdfText.find("does not prove"), std::string::npos) << pdfText;
  // The two sketches in the image table of each shown limit state.
  EXPECT_GE(pictures, 2);
}

TEST_F(TStartup, ParentHandleIsToldOnceWhenTheWindowGoes) {
  struct Case {
    std::vector<std::string> Arguments;
    std::vector<std::pair<long long, int>> Posts;
  };
  const std::string project = SampleProject("column_headed_studs.kvl").string();
  for (const Case& c : {Case{{"12345"}, {{12345, 99}}}, Case{{"abc"}, {}}, Case{{project}, {}}}) {
    Parent.Posts.clear();
    Program.Loop = [this](TfrmColumnMain& aWindow) {
      aWindow.close();
      EXPECT_TRUE(Parent.Posts.empty());
      return 0;
    };
    EXPECT_EQ(Program.Run(c.Arguments), 0);
    EXPECT_EQ(Parent.Posts, c.Posts) << c.Arguments[0];
  }
}

}  // namespace
}  // namespace korvant
