/*
 * Keeps a free-form curve as control points, fit points and knots, and turns it into a list of
 * sampled points that drawing, extents, picking and snapping share. The ordinary setters end in
 * NotifyChange, which marks the samples dirty and takes them again at once through SampleCurve. If
 * there are fit points but no control points, sampling first builds a cubic from them and replaces
 * the stored arrays. The hardSet functions skip all of this, so an owner that uses them has to
 * trigger a notification afterwards.
 */
#include "cad/entities/drafting/CADSpline.h"

#include <cmath>
#include <stdexcept>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/tables/CADGlobals.h"
#include "cad/entities/tables/CADLineTypes.h"

namespace korvant {

namespace {

// An empty list counts as finite, so an empty curve passes through unchanged.
bool AllFinite(const TPointList& aPoints) {
  for (const TPoint3D& p : aPoints)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

}  // namespace

TSpline_::TSpline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P3_,
                   const TPoint3D& P4_, std::int32_t Degree_, std::uint8_t SplineFlag_, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FP3(P3_),
      FP4(P4_),
      FSplineFlag(SplineFlag_),
      FDegree(Degree_) {}

// NotifyChange comes first because it resamples; the data change is then announced with the new
// curve in place.
void TSpline_::Changed() {
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TSpline_::SetSplinePoints(const TPointList& aValue) {
  FSplinePoints = aValue;
  Changed();
}

void TSpline_::SetControlPoints(const TPointList4D& aValue) {
  FControlPoints = aValue;
  Changed();
}

// While there are no control points, the notification already builds them and the knots from these
// fit points and replaces the fit points themselves. Arrays set afterwards overwrite the built
// ones.
void TSpline_::SetFitPoints(const TPointList& aValue) {
  FFitPoints = aValue;
  Changed();
}

void TSpline_::SetKnotValue(const TDoubleArray& aValue) {
  FKnotValue = aValue;
  Changed();
}

void TSpline_::SetP3(const TPoint3D& aValue) {
  // A change within 1e-10 counts as none and saves a resampling.
  if (SamePoint3D(aValue, FP3, 1e-10)) return;
  FP3 = aValue;
  Changed();
}

void TSpline_::SetP4(const TPoint3D& aValue) {
  if (SamePoint3D(aValue, FP4, 1e-10)) return;
  FP4 = aValue;
  Changed();
}

void TSpline_::SetKnoteTolerance(double aValue) {
  if (aValue == FKnoteTolerance) return;
  FKnoteTolerance = aValue;
  Changed();
}

void TSpline_::SetControlPointsTolerance(double aValue) {
  if (aValue == FControlPointsTolerance) return;
  FControlPointsTolerance = aValue;
  Changed();
}

void TSpline_::SetFitTolerance(double aValue) {
  if (aValue == FFitTolerance) return;
  FFitTolerance = aValue;
  Changed();
}

void TSpline_::SetSplineFlag(std::uint8_t aValue) {
  if (aValue == FSplineFlag) return;
  FSplineFlag = aValue;
  Changed();
}

void TSpline_::SetDegree(std::int32_t aValue) {
  if (aValue == FDegree) return;
  FDegree = aValue;
  Changed();
}

// Needs at least one fit point. N fit points give N+1 auxiliary points, N+3 control points and N+7
// knots, which is the knot count of a cubic (control points + 3 + 1): 4 fit points give 5, 7 and
// 11.
void TSpline_::BuildFromFitPoints() {
  const TPointList& x = FFitPoints;
  const std::size_t N = x.size();
  // Auxiliary points 1e-5 from each fit point towards the previous auxiliary point (in x, y).
  TPointList F(N + 1);
  F[0] = x[0];
  for (std::size_t j = 1; j < N; ++j) {
    const TPoint3D v = F[j - 1] - x[j];
    const double length = v.VectorLength();
    // Coinciding points have no direction; the zero vector avoids a division by zero and leaves
    // F[j] on x[j]. Otherwise, with F[0] = (0,0,0) and x[1] = (10,0,0), F[1] becomes
    // (9.99999,0,0).
    const TPoint3D e = length == 0.0 ? ZeroPoint3D : v * (1.0 / length);
    F[j] = {x[j].x + e.x / 100000.0, x[j].y + e.y / 100000.0, x[j].z};
  }
  F[N] = x[N - 1];
  TDoubleArray K(N + 7, 0.0);
  // K[0] to K[3] stay 0 and each later knot adds the distance between neighbouring auxiliary
  // points. Three points 10 apart give K[4] and K[5] of about 10 and 20, and the four end knots
  // K[6] to K[9] of about 21.
  for (std::size_t i = 1; i < N; ++i) K[i + 3] = K[i + 2] + F[i].Distance(F[i - 1]);
  // The last span has the length 1; a single fit point keeps every knot at 0.
  const double last = N == 1 ? 0.0 : K[N + 2] + 1.0;
  for (std::size_t i = N + 3; i <= N + 6; ++i) K[i] = last;
  TPointList4D C(N + 3, TPoint4D{0.0, 0.0, 0.0, 1.0});
  C[0] = x[0].ToPoint4d(1.0);
  C[N + 2] = x[N - 1].ToPoint4d(1.0);
  // A closed curve ends on its first point, so the last span gets the real distance back to the
  // start instead of the length 1, and the four end knots are levelled again.
  if (FSplineFlag == SplineFlagClosed) {
    F[N] = x[0];
    C[N + 2] = x[0].ToPoint4d(1.0);
    K[N + 3] = K[N + 2] + F[N].Distance(F[N - 1]);
    for (std::size_t i = N + 4; i <= N + 6; ++i) K[i] = K[N + 3];
  }
  CalcDeBoorPoints(C, F, K, FP4, FP3);
  // x refers to FFitPoints, so the arrays may be moved in only after the last read of x. From here
  // on FFitPoints holds the N+1 auxiliary points.
  FFitPoints = std::move(F);
  FControlPoints = std::move(C);
  FKnotValue = std::move(K);
}

TPointList TSpline_::SampleCurve() {
  TPoint3DList list;
  try {
    // Control points take precedence over fit points. One or two control points give an empty
    // curve, since the other branch needs none at all.
    if (FControlPoints.size() > 2) {
      NurbsCurvePoints(FFitPoints, FControlPoints, FKnotValue, list, SplineSamplingTolerance, FDegree);
    } else if (FControlPoints.empty() && !FFitPoints.empty()) {
      // This fills FControlPoints, so the next sampling takes the first branch and does not build
      // again.
      BuildFromFitPoints();
      NurbsCurvePoints(FFitPoints, FControlPoints, FKnotValue, list, SplineSamplingTolerance, FDegree);
    }
  } catch (const std::out_of_range&) {
    // Too few knots or control points for the curve (an owner still filling the arrays): no curve.
    return {};
  }
  TPointList points = list.ToPointList();
  // Non-finite data give no curve rather than NaN in the drawing and the extents.
  if (!AllFinite(points)) return {};
  return points;
}

const TPointList& TSpline_::SplinePoints() {
  if (FPointsDirty) {
    FSplinePoints = SampleCurve();
    // The flag is cleared even when the result is empty, so failed data are not sampled again on
    // each call but only after the next change.
    FPointsDirty = false;
  }
  return FSplinePoints;
}

void TSpline_::calcDeBoor(int /*s*/) {
  CalcDeBoorPoints(FControlPoints, FFitPoints, FKnotValue, FP4, FP3);
  // No notification runs here, so the flag has to be set by hand to make SplinePoints sample
  // again.
  FPointsDirty = true;
  SplinePoints();
}

void TSpline_::NotifyChange(const void* aSender) {
  TCAD_Entity::NotifyChange(aSender);
  FPointsDirty = true;
  // Sampling cannot wait for the next reader: BuildList and RebuildExtents read FSplinePoints
  // directly and would use the old curve.
  SplinePoints();
}

void TSpline_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    RenderLineType(*ltype, rci, aParentDrawStates);
  } else if (!FSplinePoints.empty()) {
    gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
    gl.Begin(gl::LINE_STRIP);
    for (const TPoint3D& p : FSplinePoints) gl.Vertex3d(p.x, p.y, p.z);
    gl.End();
  }
  gl.PopMatrix();
}

void TSpline_::RebuildExtents() {
  ResetExtents();
  // Without points the dirty flag stays set, so the extents remain marked for rebuilding once a
  // curve exists.
  if (FSplinePoints.empty()) return;
  const Matrix& m = OCS_WCS();
  for (const TPoint3D& p : FSplinePoints) WidenExtents(TransformPointAffine(p, m));
  RemoveOption(TEntityOption::eoExtentsDirty);
  ICADDocument* document = Document();
  // With SPLFrame at 1 the control points, which may lie well off the curve, count towards the
  // extents too. Their weights are ignored.
  if (document != nullptr && document->Globals().SPLFrame == 1)
    for (const TPoint4D& c : FControlPoints) WidenExtents(TransformPointAffine({c.x, c.y, c.z}, m));
}

void TSpline_::Assign(const TGLQJXSceneObject& aSource) {
  TCAD_Entity::Assign(aSource);
  // The const is cast away because SplinePoints may have to resample the source first.
  auto* source = dynamic_cast<TSpline_*>(const_cast<TGLQJXSceneObject*>(&aSource));
  if (source == nullptr || source == this) return;
  // This has to come before the other arrays are copied: sampling the source may replace its fit
  // points, control points and knots.
  FSplinePoints = source->SplinePoints();
  FControlPoints = source->FControlPoints;
  FFitPoints = source->FFitPoints;
  FP3 = source->FP3;
  FP4 = source->FP4;
  FSplineFlag = source->FSplineFlag;
  FDegree = source->FDegree;
  FKnotValue = source->FKnotValue;
  FKnoteTolerance = source->FKnoteTolerance;
  FControlPointsTolerance = source->FControlPointsTolerance;
  FFitTolerance = source->FFitTolerance;
  FPointsDirty = false;
}

bool TSpline_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const TPointList& points = SplinePoints();
  // An empty curve counts as inside any rectangle, even without a mapping function.
  if (points.empty()) return true;
  if (!FangContext.map_fn) return false;
  return drafting::AllInRect(drafting::ScreenPoints(points, FangContext, CombinedMatrix(FangContext)), RectP1, RectP2);
}

