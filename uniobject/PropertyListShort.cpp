/*
 * Keeps an ordered list of property values that owns its entries, and extends it to a table row
 * with its own status, sort order and server data. A value holds a back pointer to its list, which
 * is set when it enters and cleared when it is taken out. New and copied values go through one
 * factory, then get their data, and the loader gives them no definition; ReferenzUpdate later ties
 * them to the object type's definitions by ID. Saving writes a tagged section that loading walks
 * tag by tag, and a failed load leaves the list empty. Most edits check the index first and treat
 * a bad one as a no-op.
 */
#include "uniobject/PropertyListShort.h"

#include <new>
#include <set>

#include <fmt/format.h>

#include "uniobject/PropertyNumberKinds.h"
#include "core/TextUtils.h"
#include "uniobject/ShellSort.h"
#include "uniobject/UniversalObject.h"
#include "uniobject/UniStreamRecords.h"

namespace korvant {

namespace {

// The smallest short value record (format 2, a one-byte value): tag, kind, ID, status, verdict,
// value. Bounds a stored count before room is reserved.
constexpr std::size_t cMinShortRecordSize = 9;

const char* const cShortLoadFailure = "Beim Laden des Memory-Streams ist in einer Propertylist_Short ein Fehler aufgetreten.";

// Stands for a discarded kind-26 value while it is read.
class TSkippedShortValue final : public TPropertyObject_Short {
 public:
  TSkippedShortValue() : TPropertyObject_Short(nullptr, nullptr, TPropertyKind::pkTableFormel) {}
};

// Reads and discards the rest of a kind-26 short value after its kind byte.
void SkipLegacyShortTableFormula(TUniMemoryStream& aStream, int aVersion) {
  // The base class loader moves the stream past the fields common to short values, and the text
  // read after it is dropped. Both reads are needed: ReadSection expects a tag byte at the
  // position where this function stops.
  TSkippedShortValue skipped;
  skipped.LoadFrom_Stream(aStream, aVersion);
  ReadUniString(aStream, aVersion);
}

}  // namespace

// ----- TPropertyObject_Short ----------------------------------------------------------------------

TPropertyObject_Short::TPropertyObject_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParentObject,
                                             TPropertyKind aKind)
    : TCustomPropertyObject(aKind, aParentObject) {
  SetSourceProperty(aSourceProperty);
  // Without a definition the ID starts at 0. That is the normal state of a value created by
  // ReadSection, before its record has been read.
  SetIDRaw(aSourceProperty ? aSourceProperty->ID() : 0);
}

TPropertyObject_Short::~TPropertyObject_Short() = default;

void TPropertyObject_Short::Assign(const TPropertyObject_Short& aSource) {
  if (&aSource != this) AssignCommon(aSource);
}

std::u16string TPropertyObject_Short::GetValueAsString() const { return ReportValueText(std::u16string()); }

// The base class has no number to offer, so callers must look at aSuccess before they use the 0.0.
double TPropertyObject_Short::GetValueAsDouble(bool& aSuccess) const {
  aSuccess = false;
  return 0.0;
}

// Maps a search type to the status flags it asks about. stAll matches even an unchanged value, the
// AllChanging group matches if one of the three flags is set, and search types meant for other
// levels, such as those for table rows, fall to the default and match nothing.
bool TPropertyObject_Short::HasPropertyChanges(TSearchTyp aSearchTyp) const {
  using enum TSearchTyp;
  switch (aSearchTyp) {
    case stAll:
      return true;
    case stAllChanging:
    case stObjectAllChanging:
    case stProperty_ShortAllChanging:
    case stRefAllChanging:
      return Status_New() || Status_Changed() || Status_Deleted();
    case stProperty_ShortNew:
    case stRefNew:
      return Status_New();
    case stProperty_ShortChanged:
    case stRefChanged:
      return Status_Changed();
    case stProperty_ShortToDelete:
    case stRefToDelete:
      return Status_Deleted();
    default:
      return false;
  }
}

void TPropertyObject_Short::Delete() {
  // The list frees this value inside the call; nothing of it is touched afterwards.
  if (FOwnerList) FOwnerList->Remove_ByProperty(this);
}

int TPropertyObject_Short::GetListIndex() const { return FOwnerList ? FOwnerList->IndexOfProperty(this) : -1; }

// CopyItem creates the copy with the destination list's parent object, so the parent is set again
// afterwards: to this value's own parent, or to null when aSetParentObject is false. The
// destination keeps ownership; the returned pointer is just a view of it.
TPropertyObject_Short* TPropertyObject_Short::DuplicateProperty(TPropertyList_Short& aDestination,
                                                                bool aSetParentObject) const {
  TPropertyObject_Short* copy = aDestination.CopyItem(this);
  if (copy) copy->SetParentObject(aSetParentObject ? ParentObject() : nullptr);
  return copy;
}

