#pragma once
// The framework's in-memory byte stream: little-endian numbers at a position, growing on write.
// A read past the end throws EStreamReadError and leaves the position where it was, so a loader
// never sees a half-read number.
//
// Saving writes a list as hundreds of thousands of numbers of one to eight bytes, so an append
// must cost no more than a copy: the buffer keeps zeroed spare room beyond the stream's size, and
// an append that fits is an inline copy into it (Write); everything else takes WriteSlow.

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvant {

class EStreamReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The little-endian number at aBytes.
template <class U>
U LittleEndianAt(const std::uint8_t* aBytes) {
  U value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, aBytes, sizeof(U));
  } else {
    for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(aBytes[i]) << (8 * i));
  }
  return value;
}

// Stores aValue little-endian at aBytes.
template <class U>
void StoreLittleEndianAt(std::uint8_t* aBytes, U aValue) {
  for (std::size_t i = 0; i < sizeof(U); ++i) aBytes[i] = static_cast<std::uint8_t>(aValue >> (8 * i));
}

class TUniMemoryStream {
 public:
  TUniMemoryStream() = default;
  explicit TUniMemoryStream(std::string_view aBytes) : FData(aBytes.begin(), aBytes.end()), FSize(aBytes.size()) {}
  TUniMemoryStream(const TUniMemoryStream&) = default;
  TUniMemoryStream& operator=(const TUniMemoryStream&) = default;
  // A stream moved from is empty, as its buffer is.
  TUniMemoryStream(TUniMemoryStream&& aOther) noexcept { *this = std::move(aOther); }
  TUniMemoryStream& operator=(TUniMemoryStream&& aOther) noexcept;

  std::size_t Size() const { return FSize; }
  // Grows with zeros or cuts; the position stays unless it lies beyond the new end.
  void SetSize(std::size_t aSize);
  // Room for aCapacity bytes, so that writing up to it does not reallocate.
  void Reserve(std::size_t aCapacity);
  std::size_t Position() const { return FPosition; }
  void SetPosition(std::size_t aPosition) { FPosition = aPosition; }
  std::size_t BytesLeft() const { return FPosition < FSize ? FSize - FPosition : 0; }
  // The stream's bytes, exactly Size() of them; the spare room is given up for that. The
  // reference holds until the next write.
  const std::vector<std::uint8_t>& Bytes() const {
    if (FData.size() != FSize) FData.resize(FSize);
    return FData;
  }
  std::string AsString() const { return std::string(FData.begin(), FData.begin() + static_cast<std::ptrdiff_t>(FSize)); }

  void Write(const void* aData, std::size_t aCount) {
    if (FPosition == FSize && aCount != 0 && aCount <= FData.size() - FSize) {
      std::memcpy(FData.data() + FSize, aData, aCount);
      FSize += aCount;
      FPosition = FSize;
      return;
    }
    WriteSlow(aData, aCount);
  }
  void WriteByte(std::uint8_t aValue) { Write(&aValue, 1); }
  void WriteWord(std::uint16_t aValue) { WriteLittleEndian(aValue); }
  void WriteInt32(std::int32_t aValue) { WriteLittleEndian(static_cast<std::uint32_t>(aValue)); }
  void WriteInt64(std::int64_t aValue) { WriteLittleEndian(static_cast<std::uint64_t>(aValue)); }
  void WriteSingle(float aValue) { WriteLittleEndian(std::bit_cast<std::uint32_t>(aValue)); }
  void WriteDouble(double aValue) { WriteLittleEndian(std::bit_cast<std::uint64_t>(aValue)); }

