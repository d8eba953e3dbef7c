/*
 * Implements a table property in two halves: a definition holding the columns, and content holding
 * rows of cells. The definition keeps the header list and two parallel number lists, widths and
 * sort indexes, which may lag behind the header and are filled up before a column moves or a value
 * is set past their end. The content owns its rows and finds the definition through its source
 * property, which it needs for default cells and for the multi-column sort. That sort ranks the
 * columns by their sort index, orders all rows by the first and then refines each run of equal
 * values by the next. Both halves load by reading their fields in exactly the order they were
 * saved, with later fields tied to the record version.
 */
#include "uniobject/PropertyTableKinds.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "uniobject/PropertyDateKinds.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/ShellSort.h"
#include "uniobject/UniListServices.h"
#include "uniobject/UniStreamRecords.h"

namespace korvant {

namespace {

// The int-list image inside a record: its tag byte is read and not checked.
void LoadIntListImage(TUniMemoryStream& aStream, TIntegerList& aList) {
  aList.Clear();
  aStream.ReadByte();
  aList.LoadBodyFrom_MemoryStream(aStream);
}

// The smallest row record: the cells' tag, count and end tag.
constexpr std::size_t cMinRowRecordSize = 6;

// ----- Row comparisons by cell class ------------------------------------------------------------

// A number, date or time cell as a double; false for other values.
bool NumericValue(const TPropertyObject_Short& aCell, double& aValue) {
  // Tested first, so a cell that offers a point in time is compared by it and not by its general
  // double conversion.
  if (const auto* pointInTime = dynamic_cast<const TPointInTimeSource*>(&aCell)) {
    aValue = pointInTime->PointInTime();
    return true;
  }
  bool success = false;
  aValue = aCell.GetValueAsDouble(success);
  return success;
}

// The sign of the two cells' order for one comparison: >0 when the first row must go behind the
// second ascending; nullopt when a cell is missing or unsuitable.
using TCellOrder = std::optional<int> (*)(const TPropertyObject_Short&, const TPropertyObject_Short&,
                                          const TChooseCompareProc&);

// The unused third parameter keeps the signature equal to TCellOrder, so that CellOrderOf can
// return any of these functions.
std::optional<int> TextOrder(const TPropertyObject_Short& a, const TPropertyObject_Short& b,
                             const TChooseCompareProc&) {
  const auto* ta = dynamic_cast<const TTextValueSource*>(&a);
  const auto* tb = dynamic_cast<const TTextValueSource*>(&b);
  if (!ta || !tb) return std::nullopt;
  return CompareTextValues(ta->TextValue(), tb->TextValue());
}

std::optional<int> NumberOrder(const TPropertyObject_Short& a, const TPropertyObject_Short& b,
                               const TChooseCompareProc&) {
  const auto* na = dynamic_cast<const TPr_CustomNum_Short*>(&a);
  const auto* nb = dynamic_cast<const TPr_CustomNum_Short*>(&b);
  if (!na || !nb) return std::nullopt;
  double va = 0.0, vb = 0.0;
  if (!NumericValue(*na, va) || !NumericValue(*nb, vb)) return std::nullopt;
  // Compared rather than subtracted, so a difference of 0.25 still gives 1 and is not cut to 0.
  return va > vb ? 1 : (va < vb ? -1 : 0);
}

std::optional<int> BooleanOrder(const TPropertyObject_Short& a, const TPropertyObject_Short& b,
                                const TChooseCompareProc&) {
  const auto* ba = dynamic_cast<const TPr_Boolean_Short*>(&a);
  const auto* bb = dynamic_cast<const TPr_Boolean_Short*>(&b);
  if (!ba || !bb) return std::nullopt;
  // False counts 0 and true 1: true against false gives 1, so ascending puts the false rows in
  // front.
  return static_cast<int>(ba->Value_Boolean()) - static_cast<int>(bb->Value_Boolean());
}

std::optional<int> ChoiceOrder(const TPropertyObject_Short& a, const TPropertyObject_Short& b,
                               const TChooseCompareProc& aChooseCompareProc) {
  const auto* ca = dynamic_cast<const TPr_Choose_Short*>(&a);
  const auto* cb = dynamic_cast<const TPr_Choose_Short*>(&b);
  if (!ca || !cb) return std::nullopt;
  // Without a callback all choice cells tie, whatever their value IDs are.
  if (!aChooseCompareProc) return 0;
  const auto* source = dynamic_cast<const TPr_Choose*>(ca->SourceProperty());
  // The definition is taken from the first cell alone; its ID is passed as 0 when the source
  // property is no TPr_Choose. The last argument stays true for both directions, because the
  // calling sort turns the sign itself when descending.
  return aChooseCompareProc(source ? source->ChooseObjectID() : 0, ca->ValueID(), cb->ValueID(), true);
}

// The comparison a cell's class selects; nullptr for classes that do not sort.
TCellOrder CellOrderOf(const TPropertyObject_Short* aCell) {
  // The order of the tests decides for a class that fits more than one of them. A null cell fails
  // every cast and ends at nullptr, so callers may pass the result of a failed search directly.
  if (dynamic_cast<const TTextValueSource*>(aCell)) return TextOrder;
  if (dynamic_cast<const TPr_Boolean_Short*>(aCell)) return BooleanOrder;
  if (dynamic_cast<const TPr_CustomNum_Short*>(aCell)) return NumberOrder;
  if (dynamic_cast<const TPr_Choose_Short*>(aCell)) return ChoiceOrder;
  return nullptr;
}

// The family a cell counts in for CountOfExistingValues; 0 for values that are never counted.
int CountFamily(TPropertyKind aKind) {
  using enum TPropertyKind;
  // Values are compared only inside one family: a pkByte 5 can equal a pkLongInt 5, but not a
  // pkDouble 5.0, which is in family 3.
  switch (aKind) {
    case pkText: case pkChar5: case pkChar10: case pkChar20: case pkChar35: case pkChar50: case pkChar75:
    case pkChar100: case pkLink:
      return 1;
    case pkByte: case pkSmallInt: case pkLongInt:
      return 2;
    case pkSingle: case pkDouble: case pkMoney:
      return 3;
    case pkDate:
      return 4;
    case pkTime:
      return 5;
    case pkBoolean:
      return 6;
    default:
      return 0;
  }
}

// True when both values are of the same counted family and equal. Text is compared exactly with
// ==, not with CompareTextValues as in sorting, so the two notions of equality need not agree.
// Families 2 to 5 are compared as doubles without a tolerance.
bool CountEqual(const TPropertyObject_Short& aCell, const TPropertyObject_Short& aValue) {
  const int family = CountFamily(aCell.PropertyKind());
  if (family == 0 || family != CountFamily(aValue.PropertyKind())) return false;
  if (family == 1) {
    const auto* a = dynamic_cast<const TTextValueSource*>(&aCell);
    const auto* b = dynamic_cast<const TTextValueSource*>(&aValue);
    return a && b && a->TextValue() == b->TextValue();
  }
  if (family == 6) {
    const auto* a = dynamic_cast<const TPr_Boolean_Short*>(&aCell);
    const auto* b = dynamic_cast<const TPr_Boolean_Short*>(&aValue);
    return a && b && a->Value_Boolean() == b->Value_Boolean();
  }
  double a = 0.0, b = 0.0;
  return NumericValue(aCell, a) && NumericValue(aValue, b) && a == b;
}

}  // namespace

// ----- Table definition ---------------------------------------------------------------------------

TPr_Table::TPr_Table(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPropertyObject(aID, aName, aParent, TPropertyKind::pkTable), FColValue(std::make_unique<TPropertyList>(aParent)) {}

// For an empty header the upper bound passed to the check is -1, so no index is accepted and the
// result is nullptr.
TPropertyObject* TPr_Table::GetCol(int aColIndex) const {
  if (!CheckListIndex(aColIndex, ColCount() - 1)) return nullptr;
  return FColValue->Get(aColIndex);
}

// The width list can be shorter than the header, so a column without an entry reports the default
// width. A wrong index gets the default as well and raises no error.
std::int32_t TPr_Table::GetColWidth(int aColIndex) const {
  return aColIndex >= 0 && aColIndex < FColWidths.Count() ? FColWidths.At(aColIndex) : FDefaultColWidth;
}

// 0 stands for a column that takes no part in sorting, and is also the answer for an index without
// an entry.
std::int32_t TPr_Table::GetColSortIndex(int aColIndex) const {
  return aColIndex >= 0 && aColIndex < FColSortIndexes.Count() ? FColSortIndexes.At(aColIndex) : 0;
}

void TPr_Table::SetColWidth(int aColIndex, std::int32_t aColWidth) {
  if (aColIndex < 0 || aColIndex >= ColCount()) return;
  // The list must reach the index before Put. With 5 columns and 3 stored widths, setting column 4
  // first appends two default widths and then overwrites the second.
  if (aColIndex >= FColWidths.Count()) UpdateColWidthMemory();
  FColWidths.Put(aColIndex, aColWidth);
  SetStatus_Changed(true);
}

void TPr_Table::SetColSortIndex(int aColIndex, std::int32_t aNewValue) {
  if (aColIndex < 0 || aColIndex >= ColCount()) return;
  if (aColIndex >= FColSortIndexes.Count()) UpdateColWidthMemory();
  FColSortIndexes.Put(aColIndex, aNewValue);
  SetStatus_Changed(true);
}

// Only lengthens the lists, never shortens them: afterwards each has at least one entry per
// column. New entries take the default width valid at this moment, so a later change of the
// default does not reach them.
void TPr_Table::UpdateColWidthMemory() {
  while (FColWidths.Count() < ColCount()) FColWidths.NewItem(FDefaultColWidth);
  while (FColSortIndexes.Count() < ColCount()) FColSortIndexes.NewItem(0);
}

// The header and both number lists make the same move, which keeps entry i of each list belonging
// to column i. The lists are filled up first so that both indexes exist in them. The indexes are
// not checked here.
void TPr_Table::MoveCol(int aFromIndex, int aNewIndex) {
  FColValue->Move(aFromIndex, aNewIndex);
  UpdateColWidthMemory();
  FColWidths.Move(aFromIndex, aNewIndex);
  FColSortIndexes.Move(aFromIndex, aNewIndex);
}

void TPr_Table::SwapCols(int aIndex1, int aIndex2) {
  // aIndex1 < aIndex2: the second moves in front of the first, which then moves to its place.
  FColValue->Move(aIndex2, aIndex1);
  // Traced for A B C D with 1 and 3: the first move gives A D B C, where B now stands at 2; moving
  // 2 to 3 gives A D C B. For neighbours this second move has equal indexes.
  FColValue->Move(aIndex1 + 1, aIndex2);
  FColWidths.Exchange(aIndex1, aIndex2);
  FColSortIndexes.Exchange(aIndex1, aIndex2);
}

// Orders the columns by ascending PropSortOrder. The exchange goes through SwapCols and not
// through the header list alone, so each width and sort index travels with its column.
void TPr_Table::SortHeader() {
  ShellSort(
      ColCount(),
      [this](int a, int b) { return FColValue->Get(a)->PropSortOrder() > FColValue->Get(b)->PropSortOrder(); },
      [this](int a, int b) { SwapCols(a, b); });
}

// An unknown ID changes nothing. The index is looked up before the header entry goes, and each
// number list is checked on its own because either may be too short to have an entry for the
// column.
void TPr_Table::DeleteColByID(std::int32_t aColIDToDelete) {
  const int index = FColValue->IndexOfID(aColIDToDelete);
  if (index < 0) return;
  FColValue->Delete(index);
  if (index < FColWidths.Count()) FColWidths.Delete(index);
  if (index < FColSortIndexes.Count()) FColSortIndexes.Delete(index);
}

// True when some column has rank 1, in either direction. Sort indexes 0, 2, -3 give false although
// two columns would sort; 2, -1 gives true.
bool TPr_Table::ExistsStaticSortOrder() const {
  for (int i = 0; i < FColSortIndexes.Count(); ++i)
    if (FColSortIndexes.At(i) == 1 || FColSortIndexes.At(i) == -1) return true;
  return false;
}

void TPr_Table::ResetStatusTableValues() {
  for (int i = 0; i < ColCount(); ++i) FColValue->Get(i)->ResetStatus(false, false);
}

void TPr_Table::SetHeaderRowHeight(std::int32_t aValue) {
  FHeaderRowHeight = aValue;
  SetStatus_Changed(true);
}

void TPr_Table::SetDefaultColWidth(std::int32_t aValue) {
  FDefaultColWidth = aValue;
  SetStatus_Changed(true);
}

void TPr_Table::SetDefaultRowHeight(std::int32_t aValue) {
  FDefaultRowHeight = aValue;
  SetStatus_Changed(true);
}

void TPr_Table::SetViewHeight(std::int16_t aValue) {
  FViewHeight = aValue;
  SetStatus_Changed(true);
}

// Sets or clears one bit and leaves the others: from 5, setting bit 1 gives 7 and clearing bit 2
// gives 1. Unlike the setters above, it does not mark the property as changed.
void TPr_Table::PutFormatBit(int aBit, bool aValue) {
  FFormatDef = aValue ? (FFormatDef | (1 << aBit)) : (FFormatDef & ~(1 << aBit));
}

// The flag works in the negative: the columns are reset only when aReset_Without_TableValues is
// false.
void TPr_Table::ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) {
  TPropertyObject::ResetStatus(aReset_Without_TableValues, aResetMultiListPropValues);
  if (!aReset_Without_TableValues) ResetStatusTableValues();
}

std::u16string TPr_Table::GetValueAsString() const { return ReportValueText(u"Tabelle"); }

void TPr_Table::Assign(const TPropertyObject& aSource) {
  // A source of another class throws std::bad_cast here, before any member has been changed.
  const auto& source = dynamic_cast<const TPr_Table&>(aSource);
  FColValue->Assign(*source.FColValue);
  FColWidths.Assign(&source.FColWidths);
  FColSortIndexes.Assign(&source.FColSortIndexes);
  FFormatDef = source.FFormatDef;
  FHeaderRowHeight = source.FHeaderRowHeight;
  FDefaultColWidth = source.FDefaultColWidth;
  FDefaultRowHeight = source.FDefaultRowHeight;
  FViewHeight = source.FViewHeight;
  TPropertyObject::Assign(source);
}

// The 18 bytes are the four 32-bit fields and the 16-bit view height: 4 * 4 + 2. The size takes no
// version, so sort indexes and view height are counted even when an older version is written
// without them.
int TPr_Table::GetSaveSize() const {
  return TPropertyObject::GetSaveSize() + FColValue->GetSaveSize() + FColWidths.GetSaveSize() +
         FColSortIndexes.GetSaveSize() + 18;
}

// The order of these writes is the record format. A field added, moved or made dependent on a
// version here needs the same change in LoadFrom_Stream, or all later fields are read from the
// wrong place.
void TPr_Table::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  aStream.WriteInt32(FFormatDef);
  FColValue->SaveTo_Stream(aStream, aVersion);
  FColWidths.SaveTo_MemoryStream(aStream, false);
  if (aVersion >= 13) FColSortIndexes.SaveTo_MemoryStream(aStream, false);
  aStream.WriteInt32(FHeaderRowHeight);
  aStream.WriteInt32(FDefaultColWidth);
  aStream.WriteInt32(FDefaultRowHeight);
  if (aVersion >= 11) WriteSmallInt(aStream, FViewHeight);
}

