/*
 * Connects a CAD view core to Qt widgets: input goes from Qt events into the core, and layout,
 * button states and scroll positions come back from it. The core is the authority: handlers pass
 * it a gesture, then SyncFromView copies its answer to the widgets. When the core invalidates, the
 * widgets are synced and a repaint of the GL area is scheduled, whose paintGL has the core render
 * through the facade of the current context. The facade lives no longer than its context, and the
 * core holds only a raw pointer to it, cleared before the facade is freed.
 */
#include "cad/view/CADViewWidget.h"

#include <QIcon>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QSurfaceFormat>
#include <QToolButton>

#include "cad/view/QtContextGL.h"

namespace korvant {

namespace {

// Any button other than right or middle, such as a back or forward button, is reported as left.
TMouseButton ToMouseButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

// Shift, Alt, Ctrl and the mouse buttons as bits: 1, 2, 4, then 8 left, 16 right, 32 middle.
int ShiftState(const QMouseEvent& e) {
  // Shift with the left button held gives 1 | 8 = 9. On a release, Qt's buttons() no longer
  // contains the released button, so its bit is missing from the state passed to MouseUp.
  int s = 0;
  const Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::AltModifier) s |= 2;
  if (m & Qt::ControlModifier) s |= 4;
  if (e.buttons() & Qt::LeftButton) s |= 8;
  if (e.buttons() & Qt::RightButton) s |= 16;
  if (e.buttons() & Qt::MiddleButton) s |= 32;
  return s;
}

// The bar's own gestures as the core's scroll codes.
TScrollCode ToScrollCode(int aAction) {
  switch (aAction) {
    case QAbstractSlider::SliderSingleStepAdd: return TScrollCode::scLineDown;
    case QAbstractSlider::SliderSingleStepSub: return TScrollCode::scLineUp;
    case QAbstractSlider::SliderPageStepAdd: return TScrollCode::scPageDown;
    case QAbstractSlider::SliderPageStepSub: return TScrollCode::scPageUp;
    case QAbstractSlider::SliderToMinimum: return TScrollCode::scTop;
    case QAbstractSlider::SliderToMaximum: return TScrollCode::scBottom;
    // Dragging the slider arrives as SliderMove and ends up here.
    default: return TScrollCode::scTrack;
  }
}

}  // namespace

// ---- GL area ----

TCADGLArea::TCADGLArea(TCADViewWidget& aHost) : QOpenGLWidget(&aHost), FHost(aHost) {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setSamples(RequestedSamples);
  setFormat(format);
  // Without tracking, Qt delivers moves only while a button is held, and the core would miss plain
  // hovering.
  setMouseTracking(true);
}

TCADGLArea::~TCADGLArea() {
  // The base class destroys the context later, when this object is gone.
  QObject::disconnect(FContextGoes);
  ContextGoes();
}

// Repeated calls are harmless: once the facade is gone the callback is skipped and the reset does
// nothing.
void TCADGLArea::ContextGoes() {
  if (FFacade && FHost.FView && FHost.FView->OnContextGoing && context() != nullptr) {
    // Objects of the context can only be freed while it is current.
    makeCurrent();
    FHost.FView->OnContextGoing(*FFacade);
    doneCurrent();
  }
  // The core's pointer is cleared only if it is this area's facade, so one installed by somebody
  // else stays.
  if (FHost.FView && FHost.FView->Buffer().RenderingContext == FFacade.get()) FHost.FView->Buffer().RenderingContext = nullptr;
  FFacade.reset();
}

void TCADGLArea::initializeGL() {
  ContextGoes();
  FFacade = MakeQtContextGL(*context());
  FHost.FView->Buffer().RenderingContext = FFacade.get();
  // A context that goes (reparenting, teardown) takes the facade with it.
  QObject::disconnect(FContextGoes);
  // The handle is kept so that the destructor can cut the connection before the base class
  // destroys the context; the lambda would otherwise run on a partly destroyed object.
  FContextGoes = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ContextGoes(); });
}