// Uses a throwaway list as the factory. ClearListOnly must run before that list goes out of scope,
// because its destructor frees whatever it still holds. At that point it contains exactly the one
// copy, so front() is valid.
std::unique_ptr<TPropertyObject_Short> TPropertyObject_Short::DuplicateProperty(bool aSetParentObject) const {
  TPropertyList_Short temporary;
  if (!DuplicateProperty(temporary, aSetParentObject)) return nullptr;
  auto items = temporary.ClearListOnly();
  return std::move(items.front());
}

// The tag is written here, ahead of the common fields. Loading is not the mirror image:
// ReadSection consumes the tag and the kind byte before it calls LoadFrom_Stream, since it needs
// the kind to create the right class.
void TPropertyObject_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  aStream.WriteByte(cTagShortValue);
  TCustomPropertyObject::SaveTo_Stream(aStream, aVersion);
}

void TPropertyObject_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TCustomPropertyObject::LoadFrom_Stream(aStream, aVersion);
  // Both extra fields belong to exactly one format version each, hence the tests for equality.
  // Widening one to a range would read four bytes that other versions do not have and shift
  // everything behind them.
  if (aVersion == 3) SetPropStatusRaw(static_cast<std::uint32_t>(aStream.ReadInt32()));
  if (aVersion == 14) {
    const std::int32_t queryResult = aStream.ReadInt32();
    // The changed flag is saved and put back around SetQueryResultex, so that taking over a stored
    // result cannot make a freshly loaded value look edited.
    const bool changed = Status_Changed();
    SetQueryResultex(1, queryResult);
    SetStatus_Changed(changed);
  }
}

// ----- TPropertyList_Short ------------------------------------------------------------------------

TPropertyList_Short::~TPropertyList_Short() { FSlots.FreeAll(); }

// Frees the values by dropping the returned vector. By then their back pointers are null, so no
// value refers to the list while it is being destroyed.
void TPropertyList_Short::Clear() { ClearListOnly(); }

// Hands all values to the caller and empties the list. With the back pointer cleared, a later
// Delete on such a value does nothing and GetListIndex gives -1.
std::vector<std::unique_ptr<TPropertyObject_Short>> TPropertyList_Short::ClearListOnly() {
  auto items = FSlots.ReleaseAll();
  for (auto& item : items) item->FOwnerList = nullptr;
  return items;
}

// Only an optimisation for the callers in this class, which ignore the result: each later
// insertion grows the storage itself through GrowForOne. A count of zero or less returns false
// without an error report.
bool TPropertyList_Short::ReserveCapacity(int aNewItemCount_ToReserve) {
  if (aNewItemCount_ToReserve <= 0) return false;
  try {
    FSlots.Reserve(aNewItemCount_ToReserve);
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListReadError>(e.what());
    return false;
  }
  return true;
}

void TPropertyList_Short::ResetCapacity() { FSlots.DropAllSlots(); }

// Expects a non-null item and a slot already obtained with GrowForOne. NewItem and CopyItem get
// that slot through CreateShortPropertyByKind, Add asks for it directly. The back pointer is set
// first because aItem is empty after the move.
TPropertyObject_Short* TPropertyList_Short::Append(std::unique_ptr<TPropertyObject_Short> aItem) {
  aItem->FOwnerList = this;
  return FSlots.Append(std::move(aItem));
}

// Does no index check of its own, so callers must pass a valid index. Every single removal in this
// class comes through here, which keeps the back pointer in step with membership.
std::unique_ptr<TPropertyObject_Short> TPropertyList_Short::TakeAt(int aIndex) {
  auto item = FSlots.TakeAt(aIndex);
  item->FOwnerList = nullptr;
  return item;
}

// Creates a value but does not put it in the list; NewItem and CopyItem append it. Room is made
// before the value is built, so a lack of memory for the slot and a failing constructor end in the
// same error report and a null result.
std::unique_ptr<TPropertyObject_Short> TPropertyList_Short::CreateShortPropertyByKind(TPropertyObject* aSourceProperty,
                                                                                      TPropertyKind aKind) {
  try {
    FSlots.GrowForOne();
    return CreateShortPropertyClass(aKind, aSourceProperty, FParentObject);
  } catch (const std::exception& e) {
    ReportUniListError<EUniListError>(
        fmt::format("{}\r\nBeim Erzeugen eines Eigenschaftswertes vom Typ {} ist ein Fehler aufgetreten.", e.what(),
                    PropertyKindName(static_cast<std::uint8_t>(aKind))));
    return nullptr;
  }
}

