/*
 * Keeps the drawing as a tree of floors, groups and constructions, where an object may own a list
 * of children, a list of entities or both. Ownership runs downward, while raw back pointers lead
 * from an object to its list and from the list to its parent object, so walks upward depend on the
 * parent list being set. Drawing, snapping and picking descend recursively, and a hidden object
 * cuts off its whole branch. New objects get their ids from the document when there is one, and
 * the changed mark climbs from an object to the top.
 */
#include "cad/document/CADTree.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace korvant {

namespace {

// Works byte by byte. The lambda takes unsigned char because toupper is undefined for negative
// char values.
std::string UpperTreeName(const std::string& aText) {
  std::string out = aText;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

bool HasEntities(const TUniversalCADObject& aObject) {
  return aObject.Entities() != nullptr && aObject.Entities()->Count() > 0;
}

// Whether any entity of the list can meet the screen rectangle: false only when every entity has
// extents and the screen box of all their corners misses the rectangle. An entity is only hit or
// snapped where its extents show, so a list that fails this test can be passed over.
bool ListMayTouchRect(TCAD_EntityList& aList, const TFangContextInfo& aContext, const TPoint& aP1, const TPoint& aP2) {
  // Without a mapping to the screen nothing can be ruled out.
  if (!aContext.map_fn) return true;
  constexpr double Big = 1e300;
  // Starts as an inverted box, so the first real extents replace both corners. If none arrive,
  // emin.x stays above emax.x, which is tested after the loop.
  TPoint3D emax{-Big, -Big, -Big}, emin{Big, Big, Big};
  for (int i = 0; i < aList.Count(); ++i) {
    TCAD_Entity* e = aList.GetItem(i);
    // Clean extents are read as they stand (hidden entities widen the box, which only costs a
    // closer look); inserts and dirty ones are asked.
    if (e->EntityKind() == EntityKindInsert || e->EntityOptions().Contains(TEntityOption::eoExtentsDirty)) {
      if (!e->Max_Min_Extents(emax, emin)) return true;
      continue;
    }
    const TPoint3D& hi = e->MaxExtent();
    const TPoint3D& lo = e->MinExtent();
    emax = {std::max(emax.x, hi.x), std::max(emax.y, hi.y), std::max(emax.z, hi.z)};
    emin = {std::min(emin.x, lo.x), std::min(emin.y, lo.y), std::min(emin.z, lo.z)};
  }
  // Nothing with extents: nothing to judge by.
  if (emin.x > emax.x) return true;
  const Matrix* ocs = aContext.OCS ? &*aContext.OCS : nullptr;
  // The 64-bit start values lie outside the range of pixel coordinates, so the first corner sets
  // all four limits.
  std::int64_t xmin = INT64_MAX, xmax = INT64_MIN, ymin = INT64_MAX, ymax = INT64_MIN;
  // The low three bits of c choose the corner: c = 5 is binary 101 and takes the largest x, the
  // smallest y and the largest z.
  for (int c = 0; c < 8; ++c) {
    const TPoint3D corner{(c & 1) != 0 ? emax.x : emin.x, (c & 2) != 0 ? emax.y : emin.y, (c & 4) != 0 ? emax.z : emin.z};
    const TPoint s = aContext.map_fn(corner, ocs);
    // No finite image (behind the camera): the box says nothing.
    if (s.X == -2147483647 && s.Y == -2147483647) return true;
    xmin = std::min<std::int64_t>(xmin, s.X);
    xmax = std::max<std::int64_t>(xmax, s.X);
    ymin = std::min<std::int64_t>(ymin, s.Y);
    ymax = std::max<std::int64_t>(ymax, s.Y);
  }
  // The ranges must overlap on both axes, and edges that just meet count: a box from 10 to 20
  // touches a rectangle from 20 to 30. The rectangle's corners may come in either order.
  return xmax >= std::min(aP1.X, aP2.X) && xmin <= std::max(aP1.X, aP2.X) && ymax >= std::min(aP1.Y, aP2.Y) &&
         ymin <= std::max(aP1.Y, aP2.Y);
}

// The same for the snap square around a pixel (any integers: the square is clamped to 32 bits).
bool ListMayTouchSquare(TCAD_EntityList& aList, const TFangContextInfo& aContext, const TPoint& P) {
  // Integer halving: a width of 11 gives 5 pixels to each side. As h has 64 bits, the sums below
  // cannot overflow before they are clamped.
  const std::int64_t h = aContext.Fangrectwidth / 2;
  const auto clamp = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  return ListMayTouchRect(aList, aContext, {clamp(P.X - h), clamp(P.Y - h)}, {clamp(P.X + h), clamp(P.Y + h)});
}

}  // namespace

// Searches downward and leaves aCandidate one below the id it returns, so two ids drawn before
// either object enters the tree still differ. The ids -1 to -4 are never given out: a candidate of
// -1 moves to -5, and if -5 is in use the answer is -6 and the next candidate -7.
std::int32_t NextFreeTreeID(std::int32_t& aCandidate, const TUniversalCADList& aFloors) {
  auto used = [&aFloors](std::int32_t aID) {
    if (aID >= -4 && aID <= -1) return true;
    return aFloors.SearchObjectByID(aID, false) != nullptr;
  };
  while (used(aCandidate)) --aCandidate;
  const std::int32_t result = aCandidate;
  --aCandidate;
  return result;
}

// ---------------------------------------------------------------- TUniversalCADObject

TUniversalCADObject::TUniversalCADObject(std::int32_t ID_, std::uint8_t TypID_, std::int32_t ParentID_,
                                         const std::string& Name_, TUniversalCADList* ParentList_)
    : FName(Name_), FID(ID_), FParentID(ParentID_), FTypID(TypID_), FParentList(ParentList_) {}

// Entities are cleared while FEntities still refers to their list, and the children go last; the
// order is spelled out here instead of resting on the order of the members.
TUniversalCADObject::~TUniversalCADObject() {
  if (FEntities != nullptr) {
    FEntities->Clear();
    FEntities.reset();
  }
  FChildList.reset();
}

void TUniversalCADObject::SetName(const std::string& aValue) {
  FName = aValue;
  Mark();
}
void TUniversalCADObject::SetID(std::int32_t aValue) {
  FID = aValue;
  Mark();
}
void TUniversalCADObject::SetParentID(std::int32_t aValue) {
  FParentID = aValue;
  Mark();
}
void TUniversalCADObject::SetTypID(std::uint8_t aValue) {
  FTypID = aValue;
  Mark();
}
void TUniversalCADObject::SetCustomName(const std::string& aValue) {
  FCustomName = aValue;
  Mark();
}
// Returns early on an unchanged value, so Mark runs only for a real switch.
void TUniversalCADObject::SetVisible(bool aValue) {
  if (FVisible == aValue) return;
  FVisible = aValue;
  Mark();
}

// Setting the mark climbs to the top, so each ancestor shows that something below it changed.
// Clearing affects this object alone; its ancestors may still have other changed children.
void TUniversalCADObject::SetStatus_Changed(bool aValue) {
  if (!aValue) {
    FStatusDef = static_cast<std::uint8_t>(FStatusDef & ~StatusChangedBit);
    return;
  }
  for (TUniversalCADObject* o = this; o != nullptr; o = o->ParentTreeObject())
    o->FStatusDef = static_cast<std::uint8_t>(o->FStatusDef | StatusChangedBit);
}

// Touches this object only. Its children keep their own bits, but Render, PunktFang and the
// construction search do not descend below a deleted object.
void TUniversalCADObject::SetStatus_Deleted(bool aValue) {
  FStatusDef = static_cast<std::uint8_t>(aValue ? FStatusDef | StatusDeletedBit : FStatusDef & ~StatusDeletedBit);
}

void TUniversalCADObject::SetStatus_StandardObject(bool aValue) {
  FStatusDef = static_cast<std::uint8_t>(aValue ? FStatusDef | StatusStandardBit : FStatusDef & ~StatusStandardBit);
  Mark();
}

void TUniversalCADObject::SetChangedFlag(bool aValue) {
  FCustomStatus = aValue ? FCustomStatus | CustomChangedBit : FCustomStatus & ~CustomChangedBit;
}

// One object in the chain with ShellFang off is enough. The construction search gets the same
// effect from above by not entering such a branch.
bool TUniversalCADObject::ShellFangWithParents() const {
  for (const TUniversalCADObject* o = this; o != nullptr; o = o->ParentTreeObject())
    if (!o->ShellFang) return false;
  return true;
}

// The standard bit survives, as only the changed and deleted marks are taken off.
void TUniversalCADObject::ResetStatus() {
  FStatusDef = static_cast<std::uint8_t>(FStatusDef & ~(StatusChangedBit | StatusDeletedBit));
}

// The parent is found through the list that holds this object, not through FParentID, which is
// just a stored number. The result is null at the top level and for an object without a list.
TUniversalCADObject* TUniversalCADObject::ParentTreeObject() const {
  return FParentList != nullptr ? FParentList->ParentObject() : nullptr;
}

ICADListParent* TUniversalCADObject::ParentObject() const { return ParentTreeObject(); }

// Copies the id as well, so a copy within the same tree shares it with its source until another
// one is set. FParentList is left alone: the target keeps its place even though FParentID now
// comes from the source.
void TUniversalCADObject::Assign(const TUniversalCADObject& Source, bool AssignEntities, bool AssignChildList) {
  FName = Source.FName;
  FID = Source.FID;
  FParentID = Source.FParentID;
  FTypID = Source.FTypID;
  CanMove = Source.CanMove;
  FVisible = Source.FVisible;
  FStatusDef = Source.FStatusDef;
  FCustomStatus = Source.FCustomStatus;
  if (AssignEntities) {
    if (FEntities != nullptr) FEntities->Clear();
    // The target gets an entity list only when there is something to copy.
    if (HasEntities(Source)) PrepareEntityList()->assign(Source.Entities());
  }
  if (AssignChildList) {
    if (FChildList != nullptr) FChildList->Clear();
    if (Source.HasObjectChilds()) {
      // Each new child starts with a placeholder id and type, which its own Assign overwrites.
      // Lower levels copy their entities whatever AssignEntities says for this one.
      TUniversalCADList* children = PrepareChildList();
      const TUniversalCADList& from = *Source.ChildList();
      for (int i = 0; i < from.Count(); ++i)
        children->NewItem(CopyPlaceholderID, CopyPlaceholderTyp, "")->Assign(*from.Get(i), true, true);
    }
  }
}

ICADTreeDocument* TUniversalCADObject::GetCADDocument() const {
  return FParentList != nullptr ? FParentList->CADDocument() : nullptr;
}

bool TUniversalCADObject::HasObjectChilds() const { return FChildList != nullptr && FChildList->Count() > 0; }

bool TUniversalCADObject::HasObjectEntities(bool onlyOneLevel) const {
  if (HasEntities(*this)) return true;
  if (onlyOneLevel || FChildList == nullptr) return false;
  return FChildList->AnyObject([](const TUniversalCADObject& o) { return HasEntities(o); });
}

// Creates the list on first use and returns the same one afterwards. The document comes from the
// parent list, so an object should be in its list before the first call; otherwise the child list
// is created without a document.
TUniversalCADList* TUniversalCADObject::PrepareChildList() {
  if (FChildList == nullptr)
    FChildList = std::make_unique<TUniversalCADList>(this, FParentList != nullptr ? FParentList->CADDocument() : nullptr);
  return FChildList.get();
}

// Creates the list on first use and renews its link to this object on each call.
TCAD_EntityList* TUniversalCADObject::PrepareEntityList() {
  if (FEntities == nullptr) {
    ICADTreeDocument* doc = GetCADDocument();
    FEntities = std::make_unique<TCAD_EntityList>(doc != nullptr ? doc->EntityDocument() : nullptr,
                                                  TEntityListType::eltStandard);
    // Reported once per list, before SetParentObject below, so the document should not count on
    // the list's parent being set at this moment.
    if (doc != nullptr) doc->EntityListCreated(*FEntities);
  }
  FEntities->SetParentObject(this);
  return FEntities.get();
}

TUniversalCADObject* TUniversalCADObject::TopObject() {
  TUniversalCADObject* o = this;
  while (o->ParentTreeObject() != nullptr) o = o->ParentTreeObject();
  return o;
}

// Floors and groups get a child list and constructions an entity list; for other type numbers
// nothing is prepared.
void TUniversalCADObject::Initialize_Standard() {
  if (FTypID == TypFloor || FTypID == TypGroup)
    PrepareChildList();
  else if (FTypID == TypConstruction)
    PrepareEntityList();
}

// Builds from the inside out by putting each parent's name in front: floor A, group B and
// construction C with the delimiter "/" give "A/B/C".
std::string TUniversalCADObject::NameWithParent(const std::string& DelimiterStr) const {
  std::string out = FName;
  for (const TUniversalCADObject* o = ParentTreeObject(); o != nullptr; o = o->ParentTreeObject())
    out = o->FName + DelimiterStr + out;
  return out;
}

// The object's own flag counts too, not only those of its parents.
bool TUniversalCADObject::Parentsvisible() const {
  for (const TUniversalCADObject* o = this; o != nullptr; o = o->ParentTreeObject())
    if (!o->FVisible) return false;
  return true;
}

// A deleted object and its branch are left out in any case, a hidden one only when
// OnlyVisibleConstructions is set.
void TUniversalCADObject::UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions) {
  if ((!FVisible && OnlyVisibleConstructions) || Status_Deleted()) return;
  if (HasEntities(*this)) FEntities->max_min_extents(emax, emin);
  if (FChildList != nullptr) FChildList->UpdateLimits(emax, emin, OnlyVisibleConstructions);
}

