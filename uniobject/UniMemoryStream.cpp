/*
 * Keeps a byte vector with one shared position and moves numbers and raw bytes in and out of it.
 * Each typed write turns its number into an unsigned value, splits that into little-endian bytes
 * and hands them to Write, which stores them at the position and moves it on. Read checks the
 * bytes left before it copies, so a refused read changes nothing. The throw helpers build the
 * error texts from the position and the bytes left.
 */
#include "uniobject/UniMemoryStream.h"

#include <bit>
#include <cstring>

#include <fmt/format.h>

namespace korvant {

namespace {

template <class U>
void PutLittleEndian(TUniMemoryStream& aStream, U aValue) {
  std::uint8_t bytes[sizeof(U)];
  // Shifting takes the bytes from the value, not from memory, so the order does not depend on the
  // processor: the word 0x1234 gives 0x34, then 0x12.
  for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<std::uint8_t>(aValue >> (8 * i));
  aStream.Write(bytes, sizeof(U));
}

}  // namespace

void TUniMemoryStream::SetSize(std::size_t aSize) {
  FData.resize(aSize);
  if (FPosition > aSize) FPosition = aSize;
}

void TUniMemoryStream::Write(const void* aData, std::size_t aCount) {
  if (aCount == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(aData);
  // Appending is the common case: no zero fill of bytes that are overwritten at once.
  if (FPosition == FData.size()) {
    FData.insert(FData.end(), bytes, bytes + aCount);
  } else {
    // SetPosition may have put the position beyond the end; the resize then fills the gap with
    // zeros. With 4 bytes stored, position 6 and 2 bytes to write, the size becomes 8.
    if (FPosition + aCount > FData.size()) FData.resize(FPosition + aCount);
    std::memcpy(FData.data() + FPosition, bytes, aCount);
  }
  FPosition += aCount;
}

void TUniMemoryStream::Reserve(std::size_t aCapacity) { FData.reserve(aCapacity); }

void TUniMemoryStream::WriteWord(std::uint16_t aValue) { PutLittleEndian(*this, aValue); }
void TUniMemoryStream::WriteInt32(std::int32_t aValue) { PutLittleEndian(*this, static_cast<std::uint32_t>(aValue)); }
void TUniMemoryStream::WriteInt64(std::int64_t aValue) { PutLittleEndian(*this, static_cast<std::uint64_t>(aValue)); }
void TUniMemoryStream::WriteSingle(float aValue) { PutLittleEndian(*this, std::bit_cast<std::uint32_t>(aValue)); }
void TUniMemoryStream::WriteDouble(double aValue) { PutLittleEndian(*this, std::bit_cast<std::uint64_t>(aValue)); }

void TUniMemoryStream::ThrowShortRead(std::size_t aCount) const {
  throw EStreamReadError(
      fmt::format("Stream read error: {} bytes wanted at position {}, {} left", aCount, FPosition, BytesLeft()));
}

void TUniMemoryStream::Read(void* aData, std::size_t aCount) {
  if (aCount > BytesLeft()) ThrowShortRead(aCount);
  if (aCount == 0) return;
  std::memcpy(aData, FData.data() + FPosition, aCount);
  FPosition += aCount;
}

void TUniMemoryStream::ThrowItemsMissing(std::int64_t aCount, std::size_t aItemSize) const {
  if (aCount < 0)
    throw EStreamReadError(fmt::format("Stream read error: negative count {} at position {}", aCount, FPosition));
  throw EStreamReadError(fmt::format("Stream read error: {} items of {} bytes stored, {} bytes left", aCount,
                                     aItemSize, BytesLeft()));
}

}  // namespace korvant
