/*
 * Owns a sequence of drawing entities and creates, copies, draws, measures, saves and loads them.
 * New entities come from a class registry or a builder and pass through Append, which stores them,
 * hooks their change event and fills in a missing handle. From then on a change in an entity
 * travels through its hook to EntityChanged and on to the list's own OnChange, while changes of
 * content also mark the parent object as changed and fire OnDataChange. Layers, line types,
 * handles and current values come from the document, so several methods have a separate answer for
 * a list without one. Editing methods open a write scope, and these scopes nest when one method
 * calls another.
 */
#include "cad/entities/CADEntityList.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/CADXml.h"

namespace korvant {

namespace {

// GetEntityVisible treats these two type numbers exactly like TypIDConstruction and TypIDGroup.
constexpr std::int32_t TypIDConstructionOld = 3;
constexpr std::int32_t TypIDGroupOld = 2;

}  // namespace

TCAD_EntityList::TCAD_EntityList(ICADDocument* Document_, TEntityListType ListType)
    : FDocument(Document_), FListType(ListType) {}

TCAD_EntityList::~TCAD_EntityList() {
  TWriteScope write(*this);
  // Clear() below fires both events when entities are held, so the handlers must go first;
  // otherwise they would be called with a list already in destruction.
  OnChange = nullptr;
  OnDataChange = nullptr;
  // The owner is usually being destroyed itself: a dying list tells nobody.
  FParentObject = nullptr;
  Clear();
}

// A list without a document falls back to the global registry, so it can still create entities by
// kind.
const TCADEntityRegistry& TCAD_EntityList::EntityRegistry() const {
  return FDocument != nullptr ? FDocument->EntityRegistry() : CADEntityRegistry();
}

// ---- content ----

TCAD_Entity* TCAD_EntityList::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FEntities[static_cast<std::size_t>(Index)].get();
}

// Ownership swaps: the list takes Item and the caller receives the entity that stood at Index. For
// an index out of range nothing is stored, nullptr comes back and the passed item is destroyed
// with the parameter.
std::unique_ptr<TCAD_Entity> TCAD_EntityList::SetItem(int Index, std::unique_ptr<TCAD_Entity> Item) {
  if (Index < 0 || Index >= Count()) return nullptr;
  TWriteScope write(*this);
  std::swap(FEntities[static_cast<std::size_t>(Index)], Item);
  NotifyListChanged(this);
  NotifyListDataChanged();
  return Item;
}

void TCAD_EntityList::Hook(TCAD_Entity& aEntity) {
  // The hook knows its entity, so a change costs no search through the list.
  TCAD_Entity* entity = &aEntity;
  // The sender decides the path: the entity itself goes through EntityChanged, which also marks
  // its structure as changed, while any other sender is only passed on to the list's listeners.
  // The assignment replaces an earlier handler, so hooking an entity twice does not double its
  // events.
  aEntity.OnChange = [this, entity](const void* aSender) {
    if (aSender == entity)
      EntityChanged(entity);
    else
      NotifyListChanged(aSender);
  };
}

// The common path of the add methods. Entity must not be null, as it is dereferenced without a
// test. The raw pointer is taken first because the unique_ptr is empty after the move into the
// vector.
TCAD_Entity* TCAD_EntityList::Append(std::unique_ptr<TCAD_Entity> Entity, bool aWithParent) {
  TWriteScope write(*this);
  TCAD_Entity* entity = Entity.get();
  if (aWithParent) entity->SetParentEntityList(this);
  FEntities.push_back(std::move(Entity));
  Hook(*entity);
  // Only an entity without a handle draws a new one from the document's seed; one that arrives
  // with a handle keeps it.
  if (entity->Entityhandle().empty() && FDocument != nullptr) entity->SetEntityhandle(FDocument->IncHandseed());
  if (FDocument != nullptr || aWithParent) entity->StructureChanged();
  NotifyListChanged(this);
  NotifyListDataChanged();
  return entity;
}

TCAD_Entity* TCAD_EntityList::AddEntity(std::unique_ptr<TCAD_Entity> Entity) { return Append(std::move(Entity), false); }

TCAD_Entity* TCAD_EntityList::AddEntityWithParent(std::unique_ptr<TCAD_Entity> Entity) {
  return Append(std::move(Entity), true);
}

