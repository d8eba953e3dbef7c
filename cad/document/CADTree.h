#pragma once
// The model-space content of a document: a tree of named objects, floors at the top, groups in
// floors, constructions in groups and the drawing entities in the constructions. Objects carry
// status bits (changed marks travel up to the floor), the application's sort key and data
// pointer; the lists own their objects, hand out IDs through the document, search, draw, snap,
// pick and clean up.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADEntityList.h"
#include "core/CADPoints.h"
#include "uniobject/NumberLists.h"

namespace korvant {

class TUniversalCADObject;
class TUniversalCADList;

inline constexpr std::uint8_t TypFloor = 100;
inline constexpr std::uint8_t TypGroup = 101;
inline constexpr std::uint8_t TypConstruction = 102;
// The placeholder a copy starts with before the source's values are copied over it.
inline constexpr std::int32_t CopyPlaceholderID = -88;
inline constexpr std::uint8_t CopyPlaceholderTyp = 88;

// What the tree needs of the document that holds it: the document the entity lists read, the ID
// source, the current objects and the snap controller's construction lists.
class ICADTreeDocument {
 public:
  virtual ~ICADTreeDocument() = default;
  virtual ICADDocument* EntityDocument() = 0;
  // The next free (negative) object ID.
  virtual std::int32_t FindNextFreeID() = 0;
  virtual void SetCurrentFloor(TUniversalCADObject* aObject) = 0;
  virtual void SetCurrentGroup(TUniversalCADObject* aObject) = 0;
  virtual void SetCurrentConstruction(TUniversalCADObject* aObject) = 0;
  // nullptr where the document has no snap controller.
  virtual const TIntegerList* SelectedConstr() const = 0;
  virtual const TIntegerList* HighlightedConstr() const = 0;
  // An entity leaves the tree (removed or freed); the document drops it from its choice.
  virtual void EntityLeaving(const TCAD_Entity* /*aEntity*/) {}
  // A tree object made its entity list (the document hooks the list's change events).
  virtual void EntityListCreated(TCAD_EntityList& /*aList*/) {}
};

// The ID allocation rule: from aCandidate downwards, the first value that is neither one of the
// reserved IDs of the document's own lists (-1 … -4) nor used anywhere in aFloors; aCandidate
// becomes one below the result.
std::int32_t NextFreeTreeID(std::int32_t& aCandidate, const TUniversalCADList& aFloors);

class TUniversalCADObject : public ICADListParent {
 public:
  static constexpr std::uint8_t StatusChangedBit = 8;
  static constexpr std::uint8_t StatusDeletedBit = 16;
  static constexpr std::uint8_t StatusStandardBit = 128;
  static constexpr std::int32_t CustomChangedBit = 8;

  TUniversalCADObject(std::int32_t ID_, std::uint8_t TypID_, std::int32_t ParentID_, const std::string& Name_,
                      TUniversalCADList* ParentList_);
  ~TUniversalCADObject() override;
  TUniversalCADObject(const TUniversalCADObject&) = delete;
  TUniversalCADObject& operator=(const TUniversalCADObject&) = delete;

  // ---- properties ----
  const std::string& Name() const { return FName; }
  void SetName(const std::string& aValue);
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t aValue);
  std::int32_t ParentID() const { return FParentID; }
  void SetParentID(std::int32_t aValue);
  // Written directly, without marking.
  void SetParentIDQuiet(std::int32_t aValue) { FParentID = aValue; }
  std::int32_t TypID() const override { return FTypID; }
  void SetTypID(std::uint8_t aValue);
  std::uint8_t StatusDef() const { return FStatusDef; }
  std::int32_t SortOrder = 0;
  TCAD_EntityList* Entities() const { return FEntities.get(); }
  bool Visible() const override { return FVisible; }
  void SetVisible(bool aValue);
  TUniversalCADList* ParentList() const { return FParentList; }
  void SetParentList(TUniversalCADList* aValue) { FParentList = aValue; }
  TUniversalCADList* ChildList() const { return FChildList.get(); }
  bool ShellFang = true;
  bool CanMove = true;
  // Free for the application; not owned.
  void* Data = nullptr;
  std::int32_t CustomStatus() const { return FCustomStatus; }
  void SetCustomStatus(std::int32_t aValue) { FCustomStatus = aValue; }
  const std::string& CustomName() const { return FCustomName; }
  void SetCustomName(const std::string& aValue);

