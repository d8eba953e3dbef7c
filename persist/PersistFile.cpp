#include <sys/stat.h>
#include "persist/PersistFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "core/TextUtils.h"

namespace korvant {

bool HasCompressedMarker(std::string_view aBytes) {
  if (aBytes.size() < cCompressedMarker.size()) return false;
  for (std::size_t k = 0; k < cCompressedMarker.size(); ++k)
    if (static_cast<std::uint8_t>(aBytes[k]) != cCompressedMarker[k]) return false;
  return true;
}

// ----- zlib --------------------------------------------------------------------------------------

std::string DeflateZlib(std::string_view aData) {
  uLongf size = compressBound(static_cast<uLong>(aData.size()));
  std::string out(size, '\0');
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(aData.data()),
                           static_cast<uLong>(aData.size()), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw EPersistFileError(fmt::format("xPersistence: compression failed (zlib {})", rc));
  out.resize(size);
  return out;
}

namespace {

// Owns one inflate state for the length of a call.
class TInflater {
 public:
  TInflater() {
    if (inflateInit(&fStream) != Z_OK) throw EPersistFileError("xPersistence: zlib could not start inflating");
  }
  ~TInflater() { inflateEnd(&fStream); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
  z_stream& Stream() { return fStream; }

 private:
  z_stream fStream{};
};

std::string ZlibMessage(const z_stream& s, int rc) {
  return s.msg != nullptr ? std::string(s.msg) : fmt::format("zlib {}", rc);
}

}  // namespace

std::string InflateZlib(std::string_view aData, std::size_t aMaxSize) {
  TInflater inflater;
  z_stream& s = inflater.Stream();
  if (aData.size() > std::numeric_limits<uInt>::max())
    throw EPersistFileError("xPersistence: compressed data too large");
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(aData.data()));
  s.avail_in = static_cast<uInt>(aData.size());
  // zlib writes into a fixed chunk; only what passed the cap is appended to the result, whose
  // growth is steered here (never past the cap) rather than left to the string's doubling, so
  // refusing a bomb never first allocates twice the cap.
  constexpr std::size_t cChunk = 64 * 1024;
  std::array<char, cChunk> chunk{};
  std::string out;
  for (;;) {
    s.next_out = reinterpret_cast<Bytef*>(chunk.data());
    s.avail_out = static_cast<uInt>(cChunk);
    const int rc = inflate(&s, Z_NO_FLUSH);
    const std::size_t produced = cChunk - s.avail_out;
    if (produced > aMaxSize - out.size())
      throw EPersistFileError(fmt::format(
          "xPersistence: compressed data inflates to more than {} bytes", aMaxSize));
    if (out.size() + produced > out.capacity()) {
      std::string grown;
      grown.reserve(std::min(std::max(out.capacity() * 2, out.size() + produced), aMaxSize));
      grown.append(out);
      out.swap(grown);
    }
    out.append(chunk.data(), produced);
    if (rc == Z_STREAM_END) return out;
    // No progress possible: the input ended before the stream did.
    if (rc == Z_BUF_ERROR) throw EPersistFileError("xPersistence: compressed data is truncated");
    if (rc != Z_OK)
      throw EPersistFileError(fmt::format("xPersistence: compressed data is damaged ({})", ZlibMessage(s, rc)));
    if (s.avail_in == 0 && s.avail_out != 0)
      throw EPersistFileError("xPersistence: compressed data is truncated");
  }
}

// ----- Files -------------------------------------------------------------------------------------

std::optional<std::string> ReadFileBytes(const std::filesystem::path& aFile) {
  std::error_code ec;
  if (!std::filesystem::exists(aFile, ec)) return std::nullopt;
  std::ifstream in(aFile, std::ios::binary);
  if (!in) throw EPersistFileError(fmt::format("xPersistence: cannot open \"{}\"", aFile.string()));
  // One read of the size the file reports, then on to its end for files that report none (or
  // grew meanwhile): reading character by character into a growing string costs more than the
  // unpacking of what was read.
  std::string bytes;
  std::filebuf& buffer = *in.rdbuf();
  const std::streamoff size = buffer.pubseekoff(0, std::ios::end, std::ios::in);
  buffer.pubseekpos(0, std::ios::in);
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, buffer.sgetn(bytes.data(), size))));
  }
  bytes.append(std::istreambuf_iterator<char>(&buffer), std::istreambuf_iterator<char>());
  if (in.bad()) throw EPersistFileError(fmt::format("xPersistence: cannot read \"{}\"", aFile.string()));
  return bytes;
}

