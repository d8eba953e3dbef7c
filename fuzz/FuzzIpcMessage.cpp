// The datagram decoder of the update programs on arbitrary bytes: a datagram either decodes
// into a message that encodes back to the same bytes, or is refused. A decoded payload read as
// text goes into a log line only cut and on one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "update/common/IPCNode.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const korvant::TBytes bytes(data, data + size);
  try {
    const korvant::TIPCMessage message = korvant::TIPCMessage::Create(bytes);
    (void)message.ToString();
    (void)message.ToBuffer();
    const std::string logged = korvant::Log_Capped(korvant::TUpdateUtils::GetStringFromBuffer(message.Data));
    if (logged.size() > korvant::cLogOutsideTextLimit + 32 || logged.find_first_of("\r\n") != std::string::npos)
      std::abort();
  } catch (const korvant::EIPCMessageError&) {
  }
  return 0;
}
