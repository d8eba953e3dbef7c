// The dense matrix's stream reader on arbitrary bytes: load, then write back what loaded and
// read it again.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cad/DoubleMatrix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using korvant::doublematrix::TMatrix;
  TMatrix m(0, 0);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    m.LoadFromStream(in);
  } catch (const std::exception&) {
    return 0;
  }
  std::stringstream again;
  m.SaveToStream(again);
  TMatrix back(1, 1);
  back.LoadFromStream(again);
  if (back.ColCount() != m.ColCount() || back.RowCount() != m.RowCount()) __builtin_trap();
  return 0;
}
