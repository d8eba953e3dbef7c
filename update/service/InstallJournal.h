#pragma once
// A reversible installation: every file that replaces or removes an installed one first moves
// the old one into a backup folder of its own, and each move is written to a journal (synced
// to disk) before it happens. A run that fails, or a process that dies half way, is undone by
// playing the journal backwards; only a verified run drops backups and journal. Journal and
// backups live outside the download folder, so clearing downloads never touches them.

#include <optional>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "update/common/FileVersion.h"

namespace korvant {

// What a finished installation records in the configuration. Written into the journal as its
// last line before the journal goes: a run killed after that line is finished at the next start
// instead of being rolled back, and one killed before it is rolled back with the recorded
// version unchanged.
struct TInstallCommitRecord {
  TDateTime InstallTime;
  std::int32_t EulaVersion = 0;
  TFileVersion UpdateVersion;
  std::string UpdateTimestamp;
  bool ChannelSwitchDone = true;  // a pending channel switch is over with this run

  // The values into the update configuration (each only when the run knows it).
  void Record() const;
};

class TInstallJournal {
 public:
  // aBackupDir holds the journal file and the backups; it is created on the first swap.
  explicit TInstallJournal(std::string aBackupDir);

  // The backup folder of this installation ("<update folder>/Backup/").
  static std::string DefaultBackupDir();

  // Records a file about to be written beside its target, before it is written, so that a run
  // that dies while unpacking leaves no stray file behind: the undo removes it.
  bool Stage(const std::string& aStaged);
  // Puts aStaged in place of aTarget; the old target (when there is one) becomes a backup.
  // False (nothing changed that the journal cannot undo) when a rename fails.
  bool Replace(const std::string& aStaged, const std::string& aTarget);
  // Moves a file or folder into the backups instead of deleting it; true also when it is
  // missing already.
  bool Remove(const std::string& aPath);
  // Undoes every recorded swap, newest first, then forgets them; true when all went back.
  bool Rollback();
  // The run is verified: the record goes into the journal (synced); from then on the run counts
  // as installed. False when it could not be written.
  bool WriteCommitRecord(const TInstallCommitRecord& aRecord);
  // The commit record of the journal on disk, when it has a whole one.
  std::optional<TInstallCommitRecord> ReadCommitRecord() const;
  // Records the journal's commit record in the configuration, then drops journal and backups;
  // false (nothing changed) when the journal has no commit record.
  bool FinishCommitted();
  // The run is over: the journal goes first, then the backups.
  void Commit();
  // A journal left by a run that did not end: one with a commit record is finished, any other
  // is undone; true when there was one.
  bool RecoverPending();

  const std::string& BackupDir() const { return fBackupDir; }
  std::string JournalFile() const;
  std::size_t Count() const { return fEntries.size(); }

 private:
  struct TEntry {
    std::string Target;
    std::string Backup;  // empty: the target did not exist before
  };
  bool Append(const TEntry& aEntry);
  std::string NextBackupName();
  static std::vector<TEntry> ReadJournal(const std::string& aFile);
  static bool Undo(const TEntry& aEntry);

  std::string fBackupDir;
  std::vector<TEntry> fEntries;
  int fCounter = 0;
};

}  // namespace korvant
