/*
 * Holds a document's paper spaces, model space and layouts in tables that own them, and passes
 * changes upward as signals. A setter or assign calls the element's OnChange, which AppendHooked
 * has routed to the table's own Signal. Elements are named before they are hooked, so naming a new
 * one signals nobody. An Assign of a table clears it, recreates the elements, copies into them and
 * then takes the table's fields. Layouts and paper spaces are linked just by handle text, which
 * IsLayoutUsed compares through the document.
 */
#include "cad/entities/tables/CADSpaces.h"

#include "cad/CADTypes.h"
#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADRegistrations.h"
#include "cad/entities/tables/CADTableHelpers.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

// A paper space or layout of the document with that name.
template <class T>
std::unique_ptr<T> MakeNamed(ICADDocument* aDocument, const std::string& aName) {
  auto element = std::make_unique<T>(aDocument);
  element->SetName(aName);
  return element;
}

}  // namespace

// ---- paper and model spaces ----

void TCAD_SpaceBase::SetName(const std::string& aValue) {
  if (aValue == FName) return;
  FName = aValue;
  Signal();
}

void TCAD_SpaceBase::SetSpaceHandle(const std::string& aValue) {
  if (aValue == FHandle) return;
  FHandle = aValue;
  Signal();
}

void TCAD_SpaceBase::SetFlag(std::uint8_t aValue) {
  if (aValue == FFlag) return;
  FFlag = aValue;
  Signal();
}

void TCAD_SpaceBase::SetBasePoint(const TPoint3D& aValue) {
  if (aValue == FBasePoint) return;
  FBasePoint = aValue;
  Signal();
}

void TCAD_SpaceBase::SetDescription(const std::string& aValue) {
  // The test ignores letter case, so replacing "Plan A" with "PLAN A" keeps the old spelling and
  // signals nothing.
  if (SameTextLatin1(aValue, FDescription)) return;
  FDescription = aValue;
  Signal();
}

void TCAD_SpaceBase::SetLayoutObjHandle(const std::string& aValue) {
  FLayoutObjHandle = aValue;
  Signal();
}

// Writes the fields directly instead of through the setters, so copying raises no signals and the
// calling assign sends one at the end.
void TCAD_SpaceBase::CopySpace(const TCAD_SpaceBase& aSource, bool aWithBasePoint) {
  FName = aSource.FName;
  FHandle = aSource.FHandle;
  FFlag = aSource.FFlag;
  FXRefPath = aSource.FXRefPath;
  if (aWithBasePoint) FBasePoint = aSource.FBasePoint;
  FDescription = aSource.FDescription;
  FLayoutObjHandle = aSource.FLayoutObjHandle;
}

TCAD_PaperSpace::TCAD_PaperSpace(ICADDocument* ADocument)
    : FEntityList(std::make_unique<TCAD_EntityList>(ADocument, TEntityListType::eltStandard)), FMatrix(IdentityMatrix) {
  // A half turn about the X axis.
  FMatrix.val[1][1] = -1.0;
  // Negating two axes keeps the determinant at 1, so this is a rotation; one sign alone would
  // mirror the space.
  FMatrix.val[2][2] = -1.0;
}

// The handlers are emptied in the body, before the members go, so none can be called while
// FEntityList is destroyed.
TCAD_PaperSpace::~TCAD_PaperSpace() {
  OnChange = nullptr;
  OnAfterSaveToStream = nullptr;
  OnAfterLoadFromStream = nullptr;
  OnBeforeSaveToStream = nullptr;
  OnBeforeLoadFromStream = nullptr;
}

void TCAD_PaperSpace::SetEntityList(const TCAD_EntityList* aValue) {
  if (aValue != nullptr && aValue != FEntityList.get()) FEntityList->assign(aValue);
}

void TCAD_PaperSpace::assign(const TCAD_PaperSpace& Source) {
  if (&Source == this) return;
  CopySpace(Source, true);
  FEntityList->assign(Source.FEntityList.get());
  Signal();
}

TCAD_Entity* TCAD_PaperSpace::GetEntityByHandle(const std::string& Handle) const {
  return FEntityList->GetEntityByHandle(Handle);
}

