/*
 * Draws, measures and picks spheres, straight arrows and arrows bent along an arc. Sphere and
 * straight arrow are put together from quadrics around the local origin, and the OCS_WCS matrix
 * places them. The curved arrow keeps a cached row of centre points, FNodes, which NotifyChange
 * rebuilds from the angles, radius and segment count; BuildList then joins rings around these
 * points into a tube and adds the caps and the head. The hit tests rebuild the same parts from
 * cylinders, discs and a torus, so a change to a drawn shape has to be repeated there.
 */
#include "cad/entities/solids/CADArrows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/GLQuadRun.h"
#include "cad/GLQuadrics.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/solids/SolidsSupport.h"

namespace korvant {

namespace {

constexpr double ArrowPi = std::numbers::pi;

TAffineVector ArrowSub(const TAffineVector& a, const TAffineVector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
TAffineVector ArrowCross(const TAffineVector& a, const TAffineVector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Returns the squared length, with no root taken. Limits compared with it are squares too: 1e-7
// stands for a length of about 0.0003.
float ArrowNorm(const TAffineVector& a) { return a[0] * a[0] + a[1] * a[1] + a[2] * a[2]; }
TAffineVector ArrowUnit(const TAffineVector& a) {
  const float len = std::sqrt(ArrowNorm(a));
  // A zero vector is handed back as zero instead of being divided by its length, which would fill
  // the vertices and normals built from it with NaN.
  if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {a[0] / len, a[1] / len, a[2] / len};
}
TAffineVector ArrowScale(const TAffineVector& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// The tangent of the arc at an angle in degrees: (cos(a + 90°), sin(a + 90°), 0).
TAffineVector ArcTangent(double aDegrees) {
  // At 0 degrees this gives (0, 1, 0): the tangent points towards growing angles, which is also
  // the way the arrow head points at the end of the arc.
  const TPoint3D t = ZeroPoint3D.NewPointPolar(1.0, aDegrees + 90.0);
  return {static_cast<float>(t.x), static_cast<float>(t.y), 0.0f};
}

// What one compile of a curved arrow allocates: two ring buffers and the angle tables.
struct TArrowRings {
  // Tables and rings have one entry more than there are segments, and the last repeats the first
  // angle. With 4 segments the angles are 0, 90, 180, 270 and 360 degrees, so bands and fans close
  // without a wrap-around index. aSegments must be at least 1, since the step divides by it.
  explicit TArrowRings(int aSegments)
      : Segments(aSegments),
        Cos(static_cast<std::size_t>(aSegments) + 1),
        Sin(static_cast<std::size_t>(aSegments) + 1),
        Ring{std::vector<TAffineVector>(static_cast<std::size_t>(aSegments) + 1),
             std::vector<TAffineVector>(static_cast<std::size_t>(aSegments) + 1)} {
    for (int k = 0; k <= aSegments; ++k) {
      const float phi = static_cast<float>(k) * (360.0f / static_cast<float>(aSegments)) * static_cast<float>(ArrowPi) /
                        180.0f;
      Cos[static_cast<std::size_t>(k)] = std::cos(phi);
      Sin[static_cast<std::size_t>(k)] = std::sin(phi);
    }
  }

  // Ring b around c, across direction d, radius parameter r (times the tube factor f).
  void Make(int b, const TAffineVector& c, const TAffineVector& d, float r, float f) {
    // vx and vy span the plane across d, with d = vx x vy, so the ring runs counterclockwise seen
    // against d. For d = (0, 1, 0) vx is (-1, 0, 0) and vy is (0, 0, 1).
    TAffineVector vx = ArrowCross({0.0f, 0.0f, 1.0f}, d);
    TAffineVector vy;
    // A short cross product means that d is nearly parallel to the z axis or is itself close to
    // zero. The first case uses the x axis as helper; the second, which Direction can produce,
    // falls back to a fixed ring in the xz plane.
    if (ArrowNorm(vx) < 1e-7f) {
      if (ArrowNorm(d) < 1e-7f) {
        vx = {1.0f, 0.0f, 0.0f};
        vy = {0.0f, 0.0f, 1.0f};
      } else {
        vx = ArrowUnit(ArrowCross({1.0f, 0.0f, 0.0f}, d));
        vy = ArrowCross(d, vx);
      }
    } else {
      vx = ArrowUnit(vx);
      vy = ArrowCross(d, vx);
    }
    vy = ArrowUnit(vy);
    // The factor goes in after both axes have been brought to unit length. Scaling earlier would
    // be undone by ArrowUnit.
    vx = ArrowScale(vx, f);
    vy = ArrowScale(vy, f);
    std::vector<TAffineVector>& ring = Ring[static_cast<std::size_t>(b)];
    for (std::size_t k = 0; k < ring.size(); ++k)
      for (std::size_t j = 0; j < 3; ++j) ring[k][j] = c[j] + r * (Cos[k] * vx[j] + Sin[k] * vy[j]);
  }

  int Segments;
  std::vector<float> Cos;
  std::vector<float> Sin;
  std::array<std::vector<TAffineVector>, 2> Ring;
};

void ArrowVertex(IGLFacade& gl, const TAffineVector& v) { gl.Vertex3f(v[0], v[1], v[2]); }

// One normal serves the whole fan, so it is lit as a flat surface, even where the centre is a
// cone's tip. Reversing the ring changes the winding and with it the side the triangles face, but
// not the normal.
void ArrowFan(IGLFacade& gl, const std::vector<TAffineVector>& ring, const TAffineVector& centre,
              const TAffineVector& normal, bool reversed) {
  gl.Begin(gl::TRIANGLE_FAN);
  gl.Normal3f(normal[0], normal[1], normal[2]);
  ArrowVertex(gl, centre);
  if (reversed)
    for (auto it = ring.rbegin(); it != ring.rend(); ++it) ArrowVertex(gl, *it);
  else
    for (const TAffineVector& p : ring) ArrowVertex(gl, p);
  gl.End();
}

// The band between rings A and B, quad k from B[k], B[k + 1] to A[k], A[k + 1], each with its own
// flat normal; t is the band's texture row, dt its height.
void ArrowBand(TGLQuadRun& run, const std::vector<TAffineVector>& A, const std::vector<TAffineVector>& B,
               int segments, double t, double dt) {
  // The texture runs once around the tube: with 4 segments quad 0 covers s from 0 to 0.25 and quad
  // 3 ends at 1.
  const double ds = 1.0 / segments;
  const auto corner = [](double s, double tt, const TAffineVector& p) {
    return TGLQuadCorner<GLfloat>{static_cast<float>(s), static_cast<float>(tt), p[0], p[1], p[2]};
  };
  for (std::size_t k = 0; k < static_cast<std::size_t>(segments); ++k) {
    const TAffineVector& a = B[k];
    const TAffineVector& b = B[k + 1];
    const TAffineVector& c = A[k];
    const TAffineVector& d = A[k + 1];
    const double s = static_cast<double>(k) * ds;
    // Swapping rings A and B reverses the vector c - a and so turns this normal round, which is
    // how BuildList gets the two sides of the tube. A quad with coinciding points gets a zero
    // normal from ArrowUnit.
    const TAffineVector n = ArrowUnit(ArrowCross(ArrowSub(b, a), ArrowSub(c, a)));
    run.Normal(n[0], n[1], n[2]);
    run.Quad(corner(s, t, a), corner(s + ds, t, b), corner(s, t + dt, c), corner(s + ds, t + dt, d));
  }
}

}  // namespace

// ---- TSphere_ ----

TSphere_::TSphere_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extrusion_, const TPoint3D& p, int segments,
                   double radius, std::int16_t ColIndex, std::int32_t LayerID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extrusion_, 0.0, 0.0, p, ColIndex, LayerID, 0, ParentEntityList_, EntityKind_,
                     Entityhandle),
      FSegments(segments),
      FRadius(radius) {}

// Stores the count without a range check. Both notifications are skipped when the value does not
// change.
void TSphere_::SetSegments(int aValue) {
  if (aValue == FSegments) return;
  FSegments = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TSphere_::SetRadius(double aValue) {
  // Relative tolerance with a floor of 1e-12. Between radii near 1000 the limit is about 1e-9, so
  // a change of 1e-10 is ignored; below a radius of 1 the floor applies and keeps the limit from
  // shrinking towards 0.
  const double tolerance = std::max(std::min(std::fabs(aValue), std::fabs(FRadius)) * 1e-12, 1e-12);
  if (std::fabs(aValue - FRadius) <= tolerance) return;
  FRadius = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// The sphere is drawn around the local origin, so its position comes from the matrix alone.
// FSegments is used for both slices and stacks, which means that the number of facets grows with
// its square.
void TSphere_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  TGLUQuadric q;
  SetupQuadricParams(q, !PrivateBrush().empty());
  DrawSphere(gl, q, FRadius, FSegments, FSegments);
  gl.PopMatrix();
}

void TSphere_::RebuildExtents() {
  ResetExtents();
  const TPoint3D c = TransformPointAffine(ZeroPoint3D, OCS_WCS());
  // A rotation does not change a sphere, so it is enough to transform the centre and add the
  // radius along the world axes. A centre at (10, 0, 0) with radius 2 gives the box from (8, -2,
  // -2) to (12, 2, 2).
  const TPoint3D r{FRadius, FRadius, FRadius};
  WidenExtents(c + r);
  WidenExtents(c - r);
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// The radius and segment count are written directly, without going through the setters and their
// notifications. They are taken only if the source is a sphere.
void TSphere_::Assign(const TGLQJXSceneObject& aSource) {
  TPoint_::Assign(aSource);
  if (const auto* source = dynamic_cast<const TSphere_*>(&aSource)) {
    FSegments = source->FSegments;
    FRadius = source->FRadius;
  }
}

// The centre, offered as a node, is the single snap point. The entry test is that of TPoint_, so
// the sphere is not caught by way of its surface here.
void TSphere_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!solids::EnterSnap(*this, P_, FCI, Fangresult,
                         [&](const TPoint& R1, const TPoint& R2) { return TPoint_::IsTouchRect3D(FCI, R1, R2); }))
    return;
  solids::TSolidSnap snap(*this, P_, FCI, Fangresult);
  if (snap.ModeOn(OsModeNode)) snap.Offer(ZeroPoint3D, OsModeNode);
}

// ---- TArrow_ ----

TArrow_::TArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, int ASegments, double ALengthSchaft,
                 double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze, const TPoint3D& P1_,
                 std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, 1.0, 0.0, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
                     Entityhandle),
      FLengthSchaft(ALengthSchaft),
      FLengthSpitze(ALengthSpitze),
      FRadiusSchaft(ARadiusSchaft),
      FRadiusSpitze(ARadiusSpitze),
      FSegments(ASegments),
      FStacks(ASegments),
      FLoops(ASegments) {}

// Local z is the arrow's axis: the shaft runs from 0 to FLengthSchaft and the head from there to
// FLengthSchaft + FLengthSpitze. The four parts are the cone, the ring under it, the shaft and the
// disc at its start.
void TArrow_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  TGLUQuadric q;
  SetupQuadricParams(q, !PrivateBrush().empty());
  gl.PushMatrix();
  gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(FLengthSchaft));
  DrawCylinder(gl, q, FRadiusSpitze, 0.0, FLengthSpitze, FSegments, FStacks);
  // The ring between shaft and head radius closes the underside of the cone. It looks back along
  // the axis, hence the inverted orientation.
  SetInvertedQuadricOrientation(q);
  DrawDisk(gl, q, FRadiusSchaft, FRadiusSpitze, FSegments, FLoops);
  gl.PopMatrix();
  gl.PushMatrix();
  // The quadric keeps its orientation between calls, and the ring left it inverted. Without this
  // the shaft would be shaded as if seen from inside.
  SetNormalQuadricOrientation(q);
  DrawCylinder(gl, q, FRadiusSchaft, FRadiusSchaft, FLengthSchaft, FSegments, FStacks);
  SetInvertedQuadricOrientation(q);
  DrawDisk(gl, q, 0.0, FRadiusSchaft, FSegments, FLoops);
  gl.PopMatrix();
  gl.PopMatrix();
}

