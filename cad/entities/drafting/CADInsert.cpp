/*
 * Places shared blocks in a drawing and handles the texts attached to them. An insert holds no
 * geometry of its own: Block() finds the block by name in the document, init_OCS_WCS_matrix
 * composes scale, rotation and position, and drawing, extents and picking send the block's
 * entities through that matrix. FFlag70 counts the columns and FFlag71 the rows of an array, with
 * FFlag44 and FFlag45 as their spacing. Attributes sit in a separate list and are placed without
 * the insert's matrix. Because inserts of one name share a block, its list gets this insert's
 * colour, draw style or parent matrix just before use.
 */
#include "cad/entities/drafting/CADInsert.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "cad/CADUtilities.h"
#include "cad/GLFacade.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/tables/CADGlobals.h"
#include "cad/entities/tables/CADLayers.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

namespace {

// About 57.29578, so a rotation of pi/2 radians becomes 90 degrees.
constexpr double InsertRadToDeg = 180.0 / std::numbers::pi;
// The bit tested in the document's OSMode, and also the mode reported with a snap to an insert's
// origin.
constexpr std::int32_t InsertSnapBit = 64;

// Gives a block list the insert's matrix as parent matrix for a scope, the identity afterwards
// (also when an exception passes).
class TParentMatrixScope {
 public:
  TParentMatrixScope(TCAD_EntityList& aList, const Matrix& aMatrix) : FList(aList) { FList.SetParentMatrix(aMatrix); }
  // The former matrix is not kept, so two scopes on one list must not overlap: the inner one would
  // leave the identity for the rest of the outer one.
  ~TParentMatrixScope() { FList.SetParentMatrix(IdentityMatrix); }
  TParentMatrixScope(const TParentMatrixScope&) = delete;
  TParentMatrixScope& operator=(const TParentMatrixScope&) = delete;

 private:
  TCAD_EntityList& FList;
};

// Raises a list's write count for a scope.
class TInsertWriteScope {
 public:
  explicit TInsertWriteScope(TCAD_EntityList& aList) : FList(aList) { FList.BeginWrite(); }
  ~TInsertWriteScope() { FList.EndWrite(); }
  TInsertWriteScope(const TInsertWriteScope&) = delete;
  TInsertWriteScope& operator=(const TInsertWriteScope&) = delete;

 private:
  TCAD_EntityList& FList;
};

// Compares axis by axis with a tolerance of 1e-10, not by distance. Coordinates of 1.0 and
// 1.00000000005 count as equal, since they differ by 5e-11.
bool InsertSamePoint(const TPoint3D& a, const TPoint3D& b) {
  return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 && std::fabs(a.z - b.z) <= 1e-10;
}

// Offset of a cell from the first one, in block units. Column 2, row 1 with spacings 5 and 3 gives
// (10, 3, 0); cell (0, 0) gives no offset.
Matrix CellTranslation(int aColumn, int aRow, double aFlag44, double aFlag45) {
  return TMatrixUtils::TranslateMatrix({aColumn * aFlag44, aRow * aFlag45, 0.0});
}

}  // namespace

// ---- attributes ----

TAttrib_::TAttrib_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
                   const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
                   const std::string& TagStr_, const std::string& TextStyle_, double TextHeight_, double XScale_,
                   double ObliqueAngle_, std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t HorAlign_,
                   std::uint8_t /*Flag73_*/, std::uint8_t Flag74_, std::int16_t ColIndex, std::int32_t LayerID,
                   std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const std::string& Entityhandle)
    : TText_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, AlignmentPoint_, TextString_, TextStyle_, TextHeight_,
             XScale_, ObliqueAngle_, Flag71_, HorAlign_, Flag74_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
             EntityKind_, Entityhandle),
      FTagStr(TagStr_),
      FAttribFlag(Flag70_),
      FFlag74(Flag74_) {
  // Texts keep degrees; attributes are given their rotation in radians.
  FAngle = Angle1_ * InsertRadToDeg;
}

