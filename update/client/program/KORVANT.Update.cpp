// KORVANT.Update: the tray client of the update system. Until the client's controller and
// windows join, a small stand-in controller shows the caption and the service's status in one
// window and reports what it is asked to do on standard output, one line per action.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "app/widgets/LinkLabel.h"
#include "persist/KorvantUtils.h"
#include "update/client/ClientConfig.h"
#include "update/client/ClientStartup.h"
#include "update/client/ClientTexts.h"
#include "update/client/ServiceInterop.h"
#include "update/client/SingleInstance.h"

namespace korvant {
namespace {

void Report(const char* aLine) {
  std::printf("%s\n", aLine);
  std::fflush(stdout);
}

class TStandInController final : public IClientCommandHost, public IUpdateInteropController {
 public:
  TStandInController() {
    fWindow.setWindowTitle(QString::fromStdString(UpdateClientConfig().ClientCaption()));
    auto* layout = new QVBoxLayout(&fWindow);
    fStatus = new QLabel(&fWindow);
    fStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(fStatus);
    auto* options = new TQJXLinkLabel(&fWindow);
    options->setText(QString::fromStdString(LoadResString(&TResUpdate::Caption_Options)));
    layout->addWidget(options);
    fWindow.resize(360, 120);
  }

  void SetInterop(TUpdateServiceInterop* aInterop) { fInterop = aInterop; }

  // IClientCommandHost
  TUpdateStatus CurrentAction() const override {
    return fInterop ? fInterop->Progress().CurrentAction : TUpdateStatus::usIdle;
  }
  bool CanInstall() const override { return fInterop && fInterop->State().CanInstall(); }
  TUpdateSettings Settings() const override { return fInterop ? fInterop->Settings() : TUpdateSettings{}; }
  bool MainWindowVisible() const override { return fWindow.isVisible(); }
  bool AskInstall() override {
    Report("AskInstall");
    return false;
  }
  void ShowClient() override {
    fWindow.show();
    fWindow.raise();
    Report("ShowClient");
  }
  void Start_FileCheck() override {
    Report("Start_FileCheck");
    if (fInterop) fInterop->Start_FileCheck();
  }
  void ShowOptionalFeatures() override { Report("ShowOptionalFeatures"); }
  void Sleep(std::chrono::milliseconds aDuration) override { std::this_thread::sleep_for(aDuration); }
  void SetStartedByUser(bool aValue) override { fStartedByUser = aValue; }

  // IUpdateInteropController
  void UpdateStatus() override {
    const bool unavailable = fInterop && fInterop->Progress().CurrentAction == TUpdateStatus::usErrorTransient;
    fStatus->setText(QString::fromStdString(unavailable ? LoadResString(&TResUpdate::Error_ServiceUnavailable)
                                                        : LoadResString(&TResUpdate::Caption_Start)));
    Report(unavailable ? "UpdateStatus ServiceUnavailable" : "UpdateStatus");
  }
  void Install_ClientNeedsUpdate(const std::string& /*aClientTempPath*/) override { Report("Install_ClientNeedsUpdate"); }
  bool Proxy_AutoDetect() override { return false; }

 private:
  QWidget fWindow;
  QLabel* fStatus = nullptr;
  TUpdateServiceInterop* fInterop = nullptr;
  bool fStartedByUser = false;
};

int RunClient(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  std::vector<std::string> args(argv, argv + argc);
  args[0] = CurrentPlatformFolders().ExecutableFile.string();
  const std::vector<std::string> parameters(args.begin() + 1, args.end());

  TSingleInstance instance(UpdateClientConfig().ClientGuid());
  const auto showError = [](const std::string& aText) {
    QMessageBox::critical(nullptr, QString(), QString::fromStdString(aText), QMessageBox::Ok);
  };
  switch (StartClient(args, instance, showError)) {
    case TStartupOutcome::ExitSuccess: return 0;
    case TStartupOutcome::ExitFailure: return 1;
    case TStartupOutcome::Run: break;
  }
  UpdateClientConfig().GetRes_UpdateCurrentLanguage();
  UpdateClientConfig().GetRes_ChangeResStrings();

  TStandInController controller;
  controller.SetStartedByUser(IsStartedByUser(parameters));
  TUpdateServiceInterop interop(nullptr, controller);
  controller.SetInterop(&interop);
  controller.UpdateStatus();

  QSocketNotifier handOvers(instance.ListenFd(), QSocketNotifier::Read);
  QObject::connect(&handOvers, &QSocketNotifier::activated, [&] {
    instance.ProcessPending([&](const TInstanceMessage& aMessage) { HandleInstanceMessage(controller, aMessage); });
  });
  QTimer::singleShot(1000, [&] { HandleCommandLineParams(controller, parameters); });
  interop.CheckServiceAvailable();
  if (IsStartedByUser(parameters)) controller.ShowClient();
  Report("Ready");
  return app.exec();
}

}  // namespace
}  // namespace korvant

int main(int argc, char** argv) {
  try {
    return korvant::RunClient(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
