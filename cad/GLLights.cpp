/*
 * Hands the shining light sources to GL's eight light slots for the coming drawing. SetupLights
 * multiplies the root's matrix onto the view, numbers the lights in order of arrival, has
 * SendLight write each one's parameters, and then switches off the unused slots. GL transforms
 * positions and spot directions by the model-view matrix current at the call, so every SendLight
 * must run between the push and the pop.
 */
#include "cad/GLLights.h"

namespace korvant {

namespace {
void SendLight(IGLFacade& gl, GLenum aLight, const TGLLightSource& aSource) {
  gl.Lightfv(aLight, gl::AMBIENT, aSource.Ambient.data());
  gl.Lightfv(aLight, gl::DIFFUSE, aSource.Diffuse.data());
  gl.Lightfv(aLight, gl::SPECULAR, aSource.Specular.data());
  const TAffineVector& d = aSource.SpotDirection;
  if (aSource.LightStyle == TLightStyle::lsParallel) {
    const TVectorf towardsLight{-d[0], -d[1], -d[2], 0.0f};
    gl.Lightfv(aLight, gl::POSITION, towardsLight.data());
  } else {
    const TVectorf position{aSource.Position[0], aSource.Position[1], aSource.Position[2], 1.0f};
    gl.Lightfv(aLight, gl::POSITION, position.data());
  }
  // A slot keeps its values between calls, so a light that is no spot must write 180 to undo a
  // cut-off left by an earlier spot.
  if (aSource.LightStyle == TLightStyle::lsSpot) {
    gl.Lightfv(aLight, gl::SPOT_DIRECTION, d.data());
    gl.Lightf(aLight, gl::SPOT_EXPONENT, aSource.SpotExponent);
    gl.Lightf(aLight, gl::SPOT_CUTOFF, aSource.SpotCutOff);
  } else {
    gl.Lightf(aLight, gl::SPOT_CUTOFF, 180.0f);
  }
  gl.Lightf(aLight, gl::CONSTANT_ATTENUATION, aSource.ConstAttenuation);
  gl.Lightf(aLight, gl::LINEAR_ATTENUATION, aSource.LinearAttenuation);
  gl.Lightf(aLight, gl::QUADRATIC_ATTENUATION, aSource.QuadraticAttenuation);
}
}  // namespace

int SetupLights(TRenderContextInfo& rci, const TGLBaseSceneObject& aRoot,
                const std::vector<const TGLLightSource*>& aRegistered) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  const TGLMatrixf rootMatrix = aRoot.LocalMatrix();
  gl.MultMatrixf(rootMatrix.data());
  int count = 0;
  for (const auto& child : aRoot.Children()) {
    const auto* light = dynamic_cast<const TGLLightSource*>(child.get());
    if (light == nullptr || !light->Shining || count == gl::MAX_LIGHTS) continue;
    const GLenum id = gl::LIGHT0 + static_cast<GLenum>(count++);
    SendLight(gl, id, *light);
    rci.GLStates.Enable(id);
  }
  for (const TGLLightSource* light : aRegistered) {
    if (light == nullptr || !light->Shining || count == gl::MAX_LIGHTS) continue;
    const GLenum id = gl::LIGHT0 + static_cast<GLenum>(count++);
    SendLight(gl, id, *light);
    rci.GLStates.Enable(id);
  }
  gl.PopMatrix();
  // With three lights sent, LIGHT3 to LIGHT7 are disabled here, which clears slots a previous call
  // with more lights had enabled.
  for (int i = count; i < gl::MAX_LIGHTS; ++i) rci.GLStates.Disable(gl::LIGHT0 + static_cast<GLenum>(i));
  rci.GLStates.SetEnabled(gl::LIGHTING, count > 0);
  return count;
}

}  // namespace korvant