namespace {

// A name no other save (in this or another process) uses at the same time.
std::filesystem::path TemporarySibling(const std::filesystem::path& aFile) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string name = fmt::format(".{}.{}-{}-{:x}.tmp", aFile.filename().string(), ::getpid(),
                                       counter.fetch_add(1), random());
  return aFile.parent_path() / name;
}

[[noreturn]] void ThrowSaveError(const std::filesystem::path& aFile, const char* aWhat, int aErrno) {
  throw EPersistFileError(fmt::format("xPersistence: cannot save \"{}\": {} ({})", aFile.string(), aWhat,
                                      std::strerror(aErrno)));
}

void WriteAll(int fd, std::string_view aBytes, const std::filesystem::path& aFile) {
  while (!aBytes.empty()) {
    const ssize_t n = ::write(fd, aBytes.data(), aBytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowSaveError(aFile, "write failed", errno);
    }
    aBytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Closes the descriptor and removes the temporary file unless the save completed.
class TTemporaryFile {
 public:
  // A file with permission bits of its own starts private, so that nobody can open it before
  // they are set.
  TTemporaryFile(std::filesystem::path aPath, bool aPrivate) : fPath(std::move(aPath)) {
    fFd = ::open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, aPrivate ? 0600 : 0666);
  }
  ~TTemporaryFile() {
    if (fFd >= 0) ::close(fFd);
    if (!fDone) ::unlink(fPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  int Fd() const { return fFd; }
  int Close() {
    const int rc = ::close(fFd);
    fFd = -1;
    return rc;
  }
  void Done() { fDone = true; }

 private:
  std::filesystem::path fPath;
  int fFd = -1;
  bool fDone = false;
};

}  // namespace

void SaveBytesToFileAtomic(const std::filesystem::path& aFile, std::string_view aBytes,
                           std::optional<unsigned> aMode, std::optional<unsigned> aGroup) {
  const std::filesystem::path folder = aFile.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) ThrowSaveError(aFile, "cannot create the folder", ec.value());
  }
  const std::filesystem::path temporary = TemporarySibling(aFile);
  TTemporaryFile file(temporary, aMode.has_value() || aGroup.has_value());
  if (file.Fd() < 0) ThrowSaveError(aFile, "cannot create a temporary file", errno);
  // Owner and mode before the content: the bytes are never readable by anyone not meant to.
  if (aGroup && ::fchown(file.Fd(), static_cast<uid_t>(-1), static_cast<gid_t>(*aGroup)) != 0)
    ThrowSaveError(aFile, "cannot set the file group", errno);
  if (aMode && ::fchmod(file.Fd(), static_cast<mode_t>(*aMode)) != 0)
    ThrowSaveError(aFile, "cannot set the file mode", errno);
  WriteAll(file.Fd(), aBytes, aFile);
  if (::fsync(file.Fd()) != 0) ThrowSaveError(aFile, "flush failed", errno);
  if (file.Close() != 0) ThrowSaveError(aFile, "close failed", errno);
  if (::rename(temporary.c_str(), aFile.c_str()) != 0) ThrowSaveError(aFile, "rename failed", errno);
  file.Done();
}

void SaveStringToFile(const std::filesystem::path& aFile, std::string_view aText) {
  SaveBytesToFileAtomic(aFile, aText);
}

namespace {

std::string DecodeUtf16(std::string_view aBytes, bool aBigEndian) {
  std::u16string units;
  units.reserve(aBytes.size() / 2);
  for (std::size_t k = 0; k + 1 < aBytes.size(); k += 2) {
    const auto b0 = static_cast<unsigned char>(aBytes[k]);
    const auto b1 = static_cast<unsigned char>(aBytes[k + 1]);
    units.push_back(static_cast<char16_t>(aBigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0));
  }
  return Utf16ToUtf8(units);  // unpaired surrogates become U+FFFD
}

}  // namespace

std::string LoadStringFromFile(const std::filesystem::path& aFile) {
  const std::optional<std::string> bytes = ReadFileBytes(aFile);
  if (!bytes) return {};
  const std::string_view b = *bytes;
  if (b.starts_with("\xEF\xBB\xBF")) {
    const std::string_view rest = b.substr(3);
    return IsValidUtf8(rest) ? std::string(rest) : Utf16ToUtf8(Utf8ToUtf16(rest));
  }
  if (b.starts_with("\xFF\xFE")) return DecodeUtf16(b.substr(2), false);
  if (b.starts_with("\xFE\xFF")) return DecodeUtf16(b.substr(2), true);
  return IsValidUtf8(b) ? std::string(b) : Cp1252ToUtf8(b);
}

}  // namespace korvant
