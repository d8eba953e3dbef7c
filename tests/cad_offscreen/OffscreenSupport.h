#pragma once
// Drawables shared by the off-screen tests.

#include "cad/GLQJXObjects.h"

namespace korvant::testsupport {

// An axis-parallel square in one colour at a height.
class TSquare : public TGLQJXSceneObject {
 public:
  TSquare(float x0, float y0, float x1, float y1, float z, TVectorf color)
      : FX0(x0), FY0(y0), FX1(x1), FY1(y1), FZ(z), FColor(color) {}
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates&) override {
    IGLFacade& gl = *rci.GL;
    gl.Color4f(FColor[0], FColor[1], FColor[2], FColor[3]);
    gl.Normal3f(0.0f, 0.0f, 1.0f);  // facing the camera above
    gl.Begin(gl::QUADS);
    gl.Vertex3f(FX0, FY0, FZ);
    gl.Vertex3f(FX1, FY0, FZ);
    gl.Vertex3f(FX1, FY1, FZ);
    gl.Vertex3f(FX0, FY1, FZ);
    gl.End();
  }

 private:
  float FX0, FY0, FX1, FY1, FZ;
  TVectorf FColor;
};

}  // namespace korvant::testsupport