void TPr_Table::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  FFormatDef = aStream.ReadInt32();
  // Takes the tag byte in front of the column section; the list's own load starts behind it.
  aStream.ReadByte();
  {
    // Columns may be tables or multi-lists again: the section counts towards the stream's one
    // nesting cap, shared with child lists and multi-lists.
    TUniNestingGuard nested(aStream);
    // A damaged column section would leave the rest of the record out of step.
    if (!FColValue->LoadFrom_Stream(aStream, aVersion)) throw EStreamReadError("table columns damaged");
  }
  LoadIntListImage(aStream, FColWidths);
  // Versions below 13 carry no sort indexes, so each column gets 0, meaning unsorted. This must
  // come after the columns are loaded, since ColCount sets the number of entries.
  FColSortIndexes.Clear();
  if (aVersion >= 13)
    LoadIntListImage(aStream, FColSortIndexes);
  else
    while (FColSortIndexes.Count() < ColCount()) FColSortIndexes.NewItem(0);
  FHeaderRowHeight = aStream.ReadInt32();
  FDefaultColWidth = aStream.ReadInt32();
  FDefaultRowHeight = aStream.ReadInt32();
  // Versions below 11 have no view height in the record; -1 marks it as not stored.
  FViewHeight = aVersion >= 11 ? ReadSmallInt(aStream) : std::int16_t{-1};
}

