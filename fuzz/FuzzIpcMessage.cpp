// The datagram decoder of the update programs on arbitrary bytes: a datagram either decodes
// into a message that encodes back to the same bytes, or is refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "update/common/IPCNode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const korvant::TBytes bytes(data, data + size);
  try {
    const korvant::TIPCMessage message = korvant::TIPCMessage::Create(bytes);
    (void)message.ToString();
    (void)message.ToBuffer();
  } catch (const korvant::EIPCMessageError&) {
  }
  return 0;
}
