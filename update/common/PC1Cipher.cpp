/*
 * Enciphers or deciphers a text by XORing each byte with a key byte that a 16-bit generator draws
 * from the current key. Each plain byte is then mixed into the key, so both directions must run
 * through the same plain bytes in the same order. Nothing here notices a wrong key: it just gives
 * other bytes of the same length.
 */
#include "update/common/PC1Cipher.h"

#include <stdexcept>
#include <utility>

namespace korvant {

TPC1Cipher::TPC1Cipher(std::string_view aKey) {
  // The length only: the key itself must never appear in an error text.
  if (aKey.size() != cKeySize) throw std::invalid_argument("The cipher key must be 16 bytes long");
  for (std::size_t k = 0; k < cKeySize; ++k) fKey[k] = static_cast<std::uint8_t>(aKey[k]);
}

// One step of the 16-bit generator, register for register as published; every sum and
// product wraps at 16 bits.
std::uint16_t TPC1Cipher::Round() {
  const auto wrap = [](std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); };
  constexpr std::uint32_t bx = 0x4E35;
  std::uint16_t dx = wrap(fX1a2 + static_cast<std::uint32_t>(fIndex));
  std::uint16_t ax = fX1a0[fIndex];
  std::uint16_t cx = 0x015A;

  // With x as the old fX1a0[fIndex], the swaps and products come to: fX1a0[fIndex] = x * 0x4E35 +
  // 1, fSi = x * 0x015A, and fX1a2 = (fX1a2 + fIndex) * 0x4E35 + x * 0x015A + the old fSi.
  std::swap(ax, fSi);
  std::swap(ax, dx);
  if (ax != 0) ax = wrap(std::uint32_t{ax} * bx);
  std::swap(ax, cx);
  if (ax != 0) {
    ax = wrap(std::uint32_t{ax} * fSi);
    cx = wrap(std::uint32_t{ax} + cx);
  }
  std::swap(ax, fSi);
  ax = wrap(std::uint32_t{ax} * bx);
  dx = wrap(std::uint32_t{cx} + dx);
  ax = wrap(std::uint32_t{ax} + 1);

  fX1a2 = dx;
  fX1a0[fIndex] = ax;
  ++fIndex;
  return static_cast<std::uint16_t>(ax ^ dx);
}

// fX1a0 is rebuilt from the key for each byte, while fX1a2 and fSi carry over from the byte
// before.
std::uint8_t TPC1Cipher::NextKeyByte() {
  fIndex = 0;
  std::uint16_t inter = 0;
  for (std::size_t k = 0; k < fX1a0.size(); ++k) {
    const auto pair = static_cast<std::uint16_t>(fKey[2 * k] * 256 + fKey[2 * k + 1]);
    // Round has already changed fX1a0[k - 1], so filling all eight words before the rounds would
    // give another key stream.
    fX1a0[k] = k == 0 ? pair : static_cast<std::uint16_t>(fX1a0[k - 1] ^ pair);
    inter ^= Round();
  }
  fIndex = 0;
  // Folds 16 bits into 8: 0xABCD gives 0xAB ^ 0xCD = 0x66.
  return static_cast<std::uint8_t>((inter >> 8) ^ (inter & 0xFF));
}

void TPC1Cipher::MixKey(std::uint8_t aPlain) {
  for (auto& b : fKey) b ^= aPlain;
}

std::uint8_t TPC1Cipher::EncipherByte(std::uint8_t aPlain) {
  // Taken before MixKey, because deciphering learns the plain byte only with this key byte.
  const std::uint8_t keyByte = NextKeyByte();
  MixKey(aPlain);
  return aPlain ^ keyByte;
}

std::uint8_t TPC1Cipher::DecipherByte(std::uint8_t aCipher) {
  const std::uint8_t plain = aCipher ^ NextKeyByte();
  MixKey(plain);
  return plain;
}

std::string TPC1Cipher::Encipher(std::string_view aKey, std::string_view aPlain) {
  TPC1Cipher cipher(aKey);
  std::string out(aPlain.size(), '\0');
  for (std::size_t k = 0; k < aPlain.size(); ++k)
    out[k] = static_cast<char>(cipher.EncipherByte(static_cast<std::uint8_t>(aPlain[k])));
  return out;
}

std::string TPC1Cipher::Decipher(std::string_view aKey, std::string_view aCipher) {
  TPC1Cipher cipher(aKey);
  std::string out(aCipher.size(), '\0');
  for (std::size_t k = 0; k < aCipher.size(); ++k)
    out[k] = static_cast<char>(cipher.DecipherByte(static_cast<std::uint8_t>(aCipher[k])));
  return out;
}

}  // namespace korvant
