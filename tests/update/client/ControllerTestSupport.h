// Test support of the client's controller: a fake tray, scripted windows and dialogs, a node
// posing as the service, and service messages handed to the interop as its thread would.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <map>

#include "ClientTestSupport.h"
#include "persist/xResStringUtils.h"
#include "update/client/ClientTexts.h"
#include "update/client/UpdateClientController.h"
#include "update/client/UpdateNotifier.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateUtils.h"

namespace korvant {


struct TBalloon {
  std::string Heading, Text;
  TBalloonFlags Flags;
  int Timeout;
};

class TFakeTray final : public IUpdateTrayIcon {
 public:
  void SetVisible(bool aVisible) override { visible = aVisible, ++visibilityChanges; }
  bool IsVisible() const override { return visible; }
  void SetTexts(const std::string& aCaption, const std::string&, const std::string&, const std::string&) override {
    caption = aCaption;
  }
  void SetOptionsEnabled(bool aEnabled) override { optionsEnabled = aEnabled; }
  void ShowBalloon(const std::string& aHeading, const std::string& aText, TBalloonFlags aFlags, int aTimeout) override {
    balloons.push_back({aHeading, aText, aFlags, aTimeout});
  }
  bool visible = false;
  int visibilityChanges = 0;
  bool optionsEnabled = true;
  std::string caption;
  std::vector<TBalloon> balloons;
};

class TFakeWindow final : public IUpdateClientWindow {
 public:
  explicit TFakeWindow(TUpdateClientController& aController) : fController(aController) {}
  bool IsVisible() const override { return visible; }
  void Show() override {
    if (!visible) visible = true, fController.Client_OnShow();
  }
  void Hide() override {
    if (visible) visible = false, fController.Client_OnHide();
  }
  TClientPage ActivePage() const override { return page; }
  void SetActivePage(TClientPage aPage) override { page = aPage; }
  void ResetProgress() override {}
  void UpdateProgress_FileCheck() override { ++progressUpdates; }
  void UpdateProgress_Download() override { ++progressUpdates; }
  void UpdateProgress_Install() override { ++progressUpdates; }
  void EnableButtons() override {}
  void Update_Start() override {}
  void Update_Success() override {}
  void Update_Overview() override {}
  void SetErrorText(const std::string& aText) override { errorText = aText; }
  void EnableOptions(bool aEnable) override { optionsEnabled = aEnable; }
  void LoadResStrings() override {}

  bool visible = false;
  TClientPage page = TClientPage::cpStart;
  int progressUpdates = 0;
  std::string errorText;
  bool optionsEnabled = true;

 private:
  TUpdateClientController& fController;
};

class TFakeOptions final : public IUpdateOptionsWindow {
 public:
  bool IsVisible() const override { return visible; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  void SetRestoreClientForm(bool aRestore) override { restore = aRestore; }
  void LoadResStrings() override {}
  bool visible = false;
  bool restore = false;
};

class TFakeUi final : public IUpdateClientUi {
 public:
  std::unique_ptr<IUpdateClientWindow> CreateMainWindow(TUpdateClientController& aController) override {
    if (makeWindow) return makeWindow(aController);
    auto window = std::make_unique<TFakeWindow>(aController);
    mainWindow = window.get();
    return window;
  }
  std::unique_ptr<IUpdateOptionsWindow> CreateOptionsWindow(TUpdateClientController& aController) override {
    if (makeOptions) return makeOptions(aController);
    auto window = std::make_unique<TFakeOptions>();
    options = window.get();
    return window;
  }
  bool AskInstallQuestion() override {
    ++questions;
    if (duringQuestion) duringQuestion();
    return answerYes;
  }
  TCloseAppsResult ShowCloseApps(const TAppInfoList& aApps) override {
    closeAppsShown.push_back(aApps.GetRunningApps().size());
    if (duringCloseApps) duringCloseApps();
    return closeApps.empty() ? TCloseAppsResult::carCancel : closeApps[closeAppsShown.size() - 1];
  }
  void BringToFront() override {}
  void ShowInformation(const std::string& aText) override { informations.push_back(aText); }
  void Quit() override { ++quits; }

