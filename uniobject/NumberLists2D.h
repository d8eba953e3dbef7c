#pragma once
// Tables of a fixed number of columns whose rows are TIntegerList or TDoubleList objects owned
// by the table. Row moves and sorts exchange row objects, never cell data.

#include <memory>
#include <utility>
#include <vector>

#include "uniobject/NumberLists.h"

namespace korvant {

template <class Row>
class TNumberList2D : public TCustomNumberList {
 public:
  using Cell = decltype(std::declval<const Row&>().Get(0));

  explicit TNumberList2D(int aCountOfCol) : FColCount(aCountOfCol < 0 ? 0 : aCountOfCol) {}
  ~TNumberList2D() override = default;

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  int RowCapacity() const { return static_cast<int>(FItems.size()); }

  // A copy of aItem appended (or placed in order); nullptr when refused.
  Row* NewItem(const Row* aItem);
  // A row of zeros at the end; no duplicate check, no sorting.
  Row* NewItem();
  Row* Insert(int aIndex, const Row* aItem);
  Row* Insert(int aIndex);
  // Removes and frees the row.
  bool Delete(int aIndex);
  // Removes the row and hands it to the caller.
  std::unique_ptr<Row> TakeRow(int aIndex);
  void Exchange(int aIndex1, int aIndex2);
  void Move(int aCurRowIndex, int aNewRowIndex);
  bool ReserveCapacity(int aNewItemCount_ToReserve);
  // Numbers are 32-bit integers in both tables, compared with the cells after exact conversion.
  int IndexOfNumber(std::int32_t aNumber, int aColIndex) const;
  bool RemoveByNumber(std::int32_t aNumber, int aColIndex);
  int IndexOfRow(const Row* aRowToSearch) const;
  int IndexOf_AllColValuesInOneRow(const Row* aValues) const;
  bool SearchAndReplace(std::int32_t aNumberToReplace, std::int32_t aNewNumber, int aColIndex);
  void DoSortAllItems(int aColIndex);
  void SortAllItems() override { DoSortAllItems(0); }
  void DeleteAllDuplicates() override;
  Cell Get(int aRowIndex, int aColIndex) const;
  void Put(int aRowIndex, int aColIndex, Cell aItem);
  Row* GetRow(int aRowIndex) const;
  // Replaces the row by aItem, which the table owns from then on; the replaced row is freed.
  // A refused row (wrong length, bad index) is freed too.
  bool PutRow(int aRowIndex, std::unique_ptr<Row> aItem);
  void Assign(const TNumberList2D* aSource);
  void Clear() override;
  // (ColCount x cell size + 5) x RowCount + 8: an estimate for pre-sizing, 3 bytes less than the image.
  int GetSaveSize() const override {
    return (FColCount * static_cast<int>(Row::Traits::ImageSize) + 5) * FRowCount + 8;
  }
  void SaveTo_MemoryStream(TUniMemoryStream& aStream, bool aSetStreamSizeBeforeStart) const override;

 protected:
  void DoLoadFrom_MemoryStream(TUniMemoryStream& aStream) override;

 private:
  bool CheckRow(const Row* aItem) const;
  bool AddRowSlot();
  Cell CellOf(int aRow, int aCol) const { return FItems[static_cast<std::size_t>(aRow)]->At(aCol); }
  int SortKeyPosition(Cell aKey) const;

  int FColCount = 0;
  int FRowCount = 0;
  std::vector<std::unique_ptr<Row>> FItems;  // its length is the row capacity
};

class TIntegerList2D : public TNumberList2D<TIntegerList> {
 public:
  using TNumberList2D::TNumberList2D;

 protected:
  std::uint8_t ListTag() const override { return cTagIntegerList2D; }
  TNumberListTexts Texts() const override { return {"IntegerList2D", "Integerlist2D", "IntegerListe2D"}; }
};

class TDoubleList2D : public TNumberList2D<TDoubleList> {
 public:
  using TNumberList2D::TNumberList2D;

 protected:
  std::uint8_t ListTag() const override { return cTagDoubleList2D; }
  TNumberListTexts Texts() const override { return {"DoubleList2D", "Doublelist2D", "DoubleListe2D"}; }
};

}  // namespace korvant

#include "uniobject/NumberLists2DImpl.h"
