// Compressed test data for the tests of files behind the compression marker.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace korvant {

// A zlib stream of `size` zero bytes, built in chunks so the test never holds the whole content.
inline std::string ZlibOfZeros(std::size_t size) {
  z_stream s{};
  deflateInit(&s, Z_DEFAULT_COMPRESSION);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  std::string buffer(1 << 16, '\0');
  std::size_t left = size;
  int flush = Z_NO_FLUSH;
  do {
    const std::size_t take = std::min(left, zeros.size());
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    s.avail_in = static_cast<uInt>(take);
    left -= take;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      s.next_out = reinterpret_cast<Bytef*>(buffer.data());
      s.avail_out = static_cast<uInt>(buffer.size());
      deflate(&s, flush);
      out.append(buffer.data(), buffer.size() - s.avail_out);
    } while (s.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&s);
  return out;
}

}  // namespace korvant
