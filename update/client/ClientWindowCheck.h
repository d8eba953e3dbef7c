#pragma once
// Why the client cannot show a window, found before the toolkit would end the process with a
// terse message of its own: no display at all, or an X display that refuses the connection (as
// it does for root without the X authority of the desktop's user). Each reason is one line for
// the error stream, in the language of the client's texts.

#include <functional>
#include <string>

namespace korvant {

struct TWindowEnvironment {
  // The value of an environment variable, nullptr when it is not set.
  std::function<const char*(const char*)> Variable;
  // The effective user id.
  unsigned EffectiveUid = 0;
  // Tries the X display named (DISPLAY); true when it accepts the connection.
  std::function<bool(const char* aDisplay)> ConnectsToX;

  // The process's own environment and a real connection attempt.
  static TWindowEnvironment Current();
};

// The reason no window can be shown, empty when one can. A platform without a display
// (QT_QPA_PLATFORM "offscreen", "minimal", "vnc") and a Wayland session need no X connection.
std::string NoWindowReason(const TWindowEnvironment& aEnvironment);

}  // namespace korvant
