#pragma once
// The update client and the update service talk only through datagrams: each owns one node
// that receives on its own socket (a non-blocking server polled by a thread) and sends by
// opening the peer's socket for every datagram.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "update/common/Mailslot.h"
#include "update/common/UpdateLog.h"

namespace korvant {

// Message codes: client commands 1001xxxxx to 1005xxxxx, service messages 2001xxxxx, 2002xxxxx.
inline constexpr std::int32_t MSG_Start_FileCheck = 100100000;
inline constexpr std::int32_t MSG_Start_DownloadForeground = 100100001;
inline constexpr std::int32_t MSG_Start_Install = 100100002;
inline constexpr std::int32_t MSG_Start_FileCheckAutoDownload = 100100003;
inline constexpr std::int32_t MSG_Cancel_All = 100200000;
inline constexpr std::int32_t MSG_Query_Progress = 100300000;
inline constexpr std::int32_t MSG_Query_State = 100300001;
inline constexpr std::int32_t MSG_Set_DownloadForeground = 100400000;
inline constexpr std::int32_t MSG_Set_Settings = 100400001;
inline constexpr std::int32_t MSG_Set_ProxySettings = 100400002;
inline constexpr std::int32_t MSG_Set_UpdateChannel = 100400003;
inline constexpr std::int32_t MSG_Set_FeaturesToAdd = 100400004;
inline constexpr std::int32_t MSG_Set_FeaturesToRemove = 100400005;
inline constexpr std::int32_t MSG_ExecuteSpecialAction = 100500000;
inline constexpr std::int32_t MSG_Complete_FileCheck = 200100000;
inline constexpr std::int32_t MSG_Complete_Download = 200100001;
inline constexpr std::int32_t MSG_Complete_Install = 200100002;
inline constexpr std::int32_t MSG_UpdateDownloadable = 200100003;
inline constexpr std::int32_t MSG_NoUpdateDownloadable = 200100004;
inline constexpr std::int32_t MSG_UpdateInstallable = 200100005;
inline constexpr std::int32_t MSG_ClientNeedsUpdate = 200100006;
inline constexpr std::int32_t MSG_Progress = 200100007;
inline constexpr std::int32_t MSG_State = 200100008;
inline constexpr std::int32_t MSG_Error_Busy = 200200000;
inline constexpr std::int32_t MSG_Error_FileCheck = 200200001;
inline constexpr std::int32_t MSG_Error_Download = 200200002;
inline constexpr std::int32_t MSG_Error_Install = 200200003;
inline constexpr std::int32_t MSG_Error_NoInternetConnection = 200200004;
inline constexpr std::int32_t MSG_Error_BITSUnavailabe = 200200005;
inline constexpr std::int32_t MSG_Error_BITSVersion = 200200006;
inline constexpr std::int32_t MSG_Error_ProxyAuthRequired = 200200007;
inline constexpr std::int32_t MSG_Error_MetaManifest = 200200008;
inline constexpr std::int32_t MSG_Error_NotFound = 200200009;

// One datagram: ID, sender, recipient (UTF-16LE with byte-length prefixes), type and payload,
// all integers little-endian; 20 + S + R + D bytes.
struct TIPCMessage {
  std::uint32_t ID = 0;
  std::string Sender;
  std::string Recipient;
  std::int32_t MessageType = 0;
  TBytes Data;
  // Not part of the datagram: the uid the kernel reported for the sender of a received one.
  std::optional<unsigned> SenderUid;

  // Decodes one datagram; throws EIPCMessageError for one that is malformed (a length past
  // its end, an odd name length, a size other than the fields add up to, more than
  // cMaxDatagramSize bytes). A negative length is an empty field.
  static TIPCMessage Create(const TBytes& aBytes);
  TBytes ToBuffer() const;
  std::string ToString() const;
};

class EIPCMessageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIPCNode {
 public:
  TIPCNode(std::string aName, bool aIsService);
  virtual ~TIPCNode();
  TIPCNode(const TIPCNode&) = delete;
  TIPCNode& operator=(const TIPCNode&) = delete;

