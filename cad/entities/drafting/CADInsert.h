#pragma once
// Block references and their attributes: TInsert_ places a block at a point, scaled per axis,
// rotated about its z axis and repeated as an array of columns and rows, and may carry attributes;
// TAttrib_ is such an attribute (a single-line text with a tag), TAttdef_ its definition inside a
// block (an attribute with a prompt).

#include <cstdint>
#include <memory>
#include <string>

#include "cad/entities/CADPoint.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/tables/CADBlocks.h"

namespace korvant {

class TCADEntityRegistry;

inline constexpr std::uint8_t EntityKindAttrib = 6;
inline constexpr std::uint8_t EntityKindAttdef = 7;

// Bit 0 of AttribFlag: the attribute is not drawn.
inline constexpr std::uint8_t AttribFlagInvisible = 1;
// DWFlag bit set on an attribute whose extents could not be taken (it has no extent points).
inline constexpr int AttribNoExtentsBit = 8;

class TAttrib_ : public TText_ {
 public:
  // The rotation comes in radians and is kept in degrees like every text's; Flag74_ is the
  // vertical justification (Flag73_ is not kept).
  TAttrib_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
           const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
           const std::string& TagStr_, const std::string& TextStyle_, double TextHeight_, double XScale_,
           double ObliqueAngle_, std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t HorAlign_,
           std::uint8_t Flag73_, std::uint8_t Flag74_, std::int16_t ColIndex, std::int32_t LayerID,
           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const std::string& Entityhandle);

  std::string ClassName() const override { return "TAttrib_"; }

  const std::string& TagStr() const { return FTagStr; }
  void SetTagStr(const std::string& aValue);
  std::uint8_t AttribFlag() const { return FAttribFlag; }
  void SetAttribFlag(std::uint8_t aValue);
  std::uint8_t Flag74() const { return FFlag74; }
  void SetFlag74(std::uint8_t aValue);
  double InsertRotation() const { return FInsertRotation; }
  void SetInsertRotation(double aValue);
  bool Invisible() const { return (FAttribFlag & AttribFlagInvisible) != 0; }

  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  bool Is_Point_Inside_Object3D(const TPoint& /*aPoint*/, const TFangContextInfo& /*FangContext*/) override {
    return false;
  }
  int SortOrder() const override { return 3; }

 private:
  std::string FTagStr;
  std::uint8_t FAttribFlag = 0;
  std::uint8_t FFlag74 = 0;
  double FInsertRotation = 0.0;
};

class TAttdef_ : public TAttrib_ {
 public:
  TAttdef_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
           const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
           const std::string& TagStr_, const std::string& Promptstr_, const std::string& TextStyle_,
           double TextHeight_, double XScale_, double ObliqueAngle_, std::uint8_t Flag70_, std::uint8_t Flag71_,
           std::uint8_t HorAlign_, std::uint8_t Flag73_, std::uint8_t Flag74_, std::int16_t ColIndex,
           std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
           std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TAttdef_"; }

  const std::string& Promptstr() const { return FPromptStr; }
  void SetPromptstr(const std::string& aValue);

  void Assign(const TGLQJXSceneObject& aSource) override;
  int SortOrder() const override { return 2; }

 private:
  std::string FPromptStr;
};

class TInsert_ : public TPoint_ {
 public:
  // p_1 is the insertion point, Rotation_ the rotation in radians; the block is found by name
  // when first needed.
  TInsert_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, const TPoint3D& p_1,
           const TPoint3D& ScaleFactor, double Rotation_, double Flag44_, double Flag45_, std::uint8_t Flag66_,
           std::uint8_t Flag70_, std::uint8_t Flag71_, const std::string& BlockName_, std::int16_t ColIndex,
           std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
           std::uint8_t EntityKind_, const std::string& Entityhandle);
  ~TInsert_() override;

  std::string ClassName() const override { return "TInsert_"; }

  const std::string& BlockName() const { return FBlockName; }
  // A new name drops the block found for the old one.
  void SetBlockName(const std::string& aValue);
  const TPoint3D& Scale() const { return FScale; }
  void SetScale(const TPoint3D& aValue);
  double Flag44() const { return FFlag44; }
  void SetFlag44(double aValue);
  double Flag45() const { return FFlag45; }
  void SetFlag45(double aValue);
  std::uint8_t Flag66() const { return FFlag66; }
  void SetFlag66(std::uint8_t aValue);
  std::uint8_t Flag70() const { return FFlag70; }
  void SetFlag70(std::uint8_t aValue);
  std::uint8_t Flag71() const { return FFlag71; }
  void SetFlag71(std::uint8_t aValue);
  // Stores the rotation (radians) and always notifies.
  void SetAngle(double aValue) override;

  // The block of BlockName in the document's block list, nullptr while there is none; a block
  // not found is looked for again at the next call.
  TCAD_Block* Block();
  // The insert's attributes, nullptr while it has none.
  TCAD_EntityList* AttribList() const { return FAttribList.get(); }
  // The attribute list, made (list type eltAttrib) when missing.
  TCAD_EntityList& EnsureAttribList();

  void BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*aParentDrawStates*/) override {}
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void ResetOCS_WCS() override;
  void init_OCS_WCS_matrix(const TPoint3D& OCSaxis) override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  // Intersections with the block's entities update the result; the answer itself is always false.
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 1; }

 private:
  // The drawing transform of the cell (c, r): the cell offset in block coordinates, then the
  // insert's matrix, so the spacing is scaled and rotated with the block.
  Matrix CellMatrix(int aColumn, int aRow, const Matrix& aInsertMatrix) const;
  // Sets the block list's by-block colour, material and draw style from the insert.
  void PrepareBlockList(TCAD_EntityList& aBlockList);

  std::string FBlockName;
  TPoint3D FScale;
  TCAD_BlockRef FBlockRef;
  TCAD_Block* FBlockPtr = nullptr;
  double FFlag44;
  double FFlag45;
  std::uint8_t FFlag66;
  std::uint8_t FFlag70;
  std::uint8_t FFlag71;
  std::unique_ptr<TCAD_EntityList> FAttribList;
};

// Builders with the document's current values; a visibility byte of 0 means visible. Rotations
// in radians.
TAttrib_* AddAttrib(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                    const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TagStr_,
                    const std::string& TextStyle_, double TextHeight_, double XScale_, double ObliqueAngle_,
                    std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_,
                    std::uint8_t Flag74_);
TAttdef_* AddAttdef(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                    const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TagStr_,
                    const std::string& Promptstr_, const std::string& TextStyle_, double TextHeight_,
                    double XScale_, double ObliqueAngle_, std::uint8_t Flag70_, std::uint8_t Flag71_,
                    std::uint8_t HorAlign_, std::uint8_t Flag73_, std::uint8_t Flag74_);
TInsert_* AddInsert(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& Scale_,
                    double Rotation_, double Flag44_, double Flag45_, std::uint8_t Flag66_, std::uint8_t Flag70_,
                    std::uint8_t Flag71_, const std::string& BlockName_);

// Registers the attribute (kind 6), attribute definition (kind 7) and insert (kind 9).
void RegisterInsertEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
