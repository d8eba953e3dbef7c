#pragma once
// The unit of a save: copies of changed objects that know the live object they came from, and the
// application of the server's answer (a list of the same shape carrying verdicts, final IDs and
// time stamps) to the live objects, remembering every ID change and deletion as records that are
// then carried into other lists and reported. Records refer to live items without owning them;
// a record whose item was freed keeps its IDs and loses the reference.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/UniversalList.h"

namespace korvant {

class TIntegerList2D;
class TIntegerDoubleList;

class TUniversalSaveList;

class TUniversalSaveObject : public TUniversalObject {
 public:
  TUniversalSaveObject(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID, std::int32_t aParentID,
                       std::uint8_t aParentID2, std::u16string_view aName, TUniversalList* aParentList)
      : TUniversalObject(aID, aID2, aTypID, aParentID, aParentID2, aName, aParentList) {}

  // The live object the copy was made from; not owned.
  TUniversalObject* SourceObject() const { return FSourceObject; }
  void SetSourceObject(TUniversalObject* aValue) { FSourceObject = aValue; }
  // A save list as child list when the object has none; the child list when it is a save list,
  // else nullptr.
  TUniversalSaveList* PrepareSaveChildList();

 private:
  TUniversalObject* FSourceObject = nullptr;
};

#define KORVANT_TPROPERTYSOURCE(X) X(psProperty) X(psShortProperty) X(psRef) X(psTableProperty) X(psTableShortProperty)
KORVANT_DEFINE_ENUM(TPropertySource, std::uint8_t, KORVANT_TPROPERTYSOURCE);

struct RcSavedNewObjectMemory {
  std::int32_t OldID = 0;
  std::uint8_t OldID2 = 0;
  std::int32_t NewID = 0;
  std::int32_t NewID2 = 0;
  std::int32_t OldTypID = 0;
  std::int32_t NewTypID = 0;
  TUniversalObject* Referenz = nullptr;
};

struct RcSavedNewPropMemory {
  std::int32_t ID = 0;
  std::int32_t ID2 = 0;
  std::int32_t TypID = 0;
  std::int32_t OldPropID = 0;
  std::int32_t NewPropID = 0;
  TCustomPropertyObject* PropReferenz = nullptr;
};

struct RcSavedNewTableRowMemory {
  std::int32_t ID = 0;
  std::uint8_t ID2 = 0;
  std::int32_t TypID = 0;
  std::int32_t TablePropID = 0;
  std::int32_t OldRowID = 0;
  std::int32_t NewRowID = 0;
  TRowPropertyList_Short* RowReferenz = nullptr;
};

struct RcSavedNewTableColMemory {
  std::int32_t ID = 0;
  std::int32_t TypID = 0;
  std::int32_t TablePropID = 0;
  std::int32_t OldColID = 0;
  std::int32_t NewColID = 0;
  TPropertyObject* ColReferenz = nullptr;
};

struct RcDeletedObjectMemory {
  std::int32_t ID = 0;
  std::uint8_t ID2 = 0;
  std::int32_t TypID = 0;
  TUniversalObject* Referenz = nullptr;
};

struct RcDeletedPropMemory {
  std::int32_t ID = 0;
  std::int32_t ID2 = 0;
  std::int32_t TypID = 0;
  std::int32_t PropID = 0;
  TCustomPropertyObject* PropReferenz = nullptr;
};

struct RcDeletedTableRowMemory {
  std::int32_t ID = 0;
  std::int32_t TypID = 0;
  std::int32_t TablePropID = 0;
  std::int32_t RowID = 0;
  TRowPropertyList_Short* RowReferenz = nullptr;
};

class TUniversalSaveList : public TUniversalList {
 public:
  using TUOCheckEvent = std::function<void(TUniversalSaveList* aSender, TUniversalObject* aObjectRefBeforeSave,
                                           TUniversalObject* aObjectAfterSave)>;
  using TPropCheckEvent = std::function<void(
      TUniversalSaveList* aSender, TCustomPropertyObject* aObjectRefBeforeSave, TCustomPropertyObject* aObjectAfterSave,
      TPropertySource aPropSource, TCustomPropertyObject* aTableRef, TRowPropertyList_Short* aRowRef)>;
  using TTableRowCheckEvent =
      std::function<void(TUniversalSaveList* aSender, TRowPropertyList_Short* aTableRowRefBeforeSave,
                         TRowPropertyList_Short* aTableRowAfterSave, TCustomPropertyObject* aTableRef)>;
  // ObjectArt, old and new ID, ID2, property ID and detail ID.
  using TAfterIDChangeProc =
      std::function<void(std::int32_t aObjectArt, std::int32_t aOldID, std::int32_t aNewID, std::int32_t aOldID2,
                         std::int32_t aNewID2, std::int32_t aOldPropID, std::int32_t aNewPropID,
                         std::int32_t aOldDetailID, std::int32_t aNewDetailID)>;