TPropertyObject_Short* TPropertyList_Short::NewItem(TPropertyObject* aSourceProperty, TPropertyKind aKind) {
  auto item = CreateShortPropertyByKind(aSourceProperty, aKind);
  return item ? Append(std::move(item)) : nullptr;
}

// Takes ownership even when it fails: if no slot can be obtained, aItem is destroyed on return and
// the caller gets null, so a raw pointer kept from before must not be used.
TPropertyObject_Short* TPropertyList_Short::Add(std::unique_ptr<TPropertyObject_Short> aItem) {
  if (!aItem) return nullptr;
  try {
    FSlots.GrowForOne();
  } catch (const std::bad_alloc&) {
    ShowUniListMessage("Nicht genügend Speicher im System vorhanden!", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
    return nullptr;
  }
  return Append(std::move(aItem));
}

// The upper bound is Count(), not Count() - 1, so a value can also go behind the last one. With
// three values Insert accepts 0 to 3, while Exchange accepts 0 to 2. A rejected value is destroyed
// on return.
bool TPropertyList_Short::Insert(std::unique_ptr<TPropertyObject_Short> aItem, int aIndex) {
  if (!aItem || !CheckListIndex(aIndex, Count())) return false;
  try {
    FSlots.GrowForOne();
  } catch (const std::bad_alloc&) {
    ShowUniListMessage("Nicht genügend Speicher im System vorhanden!", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
    return false;
  }
  aItem->FOwnerList = this;
  FSlots.InsertAt(aIndex, std::move(aItem));
  return true;
}

bool TPropertyList_Short::Exchange(int aIndex1, int aIndex2) {
  if (!CheckListIndex(aIndex1, Count() - 1) || !CheckListIndex(aIndex2, Count() - 1)) return false;
  FSlots.Swap(aIndex1, aIndex2);
  return true;
}

TPropertyObject_Short* TPropertyList_Short::CopyItem(const TPropertyObject_Short* aItemToCopy) {
  if (!aItemToCopy) return nullptr;
  // The source of a value can itself be a short value, as GetListWithChanges arranges. The cast
  // then gives null and the new value is created without a definition.
  auto* source = dynamic_cast<TPropertyObject*>(aItemToCopy->SourceProperty());
  auto item = CreateShortPropertyByKind(source, aItemToCopy->PropertyKind());
  if (!item) return nullptr;
  // The content is copied before the value joins the list, so an exception here leaves no
  // half-filled entry behind.
  item->Assign(*aItemToCopy);
  return Append(std::move(item));
}

bool TPropertyList_Short::Delete(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return false;
  // The value leaves the list before it is destroyed, so the list never holds a pointer to a dying
  // entry.
  TakeAt(aIndex).reset();
  return true;
}

std::unique_ptr<TPropertyObject_Short> TPropertyList_Short::Extract(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return TakeAt(aIndex);
}

// Returns the index the value had before removal, or -1 if it is not in this list. The pointer
// passed in is dangling after a successful call.
int TPropertyList_Short::Remove_ByProperty(const TPropertyObject_Short* aItem) {
  const int index = IndexOfProperty(aItem);
  if (index >= 0) TakeAt(index).reset();
  return index;
}

// Removes the first match only. If several values share the ID, the others stay and a further call
// is needed for each.
int TPropertyList_Short::Remove_ByID(std::int32_t aID) {
  const int index = IndexOfID(aID);
  if (index >= 0) TakeAt(index).reset();
  return index;
}

void TPropertyList_Short::Move(int aCurIndex, int aNewIndex) {
  if (!CheckListIndex(aCurIndex, Count() - 1) || !CheckListIndex(aNewIndex, Count() - 1)) return;
  FSlots.MoveItem(aCurIndex, aNewIndex);
}

TPropertyObject_Short* TPropertyList_Short::Get(int aIndex) const {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return At(aIndex);
}

// On a bad index the list is unchanged and the passed value is destroyed on return. Otherwise the
// back pointer has to be set before the move empties aItem.
void TPropertyList_Short::Put(int aIndex, std::unique_ptr<TPropertyObject_Short> aItem) {
  if (!CheckListIndex(aIndex, Count() - 1) || !aItem) return;
  aItem->FOwnerList = this;
  FSlots.Replace(aIndex, std::move(aItem));
}

// Linear search in list order, so the first of several equal IDs wins. SearchProperty, NumberOf
// and Remove_ByID inherit that rule, and sorting or moving entries can change which duplicate they
// find.
int TPropertyList_Short::IndexOfID(std::int32_t aID) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->ID() == aID) return i;
  return -1;
}

