#pragma once
// Arcs and elliptical arcs on the circle: the arc runs counter-clockwise from Angle to EndAngle
// (radians) and with a thickness becomes a curved band; the ellipse has the major-axis vector P2,
// the axis ratio in Radius and its start and end parameters in Angle and EndAngle. An edge of a
// hatch boundary is drawn with mirrored angles unless DWFlag has bit 128.

#include <cmath>

#include "cad/entities/drafting/CADCircle.h"

namespace korvant {

// DWFlag bit: an arc or ellipse edge of a hatch keeps its angles.
inline constexpr std::int32_t DWFlagKeepAngles = 128;

class TArc_ : public TCircle_ {
 public:
  TArc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
        double EndAngle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID,
        std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
        const std::string& Entityhandle);

  std::string ClassName() const override { return "TArc_"; }

  double EndAngle() const { return FEndAngle; }
  void SetEndAngle(double aValue);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 34; }
  void BuildVirtualPoints() override;
  // Start and end, each brought into [0, 2pi), agree (equal angles count as a full circle).
  bool IsFullCircle() const override;

 protected:
  // The drawn range: mirrored (2pi - EndAngle to 2pi - Angle) for a hatch edge without bit 128.
  void DrawnRange(double& s, double& e) const;
  // No snap at all when start and end agree.
  bool HasNoSweep() const { return std::fabs(Angle() - FEndAngle) <= 1e-16; }

  double FEndAngle;
};

class TEllipse_ : public TArc_ {
 public:
  TEllipse_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
            double EndAngle_, const TPoint3D& P1_, const TPoint3D& P2_, double Radius_, std::int16_t ColIndex,
            std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
            std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TEllipse_"; }

  // The major-axis end relative to the centre, in world orientation.
  const TPoint3D& P2() const { return FP2; }
  void SetP2(const TPoint3D& aValue);

  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 33; }
  void BuildVirtualPoints() override;

  // The outline point of parameter t (local, z = 0).
  TPoint3D PointAt(double t) const;

 private:
  TPoint3D FP2;
};

TArc_* AddArc(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
              double Thickness_, const TPoint3D& P1_, double Radius_, double Angle_, double EndAngle_);
TEllipse_* AddEllipse(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                      const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& P2_,
                      double Ratio_, double StartParam_, double EndParam_);

// Registers the arc (kind 4) and the ellipse (kind 8).
void RegisterArcEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
