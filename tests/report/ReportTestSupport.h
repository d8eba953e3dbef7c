// Test support for the report tests: one GUI application for the whole binary (fonts and text
// layout need it), run on the off-screen platform.
#pragma once

#include <QGuiApplication>

namespace korvant {

inline void RequireGuiApplication() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "report_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace korvant
