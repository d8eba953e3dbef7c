#pragma once
// The whole-image layers of a universal list's binary image: the header with its password check
// value, packing (the stream packer) and enciphering on saving, and the recognition on loading,
// which also reads images scrambled by the framework's earlier XOR scheme.
//
// The enciphering is obfuscation, not protection: the password check value lies in the header in
// the clear (it is part of the format). Blowfish runs in CFB mode over the whole image with an
// all-zero initial value, keyed with the password's Windows-1252 bytes (at most 56); the mode keeps
// the length, and enciphering an image that deciphering did not recognise restores it as read.
// Passwords are never logged or shown.

#include <cstdint>
#include <string>
#include <string_view>

#include "uniobject/UniMemoryStream.h"

namespace korvant {

inline constexpr std::int32_t cUniListMagic = 0x4EF4AD45;
// Start byte, magic number, password flag, check value, version.
inline constexpr std::size_t cUniListHeaderSize = 12;

inline constexpr const char* cUniListNoHeader = "Diese Datei ist keine gültige UniversalListe !";
inline constexpr const char* cUniListWrongPassword = "Das angegebene Passwort ist falsch!";
inline constexpr const char* cUniListCipherFailed =
    "Beim Entschlüsseln bzw. Entpacken des Streams ist ein Fehler aufgetreten.";

// The sum of i × u_i over the password's code units, wrapping at 32 bits; 0 for no password.
std::uint32_t PasswordCheckValue(std::u16string_view aPasswort);

// Byte 1, the magic number, the password flag, the check value and the version (16 bits).
void WriteUniListHeader(TUniMemoryStream& aImage, std::u16string_view aPasswort, int aVersion);
// 0 for a header that fits the password, -6 without the magic number, -7 when the password is
// missing, superfluous or wrong; failures are reported by the reporting rule (EUniListReadError).
int CheckUniListHeader(TUniMemoryStream& aImage, std::u16string_view aPasswort);

void EncipherImage(TUniMemoryStream& aImage, std::u16string_view aPasswort);
void DecipherImage(TUniMemoryStream& aImage, std::u16string_view aPasswort);
// The earlier scheme: each byte XOR the low byte of the key's code units walked forth and back;
// its own inverse.
void LegacyXorScheme(TUniMemoryStream& aImage, std::u16string_view aPasswort);
// True when the image starts with a UniList header or a packer identifier.
bool IsRecognisedImage(const TUniMemoryStream& aImage);

// Packs (with the framework's packer mode) when asked, then enciphers with a non-empty password.
// Any failure raises EUniListWriteError with the cipher text and the cause.
void PackAndEncryptStream(TUniMemoryStream& aImage, bool aUsePacker, std::u16string_view aPasswort);
// Deciphers with a non-empty password (the legacy scheme when Blowfish yields no known image),
// then unpacks a packed image. Any failure raises EUniListReadError with the cipher text and the
// cause. The image's position is 0 afterwards.
void DecryptAndUnpackStream(TUniMemoryStream& aImage, std::u16string_view aPasswort);

}  // namespace korvant
