/*
 * Owns an ordered row of objects whose child lists make it a tree, and keeps that tree consistent
 * while it is edited, searched, renumbered, sorted and copied. New objects come in through Append
 * and single ones leave through TakeAt; both maintain the back pointer to the list and the cached
 * position in each object. Searches hand a predicate to FindInTree, while counts and identifier
 * hunts use WalkTree; both take an object before its children. Whenever an object leaves,
 * NoteRemoval must be called, because the flat walk relies on that count to stop before it meets a
 * freed object.
 */
#include "uniobject/UniversalList.h"

#include <algorithm>
#include <new>

#include "core/TextUtils.h"
#include "uniobject/NumberLists.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/ShellSort.h"

namespace korvant {

namespace {

// The last local identifier of a range: reaching it moves on to the next ID2.
constexpr std::int32_t cLastLocalID = -2147483647;

// Without folding, the names must agree code unit by code unit.
bool NamesEqual(std::u16string_view aA, std::u16string_view aB, bool aCompareLowerCase) {
  return aCompareLowerCase ? SameUniTextIgnoreCase(aA, aB) : aA == aB;
}

// Folds A to Z only, so "Pump" equals "PUMP" while "Ä" and "ä" stay different. That is narrower
// than the folding NamesEqual asks for, so IndexOfName and SearchObjectByName can disagree on the
// same name.
bool SameAsciiIgnoreCase(std::u16string_view aA, std::u16string_view aB) {
  if (aA.size() != aB.size()) return false;
  // Adding 32 turns a capital into its small letter: 'A' is 65 and 'a' is 97.
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (std::size_t i = 0; i < aA.size(); ++i)
    if (lower(aA[i]) != lower(aB[i])) return false;
  return true;
}

// Appends the number directly, without a separator: "Pump" and 2 give "Pump2". The digits are
// ASCII, so widening each char is enough.
std::u16string NumberedName(std::u16string_view aName, int aNumber) {
  std::u16string out(aName);
  for (char c : std::to_string(aNumber)) out += static_cast<char16_t>(c);
  return out;
}

// Calls aVisit for every object of the tree in tree order (each object, then the objects below it).
template <class Visit>
void WalkTree(const TUniversalList& aList, Visit&& aVisit) {
  // Count is read again on each round and the child list after the visit, so a visitor that adds
  // or removes objects changes what the walk meets. The visitors here only read.
  for (int i = 0; i < aList.Count(); ++i) {
    TUniversalObject* item = aList.Get(i);
    aVisit(*item);
    // aVisit is passed on as an lvalue, so one and the same visitor, with whatever it has
    // gathered, serves the whole tree.
    if (item->ChildList()) WalkTree(*item->ChildList(), aVisit);
  }
}

// Relies on the text kinds standing together in the enumeration from pkText to pkChar100; a kind
// inserted between them counts as text.
bool IsTextKind(TPropertyKind aKind) {
  return aKind >= TPropertyKind::pkText && aKind <= TPropertyKind::pkChar100;
}

// Kinds that are neither listed here nor text are treated as equal by SameReference. A new numeric
// kind has to be added here, or references of that kind match whatever their value.
bool IsNumberCompared(TPropertyKind aKind) {
  using enum TPropertyKind;
  switch (aKind) {
    case pkByte:
    case pkSmallInt:
    case pkLongInt:
    case pkBoolean:
    case pkDate:
    case pkTime:
    case pkSingle:
    case pkDouble:
    case pkMoney:
      return true;
    default:
      return false;
  }
}

// Whether the candidate's reference equals the searched item, compared by the searched item's kind.
bool SameReference(const TPropertyObject_Short& aSearched, const TPropertyObject_Short* aCandidate) {
  if (!aCandidate) return false;
  const TPropertyKind kind = aSearched.PropertyKind();
  // The kind of the searched item decides the comparison; the candidate is merely converted and
  // its own kind is not checked.
  if (IsTextKind(kind)) return aSearched.GetValueAsString() == aCandidate->GetValueAsString();
  if (!IsNumberCompared(kind)) return true;
  bool ok1 = false;
  bool ok2 = false;
  const double a = aSearched.GetValueAsDouble(ok1);
  const double b = aCandidate->GetValueAsDouble(ok2);
  // Both conversions must succeed, so an unreadable value equals nothing. The numbers are compared
  // exactly, without tolerance.
  return ok1 && ok2 && a == b;
}

}  // namespace

TUniversalList::~TUniversalList() {
  // The status changes before the first object is freed, so code that runs during the teardown can
  // tell that the list is going away.
  FListStatus = TUniListStatus::lsDestroying;
  // A flat walk of the tree must not meet the objects freed here.
  if (Count() > 0) NoteRemoval();
  FSlots.FreeAll();
}

// ----- Adding and removing ------------------------------------------------------------------------------

TUniversalObject* TUniversalList::Append(std::unique_ptr<TUniversalObject> aItem, bool aChangeParentList) {
  try {
    // Room is made before the object is touched, so a failed allocation cannot leave it naming a
    // list that does not hold it.
    FSlots.GrowForOne();
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return nullptr;
  }
  if (aChangeParentList) aItem->FParentList = this;
  // Count before the append is exactly the slot the object is about to take.
  aItem->FInternListIndex = Count();
  return FSlots.Append(std::move(aItem));
}

TUniversalObject* TUniversalList::NewItem(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                                          std::u16string_view aName) {
  return Append(std::make_unique<TUniversalObject>(aID, aID2, aTypID, GetParentID(), GetParentID2(), aName, this));
}

TUniversalObject* TUniversalList::NewItem(TUniversalList* aListForStartAutoIDSearch, std::int32_t aTypID,
                                          std::u16string_view aName) {
  // Starting at the top list makes the new identifier unique in the whole tree. A caller that
  // passes another list gets uniqueness only within the tree below that list.
  const TUniversalList* from = aListForStartAutoIDSearch ? aListForStartAutoIDSearch : TopList();
  std::int32_t id = 0;
  std::uint8_t id2 = 0;
  from->FindNextFreeID(id, id2);
  return NewItem(id, id2, aTypID, aName);
}

TUniversalObject* TUniversalList::Add(std::unique_ptr<TUniversalObject> aItem, bool aChangeParentList) {
  return aItem ? Append(std::move(aItem), aChangeParentList) : nullptr;
}

TUniversalObject* TUniversalList::CopyItem(const TUniversalObject* aItemToCopy, bool aCopyProperties,
                                           bool aCopyChildLists, std::uint16_t aMaxChildLevel) {
  if (!aItemToCopy) return nullptr;
  // The zeros and the empty name are placeholders until Assign takes over the source. The object
  // is appended first, so it already has its place and parent list when Assign runs.
  TUniversalObject* item = Append(std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, u"", this));
  if (item) item->Assign(*aItemToCopy, aCopyProperties, aCopyChildLists, aMaxChildLevel);
  return item;
}

