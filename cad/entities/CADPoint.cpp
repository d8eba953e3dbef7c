/*
 * Implements the point entity, from editing and drawing to selection and snapping, along with the
 * quadric settings, the sorting and the registration that build on it. ResetOCS_WCS folds the
 * insertion point into the entity matrix, so drawing, extents and hit tests all work around the
 * local origin. The rotation angle stays outside that matrix and is applied separately where the
 * mark is drawn or tested. BuildList and IsInsideRect3D both take the mark's size from
 * PointMarkSize and split the point mode in the same way, so a change to one of them usually needs
 * its match in the other.
 */
#include "cad/entities/CADPoint.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "core/FloatCompare.h"
#include "core/MergeSort.h"

namespace korvant {

namespace {

constexpr double PointPi = 3.14159265358979323846;

// The tolerance is absolute and applies per axis. A NaN coordinate fails the comparison and so
// counts as different.
bool SameWithin(const TPoint3D& A, const TPoint3D& B) {
  return std::fabs(A.x - B.x) <= 1e-10 && std::fabs(A.y - B.y) <= 1e-10 && std::fabs(A.z - B.z) <= 1e-10;
}

// The 64 points of the circle outline, computed once: a frame draws thousands of marks.
const std::array<TPoint3D, 64>& CircleOutline() {
  // The function-local static is filled by the lambda on the first call and only read afterwards.
  static const std::array<TPoint3D, 64> points = [] {
    std::array<TPoint3D, 64> p;
    for (std::size_t i = 0; i < p.size(); ++i) {
      // 64 steps of pi/32 make one full turn; i = 16 gives the angle pi/2 and the point (0, 0.5).
      // The diameter is 1, so the scale set in BuildList is directly the drawn diameter.
      const double a = static_cast<double>(i) * PointPi / 32.0;
      p[i] = {0.5 * std::cos(a), 0.5 * std::sin(a), 0.0};
    }
    return p;
  }();
  return points;
}

void DrawCircleOutline(IGLFacade& gl) {
  gl.Begin(gl::LINE_STRIP);
  for (const TPoint3D& p : CircleOutline()) gl.Vertex3d(p.x, p.y, p.z);
  // A line strip does not close itself, so the first point is sent again.
  gl.Vertex3d(0.5, 0.0, 0.0);
  gl.End();
}

void DrawSquareOutline(IGLFacade& gl) {
  gl.Begin(gl::LINE_STRIP);
  gl.Vertex3d(0.5, 0.5, 0.0);
  gl.Vertex3d(0.5, -0.5, 0.0);
  gl.Vertex3d(-0.5, -0.5, 0.0);
  gl.Vertex3d(-0.5, 0.5, 0.0);
  gl.Vertex3d(0.5, 0.5, 0.0);
  gl.End();
}

void DrawRays(IGLFacade& gl, std::initializer_list<TPoint3D> aEnds) {
  // GL_LINES consumes vertices in pairs, which is why the origin is repeated for each ray.
  gl.Begin(gl::LINES);
  for (const TPoint3D& end : aEnds) {
    gl.Vertex3d(0.0, 0.0, 0.0);
    gl.Vertex3d(end.x, end.y, end.z);
  }
  gl.End();
}

}  // namespace

// ---- TPoint_ ----

TPoint_::TPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
                 const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_, EntityKind_,
                  Entityhandle),
      Fp1(p),
      FAngle(Angle_) {}

