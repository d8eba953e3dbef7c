#pragma once
// The persisted file form and its plumbing: the 4-byte marker plus a zlib stream (or plain
// UTF-8), zlib in and out with a size cap on inflating, whole-file reads, saves that go through
// a temporary file in the target folder and a rename (a failed save never leaves a half-written
// file), and the text file helpers of the persistence layer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvant {

inline constexpr std::array<std::uint8_t, 4> cCompressedMarker = {0xDC, 0x7F, 0x41, 0x02};
// Inflated content larger than this is refused: a tiny damaged or hostile file must not be able
// to exhaust memory.
inline constexpr std::size_t cMaxInflatedSize = std::size_t{256} * 1024 * 1024;
// Below that, a stored file inflates to at most this many times its compressed size (plus 1 MiB,
// so that small files are not held to the ratio): a project of many like positions compresses
// some 150 times, zlib at most about 1030 times (a file of one repeated byte).
inline constexpr std::size_t cMaxInflateRatio = 512;

// The most a compressed stream of aCompressedSize bytes may inflate to when loaded.
constexpr std::size_t MaxInflatedSizeFor(std::size_t aCompressedSize) {
  const std::size_t floor = std::size_t{1} << 20;
  return aCompressedSize >= (cMaxInflatedSize - floor) / cMaxInflateRatio ? cMaxInflatedSize
                                                                          : floor + cMaxInflateRatio * aCompressedSize;
}

class EPersistFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool HasCompressedMarker(std::string_view aBytes);

// One zlib stream (RFC 1950) at zlib's default level.
std::string DeflateZlib(std::string_view aData);
// Inflates one zlib stream; bytes after its end are ignored. Throws EPersistFileError when the
// data is damaged or truncated, or when the content would exceed aMaxSize.
std::string InflateZlib(std::string_view aData, std::size_t aMaxSize = cMaxInflatedSize);

// The whole file, or nullopt when it does not exist. Throws EPersistFileError when it exists but
// cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& aFile);

// Creates the folder with all missing parents, writes the bytes to a new temporary file beside
// the target and renames it over the target. Throws EPersistFileError on any failure; the target
// is then unchanged and the temporary file removed.
// With aMode the file gets these permission bits, with aGroup that group id, before any byte is
// written (files other users must read, or must not). A group that cannot be set raises rather
// than leave the file readable by a group it was not meant for.
void SaveBytesToFileAtomic(const std::filesystem::path& aFile, std::string_view aBytes,
                           std::optional<unsigned> aMode = std::nullopt,
                           std::optional<unsigned> aGroup = std::nullopt);

// The text as UTF-8 without a byte-order mark (atomically, as above).
void SaveStringToFile(const std::filesystem::path& aFile, std::string_view aText);

// Empty when the file does not exist. A byte-order mark selects UTF-8 or UTF-16 (LE/BE); text
// without one is UTF-8 when it is valid UTF-8, else Windows-1252, so a saved text always reads
// back the same. The result is UTF-8 without the mark. Throws EPersistFileError when the file
// exists but cannot be read.
std::string LoadStringFromFile(const std::filesystem::path& aFile);

}  // namespace korvant