bool TSpline_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const TPointList& points = SplinePoints();
  // Two points are the least that form a segment; the check also keeps the closing test from
  // reading an empty list.
  if (points.size() < 2 || !FangContext.map_fn) return false;
  const std::vector<TPoint> screen = drafting::ScreenPoints(points, FangContext, CombinedMatrix(FangContext));
  for (std::size_t i = 0; i + 1 < screen.size(); ++i)
    if (TCADEntityUtils::IsTouchRect_Line(screen[i], screen[i + 1], RectP1, RectP2)) return true;
  return (FSplineFlag & SplineFlagClosed) != 0 &&
         TCADEntityUtils::IsTouchRect_Line(screen.back(), screen.front(), RectP1, RectP2);
}

bool TSpline_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  // Only a closed spline has an inside; the sampled points are tested as a polygon on the screen.
  if ((FSplineFlag & SplineFlagClosed) == 0 || !FangContext.map_fn) return false;
  const TPointList& points = SplinePoints();
  if (points.empty()) return false;
  return drafting::InsideOrOnEdge(drafting::ScreenPoints(points, FangContext, CombinedMatrix(FangContext)), aPoint);
}

void TSpline_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!IsTouchRect3D(FCI, square.P1, square.P2)) return;
  // The spline is listed as hit even when no snap mode is on. An excluded spline is left out of
  // the list, but the code still goes on to the offers.
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  const std::size_t n = FControlPoints.size();
  const auto control = [this](std::size_t i) {
    const TPoint4D& c = FControlPoints[i];
    return TPoint3D(c.x, c.y, c.z);
  };
  if (drafting::SnapModeOn(*this, OsModeEndpoint) && n > 0) {
    // The inner two exist as distinct candidates only from four control points on.
    offer.Offer(control(0), OsModeEndpoint);
    // Four control points offer 0, 1, 2 and 3; three offer only 0 and 2.
    if (n >= 4) {
      offer.Offer(control(1), OsModeEndpoint);
      offer.Offer(control(n - 2), OsModeEndpoint);
    }
    offer.Offer(control(n - 1), OsModeEndpoint);
  }
  // The middle is taken by index, not by length along the curve: of 101 samples it is number 50.
  if (drafting::SnapModeOn(*this, OsModeMidpoint) && !FSplinePoints.empty())
    offer.Offer(FSplinePoints[FSplinePoints.size() / 2], OsModeMidpoint);
}