// Selection outranks highlighting: as soon as anything is selected the highlight list is not
// consulted. With 5 selected and 8 highlighted, 5 is drawn as selected and 8 in its layer style;
// once the selection is empty, 8 is drawn highlighted. Without a document the layer style applies.
TSelectDrawStyle TUniversalCADObject::ChooseDrawStyle() const {
  const ICADTreeDocument* doc = GetCADDocument();
  if (doc == nullptr) return TSelectDrawStyle::sdLayer;
  const TIntegerList* selected = doc->SelectedConstr();
  if (selected != nullptr && selected->Count() > 0)
    return selected->IndexOfNumber(FID) >= 0 ? TSelectDrawStyle::sdSelected : TSelectDrawStyle::sdLayer;
  const TIntegerList* highlighted = doc->HighlightedConstr();
  if (highlighted != nullptr && highlighted->Count() > 0 && highlighted->IndexOfNumber(FID) >= 0)
    return TSelectDrawStyle::sdHighlighted;
  return TSelectDrawStyle::sdLayer;
}

// An object that has entities draws those and stops there; the child list is drawn only when there
// are none. One style, chosen from this object's id, applies to its whole entity list.
void TUniversalCADObject::Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) {
  if (!FVisible || Status_Deleted()) return;
  if (HasEntities(*this)) {
    FEntities->Render_Primitives(rci, ChooseDrawStyle(), ParentDrawStates);
    return;
  }
  if (HasObjectChilds()) FChildList->Render(rci, ParentDrawStates);
}