// Stores before notifying, so whoever reacts reads the new tag. An equal value returns early and
// triggers no rebuild.
void TAttrib_::SetTagStr(const std::string& aValue) {
  if (aValue == FTagStr) return;
  FTagStr = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TAttrib_::SetAttribFlag(std::uint8_t aValue) {
  if (aValue == FAttribFlag) return;
  FAttribFlag = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TAttrib_::SetFlag74(std::uint8_t aValue) {
  if (aValue == FFlag74) return;
  FFlag74 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TAttrib_::SetInsertRotation(double aValue) {
  if (aValue == FInsertRotation) return;
  FInsertRotation = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Only widens the box by the points at hand; it does not reset the extents first.
void TAttrib_::RebuildExtents() {
  for (const TPoint3D& p : FExtentPoints) WidenExtents(p);
  if (!FExtentPoints.empty()) {
    RemoveOption(TEntityOption::eoExtentsDirty);
    return;
  }
  // No extent points: the extents stay dirty and the entity is marked.
  AddOption(TEntityOption::eoExtentsDirty);
  // Works on a copy of the flags and writes it back only if the bit was not set yet, so repeated
  // calls without points do not set the flags again.
  std::int32_t flag = DWFlag();
  SetBit_Integer(flag, AttribNoExtentsBit, true);
  if (flag != DWFlag()) {
    SetDWFlag(flag);
    AddOption(TEntityOption::eoExtentsDirty);
  }
}

// A source that is no attribute, such as a plain text, hands over only its text part. An attribute
// definition passes the cast too, and its tag and flags are copied without the prompt.
void TAttrib_::Assign(const TGLQJXSceneObject& aSource) {
  TText_::Assign(aSource);
  const auto* source = dynamic_cast<const TAttrib_*>(&aSource);
  if (source == nullptr) return;
  SetTagStr(source->FTagStr);
  SetAttribFlag(source->FAttribFlag);
  SetFlag74(source->FFlag74);
  SetInsertRotation(source->FInsertRotation);
}

TAttdef_::TAttdef_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
                   const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
                   const std::string& TagStr_, const std::string& Promptstr_, const std::string& TextStyle_,
                   double TextHeight_, double XScale_, double ObliqueAngle_, std::uint8_t Flag70_,
                   std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_, std::uint8_t Flag74_,
                   std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                   TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TAttrib_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, AlignmentPoint_, TextString_, TagStr_, TextStyle_,
               TextHeight_, XScale_, ObliqueAngle_, Flag70_, Flag71_, HorAlign_, Flag73_, Flag74_, ColIndex, LayerID,
               LinetypeID, ParentEntityList_, EntityKind_, Entityhandle) {
  // Runs after the attribute part is built. The field starts empty, so an empty prompt returns at
  // once and sends no notification during construction.
  SetPromptstr(Promptstr_);
}

void TAttdef_::SetPromptstr(const std::string& aValue) {
  if (aValue == FPromptStr) return;
  FPromptStr = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TAttdef_::Assign(const TGLQJXSceneObject& aSource) {
  TAttrib_::Assign(aSource);
  if (const auto* source = dynamic_cast<const TAttdef_*>(&aSource)) SetPromptstr(source->FPromptStr);
}

// ---- inserts ----

TInsert_::TInsert_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   const TPoint3D& p_1, const TPoint3D& ScaleFactor, double Rotation_, double Flag44_,
                   double Flag45_, std::uint8_t Flag66_, std::uint8_t Flag70_, std::uint8_t Flag71_,
                   const std::string& BlockName_, std::int16_t ColIndex, std::int32_t LayerID,
                   std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Rotation_, p_1, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle),
      FBlockName(BlockName_),
      FScale(ScaleFactor),
      FBlockRef(BlockName_, ""),
      FFlag44(Flag44_),
      FFlag45(Flag45_),
      FFlag66(Flag66_),
      FFlag70(Flag70_),
      FFlag71(Flag71_) {}

// Defined here, where TCAD_EntityList is a complete type, which the unique_ptr needs to delete the
// attribute list.
TInsert_::~TInsert_() = default;

void TInsert_::SetBlockName(const std::string& aValue) {
  if (aValue == FBlockName) return;
  FBlockName = aValue;
  // The block found for the old name is no longer the insert's.
  FBlockRef = TCAD_BlockRef(aValue, "");
  // Must be cleared before the notification below: NotifyChange calls Block(), which then resolves
  // the new name and marks extents and matrix dirty if it finds a block.
  FBlockPtr = nullptr;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TInsert_::SetScale(const TPoint3D& aValue) {
  // A change within 1e-10 on each axis is dropped, so rounding noise does not trigger a rebuild.
  if (InsertSamePoint(aValue, FScale)) return;
  FScale = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Generates the plain setters, which compare exactly, store, then notify. They leave the matrix
// alone, because the cell offsets are worked out from the fields at each use and are not part of
// OCS_WCS.
#define KORVANT_INSERT_SETTER(Name, Field, Type) \
  void TInsert_::Name(Type aValue) {             \
    if (aValue == Field) return;                 \
    Field = aValue;                              \
    NotifyChange(this);                          \
    NotifyEntityDataChange(this);                \
  }
KORVANT_INSERT_SETTER(SetFlag44, FFlag44, double)
KORVANT_INSERT_SETTER(SetFlag45, FFlag45, double)
KORVANT_INSERT_SETTER(SetFlag66, FFlag66, std::uint8_t)
KORVANT_INSERT_SETTER(SetFlag70, FFlag70, std::uint8_t)
KORVANT_INSERT_SETTER(SetFlag71, FFlag71, std::uint8_t)
#undef KORVANT_INSERT_SETTER

void TInsert_::SetAngle(double aValue) {
  // Kept in radians, unlike the FAngle of an attribute, which is in degrees; init_OCS_WCS_matrix
  // passes it on unconverted.
  FAngle = aValue;
  NotifyChange(nullptr);
}

// Asks the block reference on each call and compares the answer with FBlockPtr, the last one seen.
// Any difference, including a block that has gone, marks extents and matrix as outdated. Without a
// document or block list the result is null, so callers have to test it.
TCAD_Block* TInsert_::Block() {
  ICADDocument* document = Document();
  TCAD_BlockList* blocks = document != nullptr ? document->Blocks() : nullptr;
  TCAD_Block* block = blocks != nullptr ? FBlockRef.Resolve(*blocks) : nullptr;
  if (block != FBlockPtr) {
    FBlockPtr = block;
    // The block's base point enters the matrix and the block's box the extents.
    AddOption(TEntityOption::eoExtentsDirty);
    AddOption(TEntityOption::eoOCSWCSDirty);
  }
  return block;
}

// Creates the list on first demand, so code that only reads should test FAttribList instead and
// leave an insert without attributes as it is.
TCAD_EntityList& TInsert_::EnsureAttribList() {
  if (!FAttribList) {
    FAttribList = std::make_unique<TCAD_EntityList>(Document(), TEntityListType::eltBlock);
  }
  return *FAttribList;
}

void TInsert_::init_OCS_WCS_matrix(const TPoint3D& OCSaxis) {
  // The base builds the axes of the extrusion (the identity for the z axis).
  TCAD_Entity::init_OCS_WCS_matrix(OCSaxis);
  // Taken right after the base call, which leaves the axes as the current matrix; SetOCS_WCS below
  // replaces them with the full product.
  const Matrix axes = CurrentOCS_WCS();
  // The left factor acts first: scale, then rotation, then the shift to the insertion point. With
  // scale 2, angle 0 and Fp1 (10, 5, 0), the point (1, 0, 0) goes to (2, 0, 0) and then to (12, 5,
  // 0). Swapping factors would scale or rotate the insertion point as well.
  Matrix m = TMatrixUtils::ScaleMatrix(FScale)
                 .MatrixMultiply(TMatrixUtils::RotateMatrix(FAngle, UnitZ3D))
                 .MatrixMultiply(TMatrixUtils::TranslateMatrix(Fp1));
  if (TCAD_Block* block = Block()) m = m.MatrixMultiply(block->TranslationMatrix());
  // The axes come last because Fp1 is given in the coordinate system of the extrusion; this step
  // turns the result into world coordinates.
  SetOCS_WCS(m.MatrixMultiply(axes));
}

void TInsert_::ResetOCS_WCS() { init_OCS_WCS_matrix(FExtrusion); }

Matrix TInsert_::CellMatrix(int aColumn, int aRow, const Matrix& aInsertMatrix) const {
  // The offset stands on the left and so acts before the insert's scale. With spacing 5 and scale
  // 2, column 3 is 15 block units away, which ends up 30 units from the first cell.
  return CellTranslation(aColumn, aRow, FFlag44, FFlag45).MatrixMultiply(aInsertMatrix);
}

// Has to run before each drawing of the block, since another insert of the same block may have
// left its own colour and style in the shared list.
void TInsert_::PrepareBlockList(TCAD_EntityList& aBlockList) {
  TInsertWriteScope write(aBlockList);
  std::int32_t colour = ColIndex();
  // Colour 256 stands for the layer's colour. It is resolved here from the insert's layer, and 7
  // is used when there is no document or no such layer.
  if (colour == 256) {
    const ICADDocument* document = Document();
    const TCAD_Layer* layer = document != nullptr ? document->GetLayer_ByID(LayerID()) : nullptr;
    colour = layer != nullptr ? layer->ColIndex : 7;
  }
  aBlockList.SetBlockColInx(colour);
  aBlockList.SetBlockMaterialInfo(MaterialInfo());
  if (ParentEntityList() != nullptr) aBlockList.SetDrawStyle(ParentEntityList()->DrawStyle());
}

void TInsert_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                        const TParentDrawStates& aParentDrawStates) {
  // Calls the root entity's version directly and so bypasses whatever TPoint_ would draw for a
  // point.
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  IGLFacade& gl = *rci.GL;
  // This push is paired with the pop after the block, so the code between them must not return
  // early or the matrix stack would stay one level too deep.
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  if (TCAD_Block* block = Block()) {
    PrepareBlockList(block->EntityList());
    TParentDrawStates states = aParentDrawStates;
    // A selection is passed down: the block's entities count as chosen when the insert or anything
    // above it is, although they are not chosen themselves.
    states.ParentChoosed = aParentDrawStates.ParentChoosed || Choosed();
    if (!FBlockName.empty()) {
      // A count of 0 in either direction draws no cell at all; a single placement needs 1 and 1.
      for (int c = 0; c < FFlag70; ++c)
        for (int r = 0; r < FFlag71; ++r) {
          gl.PushMatrix();
          // OpenGL applies this shift before the insert's matrix already on the stack, so the
          // cells land where CellMatrix puts them for picking.
          gl.Translatef(static_cast<GLfloat>(c * FFlag44), static_cast<GLfloat>(r * FFlag45), 0.0f);
          block->Render(rci, states);
          gl.PopMatrix();
        }
    }
  }
  gl.PopMatrix();
  // From here on the insert's matrix is off the stack: attributes carry their own position and
  // would be transformed twice under it.
  if (!FAttribList || FAttribList->Count() == 0) return;
  {
    TInsertWriteScope write(*FAttribList);
    FAttribList->SetBlockColInx(ColIndex());
    if (ParentEntityList() != nullptr) FAttribList->SetDrawStyle(ParentEntityList()->DrawStyle());
  }
  const ICADDocument* document = Document();
  for (int i = 0; i < FAttribList->Count(); ++i) {
    auto* attrib = dynamic_cast<TAttrib_*>(FAttribList->GetItem(i));
    if (attrib == nullptr) continue;
    const TCAD_Layer* layer = document != nullptr ? document->GetLayer_ByID(attrib->LayerID()) : nullptr;
    // With a document, an attribute on a hidden or unknown layer is skipped. Without one there are
    // no layers to ask, and the attribute is drawn.
    if (document != nullptr && (layer == nullptr || !layer->Visible)) continue;
    // The setter ignores an equal value, so drawing again without a turn of the insert sends no
    // notifications.
    attrib->SetInsertRotation(FAngle);
    attrib->Render(rci, aParentDrawStates);
  }
}

// Passes a change on to the block's entities so that they rebuild too. The block is shared, so
// this touches what its other inserts draw as well.
void TInsert_::NotifyChange(const void* aSender) {
  TPoint_::NotifyChange(aSender);
  if (TCAD_Block* block = Block()) {
    TCAD_EntityList& list = block->EntityList();
    for (int i = 0; i < list.Count(); ++i) list.GetItem(i)->StructureChanged();
  }
}

// Joins the box of the attributes, taken as it is, with the block's box put through the insert's
// matrix.
void TInsert_::RebuildExtents() {
  if (FAttribList) {
    // The limits start reversed, the maximum at the smallest value and the minimum at the largest,
    // so the first extents found replace both.
    TPoint3D aMax{CadMinInt, CadMinInt, CadMinInt};
    TPoint3D aMin{CadMaxInt, CadMaxInt, CadMaxInt};
    if (FAttribList->max_min_extents(aMax, aMin)) {
      WidenExtents(aMax);
      WidenExtents(aMin);
      RemoveOption(TEntityOption::eoExtentsDirty);
    }
  }
  TCAD_Block* block = Block();
  if (block == nullptr || block->EntityList().Count() == 0) {
    // Without a block or entities the insert stays dirty, even if the attributes above have given
    // it a box and cleared the option.
    AddOption(TEntityOption::eoExtentsDirty);
    return;
  }
  TPoint3D bMax{CadMinInt, CadMinInt, CadMinInt};
  TPoint3D bMin{CadMaxInt, CadMaxInt, CadMaxInt};
  if (!block->EntityList().max_min_extents(bMax, bMin)) {
    AddOption(TEntityOption::eoExtentsDirty);
    return;
  }
  const Matrix& m = OCS_WCS();
  // Transforms the corners of the box and not just its two extremes, because after a rotation
  // other corners may lie outermost.
  for (const TPoint3D& p : GetTransformedBoxCorners(bMax, bMin, m)) WidenExtents(p);
  // Either count above 1 is enough to get here, so the other may be 0. The max keeps its index
  // from becoming -1: counts 3 and 0 give cell (2, 0).
  if (FFlag70 > 1 || FFlag71 > 1) {
    // The far corner cell, by the drawing transform so that rotated arrays are right.
    const Matrix corner = CellMatrix(std::max(FFlag70 - 1, 0), std::max(FFlag71 - 1, 0), m);
    for (const TPoint3D& p : GetTransformedBoxCorners(bMax, bMin, corner)) WidenExtents(p);
  }
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// Goes through the setters, so each value that differs is notified. A source that is no insert
// hands over only its point part.
void TInsert_::Assign(const TGLQJXSceneObject& aSource) {
  TPoint_::Assign(aSource);
  const auto* source = dynamic_cast<const TInsert_*>(&aSource);
  if (source == nullptr) return;
  SetBlockName(source->FBlockName);
  SetScale(source->FScale);
  SetFlag44(source->FFlag44);
  SetFlag45(source->FFlag45);
  SetFlag66(source->FFlag66);
  SetFlag70(source->FFlag70);
  SetFlag71(source->FFlag71);
  if (source->FAttribList && source->FAttribList->Count() > 0) {
    FAttribList = std::make_unique<TCAD_EntityList>(Document(), TEntityListType::eltBlock);
    FAttribList->CopyEntityList(source->FAttribList.get());
  }
  // Has to follow SetBlockName, which resets both fields when the name differs and would discard
  // what is copied here.
  FBlockRef = source->FBlockRef;
  FBlockPtr = source->FBlockPtr;
  NotifyChange(this);
}

void TInsert_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // Integer division: a pick width of 10 or 11 gives 5 either way, so the rectangle reaches 5
  // pixels to each side of the cursor.
  const int half = FCI.Fangrectwidth / 2;
  const TPoint r1{P_.X - half, P_.Y - half};
  const TPoint r2{P_.X + half, P_.Y + half};
  // Cheap way out: unless a cell or a visible attribute touches the pick rectangle, none of the
  // block's entities is searched for snap points.
  if (!IsTouchRect3D(FCI, r1, r2)) return;
  // The insert is listed as a hit unless the caller excludes it; an excluded insert still offers
  // its snap points below.
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  // Two matrices are needed: own leads out of the block by this insert alone, while combined also
  // takes in the matrix of the caller's context and serves for screen positions.
  const Matrix own = OCS_WCS();
  const Matrix combined = CombinedMatrix(FCI);
  const ICADDocument* document = Document();
  if (document != nullptr && (const_cast<ICADDocument*>(document)->Globals().OSMode & InsertSnapBit) != 0 &&
      FCI.map_fn) {
    // The block's origin as it appears on screen, which is compared with the cursor. The point
    // reported on a match is the same origin in drawing coordinates.
    const TPoint screen = FCI.map_fn(ZeroPoint3D, &combined);
    Matrix world = own;
    // For an insert nested in a block, own ends in the space of that block. The list's parent
    // matrix, set by the outer insert through TParentMatrixScope, carries the point on from there.
    if (ParentEntityList() != nullptr && ParentEntityList()->ListType() == TEntityListType::eltBlock)
      world = world.MatrixMultiply(ParentEntityList()->parentMatrix());
    if (Check_closest_vertex(screen, P_, Fangresult, InsertSnapBit, TransformPointAffine(ZeroPoint3D, world)))
      Fangresult.Entity = this;
  }
  TCAD_Block* block = Block();
  if (block == nullptr) return;
  TCAD_EntityList& list = block->EntityList();
  // Must be in place before the entities are asked, since a nested insert reads this matrix for
  // its snap point. It is reset on leaving the method.
  TParentMatrixScope parent(list, own);
  for (int c = 0; c < FFlag70; ++c)
    for (int r = 0; r < FFlag71; ++r) {
      TFangContextInfo inner;
      inner.Fangrectwidth = FCI.Fangrectwidth;
      inner.map_fn = FCI.map_fn;
      inner.P = FCI.P;
      inner.Tag = FCI.Tag;
      // Built on combined and not on own, so that nested blocks are compared with the cursor at
      // the place where they are seen.
      inner.OCS = CellMatrix(c, r, combined);
      for (int i = 0; i < list.Count(); ++i) list.GetItem(i)->ClosestVertex(P_, inner, Fangresult);
    }
}

bool TInsert_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& /*FCI*/, TFangResult& Fangresult) {
  // Looks at the hit list from inx on; a negative index starts at 0.
  for (int k = std::max(inx, 0); k < static_cast<int>(Fangresult.EntityList.size()); ++k) {
    TCAD_Block* block = Block();
    if (block == nullptr) continue;
    // Handles only entries that are this insert and only an exact scale of 1 on all axes; a factor
    // of 1.0001 is already skipped.
    if (Fangresult.EntityList[static_cast<std::size_t>(k)] != this || FScale.x != 1.0 || FScale.y != 1.0 ||
        FScale.z != 1.0)
      continue;
    TCAD_EntityList& list = block->EntityList();
    std::vector<TCAD_Entity*> sorted;
    for (int i = 0; i < list.Count(); ++i) sorted.push_back(list.GetItem(i));
    TCADEntityComparer::Sort(sorted);
    // The block's entities look for intersections among themselves.
    TFangResult kept;
    // The search starts from the best result so far and works on its own list, so the caller's hit
    // list is left untouched.
    kept.closest_vertex = Fangresult.closest_vertex;
    kept.OsModeFlag = Fangresult.OsModeFlag;
    kept.SquareDistance = Fangresult.SquareDistance;
    kept.EntityList = sorted;
    TParentMatrixScope parent(list, OCS_WCS());
    for (std::size_t a = 0; a < sorted.size(); ++a)
      for (int c = 0; c < FFlag70; ++c)
        for (int r = 0; r < FFlag71; ++r) {
          TFangContextInfo cell;
          cell.OCS = CellTranslation(c, r, FFlag44, FFlag45);
          TCAD_Entity* before = Fangresult.Entity;
          // Starting at a + 1 compares each pair once: three entities give (0, 1), (0, 2) and (1,
          // 2). This relies on the sorted order being the one in kept.EntityList.
          if (sorted[a]->IsIntersection(P, static_cast<int>(a) + 1, cell, kept)) {
            // The vertex is found relative to the cell, so the cell's offset is added before it
            // goes to the caller.
            Fangresult.closest_vertex = TransformPointAffine(kept.closest_vertex, *cell.OCS);
            Fangresult.OsModeFlag = kept.OsModeFlag;
            Fangresult.SquareDistance = kept.SquareDistance;
            Fangresult.Entity = before;
          }
        }
  }
  return false;
}

bool TInsert_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  // A named insert is judged by its block alone; the attributes are asked only when the name is
  // empty.
  if (!FBlockName.empty()) {
    TCAD_Block* block = Block();
    if (block == nullptr) return false;
    TFangContextInfo context = FangContext;
    context.OCS = CombinedMatrix(FangContext);
    TCAD_EntityList& list = block->EntityList();
    for (int i = 0; i < list.Count(); ++i)
      if (list.GetItem(i)->Is_Point_Inside_Object3D(aPoint, context)) return true;
    return false;
  }
  if (!FAttribList) return false;
  for (int i = 0; i < FAttribList->Count(); ++i) {
    auto* attrib = dynamic_cast<TAttrib_*>(FAttribList->GetItem(i));
    if (attrib != nullptr && !attrib->Invisible() && attrib->Is_Point_Inside_Object3D(aPoint, FangContext)) return true;
  }
  return false;
}

// True as soon as one entity in any cell touches the rectangle. ClosestVertex uses this as its
// entry test, so a false answer here also suppresses snapping.
bool TInsert_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  TCAD_Block* block = Block();
  if (block == nullptr) return false;
  const Matrix combined = CombinedMatrix(FangContext);
  TCAD_EntityList& list = block->EntityList();
  TFangContextInfo context = FangContext;
  for (int c = 0; c < FFlag70; ++c)
    for (int r = 0; r < FFlag71; ++r) {
      context.OCS = CellMatrix(c, r, combined);
      for (int i = 0; i < list.Count(); ++i)
        if (list.GetItem(i)->IsTouchRect3D(context, RectP1, RectP2)) return true;
    }
  // Attributes are tested with the caller's context unchanged, because they are drawn outside the
  // insert's matrix. Invisible ones cannot be hit.
  if (!FAttribList) return false;
  for (int i = 0; i < FAttribList->Count(); ++i) {
    auto* attrib = dynamic_cast<TAttrib_*>(FAttribList->GetItem(i));
    if (attrib != nullptr && !attrib->Invisible() && attrib->IsTouchRect3D(FangContext, RectP1, RectP2)) return true;
  }
  return false;
}

// Needs all entities inside, so the first one outside decides. A block that exists but is empty
// counts as inside, as does an insert without a name.
bool TInsert_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (FBlockName.empty()) return true;
  TCAD_Block* block = Block();
  // A missing block has nothing inside the rectangle.
  if (block == nullptr) return false;
  TFangContextInfo context = FangContext;
  context.OCS = CombinedMatrix(FangContext);
  TCAD_EntityList& list = block->EntityList();
  for (int i = 0; i < list.Count(); ++i) {
    TCAD_Entity* entity = list.GetItem(i);
    // Attribute definitions do not count, so one lying outside the rectangle cannot keep the
    // insert from being selected.
    if (dynamic_cast<TAttdef_*>(entity) != nullptr) continue;
    if (!entity->IsInsideRect3D(context, RectP1, RectP2)) return false;
  }
  return true;
}

