/*
 * Implements the layer table, which owns its layers and keeps the document's current layer in step
 * with them. Layers that Clear, Delete, SetLayer and Remove_Empty_Layers take out pass through
 * Release, which resets the current layer if it is the one going. Names, handles and IDs are
 * resolved to an index first and the index to a layer, so a failed look-up ends as -1 or a null
 * pointer. NewLayer assigns an ID, while Add and SetLayer keep the one the layer brings.
 */
#include "cad/entities/tables/CADLayers.h"

#include <stdexcept>

#include "cad/CADTypes.h"
#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADRegistrations.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADTableHelpers.h"
#include "cad/entities/tables/CADTableMessages.h"

namespace korvant {

// Since the ID is copied but the handle is not, a copy inside the same table shares its source's
// ID, and look-ups by ID then answer the later of the two.
void TCAD_Layer::assign(const TCAD_Layer& Source) {
  Name = Source.Name;
  ID = Source.ID;
  Visible = Source.Visible;
  ColIndex = Source.ColIndex;
  LinetypeIndex = Source.LinetypeIndex;
  Lay_Eigenschaften = Source.Lay_Eigenschaften;
}

// Asks the document's entities first and its blocks only if that finds nothing. A layer without a
// table, or whose table has no document, counts as unused.
bool TCAD_Layer::IsLayerUsed() const {
  ICADDocument* document = ParentLayerList != nullptr ? ParentLayerList->Document() : nullptr;
  if (document == nullptr) return false;
  if (document->IsLayerUsed(ID)) return true;
  const TCAD_BlockList* blocks = document->Blocks();
  return blocks != nullptr && blocks->IsLayerUsed(ID);
}

TCAD_LayerList::TCAD_LayerList(ICADDocument* Document) : UniObjectID(UniObjectIDLayers), FDocument(Document) {}

// A table being destroyed goes with its document: it tells the document nothing.
TCAD_LayerList::~TCAD_LayerList() = default;

// Leaves a null slot in the vector, so callers pop, erase or refill it at once. The current layer
// is compared before the reset, while the pointer still identifies the layer.
void TCAD_LayerList::Release(std::unique_ptr<TCAD_Layer>& aLayer) {
  // The document never keeps a current layer that is gone.
  if (FDocument != nullptr && FDocument->CurrentLayer() == aLayer.get()) FDocument->SetCurrentLayer(nullptr);
  aLayer.reset();
}

void TCAD_LayerList::Clear(bool CreateStandardLayer) {
  while (!FLayers.empty()) {
    Release(FLayers.back());
    FLayers.pop_back();
  }
  if (!CreateStandardLayer) return;
  // The table is empty here, so the free ID found is 0, which Assign relies on to match the
  // standard layer.
  TCAD_Layer* standard = NewLayer(StandardLayerName);
  if (FDocument != nullptr) FDocument->SetCurrentLayer(standard);
}

void TCAD_LayerList::Assign(const TCAD_LayerList* aCadLayerList) {
  if (aCadLayerList == nullptr) {
    Clear(false);
    return;
  }
  // Without this test Clear would destroy the very layers that are to be copied.
  if (aCadLayerList == this) return;
  Clear(true);
  TCAD_Layer* standard = FLayers.front().get();
  for (const auto& source : aCadLayerList->FLayers) {
    // The ID that NewLayer picks is temporary, as assign overwrites it. For source IDs 0, 2 and 5
    // the first goes into the standard layer, and the other two are created with ID 1 and then
    // become 2 and 5.
    TCAD_Layer* target = source->ID == 0 ? standard : NewLayer(source->Name);
    target->assign(*source);
  }
}

int TCAD_LayerList::Add(std::unique_ptr<TCAD_Layer> Layer) {
  if (Layer == nullptr) throw std::invalid_argument("no layer to add");
  Layer->ParentLayerList = this;
  FLayers.push_back(std::move(Layer));
  return Count() - 1;
}

TCAD_Layer* TCAD_LayerList::NewLayer(const std::string& Layer_Name) {
  auto layer = std::make_unique<TCAD_Layer>(Layer_Name, this);
  layer->ID = GetLocalFree_LayerID();
  FLayers.push_back(std::move(layer));
  return FLayers.back().get();
}

int TCAD_LayerList::CurrentLayerIndex() const {
  const TCAD_Layer* current = FDocument != nullptr ? FDocument->CurrentLayer() : nullptr;
  return current != nullptr ? IndexOfID(current->ID) : -1;
}

bool TCAD_LayerList::Delete(int Index) {
  GetLayer(Index);  // the range check
  // Both look-ups answer -1 when nothing matches, which cannot equal an index that passed the
  // range check.
  if (Index == IndexOfName(StandardLayerName) || Index == CurrentLayerIndex()) {
    ShowTableWarning(CanNotDeleteLayerText);
    return false;
  }
  Release(FLayers[static_cast<std::size_t>(Index)]);
  FLayers.erase(FLayers.begin() + Index);
  return true;
}

int TCAD_LayerList::Remove(const std::string& Layer_Name) {
  const int index = IndexOfName(Layer_Name);
  if (index >= 0) Delete(index);
  return index;
}

int TCAD_LayerList::Remove_Empty_Layers() {
  for (std::size_t i = 0; i < FLayers.size();) {
    TCAD_Layer& layer = *FLayers[i];
    // The question comes last in the condition, so the user is asked only about layers that are
    // neither "0" nor in use. Declining keeps the layer and moves on.
    if (layer.Name != StandardLayerName && !layer.IsLayerUsed() &&
        AskTableQuestion(FormatTableText(RemoveLayerQuestion, layer.Name))) {
      Release(FLayers[i]);
      FLayers.erase(FLayers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;  // the next layer moved to this index
    }
    ++i;
  }
  return 0;
}

int TCAD_LayerList::IndexOfName(const std::string& LayerName) const {
  return LastIndexOf(FLayers, &TCAD_Layer::Name, LayerName);
}

int TCAD_LayerList::IndexOfHandle(const std::string& Layer_Handle) const {
  return LastIndexOf(FLayers, &TCAD_Layer::Handle, Layer_Handle);
}

int TCAD_LayerList::IndexOfID(std::int32_t LayerID) const { return LastIndexOf(FLayers, &TCAD_Layer::ID, LayerID); }

TCAD_Layer* TCAD_LayerList::GetLayer_ByName(const std::string& Name) const {
  return FoundElement(FLayers, IndexOfName(Name));
}

TCAD_Layer* TCAD_LayerList::GetLayer_ByHandle(const std::string& Handle) const {
  return FoundElement(FLayers, IndexOfHandle(Handle));
}

TCAD_Layer* TCAD_LayerList::GetLayer_ByID(std::int32_t ID) const { return FoundElement(FLayers, IndexOfID(ID)); }

// Counts up from 0 and searches the whole table for each candidate: IDs 0, 1 and 3 give 2. The gap
// left by a deleted layer is therefore filled again.
std::int32_t TCAD_LayerList::GetLocalFree_LayerID() const {
  std::int32_t candidate = 0;
  while (GetLayer_ByID(candidate) != nullptr) ++candidate;
  return candidate;
}

TCAD_Layer* TCAD_LayerList::GetLayer(int Index) const {
  CheckTableIndex("layer", Index, FLayers.size());
  return FLayers[static_cast<std::size_t>(Index)].get();
}

void TCAD_LayerList::SetLayer(int Index, std::unique_ptr<TCAD_Layer> Item) {
  // Both checks run before anything changes, so a bad index or a null item leaves the old layer in
  // place.
  GetLayer(Index);
  if (Item == nullptr) throw std::invalid_argument("no layer to store");
  Item->ParentLayerList = this;
  Release(FLayers[static_cast<std::size_t>(Index)]);
  FLayers[static_cast<std::size_t>(Index)] = std::move(Item);
}

}  // namespace korvant
