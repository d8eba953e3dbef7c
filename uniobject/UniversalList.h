#pragma once
// The universal list: an owning, ordered container of universal objects whose objects may carry
// child lists, so that lists form trees. It adds and removes objects, finds them on one level or
// through the tree, hands out local identifiers and unique names, sorts, copies trees, and saves
// and loads itself as the binary UniList image (optionally packed and enciphered).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uniobject/PropertySlots.h"
#include "uniobject/UniLoadPool.h"
#include "uniobject/UniMemoryStream.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

class TIntegerList;
class TUniversalSaveList;

// True when aItem1 must come after aItem2.
using TUOCustomSortProc = std::function<bool(const TUniversalObject* aItem1, const TUniversalObject* aItem2, int aParam)>;

class TUniversalList {
 public:
  KORVANT_UNI_POOLED_NODE
  explicit TUniversalList(TUniversalObject* aParentObject = nullptr) : FParentObject(aParentObject) {}
  // Virtual: a save list may stand where a list is owned.
  virtual ~TUniversalList();
  TUniversalList(const TUniversalList&) = delete;
  TUniversalList& operator=(const TUniversalList&) = delete;

  // ----- Plain properties ----------------------------------------------------------------------------
  TUniversalObject* ParentObject() const { return FParentObject; }
  void SetParentObject(TUniversalObject* aValue) { FParentObject = aValue; }
  int Count() const { return FSlots.Count(); }
  int Capacity() const { return FSlots.Capacity(); }
  TUniListStatus ListStatus() const { return FListStatus; }
  std::int32_t GetParentID() const { return FParentObject ? FParentObject->ID() : 0; }
  std::uint8_t GetParentID2() const { return FParentObject ? FParentObject->ID2() : 0; }
  TDateTime LastUpdate() const { return FLastUpdate; }
  void SetLastUpdate(TDateTime aValue) { FLastUpdate = aValue; }
  std::int16_t UpdateNr() const { return FUpdateNr; }
  void SetUpdateNr(std::int16_t aValue) { FUpdateNr = aValue; }
  std::int32_t ZuordnungNr() const { return FZuordnungNr; }
  void SetZuordnungNr(std::int32_t aValue) { FZuordnungNr = aValue; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string aValue) { FFileName = std::move(aValue); }
  bool SuperProtection() const { return FSuperProtection; }
  void SetSuperProtection(bool aValue) { FSuperProtection = aValue; }
  bool ExtendedStreamAssignMode() const { return FExtendedStreamAssignMode; }
  void SetExtendedStreamAssignMode(bool aValue) { FExtendedStreamAssignMode = aValue; }
  // Called by SaveTo_File with the finished image's list just before the file is written.
  std::function<void(TUniversalList*)> BeforeDirectSaveToFile;

