#pragma once
// The drawing spaces of a document: paper spaces (each with its own entities and an object
// coordinate system turned half about X), the one model space and the layouts that tie a paper
// space to its block, viewport and coordinate systems. Elements signal their changes to their
// table, which signals its own. Names compare ignoring letter case (umlauts included), handles
// exactly; look-ups answer the first match. Index access outside a table answers nullptr or does
// nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/entities/tables/CADTableHelpers.h"
#include "core/CADPoints.h"

namespace korvant {

class ICADDocument;
class TCAD_Entity;
class TCAD_EntityList;

// The change signal of spaces, layouts and their tables: the sender is the element or the table.
using TSpaceNotifyEvent = std::function<void(const void* aSender)>;

// What paper and model spaces share: a name and handle, a flag, a base point, a description and
// the handle of their layout object.
class TCAD_SpaceBase {
 public:
  virtual ~TCAD_SpaceBase() = default;

  const std::string& Name() const { return FName; }
  // A different name (exactly) is stored and signalled.
  void SetName(const std::string& aValue);
  std::uint8_t Flag() const { return FFlag; }
  void SetFlag(std::uint8_t aValue);
  const std::string& XRefPath() const { return FXRefPath; }
  // Stored without a signal.
  void SetXRefPath(const std::string& aValue) { FXRefPath = aValue; }
  const TPoint3D& BasePoint() const { return FBasePoint; }
  // A point that is not equal to the present one is stored and signalled.
  void SetBasePoint(const TPoint3D& aValue);
  const std::string& Description() const { return FDescription; }
  // Taken only when it differs other than in letter case.
  void SetDescription(const std::string& aValue);
  const std::string& LayoutObjHandle() const { return FLayoutObjHandle; }
  // Always stored and signalled.
  void SetLayoutObjHandle(const std::string& aValue);

  TSpaceNotifyEvent OnChange;

 protected:
  void SetSpaceHandle(const std::string& aValue);
  void CopySpace(const TCAD_SpaceBase& aSource, bool aWithBasePoint);
  void Signal() {
    if (OnChange) OnChange(this);
  }

  std::string FName;
  std::string FHandle;
  std::uint8_t FFlag = 0;
  std::string FXRefPath;
  TPoint3D FBasePoint;
  std::string FDescription;
  std::string FLayoutObjHandle;
};

class TCAD_PaperSpace : public TCAD_SpaceBase {
 public:
  // An empty entity list of the document; the object coordinate system maps (x, y, z) to
  // (x, -y, -z).
  explicit TCAD_PaperSpace(ICADDocument* ADocument);
  ~TCAD_PaperSpace() override;
  TCAD_PaperSpace(const TCAD_PaperSpace&) = delete;
  TCAD_PaperSpace& operator=(const TCAD_PaperSpace&) = delete;

  const std::string& PaperSpaceHandle() const { return FHandle; }
  void SetPaperSpaceHandle(const std::string& aValue) { SetSpaceHandle(aValue); }
  TCAD_EntityList& EntityList() const { return *FEntityList; }
  // Copies the given list's entities into the own list; no signal.
  void SetEntityList(const TCAD_EntityList* aValue);
  Matrix& OCS() { return FMatrix; }
  const Matrix& OCS() const { return FMatrix; }

  // Everything but the matrix, the entities included; then signals.
  void assign(const TCAD_PaperSpace& Source);
  TCAD_Entity* GetEntityByHandle(const std::string& Handle) const;
  bool max_min_extents(TPoint3D& emax, TPoint3D& emin);

  TSpaceNotifyEvent OnAfterSaveToStream;
  TSpaceNotifyEvent OnAfterLoadFromStream;
  TSpaceNotifyEvent OnBeforeSaveToStream;
  TSpaceNotifyEvent OnBeforeLoadFromStream;

 private:
  std::unique_ptr<TCAD_EntityList> FEntityList;
  Matrix FMatrix;
};

class TCAD_ModelSpace : public TCAD_SpaceBase {
 public:
  TCAD_ModelSpace() = default;
  const std::string& ModelSpaceHandle() const { return FHandle; }
  void SetModelSpaceHandle(const std::string& aValue) { SetSpaceHandle(aValue); }
  // Everything but the base point; then signals.
  void assign(const TCAD_ModelSpace& Source);

 private:
  friend class TCAD_ModelSpaceList;
};

// A layout: every setter stores and signals, also an unchanged value.
class TCAD_Layout {
 public:
  explicit TCAD_Layout(ICADDocument* ADocument) : FDocument(ADocument) {}

