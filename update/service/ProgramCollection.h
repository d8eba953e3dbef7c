#pragma once
// The modules of one update with their scripts: merged into one tree per installation root,
// reduced file by file to what must be downloaded, taken from the download folder or kept in a
// synchronised folder; the lists of files to download and to install; the files and folders
// to delete; checks of downloaded packed files and unpacking one file into place.
//
// The scripts come from the feed and the service runs as root, so every name is checked before
// it becomes a path (CheckScript), and the reduction refuses symbolic links below the
// installation and download folders (EUpdateConfinementError): a violation fails the whole
// check, and nothing is downloaded or installed.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "update/common/CalcStreamCRC.h"
#include "update/common/EncapsulatedObjectList.h"
#include "update/common/UpdateCollections.h"
#include "update/common/ZlibHandler.h"

namespace korvant {

// Answers of the packed-file checks, with the values of the system codes they stand for.
using TPackedFileResult = std::int32_t;
inline constexpr TPackedFileResult pfrOK = 0;
inline constexpr TPackedFileResult pfrNoEngine = static_cast<std::int32_t>(0x80004003);        // E_POINTER
inline constexpr TPackedFileResult pfrNoItem = static_cast<std::int32_t>(0x80030009);          // invalid pointer
inline constexpr TPackedFileResult pfrInvalidItem = static_cast<std::int32_t>(0x80030057);     // invalid parameter
inline constexpr TPackedFileResult pfrFileNotFound = static_cast<std::int32_t>(0x80030002);
inline constexpr TPackedFileResult pfrAccessDenied = static_cast<std::int32_t>(0x80030005);
inline constexpr TPackedFileResult pfrInvalidHeader = static_cast<std::int32_t>(0x800300FB);
inline constexpr TPackedFileResult pfrSeekError = static_cast<std::int32_t>(0x80030019);
inline constexpr TPackedFileResult pfrReadFault = static_cast<std::int32_t>(0x8003001E);
inline constexpr TPackedFileResult pfrInvalidFunction = static_cast<std::int32_t>(0x80030001);
inline constexpr TPackedFileResult pfrIncomplete = static_cast<std::int32_t>(0x80030201);

inline constexpr std::int64_t cPackedHeaderBytes = 352;

class EUpdateConfinementError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TProgramItem {
 public:
  std::string Name;
  std::string FileName;  // the module's script
  TMainStructCollection& Items() { return fItems; }

 private:
  TMainStructCollection fItems;
};

struct TDeleteMeItem {
  enum class TType { dmFile, dmDirectory };
  std::string Path;
  TType Typ = TType::dmFile;
};

class TDeleteMeList {
 public:
  // The equal entry (same path, same type) when there is one, else the new entry.
  const TDeleteMeItem& NewItem(const std::string& aPath, TDeleteMeItem::TType aType);
  const std::vector<TDeleteMeItem>& Items() const { return fItems; }
  void Clear() { fItems.clear(); }

 private:
  std::vector<TDeleteMeItem> fItems;
};

class TFileCount {
 public:
  std::int32_t FilesDone() const;
  std::int32_t FilesTotal() const;
  void SetFilesTotal(std::int32_t aValue);
  void IncFilesDone();
  void IncFilesTotal();
  void DecFilesDone();
  void DecFilesTotal();
  void Reset();

 private:
  mutable std::shared_mutex fSync;
  std::int32_t fFilesDone = 0;
  std::int32_t fFilesTotal = 0;
};

class TProgramCollection : public TEncapsulatedObjectList<TProgramItem> {
 public:
  TProgramCollection() : TEncapsulatedObjectList<TProgramItem>(true) {}

  TProgramItem* Add();
  bool Contains(std::string_view aFileName) const;

  // Checks one module's script before it is merged: names, packed names, URLs and roots
  // (see the header comment); false with a log line naming module, entry and rule.
  bool CheckScript(TProgramItem& aModule) const;
  int Merge();
  int CountMergedFiles() const;
  bool Reduce();
  bool CollectFiles();