void TArrow_::RebuildExtents() {
  ResetExtents();
  const Matrix& m = OCS_WCS();
  const double r = FRadiusSpitze;
  // With a shaft of 3 and a head of 1 the local box reaches from z = 0 to z = 4. Its eight corners
  // are transformed one by one, because two opposite corners would not bound the box once the
  // matrix tilts it.
  const double top = FLengthSchaft + FLengthSpitze;
  for (const double x : {-r, r})
    for (const double y : {-r, r})
      for (const double z : {0.0, top}) WidenExtents(TransformPointAffine({x, y, z}, m));
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// Besides the sizes, FStacks and FLoops are copied: the constructor sets them equal to the segment
// count, but they are separate fields and may differ in the source.
void TArrow_::Assign(const TGLQJXSceneObject& aSource) {
  if (const auto* source = dynamic_cast<const TArrow_*>(&aSource)) {
    FLengthSchaft = source->FLengthSchaft;
    FLengthSpitze = source->FLengthSpitze;
    FRadiusSchaft = source->FRadiusSchaft;
    FRadiusSpitze = source->FRadiusSpitze;
    FSegments = source->FSegments;
    FStacks = source->FStacks;
    FLoops = source->FLoops;
  }
  TPoint_::Assign(aSource);
}

bool TArrow_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix M = CombinedMatrix(FangContext);
  // The left factor acts first: the head is pushed along the arrow's own axis by the shaft length,
  // and M then places it in the view. In the other order the shift would follow the axes of the
  // view.
  const Matrix H = TMatrixUtils::TranslateMatrix({0.0, 0.0, FLengthSchaft}).MatrixMultiply(M);
  const coord_convert& f = FangContext.map_fn;
  // The same four parts as in BuildList, shaft and start disc with M, cone and ring with H. One
  // hit is enough, and the remaining parts are then not tested.
  return TCADEntityUtils::IsTouchRect_Cylinder(FRadiusSchaft, FRadiusSchaft, FLengthSchaft, FSegments, FStacks, RectP1,
                                               RectP2, f, M) ||
         TCADEntityUtils::IsTouchRect_Disk(0.0, FRadiusSchaft, 0.0, 360.0, FSegments, FLoops, RectP1, RectP2, f, M) ||
         TCADEntityUtils::IsTouchRect_Cylinder(FRadiusSpitze, 0.0, FLengthSpitze, FSegments, FStacks, RectP1, RectP2,
                                               f, H) ||
         TCADEntityUtils::IsTouchRect_Disk(FRadiusSchaft, FRadiusSpitze, 0.0, 360.0, FSegments, FLoops, RectP1, RectP2,
                                           f, H);
}

