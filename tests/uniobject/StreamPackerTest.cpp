// The stream packer: its framing, both methods' round trips, Advise and the refusal of damaged
// or hostile packed streams.
#include <gtest/gtest.h>

#include <random>

#include "uniobject/LzhCodec.h"
#include "uniobject/LzrwBlock.h"
#include "uniobject/StreamPacker.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

std::string RandomBytes(std::size_t aCount, unsigned aSeed) {
  std::mt19937 gen(aSeed);
  std::string out(aCount, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

std::string TextBytes(std::size_t aCount) {
  static const std::string words[] = {"Stütze ", "Köcher ", "Bewehrung ", "Anker ", "Fuge ", "Last\r\n", "1234 "};
  std::mt19937 gen(7);
  std::string out;
  while (out.size() < aCount) out += words[gen() % 7];
  out.resize(aCount);
  return out;
}

std::string Pack(const std::string& aData, TCompressMode aMode) {
  TUniMemoryStream in(aData);
  TUniMemoryStream out;
  Tlzrw1 packer;
  packer.SetCompressMode(aMode);
  packer.SetInputStream(&in);
  packer.SetOutputStream(&out);
  const int written = packer.Compress();
  EXPECT_EQ(static_cast<std::size_t>(written), out.Size());
  return out.AsString();
}

std::string Unpack(const std::string& aPacked) {
  TUniMemoryStream in(aPacked);
  TUniMemoryStream out;
  Tlzrw1 packer;
  packer.SetInputStream(&in);
  packer.SetOutputStream(&out);
  const int written = packer.Decompress();
  EXPECT_EQ(static_cast<std::size_t>(written), out.Size());
  return out.AsString();
}

std::string UnpackError(const std::string& aPacked) {
  try {
    Unpack(aPacked);
  } catch (const ELzrw1Exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(StreamPacker, FramingOfTheFastMethod) {
  // Identifier, length 0 and one block for the empty remainder (flag byte only).
  EXPECT_EQ(Hex(Pack("", TCompressMode::Fast)), "57 52 5A 4C 00 00 00 00 01 00 00");
  EXPECT_EQ(Unpack(Pack("", TCompressMode::Fast)), "");
  EXPECT_EQ(Hex(Pack("", TCompressMode::Good).substr(0, 8)), "21 48 5A 4C 00 00 00 00");

  // 65536 bytes: two full blocks and an empty third one.
  const std::string data = TextBytes(65536);
  const std::string packed = Pack(data, TCompressMode::Fast);
  std::size_t pos = 8;
  int blocks = 0;
  std::vector<std::size_t> sizes;
  while (pos < packed.size()) {
    const std::size_t length = static_cast<unsigned char>(packed[pos]) | static_cast<unsigned char>(packed[pos + 1]) << 8;
    std::vector<std::uint8_t> expanded;
    ASSERT_TRUE(LzrwExpandBlock({reinterpret_cast<const std::uint8_t*>(packed.data()) + pos + 2, length}, expanded));
    sizes.push_back(expanded.size());
    pos += 2 + length;
    ++blocks;
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{32768, 32768, 0}));
  EXPECT_EQ(Unpack(packed), data);
}

TEST(StreamPacker, RoundTripsOfBothMethods) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{32767}, std::size_t{32768}, std::size_t{32769},
                           std::size_t{1} << 20}) {
    for (const std::string& data : {RandomBytes(size, static_cast<unsigned>(size)), TextBytes(size)}) {
      for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
        const std::string packed = Pack(data, mode);
        EXPECT_EQ(Unpack(packed), data) << size << ' ' << static_cast<int>(mode);
      }
    }
  }
  // Text shrinks under both methods, the tight one more.
  const std::string text = TextBytes(1 << 20);
  EXPECT_LT(Pack(text, TCompressMode::Good).size(), Pack(text, TCompressMode::Fast).size());
  EXPECT_LT(Pack(text, TCompressMode::Fast).size(), text.size() / 2);
  // Blocks that do not shrink stay within the margin.
  for (const std::string& data : {RandomBytes(32768, 3), std::string(32768, 'x')}) {
    EXPECT_LE(LzrwCompressBlock({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}).size(),
              cLzrwPackedBlockMax);
  }
}

TEST(StreamPacker, PacksFromTheInputPositionAndWritesAtTheOutputPosition) {
  TUniMemoryStream in(std::string("skipABCABCABC"));
  in.SetPosition(4);
  TUniMemoryStream out(std::string("head"));
  out.SetPosition(4);
  Tlzrw1 packer;
  packer.SetCompressMode(TCompressMode::Fast);
  packer.SetInputStream(&in);
  packer.SetOutputStream(&out);
  packer.Compress();
  EXPECT_EQ(out.AsString().substr(0, 4), "head");
  // The stored length is the input's whole length.
  EXPECT_EQ(Hex(out.AsString().substr(8, 4)), "0D 00 00 00");
}

