#pragma once
// The boundary between Qt and the program's code: no exception leaves a slot or an event
// handler. RunGuarded runs a command and shows what it raised; TPaintLock keeps a window from
// painting while the pages refresh and lets it paint again however the refresh ends.

#include <functional>

class QWidget;

namespace korvant {

class TRibbon;

// False when aCommand raised; the error was shown (through the dialog seam) over aParent.
bool RunGuarded(QWidget* aParent, const std::function<void()>& aCommand);

class TPaintLock {
 public:
  TPaintLock(QWidget& aWindow, TRibbon& aRibbon);
  ~TPaintLock();
  TPaintLock(const TPaintLock&) = delete;
  TPaintLock& operator=(const TPaintLock&) = delete;

 private:
  QWidget& FWindow;
  TRibbon& FRibbon;
  bool FWasEnabled;
};

}  // namespace korvant
