// The service controller with a manager whose jobs end when the test says so: life cycle,
// the commands and their replies in order, the completions, and the automatic checks on a
// pinned clock.

#include <gtest/gtest.h>

#include <thread>

#include "ServiceTestSupport.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateFeatures.h"
#include "update/common/UpdateUtils.h"
#include "update/service/UpdateServiceController.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using S = TUpdateStatus;  // short in the tables below

class TFakeManager : public IUpdateManager {
 public:
  bool Busy = false;
  bool StartResult = true;
  bool PreviousJob = false;
  bool Resumed = false;
  bool Foreground = false;
  int FileChecks = 0, Downloads = 0, Installs = 0, Cancels = 0, ProxyUpdates = 0;
  TUpdateState StateValue;
  TOnFileCheckDone OnFileCheck;
  TOnDownloadDone OnDownload;
  TOnInstallDone OnInstall;
  TOnClientNeedsUpdate OnClient;
  TOnUpdateError OnError;

  bool IsBusy() const override { return Busy; }
  const TUpdateState& State() const override { return StateValue; }
  bool ForegroundDownload() const override { return Foreground; }
  void SetForegroundDownload(bool aValue) override { Foreground = aValue; }
  bool FileCheck_Start() override { return Begin(FileChecks); }
  bool Download_Start() override { return Begin(Downloads); }
  bool Install_Start() override { return Begin(Installs); }
  void Cancel_User() override {
    ++Cancels;
    Busy = false;
  }
  void TryResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) override {
    aPreviousJob = PreviousJob;
    aJobResumed = Resumed;
    Busy = Resumed;
  }
  void UpdateProxySettings(const TProxySettings&) override {
    ++ProxyUpdates;
    Busy = false;
  }
  TUpdateProgress GetProgress(TUpdateStatus aCurrentStatus) override {
    TUpdateProgress p;
    p.CurrentAction = aCurrentStatus;
    return p;
  }
  void SetOnFileCheck_Done(TOnFileCheckDone e) override { OnFileCheck = std::move(e); }
  void SetOnDownload_Done(TOnDownloadDone e) override { OnDownload = std::move(e); }
  void SetOnInstall_Done(TOnInstallDone e) override { OnInstall = std::move(e); }
  void SetOnProgressTotal(TOnProgressTotal) override {}
  void SetOnError(TOnUpdateError e) override { OnError = std::move(e); }
  void SetOnClientNeedsUpdate(TOnClientNeedsUpdate e) override { OnClient = std::move(e); }

  // The ends of the jobs, fired through a copy as the real manager does.
  void EndFileCheck(bool aError, bool aCanDownload, bool aCanInstall) {
    Busy = false;
    auto e = OnFileCheck;
    ASSERT_TRUE(e);
    e(aError, aCanDownload, aCanInstall);
  }
  void EndDownload(bool aError, bool aCanInstall, bool aMustDownloadAgain) {
    Busy = false;
    auto e = OnDownload;
    ASSERT_TRUE(e);
    e(aError, aCanInstall, aMustDownloadAgain);
  }
  void EndInstall(bool aError) {
    Busy = false;
    auto e = OnInstall;
    ASSERT_TRUE(e);
    e(aError);
  }

 private:
  bool Begin(int& aCount) {
    ++aCount;
    Busy = StartResult;
    return StartResult;
  }
};

// One reply as the client sees it: the code, and for progress the action.
struct TReply {
  std::int32_t Type;
  S Action = S::usIdle;
  friend bool operator==(const TReply& a, const TReply& b) {
    return a.Type == b.Type && (a.Type != MSG_Progress || a.Action == b.Action);
  }
  friend std::ostream& operator<<(std::ostream& os, const TReply& r) {
    return os << r.Type << (r.Type == MSG_Progress ? "/" + std::string(EnumToName(r.Action)) : "");
  }
};
TReply ProgressReply(S aAction) { return {MSG_Progress, aAction}; }
TReply Reply(std::int32_t aType) { return {aType}; }

class ControllerFixture : public ServiceFixture {
 protected:
  ControllerFixture() : clock([this] { return now; }) {}
  ~ControllerFixture() override { controller.reset(); }

