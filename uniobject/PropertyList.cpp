/*
 * Implements the owning list of an object's properties: creation by kind, lookup by ID or name,
 * sorting, visibility by condition, change collection and the stream format. FSlots owns the
 * items, and each item's FOwnerList points back to its list, so every way in sets that pointer and
 * every way out that hands an item over clears it. New items come from the kind table through
 * CreatePropertyByKind and enter through Append, while single removals go through TakeAt. Raw
 * pointers returned by the methods are borrowed and end with the item. Loading appends record by
 * record and empties the whole list on failure.
 */
#include "uniobject/PropertyList.h"

#include <algorithm>
#include <new>
#include <set>

#include <fmt/format.h>

#include "core/TextUtils.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/ShellSort.h"
#include "uniobject/UniStreamRecords.h"

namespace korvant {

namespace {

// Lower and upper case ASCII letters lie 32 apart: u'a' is 97 and becomes 65, u'A'. Other units
// pass unchanged.
char16_t AsciiUpper16(char16_t aUnit) { return aUnit >= u'a' && aUnit <= u'z' ? char16_t(aUnit - 32) : aUnit; }

// Names match ignoring the case of ASCII letters only: "Ä" and "ä" stay different.
bool SameNameAscii(std::u16string_view aA, std::u16string_view aB) {
  if (aA.size() != aB.size()) return false;
  for (std::size_t i = 0; i < aA.size(); ++i)
    if (AsciiUpper16(aA[i]) != AsciiUpper16(aB[i])) return false;
  return true;
}

// The smallest full record (format 2, empty name, no value): tag, kind, ID, status, verdict, name
// count, two Integers and the end tag. Bounds a stored count before room is reserved.
constexpr std::size_t cMinPropertyRecordSize = 21;

// Stands for a discarded kind-26 record while it is read.
class TSkippedProperty final : public TPropertyObject {
 public:
  // The kind is passed straight to the base class because the kind table returns nullptr for it.
  TSkippedProperty() : TPropertyObject(0, u"", nullptr, TPropertyKind::pkTableFormel) {}
};

// Reads and discards the rest of a kind-26 record after its kind byte.
void SkipLegacyTableFormula(TUniMemoryStream& aStream, int aVersion) {
  TSkippedProperty skipped;
  skipped.LoadFrom_Stream(aStream, aVersion);
  // The common property part is followed by two Integers, a string and the end tag. All must be
  // consumed, since ReadSection would otherwise go on inside this record and could take one of its
  // bytes for a tag.
  aStream.ReadInt32();
  aStream.ReadInt32();
  ReadUniString(aStream, aVersion);
  aStream.ReadByte();
}

}  // namespace

TPropertyList::~TPropertyList() { FSlots.FreeAll(); }

void TPropertyList::Clear() {
  // The items handed back are freed here, after they have left the list.
  ClearListOnly();
}

// Hands the items to the caller with their owner pointer cleared, so none of them still refers to
// this list. A caller that ignores the result destroys them.
std::vector<std::unique_ptr<TPropertyObject>> TPropertyList::ClearListOnly() {
  auto items = FSlots.ReleaseAll();
  for (auto& item : items) item->FOwnerList = nullptr;
  return items;
}

// Returns false without a report for zero or negative counts, and after a report when memory runs
// out. ReadSection and Assign ignore the result, because CreatePropertyByKind makes room for each
// item anyway.
bool TPropertyList::ReserveCapacity(int aNewItemCount_ToReserve) {
  if (aNewItemCount_ToReserve <= 0) return false;
  try {
    FSlots.Reserve(aNewItemCount_ToReserve);
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return false;
  }
  return true;
}

void TPropertyList::ResetCapacity() { FSlots.DropAllSlots(); }

// aItem must not be null; NewItem, Add and CopyItem check before they call. The owner is set first
// because the move leaves aItem empty.
TPropertyObject* TPropertyList::Append(std::unique_ptr<TPropertyObject> aItem) {
  aItem->FOwnerList = this;
  return FSlots.Append(std::move(aItem));
}

std::unique_ptr<TPropertyObject> TPropertyList::CreatePropertyByKind(std::int32_t aID, std::u16string_view aName,
                                                                     TPropertyKind aKind) {
  try {
    // Room is made before the object exists, so a failed growth is caught and reported here like a
    // failed creation.
    FSlots.GrowForOne();
    return CreatePropertyClass(aKind, aID, aName, FParentObject);
  } catch (const std::exception& e) {
    ReportUniListError<EUniListError>(
        fmt::format("{}\r\nBeim Erzeugen einer Eigenschaft vom Typ {} ist ein Fehler aufgetreten.", e.what(),
                    PropertyKindName(static_cast<std::uint8_t>(aKind))));
    return nullptr;
  }
}

TPropertyObject* TPropertyList::NewItem(std::int32_t aID, std::u16string_view aName, TPropertyKind aKind) {
  auto item = CreatePropertyByKind(aID, aName, aKind);
  return item ? Append(std::move(item)) : nullptr;
}

TPropertyObject* TPropertyList::Add(std::unique_ptr<TPropertyObject> aItem) {
  return aItem ? Append(std::move(aItem)) : nullptr;
}

// The copy starts with the placeholder ID -1 and an empty name and is filled by Assign. It joins
// the list only afterwards, so if Assign throws, the half-filled copy is freed and the items stay
// as they were.
TPropertyObject* TPropertyList::CopyItem(const TPropertyObject* aItemToCopy) {
  if (!aItemToCopy) return nullptr;
  auto item = CreatePropertyByKind(-1, u"", aItemToCopy->PropertyKind());
  if (!item) return nullptr;
  item->Assign(*aItemToCopy);
  return Append(std::move(item));
}

// Matches by ID alone. An existing property is overwritten in place, so pointers to it remain
// valid; an unknown ID leads to a new copy. The status is reset last, after Assign has run.
TPropertyObject* TPropertyList::AddOrUpdate(const TPropertyObject* aItem) {
  if (!aItem) return nullptr;
  TPropertyObject* target = SearchProperty(aItem->ID());
  if (target)
    target->Assign(*aItem);
  else
    target = CopyItem(aItem);
  if (target) target->ResetStatus(false, false);
  return target;
}

// Merges only: properties missing from the other list stay in this one.
void TPropertyList::UpdateWithOtherList(const TPropertyList& aListWithNews) {
  for (int i = 0; i < aListWithNews.Count(); ++i) AddOrUpdate(aListWithNews.At(i));
}

// Does not check the index itself, so callers must pass a valid one.
std::unique_ptr<TPropertyObject> TPropertyList::TakeAt(int aIndex) {
  auto item = FSlots.TakeAt(aIndex);
  item->FOwnerList = nullptr;
  return item;
}

bool TPropertyList::Delete(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return false;
  TakeAt(aIndex).reset();
  return true;
}

std::unique_ptr<TPropertyObject> TPropertyList::Extract(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return TakeAt(aIndex);
}

int TPropertyList::Remove_ByProperty(const TPropertyObject* aItem) {
  const int index = IndexOfProperty(aItem);
  if (index >= 0) TakeAt(index).reset();
  return index;
}

// Removes the first match only and returns the index it had, or -1. Names may occur more than
// once, so clearing them all takes repeated calls.
int TPropertyList::Remove_ByName(std::u16string_view aItem_Name) {
  const int index = IndexOfName(aItem_Name);
  if (index >= 0) TakeAt(index).reset();
  return index;
}

int TPropertyList::Remove_ByID(std::int32_t aID) {
  const int index = IndexOfID(aID);
  if (index >= 0) TakeAt(index).reset();
  return index;
}

void TPropertyList::Move(int aCurIndex, int aNewIndex) {
  if (!CheckListIndex(aCurIndex, Count() - 1) || !CheckListIndex(aNewIndex, Count() - 1)) return;
  FSlots.MoveItem(aCurIndex, aNewIndex);
}

TPropertyObject* TPropertyList::Get(int aIndex) const {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return At(aIndex);
}

// With a bad index or a null item the list stays unchanged. The list has taken aItem by value, so
// a refused item is destroyed.
void TPropertyList::Put(int aIndex, std::unique_ptr<TPropertyObject> aItem) {
  if (!CheckListIndex(aIndex, Count() - 1) || !aItem) return;
  aItem->FOwnerList = this;
  FSlots.Replace(aIndex, std::move(aItem));
}

int TPropertyList::IndexOfProperty(const TPropertyObject* aItem) const { return FSlots.IndexOf(aItem); }

// The first match counts. The result -1 means not found and must not be mixed up with the ID -1,
// which a property can really have.
int TPropertyList::IndexOfID(std::int32_t aID) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->ID() == aID) return i;
  return -1;
}

