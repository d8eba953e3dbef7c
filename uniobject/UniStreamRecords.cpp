/*
 * Writes and reads the counted records of an image: strings, stream blocks and pictures, the last
 * sharing the stream block's layout. A record starts with a 32-bit count, and the readers check a
 * positive count against the bytes left before they size a buffer from it. The version the caller
 * passes picks the text encoding and the entry size of the skipped legacy block. Nothing in the
 * bytes names the record's kind, so records must be read in the order they were written.
 */
#include "uniobject/UniStreamRecords.h"

#include <bit>
#include <cstring>

#include "core/TextUtils.h"

namespace korvant {

void WriteUniString(TUniMemoryStream& aStream, std::u16string_view aText, int aVersion) {
  aStream.WriteInt32(static_cast<std::int32_t>(aText.size()));
  if (aText.empty()) return;
  if (aVersion >= cFirstUtf16Version) {
    // A little-endian machine already holds the units in stream order, so their memory can be
    // copied as it is.
    if constexpr (std::endian::native == std::endian::little) {
      aStream.Write(aText.data(), aText.size() * 2);  // one write instead of one per code unit
    } else {
      for (char16_t unit : aText) aStream.WriteWord(static_cast<std::uint16_t>(unit));
    }
    return;
  }
  const std::string bytes = Utf16ToCp1252(aText);
  aStream.Write(bytes.data(), bytes.size());
}

int ReadUniString(TUniMemoryStream& aStream, std::u16string& aText, int aVersion) {
  const std::int32_t count = aStream.ReadInt32();
  aText.clear();
  if (count <= 0) return count;
  if (aVersion >= cFirstUtf16Version) {
    // The check divides the bytes left by 2, so doubling the count cannot slip past it: with 9
    // bytes left, 4 units pass and 5 throw.
    aStream.RequireItems(count, 2);
    // Decoded straight from the stream's bytes: no copy in between.
    const std::uint8_t* bytes = aStream.ReadSpan(static_cast<std::size_t>(count) * 2);
    aText.resize(static_cast<std::size_t>(count));
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(aText.data(), bytes, aText.size() * 2);
    } else {
      for (std::size_t i = 0; i < aText.size(); ++i)
        aText[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
  } else {
    aStream.RequireItems(count, 1);
    const std::uint8_t* bytes = aStream.ReadSpan(static_cast<std::size_t>(count));
    aText = Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count)));
  }
  return count;
}

std::u16string ReadUniString(TUniMemoryStream& aStream, int aVersion) {
  std::u16string text;
  ReadUniString(aStream, text, aVersion);
  return text;
}

void WriteStreamBlock(TUniMemoryStream& aStream, const TUniMemoryStream* aBlock) {
  if (!aBlock) {
    aStream.WriteInt32(-1);
    return;
  }
  aStream.WriteInt32(static_cast<std::int32_t>(aBlock->Size()));
  aStream.Write(aBlock->Bytes().data(), aBlock->Size());
}

int ReadStreamBlock(TUniMemoryStream& aStream, std::unique_ptr<TUniMemoryStream>& aBlock) {
  // One to three leftover bytes do not end here; ReadInt32 throws on them.
  if (aStream.BytesLeft() == 0) return -1;
  const std::int32_t count = aStream.ReadInt32();
  if (count < 0) return count;
  aStream.RequireItems(count, 1);
  if (!aBlock) aBlock = std::make_unique<TUniMemoryStream>();
  if (count > 0) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    aStream.Read(bytes.data(), bytes.size());
    // Write works at the position, so it must stand at the end to append: a block of 10 bytes that
    // takes 5 more ends up with 15.
    aBlock->SetPosition(aBlock->Size());
    aBlock->Write(bytes.data(), bytes.size());
    aBlock->SetPosition(0);
  }
  return count;
}

void WritePicture(TUniMemoryStream& aStream, const TUniPicture* aPicture) {
  if (!aPicture || aPicture->Bytes.empty()) {
    aStream.WriteInt32(-1);
    return;
  }
  aStream.WriteInt32(static_cast<std::int32_t>(aPicture->Bytes.size()));
  aStream.Write(aPicture->Bytes.data(), aPicture->Bytes.size());
  aStream.WriteByte(aPicture->ClassByte);
}

void ReadPicture(TUniMemoryStream& aStream, std::unique_ptr<TUniPicture>& aPicture) {
  aPicture.reset();
  std::unique_ptr<TUniMemoryStream> block;
  if (ReadStreamBlock(aStream, block) < 1) return;
  const std::uint8_t classByte = aStream.ReadByte();
  // The class byte is already consumed, so the stream stands at the next record even when the
  // picture is dropped, as for class 10.
  if (classByte < 1 || classByte > 4) return;
  aPicture = std::make_unique<TUniPicture>();
  aPicture->ClassByte = classByte;
  aPicture->Bytes = block->Bytes();
}

void SkipLegacyObjectBlock(TUniMemoryStream& aStream, int aVersion) {
  const std::int32_t count = aStream.ReadInt32();
  // One byte and two Integers make 1 + 2 * 4 = 9 bytes; the third Integer makes 13.
  const std::size_t entrySize = aVersion > 7 ? 13 : 9;
  // SetPosition accepts any value, so a negative or too large count has to be stopped here.
  aStream.RequireItems(count, entrySize);
  aStream.SetPosition(aStream.Position() + static_cast<std::size_t>(count) * entrySize);
}

}  // namespace korvant
