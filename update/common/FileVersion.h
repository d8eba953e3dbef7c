#pragma once
// A four-part file version and the version note our programs carry.
//
// Stand-in for the Windows version resource: each program of the suite embeds an ELF note
// (owner "KORVANT", type cVersionNoteType, four little-endian int32: major, minor, release,
// build) with KORVANT_VERSION_NOTE, and ReadVersionNote finds it in an ELF file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvant {

struct TFileVersion {
  std::int32_t Major = 0;
  std::int32_t Minor = 0;
  std::int32_t Release = 0;
  std::int32_t Build = 0;

  static TFileVersion Create(std::int32_t aMajor, std::int32_t aMinor, std::int32_t aRelease,
                             std::int32_t aBuild) {
    return {aMajor, aMinor, aRelease, aBuild};
  }
  static TFileVersion Create(std::string_view aVersion);

  void Clear() { *this = {}; }
  bool IsEmpty() const { return Major == 0 && Minor == 0 && Release == 0 && Build == 0; }
  // "%d.%d.%d.%d".
  std::string AsString() const;
  void Update(const TFileVersion& aVersion) { *this = aVersion; }
  void Update(std::int32_t aMajor, std::int32_t aMinor, std::int32_t aRelease, std::int32_t aBuild) {
    *this = {aMajor, aMinor, aRelease, aBuild};
  }
  // Splits at "." dropping empty pieces; the first four pieces give the parts, a piece that is
  // no whole number gives 0, missing parts stay 0 and further pieces are ignored.
  void Update(std::string_view aVersion);

  friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

inline constexpr std::uint32_t cVersionNoteType = 0x4B560001;

// The version note of an ELF file; nullopt when the file is no readable ELF file or has none.
std::optional<TFileVersion> ReadVersionNote(const std::filesystem::path& aFile);

}  // namespace korvant

// Embeds the version note in the program that contains this line (at namespace scope, once).
#define KORVANT_VERSION_NOTE(major, minor, release, build)                                     \
  namespace {                                                                                  \
  struct KorvantVersionNote {                                                                  \
    std::uint32_t NameSize, DescSize, Type;                                                    \
    char Name[8];                                                                              \
    std::int32_t Desc[4];                                                                      \
  };                                                                                           \
  [[gnu::used, gnu::section(".note.korvant.version"), gnu::aligned(4)]]                        \
  const KorvantVersionNote cKorvantVersionNote = {8, 16, ::korvant::cVersionNoteType,          \
                                                  {'K', 'O', 'R', 'V', 'A', 'N', 'T', 0},       \
                                                  {major, minor, release, build}};             \
  }