TEST(StreamPacker, DamagedStreamsAreRefused) {
  const std::string text = TextBytes(40000);
  const std::string fast = Pack(text, TCompressMode::Fast);
  const std::string good = Pack(text, TCompressMode::Good);
  const std::string mismatch = cPackerSizeMismatch;
  const std::string readFast = std::string(cPackerReadFailed) + " (LZRW1/KH)";
  struct Case {
    std::string Packed;
    std::string Error;
  };
  const auto withLength = [](std::string aPacked, const char* aHex) { return aPacked.replace(4, 4, BytesFromHex(aHex)); };
  const Case cases[] = {
      {"", cPackerReadFailed},
      {BytesFromHex("57 52 5A"), cPackerReadFailed},
      {BytesFromHex("00 00 00 00 00 00 00 00"), cPackerBadStart},
      {BytesFromHex("57 52 5A 4C 00 00"), cPackerReadFailed},
      // A length beyond the data, a negative one and one above the unpacking cap.
      {withLength(fast, "FF FF 00 00"), mismatch},
      {withLength(good, "FF FF 00 00"), mismatch},
      {withLength(fast, "FF FF FF FF"), mismatch},
      {withLength(good, "01 00 00 10"), mismatch},
      // A shorter length than the data.
      {withLength(fast, "10 00 00 00"), mismatch},
      {withLength(good, "10 00 00 00"), mismatch},
      // A block longer than the margin, one cut short, and a back reference before the block.
      {BytesFromHex("57 52 5A 4C 05 00 00 00 11 80") + std::string(0x8011, 'a'), mismatch},
      {fast.substr(0, 100), readFast},
      {BytesFromHex("57 52 5A 4C 05 00 00 00 05 00 00 01 00 05 00"), mismatch},
      // An unknown flag byte.
      {BytesFromHex("57 52 5A 4C 01 00 00 00 02 00 07 41"), mismatch},
      // LZH code that ends before the stored length.
      {good.substr(0, good.size() / 2), mismatch},
  };
  for (const Case& c : cases) EXPECT_EQ(UnpackError(c.Packed), c.Error) << Hex(c.Packed.substr(0, 16));
}

TEST(StreamPacker, LzhRefusesReferencesBeforeTheStart) {
  // A code of all one bits names the rarest symbols: lengths, then distances beyond the data.
  const std::vector<std::uint8_t> code(64, 0xFF);
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(LzhDecode(code, 1000, out));
  EXPECT_LE(out.size(), 1000u);
}

// Data that the fast method packs to about aPercent of its size: runs of one byte between
// stretches of noise.
std::string DataPackingTo(int aPercent, std::size_t aSize) {
  std::mt19937 gen(11);
  std::string out;
  while (out.size() < aSize) {
    const std::size_t noise = static_cast<std::size_t>(aPercent);
    for (std::size_t i = 0; i < noise; ++i) out += static_cast<char>(gen() & 0xFF);
    out += std::string(100 - noise, 'z');
  }
  out.resize(aSize);
  return out;
}

double FastRatio(const std::string& aData) {
  return static_cast<double>(LzrwCompressBlock({reinterpret_cast<const std::uint8_t*>(aData.data()), 32768}).size()) /
         32768.0;
}

TEST(StreamPacker, AdviseSamplesLargeInputs) {
  Tlzrw1 packer;
  packer.SetCompressMode(TCompressMode::Auto);
  const std::string text = TextBytes(98304);
  TUniMemoryStream small(text.substr(0, 98303));
  packer.SetInputStream(&small);
  EXPECT_EQ(packer.Advise(), TCompressMode::Good);
  EXPECT_EQ(packer.CompressMode(), TCompressMode::Good);

  // Noise with zeros at 32768..65535 only: the samples at 32768 and 65536 decide.
  std::string mixed = RandomBytes(98304, 5);
  std::fill(mixed.begin() + 32768, mixed.begin() + 65536, '\0');
  TUniMemoryStream at(mixed);
  at.SetPosition(123);
  packer.SetCompressMode(TCompressMode::Auto);
  packer.SetInputStream(&at);
  // Sample one packs to almost nothing, sample two not at all: about 50 %.
  EXPECT_EQ(packer.Advise(), TCompressMode::Good);
  EXPECT_EQ(at.Position(), 123u);
  EXPECT_EQ(packer.CompressMode(), TCompressMode::Auto);

  const std::string thirty = DataPackingTo(18, 4 * 32768);
  const std::string fifty = DataPackingTo(38, 4 * 32768);
  EXPECT_NEAR(FastRatio(thirty), 0.30, 0.03);
  EXPECT_NEAR(FastRatio(fifty), 0.50, 0.03);
  TUniMemoryStream thirtyIn(thirty);
  packer.SetInputStream(&thirtyIn);
  EXPECT_EQ(packer.Advise(), TCompressMode::Fast);
  TUniMemoryStream fiftyIn(fifty);
  packer.SetInputStream(&fiftyIn);
  EXPECT_EQ(packer.Advise(), TCompressMode::Good);

  // Auto packs with the advised method.
  TUniMemoryStream out;
  packer.SetInputStream(&thirtyIn);
  packer.SetOutputStream(&out);
  packer.Compress();
  EXPECT_EQ(Hex(out.AsString().substr(0, 4)), "57 52 5A 4C");
}

}  // namespace
}  // namespace korvant