  void Start() {
    controller = std::make_unique<TdmUpdateServiceController>(
        loop,
        [this](TServiceEventLoop&) {
          auto m = std::make_unique<TFakeManager>();
          *m = prepared;
          manager = m.get();
          return m;
        },
        false);
    bool started = false;
    controller->ServiceStart(started);
    ASSERT_TRUE(started);
    client = std::make_unique<TUpdateIPCNode>(UpdateConfig().Mailslot_ServerName_Client(), false);
  }
  void Command(std::int32_t aType, const TBytes& aData = {}) {
    TIPCMessage message;
    message.MessageType = aType;
    message.Data = aData;
    controller->HandleMessage(message);
  }
  static TBytes Text(const std::string& aText) {
    TBytes bytes;
    for (char16_t c : std::u16string(aText.begin(), aText.end())) {
      bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
  }
  // Everything the client received until aCount replies came (and a little after, so that
  // extra replies show up too).
  std::vector<TReply> Replies(std::size_t aCount) {
    std::vector<TReply> replies;
    std::vector<TIPCMessage> received;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < end) {
      received.clear();
      client->GetMessages(received);
      for (const TIPCMessage& m : received) {
        TReply r{m.MessageType};
        if (m.MessageType == MSG_Progress)
          r.Action = TUpdateProgress::Create(TUpdateUtils::GetStringFromBuffer(m.Data)).CurrentAction;
        if (m.MessageType == MSG_State) lastState = TUpdateUtils::GetStringFromBuffer(m.Data);
        replies.push_back(r);
      }
      if (replies.size() >= aCount && std::chrono::steady_clock::now() > quiet) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (replies.size() < aCount) quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    }
    return replies;
  }
  void Advance(double aSeconds) { now.Value += aSeconds / 86400.0; }

  TDateTime now{46000.5};
  TUpdateClockScope clock;
  TServiceEventLoop loop;
  TFakeManager prepared;
  TFakeManager* manager = nullptr;
  std::unique_ptr<TdmUpdateServiceController> controller;
  std::unique_ptr<TUpdateIPCNode> client;
  std::string lastState;
};