TPropertyObject_Short* TPropertyList_Short::SearchProperty(std::int32_t aID) const {
  const int index = IndexOfID(aID);
  return index >= 0 ? At(index) : nullptr;
}

// The maximum starts at 0, which is therefore the result for an empty list and the lowest date
// that can be returned.
TDateTime TPropertyList_Short::MaxItemDate() const {
  double result = 0.0;
  for (int i = 0; i < Count(); ++i) result = std::max(result, At(i)->LastUpdate().Value);
  return TDateTime{result};
}

void TPropertyList_Short::Assign(TPropertyObject_Short& aDestination, const TPropertyObject_Short& aSource,
                                 bool aDoResetStatus) {
  aDestination.Assign(aSource);
  if (aDoResetStatus) aDestination.ResetStatus(false, false);
}

void TPropertyList_Short::Assign(const TPropertyList_Short& aSource, bool aDoResetStatus) {
  // Without this test, Clear would destroy the very values that are about to be copied.
  if (&aSource == this) return;
  Clear();
  if (aSource.Count() > 0) ReserveCapacity(aSource.Count());
  for (int i = 0; i < aSource.Count(); ++i) {
    // A copy that could not be created is skipped, so this list can end up shorter than the
    // source.
    TPropertyObject_Short* copy = CopyItem(aSource.At(i));
    if (copy && aDoResetStatus) copy->ResetStatus(false, false);
  }
}

void TPropertyList_Short::ResetStatus() {
  for (int i = 0; i < Count(); ++i) At(i)->ResetStatus(false, false);
}

bool TPropertyList_Short::HasListChanges(TSearchTyp aSearchTyp) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasPropertyChanges(aSearchTyp)) return true;
  return false;
}

bool TPropertyList_Short::HasListServerInfo(TServerInfos aServerInfos) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasPropertyServerInfo(aServerInfos)) return true;
  return false;
}

// Adds copies to aDestination without clearing it first, so results from several lists can be
// gathered in one.
void TPropertyList_Short::GetListWithChanges(TPropertyList_Short& aDestination, TSearchTyp aSearchTyp) const {
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject_Short* item = At(i);
    if (!item->HasPropertyChanges(aSearchTyp)) continue;
    TPropertyObject_Short* copy = aDestination.CopyItem(item);
    if (!copy) continue;
    // The copy points back to the value it came from instead of to the definition, which lets a
    // caller get from the change to the original entry in this list.
    copy->SetSourceProperty(item);
    // Of the server marks only siOverWriteNewerVersion is kept on the copy; the others are reset
    // to siNone.
    if (copy->PropServerInfo() != TServerInfo::siOverWriteNewerVersion) copy->SetPropServerInfo(TServerInfo::siNone);
  }
}

// The sort works on indexes and swaps slots, so pointers to values stay valid while their indexes
// change. Shell sort is not stable: values that aProc calls equal may change their order.
void TPropertyList_Short::CustomSort(TShortPropCustomSortProcEx aProc, int aParam) {
  ShellSort(
      Count(), [&](int aJ, int aK) { return aProc(At(aJ), At(aK), aParam); },
      [&](int aJ, int aK) { FSlots.Swap(aJ, aK); });
}

// Compares position by position, so the same values in another order count as different. Two empty
// lists also give false; a true result means that at least one pair was compared. The kinds are
// checked first so that CompareValue sees values of the same kind.
bool TPropertyList_Short::CompareListValues(const TPropertyList_Short* aSource) const {
  if (Count() == 0 || !aSource || aSource->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (At(i)->PropertyKind() != aSource->At(i)->PropertyKind()) return false;
    if (At(i)->CompareValue(aSource->At(i)) != 0) return false;
  }
  return true;
}

// The type of the searched value decides how entries are compared, and a searched value that is
// neither integer, real nor boolean gives 0. Reals are compared exactly, without a tolerance: a
// stored 0.1 + 0.2 is not counted when searching for 0.3.
int TPropertyList_Short::CountOfExistingValues(const TPropertyObject_Short* aSearchedValue) const {
  if (!aSearchedValue) return 0;
  const auto* searchedInteger = dynamic_cast<const TPr_CustomNumInteger_Short*>(aSearchedValue);
  const auto* searchedReal = dynamic_cast<const TPr_CustomNumReal_Short*>(aSearchedValue);
  const auto* searchedBoolean = dynamic_cast<const TPr_Boolean_Short*>(aSearchedValue);
  int count = 0;
  for (int i = 0; i < Count(); ++i) {
    const TPropertyObject_Short* item = At(i);
    if (searchedInteger) {
      const auto* v = dynamic_cast<const TPr_CustomNumInteger_Short*>(item);
      if (v && v->GetValueAsInteger() == searchedInteger->GetValueAsInteger()) ++count;
    } else if (searchedReal) {
      const auto* v = dynamic_cast<const TPr_CustomNumReal_Short*>(item);
      if (v && v->GetValueAsDouble() == searchedReal->GetValueAsDouble()) ++count;
    } else if (searchedBoolean) {
      const auto* v = dynamic_cast<const TPr_Boolean_Short*>(item);
      if (v && v->Value_Boolean() == searchedBoolean->Value_Boolean()) ++count;
    }
  }
  return count;
}