bool TArrow_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix M = CombinedMatrix(FangContext);
  const Matrix H = TMatrixUtils::TranslateMatrix({0.0, 0.0, FLengthSchaft}).MatrixMultiply(M);
  const coord_convert& f = FangContext.map_fn;
  // Here the parts are joined by "and": the arrow counts as enclosed when shaft, start disc, cone
  // and ring are each inside the rectangle.
  return TCADEntityUtils::IsInsideRect_Cylinder(FRadiusSchaft, FRadiusSchaft, FLengthSchaft, FSegments, FStacks,
                                                RectP1, RectP2, f, M) &&
         TCADEntityUtils::IsInsideRect_Disk(0.0, FRadiusSchaft, 0.0, 360.0, FSegments, FLoops, RectP1, RectP2, f, M) &&
         TCADEntityUtils::IsInsideRect_Cylinder(FRadiusSpitze, 0.0, FLengthSpitze, FSegments, FStacks, RectP1, RectP2,
                                                f, H) &&
         TCADEntityUtils::IsInsideRect_Disk(FRadiusSchaft, FRadiusSpitze, 0.0, 360.0, FSegments, FLoops, RectP1,
                                            RectP2, f, H);
}

bool TArrow_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  return TCAD_Entity::Is_Point_Inside_Object3D(aPoint, FangContext);
}

