// The checksum and the packed-file container: known checksums, round trips, the stored header
// and a table of damaged packed files that must each fail without touching the existing output.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "UpdateTestSupport.h"
#include "update/common/CalcStreamCRC.h"
#include "update/common/UpdateLog.h"
#include "update/common/ZlibHandler.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

TEST(CalcStreamCRC, KnownChecksums) {
  // The values every file on the feed was checked with (polynomial 0x7DB88320, start 0x7FFFFFFF).
  EXPECT_EQ(TCalcStreamCRC::Of(""), 0x7FFFFFFFu);
  EXPECT_EQ(TCalcStreamCRC::Of("abc"), 0x6DAE637Du);
  EXPECT_EQ(TCalcStreamCRC::Of("123456789"), 0x232B1781u);
}

TEST(CalcStreamCRC, StreamContinuesFromPositionAndRestoresIt) {
  // 70000 bytes: one full 64 KiB block and a remainder, so both block paths run.
  std::string data(70000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
  std::istringstream stream(data);
  TCalcStreamCRC engine;
  engine.SetBinStream(&stream);
  ASSERT_TRUE(engine.CalculateFromBeginning());
  EXPECT_EQ(engine.CRC(), TCalcStreamCRC::Of(data));
  EXPECT_EQ(stream.tellg(), 0);

  // From position 10 only the rest is fed, continuing the running value.
  stream.seekg(10);
  engine.Reset();
  engine.Update(data.data(), 10);
  ASSERT_TRUE(engine.Calculate());
  EXPECT_EQ(engine.CRC(), TCalcStreamCRC::Of(data));
  EXPECT_EQ(stream.tellg(), 10);

  TCalcStreamCRC unset;
  EXPECT_FALSE(unset.Calculate());
}

TEST(CalcStreamCRC, FileChecksum) {
  TTempFolder temp;
  WriteAll(temp.Root / "f", "123456789");
  TCalcStreamCRC engine;
  std::uint32_t crc = 0;
  ASSERT_TRUE(engine.GetFileCrc((temp.Root / "f").string(), crc));
  EXPECT_EQ(crc, 0x232B1781u);
  EXPECT_FALSE(engine.GetFileCrc((temp.Root / "missing").string(), crc));
  EXPECT_EQ(crc, 0x7FFFFFFFu);
}

TEST(ZlibHandler, ResultTexts) {
  const std::pair<TZlibResult, const char*> cases[] = {
      {TZlibResult::zrOK, "OK"},
      {TZlibResult::zrInputFailed, "Input Error"},
      {TZlibResult::zrOutputFailed, "Output Error"},
      {TZlibResult::zrCompressionFailed, "Compression Error"},
      {TZlibResult::zrUnCompressionFailed, "UnCompression Error"},
      {TZlibResult::zrCRCFailed, "CRC Error"},
      {TZlibResult::zrCheckInputFailed, "Input Check Error"},
      {TZlibResult::zrCheckOutputFailed, "Output Check Error"},
      {TZlibResult::zrIdentFailed, "File Header Error"},
      {TZlibResult::zrVersionFailed, "Version Error"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TZlibHandler::ZLibResultToString(value), text);
  EXPECT_EQ(TZlibHandler::ZLibResultToString(static_cast<TZlibResult>(99)), "");
}

class PackedFile : public ::testing::Test {
 protected:
  void SetUp() override { Log_InitIn(temp.Root / "log"); }
  void TearDown() override { Log_Done(); }

  fs::path Pack(const std::string& name, std::string_view content, mode_t mode = 0644) {
    const fs::path source = temp.Root / "src" / name;
    WriteAll(source, content);
    ::chmod(source.c_str(), mode);
    const fs::path packed = temp.Root / "feed" / (name + ".z");
    fs::create_directories(packed.parent_path());
    TZlibHandler handler;
    handler.SetInput(source.string());
    handler.SetOutput(packed.string());
    EXPECT_EQ(handler.Compress(), TZlibResult::zrOK);
    return packed;
  }

  TZlibResult Unpack(const fs::path& packed, const std::string& output, std::string* written = nullptr) {
    TZlibHandler handler;
    handler.SetInput(packed.string());
    handler.SetOutput(output);
    std::string name;
    const TZlibResult r = handler.UnCompress(name);
    if (written != nullptr) *written = name;
    return r;
  }

  TTempFolder temp;
};

TEST_F(PackedFile, GoldenHeaderOfThreeBytes) {
  const std::string packed = ReadAll(Pack("hello.txt", "abc"));
  // zlib at its default level over "abc": header 78 9C, deflate data, Adler-32 024D0127.
  const std::string zlibAbc("\x78\x9C\x4B\x4C\x4A\x06\x00\x02\x4D\x01\x27", 11);
  ASSERT_EQ(packed.size(), 352u + zlibAbc.size());
  EXPECT_EQ(packed.substr(0, 13), std::string("\x0BQJXZLIBFILE\0", 13));
  EXPECT_EQ(packed.substr(13, 4), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(packed.substr(17, 10), "\x09hello.txt");
  EXPECT_EQ(packed.substr(273, 4), std::string("\x03\0\0\0", 4));           // Size
  EXPECT_EQ(packed.substr(289, 4), std::string("\x7D\x63\xAE\x6D", 4));     // CRC of "abc"
  EXPECT_EQ(packed.substr(293, 4), std::string("\x0B\0\0\0", 4));           // PackedSize 11
  EXPECT_EQ(TZPackedFileInfo::FromBytes(packed).PackedCRC, TCalcStreamCRC::Of(zlibAbc));
  EXPECT_EQ(packed.substr(317, 35), std::string(35, '\0'));                 // reserved
  EXPECT_EQ(packed.substr(352), zlibAbc);
  // Attr: our file mode in the high word (S_IFREG | 0644), archive bit in the low word.
  EXPECT_EQ(TZPackedFileInfo::FromBytes(packed).Attr, static_cast<std::int32_t>(0x81A40020u));
}

TEST_F(PackedFile, RoundTrips) {
  struct Case {
    const char* Name;
    std::string Content;
    mode_t Mode;
  };
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
  const Case cases[] = {
      {"empty.bin", "", 0644},
      {"tool", "#!/bin/sh\necho hi\n", 0755},
      {"big.bin", big, 0600},
      {"readonly.txt", "frozen", 0444},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path packed = Pack(c.Name, c.Content, c.Mode);
    const TZPackedFileInfo info = TZPackedFileInfo::FromBytes(ReadAll(packed));
    EXPECT_EQ(info.Size, static_cast<std::int32_t>(c.Content.size()));
    EXPECT_EQ(info.CRC, TCalcStreamCRC::Of(c.Content));
    // Into a folder: the stored name is used.
    std::string written;
    ASSERT_EQ(Unpack(packed, (temp.Root / "out").string() + "/", &written), TZlibResult::zrOK);
    EXPECT_EQ(written, (temp.Root / "out" / c.Name).string());
    EXPECT_EQ(ReadAll(written), c.Content);
    struct stat st {};
    ASSERT_EQ(::stat(written.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Mode);
    // Again over the existing (possibly read-only) file, under a name of our own.
    ASSERT_EQ(Unpack(packed, written), TZlibResult::zrOK);
    EXPECT_EQ(ReadAll(written), c.Content);
  }
  // Nothing but the results is left in the target folder (no temporary files).
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Root / "out"), fs::directory_iterator()), 4);
}

TEST_F(PackedFile, ModeFromAttributes) {
  EXPECT_EQ(FileModeFromAttr(static_cast<std::int32_t>(0x81ED0020u)), 0755u);      // ours, 0755
  EXPECT_EQ(FileModeFromAttr(static_cast<std::int32_t>(0x81ED0021u)), 0555u);      // read-only bit wins
  EXPECT_EQ(FileModeFromAttr(static_cast<std::int32_t>(0x8DED0020u)), 0755u);      // setuid etc. never
  EXPECT_EQ(FileModeFromAttr(0x20), 0644u);                                        // Windows attributes
  EXPECT_EQ(FileModeFromAttr(0x21), 0444u);
  EXPECT_EQ(FileModeFromAttr(static_cast<std::int32_t>(0x41ED0020u)), 0644u);      // a folder's mode: not ours
}

// Rewrites the header of a good packed file (the data and its checksum stay valid).
std::string WithHeader(const std::string& packed, const std::function<void(TZPackedFileInfo&)>& change) {
  TZPackedFileInfo info = TZPackedFileInfo::FromBytes(packed);
  change(info);
  return info.ToBytes() + packed.substr(352);
}

TEST_F(PackedFile, DamagedFilesFailAndLeaveTheOutputAlone) {
  const std::string good = ReadAll(Pack("module.dll", std::string(5000, 'k') + "end"));
  // A zlib bomb: a megabyte of zeros stated as 10 bytes, with consistent checksums of its data.
  std::string bomb;
  {
    const fs::path bombSource = temp.Root / "src" / "zeros";
    WriteAll(bombSource, std::string(1 << 20, '\0'));
    TZlibHandler handler;
    handler.SetInput(bombSource.string());
    handler.SetOutput((temp.Root / "feed" / "zeros.z").string());
    ASSERT_EQ(handler.Compress(), TZlibResult::zrOK);
    bomb = WithHeader(ReadAll(temp.Root / "feed" / "zeros.z"), [](TZPackedFileInfo& h) { h.Size = 10; });
  }
  std::string flipped = good;
  flipped[352 + 5] ^= 0x01;

  struct Case {
    const char* What;
    std::string Bytes;
    bool IntoFolder;
    TZlibResult Expected;
  };
  const Case cases[] = {
      {"ident with blanks", WithHeader(good, [](auto& h) { h.ID = " QJXZLIBFILE"; }), false, TZlibResult::zrOK},
      {"ident in lower case", WithHeader(good, [](auto& h) { h.ID = "qjxzlibfile"; }), false, TZlibResult::zrOK},
      {"ident with one more character", WithHeader(good, [](auto& h) { h.ID = "QJXZLIBFILEX"; }), false,
       TZlibResult::zrIdentFailed},
      {"version 2", WithHeader(good, [](auto& h) { h.Version = 2; }), false, TZlibResult::zrVersionFailed},
      {"shorter than a header", good.substr(0, 351), false, TZlibResult::zrCheckInputFailed},
      {"one byte appended", good + "x", false, TZlibResult::zrCheckInputFailed},
      {"a flipped data byte", flipped, false, TZlibResult::zrCheckInputFailed},
      {"stored name leaves the folder", WithHeader(good, [](auto& h) { h.FileName = "../x"; }), true,
       TZlibResult::zrOutputFailed},
      {"stored name is the folder", WithHeader(good, [](auto& h) { h.FileName = ".."; }), true,
       TZlibResult::zrOutputFailed},
      {"wrong stored size", WithHeader(good, [](auto& h) { h.Size += 1; }), false, TZlibResult::zrCheckOutputFailed},
      {"wrong content checksum", WithHeader(good, [](auto& h) { h.CRC ^= 1; }), false,
       TZlibResult::zrCheckOutputFailed},
      {"zlib bomb", bomb, false, TZlibResult::zrCheckOutputFailed},
  };
  const fs::path outDir = temp.Root / "installed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(outDir);
    WriteAll(outDir / "module.dll", "the installed file");
    WriteAll(outDir / "x", "untouched");
    const fs::path input = temp.Root / "feed" / "damaged.z";
    WriteAll(input, c.Bytes);
    const std::string output = c.IntoFolder ? (outDir / "sub").string() + "/" : (outDir / "module.dll").string();
    EXPECT_EQ(Unpack(input, output), c.Expected);
    if (c.Expected != TZlibResult::zrOK) {
      EXPECT_EQ(ReadAll(outDir / "module.dll"), "the installed file");
    } else {
      EXPECT_EQ(ReadAll(outDir / "module.dll"), std::string(5000, 'k') + "end");
    }
    EXPECT_EQ(ReadAll(outDir / "x"), "untouched");
    EXPECT_FALSE(fs::exists(temp.Root / "x"));
    // No half-written file is left anywhere below the target folder.
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(outDir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
  }
  // Each failed check named its mismatch in the service log.
  const std::string log = ReadAll(Log_ServiceLogFile());
  for (const char* line : {"Error ID mismatch QJXZLIBFILEX <> QJXZLIBFILE", "Error Version mismatch 2 <> 1",
                           "Error ReadInputFileInfo", "Error PackedSize mismatch", "Error PackedCRC mismatch",
                           "Error FileName ../x", "Error Size mismatch 10 <> ", "Error CRC mismatch"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(PackedFile, InputThatIsMissingOrTheOutputItself) {
  EXPECT_EQ(Unpack(temp.Root / "nothing.z", (temp.Root / "out").string() + "/"), TZlibResult::zrInputFailed);
  // A header naming the packed file itself must not unpack over its own input.
  const fs::path packed = Pack("self.z", "data");
  const fs::path renamed = temp.Root / "feed" / "self.z";
  fs::rename(packed, renamed);
  EXPECT_EQ(Unpack(renamed, (temp.Root / "feed").string() + "/"), TZlibResult::zrOutputFailed);
  EXPECT_EQ(TZPackedFileInfo::FromBytes(ReadAll(renamed)).FileName, "self.z");

  TZlibHandler handler;
  handler.SetInput((temp.Root / "none").string());
  handler.SetOutput((temp.Root / "none.z").string());
  EXPECT_EQ(handler.Compress(), TZlibResult::zrInputFailed);
  EXPECT_FALSE(fs::exists(temp.Root / "none.z"));
}

}  // namespace
}  // namespace korvant
