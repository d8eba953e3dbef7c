#pragma once
// The abstract drawing entity: what every line, text, mesh and dimension shares (kind, owning
// list, layer, line type, colour, line width, visibility, handle, thickness, extrusion and its
// object coordinate system, material, cached extents, change events), the default hit tests, the
// snap bookkeeping, the common XML fields and the common render path.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "cad/CADTypes.h"
#include "cad/GLMaterials.h"
#include "cad/GLQJXObjects.h"
#include "cad/RenderContext.h"
#include "cad/entities/CADDocumentContext.h"
#include "core/CADPoints.h"
#include "core/EnumSet.h"
#include "core/ScreenPoints.h"

namespace korvant {

class TCAD_EntityList;

enum class TEntityOption : std::uint8_t { eoExtentsDirty, eoOCSWCSDirty, eoNoLightning };
using TEntityOptions = TSet<TEntityOption>;

struct TMaterialInfo {
  TGLMaterialLibrary* MaterialLibrary = nullptr;
  TGLLibMaterial* LibMaterial = nullptr;
};

// What a snap or hit test needs of the view: the snap square, the world-to-screen mapping, the
// view-side matrix, the picked point and the entity being drawn (never a candidate).
struct TFangContextInfo {
  std::uint8_t Fangrectwidth = 0;
  coord_convert map_fn;
  std::optional<Matrix> OCS;
  TPoint3D* P = nullptr;
  std::int32_t Tag = 0;
  const TCAD_Entity* ExcludeEntity = nullptr;
};

struct TFangResult {
  TPoint3D closest_vertex;
  std::int32_t OsModeFlag = 0;
  // Squared screen distance in pixels; a search starts it large.
  double SquareDistance = 2147483647.0;
  // Entities touched by the snap square (not owned).
  std::vector<TCAD_Entity*> EntityList;
  TCAD_Entity* Entity = nullptr;
};

// Sender is the entity or the list that changed.
using TNotifyEvent = std::function<void(const void* aSender)>;

// The kinds of style an entity can name: a text style by name, a dimension style by handle.
enum class TCADStyleKind : std::uint8_t { skTextStyle, skDimStyle };

// Selection state bit of DWFlag.
inline constexpr std::int32_t DWFlagChoosed = 512;

// Entity kinds the base itself treats specially.
inline constexpr std::uint8_t EntityKindPoint = 1;
inline constexpr std::uint8_t EntityKindLine = 2;
inline constexpr std::uint8_t EntityKindInsert = 9;
inline constexpr std::uint8_t EntityKindSpline = 19;
inline constexpr std::uint8_t EntityKindLeader = 31;

class TCAD_Entity : public TGLQJXSceneObject {
 public:
  TCAD_Entity(std::uint8_t LineWidth_, double LineTypeScale_, bool Visibility_, const TPoint3D& Extr_,
              std::int16_t ColIndex_, std::int32_t LayerID_, std::int32_t LinetypeID_, double Thickness_,
              TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle_);
  ~TCAD_Entity() override;

  std::string ClassName() const override { return "TCAD_Entity"; }

  // ---- properties ----
  std::uint8_t EntityKind() const { return FEntityKind; }
  TCAD_EntityList* ParentEntityList() const { return FParentEntityList; }
  void SetParentEntityList(TCAD_EntityList* aValue);
  // The document of the owning list, nullptr without one.
  ICADDocument* Document() const;