  // -1, 0 or 1: 1 when the new entry is newer or different and wins.
  int CompareFileInfo(const TFileInfo* aOld, const TFileInfo* aNew, TFileCompareMode aMode) const;
  bool ShouldFileBeDownloaded(const std::string& aFileName, const TFileInfo* aFileInfo, TFileCompareMode aMode);
  bool IsFileAlreadyDownloaded(TStructItem* aItem, TFileCompareMode aMode);
  TPackedFileResult GetPackedFileInfo(TStructItem* aFileItem, TZPackedFileInfo& aHeader);
  // A packed file counts only when its header also agrees with the script's entry.
  TPackedFileResult VerifyDownloadedFile(TStructItem* aFileItem);
  TPackedFileResult InstallFile(TStructItem* aFileItem, std::string& aOutputFileName, TZlibResult& aUnCompressResult);
  // The same, unpacking to aOutput instead of the item's target (a staged name beside it).
  TPackedFileResult InstallFileTo(TStructItem* aFileItem, const std::string& aOutput, std::string& aOutputFileName,
                                  TZlibResult& aUnCompressResult);
  // Removes every file and folder marked for deletion, through aRemove when given (the
  // installer moves them to its backups), then forgets the marks; false when one failed.
  bool HandleDeleteMe(const std::function<bool(const std::string& aPath)>& aRemove = {});
  std::string GetUrl(std::string_view aPath, bool aIsFile) const;

  void BeginRead() { fSync.lock_shared(); }
  void EndRead() { fSync.unlock_shared(); }
  void BeginWrite() { fSync.lock(); }
  void EndWrite() { fSync.unlock(); }
  void WaitFor() {
    fSync.lock();
    fSync.unlock();
  }
  bool CancelReduce() const { return fCancelReduce; }
  void SetCancelReduce(bool aValue) { fCancelReduce = aValue; }

  TMainStructCollection& MergedItems() { return fMergedItems; }
  const std::vector<TStructItem*>& FilesToDownload() const { return fFilesToDownload; }
  // The verification after a download rebuilds the list from the packed files it finds lacking.
  std::vector<TStructItem*>& FilesToDownload() { return fFilesToDownload; }
  const std::vector<TStructItem*>& FilesToInstall() const { return fFilesToInstall; }
  const TDeleteMeList& DeleteMeList() const { return fDeleteMeList; }
  TFileCount& FileCount() { return fFileCount; }
  const std::string& MainUrl() const { return fMainUrl; }
  void SetMainUrl(std::string aValue) { fMainUrl = std::move(aValue); }
  std::int64_t UnpackedSize() const { return fUnpackedSize; }
  std::int64_t PackedSize() const { return fPackedSize; }
  void SetCrc(TCalcStreamCRC* aCrc) { fCrc = aCrc; }
  void SetZip(TZlibHandler* aZip) { fZip = aZip; }

 private:
  bool MergeMainItem(TMainStructItem* aItem);
  bool MergeItem(TStructItem* aTarget, TStructItem* aSource, bool aIsNew);
  void AddSizes(const TFileInfo* aFileInfo);
  TFileCompareMode EffectiveMode(TFileCompareMode aMode) const;
  bool Reduce_MainItem(TMainStructItem* aItem);
  bool Reduce_DirInfo(TDirInfo* aDir, const std::string& aTargetPath, bool aSync, const std::string& aRootUrl,
                      const std::string& aDownloadDir, const std::string& aParentUrl);
  bool Reduce_DirItem(TStructItem* aItem, const std::string& aTargetPath, bool aSync, const std::string& aRootUrl,
                      const std::string& aDownloadDir, const std::string& aParentUrl);
  bool Reduce_FileItem(TStructItem* aItem, const std::string& aTargetPath, bool aProxyPass, bool aSync,
                       const std::string& aRootUrl, const std::string& aDownloadDir, const std::string& aParentUrl);
  void Reduce_SyncFolders(TStructItem* aItem);
  void Reduce_SyncFolder(TStructItem* aItem, const std::string& aFolder);
  bool CollectDir(TDirInfo* aDir);
  bool CompareProxy(const std::string& aFileName, const TFileInfo* aFileInfo);
  std::string ItemUrl(const std::string& aUrl, const std::string& aRelative, const std::string& aRootUrl,
                      const std::string& aParentUrl) const;

  std::shared_mutex fSync;
  TMainStructCollection fMergedItems;
  std::vector<TStructItem*> fFilesToDownload;
  std::vector<TStructItem*> fFilesToInstall;
  TDeleteMeList fDeleteMeList;
  TFileCount fFileCount;
  std::string fMainUrl;
  std::int64_t fUnpackedSize = 0;
  std::int64_t fPackedSize = 0;
  std::atomic<bool> fCancelReduce{false};
  TCalcStreamCRC* fCrc = nullptr;
  TZlibHandler* fZip = nullptr;
};

// The proxy of a file: the item beside it named like it followed by ".version"; nullptr when
// the item is in no collection or there is none.
TStructItem* ProxyItemOf(const TStructItem* aItem);

}  // namespace korvant