// The end tangents are directions and the knots are distances, so neither changes with a shift.
// The control points must move, because the notification samples the curve from them again.
void TSpline_::Move_(const TPoint3D& Relativ_dPoint) {
  for (TPoint3D& p : FSplinePoints) p = p + Relativ_dPoint;
  for (TPoint4D& c : FControlPoints) {
    c.x += Relativ_dPoint.x;
    c.y += Relativ_dPoint.y;
    c.z += Relativ_dPoint.z;
  }
  for (TPoint3D& p : FFitPoints) p = p + Relativ_dPoint;
  NotifyChange(this);
}

bool TSpline_::IsIntersection(const TPoint& /*P*/, int /*inx*/, const TFangContextInfo& /*FCI*/,
                              TFangResult& /*Fangresult*/) {
  return false;
}

TSpline_* AddSpline(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                    const TPoint3D& Extr, const TPoint3D& P3_, const TPoint3D& P4_, std::uint8_t SplineFlag_,
                    std::int32_t Degree_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // The constructor takes the degree before the flag, the reverse of this function's order. Both
  // are integers, so a swap would still compile.
  return static_cast<TSpline_*>(
      aList.AddEntity(std::make_unique<TSpline_>(LW, LTS, Visibility_ == 0, Extr, P3_, P4_, Degree_, SplineFlag_,
                                                 colIndex, layerID, linetypeID, &aList, EntityKindSpline, handle)));
}

void RegisterSplineEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindSpline, "TSpline_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    // The new spline has degree 0 and empty arrays, so it shows nothing until its owner fills
    // them.
    return std::make_unique<TSpline_>(1, 1.0, true, UnitZ3D, ZeroPoint3D, ZeroPoint3D, 0, 0, 0, 0, 0, aList,
                                      EntityKindSpline, "");
  });
}

}  // namespace korvant