// Runs the common entry step with the arrow's touch test but offers no snap points of its own, so
// the result of EnterSnap is not needed.
void TArrow_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  solids::EnterSnap(*this, P_, FCI, Fangresult,
                    [&](const TPoint& R1, const TPoint& R2) { return IsTouchRect3D(FCI, R1, R2); });
}

// Fp1 is stored in object coordinates and the displacement is given in world coordinates. Where
// the extrusion is (0, 0, 1) within 1e-10 the two agree and the base class can move the point;
// otherwise it goes to the world, is shifted there and comes back.
void TArrow_::Move_(const TPoint3D& Relativ_dPoint) {
  if (SamePoint3D(FExtrusion, UnitZ3D, 1e-10)) {
    TPoint_::Move_(Relativ_dPoint);
    return;
  }
  SetP1((Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion));
  NotifyChange(this);
}

// ---- TRoundArrow_ ----

TRoundArrow_::TRoundArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, int ASegments,
                           double AStartAngle, double AEndAngle, double ARadius, double ARadiusSchaft,
                           double ARadiusSpitze, double ALengthSpitze, const TPoint3D& P1_, std::int16_t ColIndex,
                           std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                           std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, 0.0, 0.0, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
              Entityhandle),
      FStartAngle(AStartAngle),
      FLengthSpitze(ALengthSpitze),
      FEndAngle(AEndAngle),
      FRadius(ARadius),
      FRadiusSchaft(ARadiusSchaft),
      FRadiusSpitze(ARadiusSpitze),
      FSegments(ASegments) {}