// A value within the tolerance of the stored point is dropped without notification. The new point
// is stored before the notifications go out, so listeners already read the new position.
void TPoint_::SetP1(const TPoint3D& aValue) {
  if (SameWithin(aValue, Fp1)) return;
  Fp1 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Degrees, compared exactly, without the tolerance SetP1 grants. The angle does not enter the
// matrix built by ResetOCS_WCS.
void TPoint_::SetAngle(double aValue) {
  if (aValue == FAngle) return;
  FAngle = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// The base reset has to come first, because the translation is multiplied onto the matrix it
// leaves. As P1 is contained in the matrix from here on, the local geometry starts at ZeroPoint3D;
// adding Fp1 again elsewhere would shift it twice.
void TPoint_::ResetOCS_WCS() {
  TCAD_Entity::ResetOCS_WCS();
  SetOCS_WCS(TMatrixUtils::TranslateMatrix(Fp1).MatrixMultiply(CurrentOCS_WCS()));
}

// Covers the insertion point and, with a thickness, the far end of the extrusion. The size of the
// drawn mark does not enter, as it can depend on the view. The dirty flag is removed last, once
// the box is complete.
void TPoint_::RebuildExtents() {
  ResetExtents();
  const Matrix& m = OCS_WCS();
  WidenExtents(TransformPointAffine(ZeroPoint3D, m));
  if (Thickness() != 0.0) WidenExtents(TransformPointAffine(FExtrusion * Thickness(), m));
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TPoint_::Assign(const TGLQJXSceneObject& aSource) {
  TCAD_Entity::Assign(aSource);
  // A source of another class hands over only what the base Assign copies. The fields are written
  // directly instead of through the setters, so this part raises a single NotifyChange.
  if (const auto* source = dynamic_cast<const TPoint_*>(&aSource)) {
    Fp1 = source->Fp1;
    FAngle = source->FAngle;
    FExtrusion = source->FExtrusion;
    NotifyChange(this);
  }
}

// The second NotifyChange goes out even when SetP1 drops an offset that is within its tolerance.
void TPoint_::Move_(const TPoint3D& Relativ_dPoint) {
  SetP1(Fp1 + Relativ_dPoint);
  NotifyChange(this);
}

double TPoint_::PointMarkSize(double aPDSize) const {
  if (aPDSize > 0.0 && !IsZero(aPDSize)) return aPDSize;
  const ICADDocument* document = Document();
  if (document == nullptr || !document->HasView()) return 0.0;
  // Measures the scale of the view by mapping a diagonal of 100 by 100 world units to pixels. The
  // absolute values below make the direction of the screen axes irrelevant.
  const TPoint a = document->CAD_to_Screen(ZeroPoint3D, nullptr);
  const TPoint b = document->CAD_to_Screen({100.0, 100.0, 0.0}, nullptr);
  const double dx = std::fabs(static_cast<double>(static_cast<std::int64_t>(b.X) - a.X));
  const double dy = std::fabs(static_cast<double>(static_cast<std::int64_t>(b.Y) - a.Y));
  // Either distance can be zero, for instance when zoomed far out, and both are divisors below.
  if (dx == 0.0 || dy == 0.0) return 0.0;
  const double width = document->ViewWidth();
  const double height = document->ViewHeight();
  // W and H are the visible extents in world units and S is the smaller one. In a view of 800 by
  // 600 pixels where 100 units take 200 pixels, W = 400 and H = 300, so S = 300. A PDSize of 0
  // then gives 0.05 * 300 = 15, and -10 is read as 10 percent and gives 30.
  const double W = width * 100.0 / dx;
  const double H = height * 100.0 / dy;
  const double S = height / dy >= width / dx ? W : H;
  return IsZero(aPDSize) ? 0.05 * S : std::fabs(aPDSize) / 100.0 * S;
}

void TPoint_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  ICADDocument* document = Document();
  int mode = document != nullptr ? document->Globals().PDMode : 0;
  double size = document != nullptr ? document->Globals().PDSize : 1.0;
  const TEntityListType listType =
      ParentEntityList() != nullptr ? ParentEntityList()->ListType() : TEntityListType::eltStandard;
  // Points inside a linetype ignore the document's settings altogether; points inside a dimension
  // are forced to dots but keep the document's size.
  if (listType == TEntityListType::eltLinetype) {
    mode = 0;
    size = 1.0;
  } else if (listType == TEntityListType::eltDimension) {
    mode = 0;
  }
  const double s = PointMarkSize(size);
  // A view that shows no extent draws the point as a dot.
  if (s == 0.0) mode = 0;
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  // OpenGL applies the last of these calls to the vertices first: the unit mark is scaled, then
  // turned, then placed by the entity matrix. Scaling after the rotation would give the same mark
  // only because x and y share one factor.
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  gl.Rotatef(static_cast<GLfloat>(FAngle), 0.0f, 0.0f, 1.0f);
  gl.Scalef(static_cast<GLfloat>(s), static_cast<GLfloat>(s), 1.0f);
  // The remainder by 32 selects the figure and the quotient the outline around it. Mode 34 is 32 +
  // 2, a plus with a circle; mode 99 is 3 * 32 + 3, a diagonal cross with square and circle. A
  // remainder of 1 draws no figure.
  switch (mode % 32) {
    case 0:
      gl.PointSize(static_cast<GLfloat>(LineWidth()));
      gl.Begin(gl::POINTS);
      gl.Vertex3d(0.0, 0.0, 0.0);
      gl.End();
      // The point size is not part of the matrix stack, so PopMatrix would not restore it.
      gl.PointSize(1.0f);
      break;
    case 2:
      DrawRays(gl, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
      break;
    case 3:
      DrawRays(gl, {{0.707, 0.707, 0}, {0.707, -0.707, 0}, {-0.707, 0.707, 0}, {-0.707, -0.707, 0}});
      break;
    case 4:
      DrawRays(gl, {{0, 0.5, 0}});
      break;
    default:
      break;
  }
  const int outline = mode >= 0 ? mode / 32 : -1;
  if (outline == 2 || outline == 3) DrawSquareOutline(gl);
  if (outline == 1 || outline == 3) DrawCircleOutline(gl);
  gl.PopMatrix();
}

// Only the insertion point is tested, not the arms or the outline of the mark.
bool TPoint_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix m = CombinedMatrix(FangContext);
  return TCADEntityUtils::IsTouchRect_Point(FangContext.map_fn(ZeroPoint3D, &m), RectP1, RectP2);
}

bool TPoint_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const ICADDocument* document = Document();
  const int m = document != nullptr ? const_cast<ICADDocument*>(document)->Globals().PDMode : 0;
  // The mark is tested at the size it is drawn with.
  const double size =
      PointMarkSize(document != nullptr ? const_cast<ICADDocument*>(document)->Globals().PDSize : 1.0);
  // Chooses corner points that stand for the mark, already multiplied by its size, from the same
  // split of the mode that BuildList uses.
  const int low = m % 32;
  std::vector<TPoint3D> corners;
  const auto square = [&corners](double h) {
    corners = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
  };
  if (low == 0 && m < 32) {
    // The dot is represented by the origin and a point just above it, each entered twice to fill
    // four corners. A size of zero must not reach the division.
    const TPoint3D top = size == 0.0 ? ZeroPoint3D : TPoint3D(0.0, 0.01 / size, 0.0);
    corners = {ZeroPoint3D, ZeroPoint3D, top, top};
  } else if ((low == 0 || low == 1 || low == 4) && m >= 32 && m <= 127) {
    // The outlines reach half the mark size from the centre, as drawn with the 0.5 coordinates.
    square(size / 2.0);
  } else if (low == 1 && m < 32) {
    // This mode draws nothing, so there is nothing that could be inside.
    return false;
  } else if (low == 2 || low == 3) {
    square(0.707 * size);
  } else if (low == 4 && m < 32) {
    corners = {ZeroPoint3D, ZeroPoint3D, {0.0, size / 2.0, 0.0}, {0.0, size / 2.0, 0.0}};
  } else {
    return false;
  }
  // IsPointInRect does not reorder corners, so they are sorted here and the selection may be
  // dragged in any direction.
  const TDblRect rect{static_cast<double>(std::min(RectP1.X, RectP2.X)), static_cast<double>(std::min(RectP1.Y, RectP2.Y)),
                      static_cast<double>(std::max(RectP1.X, RectP2.X)), static_cast<double>(std::max(RectP1.Y, RectP2.Y))};
  const Matrix matrix = CombinedMatrix(FangContext);
  // The corners turn about the origin by Angle degrees (one sine and cosine for all four).
  const double radians = FAngle * PointPi / 180.0;
  const double c = FAngle == 0.0 ? 1.0 : std::cos(radians);
  const double sn = FAngle == 0.0 ? 0.0 : std::sin(radians);
  for (const TPoint3D& corner : corners) {
    // Turning comes before the matrix, the same order as in BuildList. At 90 degrees the corner
    // (0, 5) becomes (-5, 0).
    const TPoint3D turned(corner.x * c - corner.y * sn, corner.x * sn + corner.y * c, corner.z);
    const TPoint screen = FangContext.map_fn(turned, &matrix);
    if (!TCADEntityUtils::IsPointInRect({static_cast<double>(screen.X), static_cast<double>(screen.Y)}, rect))
      return false;
  }
  return true;
}

void TPoint_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // Half the catch width in whole pixels: a width of 11 gives 5, so the square reaches 5 pixels to
  // each side of the cursor.
  const std::int32_t h = FCI.Fangrectwidth / 2;
  if (!IsTouchRect3D(FCI, {P_.X - h, P_.Y + h}, {P_.X + h, P_.Y - h})) return;
  // The entity is listed as hit even when node snapping is off. An excluded entity is not listed
  // but can still offer its point for snapping below.
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  ICADDocument* document = Document();
  if (document == nullptr || (document->Globals().OSMode & OsModeNode) != OsModeNode) return;
  const Matrix combined = CombinedMatrix(FCI);
  const TPoint screen = FCI.map_fn(ZeroPoint3D, &combined);
  Matrix world = OCS_WCS();
  // Coordinates in a block list are relative to the block, so the matrix from the context is
  // appended to obtain the world position passed on with the snap.
  if (ParentEntityList() != nullptr && ParentEntityList()->ListType() == TEntityListType::eltBlock && FCI.OCS)
    world = world.MatrixMultiply(*FCI.OCS);
  if (Check_closest_vertex(screen, P_, Fangresult, OsModeNode, TransformPointProjective(ZeroPoint3D, world)))
    Fangresult.Entity = this;
}

