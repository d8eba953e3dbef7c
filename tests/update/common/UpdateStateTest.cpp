// The phases' state with its 36-hour expiry on a pinned clock, its JSON and file, and the
// progress record.

#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateState.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr double cStateNow = 45356.5;  // 2024-03-05 12:00
constexpr double cStateHour = 1.0 / 24;

TEST(UpdateStateItem, ExpiryAndPhases) {
  TUpdateClockScope clock(TDateTime{cStateNow});
  struct Case {
    const char* What;
    double Start, End;
    bool Error, Started, Finished, Expired;
  };
  const Case cases[] = {
      {"never started", 0, 0, false, false, false, false},
      {"started 35 h ago, running", cStateNow - 35 * cStateHour, 0, false, true, false, false},
      {"started 37 h ago, running", cStateNow - 37 * cStateHour, 0, false, true, false, true},
      {"failed 1 h ago", cStateNow - 2 * cStateHour, cStateNow - cStateHour, true, true, false, false},
      {"failed, started 37 h ago", cStateNow - 37 * cStateHour, cStateNow - cStateHour, true, true, false, true},
      {"succeeded 40 h ago", cStateNow - 41 * cStateHour, cStateNow - 40 * cStateHour, false, true, true, true},
      {"succeeded 35 h ago, started 37 h ago", cStateNow - 37 * cStateHour, cStateNow - 35 * cStateHour, false, true, true, false},
  };
  for (const Case& c : cases) {
    TUpdateStateItem item{{c.Start}, {c.End}, c.Error};
    EXPECT_EQ(item.IsStarted(), c.Started) << c.What;
    EXPECT_EQ(item.IsFinished(), c.Finished) << c.What;
    EXPECT_EQ(item.IsExpired(), c.Expired) << c.What;
    EXPECT_EQ(item.IsFinishedAndNotExpired(), c.Finished && !c.Expired) << c.What;
  }

  TUpdateStateItem item{{1}, {2}, true};
  item.Start();
  EXPECT_EQ(item, (TUpdateStateItem{{cStateNow}, {0}, false}));
  TUpdateClockScope later(TDateTime{cStateNow + cStateHour});
  item.Finish(false);
  EXPECT_EQ(item, (TUpdateStateItem{{cStateNow}, {cStateNow + cStateHour}, true}));
  item.Finish(true);
  EXPECT_TRUE(item.IsFinishedAndNotExpired());
}

using UpdateStateFile = TUpdateRootFixture;

TEST_F(UpdateStateFile, JsonAndFile) {
  const std::string resetItem = R"({"StartTime":"1899-12-30","EndTime":"1899-12-30","Error":false})";
  TUpdateState state;
  EXPECT_EQ(state.SaveToJson(false), R"({"fFileCheck":)" + resetItem + R"(,"fDownload":)" + resetItem +
                                         R"(,"fInstall":)" + resetItem +
                                         R"(,"fCanDownload":false,"fCanInstall":false})");

  state.Download() = {{cStateNow}, {cStateNow + 0.25}, true};
  state.SetCanDownload(true);
  state.SetCanInstall(true);
  EXPECT_NE(state.SaveToJson(false).find(
                R"("fDownload":{"StartTime":"2024-03-05 12:00:00.000","EndTime":"2024-03-05 18:00:00.000","Error":true})"),
            std::string::npos);
  TUpdateState::Save(state);
  const std::string text = ReadAll(UpdateConfig().Paths().UpdateConfigDir + "update.state.json");
  EXPECT_EQ(text.substr(0, 1), "{");  // pretty, no byte-order mark
  EXPECT_NE(text.find('\n'), std::string::npos);
  TUpdateState loaded;
  TUpdateState::Load(loaded);
  EXPECT_EQ(loaded.SaveToJson(false), state.SaveToJson(false));

  // A key that is missing or of the wrong kind leaves its field reset; the others load.
  loaded.LoadFromJson(R"({"fFileCheck":5,"fDownload":{"Error":true},"fCanDownload":true})");
  EXPECT_EQ(loaded.FileCheck(), TUpdateStateItem());
  EXPECT_TRUE(loaded.Download().Error);
  EXPECT_TRUE(loaded.CanDownload());
  EXPECT_FALSE(loaded.CanInstall());
  for (const char* text : {"", "not json", "[1]"}) {
    loaded.SetCanInstall(true);
    loaded.LoadFromJson(text);
    EXPECT_EQ(loaded.SaveToJson(false), TUpdateState().SaveToJson(false)) << text;
  }
  fs::remove(UpdateConfig().Paths().UpdateConfigDir + "update.state.json");
  TUpdateState::Load(loaded);
  EXPECT_FALSE(loaded.CanDownload());
}

TEST(UpdateStateItem, JsonRoundTrip) {
  const TUpdateStateItem item{{cStateNow + 0.001}, {0}, false};
  EXPECT_EQ(TUpdateStateItem::Create(item.SaveToJson(true)), item);
  EXPECT_EQ(TUpdateStateItem::Create(R"({"Error":true})"), (TUpdateStateItem{{0}, {0}, true}));
  EXPECT_EQ(TUpdateStateItem::Create("nonsense"), TUpdateStateItem());
}

TEST(UpdateProgress, Json) {
  TUpdateProgress p{TUpdateStatus::usDownloading, 3, 7, 5'000'000'000, 9'000'000'000};
  EXPECT_EQ(p.SaveToJson(false),
            R"({"CurrentAction":"usDownloading","FilesDone":3,"FilesTotal":7,"BytesDone":5000000000,)"
            R"("BytesTotal":9000000000})");
  EXPECT_EQ(TUpdateProgress::Create(p.SaveToJson(true)), p);
  EXPECT_EQ(TUpdateProgress::Create(R"({"CurrentAction":"usSleeping","FilesDone":2})"),
            (TUpdateProgress{TUpdateStatus::usIdle, 2, 0, 0, 0}));
  EXPECT_EQ(TUpdateProgress::Create("[]"), TUpdateProgress());
}

}  // namespace
}  // namespace korvant
