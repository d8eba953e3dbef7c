#pragma once
// The table kind: the full property is the table's definition (its columns, each a full property
// of any kind, with widths, sort indexes and display settings); the short value is the table's
// content, rows of short values whose cells have their column as source property.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uniobject/NumberLists.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyObject.h"
#include "uniobject/PropertyOwnedKinds.h"

namespace korvant {

class TPr_Table final : public TPropertyObject {
 public:
  TPr_Table(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);

  TPropertyList& HeaderRow() { return *FColValue; }
  const TPropertyList& HeaderRow() const { return *FColValue; }
  int ColCount() const { return FColValue->Count(); }
  // nullptr (reported) for a refused index.
  TPropertyObject* GetCol(int aColIndex) const;

  // The stored width, else DefaultColWidth; the stored sort index, else 0.
  std::int32_t GetColWidth(int aColIndex) const;
  std::int32_t GetColSortIndex(int aColIndex) const;
  // Nothing for an index beyond the columns; otherwise the lists are padded first.
  void SetColWidth(int aColIndex, std::int32_t aColWidth);
  void SetColSortIndex(int aColIndex, std::int32_t aNewValue);
  const TIntegerList& ColWidths() const { return FColWidths; }
  const TIntegerList& ColSortIndexes() const { return FColSortIndexes; }
  // Pads the width list with DefaultColWidth and the sort-index list with 0 to one entry per column.
  void UpdateColWidthMemory();
  void MoveCol(int aFromIndex, int aNewIndex);
  // Restores the display order (PropSortOrder ascending); widths and sort indexes follow.
  void SortHeader();
  void DeleteColByID(std::int32_t aColIDToDelete);
  bool ExistsStaticSortOrder() const;
  void ResetStatusTableValues();

  std::int32_t HeaderRowHeight() const { return FHeaderRowHeight; }
  void SetHeaderRowHeight(std::int32_t aValue);
  std::int32_t DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(std::int32_t aValue);
  std::int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(std::int32_t aValue);
  std::int16_t ViewHeight() const { return FViewHeight; }
  void SetViewHeight(std::int16_t aValue);
  std::int32_t FormatDef() const { return FFormatDef; }
  // The display switches are bits 1 to 4 of FormatDef, set without the change mark.
  bool ShowVerticalGridLines() const { return FormatBit(1); }
  void SetShowVerticalGridLines(bool aValue) { PutFormatBit(1, aValue); }
  bool ShowHorizontalGridLines() const { return FormatBit(2); }
  void SetShowHorizontalGridLines(bool aValue) { PutFormatBit(2, aValue); }
  bool RowSizing() const { return FormatBit(3); }
  void SetRowSizing(bool aValue) { PutFormatBit(3, aValue); }
  bool ColSizing() const { return FormatBit(4); }
  void SetColSizing(bool aValue) { PutFormatBit(4, aValue); }

  // The columns are reset too unless aReset_Without_TableValues.
  void ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) override;
  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override;
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  bool FormatBit(int aBit) const { return ((FFormatDef >> aBit) & 1) != 0; }
  void PutFormatBit(int aBit, bool aValue);
  void SwapCols(int aIndex1, int aIndex2);

  std::unique_ptr<TPropertyList> FColValue;
  TIntegerList FColWidths;
  TIntegerList FColSortIndexes;
  std::int32_t FHeaderRowHeight = 24;
  std::int32_t FFormatDef = 30;
  std::int32_t FDefaultColWidth = 64;
  std::int32_t FDefaultRowHeight = 24;
  std::int16_t FViewHeight = -1;
};

// Orders two options of the chooser aChooseID by their row IDs; positive: aRowID1 comes after.
using TChooseCompareProc =
    std::function<int(std::int32_t aChooseID, std::int32_t aRowID1, std::int32_t aRowID2, bool aAufsteigend)>;
// True when the first row must stand behind the second.
using TRowCustomSortProc = bool (*)(const TRowPropertyList_Short* aRow1, const TRowPropertyList_Short* aRow2,
                                    std::int32_t aColID, const TChooseCompareProc& aChooseCompareProc);