// With DoDeleteEntity the entity is freed here and the result is nullptr; without it the caller
// becomes the owner. An entity that is not in the list also gives nullptr, and the listeners are
// notified all the same.
std::unique_ptr<TCAD_Entity> TCAD_EntityList::RemoveEntity(TCAD_Entity* Entity, bool DoDeleteEntity) {
  TWriteScope write(*this);
  std::unique_ptr<TCAD_Entity> removed;
  const auto it = std::find_if(FEntities.begin(), FEntities.end(), [Entity](const auto& e) { return e.get() == Entity; });
  if (it != FEntities.end()) {
    removed = std::move(*it);
    FEntities.erase(it);
    if (DoDeleteEntity) removed.reset();
  }
  NotifyListChanged(this);
  NotifyListDataChanged();
  return removed;
}

void TCAD_EntityList::Clear() {
  if (FEntities.empty()) return;
  TWriteScope write(*this);
  FEntities.clear();
  NotifyListChanged(this);
  NotifyListDataChanged();
}

// Hands the entities over alive instead of freeing them. Unlike Clear(), it also runs on an empty
// list and reports only the data change, so OnChange stays silent.
std::vector<std::unique_ptr<TCAD_Entity>> TCAD_EntityList::ClearListOnly() {
  TWriteScope write(*this);
  std::vector<std::unique_ptr<TCAD_Entity>> handedBack = std::move(FEntities);
  FEntities.clear();
  NotifyListDataChanged();
  return handedBack;
}