// Appends first and then shifts into place. With three objects and aIndex 1 the new one lands at 3
// and moves to 1, and the former 1 and 2 become 2 and 3. The object is freed when the index is
// refused.
bool TUniversalList::Insert(int aIndex, std::unique_ptr<TUniversalObject> aItem) {
  if (!aItem) return false;
  // Count itself is allowed here, unlike in Delete or Get, and means insertion at the end.
  if (!CheckListIndex(aIndex, Count())) return false;
  if (!Append(std::move(aItem))) return false;
  FSlots.MoveItem(Count() - 1, aIndex);
  RefreshIndexesFrom(aIndex);
  return true;
}

bool TUniversalList::ReserveCapacity(int aNewItemCount_ToReserve) {
  if (aNewItemCount_ToReserve < 1) return false;
  try {
    FSlots.Reserve(aNewItemCount_ToReserve);
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return false;
  }
  return true;
}

void TUniversalList::ResetAllCapacity(bool aWithProps) {
  FSlots.Trim();
  for (int i = 0; i < Count(); ++i) {
    TUniversalObject* item = At(i);
    // The containers' own ResetCapacity frees their items; trimming keeps them.
    if (aWithProps) {
      if (item->Props()) item->Props()->TrimCapacity();
      if (item->ShortProps()) item->ShortProps()->TrimCapacity();
      if (item->Refs()) item->Refs()->TrimCapacity();
    }
    if (item->ChildList()) item->ChildList()->ResetAllCapacity(aWithProps);
  }
}

// Restores the rule that FInternListIndex equals the position. After a shift it must start at the
// lowest slot that changed; slots before it are still right.
void TUniversalList::RefreshIndexesFrom(int aIndex) {
  for (int i = aIndex; i < Count(); ++i) At(i)->FInternListIndex = i;
}

// The common removal step behind Delete, Extract, Remove_Objekt and MoveObjectIntoOtherChildList.
// It does not check the index, so callers must have validated it. Ownership passes to the caller.
std::unique_ptr<TUniversalObject> TUniversalList::TakeAt(int aIndex) {
  auto item = FSlots.TakeAt(aIndex);
  RefreshIndexesFrom(aIndex);
  // An object added without changing its parent list keeps naming that list.
  if (item->FParentList == this) item->FParentList = nullptr;
  // Noted for extracted objects too, not just freed ones: once outside the tree, their lifetime is
  // up to someone else.
  NoteRemoval();
  return item;
}

bool TUniversalList::Delete(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return false;
  // The object is destroyed only after TakeAt has closed the gap and renumbered the rest, so its
  // destructor runs against a consistent list.
  TakeAt(aIndex).reset();
  return true;
}