  std::int16_t ColIndex() const { return FColIndex; }
  void SetColIndex(std::int16_t aValue);
  std::int32_t LayerID() const { return FLayerID; }
  void SetLayerID(std::int32_t aValue);
  std::int32_t LineTypeID() const { return FLineTypID; }
  void SetLineTypeID(std::int32_t aValue);
  double LineTypeScale() const { return FLineTypScale; }
  void SetLineTypeScale(double aValue);
  bool Visibility() const { return FVisibility; }
  void SetVisibility(bool aValue);
  std::uint8_t LineWidth() const { return FLineWidth; }
  void SetLineWidth(std::uint8_t aValue);
  const std::string& Entityhandle() const { return FEntityHandle; }
  void SetEntityhandle(const std::string& aValue);
  const TPoint3D& Extrusion() const { return FExtrusion; }
  void SetExtrusion(const TPoint3D& aValue);
  std::int32_t DWFlag() const { return FDWFlag; }
  void SetDWFlag(std::int32_t aValue);
  double Thickness() const { return FThickness; }
  void SetThickness(double aValue);
  std::int32_t Stacks() const { return FStacks; }
  void SetStacks(std::int32_t aValue);
  const std::string& PrivateBrush() const { return FPrivateBrush; }
  void SetPrivateBrush(const std::string& aValue);
  bool Choosed() const { return (FDWFlag & DWFlagChoosed) != 0; }
  void SetChoosed(bool aValue);
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t aValue) { FTag = aValue; }
  const TMaterialInfo& MaterialInfo() const { return FMaterialInfo; }
  void SetMaterialInfo(const TMaterialInfo& aValue) { FMaterialInfo = aValue; }
  TEntityOptions EntityOptions() const { return FEntityOptions; }
  // The colour-table entry in use for ColIndex, nullptr when none was taken.
  TQJXCADColor* EntityGLColor() const { return FEntityGLColor; }
  const TPoint3D& MaxExtent() const { return FMaxExtent; }
  const TPoint3D& MinExtent() const { return FMinExtent; }
  // The cached line-type pattern list, nullptr until first drawn.
  TCAD_EntityList* LTypeElist() const { return FLTypeElist.get(); }

  // OCS to world; rebuilt when dirty (the extents then become dirty).
  const Matrix& OCS_WCS();
  void SetOCS_WCS(const Matrix& aValue);

  TNotifyEvent OnChange;
  TNotifyEvent OnDataChange;

  // ---- change notification ----
  void NotifyChange(const void* aSender) override;
  // A change of appearance only (material, face colours): the pattern list stays, no OnChange.
  void NotifyAppearanceChange();
  virtual void NotifyEntityDataChange(const void* aSender);

  // ---- geometry ----
  virtual void RebuildExtents() = 0;
  virtual void ResetOCS_WCS();
  virtual void init_OCS_WCS_matrix(const TPoint3D& OCSaxis);
  // Widens the running pair by the entity's extents; false (pair unchanged) when the entity is
  // hidden, on a hidden or unknown layer, or has no geometry.
  bool Max_Min_Extents(TPoint3D& eMax, TPoint3D& eMin);
  virtual void Move_(const TPoint3D& Relativ_dPoint);
  virtual int SortOrder() const = 0;