  // ----- Adding and removing -------------------------------------------------------------------------
  // A new object with this list as parent list and the parent object's IDs as parent IDs.
  TUniversalObject* NewItem(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID, std::u16string_view aName);
  // The same with the next free local identifier of aListForStartAutoIDSearch (the top list when nullptr).
  TUniversalObject* NewItem(TUniversalList* aListForStartAutoIDSearch, std::int32_t aTypID, std::u16string_view aName);
  // Appends the object, which the list owns from then on. With aChangeParentList false the object
  // keeps the parent list it names (a duplicate that still refers to its source's list); its
  // parent IDs stay either way. The named list must outlive the object: the object's navigation
  // and its child list's end go through it.
  TUniversalObject* Add(std::unique_ptr<TUniversalObject> aItem, bool aChangeParentList = true);
  // A new object that takes over the source by Assign.
  TUniversalObject* CopyItem(const TUniversalObject* aItemToCopy, bool aCopyProperties, bool aCopyChildLists,
                             std::uint16_t aMaxChildLevel);
  // Moves the object to aIndex (0 to Count); false for nullptr or a bad index.
  bool Insert(int aIndex, std::unique_ptr<TUniversalObject> aItem);
  bool ReserveCapacity(int aNewItemCount_ToReserve);
  // Trims the capacity of this list and every child list below to their counts.
  void ResetAllCapacity(bool aWithProps);
  // Removes and frees the object; false (reported) for a bad index.
  bool Delete(int aIndex);
  // Removes the object and hands it to the caller.
  std::unique_ptr<TUniversalObject> Extract(int aIndex);
  // Frees the first object of the tree with the three values; its former index there, -1 when none.
  int Remove(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID);
  // The former index, -1 when absent; the object is freed.
  int Remove_Objekt(const TUniversalObject* aItem);
  bool Exchange(int aIndex1, int aIndex2);
  bool Exchange(const TUniversalObject* aObject1, const TUniversalObject* aObject2);
  void Move(int aCurIndex, int aNewIndex);
  // Moves the object from its list into the destination child list, marked moved and changed.
  bool MoveObjectIntoOtherChildList(TUniversalObject* aObjectToMove, TUniversalList* aDestinationChildList);
  void Clear();
  // Forgets the objects and hands them to the caller; the list's own values return to their start.
  std::vector<std::unique_ptr<TUniversalObject>> ClearListOnly();
  TUniversalObject* Get(int aIndex) const;
  // Puts aItem in place of the object at aIndex and hands the former one back unfreed; nothing
  // happens (nullptr) for a bad index or a missing item.
  std::unique_ptr<TUniversalObject> Put(int aIndex, std::unique_ptr<TUniversalObject> aItem);
  TUniversalObject* operator[](int aIndex) const { return Get(aIndex); }

  // ----- Positions and names -------------------------------------------------------------------------
  // The cached index when it still holds, else a search that refreshes it.
  int IndexOfObject(const TUniversalObject* aUniObject) const;
  // ASCII letters compared without regard to case; this level only.
  int IndexOfName(std::u16string_view aItem_Name) const;
  int IndexOfID(std::int32_t aID, std::uint8_t aID2) const;
  std::u16string NameOfTypID(std::int32_t aTypID, bool aOnlyOneLevel) const;
  std::int32_t TypIDOfName(std::u16string_view aName, bool aOnlyOneLevel) const;
  int Level() const;
  int MaxLevel() const;
  TUniversalList* TopList();
  const TUniversalList* TopList() const;
  TUniversalObject* TopItem() const;
  TUniversalObject* LastItem() const;
  int CountOfAllObjects() const;
  double MaxItemDate(bool aTestOnlyObjects, bool aOnlyOneLevel) const;
  double MaxItemDateByParent(std::int32_t aParentID) const;

