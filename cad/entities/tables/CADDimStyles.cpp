/*
 * Builds the styles of the dimension-style table, looks them up, copies and removes them, and
 * keeps the document's current style in step with what is freed. New styles go through
 * NewDimStyle, which refuses a taken name; the style's constructor then asks the table for an ID
 * and the document for a handle. A setter that changes a value reports through MarkChanged to the
 * owning table, while assign writes the fields directly and leaves the marking to its caller. The
 * methods here that free single styles do so through Release, so the document drops its
 * current-style pointer before the object goes.
 */
#include "cad/entities/tables/CADDimStyles.h"

#include "cad/CADTypes.h"
#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADTableHelpers.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

constexpr const char* DimStyleListNoticeText = "DimStylelist";

}  // namespace

// ---- style ----

TCAD_DimStyle::TCAD_DimStyle(std::string DimStyleName, TCAD_DimStyleList* DimStylelist_)
    : FDimStyle_Name(std::move(DimStyleName)), FParentDimStyleList(DimStylelist_) {
  // Runs while the new style is not yet in the table, so the scan for a free ID sees only the
  // styles already there.
  FDimStyle_ID = DimStylelist_ != nullptr ? DimStylelist_->GetLocalFree_DimStyleID() : -1;
  FillWithDefault();
  if (DimStylelist_ != nullptr && DimStylelist_->doc() != nullptr)
    FDimStyle_Handle = DimStylelist_->doc()->IncHandseed();
}

// Goes through the setters, so a default that differs from the stored value marks the owning table
// changed. A field starts at zero or empty: in a new style DIMADEC (0) stores nothing, while
// DIMTXT (2.5) is stored and marks. DIMFIT, DIMLUNIT and DIMUNIT are skipped.
void TCAD_DimStyle::FillWithDefault() {
#define KORVANT_DIMSTYLE_DEFAULT(name, type, value, filled) \
  if constexpr (filled) Set##name(dimstyle_types::type(value));
  KORVANT_DIMSTYLE_VARIABLES(KORVANT_DIMSTYLE_DEFAULT)
#undef KORVANT_DIMSTYLE_DEFAULT
}

// Expands to one plain assignment per variable, the unfilled ones included, so a variable added to
// the macro list is copied without a change here.
void TCAD_DimStyle::assign(const TCAD_DimStyle& Source) {
#define KORVANT_DIMSTYLE_COPY(name, type, value, filled) F##name = Source.F##name;
  KORVANT_DIMSTYLE_VARIABLES(KORVANT_DIMSTYLE_COPY)
#undef KORVANT_DIMSTYLE_COPY
  FDimStyle_Handle = Source.FDimStyle_Handle;
  FDimStyle_Name = Source.FDimStyle_Name;
}

// The cheap answers come first: the exact name, then a missing document, which counts as unused.
// Only then are the document and, if it has a block list, the blocks searched by handle.
bool TCAD_DimStyle::IsDimStyleUsed() const {
  if (FDimStyle_Name == StandardDimStyleName) return true;
  ICADDocument* document = FParentDimStyleList != nullptr ? FParentDimStyleList->doc() : nullptr;
  if (document == nullptr) return false;
  if (document->IsDimStyleUsed(FDimStyle_Handle)) return true;
  const TCAD_BlockList* blocks = document->Blocks();
  return blocks != nullptr && blocks->IsDimStyleUsed(FDimStyle_Handle);
}

int TCAD_DimStyle::GetSavesize() const {
  std::size_t characters = 0;
  // This list is kept by hand, so a new text variable in the macro list must be added here too. A
  // default style named "Standard" with a two-character handle gives 232 + 8 + 2 + 16 = 258, the
  // 16 being four times "00" plus "STANDARD".
  for (const std::string* text : {&FDimStyle_Name, &FDimStyle_Handle, &FDIMAPOST, &FDIMBLK, &FDIMBLK1, &FDIMBLK2,
                                  &FDIMLDRBLK, &FDIMPOST, &FDIMTXSTY})
    characters += Utf16Length(*text);
  return 232 + static_cast<int>(characters);
}

void TCAD_DimStyle::SetDimStyle_Name(const std::string& aValue) { Store(FDimStyle_Name, aValue); }
void TCAD_DimStyle::SetDimStyle_Handle(const std::string& aValue) { Store(FDimStyle_Handle, aValue); }
void TCAD_DimStyle::SetDimStyle_ID(std::int32_t aValue) { Store(FDimStyle_ID, aValue); }
void TCAD_DimStyle::SetDimStyleflag(std::int16_t aValue) { Store(FDimStyleflag, aValue); }

// A style without a table has nothing to mark, so its setters only store.
void TCAD_DimStyle::MarkChanged() {
  if (FParentDimStyleList != nullptr) FParentDimStyleList->SetChanged(true);
}

// ---- table ----

