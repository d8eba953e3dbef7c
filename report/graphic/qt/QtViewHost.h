#pragma once
// The Qt window of a connection graphic: a borderless widget that shows the document's view in
// the CAD view panel's GL widget, the hint at the pointer, the in-place edit box and the
// reset-view button, and passes the mouse wheel to the graphic.

#include <QWidget>

#include "report/graphic/ViewHost.h"

class QLineEdit;
class QToolButton;

namespace korvant {

class TCADViewWidget;

class TQtViewHost : public QWidget, public IViewHost {
 public:
  explicit TQtViewHost(QWidget* aParent = nullptr);
  ~TQtViewHost() override;

  int Width() const override { return width(); }
  int Height() const override { return height(); }
  bool Shown() const override { return isVisible(); }
  void Show(int aWidth, int aHeight) override;
  TPoint CursorPos() const override;
  void ShowHint(const std::string& aText) override;
  void HideHint() override;
  void SetCursor(int aCursor) override;
  void SetFocus() override;
  void ProcessPendingEvents() override;
  void Invalidate() override;
  int EditBoxWidth() const override;
  int EditBoxHeight() const override;
  void ShowEditBox(int aLeft, int aTop) override;
  void HideEditBox() override;
  bool EditBoxVisible() const override;
  void PlaceResetButton(int aLeft, int aTop, int aWidth, int aHeight, const std::string& aHint) override;
  void SetResetGlyph(const QImage& aGlyph) override;
  void AttachView(TCAD_View& aView) override;
  void DetachView() override;

  TCADViewWidget* ViewWidget() const { return FViewWidget; }
  QLineEdit& EditBox() const { return *FEdit; }
  // The box the in-place edits show from now on (a program's own number edit); it becomes a
  // child of this window. The box shown before is hidden and stays a child.
  void SetEditBox(QLineEdit& aEdit);
  QToolButton& ResetButton() const { return *FReset; }
  // The last hint shown (empty when hidden).
  const QString& HintText() const { return FHint; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TCADViewWidget* FViewWidget = nullptr;
  QLineEdit* FEdit;
  QToolButton* FReset;
  QString FHint;
};

}  // namespace korvant