// Looks for a single matching entity, first in the object's own list and then below. With aInside
// one entity lying fully inside is enough; the others may be outside. An entity on a hidden layer
// does not count.
bool TUniversalCADObject::EntitiesInRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax,
                                         bool aInside) {
  if (!FVisible) return false;
  if (FEntities != nullptr)
    for (int i = 0; i < FEntities->Count(); ++i) {
      TCAD_Entity* e = FEntities->GetItem(i);
      const bool hit =
          aInside ? e->IsInsideRect3D(FangContext, Pmin, Pmax) : e->IsTouchRect3D(FangContext, Pmin, Pmax);
      if (hit && e->IsLayerVisible()) return true;
    }
  if (FChildList == nullptr) return false;
  return aInside ? FChildList->Entities_InsideRect(FangContext, Pmin, Pmax)
                 : FChildList->Entities_TouchedRect(FangContext, Pmin, Pmax);
}

bool TUniversalCADObject::Entities_TouchedRect(const TFangContextInfo& FangContext, const TPoint& Pmin,
                                               const TPoint& Pmax) {
  return EntitiesInRect(FangContext, Pmin, Pmax, false);
}

bool TUniversalCADObject::Entities_InsideRect(const TFangContextInfo& FangContext, const TPoint& Pmin,
                                              const TPoint& Pmax) {
  return EntitiesInRect(FangContext, Pmin, Pmax, true);
}