TCAD_DimStyleList::TCAD_DimStyleList(ICADDocument* Document)
    : UniObjectID(UniObjectIDDimStyles), FDocument(Document) {
  SetChanged(true);
}

TCAD_DimStyleList::~TCAD_DimStyleList() = default;

void TCAD_DimStyleList::Release(std::unique_ptr<TCAD_DimStyle>& aStyle) {
  // Must come before the reset: the document keeps a plain pointer, which would otherwise point at
  // a freed style.
  if (FDocument != nullptr && FDocument->CurrentDimStyle() == aStyle.get()) FDocument->SetCurrentDimStyle(nullptr);
  aStyle.reset();
}

// The common gate for Delete, Get and Put; without a callback in OnNotice a bad index is refused
// silently.
bool TCAD_DimStyleList::CheckIndex(int aIndex) {
  if (aIndex >= 0 && aIndex < Count()) return true;
  if (OnNotice) OnNotice({TDimStyleListNotice::IndexError, aIndex, DimStyleListNoticeText});
  return false;
}

void TCAD_DimStyleList::Clear(bool CreateStandardStyle) {
  while (!FDimStyles.empty()) {
    Release(FDimStyles.back());
    FDimStyles.pop_back();
  }
  // The table is empty at this point, so the name cannot be taken and the new style is found.
  // Without a standard style the pointer stays nullptr, which leaves the document with no current
  // style.
  TCAD_DimStyle* standard = CreateStandardStyle ? NewDimStyleEx(StandardDimStyleName) : nullptr;
  if (FDocument != nullptr) FDocument->SetCurrentDimStyle(standard);
  SetChanged(true);
}

TCAD_DimStyle* TCAD_DimStyleList::NewDimStyleEx(const std::string& DimStyle_Name) {
  const int index = NewDimStyle(DimStyle_Name);
  return index >= 0 ? At(index) : nullptr;
}

// The table is marked changed even when the name is taken and nothing is added. Names that differ
// only in ASCII letter case count as the same, so "STANDARD" is refused beside "Standard".
int TCAD_DimStyleList::NewDimStyle(const std::string& DimStyle_Name) {
  SetChanged(true);
  if (IndexOfName(DimStyle_Name) >= 0) return -1;
  FDimStyles.push_back(std::make_unique<TCAD_DimStyle>(DimStyle_Name, this));
  return Count() - 1;
}

int TCAD_DimStyleList::Add(const TCAD_DimStyle& DimStyle) {
  const int index = NewDimStyle(DimStyle.DimStyle_Name());
  // Replaces the defaults and the handle just drawn with those of the source; the new ID stays, so
  // IDs remain this table's own.
  if (index >= 0) At(index)->assign(DimStyle);
  return index;
}

// Finding an existing style leaves the changed flag alone; only the creating path sets it.
int TCAD_DimStyleList::Create_Or_Find_DimStyle(const std::string& DimStyleName) {
  const int index = IndexOfName(DimStyleName);
  return index >= 0 ? index : NewDimStyle(DimStyleName);
}

bool TCAD_DimStyleList::Delete(int Index) {
  if (!CheckIndex(Index)) return false;
  const TCAD_DimStyle* current = FDocument != nullptr ? FDocument->CurrentDimStyle() : nullptr;
  // Both look-ups give a negative index when nothing matches, which can never equal Index after
  // the check above. The current style is recognised by its ID, not by its address.
  if (Index == IndexOfName(StandardDimStyleName) || (current != nullptr && Index == IndexOfID(current->DimStyle_ID()))) {
    if (OnNotice) OnNotice({TDimStyleListNotice::DeleteRefused, Index, ""});
    return false;
  }
  Release(FDimStyles[static_cast<std::size_t>(Index)]);
  // Later styles move down by one, so indexes kept by a caller are stale afterwards; pointers to
  // the other styles stay valid because each is a separate heap object.
  FDimStyles.erase(FDimStyles.begin() + Index);
  FDimStyles.shrink_to_fit();
  SetChanged(true);
  return true;
}

// The result is the index the name had before the call, negative when it was not found. It is also
// returned when Delete refuses, as for "Standard", so it does not tell whether the style is gone.
int TCAD_DimStyleList::Remove(const std::string& DimStyle_Name) {
  const int index = IndexOfName(DimStyle_Name);
  if (index >= 0) Delete(index);
  SetChanged(true);
  return index;
}

void TCAD_DimStyleList::Rename(TCAD_DimStyle& DimStyle, const std::string& New_Name) {
  DimStyle.SetDimStyle_Name(New_Name);
  // The setter marks nothing when the name is unchanged; this call marks the table in that case
  // too.
  SetChanged(true);
}

int TCAD_DimStyleList::IndexOfName(const std::string& DimStyleName) const {
  return FirstIndexWhere(FDimStyles,
                         [&](const TCAD_DimStyle& aStyle) { return SameTextAscii(aStyle.DimStyle_Name(), DimStyleName); });
}