bool TCAD_EntityList::ReserveCapacity(std::uint16_t ItemCount_ToReserve) {
  if (ItemCount_ToReserve == 0) return false;
  try {
    // The request is added to the capacity, not to the count. With 2 entities in a capacity of 8,
    // asking for 4 more reserves at least 12, although 6 places were still free.
    FEntities.reserve(FEntities.capacity() + ItemCount_ToReserve);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// A linear search with an exact string comparison; if two entities carry the same handle, the
// earlier one is returned.
TCAD_Entity* TCAD_EntityList::GetEntityByHandle(const std::string& ahandle) const {
  for (const auto& entity : FEntities)
    if (entity->Entityhandle() == ahandle) return entity.get();
  return nullptr;
}

void TCAD_EntityList::ChooseAll(bool aChoosed) {
  TWriteScope write(*this);
  for (const auto& entity : FEntities) entity->SetChoosed(aChoosed);
}

void TCAD_EntityList::ClearAllLtypeELists() {
  for (const auto& entity : FEntities) entity->DeleteLineTypeEntityList();
}

// ---- factory and builders ----

TCAD_Entity* TCAD_EntityList::NewItem(std::uint8_t EntityKind_) {
  TWriteScope write(*this);
  TCAD_Entity* result = nullptr;
  const TEntityClassEntry* entry = EntityRegistry().FindKind(EntityKind_);
  // A kind that is unknown, or registered for another way of creation, gives nullptr. The
  // notification below is sent in that case too, and after a successful add it follows the one
  // Append has already sent.
  if (entry != nullptr && entry->Creation == TEntityCreation::ecNewItem) result = AddEntity(entry->Create(this));
  NotifyListChanged(this);
  return result;
}

// Collects the defaults for a new entity and can change the document: where no layer or line type
// is current, the first one is made current and its ID used. Throws std::logic_error without a
// document, before any output is written.
void TCAD_EntityList::GetCurrentIndexValues(std::int16_t& ColIndex, std::int32_t& LayerID, std::int32_t& LinetypeID,
                                            std::string& Entityhandle) {
  if (FDocument == nullptr) throw std::logic_error("an entity list without a document has no current values");
  ColIndex = FDocument->CurrentColIndex();
  // Without layers or line types a new entity takes ID 0.
  LayerID = 0;
  if (const TCAD_Layer* layer = FDocument->CurrentLayer()) {
    LayerID = layer->ID;
  } else if (const TCAD_Layer* first = FDocument->GetLayer(0)) {
    FDocument->SetCurrentLayer(first);
    LayerID = first->ID;
  }
  LinetypeID = 0;
  if (const TCAD_LType* ltype = FDocument->CurrentLType()) {
    LinetypeID = ltype->ID;
  } else if (TCAD_LType* first = FDocument->GetLType(0)) {
    FDocument->SetCurrentLType(first);
    LinetypeID = first->ID;
  }
  Entityhandle = FDocument->CurrentEntityhandle();
}

TPoint_* TCAD_EntityList::AddPoint(double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                                   double Thickness_, double Angle_, const TPoint3D& P1_) {
  TWriteScope write(*this);
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // Visibility_ is a flag where 0 means visible, so it is inverted for the constructor. The list
  // is passed as parent here, which is why plain AddEntity is enough afterwards.
  auto point = std::make_unique<TPoint_>(1, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Angle_, P1_,
                                         colIndex, layerID, linetypeID, this, EntityKindPoint, handle);
  return static_cast<TPoint_*>(AddEntity(std::move(point)));
}

// ---- drawing ----

void TCAD_EntityList::Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle DrawStyle,
                                        const TParentDrawStates& ParentDrawStates) {
  // Kept as a field because GetEntityLineWidth reads it to decide whether the line is drawn
  // bolder.
  FDrawStyle = DrawStyle;
  for (const auto& owned : FEntities) {
    TCAD_Entity& entity = *owned;
    if (FDocument != nullptr) {
      const TCAD_Layer* layer = FDocument->GetLayer_ByID(entity.LayerID());
      if (layer == nullptr || !layer->Visible) continue;
    }
    if (!entity.Visibility()) continue;
    const bool insert = entity.EntityKind() == EntityKindInsert;
    switch (ParentDrawStates.ParentRenderMode) {
      case TRenderMode::rmAll:
        break;
      case TRenderMode::rmSolidOnly:
        // Inserts are exempt from both filters, so they are rendered in the solid pass as well as
        // in the transparent one; other entities appear in just one of the two, according to
        // IsBlended().
        if (!insert && entity.IsBlended()) continue;
        break;
      case TRenderMode::rmTransparentOnly:
        if (!insert && !entity.IsBlended()) continue;
        break;
    }
    entity.Render(rci, ParentDrawStates);
  }
}

// Adds at most one step for selection and one for a bold snap style. An entity of width 3 in a
// block whose parent is selected, drawn as sdSelected with fsFangBold, gets 3 + 1 + 1 = 5, even if
// it is selected itself.
std::uint8_t TCAD_EntityList::GetEntityLineWidth(const TCAD_Entity& Entity,
                                                 const TParentDrawStates& ParentDrawStates) const {
  int width = Entity.LineWidth();
  const bool inherited = FListType == TEntityListType::eltBlock || FListType == TEntityListType::eltLinetype;
  if (inherited && ParentDrawStates.ParentChoosed)
    ++width;
  else if (Entity.Choosed())
    ++width;
  if ((FDrawStyle == TSelectDrawStyle::sdSelected || FDrawStyle == TSelectDrawStyle::sdHighlighted) &&
      FDocument != nullptr) {
    const TCADFang_Style style = FDocument->Fang().FangStyle;
    if (style == TCADFang_Style::fsFangBold || style == TCADFang_Style::fsRed_and_Bold ||
        style == TCADFang_Style::fsBlendedAndBold || style == TCADFang_Style::fsBlendedAndBold_OnlyBlendTextures)
      ++width;
  }
  // The sum is an int so that it can be capped: 255 + 2 would wrap to 1 in the byte.
  return static_cast<std::uint8_t>(std::min(width, 255));
}

// Resolves the line type in two steps, ByLayer before ByBlock, because a layer's line type may
// itself be ByBlock. An unknown ID counts as the first line type. ByBlock gives the document's
// current line type inside a block list and the first one elsewhere.
TCAD_LType* TCAD_EntityList::GetEntityLType(const TCAD_Entity& Entity) const {
  if (FDocument == nullptr) return nullptr;
  TCAD_LType* first = FDocument->GetLType(0);
  TCAD_LType* ltype = FDocument->GetLType_ByID(Entity.LineTypeID());
  if (ltype == nullptr) ltype = first;
  if (ltype == nullptr) return nullptr;
  if (ltype->Name == "ByLayer") {
    // A missing layer or an index outside the line types gives the first line type.
    const TCAD_Layer* layer = FDocument->GetLayer_ByID(Entity.LayerID());
    TCAD_LType* byLayer = layer != nullptr ? FDocument->GetLType(layer->LinetypeIndex) : nullptr;
    ltype = byLayer != nullptr ? byLayer : first;
  }
  if (ltype->Name != "ByBlock") return ltype;
  if (FListType == TEntityListType::eltBlock && FDocument->CurrentLType() != nullptr) return FDocument->CurrentLType();
  return first;
}

// Without a parent object the answer is true before any flag or layer is consulted. Otherwise the
// entity and its parent object must be visible, for a group also the object above, and for a
// construction the two above. After that only a standard list with a document can answer true, and
// only if the layer is known and visible.
bool TCAD_EntityList::GetEntityVisible(const TCAD_Entity& AEntity) const {
  if (FParentObject == nullptr) return true;
  bool v = AEntity.Visibility() && FParentObject->Visible();
  const std::int32_t typID = FParentObject->TypID();
  const ICADListParent* parent = FParentObject->ParentObject();
  if (typID == TypIDConstruction || typID == TypIDConstructionOld) {
    v = v && parent != nullptr && parent->Visible();
    const ICADListParent* grandParent = parent != nullptr ? parent->ParentObject() : nullptr;
    v = v && grandParent != nullptr && grandParent->Visible();
  } else if (typID == TypIDGroup || typID == TypIDGroupOld) {
    v = v && parent != nullptr && parent->Visible();
  }
  if (!v || FListType != TEntityListType::eltStandard || FDocument == nullptr) return false;
  const TCAD_Layer* layer = FDocument->GetLayer_ByID(AEntity.LayerID());
  return layer != nullptr && layer->Visible;
}

// ---- extents, snapping, editing ----

bool TCAD_EntityList::max_min_extents(TPoint3D& emax, TPoint3D& emin) {
  bool any = false;
  // The call stands left of || on purpose: the other way round, short-circuiting would skip the
  // remaining entities after the first hit and the extents would stay too small.
  for (const auto& entity : FEntities) any = entity->Max_Min_Extents(emax, emin) || any;
  return any;
}

void TCAD_EntityList::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // The entities share one Fangresult, so each can improve on what the earlier ones found.
  // Check_closest_vertex accepts only a strictly smaller distance, so among equals tested through
  // it the first in list order wins.
  for (const auto& entity : FEntities) entity->ClosestVertex(P_, FCI, Fangresult);
}

