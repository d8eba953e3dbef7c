// The formatted-text parser on arbitrary UTF-16 code units (pairs of bytes, little-endian): runs,
// groups, codes and their parameters, then the decoded runs' character ranges.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/entities/text/GLQJXText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvant;
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  TGLTextLines lines(nullptr);
  TGLTextACTextParser(nullptr).Parse(std::u16string_view(text), 5.0, &lines);
  for (int l = 0; l < lines.Count(); ++l)
    for (int r = 0; r < lines.GetItem(l)->Count(); ++r) (void)lines.GetItem(l)->GetItem(r)->CharRange();
  return 0;
}
