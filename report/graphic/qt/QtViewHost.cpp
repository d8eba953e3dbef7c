/*
 * Hosts the CAD view widget with the edit box and the reset button lying over it as sibling
 * widgets. AttachView creates the view widget and DetachView deletes it; between the two the
 * cursor, focus and repaint calls go to its GL area, and without a view they fall back to this
 * window or do nothing. Wheel events reach the graphic through an event filter on that GL area.
 */
#include "report/graphic/qt/QtViewHost.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include "cad/view/CADViewWidget.h"

namespace korvant {

TQtViewHost::TQtViewHost(QWidget* aParent) : QWidget(aParent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  FEdit = new QLineEdit(this);
  FEdit->setFixedWidth(50);
  FEdit->hide();
  FReset = new QToolButton(this);
  // A click must not take the keyboard focus from the edit box.
  FReset->setFocusPolicy(Qt::NoFocus);
  FReset->setText(QStringLiteral("⟲"));
  connect(FReset, &QToolButton::clicked, this, [this] {
    // Looked up at the click, so the handler may be set or changed after construction.
    if (OnResetClick) OnResetClick();
  });
}

// Deletes the view widget while this object's members still exist; QWidget's own destructor would
// delete it as a child only later.
TQtViewHost::~TQtViewHost() { DetachView(); }

void TQtViewHost::AttachView(TCAD_View& aView) {
  // Attaching again replaces the old view widget.
  DetachView();
  FViewWidget = new TCADViewWidget(&aView, this);
  FViewWidget->setGeometry(rect());
  FViewWidget->GLArea().setMouseTracking(true);
  FViewWidget->GLArea().installEventFilter(this);
  FViewWidget->show();
  // The new widget is on top of its siblings and would cover both controls.
  FEdit->raise();
  FReset->raise();
}

void TQtViewHost::DetachView() {
  // Deleting null does nothing, so a second call is harmless.
  delete FViewWidget;
  FViewWidget = nullptr;
}

void TQtViewHost::Show(int aWidth, int aHeight) {
  resize(aWidth, aHeight);
  show();
}

TPoint TQtViewHost::CursorPos() const {
  const QWidget* area = FViewWidget != nullptr ? static_cast<const QWidget*>(&FViewWidget->GLArea()) : this;
  const QPoint p = area->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

void TQtViewHost::ShowHint(const std::string& aText) {
  FHint = QString::fromStdString(aText);
  QToolTip::showText(QCursor::pos(), FHint, this);
}

void TQtViewHost::HideHint() {
  FHint.clear();
  QToolTip::hideText();
}

void TQtViewHost::SetCursor(int aCursor) {
  QWidget* area = FViewWidget != nullptr ? static_cast<QWidget*>(&FViewWidget->GLArea()) : this;
  area->setCursor(aCursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TQtViewHost::SetFocus() {
  if (FEdit->isVisible())
    FEdit->setFocus();
  else if (FViewWidget != nullptr)
    FViewWidget->GLArea().setFocus();
}

// Handlers of queued events run before this returns and may call back into the graphic.
void TQtViewHost::ProcessPendingEvents() { QApplication::processEvents(); }

void TQtViewHost::Invalidate() {
  // Schedules a repaint and does not paint at once.
  if (FViewWidget != nullptr) FViewWidget->GLArea().update();
}

void TQtViewHost::SetEditBox(QLineEdit& aEdit) {
  // The current box passed again stays as it is; going on would hide it during an edit.
  if (&aEdit == FEdit) return;
  FEdit->hide();
  aEdit.setParent(this);
  aEdit.setFixedWidth(50);
  aEdit.hide();
  FEdit = &aEdit;
}

int TQtViewHost::EditBoxWidth() const { return FEdit->width(); }
// The size hint, since a box not yet shown may not have its final height.
int TQtViewHost::EditBoxHeight() const { return FEdit->sizeHint().height(); }

void TQtViewHost::ShowEditBox(int aLeft, int aTop) {
  FEdit->move(aLeft, aTop);
  FEdit->show();
  FEdit->raise();
}

void TQtViewHost::HideEditBox() { FEdit->hide(); }

bool TQtViewHost::EditBoxVisible() const { return FEdit->isVisible(); }

void TQtViewHost::SetResetGlyph(const QImage& aGlyph) {
  if (aGlyph.isNull()) return;  // keeps the text
  FReset->setText(QString());
  FReset->setIcon(QIcon(QPixmap::fromImage(aGlyph)));
  FReset->setIconSize(QSize(28, 28));
}

void TQtViewHost::PlaceResetButton(int aLeft, int aTop, int aWidth, int aHeight, const std::string& aHint) {
  FReset->setGeometry(aLeft, aTop, aWidth, aHeight);
  FReset->setToolTip(QString::fromStdString(aHint));
  FReset->raise();
}

void TQtViewHost::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (FViewWidget != nullptr) FViewWidget->setGeometry(rect());
  // The reset button keeps its place at the top-right corner.
  FReset->move(width() - FReset->width() - 8, FReset->y());
}

bool TQtViewHost::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::Wheel && OnMouseWheel) {
    auto* wheel = static_cast<QWheelEvent*>(aEvent);
    // The event's own position is relative to the GL area, while the handler gets window
    // coordinates.
    const QPoint p = mapFromGlobal(wheel->globalPosition().toPoint());
    try {
      // True stops the event here; false lets the GL area handle the wheel itself.
      if (OnMouseWheel(p.x(), p.y(), wheel->angleDelta().y())) return true;
    } catch (...) {
      return true;  // nothing leaves an event handler
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

}  // namespace korvant
