#include "app/framework/TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace korvant {

namespace {

constexpr const char* cLauncherInterface = "com.canonical.Unity.LauncherEntry";
// Any path of the sender's: listeners match the interface and the application's address.
constexpr const char* cLauncherPath = "/qjx/korvant/LauncherEntry";

// One connection per bus address for the process, made on the first signal.
QDBusConnection BusAt(const QString& aAddress) {
  return QDBusConnection::connectToBus(aAddress, "korvant-launcher-entry " + aAddress);
}

}  // namespace

TTaskbarProgress::TTaskbarProgress() : TTaskbarProgress(SessionBusAddress()) {}

TTaskbarProgress::TTaskbarProgress(QString aBusAddress) : FBusAddress(std::move(aBusAddress)) {}

TTaskbarProgress::~TTaskbarProgress() {
  try {
    SetActive(false);
  } catch (...) {
    // A progress left on the launcher goes with the program's end.
  }
}

QString TTaskbarProgress::SessionBusAddress() {
  // No autolaunch of a bus: only the one the desktop session started.
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!address.isEmpty()) return address;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo::exists(runtime + "/bus")) return "unix:path=" + runtime + "/bus";
  return {};
}

QString TTaskbarProgress::AppUri() {
  QString desktopFile = QGuiApplication::desktopFileName();
  if (!desktopFile.endsWith(".desktop")) desktopFile += ".desktop";
  return "application://" + desktopFile;
}

void TTaskbarProgress::SetActive(bool aActive) {
  if (aActive == FActive) return;
  FActive = aActive;
  Send();
}

void TTaskbarProgress::SetProgress(double aFraction) {
  FProgress = std::isfinite(aFraction) ? std::clamp(aFraction, 0.0, 1.0) : 0.0;
  if (FActive) Send();
}

void TTaskbarProgress::Send() {
  if (FBusAddress.isEmpty()) return;
  QDBusConnection bus = BusAt(FBusAddress);
  if (!bus.isConnected()) return;
  QDBusMessage update = QDBusMessage::createSignal(cLauncherPath, cLauncherInterface, "Update");
  QVariantMap properties;
  properties.insert("progress", FProgress);
  properties.insert("progress-visible", FActive);
  update << AppUri() << properties;
  bus.send(update);
}

}  // namespace korvant
