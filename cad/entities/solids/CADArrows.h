#pragma once
// The bodies drawn from GLU quadrics and rings: the sphere (around its point), the straight arrow
// (shaft, foot cap, cone head and the ring between them, along the local z axis) and the curved
// arrow (a tube swept along an arc in the local XY plane, closed at its start, with a cone head at
// its end; its rings have the radius parameter times RadiusSchaft).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/GLVectorMath.h"
#include "cad/entities/CADPoint.h"

namespace korvant {

class TCADEntityRegistry;

class TSphere_ : public TQuadricPoint_ {
 public:
  TSphere_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extrusion_, const TPoint3D& p, int segments,
           double radius, std::int16_t ColIndex, std::int32_t LayerID, TCAD_EntityList* ParentEntityList_,
           std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TSphere_"; }

  int Segments() const { return FSegments; }
  void SetSegments(int aValue);
  double Radius() const { return FRadius; }
  // A value within max(1e-12 · the smaller magnitude, 1e-12) of the radius changes nothing.
  void SetRadius(double aValue);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 12; }

 private:
  int FSegments;
  double FRadius;
};

class TArrow_ : public TQuadricPoint_ {
 public:
  TArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, int ASegments, double ALengthSchaft,
          double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze, const TPoint3D& P1_, std::int16_t ColIndex,
          std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
          const std::string& Entityhandle);

  std::string ClassName() const override { return "TArrow_"; }

  double LengthSchaft() const { return FLengthSchaft; }
  void SetLengthSchaft(double aValue) { Store(FLengthSchaft, aValue); }
  double LengthSpitze() const { return FLengthSpitze; }
  void SetLengthSpitze(double aValue) { Store(FLengthSpitze, aValue); }
  double RadiusSchaft() const { return FRadiusSchaft; }
  void SetRadiusSchaft(double aValue) { Store(FRadiusSchaft, aValue); }
  double RadiusSpitze() const { return FRadiusSpitze; }
  void SetRadiusSpitze(double aValue) { Store(FRadiusSpitze, aValue); }
  int Segments() const { return FSegments; }
  void SetSegments(int aValue) { Store(FSegments, aValue); }
  // The stacks of the two cylinders (the arrow's own, not the entity's Stacks).
  int ArrowStacks() const { return FStacks; }
  void SetArrowStacks(int aValue) { Store(FStacks, aValue); }
  int Loops() const { return FLoops; }
  void SetLoops(int aValue) { Store(FLoops, aValue); }

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 100; }

 private:
  template <class T>
  void Store(T& aField, T aValue) {
    if (aField == aValue) return;
    aField = aValue;
    NotifyChange(this);
    NotifyEntityDataChange(this);
  }

  double FLengthSchaft;
  double FLengthSpitze;
  double FRadiusSchaft;
  double FRadiusSpitze;
  int FSegments;
  int FStacks;
  int FLoops;
};

class TRoundArrow_ : public TPoint_ {
 public:
  TRoundArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, int ASegments, double AStartAngle,
               double AEndAngle, double ARadius, double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze,
               const TPoint3D& P1_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TRoundArrow_"; }

  double SchaftStartAngle() const { return FStartAngle; }
  void SetSchaftStartAngle(double aValue) { Store(FStartAngle, aValue); }
  double SchaftEndAngle() const { return FEndAngle; }
  void SetSchaftEndAngle(double aValue) { Store(FEndAngle, aValue); }
  double LengthSpitze() const { return FLengthSpitze; }
  void SetLengthSpitze(double aValue) { Store(FLengthSpitze, aValue); }
  double Radius() const { return FRadius; }
  void SetRadius(double aValue) { Store(FRadius, aValue); }
  double RadiusSchaft() const { return FRadiusSchaft; }
  void SetRadiusSchaft(double aValue) { Store(FRadiusSchaft, aValue); }
  double RadiusSpitze() const { return FRadiusSpitze; }
  void SetRadiusSpitze(double aValue) { Store(FRadiusSpitze, aValue); }
  int Segments() const { return FSegments; }
  void SetSegments(int aValue) { Store(FSegments, aValue); }

  // The arc's nodes (single precision), rebuilt on every change notification.
  const std::vector<TAffineVector>& Nodes() const { return FNodes; }
  void RebuildNodes();

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 101; }

 private:
  template <class T>
  void Store(T& aField, T aValue) {
    if (aField == aValue) return;
    aField = aValue;
    NotifyChange(this);
    NotifyEntityDataChange(this);
  }
  // The direction of the tube at node i: the start and end tangents at the ends, else the chord of
  // the neighbours (zero when they nearly coincide).
  TAffineVector Direction(std::size_t i) const;

  double FStartAngle;
  double FLengthSpitze;
  double FEndAngle;
  double FRadius;
  double FRadiusSchaft;
  double FRadiusSpitze;
  int FSegments;
  std::vector<TAffineVector> FNodes;
};

// Builders with the document's current colour, layer, line type and handle; visibility 0 = visible.
TSphere_* AddSphere(TCAD_EntityList& aList, std::uint8_t Visibility_, const TPoint3D& Extrusion_, const TPoint3D& P1_,
                    double Radius_);
// The sizes in this order (not the constructor's).
TArrow_* AddArrow(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                  const TPoint3D& Extr, int ASegments, double ARadiusSchaft, double ARadiusSpitze,
                  double ALengthSpitze, double ALengthSchaft, const TPoint3D& P1_);
TRoundArrow_* AddRoundArrow(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                            const TPoint3D& Extr, int ASegments, double AStartAngle, double AEndAngle, double ARadius,
                            double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze, const TPoint3D& P1_);

// Registers the sphere (kind 36, load only), the curved arrow (24) and the straight arrow (25).
void RegisterArrowEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
