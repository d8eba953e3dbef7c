#pragma once
// The primitive records every image of the framework is built from: the SmallInt, Boolean and
// date-time numbers and the string record. Texts live as UTF-16 inside the framework; an image of
// format 17 or later keeps every code unit (unpaired surrogates too), older images hold one
// Windows-1252 byte per code unit.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ValueTypes.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

// Tags of the list section and the object record.
inline constexpr std::uint8_t cTagUniListBegin = 1;
inline constexpr std::uint8_t cTagUniListEnd = 2;
inline constexpr std::uint8_t cTagUniObjectBegin = 3;
inline constexpr std::uint8_t cTagUniObjectEnd = 4;

// The first format that stores texts as UTF-16 code units.
inline constexpr int cFirstUtf16Version = 17;

inline void WriteSmallInt(TUniMemoryStream& aStream, std::int16_t aValue) {
  aStream.WriteWord(static_cast<std::uint16_t>(aValue));
}
inline std::int16_t ReadSmallInt(TUniMemoryStream& aStream) { return static_cast<std::int16_t>(aStream.ReadWord()); }
inline void WriteBoolean(TUniMemoryStream& aStream, bool aValue) { aStream.WriteByte(aValue ? 1 : 0); }
// Any byte but 0 reads as true.
inline bool ReadBoolean(TUniMemoryStream& aStream) { return aStream.ReadByte() != 0; }
inline void WriteDateTime(TUniMemoryStream& aStream, TDateTime aValue) { aStream.WriteDouble(aValue.Value); }
inline TDateTime ReadDateTime(TUniMemoryStream& aStream) { return TDateTime{aStream.ReadDouble()}; }

// The string record: an Integer n (the length in UTF-16 code units), then n code units from
// version 17 on, n Windows-1252 bytes before. Code units Windows-1252 cannot hold become "?", so
// the count always matches the bytes.
void WriteUniString(TUniMemoryStream& aStream, std::u16string_view aText, int aVersion);
// Answers the stored n; n <= 0 is the empty text with nothing after it. A count whose bytes are
// not all there throws EStreamReadError before anything is reserved.
int ReadUniString(TUniMemoryStream& aStream, std::u16string& aText, int aVersion);
// The same record read into a new text.
std::u16string ReadUniString(TUniMemoryStream& aStream, int aVersion);

// The stream block: an Integer n, -1 for no stream, then n bytes. An empty stream writes 0.
void WriteStreamBlock(TUniMemoryStream& aStream, const TUniMemoryStream* aBlock);
// Answers -1 and reads nothing when no bytes are left; otherwise reads n, creates the block when
// missing (also for n = 0), appends the n bytes and sets the block's position to 0. A count whose
// bytes are not all there throws EStreamReadError before anything is appended.
int ReadStreamBlock(TUniMemoryStream& aStream, std::unique_ptr<TUniMemoryStream>& aBlock);

// A picture as the images hold it: the graphic's own file image and its class byte (1 bitmap,
// 2 metafile, 3 JPEG image, 4 icon, 10 any other graphic). The framework keeps the bytes as they
// are; showing them is the caller's business.
struct TUniPicture {
  std::uint8_t ClassByte = 10;
  std::vector<std::uint8_t> Bytes;
};

// The picture record: the stream block of the graphic's bytes and, only when there are bytes,
// the class byte after it. No picture or an empty one is the block -1 alone.
void WritePicture(TUniMemoryStream& aStream, const TUniPicture* aPicture);
// Frees the old picture first. A block of fewer than one byte gives no picture and no class byte
// is read; classes 1 to 4 give the picture, any other class none.
void ReadPicture(TUniMemoryStream& aStream, std::unique_ptr<TUniPicture>& aPicture);

// Reads and discards the block that tag 20 opens in old records: an Integer m, then m entries of
// one byte and two Integers, plus a third Integer from version 8 on.
void SkipLegacyObjectBlock(TUniMemoryStream& aStream, int aVersion);

}  // namespace korvant
