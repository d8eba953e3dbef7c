// The stream form of a text description on arbitrary bytes: a stream read without error writes
// back to bytes that read the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cad/entities/text/GLQJXText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvant;
  TGLTextDescription d;
  std::size_t pos = 0;
  try {
    d.ReadData(data, size, pos);
  } catch (const EGLTextStreamError&) {
    return 0;
  }
  std::vector<std::uint8_t> again;
  d.WriteData(again);
  TGLTextDescription e;
  std::size_t p = 0;
  e.ReadData(again.data(), again.size(), p);
  if (e.Fontname() != d.Fontname() || e.TextHeight() != d.TextHeight() || !(e.TextStyle() == d.TextStyle()))
    std::abort();
  return 0;
}