int TPropertyList::IndexOfName(std::u16string_view aItem_Name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameNameAscii(At(i)->Name(), aItem_Name)) return i;
  return -1;
}

int TPropertyList::CountOfNames(std::u16string_view aItem_Name) const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (SameNameAscii(At(i)->Name(), aItem_Name)) ++count;
  return count;
}

TPropertyObject* TPropertyList::SearchProperty(std::int32_t aID) const {
  const int index = IndexOfID(aID);
  return index >= 0 ? At(index) : nullptr;
}

// Compares with SameUniTextIgnoreCase, not with the ASCII-only rule of IndexOfName, so the two
// lookups can differ for names with letters such as Ä.
TPropertyObject* TPropertyList::SearchPropertyByName(std::u16string_view aPropName) const {
  for (int i = 0; i < Count(); ++i)
    if (SameUniTextIgnoreCase(At(i)->Name(), aPropName)) return At(i);
  return nullptr;
}

// Free IDs are negative: a start of 0 or above begins at -1. With -1 and -2 taken, a start of 5
// gives -3.
std::int32_t TPropertyList::FindNextFreeID(std::int32_t aStartID) const {
  std::int32_t id = std::min(aStartID, -1);
  // Count down; the bottom of the range ends the walk rather than wrapping round.
  while (IndexOfID(id) >= 0 && id > INT32_MIN) --id;
  return id;
}

