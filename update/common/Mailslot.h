#pragma once
// The message transport of the update programs: a server owns a named socket and receives
// datagrams, a non-blocking server's own thread drains that socket into a queue, and a client
// opens somebody else's socket and writes one datagram.
//
// Platform stand-in: mailslots are Unix datagram sockets. A name such as
// "KORVANTSuite\UpdateService\Main" is the socket <runtime folder>/KORVANT/KORVANTSuite/
// UpdateService/Main ("\" becomes "/"). Every datagram arrives with the sender's credentials
// (SO_PASSCRED); a server admits only the senders its admission rule accepts and drops the
// rest before anybody looks at the bytes. The service runs as root, so everything received is
// outside input: sizes are bounded and the queue is bounded.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "update/common/WinAPIConsumer.h"

namespace korvant {

// The largest datagram a server accepts; larger ones are dropped unread.
inline constexpr std::size_t cMaxDatagramSize = 65536;
// The most datagrams a non-blocking server keeps queued; further ones are dropped.
// How long a send waits for room in the peer's receive queue before it fails.
inline constexpr int cSendTimeoutMs = 1000;
inline constexpr std::size_t cMaxQueuedDatagrams = 1000;

struct TSenderCredentials {
  pid_t Pid = 0;
  uid_t Uid = 0;
  gid_t Gid = 0;
};

// One received datagram and who sent it.
struct TReceivedDatagram {
  TBytes Bytes;
  TSenderCredentials Sender;
};

// Whether a datagram from this sender may be handed on.
using TSenderAdmission = std::function<bool(const TSenderCredentials&)>;

// The service's rule: root, the service's own user, and members of the update group (its
// primary group or one of the user's supplementary groups, aSenderGroups).
bool IsAdmittedToService(const TSenderCredentials& aSender, uid_t aOwnUid, std::optional<gid_t> aUpdateGroup,
                         const std::vector<gid_t>& aSenderGroups);
// The service's rule with the system's user and group data; the group is looked up by name
// (an unknown group admits nobody through membership).
TSenderAdmission ServiceAdmission(const std::string& aUpdateGroupName);
// Whether aUid may act as the update service: root, or the owner of the folder holding the
// service's program (who can replace that program anyway).
bool IsServiceUser(uid_t aUid, const std::string& aProgramFolder);
// Senders that pass IsServiceUser (the folder's owner looked up per datagram).
TSenderAdmission ServiceUserAdmission(const std::string& aProgramFolder);
// Root and the calling process's own user: what a server admits unless told otherwise.
TSenderAdmission OwnUserAdmission();

// The runtime folder holding every socket ("/run/KORVANT/").
std::string MailslotRootFolder();
// The socket path of a name; empty when the name is not a relative path of plain components.
std::string MailslotSocketPath(const std::string& aName);
// Makes the folder of a name a shared one that the server's user owns: members of aGroupName
// create their own entries in it, and the sticky bit keeps them from removing anybody else's
// (03775). Meant for the service, which owns the folder where the clients' folders are.
bool PrepareSharedMailslotFolder(const std::string& aName, const std::string& aGroupName);

class TMailslotBase : public TWinAPIConsumerPublic {
 public:
  explicit TMailslotBase(std::string aName);
  ~TMailslotBase() override;
  TMailslotBase(const TMailslotBase&) = delete;
  TMailslotBase& operator=(const TMailslotBase&) = delete;

  const std::string& Name() const { return fName; }
  // The socket path (empty for a name that is no plain relative path).
  std::string FullName() const { return MailslotSocketPath(fName); }
  bool Ready() const { return fReady; }
  std::string ClassName() const override { return "TMailslotBase"; }

 protected:
  void CloseHandle();

  std::string fName;
  int fHandle = -1;
  bool fReady = false;
};

class TMailslotServer : public TMailslotBase {
 public:
  // aMaxMessageSize 0: no bound of its own beyond cMaxDatagramSize.
  TMailslotServer(std::string aName, std::uint32_t aMaxMessageSize);
  ~TMailslotServer() override;

  // Off: the socket is made readable and writable by its owner and the update group (0660),
  // its own folder belongs to the server's user alone (0755), and the shared folders above it
  // let that group create sockets but remove only their own (sticky, 03775). On: missing
  // folders are made with the process's defaults, and the socket's own folder must belong to
  // the server's user (a folder of somebody else is refused: its owner could swap the socket).
  bool UseDefaultSecurityAttributes() const { return fUseDefaultSecurityAttributes; }
  void SetUseDefaultSecurityAttributes(bool aValue) { fUseDefaultSecurityAttributes = aValue; }
  void SetSocketGroup(std::string aGroupName) { fSocketGroup = std::move(aGroupName); }
  // Set before Start.
  void SetAdmission(TSenderAdmission aAdmission) { fAdmission = std::move(aAdmission); }

  // Binds the socket. A socket file left by a dead process is replaced; a live one fails.
  virtual bool Start();
  // Appends every admitted waiting datagram in arrival order; true when nothing failed.
  virtual bool GetMessages(std::vector<TReceivedDatagram>& aList);
  bool GetMessages(std::vector<TBytes>& aList);
  std::string ClassName() const override { return "TMailslotServer"; }

 protected:
  enum class TReceiveResult { Nothing, Taken, Dropped, Failed };
  // Takes one waiting datagram without blocking. Safe from one thread at a time.
  TReceiveResult ReceiveOne(TReceivedDatagram& aDatagram, int& aErrorCode, const char*& aFunction);
  void LogDropped(const TSenderCredentials& aSender, const char* aReason);
  std::size_t SizeLimit() const;

  std::uint32_t fMaxMessageSize = 0;
  bool fUseDefaultSecurityAttributes = true;
  std::string fSocketGroup;
  TSenderAdmission fAdmission;

 private:
  bool PrepareFolders(const std::string& aSocketPath);
  bool ReplaceStaleSocket(const std::string& aSocketPath);

  bool fBound = false;
  std::map<std::pair<uid_t, std::string>, std::chrono::steady_clock::time_point> fLastDropLog;
};

class TMailslotServerNonBlocking : public TMailslotServer {
 public:
  TMailslotServerNonBlocking(std::string aName, std::uint32_t aMaxMessageSize);
  ~TMailslotServerNonBlocking() override;

  std::uint32_t SleepIntervall() const;
  void SetSleepIntervall(std::uint32_t aValue);

  // Binds the socket and starts the receiving thread (also when binding failed).
  bool Start() override;
  // Moves every queued datagram to the end of aList; true when there was at least one.
  bool GetMessages(std::vector<TReceivedDatagram>& aList) override;
  using TMailslotServer::GetMessages;
  std::string ClassName() const override { return "TMailslotServerNonBlocking"; }

 private:
  class TServerThread;
  std::unique_ptr<TServerThread> fThread;
  std::uint32_t fSleepIntervall = 500;
};

class TMailslotClient : public TMailslotBase {
 public:
  using TMailslotBase::TMailslotBase;

  // Set before Connect: the socket's owner and the owner of its folder (as Uid of the
  // credentials) must pass aRule, or Connect fails with EPERM and nothing is sent. The folder
  // counts because its owner could put another socket in the socket's place.
  void SetPeerOwner(TSenderAdmission aRule) { fPeerOwner = std::move(aRule); }
  bool Connect();
  bool Send(const TBytes& aBuffer);
  bool Send(const TBytes& aBuffer, std::uint32_t& aBytesSent);
  std::string ClassName() const override { return "TMailslotClient"; }

 private:
  TSenderAdmission fPeerOwner;
};

}  // namespace korvant
