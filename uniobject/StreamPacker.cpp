/*
 * Writes an eight-byte head, the method identifier and then the unpacked length, puts the packed
 * data behind it, and reads the same layout back. Compress() settles the method first, asking
 * Advise() in Auto mode, and hands over to the fast or the good routine; Decompress() chooses by
 * the identifier it finds. Output passes through WriteChecked(), whose running total FOutSize
 * becomes the result and, when unpacking, is held against the announced length. Both stream
 * pointers must be set before either call.
 */
#include "uniobject/StreamPacker.h"

#include <new>
#include <string>
#include <vector>

#include "uniobject/LzhCodec.h"
#include "uniobject/LzrwBlock.h"

namespace korvant {

namespace {

constexpr const char* cSuffixFast = " (LZRW1/KH)";
constexpr const char* cSuffixGood = " (LZH)";
// From three blocks up, the samples at one third and two thirds of the input fall into different
// blocks and are both full.
constexpr std::size_t cAdviseMinSize = 3 * cLzrwBlockSize;

[[noreturn]] void Fail(const std::string& aText) { throw ELzrw1Exception(aText); }

// Running short is no error here: the result is simply smaller than asked, and CompressFast()
// takes that as the end of the input.
std::vector<std::uint8_t> ReadUpTo(TUniMemoryStream& aStream, std::size_t aCount) {
  std::vector<std::uint8_t> bytes(std::min(aCount, aStream.BytesLeft()));
  if (!bytes.empty()) aStream.Read(bytes.data(), bytes.size());
  return bytes;
}

std::int32_t ReadInt32Checked(TUniMemoryStream& aStream, const std::string& aText) {
  if (aStream.BytesLeft() < 4) Fail(aText);
  return aStream.ReadInt32();
}

}  // namespace

void Tlzrw1::RequireStreams() const {
  if (!FInputStream) Fail(cPackerNoInput);
  if (!FOutputStream) Fail(cPackerNoOutput);
}

// Turns a failed allocation in the output stream into the packer's own exception. FOutSize grows
// after the write, so it counts delivered bytes.
void Tlzrw1::WriteChecked(const void* aData, std::size_t aCount) {
  try {
    FOutputStream->Write(aData, aCount);
  } catch (const std::bad_alloc&) {
    Fail(cPackerWriteFailed);
  }
  FOutSize += static_cast<std::int64_t>(aCount);
}

int Tlzrw1::Compress() {
  RequireStreams();
  const TCompressMode mode = FCompressMode == TCompressMode::Auto ? Advise() : FCompressMode;
  const std::int32_t identifier = mode == TCompressMode::Fast ? cLzrw1Identifier : cLzhIdentifier;
  if (FInputStream->Size() > static_cast<std::size_t>(cMaxUnpackedSize)) Fail(cPackerSizeFailed);
  const auto size = static_cast<std::int32_t>(FInputStream->Size());
  FOutSize = 0;
  std::uint8_t head[8];
  // Both head fields go out low byte first, whatever the machine's byte order: 0x4C5A5257 becomes
  // 57 52 5A 4C.
  for (int i = 0; i < 4; ++i) head[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(identifier) >> (8 * i));
  for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(size) >> (8 * i));
  WriteChecked(head, sizeof head);
  if (mode == TCompressMode::Fast) CompressFast();
  else CompressGood();
  // Cuts off whatever an earlier, longer content left behind the new end.
  FOutputStream->SetSize(FOutputStream->Position());
  return static_cast<int>(FOutSize);
}

void Tlzrw1::CompressFast() {
  for (;;) {
    const std::vector<std::uint8_t> block = ReadUpTo(*FInputStream, cLzrwBlockSize);
    const std::vector<std::uint8_t> packed = LzrwCompressBlock(block);
    const std::uint8_t length[2] = {static_cast<std::uint8_t>(packed.size() & 0xFF),
                                    static_cast<std::uint8_t>(packed.size() >> 8)};
    WriteChecked(length, 2);
    WriteChecked(packed.data(), packed.size());
    // A block below full size marks the end. Input that is an exact multiple of the block size
    // therefore gets one more, empty block, which the loop in DecompressFast() needs in order to
    // stop.
    if (block.size() != cLzrwBlockSize) return;
  }
}

