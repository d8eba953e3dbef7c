#pragma once
// The Qt host of the CAD view: a widget with the GL area, the zoom-button strip and the two
// scroll bars. It mirrors the view core's model of buttons and bars, forwards mouse, resize,
// paint and the stop-drawing message to the core, and draws the core's frames through the facade
// of its own GL context.

#include <QEvent>
#include <QOpenGLWidget>
#include <QWidget>
#include <array>
#include <memory>

#include "cad/document/CADView.h"

class QScrollBar;
class QToolButton;

namespace korvant {

class TCADViewWidget;

// The GL area: compatibility profile, depth 24, stencil 8, four samples per pixel for smooth
// edges; draws the core's frame. Where the context cannot multisample its frame buffer, Qt gives
// the area a plain one and the frames are drawn without smoothing.
class TCADGLArea : public QOpenGLWidget {
 public:
  static constexpr int RequestedSamples = 4;

  explicit TCADGLArea(TCADViewWidget& aHost);
  ~TCADGLArea() override;
  // The facade of this area's context; nullptr before the context exists.
  IGLFacade* Facade() const { return FFacade.get(); }
  // Samples per pixel of the frame buffer the last frame was drawn into (0: not multisampled);
  // -1 before the first frame.
  int Samples() const { return FSamples; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int w, int h) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void ContextGoes();
  TCADViewWidget& FHost;
  std::unique_ptr<IGLFacade> FFacade;
  QMetaObject::Connection FContextGoes;
  int FSamples = -1;
};

class TCADViewWidget : public QWidget {
 public:
  // The event type of the stop-drawing message; post it to any view widget.
  static QEvent::Type StopDrawingEventType();

  explicit TCADViewWidget(QWidget* aParent = nullptr);
  // Hosts a view that another owner keeps (a document's); it must outlive the widget.
  TCADViewWidget(TCAD_View* aView, QWidget* aParent);
  ~TCADViewWidget() override;

  TCAD_View& View() { return *FView; }
  TCADGLArea& GLArea() { return *FGLArea; }
  QToolButton& Button(TCADViewButtonIndex aIndex) { return *FButtons[aIndex]; }
  QScrollBar& ScrollBarRechts() { return *FScrollRechts; }
  QScrollBar& ScrollBarUnten() { return *FScrollUnten; }
  QWidget& ScrollPanelUnten() { return *FPanelUnten; }
  QWidget& ScrollPanelRechts() { return *FPanelRechts; }
  // Copies the core's buttons, strips and bars to the widgets.
  void SyncFromView();

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  friend class TCADGLArea;
  void Build(TCAD_View* aView);
  std::unique_ptr<TCAD_View> FOwnedView;
  TCAD_View* FView = nullptr;
  TCADGLArea* FGLArea;
  QWidget* FPanelUnten;
  QWidget* FPanelRechts;
  QScrollBar* FScrollUnten;
  QScrollBar* FScrollRechts;
  std::array<QToolButton*, CADViewButtonCount> FButtons{};
  bool FSyncing = false;
};

}  // namespace korvant
