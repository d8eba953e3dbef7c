/*
 * Holds the state of one view's frame: viewport size, camera matrices and registered lights.
 * Render takes the matrices from the camera, runs the BeforeFrame callbacks, clears, loads the
 * matrices, sets up the lights and then calls the drawing. WorldToScreen and ScreenToWorld work
 * from double copies of the matrices kept at that time, so they need an earlier Render or
 * TakeCameraProjection and do not follow later camera changes. PixelToDistance reads the camera
 * directly instead. A viewport change is reported through NotifyChange, which holds the redraw
 * back while an update block is open.
 */
#include "cad/GLSceneBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cad/GLLights.h"
#include "cad/GLUMath.h"

namespace korvant {

namespace {

TAffineDblVector Normalized(TAffineDblVector v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector comes back unchanged, which avoids dividing by zero.
  if (len == 0) return v;
  return {v[0] / len, v[1] / len, v[2] / len};
}

TAffineDblVector Cross(const TAffineDblVector& a, const TAffineDblVector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const TAffineDblVector& a, const TAffineDblVector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

TGLLightRegistration& TGLLightRegistration::operator=(TGLLightRegistration&& aOther) noexcept {
  if (this != &aOther) {
    // The light held so far has to leave its registry first, or it would stay listed with no
    // registration left to remove it. The self-move test keeps this step from dropping a light
    // moved onto itself.
    Unregister();
    FRegistry = std::move(aOther.FRegistry);
    FLight = aOther.FLight;
    aOther.FRegistry.reset();
    aOther.FLight = nullptr;
  }
  return *this;
}

void TGLLightRegistration::Unregister() {
  // The lock fails once the buffer's registry is gone, and then only the local fields are reset. A
  // second call finds an empty pointer and does nothing.
  if (const auto registry = FRegistry.lock()) std::erase(registry->Lights, FLight);
  FRegistry.reset();
  FLight = nullptr;
}

bool TGLLightRegistration::Registered() const {
  const auto registry = FRegistry.lock();
  // A live registry is not enough: DropRegisteredLights empties the list while the registry stays.
  return registry && std::find(registry->Lights.begin(), registry->Lights.end(), FLight) != registry->Lights.end();
}

TGLLightRegistration TGLSceneBuffer::RegisterLight(const TGLLightSource& aLight) {
  // A light is listed once however often it is registered, so the first of its registrations to go
  // removes it for all of them.
  if (std::find(FLights->Lights.begin(), FLights->Lights.end(), &aLight) == FLights->Lights.end())
    FLights->Lights.push_back(&aLight);
  return {FLights, &aLight};
}

void TGLSceneBuffer::UnregisterLight(const TGLLightSource& aLight) { std::erase(FLights->Lights, &aLight); }

void TGLSceneBuffer::SetViewport(int aWidth, int aHeight) {
  // A minimised window may report 0 by 0; at least one pixel keeps the half extents, which are
  // divisors in the projection, from becoming zero.
  FWidth = std::max(1, aWidth);
  FHeight = std::max(1, aHeight);
  NotifyChange();
}

void TGLSceneBuffer::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedWhileUpdating) {
    // Cleared before notifying, so an update block opened by OnChange starts with a clean flag.
    // Any number of changes within the block lead to one redraw.
    FChangedWhileUpdating = false;
    NotifyChange();
  }
}

void TGLSceneBuffer::NotifyChange() {
  if (FUpdateCount > 0) {
    FChangedWhileUpdating = true;
    return;
  }
  if (OnChange) OnChange();
}

TGLMatrixf TGLSceneBuffer::BaseProjectionMatrix() const {
  const TGLCamera& cam = *FCamera;
  // A custom camera without a callback goes on and ends in the orthogonal branch below.
  if (cam.CameraStyle == TGLCameraStyle::csCustom && cam.OnCustomPerspective) return cam.OnCustomPerspective(FWidth, FHeight);
  const double longer = std::max(FWidth, FHeight);
  const double span = 100.0 * cam.NearPlaneBias / (double(cam.FocalLength) * cam.SceneScale);
  // The longer side gets the full span. With near plane 1, focal length 50 and scale 1 the span is
  // 2; an 800 by 400 viewport then gives halfW 1 and halfH 0.5.
  const double halfW = 0.5 * span * FWidth / longer;
  const double halfH = 0.5 * span * FHeight / longer;
  const double n = cam.NearPlaneBias;
  const double f = cam.DepthOfView;
  // The negated comparisons also reject NaN, which a plain f <= n would let through.
  if (!(f > n) || !(span > 0)) throw std::domain_error("the camera has no valid depth of view or focal length");
  TGLMatrixf m{};
  if (cam.CameraStyle == TGLCameraStyle::csPerspective) {
    // glFrustum(-halfW, halfW, -halfH, halfH, n, f): the span above lies at distance n.
    m[0] = float(n / halfW);
    m[5] = float(n / halfH);
    m[10] = float(-(f + n) / (f - n));
    m[11] = -1.0f;
    m[14] = float(-2.0 * f * n / (f - n));
  } else {
    // glOrtho(-halfW, halfW, -halfH, halfH, n, f)
    m[0] = float(1.0 / halfW);
    m[5] = float(1.0 / halfH);
    m[10] = float(-2.0 / (f - n));
    m[14] = float(-(f + n) / (f - n));
    m[15] = 1.0f;
  }
  return m;
}

TGLMatrixf TGLSceneBuffer::BaseViewMatrix() const {
  const TGLCamera& cam = *FCamera;
  const TAffineDblVector eye{cam.Position[0], cam.Position[1], cam.Position[2]};
  const TAffineDblVector f = Normalized({cam.Direction[0], cam.Direction[1], cam.Direction[2]});
  // Up need not be perpendicular to the direction: only the part across it counts. The cross
  // product is shortened when they are not at right angles, hence the normalising; u then comes
  // out at unit length by itself.
  const TAffineDblVector s = Normalized(Cross(f, {cam.Up[0], cam.Up[1], cam.Up[2]}));
  const TAffineDblVector u = Cross(s, f);
  // gluLookAt's matrix in GL order.
  return {float(s[0]), float(u[0]), float(-f[0]), 0.0f,
          float(s[1]), float(u[1]), float(-f[1]), 0.0f,
          float(s[2]), float(u[2]), float(-f[2]), 0.0f,
          float(-Dot(s, eye)), float(-Dot(u, eye)), float(Dot(f, eye)), 1.0f};
}

void TGLSceneBuffer::PushViewMatrix(const TGLMatrixf& aMatrix) {
  FViewMatrixStack.push_back(FViewMatrix);
  FViewMatrix = aMatrix;
  // The conversions read the double copy, so it has to change together with the float matrix. GL's
  // own matrix is not touched here.
  FViewMatrixD = WidenGLMatrix(FViewMatrix);
}

void TGLSceneBuffer::PopViewMatrix() {
  if (FViewMatrixStack.empty()) return;
  FViewMatrix = FViewMatrixStack.back();
  FViewMatrixStack.pop_back();
  FViewMatrixD = WidenGLMatrix(FViewMatrix);
}

void TGLSceneBuffer::TakeCameraProjection() {
  FProjectionMatrix = BaseProjectionMatrix();
  FViewMatrix = BaseViewMatrix();
  // Pushes left over from an unfinished frame are dropped, so a later pop cannot bring back an old
  // view matrix.
  FViewMatrixStack.clear();
  // Widened once here: the conversions below run per point.
  FProjectionMatrixD = WidenGLMatrix(FProjectionMatrix);
  FViewMatrixD = WidenGLMatrix(FViewMatrix);
}

void TGLSceneBuffer::Render(TRenderContextInfo& rci, const std::function<void(TRenderContextInfo&)>& aDraw) {
  IGLFacade& gl = *rci.GL;
  // Comes before anything else because it throws for an invalid camera; at this point neither GL
  // nor rci has been changed.
  TakeCameraProjection();
  gl.Viewport(0, 0, FWidth, FHeight);
  // The frame's drawing finds this buffer in rci, and only during the frame.
  struct TBufferScope {
    TRenderContextInfo& R;
    TGLSceneBuffer* Previous;
    ~TBufferScope() { R.buffer = Previous; }
  } scope{rci, rci.buffer};
  rci.buffer = this;
  BeforeFrame.CallRenderEvent(rci);
  const TColor bg = ColorToRGB(BackgroundColor);
  gl.ClearColor(float(ColorRed(bg)) / 255.0f, float(ColorGreen(bg)) / 255.0f, float(ColorBlue(bg)) / 255.0f, 1.0f);
  gl.Clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT | gl::STENCIL_BUFFER_BIT);
  // Loaded after the BeforeFrame callbacks, which may have set matrices of their own.
  gl.MatrixMode(gl::PROJECTION);
  gl.LoadMatrixf(FProjectionMatrix.data());
  gl.MatrixMode(gl::MODELVIEW);
  gl.LoadMatrixf(FViewMatrix.data());
  rci.GLStates.ResetAll();
  rci.GLStates.Enable(gl::DEPTH_TEST);
  // GL transforms a light's position by the model-view matrix current when it is set, so the view
  // matrix must already be loaded.
  if (LightsRoot != nullptr) SetupLights(rci, *LightsRoot, FLights->Lights);
  if (aDraw) aDraw(rci);
}

