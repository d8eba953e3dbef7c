/*
 * Decides through a lock file which process is the user's one running client, and carries a later
 * start's parameters to it over a Unix socket. Register checks the folder, takes the lock and only
 * then replaces the socket file; ProcessPending drains the listening socket, one connection per
 * hand-over. SendToRunning is the other end: it writes its bytes and closes, and that close is the
 * end mark ReadConnection waits for. The kernel drops the lock when its holder ends, so after a
 * crash the next start can take over.
 */
#include "update/client/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace korvant {

namespace {

// How long a connection may take to deliver its hand-over.
constexpr int cHandOverReadTimeoutMs = 1000;

// Refuses a path that does not fit with its terminating zero instead of cutting it short: with
// Linux's 108-byte sun_path, 107 characters pass and 108 do not.
bool AddressOf(const fs::path& aPath, sockaddr_un& aAddress) {
  const std::string text = aPath.string();
  if (text.size() >= sizeof(aAddress.sun_path)) return false;
  std::memset(&aAddress, 0, sizeof aAddress);
  aAddress.sun_family = AF_UNIX;
  std::memcpy(aAddress.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// Reads the whole connection; false when it exceeds the cap or stalls.
bool ReadConnection(int aFd, std::string& aBytes) {
  // One deadline covers the whole connection, so a peer that sends a byte now and then cannot
  // stretch the wait: after 700 ms of reading, the next poll gets at most 300 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(cHandOverReadTimeoutMs);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{aFd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = read(aFd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    aBytes.append(buffer, static_cast<std::size_t>(got));
    // Checked after the append, so aBytes can exceed the cap by at most one buffer before the
    // connection is refused.
    if (aBytes.size() > cMaxHandOverSize) return false;
  }
}

}  // namespace

TSingleInstance::TSingleInstance(std::string aInstanceId, fs::path aFolder)
    : fId(std::move(aInstanceId)), fFolder(aFolder.empty() ? DefaultFolder() : std::move(aFolder)) {}

TSingleInstance::~TSingleInstance() {
  // The socket file goes while the lock is still held; with the lock released first, a new
  // instance could bind its socket and this one would then delete it.
  if (fListenFd >= 0) {
    close(fListenFd);
    std::error_code ec;
    fs::remove(SocketPath(), ec);
  }
  if (fLockFd >= 0) close(fLockFd);
}

fs::path TSingleInstance::DefaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') return fs::path(runtime) / "KORVANT";
  // The temporary folder ($TMPDIR, else /tmp), as for every other program of the user.
  std::error_code ec;
  fs::path temporary = fs::temp_directory_path(ec);
  if (ec || temporary.empty()) temporary = "/tmp";
  return temporary / ("KORVANT-" + std::to_string(getuid()));
}

bool TSingleInstance::PrepareFolder() const {
  std::error_code ec;
  fs::create_directories(fFolder.parent_path(), ec);
  // mkdir sets the mode at creation, and EEXIST is no failure because the checks below judge a
  // folder that was already there.
  if (mkdir(fFolder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // Only a real folder of our own that nobody else may enter: another user could otherwise
  // plant a socket that our later starts would talk to.
  struct stat st{};
  if (lstat(fFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 0077) != 0 && chmod(fFolder.c_str(), 0700) != 0) return false;
  return true;
}

bool TSingleInstance::Register() {
  if (fListenFd >= 0) return true;
  fFolderRefused = !PrepareFolder();
  if (fFolderRefused) return false;
  if (fLockFd < 0) {
    fLockFd = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fLockFd < 0) return false;
  }
  // LOCK_NB makes a second start fail at once instead of waiting for the first to end. fLockFd
  // stays open, so a later Register can try the lock again.
  if (flock(fLockFd, LOCK_EX | LOCK_NB) != 0) return false;
  sockaddr_un address{};
  if (!AddressOf(SocketPath(), address)) return false;
  // The lock is ours, so a socket file left behind belongs to a dead instance.
  unlink(SocketPath().c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  chmod(SocketPath().c_str(), 0600);
  fListenFd = fd;
  return true;
}

bool TSingleInstance::SendToRunning(const std::string& aBytes) const {
  sockaddr_un address{};
  if (!AddressOf(SocketPath(), address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  std::size_t sent = 0;
  while (ok && sent < aBytes.size()) {
    const ssize_t n = send(fd, aBytes.data() + sent, aBytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) sent += static_cast<std::size_t>(n);
  }
  close(fd);
  return ok;
}

int TSingleInstance::ProcessPending(const THandler& aHandler) {
  if (fListenFd < 0) return 0;
  int handed = 0;
  for (;;) {
    // The listening socket is non-blocking, so the loop ends with EAGAIN; accepted sockets do not
    // inherit that on Linux, which is why ReadConnection polls before it reads.
    const int fd = accept4(fListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;  // EAGAIN: nothing more waiting
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    const bool ours = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
    std::string bytes;
    std::vector<TInstanceMessage> messages;
    const bool good = ours && ReadConnection(fd, bytes) && DecodeHandOver(bytes, messages);
    close(fd);
    if (!good) continue;
    for (const TInstanceMessage& m : messages) {
      if (aHandler) aHandler(m);
      ++handed;
    }
  }
  return handed;
}

}  // namespace korvant