  // ---- status ----
  bool Status_Changed() const { return (FStatusDef & StatusChangedBit) != 0; }
  // True also marks every ancestor; false touches only this object.
  void SetStatus_Changed(bool aValue);
  bool Status_Deleted() const { return (FStatusDef & StatusDeletedBit) != 0; }
  void SetStatus_Deleted(bool aValue);
  bool Status_StandardObject() const { return (FStatusDef & StatusStandardBit) != 0; }
  // Also marks the object (and its ancestors) changed.
  void SetStatus_StandardObject(bool aValue);
  // Sets the standard bit alone.
  void MarkStandardQuiet() { FStatusDef |= StatusStandardBit; }
  bool Changed() const { return (FCustomStatus & CustomChangedBit) != 0; }
  void SetChangedFlag(bool aValue);
  bool ShellFangWithParents() const;
  void ResetStatus();

  // ---- entity-list parent ----
  ICADListParent* ParentObject() const override;
  void SetChanged() override { SetChangedFlag(true); }
  TUniversalCADObject* ParentTreeObject() const;

  // ---- structure ----
  void Assign(const TUniversalCADObject& Source, bool AssignEntities, bool AssignChildList);
  ICADTreeDocument* GetCADDocument() const;
  bool HasObjectChilds() const;
  bool HasObjectEntities(bool onlyOneLevel) const;
  TUniversalCADList* PrepareChildList();
  TCAD_EntityList* PrepareEntityList();
  TUniversalCADObject* TopObject();
  void Initialize_Standard();
  std::string NameWithParent(const std::string& DelimiterStr) const;
  bool Parentsvisible() const;

  // ---- extents, drawing, picks ----
  void UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions);
  void Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
  // The draw style of this object's entities from the snap controller's lists.
  TSelectDrawStyle ChooseDrawStyle() const;
  bool Entities_TouchedRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax);
  bool Entities_InsideRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax);
  // Nothing when invisible; otherwise each own entity passing the test with a visible layer goes
  // to aSink, then the child list's entities.
  void FindEntities_TouchedRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax,
                                const std::function<void(TCAD_Entity*)>& aSink);
  void FindEntities_InsideRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax,
                               const std::function<void(TCAD_Entity*)>& aSink);
  void NotifyEntitiesChanged();

 private:
  void Mark() { SetStatus_Changed(true); }
  void FindEntities(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax, bool aInside,
                    const std::function<void(TCAD_Entity*)>& aSink);
  bool EntitiesInRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax, bool aInside);

  std::string FName;
  std::int32_t FID;
  std::int32_t FParentID;
  std::uint8_t FTypID;
  std::uint8_t FStatusDef = 0;
  std::unique_ptr<TCAD_EntityList> FEntities;
  bool FVisible = true;
  TUniversalCADList* FParentList;
  std::unique_ptr<TUniversalCADList> FChildList;
  std::int32_t FCustomStatus = CustomChangedBit;
  std::string FCustomName;
};

class TUniversalCADList {
 public:
  TUniversalCADList(TUniversalCADObject* ParentObject_, ICADTreeDocument* CADDocument_);
  ~TUniversalCADList();
  TUniversalCADList(const TUniversalCADList&) = delete;
  TUniversalCADList& operator=(const TUniversalCADList&) = delete;

  ICADTreeDocument* CADDocument() const { return FCADDocument; }
  void SetCADDocument(ICADTreeDocument* aValue) { FCADDocument = aValue; }
  TUniversalCADObject* ParentObject() const { return FParentObject; }
  void SetParentObject(TUniversalCADObject* aValue) { FParentObject = aValue; }
  double LastUpdate = 0.0;

