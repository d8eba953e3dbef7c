#pragma once
// One application for the binary (Qt allows no second); widgets need a QApplication.

#include <QApplication>

namespace korvant::testsupport {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "cad_view_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals go first, and a QApplication destroyed after them
  // crashes in its input-device teardown.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace korvant::testsupport