void TPropertyList_Short::SetNumberValueTest_BySourceProperty(bool aNewValue) {
  for (int i = 0; i < Count(); ++i)
    if (auto* number = dynamic_cast<TPr_CustomNum_Short*>(At(i))) number->SetValueTest_BySourceProperty(aNewValue);
}

// Leaves aValue untouched when it returns false. A missing ID needs no test of its own, because
// dynamic_cast on a null pointer gives null and both branches are passed over.
bool TPropertyList_Short::NumberOf(std::int32_t aPropertyID, double& aValue) const {
  const TPropertyObject_Short* item = SearchProperty(aPropertyID);
  if (const auto* integer = dynamic_cast<const TPr_CustomNumInteger_Short*>(item)) {
    aValue = integer->GetValueAsInteger();
    return true;
  }
  if (const auto* real = dynamic_cast<const TPr_CustomNumReal_Short*>(item)) {
    aValue = real->GetValueAsDouble();
    return true;
  }
  return false;
}

// Works as one step of a running maximum over several lists, so the caller supplies the starting
// value. With 10 so far, a stored 12 sets it to 12 and returns true; a stored 10 returns false.
// The negated comparison also rejects a NaN.
bool TPropertyList_Short::CalcMaxValue(std::int32_t aPropertyID, double& aValueToCalc) const {
  double value = 0.0;
  if (!NumberOf(aPropertyID, value) || !(value > aValueToCalc)) return false;
  aValueToCalc = value;
  return true;
}

bool TPropertyList_Short::CalcMinValue(std::int32_t aPropertyID, double& aValueToCalc) const {
  double value = 0.0;
  if (!NumberOf(aPropertyID, value) || !(value < aValueToCalc)) return false;
  aValueToCalc = value;
  return true;
}

// Follows the chain of conditions from the definition upwards, and one closed condition hides the
// value. If 7 depends on condition 20 and 20 on condition 30, both must be open for 7 to show.
// Gaps in the definitions (no list, unknown ID, a source that is not a condition) end the walk in
// favour of showing.
bool TPropertyList_Short::IsShortPropertyToView_ByCondition(std::int32_t aPropID,
                                                            const TPropertyList* aSourcePropertyList) const {
  if (!aSourcePropertyList) return true;
  const TPropertyObject* start = aSourcePropertyList->SearchProperty(aPropID);
  if (!start) return true;
  // The walk ends at a definition already visited, so a chain that loops back shows the value.
  std::set<const TPropertyObject*> visited{start};
  std::int32_t conditionID = start->SourceConditionPropID();
  while (conditionID != 0) {
    const TPropertyObject* condition = aSourcePropertyList->SearchProperty(conditionID);
    if (!condition || !visited.insert(condition).second) return true;
    if (condition->PropertyKind() != TPropertyKind::pkCondition) return true;
    const TPropertyObject_Short* value = SearchProperty(condition->ID());
    // A condition that is defined but has no value in this list counts as closed, in contrast to a
    // missing definition, which shows the value.
    if (!value) return false;
    const auto* gate = dynamic_cast<const TPr_Condition_Short*>(value);
    if (!gate) return true;
    if (value->GetPropStatusBit(1) || value->GetPropStatusBit(2)) return false;
    // A condition marked as deleted does not block, whatever its stored value; the walk goes on to
    // the condition above it.
    if (!gate->Status_Deleted() && !gate->Value_Condition()) return false;
    conditionID = condition->SourceConditionPropID();
  }
  return true;
}