bool TCAD_PaperSpace::max_min_extents(TPoint3D& emax, TPoint3D& emin) { return FEntityList->max_min_extents(emax, emin); }

void TCAD_ModelSpace::assign(const TCAD_ModelSpace& Source) {
  if (&Source == this) return;
  CopySpace(Source, false);
  Signal();
}

// ---- layouts ----

void TCAD_Layout::assign(const TCAD_Layout& Source) {
  if (&Source == this) return;
  // Direct writes give one signal for the whole copy, where the eighteen setters would send
  // eighteen.
  FElev = Source.FElev;
  FFlag = Source.FFlag;
  FUCSOrthoViewType = Source.FUCSOrthoViewType;
  FTabOrder = Source.FTabOrder;
  FName = Source.FName;
  FLimMin = Source.FLimMin;
  FLimMax = Source.FLimMax;
  FExtMin = Source.FExtMin;
  FInsPt = Source.FInsPt;
  FExtMax = Source.FExtMax;
  FUCSOrg = Source.FUCSOrg;
  FUCSXDir = Source.FUCSXDir;
  FUCSYDir = Source.FUCSYDir;
  FUCSObjHandle = Source.FUCSObjHandle;
  FPaperSpaceBlockHandle = Source.FPaperSpaceBlockHandle;
  FBaseUCSObjHandle = Source.FBaseUCSObjHandle;
  FLastActiveVPort = Source.FLastActiveVPort;
  FLayoutHandle = Source.FLayoutHandle;
  Signal();
}

int TCAD_Layout::GetSaveSize() const {
  std::size_t characters = 0;
  for (const std::string* text :
       {&FName, &FUCSObjHandle, &FPaperSpaceBlockHandle, &FBaseUCSObjHandle, &FLastActiveVPort, &FLayoutHandle})
    characters += Utf16Length(*text);
  // A name of 7 characters and five handles of 2 each give 190 + 17 = 207.
  return 190 + static_cast<int>(characters);
}

// False without a document or its paper-space table. A space naming "1A" uses a layout "1a" here,
// while IndexOfHandle keeps the two apart.
bool TCAD_Layout::IsLayoutUsed() const {
  const TCAD_PaperSpaceList* spaces = FDocument != nullptr ? FDocument->PaperSpaces() : nullptr;
  if (spaces == nullptr) return false;
  for (int i = 0; i < spaces->Count(); ++i)
    if (SameTextLatin1(spaces->Get(i)->LayoutObjHandle(), FLayoutHandle)) return true;
  return false;
}

// ---- the tables' common part ----

template <class T>
int TCAD_SpaceTable<T>::IndexOfName(const std::string& aName) const {
  return FirstIndexWhere(FList, [&aName](const T& aElement) { return SameTextLatin1(aElement.Name(), aName); });
}

// Empties OnChange first to cut the element's route to this table. Later elements move down: after
// freeing index 1 of three, the old index 2 is 1. No signal is sent, and Delete and Remove add
// none.
template <class T>
bool TCAD_SpaceTable<T>::FreeAt(int aIndex) {
  if (aIndex < 0 || aIndex >= Count()) return false;
  FList[static_cast<std::size_t>(aIndex)]->OnChange = nullptr;
  FList.erase(FList.begin() + aIndex);
  return true;
}

// aValue comes by reference so that a refusal leaves ownership with the caller. Null is refused
// too, since the table's loops dereference their entries untested. Hooking and signalling are left
// to Put.
template <class T>
bool TCAD_SpaceTable<T>::Replace(int aIndex, std::unique_ptr<T>& aValue) {
  if (aIndex < 0 || aIndex >= Count() || aValue == nullptr) return false;
  FList[static_cast<std::size_t>(aIndex)]->OnChange = nullptr;
  FList[static_cast<std::size_t>(aIndex)] = std::move(aValue);
  return true;
}

// The member templates above are defined only in this source file, so other files link against
// these instantiations; a further element type needs its own line after the definitions.
template class TCAD_SpaceTable<TCAD_PaperSpace>;
template class TCAD_SpaceTable<TCAD_ModelSpace>;
template class TCAD_SpaceTable<TCAD_Layout>;

