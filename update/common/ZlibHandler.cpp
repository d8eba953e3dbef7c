#include "update/common/ZlibHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/TextUtils.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

void PutLe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetLe32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// A length byte and up to `capacity` characters; a length beyond the field is cut to it.
std::string GetShortString(std::string_view b, std::size_t at, std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(b[at]), capacity);
  return std::string(b.substr(at + 1, length));
}

void PutShortString(std::string& b, std::size_t at, std::string_view text, std::size_t capacity) {
  const std::size_t length = std::min(text.size(), capacity);
  b[at] = static_cast<char>(length);
  std::memcpy(&b[at + 1], text.data(), length);
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string CutUtf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

// A name taken from a header must name a file in the target folder and nothing else.
bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::time_t TimeFromDos(std::int32_t dos) {
  const auto d = static_cast<std::uint32_t>(dos);
  std::tm t{};
  t.tm_year = static_cast<int>((d >> 25) & 0x7F) + 80;
  t.tm_mon = static_cast<int>((d >> 21) & 0x0F) - 1;
  t.tm_mday = static_cast<int>((d >> 16) & 0x1F);
  t.tm_hour = static_cast<int>((d >> 11) & 0x1F);
  t.tm_min = static_cast<int>((d >> 5) & 0x3F);
  t.tm_sec = static_cast<int>((d & 0x1F) * 2);
  t.tm_isdst = -1;
  return std::mktime(&t);
}

int ZlibLevel(TZlibCompressionLevel level) {
  switch (level) {
    case TZlibCompressionLevel::clNone: return Z_NO_COMPRESSION;
    case TZlibCompressionLevel::clFastest: return Z_BEST_SPEED;
    case TZlibCompressionLevel::clMax: return Z_BEST_COMPRESSION;
    default: return Z_DEFAULT_COMPRESSION;
  }
}

// The name of the unpacker's file beside aTarget, up to its six random characters.
std::string TempOutputPrefix(const fs::path& aTarget) { return "." + aTarget.filename().string() + "."; }
constexpr std::size_t cTempOutputSuffixLength = 6;  // mkstemp's "XXXXXX"

// A new file beside the target, removed again unless Keep() is called after the rename.
class TTempOutput {
 public:
  explicit TTempOutput(const fs::path& target) {
    std::string pattern =
        (target.parent_path() / (TempOutputPrefix(target) + std::string(cTempOutputSuffixLength, 'X'))).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("cannot create a file in \"" + target.parent_path().string() + "\"");
    ::close(fd);
    FPath = pattern;
    FStream.open(FPath, std::ios::binary | std::ios::trunc);
    if (!FStream) throw std::runtime_error("cannot open \"" + FPath.string() + "\"");
  }
  ~TTempOutput() {
    if (FStream.is_open()) FStream.close();
    if (!FKept) {
      std::error_code ec;
      fs::remove(FPath, ec);
    }
  }
  std::ofstream& Stream() { return FStream; }
  const fs::path& Path() const { return FPath; }
  void Close() {
    FStream.flush();
    if (!FStream) throw std::runtime_error("write error on \"" + FPath.string() + "\"");
    FStream.close();
  }
  // Moves the finished file over the target.
  void CommitTo(const fs::path& target) {
    fs::rename(FPath, target);
    FKept = true;
  }

 private:
  fs::path FPath;
  std::ofstream FStream;
  bool FKept = false;
};

}  // namespace

std::string TZPackedFileInfo::ToBytes() const {
  std::string b(cPackedHeaderSize, '\0');
  PutShortString(b, 0, ID, 12);
  PutLe32(b, 13, static_cast<std::uint32_t>(Version));
  PutShortString(b, 17, FileName, 255);
  PutLe32(b, 273, static_cast<std::uint32_t>(Size));
  PutLe32(b, 277, static_cast<std::uint32_t>(Date));
  PutLe32(b, 281, static_cast<std::uint32_t>(Attr));
  PutLe32(b, 285, static_cast<std::uint32_t>(ExAttr));
  PutLe32(b, 289, CRC);
  PutLe32(b, 293, static_cast<std::uint32_t>(PackedSize));
  PutLe32(b, 297, PackedCRC);
  PutLe32(b, 301, static_cast<std::uint32_t>(MajorNumber));
  PutLe32(b, 305, static_cast<std::uint32_t>(MinorNumber));
  PutLe32(b, 309, static_cast<std::uint32_t>(ReleaseNumber));
  PutLe32(b, 313, static_cast<std::uint32_t>(BuildNumber));
  return b;
}

