// The main window's commands with scripted dialogs: the save question keeps the project unless
// it was saved or given up; a file that does not open says why and changes nothing; Save on a
// vanished file is Save As with the project's name proposed; caption, window size, language and
// design standard.

#include <QGuiApplication>
#include <QFocusEvent>
#include <QScreen>

#include <algorithm>
#include <gtest/gtest.h>

#include "app/pages/RecentFiles.h"
#include <QCheckBox>

#include "app/pages/ReportPage.h"
#include "app/shell/ColumnParts.h"
#include "app/framework/CustomEditors.h"
#include "core/DateTimeUtils.h"
#include "core/FormatSettings.h"
#include "design/model/AnchorParameterPosition.h"
#include "report/graphic/qt/QtViewHost.h"
#include "design/model/ProgramVersion.h"
#include "report/graphic/ColumnGraphic.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

struct TCommands : ::testing::Test, TShellFixture {
  TTagLog Tags;
  // The standard page records what reaches the pages.
  TShellParts RecordingStandard() {
    TShellParts parts;
    parts.Page = [this](TPageId aId, Tdm& aDm) -> std::unique_ptr<TfrmCustom> {
      if (aId == TPageId::Standard) return std::make_unique<TRecordingPage>("Standard", aDm, Tags);
      return nullptr;
    };
    return parts;
  }
  void Rename(const std::string& aName) {
    Dm->Project().FName = aName;
    Dm->AddParameterChange(1001);
  }
  std::string Caption() const { return Window->windowTitle().toStdString(); }
};

// A 3-D view that counts the rebuilds the window asks for.
class TCountingGraphic : public IColumnGraphic {
 public:
  explicit TCountingGraphic(QWidget* aParent) : FWidget(new QWidget(aParent)) {}
  ~TCountingGraphic() override { delete FWidget; }
  QWidget* Widget() override { return FWidget; }
  void NotifyChange(std::int32_t) override {}
  void LoadResStrings() override {}
  void Rebuild_ResetView_ZoomAll() override { ++Rebuilds; }
  int Rebuilds = 0;

 private:
  QWidget* FWidget;
};

// "Save" marks: the good file, a file below a plain file (the write fails), a cancelled dialog.
enum class TSaveTo { None, Good, Unwritable, Cancelled };

TEST_F(TCommands, NewAsksAndKeepsTheProjectUnlessSavedOrGivenUp) {
  struct Case {
    const char* Name;
    TMsgAnswer Answer;
    TSaveTo SaveTo;
    bool Replaced;  // a new project took the changed one's place
    int Errors;
  };
  const Case cases[] = {
      {"Cancel", TMsgAnswer::Cancel, TSaveTo::None, false, 0},
      {"Yes, then the save dialog cancelled", TMsgAnswer::Yes, TSaveTo::Cancelled, false, 0},
      {"Yes, then the write fails", TMsgAnswer::Yes, TSaveTo::Unwritable, false, 1},
      {"Yes, then saved", TMsgAnswer::Yes, TSaveTo::Good, true, 0},
      {"No", TMsgAnswer::No, TSaveTo::None, true, 0},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dm->SetProjectFilePath({});
    Rename("Hall 7");
    const std::string changedCaption = Caption();
    Scripted.Errors.clear();
    Scripted.Answers = {c.Answer};
    const std::filesystem::path good = Installation.Root() / "saved" / "Hall 7.kvl";
    std::filesystem::remove(good);
    const std::filesystem::path blocker = Installation.WriteFile("blocker", "a plain file");
    switch (c.SaveTo) {
      case TSaveTo::Good: Scripted.Files = {good.string()}; break;
      case TSaveTo::Unwritable: Scripted.Files = {(blocker / "Hall 7.kvl").string()}; break;
      case TSaveTo::Cancelled: Scripted.Files = {std::nullopt}; break;
      case TSaveTo::None: break;
    }
    Window->btnProjectNewClick();
    EXPECT_EQ(Scripted.Errors.size(), static_cast<std::size_t>(c.Errors));
    EXPECT_TRUE(Scripted.Answers.empty() && Scripted.Files.empty());
    EXPECT_EQ(std::filesystem::exists(good), c.SaveTo == TSaveTo::Good);
    if (c.Replaced) {
      EXPECT_EQ(Dm->Project().FName, "");
      EXPECT_FALSE(Dm->ProjectChanged());
      EXPECT_EQ(Dm->ProjectFilePath(), "");
      EXPECT_EQ(Caption(), std::string("New project - KORVANT Plinthos ") + cProgramFileVersion);
    } else {
      EXPECT_EQ(Dm->Project().FName, "Hall 7");
      EXPECT_TRUE(Dm->ProjectChanged());
      EXPECT_EQ(Dm->ProjectFilePath(), "");
      EXPECT_EQ(Caption(), changedCaption);
    }
  }
}

