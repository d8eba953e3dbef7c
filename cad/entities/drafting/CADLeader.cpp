/*
 * Draws, picks and moves a leader, whose state is its path points, a few flags and the handle of a
 * dimension style. Setters write through Store, whose notification marks the curve data stale;
 * BuildList calls BuildCurve for a curved path only while that mark is set. Sizes and the arrow
 * block are looked up in the document at each use, with nothing cached but the block reference.
 * GetLeaderPoint supplies the shortened path ends to both the straight drawing and the curve fit,
 * while picking, extents and moving work on the raw points.
 */
#include "cad/entities/drafting/CADLeader.h"

#include <array>
#include <cmath>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADGlobals.h"
#include "cad/entities/tables/CADLayers.h"

namespace korvant {

namespace {

// DIMLDRBLK of a style without arrow block.
constexpr const char* NoArrowBlock = "00";
// The tolerance of the curve sampling, in drawing units.
constexpr double LeaderCurveTolerance = 0.001;

// An empty list counts as finite. A single NaN or infinite coordinate fails the whole list, which
// makes BuildCurve drop the curve.
bool LeaderPointsFinite(const TPointList& aPoints) {
  for (const TPoint3D& p : aPoints)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

}  // namespace

// The comparison is case-sensitive, so "_open" does not match "_Open". GetLeaderPoint relies on
// the answer: with a block outside this list the line runs right up to the tip.
bool IsStandardArrowBlockName(const std::string& aName) {
  static const std::array<const char*, 13> names = {"_ClosedBlank", "_Open",       "_Closed",      "_Origin",
                                                    "_Origin2",     "_Open90",     "_Open30",      "_Dot",
                                                    "_DotBlank",    "_DatumBlank", "_DatumFilled", "_BoxBlank",
                                                    "_BoxFilled"};
  for (const char* name : names)
    if (aName == name) return true;
  return false;
}

TLeader_::TLeader_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle) {}

// Shared body of the setters: an unchanged value returns early, so it raises no notification and
// keeps the curve data. Points compare with a tolerance of 1e-10, other types exactly. The field
// is written before the two notifications, so listeners read the new value.
template <class T>
void TLeader_::Store(T& aField, const T& aValue) {
  if constexpr (std::is_same_v<T, TPoint3D>) {
    if (SamePoint3D(aField, aValue, 1e-10)) return;
  } else {
    if (aField == aValue) return;
  }
  aField = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLeader_::SetPathType(std::uint8_t aValue) { Store(FPathType, aValue); }
void TLeader_::SetArrowheadOn(std::uint8_t aValue) { Store(FArrowheadon, aValue); }
void TLeader_::SetHooklineOnXDir(std::uint8_t aValue) { Store(FHooklineonxdir, aValue); }
void TLeader_::SetHasHookLine(std::uint8_t aValue) { Store(Fhashookline, aValue); }
void TLeader_::SetAnnoType(std::int16_t aValue) { Store(Fannotype, aValue); }
void TLeader_::SetColorForByBlock(std::int16_t aValue) { Store(FColorForByBlock, aValue); }
void TLeader_::SetAnnoHeight(double aValue) { Store(FAnnoheight, aValue); }
void TLeader_::SetAnnowidth(double aValue) { Store(FAnnowidth, aValue); }
void TLeader_::SetXDir(const TPoint3D& aValue) { Store(FXdir, aValue); }
void TLeader_::SetOffsetToBlockInsp(const TPoint3D& aValue) { Store(FOffsetToBlockInsPt, aValue); }
void TLeader_::SetDimstyleObjHandle(const std::string& aValue) { Store(FDimstyleObjHandle, aValue); }
void TLeader_::SetAnnotationHandle(const std::string& aValue) { Store(FAnnotationhandle, aValue); }

void TLeader_::SetPointsDirty(bool aValue) {
  if (aValue == FPointsDirty) return;
  FPointsDirty = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Each change marks the curve stale, even one that leaves the path alone, because hook flags,
// direction and style handle also feed BuildCurve. Code that edits LeaderPoints directly has to
// call this, or a curved leader keeps drawing its old curve.
void TLeader_::NotifyChange(const void* aSender) {
  TCAD_Entity::NotifyChange(aSender);
  FPointsDirty = true;
}

// Returns nullptr without a document or style table, so callers must test the result before use.
const TCAD_DimStyle* TLeader_::LeaderStyle() const {
  ICADDocument* document = Document();
  if (document == nullptr || document->DimStyles() == nullptr) return nullptr;
  return document->DimStyles()->GetDimStyle_ByHandle(FDimstyleObjHandle);
}

const TCAD_DimStyle* TLeader_::GlobalStyle() const {
  ICADDocument* document = Document();
  return document == nullptr ? nullptr : &document->Globals().Dimstyle();
}

// The style's own size counts only if the product is positive; otherwise the global style decides,
// and without a document the size is 0. DIMASZ 2.5 with DIMSCALE 2 gives 5.
double TLeader_::GetArrowSize() {
  const TCAD_DimStyle* style = LeaderStyle();
  if (style != nullptr && style->DIMASZ() * style->DIMSCALE() > 0.0) return style->DIMASZ() * style->DIMSCALE();
  const TCAD_DimStyle* global = GlobalStyle();
  return global == nullptr ? 0.0 : global->DIMASZ() * global->DIMSCALE();
}

// Unlike the arrow size, the global style steps in only when the leader has no style at all, so a
// gap of 0 in its own style stays 0. The sign of DIMGAP is dropped: -0.5 at DIMSCALE 2 gives 1.
double TLeader_::GetGap() {
  const TCAD_DimStyle* style = LeaderStyle();
  if (style == nullptr) style = GlobalStyle();
  return style == nullptr ? 0.0 : std::fabs(style->DIMGAP()) * style->DIMSCALE();
}

// DIMSCALE plays no part here: with DIMASZ 2.5 and DIMSCALE 2 the path is pulled back by 2.5 while
// GetArrowSize gives 5.
double TLeader_::GetPullBack() {
  const TCAD_DimStyle* style = LeaderStyle();
  if (style != nullptr && style->DIMASZ() > 0.0) return style->DIMASZ();
  const TCAD_DimStyle* global = GlobalStyle();
  return global == nullptr ? 0.0 : global->DIMASZ();
}

// aBlock is non-null exactly when the result is akBlock, so callers may dereference it in that
// case only. For akMissingBlock BuildList draws no arrowhead at all; it does not fall back to the
// built-in triangle.
TLeader_::TArrowKind TLeader_::ArrowKind(TCAD_Block*& aBlock) {
  aBlock = nullptr;
  const TCAD_DimStyle* style = LeaderStyle();
  if (style == nullptr || style->DIMLDRBLK() == NoArrowBlock) return TArrowKind::akBuiltIn;
  // The reference is replaced only when the style names another block handle, so repeated drawings
  // reuse it.
  if (FArrowBlock.BlockHandle() != style->DIMLDRBLK()) FArrowBlock = TCAD_BlockRef("", style->DIMLDRBLK());
  // Document() needs no null test here, since LeaderStyle found a style and can do so only through
  // a document.
  TCAD_BlockList* blocks = Document()->Blocks();
  if (blocks != nullptr) aBlock = FArrowBlock.Resolve(*blocks);
  return aBlock != nullptr ? TArrowKind::akBlock : TArrowKind::akMissingBlock;
}

// Any flag value other than 1 reverses the direction.
TPoint3D TLeader_::HookDirection() const { return FHooklineonxdir == 1 ? FXdir : -FXdir; }

// With fewer than two points the answer is true, which keeps GetLeaderPoint from pulling back a
// lone point.
bool TLeader_::LastSegmentHorizontal() const {
  const std::size_t n = LeaderPoints.size();
  if (n < 2) return true;
  const TPoint3D a = LeaderPoints[n - 1].FromWcsToOcs(FExtrusion);
  const TPoint3D b = LeaderPoints[n - 2].FromWcsToOcs(FExtrusion);
  double angle = std::fabs(VectorAngleXY(a - b));
  // Folds opposite directions together, so the drawing sense of the segment does not matter: 190
  // becomes 10 and 350 becomes 170, and both count as horizontal.
  if (angle > 180.0) angle -= 180.0;
  return angle <= 15.0 || angle >= 165.0;
}

// An index outside the path throws through at(). Inner points come back unchanged; only the two
// ends can move.
TPoint3D TLeader_::GetLeaderPoint(int i) {
  const int n = static_cast<int>(LeaderPoints.size());
  const TPoint3D& P = LeaderPoints.at(static_cast<std::size_t>(i));
  if (i == n - 1) {
    // The end steps back against the hook direction to leave room for a slanted segment to meet
    // the hook line. The "00" constant serves here as the handle that means no annotation.
    if (Fhashookline == 1 && FAnnotationhandle != NoArrowBlock && !LastSegmentHorizontal())
      return P - HookDirection() * GetPullBack();
    return P;
  }
  if (i > 0 || n < 2) return P;
  const double a = GetPullBack();
  const TPoint3D toNext = LeaderPoints[1] - LeaderPoints[0];
  // A first segment shorter than twice the pull-back stays whole. With a pull-back of 2.5, P0 at
  // (0,0) and P1 at (10,0), the start may move to (2.5,0); with P1 at (4,0) it stays.
  if (FArrowheadon != 1 || toNext.VectorLength() < 2.0 * a) return P;
  TCAD_Block* block = nullptr;
  const TArrowKind kind = ArrowKind(block);
  // The built-in arrow shortens only a curved path, where the first curve point becomes the base
  // of the triangle. On a straight path BuildList computes that base itself and the line runs on
  // to the tip.
  const bool pullBack = (kind == TArrowKind::akBlock && IsStandardArrowBlockName(block->BlockName())) ||
                        (kind == TArrowKind::akBuiltIn && FPathType == 1);
  return pullBack ? P + toNext.Normalize() * a : P;
}

// Rebuilds knots, control points and sampled points together from the current path. Fewer than two
// points leave the three lists empty and still clear the stale mark.
void TLeader_::BuildCurve() {
  const int n = static_cast<int>(LeaderPoints.size());
  FSplinePoints.clear();
  FControlPoints.clear();
  FKnotValue.clear();
  if (n < 2) {
    FPointsDirty = false;
    return;
  }
  // Effective points as fit points; the last one raw.
  TPointList E(static_cast<std::size_t>(n));
  for (int i = 0; i < n - 1; ++i) E[static_cast<std::size_t>(i)] = GetLeaderPoint(i);
  // The curve must end on the raw last point, because BuildList continues the same line strip from
  // there along the hook.
  E[static_cast<std::size_t>(n - 1)] = LeaderPoints[static_cast<std::size_t>(n - 1)];
  // A clamped cubic knot vector over the chord lengths.
  TDoubleArray k(static_cast<std::size_t>(n + 6), 0.0);
  // n fit points give n + 2 control points, and a cubic then needs n + 6 knots. The first four
  // stay 0 and the last four repeat the total length: three points with chords 3 and 4 give 0 0 0
  // 0 3 7 7 7 7.
  for (int i = 4; i <= n + 1; ++i)
    k[static_cast<std::size_t>(i)] =
        k[static_cast<std::size_t>(i - 1)] + E[static_cast<std::size_t>(i - 3)].Distance(E[static_cast<std::size_t>(i - 4)]);
  k[static_cast<std::size_t>(n + 2)] =
      k[static_cast<std::size_t>(n + 1)] +
      LeaderPoints[static_cast<std::size_t>(n - 1)].Distance(LeaderPoints[static_cast<std::size_t>(n - 2)]);
  for (int i = n + 3; i <= n + 5; ++i) k[static_cast<std::size_t>(i)] = k[static_cast<std::size_t>(n + 2)];
  // Control points: the ends, the end tangents and the interpolation of the inner points (with
  // the fit points standing in where coincident points leave the system without a solution).
  const int L = n - 1;
  TPointList4D C(static_cast<std::size_t>(n + 2));
  // Both tangents point from their end into the curve. With a hook line the end tangent is the
  // reverse of the hook direction, so that the curve runs into the hook without a kink.
  const TPoint3D start = (LeaderPoints[1] - E[0]).Normalize();
  const TPoint3D end = Fhashookline == 1 ? (FHooklineonxdir == 1 ? -FXdir : FXdir)
                                         : (LeaderPoints[static_cast<std::size_t>(L - 1)] -
                                            LeaderPoints[static_cast<std::size_t>(L)]).Normalize();
  C[0] = E[0].ToPoint4d(0.0);
  C[static_cast<std::size_t>(L + 2)] = LeaderPoints[static_cast<std::size_t>(L)].ToPoint4d(0.0);
  CalcDeBoorPoints(C, E, k, end, start);
  FKnotValue = std::move(k);
  FControlPoints = std::move(C);
  if (FControlPoints.size() > 2) {
    TPoint3DList list;
    NurbsCurvePoints(E, FControlPoints, FKnotValue, list, LeaderCurveTolerance, 3);
    FSplinePoints = list.ToPointList();
    // An empty curve makes BuildList skip the built-in triangle, which needs the first curve point
    // as its base.
    if (!LeaderPointsFinite(FSplinePoints)) FSplinePoints.clear();
  }
  FPointsDirty = false;
}

// A sets only the width, A / 6 to each side, so A = 3 gives a base 1 wide. The length is the
// distance from aBase to P0. aU and the extrusion must not be parallel, as their cross product
// gives the width direction.
void TLeader_::DrawArrowTriangle(IGLFacade& gl, const TPoint3D& aBase, const TPoint3D& aU, double A) const {
  const TPoint3D w = aU.Cross(FExtrusion).Normalize() * (A / 6.0);
  const TPoint3D& tip = LeaderPoints[0];
  const TPoint3D left = aBase - w;
  const TPoint3D right = aBase + w;
  // Culling is off and filling forced so that the triangle shows from both sides and in a
  // wireframe view; the attribute stack gives the caller's settings back.
  gl.PushAttrib(gl::ENABLE_BIT | gl::POLYGON_BIT);
  gl.Disable(gl::CULL_FACE);
  gl.PolygonMode(gl::FRONT_AND_BACK, gl::FILL);
  gl.Begin(gl::POLYGON);
  gl.Vertex3d(tip.x, tip.y, tip.z);
  gl.Vertex3d(left.x, left.y, left.z);
  gl.Vertex3d(right.x, right.y, right.z);
  gl.End();
  gl.PopAttrib();
}

// Must be called with BuildList's matrix pushed. It pops that one and pushes a fresh one, so the
// stack depth is unchanged and BuildList's closing PopMatrix still fits.
void TLeader_::RenderArrowBlock(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates,
                                TCAD_Block& aBlock, double A) {
  IGLFacade& gl = *rci.GL;
  // The block is placed in world coordinates: the entity's matrix is dropped.
  gl.PopMatrix();
  gl.PushMatrix();
  Matrix basis = IdentityMatrix;
  if (!SamePoint3D(FExtrusion, UnitZ3D, 1e-10)) {
    const TPoint3D x = UnitZ3D.Cross(FExtrusion).Normalize();
    const TPoint3D y = FExtrusion.Cross(x).Normalize();
    basis = TMatrixUtilsLegacy::CreateTransformation(x, y, FExtrusion.Normalize());
  }
  const TPoint3D tip = LeaderPoints[0].FromWcsToOcs(FExtrusion);
  const TPoint3D next = GetLeaderPoint(1).FromWcsToOcs(FExtrusion);
  // VectorAngleXY gives degrees. The angle runs from the second point towards the tip: tip (0,0)
  // and next (10,0) give 180 degrees, so the block's X axis points out of the leader.
  const double alpha = VectorAngleXY(tip - next) * M_PI / 180.0;
  const Matrix m = TMatrixUtils::RotateMatrix(alpha, UnitZ3D)
                       .MatrixMultiply(basis)
                       .MatrixMultiply(TMatrixUtils::ScaleMatrix(A))
                       .MatrixMultiply(TMatrixUtils::TranslateMatrix(LeaderPoints[0]));
  gl.MultMatrixd(MatrixToGLDblMatrix(m).data());
  TCAD_EntityList& list = aBlock.EntityList();
  // Other leaders may draw the same block, so colour and draw style are set again before each
  // rendering.
  list.BeginWrite();
  std::int32_t colour = ColIndex();
  // Index 256 takes the colour of the entity's layer, or 7 when that layer is not found.
  if (ColIndex() == 256) {
    const TCAD_Layer* layer = Document() != nullptr ? Document()->GetLayer_ByID(LayerID()) : nullptr;
    colour = layer != nullptr ? layer->ColIndex : 7;
  }
  list.SetBlockColInx(colour);
  if (ParentEntityList() != nullptr) list.SetDrawStyle(ParentEntityList()->DrawStyle());
  list.EndWrite();
  // Works on a copy, so a selected leader highlights its arrow without changing the states the
  // caller goes on using.
  TParentDrawStates states = aParentDrawStates;
  if (!states.ParentChoosed) states.ParentChoosed = Choosed();
  aBlock.Render(rci, states);
}

// Path type 1 draws the sampled curve, any other value the straight path. The arrowhead comes
// after gl.End, since matrix and attribute calls are not allowed between Begin and End.
void TLeader_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  const std::size_t n = LeaderPoints.size();
  if (n < 2) return;
  IGLFacade& gl = *rci.GL;
  const double A = GetArrowSize();
  const double G = GetGap();
  if (FPathType == 1 && FPointsDirty) BuildCurve();
  const TPoint3D d = HookDirection();
  const TPoint3D& P0 = LeaderPoints[0];
  const TPoint3D& P1 = LeaderPoints[1];
  const TPoint3D& last = LeaderPoints[n - 1];
  TCAD_Block* block = nullptr;
  const TArrowKind kind = ArrowKind(block);
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  if (FPathType == 1) {
    gl.Begin(gl::LINE_STRIP);
    for (const TPoint3D& p : FSplinePoints) gl.Vertex3d(p.x, p.y, p.z);
    if (Fhashookline == 1) {
      const TPoint3D hook = last + d * (FAnnowidth + G);
      gl.Vertex3d(hook.x, hook.y, hook.z);
    }
    gl.End();
    // The test is strict and uses the scaled size: with A = 2.5 a first segment of exactly 5 gets
    // no arrowhead on a curve. A straight path needs only more than 2.5.
    if ((P1 - P0).VectorLength() > 2.0 * A && FArrowheadon == 1) {
      if (kind == TArrowKind::akBlock) RenderArrowBlock(rci, aParentDrawStates, *block, A);
      else if (kind == TArrowKind::akBuiltIn && !FSplinePoints.empty())
        DrawArrowTriangle(gl, FSplinePoints.front(), (P0 - P1).Normalize(), A);
    }
  } else {
    const TPoint3D e0 = GetLeaderPoint(0);
    const TPoint3D e1 = GetLeaderPoint(1);
    gl.Begin(gl::LINE_STRIP);
    gl.Vertex3d(e0.x, e0.y, e0.z);
    // Inner points only; with two points the loop does not run and the strip goes from e0 straight
    // to the end.
    for (std::size_t i = 1; i + 1 < n; ++i) gl.Vertex3d(LeaderPoints[i].x, LeaderPoints[i].y, LeaderPoints[i].z);
    if (Fhashookline == 1) {
      const TPoint3D eLast = GetLeaderPoint(static_cast<int>(n - 1));
      // The extra A makes up for the pulled-back end. At DIMSCALE 1 with A 2.5, width 10 and gap
      // 1, a slanted end starts 2.5 before the last point and runs 13.5, ending 11 past it, just
      // where a horizontal one ends.
      const double length = FAnnowidth + G + (LastSegmentHorizontal() ? 0.0 : A);
      const TPoint3D hook = eLast + d * length;
      gl.Vertex3d(eLast.x, eLast.y, eLast.z);
      gl.Vertex3d(hook.x, hook.y, hook.z);
    } else {
      gl.Vertex3d(last.x, last.y, last.z);
    }
    gl.End();
    if ((e1 - P0).VectorLength() > A && FArrowheadon == 1) {
      if (kind == TArrowKind::akBlock) {
        RenderArrowBlock(rci, aParentDrawStates, *block, A);
      } else if (kind == TArrowKind::akBuiltIn) {
        // With a hook line and only two points, e1 is the pulled-back end, so the arrow follows
        // the line as drawn. From P0 (0,0) and e1 (10,0) with A = 2.5, the base lies at (2.5,0).
        const TPoint3D u = (Fhashookline == 1 ? P0 - e1 : P0 - P1).Normalize();
        DrawArrowTriangle(gl, P0 - u * A, u, A);
      }
    }
  }
  gl.PopMatrix();
}

// Only the path points widen the extents, not the hook line or arrowhead. An empty path leaves
// them reset, with the dirty option untouched.
void TLeader_::RebuildExtents() {
  ResetExtents();
  if (LeaderPoints.empty()) return;
  const Matrix& m = OCS_WCS();
  for (const TPoint3D& p : LeaderPoints) WidenExtents(TransformPointAffine(p, m));
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// A source of another class hands over only what the base class copies. Curve data is not copied
// but marked stale, so the next drawing rebuilds it from the copied path.
void TLeader_::Assign(const TGLQJXSceneObject& aSource) {
  TCAD_Entity::Assign(aSource);
  const auto* source = dynamic_cast<const TLeader_*>(&aSource);
  if (source == nullptr || source == this) return;
  FPathType = source->FPathType;
  FArrowheadon = source->FArrowheadon;
  FHooklineonxdir = source->FHooklineonxdir;
  Fhashookline = source->Fhashookline;
  Fannotype = source->Fannotype;
  FColorForByBlock = source->FColorForByBlock;
  FXdir = source->FXdir;
  FOffsetToBlockInsPt = source->FOffsetToBlockInsPt;
  FDimstyleObjHandle = source->FDimstyleObjHandle;
  LeaderPoints = source->LeaderPoints;
  FAnnowidth = source->FAnnowidth;
  FAnnoheight = source->FAnnoheight;
  FAnnotationhandle = source->FAnnotationhandle;
  FPointsDirty = true;
}

std::vector<TPoint> TLeader_::ScreenLeaderPoints(const TFangContextInfo& FCI) {
  return drafting::ScreenPoints(LeaderPoints, FCI, CombinedMatrix(FCI));
}

// The path must touch the pick square before anything is reported. An excluded leader is kept out
// of the entity list but still offers its points, inner ones included, as endpoints.
void TLeader_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (LeaderPoints.size() < 2) return;
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!IsTouchRect3D(FCI, square.P1, square.P2)) return;
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  if (!drafting::SnapModeOn(*this, OsModeEndpoint)) return;
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  for (const TPoint3D& p : LeaderPoints) offer.Offer(p, OsModeEndpoint);
}

// An empty leader counts as inside, and this is tested before the mapping function; with points
// but no mapping the answer is false.
bool TLeader_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (LeaderPoints.empty()) return true;
  if (!FangContext.map_fn) return false;
  return drafting::AllInRect(ScreenLeaderPoints(FangContext), RectP1, RectP2);
}

