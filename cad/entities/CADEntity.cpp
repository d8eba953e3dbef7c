/*
 * Holds the state shared by drawing entities: attributes, object matrix, cached extents,
 * colour-table entry and XML storage. Setters that may affect geometry run through NotifyChange,
 * which drops the line-type pattern list, calls OnChange and marks matrix and extents dirty.
 * Nothing is recomputed at that moment: OCS_WCS rebuilds the matrix and Max_Min_Extents the
 * extents when next asked. Extents depend on the matrix, so rebuilding it marks them dirty again.
 * Colours, materials and layers are reached through the parent list's document.
 */
#include "cad/entities/CADEntity.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADXml.h"
#include "core/CADConvexHull.h"
#include "core/FloatCompare.h"
#include "core/Polygon2D.h"

namespace korvant {

namespace {

constexpr double TwoPiValue = 6.283185307179586476925286766559;

bool WithinPointTolerance(const TPoint3D& A, const TPoint3D& B) {
  return std::fabs(A.x - B.x) <= 1e-10 && std::fabs(A.y - B.y) <= 1e-10 && std::fabs(A.z - B.z) <= 1e-10;
}

}  // namespace

TCAD_Entity::TCAD_Entity(std::uint8_t LineWidth_, double LineTypeScale_, bool Visibility_, const TPoint3D& Extr_,
                         std::int16_t ColIndex_, std::int32_t LayerID_, std::int32_t LinetypeID_, double Thickness_,
                         TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                         const std::string& Entityhandle_)
    : FExtrusion(Extr_),
      FEntityKind(EntityKind_),
      FParentEntityList(ParentEntityList_),
      FLayerID(LayerID_),
      FLineTypID(LinetypeID_),
      FLineTypScale(LineTypeScale_ == 0.0 ? 1.0 : LineTypeScale_),
      FVisibility(Visibility_),
      FLineWidth(LineWidth_),
      FEntityHandle(Entityhandle_),
      FEntityOptions{TEntityOption::eoExtentsDirty, TEntityOption::eoOCSWCSDirty},
      FThickness(Thickness_) {
  // Entities draw directly on every frame, never through a display list.
  TGLObjectStyles style = ObjectStyle();
  style.Include(TGLObjectStyle::osDirectDraw);
  SetObjectStyle(style);
  // Goes through the setter once the parent list is set, because Document() must already lead to
  // the colour table.
  SetColIndex(ColIndex_);
}

TCAD_Entity::~TCAD_Entity() { ReleaseColorEntry(); }

ICADDocument* TCAD_Entity::Document() const {
  return FParentEntityList != nullptr ? FParentEntityList->Document() : nullptr;
}

// ---- colour-table entry ----

void TCAD_Entity::TakeColorEntry(std::int16_t aIndex) {
  ICADDocument* document = Document();
  if (document == nullptr) return;
  // The table is kept beside the entry so that EndUse later goes to the table that gave it, even
  // when the entity has since moved to a list of another document.
  FColorTable = &document->ColorLibrary();
  FEntityGLColor = &FColorTable->BeginUse(aIndex);
}

void TCAD_Entity::ReleaseColorEntry() {
  if (FEntityGLColor != nullptr && FColorTable != nullptr) FColorTable->EndUse(*FEntityGLColor);
  FEntityGLColor = nullptr;
  FColorTable = nullptr;
}

// ---- setters ----

void TCAD_Entity::SetParentEntityList(TCAD_EntityList* aValue) {
  if (aValue == FParentEntityList) return;
  // The handler set below captures the raw list pointer, so the list must outlive it or the entity
  // must first be detached with nullptr.
  FParentEntityList = aValue;
  if (aValue != nullptr)
    OnChange = [aValue, this](const void* aSender) {
      if (aSender == this)
        aValue->EntityChanged(this);
      else
        aValue->NotifyListChanged(aSender);
    };
  else
    OnChange = nullptr;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetColIndex(std::int16_t aValue) {
  if (aValue == FColIndex) return;
  FColIndex = aValue;
  // The old entry is released before the new one is taken, since TakeColorEntry overwrites the
  // pointer that EndUse needs.
  ReleaseColorEntry();
  TakeColorEntry(aValue);
  StructureChanged();
  NotifyEntityDataChange(this);
}

// An equal value returns early, so events fire only on a real change, and the field is written
// first so that handlers read the new value.
#define KORVANT_ENTITY_SETTER(Setter, Field, Type)  \
  void TCAD_Entity::Setter(Type aValue) {            \
    if (aValue == Field) return;                     \
    Field = aValue;                                  \
    NotifyChange(this);                              \
    NotifyEntityDataChange(this);                    \
  }
KORVANT_ENTITY_SETTER(SetLayerID, FLayerID, std::int32_t)
KORVANT_ENTITY_SETTER(SetLineTypeID, FLineTypID, std::int32_t)
KORVANT_ENTITY_SETTER(SetLineTypeScale, FLineTypScale, double)
KORVANT_ENTITY_SETTER(SetVisibility, FVisibility, bool)
KORVANT_ENTITY_SETTER(SetEntityhandle, FEntityHandle, const std::string&)
KORVANT_ENTITY_SETTER(SetDWFlag, FDWFlag, std::int32_t)
KORVANT_ENTITY_SETTER(SetThickness, FThickness, double)
#undef KORVANT_ENTITY_SETTER

void TCAD_Entity::SetLineWidth(std::uint8_t aValue) {
  if (aValue == FLineWidth) return;
  FLineWidth = aValue;
  DeleteLineTypeEntityList();
  StructureChanged();
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetExtrusion(const TPoint3D& aValue) {
  // The raw value is compared before it is normalized, so (0,0,2) against a stored (0,0,1) passes
  // on, gives the same axis and still notifies.
  if (WithinPointTolerance(aValue, FExtrusion)) return;
  const TPoint3D axis = aValue.Normalize();
  // Stored here as well because init_OCS_WCS_matrix returns before storing the axis for a line.
  FExtrusion = axis;
  init_OCS_WCS_matrix(axis);
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetStacks(std::int32_t aValue) {
  if (aValue <= 0) aValue = 1;
  if (aValue == FStacks) return;
  FStacks = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetPrivateBrush(const std::string& aValue) {
  FPrivateBrush = aValue;
  LookupPrivateMaterial();
  NotifyEntityDataChange(this);
}

void TCAD_Entity::SetChoosed(bool aValue) {
  // Changes just the DWFlagChoosed part of FDWFlag; both events fire even when the state stays the
  // same.
  FDWFlag = aValue ? (FDWFlag | DWFlagChoosed) : (FDWFlag & ~DWFlagChoosed);
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCAD_Entity::LookupPrivateMaterial() {
  ICADDocument* document = Document();
  if (document == nullptr || document->MaterialLibrary() == nullptr) return;
  FMaterialInfo.MaterialLibrary = document->MaterialLibrary();
  FMaterialInfo.LibMaterial = FMaterialInfo.MaterialLibrary->LibMaterialByName(FPrivateBrush);
}

// ---- change notification ----

void TCAD_Entity::NotifyChange(const void* aSender) {
  DeleteLineTypeEntityList();
  if (OnChange) OnChange(aSender);
  NotifyAppearanceChange();
}

void TCAD_Entity::NotifyAppearanceChange() {
  FEntityOptions.Include(TEntityOption::eoExtentsDirty);
  FEntityOptions.Include(TEntityOption::eoOCSWCSDirty);
  StructureChanged();
}

void TCAD_Entity::NotifyEntityDataChange(const void*) {
  if (OnDataChange) OnDataChange(this);
}

void TCAD_Entity::DeleteLineTypeEntityList() { FLTypeElist.reset(); }

// ---- object coordinate system ----

const Matrix& TCAD_Entity::OCS_WCS() {
  if (FEntityOptions.Contains(TEntityOption::eoOCSWCSDirty)) {
    ResetOCS_WCS();
    FEntityOptions.Exclude(TEntityOption::eoOCSWCSDirty);
    FEntityOptions.Include(TEntityOption::eoExtentsDirty);
  }
  return FOCS_WCS;
}

void TCAD_Entity::SetOCS_WCS(const Matrix& aValue) { FOCS_WCS = aValue; }

void TCAD_Entity::ResetOCS_WCS() {
  // These kinds take the plain Z axis whatever extrusion they carry, and init_OCS_WCS_matrix then
  // stores that axis in FExtrusion.
  const bool zAxis = FEntityKind == EntityKindPoint || FEntityKind == EntityKindSpline ||
                     FEntityKind == EntityKindLeader;
  init_OCS_WCS_matrix(zAxis ? UnitZ3D : FExtrusion);
}

// Builds the axes by the arbitrary axis rule of the DXF format. The axis must have unit length, as
// it enters the matrix unscaled. Lines, and axes within tolerance of Z, keep the identity. For N =
// (1,0,0), Ax = Z x N = (0,1,0) and Ay = N x Ax = (0,0,1).
void TCAD_Entity::init_OCS_WCS_matrix(const TPoint3D& OCSaxis) {
  FOCS_WCS = IdentityMatrix;
  if (FEntityKind == EntityKindLine) return;
  FExtrusion = OCSaxis;
  if (WithinPointTolerance(OCSaxis, UnitZ3D)) return;
  const TPoint3D& N = OCSaxis;
  // Near the Z axis, Z x N would be almost zero and its direction unreliable, so Y is crossed
  // instead: N = (0,0,-1) gives Ax = (-1,0,0) and Ay = (0,1,0).
  const TPoint3D Ax = (std::fabs(N.x) < 1.0 / 64.0 && std::fabs(N.y) < 1.0 / 64.0 ? UnitY3D.Cross(N) : UnitZ3D.Cross(N))
                          .Normalize();
  const TPoint3D Ay = N.Cross(Ax).Normalize();
  FOCS_WCS = TMatrixUtilsLegacy::CreateTransformation(Ax, Ay, N);
}

Matrix TCAD_Entity::CombinedMatrix(const TFangContextInfo& aContext) {
  const Matrix& own = OCS_WCS();
  return aContext.OCS ? own.MatrixMultiply(*aContext.OCS) : own;
}

// ---- extents ----

void TCAD_Entity::ResetExtents() {
  // An inverted box: the first point widened into it sets both corners, with no special case for
  // an empty start.
  FMaxExtent = {CadMinInt, CadMinInt, CadMinInt};
  FMinExtent = {CadMaxInt, CadMaxInt, CadMaxInt};
}

void TCAD_Entity::WidenExtents(const TPoint3D& P) {
  FMaxExtent = {std::max(FMaxExtent.x, P.x), std::max(FMaxExtent.y, P.y), std::max(FMaxExtent.z, P.z)};
  FMinExtent = {std::min(FMinExtent.x, P.x), std::min(FMinExtent.y, P.y), std::min(FMinExtent.z, P.z)};
}

void TCAD_Entity::RebuildExtentsFromPoints(const std::vector<TPoint3D>& aPoints) {
  ResetExtents();
  // Fetched before the flag is cleared below, because OCS_WCS may set eoExtentsDirty again.
  const Matrix& m = OCS_WCS();
  for (const TPoint3D& p : aPoints) {
    WidenExtents(TransformPointAffine(p, m));
    // Thickness adds the same point raised along the local z, before the transformation. With the
    // identity matrix and thickness 5, points (1,2,0) and (4,0,0) give the corners (1,0,0) and
    // (4,2,5).
    if (Thickness() != 0.0) WidenExtents(TransformPointAffine(p.IncZ(Thickness()), m));
  }
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// Widens the caller's box rather than replacing it, so eMax and eMin must start out inverted or
// hold earlier results. When false is returned both are untouched.
bool TCAD_Entity::Max_Min_Extents(TPoint3D& eMax, TPoint3D& eMin) {
  if (!IsLayerVisible() || !FVisibility) return false;
  if (FEntityKind == EntityKindInsert) FEntityOptions.Include(TEntityOption::eoExtentsDirty);
  if (FEntityOptions.Contains(TEntityOption::eoExtentsDirty)) {
    ResetExtents();
    RebuildExtents();
  }
  // A rebuild that succeeds clears the flag, as RebuildExtentsFromPoints does; a flag still set
  // means there are no extents to add.
  if (FEntityOptions.Contains(TEntityOption::eoExtentsDirty)) return false;
  eMax = {std::max(eMax.x, FMaxExtent.x), std::max(eMax.y, FMaxExtent.y), std::max(eMax.z, FMaxExtent.z)};
  eMin = {std::min(eMin.x, FMinExtent.x), std::min(eMin.y, FMinExtent.y), std::min(eMin.z, FMinExtent.z)};
  return true;
}

bool TCAD_Entity::IsLayerVisible() const {
  const ICADDocument* document = Document();
  if (document == nullptr) return true;
  // With a document, an unknown layer ID counts as hidden, whereas an entity without a document
  // counts as visible.
  const TCAD_Layer* layer = document->GetLayer_ByID(FLayerID);
  return layer != nullptr && layer->Visible;
}

void TCAD_Entity::Move_(const TPoint3D&) { NotifyChange(this); }

// Brings an angle in radians into the range from 0 up to but not including 2 pi: -pi/2 becomes 3
// pi/2. The order of the loops matters: a tiny negative such as -1e-20 rounds to 2 pi when a turn
// is added, and the second loop then makes it 0.
double TCAD_Entity::NormalizeAngle(double Angle) {
  if (!std::isfinite(Angle)) throw std::domain_error("NormalizeAngle: the angle is not a finite number");
  // Beyond a thousand turns the remainder is taken first, so the loops stay short.
  if (std::fabs(Angle) > 1024.0 * TwoPiValue) Angle = std::fmod(Angle, TwoPiValue);
  while (Angle < 0.0) Angle += TwoPiValue;
  while (Angle >= TwoPiValue) Angle -= TwoPiValue;
  return Angle;
}

// ---- hit tests and snapping ----

bool TCAD_Entity::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  // Tests the screen outline of the extents box, not the entity's own shape, and reads the cached
  // extents as they stand, so they must be current before the call.
  if (!FangContext.map_fn) return false;
  const Matrix M = FangContext.OCS ? *FangContext.OCS : IdentityMatrix;
  TPointList2D screen;
  for (const TPoint3D& corner : GetExtentsCorners(FMinExtent, FMaxExtent)) {
    const TPoint p = FangContext.map_fn(corner, &M);
    screen.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
  }
  TPolygon hull;
  for (const TPoint2D& p : ConvexHull2D(screen, false)) hull.Add(p);
  return hull.IsPointInPolygon({static_cast<double>(aPoint.X), static_cast<double>(aPoint.Y)}) != piOutside;
}

bool TCAD_Entity::IsIntersection(const TPoint&, int, const TFangContextInfo&, TFangResult&) { return false; }

// Keeps the nearest candidate across calls in aFangResult, whose starting SquareDistance sets the
// catch range. Own point (10,10) and search point (7,6) give 9 + 16 = 25, taken only when the
// stored value is above 25; a tie keeps the earlier vertex.
bool TCAD_Entity::Check_closest_vertex(const TPoint& aOwnPoint, const TPoint& aSearchPoint, TFangResult& aFangResult,
                                       std::int32_t aOsmodeflag, const TPoint3D& aPoint) {
  // In 64 bits: pixel differences of far-off points must not wrap.
  const std::int64_t dx = static_cast<std::int64_t>(aOwnPoint.X) - aSearchPoint.X;
  const std::int64_t dy = static_cast<std::int64_t>(aOwnPoint.Y) - aSearchPoint.Y;
  // Multiplied as doubles, since the square of a difference near 2^32 would overflow a 64-bit
  // integer.
  const double distance = static_cast<double>(dx) * static_cast<double>(dx) + static_cast<double>(dy) * static_cast<double>(dy);
  if (!(distance < aFangResult.SquareDistance)) return false;
  aFangResult.SquareDistance = distance;
  aFangResult.OsModeFlag = aOsmodeflag;
  aFangResult.closest_vertex = aPoint;
  return true;
}

// ---- copying ----

void TCAD_Entity::Assign(const TGLQJXSceneObject& aSource) {
  const auto* source = dynamic_cast<const TCAD_Entity*>(&aSource);
  if (source == nullptr) {
    TGLQJXSceneObject::Assign(aSource);
    return;
  }
  // Plain fields are written directly so that the one NotifyChange at the end covers them; colour
  // and brush go through their setters, which also fetch the table entry and the material.
  FLineTypScale = source->FLineTypScale;
  FVisibility = source->FVisibility;
  SetColIndex(source->FColIndex);
  FLayerID = source->FLayerID;
  FLineTypID = source->FLineTypID;
  FExtrusion = source->FExtrusion;
  SetPrivateBrush(source->FPrivateBrush);
  FThickness = source->FThickness;
  FDWFlag = source->FDWFlag;
  FEntityOptions = source->FEntityOptions;
  TGLQJXSceneObject::Assign(aSource);
  // Must follow the copied options: it marks matrix and extents dirty, so the target's FOCS_WCS,
  // which is not copied here, is built again from the new extrusion.
  NotifyChange(this);
}

void TCAD_Entity::EnableLightning(bool Value) {
  if (Value)
    FEntityOptions.Exclude(TEntityOption::eoNoLightning);
  else
    FEntityOptions.Include(TEntityOption::eoNoLightning);
  NotifyChange(this);
}

// ---- XML ----

bool TCAD_Entity::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  // The name given to each value below is the key LoadFromXML compares, so a name changed here
  // must change there too, or the value is skipped on loading.
  pugi::xml_node node = aParentNode.append_child(cadxml::Entity);
  FEntityXMLNode = node;
  XMLSetNameAttribute(node, aName);
  XMLSetEntityKind(node, FEntityKind);
  XMLWriteInteger(FColIndex, node, "FColIndex");
  XMLWriteInteger(FLayerID, node, "FLayerID");
  XMLWriteInteger(FLineTypID, node, "FLineTypID");
  XMLWriteFloat(node, "FLineTypScale", FLineTypScale);
  XMLWriteBoolean(FVisibility, node, "FVisibility");
  XMLWriteInteger(FLineWidth, node, "FLineWidth");
  XMLWriteString(FEntityHandle, node, "FEntityHandle");
  XMLWriteInteger(FDWFlag, node, "FDWFlag");
  XMLWriteInteger(FTag, node, "FTag");
  XMLWriteFloat(node, "FThickness", FThickness);
  XMLWriteString(FPrivateBrush, node, "FPrivateBrush");
  XMLWritePoint3D(FExtrusion, node, "FExtrusion");
  XMLWritePoint3D(FMaxExtent, node, "FMaxExtent");
  XMLWritePoint3D(FMinExtent, node, "FMinExtent");
  return true;
}

bool TCAD_Entity::LoadFromXML(const pugi::xml_node& aEntityNode) {
  if (!aEntityNode || std::string_view(aEntityNode.name()) != cadxml::Entity) return false;
  // Held apart from FColIndex until the loop is over, so the comparison below still sees the index
  // from before loading. Absent children leave their field unchanged, and unknown names are
  // skipped.
  std::int16_t colIndex = FColIndex;
  for (pugi::xml_node child : aEntityNode.children()) {
    std::string name;
    if (!XMLGetNameAttribute(child, name)) continue;
    if (name == "FColIndex") {
      // A number beyond the 16-bit field reads as the reader's default rather than wrapping.
      const std::int32_t value = XMLReadInteger(child, 0);
      colIndex = value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()
                     ? static_cast<std::int16_t>(value)
                     : 0;
    } else if (name == "FLayerID") {
      FLayerID = XMLReadInteger(child, 0);
    } else if (name == "FLineTypID") {
      FLineTypID = XMLReadInteger(child, 0);
    } else if (name == "FLineTypScale") {
      // The scale is never 0, as after construction.
      const double value = XMLReadFloat(child, 0.0);
      FLineTypScale = value == 0.0 ? 1.0 : value;
    } else if (name == "FVisibility") {
      FVisibility = XMLReadBoolean(child, false);
    } else if (name == "FLineWidth") {
      const std::int32_t value = XMLReadInteger(child, 0);
      // A width outside 0 to 255 becomes 0; a bare cast would turn 300 into 44.
      FLineWidth = value >= 0 && value <= 255 ? static_cast<std::uint8_t>(value) : 0;
    } else if (name == "FEntityHandle") {
      FEntityHandle = XMLReadString(child, "");
    } else if (name == "FDWFlag") {
      FDWFlag = XMLReadInteger(child, 0);
    } else if (name == "FTag") {
      FTag = XMLReadInteger(child, 0);
    } else if (name == "FThickness") {
      FThickness = XMLReadFloat(child, 0.0);
    } else if (name == "FPrivateBrush") {
      FPrivateBrush = XMLReadString(child, "");
    } else if (name == "FExtrusion") {
      FExtrusion = XMLReadPoint3D(child);
    } else if (name == "FMaxExtent") {
      FMaxExtent = XMLReadPoint3D(child);
    } else if (name == "FMinExtent") {
      FMinExtent = XMLReadPoint3D(child);
    }
  }
  // A loaded entity holds its colour entry and its material like a built one; no event fires.
  if (colIndex != FColIndex) {
    FColIndex = colIndex;
    ReleaseColorEntry();
    if (colIndex != 0) TakeColorEntry(colIndex);
  }
  LookupPrivateMaterial();
  return true;
}

}  // namespace korvant
