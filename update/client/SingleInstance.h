#pragma once
// One client per user: a lock file and a listening Unix stream socket, both named by the
// instance identifier, in the user's runtime folder ($XDG_RUNTIME_DIR/KORVANT/, 0700). The
// process holding the lock is the running instance; a later start connects to its socket,
// hands over its parameters (InstanceHandOver.h) and ends.

#include <filesystem>
#include <functional>
#include <string>

#include "update/client/InstanceHandOver.h"

namespace korvant {

class TSingleInstance {
 public:
  using THandler = std::function<void(const TInstanceMessage&)>;

  // aFolder empty: DefaultFolder().
  explicit TSingleInstance(std::string aInstanceId, std::filesystem::path aFolder = {});
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // $XDG_RUNTIME_DIR/KORVANT/, else a folder of the user's own in the temporary folder.
  static std::filesystem::path DefaultFolder();

  // Takes the instance lock and starts listening: true for the first instance. False when
  // another process holds the lock, or when the folder is not the user's own (0700).
  bool Register();
  bool IsFirst() const { return fListenFd >= 0; }
  // Register failed because the folder is not the user's own: neither run nor hand over.
  bool FolderRefused() const { return fFolderRefused; }
  const std::filesystem::path& Folder() const { return fFolder; }
  // As a later start: sends aBytes to the running instance; false when it cannot be reached.
  bool SendToRunning(const std::string& aBytes) const;
  // The listening socket (for the event loop), -1 unless registered.
  int ListenFd() const { return fListenFd; }
  // Takes every waiting connection: a peer of another uid is refused, malformed or oversized
  // hand-overs are dropped; each decoded message goes to aHandler. Returns the messages handed on.
  int ProcessPending(const THandler& aHandler);

  std::filesystem::path SocketPath() const { return fFolder / (fId + ".sock"); }
  std::filesystem::path LockPath() const { return fFolder / (fId + ".lock"); }

 private:
  bool PrepareFolder() const;

  std::string fId;
  std::filesystem::path fFolder;
  bool fFolderRefused = false;
  int fLockFd = -1;
  int fListenFd = -1;
};

}  // namespace korvant
