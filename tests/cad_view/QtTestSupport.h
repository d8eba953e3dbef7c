#pragma once
// What the Qt tests share: one application for the binary (Qt allows no second; widgets need a
// QApplication), and a red square of side 20 around the origin.

#include <QApplication>

#include "support/QtThreadPoolsAtExit.h"
#include "cad/RenderContext.h"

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

inline void DrawRedSquare(TRenderContextInfo& rci) {
  IGLFacade& gl = *rci.GL;
  rci.GLStates.Disable(gl::LIGHTING);
  gl.Color4f(1, 0, 0, 1);
  gl.Begin(gl::QUADS);
  gl.Vertex3f(-10, -10, 0);
  gl.Vertex3f(10, -10, 0);
  gl.Vertex3f(10, 10, 0);
  gl.Vertex3f(-10, 10, 0);
  gl.End();
}

}  // namespace korvant::testsupport