TZPackedFileInfo TZPackedFileInfo::FromBytes(std::string_view b) {
  TZPackedFileInfo h;
  h.ID = GetShortString(b, 0, 12);
  h.Version = static_cast<std::int32_t>(GetLe32(b, 13));
  h.FileName = GetShortString(b, 17, 255);
  // Names from older packers are ANSI text.
  if (!IsValidUtf8(h.FileName)) h.FileName = Cp1252ToUtf8(h.FileName);
  h.Size = static_cast<std::int32_t>(GetLe32(b, 273));
  h.Date = static_cast<std::int32_t>(GetLe32(b, 277));
  h.Attr = static_cast<std::int32_t>(GetLe32(b, 281));
  h.ExAttr = static_cast<std::int32_t>(GetLe32(b, 285));
  h.CRC = GetLe32(b, 289);
  h.PackedSize = static_cast<std::int32_t>(GetLe32(b, 293));
  h.PackedCRC = GetLe32(b, 297);
  h.MajorNumber = static_cast<std::int32_t>(GetLe32(b, 301));
  h.MinorNumber = static_cast<std::int32_t>(GetLe32(b, 305));
  h.ReleaseNumber = static_cast<std::int32_t>(GetLe32(b, 309));
  h.BuildNumber = static_cast<std::int32_t>(GetLe32(b, 313));
  return h;
}

std::uint32_t FileModeFromAttr(std::int32_t aAttr) {
  const auto attr = static_cast<std::uint32_t>(aAttr);
  const std::uint32_t high = attr >> 16;
  std::uint32_t mode = (high & S_IFMT) == S_IFREG ? (high & 0777) : 0644;
  if (attr & 0x01) mode &= ~0222u;
  return mode;
}

TZlibHandler::TZlibHandler() { ResetFileInfo(); }

std::string TZlibHandler::ZLibResultToString(TZlibResult aZLibResult) {
  switch (aZLibResult) {
    case TZlibResult::zrOK: return "OK";
    case TZlibResult::zrInputFailed: return "Input Error";
    case TZlibResult::zrOutputFailed: return "Output Error";
    case TZlibResult::zrCompressionFailed: return "Compression Error";
    case TZlibResult::zrUnCompressionFailed: return "UnCompression Error";
    case TZlibResult::zrCRCFailed: return "CRC Error";
    case TZlibResult::zrCheckInputFailed: return "Input Check Error";
    case TZlibResult::zrCheckOutputFailed: return "Output Check Error";
    case TZlibResult::zrIdentFailed: return "File Header Error";
    case TZlibResult::zrVersionFailed: return "Version Error";
  }
  return {};
}

void TZlibHandler::ResetFileInfo() {
  FFileInfo = TZPackedFileInfo{};
  FFileInfo.ID = FID.substr(0, 12);
  FFileInfo.Version = FVersion;
}

bool TZlibHandler::ReadInputFileInfo() {
  ResetFileInfo();
  std::ifstream in;
  try {
    if (!fs::is_regular_file(FInput)) return false;
    in.open(FInput, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open \"" + FInput + "\"");
  } catch (const std::exception& e) {
    Log_Error("TZlibHandler.ReadInputFileInfo: Error " + ExceptionText(e));
    return false;
  }
  std::string bytes(cPackedHeaderSize, '\0');
  in.read(bytes.data(), cPackedHeaderSize);
  if (in.gcount() != cPackedHeaderSize) return false;
  FFileInfo = TZPackedFileInfo::FromBytes(bytes);
  return true;
}

void TZlibHandler::Progress(const TProgressEvent& aEvent, std::int64_t aDone, std::int64_t aTotal) {
  if (!aEvent) return;
  const int percent = aTotal <= 0 ? 100 : static_cast<int>(std::clamp<double>(std::round(aDone * 100.0 / aTotal), 0, 100));
  try {
    aEvent(*this, percent);
  } catch (const std::exception& e) {
    Log_Error("TZlibHandler.FZProgress: Error " + ExceptionText(e));
  }
}