std::unique_ptr<TUniversalObject> TUniversalList::Extract(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return TakeAt(aIndex);
}

// The search covers the whole tree, but the removal is done by the list the object names as its
// parent, so the returned index counts in that list and not necessarily in this one.
int TUniversalList::Remove(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID) {
  TUniversalObject* item = SearchObject(aID, aID2, aTypID, false);
  return item && item->ParentList() ? item->ParentList()->Remove_Objekt(item) : -1;
}

// An object that is not in this list gives -1 and is not freed. The pointer is dangling after any
// other result.
int TUniversalList::Remove_Objekt(const TUniversalObject* aItem) {
  const int index = IndexOfObject(aItem);
  if (index >= 0) TakeAt(index).reset();
  return index;
}

bool TUniversalList::Exchange(int aIndex1, int aIndex2) {
  if (!CheckListIndex(aIndex1, Count() - 1) || !CheckListIndex(aIndex2, Count() - 1)) return false;
  FSlots.Swap(aIndex1, aIndex2);
  // Only two positions changed, so two cached indexes are enough and the rest need no refresh.
  At(aIndex1)->FInternListIndex = aIndex1;
  At(aIndex2)->FInternListIndex = aIndex2;
  return true;
}

// Both objects must be in this very list; nullptr or an object from another level gives false.
bool TUniversalList::Exchange(const TUniversalObject* aObject1, const TUniversalObject* aObject2) {
  const int index1 = IndexOfObject(aObject1);
  const int index2 = IndexOfObject(aObject2);
  if (index1 < 0 || index2 < 0) return false;
  return Exchange(index1, index2);
}

void TUniversalList::Move(int aCurIndex, int aNewIndex) {
  if (aCurIndex == aNewIndex) return;
  if (!CheckListIndex(aCurIndex, Count() - 1) || !CheckListIndex(aNewIndex, Count() - 1)) return;
  FSlots.MoveItem(aCurIndex, aNewIndex);
  // Everything between the two positions shifts by one. Moving 4 to 1 pushes 1, 2 and 3 up, so the
  // refresh starts at 1, and the same start serves a move from 1 to 4.
  RefreshIndexesFrom(std::min(aCurIndex, aNewIndex));
}

// The checks all come before TakeAt, so a refused move leaves both lists untouched. Afterwards the
// object carries the IDs of its new parent, or 0 and 0 when the destination has no parent object.
bool TUniversalList::MoveObjectIntoOtherChildList(TUniversalObject* aObjectToMove,
                                                  TUniversalList* aDestinationChildList) {
  if (!aObjectToMove || !aDestinationChildList) return false;
  TUniversalList* source = aObjectToMove->ParentList();
  if (!source || source == aDestinationChildList) return false;
  // A list inside the moved object's own tree would end up owning its owner.
  if (aDestinationChildList->ParentObject() && aDestinationChildList->ParentObject()->IsObjectOneChild(aObjectToMove))
    return false;
  const int index = source->IndexOfObject(aObjectToMove);
  // An object added with aChangeParentList false can name a list that does not own it. It is not
  // found there, and nothing is moved.
  if (index < 0) return false;
  std::unique_ptr<TUniversalObject> item = source->TakeAt(index);
  // Must follow TakeAt, because the count has to be the one without the moved object: taking the
  // last child clears the parent's flag.
  if (source->ParentObject()) source->ParentObject()->SetChildsExists(source->Count() > 0);
  item->SetStatus_Moved(true);
  item->SetStatus_Changed(true);
  item->FParentID = aDestinationChildList->GetParentID();
  item->FParentID2 = aDestinationChildList->GetParentID2();
  // TakeAt has cleared the parent list; Append sets it to the destination and assigns the new
  // position.
  aDestinationChildList->Append(std::move(item));
  if (aDestinationChildList->ParentObject()) aDestinationChildList->ParentObject()->SetChildsExists(true);
  return true;
}

// The vector returned by ClearListOnly is dropped at the end of this statement, and that is what
// frees the objects.
void TUniversalList::Clear() { ClearListOnly(); }

// Caller owns the returned objects, which keep their old order. File name, parent object, list
// status and stream assign mode survive; only the values reset below go back to their start.
std::vector<std::unique_ptr<TUniversalObject>> TUniversalList::ClearListOnly() {
  auto items = FSlots.ReleaseAll();
  // Objects that name another list as parent keep that name, as in TakeAt. The cached positions
  // are left stale, which is harmless because IndexOfObject verifies them.
  for (auto& item : items)
    if (item->FParentList == this) item->FParentList = nullptr;
  if (!items.empty()) NoteRemoval();
  // The same start value as the member initializer in the class; the two have to be changed
  // together.
  FLastUpdate = TDateTime{36526.0};
  FUpdateNr = 0;
  FZuordnungNr = 0;
  FSuperProtection = false;
  return items;
}