void TCAD_EntityList::Move_AllEntities(const TPoint3D& Relativ_dPoint) {
  TWriteScope write(*this);
  for (const auto& entity : FEntities) entity->Move_(Relativ_dPoint);
}

TCAD_Entity* TCAD_EntityList::CopyItem(const TCAD_Entity& SourceItem) {
  TWriteScope write(*this);
  // Every registered class can be copied, also the kinds NewItem does not create.
  std::unique_ptr<TCAD_Entity> copy = EntityRegistry().CreateByKind(SourceItem.EntityKind(), this);
  TCAD_Entity* entity = AddEntity(std::move(copy));
  NotifyListChanged(this);  // as NewItem does after its add
  entity->Assign(SourceItem);
  Hook(*entity);
  NotifyListChanged(this);
  return entity;
}

void TCAD_EntityList::CopyEntityList(const TCAD_EntityList* SourceList) {
  if (SourceList == nullptr) return;
  TWriteScope write(*this);
  // The document is taken over before copying, since CopyItem finds the registry through it and
  // Append the handles. Entities already held stay, unlike in assign().
  FDocument = SourceList->FDocument;
  for (const auto& entity : SourceList->FEntities) CopyItem(*entity);
}

void TCAD_EntityList::assign(const TCAD_EntityList* Source) {
  TWriteScope write(*this);
  // The entities held so far are freed: nobody else owns them.
  FEntities.clear();
  // A null source leaves an empty list with its other fields unchanged. FListType is not taken
  // over from a source either.
  if (Source != nullptr) {
    FDocument = Source->FDocument;
    FDrawStyle = Source->FDrawStyle;
    FBlockcolinx = Source->FBlockcolinx;
    FBlockMaterialInfo = Source->FBlockMaterialInfo;
    for (const auto& entity : Source->FEntities) CopyItem(*entity);
    FListFlag = Source->FListFlag;
  }
  NotifyListDataChanged();
  NotifyListChanged(this);
}

// Reports the entities of another list as changed to this list's listeners, one event for each
// entity.
void TCAD_EntityList::EntitiesChanged(const TCAD_EntityList& AEntities) {
  for (const auto& entity : AEntities.FEntities) EntityChanged(entity.get());
}

void TCAD_EntityList::EntityChanged(TCAD_Entity* aEntity) {
  TWriteScope write(*this);
  // The structure is marked only where there is a document; the listeners hear of the change
  // either way, and a null entity is passed on as a null sender.
  if (aEntity != nullptr && FDocument != nullptr) aEntity->StructureChanged();
  NotifyListChanged(aEntity);
}

void TCAD_EntityList::NotifyListChanged(const void* Sender) {
  TWriteScope write(*this);
  if (OnChange) OnChange(Sender);
}

// Separate from NotifyListChanged: this one marks the parent object as changed and fires
// OnDataChange, but does not touch OnChange.
void TCAD_EntityList::NotifyListDataChanged() {
  if (FParentObject != nullptr) FParentObject->SetChanged();
  if (OnDataChange) OnDataChange(this);
}

// ---- properties ----

void TCAD_EntityList::SetDrawStyle(TSelectDrawStyle aValue) {
  if (aValue == FDrawStyle) return;
  TWriteScope write(*this);
  FDrawStyle = aValue;
}