// With "Name" and "Name1" present, "Name" becomes "Name2". The check ignores ASCII case, so "NAME"
// would collide as well. An empty name stays empty.
std::u16string TPropertyList::FindName_AlsEindeutig(std::u16string_view aCurName) const {
  if (aCurName.empty()) return {};
  if (IndexOfName(aCurName) < 0) return std::u16string(aCurName);
  for (int n = 1;; ++n) {
    std::u16string candidate(aCurName);
    candidate += Utf8ToUtf16(std::to_string(n));
    if (IndexOfName(candidate) < 0) return candidate;
  }
}

// Starts from 0, so an empty list or one with only negative orders gives 0.
int TPropertyList::MaxPropSortOrder() const {
  int result = 0;
  for (int i = 0; i < Count(); ++i) result = std::max<int>(result, At(i)->PropSortOrder());
  return result;
}

TDateTime TPropertyList::MaxItemDate() const {
  double result = 0.0;
  for (int i = 0; i < Count(); ++i) result = std::max(result, At(i)->LastUpdate().Value);
  return TDateTime{result};
}

void TPropertyList::Assign(const TPropertyList& aSource) {
  // Clearing first would destroy the source when a list is assigned to itself.
  if (&aSource == this) return;
  Clear();
  if (aSource.Count() > 0) ReserveCapacity(aSource.Count());
  for (int i = 0; i < aSource.Count(); ++i) CopyItem(aSource.At(i));
}

// aProc returns true when its first argument belongs behind the second, as a "greater than" does
// for ascending order. Only slots are swapped, so the items and their owner pointers stay
// untouched.
void TPropertyList::CustomSort(TPropCustomSortProc aProc) {
  ShellSort(
      Count(), [&](int aJ, int aK) { return aProc(At(aJ), At(aK)); },
      [&](int aJ, int aK) { FSlots.Swap(aJ, aK); });
}

void TPropertyList::SortOrderSort() {
  CustomSort([](const TPropertyObject* a, const TPropertyObject* b) { return a->PropSortOrder() > b->PropSortOrder(); });
}