// ----- Table content --------------------------------------------------------------------------------

TPr_Table_Short::TPr_Table_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent)
    : TPropertyObject_Short(aSourceProperty, aParent, TPropertyKind::pkTable) {}

TPr_Table_Short::~TPr_Table_Short() { Clear(); }

TRowPropertyList_Short* TPr_Table_Short::GetRow(int aRowIndex) const {
  if (!CheckListIndex(aRowIndex, RowCount() - 1)) return nullptr;
  return FItems[static_cast<std::size_t>(aRowIndex)].get();
}

// aColIndex is the cell's position in the row, not a column ID. A wrong row index gives nullptr
// without asking for the cell.
TPropertyObject_Short* TPr_Table_Short::GetCell(int aRowIndex, int aColIndex) const {
  TRowPropertyList_Short* row = GetRow(aRowIndex);
  return row ? row->Get(aColIndex) : nullptr;
}

std::int32_t TPr_Table_Short::GetRowHeight(int aRowIndex) const {
  TRowPropertyList_Short* row = GetRow(aRowIndex);
  return row ? row->RowHeight() : -1;
}

void TPr_Table_Short::SetRowHeight(int aRowIndex, std::int32_t aNewValue) {
  TRowPropertyList_Short* row = GetRow(aRowIndex);
  if (!row) return;
  row->SetRowHeight(aNewValue);
  SetStatus_Changed(true);
}

