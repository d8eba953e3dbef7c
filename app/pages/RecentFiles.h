#pragma once
// The recent project files and their folders: the list model (kept in "Column/recent.files"
// below the user's data folder, in the older JSON persistence) and the backstage Recent page,
// pinned entries first. Paths compare exactly: on Linux two spellings that differ in letter
// case are two files.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/CustomForm.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersTypes.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace korvant {

class TRecentFile {
 public:
  TRecentFile() = default;
  explicit TRecentFile(std::string aFileName) : fFileName(std::move(aFileName)) {}
  virtual ~TRecentFile() = default;
  // A project file's full path, or a folder's path with a trailing '/'.
  std::string fFileName;
  bool fSticky = false;
};

class TRecentFileList {
 public:
  TRecentFileList() = default;
  TRecentFileList(const TRecentFileList&) = delete;
  TRecentFileList& operator=(const TRecentFileList&) = delete;
  virtual ~TRecentFileList() = default;
  std::vector<std::unique_ptr<TRecentFile>> FItems;
};

class TRecentFiles {
 public:
  explicit TRecentFiles(int aMaxItems = 15) : fMaxItems(aMaxItems) {}
  TRecentFiles(const TRecentFiles&) = delete;
  TRecentFiles& operator=(const TRecentFiles&) = delete;
  virtual ~TRecentFiles() = default;

  // Adds the file and its folder, each to the front of its list.
  void AddRecentFile(const std::string& aFileName);
  // Moves the entry (found by identity) to the front of the list that holds it.
  void MoveToTop(const TRecentFile* aEntry);
  // Removes the entry (found by identity) from the list that holds it.
  void Remove(const TRecentFile* aEntry);
  void Clear();
  // Errors leave the lists as far as they were read (empty for a damaged file); no message.
  void LoadFromFile(const std::filesystem::path& aFile);
  // Written atomically; errors are ignored.
  void SaveToFile(const std::filesystem::path& aFile) const;

  const std::vector<std::unique_ptr<TRecentFile>>& Files() const { return fFiles->FItems; }
  const std::vector<std::unique_ptr<TRecentFile>>& Folders() const { return fFolders->FItems; }
  int MaxItems() const { return fMaxItems; }

  int fMaxItems;
  std::unique_ptr<TRecentFileList> fFiles = std::make_unique<TRecentFileList>();
  std::unique_ptr<TRecentFileList> fFolders = std::make_unique<TRecentFileList>();
};

KORVANT_PERSIST_CLASS(KORVANT.RecentFiles, TRecentFile, void, fFileName, fSticky);
KORVANT_PERSIST_CLASS_WITH(KORVANT.RecentFiles, TRecentFileList, void) { c.ObjectList(&TRecentFileList::FItems); }
KORVANT_PERSIST_CLASS_WITH(KORVANT.RecentFiles, TRecentFiles, void, fMaxItems, fFiles, fFolders) {
  c.Attr("fFiles", PersistObjectList());
  c.Attr("fFolders", PersistObjectList());
}

// The stored file: "Column/recent.files" below the user's data folder.
std::filesystem::path RecentFilesPath();

class TfrmKorvantRecent : public TfrmCustom {
 public:
  using TPathProc = std::function<void(const std::string&)>;
  TfrmKorvantRecent(TPathProc aLoadFileProc, TPathProc aOpenPathProc);
  ~TfrmKorvantRecent() override;

  // Adds the file, writes the stored file and rebuilds the lists.
  void AddRecentFile(const std::string& aFileName);
  void LoadResStrings() override;
  TRecentFiles& RecentFiles() { return *FRecentFiles; }

  // One shown row.
  struct TRow {
    QWidget* Row;
    QToolButton* Entry;
    QToolButton* Pin;
    const TRecentFile* File;
  };
  const std::vector<TRow>& FileRows() const { return FFileRows; }
  const std::vector<TRow>& FolderRows() const { return FFolderRows; }
  bool FilesSeparator() const { return FFilesSeparator; }
  bool FoldersSeparator() const { return FFoldersSeparator; }
  QLabel* lblFiles;
  QLabel* lblFolders;
  QWidget* lgFilesList;
  QWidget* lgFoldersList;

  // Rebuilds both lists from the model.
  void Rebuild();
  void EntryClick(const TRecentFile* aEntry, bool aFolder);
  void PinClick(const TRecentFile* aEntry);

 private:
  void BuildList(QWidget* aList, const std::vector<std::unique_ptr<TRecentFile>>& aEntries, bool aFolder,
                 std::vector<TRow>& aRows, bool& aSeparator);
  TRow AddRow(QVBoxLayout* aLayout, const TRecentFile& aEntry, bool aFolder);

  std::unique_ptr<TRecentFiles> FRecentFiles;
  TPathProc FLoadFileProc;
  TPathProc FOpenPathProc;
  std::vector<TRow> FFileRows, FFolderRows;
  bool FFilesSeparator = false, FFoldersSeparator = false;
};

// The two lines of a row, the shorter padded with blanks until it is at least as wide as the
// other in aFont's pixels.
std::pair<QString, QString> PadToEqualWidth(const QFont& aFont, QString aTitle, QString aFolder);

}  // namespace korvant
