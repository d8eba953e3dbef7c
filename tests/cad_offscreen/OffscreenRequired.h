#pragma once
// Whether a picture test may run: decided once, from whether Mesa's off-screen library loads at
// all. Where it does not, the test fails, unless KORVANT_TEST_ALLOW_NO_OFFSCREEN_GL=1 says that
// this machine is known to lack it (a developer's box without Mesa; CI never sets it), and then it
// is skipped. Everything after the load (the context, the drawing, the read-back) is the code
// under test: an error there fails the test like any other.
//
//   TEST(..., ...) {
//     KORVANT_REQUIRE_OFFSCREEN_GL();
//     ... draw, with no catch around it ...
//   }

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace korvant::testsupport {

// Nothing when libOSMesa loads, else why it does not (the loader's last message). The names are
// those the off-screen target tries.
inline std::optional<std::string> OffscreenGLMissing() {
  static const std::optional<std::string> missing = [] () -> std::optional<std::string> {
    std::string why;
    for (const char* name : {"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"}) {
      // Kept open: the target opens the same library and Mesa is never unloaded in a process.
      if (dlopen(name, RTLD_NOW | RTLD_LOCAL) != nullptr) return std::nullopt;
      const char* error = dlerror();
      why += std::string(name) + ": " + (error != nullptr ? error : "not found") + "; ";
    }
    return why;
  }();
  return missing;
}

inline bool NoOffscreenGLAllowed() {
  const char* allow = std::getenv("KORVANT_TEST_ALLOW_NO_OFFSCREEN_GL");
  return allow != nullptr && std::strcmp(allow, "1") == 0;
}

}  // namespace korvant::testsupport

#define KORVANT_REQUIRE_OFFSCREEN_GL()                                                                       \
  do {                                                                                                       \
    if (const auto korvantMissing = ::korvant::testsupport::OffscreenGLMissing()) {                          \
      if (::korvant::testsupport::NoOffscreenGLAllowed()) GTEST_SKIP() << "no libOSMesa: " << *korvantMissing; \
      FAIL() << "libOSMesa does not load (" << *korvantMissing                                               \
             << "); set KORVANT_TEST_ALLOW_NO_OFFSCREEN_GL=1 only on a machine known to lack it";            \
    }                                                                                                        \
  } while (false)
