/*
 * Carries datagrams between processes over Unix domain datagram sockets, whose file paths are
 * derived from mailslot names below one runtime folder. A server prepares the folder, clears away
 * a dead socket and binds; each datagram it then reads must pass an admission rule on the sender's
 * kernel-reported credentials and a size limit before it reaches the caller. The non-blocking
 * server does this reading on its own thread, which fills a locked queue that the caller empties.
 * A client checks who owns the socket if it has a rule for that, connects and sends. Start must
 * come before GetMessages and Connect before Send; failures are passed on as errno values.
 */
#include "update/common/UpdateUtils.h"
#include "update/common/Mailslot.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "core/FormatText.h"
#include "persist/KorvantUtils.h"
#include "update/common/UpdateLog.h"

namespace korvant {

namespace {

namespace fs = std::filesystem;

// Refusing "." and ".." keeps a name from climbing out of the root folder. A NUL is refused
// because lstat and unlink would end the path there.
bool IsPlainMailslotPart(const std::string& aPart) {
  return !aPart.empty() && aPart != "." && aPart != ".." && aPart.find('\0') == std::string::npos;
}

// A missing group is a normal result: the callers then choose narrower folder modes and admit
// nobody by group.
std::optional<gid_t> MailslotGroupId(const std::string& aName) {
  const std::optional<unsigned> id = SystemGroupId(aName);
  if (!id) return std::nullopt;
  return static_cast<gid_t>(*id);
}

// The credentials of a datagram hold a single gid, so supplementary groups have to be looked up by
// user name. Any failed lookup falls back to the primary group alone, which can narrow admission
// but not widen it.
std::vector<gid_t> MailslotGroupsOfUser(uid_t aUid, gid_t aPrimary) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(aUid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {aPrimary};
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // When 64 entries are too few, the call returns -1 and writes the needed number into count. A
  // user in 100 groups thus fails once, and the second call gets room for 100.
  if (getgrouplist(found->pw_name, aPrimary, groups.data(), &count) == -1) {
    groups.resize(static_cast<std::size_t>(count));
    if (getgrouplist(found->pw_name, aPrimary, groups.data(), &count) == -1) return {aPrimary};
  }
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

bool FillSocketAddress(const std::string& aPath, sockaddr_un& aAddress) {
  aAddress = {};
  aAddress.sun_family = AF_UNIX;
  // The path must be shorter than sun_path so that the zeroed structure still ends it with a NUL.
  // With the 108 bytes of Linux, 107 characters fit and 108 are refused.
  if (aPath.empty() || aPath.size() >= sizeof aAddress.sun_path) return false;
  std::memcpy(aAddress.sun_path, aPath.data(), aPath.size());
  return true;
}

// errno for a name that cannot become a socket address: not a plain path, or too long.
int SocketAddressError(const std::string& aPath) { return aPath.empty() ? EINVAL : ENAMETOOLONG; }

}  // namespace

// Root and the service's own user pass without any group. Everybody else needs the update group,
// as the gid sent with the datagram or among aSenderGroups; if the group does not exist, they are
// refused.
bool IsAdmittedToService(const TSenderCredentials& aSender, uid_t aOwnUid, std::optional<gid_t> aUpdateGroup,
                         const std::vector<gid_t>& aSenderGroups) {
  if (aSender.Uid == 0 || aSender.Uid == aOwnUid) return true;
  if (!aUpdateGroup) return false;
  return aSender.Gid == *aUpdateGroup ||
         std::find(aSenderGroups.begin(), aSenderGroups.end(), *aUpdateGroup) != aSenderGroups.end();
}

TSenderAdmission ServiceAdmission(const std::string& aUpdateGroupName) {
  // The user and group ids are fixed when the rule is made, so a group created afterwards is not
  // noticed by this rule.
  const uid_t own = geteuid();
  const std::optional<gid_t> group = MailslotGroupId(aUpdateGroupName);
  return [own, group](const TSenderCredentials& aSender) {
    // The first check passes no groups on purpose: a sender whose own gid already matches costs no
    // lookup in the user database.
    if (IsAdmittedToService(aSender, own, group, {})) return true;
    return group && IsAdmittedToService(aSender, own, group, MailslotGroupsOfUser(aSender.Uid, aSender.Gid));
  };
}

// The owner of the program folder counts as the service's user. lstat does not follow a symbolic
// link, so a link at that path fails the directory test and only root is accepted.
bool IsServiceUser(uid_t aUid, const std::string& aProgramFolder) {
  if (aUid == 0) return true;
  struct stat info {};
  return !aProgramFolder.empty() && lstat(aProgramFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == aUid;
}

// The rule keeps its own copy of the path and looks up the folder's owner again for each sender,
// so a change of owner takes effect at once.
TSenderAdmission ServiceUserAdmission(const std::string& aProgramFolder) {
  return [aProgramFolder](const TSenderCredentials& aSender) { return IsServiceUser(aSender.Uid, aProgramFolder); };
}

// The default rule of a new server: until another one is set, only root and the user running the
// process get datagrams through.
TSenderAdmission OwnUserAdmission() {
  const uid_t own = geteuid();
  return [own](const TSenderCredentials& aSender) { return aSender.Uid == 0 || aSender.Uid == own; };
}

std::string MailslotRootFolder() {
  std::string root = (CurrentPlatformFolders().RuntimeHome / "KORVANT").string();
  // PrepareFolders relies on the trailing slash: parent_path then strips just the slash and yields
  // the root folder itself.
  return root + "/";
}

// Backslashes become folder separators, so the name "a\b" ends up as "a/b" below the root. An
// unusable name gives an empty path, which FillSocketAddress refuses and Start and Connect report
// as EINVAL.
std::string MailslotSocketPath(const std::string& aName) {
  std::string relative = aName;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  if (relative.empty() || relative.front() == '/' || relative.back() == '/') return {};
  std::size_t start = 0;
  // For "a/b" the parts are "a" (0 to 1) and "b" (2 to 3); start is then 4, past the size of 3,
  // and the loop ends. "a//b" yields an empty part and is refused.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (!IsPlainMailslotPart(relative.substr(start, end - start))) return {};
    start = end + 1;
  }
  return MailslotRootFolder() + relative;
}

// Prepares the folder around the socket of aName for use by several users. Only root can take over
// a folder of somebody else; any other caller must already own it.
bool PrepareSharedMailslotFolder(const std::string& aName, const std::string& aGroupName) {
  const std::string path = MailslotSocketPath(aName);
  if (path.empty()) return false;
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  struct stat info {};
  // create_directories also succeeds when the folder exists, so what stands there is examined
  // itself; a symbolic link in the last place is refused.
  if (ec || lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  const uid_t own = geteuid();
  const std::optional<gid_t> group = MailslotGroupId(aGroupName);
  // A folder made by the first client before the service ran is taken over: its maker could
  // otherwise remove every other user's entries.
  if (own == 0 && ::chown(folder.c_str(), own, group ? *group : getegid()) != 0) return false;
  if (own != 0 && info.st_uid != own) return false;
  // In 03775 the setgid bit gives new entries the folder's group, the sticky bit limits who can
  // remove them, and group members may create entries. Without the group only the owner can write.
  // An explicit chmod is needed because the umask cuts the mode used at creation.
  return ::chmod(folder.c_str(), group ? 03775 : 0755) == 0;
}

// ---------------------------------------------------------------------------------------------

TMailslotBase::TMailslotBase(std::string aName) : fName(std::move(aName)) { fRaiseExceptions = false; }

TMailslotBase::~TMailslotBase() { CloseHandle(); }

// Resetting to -1 makes repeated calls harmless; otherwise a second close could hit a descriptor
// number that has been reused meanwhile.
void TMailslotBase::CloseHandle() {
  if (fHandle >= 0) ::close(fHandle);
  fHandle = -1;
}

// ---------------------------------------------------------------------------------------------

TMailslotServer::TMailslotServer(std::string aName, std::uint32_t aMaxMessageSize)
    : TMailslotBase(std::move(aName)), fMaxMessageSize(aMaxMessageSize), fAdmission(OwnUserAdmission()) {}

TMailslotServer::~TMailslotServer() {
  // Only the socket this object bound is removed; a foreign one is never touched.
  if (fBound) ::unlink(FullName().c_str());
}

// A maximum of 0 means that the server sets no limit of its own; a larger value than
// cMaxDatagramSize is cut down to it.
std::size_t TMailslotServer::SizeLimit() const {
  return fMaxMessageSize == 0 ? cMaxDatagramSize : std::min<std::size_t>(fMaxMessageSize, cMaxDatagramSize);
}

// Each failure leaves its cause in errno, because Start reports it from there. With default
// security attributes the folder only has to belong to this user; otherwise its owner and modes
// are set here as well.
bool TMailslotServer::PrepareFolders(const std::string& aSocketPath) {
  std::error_code ec;
  const fs::path root = fs::path(MailslotRootFolder()).parent_path();
  const fs::path folder = fs::path(aSocketPath).parent_path();
  fs::create_directories(folder, ec);
  if (ec) {
    // The filesystem library reports through ec, so the value is copied to where the caller looks.
    errno = ec.value();
    return false;
  }
  const uid_t own = geteuid();
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  if (fUseDefaultSecurityAttributes) {
    // A folder somebody else made at this name is theirs: they could put their own socket in
    // place of ours at any time.
    if (info.st_uid != own) {
      errno = EPERM;
      return false;
    }
    return true;
  }
  // The server's own folder belongs to its user alone: nobody else can remove or replace the
  // socket in it. The folders above are shared: members of the update group create their own
  // sockets there, and the sticky bit keeps them from removing anybody else's entries.
  if (info.st_uid != own && ::chown(folder.c_str(), own, getegid()) != 0) return false;
  // Others may pass through the folder to reach the socket, but only the owner can add or remove
  // entries.
  if (::chmod(folder.c_str(), 0755) != 0) return false;
  const std::optional<gid_t> group = MailslotGroupId(fSocketGroup);
  // Walks from the parent of the server's folder up to the root. For a socket root/a/b/s the
  // folder is root/a/b, and root/a and root are adjusted. If the folder is the root itself, its
  // parent path is shorter and the loop does not run.
  for (fs::path p = folder.parent_path(); p.string().size() >= root.string().size() && p != p.parent_path();
       p = p.parent_path()) {
    // The owner stays as it is (-1). Failures here are ignored, since a shared folder may belong
    // to another user, whose settings this process cannot change without root.
    if (group && own == 0) (void)::chown(p.c_str(), static_cast<uid_t>(-1), *group);
    (void)::chmod(p.c_str(), group ? 03775 : 0755);
    if (p == root) break;
  }
  return true;
}

// True means that the name is free for bind; on false errno holds the reason.
bool TMailslotServer::ReplaceStaleSocket(const std::string& aSocketPath) {
  struct stat info {};
  // Any lstat failure counts as a free name; if the path is really unreachable, the bind that
  // follows reports it.
  if (lstat(aSocketPath.c_str(), &info) != 0) return true;
  if (!S_ISSOCK(info.st_mode)) {
    errno = EEXIST;  // never replace anything but a socket
    return false;
  }
  // In a server's own folder a socket of somebody else can only be left from before the folder
  // was made the server's: it is no server of ours, live or not.
  if (!fUseDefaultSecurityAttributes && info.st_uid != geteuid())
    return ::unlink(aSocketPath.c_str()) == 0 || errno == ENOENT;
  sockaddr_un address{};
  FillSocketAddress(aSocketPath, address);
  // Connecting a datagram socket transmits nothing, so a live server does not notice the probe.
  // Success means that somebody is bound there, ECONNREFUSED that only the file is left; any other
  // error leaves the file alone.
  const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const int result = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // Saved first because close may overwrite errno.
  const int error = errno;
  ::close(probe);
  if (result == 0) {
    errno = EADDRINUSE;  // a live server owns the name
    return false;
  }
  if (error != ECONNREFUSED) {
    errno = error;
    return false;
  }
  // ENOENT is fine: somebody else removed the file in between, and the name is free all the same.
  return ::unlink(aSocketPath.c_str()) == 0 || errno == ENOENT;
}

bool TMailslotServer::Start() {
  const std::string path = FullName();
  sockaddr_un address{};
  if (!FillSocketAddress(path, address)) {
    HandleAPIError(SocketAddressError(path), "StartServer", "bind");
    return false;
  }
  if (!PrepareFolders(path)) {
    HandleLastAPIError("StartServer", "mkdir", "");
    return false;
  }
  fHandle = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int on = 1;
  // SO_PASSCRED is switched on before bind makes the socket reachable, because ReceiveOne drops a
  // datagram that arrives without credentials.
  if (fHandle < 0 || ::setsockopt(fHandle, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
    HandleLastAPIError("StartServer", "socket", "");
    CloseHandle();
    return false;
  }
  // The stale socket must go first, since bind fails on an existing file. The error is saved
  // before CloseHandle, which could change errno.
  if (!ReplaceStaleSocket(path) || ::bind(fHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    CloseHandle();
    HandleAPIError(error, "StartServer", "bind");
    return false;
  }
  // From here on the destructor has to remove the socket file.
  fBound = true;
  if (!fUseDefaultSecurityAttributes) {
    const std::optional<gid_t> group = MailslotGroupId(fSocketGroup);
    // Sending to the socket needs write permission on it, so mode 0660 lets in its owner and its
    // group. Handing the file to the update group is what allows that group's members to send.
    if (group && geteuid() == 0) (void)::chown(path.c_str(), static_cast<uid_t>(-1), *group);
    (void)::chmod(path.c_str(), 0660);
  }
  fReady = true;
  return true;
}

// Keyed by uid and reason: the same reason from one user gives one line a minute, two different
// reasons give two. Nothing here locks the map, so calls must not overlap.
void TMailslotServer::LogDropped(const TSenderCredentials& aSender, const char* aReason) {
  const auto now = std::chrono::steady_clock::now();
  // One line per sender, reason and minute: a flood must not flood the log as well.
  const auto key = std::make_pair(aSender.Uid, std::string(aReason));
  auto it = fLastDropLog.find(key);
  if (it != fLastDropLog.end() && now - it->second < std::chrono::minutes(1)) return;
  // Forgetting everybody at once may repeat a line before its minute is over, which is the price
  // for the bound.
  if (fLastDropLog.size() > 1000) fLastDropLog.clear();  // a bounded memory of who was logged
  fLastDropLog[key] = now;
  Log_Write(Format("Datagram dropped on %s: %s (pid %d, uid %d, gid %d)",
                   {fName, aReason, static_cast<int>(aSender.Pid), static_cast<long long>(aSender.Uid),
                    static_cast<long long>(aSender.Gid)}));
}

// Reads at most one datagram. Dropped means that it was taken off the socket but not accepted, so
// the caller can go on with the next; aErrorCode and aFunction describe the cause for Failed.
TMailslotServer::TReceiveResult TMailslotServer::ReceiveOne(TReceivedDatagram& aDatagram, int& aErrorCode,
                                                            const char*& aFunction) {
  TBytes& aBuffer = aDatagram.Bytes;
  aFunction = "recv";
  // With MSG_PEEK and MSG_TRUNC the call returns the full length of the next datagram and leaves
  // it queued, so the buffer can be sized exactly.
  const ssize_t size = ::recv(fHandle, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
  if (size < 0) {
    aErrorCode = errno;
    return aErrorCode == EAGAIN || aErrorCode == EWOULDBLOCK ? TReceiveResult::Nothing : TReceiveResult::Failed;
  }
  const bool oversized = static_cast<std::size_t>(size) > SizeLimit();
  // An oversized datagram gets an empty buffer: recvmsg still removes it from the socket and the
  // kernel discards its bytes. Under a limit of 1000, one of 5000 bytes therefore costs no memory
  // here.
  aBuffer.assign(oversized ? 0 : static_cast<std::size_t>(size), 0);
  iovec part{aBuffer.data(), aBuffer.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  aFunction = "recvmsg";
  if (::recvmsg(fHandle, &message, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC) < 0) {
    aErrorCode = errno;
    return TReceiveResult::Failed;
  }
  TSenderCredentials sender;
  bool hasSender = false;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len == CMSG_LEN(sizeof(ucred))) {
      ucred credentials{};
      std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
      sender = {credentials.pid, credentials.uid, credentials.gid};
      hasSender = true;
    } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      // Descriptors passed along are closed at once: nobody here asked for them.
      const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (std::size_t i = 0; i < count; ++i) {
        int fd = -1;
        std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
        ::close(fd);
      }
    }
  }
  // Missing credentials, a missing rule and a refusal all end the same way. The sender is judged
  // before the size, so a stranger's oversized datagram is logged as not admitted.
  if (!hasSender || !fAdmission || !fAdmission(sender)) {
    LogDropped(sender, "sender not admitted");
    return TReceiveResult::Dropped;
  }
  if (oversized) {
    LogDropped(sender, "datagram too large");
    return TReceiveResult::Dropped;
  }
  aDatagram.Sender = sender;
  return TReceiveResult::Taken;
}

// Datagrams are handed over even when the result is false: those read before a failure are already
// gone from the socket.
bool TMailslotServer::GetMessages(std::vector<TBytes>& aList) {
  std::vector<TReceivedDatagram> datagrams;
  const bool result = GetMessages(datagrams);
  for (TReceivedDatagram& d : datagrams) aList.push_back(std::move(d.Bytes));
  return result;
}

// Reads until the socket is empty. True means that this went without error, even if nothing was
// added; the non-blocking server returns true only when it delivered something.
bool TMailslotServer::GetMessages(std::vector<TReceivedDatagram>& aList) {
  if (!fReady) return false;
  for (;;) {
    TReceivedDatagram buffer;
    int error = 0;
    const char* function = "";
    switch (ReceiveOne(buffer, error, function)) {
      case TReceiveResult::Nothing:
        return true;
      case TReceiveResult::Failed:
        HandleAPIError(error, "Read", function);
        return false;
      case TReceiveResult::Dropped:
        break;
      case TReceiveResult::Taken:
        aList.push_back(std::move(buffer));
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------

class TMailslotServerNonBlocking::TServerThread {
 public:
  TServerThread(TMailslotServerNonBlocking& aOwner, std::uint32_t aSleepIntervall)
      : fOwner(aOwner), fWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), fSleepIntervall(aSleepIntervall) {
    // Started in the constructor body, when the lock, the queue and the flags that Run uses
    // already exist.
    fThread = std::thread([this] { Run(); });
  }
  // The flag is set before the wake-up, so Run sees it as soon as poll returns. fWake is closed
  // only after the join, while nobody polls it any more. Without an eventfd the thread ends when
  // its current wait times out.
  ~TServerThread() {
    fTerminated = true;
    const std::uint64_t one = 1;
    if (fWake >= 0) (void)!::write(fWake, &one, sizeof one);
    fThread.join();
    if (fWake >= 0) ::close(fWake);
  }

  void SetSleepIntervall(std::uint32_t aValue) { fSleepIntervall = aValue; }

  std::size_t Take(std::vector<TReceivedDatagram>& aList) {
    {
      // A shared lock is enough to find the queue empty, so frequent polling rarely needs the
      // exclusive one. The size is read again below because the queue may change between the two
      // locks.
      std::shared_lock lock(fLock);
      if (fList.empty()) return 0;
    }
    std::unique_lock lock(fLock);
    const std::size_t count = fList.size();
    for (TReceivedDatagram& item : fList) aList.push_back(std::move(item));
    fList.clear();
    return count;
  }

 private:
  void Run() {
    while (!fTerminated) {
      // The second entry is left out if the server has no socket; the thread then waits for its
      // end only. The wait is capped at 60000 ms, so an interval of 100000 becomes 60000 and a
      // huge one cannot turn into a negative, endless timeout.
      pollfd waits[2] = {{fWake, POLLIN, 0}, {fOwner.fHandle, POLLIN, 0}};
      const nfds_t count = fOwner.fHandle >= 0 ? 2 : 1;
      // Waiting on the socket instead of sleeping: a burst is drained as it comes.
      const int ready = ::poll(waits, count, static_cast<int>(std::min<std::uint32_t>(fSleepIntervall, 60000)));
      if (fTerminated) break;
      if (ready > 0 && count == 2 && (waits[1].revents & POLLIN) != 0) Drain();
    }
  }

  // Empties the socket into the queue. A read failure only ends this round, and the next poll
  // tries again.
  void Drain() {
    for (;;) {
      TReceivedDatagram buffer;
      int error = 0;
      const char* function = "";
      const TReceiveResult result = fOwner.ReceiveOne(buffer, error, function);
      if (result == TReceiveResult::Nothing || result == TReceiveResult::Failed || fTerminated) return;
      if (result != TReceiveResult::Taken) continue;
      std::unique_lock lock(fLock);
      // When the queue is full the newest datagram is lost and the older ones stay. The lock is
      // released before logging so that Take does not have to wait for the log.
      if (fList.size() >= cMaxQueuedDatagrams) {
        lock.unlock();
        fOwner.LogDropped({}, "receive queue full");
        continue;
      }
      fList.push_back(std::move(buffer));
    }
  }

  // The owner must outlive the thread, which uses its socket and its admission rule.
  TMailslotServerNonBlocking& fOwner;
  int fWake;
  std::atomic<std::uint32_t> fSleepIntervall;
  std::atomic<bool> fTerminated{false};
  std::shared_mutex fLock;
  // Guarded by fLock: Drain adds at the end and Take empties it, so the order of arrival is kept.
  std::deque<TReceivedDatagram> fList;
  std::thread fThread;
};

TMailslotServerNonBlocking::TMailslotServerNonBlocking(std::string aName, std::uint32_t aMaxMessageSize)
    : TMailslotServer(std::move(aName), aMaxMessageSize) {}

// Joins the thread while the socket is still open; the base destructors then remove the file and
// close the descriptor.
TMailslotServerNonBlocking::~TMailslotServerNonBlocking() { fThread.reset(); }

std::uint32_t TMailslotServerNonBlocking::SleepIntervall() const { return fSleepIntervall; }

// Kept here for a thread that is not started yet and passed on to a running one, which uses it
// from its next wait.
void TMailslotServerNonBlocking::SetSleepIntervall(std::uint32_t aValue) {
  fSleepIntervall = aValue;
  if (fThread) fThread->SetSleepIntervall(aValue);
}

bool TMailslotServerNonBlocking::Start() {
  // The socket is opened before the thread starts, because the thread polls fHandle. The thread is
  // created even after a failure, and the result still reports that failure.
  const bool started = TMailslotServer::Start();
  fThread = std::make_unique<TServerThread>(*this, fSleepIntervall);
  return started;
}

bool TMailslotServerNonBlocking::GetMessages(std::vector<TReceivedDatagram>& aList) {
  // Does not touch the socket; it only moves out what the thread has queued, and returns false
  // before Start.
  return fThread && fThread->Take(aList) > 0;
}

// ---------------------------------------------------------------------------------------------

bool TMailslotClient::Connect() {
  // Connecting again gives up the previous socket first. With fReady cleared, any failure below
  // leaves Send refusing.
  CloseHandle();
  fReady = false;
  const std::string path = FullName();
  sockaddr_un address{};
  if (!FillSocketAddress(path, address)) {
    HandleAPIError(SocketAddressError(path), "Connect", "connect");
    return false;
  }
  if (fPeerOwner) {
    // Only a socket of a trusted owner gets the datagram: another user's socket at this name
    // would receive what is meant for the peer.
    struct stat info {};
    struct stat folder {};
    if (lstat(path.c_str(), &info) != 0 || lstat(fs::path(path).parent_path().c_str(), &folder) != 0) {
      HandleLastAPIError("Connect", "connect", "");
      return false;
    }
    // A file has no process, hence the pid of 0. The folder's owner is checked too, because
    // whoever owns the folder could replace the socket in it.
    if (!S_ISSOCK(info.st_mode) || !fPeerOwner({0, info.st_uid, info.st_gid}) ||
        !fPeerOwner({0, folder.st_uid, folder.st_gid})) {
      HandleAPIError(EPERM, "Connect", "connect");
      return false;
    }
  }
  // Unlike the server's socket this one blocks, so that a send can wait for room. A timeout of
  // 1500 ms would be split into 1 second and 500000 microseconds.
  fHandle = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // A full receive queue of the peer is waited out briefly; a peer that stops reading makes
  // the send fail instead of stalling the sender.
  const timeval timeout{cSendTimeoutMs / 1000, (cSendTimeoutMs % 1000) * 1000};
  if (fHandle >= 0) (void)::setsockopt(fHandle, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (fHandle < 0 || ::connect(fHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    CloseHandle();
    HandleAPIError(error, "Connect", "connect");
    return false;
  }
  fReady = true;
  return true;
}

bool TMailslotClient::Send(const TBytes& aBuffer) {
  std::uint32_t sent = 0;
  return Send(aBuffer, sent);
}

// aBytesSent stays 0 on every failure. Without a successful Connect the call returns false and
// reports no error of its own.
bool TMailslotClient::Send(const TBytes& aBuffer, std::uint32_t& aBytesSent) {
  aBytesSent = 0;
  if (!fReady) return false;
  // A datagram goes out whole or not at all, so there is no remainder to send. MSG_NOSIGNAL has a
  // broken connection come back as an error instead of SIGPIPE.
  const ssize_t sent = ::send(fHandle, aBuffer.data(), aBuffer.size(), MSG_NOSIGNAL);
  if (sent < 0) {
    HandleLastAPIError("Send", "send", "");
    return false;
  }
  aBytesSent = static_cast<std::uint32_t>(sent);
  return true;
}

}  // namespace korvant
