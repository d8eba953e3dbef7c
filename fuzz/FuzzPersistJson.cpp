// Both JSON backends on arbitrary bytes in the file form (marker + zlib, or plain text).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonJdo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const korvant::TPersist_Json strict;
  static const korvant::TPersist_Json_Jdo tolerant;
  for (const korvant::TPersist_Json_Abstract* backend :
       {static_cast<const korvant::TPersist_Json_Abstract*>(&strict),
        static_cast<const korvant::TPersist_Json_Abstract*>(&tolerant)}) {
    std::unique_ptr<korvant::TPersistValue_Object> root;
    std::string error;
    try {
      backend->PersistObject_LoadFromBytes(bytes, nullptr, root, &error);
    } catch (const std::exception&) {
      // A refused text is the expected answer; only crashes and sanitizer reports are faults.
    }
  }
  return 0;
}