  // Every value and handle; not the document or the event. Then signals.
  void assign(const TCAD_Layout& Source);
  // 190 plus the characters of the name and the five handles.
  int GetSaveSize() const;
  // A paper space of the document names this layout's handle (ignoring letter case).
  bool IsLayoutUsed() const;

#define KORVANT_LAYOUT_PROPERTY(type, name)         \
  const type& name() const { return F##name; }      \
  void Set##name(const type& aValue) {              \
    F##name = aValue;                               \
    Signal();                                       \
  }
  KORVANT_LAYOUT_PROPERTY(double, Elev)
  KORVANT_LAYOUT_PROPERTY(std::int16_t, Flag)
  KORVANT_LAYOUT_PROPERTY(std::int16_t, UCSOrthoViewType)
  KORVANT_LAYOUT_PROPERTY(std::int16_t, TabOrder)
  KORVANT_LAYOUT_PROPERTY(std::string, Name)
  KORVANT_LAYOUT_PROPERTY(TPoint2D, LimMin)
  KORVANT_LAYOUT_PROPERTY(TPoint2D, LimMax)
  KORVANT_LAYOUT_PROPERTY(TPoint3D, ExtMin)
  KORVANT_LAYOUT_PROPERTY(TPoint3D, InsPt)
  KORVANT_LAYOUT_PROPERTY(TPoint3D, ExtMax)
  KORVANT_LAYOUT_PROPERTY(TPoint3D, UCSOrg)
  KORVANT_LAYOUT_PROPERTY(TPoint3D, UCSXDir)
  KORVANT_LAYOUT_PROPERTY(TPoint3D, UCSYDir)
  KORVANT_LAYOUT_PROPERTY(std::string, UCSObjHandle)
  KORVANT_LAYOUT_PROPERTY(std::string, PaperSpaceBlockHandle)
  KORVANT_LAYOUT_PROPERTY(std::string, BaseUCSObjHandle)
  KORVANT_LAYOUT_PROPERTY(std::string, LastActiveVPort)
  KORVANT_LAYOUT_PROPERTY(std::string, LayoutHandle)
#undef KORVANT_LAYOUT_PROPERTY

  ICADDocument* Document() const { return FDocument; }
  TSpaceNotifyEvent OnChange;

 private:
  void Signal() {
    if (OnChange) OnChange(this);
  }

  double FElev = 0.0;
  std::int16_t FFlag = 0;
  std::int16_t FUCSOrthoViewType = 0;
  std::int16_t FTabOrder = 0;
  std::string FName;
  TPoint2D FLimMin;
  TPoint2D FLimMax;
  TPoint3D FExtMin;
  TPoint3D FInsPt;
  TPoint3D FExtMax;
  TPoint3D FUCSOrg;
  TPoint3D FUCSXDir;
  TPoint3D FUCSYDir;
  std::string FUCSObjHandle;
  std::string FPaperSpaceBlockHandle;
  std::string FBaseUCSObjHandle;
  std::string FLastActiveVPort;
  std::string FLayoutHandle;
  ICADDocument* FDocument;
};

// What the three tables share: the owned elements, the document, the status byte and the change
// signal an element's change is routed to.
template <class T>
class TCAD_SpaceTable {
 public:
  TCAD_SpaceTable(ICADDocument* ADocument, std::int32_t aUniObjectID)
      : UniObjectID(aUniObjectID), FDocument(ADocument) {}
  virtual ~TCAD_SpaceTable() {
    for (const auto& element : FList) element->OnChange = nullptr;
  }
  TCAD_SpaceTable(const TCAD_SpaceTable&) = delete;
  TCAD_SpaceTable& operator=(const TCAD_SpaceTable&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  // nullptr outside 0 .. Count - 1.
  T* Get(int Index) const {
    return Index >= 0 && Index < Count() ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
  }
  int IndexOfName(const std::string& aName) const;
  ICADDocument* Document() const { return FDocument; }

  bool Status_Changed() const { return FStatus.Status_Changed(); }
  void SetStatus_Changed(bool aValue) { FStatus.SetStatus_Changed(aValue); }
  bool Status_Deleted() const { return FStatus.Status_Deleted(); }
  void SetStatus_Deleted(bool aValue) { FStatus.SetStatus_Deleted(aValue); }

  std::int32_t UniObjectID;
  TSpaceNotifyEvent OnChange;

 protected:
  void Signal() {
    if (OnChange) OnChange(this);
  }
  void Hook(T& aElement) {
    aElement.OnChange = [this](const void*) { Signal(); };
  }
  // Hooks and appends without a signal.
  T* AppendHooked(std::unique_ptr<T> aElement) {
    Hook(*aElement);
    FList.push_back(std::move(aElement));
    return FList.back().get();
  }
  T* ByIndex(int aIndex) const { return aIndex >= 0 ? FList[static_cast<std::size_t>(aIndex)].get() : nullptr; }
  void FreeAll() {
    for (const auto& element : FList) element->OnChange = nullptr;
    FList.clear();
  }
  // Frees the element at a valid index; false otherwise.
  bool FreeAt(int aIndex);
  // Frees the old element and stores aValue; false (aValue untouched) outside the range.
  bool Replace(int aIndex, std::unique_ptr<T>& aValue);
  void TakeTableFields(const TCAD_SpaceTable& aSource) {
    FDocument = aSource.FDocument;
    UniObjectID = aSource.UniObjectID;
    FStatus.StatusDef = aSource.FStatus.StatusDef;
  }

  std::vector<std::unique_ptr<T>> FList;
  ICADDocument* FDocument;
  TTableStatus FStatus;
};

class TCAD_PaperSpaceList : public TCAD_SpaceTable<TCAD_PaperSpace> {
 public:
  explicit TCAD_PaperSpaceList(ICADDocument* ADocument);

