#pragma once
// The document tools' window system on Qt: single-shot QTimers, the cursor position and the mouse
// buttons held from QCursor and QGuiApplication, the cursor shape and mouse grab of the widget the
// document is seen in (its GL area), the application's beep, and the program's handler for
// messages to its main window.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "cad/document/CADHost.h"

namespace korvant {

class TQtCADTimer : public ICADTimer {
 public:
  explicit TQtCADTimer(std::function<void()> aOnTimer);
  void Start(int aMilliseconds) override { FTimer.start(aMilliseconds); }
  void Stop() override { FTimer.stop(); }
  bool Active() const override { return FTimer.isActive(); }

 private:
  QTimer FTimer;
};

class TQtCADHost : public ICADViewHost {
 public:
  // aWidget: whose client pixels, cursor and grab count; it may go before the host.
  explicit TQtCADHost(QWidget& aWidget) : FWidget(&aWidget) {}

  std::unique_ptr<ICADTimer> CreateTimer(std::function<void()> aOnTimer) override;
  TPoint CursorPos() const override;
  bool ButtonDown(TMouseButton aButton) const override;
  TCADCursor Cursor() const override;
  void SetCursor(TCADCursor aCursor) override;
  void ReleaseCapture() override;
  void Beep() override;
  void SendMainMessage(std::uint32_t aMessage) override {
    if (OnMainMessage) OnMainMessage(aMessage);
  }
  // The main window's handler (it runs before SendMainMessage returns).
  std::function<void(std::uint32_t aMessage)> OnMainMessage;

  static Qt::CursorShape ToQtCursor(TCADCursor aCursor);

 private:
  QPointer<QWidget> FWidget;
};

}  // namespace korvant
