#pragma once
// Short property values (a value and nothing else of its own; name, limits and default come from
// the source property that defines it), the short list that holds an object's values and
// references, and the row of a short table value.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertySlots.h"
#include "uniobject/UniLoadPool.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

class TPropertyList_Short;
class TIntegerList;
class TPr_GraphicLink_Short;
class TUniversalList;

// Record tags of the short value and the short-list section.
inline constexpr std::uint8_t cTagShortListBegin = 9;
inline constexpr std::uint8_t cTagShortListEnd = 10;
inline constexpr std::uint8_t cTagShortValue = 11;

class TPropertyObject_Short : public TCustomPropertyObject {
 public:
  ~TPropertyObject_Short() override;

  // The property-source table of a short value: column 1 of the data definition's row.
  std::int32_t GetQueryResultex(std::int32_t aDataDef) const { return GetPSValue(aDataDef, 1); }
  void SetQueryResultex(std::int32_t aDataDef, std::int32_t aValue) { SetPSValue(aDataDef, 1, aValue, 2); }

  // Sets the value to the default its source property defines; nothing here.
  virtual void SetStandardValue() {}
  // Copies the base values (ID, verdict, update stamp and number, flags, status, table).
  virtual void Assign(const TPropertyObject_Short& aSource);
  std::u16string GetValueAsString() const override;
  virtual double GetValueAsDouble(bool& aSuccess) const;
  virtual bool HasPropertyChanges(TSearchTyp aSearchTyp) const;

  TPropertyList_Short* OwnerList() const { return FOwnerList; }
  // Removes the value from its list, which frees it: nothing of it may be touched afterwards.
  // A value that stands alone is freed by its owner, so the call does nothing then.
  void Delete();
  int GetListIndex() const;
  TPropertyObject_Short* DuplicateProperty(TPropertyList_Short& aDestination, bool aSetParentObject) const;
  std::unique_ptr<TPropertyObject_Short> DuplicateProperty(bool aSetParentObject) const;
  virtual void SetSourcePropertyNil() { SetSourceProperty(nullptr); }

  int GetSaveSize() const override { return TCustomPropertyObject::GetSaveSize() + 1; }
  // Tag 11 and the common fields; kinds append their value.
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  // The ID is the source's, 0 without a source.
  TPropertyObject_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParentObject, TPropertyKind aKind);
  int PSColumnCount() const override { return 2; }

 private:
  friend class TPropertyList_Short;
  TPropertyList_Short* FOwnerList = nullptr;
};

// Creates the short class of a kind, or nullptr for the kinds that create nothing (24 to 26);
// kinds without a short class throw with the reason.
std::unique_ptr<TPropertyObject_Short> CreateShortPropertyClass(TPropertyKind aKind, TPropertyObject* aSourceProperty,
                                                                TUniversalObject* aParentObject);

class TPropertyList_Short {
 public:
  KORVANT_UNI_POOLED_NODE
  // True when aItem1 must stand behind aItem2.
  using TShortPropCustomSortProcEx =
      bool (*)(const TPropertyObject_Short* aItem1, const TPropertyObject_Short* aItem2, int aParam);

  explicit TPropertyList_Short(TUniversalObject* aParentObject = nullptr) : FParentObject(aParentObject) {}
  virtual ~TPropertyList_Short();
  TPropertyList_Short(const TPropertyList_Short&) = delete;
  TPropertyList_Short& operator=(const TPropertyList_Short&) = delete;

  int Count() const { return FSlots.Count(); }
  int Capacity() const { return FSlots.Capacity(); }
  TUniversalObject* ParentObject() const { return FParentObject; }
  TPropertyList* SourcePropertyList() const { return FSourcePropertyList; }
  void SetSourcePropertyList(TPropertyList* aValue) { FSourcePropertyList = aValue; }

  void Clear();
  std::vector<std::unique_ptr<TPropertyObject_Short>> ClearListOnly();
  bool ReserveCapacity(int aNewItemCount_ToReserve);
  void ResetCapacity();
  // The capacity becomes the count; the items stay.
  void TrimCapacity() { FSlots.Trim(); }

  TPropertyObject_Short* NewItem(TPropertyObject* aSourceProperty, TPropertyKind aKind);
  TPropertyObject_Short* Add(std::unique_ptr<TPropertyObject_Short> aItem);
  // aIndex 0 to Count (Count appends).
  bool Insert(std::unique_ptr<TPropertyObject_Short> aItem, int aIndex);
  bool Exchange(int aIndex1, int aIndex2);
  TPropertyObject_Short* CopyItem(const TPropertyObject_Short* aItemToCopy);

