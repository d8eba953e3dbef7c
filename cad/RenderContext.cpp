/*
 * Filters GL state changes through a cache and brackets overlay drawing with saved matrices.
 * Requests are compared with what was last sent through this object, so a state changed directly
 * on the facade goes unnoticed until ResetAll. The overlay pair switches lighting through the same
 * cache, and each begin needs its end to balance the matrix stacks.
 */
#include "cad/RenderContext.h"

namespace korvant {

void TGLStates::Enable(GLenum aCap) {
  auto it = FEnabled.find(aCap);
  // A capability missing from the map is unknown, so its first request is sent whatever GL
  // currently holds.
  if (it != FEnabled.end() && it->second) return;
  FEnabled[aCap] = true;
  FGL->Enable(aCap);
}

void TGLStates::Disable(GLenum aCap) {
  auto it = FEnabled.find(aCap);
  if (it != FEnabled.end() && !it->second) return;
  FEnabled[aCap] = false;
  FGL->Disable(aCap);
}

int TGLStates::CachedState(GLenum aCap) const {
  const auto it = FEnabled.find(aCap);
  return it == FEnabled.end() ? -1 : (it->second ? 1 : 0);
}

void TGLStates::SendFace(GLenum aFace, const TFaceMaterial& m) {
  FGL->Materialfv(aFace, gl::EMISSION, m.Emission.data());
  FGL->Materialfv(aFace, gl::AMBIENT, m.Ambient.data());
  FGL->Materialfv(aFace, gl::DIFFUSE, m.Diffuse.data());
  FGL->Materialfv(aFace, gl::SPECULAR, m.Specular.data());
  FGL->Materialf(aFace, gl::SHININESS, m.Shininess);
}

void TGLStates::SetGLMaterialColors(TGLFace aFace, const TVectorf& aEmission, const TVectorf& aAmbient,
                                    const TVectorf& aDiffuse, const TVectorf& aSpecular, float aShininess) {
  // Known is true here and false in a reset entry, so the first request after ResetAll is sent
  // even if its values are all zero.
  const TFaceMaterial wanted{true, aEmission, aAmbient, aDiffuse, aSpecular, aShininess};
  const bool front = aFace != TGLFace::fBack;
  const bool back = aFace != TGLFace::fFront;
  const bool sendFront = front && !(FFaces[0] == wanted);
  const bool sendBack = back && !(FFaces[1] == wanted);
  // If both faces are requested but the front already matches, only the back is sent.
  if (sendFront && sendBack) {
    SendFace(gl::FRONT_AND_BACK, wanted);
  } else if (sendFront) {
    SendFace(gl::FRONT, wanted);
  } else if (sendBack) {
    SendFace(gl::BACK, wanted);
  }
  if (front) FFaces[0] = wanted;
  if (back) FFaces[1] = wanted;
}

void TGLStates::ResetAll() {
  FEnabled.clear();
  FFaces = {};
}

void BeginScreenOverlay(TRenderContextInfo& rci) {
  IGLFacade& gl = *rci.GL;
  // The first push goes to the current stack, and EndScreenOverlay pops model-view last, so
  // model-view must be current on entry.
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(gl::PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(gl::MODELVIEW);
  rci.GLStates.Disable(gl::LIGHTING);
  gl.Color4f(0.5f, 0.5f, 1.0f, 0.0f);
  gl.LineWidth(3.0f);
  gl.PointSize(10.0f);
}

void EndScreenOverlay(TRenderContextInfo& rci) {
  IGLFacade& gl = *rci.GL;
  rci.GLStates.Enable(gl::LIGHTING);
  gl.MatrixMode(gl::PROJECTION);
  gl.PopMatrix();
  gl.MatrixMode(gl::MODELVIEW);
  gl.PopMatrix();
}

}  // namespace korvant
