#include "app/framework/HintHidePause.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

#include <stdexcept>

namespace korvant {

namespace {

// Marks a widget whose duration came from the application's pause, so that a new pause reaches it.
constexpr const char* cPauseProperty = "korvantHintHidePause";

class THintHidePauseFilter : public QObject {
 public:
  explicit THintHidePauseFilter(QObject* aParent) : QObject(aParent) {}
  int Pause = -1;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::ToolTip || !aWatched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(aWatched);
    // A widget's own duration stays; the widget then shows its hint as usual.
    if (widget->toolTipDuration() > 0 && !widget->property(cPauseProperty).toBool()) return false;
    widget->setToolTipDuration(Pause);
    widget->setProperty(cPauseProperty, true);
    return false;
  }
};

// Owned by the application, gone with it.
QPointer<THintHidePauseFilter>& Filter() {
  static QPointer<THintHidePauseFilter> filter;
  return filter;
}

}  // namespace

void SetHintHidePause(int aMilliseconds) {
  if (!QCoreApplication::instance()) throw std::logic_error("The hint hide pause needs the application object.");
  QPointer<THintHidePauseFilter>& filter = Filter();
  if (!filter) {
    filter = new THintHidePauseFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }
  filter->Pause = aMilliseconds > 0 ? aMilliseconds : -1;
}

int HintHidePause() { return Filter() ? Filter()->Pause : -1; }

void ShowHint(const QPoint& aGlobalPos, const QString& aText, QWidget* aWidget) {
  QToolTip::showText(aGlobalPos, aText, aWidget, {}, HintHidePause());
}

}  // namespace korvant