// Called before a row is added, so the vector grows by the same steps as the property slots and
// not by its own rule: 12 full rows lead to room for 16, 16 full rows to room for 24.
void TPr_Table_Short::MakeRoom() {
  if (FItems.capacity() > FItems.size()) return;
  FItems.reserve(static_cast<std::size_t>(GrownCapacity(RowCount())));
}

std::unique_ptr<TRowPropertyList_Short> TPr_Table_Short::CreateRow() {
  return std::make_unique<TRowPropertyList_Short>(ParentObject(), this);
}

// The row joins FItems before its ID and order are chosen, so its own initial values take part in
// both searches. The order becomes the highest one plus 1: with 1, 2 and 5 present, the new row
// gets 6, provided it did not start higher itself.
TRowPropertyList_Short* TPr_Table_Short::NewRow(bool aWithNextFreeRowID, std::int32_t aStartIDSearch) {
  MakeRoom();
  FItems.push_back(CreateRow());
  TRowPropertyList_Short* row = FItems.back().get();
  if (aWithNextFreeRowID) row->SetRowID(FindNextFreeRowID(aStartIDSearch));
  row->SetPropSortOrder(static_cast<std::int16_t>(MaxPropSortOrder() + 1));
  return row;
}

// Returns nullptr, with no row added, when the source property is no table definition. Cells are
// created in header order, which lets position c in the row stand for column c; the refining sort
// and CountOfExistingValues address cells that way.
TRowPropertyList_Short* TPr_Table_Short::NewRow_WithDefaultValues(std::int32_t aStartIDSearch) {
  const auto* table = dynamic_cast<const TPr_Table*>(SourceProperty());
  if (!table) return nullptr;
  TRowPropertyList_Short* row = NewRow(true, aStartIDSearch);
  for (int c = 0; c < table->ColCount(); ++c) {
    TPropertyObject* col = table->HeaderRow().Get(c);
    if (TPropertyObject_Short* cell = row->NewItem(col, col->PropertyKind())) cell->SetStandardValue();
  }
  return row;
}