// ---- TQuadricPoint_ ----

TQuadricPoint_::TQuadricPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                               double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                               std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                               const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle) {}

// Setting the current value again triggers neither a rebuild nor a notification.
void TQuadricPoint_::SetNormals(TNormalSmoothing aValue) {
  if (aValue == FNormals) return;
  FNormals = aValue;
  StructureChanged();
  NotifyEntityDataChange(this);
}

void TQuadricPoint_::SetNormalDirection(TNormalDirection aValue) {
  if (aValue == FNormalDirection) return;
  FNormalDirection = aValue;
  StructureChanged();
  NotifyEntityDataChange(this);
}

// Sets the draw style, normals, orientation and texture flag together. Code that wants the
// inverted orientation has to call SetInvertedQuadricOrientation afterwards, or this call
// overwrites it.
void TQuadricPoint_::SetupQuadricParams(TGLUQuadric& Quadric, bool Textured) const {
  Quadric.DrawStyle = glu::FILL;
  switch (FNormals) {
    case TNormalSmoothing::nsFlat:
      Quadric.Normals = glu::FLAT;
      break;
    case TNormalSmoothing::nsSmooth:
      Quadric.Normals = glu::SMOOTH;
      break;
    case TNormalSmoothing::nsNone:
      Quadric.Normals = glu::NONE;
      break;
  }
  SetNormalQuadricOrientation(Quadric);
  Quadric.TextureCoords = Textured;
}

