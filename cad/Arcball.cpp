/*
 * Turns mouse drags into a rotation matrix, draws the drag's arc and keeps the state in a property
 * bag. MouseMove records the pointer as a ball position, BeginDrag fixes it as the start, and
 * Update rebuilds FqNow and FmNow from start and current position. EndDrag folds the result into
 * FmDown, on which the next drag builds. Set both radii before dragging or loading, because a
 * changed radius resets the rotation.
 */
#include "cad/Arcball.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "cad/RenderContext.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

namespace {

constexpr TArcQuat QuatIdentity{0.0f, 0.0f, 0.0f, 1.0f};

constexpr TArcMatrix MatrixIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// The point of the sphere under a ball position; outside the ball, the nearest rim point.
TArcQuat MouseOnSphere(const TArcQuat& v) {
  const float m = v.x * v.x + v.y * v.y;
  if (m > 1.0f) {
    const float scale = 1.0f / std::sqrt(m);
    return {v.x * scale, v.y * scale, 0.0f, 0.0f};
  }
  return {v.x, v.y, std::sqrt(1.0f - m), 0.0f};
}

// The rotation carrying sphere point a onto b (twice the angle between them).
TArcQuat QuatFromBallPoints(const TArcQuat& a, const TArcQuat& b) {
  // Cross product in x, y, z and dot product in w: unit vectors at angle t give sin t and cos t,
  // which as a quaternion is a turn by 2t. Points 90 degrees apart give w = 0, a half turn.
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y + a.z * b.z};
}

TArcQuat QuatMul(const TArcQuat& L, const TArcQuat& R) {
  TArcQuat q;
  q.w = L.w * R.w - L.x * R.x - L.y * R.y - L.z * R.z;
  q.x = L.w * R.x + R.w * L.x + L.y * R.z - R.y * L.z;
  q.y = L.w * R.y + R.w * L.y + L.z * R.x - R.z * L.x;
  q.z = L.w * R.z + R.w * L.z + L.x * R.y - R.x * L.y;
  return q;
}

TArcQuat QuatConj(const TArcQuat& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Finds two points whose arc stands for q, the reverse of QuatFromBallPoints. arcFrom lies on the
// rim at right angles to q's axis; when q has no x or y part, (0, 1, 0) serves.
void QuatToBallPoints(const TArcQuat& q, TArcQuat& arcFrom, TArcQuat& arcTo) {
  const float s = std::sqrt(q.x * q.x + q.y * q.y);
  if (s == 0.0f)
    arcFrom = {0.0f, 1.0f, 0.0f, 0.0f};
  else
    arcFrom = {-q.y / s, q.x / s, 0.0f, 0.0f};
  arcTo = {q.w * arcFrom.x - q.z * arcFrom.y, q.w * arcFrom.y + q.z * arcFrom.x, q.x * arcFrom.y - q.y * arcFrom.x,
           0.0f};
  // q and -q are the same rotation, so flipping the start for a negative w picks the shorter arc.
  if (q.w < 0.0f) arcFrom = {-arcFrom.x, -arcFrom.y, 0.0f, 0.0f};
}

// Scaling by 2/n gives a pure rotation for a nonzero q of other than unit length, and a zero q
// gives the identity. For q = (0, 0, 1, 1), n = 2 and f = 1, so row 0 is (0, 1, 0): x turns onto
// y.
TArcMatrix QuatToMatrix(const TArcQuat& q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  const float f = n > 0.0f ? 2.0f / n : 0.0f;
  const float xx = f * q.x * q.x, yy = f * q.y * q.y, zz = f * q.z * q.z;
  const float xy = f * q.x * q.y, xz = f * q.x * q.z, yz = f * q.y * q.z;
  const float wx = f * q.w * q.x, wy = f * q.w * q.y, wz = f * q.w * q.z;
  return {{{1.0f - (yy + zz), xy + wz, xz - wy, 0.0f},
           {xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f},
           {xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f},
           {0.0f, 0.0f, 0.0f, 1.0f}}};
}

TArcMatrix MatrixMul(const TArcMatrix& a, const TArcMatrix& b) {
  TArcMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
      r[i][j] = sum;
    }
  return r;
}