void TPropertyList::AlphaSort_ByPropertyNames(bool aA_to_Z) {
  if (aA_to_Z)
    CustomSort([](const TPropertyObject* a, const TPropertyObject* b) { return CompareUniText(a->Name(), b->Name()) > 0; });
  else  // equal names swap too: the descending order of equal names is part of the contract
    CustomSort([](const TPropertyObject* a, const TPropertyObject* b) { return CompareUniText(a->Name(), b->Name()) <= 0; });
}

// Moves each condition in front of the property that depends on it. Take A depending on B and B
// depending on C, stored as A, B, C: B moves before A, the scan restarts, then C moves before B,
// which gives C, B, A. Only negative condition IDs, the range FindNextFreeID hands out, are
// considered.
void TPropertyList::ConditionSort() {
  if (Count() < 2) return;
  // A chain of conditions that leads back to a moved property would move for ever: each property
  // is moved at most once.
  std::set<const TPropertyObject*> moved;
  bool restart = true;
  while (restart) {
    restart = false;
    for (int n = 0; n < Count(); ++n) {
      const std::int32_t conditionID = At(n)->SourceConditionPropID();
      if (conditionID >= 0) continue;
      const int conditionIndex = IndexOfID(conditionID);
      // An index up to n covers a condition that is missing (-1), is the property itself or
      // already stands earlier. Thanks to the short circuit, only conditions about to move are
      // entered in the set.
      if (conditionIndex <= n || !moved.insert(At(conditionIndex)).second) continue;
      Move(conditionIndex, n);
      if (n != Count() - 1) restart = true;
      // The move has shifted the indexes, and the moved condition may depend on one further down,
      // so the scan starts again from the front.
      break;
    }
  }
}

// Follows the chain of conditions upwards and hides the property as soon as one that is not
// deleted is false. If P depends on C1 (true) and C1 on C2 (false), P is hidden. Unlike
// ConditionSort, it follows positive IDs too; 0 ends the chain. A missing condition or a target of
// another kind shows the property.
bool TPropertyList::IsPropertyToView_ByCondition(int aPropIndex, bool aIsTypProperty) const {
  if (aIsTypProperty) return true;
  if (aPropIndex < 0 || aPropIndex >= Count()) return true;
  // The walk ends at a condition already visited, so a chain that loops back shows the property.
  std::set<const TPropertyObject*> visited{At(aPropIndex)};
  std::int32_t conditionID = At(aPropIndex)->SourceConditionPropID();
  while (conditionID != 0) {
    const TPropertyObject* condition = SearchProperty(conditionID);
    if (!condition || !visited.insert(condition).second) return true;
    const auto* gate = dynamic_cast<const TPr_Condition*>(condition);
    if (!gate) return true;
    // A deleted condition does not hide anything, but its own condition is still followed.
    if (!gate->Status_Deleted() && !gate->Value_Condition()) return false;
    conditionID = gate->SourceConditionPropID();
  }
  return true;
}

// Looks at the first property of that name only. A missing name or a property that is not an
// integer kind gives 0, which callers cannot tell from a stored 0.
std::int32_t TPropertyList::GetIntegerValueByPropertyName(std::u16string_view aName) const {
  const int index = IndexOfName(aName);
  const auto* item = index >= 0 ? dynamic_cast<const TPr_CustomNumInteger*>(At(index)) : nullptr;
  return item ? item->GetValueAsInteger() : 0;
}

double TPropertyList::GetDoubleValueByPropertyName(std::u16string_view aName) const {
  const int index = IndexOfName(aName);
  const auto* item = index >= 0 ? dynamic_cast<const TPr_CustomNumReal*>(At(index)) : nullptr;
  return item ? item->GetValueAsDouble() : 0.0;
}

int TPropertyList::CountOfPropViewObjects() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (At(i)->IsPropertyToView()) ++count;
  return count;
}