TAffineDblVector TGLSceneBuffer::WorldToScreen(const TAffineDblVector& w) const {
  const TGLMatrixd& model = FViewMatrixD;
  const TGLMatrixd& proj = FProjectionMatrixD;
  const GLint viewport[4]{0, 0, FWidth, FHeight};
  TAffineDblVector s{};
  if (!GLUProject(w[0], w[1], w[2], model.data(), proj.data(), viewport, &s[0], &s[1], &s[2]))
    throw std::domain_error("the point lies in the camera's plane");
  return s;
}

TAffineDblVector TGLSceneBuffer::ScreenToWorld(const TAffineDblVector& s) const {
  const TGLMatrixd& model = FViewMatrixD;
  const TGLMatrixd& proj = FProjectionMatrixD;
  const GLint viewport[4]{0, 0, FWidth, FHeight};
  TAffineDblVector w{};
  // Before the first frame both matrices are zero: no world point answers.
  if (!GLUUnProject(s[0], s[1], s[2], model.data(), proj.data(), viewport, &w[0], &w[1], &w[2]))
    throw std::domain_error("the scene has no projection yet");
  return w;
}

std::optional<TAffineDblVector> TGLSceneBuffer::ScreenVectorIntersectWithPlane(
    double x, double y, const TAffineDblVector& aPlanePoint, const TAffineDblVector& aPlaneNormal) const {
  const auto nearPoint = ScreenToWorld({x, y, 0});
  const auto farPoint = ScreenToWorld({x, y, 1});
  const TAffineDblVector dir{farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1], farPoint[2] - nearPoint[2]};
  const double denom = Dot(dir, aPlaneNormal);
  // dir spans the whole way from near to far plane and is not a unit vector, so the limit applies
  // to that length times the cosine.
  if (std::abs(denom) < 1e-12) return std::nullopt;
  const TAffineDblVector toPlane{aPlanePoint[0] - nearPoint[0], aPlanePoint[1] - nearPoint[1],
                                 aPlanePoint[2] - nearPoint[2]};
  // t is 0 on the near plane and 1 on the far plane: a ray from z = 10 to z = -10 meets z = 5 at
  // -5 / -20 = 0.25. It is not clamped, so hits outside the depth range are returned too.
  const double t = Dot(toPlane, aPlaneNormal) / denom;
  return TAffineDblVector{nearPoint[0] + t * dir[0], nearPoint[1] + t * dir[1], nearPoint[2] + t * dir[2]};
}

