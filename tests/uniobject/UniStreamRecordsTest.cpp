// The string record and the small number records of the framework's images.
#include <gtest/gtest.h>

#include "uniobject/UniStreamRecords.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// The record is a four-byte little-endian count of UTF-16 code units, then the text. In versions
// 15 and 16 each unit is one Windows-1252 byte, in 17 it is two bytes, low byte first.
TEST(UniStreamRecords, StringRecordPerVersion) {
  struct Case {
    std::u16string Text;
    int Version;
    const char* Hex;
  };
  const Case cases[] = {
      {u"\u00C4", 16, "01 00 00 00 C4"},
      {u"\u00C4", 17, "01 00 00 00 C4 00"},
      {u"", 17, "00 00 00 00"},
      {u"", 16, "00 00 00 00"},
      {u"A\u20AC", 15, "02 00 00 00 41 80"},
      // A character beyond the BMP is two code units: two "?" bytes in the old formats.
      {u"\U0001F600", 16, "02 00 00 00 3F 3F"},
      {u"\U0001F600", 17, "02 00 00 00 3D D8 00 DE"},
      // An unpaired surrogate keeps its unit from 17 on.
      {std::u16string(1, char16_t(0xD800)), 17, "01 00 00 00 00 D8"},
      {std::u16string(1, char16_t(0xD800)), 16, "01 00 00 00 3F"},
  };
  for (const Case& c : cases) {
    TUniMemoryStream stream;
    WriteUniString(stream, c.Text, c.Version);
    EXPECT_EQ(Hex(stream.AsString()), c.Hex) << c.Version;
    stream.SetPosition(0);
    std::u16string back;
    // The result is the count of code units, not of bytes, so it is the same for a text in either
    // form.
    EXPECT_EQ(ReadUniString(stream, back, c.Version), static_cast<int>(c.Text.size()));
    EXPECT_EQ(stream.BytesLeft(), 0u);
    // Older formats replace what Windows-1252 lacks by "?", so the text is compared only where it
    // must survive the round trip.
    if (c.Version >= 17) {
      EXPECT_EQ(back, c.Text);
    }
  }
}

TEST(UniStreamRecords, OldFormatsReadWindows1252) {
  TUniMemoryStream stream(BytesFromHex("03 00 00 00 80 E4 41"));
  // Byte 80 tells Windows-1252 from Latin-1: here it must become the euro sign, not the control
  // character U+0080.
  EXPECT_EQ(ReadUniString(stream, 16), u"\u20AC\u00E4A");
}

TEST(UniStreamRecords, NegativeCountIsEmptyAndReadsNothingMore) {
  TUniMemoryStream stream(BytesFromHex("FF FF FF FF 41"));
  std::u16string text = u"old";
  // The old text has to be cleared, and the byte 41 stays unread: position 4 is just behind the
  // count.
  EXPECT_EQ(ReadUniString(stream, text, 17), -1);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(stream.Position(), 4u);
}

TEST(UniStreamRecords, CountBeyondTheBytesThrowsBeforeReserving) {
  struct Case {
    const char* Hex;
    int Version;
  };
  // The counts claim more than follows. Two units in version 17 need four bytes but three are
  // there, version 15 needs two and finds one, and the last image ends inside the count itself.
  for (const Case c : {Case{"FF FF FF 7F", 17}, Case{"FF FF FF 7F 41", 16}, Case{"02 00 00 00 41 00 42", 17},
                       Case{"02 00 00 00 41", 15}, Case{"01 00 00", 17}}) {
    TUniMemoryStream stream(BytesFromHex(c.Hex));
    EXPECT_THROW(ReadUniString(stream, c.Version), EStreamReadError) << c.Hex;
  }
}

TEST(UniStreamRecords, SmallNumbers) {
  TUniMemoryStream stream;
  WriteSmallInt(stream, -2);
  WriteBoolean(stream, true);
  WriteDateTime(stream, TDateTime{36526.0});
  // Two bytes for -2, one for true, then the eight bytes of the double, all low byte first.
  EXPECT_EQ(Hex(stream.AsString()), "FE FF 01 00 00 00 00 C0 D5 E1 40");
  stream.SetPosition(0);
  EXPECT_EQ(ReadSmallInt(stream), -2);
  EXPECT_TRUE(ReadBoolean(stream));
  EXPECT_EQ(ReadDateTime(stream).Value, 36526.0);
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

// A missing stream is stored as count -1 and an empty one as 0, so reading can tell them apart:
// null for the first, an empty stream for the second.
TEST(UniStreamRecords, StreamBlocks) {
  TUniMemoryStream stream;
  WriteStreamBlock(stream, nullptr);
  TUniMemoryStream empty;
  WriteStreamBlock(stream, &empty);
  TUniMemoryStream two(BytesFromHex("AB CD"));
  WriteStreamBlock(stream, &two);
  EXPECT_EQ(Hex(stream.AsString()), "FF FF FF FF 00 00 00 00 02 00 00 00 AB CD");

  stream.SetPosition(0);
  std::unique_ptr<TUniMemoryStream> block;
  EXPECT_EQ(ReadStreamBlock(stream, block), -1);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(ReadStreamBlock(stream, block), 0);
  ASSERT_NE(block, nullptr);  // created also for an empty block
  EXPECT_EQ(ReadStreamBlock(stream, block), 2);
  EXPECT_EQ(block->AsString(), BytesFromHex("AB CD"));
  EXPECT_EQ(block->Position(), 0u);
  // At the end of the data the answer is the same -1 as for a missing stream, without an
  // exception.
  EXPECT_EQ(ReadStreamBlock(stream, block), -1);  // nothing left: nothing read

  TUniMemoryStream hostile(BytesFromHex("FF FF FF 7F 00"));
  std::unique_ptr<TUniMemoryStream> none;
  // The count claims 2147483647 bytes and one follows. The reader must throw before it hands over
  // a stream, so the pointer stays null.
  EXPECT_THROW(ReadStreamBlock(hostile, none), EStreamReadError);
  EXPECT_EQ(none, nullptr);
}

TEST(UniStreamRecords, LegacyObjectBlock) {
  // Two entries: 9 bytes each before version 8, 13 from 8 on.
  for (const auto& [version, size] : {std::pair{7, 18}, std::pair{8, 26}}) {
    // One spare byte follows the entries, so the position shows that skipping stops right behind
    // them: 4 + 2 * 9 = 22 for version 7, 4 + 2 * 13 = 30 for version 8. The second stream is one
    // byte short and must throw.
    TUniMemoryStream stream(std::string(4 + static_cast<std::size_t>(size) + 1, '\0'));
    stream.WriteInt32(2);
    stream.SetPosition(0);
    SkipLegacyObjectBlock(stream, version);
    EXPECT_EQ(stream.Position(), 4u + static_cast<std::size_t>(size)) << version;
    TUniMemoryStream cut(std::string(4 + static_cast<std::size_t>(size) - 1, '\0'));
    cut.WriteInt32(2);
    cut.SetPosition(0);
    EXPECT_THROW(SkipLegacyObjectBlock(cut, version), EStreamReadError);
  }
}

}  // namespace
}  // namespace korvant