  const std::string& DefaultRecipient() const { return fDefaultRecipient; }
  // Also clears the unavailable flag (the same value counts).
  void SetDefaultRecipient(std::string aValue);
  bool DefaultRecipientUnavailable() const { return fDefaultRecipientUnavailable; }
  std::int32_t LastError() const { return fLastErorr; }
  const std::string& LastErrorMessage() const { return fLastErrorMessage; }
  // Whether the node's own socket is bound and receiving.
  bool Receiving() const { return fServer->Ready(); }
  bool RaiseExceptionsOnSend() const { return fRaiseExceptionsOnSend; }
  void SetRaiseExceptionsOnSend(bool aValue) { fRaiseExceptionsOnSend = aValue; }
  bool RaiseExceptionsOnReceive() const { return fServer->RaiseExceptions(); }
  void SetRaiseExceptionsOnReceive(bool aValue) { fServer->SetRaiseExceptions(aValue); }
  const std::string& Name() const { return fServer->Name(); }

  virtual bool Send(std::int32_t aMessageType, const TBytes& aData);
  virtual bool Send(const std::string& aRecipient, std::int32_t aMessageType, const TBytes& aData);
  bool Send(std::int32_t aMessageType) { return Send(aMessageType, TBytes{}); }
  bool Send(const std::string& aRecipient, std::int32_t aMessageType) { return Send(aRecipient, aMessageType, TBytes{}); }
  // Appends every queued, well-formed message; malformed datagrams are dropped and logged.
  // True when at least one datagram was taken.
  virtual bool GetMessages(std::vector<TIPCMessage>& aList);

 protected:
  std::unique_ptr<TMailslotServerNonBlocking> fServer;
  std::int32_t fLastErorr = 0;
  std::string fLastErrorMessage;
  std::int32_t fCurrentID = 0;
  std::string fDefaultRecipient;
  bool fDefaultRecipientUnavailable = false;
  bool fRaiseExceptionsOnSend = false;
  // A client node's rule for whom it sends to and hears from (the service's user); empty for
  // the service.
  TSenderAdmission fPeerOwner;
  // The service sends to a client's socket only when that socket and its folder belong to the
  // client's user (or root): a member of the update group who made another user's folder gets
  // nothing meant for that user.
  bool fCheckClientSocketOwner = false;
  TLogRateLimit fMalformedLog;

 private:
  void CopyError(const TWinAPIConsumerPublic& aSource);
};

class TIPCNodeThreadSafe : public TIPCNode {
 public:
  using TIPCNode::TIPCNode;
  using TIPCNode::Send;
  bool Send(const std::string& aRecipient, std::int32_t aMessageType, const TBytes& aData) override;
  bool GetMessages(std::vector<TIPCMessage>& aList) override;

 private:
  std::recursive_mutex fLock;
};

class TUpdateIPCNode : public TIPCNodeThreadSafe {
 public:
  using TNotifyEvent = std::function<void(TUpdateIPCNode& aSender)>;

  TUpdateIPCNode(std::string aName, bool aIsService);

  bool SendMessages() const { return fSendMessages; }
  void SetSendMessages(bool aValue) { fSendMessages = aValue; }
  void SetOnSendError(TNotifyEvent aEvent) { fOnSendError = std::move(aEvent); }

  using TIPCNodeThreadSafe::Send;
  bool Send(std::int32_t aMessageType, const TBytes& aData) override;
  bool Send(const std::string& aRecipient, std::int32_t aMessageType, const TBytes& aData) override;

  // Typed sends: they obey SendMessages but neither consult nor set the unavailable flag.
  bool SendBool(std::int32_t aMessageType, bool aValue);
  bool SendInt(std::int32_t aMessageType, std::int32_t aValue);
  bool SendText(std::int32_t aMessageType, const std::string& aText);
  bool SendBool(const std::string& aRecipient, std::int32_t aMessageType, bool aValue);
  bool SendInt(const std::string& aRecipient, std::int32_t aMessageType, std::int32_t aValue);
  bool SendText(const std::string& aRecipient, std::int32_t aMessageType, const std::string& aText);

  // Whether a server listens under this name; sends nothing.
  static bool CheckForServer(const std::string& aServerName);

 private:
  bool fSendMessages = true;
  TNotifyEvent fOnSendError;
};

}  // namespace korvant
