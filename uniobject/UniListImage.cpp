/*
 * Puts the outer layers on a list image held in memory and takes them off again: header, packing
 * and enciphering. Saving packs first and enciphers last, so loading deciphers first and unpacks
 * last. A wrong key or scheme raises no error while deciphering, so loading looks for a known
 * identifier at the start of the result and, finding none, puts the bytes back and applies the
 * older XOR scheme. The two stream functions neither write nor check the header; callers combine
 * them with the header functions.
 */
#include "uniobject/UniListImage.h"

#include <nettle/blowfish.h>
#include <nettle/cfb.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/TextUtils.h"
#include "uniobject/StreamPacker.h"
#include "uniobject/UniListServices.h"

namespace korvant {

namespace {

// Appended to a one-unit password so that the legacy key walk has two positions.
constexpr char16_t cLegacyFiller = u'Z';

// Reads four bytes, lowest first, whatever the machine's byte order: 45 AD F4 4E gives 0x4EF4AD45.
// An image that ends before aOffset + 4 gives 0.
std::int32_t Int32At(const TUniMemoryStream& aImage, std::size_t aOffset) {
  const auto& bytes = aImage.Bytes();
  if (bytes.size() < aOffset + 4) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[aOffset + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

// CFB runs the block cipher forwards in both directions, so this one adapter around
// blowfish_encrypt serves cfb_decrypt as well.
void BlowfishBlocks(const void* aCtx, std::size_t aLength, std::uint8_t* aDst, const std::uint8_t* aSrc) {
  blowfish_encrypt(static_cast<const blowfish_ctx*>(aCtx), aLength, aDst, aSrc);
}

bool IsPacked(const TUniMemoryStream& aImage) {
  if (aImage.Size() < 4) return false;
  const std::int32_t id = Int32At(aImage, 0);
  return id == cLzrw1Identifier || id == cLzhIdentifier;
}

void BlowfishCfb(TUniMemoryStream& aImage, std::u16string_view aPasswort, bool aEncipher) {
  std::string key = Utf16ToCp1252(aPasswort);
  // Key bytes past the maximum take no part, so passwords that differ only there encipher alike.
  if (key.size() > BLOWFISH_MAX_KEY_SIZE) key.resize(BLOWFISH_MAX_KEY_SIZE);
  if (key.empty() || aImage.Size() == 0) return;
  blowfish_ctx ctx{};
  // A weak key is still a key; the answer only reports it.
  (void)blowfish_set_key(&ctx, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
  std::array<std::uint8_t, BLOWFISH_BLOCK_SIZE> iv{};
  std::vector<std::uint8_t> bytes = aImage.Bytes();
  nettle_cipher_func* f = &BlowfishBlocks;
  if (aEncipher)
    cfb_encrypt(&ctx, f, BLOWFISH_BLOCK_SIZE, iv.data(), bytes.size(), bytes.data(), bytes.data());
  else
    cfb_decrypt(&ctx, f, BLOWFISH_BLOCK_SIZE, iv.data(), bytes.size(), bytes.data(), bytes.data());
  // CFB copes with a short last block and keeps the length, so writing from position 0 replaces
  // every byte.
  aImage.SetPosition(0);
  aImage.Write(bytes.data(), bytes.size());
  aImage.SetPosition(0);
}

void ReplaceImage(TUniMemoryStream& aImage, TUniMemoryStream&& aNew) {
  aImage = std::move(aNew);
  aImage.SetPosition(0);
}

// Room for the unpacked length the packed image states after its identifier, so that unpacking
// does not copy a growing image again and again. A damaged length gains no more than a multiple
// of the packed bytes: unpacking refuses it anyway, and images that pack better grow as usual.
void ReserveUnpackedRoom(TUniMemoryStream& aPlain, const TUniMemoryStream& aPacked) {
  constexpr std::size_t cReservedPerPackedByte = 16;
  // A stated length of 10,000,000 in a packed image of 1,000 bytes reserves 16,000 bytes; zero or
  // a negative length reserves nothing.
  const std::int32_t stated = Int32At(aPacked, 4);
  if (stated > 0)
    aPlain.Reserve(std::min(static_cast<std::size_t>(stated), aPacked.Size() * cReservedPerPackedByte));
}

}  // namespace

std::uint32_t PasswordCheckValue(std::u16string_view aPasswort) {
  std::uint32_t sum = 0;
  std::uint32_t weight = 1;
  // The weight makes the order of the units count: "AB" gives 1 × 65 + 2 × 66 = 197, "BA" gives
  // 196.
  for (char16_t unit : aPasswort) sum += weight++ * static_cast<std::uint32_t>(unit);
  return sum;
}

// The fields land at offsets 0, 1, 5, 6 and 10. CheckUniListHeader reads them by these fixed
// offsets, so both functions must change together.
void WriteUniListHeader(TUniMemoryStream& aImage, std::u16string_view aPasswort, int aVersion) {
  aImage.WriteByte(1);
  aImage.WriteInt32(cUniListMagic);
  aImage.WriteByte(aPasswort.empty() ? 0 : 1);
  aImage.WriteInt32(static_cast<std::int32_t>(PasswordCheckValue(aPasswort)));
  aImage.WriteWord(static_cast<std::uint16_t>(aVersion));
}

int CheckUniListHeader(TUniMemoryStream& aImage, std::u16string_view aPasswort) {
  const auto fail = [](const char* aText, int aCode) {
    ReportUniListError<EUniListReadError>(aText);
    return aCode;
  };
  if (aImage.Size() < cUniListHeaderSize || Int32At(aImage, 1) != cUniListMagic) return fail(cUniListNoHeader, -6);
  const bool flag = aImage.Bytes()[5] != 0;
  // Equal values mean a mismatch: a set flag with an empty password, or a clear flag with a
  // password given.
  if (flag == aPasswort.empty()) return fail(cUniListWrongPassword, -7);
  const std::uint32_t expected = flag ? PasswordCheckValue(aPasswort) : 0;
  if (static_cast<std::uint32_t>(Int32At(aImage, 6)) != expected) return fail(cUniListWrongPassword, -7);
  return 0;
}

void EncipherImage(TUniMemoryStream& aImage, std::u16string_view aPasswort) { BlowfishCfb(aImage, aPasswort, true); }
void DecipherImage(TUniMemoryStream& aImage, std::u16string_view aPasswort) { BlowfishCfb(aImage, aPasswort, false); }

void LegacyXorScheme(TUniMemoryStream& aImage, std::u16string_view aPasswort) {
  if (aPasswort.empty() || aImage.Size() == 0) return;
  std::u16string key(aPasswort);
  // With a single position the walk would step to 2 without meeting a turning point and run off
  // the key.
  if (key.size() == 1) key += cLegacyFiller;
  std::vector<std::uint8_t> bytes = aImage.Bytes();
  // Key positions count from 1, as the walk's turning points are stated.
  std::size_t i = 1;
  bool forth = true;
  for (std::uint8_t& b : bytes) {
    b = static_cast<std::uint8_t>(b ^ (key[i - 1] & 0xFF));
    // The end positions are used once per turn: the key "ABC" is applied as A B C B A B C B and so
    // on.
    i = forth ? i + 1 : i - 1;
    if (i == key.size()) forth = false;
    else if (i == 1) forth = true;
  }
  aImage.SetPosition(0);
  aImage.Write(bytes.data(), bytes.size());
  aImage.SetPosition(0);
}

bool IsRecognisedImage(const TUniMemoryStream& aImage) {
  return (aImage.Size() >= 5 && Int32At(aImage, 1) == cUniListMagic) || IsPacked(aImage);
}

void PackAndEncryptStream(TUniMemoryStream& aImage, bool aUsePacker, std::u16string_view aPasswort) {
  try {
    if (aUsePacker) {
      aImage.SetPosition(0);
      Tlzrw1 packer;
      packer.SetCompressMode(UniListSettings().UniListPackerMode);
      TUniMemoryStream packed;
      packer.SetInputStream(&aImage);
      packer.SetOutputStream(&packed);
      packer.Compress();
      // The image is replaced only after Compress has returned, so an exception from the packer
      // does not swap in a half-written result.
      ReplaceImage(aImage, std::move(packed));
    }
    if (!aPasswort.empty()) EncipherImage(aImage, aPasswort);
    aImage.SetPosition(0);
  } catch (const std::exception& e) {
    throw EUniListWriteError(std::string(cUniListCipherFailed) + "\r\n" + e.what());
  }
}

void DecryptAndUnpackStream(TUniMemoryStream& aImage, std::u16string_view aPasswort) {
  try {
    if (!aPasswort.empty()) {
      DecipherImage(aImage, aPasswort);
      if (!IsRecognisedImage(aImage)) {
        // The XOR scheme needs the bytes as they were read. Enciphering with the same key and
        // initial value undoes the failed deciphering exactly.
        EncipherImage(aImage, aPasswort);
        LegacyXorScheme(aImage, aPasswort);
      }
    }
    // Tested outside the password branch, because an image can be packed without being enciphered.
    if (IsPacked(aImage)) {
      aImage.SetPosition(0);
      Tlzrw1 packer;
      TUniMemoryStream plain;
      ReserveUnpackedRoom(plain, aImage);
      packer.SetInputStream(&aImage);
      packer.SetOutputStream(&plain);
      packer.Decompress();
      ReplaceImage(aImage, std::move(plain));
    }
    aImage.SetPosition(0);
  } catch (const std::exception& e) {
    throw EUniListReadError(std::string(cUniListCipherFailed) + "\r\n" + e.what());
  }
}

}  // namespace korvant
