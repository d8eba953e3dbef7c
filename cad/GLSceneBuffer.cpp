#include "cad/GLSceneBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvant {

namespace {

using TDblMatrix = std::array<double, 16>;  // GL order: element (row r, column c) at 4c + r

TDblMatrix Multiply(const TGLMatrixf& a, const TGLMatrixf& b) {
  TDblMatrix m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += double(a[4 * k + r]) * double(b[4 * c + k]);
      m[4 * c + r] = s;
    }
  return m;
}

std::array<double, 4> Apply(const TDblMatrix& m, const std::array<double, 4>& v) {
  std::array<double, 4> out{};
  for (int r = 0; r < 4; ++r) out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
  return out;
}

// Gauss-Jordan with partial pivoting; throws for a singular matrix (no frame drawn yet).
TDblMatrix Invert(const TDblMatrix& in) {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = in[4 * c + r];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    if (std::abs(a[pivot][col]) < 1e-300) throw std::domain_error("the scene has no projection yet");
    std::swap(a[pivot], a[col]);
    const double p = a[col][col];
    for (double& v : a[col]) v /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  TDblMatrix out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[4 * c + r] = a[r][c + 4];
  return out;
}

TAffineDblVector Normalized(TAffineDblVector v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0) return v;
  return {v[0] / len, v[1] / len, v[2] / len};
}

TAffineDblVector Cross(const TAffineDblVector& a, const TAffineDblVector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const TAffineDblVector& a, const TAffineDblVector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void TGLSceneBuffer::SetViewport(int aWidth, int aHeight) {
  FWidth = std::max(1, aWidth);
  FHeight = std::max(1, aHeight);
  NotifyChange();
}

void TGLSceneBuffer::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedWhileUpdating) {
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
  if (cam.CameraStyle == TGLCameraStyle::csCustom && cam.OnCustomPerspective) return cam.OnCustomPerspective(FWidth, FHeight);
  const double longer = std::max(FWidth, FHeight);
  const double span = 100.0 * cam.NearPlaneBias / (double(cam.FocalLength) * cam.SceneScale);
  const double halfW = 0.5 * span * FWidth / longer;
  const double halfH = 0.5 * span * FHeight / longer;
  const double n = cam.NearPlaneBias;
  const double f = cam.DepthOfView;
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
  const TAffineDblVector s = Normalized(Cross(f, {cam.Up[0], cam.Up[1], cam.Up[2]}));
  const TAffineDblVector u = Cross(s, f);
  // gluLookAt's matrix in GL order.
  return {float(s[0]), float(u[0]), float(-f[0]), 0.0f,
          float(s[1]), float(u[1]), float(-f[1]), 0.0f,
          float(s[2]), float(u[2]), float(-f[2]), 0.0f,
          float(-Dot(s, eye)), float(-Dot(u, eye)), float(Dot(f, eye)), 1.0f};
}

void TGLSceneBuffer::Render(TRenderContextInfo& rci, const std::function<void(TRenderContextInfo&)>& aDraw) {
  IGLFacade& gl = *rci.GL;
  FProjectionMatrix = BaseProjectionMatrix();
  FViewMatrix = BaseViewMatrix();
  gl.Viewport(0, 0, FWidth, FHeight);
  const TColor bg = ColorToRGB(BackgroundColor);
  gl.ClearColor(float(ColorRed(bg)) / 255.0f, float(ColorGreen(bg)) / 255.0f, float(ColorBlue(bg)) / 255.0f, 1.0f);
  gl.Clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT | gl::STENCIL_BUFFER_BIT);
  gl.MatrixMode(gl::PROJECTION);
  gl.LoadMatrixf(FProjectionMatrix.data());
  gl.MatrixMode(gl::MODELVIEW);
  gl.LoadMatrixf(FViewMatrix.data());
  rci.GLStates.ResetAll();
  rci.GLStates.Enable(gl::DEPTH_TEST);
  if (aDraw) aDraw(rci);
}

TAffineDblVector TGLSceneBuffer::WorldToScreen(const TAffineDblVector& w) const {
  const auto clip = Apply(Multiply(FProjectionMatrix, FViewMatrix), {w[0], w[1], w[2], 1.0});
  if (clip[3] == 0) throw std::domain_error("the point lies in the camera's plane");
  return {(clip[0] / clip[3] + 1) * 0.5 * FWidth, (clip[1] / clip[3] + 1) * 0.5 * FHeight, (clip[2] / clip[3] + 1) * 0.5};
}

TAffineDblVector TGLSceneBuffer::ScreenToWorld(const TAffineDblVector& s) const {
  const auto inv = Invert(Multiply(FProjectionMatrix, FViewMatrix));
  const auto w = Apply(inv, {2 * s[0] / FWidth - 1, 2 * s[1] / FHeight - 1, 2 * s[2] - 1, 1.0});
  if (w[3] == 0) throw std::domain_error("the screen point has no world point");
  return {w[0] / w[3], w[1] / w[3], w[2] / w[3]};
}

std::optional<TAffineDblVector> TGLSceneBuffer::ScreenVectorIntersectWithPlane(
    double x, double y, const TAffineDblVector& aPlanePoint, const TAffineDblVector& aPlaneNormal) const {
  const auto nearPoint = ScreenToWorld({x, y, 0});
  const auto farPoint = ScreenToWorld({x, y, 1});
  const TAffineDblVector dir{farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1], farPoint[2] - nearPoint[2]};
  const double denom = Dot(dir, aPlaneNormal);
  if (std::abs(denom) < 1e-12) return std::nullopt;
  const TAffineDblVector toPlane{aPlanePoint[0] - nearPoint[0], aPlanePoint[1] - nearPoint[1],
                                 aPlanePoint[2] - nearPoint[2]};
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
  if (cam.CameraStyle == TGLCameraStyle::csPerspective) return perPixel * aDistance / cam.NearPlaneBias;
  return perPixel;
}

}  // namespace korvant