  bool Delete(int aIndex);
  std::unique_ptr<TPropertyObject_Short> Extract(int aIndex);
  int Remove_ByProperty(const TPropertyObject_Short* aItem);
  int Remove_ByID(std::int32_t aID);
  void Move(int aCurIndex, int aNewIndex);
  TPropertyObject_Short* Get(int aIndex) const;
  TPropertyObject_Short* operator[](int aIndex) const { return Get(aIndex); }
  // Replaces the value, which is freed; the list owns aItem from then on.
  void Put(int aIndex, std::unique_ptr<TPropertyObject_Short> aItem);
  int IndexOfProperty(const TPropertyObject_Short* aItem) const { return FSlots.IndexOf(aItem); }
  int IndexOfID(std::int32_t aID) const;
  TPropertyObject_Short* SearchProperty(std::int32_t aID) const;
  TDateTime MaxItemDate() const;

  static void Assign(TPropertyObject_Short& aDestination, const TPropertyObject_Short& aSource, bool aDoResetStatus);
  virtual void Assign(const TPropertyList_Short& aSource, bool aDoResetStatus);
  virtual void ResetStatus();
  virtual bool HasListChanges(TSearchTyp aSearchTyp) const;
  virtual bool HasListServerInfo(TServerInfos aServerInfos) const;
  void GetListWithChanges(TPropertyList_Short& aDestination, TSearchTyp aSearchTyp) const;

  void CustomSort(TShortPropCustomSortProcEx aProc, int aParam);
  bool CompareListValues(const TPropertyList_Short* aSource) const;
  int CountOfExistingValues(const TPropertyObject_Short* aSearchedValue) const;
  void SetNumberValueTest_BySourceProperty(bool aNewValue);
  bool CalcMaxValue(std::int32_t aPropertyID, double& aValueToCalc) const;
  bool CalcMinValue(std::int32_t aPropertyID, double& aValueToCalc) const;
  bool IsShortPropertyToView_ByCondition(std::int32_t aPropID, const TPropertyList* aSourcePropertyList) const;
  // Binds the values to the definitions of the object's type; values that fit no definition are
  // deleted when the user answers the question with Yes (without questions they stay unbound).
  void ReferenzUpdate(const TPropertyList* aObjectTyp_PropertyList);
  // Visits the list (start and end) and every value in between; the object is the list's parent
  // object (the value's parent for value calls) with its list.
  void EnumItems(const TUniEnumProc& aUniEnumProc, std::u16string* aUniTxt);

  // ----- Find and replace (PropertyListSearch.cpp) ------------------------------------------------
  // The rules of the full list's family: true when a value changed, the change mark only with
  // aSetStatus_Changed. Short tables pass the choice-row, document and link-name variants to
  // their rows.
  // A choice value without definition first binds the list against the Props of aTypList's object
  // of the parent's type.
  bool FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID, std::int32_t aOldRowID,
                                        std::int32_t aNewRowID, bool aSetStatus_Changed,
                                        const TUniversalList* aTypList, bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_LinkDocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                     std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                     std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                     bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_LinkName(std::uint8_t aLinkTyp, std::int32_t aDocumentID, std::int32_t aDocumentID2,
                               std::u16string_view aNewLinkCaption, bool aReplaceNameOnlyInNotServerSavedProps,
                               bool aSetStatus_Changed);
  bool FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID, std::int32_t aNewID,
                                     bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_ConstructionIDs(std::int32_t aZeichnungsID, std::int32_t aOldConstrID,
                                      std::int32_t aNewConstrID, bool aSetStatus_Changed,
                                      bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_GraphicLinkPropertyPageID(std::int32_t aOldPageID, std::int32_t aNewPageID,
                                                bool aSetStatus_Changed);
  // The ID setter always marks the value changed.
  bool FindAndReplacePropertyID(std::int32_t aOldID, std::int32_t aNewID, bool aSetStatus_Changed);

  // ----- CAD constructions -------------------------------------------------------------------------
  // Graphic links of the graphic type; every one for type 0.
  int CADConstructionCount(std::uint8_t aGraphicTyp) const;
  TPr_GraphicLink_Short* SearchConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID) const;
  TPr_GraphicLink_Short* SearchConstructionByList(const TIntegerList& aConstructionIDList,
                                                  std::int32_t aZeichnungsID) const;
  TPr_GraphicLink_Short* GetFirstGraphicLink(std::int32_t aZeichnungsID) const;
  // Fills the destination (emptied first; it refers to this list's values, owns none) with the
  // graphic links by ascending Priority, list order among equals; answers their number, -1
  // without a destination.
  int GetSortedCADConstructionList(std::vector<TPr_GraphicLink_Short*>* aDestination) const;

