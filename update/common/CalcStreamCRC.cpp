/*
 * Computes the checksum with lookup tables, over memory, streams or whole files. Update is the one
 * place where bytes enter the running value FCRC. Calculate and CalculateFromBeginning note the
 * position to return to in FOldPos and let DoCalculate feed the stream in blocks, and GetFileCrc
 * does this with a stream of its own. FCRC carries on from call to call until it is reset.
 */
#include "update/common/CalcStreamCRC.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "update/common/UpdateLog.h"

namespace korvant {

TCalcStreamCRC::TCalcStreamCRC() { SetCRCPoly(cCRCPoly); }

// Leaves FCRC as it is, so a sum already begun needs a Reset.
void TCalcStreamCRC::SetCRCPoly(std::uint32_t aPoly) {
  FCRCPOLY = aPoly;
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Works from the low bit up. Entry 128 shifts seven times down to 1, and the eighth step gives
    // the polynomial itself.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ aPoly : c >> 1;
    FCRCTable[0][i] = c;
  }
  // Tables for eight bytes per step: the same checksum, read eight times faster.
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int t = 1; t < 8; ++t)
      FCRCTable[t][i] = FCRCTable[0][FCRCTable[t - 1][i] & 0xFF] ^ (FCRCTable[t - 1][i] >> 8);
}

void TCalcStreamCRC::SetBinStream(std::istream* aStream) {
  if (aStream != FBinStream) Reset();
  FBinStream = aStream;
}

void TCalcStreamCRC::Update(const void* aData, std::size_t aSize) {
  const auto* p = static_cast<const unsigned char*>(aData);
  std::uint32_t crc = FCRC;
  const auto& t = FCRCTable;
  while (aSize >= 8) {
    // Assembled byte by byte, so the result does not depend on the machine's byte order or
    // alignment. p[0] has seven bytes after it in the step and therefore uses table 7.
    const std::uint32_t lo = crc ^ (p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    aSize -= 8;
  }
  while (aSize-- > 0) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  FCRC = crc;
}

std::uint32_t TCalcStreamCRC::Of(std::string_view aBytes) {
  TCalcStreamCRC engine;
  engine.Update(aBytes.data(), aBytes.size());
  return engine.CRC();
}

bool TCalcStreamCRC::Calculate() {
  if (FBinStream == nullptr) return false;
  FOldPos = FBinStream->tellg();
  return DoCalculate();
}

bool TCalcStreamCRC::CalculateFromBeginning() {
  if (FBinStream == nullptr) return false;
  FOldPos = FBinStream->tellg();
  FBinStream->seekg(0);
  return DoCalculate();
}

bool TCalcStreamCRC::DoCalculate() {
  constexpr std::streamoff cBlock = 65536;
  try {
    std::istream& s = *FBinStream;
    if (OnProgress) OnProgress(*this, 0);
    std::streamoff position = s.tellg();
    s.seekg(0, std::ios::end);
    const std::streamoff size = s.tellg();
    s.seekg(position);
    if (position < 0 || size < 0) throw std::runtime_error("stream position unknown");
    const auto buffer = std::make_unique<char[]>(cBlock);
    for (;;) {
      // From 0, 150000 bytes make blocks of 65536, 65536 and 18928. A length that is an exact
      // multiple ends with a block of 0.
      const std::streamoff block = std::min(cBlock, size - position);
      s.read(buffer.get(), block);
      if (s.gcount() != block) throw std::runtime_error("stream read error");
      Update(buffer.get(), static_cast<std::size_t>(block));
      position += block;
      if (OnProgress) {
        const std::streamoff span = size - FOldPos;
        OnProgress(*this, span < 1 ? 100 : static_cast<int>(std::lround((position - FOldPos) * 100.0 / span)));
      }
      if (block < cBlock) break;
    }
    s.clear();
    s.seekg(FOldPos);
    return true;
  } catch (const std::exception& e) {
    Log_Error("TCalcStreamCRC.DoCalculate: Error " + ExceptionText(e));
    return false;
  }
}

bool TCalcStreamCRC::GetFileCrc(const std::string& aFileName, std::uint32_t& aCrc) {
  aCrc = cCRCStart;
  std::ifstream file(aFileName, std::ios::binary);
  if (!file) return false;
  std::vector<char> buffer(32 * 1024);
  file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  SetBinStream(&file);
  // SetBinStream compares addresses only, so the start value is set here in any case.
  Reset();
  const bool ok = CalculateFromBeginning();
  if (ok) aCrc = FCRC;
  // Drops the pointer before the local stream ends. This also resets FCRC, so aCrc has to be
  // copied first.
  SetBinStream(nullptr);
  return ok;
}

}  // namespace korvant