// ---- paper-space table ----

TCAD_PaperSpaceList::TCAD_PaperSpaceList(ICADDocument* ADocument)
    : TCAD_SpaceTable(ADocument, UniObjectIDPaperSpaces) {}

void TCAD_PaperSpaceList::Clear() {
  FreeAll();
  Signal();
}

int TCAD_PaperSpaceList::Add(std::unique_ptr<TCAD_PaperSpace> aPaperSpace) {
  if (aPaperSpace == nullptr) return -1;
  AppendHooked(std::move(aPaperSpace));
  Signal();
  return Count() - 1;
}

TCAD_PaperSpace* TCAD_PaperSpaceList::NewPaperSpace(const std::string& PaperSpaceName) {
  // A std::exception while creating or appending becomes nullptr, so callers must test the result,
  // as Assign does.
  try {
    return AppendHooked(MakeNamed<TCAD_PaperSpace>(FDocument, PaperSpaceName));
  } catch (const std::exception&) {
    return nullptr;
  }
}

int TCAD_PaperSpaceList::Create_Or_Find_PaperSpace(const std::string& PaperSpaceName) {
  const int index = IndexOfName(PaperSpaceName);
  return index >= 0 ? index : Add(MakeNamed<TCAD_PaperSpace>(FDocument, PaperSpaceName));
}

int TCAD_PaperSpaceList::IndexOfHandle(const std::string& aHandle) const {
  return FirstIndexWhere(FList, [&aHandle](const TCAD_PaperSpace& aSpace) { return aSpace.PaperSpaceHandle() == aHandle; });
}

// Searches the spaces in table order and stops at the first hit, so of two spaces with the same
// entity handle the earlier one answers.
TCAD_Entity* TCAD_PaperSpaceList::GetEntityByHandle(const std::string& Handle) const {
  for (const auto& space : FList)
    if (TCAD_Entity* entity = space->GetEntityByHandle(Handle)) return entity;
  return nullptr;
}

bool TCAD_PaperSpaceList::Delete(int Index) { return FreeAt(Index); }

int TCAD_PaperSpaceList::Remove(const std::string& aName) {
  const int index = IndexOfName(aName);
  if (index >= 0) Delete(index);
  return index;
}

std::unique_ptr<TCAD_PaperSpace> TCAD_PaperSpaceList::Put(int Index, std::unique_ptr<TCAD_PaperSpace> Value) {
  // Replace empties Value when it succeeds, so the raw pointer is kept beforehand for Hook. A null
  // Value comes back as nullptr like a success, but nothing is stored or signalled.
  TCAD_PaperSpace* value = Value.get();
  if (!Replace(Index, Value)) return Value;
  Hook(*value);
  Signal();
  return nullptr;
}

// Signals once for Clear and once for each copied space through its hook: three source spaces give
// four signals. The fields after the loop are set silently, and the table's event handlers are not
// copied.
void TCAD_PaperSpaceList::Assign(const TCAD_PaperSpaceList& aSource) {
  if (&aSource == this) return;
  Clear();
  for (const auto& source : aSource.FList)
    if (TCAD_PaperSpace* space = NewPaperSpace(source->Name())) space->assign(*source);
  TakeTableFields(aSource);
  LastUpdate = aSource.LastUpdate;
  UpdateNr = aSource.UpdateNr;
  Serverinfo = aSource.Serverinfo;
  SecurityValue = aSource.SecurityValue;
  SortOrder = aSource.SortOrder;
}

// ---- model-space table ----

TCAD_ModelSpaceList::TCAD_ModelSpaceList(ICADDocument* ADocument) : TCAD_SpaceTable(ADocument, UniObjectIDModelSpaces) {
  CreateStandardModelSpace();
}

