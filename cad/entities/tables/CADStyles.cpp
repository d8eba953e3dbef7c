/*
 * Owns a document's text styles and keeps the document's current-style pointer in step when they
 * are removed or replaced. Clear, Delete and Put free a style through Release, which first takes
 * it off the document if it is current. Styles created for a table draw its lowest free ID.
 * Look-ups scan from the end, so a later style hides an earlier one with the same name, handle or
 * ID.
 */
#include "cad/entities/tables/CADStyles.h"

#include <stdexcept>

#include "cad/CADTypes.h"
#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADRegistrations.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADTableHelpers.h"
#include "cad/entities/tables/CADTableMessages.h"

namespace korvant {

// The ID is drawn before the new style is in the table, so its own initial 0 does not count as
// taken. Existing IDs 0, 1 and 3 give 2.
TCAD_Style::TCAD_Style(std::string StyleName, TCAD_StyleList* Stylelist_)
    : Name(std::move(StyleName)),
      ID(Stylelist_ != nullptr ? Stylelist_->GetLocalFree_StyleID() : 0),
      FParentStyleList(Stylelist_) {}

void TCAD_Style::assign(const TCAD_Style& Source) {
  Name = Source.Name;
  Handle = Source.Handle;
  ID = Source.ID;
  Styleflag = Source.Styleflag;
  Height = Source.Height;
  WidthFactor = Source.WidthFactor;
  ObliqueAngle = Source.ObliqueAngle;
  TextGenerationFlag = Source.TextGenerationFlag;
  LastHeight = Source.LastHeight;
  PrimaryFontFileName = Source.PrimaryFontFileName;
  BigFontFileName = Source.BigFontFileName;
}

// Usage goes by name, not by pointer or ID. The blocks are asked only when the document itself
// finds no use.
bool TCAD_Style::IsStyleUsed() const {
  ICADDocument* document = FParentStyleList != nullptr ? FParentStyleList->Document() : nullptr;
  if (document == nullptr) return false;
  if (document->IsStyleUsed(Name)) return true;
  const TCAD_BlockList* blocks = document->Blocks();
  return blocks != nullptr && blocks->IsStyleUsed(Name);
}

TCAD_StyleList::TCAD_StyleList(ICADDocument* Document) : UniObjectID(UniObjectIDStyles), FDocument(Document) {}

TCAD_StyleList::~TCAD_StyleList() = default;

// The document must drop its pointer before the style is freed, or it would dangle. The slot stays
// behind empty, so the caller has to remove or refill it.
void TCAD_StyleList::Release(std::unique_ptr<TCAD_Style>& aStyle) {
  if (FDocument != nullptr && FDocument->CurrentStyle() == aStyle.get()) FDocument->SetCurrentStyle(nullptr);
  aStyle.reset();
}

void TCAD_StyleList::Clear(bool CreateStandardStyle) {
  while (!FStyles.empty()) {
    Release(FStyles.back());
    FStyles.pop_back();
  }
  if (!CreateStandardStyle) return;
  // The table is empty here, so "Standard" gets ID 0.
  TCAD_Style* standard = NewStyle(StandardStyleName);
  if (FDocument != nullptr) FDocument->SetCurrentStyle(standard);
}

// Keeps the ID the style brings, without checking whether another style in this table has it.
int TCAD_StyleList::Add(std::unique_ptr<TCAD_Style> Style) {
  if (Style == nullptr) throw std::invalid_argument("no style to add");
  Style->FParentStyleList = this;
  FStyles.push_back(std::move(Style));
  return Count() - 1;
}

TCAD_Style* TCAD_StyleList::NewStyle(const std::string& Style_Name) {
  FStyles.push_back(std::make_unique<TCAD_Style>(Style_Name, this));
  return FStyles.back().get();
}

bool TCAD_StyleList::Delete(int Index) {
  Get(Index);  // the range check
  const TCAD_Style* current = FDocument != nullptr ? FDocument->CurrentStyle() : nullptr;
  // Both tests run before anything is freed, so a refusal leaves the table and the current style
  // as they were.
  if (Index == IndexOfName(StandardStyleName) || (current != nullptr && Index == IndexOfID(current->ID))) {
    ShowTableWarning(CanNotDeleteStyleText);
    return false;
  }
  Release(FStyles[static_cast<std::size_t>(Index)]);
  FStyles.erase(FStyles.begin() + Index);
  return true;
}

int TCAD_StyleList::IndexOfName(const std::string& StyleName) const {
  return LastIndexOf(FStyles, &TCAD_Style::Name, StyleName);
}

int TCAD_StyleList::IndexOfHandle(const std::string& Style_Handle) const {
  return LastIndexOf(FStyles, &TCAD_Style::Handle, Style_Handle);
}

int TCAD_StyleList::IndexOfID(std::int32_t StyleID) const { return LastIndexOf(FStyles, &TCAD_Style::ID, StyleID); }

TCAD_Style* TCAD_StyleList::GetStyle_ByName(const std::string& Style_Name) const {
  return FoundElement(FStyles, IndexOfName(Style_Name));
}

TCAD_Style* TCAD_StyleList::GetStyle_ByHandle(const std::string& Style_Handle) const {
  return FoundElement(FStyles, IndexOfHandle(Style_Handle));
}

std::int32_t TCAD_StyleList::GetLocalFree_StyleID() const {
  return RepeatedScanFreeID(FStyles, [](const TCAD_Style& aStyle) { return aStyle.ID; });
}

TCAD_Style* TCAD_StyleList::Get(int Index) const {
  CheckTableIndex("style", Index, FStyles.size());
  return FStyles[static_cast<std::size_t>(Index)].get();
}

// Both checks come before Release, so a throw leaves the table unchanged, though Item is freed
// with it. Replacing the current style leaves the document with none; Item does not take over that
// role.
void TCAD_StyleList::Put(int Index, std::unique_ptr<TCAD_Style> Item) {
  Get(Index);
  if (Item == nullptr) throw std::invalid_argument("no style to store");
  Item->FParentStyleList = this;
  Release(FStyles[static_cast<std::size_t>(Index)]);
  FStyles[static_cast<std::size_t>(Index)] = std::move(Item);
}

}  // namespace korvant
