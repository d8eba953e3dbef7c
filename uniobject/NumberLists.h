#pragma once
// Growable lists of numbers with an optional sorted mode, an optional ban on duplicates, index
// tests that report instead of failing, and compact little-endian images for streams and files:
// TIntegerList, TDoubleList, TIntegerDoubleList, and the tables TIntegerList2D, TDoubleList2D.
// Count and capacity are kept apart: the capacity grows in fixed steps (4, then 8), which the
// stored images and callers that reserve rely on.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "uniobject/UniListServices.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

// Stream tags of the number-list family.
inline constexpr std::uint8_t cTagIntegerList = 21;
inline constexpr std::uint8_t cTagIntegerList2D = 22;
inline constexpr std::uint8_t cTagIntegerDoubleList = 23;
inline constexpr std::uint8_t cTagDoubleList = 24;
inline constexpr std::uint8_t cTagDoubleList2D = 25;

// The capacity after adding one item to a full storage of aCount items.
inline int GrownCapacity(int aCount) { return aCount <= 15 ? aCount + 4 : aCount + 8; }

// Names a list uses in its messages.
struct TNumberListTexts {
  std::string_view SaveName;    // "Die Daten der <SaveName> wurden nicht ordnungsgemäß gespeichert."
  std::string_view FileName;    // "Diese Datei ist keine gültige <FileName>!"
  std::string_view StreamName;  // "Beim Laden des Memory-Streams der <StreamName> ist ein Fehler aufgetreten."
};

class TCustomNumberList {
 public:
  TCustomNumberList() = default;
  virtual ~TCustomNumberList() = default;
  TCustomNumberList(const TCustomNumberList&) = delete;
  TCustomNumberList& operator=(const TCustomNumberList&) = delete;

  bool Sorted() const { return FSorted; }
  bool Duplicates() const { return FDuplicates; }
  // Switching the sorted mode on sorts at once; switching duplicates off removes them.
  void SetSorted(bool aValue);
  void SetDuplicates(bool aValue);

  virtual void SortAllItems() = 0;
  virtual void DeleteAllDuplicates() = 0;
  virtual void Clear() = 0;
  virtual int GetSaveSize() const = 0;
  // Writes the image at the stream position; with aSetStreamSizeBeforeStart the stream is first
  // grown by GetSaveSize. Stream failures pass to the caller.
  virtual void SaveTo_MemoryStream(TUniMemoryStream& aStream, bool aSetStreamSizeBeforeStart) const = 0;

  // Reads an image whose tag has been consumed. A damaged image is reported and leaves the list
  // empty; the answer is false then.
  bool LoadFrom_MemoryStream(TUniMemoryStream& aStream);
  // The same read for an owner that reports failures itself: a damaged image throws, unreported.
  void LoadBodyFrom_MemoryStream(TUniMemoryStream& aStream);
  // The list file: the word 1, then the image. Saving is atomic and leaves a read-only file alone.
  bool SaveTo_File(const std::string& aFileName) const;
  // Clears, then loads; false (reported) for a missing file, a wrong tag or a damaged image.
  bool LoadFrom_File(const std::string& aFileName);

 protected:
  virtual void DoLoadFrom_MemoryStream(TUniMemoryStream& aStream) = 0;
  virtual std::uint8_t ListTag() const = 0;
  virtual TNumberListTexts Texts() const = 0;
  // The status of a list that has one (the integer list) during loading.
  virtual void BeginLoad() {}
  virtual void EndLoad() {}

  bool FSorted = false;
  bool FDuplicates = true;
};

// How a one-dimensional list reads, writes and keys its items.
template <class T>
struct TNumberTraits;

template <>
struct TNumberTraits<std::int32_t> {
  static std::int32_t Key(std::int32_t aValue) { return aValue; }
  static constexpr std::size_t ImageSize = 4;
  static void Write(TUniMemoryStream& aStream, std::int32_t aValue) { aStream.WriteInt32(aValue); }
  static std::int32_t Read(TUniMemoryStream& aStream) { return aStream.ReadInt32(); }
};