// File › New on the backstage: the new project shows in the window, not behind the backstage;
// a project the command line opened is the first recent file, as one opened by Open is.
TEST_F(TCommands, NewClosesTheBackstageAndTheCommandLineProjectIsRecent) {
  const std::filesystem::path opened = Installation.CopyProject("column_headed_studs.kvl", "from-command-line.kvl");
  Open({opened.string()});
  ASSERT_EQ(Dm->ProjectFilePath(), opened.string());
  const auto& files = Window->FormRecent().RecentFiles().Files();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front()->fFileName, opened.string());
  Window->show();
  Window->rbvMain().Popup();
  ASSERT_TRUE(Window->rbvMain().IsShown());
  Window->btnProjectNewClick();
  EXPECT_EQ(Dm->ProjectFilePath(), "");
  EXPECT_FALSE(Window->rbvMain().IsShown());
}

TEST_F(TCommands, CaptionOfANewChangedProject) {
  Open();
  EXPECT_EQ(Caption(), std::string("New project - KORVANT Plinthos ") + cProgramFileVersion);
  Dm->AddParameterChange(4004);
  EXPECT_EQ(Caption(), std::string("*New project - KORVANT Plinthos ") + cProgramFileVersion);
}

TEST_F(TCommands, AFileThatDoesNotOpenSaysWhyAndChangesNothing) {
  const std::filesystem::path opened = Installation.CopyProject("column_headed_studs.kvl", "opened.kvl");
  Open({opened.string()});
  Window->OpenProjectFile(opened.string());
  Rename("Hall 7");
  const std::string text = [] {
    std::ifstream in(SampleProject("column_headed_studs.kvl"));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  struct Case {
    const char* Name;
    std::string Content;
    std::string Message;
  };
  const Case cases[] = {
      {"foreign.kvl", "{\"AppName\": \"Beam\", \"FName\": \"Beam 1\"}", "is not a project file of this program."},
      // The first half of the sample breaks off in the middle of its last line.
      {"truncated.kvl", text.substr(0, text.size() / 2),
       "is damaged at line " + std::to_string(std::count(text.begin(), text.begin() + text.size() / 2, '\n') + 1) +
           "."},
      // Latin-1 text is no UTF-8: no file of this program, whatever it holds.
      {"latin1.kvl", "{\"AppName\": \"Column\", \"FName\": \"Stra\xDF" "e\"}", "is not a project file of this program."},
      // A comma too many in the third line.
      {"comma.kvl", "{\n  \"AppName\": \"Column\",\n  \"FName\": \"x\",,\n  \"FPositions\": {}\n}",
       "is damaged at line 3."},
      {"empty.kvl", "", "could not be opened."},
      {"no position.kvl", "{\"AppName\": \"Column\", \"FName\": \"Empty\", \"FPositions\": {\"@Items\": []}}",
       "holds no valid project."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Scripted.Errors.clear();
    const std::filesystem::path file = Installation.WriteFile(c.Name, c.Content);
    Scripted.Files = {file.string()};
    Window->btnProjectOpenClick();
    ASSERT_EQ(Scripted.Errors.size(), 1u);
    EXPECT_NE(Scripted.Errors[0].first.find(file.string() + "\""), std::string::npos) << Scripted.Errors[0].first;
    EXPECT_NE(Scripted.Errors[0].first.find(c.Message), std::string::npos) << Scripted.Errors[0].first;
    EXPECT_FALSE(Scripted.Errors[0].second.empty());
    EXPECT_EQ(Dm->Project().FName, "Hall 7");
    EXPECT_EQ(Dm->ProjectFilePath(), opened.string());
    EXPECT_TRUE(Dm->ProjectChanged());
    ASSERT_EQ(Window->FormRecent().RecentFiles().Files().size(), 1u);
    EXPECT_EQ(Window->FormRecent().RecentFiles().Files()[0]->fFileName, opened.string());
  }
}

TEST_F(TCommands, AFileWithDataThisVersionDoesNotKnowOpensWithANote) {
  Open();
  const std::filesystem::path file = Installation.WriteFile(
      "newer.kvl", R"({"AppName":"Column","FName":"Newer","FShareLink":"x","FPositions":{"@Items":[{"FName":"p",)"
                   R"("@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"}]}})");
  Scripted.Errors.clear();
  Scripted.Files = {file.string()};
  Window->btnProjectOpenClick();
  EXPECT_EQ(Dm->Project().FName, "Newer");
  EXPECT_EQ(Dm->ProjectFilePath(), file.string());
  ASSERT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_NE(Scripted.Errors[0].first.find("does not know: FShareLink;"), std::string::npos) << Scripted.Errors[0].first;
}

TEST_F(TCommands, SaveOnAVanishedFileIsSaveAsProposingTheProjectsName) {
  const std::filesystem::path file = Installation.CopyProject("column_headed_studs.kvl", "other name.kvl");
  Open({file.string()});
  EXPECT_EQ(Dm->ProjectFilePath(), file.string());
  std::filesystem::remove(file);
  const std::filesystem::path chosen = Installation.Root() / "chosen.kvl";
  Scripted.Files = {chosen.string()};
  EXPECT_TRUE(Window->btnProjectSaveClick());
  ASSERT_EQ(Scripted.Proposed.size(), 1u);
  EXPECT_EQ(Scripted.Proposed[0], (file.parent_path() / "Headed studs.kvl").string());
  EXPECT_TRUE(std::filesystem::exists(chosen));
  EXPECT_EQ(Dm->ProjectFilePath(), chosen.string());
  EXPECT_EQ(Caption(), std::string("chosen.kvl - KORVANT Plinthos ") + cProgramFileVersion);
  EXPECT_EQ(Window->FormRecent().RecentFiles().Files().front()->fFileName, chosen.string());
  // Saved again on the existing file: no dialog.
  Rename("Hall 8");
  EXPECT_TRUE(Window->btnProjectSaveClick());
  EXPECT_FALSE(Dm->ProjectChanged());
  EXPECT_EQ(Scripted.Proposed.size(), 1u);
}

TEST_F(TCommands, StoredWindowStateAgainstTheWorkArea) {
  struct Case {
    const char* Name;
    TWindowState State;
    int Width, Height;
    bool Maximized;
  };
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Case& c : {Case{"larger than the work area", TWindowState::wsNormal, area.width() + 400, area.height(), true},
                        Case{"stored maximized", TWindowState::wsMaximized, 600, 400, true}}) {
    SCOPED_TRACE(c.Name);
    {
      TKorvantRegistry registry;
      registry.SetWindowState(c.State);
      registry.SetWindowWidth(c.Width);
      registry.SetWindowHeight(c.Height);
    }
    Open();
    Window->show();
    EXPECT_EQ(Window->isMaximized(), c.Maximized);
    EXPECT_LE(Window->minimumHeight(), area.height());
    Window.reset();
    // The window kept its state for the next start.
    EXPECT_EQ(TKorvantRegistry().GetWindowState() == TWindowState::wsMaximized, c.Maximized);
  }
}

TEST_F(TCommands, SameLanguageOrStandardReportsNothingAnotherReportsItsTag) {
  Open({}, RecordingStandard());
  Tags.clear();
  Window->LanguageClick(LANG_ENGLISH_UK);
  Window->StandardClick(Dm->CurrentPosition()->FDesignStandard);
  EXPECT_TRUE(Tags.empty());
  const TDesignStandardType other = Dm->CurrentPosition()->FDesignStandard == TDesignStandardType::EN1992_DEU
                                        ? TDesignStandardType::EN1992_Pure
                                        : TDesignStandardType::EN1992_DEU;
  Window->StandardClick(other);
  EXPECT_EQ(Tags, TTagLog{"Standard:1103"});
  EXPECT_EQ(Dm->CurrentPosition()->FDesignStandard, other);
  for (QAction* item : Window->subStandard->actions())
    EXPECT_EQ(item->isChecked(), static_cast<TDesignStandardType>(item->data().toInt()) == other);
  Window->LanguageClick(LANG_GERMAN);
  EXPECT_EQ(Tags.back(), "Standard:1");
  EXPECT_EQ(ResProvider().GetLanguage(), LANG_GERMAN);
  EXPECT_EQ(Window->btnProjectOpen->text().toStdString(), "Öffnen");
  EXPECT_EQ(Window->rtStart.Caption(), "Start");
  // Numbers and dates follow the language, on screen and in the report: 18 December 2026 is day
  // 46374 of the date count; 1234.5 as each language writes it.
  struct TWritten {
    TLanguageId Language;
    const char* Date;
    const char* Number;
  };
  for (const TWritten& w : {TWritten{LANG_GERMAN, "18.12.2026", "1.234,50"}, TWritten{LANG_POLISH, "18.12.2026", "1 234,50"},
                            TWritten{LANG_ENGLISH_UK, "18/12/2026", "1,234.50"}}) {
    Window->LanguageClick(w.Language);
    EXPECT_EQ(DateToStr(46374.0), w.Date) << w.Language;
    EXPECT_EQ(FormatFixed(1234.5, 2, true), w.Number) << w.Language;
  }
}

TEST_F(TCommands, EveryShowQueuesOneRebuildOfThe3DView) {
  TShellParts parts;
  parts.Graphic = [](QWidget* aParent, Tdm&) -> std::unique_ptr<IColumnGraphic> {
    return std::make_unique<TCountingGraphic>(aParent);
  };
  Open({}, std::move(parts));
  auto& graphic = dynamic_cast<TCountingGraphic&>(Window->Graphic());
  Window->show();
  EXPECT_EQ(graphic.Rebuilds, 0);
  QApplication::processEvents();
  EXPECT_EQ(graphic.Rebuilds, 1);
  Window->hide();
  Window->show();
  QApplication::processEvents();
  EXPECT_EQ(graphic.Rebuilds, 2);
}

TEST_F(TCommands, TheRealViewAndReportShowTheOpenedProject) {
  Open({SampleProject("column_headed_studs.kvl").string()});
  // The 3-D view is the column graphic in its window in the graphic dock, built from the project.
  auto& part = dynamic_cast<TColumnGraphicPart&>(Window->Graphic());
  EXPECT_EQ(part.Widget()->parentWidget(), Window->dpGraphic->Content());
  Window->show();
  QApplication::processEvents();
  const auto* floor = part.Graphic().Document().CurrentFloor();
  ASSERT_NE(floor->ChildList(), nullptr);
  EXPECT_GT(floor->ChildList()->Count(), 0);
  // The report is the column report: its title page names the design and the project.
  auto& report = dynamic_cast<TColumnReportPart&>(Window->ColumnReport());
  const QByteArray& pdf = report.Print();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_GT(pdf.size(), 20000);
}

TEST_F(TCommands, AnInPlaceEditInTheViewStoresIntoThePosition) {
  Open({SampleProject("column_headed_studs.kvl").string()});
  auto& part = dynamic_cast<TColumnGraphicPart&>(Window->Graphic());
  Window->show();
  QApplication::processEvents();
  // What a click on the hole edge distance in x (tag 2030) does: the column editor sets the
  // window's edit box up and the window shows it.
  part.Graphic().Editor().InitCxCurrencyEdit_Grafik(part.Host(), 2030);
  part.Host().ShowEditBox(10, 10);
  auto* box = dynamic_cast<TCurrencyEdit*>(&part.Host().EditBox());
  ASSERT_NE(box, nullptr) << "the view shows the program's own number edit";
  EXPECT_TRUE(box->isVisible());
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(box, &in);
  box->setText("75");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(box, &out);
  QApplication::processEvents();
  // Leaving the edit stored the value into the current position and hid the edit.
  EXPECT_DOUBLE_EQ(Dm->CurrentPosition()->FFixture.FHoleEdgeDistanceX.GetValueIn(TLengthUnit::lu_mm), 75.0);
  EXPECT_FALSE(box->isVisible());
}

TEST_F(TCommands, UpdateWithoutClientSaysFileNotFound) {
  Open();
  Window->btnUpdateClick();
  ASSERT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_EQ(Scripted.Errors[0].first,
            "The file \"" + (Installation.Install() / "Update" / "KORVANT.Update").string() + "\" was not found.");
}

TEST_F(TCommands, PrintOpensThePrintPageWithoutBuildingTheReport) {
  Open({SampleProject("column_headed_studs.kvl").string()});
  Window->show();
  Window->btnPrintClick();
  EXPECT_TRUE(Window->rbvMain().IsShown());
  EXPECT_EQ(Window->rbvMain().ActiveTab(), Window->rbtReport);
  EXPECT_EQ(ControlTag(Window->FormReport().States[0].CheckBox), 6001);  // the options were bound
  EXPECT_FALSE(Window->FormReport().ReportShown());
  EXPECT_TRUE(Window->ColumnReport().PDFStream().isEmpty());
  // Its command builds the report.
  Window->FormReport().actGeneratePrintoutExecute();
  EXPECT_TRUE(Window->FormReport().ReportShown());
  EXPECT_TRUE(Window->ColumnReport().PDFStream().startsWith("%PDF-"));
  // The next change empties the shown report.
  Dm->AddParameterChange(4004);
  EXPECT_FALSE(Window->FormReport().ReportShown());
}

}  // namespace
}  // namespace korvant
