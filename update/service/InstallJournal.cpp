#include "update/service/InstallJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "update/common/ZlibHandler.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

constexpr const char* cJournalFileName = "install.journal";
// The commit record's first and last fields; a line without the last one was torn.
constexpr const char* cCommitMark = "#commit";
constexpr const char* cCommitEnd = "#end";

std::string CommitField(std::string aText) {
  for (char& c : aText)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return aText;
}

std::vector<std::string> SplitTabs(const std::string& aLine) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = aLine.find('\t', start);
    fields.push_back(aLine.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// fsync of a file or folder; the journal is only worth something once it is on the disk.
void SyncPath(const std::string& aPath, bool aFolder) {
  const int fd = ::open(aPath.c_str(), aFolder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A rename that also works across file systems (the backups may lie on another one than a
// target): copy, sync, then remove the source.
bool MovePath(const std::string& aFrom, const std::string& aTo) {
  std::error_code ec;
  fs::rename(aFrom, aTo, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) {
    Log_Write("\tRename failed: " + aFrom + " -> " + aTo + " (" + ec.message() + ")");
    return false;
  }
  fs::copy(aFrom, aTo, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    fs::remove_all(aTo, ec);
    return false;
  }
  SyncPath(aTo, fs::is_directory(fs::symlink_status(aTo, ec)));
  fs::remove_all(aFrom, ec);
  return !ec;
}

bool PathExists(const std::string& aPath) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(aPath, ec));
}

}  // namespace

TInstallJournal::TInstallJournal(std::string aBackupDir) : fBackupDir(IncludeTrailingDelimiter(aBackupDir)) {}

std::string TInstallJournal::DefaultBackupDir() {
  return IncludeTrailingDelimiter(UpdateConfig().Dir_Update()) + "Backup/";
}

std::string TInstallJournal::JournalFile() const { return fBackupDir + cJournalFileName; }

std::string TInstallJournal::NextBackupName() {
  std::string name;
  do {
    name = fBackupDir + std::to_string(++fCounter) + ".bak";
  } while (PathExists(name));
  return name;
}

bool TInstallJournal::Append(const TEntry& aEntry) {
  std::error_code ec;
  fs::create_directories(fBackupDir, ec);
  const bool fresh = !PathExists(JournalFile());
  {
    std::ofstream out(JournalFile(), std::ios::binary | std::ios::app);
    if (!out) return false;
    // Paths never hold a line break or a tab: the names come from checked scripts.
    out << aEntry.Target << '\t' << aEntry.Backup << '\n';
    out.flush();
    if (!out) return false;
  }
  SyncPath(JournalFile(), false);
  if (fresh) SyncPath(fBackupDir, true);
  fEntries.push_back(aEntry);
  return true;
}

bool TInstallJournal::Stage(const std::string& aStaged) { return Append({aStaged, std::string()}); }

bool TInstallJournal::Replace(const std::string& aStaged, const std::string& aTarget) {
  TEntry entry{aTarget, PathExists(aTarget) ? NextBackupName() : std::string()};
  if (!Append(entry)) return false;
  if (!entry.Backup.empty() && !MovePath(aTarget, entry.Backup)) return false;
  std::error_code ec;
  fs::rename(aStaged, aTarget, ec);
  if (ec) {
    Log_Write("\tRename failed: " + aStaged + " -> " + aTarget + " (" + ec.message() + ")");
    return false;
  }
  SyncPath(fs::path(aTarget).parent_path().string(), true);
  return true;
}

bool TInstallJournal::Remove(const std::string& aPath) {
  if (!PathExists(aPath)) return true;
  TEntry entry{aPath, NextBackupName()};
  if (!Append(entry)) return false;
  return MovePath(aPath, entry.Backup);
}

bool TInstallJournal::Undo(const TEntry& aEntry) {
  std::error_code ec;
  if (aEntry.Backup.empty()) {
    // The target is new: it goes (a crash before it arrived leaves nothing to remove), and so
    // does the half-unpacked file of a process killed while unpacking it.
    fs::remove_all(aEntry.Target, ec);
    RemoveUnpackLeftovers(aEntry.Target);
    return !ec;
  }
  // A backup that is missing was never made: the target is still the old one.
  if (!PathExists(aEntry.Backup)) return true;
  if (PathExists(aEntry.Target)) fs::remove_all(aEntry.Target, ec);
  return MovePath(aEntry.Backup, aEntry.Target);
}

bool TInstallJournal::Rollback() {
  bool all = true;
  for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) {
    if (Undo(*it)) {
      Log_Write("\tRolled back: " + it->Target);
    } else {
      Log_Write("\tRoll back failed: " + it->Target);
      all = false;
    }
  }
  // A journal that could not be undone whole stays for the next start to try again.
  if (all) Commit();
  else fEntries.clear();
  return all;
}

