#pragma once
// The leader: a path from an arrow tip to an annotation, drawn straight or as a smooth cubic
// through its points, with an optional arrowhead at the first point (built in, or an arrow block
// of the dimension style) and an optional hook line at the last. Arrow size, gap and arrow block
// come from a dimension style of the document, the global one standing in.

#include <cstdint>
#include <string>

#include "cad/CADNurbs.h"
#include "cad/entities/CADEntity.h"
#include "cad/entities/tables/CADBlocks.h"

namespace korvant {

class TCADEntityRegistry;
class TCAD_DimStyle;

// Arrow-block names that count as standard arrowheads (exact comparison).
bool IsStandardArrowBlockName(const std::string& aName);

class TLeader_ : public TCAD_Entity {
 public:
  TLeader_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex, std::int32_t LayerID,
           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const std::string& Entityhandle);

  std::string ClassName() const override { return "TLeader_"; }

  // The path P0 … P(n−1) in object coordinates; P0 is the arrow tip. The owner fills it and
  // calls NotifyChange.
  TPointList LeaderPoints;

  std::uint8_t PathType() const { return FPathType; }
  void SetPathType(std::uint8_t aValue);
  std::uint8_t ArrowheadOn() const { return FArrowheadon; }
  void SetArrowheadOn(std::uint8_t aValue);
  std::uint8_t HooklineOnXDir() const { return FHooklineonxdir; }
  void SetHooklineOnXDir(std::uint8_t aValue);
  std::uint8_t HasHookLine() const { return Fhashookline; }
  void SetHasHookLine(std::uint8_t aValue);
  std::int16_t AnnoType() const { return Fannotype; }
  void SetAnnoType(std::int16_t aValue);
  std::int16_t ColorForByBlock() const { return FColorForByBlock; }
  void SetColorForByBlock(std::int16_t aValue);
  double AnnoHeight() const { return FAnnoheight; }
  void SetAnnoHeight(double aValue);
  double Annowidth() const { return FAnnowidth; }
  void SetAnnowidth(double aValue);
  const TPoint3D& XDir() const { return FXdir; }
  void SetXDir(const TPoint3D& aValue);
  const TPoint3D& OffsetToBlockInsp() const { return FOffsetToBlockInsPt; }
  void SetOffsetToBlockInsp(const TPoint3D& aValue);
  const std::string& DimstyleObjHandle() const { return FDimstyleObjHandle; }
  void SetDimstyleObjHandle(const std::string& aValue);
  const std::string& AnnotationHandle() const { return FAnnotationhandle; }
  void SetAnnotationHandle(const std::string& aValue);
  bool PointsDirty() const { return FPointsDirty; }
  void SetPointsDirty(bool aValue);

  // Derived curve data of a curved leader (rebuilt by the drawing).
  const TPointList& SplinePoints() const { return FSplinePoints; }
  const TPointList4D& ControlPoints() const { return FControlPoints; }
  const TDoubleArray& KnotValue() const { return FKnotValue; }

  // Arrow size A (DIMASZ × DIMSCALE), gap G (|DIMGAP| × DIMSCALE) and pull-back a (DIMASZ).
  double GetArrowSize();
  double GetGap();
  double GetPullBack();
  // The effective path point E(i): the ends pulled back where arrow and hook ask for it.
  TPoint3D GetLeaderPoint(int i);
  // Whether the last segment lies within 15° of the horizontal.
  bool LastSegmentHorizontal() const;
  // The curve data from the effective points: knots, control points, curve points.
  void BuildCurve();

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 42; }

 private:
  enum class TArrowKind : std::uint8_t { akBuiltIn, akMissingBlock, akBlock };
  template <class T>
  void Store(T& aField, const T& aValue);
  // The leader's dimension style, nullptr when none is found.
  const TCAD_DimStyle* LeaderStyle() const;
  const TCAD_DimStyle* GlobalStyle() const;
  // What DIMLDRBLK names: nothing ("00" or no style), a block that is not there, or a block.
  TArrowKind ArrowKind(TCAD_Block*& aBlock);
  TPoint3D HookDirection() const;
  void DrawArrowTriangle(IGLFacade& gl, const TPoint3D& aBase, const TPoint3D& aU, double A) const;
  void RenderArrowBlock(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates, TCAD_Block& aBlock,
                        double A);
  std::vector<TPoint> ScreenLeaderPoints(const TFangContextInfo& FCI);

  std::uint8_t FPathType = 0;
  std::uint8_t FArrowheadon = 1;
  std::uint8_t FHooklineonxdir = 1;
  std::uint8_t Fhashookline = 0;
  std::int16_t Fannotype = 0;
  std::int16_t FColorForByBlock = 0;
  double FAnnoheight = 0.0;
  double FAnnowidth = 0.0;
  TPoint3D FXdir;
  TPoint3D FOffsetToBlockInsPt;
  std::string FDimstyleObjHandle;
  std::string FAnnotationhandle;
  TPointList FSplinePoints;
  TPointList4D FControlPoints;
  TDoubleArray FKnotValue;
  bool FPointsDirty = true;
  // The arrow block, found again after the block list changed.
  TCAD_BlockRef FArrowBlock;
};

// Adds a leader (line width 1) with the document's current colour, layer, line type and handle.
TLeader_* AddLeader(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_);

// Registers the leader (kind 31).
void RegisterLeaderEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