  explicit TUniversalSaveList(TUniversalObject* aParentObject = nullptr) : TUniversalList(aParentObject) {}
  ~TUniversalSaveList() override;

  TUOCheckEvent OnUONameAlreadyExistsCheck;
  TUOCheckEvent OnUONewObjectExistsCheck;
  TUOCheckEvent OnUOErrorCheck;
  TPropCheckEvent OnPropNameAlreadyExistsCheck;
  TPropCheckEvent OnPropNewObjectExistsCheck;
  TPropCheckEvent OnPropErrorCheck;
  TTableRowCheckEvent OnTableRowNewObjectExistsCheck;
  TTableRowCheckEvent OnTableRowErrorCheck;

  bool SaveNewValues = false;
  bool SaveDeletedValues = false;
  bool SaveNewTableRows = false;
  bool SaveDeletedTableRows = false;
  bool SaveNewTableCols = false;

  void ClearMemory();
  // A copy of the record; an index outside the records is reported and answers an empty record.
  RcSavedNewObjectMemory GetSNewObject(int aIndex) const;
  RcSavedNewPropMemory GetSNewProp(int aIndex) const;
  RcSavedNewPropMemory GetSNewShortProp(int aIndex) const;
  RcSavedNewTableRowMemory GetSNewTableRow(int aIndex) const;
  RcSavedNewTableColMemory GetSNewTableCol(int aIndex) const;
  RcDeletedObjectMemory GetDeletedObject(int aIndex) const;
  RcDeletedPropMemory GetDeletedProp(int aIndex) const;
  RcDeletedPropMemory GetDeletedShortProp(int aIndex) const;
  RcDeletedTableRowMemory GetDeletedTableRow(int aIndex) const;
  int CountOfSavedNewObject() const { return static_cast<int>(FSNewObjects.size()); }
  int CountOfSavedNewProps() const { return static_cast<int>(FSNewProps.size()); }
  // Kept for the format of the records; nothing fills them.
  int CountOfSavedNewShortProps() const { return static_cast<int>(FSNewShortProps.size()); }
  int CountOfSavedNewTableRows() const { return static_cast<int>(FSNewTableRows.size()); }
  int CountOfSavedNewTableCols() const { return static_cast<int>(FSNewTableCols.size()); }
  int CountOfDeletedObject() const { return static_cast<int>(FDeletedObjects.size()); }
  int CountOfDeletedProps() const { return static_cast<int>(FDeletedProps.size()); }
  int CountOfDeletedShortProps() const { return static_cast<int>(FDeletedShortProps.size()); }
  int CountOfDeletedTableRows() const { return static_cast<int>(FDeletedTableRows.size()); }

