#pragma once
// The update system's own 32-bit table checksum over a stream. Its polynomial 0x7DB88320 and
// start value 0x7FFFFFFF (no final inversion) are fixed by the files on the update feed; they
// are not those of the common CRC-32, so every checksum lies between 0 and 0x7FFFFFFF.

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace korvant {

inline constexpr std::uint32_t cCRCPoly = 0x7DB88320;
inline constexpr std::uint32_t cCRCStart = 0x7FFFFFFF;

class TCalcStreamCRC {
 public:
  using TProgressEvent = std::function<void(TCalcStreamCRC& aSender, int aPercentage)>;

  TCalcStreamCRC();

  std::uint32_t CRCPoly() const { return FCRCPOLY; }
  // Rebuilds the table.
  void SetCRCPoly(std::uint32_t aPoly);
  std::uint32_t CRC() const { return FCRC; }
  void SetCRC(std::uint32_t aCRC) { FCRC = aCRC; }
  std::istream* BinStream() const { return FBinStream; }
  // A different stream resets the checksum; the stream is not owned.
  void SetBinStream(std::istream* aStream);
  TProgressEvent OnProgress;

  void Reset() { FCRC = cCRCStart; }
  // Continues the running checksum from the stream's position to its end, then returns to that
  // position. False when no stream is set or reading fails (logged).
  bool Calculate();
  // The same from the stream's start.
  bool CalculateFromBeginning();
  // The checksum of a whole file; aCrc is 0x7FFFFFFF and the result false when the file
  // cannot be read.
  bool GetFileCrc(const std::string& aFileName, std::uint32_t& aCrc);

  // Feeds bytes to the running checksum.
  void Update(const void* aData, std::size_t aSize);
  // The checksum of a byte string from the start value.
  static std::uint32_t Of(std::string_view aBytes);

 private:
  bool DoCalculate();

  std::array<std::array<std::uint32_t, 256>, 8> FCRCTable{};
  std::uint32_t FCRCPOLY = cCRCPoly;
  std::uint32_t FCRC = cCRCStart;
  std::istream* FBinStream = nullptr;
  std::streamoff FOldPos = 0;
};

}  // namespace korvant