// Uses the same test as EntitiesInRect but carries on after a hit and passes each one to aSink.
// The loop indexes the live list, so a sink that removed the entity it was given would make the
// loop skip the next one.
void TUniversalCADObject::FindEntities(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax,
                                       bool aInside, const std::function<void(TCAD_Entity*)>& aSink) {
  if (!FVisible) return;
  if (FEntities != nullptr)
    for (int i = 0; i < FEntities->Count(); ++i) {
      TCAD_Entity* e = FEntities->GetItem(i);
      const bool hit =
          aInside ? e->IsInsideRect3D(FangContext, Pmin, Pmax) : e->IsTouchRect3D(FangContext, Pmin, Pmax);
      if (hit && e->IsLayerVisible()) aSink(e);
    }
  if (FChildList == nullptr) return;
  if (aInside)
    FChildList->FindEntities_InsideRect(FangContext, Pmin, Pmax, aSink);
  else
    FChildList->FindEntities_TouchedRect(FangContext, Pmin, Pmax, aSink);
}

void TUniversalCADObject::FindEntities_TouchedRect(const TFangContextInfo& FangContext, const TPoint& Pmin,
                                                   const TPoint& Pmax, const std::function<void(TCAD_Entity*)>& aSink) {
  FindEntities(FangContext, Pmin, Pmax, false, aSink);
}

void TUniversalCADObject::FindEntities_InsideRect(const TFangContextInfo& FangContext, const TPoint& Pmin,
                                                  const TPoint& Pmax, const std::function<void(TCAD_Entity*)>& aSink) {
  FindEntities(FangContext, Pmin, Pmax, true, aSink);
}

// Covers the whole branch, hidden and deleted objects included, because either may be shown again
// later. Objects with an empty entity list are passed over.
void TUniversalCADObject::NotifyEntitiesChanged() {
  if (HasEntities(*this)) FEntities->EntitiesChanged(*FEntities);
  if (FChildList != nullptr)
    for (int i = 0; i < FChildList->Count(); ++i) FChildList->Get(i)->NotifyEntitiesChanged();
}

// ---------------------------------------------------------------- TUniversalCADList

TUniversalCADList::TUniversalCADList(TUniversalCADObject* ParentObject_, ICADTreeDocument* CADDocument_)
    : FCADDocument(CADDocument_), FParentObject(ParentObject_) {}

TUniversalCADList::~TUniversalCADList() { Clear(); }

void TUniversalCADList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("tree list index " + std::to_string(Index) + " out of range (" + std::to_string(Count()) +
                            " objects)");
}

TUniversalCADObject* TUniversalCADList::Get(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].get();
}

// The replaced object is held in old and freed only on return, when the new one is already in its
// slot. The new object's parent list is not set here, so that is up to the caller.
void TUniversalCADList::Put(int Index, std::unique_ptr<TUniversalCADObject> Item) {
  CheckIndex(Index);
  std::unique_ptr<TUniversalCADObject> old = std::move(FItems[static_cast<std::size_t>(Index)]);
  FItems[static_cast<std::size_t>(Index)] = std::move(Item);
}

void TUniversalCADList::Clear() {
  // Freed back to front, each object out of the list before it goes.
  while (!FItems.empty()) {
    std::unique_ptr<TUniversalCADObject> last = std::move(FItems.back());
    FItems.pop_back();
  }
}

// Hands the objects over instead of freeing them. They still point to this list as their parent,
// so they need a new parent list before this one is destroyed.
std::vector<std::unique_ptr<TUniversalCADObject>> TUniversalCADList::ClearListOnly() {
  std::vector<std::unique_ptr<TUniversalCADObject>> out;
  out.swap(FItems);
  return out;
}

