#pragma once
// The property list a universal object holds as its Props: creation by kind, lookups by ID and
// name, order, change tracking and the list's section in the framework's images. The list owns
// its properties; the slot array grows in steps of 4 (8 from 16 items on), kept apart from Count.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uniobject/PropertyObject.h"
#include "uniobject/PropertySlots.h"
#include "uniobject/UniLoadPool.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

class TIntegerList;
class TPr_Error;
class TPr_GraphicLink;
class TPr_Table;
class TPropertyList_Short;
class TUniversalList;

class TPropertyList {
 public:
  KORVANT_UNI_POOLED_NODE
  // True when aItem1 must stand behind aItem2.
  using TPropCustomSortProc = bool (*)(const TPropertyObject* aItem1, const TPropertyObject* aItem2);

  explicit TPropertyList(TUniversalObject* aParentObject = nullptr) : FParentObject(aParentObject) {}
  ~TPropertyList();
  TPropertyList(const TPropertyList&) = delete;
  TPropertyList& operator=(const TPropertyList&) = delete;

  int Count() const { return FSlots.Count(); }
  int Capacity() const { return FSlots.Capacity(); }
  TUniversalObject* ParentObject() const { return FParentObject; }

  // Frees every item, then forgets them as ClearListOnly does.
  void Clear();
  // Hands every item to the caller; the slot array keeps min(4, slots - 1) slots.
  std::vector<std::unique_ptr<TPropertyObject>> ClearListOnly();
  bool ReserveCapacity(int aNewItemCount_ToReserve);
  void ResetCapacity();
  // The capacity becomes the count; the items stay.
  void TrimCapacity() { FSlots.Trim(); }

  // A new property of the kind, owned by the list; nullptr when the kind creates nothing or fails.
  TPropertyObject* NewItem(std::int32_t aID, std::u16string_view aName, TPropertyKind aKind);
  TPropertyObject* Add(std::unique_ptr<TPropertyObject> aItem);
  // A new property of the source's kind with the source's definition and value.
  TPropertyObject* CopyItem(const TPropertyObject* aItemToCopy);
  TPropertyObject* AddOrUpdate(const TPropertyObject* aItem);
  void UpdateWithOtherList(const TPropertyList& aListWithNews);

  // Removes and frees the item; false (reported) for a bad index.
  bool Delete(int aIndex);
  // Removes the item and hands it to the caller; nullptr (reported) for a bad index.
  std::unique_ptr<TPropertyObject> Extract(int aIndex);
  // Former index, -1 when absent; the item is freed.
  int Remove_ByProperty(const TPropertyObject* aItem);
  int Remove_ByName(std::u16string_view aItem_Name);
  int Remove_ByID(std::int32_t aID);
  void Move(int aCurIndex, int aNewIndex);
  TPropertyObject* Get(int aIndex) const;
  TPropertyObject* operator[](int aIndex) const { return Get(aIndex); }
  // Replaces the item, which is freed; the list owns aItem from then on.
  void Put(int aIndex, std::unique_ptr<TPropertyObject> aItem);

  int IndexOfProperty(const TPropertyObject* aItem) const;
  int IndexOfID(std::int32_t aID) const;
  // Names compare case-insensitively in the ASCII range only.
  int IndexOfName(std::u16string_view aItem_Name) const;
  int CountOfNames(std::u16string_view aItem_Name) const;
  TPropertyObject* SearchProperty(std::int32_t aID) const;
  // Names compare with Latin-1 case folding.
  TPropertyObject* SearchPropertyByName(std::u16string_view aPropName) const;
  std::int32_t FindNextFreeID(std::int32_t aStartID) const;
  std::u16string FindName_AlsEindeutig(std::u16string_view aCurName) const;
  // 0 when the property is missing or of another family.
  std::int32_t GetIntegerValueByPropertyName(std::u16string_view aName) const;
  double GetDoubleValueByPropertyName(std::u16string_view aName) const;
  int MaxPropSortOrder() const;
  TDateTime MaxItemDate() const;

  static void Assign(TPropertyObject& aDestination, const TPropertyObject& aSource) { aDestination.Assign(aSource); }
  void Assign(const TPropertyList& aSource);

  void CustomSort(TPropCustomSortProc aProc);
  void SortOrderSort();
  void AlphaSort_ByPropertyNames(bool aA_to_Z);
  void ConditionSort();
  bool IsPropertyToView_ByCondition(int aPropIndex, bool aIsTypProperty) const;
  int CountOfPropViewObjects() const;

  void GetListWithChanges(TPropertyList& aDestination, TSearchTyp aSearchTyp) const;
  void SetAllProps_Status_Changed();
  bool HasListChanges(TSearchTyp aSearchTyp) const;
  bool HasListServerInfo(TServerInfos aServerInfos) const;