void TInsert_::Move_(const TPoint3D& Relativ_dPoint) {
  // With the z axis as extrusion, entity and world coordinates are the same, and the move can be
  // added directly.
  if (InsertSamePoint(FExtrusion, UnitZ3D)) {
    Fp1 = Fp1 + Relativ_dPoint;
  } else {
    // Fp1 is in the coordinates of the extrusion but the move is in world coordinates, so the
    // point is converted, moved and converted back.
    Fp1 = (Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion);
  }
  // The insertion point is part of the matrix, which is therefore rebuilt before anyone is
  // notified.
  init_OCS_WCS_matrix(FExtrusion);
  if (FAttribList) {
    TInsertWriteScope write(*FAttribList);
    // The attributes do not follow the insert's matrix and have to be moved by the same vector
    // themselves.
    FAttribList->Move_AllEntities(Relativ_dPoint);
  }
  NotifyChange(this);
}

// ---- builders and registration ----

TAttrib_* AddAttrib(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                    const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TagStr_,
                    const std::string& TextStyle_, double TextHeight_, double XScale_, double ObliqueAngle_,
                    std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_,
                    std::uint8_t Flag74_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  // Colour, layer, linetype and handle come from the list's current values, not from the caller.
  // The zeros above are only starting values.
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  return static_cast<TAttrib_*>(aList.AddEntity(std::make_unique<TAttrib_>(
      LineWidth_, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Angle_, P1_, AlignmentPoint_, Text_,
      TagStr_, TextStyle_, TextHeight_, XScale_, ObliqueAngle_, Flag70_, Flag71_, HorAlign_, Flag73_, Flag74_,
      colIndex, layerID, linetypeID, &aList, EntityKindAttrib, handle)));
}

