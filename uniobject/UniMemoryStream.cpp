#include "uniobject/UniMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace korvant {

namespace {

// Spare room a growing buffer zeroes at most per slow write: within reserved capacity the fast path
// takes over again, and a caller that reads Bytes() between writes does not zero the whole rest.
constexpr std::size_t cSpareRoomStep = 16 * 1024;

}  // namespace

TUniMemoryStream& TUniMemoryStream::operator=(TUniMemoryStream&& aOther) noexcept {
  FData = std::move(aOther.FData);
  aOther.FData.clear();
  FSize = std::exchange(aOther.FSize, 0);
  FPosition = std::exchange(aOther.FPosition, 0);
  FNestingDepth = std::exchange(aOther.FNestingDepth, 0);
  FDamaged = std::exchange(aOther.FDamaged, false);
  return *this;
}

void TUniMemoryStream::GrowBuffer(std::size_t aSize) {
  if (aSize <= FData.size()) return;
  if (aSize > FData.capacity()) FData.reserve(std::max(aSize, 2 * FData.capacity()));
  FData.resize(std::min(FData.capacity(), std::max(aSize, FSize + cSpareRoomStep)));
}

void TUniMemoryStream::SetSize(std::size_t aSize) {
  if (aSize > FSize) {
    GrowBuffer(aSize);
    // Bytes beyond the size may hold what a cut stream had there: a grown stream reads zeros.
    std::memset(FData.data() + FSize, 0, aSize - FSize);
  }
  FSize = aSize;
  if (FPosition > aSize) FPosition = aSize;
}

void TUniMemoryStream::WriteSlow(const void* aData, std::size_t aCount) {
  if (aCount == 0) return;
  const std::size_t end = FPosition + aCount;
  if (end > FSize) {
    GrowBuffer(end);
    // A position beyond the end leaves a gap of zeros, as growing with SetSize does.
    if (FPosition > FSize) std::memset(FData.data() + FSize, 0, FPosition - FSize);
    FSize = end;
  }
  std::memcpy(FData.data() + FPosition, aData, aCount);
  FPosition = end;
}

void TUniMemoryStream::Reserve(std::size_t aCapacity) { FData.reserve(aCapacity); }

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
