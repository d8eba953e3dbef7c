#pragma once
// The stream packer: packs a whole input stream into an output stream with the fast block method
// (LZRW1/KH) or the tight one (LZH), naming the method in a 4-byte identifier, and unpacks such a
// stream again. The automatic mode samples the input and picks a method. Every failure raises
// ELzrw1Exception with the packer's own text.

#include <cstdint>
#include <stdexcept>

#include "uniobject/UniListServices.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

class ELzrw1Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::int32_t cLzrw1Identifier = 0x4C5A5257;
inline constexpr std::int32_t cLzhIdentifier = 0x4C5A4821;
// Unpacked data larger than this is refused: a tiny hostile stream must not claim any length.
inline constexpr std::int64_t cMaxUnpackedSize = std::int64_t{256} * 1024 * 1024;

inline constexpr const char* cPackerNoMemory = "Packer - Es ist nicht genügend Speicher vorhanden!";
inline constexpr const char* cPackerSizeFailed = "Packer - Fehler bei Größenbestimmung des Eingabestreames!";
inline constexpr const char* cPackerNoInput = "Packer - Eingabestream konnte nicht erstellt werden!";
inline constexpr const char* cPackerNoOutput = "Packer - Ausgabestream konnte nicht erstellt werden!";
inline constexpr const char* cPackerReadFailed = "Packer - Fehler beim Einlesen des Streames!";
inline constexpr const char* cPackerWriteFailed = "Packer - Feher beim Schreiben des Streames!";
inline constexpr const char* cPackerBadStart = "Packer - Eingabestream hat ungültigen Dateibeginn!";
inline constexpr const char* cPackerSizeMismatch = "Packer - Orginalgröße und gepackte Größe stimmen nicht überein!";
inline constexpr const char* cPackerAdviseNoSize = "Packer - Größe des Eingabestreames konnte nicht ermittelt werden!";
inline constexpr const char* cPackerAdviseNoInit = "Packer - Eingabestream konnte nicht initialisiert werden!";
inline constexpr const char* cPackerAdviseReadFailed = "Packer - Lesefehler des Eingabestreames!";
inline constexpr const char* cPackerNoHashTable =
    "Packer - Für das Erstellen der HASH - Tabelle steht nicht genügend Speicher zur Verfügung";

class Tlzrw1 {
 public:
  TCompressMode CompressMode() const { return FCompressMode; }
  void SetCompressMode(TCompressMode aValue) { FCompressMode = aValue; }
  // Percent of the input below which the samples must pack for Auto to take the fast method.
  int Threshold() const { return FThreshold; }
  void SetThreshold(int aValue) { FThreshold = aValue; }
  TUniMemoryStream* InputStream() const { return FInputStream; }
  void SetInputStream(TUniMemoryStream* aValue) { FInputStream = aValue; }
  TUniMemoryStream* OutputStream() const { return FOutputStream; }
  void SetOutputStream(TUniMemoryStream* aValue) { FOutputStream = aValue; }

  // Packs the input from its position to its end and writes at the output's position; the stored
  // length is the input's whole length. Answers the bytes written (8 plus the packed data).
  int Compress();
  // Unpacks a packed stream from the input's position; answers the bytes written.
  int Decompress();
  // The method Auto would take; small inputs (below three blocks) always get Good, which also
  // becomes the packer's mode.
  TCompressMode Advise();

 private:
  void RequireStreams() const;
  void WriteChecked(const void* aData, std::size_t aCount);
  void CompressFast();
  void CompressGood();
  void DecompressFast(std::int64_t aSize);
  void DecompressGood(std::int64_t aSize);

  TCompressMode FCompressMode = TCompressMode::Good;
  TUniMemoryStream* FInputStream = nullptr;
  TUniMemoryStream* FOutputStream = nullptr;
  int FThreshold = 40;
  std::int64_t FOutSize = 0;
};

}  // namespace korvant