// Returns true only if the user answers yes. With questions switched off it returns false at once,
// so ReferenzUpdate then keeps values it cannot assign. A non-null aOtherKindDefinition selects
// the text about a differing kind.
bool TPropertyList_Short::AskDelete(const TPropertyObject_Short& aValue, const TPropertyList& aDefinitions,
                                    const TPropertyObject* aOtherKindDefinition) const {
  if (!UniListSettings().UniListAskQuestions) return false;
  const std::string kind = PropertyKindName(static_cast<std::uint8_t>(aValue.PropertyKind()));
  const std::string objectName = FParentObject ? Utf16ToUtf8(FParentObject->Name()) : std::string();
  const std::string typeName =
      aDefinitions.ParentObject() ? Utf16ToUtf8(aDefinitions.ParentObject()->Name()) : std::string();
  std::string question;
  if (aOtherKindDefinition)
    question = fmt::format(
        "Ein Eigenschaftswert (Typ: {} / PropID: {} des Objektes >{}< kann keiner Eigenschaftsdefinition des "
        "Objekttypes >{}< zugeordnet werden, da die entsprechende Typdefinition von einem abweichenden "
        "Eigenschaftstyp ({}) ist. Soll dieser Wert gelöscht werden?",
        kind, aValue.ID(), objectName, typeName,
        PropertyKindName(static_cast<std::uint8_t>(aOtherKindDefinition->PropertyKind())));
  else
    question = fmt::format(
        "Ein gespeicherter Eigenschaftswert (Typ: {} / PropID: {} des Objektes >{}< kann keiner "
        "Eigenschaftsdefinition des Objekttypes >{}< mehr zugeordnet werden. Soll dieser Wert gelöscht werden?",
        kind, aValue.ID(), objectName, typeName);
  question += "\r\nHinweis: Sie sollten schnellstmöglich Ihre lokalen Daten verwerfen und neu vom Server laden!";
  return ShowUniListMessage(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0) ==
         mrYes;
}

// Handles three cases: a value that already has a definition, one whose ID finds a definition, and
// one that matches nothing. A link is set only if the kinds agree, because the value's class was
// chosen by its kind. Values that do not fit are removed only with consent from AskDelete.
void TPropertyList_Short::ReferenzUpdate(const TPropertyList* aObjectTyp_PropertyList) {
  if (Count() == 0 || !aObjectTyp_PropertyList) return;
  const TPropertyList& definitions = *aObjectTyp_PropertyList;
  // A deleted value's place is taken by the next one, which is examined at the same index.
  int index = 0;
  while (index < Count()) {
    TPropertyObject_Short* value = At(index);
    bool remove = false;
    if (auto* source = dynamic_cast<TPropertyObject*>(value->SourceProperty())) {
      // Membership is tested by the definition object itself, not by ID. A link to a definition
      // outside this list leads to the question even if the list has another definition with the
      // same ID.
      if (definitions.IndexOfProperty(source) >= 0) {
        // A value with a negative ID takes over the positive one of its definition: -5 becomes 120
        // when the definition now has ID 120. Values with an ID of 0 or above are left alone.
        if (value->ID() < 0 && source->ID() > 0) value->SetID(source->ID());
      } else {
        remove = AskDelete(*value, definitions, nullptr);
      }
    } else if (TPropertyObject* definition = definitions.SearchProperty(value->ID())) {
      if (definition->PropertyKind() == value->PropertyKind())
        value->SetSourceProperty(definition);
      else
        remove = AskDelete(*value, definitions, definition);
    } else {
      remove = AskDelete(*value, definitions, nullptr);
    }
    if (remove)
      TakeAt(index).reset();
    else
      ++index;
  }
}

// Reports the list start, then a start and an end for each value, then the list end; an empty list
// still produces the outer pair. The value pointer is used again for the end event, so the
// callback must not delete the value during its start event.
void TPropertyList_Short::EnumItems(const TUniEnumProc& aUniEnumProc, std::u16string* aUniTxt) {
  if (!aUniEnumProc) return;
  const auto visit = [&](TUniDataDef aEvent, TUniversalObject* aObject, TCustomPropertyObject* aValue) {
    aUniEnumProc(aEvent, aObject ? aObject->ParentList() : nullptr, aObject, nullptr, this, aValue, aUniTxt);
  };
  visit(TUniDataDef::udd_ShortPropertyList_Start, FParentObject, nullptr);
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject_Short* value = At(i);
    visit(TUniDataDef::udd_ShortPropertyObject_Start, value->ParentObject(), value);
    visit(TUniDataDef::udd_ShortPropertyObject_End, value->ParentObject(), value);
  }
  visit(TUniDataDef::udd_ShortPropertyList_End, FParentObject, nullptr);
}

int TPropertyList_Short::GetSaveSize() const {
  // The fixed part of the section: one byte for the begin tag, four for the count and one for the
  // end tag. It must change together with SaveTo_Stream.
  int size = 6;
  for (int i = 0; i < Count(); ++i) size += At(i)->GetSaveSize();
  return size;
}

void TPropertyList_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  aStream.WriteByte(cTagShortListBegin);
  aStream.WriteInt32(Count());
  for (int i = 0; i < Count(); ++i) At(i)->SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(cTagShortListEnd);
}