// Leaves the object's parent list and parent id as they are; AddWithParent sets both first.
int TUniversalCADList::Add(std::unique_ptr<TUniversalCADObject> Item) {
  FItems.push_back(std::move(Item));
  return Count() - 1;
}

// Item must not be null, as it is used before it is stored.
int TUniversalCADList::AddWithParent(std::unique_ptr<TUniversalCADObject> Item) {
  Item->SetParentList(this);
  Item->SetParentID(GetParentID());
  return Add(std::move(Item));
}

// The list keeps ownership. The returned pointer survives later growth of the list, because only
// the owning pointers move and not the objects. The id is not checked for duplicates.
TUniversalCADObject* TUniversalCADList::NewItem(std::int32_t ID_, std::uint8_t TypID_, const std::string& Name_) {
  FItems.push_back(std::make_unique<TUniversalCADObject>(ID_, TypID_, GetParentID(), Name_, this));
  return FItems.back().get();
}

// Builds a complete branch: the floor, a "Standard" group and, through NewGroup, a "Standard"
// construction with an entity list. The floor becomes current before its group is made, so the
// document already has it when the group and construction become current. Without a document the
// ids are 0.
TUniversalCADObject* TUniversalCADList::NewFloor(const std::string& Name_) {
  const std::int32_t id = FCADDocument != nullptr ? FCADDocument->FindNextFreeID() : 0;
  TUniversalCADObject* floor = NewItem(id, TypFloor, Name_);
  TUniversalCADList* children = floor->PrepareChildList();
  if (FCADDocument != nullptr) FCADDocument->SetCurrentFloor(floor);
  children->NewGroup("Standard")->SetStatus_StandardObject(true);
  return floor;
}

// The construction inside is made first, so the document is given the current construction before
// the current group.
TUniversalCADObject* TUniversalCADList::NewGroup(const std::string& Name_) {
  const std::int32_t id = FCADDocument != nullptr ? FCADDocument->FindNextFreeID() : 0;
  TUniversalCADObject* group = NewItem(id, TypGroup, Name_);
  TUniversalCADList* children = group->PrepareChildList();
  // The new group is already counted, so 1 means that the list was empty before.
  if (Count() == 1) group->SetStatus_StandardObject(true);
  children->NewConstruction("Standard")->SetStatus_StandardObject(true);
  if (FCADDocument != nullptr) FCADDocument->SetCurrentGroup(group);
  return group;
}

TUniversalCADObject* TUniversalCADList::NewConstruction(const std::string& Name_) {
  const std::int32_t id = FCADDocument != nullptr ? FCADDocument->FindNextFreeID() : 0;
  TUniversalCADObject* construction = NewItem(id, TypConstruction, Name_);
  // Prepared at once, so the construction has an entity list from the start.
  construction->PrepareEntityList();
  if (Count() == 1) construction->SetStatus_StandardObject(true);
  if (FCADDocument != nullptr) FCADDocument->SetCurrentConstruction(construction);
  return construction;
}

// The copy carries the id and parent id of its source. If both stay in one tree, SearchObjectByID
// finds only whichever comes first, so the caller has to give the copy an id of its own.
TUniversalCADObject* TUniversalCADList::CopyItem(const TUniversalCADObject& ItemToCopy, bool CopyEntities,
                                                 bool /*CopyBlocks*/, bool CopyChildLists) {
  TUniversalCADObject* copy = NewItem(CopyPlaceholderID, CopyPlaceholderTyp, "");
  copy->Assign(ItemToCopy, CopyEntities, CopyChildLists);
  return copy;
}

// Index may equal Count, which appends. Item is moved from only on success; after false the caller
// still owns it. The parent list is not set here.
bool TUniversalCADList::Insert(int Index, std::unique_ptr<TUniversalCADObject>& Item) {
  if (Index < 0 || Index > Count() || Item == nullptr) return false;
  FItems.insert(FItems.begin() + Index, std::move(Item));
  return true;
}

// The object leaves the list before it is freed. With DoFree the answer is null, otherwise the
// caller takes over ownership.
std::unique_ptr<TUniversalCADObject> TUniversalCADList::Delete(int Index, bool DoFree, bool /*onlyonelevel*/) {
  CheckIndex(Index);
  std::unique_ptr<TUniversalCADObject> item = std::move(FItems[static_cast<std::size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  if (DoFree) item.reset();
  return item;
}

// Item is only compared as an address and never dereferenced, so the deeper search remains valid
// after the object has been freed. With DoFree the result is null even when the object was found,
// so null does not mean that it was missing.
std::unique_ptr<TUniversalCADObject> TUniversalCADList::Remove(TUniversalCADObject* Item, bool DoFree,
                                                               bool onlyonelevel) {
  std::unique_ptr<TUniversalCADObject> found;
  const int index = IndexOfObject(Item);
  if (index >= 0) found = Delete(index, DoFree, true);
  if (!onlyonelevel)
    for (const auto& o : FItems)
      if (o->ChildList() != nullptr) {
        std::unique_ptr<TUniversalCADObject> deeper = o->ChildList()->Remove(Item, DoFree, false);
        if (found == nullptr) found = std::move(deeper);
      }
  return found;
}

void TUniversalCADList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
}

// NewIndex is the position after the object has been taken out: moving 0 to 2 in A, B, C gives B,
// C, A. The last valid index therefore puts it at the end.
void TUniversalCADList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  std::unique_ptr<TUniversalCADObject> item = std::move(FItems[static_cast<std::size_t>(CurIndex)]);
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, std::move(item));
}

