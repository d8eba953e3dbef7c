/*
 * Decides from environment variables, and as the last step from a trial X connection, whether a
 * window can be shown, and words the reason when it cannot. NoWindowReason reads the process
 * through the members of a TWindowEnvironment, so it also runs on other values than those Current
 * fills in. An empty string means that no obstacle was found.
 */
#include "update/client/ClientWindowCheck.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

#include "core/FormatText.h"
#include "update/client/ClientTexts.h"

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
  // xcb_connect returns an object even when it fails, so the outcome is read from its error state,
  // and the object has to be disconnected in both cases.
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
  // A platform set to xcb forces X: with QT_QPA_PLATFORM=xcb and WAYLAND_DISPLAY=wayland-0 the
  // Wayland session does not count and DISPLAY is still required.
  const bool x = IsSet(platform) && std::string_view(platform).starts_with("xcb");
  if (!x && IsSet(variable("WAYLAND_DISPLAY"))) return {};
  const char* display = variable("DISPLAY");
  if (!IsSet(display)) return LoadResString(&TResUpdate::Start_NoDisplay);
  if (aEnvironment.ConnectsToX(display)) return {};
  const char* authority = variable("XAUTHORITY");
  const std::string cookie =
      IsSet(authority) ? "XAUTHORITY=" + std::string(authority) : LoadResString(&TResUpdate::Start_NoXAuthority);
  return Format(LoadResString(aEnvironment.EffectiveUid == 0 ? &TResUpdate::Start_RootXRefused
                                                             : &TResUpdate::Start_XRefused),
                {std::string(display), cookie});
}

}  // namespace korvant
