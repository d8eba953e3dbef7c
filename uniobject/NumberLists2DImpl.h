/*
 * Implements tables of owned row objects: adding, moving, sorting, searching and storing them. An
 * added row passes CheckRow and the duplicate search, then AddRowSlot builds a row behind the last
 * one, the caller raises FRowCount, and Move brings it to its place. FItems may be longer than
 * FRowCount; slots from FRowCount on are spare and must not be read as rows. Since only pointers
 * move, a Row* stays valid through growth, moves and sorts until its row is removed or replaced.
 */
#pragma once
// Member templates of the number tables (included by NumberLists2D.h).

#include <new>
#include <utility>

#include <fmt/format.h>

#include "uniobject/ShellSort.h"

namespace korvant {

template <class Row>
bool TNumberList2D<Row>::CheckRow(const Row* aItem) const {
  if (aItem != nullptr && aItem->Count() == FColCount) return true;
  if (UniListSettings().UniListAskQuestions)
    ShowUniListError(fmt::format(
        "Das gegebene Listenelement hat nicht die richtige Länge! ( {} Spalten sind erforderlich)", FColCount));
  return false;
}

template <class Row>
bool TNumberList2D<Row>::AddRowSlot() {
  try {
    // Growth happens only when no spare slot is left. The row is finished before it is stored and
    // FRowCount is left to the caller, so a failed allocation leaves the rows in use as they were.
    if (RowCapacity() <= FRowCount) FItems.resize(static_cast<std::size_t>(GrownCapacity(FRowCount)));
    auto row = std::make_unique<Row>();
    row->ReserveCapacity(FColCount);
    for (int c = 0; c < FColCount; ++c) row->NewItem(Cell{});
    FItems[static_cast<std::size_t>(FRowCount)] = std::move(row);
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return false;
  }
  return true;
}

// Finds the first row whose column 0 is greater than the key, not equal to it; -1 means the new
// row may stay last. With keys 1, 3, 3, 5 and a new 3 at index 4 the result is 3, and Move(4, 3)
// gives 1, 3, 3, 3, 5.
template <class Row>
int TNumberList2D<Row>::SortKeyPosition(Cell aKey) const {
  for (int r = 0; r < FRowCount; ++r)
    if (CellOf(r, 0) > aKey) return r;
  return -1;
}

template <class Row>
Row* TNumberList2D<Row>::NewItem(const Row* aItem) {
  if (!CheckRow(aItem)) return nullptr;
  if (!FDuplicates && IndexOf_AllColValuesInOneRow(aItem) >= 0) return nullptr;
  if (!AddRowSlot()) return nullptr;
  // The pointer is taken before Move shifts the slots, so the result is the new row wherever it
  // ends up.
  Row* row = FItems[static_cast<std::size_t>(FRowCount)].get();
  ++FRowCount;
  row->Assign(aItem);
  // A table without columns has no cell 0 to sort by, hence the test of FColCount.
  if (FSorted && FRowCount >= 2 && FColCount > 0) {
    // Equal keys keep their order of arrival.
    const int target = SortKeyPosition(row->At(0));
    if (target >= 0) Move(FRowCount - 1, target);
  }
  return row;
}

template <class Row>
Row* TNumberList2D<Row>::NewItem() {
  if (!AddRowSlot()) return nullptr;
  return FItems[static_cast<std::size_t>(FRowCount++)].get();
}

template <class Row>
Row* TNumberList2D<Row>::Insert(int aIndex, const Row* aItem) {
  if (!CheckRow(aItem)) return nullptr;
  // In a sorted table aIndex is not even checked; the key alone decides the place.
  if (FSorted) return NewItem(aItem);
  // FRowCount itself is allowed and means appending; Move then returns at once because both
  // indexes are equal.
  if (!CheckListIndex(aIndex, FRowCount)) return nullptr;
  if (!FDuplicates && IndexOf_AllColValuesInOneRow(aItem) >= 0) return nullptr;
  if (!AddRowSlot()) return nullptr;
  FItems[static_cast<std::size_t>(FRowCount)]->Assign(aItem);
  ++FRowCount;
  Move(FRowCount - 1, aIndex);
  return FItems[static_cast<std::size_t>(aIndex)].get();
}

template <class Row>
Row* TNumberList2D<Row>::Insert(int aIndex) {
  if (!CheckListIndex(aIndex, FRowCount)) return nullptr;
  if (!AddRowSlot()) return nullptr;
  ++FRowCount;
  Move(FRowCount - 1, aIndex);
  return FItems[static_cast<std::size_t>(aIndex)].get();
}

// The pointers behind the row close the gap one by one, which leaves the old last slot empty as a
// spare. With three rows, taking index 0 moves row 1 to 0 and row 2 to 1, and the count falls to
// 2. A bad index gives nullptr and changes nothing.
template <class Row>
std::unique_ptr<Row> TNumberList2D<Row>::TakeRow(int aIndex) {
  if (!CheckListIndex(aIndex, FRowCount - 1)) return nullptr;
  std::unique_ptr<Row> row = std::move(FItems[static_cast<std::size_t>(aIndex)]);
  for (int r = aIndex; r < FRowCount - 1; ++r)
    FItems[static_cast<std::size_t>(r)] = std::move(FItems[static_cast<std::size_t>(r + 1)]);
  --FRowCount;
  return row;
}

template <class Row>
bool TNumberList2D<Row>::Delete(int aIndex) {
  return TakeRow(aIndex) != nullptr;
}

template <class Row>
void TNumberList2D<Row>::Exchange(int aIndex1, int aIndex2) {
  if (!CheckListIndex(aIndex1, FRowCount - 1) || !CheckListIndex(aIndex2, FRowCount - 1)) return;
  std::swap(FItems[static_cast<std::size_t>(aIndex1)], FItems[static_cast<std::size_t>(aIndex2)]);
}

template <class Row>
void TNumberList2D<Row>::Move(int aCurRowIndex, int aNewRowIndex) {
  if (aCurRowIndex == aNewRowIndex) return;
  if (!CheckListIndex(aCurRowIndex, FRowCount - 1) || !CheckListIndex(aNewRowIndex, FRowCount - 1)) return;
  // The row is held aside while its neighbours step over. Each loop starts at the slot just
  // emptied, because assigning to a slot that still owns a row would free that row. From A, B, C,
  // D, Move(0, 2) makes B, C, A, D and Move(3, 1) makes A, D, B, C.
  std::unique_ptr<Row> row = std::move(FItems[static_cast<std::size_t>(aCurRowIndex)]);
  if (aCurRowIndex < aNewRowIndex) {
    for (int r = aCurRowIndex; r < aNewRowIndex; ++r)
      FItems[static_cast<std::size_t>(r)] = std::move(FItems[static_cast<std::size_t>(r + 1)]);
  } else {
    for (int r = aCurRowIndex; r > aNewRowIndex; --r)
      FItems[static_cast<std::size_t>(r)] = std::move(FItems[static_cast<std::size_t>(r - 1)]);
  }
  FItems[static_cast<std::size_t>(aNewRowIndex)] = std::move(row);
}

template <class Row>
bool TNumberList2D<Row>::ReserveCapacity(int aNewItemCount_ToReserve) {
  if (aNewItemCount_ToReserve <= 0) return false;
  // The argument counts rows still to come, not the total: with 6 rows in 8 slots a request for 2
  // needs nothing, while a request for 5 resizes to 11.
  if (RowCapacity() - FRowCount >= aNewItemCount_ToReserve) return true;
  try {
    FItems.resize(static_cast<std::size_t>(FRowCount) + static_cast<std::size_t>(aNewItemCount_ToReserve));
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return false;
  }
  return true;
}

template <class Row>
int TNumberList2D<Row>::IndexOfNumber(std::int32_t aNumber, int aColIndex) const {
  if (aColIndex < 0 || aColIndex >= FColCount) return -1;
  for (int r = 0; r < FRowCount; ++r)
    if (CellOf(r, aColIndex) == static_cast<Cell>(aNumber)) return r;
  return -1;
}

template <class Row>
bool TNumberList2D<Row>::RemoveByNumber(std::int32_t aNumber, int aColIndex) {
  const int index = IndexOfNumber(aNumber, aColIndex);
  return index >= 0 && Delete(index);
}

template <class Row>
int TNumberList2D<Row>::IndexOfRow(const Row* aRowToSearch) const {
  for (int r = 0; r < FRowCount; ++r)
    if (FItems[static_cast<std::size_t>(r)].get() == aRowToSearch) return r;
  return -1;
}

template <class Row>
int TNumberList2D<Row>::IndexOf_AllColValuesInOneRow(const Row* aValues) const {
  if (FRowCount == 0 || !CheckRow(aValues)) return -1;
  for (int r = 0; r < FRowCount; ++r) {
    // Column 0 is compared first as a quick way out, which is why the inner loop starts at 1.
    // Without columns both tests fall away and the first row matches.
    if (FColCount > 0 && CellOf(r, 0) != aValues->At(0)) continue;
    bool all = true;
    for (int c = 1; c < FColCount && all; ++c) all = CellOf(r, c) == aValues->At(c);
    if (all) return r;
  }
  return -1;
}

template <class Row>
bool TNumberList2D<Row>::SearchAndReplace(std::int32_t aNumberToReplace, std::int32_t aNewNumber, int aColIndex) {
  if (aNumberToReplace == aNewNumber) return false;
  bool replaced = false;
  // The search starts again at row 0 after each replacement. It comes to an end because a replaced
  // cell no longer equals the old number, which the test for equal arguments above ensures.
  for (int r = IndexOfNumber(aNumberToReplace, aColIndex); r >= 0; r = IndexOfNumber(aNumberToReplace, aColIndex)) {
    FItems[static_cast<std::size_t>(r)]->Put(aColIndex, static_cast<Cell>(aNewNumber));
    replaced = true;
  }
  return replaced;
}

template <class Row>
void TNumberList2D<Row>::DoSortAllItems(int aColIndex) {
  if (aColIndex < 0 || aColIndex >= FColCount) return;
  ShellSort(
      FRowCount, [&](int j, int k) { return CellOf(j, aColIndex) > CellOf(k, aColIndex); },
      [&](int j, int k) { std::swap(FItems[static_cast<std::size_t>(j)], FItems[static_cast<std::size_t>(k)]); });
}

template <class Row>
void TNumberList2D<Row>::DeleteAllDuplicates() {
  // Walking from the end keeps the first of several equal rows, and Delete does not shift the rows
  // still to be visited. For rows A, B, A, row 2 finds its match at index 0 and is removed.
  for (int r = FRowCount - 1; r >= 0; --r)
    if (IndexOf_AllColValuesInOneRow(FItems[static_cast<std::size_t>(r)].get()) != r) Delete(r);
}

template <class Row>
auto TNumberList2D<Row>::Get(int aRowIndex, int aColIndex) const -> Cell {
  if (!CheckListIndex(aColIndex, FColCount - 1) || !CheckListIndex(aRowIndex, FRowCount - 1)) return Cell{};
  return CellOf(aRowIndex, aColIndex);
}

template <class Row>
void TNumberList2D<Row>::Put(int aRowIndex, int aColIndex, Cell aItem) {
  if (!CheckListIndex(aColIndex, FColCount - 1) || !CheckListIndex(aRowIndex, FRowCount - 1)) return;
  FItems[static_cast<std::size_t>(aRowIndex)]->Put(aColIndex, aItem);
}

template <class Row>
Row* TNumberList2D<Row>::GetRow(int aRowIndex) const {
  if (!CheckListIndex(aRowIndex, FRowCount - 1)) return nullptr;
  return FItems[static_cast<std::size_t>(aRowIndex)].get();
}

template <class Row>
bool TNumberList2D<Row>::PutRow(int aRowIndex, std::unique_ptr<Row> aItem) {
  if (!CheckListIndex(aRowIndex, FRowCount - 1) || !CheckRow(aItem.get())) return false;
  FItems[static_cast<std::size_t>(aRowIndex)] = std::move(aItem);
  return true;
}

template <class Row>
void TNumberList2D<Row>::Assign(const TNumberList2D* aSource) {
  Clear();
  if (aSource == nullptr) return;
  // The column count must be taken over before NewItem runs, because CheckRow compares with it.
  // FSorted and FDuplicates stay those of this table and act on the incoming rows.
  FColCount = aSource->FColCount;
  ReserveCapacity(aSource->FRowCount);
  for (int r = 0; r < aSource->FRowCount; ++r) NewItem(aSource->FItems[static_cast<std::size_t>(r)].get());
}

template <class Row>
void TNumberList2D<Row>::Clear() {
  FItems.clear();
  FItems.shrink_to_fit();
  FRowCount = 0;
}

template <class Row>
void TNumberList2D<Row>::SaveTo_MemoryStream(TUniMemoryStream& aStream, bool aSetStreamSizeBeforeStart) const {
  if (aSetStreamSizeBeforeStart) aStream.SetSize(aStream.Size() + static_cast<std::size_t>(GetSaveSize()));
  aStream.WriteByte(ListTag());
  aStream.WriteInt32(FColCount);
  aStream.WriteByte(FSorted ? 1 : 0);
  aStream.WriteByte(FDuplicates ? 1 : 0);
  aStream.WriteInt32(FRowCount);
  for (int r = 0; r < FRowCount; ++r) FItems[static_cast<std::size_t>(r)]->SaveTo_MemoryStream(aStream, false);
}

// The table's own tag, written first by SaveTo_MemoryStream, is not read here, so the stream must
// already stand behind it.
template <class Row>
void TNumberList2D<Row>::DoLoadFrom_MemoryStream(TUniMemoryStream& aStream) {
  // Read into fresh rows first: a damaged image never leaves a half-read table.
  const std::int32_t colCount = aStream.ReadInt32();
  const bool sorted = aStream.ReadByte() != 0;
  const bool duplicates = aStream.ReadByte() != 0;
  const std::int32_t rowCount = aStream.ReadInt32();
  if (colCount < 0) throw EStreamReadError("negative column count");
  // Each row image is its tag, its count and ColCount cells.
  aStream.RequireItems(rowCount, 5 + static_cast<std::size_t>(colCount) * Row::Traits::ImageSize);
  std::vector<std::unique_ptr<Row>> rows;
  rows.reserve(static_cast<std::size_t>(rowCount));
  for (std::int32_t r = 0; r < rowCount; ++r) {
    aStream.ReadByte();  // the row's tag is not checked
    auto row = std::make_unique<Row>();
    if (!row->LoadFrom_MemoryStream(aStream)) throw EStreamReadError("row image damaged");
    if (row->Count() != colCount) throw EStreamReadError("row of the wrong length");
    rows.push_back(std::move(row));
  }
  Clear();
  FColCount = colCount;
  FSorted = sorted;
  FDuplicates = duplicates;
  FItems = std::move(rows);
  FRowCount = rowCount;
}

}  // namespace korvant