// The begin tag must already be consumed, as ReadSection starts with the count. Loaded values are
// added behind existing ones, but a failure clears the whole list, including entries that were
// there before the call.
bool TPropertyList_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  try {
    ReadSection(aStream, aVersion);
    return true;
  } catch (const EUniListError& e) {
    Clear();
    // If errors are not shown as messages, the original text travels on in the new exception,
    // which the handlers below do not catch. Otherwise control leaves the try block and the
    // general load failure is reported at the end.
    if (!UniListSettings().UniListErrorsAsMessages) throw EUniListReadError(e.what());
  } catch (const EUniNestingError& e) {
    Clear();
    // Inside a nested load the exception is passed on unchanged, so that each enclosing level can
    // clear its own data and the report is made once, at depth 0.
    if (aStream.NestingDepth() > 0) throw;
    ReportUniListError<EUniListReadError>(e.what());
    return false;
  } catch (const std::exception&) {
    Clear();
  }
  ReportUniListError<EUniListReadError>(cShortLoadFailure);
  return false;
}

// The stored count serves the size check and the reservation; the end tag is what finishes the
// loop. For a count of 1000, the check assumes at least 9000 bytes of records.
void TPropertyList_Short::ReadSection(TUniMemoryStream& aStream, int aVersion) {
  const std::int32_t count = aStream.ReadInt32();
  aStream.RequireItems(count, cMinShortRecordSize);
  if (count > 0) ReserveCapacity(count);
  for (;;) {
    const std::uint8_t tag = aStream.ReadByte();
    if (tag == cTagShortListEnd) return;
    // Bytes that are neither a value tag nor the end tag are passed over one at a time until one
    // of the two turns up.
    if (tag != cTagShortValue) continue;
    const std::uint8_t kind = aStream.ReadByte();
    if (kind == static_cast<std::uint8_t>(TPropertyKind::pkMultiBit))
      throw std::runtime_error("Die Eigenschaftsart pkCalcLevel wird nicht mehr unterstützt!");
    if (kind == static_cast<std::uint8_t>(TPropertyKind::pkTableFormel)) {
      SkipLegacyShortTableFormula(aStream, aVersion);
      continue;
    }
    // The value joins the list before its data is read. If reading then throws, the incomplete
    // entry is removed by the Clear in the caller's handler, so ReadSection must be called from
    // within such a try block.
    TPropertyObject_Short* item = NewItem(nullptr, static_cast<TPropertyKind>(kind));
    if (!item) throw std::runtime_error("no short value created for the stored kind");
    item->LoadFrom_Stream(aStream, aVersion);
  }
}

// ----- TRowPropertyList_Short ---------------------------------------------------------------------

TRowPropertyList_Short::TRowPropertyList_Short(TUniversalObject* aParentObject,
                                               TPropertyObject_Short* aOwnerTable_Short)
    : TPropertyList_Short(aParentObject), FOwnerTableShort(aOwnerTable_Short) {
  SetCreationState();
}

// Also used by the loader as the set of defaults for fields that older formats lack. FStatusDef
// has to be zeroed before the two setters, or it would wipe the new and changed marks again.
void TRowPropertyList_Short::SetCreationState() {
  FRowID = 0;
  FRowHeight = -1;
  FPropSortOrder = 0;
  FStatusDef = 0;
  SetStatus_New(true);
  SetStatus_Changed(true);
  FPropServerInfo = TServerInfo::siNone;
  FLastUpdate = TDateTime{cDefaultLastUpdate};
  FUpdateNr = 0;
}

// Sets or clears one bit and keeps the rest; aBit must be 0 to 7. From status 4, setting bit 1
// uses mask 2 and gives 6, and clearing it again gives 4.
void TRowPropertyList_Short::PutBit(int aBit, bool aValue) {
  const auto mask = static_cast<std::uint8_t>(1u << aBit);
  FStatusDef = aValue ? static_cast<std::uint8_t>(FStatusDef | mask) : static_cast<std::uint8_t>(FStatusDef & ~mask);
}

void TRowPropertyList_Short::SetRowID(std::int32_t aValue) {
  FRowID = aValue;
  SetStatus_Changed(true);
}

void TRowPropertyList_Short::SetRowHeight(std::int32_t aValue) {
  FRowHeight = aValue;
  SetStatus_Changed(true);
}

void TRowPropertyList_Short::SetPropSortOrder(std::int16_t aValue) {
  // Compared before the assignment, while the old order is still known. The owning table is marked
  // only if the order really differs and a table exists, whereas the row itself is marked on every
  // call.
  if (aValue != FPropSortOrder && FOwnerTableShort) FOwnerTableShort->SetStatus_Changed(true);
  FPropSortOrder = aValue;
  SetStatus_Changed(true);
}