  // Real windows for the window tests; the scripted one otherwise.
  std::function<std::unique_ptr<IUpdateClientWindow>(TUpdateClientController&)> makeWindow;
  std::function<std::unique_ptr<IUpdateOptionsWindow>(TUpdateClientController&)> makeOptions;
  TFakeWindow* mainWindow = nullptr;
  TFakeOptions* options = nullptr;
  bool answerYes = true;
  int questions = 0;
  int quits = 0;
  std::function<void()> duringQuestion;
  std::function<void()> duringCloseApps;
  std::vector<TCloseAppsResult> closeApps;
  std::vector<std::size_t> closeAppsShown;
  std::vector<std::string> informations;
};

// Writes the widget as "<aName>.png" into the test output's picture folder, once its layouts
// settled as they would before a paint.
inline QImage SaveClientPicture(QWidget& aWidget, const std::string& aName) {
  QCoreApplication::processEvents();
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "update_client_pictures";
  std::filesystem::create_directories(folder);
  const QImage picture = aWidget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromStdString((folder / (aName + ".png")).string()))) << aName;
  return picture;
}

// A translation as the provider answers it: the text of a key, the fallback without it.
inline TResLookup LookupIn(const std::map<std::string, std::string>& aPairs) {
  return [&aPairs](const std::string& aName, const std::string& aFallback) {
    const auto it = aPairs.find(aName);
    return it == aPairs.end() ? aFallback : it->second;
  };
}

// The client's section of a language source ("en-GB", "de-DE", "pl"), as the provider would
// answer it.
inline std::map<std::string, std::string> ClientSection(const std::string& aLanguage) {
  QFile file(QString::fromStdString(std::string(KORVANT_CLIENT_TEST_DIR) + "/../../../translations/KORVANT." +
                                    aLanguage + ".json"));
  std::map<std::string, std::string> texts;
  if (!file.open(QIODevice::ReadOnly)) return texts;
  const QJsonObject section = QJsonDocument::fromJson(file.readAll()).object().value("TResUpdate").toObject();
  for (auto it = section.begin(); it != section.end(); ++it)
    texts["TResUpdate." + it.key().toStdString()] = it.value().toString().toStdString();
  return texts;
}

// The built-in German texts again, for the other tests of the binary.
inline void RestoreBuiltInClientTexts() {
  std::map<std::string, std::string> builtIn;
  for (const TResStringRec* text : TResUpdate::All()) builtIn[text->Name()] = text->DefaultText();
  ChangeClientResStrings(LookupIn(builtIn));
}

