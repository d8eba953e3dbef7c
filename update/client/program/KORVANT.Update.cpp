// KORVANT.Update: the tray client of the update system. After the start-up checks (the
// configuration, the single instance, the drop of root) the controller runs the tray icon, the
// service conversation and the windows. Show requests and command-line reactions are also
// printed on standard output, one line each, and "Ready" once the event loop is about to run.

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <optional>

#include "persist/KorvantUtils.h"
#include "update/client/ClientConfig.h"
#include "update/client/ClientMark.h"
#include "update/client/ClientStartup.h"
#include "update/client/ClientTexts.h"
#include "update/client/ClientWindowCheck.h"
#include "update/client/SingleInstance.h"
#include "update/client/UpdateClientController.h"
#include "update/client/UpdateClientUi.h"
#include "update/common/ProgramCommandLine.h"

namespace korvant {
namespace {

void Report(const char* aLine) {
  std::printf("%s\n", aLine);
  std::fflush(stdout);
}

void SayOnErrorStream(const std::string& aText) {
  std::fprintf(stderr, "KORVANT.Update: %s\n", aText.c_str());
  std::fflush(stderr);
}

int RunClient(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  args[0] = CurrentPlatformFolders().ExecutableFile.string();
  const std::vector<std::string> parameters(args.begin() + 1, args.end());

  // The texts in the user's language before anything is said: the reasons a start ends too.
  ChangeClientResStrings();
  // Root first, which needs no window: a restart as the desktop's user may reach its display.
  TStartupHooks hooks;
  hooks.Say = [](const std::string& aText, bool) { SayOnErrorStream(aText); };
  if (const std::optional<TStartupOutcome> dropped = DropRoot(args, hooks))
    return *dropped == TStartupOutcome::ExitSuccess ? 0 : 1;
  // Without a display the toolkit would end the process with a line of its own.
  if (const std::string reason = NoWindowReason(TWindowEnvironment::Current()); !reason.empty()) {
    SayOnErrorStream(reason);
    return 1;
  }

  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  TSingleInstance instance(UpdateClientConfig().ClientGuid());
  const auto showError = [](const std::string& aText) {
    QMessageBox::critical(nullptr, QString(), QString::fromStdString(aText), QMessageBox::Ok);
  };
  // A message box only where somebody can see it: not on a platform without a display.
  const bool onScreen = app.platformName() != "offscreen" && app.platformName() != "minimal";
  hooks.Say = [&](const std::string& aText, bool aToUser) {
    SayOnErrorStream(aText);
    if (aToUser && onScreen) showError(aText);
  };
  switch (StartClient(args, instance, showError, hooks)) {
    case TStartupOutcome::ExitSuccess: return 0;
    case TStartupOutcome::ExitFailure: return 1;
    case TStartupOutcome::Run: break;
  }
  app.setApplicationName(QString::fromStdString(UpdateClientConfig().ClientCaption()));
  app.setWindowIcon(ClientIcon());

  TQtTrayIcon tray;
  TQtClientUi ui;
  TUpdateClientOptions options;
  options.Parameters = parameters;
  options.Trace = Report;
  TUpdateClientController controller(tray, ui, options);
  tray.Connect(controller);
  controller.FormCreate();
  // Without a tray host the window is the only way in: a user start shows it (FormCreate did).

  QSocketNotifier handOvers(instance.ListenFd(), QSocketNotifier::Read);
  QObject::connect(&handOvers, &QSocketNotifier::activated, [&] {
    instance.ProcessPending([&](const TInstanceMessage& aMessage) {
      try {
        HandleInstanceMessage(controller, aMessage);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
      }
    });
  });
  Report("Ready");
  return app.exec();
}

}  // namespace
}  // namespace korvant

int main(int argc, char** argv) {
  // Answered before Qt starts: the usage needs no display.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const int code = korvant::AnswerProgramCommandLine(args, true, korvant::cUpdateClientUsage, std::cout, std::cerr);
      code >= 0)
    return code;
  try {
    return korvant::RunClient(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