class TPr_Table_Short final : public TPropertyObject_Short, public TComboItemSource {
 public:
  TPr_Table_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent);
  ~TPr_Table_Short() override;

  int RowCount() const { return static_cast<int>(FItems.size()); }
  int RowCapacity() const { return static_cast<int>(FItems.capacity()); }
  std::int16_t ViewHeight() const { return FViewHeight; }
  void SetViewHeight(std::int16_t aValue) { FViewHeight = aValue; }

  // nullptr (reported) for a refused index.
  TRowPropertyList_Short* GetRow(int aRowIndex) const;
  TPropertyObject_Short* GetCell(int aRowIndex, int aColIndex) const;
  // The row's height; -1 for a refused index.
  std::int32_t GetRowHeight(int aRowIndex) const;
  // Sets the row's height and marks the table changed; nothing for a refused index.
  void SetRowHeight(int aRowIndex, std::int32_t aNewValue);

  TRowPropertyList_Short* NewRow(bool aWithNextFreeRowID, std::int32_t aStartIDSearch);
  // A row with one default cell per column of the source table; nullptr without a source table.
  TRowPropertyList_Short* NewRow_WithDefaultValues(std::int32_t aStartIDSearch);
  TRowPropertyList_Short* AddRow(std::unique_ptr<TRowPropertyList_Short> aRow);
  // aIndex 0 to RowCount.
  TRowPropertyList_Short* InsertRow(int aIndex);
  // Without aDoFree the row is handed to aTaken (when given) instead of being freed.
  bool DeleteRow(int aIndex, bool aDoFree, std::unique_ptr<TRowPropertyList_Short>* aTaken = nullptr);
  int RemoveRow(const TRowPropertyList_Short* aRowToRemove);
  bool ReserveRowCapacity(int aNewItemCount_ToReserve);
  void Clear();

  int IndexOfRow(const TRowPropertyList_Short* aRow) const;
  int IndexOfRowID(std::int32_t aRowID) const;
  TRowPropertyList_Short* SearchRowByRowID(std::int32_t aRowID) const;
  // From aStartIDSearch when below -1, else from -1, downwards to the first ID no row carries.
  std::int32_t FindNextFreeRowID(std::int32_t aStartIDSearch) const;
  std::int32_t CalcMaxRowID() const;
  std::int16_t MaxPropSortOrder() const;
  void UpdateRowSortOrder();

  void RowCustomSort(TRowCustomSortProc aProc, std::int32_t aColID, const TChooseCompareProc& aChooseCompareProc);
  void RowSortOrderSort();
  // Sorts by the column's cells, the comparison chosen by the first row's cell class.
  void RowSortByCol(std::int32_t aColID, bool aAufsteigend, const TChooseCompareProc& aChooseCompareProc);

  // By the definition's sort indexes: the first ranked column over all rows, each further one
  // inside the runs that the columns before it leave equal. Failures keep the order reached.
  void RowSortByTypDefinition(const TChooseCompareProc& aChooseCompareProc);
  // The rows whose cell at aColIndex equals the value: texts, integers, reals, dates, times or
  // truth values of the same family; other pairings (date-times too) are not counted.
  int CountOfExistingValues(int aColIndex, const TPropertyObject_Short* aSearchedValue) const;

  int UpdateColComboItems(TComboItems& aCbxItems, std::int32_t aChoosedID,
                          const TShortPropertyValue_To_FormatedStringProc& aShortPropValueToString) const override;
  void ResetStatusTableValues();

  // The row list's operations of the same names on every row; true when any row changed.
  bool FindAndReplace_LinkDocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                     std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                     std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                     bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID, std::int32_t aOldRowID,
                                        std::int32_t aNewRowID, bool aSetStatus_Changed,
                                        const TUniversalList* aTypList, bool aEditOnlyNotServerSavedProps);
  // Aligns every row's cells with the columns of the definition (a TPr_Table): cells moved to
  // their column's place, missing ones added with defaults, surplus ones freed, sources bound.
  // False when a cell's kind differs from its column's (reported once per cell) or it failed.
  bool ReferenzUpdate(const TPropertyObject* aReferenzTableProperty);

  // The rows are reset too unless aReset_Without_TableValues.
  void ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) override;
  std::u16string GetValueAsString() const override;
  // From another short table: its rows (without new IDs) and view height; false and empty otherwise.
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override;
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  // Grows the capacity by 4 while small, then by 8, when it is used up.
  void MakeRoom();
  std::unique_ptr<TRowPropertyList_Short> CreateRow();
  struct TSortColumn {
    std::int32_t ID;
    int Index;
    bool Ascending;
  };
  // Sorts the rows from aBegin to aEnd (exclusive) by aColumns[aLevel], then refines each run of
  // rows equal at that column by the next level.
  void RefineRuns(const std::vector<TSortColumn>& aColumns, std::size_t aLevel, int aBegin, int aEnd,
                  const TChooseCompareProc& aChooseCompareProc);
  void SortRange(int aBegin, int aEnd, const TSortColumn& aColumn, const TChooseCompareProc& aChooseCompareProc);

  std::vector<std::unique_ptr<TRowPropertyList_Short>> FItems;
  std::int16_t FViewHeight = -1;
};

}  // namespace korvant