TEST_F(ControllerFixture, LifeCycle) {
  Start();
  EXPECT_EQ(controller->CurrentStatus(), S::usIdle);
  Command(MSG_Query_State);
  EXPECT_EQ((Replies(1)), (std::vector<TReply>{Reply(MSG_State)}));
  TUpdateState state;
  state.LoadFromJson(lastState);
  EXPECT_FALSE(state.FileCheck().IsStarted());
  EXPECT_FALSE(state.CanDownload());
  EXPECT_FALSE(state.CanInstall());
  bool done = false;
  controller->ServicePause(done);
  EXPECT_TRUE(done);
  EXPECT_EQ(controller->Manager(), nullptr);
  EXPECT_FALSE(controller->Execute());
  controller->ServiceContinue(done);
  ASSERT_NE(controller->Manager(), nullptr);
  // Commands arrive through the socket again and are handled in arrival order in one step.
  client->SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_Service());
  client->Send(MSG_Query_Progress);
  client->Send(MSG_Query_State);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(controller->Execute());
  EXPECT_EQ((Replies(2)), (std::vector<TReply>{ProgressReply(S::usIdle), Reply(MSG_State)}));
  controller->ServiceStop(done);
  EXPECT_EQ(controller->Manager(), nullptr);
  const std::string log = ServiceLog();
  for (const char* line : {"+TdmUpdateServiceController.DataModuleCreate", "\tInstallDir = ",
                           "+TdmUpdateServiceController.Pause", "+TdmUpdateServiceController.Continue",
                           "-TdmUpdateServiceController.Stop"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Each command from the idle state or from a running file check, and what the client gets.
TEST_F(ControllerFixture, CommandsAndTheirReplies) {
  struct TCase {
    const char* Name;
    bool Checking;  // a file check runs when the command comes
    bool Refuse;    // the manager refuses to start
    std::int32_t Command;
    std::vector<TReply> Expected;
    S After;
  } cases[] = {
      {"check while idle", false, false, MSG_Start_FileCheck, {ProgressReply(S::usFileChecking), ProgressReply(S::usFileChecking)}, S::usFileChecking},
      {"check while busy", true, false, MSG_Start_FileCheck, {Reply(MSG_Error_Busy)}, S::usFileChecking},
      {"check refused", false, true, MSG_Start_FileCheck, {Reply(MSG_Error_Busy), ProgressReply(S::usIdle)}, S::usIdle},
      {"download", false, false, MSG_Start_DownloadForeground, {ProgressReply(S::usDownloading), ProgressReply(S::usDownloading)}, S::usDownloading},
      {"install", false, false, MSG_Start_Install, {ProgressReply(S::usInstalling), ProgressReply(S::usInstalling)}, S::usInstalling},
      {"cancel while idle", false, false, MSG_Cancel_All, {}, S::usIdle},
      {"cancel while checking", true, false, MSG_Cancel_All, {ProgressReply(S::usIdle)}, S::usIdle},
      {"progress", false, false, MSG_Query_Progress, {ProgressReply(S::usIdle)}, S::usIdle},
      {"proxy while checking", true, false, MSG_Set_ProxySettings, {ProgressReply(S::usIdle)}, S::usIdle},
      {"unknown", false, false, 42, {}, S::usIdle},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    prepared.StartResult = !c.Refuse;
    Start();
    if (c.Checking) {
      Command(MSG_Start_FileCheck);
      Replies(2);
    }
    Command(c.Command, c.Command == MSG_Set_ProxySettings ? Text("{}") : TBytes{});
    EXPECT_EQ(Replies(c.Expected.size()), c.Expected);
    EXPECT_EQ(controller->CurrentStatus(), c.After);
    controller.reset();
    client.reset();
  }
  EXPECT_NE(ServiceLog().find("\tUnknown MessageType 42"), std::string::npos);
}

TEST_F(ControllerFixture, CompletionsAndTheirReplies) {
  struct TCase {
    const char* Name;
    std::int32_t Command;
    std::function<void(TFakeManager&)> End;
    std::vector<TReply> Expected;
    int Downloads;  // download starts afterwards
  } cases[] = {
      {"check failed", MSG_Start_FileCheck, [](TFakeManager& m) { m.EndFileCheck(true, false, false); },
       {ProgressReply(S::usIdle), Reply(MSG_Error_FileCheck)}, 0},
      {"check found downloads", MSG_Start_FileCheck, [](TFakeManager& m) { m.EndFileCheck(false, true, true); },
       {ProgressReply(S::usIdle), Reply(MSG_Complete_FileCheck), Reply(MSG_UpdateDownloadable)}, 0},
      {"check found downloads, automatic", MSG_Start_FileCheckAutoDownload,
       [](TFakeManager& m) { m.EndFileCheck(false, true, false); },
       {ProgressReply(S::usIdle), Reply(MSG_Complete_FileCheck), Reply(MSG_UpdateDownloadable), ProgressReply(S::usDownloading)}, 1},
      {"check found installs", MSG_Start_FileCheck, [](TFakeManager& m) { m.EndFileCheck(false, false, true); },
       {ProgressReply(S::usIdle), Reply(MSG_Complete_FileCheck), Reply(MSG_UpdateInstallable)}, 0},
      {"check found nothing", MSG_Start_FileCheck, [](TFakeManager& m) { m.EndFileCheck(false, false, false); },
       {ProgressReply(S::usIdle), Reply(MSG_Complete_FileCheck), Reply(MSG_NoUpdateDownloadable)}, 0},
      {"download complete", MSG_Start_DownloadForeground, [](TFakeManager& m) { m.EndDownload(false, true, false); },
       {ProgressReply(S::usIdle), Reply(MSG_Complete_Download), Reply(MSG_UpdateInstallable)}, 1},
      {"download failed", MSG_Start_DownloadForeground, [](TFakeManager& m) { m.EndDownload(true, false, false); },
       {ProgressReply(S::usIdle), Reply(MSG_Error_Download)}, 1},
      {"download incomplete", MSG_Start_DownloadForeground, [](TFakeManager& m) { m.EndDownload(false, false, true); },
       {ProgressReply(S::usFileChecking)}, 1},
      {"install complete", MSG_Start_Install, [](TFakeManager& m) { m.EndInstall(false); },
       {ProgressReply(S::usIdle), Reply(MSG_Complete_Install)}, 0},
      {"install failed", MSG_Start_Install, [](TFakeManager& m) { m.EndInstall(true); },
       {ProgressReply(S::usIdle), Reply(MSG_Error_Install)}, 0},
  };
  TUpdateSettings settings;
  settings.Reset();
  settings.AllowDownload = TSettings_AllowDownload::adOnRequest;
  TUpdateSettings::Save(settings);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    Command(c.Command);
    Replies(2);
    c.End(*manager);
    EXPECT_EQ(Replies(c.Expected.size()), c.Expected);
    EXPECT_EQ(manager->Downloads, c.Downloads);
    controller.reset();
    client.reset();
  }
}

TEST_F(ControllerFixture, ErrorsAndClientUpdateReachTheClient) {
  Start();
  manager->OnError(TUpdateError::ueNoInternetConnection, "offline");
  manager->OnError(TUpdateError::ueUnknown, "");
  manager->OnError(TUpdateError::ueMetaManifestError, "");
  manager->OnClient("/tmp/new-client");
  EXPECT_EQ(Replies(3), (std::vector<TReply>{Reply(MSG_Error_NoInternetConnection), Reply(MSG_Error_MetaManifest),
                                             Reply(MSG_ClientNeedsUpdate)}));
}

// The delayed check after a start, armed by what the service was doing when it stopped.
TEST_F(ControllerFixture, DelayedCheckAfterStart) {
  struct TCase {
    const char* Name;
    bool PreviousJob;
    bool SavedDownloadStarted;
    TSettings_AllowCheckForUpdates Allow;
    bool CommandFirst;  // a client check within the delay
    int Checks;          // file checks 181 s after the start
    int Downloads;       // downloads once that check found files
  } cases[] = {
      {"resumable state", false, true, TSettings_AllowCheckForUpdates::acOnRequest, false, 1, 0},
      {"failed resume", true, false, TSettings_AllowCheckForUpdates::acOnRequest, false, 1, 1},
      {"command cancels the delay", false, true, TSettings_AllowCheckForUpdates::acOnRequest, true, 1, 0},
      {"nothing to resume, on request", false, false, TSettings_AllowCheckForUpdates::acOnRequest, false, 0, 0},
      {"nothing to resume, program start", false, false, TSettings_AllowCheckForUpdates::acAutoOnProgramStart, false, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TUpdateState saved;
    if (c.SavedDownloadStarted) {
      saved.FileCheck().Start();
      saved.FileCheck().Finish(true);
      saved.Download().Start();
    }
    TUpdateState::Save(saved);
    TUpdateSettings settings;
    settings.Reset();
    settings.AllowCheckForUpdates = c.Allow;
    settings.AllowDownload = TSettings_AllowDownload::adOnRequest;
    TUpdateSettings::Save(settings);
    prepared.PreviousJob = c.PreviousJob;
    Start();
    EXPECT_EQ(controller->DelayTimerEnabled(), c.Checks > 0);
    if (c.CommandFirst) {
      Command(MSG_Start_FileCheck);
      EXPECT_FALSE(controller->DelayTimerEnabled());
      manager->EndFileCheck(false, false, false);
    }
    Advance(179);
    controller->Execute();
    EXPECT_EQ(manager->FileChecks, c.CommandFirst ? 1 : 0);
    Advance(2);
    controller->Execute();
    EXPECT_EQ(manager->FileChecks, c.Checks);
    if (manager->FileChecks > 0 && !c.CommandFirst) manager->EndFileCheck(false, true, false);
    EXPECT_EQ(manager->Downloads, c.Downloads);
    controller.reset();
    client.reset();
    now = TDateTime{46000.5};
  }
}

// The schedule: evaluated at most every 4 hours while idle and not delayed, a check when the
// interval since the last check has passed.
TEST_F(ControllerFixture, IntervalCheck) {
  TUpdateSettings settings;
  settings.Reset();
  settings.AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acAutoOnSystemStart;
  settings.IntervalCheckForUpdates = TSettings_IntervalCheckForUpdates::icDaily;
  TUpdateSettings::Save(settings);
  UpdateConfig().SetLastUpdateCheck(TDateTime{now.Value - 0.5});
  Start();
  EXPECT_FALSE(controller->DelayTimerEnabled());
  // The first evaluation (the last check lies 16 hours back): not due yet (daily).
  Advance(4 * 3600 + 1);
  controller->Execute();
  EXPECT_EQ(manager->FileChecks, 0);
  // 12 hours later the day has passed, and the last evaluation lies more than 4 hours back.
  Advance(12 * 3600);
  controller->Execute();
  EXPECT_EQ(manager->FileChecks, 1);
  EXPECT_NE(ServiceLog().find("\tCheckForUpdates Interval triggered"), std::string::npos);
  // While the check runs nothing else starts.
  Advance(100);
  controller->Execute();
  EXPECT_EQ(manager->FileChecks, 1);
  manager->EndFileCheck(false, false, false);
  UpdateConfig().SetLastUpdateCheck(now);
  Advance(5 * 3600);
  controller->Execute();
  EXPECT_EQ(manager->FileChecks, 1);
}

TEST_F(ControllerFixture, SettingsChannelAndFeatures) {
  Start();
  const std::string settingsFile = UpdateConfig().Paths().UpdateConfigDir + "update.settings.json";
  Command(MSG_Set_Settings, Text("not json"));
  TUpdateSettings defaults;
  defaults.Reset();
  EXPECT_EQ(TUpdateSettings::Load(), defaults);
  EXPECT_TRUE(fs::exists(settingsFile));
  TUpdateSettings chosen = defaults;
  chosen.AllowDownload = TSettings_AllowDownload::adAutoAlways;
  Command(MSG_Set_Settings, Text(chosen.SaveToJson(false)));
  EXPECT_EQ(TUpdateSettings::Load(), chosen);
  EXPECT_EQ(controller->Settings(), chosen);

  Command(MSG_Set_UpdateChannel, Text("beta"));
  EXPECT_EQ(UpdateConfig().UpdateChannelName(), "beta");
  EXPECT_TRUE(UpdateConfig().UpdateChannelSwitchPending());
  UpdateConfig().SetUpdateChannelSwitchPending(false);
  Command(MSG_Set_UpdateChannel, Text("beta"));
  EXPECT_FALSE(UpdateConfig().UpdateChannelSwitchPending());
  EXPECT_NE(ServiceLog().find("\tUpdate channel already set"), std::string::npos);

  TFeatureList one;
  one.New()->Name = "Plugins";
  Command(MSG_Set_FeaturesToAdd, Text(one.SaveToJson()));
  EXPECT_TRUE(fs::exists(UpdateConfig().File_FeaturesToAdd()));
  EXPECT_NE(ServiceLog().find("\tAdding: Plugins, "), std::string::npos);
  Command(MSG_Set_FeaturesToAdd, Text(TFeatureList().SaveToJson()));
  EXPECT_FALSE(fs::exists(UpdateConfig().File_FeaturesToAdd()));
  Command(MSG_Set_FeaturesToRemove, Text(one.SaveToJson()));
  Command(MSG_Set_FeaturesToRemove, Text("garbage"));
  EXPECT_FALSE(fs::exists(UpdateConfig().File_FeaturesToRemove()));
  EXPECT_NE(ServiceLog().find("\tUnable to load features from JSON"), std::string::npos);

  Command(MSG_ExecuteSpecialAction, Text("Some.TAction"));
  EXPECT_NE(ServiceLog().find("\tAction not found"), std::string::npos);
  Command(MSG_Set_DownloadForeground, TBytes{1});
  EXPECT_TRUE(manager->Foreground);
  // None of these answer.
  EXPECT_TRUE(Replies(0).empty());
}

}  // namespace
}  // namespace korvant
