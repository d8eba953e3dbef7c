#pragma once
// What the document's tools need of the window system around their view: a restartable
// single-shot timer, the cursor position and the mouse buttons held, the cursor shape, releasing
// the mouse capture, the default beep and a synchronous message to the program's main window.
// The Qt widget host implements it in cad/view/; without one the document uses TCADNullHost,
// whose timers never fire by themselves.

#include <cstdint>
#include <functional>
#include <memory>

#include "cad/document/CADView.h"
#include "core/ScreenPoints.h"

namespace korvant {

// A single-shot timer: Start (re)arms it, the handler runs once when it elapses.
class ICADTimer {
 public:
  virtual ~ICADTimer() = default;
  virtual void Start(int aMilliseconds) = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
};

// A timer that elapses only when told: Fire runs the handler once if it is armed.
class TCADManualTimer : public ICADTimer {
 public:
  explicit TCADManualTimer(std::function<void()> aOnTimer) : FOnTimer(std::move(aOnTimer)) {}
  void Start(int aMilliseconds) override {
    FActive = true;
    FInterval = aMilliseconds;
    ++FStarts;
  }
  void Stop() override { FActive = false; }
  bool Active() const override { return FActive; }
  int Interval() const { return FInterval; }
  int Starts() const { return FStarts; }
  // Runs the handler when armed; answers whether it ran.
  bool Fire() {
    if (!FActive) return false;
    FActive = false;
    if (FOnTimer) FOnTimer();
    return true;
  }

 private:
  std::function<void()> FOnTimer;
  bool FActive = false;
  int FInterval = 0;
  int FStarts = 0;
};

// The cursor shapes the tools ask for.
enum class TCADCursor : std::uint8_t { crDefault, crSizeAll, crHandPoint, crSizeNS, crSizeWE };

class ICADViewHost {
 public:
  virtual ~ICADViewHost() = default;
  virtual std::unique_ptr<ICADTimer> CreateTimer(std::function<void()> aOnTimer) = 0;
  // The cursor in the view's client pixels (x right, y down).
  virtual TPoint CursorPos() const = 0;
  // Whether the button is held now, whatever events say.
  virtual bool ButtonDown(TMouseButton aButton) const = 0;
  virtual TCADCursor Cursor() const = 0;
  virtual void SetCursor(TCADCursor aCursor) = 0;
  virtual void ReleaseCapture() = 0;
  virtual void Beep() = 0;
  // Delivered synchronously to the program's main window.
  virtual void SendMainMessage(std::uint32_t aMessage) = 0;
};

// No window system: manual timers, the cursor at (0, 0), no button held, the rest remembered or
// ignored.
class TCADNullHost : public ICADViewHost {
 public:
  std::unique_ptr<ICADTimer> CreateTimer(std::function<void()> aOnTimer) override {
    return std::make_unique<TCADManualTimer>(std::move(aOnTimer));
  }
  TPoint CursorPos() const override { return {0, 0}; }
  bool ButtonDown(TMouseButton) const override { return false; }
  TCADCursor Cursor() const override { return FCursor; }
  void SetCursor(TCADCursor aCursor) override { FCursor = aCursor; }
  void ReleaseCapture() override {}
  void Beep() override {}
  void SendMainMessage(std::uint32_t) override {}

 private:
  TCADCursor FCursor = TCADCursor::crDefault;
};

}  // namespace korvant
