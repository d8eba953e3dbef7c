// The report's progress window on the program's launcher: on a private session bus (a
// dbus-daemon of the test's own) a listener receives the launcher-entry signals the window sends
// when it shows, when its bar moves and when it goes; without a session bus, or with one that
// does not answer, the window shows and goes as before.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/framework/TaskbarProgress.h"
#include "app/pages/ReportPage.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

// Long enough for a loaded machine; a passing test never waits it out.
constexpr std::chrono::seconds cBusLimit{60};

// One launcher-entry signal as the listener printed it.
struct TLauncherUpdate {
  std::string Uri;
  double Progress = -1;
  bool Visible = false;
};

// Sets an environment variable for one scope (unset when aValue is empty).
class TEnvironmentScope {
 public:
  TEnvironmentScope(const char* aName, const QByteArray& aValue)
      : FName(aName), FHad(qEnvironmentVariableIsSet(aName)), FOld(qgetenv(aName)) {
    if (aValue.isEmpty())
      qunsetenv(aName);
    else
      qputenv(aName, aValue);
  }
  ~TEnvironmentScope() {
    if (FHad)
      qputenv(FName, FOld);
    else
      qunsetenv(FName);
  }
  TEnvironmentScope(const TEnvironmentScope&) = delete;
  TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;

 private:
  const char* FName;
  bool FHad;
  QByteArray FOld;
};

