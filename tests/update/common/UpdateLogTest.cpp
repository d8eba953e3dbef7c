// The service log's line layout, the silent state before Log_Init, and trimming at start.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "UpdateTestSupport.h"
#include "persist/xPersConvert.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateLog.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class UpdateLog : public ::testing::Test {
 protected:
  void TearDown() override { Log_Done(); }
  TTempFolder temp;
};

TEST_F(UpdateLog, LinesErrorsAndFiles) {
  Log_InitIn(temp.Root / "Log");
  double at = 0;
  ASSERT_TRUE(TryEncodeDateTime(2024, 3, 5, 14, 7, 9, 0, at));
  TUpdateClockScope clock(TDateTime{at});
  Log_Write("+TdmUpdateServiceController.Init", true);
  Log_Write("", false);
  Log_Write("ends in a line end\r\n", false);
  Log_Error("EInOutError: disk full");
  Log_Files("module.dll");

  const std::string tid = std::to_string(static_cast<long>(::syscall(SYS_gettid)));
  EXPECT_EQ(ReadAll(temp.Root / "Log" / "update.service.log"),
            "2024-03-05 14:07:09:\t(" + tid + ")\t+TdmUpdateServiceController.Init\r\n"
            "\r\n"
            "ends in a line end\r\n\r\n"
            "--\r\nEInOutError: disk full\r\n");
  EXPECT_EQ(ReadAll(temp.Root / "Log" / "update.log"), "module.dll\r\n");
}

TEST_F(UpdateLog, WritesNothingWithoutInitAndNeverRaises) {
  const auto entries = [this] {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(temp.Root)) names.push_back(fs::relative(e.path(), temp.Root).string());
    return names;
  };
  Log_Write("nobody listens");
  Log_Error("nor here");
  Log_Files("nor here");
  EXPECT_TRUE(Log_ServiceLogFile().empty());
  EXPECT_EQ(entries(), std::vector<std::string>{});
  // A log folder that turned into a file: the line is lost, the caller goes on, and the file is
  // left as it was, with nothing written beside it.
  WriteAll(temp.Root / "Log", "a file, not a folder");
  Log_InitIn(temp.Root / "Log");
  EXPECT_NO_THROW(Log_Write("lost"));
  EXPECT_NO_THROW(Log_Error("lost"));
  EXPECT_NO_THROW(Log_Files("lost"));
  EXPECT_EQ(ReadAll(temp.Root / "Log"), "a file, not a folder");
  EXPECT_EQ(entries(), std::vector<std::string>{"Log"});
}

TEST_F(UpdateLog, TrimmedAtStartOnlyWhenOverTenMebibytes) {
  const fs::path dir = temp.Root / "Log";
  // 20,500 lines of 510 bytes + CR LF = 10,496,000 bytes; the boundary file is cut to size.
  std::string lines;
  for (int i = 0; i < 20500; ++i) {
    std::string line = std::to_string(i);
    line.resize(510, '.');
    lines += line + "\r\n";
  }
  const std::string atLimit = lines.substr(0, 10'485'760);
  WriteAll(dir / "update.service.log", atLimit);
  WriteAll(dir / "update.log", atLimit + "x");
  Log_InitIn(dir);
  EXPECT_EQ(fs::file_size(dir / "update.service.log"), 10'485'760u);  // not trimmed
  const std::string trimmed = ReadAll(dir / "update.log");
  // The first 20000 lines are gone; what is left starts with the byte-order mark.
  ASSERT_EQ(trimmed.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(trimmed.substr(3, 6), "20000.");
  EXPECT_EQ(trimmed.substr(trimmed.size() - 3), "x\r\n");

  // Fewer lines than that leave only the mark.
  WriteAll(dir / "short.log", "a\r\nb\nc");
  ASSERT_TRUE(Log_TrimFile(dir / "short.log"));
  EXPECT_EQ(ReadAll(dir / "short.log"), "\xEF\xBB\xBF");
}

}  // namespace
}  // namespace korvant
