#pragma once
// What a graphic needs of the window that shows its view: size and visibility, the hint at the
// pointer, the cursor, focus, pending events, the pause of the view switch, and the in-place edit
// box and reset button it parents. The Qt host (qt/), the off-screen host of the report pictures
// and the tests' fake implement it.

#include <QImage>

#include <functional>
#include <string>

#include "core/ScreenPoints.h"

namespace korvant {

class TCAD_View;

// Cursor numbers as the view sets them.
inline constexpr int crDefault = 0;
inline constexpr int crHandPoint = -21;

class IViewHost {
 public:
  virtual ~IViewHost() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Shown() const = 0;
  // Takes the size and shows the host.
  virtual void Show(int aWidth, int aHeight) = 0;
  // The pointer in the view's client coordinates.
  virtual TPoint CursorPos() const = 0;
  virtual void ShowHint(const std::string& aText) = 0;
  virtual void HideHint() = 0;
  virtual void SetCursor(int aCursor) = 0;
  virtual void SetFocus() = 0;
  virtual void ProcessPendingEvents() = 0;
  virtual void Invalidate() = 0;
  // The in-place edit box (width 50 unless the host says otherwise) and the reset-view button.
  virtual int EditBoxWidth() const { return 50; }
  virtual int EditBoxHeight() const { return 21; }
  virtual void ShowEditBox(int aLeft, int aTop) = 0;
  virtual void HideEditBox() = 0;
  virtual bool EditBoxVisible() const = 0;
  virtual void PlaceResetButton(int aLeft, int aTop, int aWidth, int aHeight, const std::string& aHint) = 0;
  // The reset button's picture (32 x 32); a host without a button ignores it.
  virtual void SetResetGlyph(const QImage& /*aGlyph*/) {}
  // The document's view to show; the host lets go of it in DetachView, before the view goes.
  virtual void AttachView(TCAD_View& /*aView*/) {}
  virtual void DetachView() {}

  // Set by the graphic: the wheel at a point of the client area (answers whether it zoomed),
  // and the reset button's click.
  std::function<bool(int x, int y, int aDelta)> OnMouseWheel;
  std::function<void()> OnResetClick;
};

// The host of pictures drawn without a window (the report): a size, nothing shown, every window
// request a no-op.
class TOffscreenViewHost : public IViewHost {
 public:
  TOffscreenViewHost(int aWidth, int aHeight) : FWidth(aWidth), FHeight(aHeight) {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool Shown() const override { return FShown; }
  void Show(int aWidth, int aHeight) override {
    FWidth = aWidth;
    FHeight = aHeight;
    FShown = true;
  }
  TPoint CursorPos() const override { return {0, 0}; }
  void ShowHint(const std::string&) override {}
  void HideHint() override {}
  void SetCursor(int) override {}
  void SetFocus() override {}
  void ProcessPendingEvents() override {}
  void Invalidate() override {}
  void ShowEditBox(int, int) override {}
  void HideEditBox() override {}
  bool EditBoxVisible() const override { return false; }
  void PlaceResetButton(int, int, int, int, const std::string&) override {}

 private:
  int FWidth;
  int FHeight;
  bool FShown = false;
};

}  // namespace korvant