// Checked access, with nullptr for an index outside 0 to Count - 1. Code that has already bounded
// its index uses At instead.
TUniversalObject* TUniversalList::Get(int aIndex) const {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return At(aIndex);
}

std::unique_ptr<TUniversalObject> TUniversalList::Put(int aIndex, std::unique_ptr<TUniversalObject> aItem) {
  // An empty slot would break every walk over the list.
  if (!aItem || !CheckListIndex(aIndex, Count() - 1)) return nullptr;
  // Unlike Add, there is no choice here: the new object always names this list as its parent. Its
  // parent IDs stay as they are.
  aItem->FParentList = this;
  aItem->FInternListIndex = aIndex;
  std::unique_ptr<TUniversalObject> former = FSlots.Replace(aIndex, std::move(aItem));
  if (former->FParentList == this) former->FParentList = nullptr;
  // The former object lives on with the caller, but it has left the tree, so a running flat walk
  // must end.
  NoteRemoval();
  return former;
}

// ----- Positions and names ------------------------------------------------------------------------------

int TUniversalList::IndexOfObject(const TUniversalObject* aUniObject) const {
  if (!aUniObject) return -1;
  const int hint = aUniObject->FInternListIndex;
  if (hint >= 0 && hint < Count() && At(hint) == aUniObject) return hint;
  const int index = FSlots.IndexOf(aUniObject);
  // Writing the hint through const_cast leaves the object's meaning unchanged and makes the next
  // lookup direct again.
  if (index >= 0) const_cast<TUniversalObject*>(aUniObject)->FInternListIndex = index;
  return index;
}

int TUniversalList::IndexOfName(std::u16string_view aItem_Name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameAsciiIgnoreCase(At(i)->Name(), aItem_Name)) return i;
  return -1;
}

int TUniversalList::IndexOfID(std::int32_t aID, std::uint8_t aID2) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->ID() == aID && At(i)->ID2() == aID2) return i;
  return -1;
}

// An empty result means either no object of that type or one without a name.
std::u16string TUniversalList::NameOfTypID(std::int32_t aTypID, bool aOnlyOneLevel) const {
  const TUniversalObject* item = SearchObjectByTypID(aTypID, aOnlyOneLevel);
  return item ? item->Name() : std::u16string();
}

// Compares case exactly. The -1 for no hit cannot be mistaken for an identifier from
// FindNextFreeTypID, which starts at -2.
std::int32_t TUniversalList::TypIDOfName(std::u16string_view aName, bool aOnlyOneLevel) const {
  const TUniversalObject* item = SearchObjectByName(aName, aOnlyOneLevel, false);
  return item ? item->TypID() : -1;
}

// Climbs from parent object to parent list and counts the steps: a top list is level 1, a child
// list of one of its objects level 2.
int TUniversalList::Level() const {
  int level = 1;
  for (const TUniversalObject* o = FParentObject; o; o = o->ParentList() ? o->ParentList()->ParentObject() : nullptr)
    ++level;
  return level;
}

int TUniversalList::MaxLevel() const {
  if (Count() == 0) return 1;
  int level = Level();
  for (int i = 0; i < Count(); ++i) {
    const TUniversalList* children = At(i)->ChildList();
    // Empty child lists are passed over, so an object with an allocated but empty list does not
    // add a level.
    if (children && children->Count() > 0) level = std::max(level, children->MaxLevel());
  }
  return level;
}

// Climbs until a list has no parent object, or its parent object is in no list. For an object that
// was extracted, the climb from its child list therefore ends at that child list.
TUniversalList* TUniversalList::TopList() {
  TUniversalList* list = this;
  while (list->FParentObject && list->FParentObject->ParentList()) list = list->FParentObject->ParentList();
  return list;
}

const TUniversalList* TUniversalList::TopList() const { return const_cast<TUniversalList*>(this)->TopList(); }

TUniversalObject* TUniversalList::TopItem() const {
  const TUniversalList* top = TopList();
  return top->Count() > 0 ? top->At(0) : nullptr;
}

TUniversalObject* TUniversalList::LastItem() const { return Count() > 0 ? At(Count() - 1) : nullptr; }

int TUniversalList::CountOfAllObjects() const {
  int count = 0;
  WalkTree(*this, [&count](const TUniversalObject&) { ++count; });
  return count;
}