// A leader is an open path and encloses no area.
bool TLeader_::Is_Point_Inside_Object3D(const TPoint& /*aPoint*/, const TFangContextInfo& /*FangContext*/) {
  return false;
}

// Tests the straight segments between path points, for a curved leader too. Writing i + 1 < size
// avoids unsigned wrap-around on an empty list.
bool TLeader_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (LeaderPoints.size() < 2 || !FangContext.map_fn) return false;
  const std::vector<TPoint> screen = ScreenLeaderPoints(FangContext);
  for (std::size_t i = 0; i + 1 < screen.size(); ++i)
    if (TCADEntityUtils::IsTouchRect_Line(screen[i], screen[i + 1], RectP1, RectP2)) return true;
  return false;
}

// The displacement is in world coordinates, so with a tilted extrusion each point is taken to
// world, shifted and taken back. The notification then marks the curve stale.
void TLeader_::Move_(const TPoint3D& Relativ_dPoint) {
  const bool plain = SamePoint3D(FExtrusion, UnitZ3D, 1e-10);
  for (TPoint3D& p : LeaderPoints)
    p = plain ? p + Relativ_dPoint : (p.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion);
  NotifyChange(this);
}

// The list takes over the new entity, and the returned pointer does not own it. Visibility_ 0
// means visible.
TLeader_* AddLeader(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  return static_cast<TLeader_*>(aList.AddEntity(std::make_unique<TLeader_>(
      1, LineTypeScale_, Visibility_ == 0, Extrusion_, colIndex, layerID, linetypeID, &aList, EntityKindLeader, handle)));
}

// The factory makes a bare, visible leader with a Z extrusion, zero indices and no path points; it
// draws nothing until at least two points are filled in.
void RegisterLeaderEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindLeader, "TLeader_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TLeader_>(1, 1.0, true, UnitZ3D, 0, 0, 0, aList, EntityKindLeader, "");
  });
}

}  // namespace korvant
