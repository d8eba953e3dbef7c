#pragma once
// The PC1 stream cipher with its 128-bit key (the published algorithm by A. Pukall), which
// hides the text fields of the proxy record. The 16 characters of the key are its 16 bytes.
//
// The key is mixed with every plain byte, so the key stream depends on the text: one object
// enciphers (or deciphers) exactly one text, from its first byte on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvant {

class TPC1Cipher {
 public:
  static constexpr std::size_t cKeySize = 16;

  // Raises std::invalid_argument when the key is not exactly 16 bytes long.
  explicit TPC1Cipher(std::string_view aKey);

  std::uint8_t EncipherByte(std::uint8_t aPlain);
  std::uint8_t DecipherByte(std::uint8_t aCipher);

  // Whole texts, each with a fresh cipher made from the key.
  static std::string Encipher(std::string_view aKey, std::string_view aPlain);
  static std::string Decipher(std::string_view aKey, std::string_view aCipher);

 private:
  // The next key-stream byte (the state advances by one step).
  std::uint8_t NextKeyByte();
  std::uint16_t Round();
  void MixKey(std::uint8_t aPlain);

  std::array<std::uint8_t, cKeySize> fKey{};
  std::array<std::uint16_t, 8> fX1a0{};
  std::uint16_t fX1a2 = 0;
  std::uint16_t fSi = 0;
  std::size_t fIndex = 0;
};

}  // namespace korvant