  // ---- snapping and hit tests ----
  virtual void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) = 0;
  virtual bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) = 0;
  virtual bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) = 0;
  virtual bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext);
  virtual bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult);
  // Replaces the result's point when the squared pixel distance is strictly smaller.
  static bool Check_closest_vertex(const TPoint& aOwnPoint, const TPoint& aSearchPoint, TFangResult& aFangResult,
                                   std::int32_t aOsmodeflag, const TPoint3D& aPoint);

  // ---- copying ----
  // The entity copy: common fields (not line width, handle, tag, stacks, kind, list), then the
  // structure mark and NotifyChange. Another scene object copies only the scene object's part.
  void Assign(const TGLQJXSceneObject& aSource) override;

  // Whether the entity names that text style or carries that dimension-style handle (exactly).
  // Texts and dimensions answer; every other entity uses no style.
  virtual bool UsesStyle(TCADStyleKind /*aKind*/, const std::string& /*aKey*/) const { return false; }

  // The outlines a line-type pattern walks for entities that answer (local points, before the
  // object matrix); empty for all others.
  virtual std::vector<TPointList> LineTypeOutlines() const { return {}; }

  virtual void EnableLightning(bool Value);
  void DeleteLineTypeEntityList();
  // The entity's layer is known and visible; true without a document.
  bool IsLayerVisible() const;

  // ---- XML ----
  // Adds an "entity" child with the common fields; subclasses then add theirs to EntityXMLNode.
  virtual bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);
  // Reads the common fields straight into the entity: no setter runs, no event fires. The kind
  // never changes. The colour-table entry is taken and the material resolved as for a built
  // entity.
  virtual bool LoadFromXML(const pugi::xml_node& aEntityNode);
  pugi::xml_node EntityXMLNode() const { return FEntityXMLNode; }

  // ---- rendering ----
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  virtual GLenum GetPolygonMode() const;
  virtual void ApplyMaterial(TRenderContextInfo& rci);
  virtual bool UnApplyMaterial(TRenderContextInfo& rci);
  virtual void ApplyLineWidth(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates);
  virtual TGLLibMaterial* GetCurrentMaterial() const;
  virtual bool IsBlended() const;
  virtual void RenderThicknessFaces(IGLFacade& gl, const TPoint3D& A, const TPoint3D& B, bool BothSides);
  // The colour index to draw with, or -2 for the entity's own colour.
  int ResolveColorIndex(bool& Lighting) const;
  static void ApplyEntityColor(const TQJXCADColor* Color, bool Lighting, TRenderContextInfo& rci);
  void RenderLineType(TCAD_LType& LType, TRenderContextInfo& rci, TParentDrawStates aParentDrawStates);
  void RenderSegmentWall(IGLFacade& gl, TPoint3D A, TPoint3D B, bool Flip, double U1, double U2) const;

  // Passes of one entity beyond which the multi-pass material loop stops with an assertion.
  static constexpr int MaxMaterialPasses = 16;

 protected:
  // Into [0, 2pi); throws std::domain_error for a non-finite angle (no endless loop).
  static double NormalizeAngle(double Angle);
  void ResetExtents();
  void LookupPrivateMaterial();
  void RemoveOption(TEntityOption aOption) { FEntityOptions.Exclude(aOption); }
  void AddOption(TEntityOption aOption) { FEntityOptions.Include(aOption); }
  // Widens the cached extents by a world point.
  void WidenExtents(const TPoint3D& aWorldPoint);
  // The cached extents anew from points in the entity's own system, each also raised by the
  // thickness where there is one; the extents are then clean.
  void RebuildExtentsFromPoints(const std::vector<TPoint3D>& aPoints);
  // The entity matrix combined with the context's.
  Matrix CombinedMatrix(const TFangContextInfo& aContext);
  // Constructors store these without a notification.
  void SetDWFlagField(std::int32_t aValue) { FDWFlag = aValue; }
  void SetThicknessField(double aValue) { FThickness = aValue; }
  // The matrix as it stands, without rebuilding (for ResetOCS_WCS of subclasses).
  const Matrix& CurrentOCS_WCS() const { return FOCS_WCS; }

  TPoint3D FMaxExtent;
  TPoint3D FMinExtent;
  TPoint3D FExtrusion;

 private:
  void TakeColorEntry(std::int16_t aIndex);
  void ReleaseColorEntry();
  // Whether ApplyMaterial applied the library material (and UnApply must undo it).
  bool MaterialApplied(const TGLLibMaterial* aMaterial, int aIndex) const;
  bool ListTintActive() const;
  TColor BlendBase(const TGLLibMaterial* aMaterial) const;

  std::uint8_t FEntityKind;
  TCAD_EntityList* FParentEntityList;
  std::int16_t FColIndex = 0;
  std::int32_t FLayerID;
  std::int32_t FLineTypID;
  double FLineTypScale;
  bool FVisibility;
  std::uint8_t FLineWidth;
  std::string FEntityHandle;
  std::int32_t FDWFlag = 0;
  std::unique_ptr<TCAD_EntityList> FLTypeElist;
  TEntityOptions FEntityOptions;
  TQJXCADColor* FEntityGLColor = nullptr;
  TQJXCADColors* FColorTable = nullptr;  // the table FEntityGLColor was taken from
  std::int32_t FTag = 0;
  double FThickness;
  std::string FPrivateBrush;
  TMaterialInfo FMaterialInfo;
  std::int32_t FStacks = 1;
  Matrix FOCS_WCS = IdentityMatrix;
  pugi::xml_node FEntityXMLNode;
};

}  // namespace korvant