void TCADGLArea::paintGL() {
  if (!FFacade) return;
  GLint samples = 0;
  // Asked anew for each frame, because the answer belongs to the frame buffer bound at that
  // moment.
  FFacade->GetIntegerv(gl::SAMPLES, &samples);
  FSamples = samples;
  TRenderContextInfo rci(*FFacade);
  FHost.FView->Render(rci);
}

// Nothing to do here: the host's resizeEvent gives the core its size, and this area's geometry is
// derived from the core's answer.
void TCADGLArea::resizeGL(int /*w*/, int /*h*/) {}

void TCADGLArea::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FHost.FView->MouseDown(ToMouseButton(e->button()), ShiftState(*e), p.x(), p.y());
}

void TCADGLArea::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FHost.FView->MouseUp(ToMouseButton(e->button()), ShiftState(*e), p.x(), p.y());
}

void TCADGLArea::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FHost.FView->Mouse_Move(ShiftState(*e), p.x(), p.y());
}

void TCADGLArea::mouseDoubleClickEvent(QMouseEvent* /*e*/) { FHost.FView->DblClick(); }

// ---- host ----

QEvent::Type TCADViewWidget::StopDrawingEventType() {
  // Registered once on first use, so all view widgets share one type.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

TCADViewWidget::TCADViewWidget(QWidget* aParent) : QWidget(aParent) { Build(nullptr); }

TCADViewWidget::TCADViewWidget(TCAD_View* aView, QWidget* aParent) : QWidget(aParent) { Build(aView); }

void TCADViewWidget::Build(TCAD_View* aView) {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  if (aView == nullptr) {
    FOwnedView = std::make_unique<TCAD_View>(extent);
    aView = FOwnedView.get();
  }
  FView = aView;
  FGLArea = new TCADGLArea(*this);
  FPanelRechts = new QWidget(this);
  FPanelUnten = new QWidget(this);
  FScrollRechts = new QScrollBar(Qt::Vertical, FPanelRechts);
  FScrollUnten = new QScrollBar(Qt::Horizontal, FPanelUnten);
  for (QScrollBar* sb : {FScrollRechts, FScrollUnten}) {
    sb->setRange(TCADScrollBar::Min, TCADScrollBar::Max);
    sb->setPageStep(TCADScrollBar::LargeChange);
    sb->setValue(500);
    sb->setFocusPolicy(Qt::NoFocus);
  }
  // The core's bar of a widget bar: the right one or the bottom one.
  auto wire = [this](QScrollBar* sb, bool right) {
    // Qt emits actionTriggered after moving sliderPosition but before changing value, so the
    // position read here is already the new one. The sync then sets the bar to what the core made
    // of it.
    connect(sb, &QAbstractSlider::actionTriggered, this, [this, sb, right](int action) {
      if (FSyncing) return;
      (right ? FView->ScrollBarRechts() : FView->ScrollBarUnten()).Scroll(ToScrollCode(action), sb->sliderPosition());
      SyncFromView();
    });
    connect(sb, &QAbstractSlider::sliderReleased, this, [this, sb, right] {
      if (FSyncing) return;
      (right ? FView->ScrollBarRechts() : FView->ScrollBarUnten()).Scroll(TScrollCode::scEndScroll, sb->sliderPosition());
      SyncFromView();
    });
  };
  wire(FScrollRechts, true);
  wire(FScrollUnten, false);

  for (int i = 0; i < CADViewButtonCount; ++i) {
    const TCADViewButton& model = FView->Buttons()[static_cast<std::size_t>(i)];
    auto* b = new QToolButton(FPanelUnten);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    const QString hint = QString::fromStdString(model.Hint);
    // A hint "Fit|Show everything" gives the tooltip "Fit" and the status tip "Show everything";
    // without a bar both show the whole text.
    b->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    b->setStatusTip(hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint);
    const QPixmap glyph(QStringLiteral(":/cadview/glyphs/%1.png").arg(QString::fromStdString(model.Glyph)));
    if (!glyph.isNull()) b->setIcon(QIcon(glyph));
    b->setIconSize(QSize(14, 14));
    // The three toggle buttons are alone in their groups, so each may be up.
    b->setCheckable(model.GroupIndex != 0);
    const auto index = static_cast<TCADViewButtonIndex>(i);
    // Qt emits clicked for user clicks but not for setChecked, so the sync cannot trigger a
    // button. Down is stored first, so ClickButton runs with the new state.
    connect(b, &QToolButton::clicked, this, [this, index](bool checked) {
      FView->Button(index).Down = checked;
      FView->ClickButton(index);
    });
    FButtons[static_cast<std::size_t>(i)] = b;
  }
  // Set only after all child widgets exist, since the sync touches each of them.
  FView->OnInvalidate = [this] {
    SyncFromView();
    FGLArea->update();
  };
  FView->Resize(width(), height());
  SyncFromView();
}

TCADViewWidget::~TCADViewWidget() {
  // The callback captures this widget, and a view owned elsewhere lives on after it.
  FView->OnInvalidate = nullptr;
  // The GL area goes first, with its context and facade, while the core still exists.
  delete FGLArea;
  FGLArea = nullptr;
}

void TCADViewWidget::SyncFromView() {
  // Setting geometry or values can lead back here through the core's OnInvalidate; the nested call
  // returns at once and the outer pass finishes.
  if (FSyncing) return;
  FSyncing = true;
  TCAD_View& v = *FView;
  const int w = v.Width();
  const int h = v.Height();
  FGLArea->setGeometry(0, 0, v.ViewerWidth(), v.ViewerHeight());
  const TCADViewStrip& unten = v.ScrollPanelUnten();
  const TCADViewStrip& rechts = v.ScrollPanelRechts();
  FPanelUnten->setGeometry(0, h - unten.Size, w, unten.Size);
  FPanelUnten->setVisible(unten.Visible);
  // The right strip ends above a visible bottom strip: with height 600 and a bottom size of 16 it
  // is 584 high, and 600 when the bottom one is hidden.
  FPanelRechts->setGeometry(w - rechts.Size, 0, rechts.Size, h - (unten.Visible ? unten.Size : 0));
  FPanelRechts->setVisible(rechts.Visible);
  for (int i = 0; i < CADViewButtonCount; ++i) {
    const TCADViewButton& m = v.Buttons()[static_cast<std::size_t>(i)];
    QToolButton* b = FButtons[static_cast<std::size_t>(i)];
    b->setGeometry(m.Left, 0, m.Width, unten.Size);
    b->setVisible(m.Visible);
    if (b->isCheckable()) b->setChecked(m.Down);
  }
  TCADScrollBar& bu = v.ScrollBarUnten();
  // A negative width from the core's layout becomes 0.
  FScrollUnten->setGeometry(bu.Left, 0, std::max(0, bu.Width), unten.Size);
  FScrollUnten->setVisible(bu.Visible);
  FScrollUnten->setValue(bu.Position());
  TCADScrollBar& br = v.ScrollBarRechts();
  // Reads the panel's height, so the panel must have been laid out before.
  FScrollRechts->setGeometry(0, 0, rechts.Size, std::max(0, FPanelRechts->height()));
  FScrollRechts->setVisible(br.Visible);
  FScrollRechts->setValue(br.Position());
  FSyncing = false;
}

bool TCADViewWidget::event(QEvent* e) {
  if (e->type() == StopDrawingEventType()) {
    FView->WndProc(DWStopDrawingMessage());
    e->accept();
    return true;  // the default handling never sees it
  }
  return QWidget::event(e);
}

void TCADViewWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The core computes its layout from the new size first; syncing earlier would copy the old one.
  FView->Resize(width(), height());
  SyncFromView();
}

void TCADViewWidget::paintEvent(QPaintEvent* e) {
  FView->Paint();
  QWidget::paintEvent(e);
}

}  // namespace korvant
