#pragma once
// The positioned entities: TPoint_ (one insertion point and a rotation; the point entity of kind 1
// drawn as a point mark, and the base of every entity placed at a point), TQuadricPoint_ (the base
// of the bodies drawn as GLU quadrics: normal smoothing and direction) and the comparer that
// orders entities by their drawing rank.

#include <cstdint>
#include <vector>

#include "cad/GLFacade.h"
#include "cad/GLQuadrics.h"
#include "cad/entities/CADEntity.h"

namespace korvant {

class TCADEntityRegistry;

enum class TNormalSmoothing : std::uint8_t { nsFlat, nsSmooth, nsNone };
enum class TNormalDirection : std::uint8_t { ndInside, ndOutside };

class TPoint_ : public TCAD_Entity {
 public:
  TPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
          const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
          TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TPoint_"; }

  const TPoint3D& P1() const { return Fp1; }
  void SetP1(const TPoint3D& aValue);
  double Angle() const { return FAngle; }
  virtual void SetAngle(double aValue);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  // The entity's matrix moved to P1: its own geometry is given relative to P1.
  void ResetOCS_WCS() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 11; }

  // The world size of the point mark: PDSize as world units when positive, else a share of the
  // smaller visible extent of the view; 0 when the view maps both reference points to one pixel
  // (or there is no view), which draws a dot.
  double PointMarkSize(double aPDSize) const;

 protected:
  TPoint3D Fp1;
  double FAngle;
};

class TQuadricPoint_ : public TPoint_ {
 public:
  TQuadricPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
                 const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TQuadricPoint_"; }
  int SortOrder() const override { return 10; }

  TNormalSmoothing Normals() const { return FNormals; }
  void SetNormals(TNormalSmoothing aValue);
  TNormalDirection NormalDirection() const { return FNormalDirection; }
  void SetNormalDirection(TNormalDirection aValue);

  void SetupQuadricParams(TGLUQuadric& Quadric, bool Textured) const;
  void SetNormalQuadricOrientation(TGLUQuadric& Quadric) const;
  void SetInvertedQuadricOrientation(TGLUQuadric& Quadric) const;

 private:
  TNormalSmoothing FNormals = TNormalSmoothing::nsSmooth;
  TNormalDirection FNormalDirection = TNormalDirection::ndOutside;
};

// Orders entities by their drawing rank, ascending.
class TCADEntityComparer {
 public:
  static int Compare(const TCAD_Entity* Left, const TCAD_Entity* Right);
  // Stable: equal ranks keep their order.
  static void Sort(std::vector<TCAD_Entity*>& aEntities);
};

// Registers the point entity (kind 1).
void RegisterPointEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