// Takes ownership of the row and appends it with the ID and sort order it brings; neither is
// checked against the rows present. Null is ignored.
TRowPropertyList_Short* TPr_Table_Short::AddRow(std::unique_ptr<TRowPropertyList_Short> aRow) {
  if (!aRow) return nullptr;
  MakeRoom();
  FItems.push_back(std::move(aRow));
  return FItems.back().get();
}

// aIndex may equal RowCount, which appends. Unlike NewRow, this sets neither row ID nor sort
// order; UpdateRowSortOrder can number the rows by position afterwards.
TRowPropertyList_Short* TPr_Table_Short::InsertRow(int aIndex) {
  if (!CheckListIndex(aIndex, RowCount())) return nullptr;
  MakeRoom();
  auto row = CreateRow();
  TRowPropertyList_Short* result = row.get();
  FItems.insert(FItems.begin() + aIndex, std::move(row));
  return result;
}

// The row is moved out before its slot is erased, so it outlives the erase and can be handed over.
// It goes to the caller only when aDoFree is false and aTaken is given; otherwise it is destroyed
// on return.
bool TPr_Table_Short::DeleteRow(int aIndex, bool aDoFree, std::unique_ptr<TRowPropertyList_Short>* aTaken) {
  if (!CheckListIndex(aIndex, RowCount() - 1)) return false;
  std::unique_ptr<TRowPropertyList_Short> row = std::move(FItems[static_cast<std::size_t>(aIndex)]);
  FItems.erase(FItems.begin() + aIndex);
  if (!aDoFree && aTaken) *aTaken = std::move(row);
  return true;
}

// Returns the index the row had, or -1 when it is not in this table. After a hit the row is
// destroyed and the caller's pointer must not be used again.
int TPr_Table_Short::RemoveRow(const TRowPropertyList_Short* aRowToRemove) {
  const int index = IndexOfRow(aRowToRemove);
  if (index >= 0) DeleteRow(index, true);
  return index;
}

bool TPr_Table_Short::ReserveRowCapacity(int aNewItemCount_ToReserve) {
  if (aNewItemCount_ToReserve <= 0) return false;
  // The request counts rows beyond those present: with 10 rows and capacity 16, asking for 5 is
  // already met, while asking for 8 reserves 18.
  if (static_cast<int>(FItems.capacity()) - RowCount() >= aNewItemCount_ToReserve) return true;
  try {
    FItems.reserve(static_cast<std::size_t>(RowCount()) + static_cast<std::size_t>(aNewItemCount_ToReserve));
    return true;
  } catch (const std::exception& e) {
    ReportUniListError<EUniListReadError>(e.what());
    return false;
  }
}