Point3D ToPoint(const TArcQuat& v) { return {v.x, v.y, v.z}; }

// The normalised sum, or the zero vector when the two nearly cancel.
Point3D Bisect(const Point3D& a, const Point3D& b) {
  const Point3D v{a.x + b.x, a.y + b.y, a.z + b.z};
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length < 1.0e-5f) return {};
  return {v.x / length, v.y / length, v.z / length};
}

// The four components of each stored vector, in the order of their IDs.
constexpr int VectorCount = 6;
constexpr int MatrixFirstID = ArcballFirstPropertyID + 4 * VectorCount;

}  // namespace

// Leaves the radii, FDragging and FqDrag as they are.
void TArcball::Init(float /*radius*/) {
  FCenter = {};
  FvDown = FvNow = FqDown = FqNow = QuatIdentity;
  FmNow = FmDown = MatrixIdentity;
}

void TArcball::SetXRadius(float aValue) {
  if (aValue == FXRadius) return;
  FXRadius = aValue;
  Init(1.0f);
}

void TArcball::SetYRadius(float aValue) {
  if (aValue == FYRadius) return;
  FYRadius = aValue;
  Init(1.0f);
}

void TArcball::MouseMove(int x, int y) {
  // Without a viewport there is no ball; dividing by 0 would carry NaN into the rotation.
  if (FXRadius == 0.0f || FYRadius == 0.0f) return;
  FvNow.x = (static_cast<float>(x) - FXRadius) / FXRadius;
  FvNow.y = -(static_cast<float>(y) - FYRadius) / FYRadius;
  FvNow.z = 0.0f;
  if (FDragging) Update();
}

// The start is the last recorded position, so MouseMove must have been given the press point
// first.
void TArcball::BeginDrag() {
  FDragging = true;
  FvDown = FvNow;
}

// FqDown stays as it is: FmDown now holds the finished turn, and carrying it in the quaternion too
// would apply it twice.
void TArcball::EndDrag() {
  FvDown = FvNow;
  FmDown = FmNow;
  FDragging = false;
}

void TArcball::Update() {
  FvFrom = MouseOnSphere(FvDown);
  FvTo = MouseOnSphere(FvNow);
  if (FDragging) {
    // Measured from the drag's start rather than the previous move, so rounding does not build up
    // from move to move.
    FqDrag = QuatFromBallPoints(FvFrom, FvTo);
    FqNow = QuatMul(FqDrag, FqDown);
  }
  QuatToBallPoints(FqDown, FvrFrom, FvrTo);
  FmNow = MatrixMul(FmDown, QuatToMatrix(QuatConj(FqNow)));
}

// Multiplies p as a row vector; the locals are needed because each result uses all the old
// coordinates. In the default rounding mode 0.7 becomes 1 and 2.5 becomes 2.
void TArcball::PointRotateArcball(Point3D& p) const {
  const auto& m = FmNow;
  const float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0];
  const float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1];
  const float z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2];
  p = {std::nearbyint(x), std::nearbyint(y), std::nearbyint(z)};
}