// Appends copies to aDestination without clearing it. The destination must be another list, since
// the loop rereads Count() while copies are added.
void TPropertyList::GetListWithChanges(TPropertyList& aDestination, TSearchTyp aSearchTyp) const {
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    if (!item->HasPropertyChanges(aSearchTyp)) continue;
    TPropertyObject* copy = aDestination.CopyItem(item);
    if (!copy) continue;
    // The copy points back to the original in this list, so the original has to outlive any use of
    // that link.
    copy->SetSourceProperty(item);
    // An earlier verdict does not travel with the copy, except siOverWriteNewerVersion, which is
    // kept.
    if (copy->PropServerInfo() != TServerInfo::siOverWriteNewerVersion) copy->SetPropServerInfo(TServerInfo::siNone);
  }
}

void TPropertyList::SetAllProps_Status_Changed() {
  for (int i = 0; i < Count(); ++i) At(i)->SetStatus_Changed(true);
}

bool TPropertyList::HasListChanges(TSearchTyp aSearchTyp) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasPropertyChanges(aSearchTyp)) return true;
  return false;
}

bool TPropertyList::HasListServerInfo(TServerInfos aServerInfos) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasPropertyServerInfo(aServerInfos)) return true;
  return false;
}

int TPropertyList::GetSaveSize() const {
  int size = 5;
  for (int i = 0; i < Count(); ++i) size += At(i)->GetSaveSize();
  return size;
}

// Writes the begin tag, the item count, the records and the end tag. LoadFrom_Stream expects the
// begin tag to have been read already and starts at the count.
void TPropertyList::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  aStream.WriteByte(cTagPropertyListBegin);
  aStream.WriteInt32(Count());
  for (int i = 0; i < Count(); ++i) At(i)->SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(cTagPropertyListEnd);
}

// Loaded records are appended to what the list holds, but any failure clears everything, including
// items that were there before. The specific handlers must stand before the one for
// std::exception, which would otherwise catch their errors too.
bool TPropertyList::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  try {
    ReadSection(aStream, aVersion);
    return true;
  } catch (const EUniListError& e) {
    Clear();
    // When errors are shown as messages, control leaves the handler here and reaches the general
    // report below.
    if (!UniListSettings().UniListErrorsAsMessages) throw EUniListReadError(e.what());
  } catch (const EUniNestingError& e) {
    Clear();
    // Inside a nested read the error travels on, so that it is reported at the outermost level.
    if (aStream.NestingDepth() > 0) throw;
    ReportUniListError<EUniListReadError>(e.what());
    return false;
  } catch (const std::exception&) {
    Clear();
  }
  ReportUniListError<EUniListReadError>("Beim Laden des Memory-Streams ist in einer Propertyliste ein Fehler aufgetreten.");
  return false;
}

// The stored count serves only the size check and the reservation; the loop itself runs until the
// end tag. Skipped kind-26 records can therefore leave fewer items than the count says.
void TPropertyList::ReadSection(TUniMemoryStream& aStream, int aVersion) {
  const std::int32_t count = aStream.ReadInt32();
  aStream.RequireItems(count, cMinPropertyRecordSize);
  if (count > 0) ReserveCapacity(count);
  for (;;) {
    const std::uint8_t tag = aStream.ReadByte();
    if (tag == cTagPropertyListEnd) return;
    // Bytes between records that are neither tag are passed over.
    if (tag != cTagPropertyBegin) continue;
    const std::uint8_t kind = aStream.ReadByte();
    if (kind == static_cast<std::uint8_t>(TPropertyKind::pkZOLTUser))
      throw std::runtime_error("Die Eigenschaftsart pkCalcIntern wird nicht mehr unterstützt!");
    if (kind == static_cast<std::uint8_t>(TPropertyKind::pkMultiBit))
      throw std::runtime_error("Die Eigenschaftsart pkCalcLevel wird nicht mehr unterstützt!");
    if (kind == static_cast<std::uint8_t>(TPropertyKind::pkTableFormel)) {
      SkipLegacyTableFormula(aStream, aVersion);
      continue;
    }
    // The item joins the list before its record is read, so it already knows its owner while
    // loading, and a failed read leaves it for Clear to free.
    TPropertyObject* item = NewItem(0, u"", static_cast<TPropertyKind>(kind));
    // Without an object nothing can read the record to find its end, so the load is given up.
    if (!item) throw std::runtime_error("no property created for the stored kind");
    item->LoadFrom_Stream(aStream, aVersion);
  }
}

}  // namespace korvant