void TInstallCommitRecord::Record() const {
  TLogScope scope("TInstallCommitRecord.Record");
  const TCustomUpdateConfig& config = UpdateConfig();
  Log_Write("\tLastUpdateInstall = " + TUpdateUtils::DateTimeToStr(InstallTime));
  config.SetLastUpdateInstall(InstallTime);
  Log_Write("\tEulaVersion = " + std::to_string(EulaVersion));
  if (EulaVersion != 0) config.SetEulaVersion(EulaVersion);
  // Recording twice (a process killed after the record, before the journal went) must not make
  // the new version its own predecessor: a value already recorded is left as it is.
  Log_Write("\tUpdateVersion = " + UpdateVersion.AsString());
  if (!UpdateVersion.IsEmpty() && config.UpdateVersion() != UpdateVersion) config.SetUpdateVersion(UpdateVersion);
  Log_Write("\tUpdateTimestamp = " + UpdateTimestamp);
  if (!UpdateTimestamp.empty() && config.UpdateTimestamp() != UpdateTimestamp) config.SetUpdateTimestamp(UpdateTimestamp);
  if (ChannelSwitchDone && config.UpdateChannelSwitchPending()) {
    Log_Write("\tSet UpdateChannelSwitchPending = false");
    config.SetUpdateChannelSwitchPending(false);
  }
}

bool TInstallJournal::WriteCommitRecord(const TInstallCommitRecord& aRecord) {
  std::error_code ec;
  fs::create_directories(fBackupDir, ec);
  char day[64];
  const auto written = std::to_chars(day, day + sizeof day, aRecord.InstallTime.Value);
  {
    std::ofstream out(JournalFile(), std::ios::binary | std::ios::app);
    if (!out) return false;
    out << cCommitMark << '\t' << std::string(day, written.ptr) << '\t' << aRecord.EulaVersion << '\t'
        << aRecord.UpdateVersion.AsString() << '\t' << CommitField(aRecord.UpdateTimestamp) << '\t'
        << (aRecord.ChannelSwitchDone ? 1 : 0) << '\t' << cCommitEnd << '\n';
    out.flush();
    if (!out) return false;
  }
  SyncPath(JournalFile(), false);
  SyncPath(fBackupDir, true);
  return true;
}

std::optional<TInstallCommitRecord> TInstallJournal::ReadCommitRecord() const {
  std::ifstream in(JournalFile(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() != 7 || f[0] != cCommitMark || f[6] != cCommitEnd) continue;
    TInstallCommitRecord record;
    int switchDone = 0;
    if (std::from_chars(f[1].data(), f[1].data() + f[1].size(), record.InstallTime.Value).ec != std::errc() ||
        std::from_chars(f[2].data(), f[2].data() + f[2].size(), record.EulaVersion).ec != std::errc() ||
        std::from_chars(f[5].data(), f[5].data() + f[5].size(), switchDone).ec != std::errc())
      continue;
    record.UpdateVersion = TFileVersion::Create(f[3]);
    record.UpdateTimestamp = f[4];
    record.ChannelSwitchDone = switchDone != 0;
    return record;
  }
  return std::nullopt;
}

bool TInstallJournal::FinishCommitted() {
  const std::optional<TInstallCommitRecord> record = ReadCommitRecord();
  if (!record) return false;
  record->Record();
  Commit();
  return true;
}

void TInstallJournal::Commit() {
  std::error_code ec;
  fs::remove(JournalFile(), ec);
  SyncPath(fBackupDir, true);
  fs::remove_all(fBackupDir, ec);
  fEntries.clear();
}

std::vector<TInstallJournal::TEntry> TInstallJournal::ReadJournal(const std::string& aFile) {
  std::vector<TEntry> entries;
  std::ifstream in(aFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    // A torn last line (the process died while writing it) names no swap that happened.
    if (tab == std::string::npos || tab == 0 || line.rfind(cCommitMark, 0) == 0) continue;
    entries.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return entries;
}

bool TInstallJournal::RecoverPending() {
  if (!PathExists(JournalFile())) {
    // Without a journal nothing in the folder can be needed: the journal is written before every
    // move into it and removed before the backups. What is left is a finished run's (killed
    // while the backups were deleted) or an empty folder of a run that swapped nothing.
    std::error_code ec;
    if (PathExists(fBackupDir)) {
      Log_Write("\tBackups of a finished installation found: removing them");
      fs::remove_all(fBackupDir, ec);
    }
    return false;
  }
  if (ReadCommitRecord()) {
    Log_Write("\tCommitted installation found: finishing it");
    FinishCommitted();
    return true;
  }
  Log_Write("\tUnfinished installation found: rolling back");
  fEntries = ReadJournal(JournalFile());
  Rollback();
  return true;
}

}  // namespace korvant