// The latest time stamp among the objects and, unless aTestOnlyObjects is set, their property and
// short value lists. The result starts at 0, which is also the answer for an empty list.
double TUniversalList::MaxItemDate(bool aTestOnlyObjects, bool aOnlyOneLevel) const {
  double latest = 0;
  for (int i = 0; i < Count(); ++i) {
    const TUniversalObject* item = At(i);
    latest = std::max(latest, item->LastUpdate().Value);
    if (!aTestOnlyObjects) {
      if (item->Props()) latest = std::max(latest, item->Props()->MaxItemDate().Value);
      if (item->ShortProps()) latest = std::max(latest, item->ShortProps()->MaxItemDate().Value);
    }
    if (!aOnlyOneLevel && item->ChildList())
      latest = std::max(latest, item->ChildList()->MaxItemDate(aTestOnlyObjects, false));
  }
  return latest;
}

// Walks the whole tree but compares only ParentID, not ParentID2, and looks at the objects' own
// stamps without their properties.
double TUniversalList::MaxItemDateByParent(std::int32_t aParentID) const {
  double latest = 0;
  WalkTree(*this, [&](const TUniversalObject& aItem) {
    if (aItem.ParentID() == aParentID) latest = std::max(latest, aItem.LastUpdate().Value);
  });
  return latest;
}

// ----- Searches -----------------------------------------------------------------------------------------

TUniversalObject* TUniversalList::FindInTree(const std::function<bool(const TUniversalObject&)>& aWanted,
                                             bool aOnlyOneLevel) const {
  for (int i = 0; i < Count(); ++i) {
    TUniversalObject* item = At(i);
    if (aWanted(*item)) return item;
    // Recursion happens only when more than one level is wanted, which is why false is passed down
    // unchanged.
    if (!aOnlyOneLevel && item->ChildList())
      if (TUniversalObject* found = item->ChildList()->FindInTree(aWanted, false)) return found;
  }
  return nullptr;
}