void TRoundArrow_::RebuildNodes() {
  FNodes.clear();
  const double a0 = FStartAngle * ArrowPi / 180.0;
  double a1 = FEndAngle * ArrowPi / 180.0;
  // An end below the start means that the arc passes 0 degrees: from 270 to 90 becomes 270 to 450,
  // an arc of 180 degrees.
  if (FEndAngle < FStartAngle) a1 += 2.0 * ArrowPi;
  const double w = a1 - a0;
  const float count = static_cast<float>(w / (2.0 * ArrowPi)) * static_cast<float>(FSegments);
  // Halves to the even neighbour; a count that no int holds (or NaN) gives no nodes.
  const float rounded = std::nearbyint(count);
  // Written as a negated comparison so that NaN, for which every comparison is false, also ends
  // here. The upper limit keeps the cast to int defined and bounds the memory.
  if (!(rounded >= 1.0f) || rounded > 1.0e6f) return;
  const int n = static_cast<int>(rounded);
  // One node would divide by zero: it sits at the start.
  const double step = n > 1 ? w / (n - 1) : 0.0;
  FNodes.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = a0 + i * step;
    FNodes.push_back({static_cast<float>(FRadius * std::cos(a)), static_cast<float>(FRadius * std::sin(a)), 0.0f});
  }
}

// FNodes is derived data, and this override is where it is refreshed. Code that changes an angle,
// the radius or the segment count must end in NotifyChange, or the tube is drawn from the old
// nodes. The constructor does not fill them.
void TRoundArrow_::NotifyChange(const void* aSender) {
  TPoint_::NotifyChange(aSender);
  RebuildNodes();
}