  void AddNewSavedObject(std::int32_t aOldID, std::uint8_t aOldID2, std::int32_t aOldTypID,
                         TUniversalObject* aObjectReferenz);
  void AddNewSavedProp(std::int32_t aOldPropID, TPropertyObject* aProperty);
  void AddNewSavedTableRow(std::int32_t aOldRowID, TRowPropertyList_Short* aRow);
  void AddNewSavedTableCol(std::int32_t aOldColID, std::int32_t aTablePropID, TPropertyObject* aColumn);
  void AddDeletedObject(TUniversalObject* aObject);
  void AddDeletedProp(TPropertyObject* aProperty);
  void AddDeletedTableRow(TRowPropertyList_Short* aRow);

  // A save object with the item's identity, assigned from it, knowing it as its source.
  TUniversalSaveObject* CopySaveItem(TUniversalObject* aItemToCopy, bool aCopyProperties, bool aCopyChildLists);

  // Applies the server's answer to the live objects; answers the number of conflicts reported
  // through the events. Objects the answer deletes directly are freed after the walk over all
  // pairs; every record whose item was freed keeps its IDs with an empty reference.
  int Update_SavedListFromServer(TUniversalList& aListAfterSave, bool aDeleteValuesDirectly,
                                 bool aUpdateChildParentIDs, bool aUpdateParentObjectStatus);

  // ----- Carrying the remembered ID changes into other lists ---------------------------------------
  void Update_SavedTypIDDefinition(TUniversalList* aObjectList_To_Update);
  void Update_SavedTypIDDefinitionForLastPropertyPages(TIntegerList2D* aLastSelectedPages);
  void Update_SavedIDDefinitionForPartedPropertyPages(TIntegerDoubleList* aPartedPropertyPages);
  void Update_SavedPropertyPageIDDefinitionForGraphicLinks(TUniversalList* aUniList);
  void Update_SavedPropIDDefinition(TUniversalList* aObjectList_To_Update);
  bool Update_SavedPropSourceIDDefinition(TUniversalList* aObjectList_To_Update, std::int32_t aDataDef);
  void Update_SavedConditionPropIDDefinition(TUniversalList* aTypList_To_Update);
  void Update_SavedUnitIDDefinition(TUniversalList* aObjectList_To_Update);
  void Update_SavedGraphicIDDefinition(TUniversalList* aObjectList_To_Update);
  void Update_SavedChooseIDDefinition(TUniversalList* aObjectList_To_Update);
  bool Update_SavedZuordnungID_Definition(TUniversalList* aListToUpdate);
  void Update_SavedTypImageIDDefinition(TUniversalList* aTypListToUpdate);
  void Update_SavedLinkDocumentIDDefinition(TUniversalList* aObjectList_To_Update, std::uint8_t aLinkTyp);
  bool Update_SavedLinkZuordnungDefinition(TUniversalList* aZuordnungList_To_Update, bool aIsTypList);
  void Update_SavedRowIDDefinition_ForChooseProps(TUniversalList* aObjectList_To_Update, const TUniversalList* aTypList);
  void Update_SavedObjectIDDefinition(TUniversalList* aUniList_To_Update);

  // ----- Reporting the remembered ID changes -------------------------------------------------------
  void AfterObjectIDChangeUpdate(std::int32_t aObjectArt, bool aIsTypObject, const TAfterIDChangeProc& aProc) const;
  void AfterPropIDChangeUpdate(std::int32_t aObjectArt, bool aIsTypObject, const TUniversalList* aSourceObjectList,
                               const TAfterIDChangeProc& aProc) const;
  void AfterTableColIDChangeUpdate(std::int32_t aObjectArt, bool aIsTypObject, const TAfterIDChangeProc& aProc) const;
  void AfterTableRowIDChangeUpdate(std::int32_t aObjectArt, const TAfterIDChangeProc& aProc) const;
  void AfterZuordnungIDChangeUpdate(std::int32_t aObjectArt, std::int32_t aZuordnungTyp,
                                    const TAfterIDChangeProc& aProc) const;