// Works from the last row to the first and empties each row before destroying it. The vector's
// storage is then offered back, so refilling the table starts to grow anew.
void TPr_Table_Short::Clear() {
  while (!FItems.empty()) {
    FItems.back()->Clear();
    FItems.pop_back();
  }
  FItems.shrink_to_fit();
}

int TPr_Table_Short::IndexOfRow(const TRowPropertyList_Short* aRow) const {
  for (int i = 0; i < RowCount(); ++i)
    if (FItems[static_cast<std::size_t>(i)].get() == aRow) return i;
  return -1;
}

// Scans from the front, so with duplicate IDs the first row is found.
int TPr_Table_Short::IndexOfRowID(std::int32_t aRowID) const {
  for (int i = 0; i < RowCount(); ++i)
    if (FItems[static_cast<std::size_t>(i)]->RowID() == aRowID) return i;
  return -1;
}

TRowPropertyList_Short* TPr_Table_Short::SearchRowByRowID(std::int32_t aRowID) const {
  const int index = IndexOfRowID(aRowID);
  return index >= 0 ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
}

// Searches downwards from aStartIDSearch, with -1 as the highest candidate, so generated IDs are
// negative. With rows -1, -2 and 5, a start of 10 gives -3 and a start of -10 gives -10. Each
// candidate costs a scan of the rows.
std::int32_t TPr_Table_Short::FindNextFreeRowID(std::int32_t aStartIDSearch) const {
  std::int32_t id = aStartIDSearch < -1 ? aStartIDSearch : -1;
  while (IndexOfRowID(id) >= 0) --id;
  return id;
}

// A table without rows returns the start value -2147483647, so callers must not take the result as
// proof that a row exists.
std::int32_t TPr_Table_Short::CalcMaxRowID() const {
  std::int32_t result = -2147483647;
  for (const auto& row : FItems) result = std::max(result, row->RowID());
  return result;
}

// Never below 0, so numbering in an empty table begins from there.
std::int16_t TPr_Table_Short::MaxPropSortOrder() const {
  std::int16_t result = 0;
  for (const auto& row : FItems) result = std::max(result, row->PropSortOrder());
  return result;
}

// Numbers the rows 1, 2, 3 and so on by position. Only differing values are written, which leaves
// rows already in place untouched. A single row keeps whatever order it has.
void TPr_Table_Short::UpdateRowSortOrder() {
  if (RowCount() < 2) return;
  for (int i = 0; i < RowCount(); ++i) {
    const auto order = static_cast<std::int16_t>(i + 1);
    if (FItems[static_cast<std::size_t>(i)]->PropSortOrder() != order)
      FItems[static_cast<std::size_t>(i)]->SetPropSortOrder(order);
  }
}

// aProc answers true when its first row must go behind its second. Only the owning pointers change
// places, so row pointers held elsewhere stay valid.
void TPr_Table_Short::RowCustomSort(TRowCustomSortProc aProc, std::int32_t aColID,
                                    const TChooseCompareProc& aChooseCompareProc) {
  if (!aProc) return;
  ShellSort(
      RowCount(),
      [&](int a, int b) {
        return aProc(FItems[static_cast<std::size_t>(a)].get(), FItems[static_cast<std::size_t>(b)].get(), aColID,
                     aChooseCompareProc);
      },
      [this](int a, int b) { std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]); });
}

// The counterpart of UpdateRowSortOrder: it brings the rows into the order their numbers state.
// The comparison ignores column ID and callback, so 0 and nullptr are just fillers.
void TPr_Table_Short::RowSortOrderSort() {
  RowCustomSort(
      [](const TRowPropertyList_Short* a, const TRowPropertyList_Short* b, std::int32_t, const TChooseCompareProc&) {
        return a->PropSortOrder() > b->PropSortOrder();
      },
      0, nullptr);
}

void TPr_Table_Short::RowSortByCol(std::int32_t aColID, bool aAufsteigend,
                                   const TChooseCompareProc& aChooseCompareProc) {
  if (RowCount() < 2) return;
  // The first row alone selects the comparison for the whole column. If it lacks the cell, or the
  // cell's class does not sort, the rows stay as they are.
  const TCellOrder order = CellOrderOf(FItems[0]->SearchProperty(aColID));
  if (!order) return;
  ShellSort(
      RowCount(),
      [&](int a, int b) {
        const TPropertyObject_Short* ca = FItems[static_cast<std::size_t>(a)]->SearchProperty(aColID);
        const TPropertyObject_Short* cb = FItems[static_cast<std::size_t>(b)]->SearchProperty(aColID);
        const std::optional<int> sign = ca && cb ? order(*ca, *cb, aChooseCompareProc) : std::nullopt;
        // A missing or unsuitable cell answers false ascending and true descending.
        if (!sign) return !aAufsteigend;
        // The answer means "a goes behind b". For numbers 7 and 3 the sign is 1: ascending answers
        // true, descending false.
        return aAufsteigend ? *sign > 0 : !(*sign > 0);
      },
      [this](int a, int b) { std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]); });
}