  void Clear();
  // -1 for nullptr; otherwise hooked, appended and signalled.
  int Add(std::unique_ptr<TCAD_PaperSpace> aPaperSpace);
  // Named, hooked and appended without a signal; nullptr when creating it fails.
  TCAD_PaperSpace* NewPaperSpace(const std::string& PaperSpaceName);
  int Create_Or_Find_PaperSpace(const std::string& PaperSpaceName);
  int IndexOfHandle(const std::string& aHandle) const;
  TCAD_PaperSpace* GetPaperSpace(const std::string& aName) const { return ByIndex(IndexOfName(aName)); }
  TCAD_PaperSpace* GetPaperSpace_ByHandle(const std::string& aHandle) const { return ByIndex(IndexOfHandle(aHandle)); }
  TCAD_Entity* GetEntityByHandle(const std::string& Handle) const;
  // True when a paper space was freed.
  bool Delete(int Index);
  int Remove(const std::string& aName);
  // Outside the range aValue is handed back; otherwise the old element is freed, aValue hooked
  // and stored, and the table signals.
  std::unique_ptr<TCAD_PaperSpace> Put(int Index, std::unique_ptr<TCAD_PaperSpace> Value);
  void Assign(const TCAD_PaperSpaceList& aSource);

  std::int32_t SecurityValue = 2147483647;
  std::int32_t SortOrder = 0;
  std::int16_t UpdateNr = 0;
  double LastUpdate = 0.0;
  std::int32_t Serverinfo = 0;
  TSpaceNotifyEvent OnAfterSaveToStream;
  TSpaceNotifyEvent OnAfterLoadFromStream;
  TSpaceNotifyEvent OnBeforeSaveToStream;
  TSpaceNotifyEvent OnBeforeLoadFromStream;
};

// Always exactly one model space.
class TCAD_ModelSpaceList : public TCAD_SpaceTable<TCAD_ModelSpace> {
 public:
  // Holds the standard model space, named and with the handle "Modellbereich".
  explicit TCAD_ModelSpaceList(ICADDocument* ADocument);

  // Frees the model space and creates the standard one again (named); signals.
  void Clear();
  // The model space (made when there is none, else the present one renamed nothing) gets the
  // handle "Modellbereich"; signals.
  void CreateStandardModelSpace();
  int IndexOfHandle(const std::string& aHandle) const;
  TCAD_ModelSpace* GetModelSpace(const std::string& aName) const { return ByIndex(IndexOfName(aName)); }
  TCAD_ModelSpace* GetModelSpace_ByHandle(const std::string& aHandle) const { return ByIndex(IndexOfHandle(aHandle)); }
  std::unique_ptr<TCAD_ModelSpace> Put(int Index, std::unique_ptr<TCAD_ModelSpace> Value);
  // Ends with one model space, a copy of the source's last.
  void Assign(const TCAD_ModelSpaceList& aSource);

 private:
  // The present model space (the name ignored) or a new one of that name; signals.
  TCAD_ModelSpace* CreateModelSpace(const std::string& aName);
};

class TCAD_LayoutList : public TCAD_SpaceTable<TCAD_Layout> {
 public:
  explicit TCAD_LayoutList(ICADDocument* ADocument);

  void Clear();
  // -1 for nullptr; otherwise hooked and appended (no signal).
  int Add(std::unique_ptr<TCAD_Layout> aLayout);
  TCAD_Layout* NewItem(const std::string& LayoutName);
  int Create_Or_Find_Layout(const std::string& LayoutName);
  // By LayoutHandle.
  int IndexOfHandle(const std::string& aHandle) const;
  TCAD_Layout* GetLayout(const std::string& aName) const { return ByIndex(IndexOfName(aName)); }
  TCAD_Layout* GetLayout_ByHandle(const std::string& aHandle) const { return ByIndex(IndexOfHandle(aHandle)); }
  // True when a layout was freed.
  bool Delete(int Index);
  int Remove(const std::string& aName);
  // Stores Value without hooking it; signals.
  std::unique_ptr<TCAD_Layout> Put(int Index, std::unique_ptr<TCAD_Layout> Value);
  void Assign(const TCAD_LayoutList& aSource);
};

}  // namespace korvant