int TCAD_DimStyleList::IndexOfHandle(const std::string& DimStyle_Handle) const {
  return FirstIndexWhere(
      FDimStyles, [&](const TCAD_DimStyle& aStyle) { return SameTextAscii(aStyle.DimStyle_Handle(), DimStyle_Handle); });
}

int TCAD_DimStyleList::IndexOfID(std::int32_t DimStyleID) const {
  return FirstIndexWhere(FDimStyles, [&](const TCAD_DimStyle& aStyle) { return aStyle.DimStyle_ID() == DimStyleID; });
}

// Unlike Get, the look-ups by name, handle and ID raise no notice when nothing matches.
TCAD_DimStyle* TCAD_DimStyleList::GetDimStyle_ByName(const std::string& DimStyle_Name) const {
  return FoundElement(FDimStyles, IndexOfName(DimStyle_Name));
}

TCAD_DimStyle* TCAD_DimStyleList::GetDimStyle_ByHandle(const std::string& DimStyle_Handle) const {
  return FoundElement(FDimStyles, IndexOfHandle(DimStyle_Handle));
}

TCAD_DimStyle* TCAD_DimStyleList::GetDimStyle_ByID(std::int32_t aID) const {
  return FoundElement(FDimStyles, IndexOfID(aID));
}

// An empty string stands for "no such style" here and in the two look-ups below, so a style whose
// own name or handle is empty gives the same answer.
std::string TCAD_DimStyleList::GetDimStyleNameByID(std::int32_t DimStyle_ID) const {
  const TCAD_DimStyle* style = GetDimStyle_ByID(DimStyle_ID);
  return style != nullptr ? style->DimStyle_Name() : std::string();
}

std::string TCAD_DimStyleList::GetDimStyleNameByHandle(const std::string& DimStyleHandle_) const {
  const TCAD_DimStyle* style = GetDimStyle_ByHandle(DimStyleHandle_);
  return style != nullptr ? style->DimStyle_Name() : std::string();
}

std::string TCAD_DimStyleList::GetDimStyleHandleByName(const std::string& Dimstylename_) const {
  const TCAD_DimStyle* style = GetDimStyle_ByName(Dimstylename_);
  return style != nullptr ? style->DimStyle_Handle() : std::string();
}

// An ID freed by a deletion can be given out again, so an ID identifies a style only while that
// style is in the table.
std::int32_t TCAD_DimStyleList::GetLocalFree_DimStyleID() const {
  return RepeatedScanFreeID(FDimStyles, [](const TCAD_DimStyle& aStyle) { return aStyle.DimStyle_ID(); });
}

TCAD_DimStyle* TCAD_DimStyleList::Get(int Index) { return CheckIndex(Index) ? At(Index) : nullptr; }

void TCAD_DimStyleList::Put(int Index, std::unique_ptr<TCAD_DimStyle> Item) {
  // The index is tested first, so a bad one raises its notice even with an empty Item. On either
  // refusal Item is destroyed on return, since the parameter owns it.
  if (!CheckIndex(Index) || Item == nullptr) return;
  // Later changes to the style must mark this table, whichever one it was made for. Its name,
  // handle and ID are taken as they are.
  Item->SetParentDimstylelist(this);
  // If the replaced style was the current one, the document is left without a current style; the
  // new one does not take its place.
  Release(FDimStyles[static_cast<std::size_t>(Index)]);
  FDimStyles[static_cast<std::size_t>(Index)] = std::move(Item);
  SetChanged(true);
}

void TCAD_DimStyleList::Assign(const TCAD_DimStyleList& Source) {
  // Clearing first would empty the source when both are the same table.
  if (&Source == this) return;
  Clear(false);
  for (const auto& style : Source.FDimStyles) {
    // The copies get IDs of this table in source order. A source style whose name matches an
    // earlier one, ignoring ASCII letter case, is skipped.
    const int index = NewDimStyle(style->DimStyle_Name());
    if (index >= 0) At(index)->assign(*style);
  }
  // Taken over only now, so that Clear above reset the current style in the document this table
  // belonged to until then. OnNotice is not copied.
  FDocument = Source.FDocument;
  UniObjectID = Source.UniObjectID;
  FStatus.StatusDef = Source.FStatus.StatusDef;
  DimStylelistflag = Source.DimStylelistflag;
  SetChanged(true);
}

int TCAD_DimStyleList::GetSavesize() const {
  int size = 2;
  for (const auto& style : FDimStyles) size += style->GetSavesize();
  return size;
}

void TCAD_DimStyleList::SetChanged(bool aValue) {
  FStatus.SetChanged(aValue);
  if (aValue) FStatus.SetStatus_Changed(true);
}

}  // namespace korvant