  // ---- content (a bad index throws std::out_of_range unless noted) ----
  int Count() const { return static_cast<int>(FItems.size()); }
  TUniversalCADObject* Get(int Index) const;
  // Replaces the object at Index; the replaced one is freed.
  void Put(int Index, std::unique_ptr<TUniversalCADObject> Item);
  void Clear();
  // Empties the list and hands the objects back.
  std::vector<std::unique_ptr<TUniversalCADObject>> ClearListOnly();
  int Add(std::unique_ptr<TUniversalCADObject> Item);
  int AddWithParent(std::unique_ptr<TUniversalCADObject> Item);
  TUniversalCADObject* NewItem(std::int32_t ID_, std::uint8_t TypID_, const std::string& Name_);
  TUniversalCADObject* NewFloor(const std::string& Name_);
  TUniversalCADObject* NewGroup(const std::string& Name_);
  TUniversalCADObject* NewConstruction(const std::string& Name_);
  // Appends one copy; CopyBlocks has no effect. The copy keeps the source's IDs.
  TUniversalCADObject* CopyItem(const TUniversalCADObject& ItemToCopy, bool CopyEntities, bool CopyBlocks,
                                bool CopyChildLists);
  // False (and nothing taken) for an index outside 0 … Count.
  bool Insert(int Index, std::unique_ptr<TUniversalCADObject>& Item);
  // Removes only the object at Index (onlyonelevel has no further effect); without DoFree the
  // object is handed back.
  std::unique_ptr<TUniversalCADObject> Delete(int Index, bool DoFree, bool onlyonelevel);
  // The first occurrence here, then (unless onlyonelevel) in the child lists below; what is
  // removed without DoFree is handed back (the first one found).
  std::unique_ptr<TUniversalCADObject> Remove(TUniversalCADObject* Item, bool DoFree, bool onlyonelevel);
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);

  // ---- searches ----
  int IndexOfName(const std::string& Item_Name) const;
  int IndexOfID(std::int32_t ID_) const;
  int IndexOfObject(const TUniversalCADObject* UniObject) const;
  TUniversalCADObject* SearchObjectByID(std::int32_t ID_, bool OnlyOneLevel) const;
  TUniversalCADObject* SearchObjectBySortOrder(std::int32_t SortOrder_, bool OnlyOneLevel) const;
  TUniversalCADObject* SearchObjectByEntityList(const TCAD_EntityList* EntityList, bool OnlyOneLevel) const;
  TUniversalCADObject* SearchObjectByName(const std::string& Item_Name, bool OnlyOneLevel, bool CheckUppercase) const;
  bool FindAndReplace_ParentID(std::int32_t OldParentID_, std::int32_t NewParentID_, bool SetStatus_Changed,
                               bool StopAfterFirstObject);
  std::string FindName_AlsEindeutig(const std::string& CurName) const;
  std::int32_t GetParentID() const;
  int CountOfAllObjects() const;
  TUniversalCADList* TopList();
  int Level() const;
  void Initialize_Standard(int TypID);

  // ---- extents, drawing, snapping, picks ----
  void UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions);
  void Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
  void NotifyEntityLists();
  void PunktFang(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult, bool StopAfterFirstSuccess);
  void SearchConstruction_FromCAD3D(const TPoint& P, const TFangContextInfo& FangContext, const TPoint& Pmin,
                                    const TPoint& Pmax, TIntegerList& SelectionList);
  // Every entity of visible objects (deleted ones included) passing the test with a visible layer
  // goes to aSink, in tree order.
  template <class Sink>
  void FindEntities_TouchedRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax,
                                Sink&& aSink) {
    WalkRect(FangContext, Pmin, Pmax, false, [&](TCAD_Entity* e) {
      aSink(e);
      return false;
    });
  }
  template <class Sink>
  void FindEntities_InsideRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax,
                               Sink&& aSink) {
    WalkRect(FangContext, Pmin, Pmax, true, [&](TCAD_Entity* e) {
      aSink(e);
      return false;
    });
  }
  bool Entities_TouchedRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax);
  bool Entities_InsideRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax);

  // ---- used-by queries and clean-up ----
  bool IsLayerUsed(std::int32_t LayerID_) const;
  bool IsLTypeUsed(std::int32_t LTypeID_) const;
  bool IsStyleUsed(const std::string& Stylename_) const;
  bool IsDimStyleUsed(const std::string& DimStyleHandle_) const;
  // Frees every entity whose handle is not in the list.
  void DeleteNotUsedEntities(const std::vector<std::string>& Entityhandlelist);
  void DeleteEmptyObjects();
  TCAD_Entity* GetEntityByHandle(const std::string& ahandle, bool onlyonelevel) const;

  // Calls aVisit(object) for every object of the subtree, depth first; a true answer stops and
  // answers true.
  template <class Visit>
  bool AnyObject(Visit&& aVisit) const {
    for (const auto& item : FItems) {
      if (aVisit(*item)) return true;
      if (item->ChildList() != nullptr && item->ChildList()->AnyObject(aVisit)) return true;
    }
    return false;
  }

 private:
  void CheckIndex(int Index) const;
  bool AnyEntity(const std::function<bool(const TCAD_Entity&)>& aTest) const;
  // Walks visible objects; aVisit answering true ends the walk with true.
  bool WalkRect(const TFangContextInfo& FangContext, const TPoint& Pmin, const TPoint& Pmax, bool aInside,
                const std::function<bool(TCAD_Entity*)>& aVisit, bool aSkipDWFlag64 = false);

  ICADTreeDocument* FCADDocument;
  std::vector<std::unique_ptr<TUniversalCADObject>> FItems;
  TUniversalCADObject* FParentObject;
};

// Drops the cached line-type pattern lists of every entity below List.
void ClearTreeLineTypeLists(TUniversalCADList* List);

}  // namespace korvant