// The ends use the exact tangents of the arc, so the tube meets its caps and the head squarely. A
// node in between takes the direction from its predecessor to its successor.
TAffineVector TRoundArrow_::Direction(std::size_t i) const {
  if (i == 0) return ArcTangent(FStartAngle);
  if (i + 1 >= FNodes.size()) return ArcTangent(FEndAngle);
  const TAffineVector d = ArrowSub(FNodes[i + 1], FNodes[i - 1]);
  // The limit applies to the squared distance, so neighbours closer than about 0.003 give a zero
  // direction. Make handles that case with its fixed ring.
  if (ArrowNorm(d) < 1e-5f) return {0.0f, 0.0f, 0.0f};
  return ArrowUnit(d);
}

void TRoundArrow_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  // A tube needs two nodes. The check on FSegments also keeps TArrowRings and ArrowBand from
  // dividing by zero, and it stands before PushMatrix so that the matrix stack stays balanced.
  if (FNodes.size() < 2 || FSegments < 1) return;
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  TArrowRings rings(FSegments);
  const auto f = static_cast<float>(FRadiusSchaft);
  const auto rs = static_cast<float>(FRadiusSchaft);
  const TAffineVector ts = ArcTangent(FStartAngle);
  const TAffineVector te = ArcTangent(FEndAngle);
  const std::size_t count = FNodes.size();
  // Texture length of the tube in turns of its circumference; offsets 0 where it is 0 or not finite.
  const double lambda = ((FEndAngle - FStartAngle) / 360.0 * 2.0 * ArrowPi * FRadius) / (2.0 * ArrowPi * FRadiusSchaft);
  const bool textured = lambda != 0.0 && std::isfinite(lambda);
  const double dt = textured ? lambda / static_cast<double>(count) : 0.0;
  rings.Make(0, FNodes[0], ts, rs, f);
  // Closes the start of the tube. The reversed winding makes the triangles face backwards, away
  // from the tube.
  ArrowFan(gl, rings.Ring[0], FNodes[0], ts, true);
  {
    // The tube's bands, each from outside and from inside, as one run of triangles.
    TGLQuadRun run(gl);
    for (std::size_t i = 1; i < count; ++i) {
      // Two buffers are enough because a band needs just the present and the previous ring. Node 0
      // lies in buffer 0 from the start cap, node 1 goes to buffer 1, and node 2 overwrites buffer
      // 0. A change to the start cap's buffer would break this alternation.
      const int c = static_cast<int>(i % 2);
      rings.Make(c, FNodes[i], Direction(i), rs, f);
      const std::vector<TAffineVector>& C = rings.Ring[static_cast<std::size_t>(c)];
      const std::vector<TAffineVector>& P = rings.Ring[static_cast<std::size_t>(1 - c)];
      ArrowBand(run, P, C, FSegments, textured ? static_cast<double>(i) / static_cast<double>(count) * lambda : 0.0,
                dt);
      ArrowBand(run, C, P, FSegments, textured ? static_cast<double>(i - 1) / lambda : 0.0, dt);
    }
  }
  const TAffineVector& last = FNodes.back();
  // Rebuilt in buffer 0 because the loop's last ring lies in either buffer, depending on the node
  // count: with 8 nodes it is buffer 1.
  rings.Make(0, last, te, rs, f);
  ArrowFan(gl, rings.Ring[0], last, te, false);
  // The wider ring of the head replaces the tube's end ring. The two fans after it share one plane
  // and differ in winding, so the base of the head can be seen from both sides.
  rings.Make(0, last, te, static_cast<float>(FRadiusSpitze), f);
  ArrowFan(gl, rings.Ring[0], last, te, false);
  ArrowFan(gl, rings.Ring[0], last, te, true);
  const auto head = static_cast<float>(FLengthSpitze);
  // The head leaves the arc along its end tangent. With arc radius 10, end angle 90 and head
  // length 2 the last node is (0, 10, 0), the tangent (-1, 0, 0) and the tip (-2, 10, 0).
  const TAffineVector tip{last[0] + head * te[0], last[1] + head * te[1], last[2] + head * te[2]};
  ArrowFan(gl, rings.Ring[0], tip, te, false);
  gl.PopMatrix();
}

