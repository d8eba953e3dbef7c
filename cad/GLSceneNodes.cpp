/*
 * Places scene nodes by a position, a scale and the two vectors Direction and Up, from which the
 * third axis follows as Up x Direction. The rotation methods turn the stored vectors in place, and
 * LocalMatrix and SetLocalMatrix convert between these fields and a matrix in GL's column order.
 * LocalMatrix does not normalise, so the vectors have to be kept at unit length and perpendicular.
 */
#include "cad/GLSceneNodes.h"

#include <cmath>
#include <numbers>

namespace korvant {

namespace {
TAffineVector Cross3(const TVectorf& a, const TVectorf& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Rodrigues' rotation of a direction about a unit axis.
TVectorf RotateVector(const TVectorf& v, const TAffineVector& aAxis, float aDegrees) {
  const float len = std::sqrt(aAxis[0] * aAxis[0] + aAxis[1] * aAxis[1] + aAxis[2] * aAxis[2]);
  // An axis without length leaves the vector as it was.
  if (len == 0.0f) return v;
  const TAffineVector k{aAxis[0] / len, aAxis[1] / len, aAxis[2] / len};
  const float a = aDegrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float dot = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
  const TAffineVector kxv{k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  TVectorf r{};
  // Turning (0, 0, 1) by 90 degrees about +Y leaves only the cross product term, (1, 0, 0).
  for (int i = 0; i < 3; ++i) r[i] = v[i] * c + kxv[i] * s + k[i] * dot * (1.0f - c);
  r[3] = v[3];
  return r;
}

TAffineVector Affine(const TVectorf& v) { return {v[0], v[1], v[2]}; }
}  // namespace

TGLMatrixf TGLBaseSceneObject::LocalMatrix() const {
  // The default orientation, Up +Y and Direction +Z, gives +X here and so an unrotated matrix.
  const TAffineVector right = Cross3(Up, Direction);
  return {right[0] * Scale[0], right[1] * Scale[0], right[2] * Scale[0], 0.0f,
          Up[0] * Scale[1],    Up[1] * Scale[1],    Up[2] * Scale[1],    0.0f,
          Direction[0] * Scale[2], Direction[1] * Scale[2], Direction[2] * Scale[2], 0.0f,
          Position[0],         Position[1],         Position[2],         1.0f};
}

void TGLBaseSceneObject::SetLocalMatrix(const TGLMatrixf& m) {
  const auto length = [](float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); };
  // Lengths are never negative and the first column's direction is not stored, so a mirrored or
  // sheared matrix does not come back unchanged from LocalMatrix.
  Scale = {length(m[0], m[1], m[2]), length(m[4], m[5], m[6]), length(m[8], m[9], m[10])};
  const auto unit = [](float x, float y, float z, float s) {
    // A column of zero length stays zero instead of being divided by its scale.
    return s == 0.0f ? TVectorf{x, y, z, 0.0f} : TVectorf{x / s, y / s, z / s, 0.0f};
  };
  Up = unit(m[4], m[5], m[6], Scale[1]);
  Direction = unit(m[8], m[9], m[10], Scale[2]);
  Position = {m[12], m[13], m[14], 1.0f};
}

void TGLBaseSceneObject::Turn(float aDegrees) { Direction = RotateVector(Direction, Affine(Up), aDegrees); }

void TGLBaseSceneObject::Pitch(float aDegrees) {
  // Taken once before either vector moves, so that both turn about the same axis and stay
  // perpendicular.
  const TAffineVector right = Cross3(Up, Direction);
  Direction = RotateVector(Direction, right, aDegrees);
  Up = RotateVector(Up, right, aDegrees);
}

void TGLBaseSceneObject::Roll(float aDegrees) { Up = RotateVector(Up, Affine(Direction), aDegrees); }

void TGLBaseSceneObject::RotateAbsolute(const TAffineVector& aAxis, float aDegrees) {
  Direction = RotateVector(Direction, aAxis, aDegrees);
  Up = RotateVector(Up, aAxis, aDegrees);
}

void TGLBaseSceneObject::ResetRotations() {
  Direction = {0.0f, 0.0f, 1.0f, 0.0f};
  Up = {0.0f, 1.0f, 0.0f, 0.0f};
}

void TGLBaseSceneObject::DeleteChildrenIf(const std::function<bool(const TGLBaseSceneObject&)>& aPick) {
  // Goes backwards, so erasing a child does not shift those still to be checked.
  for (std::size_t i = FChildren.size(); i-- > 0;)
    if (aPick(*FChildren[i])) FChildren.erase(FChildren.begin() + static_cast<std::ptrdiff_t>(i));
}

// Copies the placement only; the children of both nodes stay where they are.
void TGLBaseSceneObject::Assign(const TGLBaseSceneObject& aSource) {
  Position = aSource.Position;
  Direction = aSource.Direction;
  Up = aSource.Up;
  Scale = aSource.Scale;
}

// Fields are copied one by one, so a new light property has to be added here as well.
void TGLLightSource::AssignLight(const TGLLightSource& s) {
  Assign(s);
  Ambient = s.Ambient;
  Diffuse = s.Diffuse;
  Specular = s.Specular;
  ConstAttenuation = s.ConstAttenuation;
  LinearAttenuation = s.LinearAttenuation;
  QuadraticAttenuation = s.QuadraticAttenuation;
  LightStyle = s.LightStyle;
  Shining = s.Shining;
  Visible = s.Visible;
  SpotCutOff = s.SpotCutOff;
  SpotDirection = s.SpotDirection;
  SpotExponent = s.SpotExponent;
}

void TGLCamera::AssignCamera(const TGLCamera& s) {
  Assign(s);
  FocalLength = s.FocalLength;
  DepthOfView = s.DepthOfView;
  NearPlaneBias = s.NearPlaneBias;
  TargetObject = s.TargetObject;
  CameraStyle = s.CameraStyle;
  SceneScale = s.SceneScale;
  // Belongs with CameraStyle: a custom camera without this callback would get the orthogonal
  // projection.
  OnCustomPerspective = s.OnCustomPerspective;
}

}  // namespace korvant
