#pragma once
// The free-form curve entity: control points with weights and a knot vector (optionally with fit
// points), or fit points alone, from which it builds a cubic curve through them itself. The curve
// is sampled into the spline points, which it draws, picks and snaps. All points are world
// coordinates (the matrix of this kind is the identity).

#include <cstdint>
#include <string>

#include "cad/CADNurbs.h"
#include "cad/entities/CADEntity.h"

namespace korvant {

class TCADEntityRegistry;

// The tolerance of the curve sampling, in drawing units.
inline constexpr double SplineSamplingTolerance = 0.001;
// SplineFlag bit of a closed spline.
inline constexpr std::uint8_t SplineFlagClosed = 1;

class TSpline_ : public TCAD_Entity {
 public:
  TSpline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P3_, const TPoint3D& P4_,
           std::int32_t Degree_, std::uint8_t SplineFlag_, std::int16_t ColIndex, std::int32_t LayerID,
           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const std::string& Entityhandle);

  std::string ClassName() const override { return "TSpline_"; }

  // The sampled curve, rebuilt first when dirty.
  const TPointList& SplinePoints();
  // Copies and notifies; the notification rebuilds from the curve's data, so written points do
  // not last.
  void SetSplinePoints(const TPointList& aValue);
  // The entity's own arrays.
  const TPointList4D& ControlPoints() const { return FControlPoints; }
  const TPointList& FitPoints() const { return FFitPoints; }
  const TDoubleArray& KnotValue() const { return FKnotValue; }
  // Copy and notify, always.
  void SetControlPoints(const TPointList4D& aValue);
  void SetFitPoints(const TPointList& aValue);
  void SetKnotValue(const TDoubleArray& aValue);
  // Take the caller's array over; no notification, the stored spline points stay as they are.
  void hardSetControlPoints(TPointList4D&& cp) { FControlPoints = std::move(cp); }
  void hardSetFitPoints(TPointList&& fp) { FFitPoints = std::move(fp); }
  void hardSetKnotValue(TDoubleArray&& kv) { FKnotValue = std::move(kv); }
  void hardSetP3(const TPoint3D& p) { FP3 = p; }
  void hardSetP4(const TPoint3D& p) { FP4 = p; }

  // Start and end tangent of the fit-point interpolation.
  const TPoint3D& P3() const { return FP3; }
  void SetP3(const TPoint3D& aValue);
  const TPoint3D& P4() const { return FP4; }
  void SetP4(const TPoint3D& aValue);
  double KnoteTolerance() const { return FKnoteTolerance; }
  void SetKnoteTolerance(double aValue);
  double ControlPointsTolerance() const { return FControlPointsTolerance; }
  void SetControlPointsTolerance(double aValue);
  double FitTolerance() const { return FFitTolerance; }
  void SetFitTolerance(double aValue);
  std::uint8_t SplineFlag() const { return FSplineFlag; }
  void SetSplineFlag(std::uint8_t aValue);
  std::int32_t Degree() const { return FDegree; }
  void SetDegree(std::int32_t aValue);
  bool PointsDirty() const { return FPointsDirty; }

  // The de Boor points of the fit points in place (with P3 and P4), then the points rebuilt. The
  // argument is not used.
  void calcDeBoor(int s);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 23; }

 private:
  void Changed();
  // Replaces fit points, control points and knots by the cubic through the fit points.
  void BuildFromFitPoints();
  // The curve of the current data; empty when the data are incomplete or give no finite curve.
  TPointList SampleCurve();

  TPointList FSplinePoints;
  TPointList4D FControlPoints;
  TPointList FFitPoints;
  TDoubleArray FKnotValue;
  TPoint3D FP3;
  TPoint3D FP4;
  double FKnoteTolerance = 0.0;
  double FControlPointsTolerance = 0.0;
  double FFitTolerance = 0.0;
  std::uint8_t FSplineFlag;
  std::int32_t FDegree;
  bool FPointsDirty = true;
};

// Adds a spline with the document's current colour, layer, line type and handle; the owner then
// fills its arrays. A visibility byte of 0 means visible.
TSpline_* AddSpline(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                    const TPoint3D& Extr, const TPoint3D& P3_, const TPoint3D& P4_, std::uint8_t SplineFlag_,
                    std::int32_t Degree_);

// Registers the spline (kind 19).
void RegisterSplineEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
