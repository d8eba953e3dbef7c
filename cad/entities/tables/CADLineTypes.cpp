/*
 * Implements the line-type table, its built-in patterns and the deep copies of line styles. Clear
 * empties the table and can refill it from a constant list, giving each built-in an ID, a handle
 * from the document and a pattern. A pattern is held as two parallel lists, dash values and
 * embedded elements, with the entry count in Flag73. Line types that are deleted, replaced or
 * cleared go through Release, so that the document does not keep one of them as current.
 */
#include "cad/entities/tables/CADLineTypes.h"

#include <stdexcept>

#include "cad/CADTypes.h"
#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADRegistrations.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADTableHelpers.h"
#include "cad/entities/tables/CADTableMessages.h"

namespace korvant {

namespace {

// One row of the built-in table; CreateStandardLTypes turns it into a TCAD_LType.
struct TBuiltInLType {
  const char* Name;
  const char* Description;
  double PatternLength;
  std::vector<double> Dashes;
};

// The order of the rows matters: in an empty table they receive IDs 0 to 4, and Clear makes the
// first one current. Each length is the sum of the absolute dash values, as in 5 + 5 + 0 + 5 + 0 +
// 5 = 20 for the last row. The table is built once, on the first call.
const std::vector<TBuiltInLType>& BuiltInLTypes() {
  static const std::vector<TBuiltInLType> table = {
      {ContinuousLTypeName, "Solid __________", 0.0, {}},
      {"Dashed line", "Dashed line - - - - - ", 10.0, {5.0, -5.0}},
      {"Dotted line", "Dotted line . . . . . . .", 5.0, {-5.0, 0.0}},
      {"Dash-dotted line", "Dash-dotted line - . - . - . - ", 15.0, {5.0, -5.0, 0.0, -5.0}},
      {"Dash-dot-dotted line", "Dash-dot-dotted line - . . - . .", 20.0, {5.0, -5.0, 0.0, -5.0, 0.0, -5.0}},
  };
  return table;
}

}  // namespace

// ---- elements and styles ----

void TComplexLineTypeList::Assign(const TComplexLineTypeList& Source) {
  // Clearing first would otherwise empty the source as well.
  if (&Source == this) return;
  Clear();
  // Each element is copied into a new object, so the two lists share nothing, and pointers to the
  // former elements of this list are no longer valid.
  for (const auto& element : Source.FList) NewItem()->Assign(*element);
}

int TComplexLineTypeList::Add(std::unique_ptr<TComplexLineType> ComplexLineType) {
  if (ComplexLineType == nullptr) throw std::invalid_argument("no line-type element to add");
  FList.push_back(std::move(ComplexLineType));
  return Count() - 1;
}

TComplexLineType* TComplexLineTypeList::NewItem() {
  FList.push_back(std::make_unique<TComplexLineType>());
  return FList.back().get();
}

void TComplexLineTypeList::Delete(int Index) {
  GetItem(Index);
  FList.erase(FList.begin() + Index);
}

// The element is destroyed on success, so Value must not be used afterwards. The answer is the
// index it had before the later elements moved down.
int TComplexLineTypeList::Remove(const TComplexLineType* Value) {
  const int index = IndexOf(Value);
  if (index >= 0) Delete(index);
  return index;
}

// Compares addresses, not contents: an equal copy of an element is not found.
int TComplexLineTypeList::IndexOf(const TComplexLineType* ComplexLineType) const {
  for (int i = 0; i < Count(); ++i)
    if (FList[static_cast<std::size_t>(i)].get() == ComplexLineType) return i;
  return -1;
}

TComplexLineType* TComplexLineTypeList::GetItem(int Index) const {
  CheckTableIndex("line-type element", Index, FList.size());
  return FList[static_cast<std::size_t>(Index)].get();
}

void TComplexLineTypeList::SetItem(int Index, std::unique_ptr<TComplexLineType> Value) {
  GetItem(Index);
  if (Value == nullptr) throw std::invalid_argument("no line-type element to store");
  FList[static_cast<std::size_t>(Index)] = std::move(Value);
}

void TLinestyle::Assign(const TLinestyle& Source) {
  if (&Source == this) return;
  FComplexElement.Assign(Source.FComplexElement);
  Flag73 = Source.Flag73;
  GlobalScale = Source.GlobalScale;
  PatternLength = Source.PatternLength;
  Color = Source.Color;
  FDashLength.Assign(&Source.FDashLength);
}

// Unlike a layer's assign, this copies the handle too. A copy placed in the same table thus shares
// both ID and handle with its source, and look-ups by either answer the later one.
void TCAD_LType::Assign(const TCAD_LType& Source) {
  if (&Source == this) return;
  Name = Source.Name;
  ID = Source.ID;
  Flag70 = Source.Flag70;
  Description = Source.Description;
  Flag72 = Source.Flag72;
  Handle = Source.Handle;
  Linestyle.Assign(Source.Linestyle);
}

bool TCAD_LType::IsLTypeUsed() const {
  // Built-ins made without a document have no handle; they are reported as used without any
  // search.
  if (Handle.empty() && ID < 5) return true;
  ICADDocument* document = FParentlist != nullptr ? FParentlist->Document() : nullptr;
  if (document == nullptr) return false;
  if (document->IsLTypeUsed(ID)) return true;
  const TCAD_BlockList* blocks = document->Blocks();
  return blocks != nullptr && blocks->IsLTypeUsed(ID);
}

// ---- table ----

TCAD_LTypeList::TCAD_LTypeList(ICADDocument* Document) : UniObjectID(UniObjectIDLTypes), FDocument(Document) {}

TCAD_LTypeList::~TCAD_LTypeList() = default;

// The slot stays in the vector as null, so callers must remove or refill it before the table is
// searched again.
void TCAD_LTypeList::Release(std::unique_ptr<TCAD_LType>& aLType) {
  if (FDocument != nullptr && FDocument->CurrentLType() == aLType.get()) FDocument->SetCurrentLType(nullptr);
  aLType.reset();
}

void TCAD_LTypeList::Clear(bool CreateStandard) {
  while (!FLTypes.empty()) {
    Release(FLTypes.back());
    FLTypes.pop_back();
  }
  if (CreateStandard) CreateStandardLTypes();
  // Runs after the built-ins exist, because At(0) does no range check. Index 0 is then
  // "Continuous", the first row of the built-in table.
  if (FDocument != nullptr) FDocument->SetCurrentLType(CreateStandard ? At(0) : nullptr);
}

void TCAD_LTypeList::CreateStandardLTypes() {
  for (const TBuiltInLType& builtIn : BuiltInLTypes()) {
    TCAD_LType* ltype = NewLType(builtIn.Name);
    ltype->Flag70 = 0;
    ltype->Description = builtIn.Description;
    ltype->Linestyle.PatternLength = builtIn.PatternLength;
    ltype->Linestyle.Flag73 = static_cast<std::uint8_t>(builtIn.Dashes.size());
    // Handles are drawn in table order, so a seed of "2" gives the five line types 2 to 6. Without
    // a document the handle stays empty, and HasPattern then answers false.
    if (FDocument != nullptr) ltype->Handle = FDocument->IncHandseed();
    for (const double dash : builtIn.Dashes) {
      ltype->Linestyle.dashlength().NewItem(dash);
      // A blank element goes with every dash value, which keeps both lists the same length and
      // lets one index address both.
      ltype->Linestyle.complexelement().NewItem();
    }
  }
}

// The ID is left as the caller set it; one that is already taken hides the earlier line type from
// look-ups by ID.
int TCAD_LTypeList::Add(std::unique_ptr<TCAD_LType> LType) {
  if (LType == nullptr) throw std::invalid_argument("no line type to add");
  LType->FParentlist = this;
  FLTypes.push_back(std::move(LType));
  return Count() - 1;
}

TCAD_LType* TCAD_LTypeList::NewLType(const std::string& LType_Name) {
  auto ltype = std::make_unique<TCAD_LType>(LType_Name, this);
  // The ID is chosen before the line type joins the list, so its own default ID of 0 does not
  // count as taken.
  ltype->ID = GetLocalFree_LTypeID();
  FLTypes.push_back(std::move(ltype));
  return FLTypes.back().get();
}

bool TCAD_LTypeList::Delete(int Index) {
  GetItem(Index);  // the range check
  const TCAD_LType* current = FDocument != nullptr ? FDocument->CurrentLType() : nullptr;
  // The current line type is located through its ID rather than its address. The null test comes
  // first because a document may have no current line type.
  if (Index == IndexOfName(ContinuousLTypeName) || (current != nullptr && Index == IndexOfID(current->ID))) {
    ShowTableWarning(CanNotDeleteLTypeText);
    return false;
  }
  // Release comes before erase so that the document's current line type is compared while the
  // object still exists.
  Release(FLTypes[static_cast<std::size_t>(Index)]);
  FLTypes.erase(FLTypes.begin() + Index);
  return true;
}

int TCAD_LTypeList::IndexOfName(const std::string& LTypeName) const {
  return LastIndexOf(FLTypes, &TCAD_LType::Name, LTypeName);
}

int TCAD_LTypeList::IndexOfHandle(const std::string& LTypeHandle) const {
  return LastIndexOf(FLTypes, &TCAD_LType::Handle, LTypeHandle);
}

int TCAD_LTypeList::IndexOfID(std::int32_t LTypeID) const { return LastIndexOf(FLTypes, &TCAD_LType::ID, LTypeID); }

TCAD_LType* TCAD_LTypeList::GetLType_ByName(const std::string& Name) const {
  return FoundElement(FLTypes, IndexOfName(Name));
}

TCAD_LType* TCAD_LTypeList::GetLType_ByHandle(const std::string& LType_Handle_) const {
  return FoundElement(FLTypes, IndexOfHandle(LType_Handle_));
}

TCAD_LType* TCAD_LTypeList::GetLType_ByID(std::int32_t LType_ID_) const {
  return FoundElement(FLTypes, IndexOfID(LType_ID_));
}

std::int32_t TCAD_LTypeList::GetLocalFree_LTypeID() const {
  return RepeatedScanFreeID(FLTypes, [](const TCAD_LType& aLType) { return aLType.ID; });
}

TCAD_LType* TCAD_LTypeList::GetItem(int Index) const {
  CheckTableIndex("line-type", Index, FLTypes.size());
  return At(Index);
}

void TCAD_LTypeList::SetItem(int Index, std::unique_ptr<TCAD_LType> Value) {
  // The index and null checks come before Release, so a rejected call leaves the table and the
  // current line type as they were. If the replaced line type was current, the document has none
  // afterwards; the new one does not take its place.
  GetItem(Index);
  if (Value == nullptr) throw std::invalid_argument("no line type to store");
  Value->FParentlist = this;
  Release(FLTypes[static_cast<std::size_t>(Index)]);
  FLTypes[static_cast<std::size_t>(Index)] = std::move(Value);
}

}  // namespace korvant