template <>
struct TNumberTraits<double> {
  static double Key(double aValue) { return aValue; }
  static constexpr std::size_t ImageSize = 8;
  static void Write(TUniMemoryStream& aStream, double aValue) { aStream.WriteDouble(aValue); }
  static double Read(TUniMemoryStream& aStream) { return aStream.ReadDouble(); }
};

// An integer-double pair keyed by the integer.
struct TIntDbl {
  std::int32_t IntValue = 0;
  double DblValue = 0.0;
  friend bool operator==(const TIntDbl&, const TIntDbl&) = default;
};

template <>
struct TNumberTraits<TIntDbl> {
  static std::int32_t Key(const TIntDbl& aValue) { return aValue.IntValue; }
  // int32 IntValue, 4 reserved bytes (written as zeros, ignored on reading), double DblValue.
  static constexpr std::size_t ImageSize = 16;
  static void Write(TUniMemoryStream& aStream, const TIntDbl& aValue) {
    aStream.WriteInt32(aValue.IntValue);
    aStream.WriteInt32(0);
    aStream.WriteDouble(aValue.DblValue);
  }
  static TIntDbl Read(TUniMemoryStream& aStream) {
    TIntDbl v;
    v.IntValue = aStream.ReadInt32();
    aStream.ReadInt32();
    v.DblValue = aStream.ReadDouble();
    return v;
  }
};

// The one-dimensional list shared by TIntegerList, TDoubleList and TIntegerDoubleList. Items are
// compared by their key (the number itself, or the pair's integer) with exact equality.
template <class T>
class TNumberList : public TCustomNumberList {
 public:
  using Traits = TNumberTraits<T>;
  using KeyType = decltype(Traits::Key(T{}));

  int Count() const { return FCount; }
  int Capacity() const { return static_cast<int>(FItems.size()); }

  // The item at aIndex; a zero item (reported) outside 0..Count-1.
  T Get(int aIndex) const;
  virtual void Put(int aIndex, const T& aItem);
  T operator[](int aIndex) const { return Get(aIndex); }
  // Without the index test, for owners that have checked the index (0..Count-1) themselves.
  const T& At(int aIndex) const { return FItems[static_cast<std::size_t>(aIndex)]; }

  bool NewItem(const T& aItem);
  bool Insert(int aIndex, const T& aItem);
  bool Delete(int aIndex);
  void Exchange(int aIndex1, int aIndex2);
  void Move(int aCurIndex, int aNewIndex);
  bool ReserveCapacity(int aNewItemCount_ToReserve);
  void ResetAllCapacity();
  void Clear() override;
  void DeleteAllDuplicates() override;
  int GetSaveSize() const override { return static_cast<int>(Traits::ImageSize) * FCount + 5; }
  void SaveTo_MemoryStream(TUniMemoryStream& aStream, bool aSetStreamSizeBeforeStart) const override;

  // The items in index order (for tests and callers that read the whole list).
  std::vector<T> Items() const { return std::vector<T>(FItems.begin(), FItems.begin() + FCount); }

 protected:
  int IndexOfKey(KeyType aKey) const;
  // Every occurrence of the key gets aNewKey; false when equal or none present.
  template <class SetKey>
  bool ReplaceKey(KeyType aOld, KeyType aNew, SetKey&& aSetKey);
  void AssignFrom(const TNumberList<T>* aSource);
  void DoLoadFrom_MemoryStream(TUniMemoryStream& aStream) override;
  // Sorts with the walk's order test on two items.
  template <class OutOfOrder>
  void SortBy(OutOfOrder&& aOutOfOrder);

  // Events of the lists that have them.
  virtual void Changed() {}
  virtual void NewItemAdded(int /*aIndex*/) {}
  virtual bool AllowDelete(int /*aIndex*/) { return true; }
  virtual void Deleting(int /*aIndex*/) {}
  // The capacity that Clear leaves.
  virtual int CapacityAfterClear() const;

  std::vector<T> FItems;  // its length is the capacity
  int FCount = 0;

 private:
  bool AddAtEnd(const T& aItem);
};