TUniversalObject* TUniversalList::SearchObject(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                                               bool aOnlyOneLevel) const {
  return FindInTree(
      [&](const TUniversalObject& o) { return o.ID() == aID && o.ID2() == aID2 && o.TypID() == aTypID; },
      aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByID(std::int32_t aID, std::uint8_t aID2, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.ID() == aID && o.ID2() == aID2; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByParentID(std::int32_t aParentID, std::uint8_t aParentID2,
                                                         bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.ParentID() == aParentID && o.ParentID2() == aParentID2; },
                    aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByParent(std::int32_t aParentID, std::uint8_t aParentID2,
                                                       std::int32_t aTypID, bool aOnlyOneLevel) const {
  return FindInTree(
      [&](const TUniversalObject& o) {
        return o.ParentID() == aParentID && o.ParentID2() == aParentID2 && o.TypID() == aTypID;
      },
      aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByTypID(std::int32_t aTypID, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.TypID() == aTypID; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySecurityValue(std::int32_t aValue, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.SecurityValue() == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySortOrder(std::int32_t aValue, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.SortOrder() == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByZuordnungNr(std::int32_t aValue, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.ZuordnungNr() == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByImageIndex(std::uint16_t aValue, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.ImageIndex() == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySelectedIndex(std::uint16_t aValue, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.SelectedIndex() == aValue; }, aOnlyOneLevel);
}

// Compares the pointer itself, not what it points to; searching for nullptr finds the first object
// without data.
TUniversalObject* TUniversalList::SearchObjectByData(const void* aValue, bool aOnlyOneLevel) const {
  return FindInTree([&](const TUniversalObject& o) { return o.Data() == aValue; }, aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByName(std::u16string_view aItem_Name, bool aOnlyOneLevel,
                                                     bool aCompareLowerCase) const {
  if (Count() == 0) return nullptr;
  return FindInTree([&](const TUniversalObject& o) { return NamesEqual(o.Name(), aItem_Name, aCompareLowerCase); },
                    aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByNameAndParentID(std::u16string_view aItem_Name,
                                                                std::int32_t aItem_ParentID, bool aOnlyOneLevel,
                                                                bool aCompareLowerCase) const {
  return FindInTree(
      [&](const TUniversalObject& o) {
        return o.ParentID() == aItem_ParentID && NamesEqual(o.Name(), aItem_Name, aCompareLowerCase);
      },
      aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByNameAndSelectedIndex(std::u16string_view aItem_Name,
                                                                     std::uint16_t aSelectedIndex, bool aOnlyOneLevel,
                                                                     bool aCompareLowerCase) const {
  return FindInTree(
      [&](const TUniversalObject& o) {
        return o.SelectedIndex() == aSelectedIndex && NamesEqual(o.Name(), aItem_Name, aCompareLowerCase);
      },
      aOnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByRef(const TPropertyList_Short* aRef_, bool aOnlyOneLevel) const {
  // An empty search list would match the first object that has a reference list at all, so it is
  // answered with no hit.
  if (!aRef_ || aRef_->Count() == 0) return nullptr;
  return FindInTree(
      [aRef_](const TUniversalObject& o) {
        const TPropertyList_Short* refs = o.Refs();
        // Extra references in the candidate are ignored: two searched items match an object with
        // three references when its first two agree.
        if (!refs || refs->Count() < aRef_->Count()) return false;
        for (int i = 0; i < aRef_->Count(); ++i)
          if (!SameReference(*aRef_->Get(i), refs->Get(i))) return false;
        return true;
      },
      aOnlyOneLevel);
}

TPropertyObject* TUniversalList::SearchPropertyByName(std::u16string_view aPropertyName, bool aOnlyOneLevel) const {
  TPropertyObject* found = nullptr;
  // The predicate stores the property as it tests. Any non-null value ends the walk, so found
  // holds either the hit or nullptr afterwards.
  FindInTree([&](const TUniversalObject& o) { return (found = o.SearchPropertyByName(aPropertyName)) != nullptr; },
             aOnlyOneLevel);
  return found;
}

TPropertyObject* TUniversalList::SearchPropertyByID(std::int32_t aTypID, std::int32_t aPropID,
                                                    bool aOnlyOneLevel) const {
  TPropertyObject* found = nullptr;
  FindInTree(
      [&](const TUniversalObject& o) {
        // The type is tested first, so a property with the same ID in an object of another type is
        // not taken.
        return o.TypID() == aTypID && (found = o.SearchPropertyByID(aPropID)) != nullptr;
      },
      aOnlyOneLevel);
  return found;
}

TPropertyObject_Short* TUniversalList::SearchShortPropertyByID(std::int32_t aTypID, std::int32_t aPropID,
                                                               bool aOnlyOneLevel, bool aUseTypID) const {
  TPropertyObject_Short* found = nullptr;
  FindInTree(
      [&](const TUniversalObject& o) {
        // With aUseTypID false the type is ignored, and the first object that has such a short
        // value supplies it.
        return (!aUseTypID || o.TypID() == aTypID) && (found = o.SearchShortPropertyByID(aPropID)) != nullptr;
      },
      aOnlyOneLevel);
  return found;
}

// ----- Identifiers and names ----------------------------------------------------------------------------

void TUniversalList::FindNextFreeID(std::int32_t& aID, std::uint8_t& aID2) const {
  std::int32_t id = -1;
  std::uint8_t id2 = 0;
  WalkTree(*this, [&](const TUniversalObject& o) {
    if (o.ID2() == id2) {
      id = std::min(id, o.ID());
    } else if (o.ID2() > id2) {
      // A higher ID2 starts its own range, so the lowest ID found so far under the smaller ID2 no
      // longer matters.
      id = o.ID();
      id2 = o.ID2();
    }
  });
  // The lowest ID of a file may be the lowest Integer: that range is used up, never an overflow.
  if (id <= cLastLocalID + 1) {
    aID = -1;
    aID2 = static_cast<std::uint8_t>(id2 + 1);
    return;
  }
  aID = id - 1;
  aID2 = id2;
}

std::int32_t TUniversalList::FindNextFreeID_OnlyID1() const {
  std::int32_t id = 0;
  std::uint8_t id2 = 0;
  FindNextFreeID(id, id2);
  return id;
}

std::int32_t TUniversalList::FindNextFreeTypID() const {
  // Kept in 64 bits so that subtracting 1 from the lowest Integer cannot overflow before the clamp
  // below. Starting at -1 makes -2 the first type identifier handed out.
  std::int64_t lowest = -1;
  WalkTree(*this, [&](const TUniversalObject& o) { lowest = std::min<std::int64_t>(lowest, o.TypID()); });
  // The lowest Integer has no successor below it; the range stays at its end.
  return static_cast<std::int32_t>(std::max<std::int64_t>(lowest - 1, INT32_MIN));
}

// Tries numbers upward until a name is free. With "Pump" and "Pump1" taken the answer is "Pump2".
// With aMustNumberExtensionToFirstName the bare name is not tried, so a free "Pump" still becomes
// "Pump1". An empty name is returned empty.
std::u16string TUniversalList::FindName_AlsEindeutig(std::u16string_view aCurName, bool aOnlyOneLevel,
                                                     bool aCompareLowerCase,
                                                     bool aMustNumberExtensionToFirstName) const {
  if (aCurName.empty()) return {};
  int number = aMustNumberExtensionToFirstName ? 1 : 0;
  std::u16string candidate = number ? NumberedName(aCurName, number) : std::u16string(aCurName);
  while (SearchObjectByName(candidate, aOnlyOneLevel, aCompareLowerCase)) candidate = NumberedName(aCurName, ++number);
  return candidate;
}

std::u16string TUniversalList::FindName_AlsEindeutig_WithParentID(std::u16string_view aCurName,
                                                                  std::int32_t aCurParentID, bool aOnlyOneLevel) const {
  if (aCurName.empty()) return {};
  std::u16string candidate(aCurName);
  // A name is taken only when an object with the same ParentID has it, so equal names under
  // different parents are allowed. Case is ignored in this comparison.
  for (int number = 1; SearchObjectByNameAndParentID(candidate, aCurParentID, aOnlyOneLevel, true); ++number)
    candidate = NumberedName(aCurName, number);
  return candidate;
}

std::u16string TUniversalList::FindName_AlsEindeutig_WithSelectedIndex(std::u16string_view aCurName,
                                                                       std::uint16_t aCurSelectedIndex,
                                                                       bool aOnlyOneLevel) const {
  if (aCurName.empty()) return {};
  std::u16string candidate(aCurName);
  // The same counting as for the parent variant, with SelectedIndex deciding which names compete.
  for (int number = 1; SearchObjectByNameAndSelectedIndex(candidate, aCurSelectedIndex, aOnlyOneLevel, true); ++number)
    candidate = NumberedName(aCurName, number);
  return candidate;
}

void TUniversalList::GetAllTypID(TIntegerList* aTypIDList, bool aOnlyOneLevel) const {
  if (!aTypIDList) return;
  // Former contents are dropped and duplicates switched off before the first type is added,
  // because many objects of a tree may share one type.
  aTypIDList->Clear();
  aTypIDList->SetDuplicates(false);
  const auto add = [aTypIDList](const TUniversalObject& o) { aTypIDList->NewItem(o.TypID()); };
  if (aOnlyOneLevel) {
    for (int i = 0; i < Count(); ++i) add(*At(i));
  } else {
    WalkTree(*this, add);
  }
}

// ----- Find and replace ---------------------------------------------------------------------------------

bool TUniversalList::FindAndReplace_ObjectID(std::int32_t aOldID, std::int32_t aNewID, std::uint8_t aOldID2,
                                             std::uint8_t aNewID2, bool aSetStatus_Changed) {
  if (aOldID == aNewID && aOldID2 == aNewID2) return false;
  TUniversalObject* item = SearchObjectByID(aOldID, aOldID2, false);
  if (!item) return false;
  item->FID = aNewID;
  item->FID2 = aNewID2;
  if (aSetStatus_Changed) item->SetStatus_Changed(true);
  return true;
}

bool TUniversalList::FindAndReplace_TypID(std::int32_t aOldTypID, std::int32_t aNewTypID, bool aSetStatus_Changed) {
  if (aOldTypID == aNewTypID) return false;
  TUniversalObject* item = SearchObjectByTypID(aOldTypID, false);
  if (!item) return false;
  // Stops after the first object of the old type; further objects of that type keep it, so a full
  // replacement needs repeated calls until the result is false.
  item->FTypID = aNewTypID;
  if (aSetStatus_Changed) item->SetStatus_Changed(true);
  return true;
}

bool TUniversalList::FindAndReplace_ZuordnungNr(std::int32_t aOld, std::int32_t aNew, bool aSetStatus_Changed) {
  if (aOld == aNew) return false;
  TUniversalObject* item = SearchObjectByZuordnungNr(aOld, false);
  if (!item) return false;
  item->FZuordnungNr = aNew;
  if (aSetStatus_Changed) item->SetStatus_Changed(true);
  return true;
}

// Uses FindInTree as a visitor: the predicate rewrites the parent IDs and returns true only to
// stop. With aStopAfterFirstObject false it answers false even after a hit, so the walk covers the
// tree.
bool TUniversalList::FindAndReplace_ParentID(std::int32_t aOldParentID, std::uint8_t aOldParentID2,
                                             std::int32_t aNewParentID, std::uint8_t aNewParentID2,
                                             bool aSetStatus_Changed, bool aStopAfterFirstObject) {
  bool changed = false;
  FindInTree(
      [&](const TUniversalObject& o) {
        if (o.ParentID() != aOldParentID || o.ParentID2() != aOldParentID2) return false;
        // The objects themselves are not const; the constness comes only from the predicate's
        // signature.
        auto& item = const_cast<TUniversalObject&>(o);
        item.FParentID = aNewParentID;
        item.FParentID2 = aNewParentID2;
        if (aSetStatus_Changed) item.SetStatus_Changed(true);
        changed = true;
        return aStopAfterFirstObject;
      },
      false);
  return changed;
}

// Works on this level only and changes every match, in contrast to the identifier replacements
// above, which search the tree and stop at the first.
bool TUniversalList::FindAndReplace_SortOrder(std::int32_t aTypID, std::int32_t aOldSortOrder,
                                              std::int32_t aNewSortOrder, bool aSetStatus_Changed) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TUniversalObject* item = At(i);
    if (item->TypID() != aTypID || item->SortOrder() != aOldSortOrder) continue;
    item->FSortOrder = aNewSortOrder;
    if (aSetStatus_Changed) item->SetStatus_Changed(true);
    changed = true;
  }
  return changed;
}

// ----- Visiting and sorting -----------------------------------------------------------------------------

void TUniversalList::EnumItems(const TUniEnumProc& aUniEnumProc, bool aWithChilds, bool aWithProps,
                               std::u16string* aUniTxt) {
  if (!aUniEnumProc) return;
  // The start and end calls bracket the objects of this list, even when there are none, so a
  // callback can rely on the pairs.
  aUniEnumProc(TUniDataDef::udd_UniList_Start, this, nullptr, nullptr, nullptr, nullptr, aUniTxt);
  for (int i = 0; i < Count(); ++i) At(i)->EnumItems(aUniEnumProc, aWithChilds, aWithProps, aUniTxt);
  aUniEnumProc(TUniDataDef::udd_UniList_End, this, nullptr, nullptr, nullptr, nullptr, aUniTxt);
}

// Each list is sorted by itself and objects do not change lists, so it makes no difference that
// the child lists are done before this one.
void TUniversalList::CustomSort(const TUOCustomSortProc& aProc, bool aOnlyOneLevel, int aParam) {
  if (!aProc) return;
  if (!aOnlyOneLevel)
    for (int i = 0; i < Count(); ++i)
      if (At(i)->ChildList()) At(i)->ChildList()->CustomSort(aProc, false, aParam);
  ShellSort(
      Count(), [&](int j, int k) { return aProc(At(j), At(k), aParam); },
      [&](int j, int k) {
        FSlots.Swap(j, k);
        At(j)->FInternListIndex = j;
        At(k)->FInternListIndex = k;
      });
}

void TUniversalList::AlphaSort(bool aA_to_Z, bool aOnlyOneLevel) {
  CustomSort(
      [aA_to_Z](const TUniversalObject* a, const TUniversalObject* b, int) {
        const bool greater = CompareUniText(a->Name(), b->Name()) > 0;
        return aA_to_Z ? greater : !greater;
      },
      aOnlyOneLevel, 0);
}

void TUniversalList::SortOrderSort(bool aOnlyOneLevel, bool aSortAscending) {
  CustomSort(
      [aSortAscending](const TUniversalObject* a, const TUniversalObject* b, int) {
        // Compares the values directly; a difference of two could overflow for distant sort
        // orders.
        const bool greater = a->SortOrder() > b->SortOrder();
        return aSortAscending ? greater : !greater;
      },
      aOnlyOneLevel, 0);
}

// ----- Changes ------------------------------------------------------------------------------------------

void TUniversalList::Assign(const TUniversalList* aSource, bool aOnlyOneLevel, bool aCopyProperties,
                            std::uint16_t aMaxChildLevel, bool aOnlyAppendNewItems) {
  // Must stand before Clear, which would otherwise destroy the objects that are about to be
  // copied.
  if (aSource == this) return;
  if (!aOnlyAppendNewItems) Clear();
  // A missing or empty source still leaves this list cleared, unless only appending was asked for.
  if (!aSource || aSource->Count() == 0) return;
  if (Capacity() - Count() < aSource->Count()) ReserveCapacity(aSource->Count());
  const bool withChildren = !aOnlyOneLevel && aMaxChildLevel != 1;
  // Here 0 means unlimited depth and 1 this level alone. A limit of 3 passes 2 to the copies; 0
  // stays 0, and 1 also becomes 0 but has already switched the children off above.
  const std::uint16_t nextLevel = aMaxChildLevel > 1 ? static_cast<std::uint16_t>(aMaxChildLevel - 1) : 0;
  for (int i = 0; i < aSource->Count(); ++i) CopyItem(aSource->At(i), aCopyProperties, withChildren, nextLevel);
}

bool TUniversalList::HasListChanges(TSearchTyp aSearchTyp, bool aTestChildLists) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasObjectChanges(aSearchTyp, aTestChildLists, aTestChildLists)) return true;
  return false;
}

bool TUniversalList::HasListServerInfo(TServerInfos aServerInfos, bool aTestChildLists) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasObjectServerInfo(aServerInfos, aTestChildLists, aTestChildLists)) return true;
  return false;
}

int TUniversalList::CalcListWithChanges(TSearchTyp aSearchTyp) const {
  int count = 0;
  WalkTree(*this, [&](const TUniversalObject& o) {
    // Child tests are switched off because WalkTree visits the children anyway; otherwise a parent
    // would be counted for changes that belong to its children.
    if (o.HasObjectChanges(aSearchTyp, false, false)) ++count;
  });
  return count;
}

int TUniversalList::GetSaveSize() const {
  // The section's frame: tags, time stamp, update number, protection flag, assignment number, count.
  int size = 21;
  for (int i = 0; i < Count(); ++i) size += At(i)->GetSaveSize();
  return size;
}

}  // namespace korvant
