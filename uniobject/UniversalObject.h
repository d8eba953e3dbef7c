#pragma once
// The universal object: a named node with a two-part identity, a type number, status bits and
// containers made on first use (full properties, short values, references, child objects), and the
// bit routines and search-object tests shared across the framework. A free object (a property bag)
// is owned by its creator; an object in a list is owned by the list.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ValueTypes.h"
#include "uniobject/PropertyKinds.h"
#include "uniobject/UniListServices.h"
#include "uniobject/UniLoadPool.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

class TUniversalList;
class TPropertyList;
class TPropertyList_Short;
class TPropertyObject;
class TPropertyObject_Short;
class TPr_Single_Short;
class TPr_GraphicLink;
class TPr_Error;
class TIntegerList;

#define KORVANT_TORDERKIND(X) X(orNormal) X(orDeletedLast)
KORVANT_DEFINE_ENUM(TOrderKind, std::uint8_t, KORVANT_TORDERKIND);

#define KORVANT_TUNIDATADEF(X)                                                                                \
  X(udd_UniList_Start) X(udd_UniList_End) X(udd_UniObject_Start) X(udd_UniObject_End) X(udd_RefList_Start)   \
  X(udd_RefList_End) X(udd_PropertyList_Start) X(udd_PropertyList_End) X(udd_ShortPropertyList_Start)         \
  X(udd_ShortPropertyList_End) X(udd_RowShortPropertyList_Start) X(udd_RowShortPropertyList_End)              \
  X(udd_PropertyObject_Start) X(udd_PropertyObject_End) X(udd_ShortPropertyObject_Start)                      \
  X(udd_ShortPropertyObject_End)
KORVANT_DEFINE_ENUM(TUniDataDef, std::uint8_t, KORVANT_TUNIDATADEF);

class TUniversalObject;
class TCustomPropertyObject;
// The visitor of the framework's walks: the event, then list, object, property list, short list,
// property and a text the visitor may fill; arguments that do not apply are nullptr.
using TUniEnumProc = std::function<void(TUniDataDef aUniDataDef, TUniversalList* aUOL, TUniversalObject* aUO,
                                        TPropertyList* aPL, TPropertyList_Short* aPLS, TCustomPropertyObject* aCPo,
                                        std::u16string* aUniTxt)>;
// True when aListItem is wanted.
using TUOCompareProc = std::function<bool(const TUniversalObject* aListItem, const TUniversalObject* aValueItem)>;

class TUniversalObject {
 public:
  KORVANT_UNI_POOLED_NODE
  TUniversalObject(std::int32_t aID = 0, std::uint8_t aID2 = 0, std::int32_t aTypID = 0, std::int32_t aParentID = 0,
                   std::uint8_t aParentID2 = 0, std::u16string_view aName = {}, TUniversalList* aParentList = nullptr);
  virtual ~TUniversalObject();
  TUniversalObject(const TUniversalObject&) = delete;
  TUniversalObject& operator=(const TUniversalObject&) = delete;

