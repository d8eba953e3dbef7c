// The update-script reader on arbitrary text.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "update/common/UpdateCollections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  korvant::TMainStructCollection script;
  try {
    // A std::exception counts as a refused script and ends this input normally; what a successful
    // read produced is not compared with anything.
    script.LoadFromStream(&in);
  } catch (const std::exception&) {
  }
  return 0;
}
