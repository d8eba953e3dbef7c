#pragma once
// The packed-file container of the update feed: a 352-byte header describing the source file,
// then the file's content as one zlib stream. Every file the update service installs passes
// through UnCompress, which checks ident, version, packed size and packed checksum before
// inflating, and size and checksum of the result afterwards. The result is written beside the
// target under a temporary name and renamed into place only when every check passed, so a
// damaged download never replaces or truncates an installed file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "update/common/CalcStreamCRC.h"

namespace korvant {

enum class TZlibResult {
  zrOK,
  zrInputFailed,
  zrOutputFailed,
  zrCompressionFailed,
  zrUnCompressionFailed,
  zrCRCFailed,
  zrCheckInputFailed,
  zrCheckOutputFailed,
  zrIdentFailed,
  zrVersionFailed
};

enum class TZlibMode { zmNone, zmCompress, zmUnCompress };
enum class TZlibCompressionLevel { clNone, clFastest, clDefault, clMax };

inline constexpr int cPackedHeaderSize = 352;
inline constexpr const char* cPackedFileIdent = "QJXZLIBFILE";

// The header, field by field; ToBytes and FromBytes give the stored layout (little-endian).
struct TZPackedFileInfo {
  std::string ID;        // at most 12 bytes
  std::int32_t Version = 0;
  std::string FileName;  // at most 255 bytes, no folder
  std::int32_t Size = 0;
  std::int32_t Date = 0;  // DOS date (high word) and time (low word), local time
  std::int32_t Attr = 0;
  std::int32_t ExAttr = 0;
  std::uint32_t CRC = cCRCStart;
  std::int32_t PackedSize = 0;
  std::uint32_t PackedCRC = cCRCStart;
  std::int32_t MajorNumber = 0;
  std::int32_t MinorNumber = 0;
  std::int32_t ReleaseNumber = 0;
  std::int32_t BuildNumber = 0;

  std::string ToBytes() const;
  // aBytes holds at least cPackedHeaderSize bytes.
  static TZPackedFileInfo FromBytes(std::string_view aBytes);
};

// The header's Attr: Windows attribute bits in the low word (0x01 read-only); a high word with
// the S_IFREG bit set carries our full file mode. The mode a file unpacks with: that mode's
// permission bits (never setuid, setgid or sticky), else 0644, and without write bits whenever
// the read-only bit is set.
std::uint32_t FileModeFromAttr(std::int32_t aAttr);

class TZlibHandler {
 public:
  using TProgressEvent = std::function<void(TZlibHandler& aSender, int aPercentage)>;

  TZlibHandler();

  const std::string& Input() const { return FInput; }
  void SetInput(std::string aInput) { FInput = std::move(aInput); }
  // A file path, or a folder ending in "/" (unpacking then takes the header's name).
  const std::string& Output() const { return FOutput; }
  void SetOutput(std::string aOutput) { FOutput = std::move(aOutput); }
  int BufferSize() const { return FBufferSize; }
  void SetBufferSize(int aSize) { FBufferSize = aSize > 0 ? aSize : 65536; }
  bool HandleCRC() const { return FHandleCRC; }
  void SetHandleCRC(bool aHandle) { FHandleCRC = aHandle; }
  TZlibCompressionLevel CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(TZlibCompressionLevel aLevel) { FCompressionLevel = aLevel; }
  const std::string& FileIdent() const { return FID; }
  // Keeps the first 12 bytes.
  void SetFileIdent(std::string_view aIdent) { FID = std::string(aIdent.substr(0, 12)); }
  std::int32_t FileVersion() const { return FVersion; }
  void SetFileVersion(std::int32_t aVersion) { FVersion = aVersion; }
  TZlibMode Mode() const { return FMode; }
  const TZPackedFileInfo& FileInfo() const { return FFileInfo; }

  TProgressEvent OnCompressProgress;
  TProgressEvent OnUnCompressProgress;
  TProgressEvent OnCRCProgress;

  // Packs Input into the file Output.
  TZlibResult Compress();
  // Unpacks Input; aFileName receives the path written (or meant to be written).
  TZlibResult UnCompress(std::string& aFileName);
  // Reads the header of Input into FileInfo; false when it cannot be read whole.
  bool ReadInputFileInfo();
  void ResetFileInfo();

  static std::string ZLibResultToString(TZlibResult aZLibResult);

 protected:
  virtual TZlibResult DoCompress(int aBufferSize);
  virtual TZlibResult DoUnCompress(std::string& aFileName, int aBufferSize);

 private:
  void Progress(const TProgressEvent& aEvent, std::int64_t aDone, std::int64_t aTotal);
  void AttachCRCProgress();

  TCalcStreamCRC FCRC;
  int FBufferSize = 65536;
  std::string FInput;
  std::string FOutput;
  bool FHandleCRC = true;
  TZPackedFileInfo FFileInfo;
  TZlibCompressionLevel FCompressionLevel = TZlibCompressionLevel::clDefault;
  std::string FID = cPackedFileIdent;
  std::int32_t FVersion = 1;
  TZlibMode FMode = TZlibMode::zmNone;
};

// The unpacker writes a file under a name of its own beside its target ("." + the target's name
// + "." + six characters) and renames it over the target once whole. A process that died while
// unpacking leaves that file behind; this removes every such file of aTarget.
void RemoveUnpackLeftovers(const std::string& aTarget);

}  // namespace korvant
