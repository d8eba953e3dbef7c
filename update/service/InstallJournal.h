#pragma once
// A reversible installation: every file that replaces or removes an installed one first moves
// the old one into a backup folder of its own, and each move is written to a journal (synced
// to disk) before it happens. A run that fails, or a process that dies half way, is undone by
// playing the journal backwards; only a verified run drops backups and journal. Journal and
// backups live outside the download folder, so clearing downloads never touches them.

#include <string>
#include <vector>

namespace korvant {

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
  // The run is verified: the journal goes first, then the backups.
  void Commit();
  // A journal left by a run that did not end is undone; true when there was one.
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