std::optional<TArcballDrawing> TArcball::RenderGeometry() const {
  if (!FDragging) return std::nullopt;
  TArcballDrawing d;
  constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
  for (int i = 0; i < 64; ++i) {
    const float a = twoPi * static_cast<float>(i) / 64.0f;
    d.Circle[i] = {std::cos(a), std::sin(a), 0.0f};
  }
  d.From = ToPoint(FvFrom);
  d.To = ToPoint(FvTo);
  // Points at equal steps along the great arc: the first step by four bisections, the rest by the
  // recurrence p(i) = 2 cos(step) p(i-1) - p(i-2).
  auto& p = d.Arc;
  p[0] = d.From;
  p[1] = d.To;
  // Each bisection halves the angle from p[0], so four leave a sixteenth: an 80 degree arc gives
  // 40, 20, 10 and then 5 degrees.
  for (int i = 0; i < 4; ++i) p[1] = Bisect(p[0], p[1]);
  const float dot2 = 2.0f * (p[0].x * p[1].x + p[0].y * p[1].y + p[0].z * p[1].z);
  for (int i = 2; i < 16; ++i)
    p[i] = {dot2 * p[i - 1].x - p[i - 2].x, dot2 * p[i - 1].y - p[i - 2].y, dot2 * p[i - 1].z - p[i - 2].z};
  // Set directly, so the strip ends exactly on To whatever rounding the recurrence gathered.
  p[16] = d.To;
  return d;
}

// FqNow and FmNow are not stored, since loading recomputes them; the radii and the drag flag are
// not stored either. If a write throws, the properties written before it keep their new values.
void TArcball::SaveToUniObject(TUniversalObject* aobject) const {
  if (aobject == nullptr) return;
  const auto write = [aobject](int id, float value) {
    if (aobject->SetShortPropertySingle(id, value) == nullptr)
      throw std::invalid_argument("The arcball's property " + std::to_string(id) + " holds a value of another kind.");
  };
  const TArcQuat* vectors[VectorCount] = {&FvDown, &FvNow, &FqDrag, &FqDown, &FvrFrom, &FvrTo};
  int id = ArcballFirstPropertyID;
  for (const TArcQuat* v : vectors) {
    write(id++, v->x);
    write(id++, v->y);
    write(id++, v->z);
    write(id++, v->w);
  }
  // Row 2, column 1 goes to ID 1024 + 4 + 2 = 1030.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) write(MatrixFirstID + 4 * c + r, FmDown[r][c]);
}

void TArcball::LoadFromUniobject(const TUniversalObject* aobject) {
  if (aobject != nullptr) {
    // A missing ID (or one of another kind) reads as 0.
    const auto read = [aobject](int id) {
      float value = 0.0f;
      aobject->GetShortPropertySingle(id, value);
      return value;
    };
    TArcQuat* vectors[VectorCount] = {&FvDown, &FvNow, &FqDrag, &FqDown, &FvrFrom, &FvrTo};
    int id = ArcballFirstPropertyID;
    for (TArcQuat* v : vectors) {
      v->x = read(id++);
      v->y = read(id++);
      v->z = read(id++);
      v->w = read(id++);
    }
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) FmDown[r][c] = read(MatrixFirstID + 4 * c + r);
  }
  // Update works out FqDrag and FqNow only while dragging, so the flag is raised for this one
  // call. A drag under way is ended by loading.
  FDragging = true;
  Update();
  FDragging = false;
}

}  // namespace korvant

namespace korvant {

void TArcball::Render(TRenderContextInfo& rci) const {
  const auto drawing = RenderGeometry();
  if (!drawing) return;
  IGLFacade& gl = *rci.GL;
  BeginScreenOverlay(rci);
  const auto emit = [&gl](GLenum aMode, const Point3D* aPoints, std::size_t aCount) {
    gl.Begin(aMode);
    for (std::size_t i = 0; i < aCount; ++i) gl.Vertex3f(aPoints[i].x, aPoints[i].y, aPoints[i].z);
    gl.End();
  };
  emit(gl::LINE_LOOP, drawing->Circle.data(), drawing->Circle.size());
  const Point3D ends[2] = {drawing->From, drawing->To};
  emit(gl::POINTS, ends, 2);
  emit(gl::LINE_STRIP, drawing->Arc.data(), drawing->Arc.size());
  EndScreenOverlay(rci);
}

}  // namespace korvant