// Sorts only the rows from aBegin up to, but not including, aEnd. The sort counts from 0, so each
// index is shifted by aBegin: for range 3 to 6, its index 2 is row 5. Rows outside the range are
// not moved.
void TPr_Table_Short::SortRange(int aBegin, int aEnd, const TSortColumn& aColumn,
                                const TChooseCompareProc& aChooseCompareProc) {
  if (aEnd - aBegin < 2) return;
  // The comparison is chosen by the cell's position in the range's first row, while the cells
  // compared below are searched by column ID.
  const TPropertyObject_Short* selector = FItems[static_cast<std::size_t>(aBegin)]->Get(aColumn.Index);
  const TCellOrder order = CellOrderOf(selector);
  if (!order) return;
  const auto row = [&](int i) { return FItems[static_cast<std::size_t>(aBegin + i)].get(); };
  ShellSort(
      aEnd - aBegin,
      [&](int a, int b) {
        const TPropertyObject_Short* ca = row(a)->SearchProperty(aColumn.ID);
        const TPropertyObject_Short* cb = row(b)->SearchProperty(aColumn.ID);
        const std::optional<int> sign = ca && cb ? order(*ca, *cb, aChooseCompareProc) : std::nullopt;
        if (!sign) return !aColumn.Ascending;
        return aColumn.Ascending ? *sign > 0 : !(*sign > 0);
      },
      [&](int a, int b) {
        std::swap(FItems[static_cast<std::size_t>(aBegin + a)], FItems[static_cast<std::size_t>(aBegin + b)]);
      });
}

// Expects aLevel of at least 1 and rows already sorted by the column one level up, so that equal
// values lie together. If that column reads x x y z z, the runs are rows 0-1, 2 and 3-4; the first
// and last are sorted by the current column, and the single row is skipped.
void TPr_Table_Short::RefineRuns(const std::vector<TSortColumn>& aColumns, std::size_t aLevel, int aBegin, int aEnd,
                                 const TChooseCompareProc& aChooseCompareProc) {
  if (aLevel >= aColumns.size()) return;
  const int previous = aColumns[aLevel - 1].Index;
  int runBegin = aBegin;
  while (runBegin < aEnd) {
    const TPropertyObject_Short* first = FItems[static_cast<std::size_t>(runBegin)]->Get(previous);
    int runEnd = runBegin + 1;
    // A row without a cell in the previous column forms a run of its own and is not refined.
    while (runEnd < aEnd && first) {
      const TPropertyObject_Short* cell = FItems[static_cast<std::size_t>(runEnd)]->Get(previous);
      if (!cell || cell->CompareValue(first) != 0) break;
      ++runEnd;
    }
    if (runEnd - runBegin >= 2) {
      SortRange(runBegin, runEnd, aColumns[aLevel], aChooseCompareProc);
      // Must follow the sort of this run, because the next level finds its runs from equal
      // neighbours in this column. The recursion ends when no columns are left.
      RefineRuns(aColumns, aLevel + 1, runBegin, runEnd, aChooseCompareProc);
    }
    runBegin = runEnd;
  }
}

// The amount of a sort index is the column's rank and its sign the direction. Indexes 0, -2, 1
// sort by column 2 ascending first, then by column 1 descending within equal values; column 0 is
// left out.
void TPr_Table_Short::RowSortByTypDefinition(const TChooseCompareProc& aChooseCompareProc) {
  const auto* table = dynamic_cast<const TPr_Table*>(SourceProperty());
  if (RowCount() < 2 || !table) return;
  try {
    std::vector<std::pair<int, TSortColumn>> ranked;
    for (int c = 0; c < table->ColCount(); ++c) {
      const std::int32_t sortIndex = table->GetColSortIndex(c);
      if (sortIndex != 0)
        ranked.push_back({std::abs(sortIndex), TSortColumn{table->HeaderRow().Get(c)->ID(), c, sortIndex > 0}});
    }
    if (ranked.empty()) return;
    // Stable, so columns sharing a rank, such as 1 and -1, are applied in header order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TSortColumn> columns;
    for (const auto& entry : ranked) columns.push_back(entry.second);
    RowSortByCol(columns[0].ID, columns[0].Ascending, aChooseCompareProc);
    RefineRuns(columns, 1, 0, RowCount(), aChooseCompareProc);
  } catch (...) {
    // The sort is a display aid: the rows keep the order reached.
  }
}