void TQuadricPoint_::SetNormalQuadricOrientation(TGLUQuadric& Quadric) const {
  Quadric.Orientation = FNormalDirection == TNormalDirection::ndInside ? glu::INSIDE : glu::OUTSIDE;
}

void TQuadricPoint_::SetInvertedQuadricOrientation(TGLUQuadric& Quadric) const {
  Quadric.Orientation = FNormalDirection == TNormalDirection::ndInside ? glu::OUTSIDE : glu::INSIDE;
}

// ---- comparer and registration ----

int TCADEntityComparer::Compare(const TCAD_Entity* Left, const TCAD_Entity* Right) {
  // Compares instead of subtracting, so extreme ranks cannot overflow. TQuadricPoint_ with rank 10
  // sorts ahead of a plain TPoint_ with 11. Both pointers must be valid.
  const int l = Left->SortOrder();
  const int r = Right->SortOrder();
  return l < r ? -1 : (l > r ? 1 : 0);
}

void TCADEntityComparer::Sort(std::vector<TCAD_Entity*>& aEntities) { StableMergeSort(aEntities, &Compare); }

void RegisterPointEntities(TCADEntityRegistry& aRegistry) {
  // The factory yields a visible point at the origin with no thickness or rotation, extruded along
  // z. The unique_ptr passes ownership to the caller, while the list is handed on as a plain
  // pointer.
  aRegistry.Register(EntityKindPoint, "TPoint_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TPoint_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, 0, 0, 0, aList, EntityKindPoint,
                                     "");
  });
}

}  // namespace korvant