void TRoundArrow_::RebuildExtents() {
  ResetExtents();
  // The wider of head and shaft is added to the arc radius and also sets the height. An arc radius
  // of 10 with a shaft of 1 and a head of 2 gives a box of 12 to each side and 2 up and down. The
  // angles play no part: the box is laid out for the full circle.
  const double m = FRadiusSpitze > FRadiusSchaft ? FRadiusSpitze : FRadiusSchaft;
  const double r = FRadius + m;
  const Matrix& M = OCS_WCS();
  for (const double x : {-r, r})
    for (const double y : {-r, r})
      for (const double z : {-m, m}) WidenExtents(TransformPointAffine({x, y, z}, M));
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// FNodes is not copied, since it follows from the fields taken over here and is refilled when
// NotifyChange runs on this object. The fields are therefore set before SetP1 and the base Assign.
void TRoundArrow_::Assign(const TGLQJXSceneObject& aSource) {
  if (const auto* source = dynamic_cast<const TRoundArrow_*>(&aSource)) {
    FEndAngle = source->FEndAngle;
    FStartAngle = source->FStartAngle;
    FLengthSpitze = source->FLengthSpitze;
    FRadius = source->FRadius;
    FRadiusSpitze = source->FRadiusSpitze;
    FRadiusSchaft = source->FRadiusSchaft;
    FSegments = source->FSegments;
    SetP1(source->P1());
  }
  TPoint_::Assign(aSource);
}

bool TRoundArrow_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix M = CombinedMatrix(FangContext);
  if (TCADEntityUtils::IsTouchRect_Torus(FRadius, FRadiusSchaft, FStartAngle, FEndAngle, FSegments, FSegments, RectP1,
                                         RectP2, FangContext.map_fn, M))
    return true;
  const double e = FEndAngle * ArrowPi / 180.0;
  // Stands the head on the end of the arc, the left factor acting first: the quarter turn about y
  // lays the cone's z axis along x, the turn by the end angle + 90 points it along the tangent,
  // and the shift takes it to the arc's end. For end angle 0 the cone points along +y from
  // (FRadius, 0, 0).
  const Matrix H = TMatrixUtils::RotateMatrix(ArrowPi / 2.0, UnitY3D)
                       .MatrixMultiply(TMatrixUtils::RotateMatrix((FEndAngle + 90.0) * ArrowPi / 180.0, UnitZ3D))
                       .MatrixMultiply(TMatrixUtils::TranslateMatrix({FRadius * std::cos(e), FRadius * std::sin(e), 0.0}))
                       .MatrixMultiply(M);
  return TCADEntityUtils::IsTouchRect_Cylinder(FRadiusSpitze, 0.0, FLengthSpitze, FSegments, FSegments, RectP1, RectP2,
                                               FangContext.map_fn, H);
}

// Tests the eight corners of the extents box instead of the parts. This is stricter than the shape
// requires: a short arc well inside the rectangle is still refused if the box of its full circle
// sticks out.
bool TRoundArrow_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  // The limits start reversed, maximum at the lowest and minimum at the highest value, so the
  // first extents merged into them replace both.
  TPoint3D emax{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                -std::numeric_limits<double>::max()};
  TPoint3D emin{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max()};
  if (!Max_Min_Extents(emax, emin)) return false;
  // The box is already in world coordinates, so just the view matrix is applied. CombinedMatrix,
  // as used by the touch test for local geometry, would not fit here.
  const Matrix view = FangContext.OCS ? *FangContext.OCS : IdentityMatrix;
  const TDblRect rect = drafting::OrderedRect(RectP1, RectP2);
  for (const TPoint3D& corner : GetExtentsCorners(emin, emax)) {
    const TPoint p = FangContext.map_fn(corner, &view);
    // The comparisons are strict, so a corner exactly on the rectangle's border counts as outside.
    if (!(rect.Left < p.X && p.X < rect.Right && rect.Top < p.Y && p.Y < rect.Bottom)) return false;
  }
  return true;
}