// Rows too short to have a cell at aColIndex are passed over, and so is a negative index. A null
// searched value gives 0.
int TPr_Table_Short::CountOfExistingValues(int aColIndex, const TPropertyObject_Short* aSearchedValue) const {
  if (!aSearchedValue) return 0;
  int count = 0;
  for (const auto& row : FItems) {
    const TPropertyObject_Short* cell = aColIndex >= 0 && aColIndex < row->Count() ? row->Get(aColIndex) : nullptr;
    if (cell && CountEqual(*cell, *aSearchedValue)) ++count;
  }
  return count;
}

// Appends one entry per row and keeps what the list already holds, so the result is an index into
// the whole list: with 2 earlier entries, a match in the third row gives 4. With duplicate row IDs
// the last match counts; without a match it is -1. The entries point to the rows and are usable
// only while those live.
int TPr_Table_Short::UpdateColComboItems(TComboItems& aCbxItems, std::int32_t aChoosedID,
                                         const TShortPropertyValue_To_FormatedStringProc& aShortPropValueToString) const {
  int found = -1;
  for (const auto& row : FItems) {
    const TPropertyObject_Short* first = row->Count() > 0 ? row->Get(0) : nullptr;
    // A missing formatter or a row without cells still yields an entry, with empty text, so
    // entries and rows stay in step.
    std::u16string text = aShortPropValueToString && first ? aShortPropValueToString(first) : std::u16string();
    aCbxItems.emplace_back(std::move(text), row.get());
    if (row->RowID() == aChoosedID) found = static_cast<int>(aCbxItems.size()) - 1;
  }
  return found;
}

void TPr_Table_Short::ResetStatusTableValues() {
  for (const auto& row : FItems) row->ResetStatus();
}

void TPr_Table_Short::ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) {
  TPropertyObject_Short::ResetStatus(aReset_Without_TableValues, aResetMultiListPropValues);
  if (!aReset_Without_TableValues) ResetStatusTableValues();
}

std::u16string TPr_Table_Short::GetValueAsString() const { return ReportValueText(u"Tabelle"); }

// The old rows go before the source is examined, so a source that is no table content leaves this
// table empty and returns false. Rows are copied one by one into new rows owned here.
bool TPr_Table_Short::AssignValue(const TCustomPropertyObject* aSource) {
  Clear();
  const auto* source = dynamic_cast<const TPr_Table_Short*>(aSource);
  if (!source) return false;
  for (const auto& sourceRow : source->FItems) NewRow(false, -1)->Assign(*sourceRow, false);
  FViewHeight = source->FViewHeight;
  return true;
}

void TPr_Table_Short::Assign(const TPropertyObject_Short& aSource) {
  AssignValue(&aSource);
  TPropertyObject_Short::Assign(aSource);
}

// The 6 bytes are the 32-bit row count and the 16-bit view height. All rows are taken to be as
// large as the first, so the result is an estimate when their sizes differ.
int TPr_Table_Short::GetSaveSize() const {
  return TPropertyObject_Short::GetSaveSize() + 6 + (FItems.empty() ? 0 : RowCount() * FItems[0]->GetSaveSize());
}

// The count goes in front of the rows because loading checks it and reserves room before it reads
// the first row.
void TPr_Table_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  aStream.WriteInt32(RowCount());
  for (const auto& row : FItems) row->SaveTo_Stream(aStream, aVersion);
  if (aVersion >= 11) WriteSmallInt(aStream, FViewHeight);
}

void TPr_Table_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  Clear();
  // Each row takes at least 6 bytes, so a stored count of 100 needs 600 bytes still to come.
  const std::int32_t count = aStream.ReadInt32();
  // The stored count must fit the bytes present before any room is reserved.
  aStream.RequireItems(count, cMinRowRecordSize);
  // The result may be ignored: this only saves repeated growth, and NewRow makes its own room. For
  // a count of 0 it returns false and the loop does not run.
  ReserveRowCapacity(count);
  // Cells may be tables or multi-lists again (see the definition's record).
  TUniNestingGuard nested(aStream);
  for (std::int32_t i = 0; i < count; ++i) {
    // The row's tag byte is taken here, since the row's own load starts behind it.
    aStream.ReadByte();
    // A damaged row would leave the rest of the record out of step.
    if (!NewRow(false, -1)->LoadFrom_Stream(aStream, aVersion)) throw EStreamReadError("table row damaged");
  }
  FViewHeight = aVersion >= 11 ? ReadSmallInt(aStream) : std::int16_t{-1};
}

}  // namespace korvant