  // ----- Searches (first hit in tree order; this list only with aOnlyOneLevel) ---------------------
  TUniversalObject* SearchObject(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByID(std::int32_t aID, std::uint8_t aID2, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByParentID(std::int32_t aParentID, std::uint8_t aParentID2, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByParent(std::int32_t aParentID, std::uint8_t aParentID2, std::int32_t aTypID,
                                         bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByTypID(std::int32_t aTypID, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectBySecurityValue(std::int32_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectBySortOrder(std::int32_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByZuordnungNr(std::int32_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByImageIndex(std::uint16_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectBySelectedIndex(std::uint16_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByData(const void* aValue, bool aOnlyOneLevel) const;
  // With aCompareLowerCase both names are folded by Latin-1 case rules first.
  TUniversalObject* SearchObjectByName(std::u16string_view aItem_Name, bool aOnlyOneLevel,
                                       bool aCompareLowerCase) const;
  TUniversalObject* SearchObjectByNameAndParentID(std::u16string_view aItem_Name, std::int32_t aItem_ParentID,
                                                  bool aOnlyOneLevel, bool aCompareLowerCase) const;
  TUniversalObject* SearchObjectByNameAndSelectedIndex(std::u16string_view aItem_Name, std::uint16_t aSelectedIndex,
                                                       bool aOnlyOneLevel, bool aCompareLowerCase) const;
  // The first object whose references equal aRef_'s items position by position: texts exactly,
  // numbers, truth values, dates, times and money by their numbers; other kinds are not compared.
  TUniversalObject* SearchObjectByRef(const TPropertyList_Short* aRef_, bool aOnlyOneLevel) const;
  // The property of the first object in tree order that has one (of type aTypID for the ID search;
  // for short values only with aUseTypID).
  TPropertyObject* SearchPropertyByName(std::u16string_view aPropertyName, bool aOnlyOneLevel) const;
  TPropertyObject* SearchPropertyByID(std::int32_t aTypID, std::int32_t aPropID, bool aOnlyOneLevel) const;
  TPropertyObject_Short* SearchShortPropertyByID(std::int32_t aTypID, std::int32_t aPropID, bool aOnlyOneLevel,
                                                 bool aUseTypID) const;
  // The first object whose full properties, else short values, link the construction of the drawing.
  TUniversalObject* SearchObjectByConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID,
                                               bool aOnlyOneLevel) const;
  // The first object in tree order for which aWanted holds.
  TUniversalObject* FindInTree(const std::function<bool(const TUniversalObject&)>& aWanted, bool aOnlyOneLevel) const;

  // ----- Identifiers and names -----------------------------------------------------------------------
  // Local identifiers count down from -2 per ID2; an exhausted range raises ID2 and restarts at -1.
  void FindNextFreeID(std::int32_t& aID, std::uint8_t& aID2) const;
  std::int32_t FindNextFreeID_OnlyID1() const;
  std::int32_t FindNextFreeTypID() const;
  std::u16string FindName_AlsEindeutig(std::u16string_view aCurName, bool aOnlyOneLevel, bool aCompareLowerCase,
                                       bool aMustNumberExtensionToFirstName) const;
  std::u16string FindName_AlsEindeutig_WithParentID(std::u16string_view aCurName, std::int32_t aCurParentID,
                                                    bool aOnlyOneLevel) const;
  std::u16string FindName_AlsEindeutig_WithSelectedIndex(std::u16string_view aCurName, std::uint16_t aCurSelectedIndex,
                                                         bool aOnlyOneLevel) const;
  void GetAllTypID(TIntegerList* aTypIDList, bool aOnlyOneLevel) const;

  // ----- Find and replace ----------------------------------------------------------------------------
  bool FindAndReplace_ObjectID(std::int32_t aOldID, std::int32_t aNewID, std::uint8_t aOldID2, std::uint8_t aNewID2,
                               bool aSetStatus_Changed);
  bool FindAndReplace_TypID(std::int32_t aOldTypID, std::int32_t aNewTypID, bool aSetStatus_Changed);
  bool FindAndReplace_ZuordnungNr(std::int32_t aOld, std::int32_t aNew, bool aSetStatus_Changed);
  bool FindAndReplace_ParentID(std::int32_t aOldParentID, std::uint8_t aOldParentID2, std::int32_t aNewParentID,
                               std::uint8_t aNewParentID2, bool aSetStatus_Changed, bool aStopAfterFirstObject);
  bool FindAndReplace_SortOrder(std::int32_t aTypID, std::int32_t aOldSortOrder, std::int32_t aNewSortOrder,
                                bool aSetStatus_Changed);
  // The short value that SearchShortPropertyByID finds in the whole tree gets the new ID.
  bool FindAndReplace_ShortPropID(std::int32_t aTypID, std::int32_t aOldPropID, std::int32_t aNewPropID,
                                  bool aSetStatus_Changed, bool aUseTypID);

  // Passed to the property lists (and, where they hold such values, the short value lists) of every
  // object of the tree; true when any list changed something. Every list is visited.
  bool FindAndReplace_UnitDefID(std::int32_t aOldUnitDefID, std::int32_t aNewUnitDefID, bool aSetStatus_Changed,
                                bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_ChooseID(std::int32_t aOldChooseObjectID, std::int32_t aNewChooseObjectID,
                               bool aSetStatus_Changed);
  bool FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID, std::int32_t aNewID,
                                     bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps);
  // Only the short value lists bind unbound choices against aTypList.
  bool FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID, std::int32_t aOldRowID,
                                        std::int32_t aNewRowID, bool aSetStatus_Changed,
                                        const TUniversalList* aTypList, bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_DocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID, std::int32_t aNewDocumentID,
                                 std::int32_t aOldDocumentID2, std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                 bool aEditOnlyNotServerSavedProps);
  // The property lists of the whole tree, from the top list's first object on; true when any converted.
  bool ConvertPropertyKind_ImagesToStreams();
  bool ConvertPropertyKind_StreamsToImages();

  // ----- Searches with a search object (copies into aResultList, counted in aResultCount) ----------
  // Objects whose class (ObjectStatus bit 0) the search object's bits 5 and 6 admit and whose name
  // matches the search object's name as a mask. The copies carry aObjectArtAsSelectedIndex as
  // SelectedIndex and, for 7, aObjectZuordnungTyp as TypID. A result list inside the searched tree
  // is refused (false): the walk would meet its own copies.
  bool SearchNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                    std::uint16_t aObjectArtAsSelectedIndex, std::int32_t aObjectZuordnungTyp) const;
  // Every object's property list searches its property names (TPropertyList::SearchPropNameEx).
  bool SearchPropNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                        std::uint16_t aObjectArtAsSelectedIndex, bool aSearchInTableCols) const;
  // Objects whose references match the search object's selected references (MatchesSearchRefs);
  // the copies carry aObjectZuordnungTyp as TypID whenever aObjectArtAsSelectedIndex is not 0.
  bool SearchRefEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                   std::uint16_t aObjectArtAsSelectedIndex, std::int32_t aObjectZuordnungTyp) const;

  // ----- Visiting and sorting ------------------------------------------------------------------------
  void EnumItems(const TUniEnumProc& aUniEnumProc, bool aWithChilds, bool aWithProps, std::u16string* aUniTxt);
  void CustomSort(const TUOCustomSortProc& aProc, bool aOnlyOneLevel, int aParam);
  void AlphaSort(bool aA_to_Z, bool aOnlyOneLevel);
  void SortOrderSort(bool aOnlyOneLevel, bool aSortAscending);
  // Ascending by the reference lists (CompareRefLists).
  void RefSort(bool aOnlyOneLevel);

  // ----- Changes -------------------------------------------------------------------------------------
  // Clears (unless only appending), then copies every object of the source with its tree down to
  // aMaxChildLevel levels (0: all); one level only with aOnlyOneLevel.
  void Assign(const TUniversalList* aSource, bool aOnlyOneLevel, bool aCopyProperties, std::uint16_t aMaxChildLevel,
              bool aOnlyAppendNewItems);
  bool HasListChanges(TSearchTyp aSearchTyp, bool aTestChildLists) const;
  bool HasListServerInfo(TServerInfos aServerInfos, bool aTestChildLists) const;
  int CalcListWithChanges(TSearchTyp aSearchTyp) const;

  // ----- Copying, merging and change collection (UniListCopy.cpp) ---------------------------------
  // Called once per object copied by AddAsNewItems, with the object's name.
  using TProgressProc = std::function<void(const std::u16string& aObjectName)>;
  // Copies the objects as new local objects (own IDs with aAutoID, unique names with
  // aNameNichtMehrfach, new property IDs unless aPropertyID_Unveraendert); aMainTopList (the top
  // list when nullptr) hands out the IDs.
  void AddAsNewItems(const TUniversalList* aItemList, bool aWithProperties, bool aWithChildLists, bool aAutoID,
                     bool aPropertyAutoID, bool aNameNichtMehrfach, bool aPropertyID_Unveraendert,
                     const TProgressProc& aProgress, TUniversalList* aMainTopList);
  // Updates the object of this level with the item's identity (TypID for type objects), or copies
  // the item here; nullptr for nullptr.
  TUniversalObject* AddOrUpdate(const TUniversalObject* aItem, bool aWithProperties, bool aIsTypObject,
                                bool aDoResetStatus);
  TUniversalObject* AddOrUpdate_WithTime(const TUniversalObject* aItem, bool aWithProperties,
                                         bool aUseLastUpdateTimeProperties, bool aUseLastUpdateTimeTables,
                                         bool aIsTypObject, bool& aNewObjectCreated, bool& aListObjectChanged,
                                         bool aAssignImageIndex, bool& aImageIndexChanged, bool& aOnlySecurityChanged,
                                         TUniversalObject* aSearchedObjectToUpdate, bool aTestOnlyLastUpdate);
  // Takes every object of the other tree over by AddOrUpdate; objects without identity are
  // refused (shown only with questions on).
  void Update_WithOtherList(const TUniversalList* aOtherList, bool aIsTypList, bool aAcceptIDValue_0,
                            bool aAcceptTypIDValue_0, bool aSearchParentObject);
  void UpdateImageIndex_WithTypList(const TUniversalList* aTypList, bool aOnlyOneLevel);
  // The ancestors of the start object, nearest first (top first with aStartAtTopList); the list
  // refers to them, owns none.
  static bool GetParentOfParent_ObjectList(const TUniversalObject* aStartObject,
                                           std::vector<TUniversalObject*>* aParentOfParentList, bool aStartAtTopList);
  // Copies the item's ancestors one inside the other into aDestinationList, the item innermost.
  static bool CopyRetureItems(const TUniversalObject* aItem, bool aCopyProperties, TUniversalList* aDestinationList);
  struct TObjectStatusCounts {
    int CountOfAll_Objects = 0;
    int CountOfAll_StatusNewObjects = 0;
    int CountOfAll_StatusChangedObjects = 0;
    int CountOfAll_StatusDeletedObjects = 0;
    int CountOfAll_OnlyStatusNewObjects = 0;
    int CountOfAll_OnlyChangedObjects = 0;
    int CountOfAll_OnlyStatusDeletedObjects = 0;
    int CountOfAll_OnlyDeletedChildObjects = 0;
  };
  TObjectStatusCounts CountOfAllObjectStatus(bool aIsTypList) const;
  // Copies every changed object of the tree (up to aMaxSearchItemCount, none for 0 or less) with
  // its changed properties into the save list; true when it holds any.
  bool GetList_With_Changes(TUniversalSaveList& aDestination, TSearchTyp aSearchTyp, int aMaxSearchItemCount);

  // ----- The flat walk -------------------------------------------------------------------------------
  // A snapshot of this list's tree in tree order; orDeletedLast answers the deleted objects in a
  // second pass. The walk ends (nullptr) at the snapshot's end, and as soon as an object left the
  // top list's tree since the snapshot was taken, so that no freed object is handed out.
  void InitializeSearchNext(TSearchTyp aSearchTyp, TOrderKind aSearchOrderKind);
  TUniversalObject* GetNextObject();
  // Passes over the objects whose ParentID leads back to the object answered last.
  void SkipChildObjects();
  void DeInitializeSearchNext();

  // ----- The binary image --------------------------------------------------------------------------
  int GetSaveSize() const;
  // The list section: tag 1, time stamp, update number, protection flag, assignment number,
  // count, the object records, tag 2.
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion);
  // Reads the list section after its tag 1.
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion);
  // Reads the version and the top list section from offset 10: 0, or -2 ... -5.
  int ReadVersionAndList(TUniMemoryStream& aImage, std::int16_t& aVersion);

  // Passwords: empty for none. Version 0 asks for the current version.
  bool SaveTo_File(const std::string& aFileName, bool aUsePacker, std::u16string_view aPasswort, bool aSaveFileName,
                   int aSaveToVersion);
  bool SaveTo_ExternMemoryStream(TUniMemoryStream& aExternStream, bool aUsePacker, std::u16string_view aPasswort,
                                 int aSaveToVersion);
  bool SaveTo_OleVariantEx(std::vector<std::uint8_t>& aOleVarList, bool aUsePacker, std::u16string_view aPasswort,
                           int aSaveToVersion);
  std::vector<std::uint8_t> SaveTo_OleVariant(bool aUsePacker, std::u16string_view aPasswort, int aSaveToVersion);
  bool SaveTo_DefaultFile(bool aUsePacker, std::u16string_view aPasswort);
  bool LoadFrom_FileEx(const std::string& aFileName, std::u16string_view aPasswort, std::int16_t& aStreamVersion,
                       bool aSaveFileName);
  bool LoadFrom_File(const std::string& aFileName, std::u16string_view aPasswort, bool aSaveFileName);
  bool LoadFrom_ExternMemoryStream(TUniMemoryStream& aExternStream, std::u16string_view aPasswort,
                                   bool aModifyStreamAllowed);
  int LoadFrom_OleVariant(const std::vector<std::uint8_t>& aOleVarArray, std::u16string_view aPasswort);
  std::vector<std::uint8_t> CopyUniListFile_ToOleVariant(const std::string& aFileName, int& aErrorCode);

 private:
  friend class TUniversalObject;
  TUniversalObject* Append(std::unique_ptr<TUniversalObject> aItem, bool aChangeParentList = true);
  // Copies a taken object of a search-object search into aResultList.
  static TUniversalObject* CopySearchResult(const TUniversalObject& aItem, TUniversalList& aResultList,
                                            std::uint16_t aObjectArtAsSelectedIndex);
  std::unique_ptr<TUniversalObject> TakeAt(int aIndex);
  void RefreshIndexesFrom(int aIndex);
  TUniversalObject* At(int aIndex) const { return FSlots.At(aIndex); }
  void ReadSection(TUniMemoryStream& aStream, int aVersion);
  // Header and top list section into a fresh image with the trailing room of the format.
  void BuildImage(TUniMemoryStream& aImage, std::u16string_view aPasswort, int aVersion);
  // Steps 4 to 6 of every load on an image: 0 when loaded, else the failing step's code.
  int LoadImage(TUniMemoryStream& aImage, std::u16string_view aPasswort, std::int16_t& aVersion);
  bool IsBusy() const { return FListStatus == TUniListStatus::lsLoading || FListStatus == TUniListStatus::lsSaving; }

  struct TSearchNextState {
    std::vector<TUniversalObject*> Snapshot;
    std::size_t Position = 0;
    TSearchTyp SearchTyp = TSearchTyp::stAll;
    bool TwoPasses = false;
    bool SecondPass = false;
    std::uint64_t RemovalStamp = 0;
    std::size_t LastAnswered = 0;
  };
  // Counts every object leaving a list of the tree, on the top list.
  void NoteRemoval();
  TUniversalObject* FParentObject = nullptr;
  TPropertySlots<TUniversalObject> FSlots;
  std::unique_ptr<TSearchNextState> FSearchNext;
  std::uint64_t FRemovalCount = 0;
  TDateTime FLastUpdate{36526.0};
  std::int16_t FUpdateNr = 0;
  std::int32_t FZuordnungNr = 0;
  std::string FFileName;
  bool FSuperProtection = false;
  TUniListStatus FListStatus = TUniListStatus::lsReady;
  bool FExtendedStreamAssignMode = false;
};

// The reference comparison of two reference lists, item by item by the class of aL1's item (texts,
// truth values, numbers, dates and times; choices compare equal, other classes end the walk with 0):
// the first nonzero answer, 0 when all agree. Missing lists come first; an item of aL1 without
// counterpart in a shorter aL2 counts as greater.
int CompareRefLists(const TPropertyList_Short* aL1, const TPropertyList_Short* aL2);

}  // namespace korvant
