#pragma once
// The owning container of drawing entities: creation by kind (through the kind registry) and by
// builders, the opaque and transparent drawing passes, extents, snapping, copies, tinting and the
// list's XML. The list also carries what its entities consult while drawing: the draw style, the
// by-block colour and material of the insert that draws a block, and the tint.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "cad/entities/CADEntity.h"
#include "core/CADPoints.h"
#include "core/ValueTypes.h"

namespace korvant {

class TPoint_;

enum class TEntityListType : std::uint8_t { eltStandard, eltBlock, eltLinetype, eltHatchlist, eltDimension, eltAttrib };

// BlendColor meaning "no tint".
inline constexpr TColor NoBlendColor = static_cast<TColor>(0x1FFFFFFF);

class TCAD_EntityList {
 public:
  TCAD_EntityList(ICADDocument* Document_, TEntityListType ListType);
  ~TCAD_EntityList();
  TCAD_EntityList(const TCAD_EntityList&) = delete;
  TCAD_EntityList& operator=(const TCAD_EntityList&) = delete;

  // ---- content ----
  int Count() const { return static_cast<int>(FEntities.size()); }
  // nullptr for an index outside the list.
  TCAD_Entity* GetItem(int Index) const;
  // Replaces the entity at a valid index and hands the old one back (nullptr for an invalid index,
  // which changes nothing).
  std::unique_ptr<TCAD_Entity> SetItem(int Index, std::unique_ptr<TCAD_Entity> Item);
  TCAD_Entity* AddEntity(std::unique_ptr<TCAD_Entity> Entity);
  TCAD_Entity* AddEntityWithParent(std::unique_ptr<TCAD_Entity> Entity);
  // Removes the first occurrence. With DoDeleteEntity the entity is freed (nullptr returned);
  // otherwise it is handed back to the caller.
  std::unique_ptr<TCAD_Entity> RemoveEntity(TCAD_Entity* Entity, bool DoDeleteEntity);
  void Clear();
  // Empties the list without freeing: the entities are handed back in list order.
  std::vector<std::unique_ptr<TCAD_Entity>> ClearListOnly();
  bool ReserveCapacity(std::uint16_t ItemCount_ToReserve);
  void ResetCapacity() { FEntities.shrink_to_fit(); }
  TCAD_Entity* GetEntityByHandle(const std::string& ahandle) const;
  void ChooseAll(bool aChoosed);
  void ClearAllLtypeELists();
  void BeginWrite() { ++Faccessflag; }
  void EndWrite() { --Faccessflag; }
  std::int32_t AccessFlag() const { return Faccessflag; }

  // ---- factory and builders ----
  // Kinds that the kind table lets NewItem create, with default values; nullptr for every other
  // kind (the change notification still fires).
  TCAD_Entity* NewItem(std::uint8_t EntityKind_);
  void GetCurrentIndexValues(std::int16_t& ColIndex, std::int32_t& LayerID, std::int32_t& LinetypeID,
                             std::string& Entityhandle);
  // A visibility byte of 0 means visible.
  TPoint_* AddPoint(double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_, double Thickness_,
                    double Angle_, const TPoint3D& P1_);

  // ---- drawing ----
  void Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle DrawStyle, const TParentDrawStates& ParentDrawStates);
  std::uint8_t GetEntityLineWidth(const TCAD_Entity& Entity, const TParentDrawStates& ParentDrawStates) const;
  // nullptr without a document or without line types.
  TCAD_LType* GetEntityLType(const TCAD_Entity& Entity) const;
  bool GetEntityVisible(const TCAD_Entity& AEntity) const;

  // ---- extents, snapping, editing ----
  bool max_min_extents(TPoint3D& emax, TPoint3D& emin);
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult);
  void Move_AllEntities(const TPoint3D& Relativ_dPoint);
  // Throws std::invalid_argument for an entity whose kind no class is registered for.
  TCAD_Entity* CopyItem(const TCAD_Entity& SourceItem);
  void CopyEntityList(const TCAD_EntityList* SourceList);
  // Frees what the list held, then copies the source.
  void assign(const TCAD_EntityList* Source);
  void EntitiesChanged(const TCAD_EntityList& AEntities);
  // An entity's change: its structure mark, then the list's OnChange with the entity as sender.
  void EntityChanged(TCAD_Entity* aEntity);

  // ---- XML ----
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);
  // Empties the list, then reads it. Entities of every registered kind are created; an unknown
  // kind is skipped with a message and the result is false. Throws ECADXmlError for more than
  // CADXmlMaxListItems entities or an entity refusing its data (the list is then empty).
  bool LoadFromXML(const pugi::xml_node& aEntityListNode);
  // Why the last LoadFromXML answered false.
  const std::vector<std::string>& LoadMessages() const { return FLoadMessages; }

  // ---- properties ----
  ICADDocument* Document() const { return FDocument; }
  TSelectDrawStyle DrawStyle() const { return FDrawStyle; }
  void SetDrawStyle(TSelectDrawStyle aValue);
  std::int32_t BlockColInx() const { return FBlockcolinx; }
  void SetBlockColInx(std::int32_t aValue);
  const TMaterialInfo& BlockMaterialInfo() const { return FBlockMaterialInfo; }
  void SetBlockMaterialInfo(const TMaterialInfo& aValue) { FBlockMaterialInfo = aValue; }
  ICADListParent* ParentObject() const { return FParentObject; }
  void SetParentObject(ICADListParent* aValue);
  TEntityListType ListType() const { return FListType; }
  void SetListType(TEntityListType aValue) { FListType = aValue; }
  std::int32_t ListFlag() const { return FListFlag; }
  void SetListFlag(std::int32_t aValue) { FListFlag = aValue; }
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor aValue) { FBlendColor = aValue; }
  std::uint8_t BlendIntensity() const { return FBlendIntensity; }
  void SetBlendIntensity(std::uint8_t aValue) { FBlendIntensity = aValue; }
  const Matrix& parentMatrix() const { return FParentmatrix; }
  void SetParentMatrix(const Matrix& aValue) { FParentmatrix = aValue; }
  const TCADEntityRegistry& EntityRegistry() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnDataChange;

  void NotifyListChanged(const void* Sender);
  void NotifyListDataChanged();

 private:
  // Raises the write counter for a scope, lowering it also on exceptions.
  class TWriteScope {
   public:
    explicit TWriteScope(TCAD_EntityList& aList) : FList(aList) { FList.BeginWrite(); }
    ~TWriteScope() { FList.EndWrite(); }
    TWriteScope(const TWriteScope&) = delete;
    TWriteScope& operator=(const TWriteScope&) = delete;

   private:
    TCAD_EntityList& FList;
  };

  TCAD_Entity* Append(std::unique_ptr<TCAD_Entity> Entity, bool aWithParent);
  void Hook(TCAD_Entity& aEntity);
  void ReadListField(const std::string& aName, const pugi::xml_node& aNode);

  std::vector<std::unique_ptr<TCAD_Entity>> FEntities;
  std::int32_t Faccessflag = 0;
  ICADDocument* FDocument;
  TSelectDrawStyle FDrawStyle = TSelectDrawStyle::sdLayer;
  TEntityListType FListType;
  std::int32_t FBlockcolinx = 0;
  TMaterialInfo FBlockMaterialInfo;
  std::int32_t FListFlag = 0;
  ICADListParent* FParentObject = nullptr;
  Matrix FParentmatrix = IdentityMatrix;
  TColor FBlendColor = NoBlendColor;
  std::uint8_t FBlendIntensity = 0;
  std::vector<std::string> FLoadMessages;
};

}  // namespace korvant
