// The stream packer's unpacking on arbitrary bytes. The first byte picks the method's
// identifier, so both methods see the fuzzer's data; whatever unpacks must be within the cap and
// pack back to the same data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "uniobject/StreamPacker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string packed(reinterpret_cast<const char*>(data + 1), size - 1);
  // Odd first bytes overwrite the identifier, so damaged blocks of either method come through.
  if (data[0] & 1u && packed.size() >= 4) {
    const std::int32_t id = data[0] & 2u ? korvant::cLzhIdentifier : korvant::cLzrw1Identifier;
    for (int i = 0; i < 4; ++i) packed[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(id) >> (8 * i));
  }
  korvant::TUniMemoryStream in(packed);
  korvant::TUniMemoryStream out;
  korvant::Tlzrw1 packer;
  packer.SetInputStream(&in);
  packer.SetOutputStream(&out);
  try {
    packer.Decompress();
  } catch (const korvant::ELzrw1Exception&) {
    return 0;
  }
  if (static_cast<std::int64_t>(out.Size()) > korvant::cMaxUnpackedSize) std::abort();
  // What unpacked packs and unpacks to itself with both methods.
  for (korvant::TCompressMode mode : {korvant::TCompressMode::Fast, korvant::TCompressMode::Good}) {
    korvant::TUniMemoryStream plain(out.AsString());
    korvant::TUniMemoryStream again;
    korvant::Tlzrw1 repacker;
    repacker.SetCompressMode(mode);
    repacker.SetInputStream(&plain);
    repacker.SetOutputStream(&again);
    repacker.Compress();
    again.SetPosition(0);
    korvant::TUniMemoryStream back;
    repacker.SetInputStream(&again);
    repacker.SetOutputStream(&back);
    repacker.Decompress();
    if (back.AsString() != out.AsString()) std::abort();
  }
  return 0;
}