void Tlzrw1::CompressGood() {
  const std::vector<std::uint8_t> source = ReadUpTo(*FInputStream, FInputStream->BytesLeft());
  const std::vector<std::uint8_t> code = LzhEncode(source);
  WriteChecked(code.data(), code.size());
}

int Tlzrw1::Decompress() {
  RequireStreams();
  const std::int32_t identifier = ReadInt32Checked(*FInputStream, cPackerReadFailed);
  if (identifier != cLzrw1Identifier && identifier != cLzhIdentifier) Fail(cPackerBadStart);
  const std::int64_t size = ReadInt32Checked(*FInputStream, cPackerReadFailed);
  if (size < 0 || size > cMaxUnpackedSize) Fail(cPackerSizeMismatch);
  FOutSize = 0;
  if (identifier == cLzrw1Identifier) DecompressFast(size);
  else DecompressGood(size);
  if (FOutSize != size) Fail(cPackerSizeMismatch);
  FOutputStream->SetSize(FOutputStream->Position());
  return static_cast<int>(FOutSize);
}

void Tlzrw1::DecompressFast(std::int64_t aSize) {
  const std::string readFailed = std::string(cPackerReadFailed) + cSuffixFast;
  std::vector<std::uint8_t> expanded;
  do {
    if (FInputStream->BytesLeft() < 2) Fail(readFailed);
    const std::size_t length = FInputStream->ReadWord();
    // The length word comes from the stream, so it is checked against the largest possible packed
    // block before anything is read.
    if (length > cLzrwPackedBlockMax) Fail(cPackerSizeMismatch);
    if (FInputStream->BytesLeft() < length) Fail(readFailed);
    const std::vector<std::uint8_t> packed = ReadUpTo(*FInputStream, length);
    if (!LzrwExpandBlock(packed, expanded)) Fail(cPackerSizeMismatch);
    // More data than announced is damage; stop before writing it.
    if (FOutSize + static_cast<std::int64_t>(expanded.size()) > aSize) Fail(cPackerSizeMismatch);
    WriteChecked(expanded.data(), expanded.size());
  } while (expanded.size() == cLzrwBlockSize);
}

void Tlzrw1::DecompressGood(std::int64_t aSize) {
  // Takes the whole rest of the input as code, so nothing else can follow an LZH stream, whereas
  // the fast method stops behind its short block.
  const std::vector<std::uint8_t> code = ReadUpTo(*FInputStream, FInputStream->BytesLeft());
  std::vector<std::uint8_t> data;
  if (!LzhDecode(code, static_cast<std::size_t>(aSize), data)) Fail(cPackerSizeMismatch);
  WriteChecked(data.data(), data.size());
}

TCompressMode Tlzrw1::Advise() {
  if (!FInputStream) Fail(cPackerAdviseNoInit);
  const std::size_t saved = FInputStream->Position();
  const std::size_t size = FInputStream->Size();
  if (size < cAdviseMinSize) {
    FCompressMode = TCompressMode::Good;
    return TCompressMode::Good;
  }
  const auto sampleAt = [&](std::size_t aOffset, std::int64_t& aRead) {
    // Rounds down to a block start, so the sample is a block that CompressFast() would cut as well
    // when packing from position 0.
    FInputStream->SetPosition(aOffset / cLzrwBlockSize * cLzrwBlockSize);
    const std::vector<std::uint8_t> sample = ReadUpTo(*FInputStream, cLzrwBlockSize);
    aRead = static_cast<std::int64_t>(sample.size());
    return static_cast<std::int64_t>(LzrwCompressBlock(sample).size());
  };
  std::int64_t c1 = 0;
  std::int64_t c2 = 0;
  const std::int64_t p1 = sampleAt(size / 3, c1);
  const std::int64_t p2 = sampleAt(2 * size / 3, c2);
  FInputStream->SetPosition(saved);
  // With a threshold of 40 and samples of 20000 bytes together, they must pack to fewer than 8000
  // bytes for Fast; exactly 8000 gives Good.
  return p1 + p2 < (c1 + c2) * FThreshold / 100 ? TCompressMode::Fast : TCompressMode::Good;
}

}  // namespace korvant