bool TRoundArrow_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  return TCAD_Entity::Is_Point_Inside_Object3D(aPoint, FangContext);
}

void TRoundArrow_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  solids::EnterSnap(*this, P_, FCI, Fangresult,
                    [&](const TPoint& R1, const TPoint& R2) { return IsTouchRect3D(FCI, R1, R2); });
}

// Moves the centre of the arc by way of world coordinates, whatever the extrusion. The nodes are
// relative to that centre, so their values stay the same although NotifyChange computes them
// again.
void TRoundArrow_::Move_(const TPoint3D& Relativ_dPoint) {
  Fp1 = (Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion);
  NotifyChange(this);
}

// ---- builders and registration ----

TSphere_* AddSphere(TCAD_EntityList& aList, std::uint8_t Visibility_, const TPoint3D& Extrusion_, const TPoint3D& P1_,
                    double Radius_) {
  // Line weight 1, line type scale 1.0 and 32 segments are fixed here; the caller chooses just
  // position, radius, extrusion and visibility.
  const solids::TBuilderValues v(aList);
  return static_cast<TSphere_*>(aList.AddEntity(
      std::make_unique<TSphere_>(1, 1.0, Visibility_ == 0, Extrusion_, P1_, 32, Radius_, v.ColIndex, v.LayerID, &aList, 36, v.Handle)));
}

TArrow_* AddArrow(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                  const TPoint3D& Extr, int ASegments, double ARadiusSchaft, double ARadiusSpitze,
                  double ALengthSpitze, double ALengthSchaft, const TPoint3D& P1_) {
  // The order of the sizes changes on the way: this function takes both radii, then head length
  // and shaft length, while the constructor wants the shaft length first. All are doubles, so the
  // compiler does not notice a mix-up.
  const solids::TBuilderValues v(aList);
  return static_cast<TArrow_*>(aList.AddEntity(std::make_unique<TArrow_>(
      LW, LineTypeScale, Visibility_ == 0, Extr, ASegments, ALengthSchaft, ARadiusSchaft, ARadiusSpitze, ALengthSpitze,
      P1_, v.ColIndex, v.LayerID, v.LinetypeID, &aList, 25, v.Handle)));
}

TRoundArrow_* AddRoundArrow(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                            const TPoint3D& Extr, int ASegments, double AStartAngle, double AEndAngle, double ARadius,
                            double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze, const TPoint3D& P1_) {
  // The sizes go on in the order in which they come in. Kind 24 must match the number under which
  // the factory is registered below.
  const solids::TBuilderValues v(aList);
  return static_cast<TRoundArrow_*>(aList.AddEntity(std::make_unique<TRoundArrow_>(
      LW, LineTypeScale, Visibility_ == 0, Extr, ASegments, AStartAngle, AEndAngle, ARadius, ARadiusSchaft,
      ARadiusSpitze, ALengthSpitze, P1_, v.ColIndex, v.LayerID, v.LinetypeID, &aList, 24, v.Handle)));
}

// The blank arrows have 0 segments and zero sizes, so a curved one draws nothing until its values
// are set and its nodes rebuilt. The blank sphere already has 32 segments, the number AddSphere
// uses, and lacks just its radius.
void RegisterArrowEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(24, "TRoundArrow_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TRoundArrow_>(1, 1.0, true, UnitZ3D, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, ZeroPoint3D, 0, 0, 0,
                                          aList, 24, "");
  });
  aRegistry.Register(25, "TArrow_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TArrow_>(1, 1.0, true, UnitZ3D, 0, 0.0, 0.0, 0.0, 0.0, ZeroPoint3D, 0, 0, 0, aList, 25, "");
  });
  aRegistry.Register(36, "TSphere_", TEntityCreation::ecLoadOnly, [](TCAD_EntityList* aList) {
    return std::make_unique<TSphere_>(1, 1.0, true, UnitZ3D, ZeroPoint3D, 32, 0.0, 0, 0, aList, 36, "");
  });
}

}  // namespace korvant