// Marking as deleted also marks the row as changed. Taking the mark back does not undo that, so
// the row still counts as changed.
void TRowPropertyList_Short::SetStatus_Deleted(bool aValue) {
  PutBit(1, aValue);
  if (aValue) SetStatus_Changed(true);
}

void TRowPropertyList_Short::SetEmpty(bool aValue) {
  PutBit(2, aValue);
  SetStatus_Changed(true);
}

// Judges the row's own flags, without its values. stAll is not handled here, so for that search
// HasListChanges depends on the row containing at least one value.
bool TRowPropertyList_Short::HasRowChanges(TSearchTyp aSearchTyp) const {
  using enum TSearchTyp;
  switch (aSearchTyp) {
    case stAllChanging:
    case stObjectAllChanging:
    case stPropertyAllChanging:
      return Status_New() || Status_Changed() || Status_Deleted();
    case stTableRowNew:
      return Status_New();
    case stTableRowChanged:
      return Status_Changed();
    case stTableRowToDelete:
      return Status_Deleted();
    default:
      return false;
  }
}

void TRowPropertyList_Short::Assign(const TPropertyList_Short& aSource, bool aDoResetStatus) {
  if (&aSource == this) return;
  Clear();
  if (const auto* row = dynamic_cast<const TRowPropertyList_Short*>(&aSource)) {
    // The fields are copied directly, since the setters would mark the row as changed. The owning
    // table is not taken over: the row stays with its own table.
    FRowID = row->FRowID;
    FRowHeight = row->FRowHeight;
    FPropSortOrder = row->FPropSortOrder;
    FStatusDef = row->FStatusDef;
    FPropServerInfo = row->FPropServerInfo;
    FLastUpdate = row->FLastUpdate;
    FUpdateNr = row->FUpdateNr;
  } else {
    SetCreationState();
  }
  // aDoResetStatus reaches the copied values but not the row, whose status remains as copied or as
  // set by SetCreationState.
  TPropertyList_Short::Assign(aSource, aDoResetStatus);
}

// Bit 2, the empty mark, is deliberately not in the set: it survives the reset, while the deleted
// mark in bit 1 is removed.
void TRowPropertyList_Short::ResetStatus() {
  PutBit(0, false);
  PutBit(1, false);
  PutBit(3, false);
  TPropertyList_Short::ResetStatus();
}

bool TRowPropertyList_Short::HasListChanges(TSearchTyp aSearchTyp) const {
  return TPropertyList_Short::HasListChanges(aSearchTyp) || HasRowChanges(aSearchTyp);
}

bool TRowPropertyList_Short::HasListServerInfo(TServerInfos aServerInfos) const {
  return TPropertyList_Short::HasListServerInfo(aServerInfos) || HasRowServerInfo(aServerInfos);
}

// The row's fields follow the end tag of the value section, in the order LoadFrom_Stream reads
// them for version 5 and above. Both methods must be changed together.
void TRowPropertyList_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyList_Short::SaveTo_Stream(aStream, aVersion);
  WriteSmallInt(aStream, FPropSortOrder);
  aStream.WriteByte(FStatusDef);
  aStream.WriteByte(static_cast<std::uint8_t>(FPropServerInfo));
  WriteDateTime(aStream, FLastUpdate);
  WriteSmallInt(aStream, FUpdateNr);
  aStream.WriteInt32(FRowID);
  aStream.WriteInt32(FRowHeight);
}

bool TRowPropertyList_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  try {
    ReadSection(aStream, aVersion);
    // Defaults come after the values and before the row fields, so whatever a version lacks keeps
    // its creation state. A version 4 row gets its sort order from the stream but stays marked new
    // and changed; a version 2 row supplies just ID and height.
    SetCreationState();
    if (aVersion >= 3) FPropSortOrder = ReadSmallInt(aStream);
    if (aVersion >= 5) {
      FStatusDef = aStream.ReadByte();
      FPropServerInfo = static_cast<TServerInfo>(aStream.ReadByte());
      FLastUpdate = ReadDateTime(aStream);
      FUpdateNr = ReadSmallInt(aStream);
    }
    FRowID = aStream.ReadInt32();
    FRowHeight = aStream.ReadInt32();
    return true;
  } catch (const EUniListError& e) {
    // The row fields are read in the same try block as the values, so an error in them also
    // discards values that were read correctly.
    Clear();
    if (!UniListSettings().UniListErrorsAsMessages) throw EUniListReadError(e.what());
  } catch (const EUniNestingError& e) {
    Clear();
    if (aStream.NestingDepth() > 0) throw;
    ReportUniListError<EUniListReadError>(e.what());
    return false;
  } catch (const std::exception&) {
    Clear();
  }
  ReportUniListError<EUniListReadError>(cShortLoadFailure);
  return false;
}

}  // namespace korvant