  // ----- Pruning what refers to unstored items -----------------------------------------------------
  int RemoveObjects_WithNegativeTypID(int& aDeletedChildCount);
  bool RemoveObjects_WithNegativeParentIDOrZuordnungID();
  bool RemoveObjects_WithNegativeParentID();
  bool RemoveOneLevelObjects_WithNegativeParentID();
  bool RemoveTypes_WithNegativeTypImageLink();
  int RemoveShortProperties_WithNegativeID();
  bool RemoveProperties_WithNegativeUnitID();
  bool RemoveProperties_WithNegativeChooseObjectID();
  int RemoveProperties_WithNegativeChooseRows();
  int RemoveGraphicLinks_WithNegativeLinkID();
  int RemoveGraphicLinks_WithNegativeConstructionID();
  bool RemoveServerSavedPropsWithNegativeCourceConditionID();
  // Frees the top-level save objects that have no change left; answers how many.
  int UpdateObjectsToSaveAfterPropRemove();
  void PreparePropSourceIDs();
  // Rebinds the short values of the objects of aObjectList whose type holds a table property.
  void TableReferenzUpdate_AfterTypSave(TUniversalList* aObjectList);

 private:
  struct TPendingRemovals;
  void ApplyObjectPair(TUniversalSaveObject& aSaved, TUniversalObject& aAnswer, bool aDeleteValuesDirectly,
                       bool aUpdateChildParentIDs, bool aUpdateParentObjectStatus,
                       std::vector<TUniversalObject*>& aObjectsToDelete, int& aConflicts);
  void ApplyProperties(TUniversalObject& aSaved, TUniversalObject& aAnswer, bool aDeleteValuesDirectly,
                       int& aConflicts);
  void ApplyColumns(TPropertyObject& aSavedProp, TPropertyObject& aLiveProp, TPropertyObject& aAnswerProp,
                    bool aDeleteValuesDirectly, int& aConflicts);
  void ApplyShortValues(TUniversalObject& aSaved, TUniversalObject& aAnswer, bool aDeleteValuesDirectly,
                        int& aConflicts);
  void ApplyRows(TPropertyObject_Short& aSavedValue, TPropertyObject_Short& aLiveValue,
                 TPropertyObject_Short& aAnswerValue, bool aDeleteValuesDirectly, int& aConflicts);
  void ApplyCells(TRowPropertyList_Short& aSavedRow, TRowPropertyList_Short& aLiveRow,
                  TRowPropertyList_Short& aAnswerRow, TPropertyObject_Short& aSavedTable, bool aDeleteValuesDirectly,
                  int& aConflicts);
  bool FireConflict(TServerInfo aVerdict, const std::function<void(const TPropCheckEvent&)>& aFire,
                    bool aWithNameEvent);
  // Frees the objects the answer deleted, after every record lost its reference into them.
  void FreeDeletedObjects(const std::vector<TUniversalObject*>& aObjectsToDelete);
  // Forgets every record reference that points at aItem.
  void ForgetReferences(const void* aItem);
  // Deletes every object of the tree for which aWanted holds (depth first from the top item).
  int RemoveObjectsWhere(const std::function<bool(const TUniversalObject&)>& aWanted);

  std::vector<RcSavedNewObjectMemory> FSNewObjects;
  std::vector<RcSavedNewPropMemory> FSNewProps;
  std::vector<RcSavedNewPropMemory> FSNewShortProps;
  std::vector<RcSavedNewTableRowMemory> FSNewTableRows;
  std::vector<RcSavedNewTableColMemory> FSNewTableCols;
  std::vector<RcDeletedObjectMemory> FDeletedObjects;
  std::vector<RcDeletedPropMemory> FDeletedProps;
  std::vector<RcDeletedPropMemory> FDeletedShortProps;
  std::vector<RcDeletedTableRowMemory> FDeletedTableRows;
};

}  // namespace korvant
