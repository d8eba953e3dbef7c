// The memory stream keeps spare room beyond its size for cheap appends: the bytes it shows must
// still be exactly those written, wherever a write lands and whatever the room held before.
#include <gtest/gtest.h>

#include <string>

#include "uniobject/UniMemoryStream.h"

namespace korvant {
namespace {

TEST(UniMemoryStream, WritesLandWhereThePositionIs) {
  TUniMemoryStream stream;
  stream.Reserve(64);
  stream.WriteByte(1);
  stream.WriteWord(0x0302);
  stream.WriteInt32(0x07060504);
  EXPECT_EQ(stream.AsString(), std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
  // Overwriting in the middle keeps the size; a write across the end grows it.
  stream.SetPosition(1);
  stream.WriteWord(0xBBAA);
  EXPECT_EQ(stream.Size(), 7u);
  stream.SetPosition(6);
  stream.WriteWord(0xDDCC);
  EXPECT_EQ(stream.AsString(), std::string("\x01\xAA\xBB\x04\x05\x06\xCC\xDD", 8));
  // Beyond the end: the gap reads as zeros.
  stream.SetPosition(10);
  stream.WriteByte(0xEE);
  EXPECT_EQ(stream.AsString(), std::string("\x01\xAA\xBB\x04\x05\x06\xCC\xDD\x00\x00\xEE", 11));
  EXPECT_EQ(stream.Position(), 11u);
  EXPECT_EQ(stream.Bytes().size(), 11u);
}

TEST(UniMemoryStream, CutBytesDoNotComeBack) {
  // Growing again after a cut, by SetSize or by a write past the end, shows zeros where the cut
  // bytes were, not the old bytes left in the spare room.
  for (const bool grow_by_write : {false, true}) {
    TUniMemoryStream stream;
    for (int i = 0; i < 100; ++i) stream.WriteByte(0xFF);
    stream.SetSize(10);
    EXPECT_EQ(stream.Position(), 10u);
    if (grow_by_write) {
      stream.SetPosition(20);
      stream.WriteByte(0x01);
    } else {
      stream.SetSize(21);
    }
    ASSERT_EQ(stream.Size(), 21u);
    const auto& bytes = stream.Bytes();
    ASSERT_EQ(bytes.size(), 21u);
    for (std::size_t i = 10; i < 20; ++i) EXPECT_EQ(bytes[i], 0) << i << (grow_by_write ? " write" : " SetSize");
    // Appending after Bytes() gave up the spare room.
    stream.SetPosition(21);
    stream.WriteInt32(-1);
    EXPECT_EQ(stream.Size(), 25u);
    EXPECT_EQ(stream.Bytes().size(), 25u);
  }
}

TEST(UniMemoryStream, LargeWritesReadBackAndMovedFromStreamsAreEmpty) {
  TUniMemoryStream stream;
  for (int i = 0; i < 100000; ++i) stream.WriteInt32(i);
  stream.WriteDouble(0.5);
  stream.SetPosition(0);
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(stream.ReadInt32(), i);
  EXPECT_EQ(stream.ReadDouble(), 0.5);
  EXPECT_THROW(stream.ReadByte(), EStreamReadError);

  TUniMemoryStream moved(std::move(stream));
  EXPECT_EQ(moved.Size(), 400008u);
  EXPECT_EQ(stream.Size(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_EQ(stream.Position(), 0u);
  stream.WriteByte(7);
  EXPECT_EQ(stream.AsString(), std::string("\x07", 1));
}

}  // namespace
}  // namespace korvant