void TZlibHandler::AttachCRCProgress() {
  if (OnCRCProgress)
    FCRC.OnProgress = [this](TCalcStreamCRC&, int percent) { OnCRCProgress(*this, percent); };
  else
    FCRC.OnProgress = nullptr;
}

TZlibResult TZlibHandler::Compress() {
  FMode = TZlibMode::zmCompress;
  const TZlibResult result = DoCompress(FBufferSize);
  FMode = TZlibMode::zmNone;
  return result;
}

TZlibResult TZlibHandler::UnCompress(std::string& aFileName) {
  FMode = TZlibMode::zmUnCompress;
  const TZlibResult result = DoUnCompress(aFileName, FBufferSize);
  FMode = TZlibMode::zmNone;
  return result;
}

TZlibResult TZlibHandler::DoCompress(int aBufferSize) {
  TZlibResult result = TZlibResult::zrInputFailed;
  ResetFileInfo();
  AttachCRCProgress();
  try {
    TSearchRec rec;
    if (!TUpdateUtils::GetFileInfo(FInput, rec) || rec.Size > INT32_MAX) return TZlibResult::zrInputFailed;
    TFileVersion version;
    TUpdateUtils::GetFileVersion(FInput, version);
    std::ifstream in(FInput, std::ios::binary);
    if (!in) return TZlibResult::zrInputFailed;
    result = TZlibResult::zrOutputFailed;
    const fs::path target = fs::absolute(FOutput);
    TTempOutput out(target);

    FFileInfo.FileName = CutUtf8(rec.Name, 255);
    FFileInfo.Size = static_cast<std::int32_t>(rec.Size);
    FFileInfo.Date = rec.Time;
    FFileInfo.Attr = rec.Attr;
    FFileInfo.ExAttr = 0;
    FFileInfo.MajorNumber = version.Major;
    FFileInfo.MinorNumber = version.Minor;
    FFileInfo.ReleaseNumber = version.Release;
    FFileInfo.BuildNumber = version.Build;

    if (FHandleCRC) {
      FCRC.SetBinStream(&in);
      FCRC.Reset();
      const bool ok = FCRC.CalculateFromBeginning();
      const std::uint32_t crc = FCRC.CRC();
      FCRC.SetBinStream(nullptr);
      if (!ok) return TZlibResult::zrCRCFailed;
      FFileInfo.CRC = crc;
    } else {
      FFileInfo.CRC = cCRCStart;
    }
    out.Stream().write(FFileInfo.ToBytes().data(), cPackedHeaderSize);

    result = TZlibResult::zrCompressionFailed;
    z_stream z{};
    if (deflateInit2(&z, ZlibLevel(FCompressionLevel), Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2 failed");
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, deflateEnd);
    TCalcStreamCRC packed;
    std::vector<char> inBuf(aBufferSize), outBuf(aBufferSize);
    std::int64_t done = 0, packedSize = 0;
    Progress(OnCompressProgress, 0, rec.Size);
    in.clear();
    in.seekg(0);
    int flush = Z_NO_FLUSH;
    do {
      in.read(inBuf.data(), aBufferSize);
      const auto got = in.gcount();
      done += got;
      flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
      z.next_in = reinterpret_cast<Bytef*>(inBuf.data());
      z.avail_in = static_cast<uInt>(got);
      do {
        z.next_out = reinterpret_cast<Bytef*>(outBuf.data());
        z.avail_out = static_cast<uInt>(outBuf.size());
        if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
        const std::size_t produced = outBuf.size() - z.avail_out;
        out.Stream().write(outBuf.data(), static_cast<std::streamsize>(produced));
        packed.Update(outBuf.data(), produced);
        packedSize += static_cast<std::int64_t>(produced);
      } while (z.avail_out == 0);
      Progress(OnCompressProgress, done, rec.Size);
    } while (flush != Z_FINISH);
    Progress(OnCompressProgress, rec.Size, rec.Size);
    if (done != rec.Size) throw std::runtime_error("the input changed while it was packed");
    if (packedSize > INT32_MAX) throw std::runtime_error("packed data too large");

    FFileInfo.PackedCRC = FHandleCRC ? packed.CRC() : cCRCStart;
    FFileInfo.PackedSize = static_cast<std::int32_t>(packedSize);
    out.Stream().seekp(0);
    out.Stream().write(FFileInfo.ToBytes().data(), cPackedHeaderSize);
    result = TZlibResult::zrOutputFailed;
    out.Close();
    out.CommitTo(target);
    return TZlibResult::zrOK;
  } catch (const std::exception& e) {
    Log_Error("TZlibHandler.DoCompress: Error " + ExceptionText(e));
    return result;
  }
}

TZlibResult TZlibHandler::DoUnCompress(std::string& aFileName, int aBufferSize) {
  aFileName.clear();
  TZlibResult result = TZlibResult::zrInputFailed;
  AttachCRCProgress();
  const auto fail = [](std::string_view line, TZlibResult r) {
    Log_Write(line, true);
    return r;
  };
  try {
    std::ifstream in(FInput, std::ios::binary);
    if (!in || !fs::is_regular_file(FInput)) return TZlibResult::zrInputFailed;
    result = TZlibResult::zrCheckInputFailed;
    if (!ReadInputFileInfo())
      return fail("TZlibHandler.DoUnCompress: Error ReadInputFileInfo " + FInput, TZlibResult::zrCheckInputFailed);

    const std::string storedId = LowerCaseAscii(Trim(FFileInfo.ID));
    if (storedId != LowerCaseAscii(Trim(FID)))
      return fail("TZlibHandler.DoUnCompress: Error ID mismatch " + FFileInfo.ID + " <> " + FID,
                  TZlibResult::zrIdentFailed);
    if (FFileInfo.Version != FVersion)
      return fail("TZlibHandler.DoUnCompress: Error Version mismatch " + std::to_string(FFileInfo.Version) +
                      " <> " + std::to_string(FVersion),
                  TZlibResult::zrVersionFailed);
    const auto inputSize = static_cast<std::int64_t>(fs::file_size(FInput));
    if (inputSize - cPackedHeaderSize != FFileInfo.PackedSize)
      return fail("TZlibHandler.DoUnCompress: Error PackedSize mismatch " + std::to_string(FFileInfo.PackedSize) +
                      " <> " + std::to_string(inputSize - cPackedHeaderSize),
                  TZlibResult::zrCheckInputFailed);

    in.seekg(cPackedHeaderSize);
    if (FHandleCRC) {
      result = TZlibResult::zrCRCFailed;
      FCRC.SetBinStream(&in);
      FCRC.Reset();
      const bool ok = FCRC.Calculate();
      const std::uint32_t packedCrc = FCRC.CRC();
      FCRC.SetBinStream(nullptr);
      if (!ok) return fail("TZlibHandler.DoUnCompress: Error FCRC.Calculate", TZlibResult::zrCRCFailed);
      if (packedCrc != FFileInfo.PackedCRC)
        return fail("TZlibHandler.DoUnCompress: Error PackedCRC mismatch " + std::to_string(FFileInfo.PackedCRC) +
                        " <> " + std::to_string(packedCrc),
                    TZlibResult::zrCheckInputFailed);
    }

    result = TZlibResult::zrOutputFailed;
    fs::path folder;
    std::string name;
    if (FOutput.empty()) {
      folder = fs::current_path();
    } else if (FOutput.back() == '/') {
      folder = FOutput;
    } else {
      folder = fs::path(FOutput).parent_path();
      name = fs::path(FOutput).filename().string();
      if (folder.empty()) folder = fs::current_path();
    }
    std::error_code ec;
    if (!fs::is_directory(folder) && !fs::create_directory(folder, ec))
      return fail("TZlibHandler.DoUnCompress: Error CreateDir " + folder.string(), TZlibResult::zrOutputFailed);
    if (name.empty()) {
      name = FFileInfo.FileName;
      if (name.empty()) return fail("TZlibHandler.DoUnCompress: Error No FileName", TZlibResult::zrOutputFailed);
      if (!IsBareFileName(name))
        return fail("TZlibHandler.DoUnCompress: Error FileName " + name, TZlibResult::zrOutputFailed);
    }
    const fs::path target = folder / name;
    aFileName = IncludeTrailingDelimiter(folder.string()) + name;
    if (fs::exists(target, ec) && fs::equivalent(target, FInput, ec))
      return fail("TZlibHandler.DoUnCompress: Error Output is Input " + aFileName, TZlibResult::zrOutputFailed);

    TTempOutput out(target);
    result = TZlibResult::zrUnCompressionFailed;
    z_stream z{};
    if (inflateInit2(&z, 15) != Z_OK) throw std::runtime_error("inflateInit2 failed");
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, inflateEnd);
    TCalcStreamCRC crc;
    std::vector<char> inBuf(aBufferSize), outBuf(aBufferSize);
    const std::int64_t limit = FFileInfo.Size;
    std::int64_t written = 0, consumed = 0;
    bool ended = false, tooLarge = false;
    in.clear();
    in.seekg(cPackedHeaderSize);
    Progress(OnUnCompressProgress, 0, FFileInfo.PackedSize);
    while (!ended && !tooLarge) {
      in.read(inBuf.data(), aBufferSize);
      const auto got = in.gcount();
      if (got == 0) throw std::runtime_error("the packed data ends early");
      consumed += got;
      z.next_in = reinterpret_cast<Bytef*>(inBuf.data());
      z.avail_in = static_cast<uInt>(got);
      while (!ended && !tooLarge && (z.avail_in > 0 || z.avail_out == 0)) {
        z.next_out = reinterpret_cast<Bytef*>(outBuf.data());
        z.avail_out = static_cast<uInt>(outBuf.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
          throw std::runtime_error(std::string("inflate: ") + (z.msg != nullptr ? z.msg : "error"));
        const std::size_t produced = outBuf.size() - z.avail_out;
        written += static_cast<std::int64_t>(produced);
        // A stream that inflates beyond the stated size is damaged or hostile: stop at once.
        if (written > limit) {
          tooLarge = true;
          break;
        }
        out.Stream().write(outBuf.data(), static_cast<std::streamsize>(produced));
        if (FHandleCRC) crc.Update(outBuf.data(), produced);
        ended = rc == Z_STREAM_END;
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
      }
      Progress(OnUnCompressProgress, consumed, FFileInfo.PackedSize);
    }
    Progress(OnUnCompressProgress, FFileInfo.PackedSize, FFileInfo.PackedSize);

    if (tooLarge || written != FFileInfo.Size)
      return fail("TZlibHandler.DoUnCompress: Error Size mismatch " + std::to_string(FFileInfo.Size) + " <> " +
                      std::to_string(written),
                  TZlibResult::zrCheckOutputFailed);
    result = TZlibResult::zrOutputFailed;
    out.Close();
    if (FHandleCRC) {
      if (crc.CRC() != FFileInfo.CRC)
        return fail("TZlibHandler.DoUnCompress: Error CRC mismatch " + std::to_string(FFileInfo.CRC) + " <> " +
                        std::to_string(crc.CRC()),
                    TZlibResult::zrCheckOutputFailed);
      const std::time_t mtime = TimeFromDos(FFileInfo.Date);
      if (mtime != static_cast<std::time_t>(-1))
        fs::last_write_time(out.Path(), fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(mtime)), ec);
    }
    if (::chmod(out.Path().c_str(), FileModeFromAttr(FFileInfo.Attr)) != 0)
      throw std::runtime_error("cannot set the mode of \"" + out.Path().string() + "\"");
    out.CommitTo(target);
    return TZlibResult::zrOK;
  } catch (const std::exception& e) {
    Log_Error("TZlibHandler.DoUnCompress: Error " + ExceptionText(e));
    return result;
  }
}

void RemoveUnpackLeftovers(const std::string& aTarget) {
  const fs::path target(aTarget);
  const std::string prefix = TempOutputPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + cTempOutputSuffixLength && name.rfind(prefix, 0) == 0 &&
        it->is_regular_file(ec)) {
      std::error_code removed;
      fs::remove(it->path(), removed);
    }
  }
}

}  // namespace korvant
