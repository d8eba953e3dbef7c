/*
 * Turns messages into datagrams and back, and exchanges them between the service and its clients
 * over mailslots. A node owns one non-blocking server for receiving and opens a new client
 * connection for each message it sends. The constructor fixes whom the node accepts, which differs
 * between service and client. TIPCNodeThreadSafe puts a lock around sending and receiving, and
 * TUpdateIPCNode adds a send switch, an error callback and helpers for simple payloads. Received
 * bytes are decoded by TDatagramReader, which throws on malformed input; GetMessages catches that
 * and drops the datagram.
 */
#include "update/common/IPCNode.h"

#include "core/FormatText.h"
#include "core/TextUtils.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"

namespace korvant {

namespace {

// Lowest byte first, whatever the host's byte order: 258 is written as 02 01 00 00.
void PutIpcInt32(TBytes& aBuffer, std::uint32_t aValue) {
  for (int i = 0; i < 4; ++i) aBuffer.push_back(static_cast<std::uint8_t>(aValue >> (8 * i)));
}

// UTF-16 with the low byte first and no terminator, so "A" becomes 41 00. The reader depends on a
// length sent separately.
void PutIpcText(TBytes& aBuffer, const std::string& aText) {
  for (char16_t unit : Utf8ToUtf16(aText)) {
    aBuffer.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    aBuffer.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}

TBytes IpcTextBytes(const std::string& aText) {
  TBytes bytes;
  PutIpcText(bytes, aText);
  return bytes;
}

// Reads the fields of a datagram front to back and never past its end.
class TDatagramReader {
 public:
  // Only a reference is kept, so the bytes must outlive the reader.
  explicit TDatagramReader(const TBytes& aBytes) : fBytes(aBytes) {}

  std::uint32_t Int32() {
    Need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(fBytes[fPos + i]) << (8 * i);
    fPos += 4;
    return value;
  }
  // A length field: negative means an empty field with no bytes behind it.
  std::size_t Length() {
    // The field is signed on the wire: FF FF FF FF is -1 and counts as empty, not as a length of
    // four billion.
    const auto value = static_cast<std::int32_t>(Int32());
    if (value <= 0) return 0;
    Need(static_cast<std::size_t>(value));
    return static_cast<std::size_t>(value);
  }
  std::string Text() {
    const std::size_t length = Length();
    // The length counts bytes and each UTF-16 unit takes two, so an odd length cannot be a text.
    if (length % 2 != 0) throw EIPCMessageError("odd name length");
    std::u16string units;
    for (std::size_t i = 0; i < length; i += 2)
      units.push_back(static_cast<char16_t>(fBytes[fPos + i] | (fBytes[fPos + i + 1] << 8)));
    fPos += length;
    return Utf16ToUtf8(units);
  }
  TBytes Bytes() {
    const std::size_t length = Length();
    TBytes result(fBytes.begin() + static_cast<std::ptrdiff_t>(fPos),
                  fBytes.begin() + static_cast<std::ptrdiff_t>(fPos + length));
    fPos += length;
    return result;
  }
  bool AtEnd() const { return fPos == fBytes.size(); }

 private:
  void Need(std::size_t aCount) const {
    // fPos never exceeds the size, so the subtraction cannot wrap, whereas adding a huge count to
    // fPos could.
    if (aCount > fBytes.size() - fPos) throw EIPCMessageError("length past the end of the datagram");
  }

  const TBytes& fBytes;
  std::size_t fPos = 0;
};

}  // namespace

TIPCMessage TIPCMessage::Create(const TBytes& aBytes) {
  if (aBytes.size() > cMaxDatagramSize) throw EIPCMessageError("datagram too large");
  TDatagramReader reader(aBytes);
  TIPCMessage message;
  // The fields carry no tags, so they must be read in exactly the order in which ToBuffer writes
  // them.
  message.ID = reader.Int32();
  message.Sender = reader.Text();
  message.Recipient = reader.Text();
  message.MessageType = static_cast<std::int32_t>(reader.Int32());
  message.Data = reader.Bytes();
  // Leftover bytes mean the lengths do not describe this datagram, so all of it is rejected.
  if (!reader.AtEnd()) throw EIPCMessageError("bytes after the payload");
  return message;
}

TBytes TIPCMessage::ToBuffer() const {
  const TBytes sender = IpcTextBytes(Sender);
  const TBytes recipient = IpcTextBytes(Recipient);
  TBytes buffer;
  // 20 is five fields of four bytes: the ID, the message type and the three lengths.
  buffer.reserve(20 + sender.size() + recipient.size() + Data.size());
  PutIpcInt32(buffer, ID);
  // Lengths are in bytes, not characters: the sender "AB" is announced as 4.
  PutIpcInt32(buffer, static_cast<std::uint32_t>(sender.size()));
  buffer.insert(buffer.end(), sender.begin(), sender.end());
  PutIpcInt32(buffer, static_cast<std::uint32_t>(recipient.size()));
  buffer.insert(buffer.end(), recipient.begin(), recipient.end());
  PutIpcInt32(buffer, static_cast<std::uint32_t>(MessageType));
  PutIpcInt32(buffer, static_cast<std::uint32_t>(Data.size()));
  buffer.insert(buffer.end(), Data.begin(), Data.end());
  return buffer;
}

std::string TIPCMessage::ToString() const {
  return Format("ID = %d, Sender = %s, Recipient = %s, Type = %d, %d Bytes Data",
                {static_cast<long long>(ID), Sender, Recipient, MessageType, static_cast<long long>(Data.size())});
}

// ---------------------------------------------------------------------------------------------

TIPCNode::TIPCNode(std::string aName, bool aIsService)
    : fServer(std::make_unique<TMailslotServerNonBlocking>(std::move(aName), 0)) {
  // With exceptions off, a failed Start is recorded by CopyError and the node is still
  // constructed. The settings that follow are all made before Start opens the server.
  fServer->SetRaiseExceptions(false);
  fServer->SetUseDefaultSecurityAttributes(!aIsService);
  if (aIsService) {
    const std::string group = ProductUpdateConfig().UpdateGroup();
    fServer->SetSocketGroup(group);
    fServer->SetAdmission(ServiceAdmission(group));
    fCheckClientSocketOwner = true;
  } else {
    // The client talks only to the service's user: replies from anybody else are dropped, and
    // a socket at the service's name owned by anybody else gets nothing.
    fPeerOwner = ServiceUserAdmission(UpdateConfig().Dir_Update());
    fServer->SetAdmission(fPeerOwner);
  }
  fServer->SetSleepIntervall(25);
  if (!fServer->Start()) CopyError(*fServer);
}

TIPCNode::~TIPCNode() = default;

void TIPCNode::CopyError(const TWinAPIConsumerPublic& aSource) {
  fLastErorr = aSource.LastError();
  fLastErrorMessage = aSource.LastErrorMessage();
}

void TIPCNode::SetDefaultRecipient(std::string aValue) {
  // A new recipient gets a fresh chance, even if sending to the previous one failed.
  fDefaultRecipient = std::move(aValue);
  fDefaultRecipientUnavailable = false;
}

bool TIPCNode::Send(const std::string& aRecipient, std::int32_t aMessageType, const TBytes& aData) {
  TMailslotClient client(aRecipient);
  client.SetRaiseExceptions(fRaiseExceptionsOnSend);
  if (fPeerOwner) client.SetPeerOwner(fPeerOwner);
  // When the configuration knows the user of this recipient, only a socket owned by that user or
  // by root (0) is accepted. Without a known user no owner check is added here.
  if (fCheckClientSocketOwner)
    if (const std::optional<unsigned> uid = UpdateConfig().Mailslot_ClientUid(aRecipient))
      client.SetPeerOwner([uid](const TSenderCredentials& aOwner) { return aOwner.Uid == 0 || aOwner.Uid == *uid; });
  if (!client.Connect()) {
    CopyError(client);
    return false;
  }
  TIPCMessage message;
  // Counted up only after a successful connect, so a failed connect uses up no ID.
  message.ID = static_cast<std::uint32_t>(++fCurrentID);
  message.Sender = fServer->Name();
  message.Recipient = aRecipient;
  message.MessageType = aMessageType;
  message.Data = aData;
  const bool sent = client.Send(message.ToBuffer());
  if (!sent) CopyError(client);
  return sent;
}

bool TIPCNode::Send(std::int32_t aMessageType, const TBytes& aData) {
  // After one failure later calls return at once without connecting, until SetDefaultRecipient
  // clears the flag.
  if (fDefaultRecipientUnavailable) return false;
  const bool sent = Send(fDefaultRecipient, aMessageType, aData);
  if (!sent) fDefaultRecipientUnavailable = true;
  return sent;
}

bool TIPCNode::GetMessages(std::vector<TIPCMessage>& aList) {
  std::vector<TReceivedDatagram> received;
  if (!fServer->GetMessages(received)) {
    CopyError(*fServer);
    return false;
  }
  for (const TReceivedDatagram& item : received) {
    const TBytes& datagram = item.Bytes;
    try {
      // Create throws before anything is appended, so a malformed datagram leaves the list
      // unchanged and the loop goes on with the next one.
      aList.push_back(TIPCMessage::Create(datagram));
      // The user ID comes from the received sender credentials, not from the Sender text, which
      // the other side can fill in freely.
      aList.back().SenderUid = static_cast<unsigned>(item.Sender.Uid);
    } catch (const EIPCMessageError& e) {
      std::size_t heldBack = 0;
      // Limits the log lines, so a flood of bad datagrams does not fill the log; heldBack tells
      // how many went unlogged.
      if (fMalformedLog.Allow(heldBack))
        Log_Write(Format("Malformed datagram of %d bytes on %s dropped: %s (%d more since the last such line)",
                         {static_cast<long long>(datagram.size()), fServer->Name(), std::string(e.what()),
                          static_cast<long long>(heldBack)}));
    }
  }
  // True means that reading worked, even if nothing had arrived or every datagram was dropped.
  return true;
}

// ---------------------------------------------------------------------------------------------

bool TIPCNodeThreadSafe::Send(const std::string& aRecipient, std::int32_t aMessageType, const TBytes& aData) {
  std::lock_guard lock(fLock);
  // The base method is named explicitly; an unqualified call would enter this method again without
  // end.
  return TIPCNode::Send(aRecipient, aMessageType, aData);
}

bool TIPCNodeThreadSafe::GetMessages(std::vector<TIPCMessage>& aList) {
  std::lock_guard lock(fLock);
  return TIPCNode::GetMessages(aList);
}

// ---------------------------------------------------------------------------------------------

TUpdateIPCNode::TUpdateIPCNode(std::string aName, bool aIsService) : TIPCNodeThreadSafe(std::move(aName), aIsService) {}

bool TUpdateIPCNode::Send(const std::string& aRecipient, std::int32_t aMessageType, const TBytes& aData) {
  // Returns false with sending switched off, without recording an error, so callers cannot tell
  // this from a failure by the result alone.
  if (!fSendMessages) return false;
  return TIPCNodeThreadSafe::Send(aRecipient, aMessageType, aData);
}

bool TUpdateIPCNode::Send(std::int32_t aMessageType, const TBytes& aData) {
  const bool sent = TIPCNodeThreadSafe::Send(aMessageType, aData);
  // The flag stays set after a failure, so the callback runs again on each further call until a
  // new default recipient is set.
  if (fDefaultRecipientUnavailable && fOnSendError) fOnSendError(*this);
  return sent;
}

bool TUpdateIPCNode::SendBool(const std::string& aRecipient, std::int32_t aMessageType, bool aValue) {
  return Send(aRecipient, aMessageType, TBytes{static_cast<std::uint8_t>(aValue ? 1 : 0)});
}

bool TUpdateIPCNode::SendInt(const std::string& aRecipient, std::int32_t aMessageType, std::int32_t aValue) {
  TBytes data;
  // Same byte order as the header fields, so -1 travels as FF FF FF FF.
  PutIpcInt32(data, static_cast<std::uint32_t>(aValue));
  return Send(aRecipient, aMessageType, data);
}

bool TUpdateIPCNode::SendText(const std::string& aRecipient, std::int32_t aMessageType, const std::string& aText) {
  // The text has no length of its own; the message's data length marks its end.
  return Send(aRecipient, aMessageType, IpcTextBytes(aText));
}

bool TUpdateIPCNode::SendBool(std::int32_t aMessageType, bool aValue) {
  return SendBool(fDefaultRecipient, aMessageType, aValue);
}

bool TUpdateIPCNode::SendInt(std::int32_t aMessageType, std::int32_t aValue) {
  return SendInt(fDefaultRecipient, aMessageType, aValue);
}

bool TUpdateIPCNode::SendText(std::int32_t aMessageType, const std::string& aText) {
  return SendText(fDefaultRecipient, aMessageType, aText);
}

bool TUpdateIPCNode::CheckForServer(const std::string& aServerName) {
  TMailslotClient client(aServerName);
  client.SetRaiseExceptions(false);
  // Only tests whether a connection can be made; no message is sent, and the client is closed on
  // return.
  return client.Connect();
}

}  // namespace korvant
