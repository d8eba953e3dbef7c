/*
 * Adapts Qt's timers, cursor, mouse buttons and beep to the interfaces the document tools call.
 * The widget is held through a QPointer, which turns null when the widget is destroyed, so the
 * methods that use it test it first and then fall back to a default or do nothing.
 */
#include "cad/view/QtCADHost.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

namespace korvant {

TQtCADTimer::TQtCADTimer(std::function<void()> aOnTimer) {
  FTimer.setSingleShot(true);
  // The lambda owns the handler, and the connection ends when FTimer is destroyed with this
  // object.
  QObject::connect(&FTimer, &QTimer::timeout, [handler = std::move(aOnTimer)] {
    // Nothing may leave a Qt slot.
    try {
      if (handler) handler();
    } catch (...) {
    }
  });
}

std::unique_ptr<ICADTimer> TQtCADHost::CreateTimer(std::function<void()> aOnTimer) {
  return std::make_unique<TQtCADTimer>(std::move(aOnTimer));
}

TPoint TQtCADHost::CursorPos() const {
  const QPoint global = QCursor::pos();
  // Without a widget the position stays in screen coordinates.
  const QPoint p = FWidget != nullptr ? FWidget->mapFromGlobal(global) : global;
  return {p.x(), p.y()};
}

bool TQtCADHost::ButtonDown(TMouseButton aButton) const {
  const Qt::MouseButtons held = QGuiApplication::mouseButtons();
  switch (aButton) {
    case TMouseButton::mbLeft: return held.testFlag(Qt::LeftButton);
    case TMouseButton::mbRight: return held.testFlag(Qt::RightButton);
    case TMouseButton::mbMiddle: return held.testFlag(Qt::MiddleButton);
  }
  return false;
}

Qt::CursorShape TQtCADHost::ToQtCursor(TCADCursor aCursor) {
  switch (aCursor) {
    case TCADCursor::crSizeAll: return Qt::SizeAllCursor;
    case TCADCursor::crHandPoint: return Qt::PointingHandCursor;
    case TCADCursor::crSizeNS: return Qt::SizeVerCursor;
    case TCADCursor::crSizeWE: return Qt::SizeHorCursor;
    case TCADCursor::crDefault: break;
  }
  return Qt::ArrowCursor;
}

TCADCursor TQtCADHost::Cursor() const {
  if (FWidget == nullptr) return TCADCursor::crDefault;
  // Searches ToQtCursor backwards; a shape outside these four reads as crDefault.
  for (TCADCursor c : {TCADCursor::crSizeAll, TCADCursor::crHandPoint, TCADCursor::crSizeNS, TCADCursor::crSizeWE})
    if (FWidget->cursor().shape() == ToQtCursor(c)) return c;
  return TCADCursor::crDefault;
}

void TQtCADHost::SetCursor(TCADCursor aCursor) {
  if (FWidget != nullptr) FWidget->setCursor(ToQtCursor(aCursor));
}

void TQtCADHost::ReleaseCapture() {
  // A mouse grab held by another widget is left alone.
  if (FWidget != nullptr && QWidget::mouseGrabber() == FWidget) FWidget->releaseMouse();
}

void TQtCADHost::Beep() { QApplication::beep(); }

}  // namespace korvant