inline std::vector<std::uint8_t> Utf16Buffer(const std::string& aText) {
  std::vector<std::uint8_t> buffer;
  for (const char16_t unit : QString::fromStdString(aText).toStdU16String()) {
    buffer.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    buffer.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return buffer;
}

class TClientControllerTest : public TClientRootFixture {
 protected:
  TClientControllerTest() : clientFolders(ClientFolders(temp.Root)) {
    TestApp();
    setenv(cMachineRootVariable, temp.Root.c_str(), 1);
    WriteConfig(R"({"comment": "test"})");
  }
  static TPlatformFolders ClientFolders(const std::filesystem::path& aRoot) {
    TPlatformFolders folders = TPlatformFolders::BelowRoot(aRoot);
    folders.ExecutableFile = aRoot / "install" / "Update" / "KORVANT.Update";
    return folders;
  }
  ~TClientControllerTest() override {
    controller.reset();
    unsetenv(cMachineRootVariable);
  }

  TUpdateClientController& Start(std::vector<std::string> aParameters = {}) {
    service = std::make_unique<TUpdateIPCNode>(UpdateConfig().Mailslot_ServerName_Service(), true);
    TUpdateClientOptions options;
    options.Parameters = std::move(aParameters);
    options.ServiceRunning = [this] { return serviceRunning.load(); };
    options.CheckRetryDelay = std::chrono::milliseconds(20);
    options.MessagePollInterval = std::chrono::milliseconds(10);
    // Nothing leaves the test: starts, opened files and the mail handler are recorded or scripted.
    options.Spawn = [this](const std::vector<std::string>& aArgv) { return spawned.push_back(aArgv), 4242; };
    options.OpenPath = [this](const std::string& aPath) { return opened.push_back(aPath), openSucceeds; };
    options.MailHandlerAvailable = [this] { return mailHandler; };
    options.MailFolder = (temp.Root / "mailtemp").string();
    std::filesystem::create_directories(options.MailFolder);
    controller = std::make_unique<TUpdateClientController>(tray, ui, options);
    controller->FormCreate();
    controller->SetTrayVisible(TSettings_TrayVisible::tvAlways);
    return *controller;
  }
  // Hands one service message to the interop as its message thread would.
  void Deliver(std::int32_t aType, const std::string& aText = {}) {
    TIPCMessage message;
    message.MessageType = aType;
    message.Data = Utf16Buffer(aText);
    controller->Interop().HandleMessage(message);
    controller->UpdateStatus();
  }
  void Progress(const std::string& aAction, int aFilesDone = 0, int aFilesTotal = 0) {
    Deliver(MSG_Progress, "{\"CurrentAction\": \"" + aAction + "\", \"FilesDone\": " + std::to_string(aFilesDone) +
                              ", \"FilesTotal\": " + std::to_string(aFilesTotal) + "}");
  }
  // The command types the service received so far, after a short settling time: enough to show
  // a command that should not have been sent, never a wait for one that should.
  std::vector<std::int32_t> Received() {
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    Collect();
    return received;
  }
  // Waits until the service has received aCount commands of that type (a long limit, for a
  // loaded machine), then settles as Received() does so that a surplus command shows too.
  void WaitForReceived(std::int32_t aType, std::size_t aCount) {
    PumpUntil([&] { return Collect(), CountReceived(aType) >= aCount; });
    Received();
  }
  // The texts of every command of that type the service received so far, oldest first; with
  // aAtLeast, after waiting for that many.
  std::vector<std::string> ReceivedTexts(std::int32_t aType, std::size_t aAtLeast = 0) {
    if (aAtLeast > 0) WaitForReceived(aType, aAtLeast);
    else Received();
    std::vector<std::string> texts;
    for (const TIPCMessage& m : receivedMessages)
      if (m.MessageType == aType) texts.push_back(TUpdateUtils::GetStringFromBuffer(m.Data));
    return texts;
  }
  // Whether the command comes (waited for with the long limit).
  bool ServiceGot(std::int32_t aType) {
    WaitForReceived(aType, 1);
    return CountReceived(aType) > 0;
  }
  // Whether the command came within the settling time: for commands that must not be sent.
  bool ServiceGotSoFar(std::int32_t aType) {
    const auto all = Received();
    return std::find(all.begin(), all.end(), aType) != all.end();
  }

  TPlatformFoldersScope clientFolders;
  TFakeTray tray;
  TFakeUi ui;
  std::atomic<bool> serviceRunning{true};
  std::unique_ptr<TUpdateIPCNode> service;
  std::unique_ptr<TUpdateClientController> controller;
  std::vector<std::int32_t> received;
  std::vector<TIPCMessage> receivedMessages;

 private:
  void Collect() {
    std::vector<TIPCMessage> messages;
    service->GetMessages(messages);
    for (const TIPCMessage& m : messages) received.push_back(m.MessageType), receivedMessages.push_back(m);
  }
  std::size_t CountReceived(std::int32_t aType) const {
    return static_cast<std::size_t>(std::count(received.begin(), received.end(), aType));
  }

 protected:
  std::vector<std::vector<std::string>> spawned;
  std::vector<std::string> opened;
  bool openSucceeds = true;
  bool mailHandler = false;
};

}  // namespace korvant
