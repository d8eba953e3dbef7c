/*
 * Runs commands so that nothing they throw gets past the call, and holds off painting of a window
 * and its ribbon for a lock object's lifetime.
 */
#include "app/framework/ShellGuard.h"

#include <QWidget>

#include <exception>

#include "app/framework/DialogSeam.h"
#include "app/framework/ResText.h"
#include "app/framework/Ribbon.h"

namespace korvant {

bool RunGuarded(QWidget* aParent, const std::function<void()>& aCommand) {
  try {
    aCommand();
    return true;
  } catch (const std::exception& e) {
    // Showing the error may throw too; that second failure is dropped.
    try {
      Dialogs().ShowError(aParent, ResText("TResCommon.CommandFailed"), e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      Dialogs().ShowError(aParent, ResText("TResCommon.CommandFailed"), {});
    } catch (...) {
    }
  }
  return false;
}

TPaintLock::TPaintLock(QWidget& aWindow, TRibbon& aRibbon)
    : FWindow(aWindow), FRibbon(aRibbon), FWasEnabled(!aWindow.testAttribute(Qt::WA_ForceUpdatesDisabled)) {
  FWindow.setUpdatesEnabled(false);
  FRibbon.BeginUpdate();
}

TPaintLock::~TPaintLock() {
  FRibbon.EndUpdate();
  // An inner lock found updates already off and leaves them to the outer one.
  if (FWasEnabled) FWindow.setUpdatesEnabled(true);
}

}  // namespace korvant
