/*
 * Turns the scripts of several modules into one list of files to fetch and install, and later
 * checks and unpacks the packed files. CheckScript vets a module without changing it, Merge folds
 * the module trees into fMergedItems, Reduce compares that tree with the disk and fills in
 * targets, sources and URLs, and CollectFiles flattens what is left into the download and install
 * lists. The steps need that order, since each reads what the one before wrote into the items.
 * Deletions are just noted in fDeleteMeList along the way and carried out by HandleDeleteMe.
 * Reading packed files needs fCrc to be set, and unpacking needs fZip.
 */
#include "update/service/ProgramCollection.h"

#include <sys/stat.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <mutex>

#include "core/FormatText.h"
#include "core/TextUtils.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {

namespace {

namespace fs = std::filesystem;

// A script entry holding this value carries no checksum, and HeaderAgrees then skips that
// comparison; for sizes, -1 plays the same part.
constexpr std::int32_t cNoCRC = 0x7FFFFFFF;

// Accepts a single path component. The search set is given with its length of 3 because its last
// character is a NUL, which would otherwise end the literal early and go unchecked.
bool IsPlainName(std::string_view aName) {
  return !aName.empty() && aName != "." && aName != ".." &&
         aName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Checks each part between slashes by itself. "a/b" passes as "a" and "b"; "/a", "a/" and "a//b"
// fail on an empty part, and "a/../b" fails on the "..".
bool IsPlainRelativePath(std::string_view aPath) {
  if (aPath.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = aPath.find('/', start);
    if (!IsPlainName(aPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// "host" of "scheme://host[:port]/…", lower-cased; empty when there is none.
std::string UrlHost(std::string_view aUrl) {
  const std::size_t scheme = aUrl.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = aUrl.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  return LowerCaseAscii(rest);
}

// Uses lstat because stat would follow the link and report on its target. A path that does not
// exist is no link, so folders still to be created pass.
bool IsLink(const std::string& aPath) {
  struct stat info {};
  return ::lstat(aPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Refuses a path that is not below aRoot or passes through a symbolic link on its way there.
void CheckBelow(const std::string& aRoot, const std::string& aPath, std::string_view aEntry) {
  // With the trailing slash the prefix test separates neighbours: "/opt/app2/x" does not start
  // with "/opt/app/". The test works on text alone, so names must be free of ".." beforehand,
  // which CheckScript ensures.
  const std::string root = IncludeTrailingDelimiter(aRoot);
  if (aPath.compare(0, root.size(), root) != 0)
    throw EUpdateConfinementError(Format("Entry \"%s\": \"%s\" lies outside \"%s\"", {std::string(aEntry), aPath, root}));
  // Walks down from the root one component at a time; for "a/b" below the root it tests "a" and
  // then "a/b". The root itself is not tested, as the callers pass it already resolved.
  std::string walked = root;
  std::string_view rest = std::string_view(aPath).substr(root.size());
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    walked += std::string(rest.substr(0, slash));
    if (IsLink(walked))
      throw EUpdateConfinementError(Format("Entry \"%s\": \"%s\" is a symbolic link", {std::string(aEntry), walked}));
    if (slash == std::string_view::npos) break;
    walked += "/";
    rest = rest.substr(slash + 1);
  }
}

// Resolves links and dots for the part of the path that exists and keeps the rest as text; on an
// error the path is used as given. The closing slash lets results be compared with each other and
// extended by a name directly.
std::string Canonical(const std::string& aPath) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(aPath, ec);
  return IncludeTrailingDelimiter((ec ? fs::path(aPath) : p).string());
}

std::string InstallRoot() { return Canonical(UpdateConfig().Paths().InstallDir); }
std::string DownloadRoot() { return Canonical(UpdateConfig().Paths().UpdateDownloadDir); }

bool IsAbsoluteUrl(std::string_view aUrl) {
  const std::size_t scheme = aUrl.find("://");
  return scheme != std::string_view::npos && scheme < aUrl.find('/');
}

}  // namespace

// The proxy of a file is the entry beside it with ".version" added to the name: "data.bin" is
// judged by "data.bin.version". An item outside a collection has none.
TStructItem* ProxyItemOf(const TStructItem* aItem) {
  if (aItem == nullptr || aItem->ParentCollection == nullptr) return nullptr;
  return aItem->ParentCollection->GetFileByName(aItem->Name + ".version");
}

// ---- small parts

const TDeleteMeItem& TDeleteMeList::NewItem(const std::string& aPath, TDeleteMeItem::TType aType) {
  // The path is brought to its long form before the search, so a second request for the same path
  // and type returns the existing entry. The same path noted once as file and once as directory
  // gives two entries.
  const std::string path = TUpdateUtils::GetLongPathName(aPath);
  // Paths on disk compare exactly: two names differing in case are two files here.
  for (const TDeleteMeItem& item : fItems)
    if (item.Path == path && item.Typ == aType) return item;
  fItems.push_back({path, aType});
  return fItems.back();
}

// Readers share the lock and writers take it alone. The two getters lock separately, so a pair of
// values fetched by two calls may lie on either side of a change.
std::int32_t TFileCount::FilesDone() const {
  std::shared_lock lock(fSync);
  return fFilesDone;
}
std::int32_t TFileCount::FilesTotal() const {
  std::shared_lock lock(fSync);
  return fFilesTotal;
}
void TFileCount::SetFilesTotal(std::int32_t aValue) {
  std::unique_lock lock(fSync);
  fFilesTotal = aValue;
}
void TFileCount::IncFilesDone() {
  std::unique_lock lock(fSync);
  ++fFilesDone;
}
void TFileCount::IncFilesTotal() {
  std::unique_lock lock(fSync);
  ++fFilesTotal;
}
void TFileCount::DecFilesDone() {
  std::unique_lock lock(fSync);
  --fFilesDone;
}
void TFileCount::DecFilesTotal() {
  std::unique_lock lock(fSync);
  --fFilesTotal;
}
void TFileCount::Reset() {
  std::unique_lock lock(fSync);
  fFilesDone = fFilesTotal = 0;
}

// ---- modules

TProgramItem* TProgramCollection::Add() {
  return TEncapsulatedObjectList<TProgramItem>::Add(std::make_unique<TProgramItem>());
}

// Compares without regard to ASCII case, unlike the paths in TDeleteMeList, and walks the whole
// list when there is no match.
bool TProgramCollection::Contains(std::string_view aFileName) const {
  for (const TProgramItem* item : *this)
    if (SameTextAscii(item->FileName, aFileName)) return true;
  return false;
}

std::string TProgramCollection::GetUrl(std::string_view aPath, bool aIsFile) const {
  return TUpdateUtils::GetUrl(fMainUrl, aPath, aIsFile);
}

// Vets the whole module before its names are used for paths. The first entry that breaks a rule
// ends the check and is logged with its path and the rule; the module is left unchanged either
// way.
bool TProgramCollection::CheckScript(TProgramItem& aModule) const {
  const std::string feedHost = UrlHost(fMainUrl);
  const std::string installDir = InstallRoot();
  std::string entry, rule;
  // Notes the offending entry and returns false, so a check can reject and leave in one statement.
  const auto reject = [&](std::string aEntry, std::string aRule) {
    entry = std::move(aEntry);
    rule = std::move(aRule);
    return false;
  };
  // A std::function rather than auto, because the lambda calls itself for subfolders. aPath grows
  // by one name per level and serves the log message.
  std::function<bool(const TStructCollection&, const std::string&)> checkItems =
      [&](const TStructCollection& aItems, const std::string& aPath) {
        for (const TStructItem* item : aItems) {
          const std::string path = aPath + "/" + item->Name;
          if (!IsPlainName(item->Name)) return reject(path, "Name is no plain file name");
          // PName may have several parts since it is appended to the download folder, while Name
          // must be a single component because it is appended to the target folder.
          if (const TFileInfo* info = item->FileInfo(); info != nullptr && !item->IsDirectory &&
                                                        !IsPlainRelativePath(info->PName))
            return reject(path, "PName \"" + info->PName + "\" is no relative path of plain names");
          // A relative Url needs no host check: ItemUrl later joins it to an address built from
          // fMainUrl.
          if (IsAbsoluteUrl(item->Url)) {
            // The scheme is compared as written, so upper-case spellings are refused. The host
            // comparison ignores case but includes the port, so a different port on the same host
            // is refused too.
            const bool http = item->Url.rfind("http://", 0) == 0 || item->Url.rfind("https://", 0) == 0;
            if (!http || UrlHost(item->Url) != feedHost)
              return reject(path, "Url \"" + item->Url + "\" is not on the feed's host");
          }
          if (item->Dir() != nullptr && !checkItems(item->Dir()->Items(), path)) return false;
        }
        return true;
      };
  bool sound = true;
  for (std::size_t i = 0; sound && i < aModule.Items().Count(); ++i) {
    const TMainStructItem* main = aModule.Items().Items(i);
    const std::string resolved = UpdateConfig().ResolveSpecialDir(main->SpecialDir);
    // Both sides are in canonical form, so a link or a missing trailing slash in the configured
    // folder does not cause a mismatch. An unknown SpecialDir resolves to nothing and is rejected
    // here.
    if (resolved.empty() || Canonical(resolved) != installDir)
      sound = reject(main->SpecialDir, "SpecialDir is not the installation folder");
    else if (!IsPlainName(main->Name))
      sound = reject(main->SpecialDir + "/" + main->Name, "Name is no plain file name");
    else if (main->Dir() != nullptr)
      sound = checkItems(main->Dir()->Items(), main->Name);
  }
  if (!sound) Log_Write(Format("\tScript rejected: module %s, entry %s: %s", {aModule.Name, entry, rule}));
  return sound;
}

// ---- merge

void TProgramCollection::AddSizes(const TFileInfo* aFileInfo) {
  // PSize leaves out the header in front of the packed data, so it is added per file: with PSize
  // 1000 the packed sum grows by 1000 plus cPackedHeaderBytes. The cast makes the addition 64 bits
  // wide.
  fUnpackedSize += aFileInfo->Size;
  fPackedSize += static_cast<std::int64_t>(aFileInfo->PSize) + cPackedHeaderBytes;
}

// While a channel switch is pending, content decides instead of version or date. Otherwise an
// entry with a lower version number from the new channel would count as older and be passed over.
TFileCompareMode TProgramCollection::EffectiveMode(TFileCompareMode aMode) const {
  return UpdateConfig().UpdateChannelSwitchPending() ? TFileCompareMode::fcmCheckSum : aMode;
}

// Starts from an empty tree and zero sums, so it can be called again. The order of the modules
// matters: where two name the same file, the later one wins unless its entry compares as older.
int TProgramCollection::Merge() {
  fMergedItems.Clear();
  fUnpackedSize = fPackedSize = 0;
  int merged = 0;
  for (TProgramItem* module : *this) {
    bool sound = true;
    for (std::size_t i = 0; sound && i < module->Items().Count(); ++i) sound = MergeMainItem(module->Items().Items(i));
    if (sound) ++merged;
  }
  return merged;
}

// Modules that share a SpecialDir are folded into one root; the first one to name it creates that
// root.
bool TProgramCollection::MergeMainItem(TMainStructItem* aItem) {
  if (TMainStructItem* found = fMergedItems.GetBySpecialDir(aItem->SpecialDir)) return MergeItem(found, aItem, false);
  return MergeItem(fMergedItems.AddMain(), aItem, true);
}

// Copies aSource into aTarget and goes down through its folders. For a file already in the tree,
// keep is set when the source is older: target 2.0 against source 1.9 compares as -1 and the
// target's values stay. A result of 0 still lets the source overwrite, so its URL and flags come
// along.
bool TProgramCollection::MergeItem(TStructItem* aTarget, TStructItem* aSource, bool aIsNew) {
  bool keep = false;
  if (!aIsNew && !aSource->IsDirectory && aTarget->FileInfo() != nullptr && aSource->FileInfo() != nullptr)
    keep = CompareFileInfo(aTarget->FileInfo(), aSource->FileInfo(), EffectiveMode(aSource->FileInfo()->CompareMode)) == -1;
  if (!keep) {
    aTarget->Name = aSource->Name;
    aTarget->IsDirectory = aSource->IsDirectory;
    aTarget->Url = aSource->Url;
    aTarget->DeleteMe = aSource->DeleteMe;
    auto* targetMain = dynamic_cast<TMainStructItem*>(aTarget);
    auto* sourceMain = dynamic_cast<TMainStructItem*>(aSource);
    // Just the roots carry a SpecialDir; for other items the casts give null and this is skipped.
    if (targetMain != nullptr && sourceMain != nullptr) targetMain->SpecialDir = sourceMain->SpecialDir;
  }
  if (!aSource->IsDirectory) {
    if (const TFileInfo* source = aSource->FileInfo()) {
      if (aTarget->FileInfo() == nullptr) aTarget->SetFileInfo(std::make_unique<TFileInfo>());
      TFileInfo* target = aTarget->FileInfo();
      // The values are copied one by one, leaving the target's ParentItem and its download flags
      // alone. A field added to TFileInfo has to be added here as well, or it is lost in the
      // merge.
      if (!keep) {
        target->PName = source->PName;
        target->Size = source->Size;
        target->PSize = source->PSize;
        target->Time = source->Time;
        target->MajorNumber = source->MajorNumber;
        target->MinorNumber = source->MinorNumber;
        target->ReleaseNumber = source->ReleaseNumber;
        target->BuildNumber = source->BuildNumber;
        target->CRC = source->CRC;
        target->PCRC = source->PCRC;
        target->CompareMode = source->CompareMode;
      }
      // Entries new to the tree are counted and replaced ones are not. Reduce and CollectFiles
      // start both sums again from zero.
      if (aIsNew) AddSizes(target);
    }
    aTarget->FreeDirObject();
    return true;
  }
  // A directory has no file data; the branch above drops the directory data of a file in the same
  // way, so an item holds one kind at a time.
  aTarget->FreeFileObject();
  if (aSource->Dir() == nullptr) return true;
  if (aTarget->Dir() == nullptr) aTarget->SetDir(std::make_unique<TDirInfo>());
  // The flag is overwritten rather than combined, so the last module naming the folder decides
  // whether it is synchronised.
  aTarget->Dir()->Sync = aSource->Dir()->Sync;
  TStructCollection& targetItems = aTarget->Dir()->Items();
  for (TStructItem* child : aSource->Dir()->Items()) {
    TStructItem* existing = targetItems.GetByName(child->Name);
    // A file and a directory of the same name are not merged into each other; the child then
    // becomes an entry of its own.
    const bool sameKind = existing != nullptr && existing->IsDirectory == child->IsDirectory;
    const bool sound = sameKind ? MergeItem(existing, child, false) : MergeItem(targetItems.Add(), child, true);
    if (!sound) return false;
  }
  return true;
}

// Walks the tree below the roots, which are not counted themselves. A directory without contents
// data counts as one entry, like a file.
int TProgramCollection::CountMergedFiles() const {
  std::function<int(const TStructCollection&)> count = [&](const TStructCollection& aItems) {
    int n = 0;
    for (const TStructItem* item : aItems) {
      if (!item->IsDirectory || item->Dir() == nullptr) ++n;
      else n += count(item->Dir()->Items());
    }
    return n;
  };
  int total = 0;
  for (const TStructItem* main : fMergedItems)
    if (main->Dir() != nullptr) total += count(main->Dir()->Items());
  return total;
}

// ---- decisions

int TProgramCollection::CompareFileInfo(const TFileInfo* aOld, const TFileInfo* aNew, TFileCompareMode aMode) const {
  // Compares from the old entry's side: 1 means aNew should replace aOld, 0 means no difference,
  // -1 means aNew is older. The checksum mode cannot give -1, because differing content has no
  // direction.
  try {
    switch (aMode) {
      case TFileCompareMode::fcmDefault: {
        // The version decides first and the checksum settles a tie: 1.2 against 1.2 with different
        // checksums gives 1, while 1.1 against 1.2 gives -1 whatever the checksums are.
        const int byVersion = TUpdateUtils::CompareFileVersion(aNew->Version(), aOld->Version());
        if (byVersion != 0) return byVersion;
        return aNew->CRC != aOld->CRC ? 1 : 0;
      }
      case TFileCompareMode::fcmCheckSum: return aNew->CRC != aOld->CRC ? 1 : 0;
      case TFileCompareMode::fcmVersion: return TUpdateUtils::CompareFileVersion(aNew->Version(), aOld->Version());
      case TFileCompareMode::fcmProxy: {
        // The files themselves are not compared, just their ".version" entries, by the mode those
        // entries carry. If either side lacks one, the new file counts as changed.
        const TStructItem* oldProxy = ProxyItemOf(aOld->ParentItem);
        const TStructItem* newProxy = ProxyItemOf(aNew->ParentItem);
        if (oldProxy == nullptr || newProxy == nullptr || oldProxy->FileInfo() == nullptr ||
            newProxy->FileInfo() == nullptr)
          return 1;
        return CompareFileInfo(oldProxy->FileInfo(), newProxy->FileInfo(), newProxy->FileInfo()->CompareMode);
      }
      case TFileCompareMode::fcmDate: return aNew->Time < aOld->Time ? -1 : (aNew->Time > aOld->Time ? 1 : 0);
      case TFileCompareMode::fcmNever: return 0;
      case TFileCompareMode::fcmAlways: return 1;
    }
    return 1;
  } catch (const std::exception& e) {
    Log_Error("TProgramCollection.CompareFileInfo: Error " + ExceptionText(e) + "\r\n\tFileName1 = " + aOld->PName +
              "\r\n\tFileName2 = " + aNew->PName + "\r\n\tCompareMode = " + std::string(EnumToName(aMode)));
    // The exception is logged with both names and passed on, so the callers still have to deal
    // with it.
    throw;
  }
}

// Decides for a file in fcmProxy mode by looking at its ".version" entry instead of the file; true
// means download.
bool TProgramCollection::CompareProxy(const std::string& aFileName, const TFileInfo* aFileInfo) {
  if (aFileInfo->ParentItem == nullptr || aFileInfo->ParentItem->ParentCollection == nullptr) {
    Log_Write("\tShouldFileBeDownloaded.CompareProxy: No parent info for " + aFileName + " with fcmProxy -> download");
    return true;
  }
  const TStructItem* proxy = ProxyItemOf(aFileInfo->ParentItem);
  // No proxy in the tree means it is current: Reduce_DirInfo handles proxies in its first pass,
  // and Reduce_FileItem removes those that need nothing. Running both passes in one would break
  // this conclusion.
  if (proxy == nullptr || proxy->FileInfo() == nullptr) {
    Log_Write("\tShouldFileBeDownloaded.CompareProxy: Proxy is up to date for " + aFileName + " with fcmProxy -> skip");
    return false;
  }
  const std::string proxyTarget = proxy->Inst() != nullptr ? proxy->Inst()->Target : std::string();
  std::error_code ec;
  // A proxy kept in the tree is checked against the disk again. Without install data its path is
  // empty, does not exist and therefore leads to a download.
  const bool result = !fs::exists(proxyTarget, ec) ||
                      ShouldFileBeDownloaded(proxyTarget, proxy->FileInfo(), proxy->FileInfo()->CompareMode);
  Log_Write("\tShouldFileBeDownloaded.CompareProxy: ShouldFileBeDownloaded = " + std::string(result ? "True" : "False") +
            " for " + aFileName + " with fcmProxy " + proxy->Name);
  return result;
}

bool TProgramCollection::ShouldFileBeDownloaded(const std::string& aFileName, const TFileInfo* aFileInfo,
                                                TFileCompareMode aMode) {
  try {
    // The size is compared first because it spares reading the file when it differs. A file that
    // cannot be read counts as needing a download. The shared engine is used when set, otherwise
    // one that lives for this call.
    const auto byChecksum = [&] {
      if (TUpdateUtils::GetFileSize(aFileName) != aFileInfo->Size) return true;
      TCalcStreamCRC local;
      TCalcStreamCRC& engine = fCrc != nullptr ? *fCrc : local;
      std::uint32_t crc = 0;
      if (!engine.GetFileCrc(aFileName, crc)) return true;
      return crc != static_cast<std::uint32_t>(aFileInfo->CRC);
    };
    switch (aMode) {
      case TFileCompareMode::fcmDefault: {
        TFileVersion local;
        // When both sides have a version, it alone decides, and equal versions mean no download.
        // The checksum is the fallback for files without version data, such as plain data files.
        if (TUpdateUtils::GetFileVersion(aFileName, local) && !aFileInfo->Version().IsEmpty())
          return TUpdateUtils::CompareFileVersion(aFileInfo->Version(), local) > 0;
        return byChecksum();
      }
      case TFileCompareMode::fcmCheckSum: return byChecksum();
      case TFileCompareMode::fcmVersion: {
        TFileVersion local;
        // A file without version data is compared as an empty version, so the mode still gives an
        // answer.
        if (!TUpdateUtils::GetFileVersion(aFileName, local)) local = TFileVersion{};
        return TUpdateUtils::CompareFileVersion(aFileInfo->Version(), local) > 0;
      }
      case TFileCompareMode::fcmProxy: return CompareProxy(aFileName, aFileInfo);
      case TFileCompareMode::fcmDate: {
        TSearchRec rec;
        // A file whose data cannot be read is downloaded. Equal times count as current, since the
        // script's time must be later.
        return !TUpdateUtils::GetFileInfo(aFileName, rec) || aFileInfo->Time > rec.Time;
      }
      case TFileCompareMode::fcmNever: return false;
      case TFileCompareMode::fcmAlways: return true;
    }
    return true;
  } catch (const std::exception& e) {
    Log_Error("TProgramCollection.ShouldFileBeDownloaded: Error " + ExceptionText(e) + "\r\n\tFileName = " + aFileName +
              "\r\n\tCompareMode = " + std::string(EnumToName(aMode)));
    throw;
  }
}

namespace {

// Whether the header says what the script says, for each value the script carries.
bool HeaderAgrees(const TZPackedFileInfo& aHeader, const TFileInfo& aEntry) {
  // The script keeps checksums as signed numbers and the header as unsigned ones, hence the casts:
  // -1 in the entry equals 0xFFFFFFFF in the header.
  return (aEntry.Size == -1 || aEntry.Size == aHeader.Size) &&
         (aEntry.PSize == -1 || aEntry.PSize == aHeader.PackedSize) &&
         (aEntry.CRC == cNoCRC || static_cast<std::uint32_t>(aEntry.CRC) == aHeader.CRC) &&
         (aEntry.PCRC == cNoCRC || static_cast<std::uint32_t>(aEntry.PCRC) == aHeader.PackedCRC);
}

}  // namespace

// Tells whether the packed file in the download folder can be used instead of fetching it again.
// It must exist, pass its own checksum, agree with the script and not be older than the script's
// entry.
bool TProgramCollection::IsFileAlreadyDownloaded(TStructItem* aItem, TFileCompareMode aMode) {
  try {
    if (aItem == nullptr || aItem->FileInfo() == nullptr || aItem->Inst() == nullptr) return false;
    std::error_code ec;
    if (!fs::exists(aItem->Inst()->SourceFile, ec)) return false;
    TZPackedFileInfo header;
    // This reads the whole packed file to check it. Without fCrc it fails, and then no earlier
    // download is reused.
    if (GetPackedFileInfo(aItem, header) != pfrOK) return false;
    if (!HeaderAgrees(header, *aItem->FileInfo())) return false;
    if (aMode != TFileCompareMode::fcmProxy) {
      // The header values are put into a temporary TFileInfo so that CompareFileInfo can treat the
      // packed file as the old side. It has no ParentItem and thus no proxy, which is why fcmProxy
      // is handled separately below.
      TFileInfo packed;
      packed.Size = header.Size;
      packed.PSize = header.PackedSize;
      packed.CRC = static_cast<std::int32_t>(header.CRC);
      packed.PCRC = static_cast<std::int32_t>(header.PackedCRC);
      packed.Time = header.Date;
      packed.MajorNumber = header.MajorNumber;
      packed.MinorNumber = header.MinorNumber;
      packed.ReleaseNumber = header.ReleaseNumber;
      packed.BuildNumber = header.BuildNumber;
      // Both 0 and -1 mean the packed file is good enough. In fcmAlways the comparison gives 1, so
      // the file is fetched anew.
      return CompareFileInfo(&packed, aItem->FileInfo(), EffectiveMode(aMode)) != 1;
    }
    if (aItem->ParentCollection == nullptr) {
      Log_Write("\tIsFileAlreadyDownloaded: No parent info for " + aItem->Name + " with fcmProxy -> download");
      return false;
    }
    TStructItem* proxy = ProxyItemOf(aItem);
    if (proxy != nullptr && proxy->FileInfo() != nullptr) {
      // The packed proxy answers for the file: if it can be reused, so can the file, whose own
      // header has already been checked above.
      const bool result = IsFileAlreadyDownloaded(proxy, proxy->FileInfo()->CompareMode);
      Log_Write("\tIsFileAlreadyDownloaded: result = " + std::string(result ? "True" : "False") + " for " + aItem->Name +
                " with fcmProxy " + proxy->Name);
      return result;
    }
    // Without a proxy the file's own checksum decides. Passing fcmCheckSum keeps this second call
    // out of the proxy branch, so it ends there.
    const bool result = IsFileAlreadyDownloaded(aItem, TFileCompareMode::fcmCheckSum);
    Log_Write("\tIsFileAlreadyDownloaded: result = " + std::string(result ? "True" : "False") + " for " + aItem->Name +
              " with fcmProxy but no proxy info");
    return result;
  } catch (const std::exception& e) {
    Log_Error("TProgramCollection.IsFileAlreadyDownloaded: Error " + ExceptionText(e) + "\r\n\tFileName = " +
              (aItem != nullptr ? aItem->Name : std::string()));
    throw;
  }
}

// ---- reduction

std::string TProgramCollection::ItemUrl(const std::string& aUrl, const std::string& aRelative,
                                        const std::string& aRootUrl, const std::string& aParentUrl) const {
  // Root and parent URLs end in a slash, so joining is plain appending. With root "r/" and parent
  // "r/d/", an empty URL for "f" gives "r/d/f", and "e/f" gives "r/e/f". The test for empty has to
  // come first because front() below needs a character.
  if (aUrl.empty()) return aParentUrl + aRelative;
  if (IsAbsoluteUrl(aUrl)) return aUrl;
  if (aUrl.front() == '/') return aParentUrl + aUrl;
  return aRootUrl + aUrl;
}

// Decides for every merged file what has to be done. It clears the cancel flag on entry, so a
// cancellation takes effect just on a run already under way, and it returns false when cancelled
// or when a root fails.
bool TProgramCollection::Reduce() {
  fCancelReduce = false;
  fUnpackedSize = fPackedSize = 0;
  Log_Write("\tTProgramCollection.Reduce: Try ReduceMainItem");
  for (std::size_t i = fMergedItems.Count(); i-- > 0;) {
    if (fCancelReduce) {
      Log_Write("\tTProgramCollection.Reduce: CancelReduce");
      return false;
    }
    if (!Reduce_MainItem(fMergedItems.Items(i))) {
      Log_Write("\tTProgramCollection.Reduce: Reduce_MainItem failed");
      return false;
    }
    Log_Write("\tTProgramCollection.Reduce: Reduce_MainItem finished");
  }
  Log_Write("\tTProgramCollection.Reduce: Try Reduce_SyncFolder");
  // The sync sweep waits until all roots have succeeded, because it compares the disk with the
  // targets that Reduce_MainItem and its helpers have stored.
  for (std::size_t i = fMergedItems.Count(); i-- > 0;)
    if (fMergedItems.Items(i)->IsDirectory) Reduce_SyncFolders(fMergedItems.Items(i));
  Log_Write("\tTProgramCollection.Reduce: Reduce_SyncFolder finished");
  return true;
}

// Looks for the topmost folders marked Sync. Reduce_SyncFolder covers everything below such a
// folder, so there is no further search inside it. The flag of aItem itself is not read, so a root
// folder is not swept as a whole.
void TProgramCollection::Reduce_SyncFolders(TStructItem* aItem) {
  if (aItem->Dir() == nullptr) return;
  for (std::size_t i = aItem->Dir()->Items().Count(); i-- > 0;) {
    TStructItem* child = aItem->Dir()->Items().Items(i);
    if (!child->IsDirectory || child->Dir() == nullptr) continue;
    if (child->Dir()->Sync && child->Inst() != nullptr)
      Reduce_SyncFolder(child, child->Inst()->Target);
    else
      Reduce_SyncFolders(child);
  }
}

bool TProgramCollection::Reduce_MainItem(TMainStructItem* aItem) {
  Log_Write("+TProgramCollection.Reduce_MainItem");
  if (aItem == nullptr) return false;
  // A root without entries is no failure; it needs neither a target nor a download folder.
  if (aItem->Dir() == nullptr || aItem->Dir()->Items().IsEmpty()) return true;
  if (aItem->Inst() == nullptr) aItem->SetInst(std::make_unique<TInstallInfo>());
  if (aItem->SpecialDir.empty()) {
    Log_Write("\tSpecialDir is empty");
    return false;
  }
  aItem->Inst()->Target = UpdateConfig().ResolveSpecialDir(aItem->SpecialDir);
  if (aItem->Inst()->Target.empty()) {
    Log_Write("\tInvalid Specialdir: " + aItem->SpecialDir);
    return false;
  }
  std::error_code ec;
  // The installation folder must exist already. Folders below it are created on the way down, but
  // not this one.
  if (!fs::is_directory(aItem->Inst()->Target, ec)) return false;
  aItem->Inst()->Target = Canonical(aItem->Inst()->Target);
  // A mismatch is thrown rather than returned as false, and Reduce does not catch it.
  if (aItem->Inst()->Target != InstallRoot())
    throw EUpdateConfinementError("Entry \"" + aItem->SpecialDir + "\": not the installation folder");
  const std::string url = IncludeTrailingDelimiter(GetUrl(aItem->Name, false));
  Log_Write("\tMainUrl: " + url);
  // The download folder mirrors the script tree below the root's name, so files of the same name
  // from different folders do not collide.
  const std::string downloadDir = DownloadRoot() + aItem->Name + "/";
  Log_Write("\tParentDir: " + downloadDir);
  CheckBelow(DownloadRoot(), downloadDir, aItem->Name);
  if (!TUpdateServiceUtils::ForceDirectories(downloadDir)) {
    Log_Write("\tParentDir dosn't exist and couldn't be created");
    return false;
  }
  // The URL is passed twice: as the root for relative URLs at any depth, and as the parent of the
  // first level.
  if (!Reduce_DirInfo(aItem->Dir(), aItem->Inst()->Target, aItem->Dir()->Sync, url, downloadDir, url)) {
    Log_Write("\tReduceDir failed: " + aItem->Name);
    return false;
  }
  Log_Write("-TProgramCollection.Reduce_MainItem");
  return true;
}

bool TProgramCollection::Reduce_DirInfo(TDirInfo* aDir, const std::string& aTargetPath, bool aSync,
                                        const std::string& aRootUrl, const std::string& aDownloadDir,
                                        const std::string& aParentUrl) {
  TStructCollection& items = aDir->Items();
  // The first pass takes folders and files judged by themselves, the second the files in fcmProxy
  // mode. A proxy is thus decided before the file that depends on it, whatever their order in the
  // script.
  for (int pass = 0; pass < 2; ++pass) {
    // Runs backwards because handled items may delete themselves, which would shift the ones still
    // to come.
    for (std::size_t i = items.Count(); i-- > 0;) {
      if (fCancelReduce) {
        Log_Write("\tTProgramCollection.Reduce_DirInfo: CancelReduce");
        return false;
      }
      if (i >= items.Count()) continue;  // a later sibling removed itself
      TStructItem* child = items.Items(i);
      if (child->IsDirectory) {
        if (pass == 1) continue;
        if (!Reduce_DirItem(child, aTargetPath, aSync, aRootUrl, aDownloadDir, aParentUrl)) {
          Log_Write("\tTProgramCollection.Reduce_DirInfo: Reduce_DirItem failed: " + child->Name);
          return false;
        }
      } else {
        // The name is copied first, since Reduce_FileItem may delete the child and the log line
        // needs it afterwards.
        const std::string name = child->Name;
        if (!Reduce_FileItem(child, aTargetPath, pass == 1, aSync, aRootUrl, aDownloadDir, aParentUrl)) {
          Log_Write("\tTProgramCollection.Reduce_DirInfo: Reduce_FileItem failed: " + name);
          return false;
        }
      }
    }
  }
  return true;
}

bool TProgramCollection::Reduce_DirItem(TStructItem* aItem, const std::string& aTargetPath, bool aSync,
                                        const std::string& aRootUrl, const std::string& aDownloadDir,
                                        const std::string& aParentUrl) {
  if (aItem == nullptr) return false;
  if (aItem->Inst() == nullptr) aItem->SetInst(std::make_unique<TInstallInfo>());
  aItem->Inst()->Target = IncludeTrailingDelimiter(aTargetPath + aItem->Name);
  CheckBelow(InstallRoot(), aItem->Inst()->Target, aItem->Name);
  // The folder is noted and leaves the tree with everything in it, so its contents are neither
  // compared nor downloaded. Delete removes aItem itself, hence the immediate return. The target
  // check has to come before this, as the noted path is deleted later.
  if (aItem->DeleteMe) {
    fDeleteMeList.NewItem(aItem->Inst()->Target, TDeleteMeItem::TType::dmDirectory);
    aItem->Delete();
    return true;
  }
  const std::string downloadDir = aDownloadDir + aItem->Name + "/";
  CheckBelow(DownloadRoot(), downloadDir, aItem->Name);
  // Target and download folders are created while deciding, before a file in them is known to be
  // needed.
  if (!TUpdateServiceUtils::ForceDirectories(aItem->Inst()->Target) || !TUpdateServiceUtils::ForceDirectories(downloadDir))
    return false;
  // The full URL is stored in the item because it becomes the parent URL for everything inside.
  aItem->Url = IncludeTrailingDelimiter(ItemUrl(aItem->Url, aItem->Name, aRootUrl, aParentUrl));
  if (aItem->Dir() == nullptr) return true;
  // Sync is inherited: once a folder above has it, entries further down are treated as
  // synchronised even without the flag.
  if (!Reduce_DirInfo(aItem->Dir(), aItem->Inst()->Target, aSync || aItem->Dir()->Sync, aRootUrl, downloadDir,
                      aItem->Url)) {
    Log_Write("\tTProgramCollection.Reduce_DirItem: Reduce_DirInfo failed: " + aItem->Name);
    return false;
  }
  return true;
}

bool TProgramCollection::Reduce_FileItem(TStructItem* aItem, const std::string& aTargetPath, bool aProxyPass,
                                         bool aSync, const std::string& aRootUrl, const std::string& aDownloadDir,
                                         const std::string& aParentUrl) {
  if (aItem == nullptr || aItem->FileInfo() == nullptr) return false;
  TFileInfo* info = aItem->FileInfo();
  // A file that belongs to the other pass is left untouched, and that counts as success.
  if ((info->CompareMode == TFileCompareMode::fcmProxy) != aProxyPass) return true;
  info->ToDownload = false;
  info->FromCache = false;
  if (aItem->Inst() == nullptr) aItem->SetInst(std::make_unique<TInstallInfo>());
  aItem->Inst()->Target = aTargetPath + aItem->Name;
  aItem->Inst()->SourceFile = aDownloadDir + info->PName;
  // Both paths are checked before the disk is consulted or a deletion is noted, so an entry
  // leading outside ends in an exception first.
  CheckBelow(InstallRoot(), aItem->Inst()->Target, aItem->Name);
  CheckBelow(DownloadRoot(), aItem->Inst()->SourceFile, aItem->Name);
  if (aItem->DeleteMe) {
    fDeleteMeList.NewItem(aItem->Inst()->Target, TDeleteMeItem::TType::dmFile);
    aItem->Delete();
    return true;
  }
  std::error_code ec;
  // A missing target needs the file in any mode, even fcmNever; the mode matters once the target
  // exists.
  info->ToDownload = !fs::exists(aItem->Inst()->Target, ec) ||
                     ShouldFileBeDownloaded(aItem->Inst()->Target, info, EffectiveMode(info->CompareMode));
  if (info->ToDownload) {
    // A usable earlier download is installed from the download folder. It gets no full URL and
    // does not add to the sizes, which count what is still to be fetched.
    if (IsFileAlreadyDownloaded(aItem, info->CompareMode)) {
      info->ToDownload = false;
      info->FromCache = true;
    } else {
      aItem->Url = ItemUrl(aItem->Url, info->PName, aRootUrl, aParentUrl);
      AddSizes(info);
    }
  }
  // A current file is dropped from the tree unless a Sync folder contains it. There it has to
  // stay, or Reduce_SyncFolder would not recognise it and would note the installed file for
  // deletion.
  if (!info->ToDownload && !info->FromCache && !aSync) {
    aItem->Delete();
    return true;
  }
  fFileCount.IncFilesDone();
  return true;
}

void TProgramCollection::Reduce_SyncFolder(TStructItem* aItem, const std::string& aFolder) {
  std::error_code ec;
  if (aItem == nullptr || !aItem->IsDirectory || !fs::is_directory(aFolder, ec)) return;
  // A script folder without contents gets an empty list, so everything found in it on disk counts
  // as surplus.
  if (aItem->Dir() == nullptr) aItem->SetDir(std::make_unique<TDirInfo>());
  std::vector<std::string> folders, files;
  const std::string folder = IncludeTrailingDelimiter(aFolder);
  // The update's own folders lie below the installation and are never the script's to delete.
  const std::string updateDir = Canonical(UpdateConfig().Dir_Update());
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string path = entry.path().string();
    // Links are refused rather than followed or skipped, which keeps the sweep from going outside
    // the folder.
    if (entry.is_symlink())
      throw EUpdateConfinementError("Entry \"" + aItem->Name + "\": \"" + path + "\" is a symbolic link");
    if (IncludeTrailingDelimiter(path) == updateDir) continue;
    (entry.is_directory() ? folders : files).push_back(path);
  }
  TStructCollection& items = aItem->Dir()->Items();
  // Strikes out what the script knows. With "a", "b" and "c" on disk and "a" and "b" in the
  // script, "c" is left over and noted below.
  for (std::size_t i = items.Count(); i-- > 0;) {
    TStructItem* child = items.Items(i);
    if (child->Inst() == nullptr) continue;
    std::string target = child->Inst()->Target;
    // Folder targets end in a slash but paths from the directory listing do not, so the slash is
    // removed before the search.
    if (child->IsDirectory) {
      while (!target.empty() && target.back() == '/') target.pop_back();
      if (auto it = std::find(folders.begin(), folders.end(), target); it != folders.end()) {
        folders.erase(it);
        // Goes into the subfolder whether or not it has its own Sync flag, since it is inside a
        // synchronised one.
        Reduce_SyncFolder(child, target);
      }
    } else if (auto it = std::find(files.begin(), files.end(), target); it != files.end()) {
      files.erase(it);
    }
  }
  // What the script does not name is noted here, an unknown folder as a whole; the disk is
  // unchanged until HandleDeleteMe runs.
  for (const std::string& path : folders) fDeleteMeList.NewItem(path, TDeleteMeItem::TType::dmDirectory);
  for (const std::string& path : files) fDeleteMeList.NewItem(path, TDeleteMeItem::TType::dmFile);
}

// ---- lists

bool TProgramCollection::CollectDir(TDirInfo* aDir) {
  // Adds the files of one folder and its subfolders to the lists. An entry without file data is
  // removed and makes the result false, but the remaining entries are still collected.
  bool sound = true;
  TStructCollection& items = aDir->Items();
  for (std::size_t i = items.Count(); i-- > 0;) {
    TStructItem* item = items.Items(i);
    if (item->IsDirectory) {
      if (item->Dir() != nullptr && !CollectDir(item->Dir())) sound = false;
      continue;
    }
    const TFileInfo* info = item->FileInfo();
    if (info == nullptr) {
      item->Delete();
      sound = false;
    } else if (info->ToDownload) {
      // A file to download is also a file to install, so it goes into both lists; one from the
      // download folder goes into the install list alone and adds nothing to the sizes.
      fFilesToDownload.push_back(item);
      fFilesToInstall.push_back(item);
      AddSizes(info);
    } else if (info->FromCache) {
      fFilesToInstall.push_back(item);
    } else {
      // Current files that were kept for the sync sweep leave the tree here, so CollectFiles must
      // not run before Reduce has finished.
      item->Delete();
    }
  }
  return sound;
}

// Rebuilds both lists and the sizes from the reduced tree. The lists hold plain pointers to items
// of fMergedItems, so they must not be used after the tree has been merged anew.
bool TProgramCollection::CollectFiles() {
  fFilesToDownload.clear();
  fFilesToInstall.clear();
  fUnpackedSize = fPackedSize = 0;
  bool sound = true;
  for (std::size_t i = fMergedItems.Count(); i-- > 0;)
    if (TDirInfo* dir = fMergedItems.Items(i)->Dir(); dir != nullptr && !CollectDir(dir)) sound = false;
  return sound;
}

// ---- packed files

TPackedFileResult TProgramCollection::GetPackedFileInfo(TStructItem* aFileItem, TZPackedFileInfo& aHeader) {
  // Reads the header of the packed file and checks its data against it. The checks run from cheap
  // to costly, and the first that fails gives the result code.
  const std::string prefix = "TProgramCollection.GetPackedFileInfo: Error ";
  if (fCrc == nullptr) {
    Log_Write(prefix + "fCrc = nil");
    return pfrNoEngine;
  }
  if (aFileItem == nullptr) {
    Log_Write(prefix + "aFileItem = nil");
    return pfrNoItem;
  }
  if (aFileItem->Inst() == nullptr) {
    Log_Write(prefix + "aFileItem.Inst = nil");
    return pfrInvalidItem;
  }
  if (aFileItem->FileInfo() == nullptr) {
    Log_Write(prefix + "aFileItem.FileInfo = nil");
    return pfrInvalidItem;
  }
  const std::string& path = aFileItem->Inst()->SourceFile;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    Log_Write(prefix + "File not found " + path);
    return pfrFileNotFound;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log_Error(prefix + "EFOpenError: Cannot open file \"" + path + "\"");
    return pfrAccessDenied;
  }
  const auto size = static_cast<std::int64_t>(fs::file_size(path, ec));
  if (ec) {
    Log_Error(prefix + "EReadError: " + ec.message());
    return pfrSeekError;
  }
  if (size < cPackedHeaderBytes) {
    Log_Write(prefix + Format("STG_E_INVALIDHEADER %d < %d", {static_cast<long long>(size), 352}));
    return pfrInvalidHeader;
  }
  std::string bytes(cPackedHeaderBytes, '\0');
  in.read(bytes.data(), cPackedHeaderBytes);
  if (in.gcount() != cPackedHeaderBytes) {
    Log_Write(prefix + Format("STG_E_INVALIDHEADER %d <> %d", {static_cast<long long>(in.gcount()), 352}));
    return pfrInvalidHeader;
  }
  // aHeader is filled before its contents are checked, so callers may use it after pfrOK but not
  // after a failure.
  aHeader = TZPackedFileInfo::FromBytes(bytes);
  // The ident may be padded with blanks or NULs; both are cut off and the case is levelled before
  // the comparison.
  std::string ident = aHeader.ID;
  while (!ident.empty() && (ident.back() == ' ' || ident.back() == '\0')) ident.pop_back();
  ident = UpperCaseAscii(ident);
  if (ident != cPackedFileIdent) {
    Log_Write(prefix + "STG_E_INVALIDHEADER " + ident + " <> QJXZLIBFILE");
    return pfrInvalidHeader;
  }
  // The stream is handed over standing just behind the header that was read above.
  fCrc->SetBinStream(&in);
  fCrc->Reset();
  const bool calculated = fCrc->Calculate();
  const std::uint32_t crc = fCrc->CRC();
  // The stream is local to this method, so the shared engine has to let go of it before any of the
  // returns below.
  fCrc->SetBinStream(nullptr);
  if (!calculated) {
    Log_Write(prefix + "fCrc.Calculate");
    return pfrInvalidFunction;
  }
  // A difference means the packed data is cut short or damaged, hence the code for an incomplete
  // file.
  if (crc != aHeader.PackedCRC) {
    Log_Write(prefix + Format("STG_E_INCOMPLETE %d <> %d", {static_cast<long long>(crc),
                                                           static_cast<long long>(aHeader.PackedCRC)}));
    return pfrIncomplete;
  }
  return pfrOK;
}

TPackedFileResult TProgramCollection::VerifyDownloadedFile(TStructItem* aFileItem) {
  if (aFileItem == nullptr) return pfrNoEngine;
  TZPackedFileInfo header;
  const TPackedFileResult result = GetPackedFileInfo(aFileItem, header);
  if (result != pfrOK) return result;
  // A file can be sound in itself and still be the wrong one, so its header must also match the
  // script. Reading FileInfo and Inst needs no test here, because pfrOK is not given without them.
  if (!HeaderAgrees(header, *aFileItem->FileInfo())) {
    Log_Write("TProgramCollection.GetPackedFileInfo: Error STG_E_INCOMPLETE header disagrees with the script for " +
              aFileItem->Inst()->SourceFile);
    return pfrIncomplete;
  }
  return pfrOK;
}

TPackedFileResult TProgramCollection::InstallFile(TStructItem* aFileItem, std::string& aOutputFileName,
                                                  TZlibResult& aUnCompressResult) {
  // Unpacks straight to the final target. A null item leads to an empty path, and InstallFileTo
  // then refuses it before using that path.
  const std::string target = aFileItem != nullptr && aFileItem->Inst() != nullptr ? aFileItem->Inst()->Target : "";
  return InstallFileTo(aFileItem, target, aOutputFileName, aUnCompressResult);
}

TPackedFileResult TProgramCollection::InstallFileTo(TStructItem* aFileItem, const std::string& aOutput,
                                                    std::string& aOutputFileName, TZlibResult& aUnCompressResult) {
  // Both results are reset first, so a caller does not see values of an earlier file after an
  // early return.
  aOutputFileName.clear();
  aUnCompressResult = TZlibResult::zrOK;
  // A missing unpacker, item or install data gives the same code, so pfrNoEngine does not tell
  // which one was absent.
  if (fZip == nullptr || aFileItem == nullptr || aFileItem->Inst() == nullptr) return pfrNoEngine;
  const TInstallInfo& inst = *aFileItem->Inst();
  std::error_code ec;
  if (!fs::exists(inst.SourceFile, ec)) return pfrFileNotFound;
  fZip->SetInput(inst.SourceFile);
  fZip->SetOutput(aOutput);
  aUnCompressResult = fZip->UnCompress(aOutputFileName);
  if (aUnCompressResult == TZlibResult::zrOK) return pfrOK;
  switch (aUnCompressResult) {
    case TZlibResult::zrInputFailed: aOutputFileName = aOutput; break;
    case TZlibResult::zrUnCompressionFailed:
    case TZlibResult::zrCheckInputFailed:
    case TZlibResult::zrIdentFailed:
    case TZlibResult::zrVersionFailed: aOutputFileName = inst.SourceFile; break;
    default: break;
  }
  Log_Write("\tTProgramCollection.InstallDownload: Uncompress failed, " + aOutputFileName);
  // Each failure to unpack is reported by this one code; the actual cause is in aUnCompressResult.
  return pfrAccessDenied;
}

// Carries out the noted deletions. With aRemove the caller does the removing and its false counts
// as a failure; without it, files and folders are deleted directly.
bool TProgramCollection::HandleDeleteMe(const std::function<bool(const std::string& aPath)>& aRemove) {
  Log_Write("+TProgramCollection.HandleDeleteMe");
  bool all = true;
  for (const TDeleteMeItem& item : fDeleteMeList.Items()) {
    // The try block surrounds a single entry, so one failure is logged and makes the result false
    // while the others are still handled.
    try {
      std::error_code ec;
      if (aRemove) {
        Log_Write((item.Typ == TDeleteMeItem::TType::dmFile ? "\tDelete file " : "\tDelete directory ") + item.Path);
        if (!aRemove(item.Path)) throw std::runtime_error("Cannot delete " + item.Path);
      } else if (item.Typ == TDeleteMeItem::TType::dmFile) {
        // Looks at the entry itself, so a link whose target is gone is still found and removed. A
        // file that no longer exists counts as done.
        if (fs::exists(fs::symlink_status(item.Path, ec))) {
          Log_Write("\tDelete file " + item.Path);
          fs::remove(item.Path);  // a link is removed itself, never its target
        }
      } else {
        Log_Write("\tDelete directory " + item.Path);
        if (!TUpdateUtils::DeleteDirectory(item.Path)) throw std::runtime_error("Cannot delete " + item.Path);
      }
    } catch (const std::exception& e) {
      Log_Error(ExceptionText(e));
      all = false;
    }
  }
  // The list is emptied even after failures, so a second call does not try them again; the return
  // value is the caller's one sign that something was left.
  fDeleteMeList.Clear();
  Log_Write("-TProgramCollection.HandleDeleteMe");
  return all;
}

}  // namespace korvant