void TCAD_EntityList::SetBlockColInx(std::int32_t aValue) {
  if (aValue == FBlockcolinx) return;
  TWriteScope write(*this);
  FBlockcolinx = aValue;
}

void TCAD_EntityList::SetParentObject(ICADListParent* aValue) {
  if (aValue == FParentObject) return;
  TWriteScope write(*this);
  FParentObject = aValue;
}

// ---- XML ----

bool TCAD_EntityList::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  pugi::xml_node node = aParentNode.append_child(cadxml::EntityList);
  XMLSetNameAttribute(node, aName);
  XMLWriteInteger(Faccessflag, node, "accessflag");
  XMLWriteInteger(FBlockcolinx, node, "FBlockcolinx");
  XMLWriteInteger(FListFlag, node, "FListFlag");
  XMLWriteInteger(static_cast<std::int32_t>(FDrawStyle), node, "FDrawStyle");
  XMLWriteInteger(static_cast<std::int32_t>(FListType), node, "FListType");
  bool result = true;
  // Saving goes on after an entity fails; the failure only turns the result to false. The call
  // must stay left of && for that.
  for (const auto& entity : FEntities) result = entity->SaveToXML(node, "") && result;
  return result;
}

void TCAD_EntityList::ReadListField(const std::string& aName, const pugi::xml_node& aNode) {
  const std::int32_t value = XMLReadInteger(aNode, 0);
  if (aName == "accessflag") {
    // The counter only counts nesting; a stored value outside any sensible nesting reads 0.
    Faccessflag = value >= 0 && value <= 1000000 ? value : 0;
  } else if (aName == "FBlockcolinx") {
    FBlockcolinx = value;
  } else if (aName == "FListFlag") {
    FListFlag = value;
  } else if (aName == "FDrawStyle") {
    // An ordinal outside the enumeration leaves the field as it was.
    if (value >= 0 && value <= static_cast<std::int32_t>(TSelectDrawStyle::sdHighlighted))
      FDrawStyle = static_cast<TSelectDrawStyle>(value);
  } else if (aName == "FListType") {
    // The range is tested before the cast. A list type added after eltAttrib would be ignored on
    // loading until this bound is raised.
    if (value >= 0 && value <= static_cast<std::int32_t>(TEntityListType::eltAttrib))
      FListType = static_cast<TEntityListType>(value);
  }
}

bool TCAD_EntityList::LoadFromXML(const pugi::xml_node& aEntityListNode) {
  FLoadMessages.clear();
  // The old content goes before the node is checked, so a missing or wrong node returns false and
  // leaves the list empty.
  Clear();
  if (!aEntityListNode || std::string_view(aEntityListNode.name()) != cadxml::EntityList) return false;
  std::size_t entityCount = 0;
  for (pugi::xml_node child : aEntityListNode.children(cadxml::Entity)) {
    (void)child;
    // Counting comes before any entity is created, so an oversized list is refused without
    // building part of it. Exactly CADXmlMaxListItems entities still pass.
    if (++entityCount > CADXmlMaxListItems)
      throw ECADXmlError("an entity list of more than " + std::to_string(CADXmlMaxListItems) +
                         " entities is refused");
  }
  const TCADEntityRegistry& registry = EntityRegistry();
  bool result = true;
  int position = 0;
  try {
    for (pugi::xml_node child : aEntityListNode.children()) {
      std::string name;
      if (XMLGetNameAttribute(child, name)) {
        ReadListField(name, child);
        continue;
      }
      if (std::string_view(child.name()) != cadxml::Entity) continue;
      // Counts from 1 and includes entities that are skipped, so the position in a message matches
      // the place among the entity nodes.
      ++position;
      std::int32_t kind = 0;
      if (!XMLGetEntityKindValue(child, kind)) continue;
      const TEntityClassEntry* entry =
          kind >= 0 && kind <= 255 ? registry.FindKind(static_cast<std::uint8_t>(kind)) : nullptr;
      if (entry == nullptr) {
        FLoadMessages.push_back("entity " + std::to_string(position) + " of kind " + std::to_string(kind) +
                                " skipped: no entity class is registered for that kind");
        result = false;
        continue;
      }
      TCAD_Entity* entity = AddEntity(entry->Create(this));
      result = entity->LoadFromXML(child) && result;
      // Loading writes the fields without running setters, so the derived values are renewed here.
      // The matrix comes first because the extents are world points and depend on it.
      entity->ResetOCS_WCS();
      entity->RebuildExtents();
    }
  } catch (const ECADXmlError&) {
    // An entity refused its data (a vertex list over the limit): nothing half-read stays.
    Clear();
    throw;
  }
  return result;
}

}  // namespace korvant
