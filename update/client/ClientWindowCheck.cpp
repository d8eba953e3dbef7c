#include "update/client/ClientWindowCheck.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace korvant {

namespace {

bool IsSet(const char* aValue) { return aValue != nullptr && *aValue != '\0'; }

// The platforms that draw without a display server.
bool IsDisplaylessPlatform(const char* aPlatform) {
  if (!IsSet(aPlatform)) return false;
  const std::string_view platform(aPlatform);
  return platform.starts_with("offscreen") || platform.starts_with("minimal") || platform.starts_with("vnc");
}

bool XAccepts(const char* aDisplay) {
  xcb_connection_t* connection = xcb_connect(aDisplay, nullptr);
  const bool accepted = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return accepted;
}

}  // namespace

TWindowEnvironment TWindowEnvironment::Current() {
  TWindowEnvironment environment;
  environment.Variable = [](const char* aName) -> const char* { return std::getenv(aName); };
  environment.EffectiveUid = ::geteuid();
  environment.ConnectsToX = XAccepts;
  return environment;
}

std::string NoWindowReason(const TWindowEnvironment& aEnvironment) {
  const auto variable = [&](const char* aName) { return aEnvironment.Variable(aName); };
  const char* platform = variable("QT_QPA_PLATFORM");
  if (IsDisplaylessPlatform(platform)) return {};
  const bool x = IsSet(platform) && std::string_view(platform).starts_with("xcb");
  if (!x && IsSet(variable("WAYLAND_DISPLAY"))) return {};
  const char* display = variable("DISPLAY");
  if (!IsSet(display))
    return "no display: DISPLAY is not set, so the update client's window cannot be shown. Start KORVANT.Update "
           "from the desktop session.";
  if (aEnvironment.ConnectsToX(display)) return {};
  const char* authority = variable("XAUTHORITY");
  const std::string cookie = IsSet(authority) ? "XAUTHORITY=" + std::string(authority) : "XAUTHORITY is not set";
  if (aEnvironment.EffectiveUid == 0)
    return "started as root, the X display " + std::string(display) + " refuses the connection (" + cookie +
           "): root lacks the X authority of the desktop's user, so the window cannot be shown. Start "
           "KORVANT.Update as the desktop's user.";
  return "the X display " + std::string(display) + " refuses the connection (" + cookie +
         "), so the update client's window cannot be shown.";
}

}  // namespace korvant
