// Recent files: exact path comparison, eviction that spares pinned entries, the stored file
// (damaged gives empty lists), and the Recent page: pinned rows, separator, equal line widths,
// a missing file's row going silently, and its picture.
#include <QFontMetrics>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

#include "app/pages/RecentFiles.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using apptest::TInstallation;

std::vector<std::string> Names(const std::vector<std::unique_ptr<TRecentFile>>& aList) {
  std::vector<std::string> names;
  for (const auto& e : aList) names.push_back(e->fFileName);
  return names;
}

TEST(RecentFiles, PathsCompareExactlyAndAgainMovesToTheFront) {
  TRecentFiles recent(15);
  recent.AddRecentFile("/home/a/Hall.kvl");
  recent.AddRecentFile("/home/a/Other.kvl");
  recent.AddRecentFile("/home/a/hall.kvl");  // another file on Linux
  EXPECT_EQ(Names(recent.Files()), (std::vector<std::string>{"/home/a/hall.kvl", "/home/a/Other.kvl", "/home/a/Hall.kvl"}));
  EXPECT_EQ(Names(recent.Folders()), std::vector<std::string>{"/home/a/"});
  recent.fFiles->FItems.back()->fSticky = true;
  recent.AddRecentFile("/home/a/Hall.kvl");
  EXPECT_EQ(recent.Files().front()->fFileName, "/home/a/Hall.kvl");
  EXPECT_TRUE(recent.Files().front()->fSticky);
  EXPECT_EQ(recent.Files().size(), 3u);
}

TEST(RecentFiles, EvictionSparesPinnedEntries) {
  struct Case { bool pinned; std::size_t expected; const char* oldestKept; };
  for (const Case c : {Case{false, 15, "/p/1.kvl"}, Case{true, 16, "/p/0.kvl"}}) {
    TRecentFiles recent(15);
    for (int i = 0; i < 15; ++i) recent.AddRecentFile("/p/" + std::to_string(i) + ".kvl");
    for (const auto& e : recent.fFiles->FItems) e->fSticky = c.pinned;
    recent.AddRecentFile("/p/new.kvl");
    EXPECT_EQ(recent.Files().size(), c.expected);
    EXPECT_EQ(recent.Files().front()->fFileName, "/p/new.kvl");
    EXPECT_EQ(recent.Files().back()->fFileName, c.oldestKept);
  }
}

TEST(RecentFiles, StoredFileRoundTripsAndADamagedOneGivesEmptyLists) {
  TInstallation installation;
  const fs::path file = installation.Root() / "Column" / "recent.files";
  TRecentFiles recent(15);
  recent.AddRecentFile("/p/a.kvl");
  recent.AddRecentFile("/q/b.kvl");
  recent.fFiles->FItems[1]->fSticky = true;
  recent.SaveToFile(file);
  TRecentFiles back(15);
  back.LoadFromFile(file);
  EXPECT_EQ(Names(back.Files()), (std::vector<std::string>{"/q/b.kvl", "/p/a.kvl"}));
  EXPECT_EQ(Names(back.Folders()), (std::vector<std::string>{"/q/", "/p/"}));
  ASSERT_EQ(back.Files().size(), 2u);
  EXPECT_TRUE(back.Files()[1]->fSticky);
  EXPECT_EQ(back.MaxItems(), 15);

  for (const std::string& damaged : {std::string("{\"fFiles\": [ {\"fFileName\": "), std::string("\x01\x02garbage")}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    TRecentFiles broken(15);
    broken.LoadFromFile(file);
    EXPECT_TRUE(broken.Files().empty());
    EXPECT_TRUE(broken.Folders().empty());
  }
  TRecentFiles missing(15);
  missing.LoadFromFile(installation.Root() / "none" / "recent.files");
  EXPECT_TRUE(missing.Files().empty());
}

TEST(RecentFiles, TheLinesOfARowArePaddedToEqualPixelWidth) {
  apptest::RequireApplication();
  QFont font;
  const QFontMetrics metrics(font);
  const int blank = metrics.horizontalAdvance(' ');
  for (const auto& [title, folder] : {std::pair<QString, QString>{"a.kvl", "/home/user/projects/hall"},
                                      std::pair<QString, QString>{"a very long project name.kvl", "/p"}}) {
    const auto [t, f] = PadToEqualWidth(font, title, folder);
    const int wt = metrics.horizontalAdvance(t);
    const int wf = metrics.horizontalAdvance(f);
    EXPECT_LE(std::abs(wt - wf), blank) << title.toStdString();
    EXPECT_GE(std::min(wt, wf), std::max(metrics.horizontalAdvance(title), metrics.horizontalAdvance(folder)));
  }
}

TEST(RecentFiles, PageShowsPinnedRowsSeparatorThenUnpinnedAndDropsMissingFiles) {
  TInstallation installation;
  std::vector<std::string> opened;
  TfrmKorvantRecent page([&](const std::string& aPath) { opened.push_back(aPath); }, {});
  std::vector<fs::path> files;
  for (const char* name : {"Hall 1.kvl", "Hall 2.kvl", "Hall 3.kvl", "Bridge.kvl", "Depot.kvl"}) {
    files.push_back(installation.CopyProject("column_headed_studs.kvl", name));
    page.AddRecentFile(files.back().string());
  }
  // The file was written at once, atomically, where the program keeps it.
  EXPECT_TRUE(fs::exists(RecentFilesPath()));
  EXPECT_FALSE(page.FilesSeparator());  // nothing pinned: no separator
  for (const char* name : {"Hall 1.kvl", "Hall 2.kvl", "Hall 3.kvl"}) {
    const auto rows = page.FileRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
      return fs::path(r.File->fFileName).filename() == name;
    });
    ASSERT_NE(row, rows.end());
    row->Pin->click();
  }
  QApplication::processEvents();
  ASSERT_EQ(page.FileRows().size(), 5u);
  EXPECT_TRUE(page.FilesSeparator());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(page.FileRows()[i].File->fSticky, i < 3) << i;
  EXPECT_EQ(page.FileRows()[0].File->fFileName, files[2].string());  // the last pinned is on top
  // The folder list holds one pinned-free folder: no separator there.
  EXPECT_FALSE(page.FoldersSeparator());
  ASSERT_EQ(page.FolderRows().size(), 1u);

  page.LoadResStrings();
  page.lcMain()->resize(760, 420);
  page.lcMain()->grab().save(QString::fromStdString((apptest::TestOutput() / "recent-page.png").string()));

  // A click on a present file opens it; on a deleted one its row goes without a message.
  page.FileRows()[3].Entry->click();
  ASSERT_EQ(opened.size(), 1u);
  fs::remove(files[0]);  // "Hall 1.kvl", pinned
  const auto rows = page.FileRows();
  const auto gone = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.File->fFileName == files[0].string(); });
  ASSERT_NE(gone, rows.end());
  gone->Entry->click();
  QApplication::processEvents();
  EXPECT_EQ(page.FileRows().size(), 4u);
  EXPECT_EQ(opened.size(), 1u);
  // Only pinned entries left on one side, or only unpinned: the rule holds after the removal too.
  EXPECT_TRUE(page.FilesSeparator());
}

}  // namespace
}  // namespace korvant
