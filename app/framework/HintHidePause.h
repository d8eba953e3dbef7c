#pragma once
// The application's hint hide pause: how long a hint stays on screen before it hides by itself.
// Qt keeps a tooltip duration per widget; once the pause is set, a filter on the application
// gives it to every widget that has no duration of its own when the widget's hint is asked for.

class QPoint;
class QString;
class QWidget;

namespace korvant {

// The design program's pause: long enough to read a hint with a formula or a safety factor.
inline constexpr int cHintHidePauseMs = 10000;

// Sets the pause for the whole application (hints are an application setting); needs the
// application object. A pause of 0 or less gives each hint Qt's own duration again.
void SetHintHidePause(int aMilliseconds);
// The pause set, or -1 (Qt's own duration) before one is set.
int HintHidePause();
// Shows a hint that a widget draws itself (a grid cell's), for the application's pause.
void ShowHint(const QPoint& aGlobalPos, const QString& aText, QWidget* aWidget);

}  // namespace korvant
