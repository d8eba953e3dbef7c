#pragma once
// Stands in for the Windows taskbar's progress: the launcher-entry signal
// (com.canonical.Unity.LauncherEntry, Update) by which docks and task managers of Linux desktops
// (Plasma, Dash to Dock, Plank, Unity) show a progress on the program's launcher. The signal is
// broadcast on the session bus; where no desktop listens nobody reads it, and without a session
// bus nothing is sent and nothing fails.

#include <QString>

namespace korvant {

class TTaskbarProgress {
 public:
  // On the session bus of the desktop (DBUS_SESSION_BUS_ADDRESS, else the runtime folder's bus).
  TTaskbarProgress();
  // On the bus at aBusAddress; an empty address sends nothing.
  explicit TTaskbarProgress(QString aBusAddress);
  // Hides a progress still shown.
  ~TTaskbarProgress();
  TTaskbarProgress(const TTaskbarProgress&) = delete;
  TTaskbarProgress& operator=(const TTaskbarProgress&) = delete;

  // Shows or hides the progress on the launcher.
  void SetActive(bool aActive);
  bool Active() const { return FActive; }
  // The part done, 0 … 1 (clamped); shown at once while active.
  void SetProgress(double aFraction);
  double Progress() const { return FProgress; }

  // The launcher the signal names: "application://" and the program's desktop file.
  static QString AppUri();
  // The session bus's address, empty when the desktop has none.
  static QString SessionBusAddress();

 private:
  void Send();

  QString FBusAddress;
  bool FActive = false;
  double FProgress = 0;
};

}  // namespace korvant