class TDoubleList : public TNumberList<double> {
 public:
  TDoubleList() = default;
  ~TDoubleList() override { Clear(); }
  int IndexOfNumber(double aNumber) const { return IndexOfKey(aNumber); }
  int Remove(double aNumber);
  bool SearchAndReplace(double aNumberToReplace, double aNewNumber);
  void Assign(const TDoubleList* aSource) { AssignFrom(aSource); }
  void SortAllItems() override;

 protected:
  std::uint8_t ListTag() const override { return cTagDoubleList; }
  TNumberListTexts Texts() const override { return {"DoubleList", "Doublelist", "DoubleListe"}; }
};

class TIntegerList : public TNumberList<std::int32_t> {
 public:
  using TNotifyEvent = std::function<void(TIntegerList* aSender)>;
  using TNewItemEvent = std::function<void(TIntegerList* aSender, int aIndex)>;
  using TDeletingEvent = std::function<void(TIntegerList* aSender, int aIndex, bool& aAllow)>;
  // True when the first number must stand behind the second.
  using TILICustomSortProc = std::function<bool(std::int32_t aItem1, std::int32_t aItem2, int aParam)>;

  TIntegerList();
  ~TIntegerList() override;

  TUniListStatus ListStatus() const { return FListStatus; }
  TNotifyEvent OnChange;
  TNewItemEvent OnNewItem;
  TDeletingEvent OnDeleting;

  // Stores and signals a change only when the number differs.
  void Put(int aIndex, const std::int32_t& aItem) override;
  int IndexOfNumber(std::int32_t aNumber) const { return IndexOfKey(aNumber); }
  // The index found, also when the deletion was vetoed; -1 when absent.
  int Remove(std::int32_t aNumber);
  bool SearchAndReplace(std::int32_t aNumberToReplace, std::int32_t aNewNumber);
  void Assign(const TIntegerList* aSource);
  void SortAllItems() override;
  void CustomSort(const TILICustomSortProc& aProc, int aParam);
  bool CompareList(const TIntegerList& aListToCompare) const;

 protected:
  std::uint8_t ListTag() const override { return cTagIntegerList; }
  TNumberListTexts Texts() const override { return {"IntegerList", "Integerlist", "IntegerListe"}; }
  void BeginLoad() override { FListStatus = TUniListStatus::lsLoading; }
  void EndLoad() override { FListStatus = TUniListStatus::lsReady; }
  void Changed() override;
  void NewItemAdded(int aIndex) override;
  bool AllowDelete(int aIndex) override;
  void Deleting(int aIndex) override;

 private:
  TUniListStatus FListStatus = TUniListStatus::lsCreating;
};

class TIntegerDoubleList : public TNumberList<TIntDbl> {
 public:
  TIntegerDoubleList() = default;
  ~TIntegerDoubleList() override { Clear(); }
  bool NewItem(std::int32_t aIntValue, double aDblValue) { return TNumberList::NewItem({aIntValue, aDblValue}); }
  bool Insert(int aIndex, std::int32_t aIntValue, double aDblValue) {
    return TNumberList::Insert(aIndex, {aIntValue, aDblValue});
  }
  int IndexOfIntValue(std::int32_t aIntValue) const { return IndexOfKey(aIntValue); }
  int RemoveByIntValue(std::int32_t aIntValue);
  bool EditDblValue(std::int32_t aIntValue, double aNewDblValue);
  bool SearchAndReplaceIntValue(std::int32_t aIntValueToReplace, std::int32_t aNewIntValue);
  void SortByIntegerValues(bool aSortDirection_Forward);
  void SortByDoubleValues(bool aSortDirection_Forward);
  void SortAllItems() override { SortByIntegerValues(true); }
  void Assign(const TIntegerDoubleList* aSource) { AssignFrom(aSource); }
  // 12 per pair + 5: an estimate for pre-sizing, 4 bytes per pair less than the image.
  int GetSaveSize() const override { return 12 * FCount + 5; }

 protected:
  std::uint8_t ListTag() const override { return cTagIntegerDoubleList; }
  TNumberListTexts Texts() const override {
    return {"IntegerDoubleList", "IntegerDoubleList", "IntegerDoubleListe"};
  }
  int CapacityAfterClear() const override { return 0; }
};

}  // namespace korvant

#include "uniobject/NumberListsImpl.h"