  virtual int GetSaveSize() const;
  // Tag 9, the count, every record, tag 10.
  virtual void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const;
  // Reads the section after its tag 9. A damaged section is reported and leaves the list empty;
  // the answer is false then.
  virtual bool LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion);

 protected:
  // Reads count and values up to the end tag; throws on damage.
  void ReadSection(TUniMemoryStream& aStream, int aVersion);
  TPropertyObject_Short* At(int aIndex) const { return FSlots.At(aIndex); }

 private:
  TPropertyObject_Short* Append(std::unique_ptr<TPropertyObject_Short> aItem);
  std::unique_ptr<TPropertyObject_Short> TakeAt(int aIndex);
  std::unique_ptr<TPropertyObject_Short> CreateShortPropertyByKind(TPropertyObject* aSourceProperty,
                                                                   TPropertyKind aKind);
  // The value with the ID as a number; false when missing or not a number kind.
  bool NumberOf(std::int32_t aPropertyID, double& aValue) const;
  // Asks the question of an unfitting value; true when the user wants it deleted.
  bool AskDelete(const TPropertyObject_Short& aValue, const TPropertyList& aDefinitions,
                 const TPropertyObject* aOtherKindDefinition) const;

  TUniversalObject* FParentObject = nullptr;
  TPropertyList* FSourcePropertyList = nullptr;
  TPropertySlots<TPropertyObject_Short> FSlots;
};

// One row of a short table value: its cells and the row's own status.
class TRowPropertyList_Short : public TPropertyList_Short {
 public:
  TRowPropertyList_Short(TUniversalObject* aParentObject, TPropertyObject_Short* aOwnerTable_Short);

  std::int32_t RowID() const { return FRowID; }
  void SetRowID(std::int32_t aValue);
  std::int32_t RowHeight() const { return FRowHeight; }
  void SetRowHeight(std::int32_t aValue);
  TPropertyObject_Short* OwnerTableShort() const { return FOwnerTableShort; }
  std::int16_t PropSortOrder() const { return FPropSortOrder; }
  void SetPropSortOrder(std::int16_t aValue);
  TServerInfo PropServerInfo() const { return FPropServerInfo; }
  void SetPropServerInfo(TServerInfo aValue) { FPropServerInfo = aValue; }
  std::uint8_t StatusDef() const { return FStatusDef; }
  bool Status_Changed() const { return (FStatusDef & 1u) != 0; }
  void SetStatus_Changed(bool aValue) { PutBit(0, aValue); }
  bool Status_Deleted() const { return (FStatusDef & 2u) != 0; }
  void SetStatus_Deleted(bool aValue);
  bool Empty() const { return (FStatusDef & 4u) != 0; }
  void SetEmpty(bool aValue);
  bool Status_New() const { return (FStatusDef & 8u) != 0; }
  void SetStatus_New(bool aValue) { PutBit(3, aValue); }
  TDateTime LastUpdate() const { return FLastUpdate; }
  void SetLastUpdate(TDateTime aValue) { FLastUpdate = aValue; }
  std::int16_t UpdateNr() const { return FUpdateNr; }
  void SetUpdateNr(std::int16_t aValue) { FUpdateNr = aValue; }

  bool HasRowServerInfo(TServerInfos aServerInfos) const { return aServerInfos.Contains(FPropServerInfo); }
  bool HasRowChanges(TSearchTyp aSearchTyp) const;

  void Assign(const TPropertyList_Short& aSource, bool aDoResetStatus) override;
  void ResetStatus() override;
  bool HasListChanges(TSearchTyp aSearchTyp) const override;
  bool HasListServerInfo(TServerInfos aServerInfos) const override;
  int GetSaveSize() const override { return TPropertyList_Short::GetSaveSize() + 30; }
  // The cells' section, then the row's own fields.
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  bool LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  void PutBit(int aBit, bool aValue);
  void SetCreationState();

  std::int32_t FRowID = 0;
  std::int32_t FRowHeight = -1;
  TPropertyObject_Short* FOwnerTableShort = nullptr;
  std::int16_t FPropSortOrder = 0;
  TServerInfo FPropServerInfo = TServerInfo::siNone;
  std::uint8_t FStatusDef = 0;
  TDateTime FLastUpdate{cDefaultLastUpdate};
  std::int16_t FUpdateNr = 0;
};

}  // namespace korvant