int TUniversalCADList::IndexOfName(const std::string& Item_Name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)]->Name() == Item_Name) return i;
  return -1;
}

int TUniversalCADList::IndexOfID(std::int32_t ID_) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)]->ID() == ID_) return i;
  return -1;
}

int TUniversalCADList::IndexOfObject(const TUniversalCADObject* UniObject) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].get() == UniObject) return i;
  return -1;
}

namespace {

// Searches depth first: an object is tested before its children, and its whole branch before its
// next sibling. When several objects match, the first in this order is returned, and null when
// none does.
template <class Match>
TUniversalCADObject* SearchTree(const TUniversalCADList& aList, bool aOnlyOneLevel, const Match& aMatch) {
  for (int i = 0; i < aList.Count(); ++i) {
    TUniversalCADObject* o = aList.Get(i);
    if (aMatch(*o)) return o;
    if (!aOnlyOneLevel && o->ChildList() != nullptr)
      if (TUniversalCADObject* hit = SearchTree(*o->ChildList(), false, aMatch)) return hit;
  }
  return nullptr;
}

}  // namespace

TUniversalCADObject* TUniversalCADList::SearchObjectByID(std::int32_t ID_, bool OnlyOneLevel) const {
  return SearchTree(*this, OnlyOneLevel, [ID_](const TUniversalCADObject& o) { return o.ID() == ID_; });
}

TUniversalCADObject* TUniversalCADList::SearchObjectBySortOrder(std::int32_t SortOrder_, bool OnlyOneLevel) const {
  return SearchTree(*this, OnlyOneLevel,
                    [SortOrder_](const TUniversalCADObject& o) { return o.SortOrder == SortOrder_; });
}

TUniversalCADObject* TUniversalCADList::SearchObjectByEntityList(const TCAD_EntityList* EntityList,
                                                                 bool OnlyOneLevel) const {
  // Without this check null would match the first object that has no entity list.
  if (EntityList == nullptr) return nullptr;
  return SearchTree(*this, OnlyOneLevel,
                    [EntityList](const TUniversalCADObject& o) { return o.Entities() == EntityList; });
}

TUniversalCADObject* TUniversalCADList::SearchObjectByName(const std::string& Item_Name, bool OnlyOneLevel,
                                                           bool CheckUppercase) const {
  if (!CheckUppercase)
    return SearchTree(*this, OnlyOneLevel, [&](const TUniversalCADObject& o) { return o.Name() == Item_Name; });
  // The wanted name is converted once, outside the walk; each object's name is converted when it
  // is compared.
  const std::string upper = UpperTreeName(Item_Name);
  return SearchTree(*this, OnlyOneLevel,
                    [&](const TUniversalCADObject& o) { return UpperTreeName(o.Name()) == upper; });
}

// Rewrites the stored parent number only; the objects stay in the lists that hold them. The answer
// tells whether at least one was changed.
bool TUniversalCADList::FindAndReplace_ParentID(std::int32_t OldParentID_, std::int32_t NewParentID_,
                                                bool SetStatus_Changed, bool StopAfterFirstObject) {
  bool changed = false;
  AnyObject([&](TUniversalCADObject& o) {
    if (o.ParentID() != OldParentID_) return false;
    o.SetParentIDQuiet(NewParentID_);
    if (SetStatus_Changed) o.SetStatus_Changed(true);
    changed = true;
    // Answering true ends the walk, which is how only the first match gets changed.
    return StopAfterFirstObject;
  });
  return changed;
}

// Appends a counter until the name is free: with "Wall" and "Wall1" taken, "Wall" becomes "Wall2".
// Digits already in the name are not read as a number, so a taken "Wall2" becomes "Wall21". An
// empty name is returned empty.
std::string TUniversalCADList::FindName_AlsEindeutig(const std::string& CurName) const {
  if (CurName.empty()) return "";
  auto taken = [this](const std::string& aName) {
    return AnyObject([&aName](const TUniversalCADObject& o) { return o.Name() == aName; });
  };
  if (!taken(CurName)) return CurName;
  for (long long n = 1;; ++n) {
    std::string candidate = CurName + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
}

std::int32_t TUniversalCADList::GetParentID() const { return FParentObject != nullptr ? FParentObject->ID() : 0; }

int TUniversalCADList::CountOfAllObjects() const {
  int n = 0;
  AnyObject([&n](const TUniversalCADObject&) {
    // Answering false keeps the walk going, so the visitor serves purely as a counter.
    ++n;
    return false;
  });
  return n;
}

// Climbs until a list has no parent object or that object is in no list itself, so in a detached
// branch it answers the topmost list of that branch.
TUniversalCADList* TUniversalCADList::TopList() {
  TUniversalCADList* list = this;
  while (list->FParentObject != nullptr && list->FParentObject->ParentList() != nullptr)
    list = list->FParentObject->ParentList();
  return list;
}

// Calculated from the parent's type number rather than by climbing: a parent of type 100 gives
// level 2. A list without a parent is level 1.
int TUniversalCADList::Level() const {
  return FParentObject == nullptr ? 1 : static_cast<int>(FParentObject->TypID()) - 98;
}

void TUniversalCADList::Initialize_Standard(int TypID) {
  TUniversalCADObject* made = nullptr;
  if (TypID == TypFloor)
    made = NewFloor("Standard");
  else if (TypID == TypGroup)
    made = NewGroup("Standard");
  else if (TypID == TypConstruction)
    made = NewConstruction("Standard");
  // Marks the new object even when the list already held others, a case in which NewGroup and
  // NewConstruction do not do so by themselves. For an unknown TypID nothing was made and nothing
  // is marked.
  if (made != nullptr) made->MarkStandardQuiet();
}

void TUniversalCADList::UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions) {
  for (const auto& o : FItems) {
    if (!o->Visible() && OnlyVisibleConstructions) continue;
    if (HasEntities(*o)) o->Entities()->max_min_extents(emax, emin);
    if (o->ChildList() != nullptr) o->ChildList()->UpdateLimits(emax, emin, OnlyVisibleConstructions);
  }
}