std::optional<TAffineDblVector> TGLSceneBuffer::ScreenVectorIntersectWithPlaneXY(double x, double y, double z) const {
  return ScreenVectorIntersectWithPlane(x, y, {0, 0, z}, {0, 0, 1});
}

double TGLSceneBuffer::PixelToDistance(double aDistance) const {
  const TGLCamera& cam = *FCamera;
  const double span = 100.0 * cam.NearPlaneBias / (double(cam.FocalLength) * cam.SceneScale);
  const double perPixel = span / std::max(FWidth, FHeight);
  // The span holds at the near plane and grows with distance: span 2 over 800 pixels at near plane
  // 1 is 0.0025 per pixel, and 0.025 at distance 10.
  if (cam.CameraStyle == TGLCameraStyle::csPerspective) return perPixel * aDistance / cam.NearPlaneBias;
  return perPixel;
}

TPoint3D TGLSceneBuffer::DrawingToWorld(const TPoint3D& aPoint) const {
  return CurrentOCS ? aPoint.Transform(CurrentOCS()) : aPoint;
}

std::optional<double> TGLSceneBuffer::PixelDepthDistance(IGLFacade& aGL, int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return std::nullopt;
  GLfloat depth = 1.0f;
  aGL.ReadPixels(x, y, 1, 1, gl::DEPTH_COMPONENT, gl::FLOAT, &depth);
  // ScreenToWorld throws when the matrices cannot be inverted, as before the first frame; here
  // that only means there is no answer.
  try {
    const TAffineDblVector w = ScreenToWorld({double(x), double(y), double(depth)});
    const TGLCamera& cam = *FCamera;
    const double dx = w[0] - cam.Position[0], dy = w[1] - cam.Position[1], dz = w[2] - cam.Position[2];
    // Straight-line distance from the camera's position, not the depth along its viewing
    // direction.
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!std::isfinite(d)) return std::nullopt;
    return d;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace korvant