// The emptiness test keeps the table at one element, and the signal goes out even when nothing was
// made. TCAD_ModelSpace takes no document, so MakeNamed cannot build it.
TCAD_ModelSpace* TCAD_ModelSpaceList::CreateModelSpace(const std::string& aName) {
  if (FList.empty()) {
    auto space = std::make_unique<TCAD_ModelSpace>();
    space->SetName(aName);
    AppendHooked(std::move(space));
  }
  Signal();
  return FList.back().get();
}

void TCAD_ModelSpaceList::Clear() {
  // FreeAll must come first, because CreateModelSpace makes nothing while a space is present.
  // Listeners hear two signals, one from CreateModelSpace and one from here.
  FreeAll();
  CreateModelSpace(StandardModelSpaceName);
  Signal();
}

void TCAD_ModelSpaceList::CreateStandardModelSpace() {
  TCAD_ModelSpace* space = CreateModelSpace(StandardModelSpaceName);
  // SetModelSpaceHandle would reach the table through the hook and signal once more.
  space->FHandle = StandardModelSpaceName;  // no signal of the element
  Signal();
}

int TCAD_ModelSpaceList::IndexOfHandle(const std::string& aHandle) const {
  return FirstIndexWhere(FList, [&aHandle](const TCAD_ModelSpace& aSpace) { return aSpace.ModelSpaceHandle() == aHandle; });
}

std::unique_ptr<TCAD_ModelSpace> TCAD_ModelSpaceList::Put(int Index, std::unique_ptr<TCAD_ModelSpace> Value) {
  TCAD_ModelSpace* value = Value.get();
  if (!Replace(Index, Value)) return Value;
  Hook(*value);
  Signal();
  return nullptr;
}

void TCAD_ModelSpaceList::Assign(const TCAD_ModelSpaceList& aSource) {
  if (&aSource == this) return;
  Clear();
  // Each round gets the same space and overwrites it, name included, so the last source wins. With
  // one source space the table signals four times: twice in Clear, twice here.
  for (const auto& source : aSource.FList) CreateModelSpace(source->Name())->assign(*source);
  TakeTableFields(aSource);
}

// ---- layout table ----

TCAD_LayoutList::TCAD_LayoutList(ICADDocument* ADocument) : TCAD_SpaceTable(ADocument, UniObjectIDLayouts) {}

void TCAD_LayoutList::Clear() {
  FreeAll();
  Signal();
}

int TCAD_LayoutList::Add(std::unique_ptr<TCAD_Layout> aLayout) {
  if (aLayout == nullptr) return -1;
  AppendHooked(std::move(aLayout));
  return Count() - 1;
}

TCAD_Layout* TCAD_LayoutList::NewItem(const std::string& LayoutName) {
  try {
    return AppendHooked(MakeNamed<TCAD_Layout>(FDocument, LayoutName));
  } catch (const std::exception&) {
    return nullptr;
  }
}

int TCAD_LayoutList::Create_Or_Find_Layout(const std::string& LayoutName) {
  const int index = IndexOfName(LayoutName);
  return index >= 0 ? index : Add(MakeNamed<TCAD_Layout>(FDocument, LayoutName));
}

int TCAD_LayoutList::IndexOfHandle(const std::string& aHandle) const {
  return FirstIndexWhere(FList, [&aHandle](const TCAD_Layout& aLayout) { return aLayout.LayoutHandle() == aHandle; });
}

bool TCAD_LayoutList::Delete(int Index) { return FreeAt(Index); }

int TCAD_LayoutList::Remove(const std::string& aName) {
  const int index = IndexOfName(aName);
  if (index >= 0) Delete(index);
  return index;
}

std::unique_ptr<TCAD_Layout> TCAD_LayoutList::Put(int Index, std::unique_ptr<TCAD_Layout> Value) {
  if (!Replace(Index, Value)) return Value;
  Signal();
  return nullptr;
}

void TCAD_LayoutList::Assign(const TCAD_LayoutList& aSource) {
  if (&aSource == this) return;
  Clear();
  // NewItem hooks each layout before assign runs, so each copy signals through the table, after
  // the one signal of Clear.
  for (const auto& source : aSource.FList)
    if (TCAD_Layout* layout = NewItem(source->Name())) layout->assign(*source);
  TakeTableFields(aSource);
}

}  // namespace korvant