  // ----- Find and replace (PropertyListSearch.cpp) ------------------------------------------------
  // Each answers true when it changed a value; the change mark is set only with aSetStatus_Changed,
  // otherwise a property keeps the mark it had. aEditOnlyNotServerSavedProps skips properties the
  // server has stored (by ID above 0, or by a missing Status_New for links and graphic links).
  // The unit, choice and link variants also search the columns of table properties.
  bool FindAndReplace_UnitDefID(std::int32_t aOldUnitDefID, std::int32_t aNewUnitDefID, bool aSetStatus_Changed,
                                bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_ChooseID(std::int32_t aOldChooseObjectID, std::int32_t aNewChooseObjectID,
                               bool aSetStatus_Changed);
  bool FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID, std::int32_t aOldRowID,
                                        std::int32_t aNewRowID, bool aSetStatus_Changed,
                                        bool aEditOnlyNotServerSavedProps);
  // Setting the cells always marks changed; without aSetStatus_Changed the former mark returns.
  bool FindAndReplace_PropSourceID(std::int32_t aOldID, std::int32_t aOldID2, std::int32_t aNewID,
                                   std::int32_t aNewID2, bool aSetStatus_Changed, std::int32_t aDataDef);
  // A link type above 1 whose new document ID is 0 loses its link text.
  bool FindAndReplace_DocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID, std::int32_t aNewDocumentID,
                                 std::int32_t aOldDocumentID2, std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                 bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_LinkName(std::uint8_t aLinkTyp, std::int32_t aDocumentID, std::int32_t aDocumentID2,
                               std::u16string_view aNewLinkCaption, bool aReplaceNameOnlyInNotServerSavedProps,
                               bool aSetStatus_Changed);
  bool FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID, std::int32_t aNewID,
                                     bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_ConstructionIDs(std::int32_t aZeichnungsID, std::int32_t aOldConstrID,
                                      std::int32_t aNewConstrID, bool aSetStatus_Changed,
                                      bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_SourceConditionID(std::int32_t aOldValue, std::int32_t aNewValue, bool aDoSetStatus_Changed);

  // ----- Kind conversion ---------------------------------------------------------------------------
  // Each image (stream) property is replaced in place by a stream (image) property with the same
  // ID, name, definition and status, carrying the picture record; the old one is freed. True when
  // any was converted; a failing item stays as far as it got.
  bool ConvertPropertyKind_ImagesToStreams();
  bool ConvertPropertyKind_StreamsToImages();

  // ----- Error properties --------------------------------------------------------------------------
  TPr_Error* NewError(std::int32_t aFehlerNummer, std::uint8_t aSchweregrad, std::u16string_view aSender,
                      std::uint8_t aFehlerObjektOrt, std::int32_t aFehlerObjektIndex,
                      std::u16string_view aFehlermeldungEinfach, std::u16string_view aFehlermeldungErweitert);
  TPr_Error* GetError(std::uint8_t aFehlerObjektOrt, std::int32_t aFehlerObjektIndex) const;
  TPr_Error* GetFirstError() const;
  int CountOfAllErrorProps() const;
  // Frees every error, from the last index down; answers how many.
  int Delete_AllErrors();
  // Moves every error (from the last index down, so they arrive reversed) to aErrorList.
  void Move_AllErrors_ToErrorList(TPropertyList* aErrorList);

  // ----- CAD constructions -------------------------------------------------------------------------
  int CountOfAllCADConstructions() const;
  // A graphic link with the next free ID from -1 down, no name, the drawing and the construction.
  TPr_GraphicLink* NewCADConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID);
  TPr_GraphicLink* FindFirstCADConstruction() const;
  // The first graphic link whose ID the short list lacks; nullptr without a short list.
  TPr_GraphicLink* FindFirstUnAssignedCADConstruction(const TPropertyList_Short* aObjectPropertyList_Short) const;
  TPr_GraphicLink* SearchConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID) const;
  TPr_GraphicLink* SearchConstructionByList(const TIntegerList& aConstructionIDList, std::int32_t aZeichnungsID) const;

  // ----- Name search and visit ---------------------------------------------------------------------
  // Every property whose name the search object's mask accepts adds a copy of its parent object
  // (without properties and children, SelectedIndex aObjectArtAsSelectedIndex) holding a copy of
  // the property, or with aTableProp a copy of that table holding only the matching column.
  // aSearchInTableCols searches the columns of the table properties instead.
  bool SearchPropNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                        std::uint16_t aObjectArtAsSelectedIndex, const TPr_Table* aTableProp, bool aSearchInTableCols);
  // Visits the list (start and end) and every property in between; the object is the list's
  // parent object (the property's parent for property calls) with its list.
  void EnumItems(const TUniEnumProc& aUniEnumProc, std::u16string* aUniTxt);

  int GetSaveSize() const;
  // Tag 5, the count, every record, tag 6.
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const;
  // Reads the section after its tag 5. A damaged section is reported and leaves the list empty;
  // the answer is false then.
  bool LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion);

 private:
  TPropertyObject* Append(std::unique_ptr<TPropertyObject> aItem);
  std::unique_ptr<TPropertyObject> TakeAt(int aIndex);
  std::unique_ptr<TPropertyObject> CreatePropertyByKind(std::int32_t aID, std::u16string_view aName,
                                                        TPropertyKind aKind);
  void ReadSection(TUniMemoryStream& aStream, int aVersion);
  TPropertyObject* At(int aIndex) const { return FSlots.At(aIndex); }
  template <class Kind>
  Kind* FirstOfKind(TPropertyKind aKind, const std::function<bool(const Kind&)>& aWanted) const;
  // Converts the item at aIndex to aNewKind; true when done.
  bool ConvertItemKind(int aIndex, TPropertyKind aNewKind);

  TUniversalObject* FParentObject = nullptr;
  TPropertySlots<TPropertyObject> FSlots;
};

}  // namespace korvant