TAttdef_* AddAttdef(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                    const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TagStr_,
                    const std::string& Promptstr_, const std::string& TextStyle_, double TextHeight_,
                    double XScale_, double ObliqueAngle_, std::uint8_t Flag70_, std::uint8_t Flag71_,
                    std::uint8_t HorAlign_, std::uint8_t Flag73_, std::uint8_t Flag74_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // Ownership goes to the list with the unique_ptr; the returned pointer is only for further
  // settings and must not be deleted.
  return static_cast<TAttdef_*>(aList.AddEntity(std::make_unique<TAttdef_>(
      LineWidth_, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Angle_, P1_, AlignmentPoint_, Text_,
      TagStr_, Promptstr_, TextStyle_, TextHeight_, XScale_, ObliqueAngle_, Flag70_, Flag71_, HorAlign_, Flag73_,
      Flag74_, colIndex, layerID, linetypeID, &aList, EntityKindAttdef, handle)));
}

TInsert_* AddInsert(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& Scale_,
                    double Rotation_, double Flag44_, double Flag45_, std::uint8_t Flag66_, std::uint8_t Flag70_,
                    std::uint8_t Flag71_, const std::string& BlockName_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // Flag70_ and Flag71_ go in unchecked as column and row counts; passing 0 for either makes an
  // insert whose block is not drawn.
  return static_cast<TInsert_*>(aList.AddEntity(std::make_unique<TInsert_>(
      LineWidth_, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, P1_, Scale_, Rotation_, Flag44_, Flag45_,
      Flag66_, Flag70_, Flag71_, BlockName_, colIndex, layerID, linetypeID, &aList, EntityKindInsert, handle)));
}

// The factories give a new entity neutral values and the list it belongs to; the real ones are
// filled in afterwards.
void RegisterInsertEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindAttrib, "TAttrib_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TAttrib_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, ZeroPoint3D, "", "", "", 0.0, 0.0,
                                      0.0, 0, 0, 0, 0, 0, 0, 0, 0, aList, EntityKindAttrib, "");
  });
  aRegistry.Register(EntityKindAttdef, "TAttdef_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TAttdef_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, ZeroPoint3D, "", "", "", "", 0.0,
                                      0.0, 0.0, 0, 0, 0, 0, 0, 0, 0, 0, aList, EntityKindAttdef, "");
  });
  aRegistry.Register(EntityKindInsert, "TInsert_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    // Scale 1 on each axis and one column by one row: zeros would flatten the block or leave it
    // without a cell to draw.
    return std::make_unique<TInsert_>(1, 1.0, true, UnitZ3D, 0.0, ZeroPoint3D, TPoint3D{1.0, 1.0, 1.0}, 0.0, 0.0, 0.0,
                                      0, 1, 1, "", 0, 0, 0, aList, EntityKindInsert, "");
  });
}

}  // namespace korvant