void TUniversalCADList::Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) {
  for (const auto& o : FItems) o->Render(rci, ParentDrawStates);
}

void TUniversalCADList::NotifyEntityLists() {
  AnyObject([](const TUniversalCADObject& o) {
    if (HasEntities(o)) o.Entities()->EntitiesChanged(*o.Entities());
    return false;
  });
}

// One Fangresult travels through the whole walk, so each list is searched with the result so far
// in hand. The cheap box test comes first and spares ClosestVertex for lists that cannot reach the
// snap square.
void TUniversalCADList::PunktFang(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult,
                                  bool StopAfterFirstSuccess) {
  for (const auto& o : FItems) {
    if (!o->Visible() || o->Status_Deleted()) continue;
    if (HasEntities(*o) && ListMayTouchSquare(*o->Entities(), FCI, P_)) {
      o->Entities()->ClosestVertex(P_, FCI, Fangresult);
      if (StopAfterFirstSuccess && Fangresult.Entity != nullptr) return;
    }
    if (o->ChildList() != nullptr) o->ChildList()->PunktFang(P_, FCI, Fangresult, StopAfterFirstSuccess);
    // Tested again after the children, so that a hit deep in the tree also ends the loops of the
    // levels above.
    if (StopAfterFirstSuccess && Fangresult.Entity != nullptr) return;
  }
}

// Collects the ids of constructions, not of single entities. Floors and groups are never added
// themselves; they are only passed through to reach their children.
void TUniversalCADList::SearchConstruction_FromCAD3D(const TPoint& P, const TFangContextInfo& FangContext,
                                                     const TPoint& Pmin, const TPoint& Pmax,
                                                     TIntegerList& SelectionList) {
  for (const auto& o : FItems) {
    // A hidden, deleted or ShellFang-off object takes its whole branch out of the search.
    if (!o->Visible() || !o->ShellFang || o->Status_Deleted()) continue;
    if ((o->TypID() == TypConstruction || o->TypID() == 3) && HasEntities(*o) &&
        ListMayTouchRect(*o->Entities(), FangContext, Pmin, Pmax)) {
      TCAD_EntityList& list = *o->Entities();
      for (int i = 0; i < list.Count(); ++i) {
        TCAD_Entity* e = list.GetItem(i);
        if (!e->IsLayerVisible()) continue;
        // The second test catches a click inside an object whose outline lies outside the pick
        // box.
        if (e->IsTouchRect3D(FangContext, Pmin, Pmax) || e->Is_Point_Inside_Object3D(P, FangContext)) {
          // The caller's list may already hold ids, as with a Ctrl window, so this check keeps an
          // id from being entered twice.
          if (SelectionList.IndexOfNumber(o->ID()) < 0) SelectionList.NewItem(o->ID());
          // One hit settles the matter for this construction, so the rest of its entities need no
          // test.
          break;
        }
      }
    }
    if (o->ChildList() != nullptr)
      o->ChildList()->SearchConstruction_FromCAD3D(P, FangContext, Pmin, Pmax, SelectionList);
  }
}

// Passes matching entities on visible layers to aVisit until it answers true, which ends the walk
// on all levels. A visitor can therefore ask whether there is a hit, or answer false each time and
// see them all. With aSkipDWFlag64, entities that have bit 64 set in DWFlag are passed over.
bool TUniversalCADList::WalkRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax,
                                 bool aInside, const std::function<bool(TCAD_Entity*)>& aVisit, bool aSkipDWFlag64) {
  for (const auto& o : FItems) {
    if (!o->Visible()) continue;
    if (o->Entities() != nullptr) {
      TCAD_EntityList& list = *o->Entities();
      for (int i = 0; i < list.Count(); ++i) {
        TCAD_Entity* e = list.GetItem(i);
        const bool hit =
            aInside ? e->IsInsideRect3D(FangContext, Pmin, Pmax) : e->IsTouchRect3D(FangContext, Pmin, Pmax);
        if (!hit || !e->IsLayerVisible()) continue;
        if (aSkipDWFlag64 && (e->DWFlag() & 64) != 0) continue;
        if (aVisit(e)) return true;
      }
    }
    if (o->ChildList() != nullptr &&
        o->ChildList()->WalkRect(FangContext, Pmin, Pmax, aInside, aVisit, aSkipDWFlag64))
      return true;
  }
  return false;
}