  void Read(void* aData, std::size_t aCount);
  // The next aCount bytes in place, the position moved past them; throws like Read. The pointer
  // holds until the next write.
  const std::uint8_t* ReadSpan(std::size_t aCount) {
    if (aCount > BytesLeft()) ThrowShortRead(aCount);
    const std::uint8_t* bytes = FData.data() + FPosition;
    FPosition += aCount;
    return bytes;
  }
  // Inline: loaders read many small numbers, and a call per number costs more than the read.
  std::uint8_t ReadByte() { return ReadLittleEndian<std::uint8_t>(); }
  std::uint16_t ReadWord() { return ReadLittleEndian<std::uint16_t>(); }
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>()); }
  std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittleEndian<std::uint64_t>()); }
  float ReadSingle() { return std::bit_cast<float>(ReadLittleEndian<std::uint32_t>()); }
  double ReadDouble() { return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>()); }

  // Throws EStreamReadError unless aCount items of aItemSize bytes are left; a negative count is
  // refused too. Loaders call it before they reserve room for a stored count.
  void RequireItems(std::int64_t aCount, std::size_t aItemSize) const {
    if (aCount < 0 || (aItemSize != 0 && static_cast<std::uint64_t>(aCount) > BytesLeft() / aItemSize))
      ThrowItemsMissing(aCount, aItemSize);
  }

  // Nested sections a loader is inside (child lists, and every section that holds further
  // sections); TUniNestingGuard keeps the count and refuses what nests too deep.
  int NestingDepth() const { return FNestingDepth; }
  // Set by a loader that reported damage and went on (message mode), so the operation that
  // started the load does not answer success.
  bool Damaged() const { return FDamaged; }
  void SetDamaged(bool aValue) { FDamaged = aValue; }

 private:
  friend class TUniNestingGuard;
  template <class U>
  void WriteLittleEndian(U aValue) {
    std::uint8_t bytes[sizeof(U)];
    StoreLittleEndianAt(bytes, aValue);
    Write(bytes, sizeof(U));
  }
  // Writes that do not fit the spare room, land inside the stream or beyond its end.
  void WriteSlow(const void* aData, std::size_t aCount);
  // Buffer for at least aSize bytes; the bytes it adds are zeros.
  void GrowBuffer(std::size_t aSize);
  template <class U>
  U ReadLittleEndian() {
    if (sizeof(U) > BytesLeft()) ThrowShortRead(sizeof(U));
    const U value = LittleEndianAt<U>(FData.data() + FPosition);
    FPosition += sizeof(U);
    return value;
  }
  [[noreturn]] void ThrowShortRead(std::size_t aCount) const;
  [[noreturn]] void ThrowItemsMissing(std::int64_t aCount, std::size_t aItemSize) const;

  // The stream's Size() bytes, then spare room; Bytes() cuts the spare room off, hence mutable.
  mutable std::vector<std::uint8_t> FData;
  std::size_t FSize = 0;
  std::size_t FPosition = 0;
  int FNestingDepth = 0;
  bool FDamaged = false;
};

// Numbers one after another from bytes a loader took at once with ReadSpan: a record of fixed size
// costs one bounds check instead of one per number.
class TUniSpanReader {
 public:
  explicit TUniSpanReader(const std::uint8_t* aBytes) : FNext(aBytes) {}
  std::uint8_t Byte() { return Next<std::uint8_t>(); }
  std::uint16_t Word() { return Next<std::uint16_t>(); }
  std::int32_t Int32() { return static_cast<std::int32_t>(Next<std::uint32_t>()); }
  double Double() { return std::bit_cast<double>(Next<std::uint64_t>()); }

 private:
  template <class U>
  U Next() {
    const U value = LittleEndianAt<U>(FNext);
    FNext += sizeof(U);
    return value;
  }
  const std::uint8_t* FNext;
};

// Numbers one after another into a record of fixed size that a saver then writes at once: one
// append per record instead of one per number. The caller's buffer must hold the record.
class TUniSpanWriter {
 public:
  explicit TUniSpanWriter(std::uint8_t* aBytes) : FNext(aBytes) {}
  void Byte(std::uint8_t aValue) { Put(aValue); }
  void Word(std::uint16_t aValue) { Put(aValue); }
  void Int32(std::int32_t aValue) { Put(static_cast<std::uint32_t>(aValue)); }
  void Double(double aValue) { Put(std::bit_cast<std::uint64_t>(aValue)); }

 private:
  template <class U>
  void Put(U aValue) {
    StoreLittleEndianAt(FNext, aValue);
    FNext += sizeof(U);
  }
  std::uint8_t* FNext;
};

// Sections nested deeper than this are damage: a hostile image must not exhaust the stack.
inline constexpr int cMaxSectionNesting = 256;

// Too deep a nesting. Sections inside another section pass it on unreported, so the outermost
// section loader reports it once, with this text, and no loader reads on out of step.
class EUniNestingError : public EStreamReadError {
 public:
  EUniNestingError() : EStreamReadError("Die Abschnitte sind zu tief verschachtelt.") {}
};

// Counts one nested section for its lifetime; throws EUniNestingError beyond cMaxSectionNesting.
// Child lists, property sections, table columns and rows and the lists of multi-lists all count
// on the one counter of the stream.
class TUniNestingGuard {
 public:
  explicit TUniNestingGuard(TUniMemoryStream& aStream) : FStream(aStream) {
    if (FStream.FNestingDepth >= cMaxSectionNesting) throw EUniNestingError();
    ++FStream.FNestingDepth;
  }
  ~TUniNestingGuard() { --FStream.FNestingDepth; }
  TUniNestingGuard(const TUniNestingGuard&) = delete;
  TUniNestingGuard& operator=(const TUniNestingGuard&) = delete;

 private:
  TUniMemoryStream& FStream;
};

}  // namespace korvant
