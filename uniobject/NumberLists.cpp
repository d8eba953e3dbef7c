/*
 * Implements the file and stream handling shared by the number lists, and the searching,
 * replacing, sorting and event parts of the one-dimensional ones. Loading is bracketed by
 * BeginLoad and EndLoad, and a failed read clears the list before EndLoad, so that the integer
 * list, whose status these calls switch, raises no OnChange for it. The sorts differ only in the
 * order test they hand to SortBy, and the replacements only in how they write the key into an
 * item.
 */
#include "uniobject/NumberLists.h"

#include <filesystem>

#include <fmt/format.h>

#include "persist/PersistFile.h"

namespace korvant {

// ----- TCustomNumberList ----------------------------------------------------------------------

void TCustomNumberList::SetSorted(bool aValue) {
  // Switching the mode off leaves the items in their present order; setting it to true again sorts
  // again.
  FSorted = aValue;
  if (aValue) SortAllItems();
}

void TCustomNumberList::SetDuplicates(bool aValue) {
  FDuplicates = aValue;
  if (!aValue) DeleteAllDuplicates();
}

bool TCustomNumberList::LoadFrom_MemoryStream(TUniMemoryStream& aStream) {
  BeginLoad();
  try {
    DoLoadFrom_MemoryStream(aStream);
    EndLoad();
    return true;
  } catch (const EUniListError& e) {
    // The list's own error was shown already; when raising, it goes on as a read error.
    Clear();
    EndLoad();
    // With messages switched off the caller gets an exception instead of false, by now with an
    // empty list and its status set back.
    if (!UniListSettings().UniListErrorsAsMessages) throw EUniListReadError(e.what());
    return false;
  } catch (const std::exception&) {
    Clear();
    EndLoad();
    ReportUniListError<EUniListReadError>(
        fmt::format("Beim Laden des Memory-Streams der {} ist ein Fehler aufgetreten.", Texts().StreamName));
    return false;
  }
}

// Clears and ends the loading state as the reporting loader does, but passes the original
// exception on, so the owner sees its type and text.
void TCustomNumberList::LoadBodyFrom_MemoryStream(TUniMemoryStream& aStream) {
  BeginLoad();
  try {
    DoLoadFrom_MemoryStream(aStream);
  } catch (...) {
    Clear();
    EndLoad();
    throw;
  }
  EndLoad();
}

bool TCustomNumberList::SaveTo_File(const std::string& aFileName) const {
  if (aFileName.empty()) {
    ReportUniListError<EUniListWriteError>("Ein Dateiname muß mindestens aus einem Buchstaben bestehen!");
    return false;
  }
  if (IsFileReadOnly(aFileName)) {
    ReportUniListError<EUniListWriteError>(fmt::format(
        "Die Datei >{}< ist schreibgeschützt vorhanden und kann nicht überschrieben werden.", aFileName));
    return false;
  }
  std::string failure;
  try {
    TUniMemoryStream stream;
    // LoadFrom_File takes this word off before it compares the tag, so both sides must keep the
    // same order.
    stream.WriteWord(1);
    SaveTo_MemoryStream(stream, true);
    // Written beside the target and renamed over it: a failed write leaves the old file whole.
    SaveBytesToFileAtomic(aFileName, stream.AsString());
    return true;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  ReportUniListError<EUniListWriteError>(
      fmt::format("Die Daten der {} wurden nicht ordnungsgemäß gespeichert.\r\n{}", Texts().SaveName, failure));
  return false;
}

bool TCustomNumberList::LoadFrom_File(const std::string& aFileName) {
  std::error_code ec;
  // The error_code overload turns a failing file system query into "not found" instead of an
  // exception. The return comes before Clear, so the list keeps its items here.
  if (aFileName.empty() || !std::filesystem::is_regular_file(aFileName, ec)) {
    ReportUniListError<EUniListReadError>(fmt::format("Die Datei >{}< wurde nicht gefunden!", aFileName));
    return false;
  }
  BeginLoad();
  // From here on the old numbers are gone, even if the tag turns out to be wrong.
  Clear();
  std::string failure;
  bool wrongTag = false;
  bool loaded = false;
  try {
    const auto bytes = ReadFileBytes(aFileName);
    TUniMemoryStream stream(bytes ? *bytes : std::string());
    stream.ReadWord();  // the file's version word is not checked
    if (stream.ReadByte() != ListTag())
      wrongTag = true;
    else
      loaded = LoadFrom_MemoryStream(stream);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // Runs before any of the reports below, so a report that throws cannot leave the list in its
  // loading state. The stream loader may have called EndLoad already; for the integer list a
  // second call just sets lsReady again.
  EndLoad();
  if (wrongTag) {
    ReportUniListError<EUniListReadError>(fmt::format("Diese Datei ist keine gültige {}!", Texts().FileName));
    return false;
  }
  if (!failure.empty()) {
    Clear();
    ReportUniListError<EUniListReadError>(
        fmt::format("Die Daten der Datei >{}< wurden nicht ordnungsgemäß geladen.\r\n{}", aFileName, failure));
    return false;
  }
  // A damaged image inside a right file was reported by the stream loader.
  return loaded;
}

// ----- TDoubleList --------------------------------------------------------------------------------

int TDoubleList::Remove(double aNumber) {
  // Keys are compared exactly, so a computed 0.1 + 0.2 is not found by searching for 0.3. One
  // occurrence is deleted at most.
  const int index = IndexOfNumber(aNumber);
  if (index >= 0) Delete(index);
  return index;
}

bool TDoubleList::SearchAndReplace(double aNumberToReplace, double aNewNumber) {
  return ReplaceKey(aNumberToReplace, aNewNumber, [](double& aItem, double aNew) { aItem = aNew; });
}

void TDoubleList::SortAllItems() {
  // The test answers true when the first item must stand behind the second, the reverse of a
  // std::sort comparator.
  SortBy([](double a, double b) { return a > b; });
}

// ----- TIntegerList ------------------------------------------------------------------------------

TIntegerList::TIntegerList() { FListStatus = TUniListStatus::lsReady; }

TIntegerList::~TIntegerList() {
  // Set before Clear so that Changed stays silent while OnDeleting handlers can see the
  // destruction. Clear has to run in this destructor: in the base class's the overridden event
  // methods would no longer be reached.
  FListStatus = TUniListStatus::lsDestroying;
  Clear();
}

void TIntegerList::Put(int aIndex, const std::int32_t& aItem) {
  // FItems is as long as the capacity, so the test goes against FCount; a slot behind it exists
  // but holds no item.
  if (!CheckListIndex(aIndex, FCount - 1)) return;
  auto& slot = FItems[static_cast<std::size_t>(aIndex)];
  if (slot == aItem) return;
  slot = aItem;
  Changed();
}

int TIntegerList::Remove(std::int32_t aNumber) {
  const int index = IndexOfNumber(aNumber);
  if (index >= 0) Delete(index);
  return index;
}

bool TIntegerList::SearchAndReplace(std::int32_t aNumberToReplace, std::int32_t aNewNumber) {
  return ReplaceKey(aNumberToReplace, aNewNumber, [](std::int32_t& aItem, std::int32_t aNew) { aItem = aNew; });
}

void TIntegerList::Assign(const TIntegerList* aSource) { AssignFrom(aSource); }

void TIntegerList::SortAllItems() {
  SortBy([](std::int32_t a, std::int32_t b) { return a > b; });
}

void TIntegerList::CustomSort(const TILICustomSortProc& aProc, int aParam) {
  // An empty std::function would throw when called, so without a test the order stays as it is.
  if (!aProc) return;
  SortBy([&](std::int32_t a, std::int32_t b) { return aProc(a, b, aParam); });
}

bool TIntegerList::CompareList(const TIntegerList& aListToCompare) const {
  // Capacity does not count, but order does: 1, 2 differs from 2, 1. Equal counts also keep the
  // loop inside both lists.
  if (FCount != aListToCompare.FCount) return false;
  for (int i = 0; i < FCount; ++i)
    if (FItems[static_cast<std::size_t>(i)] != aListToCompare.FItems[static_cast<std::size_t>(i)]) return false;
  return true;
}

void TIntegerList::Changed() {
  // Only a ready list signals changes; loading and destruction are muted here. The other events do
  // not test the status.
  if (FListStatus == TUniListStatus::lsReady && OnChange) OnChange(this);
}

void TIntegerList::NewItemAdded(int aIndex) {
  if (OnNewItem) OnNewItem(this, aIndex);
}

bool TIntegerList::AllowDelete(int aIndex) {
  // Starts as true, so deletion goes ahead unless a handler sets it to false.
  bool allow = true;
  if (OnDeleting) OnDeleting(this, aIndex, allow);
  return allow;
}

void TIntegerList::Deleting(int aIndex) {
  // Clear and destruction announce every number but allow no veto.
  bool allow = true;
  if (OnDeleting) OnDeleting(this, aIndex, allow);
}

// ----- TIntegerDoubleList ----------------------------------------------------------------------

int TIntegerDoubleList::RemoveByIntValue(std::int32_t aIntValue) {
  const int index = IndexOfIntValue(aIntValue);
  if (index >= 0) Delete(index);
  return index;
}

bool TIntegerDoubleList::EditDblValue(std::int32_t aIntValue, double aNewDblValue) {
  const int index = IndexOfIntValue(aIntValue);
  if (index < 0) return false;
  // The integer key stays untouched, so an order by integers survives the edit.
  FItems[static_cast<std::size_t>(index)].DblValue = aNewDblValue;
  return true;
}

bool TIntegerDoubleList::SearchAndReplaceIntValue(std::int32_t aIntValueToReplace, std::int32_t aNewIntValue) {
  return ReplaceKey(aIntValueToReplace, aNewIntValue, [](TIntDbl& aItem, std::int32_t aNew) { aItem.IntValue = aNew; });
}

// The descending test is true for equal keys, which std::sort does not permit in a comparator, so
// SortBy cannot simply be exchanged for it.
void TIntegerDoubleList::SortByIntegerValues(bool aSortDirection_Forward) {
  // Descending exchanges equal keys too: the order of equal pairs is part of the contract.
  if (aSortDirection_Forward)
    SortBy([](const TIntDbl& a, const TIntDbl& b) { return a.IntValue > b.IntValue; });
  else
    SortBy([](const TIntDbl& a, const TIntDbl& b) { return a.IntValue <= b.IntValue; });
}

// FSorted is left alone: the sorted mode itself goes through SortAllItems, which orders by
// ascending integers.
void TIntegerDoubleList::SortByDoubleValues(bool aSortDirection_Forward) {
  if (aSortDirection_Forward)
    SortBy([](const TIntDbl& a, const TIntDbl& b) { return a.DblValue > b.DblValue; });
  else
    SortBy([](const TIntDbl& a, const TIntDbl& b) { return a.DblValue <= b.DblValue; });
}

}  // namespace korvant