bool TUniversalCADList::Entities_TouchedRect(const TFangContextInfo& FangContext, const TPoint& Pmin,
                                             const TPoint& Pmax) {
  return WalkRect(FangContext, Pmin, Pmax, false, [](TCAD_Entity*) { return true; }, true);
}

bool TUniversalCADList::Entities_InsideRect(const TFangContextInfo& FangContext, const TPoint& Pmin,
                                            const TPoint& Pmax) {
  return WalkRect(FangContext, Pmin, Pmax, true, [](TCAD_Entity*) { return true; }, true);
}

// Makes no test for visibility or the deleted mark, so a layer or style used only by hidden
// entities still counts as used by the queries built on this.
bool TUniversalCADList::AnyEntity(const std::function<bool(const TCAD_Entity&)>& aTest) const {
  return AnyObject([&aTest](const TUniversalCADObject& o) {
    if (o.Entities() == nullptr) return false;
    for (int i = 0; i < o.Entities()->Count(); ++i)
      if (aTest(*o.Entities()->GetItem(i))) return true;
    return false;
  });
}

bool TUniversalCADList::IsLayerUsed(std::int32_t LayerID_) const {
  return AnyEntity([LayerID_](const TCAD_Entity& e) { return e.LayerID() == LayerID_; });
}

bool TUniversalCADList::IsLTypeUsed(std::int32_t LTypeID_) const {
  return AnyEntity([LTypeID_](const TCAD_Entity& e) { return e.LineTypeID() == LTypeID_; });
}

bool TUniversalCADList::IsStyleUsed(const std::string& Stylename_) const {
  return AnyEntity([&](const TCAD_Entity& e) { return e.UsesStyle(TCADStyleKind::skTextStyle, Stylename_); });
}

bool TUniversalCADList::IsDimStyleUsed(const std::string& DimStyleHandle_) const {
  return AnyEntity([&](const TCAD_Entity& e) { return e.UsesStyle(TCADStyleKind::skDimStyle, DimStyleHandle_); });
}

// Entityhandlelist names the entities to keep: those whose handle is not in it are removed, and an
// empty list removes them all.
void TUniversalCADList::DeleteNotUsedEntities(const std::vector<std::string>& Entityhandlelist) {
  AnyObject([&](TUniversalCADObject& o) {
    if (!HasEntities(o)) return false;
    TCAD_EntityList& list = *o.Entities();
    // Runs backwards, so a removal does not shift entities still to be checked.
    for (int i = list.Count() - 1; i >= 0; --i) {
      TCAD_Entity* e = list.GetItem(i);
      if (std::find(Entityhandlelist.begin(), Entityhandlelist.end(), e->Entityhandle()) != Entityhandlelist.end())
        continue;
      // The document is told while e is still in its list; after RemoveEntity e must not be used,
      // so the change is noted on the owning object.
      if (FCADDocument != nullptr) FCADDocument->EntityLeaving(e);
      list.RemoveEntity(e, true);
      o.SetStatus_Changed(true);
    }
    return false;
  });
}

// Removes constructions that hold no entities, unless they are named "Standard"; floors and groups
// stay even when empty. Those with a negative id, the range NextFreeTreeID counts down into, leave
// the list at once, while an id of 0 or more only gets the deleted mark. Going backwards keeps the
// remaining indices valid after a Delete.
void TUniversalCADList::DeleteEmptyObjects() {
  for (int i = Count() - 1; i >= 0; --i) {
    TUniversalCADObject* o = FItems[static_cast<std::size_t>(i)].get();
    if (o->ChildList() != nullptr) o->ChildList()->DeleteEmptyObjects();
    if (o->TypID() != TypConstruction || o->HasObjectEntities(false) || o->Name() == "Standard") continue;
    if (o->ID() < 0)
      Delete(i, true, true);
    else
      o->SetStatus_Deleted(true);
  }
}

// Each object's own entities are searched before its children, and the first match is returned.
TCAD_Entity* TUniversalCADList::GetEntityByHandle(const std::string& ahandle, bool onlyonelevel) const {
  for (const auto& o : FItems) {
    if (o->Entities() != nullptr)
      if (TCAD_Entity* e = o->Entities()->GetEntityByHandle(ahandle)) return e;
    if (!onlyonelevel && o->ChildList() != nullptr)
      if (TCAD_Entity* e = o->ChildList()->GetEntityByHandle(ahandle, false)) return e;
  }
  return nullptr;
}

// A null list is accepted and does nothing.
void ClearTreeLineTypeLists(TUniversalCADList* List) {
  if (List == nullptr) return;
  List->AnyObject([](const TUniversalCADObject& o) {
    if (HasEntities(o)) o.Entities()->ClearAllLtypeELists();
    return false;
  });
}

}  // namespace korvant