  // ----- Identity and state ------------------------------------------------------------------------
  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string_view aValue);
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t aValue);
  std::uint8_t ID2() const { return FID2; }
  void SetID2(std::uint8_t aValue);
  std::int32_t ParentID() const { return FParentID; }
  void SetParentID(std::int32_t aValue);
  std::uint8_t ParentID2() const { return FParentID2; }
  void SetParentID2(std::uint8_t aValue);
  std::int32_t TypID() const { return FTypID; }
  void SetTypID(std::int32_t aValue);
  std::int32_t ZuordnungNr() const { return FZuordnungNr; }
  void SetZuordnungNr(std::int32_t aValue);
  std::int32_t SecurityValue() const { return FSecurityValue; }
  void SetSecurityValue(std::int32_t aValue);
  std::int32_t SortOrder() const { return FSortOrder; }
  void SetSortOrder(std::int32_t aValue);
  TUniversalList* ParentList() const { return FParentList; }
  TServerInfo ServerInfo() const { return FServerInfo; }
  void SetServerInfo(TServerInfo aValue) { FServerInfo = aValue; }
  std::uint16_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(std::uint16_t aValue) { FImageIndex = aValue; }
  std::uint16_t SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(std::uint16_t aValue) { FSelectedIndex = aValue; }
  TDateTime LastUpdate() const { return FLastUpdate; }
  void SetLastUpdate(TDateTime aValue) { FLastUpdate = aValue; }
  std::int16_t UpdateNr() const { return FUpdateNr; }
  void SetUpdateNr(std::int16_t aValue) { FUpdateNr = aValue; }
  // A free slot for the user; never owned or freed.
  void* Data() const { return FData; }
  void SetData(void* aValue) { FData = aValue; }
  std::uint32_t ObjectStatus_AsInteger() const { return FObjectStatus; }
  void SetObjectStatus_AsInteger(std::uint32_t aValue) { FObjectStatus = aValue; }
  bool GetObjectStatusBit(int aIndex) const;
  void SetObjectStatusBit(int aIndex, bool aValue);
  std::uint32_t StatusDef() const { return FStatusDef; }

  bool ChildsExists() const { return Bit(0); }
  void SetChildsExists(bool aValue) { PutBit(0, aValue); }
  bool Properties_Loaded() const { return Bit(1); }
  void SetProperties_Loaded(bool aValue) { PutBit(1, aValue); }
  bool ChildList_Loaded() const { return Bit(2); }
  void SetChildList_Loaded(bool aValue) { PutBit(2, aValue); }
  bool Status_Changed() const { return Bit(3); }
  void SetStatus_Changed(bool aValue) { PutBit(3, aValue); }
  bool Status_Deleted() const { return Bit(4); }
  void SetStatus_Deleted(bool aValue);
  bool Status_Moved() const { return Bit(5); }
  void SetStatus_Moved(bool aValue) { PutBit(5, aValue); }
  bool Status_Archiv() const { return Bit(6); }
  void SetStatus_Archiv(bool aValue) { PutBit(6, aValue); }
  bool Status_X() const { return Bit(7); }
  void SetStatus_X(bool aValue) { PutBit(7, aValue); }
  bool ParentObjStatusDeleted() const { return Bit(8); }
  void SetParentObjStatusDeleted(bool aValue) { PutBit(8, aValue); }
  bool Status_NameChanged() const { return Bit(9); }
  void SetStatus_NameChanged(bool aValue) { PutBit(9, aValue); }
  // Bits 15 to 30 of StatusDef as private bits 0 to 15.
  bool GetPrivateStatusBit(int aIndex) const;
  void SetPrivateStatusBit(int aIndex, bool aValue);

  void ResetStatus(bool aWithProps);
  // Sets ObjectStatus bit 8 of the object that owns the list holding this object.
  void MarkParentObjectStatus();

  // ----- Containers ----------------------------------------------------------------------------------
  TUniversalList* ChildList() const { return FChildList.get(); }
  TPropertyList* Props() const { return FProps.get(); }
  TPropertyList_Short* ShortProps() const { return FShortProps.get(); }
  TPropertyList_Short* Refs() const { return FRefs.get(); }
  // Replaces the reference list, which the object owns from then on; the previous one is handed
  // back to the caller.
  std::unique_ptr<TPropertyList_Short> SetRefs(std::unique_ptr<TPropertyList_Short> aRefs);
  TUniversalList& PrepareChildList();
  TPropertyList& PreparePropertyList();
  TPropertyList_Short& PreparePropertyListShort();
  // Without a reference list, copies the template's items into a new one; nullptr when none.
  TPropertyList_Short* PrepareRefList(const TPropertyList_Short* aRefVorlage);
  void FreeAndNilChildList();
  void FreeAndNilRefList();
  void FreeAndNilPropertyList();
  void FreeAndNilShortPropertyList();

  // ----- Queries -------------------------------------------------------------------------------------
  bool HasObjectProps() const;
  bool HasObjectShortProps() const;
  bool HasObjectRefs() const;
  bool HasObjectChilds(TAccessKind aMinAccessKind) const;
  bool HasObjectChanges(TSearchTyp aSearchTyp, bool aTestOwnChildList, bool aTestAllChildLists) const;
  bool HasObjectServerInfo(TServerInfos aServerInfos, bool aTestOwnChildList, bool aTestAllChildLists) const;
  bool IsObjectOneChild(const TUniversalObject* aTreeStartObject) const;
  // The object that owns the list holding this one; nullptr in a top list or without a list.
  TUniversalObject* ParentObject() const;
  int GetListIndex() const;
  int GetSaveSize() const;
  // The object record: tag 3, the fixed fields (texts in the version's encoding), the containers
  // that exist, tag 4.
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const;
  // Reads the record after its tag 3. Damage raises EUniListReadError, or in message mode is shown
  // and marks the stream damaged, the object keeping what was read.
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion);
  // The object's visit: start, references, properties (aWithProps), children (aWithChilds), end.
  void EnumItems(const TUniEnumProc& aUniEnumProc, bool aWithChilds, bool aWithProps, std::u16string* aUniTxt);
  // Whether this object is older than aOther: by update number, the time stamps deciding when
  // ours is higher; by time stamp alone with aTestOnlyLastUpdate.
  bool IsOlderThan(const TUniversalObject& aOther, bool aTestOnlyLastUpdate) const;

  // ----- Property access -----------------------------------------------------------------------------
  TPropertyObject* SearchPropertyByName(std::u16string_view aPropertyName) const;
  TPropertyObject* SearchPropertyByID(std::int32_t aPropID) const;
  TPropertyObject_Short* SearchShortPropertyByID(std::int32_t aPropID) const;
  // The first graphic link of the full properties; nullptr without properties.
  TPr_GraphicLink* SearchFirstCADConstruction() const;
  // The graphic link of the construction in the drawing: the full properties first, then the short
  // values; nullptr when neither has one.
  TCustomPropertyObject* SearchConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID) const;
  TCustomPropertyObject* SearchConstructionByList(const TIntegerList& aConstructionList,
                                                  std::int32_t aZeichnungsID) const;
  // The error property of the place and index, else the first error; nullptr without properties.
  // aOnFailGiveFirstError is accepted and not consulted: the first error is always the fallback.
  TPr_Error* GetError(std::uint8_t aFehlerObjektOrt, std::int32_t aFehlerObjektIndex,
                      bool aOnFailGiveFirstError) const;
  // This object or the nearest ancestor whose short values hold a graphic link; nullptr when none.
  TUniversalObject* GetPrevObject_WithGraphicLink() const;

  // ----- The property bag ----------------------------------------------------------------------------
  // The short value of the ID, created with the kind when missing; nullptr when it holds another kind.
  TPropertyObject_Short* GetOrCreateShortProperty(TPropertyKind aKind, std::int32_t aID);
  TPr_Single_Short* SetShortPropertySingle(std::int32_t aID, float aValue);
  TPropertyObject_Short* FindShortProperty(std::int32_t aID) const;
  TPr_Single_Short* GetShortPropertySingle(std::int32_t aID, float& aValue) const;

  // ----- Copying and removal -------------------------------------------------------------------------
  // Takes over identity, status, references, and on request properties and children.
  void Assign(const TUniversalObject& aSource, bool aAssignProps, bool aAssignChildList, std::uint16_t aMaxChildLevel);
  // Assign(nullptr): the object is removed from its list and freed there; a free object is freed
  // by its owner, so nothing happens then.
  void Assign(std::nullptr_t);
  void Assign_OnlyNewerData(const TUniversalObject* aSource, bool aAssignProps, bool aUseLastUpdateTimeProperties,
                            bool aUseLastUpdateTimeTables, bool aResetStatusAssignedData, bool aAssignData,
                            bool aAssignImageIndex, bool& aListObjectChanged, bool aTestOnlyLastUpdate,
                            bool& aOnlySecurityChanged);
  // A free copy (identity taken over by Assign); it knows this object's list when aSetParentList,
  // without being added to it.
  std::unique_ptr<TUniversalObject> DuplicateObject(bool aSetParentList, bool aWithProps_And_ShortProps,
                                                    bool aWithChildLists) const;
  // Removes the object from its list, which frees it: nothing of it may be touched afterwards.
  // A free object is freed by its owner, so the call does nothing then.
  void Delete();

  // ----- Tree navigation -----------------------------------------------------------------------------
  TUniversalObject* GetFirstChild() const;
  TUniversalObject* GetLastChild() const;
  TUniversalObject* GetFirstSibling() const;
  TUniversalObject* GetLastSibling() const;
  TUniversalObject* GetNextSibling() const;
  TUniversalObject* GetPrevSibling() const;
  TUniversalObject* GetNextSiblingEx() const;
  TUniversalObject* GetNext() const;
  TUniversalObject* GetPrev() const;
  // The same steps until an object with changes of the search type.
  TUniversalObject* GetNext(TSearchTyp aSearchTyp) const;
  TUniversalObject* GetPrev(TSearchTyp aSearchTyp) const;
  TUniversalObject* GetNextSibling(TSearchTyp aSearchTyp) const;
  TUniversalObject* GetPrevSibling(TSearchTyp aSearchTyp) const;
  // The same steps until aCompareProc(object, aValueItem) answers true.
  TUniversalObject* GetNext(const TUOCompareProc& aCompareProc, const TUniversalObject* aValueItem) const;
  TUniversalObject* GetPrev(const TUOCompareProc& aCompareProc, const TUniversalObject* aValueItem) const;
  TUniversalObject* GetNextSibling(const TUOCompareProc& aCompareProc, const TUniversalObject* aValueItem) const;
  TUniversalObject* GetPrevSibling(const TUOCompareProc& aCompareProc, const TUniversalObject* aValueItem) const;

 protected:
  // Replaces the child list, freeing the old one: for objects whose children need a list class of
  // their own (the save object's save list).
  void ReplaceChildList(std::unique_ptr<TUniversalList> aChildList);

 private:
  friend class TUniversalList;
  bool Bit(int aBit) const { return ((FStatusDef >> aBit) & 1u) != 0; }
  void PutBit(int aBit, bool aValue);
  // Steps with aStep from this object until aWanted holds; nullptr at the end of the walk.
  template <class Step, class Wanted>
  TUniversalObject* StepUntil(Step&& aStep, Wanted&& aWanted) const {
    for (TUniversalObject* o = aStep(this); o; o = aStep(o))
      if (aWanted(o)) return o;
    return nullptr;
  }
  void ReadFixedFields(TUniMemoryStream& aStream, int aVersion);
  void ReadContainers(TUniMemoryStream& aStream, int aVersion);
  void MergeNewerProperties(const TUniversalObject& aSource, bool aResetStatus, bool& aListObjectChanged);
  void MergeNewerShortValues(const TUniversalObject& aSource, bool aResetStatus, bool& aListObjectChanged);

  // Widest members first, the bytes last: no padding between them keeps the object, of which a
  // file holds many thousands, within 144 bytes.
  std::u16string FName;
  TUniversalList* FParentList = nullptr;
  void* FData = nullptr;
  TDateTime FLastUpdate{36526.0};
  std::unique_ptr<TUniversalList> FChildList;
  std::unique_ptr<TPropertyList> FProps;
  std::unique_ptr<TPropertyList_Short> FShortProps;
  std::unique_ptr<TPropertyList_Short> FRefs;
  std::int32_t FID = 0;
  std::int32_t FParentID = 0;
  std::int32_t FTypID = 0;
  std::int32_t FZuordnungNr = 0;
  std::uint32_t FStatusDef = 0;
  std::int32_t FSecurityValue = 0;
  std::int32_t FSortOrder = 0;
  std::uint32_t FObjectStatus = 0;
  int FInternListIndex = 0;
  std::uint16_t FImageIndex = 0;
  std::uint16_t FSelectedIndex = 0;
  std::int16_t FUpdateNr = 0;
  std::uint8_t FID2 = 0;
  std::uint8_t FParentID2 = 0;
  TServerInfo FServerInfo = TServerInfo::siNone;
};

// ----- Bit routines -----------------------------------------------------------------------------------

// Bits 0 to 7; other bit numbers (taken modulo 32) read false and change nothing.
bool GetBit_Byte(std::uint8_t aValue, int aBit);
void SetBit_Byte(std::uint8_t& aValue, int aBit, bool aNewValue);
// Bit numbers taken modulo 32.
bool GetBit_Integer(std::int32_t aValue, int aBit);
void SetBit_Integer(std::int32_t& aValue, int aBit, bool aNewValue);

// ----- Search-object tests ----------------------------------------------------------------------------

// The name search mask: ObjectStatus bit 1 case-sensitive, bit 2 anchored, bit 3 star wildcards.
bool MatchesSearchMask(const TUniversalObject& aSearchObject, std::u16string_view aName, std::u16string_view aMask);
// The reference match of the positions the search object's boolean properties select;
// ObjectStatus bit 8 negates.
bool MatchesSearchRefs(const TUniversalObject& aSearchObject, const TPropertyList_Short* aCandidateRefs);

}  // namespace korvant