// A session bus of the test's own and a monitor printing the launcher-entry signals on it.
class TPrivateSessionBus {
 public:
  TPrivateSessionBus() {
    FDaemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!FDaemon.waitForStarted(30000)) throw std::runtime_error("dbus-daemon does not start (scripts/setup installs dbus)");
    const auto end = std::chrono::steady_clock::now() + cBusLimit;
    while (!FDaemon.canReadLine() && std::chrono::steady_clock::now() < end) FDaemon.waitForReadyRead(100);
    Address = QString::fromUtf8(FDaemon.readLine()).trimmed();
    if (Address.isEmpty()) throw std::runtime_error("dbus-daemon printed no address");
    FMonitor.start("dbus-monitor", {"--address", Address, "type='signal',interface='com.canonical.Unity.LauncherEntry'"});
    if (!FMonitor.waitForStarted(30000)) throw std::runtime_error("dbus-monitor does not start (scripts/setup installs dbus)");
    // The monitor is listening once a signal sent after its start reaches it.
    QDBusConnection bus = QDBusConnection::connectToBus(Address, "launcher-test-ping");
    while (!FOutput.contains("member=Ping") && std::chrono::steady_clock::now() < end) {
      bus.send(QDBusMessage::createSignal("/ping", "com.canonical.Unity.LauncherEntry", "Ping"));
      FMonitor.waitForReadyRead(100);
      FOutput += FMonitor.readAllStandardOutput();
    }
    QDBusConnection::disconnectFromBus("launcher-test-ping");
    if (!FOutput.contains("member=Ping")) throw std::runtime_error("dbus-monitor does not listen");
    FOutput.clear();
  }
  ~TPrivateSessionBus() {
    for (QProcess* process : {&FMonitor, &FDaemon}) {
      process->kill();
      process->waitForFinished(30000);
    }
  }
  TPrivateSessionBus(const TPrivateSessionBus&) = delete;
  TPrivateSessionBus& operator=(const TPrivateSessionBus&) = delete;

  // The launcher updates received, up to the first that hides the progress (or the limit).
  std::vector<TLauncherUpdate> UpdatesUntilHidden() {
    const auto end = std::chrono::steady_clock::now() + cBusLimit;
    std::vector<TLauncherUpdate> updates = Parse();
    auto hidden = [&] { return std::any_of(updates.begin(), updates.end(), [](const auto& u) { return !u.Visible; }); };
    while (!hidden() && std::chrono::steady_clock::now() < end) {
      FMonitor.waitForReadyRead(100);
      FOutput += FMonitor.readAllStandardOutput();
      updates = Parse();
    }
    return updates;
  }

  QString Address;

 private:
  // dbus-monitor prints a signal as a header line and its arguments indented below it.
  std::vector<TLauncherUpdate> Parse() const {
    std::vector<TLauncherUpdate> updates;
    const QString text = QString::fromUtf8(FOutput);
    static const QRegularExpression uri(R"re(^\s*string "(application://[^"]*)")re", QRegularExpression::MultilineOption);
    static const QRegularExpression progress(R"re(string "progress"\s*\n\s*variant\s+double\s+([-0-9.eE+]+))re");
    static const QRegularExpression visible(R"re(string "progress-visible"\s*\n\s*variant\s+boolean\s+(true|false))re");
    // The argument list's closing bracket ends a signal: the last block may be a signal whose
    // arguments the monitor has not printed yet, which counts once it is whole.
    static const QRegularExpression whole(R"re(^\s*\]\s*$)re", QRegularExpression::MultilineOption);
    for (const QString& block : text.split(QRegularExpression(R"(\n(?=signal ))"))) {
      if (!block.contains("member=Update") || !whole.match(block).hasMatch()) continue;
      TLauncherUpdate update;
      if (const auto m = uri.match(block); m.hasMatch()) update.Uri = m.captured(1).toStdString();
      if (const auto m = progress.match(block); m.hasMatch()) update.Progress = m.captured(1).toDouble();
      if (const auto m = visible.match(block); m.hasMatch()) update.Visible = m.captured(1) == "true";
      updates.push_back(update);
    }
    return updates;
  }

  QProcess FDaemon;
  QProcess FMonitor;
  QByteArray FOutput;
};

TEST(LauncherProgress, TheProgressWindowShowsItsBarOnTheLauncherWhileItShows) {
  apptest::RequireApplication();
  QGuiApplication::setDesktopFileName("qjx.korvant.column");
  TPrivateSessionBus bus;
  const TEnvironmentScope session("DBUS_SESSION_BUS_ADDRESS", bus.Address.toUtf8());
  {
    TfrmKorvantProgress progress;
    progress.show();  // the busy bar: shown, nothing done yet
    progress.SetProgressMarquee(false);
    progress.pbProgress->setValue(40);
    progress.hide();
  }
  // Shown with the busy bar's empty progress, then the bar's 40 %, then hidden; every signal
  // names the program's launcher.
  const std::vector<TLauncherUpdate> updates = bus.UpdatesUntilHidden();
  ASSERT_GE(updates.size(), 3u);
  for (const TLauncherUpdate& update : updates) EXPECT_EQ(update.Uri, "application://qjx.korvant.column.desktop");
  EXPECT_TRUE(updates.front().Visible);
  EXPECT_DOUBLE_EQ(updates.front().Progress, 0.0);
  const TLauncherUpdate& moved = updates[updates.size() - 2];
  EXPECT_TRUE(moved.Visible);
  EXPECT_DOUBLE_EQ(moved.Progress, 0.4);
  EXPECT_FALSE(updates.back().Visible);
  EXPECT_DOUBLE_EQ(updates.back().Progress, 0.4);
}

// No session bus, or an address where no bus answers: the window shows and goes, nothing fails.
TEST(LauncherProgress, WithoutASessionBusTheWindowShowsAsBefore) {
  apptest::RequireApplication();
  for (const QByteArray& address : {QByteArray(), QByteArray("unix:path=/nonexistent/korvant-bus")}) {
    SCOPED_TRACE(address.toStdString());
    const TEnvironmentScope session("DBUS_SESSION_BUS_ADDRESS", address);
    TfrmKorvantProgress progress;
    EXPECT_NO_THROW({
      progress.show();
      progress.SetProgressMarquee(false);
      progress.pbProgress->setValue(70);
      progress.hide();
    });
    EXPECT_EQ(TTaskbarProgress::SessionBusAddress().toUtf8(), address);
    EXPECT_FALSE(progress.tbpProgress.Active());
  }
}

}  // namespace
}  // namespace korvant
