#include "uniobject/UniMemoryStream.h"

#include <bit>
#include <cstring>

#include <fmt/format.h>

namespace korvant {

namespace {

template <class U>
void PutLittleEndian(TUniMemoryStream& aStream, U aValue) {
  std::uint8_t bytes[sizeof(U)];
  for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<std::uint8_t>(aValue >> (8 * i));
  aStream.Write(bytes, sizeof(U));
}

template <class U>
U GetLittleEndian(TUniMemoryStream& aStream) {
  std::uint8_t bytes[sizeof(U)];
  aStream.Read(bytes, sizeof(U));
  U value = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  return value;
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

void TUniMemoryStream::Read(void* aData, std::size_t aCount) {
  if (aCount > BytesLeft())
    throw EStreamReadError(fmt::format("Stream read error: {} bytes wanted at position {}, {} left", aCount,
                                       FPosition, BytesLeft()));
  if (aCount == 0) return;
  std::memcpy(aData, FData.data() + FPosition, aCount);
  FPosition += aCount;
}

std::uint8_t TUniMemoryStream::ReadByte() { return GetLittleEndian<std::uint8_t>(*this); }
std::uint16_t TUniMemoryStream::ReadWord() { return GetLittleEndian<std::uint16_t>(*this); }
std::int32_t TUniMemoryStream::ReadInt32() { return static_cast<std::int32_t>(GetLittleEndian<std::uint32_t>(*this)); }
std::int64_t TUniMemoryStream::ReadInt64() { return static_cast<std::int64_t>(GetLittleEndian<std::uint64_t>(*this)); }
float TUniMemoryStream::ReadSingle() { return std::bit_cast<float>(GetLittleEndian<std::uint32_t>(*this)); }
double TUniMemoryStream::ReadDouble() { return std::bit_cast<double>(GetLittleEndian<std::uint64_t>(*this)); }

void TUniMemoryStream::RequireItems(std::int64_t aCount, std::size_t aItemSize) const {
  if (aCount < 0)
    throw EStreamReadError(fmt::format("Stream read error: negative count {} at position {}", aCount, FPosition));
  if (aItemSize != 0 && static_cast<std::uint64_t>(aCount) > BytesLeft() / aItemSize)
    throw EStreamReadError(fmt::format("Stream read error: {} items of {} bytes stored, {} bytes left", aCount,
                                       aItemSize, BytesLeft()));
}

}  // namespace korvant
