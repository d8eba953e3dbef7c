// The hand-over decoder of the update client on arbitrary bytes: a hand-over either decodes
// into messages whose command lines encode and decode back to the same parameters, or is
// refused whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/client/InstanceHandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<korvant::TInstanceMessage> messages;
  if (!korvant::DecodeHandOver(bytes, messages)) {
    if (!messages.empty()) std::abort();
    return 0;
  }
  for (const korvant::TInstanceMessage& m : messages) {
    if (m.Kind != korvant::cHandOverCommandLine) continue;
    std::vector<korvant::TInstanceMessage> again;
    if (!korvant::DecodeHandOver(korvant::EncodeCommandLineHandOver(m.Parameters), again) || again.size() != 1 ||
        again.front().Parameters != m.Parameters)
      std::abort();
  }
  return 0;
}
