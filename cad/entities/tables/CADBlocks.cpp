/*
 * Keeps the blocks of a drawing and loads and saves them as XML. A block owns its entity list; a
 * change there or in a setter passes through MarkChanged to the parent list. The list owns its
 * blocks, and a block taken out goes to the caller with its parent link cut. Each step that can
 * drop a block from the list raises FGeneration, which tells TCAD_BlockRef to look its block up
 * again. LoadFromXML builds the new blocks aside and swaps them in only when all of them could be
 * read.
 */
#include "cad/entities/tables/CADBlocks.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADXml.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

bool IsNamed(const pugi::xml_node& aNode, const char* aName) {
  return aNode && std::string_view(aNode.name()) == aName;
}

std::string AtOffset(const std::string& aSourceName, const pugi::xml_node& aNode) {
  return aSourceName + ": offset " + std::to_string(aNode.offset_debug()) + ": ";
}

// Entities below the "FEntityList" children of aBlockNode.
std::size_t CountBlockEntities(const pugi::xml_node& aBlockNode) {
  // Counts nodes and builds nothing, so LoadFromXML can refuse an oversized list before any block
  // is made.
  std::size_t count = 0;
  for (const pugi::xml_node& list : aBlockNode.children(cadxml::EntityList))
    for (const pugi::xml_node& entity : list.children(cadxml::Entity)) {
      (void)entity;
      ++count;
    }
  return count;
}

}  // namespace

// ---- block ----

TCAD_Block::TCAD_Block(TCAD_BlockList* ParentBlockList_)
    : FParentBlockList(ParentBlockList_),
      FEntityList(std::make_unique<TCAD_EntityList>(
          ParentBlockList_ != nullptr ? ParentBlockList_->Document() : nullptr, TEntityListType::eltBlock)) {
  // The callback keeps this block's address, so a block must not be moved in memory; the list
  // holds blocks by pointer and leaves them in place.
  FEntityList->OnDataChange = [this](const void*) { MarkChanged(); };
  if (FEntityList->Document() != nullptr) FEntityList->Document()->BlockEntityListCreated(*FEntityList);
}

TCAD_Block::~TCAD_Block() = default;

void TCAD_Block::MarkChanged() {
  // A block without a list, such as one handed back, has nobody to tell.
  if (FParentBlockList != nullptr) FParentBlockList->SetChanged(true);
}

// Like the setters after it, this marks the list changed even when the value is the same.
void TCAD_Block::SetHandle(const std::string& aValue) {
  FHandle = aValue;
  MarkChanged();
}

void TCAD_Block::SetBlockFlag(std::uint8_t aValue) {
  FBlockFlag = aValue;
  MarkChanged();
}

void TCAD_Block::SetDescription(const std::string& aValue) {
  FDescription = aValue;
  MarkChanged();
}

void TCAD_Block::SetBlockName(const std::string& aValue) {
  FBlockName = aValue;
  MarkChanged();
}

void TCAD_Block::SetLayerName(const std::string& aValue) {
  FLayerName = aValue;
  MarkChanged();
}

void TCAD_Block::SetXRefPath(const std::string& aValue) {
  FXRefPath = aValue;
  MarkChanged();
}

// Keeps the matrix in step with the point: base point (10, 5, 0) gives a shift by (-10, -5, 0),
// which takes (12, 5, 0) to (2, 0, 0). It marks no change itself; SetBasePoint adds that,
// LoadFromXML does not.
void TCAD_Block::StoreBasePoint(const TPoint3D& aValue) {
  FBasePoint = aValue;
  FTransMatrix = TMatrixUtils::TranslateMatrix({-aValue.x, -aValue.y, -aValue.z});
}

void TCAD_Block::SetBasePoint(const TPoint3D& aValue) {
  StoreBasePoint(aValue);
  MarkChanged();
}

void TCAD_Block::SetEntityList(const TCAD_EntityList& aValue) {
  if (&aValue != FEntityList.get()) FEntityList->assign(&aValue);
  MarkChanged();
}

void TCAD_Block::Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) {
  FEntityList->Render_Primitives(rci, FEntityList->DrawStyle(), ParentDrawStates);
}

bool TCAD_Block::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  pugi::xml_node node = aParentNode.append_child(cadxml::Block);
  XMLSetNameAttribute(node, aName);
  XMLWriteString(FBlockName, node, "FBlockName");
  return FEntityList->SaveToXML(node, "FEntityList");
}

const std::vector<std::string>& TCAD_Block::LoadMessages() const { return FEntityList->LoadMessages(); }

// Fields are found by their name attribute, in any order; unknown or unnamed children are passed
// over, and an absent field keeps its value. The values bypass the setters. A failed entity list
// turns the result false, but the remaining fields are still read, so LoadBlock can name the block
// in its message.
bool TCAD_Block::LoadFromXML(const pugi::xml_node& aBlockNode) {
  if (!IsNamed(aBlockNode, cadxml::Block)) return false;
  bool result = true;
  for (const pugi::xml_node& child : aBlockNode.children()) {
    std::string name;
    if (!XMLGetNameAttribute(child, name)) continue;
    if (name == "FHandle") FHandle = XMLReadString(child, FHandle);
    else if (name == "FBlockFlag") FBlockFlag = static_cast<std::uint8_t>(XMLReadInteger(child, FBlockFlag));
    else if (name == "FDescription") FDescription = XMLReadString(child, FDescription);
    else if (name == "FBlockName") FBlockName = XMLReadString(child, FBlockName);
    else if (name == "FLayerName") FLayerName = XMLReadString(child, FLayerName);
    else if (name == "FXRefPath") FXRefPath = XMLReadString(child, FXRefPath);
    else if (name == "FBasePoint") StoreBasePoint(XMLReadPoint3D(child));
    else if (name == "FEntityList") result = FEntityList->LoadFromXML(child) && result;
  }
  return result;
}

// ---- list ----

struct TCAD_BlockList::TLoadedFields {
  // The order of these fields must match the initializer in LoadFromXML, which fills them by
  // position; two swapped 32-bit fields would still compile.
  std::int16_t UpdateNr;
  std::int32_t SecurityValue;
  std::int32_t SortOrder;
  std::uint8_t StatusDef;
  std::int32_t UniObjectID;
  std::int32_t CustomStatus;
  std::int32_t Serverinfo;
};

TCAD_BlockList::TCAD_BlockList(ICADDocument* Document_) : UniObjectID(UniObjectIDBlocks), FDocument(Document_) {}

TCAD_BlockList::~TCAD_BlockList() = default;

TCAD_Block* TCAD_BlockList::NewItem() {
  try {
    // Growing the vector moves the pointers, not the blocks, so block addresses stay valid and
    // FGeneration can stay as it is. If building fails, the list is unchanged.
    FBlocks.push_back(std::make_unique<TCAD_Block>(this));
  } catch (const std::exception&) {
    return nullptr;
  }
  SetChanged(true);
  return FBlocks.back().get();
}

// Cuts the parent link, so later changes to the block do not call a list that may already be gone.
// Null passes through.
std::unique_ptr<TCAD_Block> TCAD_BlockList::HandBack(std::unique_ptr<TCAD_Block> aBlock) {
  if (aBlock != nullptr) aBlock->FParentBlockList = nullptr;
  return aBlock;
}

TCAD_Block* TCAD_BlockList::AddBlock(std::unique_ptr<TCAD_Block> NewBlock) {
  if (NewBlock == nullptr) return nullptr;
  // Owned here, so this list hears its changes: a parent that let it go may be gone.
  NewBlock->FParentBlockList = this;
  FBlocks.push_back(std::move(NewBlock));
  SetChanged(true);
  return FBlocks.back().get();
}

void TCAD_BlockList::Clear() {
  FBlocks.clear();
  // Cached pointers now lead to destroyed blocks; the new generation makes TCAD_BlockRef drop
  // them.
  ++FGeneration;
  SetChanged(true);
}

std::vector<std::unique_ptr<TCAD_Block>> TCAD_BlockList::ClearListOnly() {
  std::vector<std::unique_ptr<TCAD_Block>> handedBack = std::move(FBlocks);
  FBlocks.clear();
  for (auto& block : handedBack) block = HandBack(std::move(block));
  ++FGeneration;
  SetChanged(true);
  return handedBack;
}

// Takes the block out and gives it to the caller; dropping the result destroys the block. An index
// out of range gives null and changes nothing.
std::unique_ptr<TCAD_Block> TCAD_BlockList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  std::unique_ptr<TCAD_Block> removed = std::move(FBlocks[static_cast<std::size_t>(Index)]);
  FBlocks.erase(FBlocks.begin() + Index);
  ++FGeneration;
  SetChanged(true);
  SetStatus_Changed(true);
  return HandBack(std::move(removed));
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::Remove(const TCAD_Block* aBlock) {
  for (int i = 0; i < Count(); ++i)
    if (FBlocks[static_cast<std::size_t>(i)].get() == aBlock) return Delete(i);
  return nullptr;
}

TCAD_Block* TCAD_BlockList::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? FBlocks[static_cast<std::size_t>(Index)].get() : nullptr;
}

// The return value has two meanings: after a swap it is the replaced block, and when the index is
// out of range it is the caller's own Item, unused, so that it is not lost.
std::unique_ptr<TCAD_Block> TCAD_BlockList::SetItem(int Index, std::unique_ptr<TCAD_Block> Item) {
  if (Index < 0 || Index >= Count() || Item == nullptr) return Item;
  Item->FParentBlockList = this;
  std::swap(FBlocks[static_cast<std::size_t>(Index)], Item);
  ++FGeneration;
  SetChanged(true);
  return HandBack(std::move(Item));
}

void TCAD_BlockList::SetCapacity(int aValue) {
  // A value not above the present capacity is ignored, which also keeps a negative one from
  // becoming a huge size in the cast.
  if (aValue > Capacity()) FBlocks.reserve(static_cast<std::size_t>(aValue));
}

TCAD_Block* TCAD_BlockList::GetBlockByName(const std::string& Block_Name) const {
  for (const auto& block : FBlocks)
    if (block->BlockName() == Block_Name) return block.get();
  return nullptr;
}

// Compares the handle exactly, while GetBlockByHandle goes through SameTextAscii. No match gives
// an empty string.
std::string TCAD_BlockList::GetBlockNameByHandle(const std::string& ABlockHandle) const {
  for (const auto& block : FBlocks)
    if (block->Handle() == ABlockHandle) return block->BlockName();
  return {};
}

TCAD_Block* TCAD_BlockList::GetBlockByHandle(const std::string& BlockHandle) const {
  for (const auto& block : FBlocks)
    if (SameTextAscii(block->Handle(), BlockHandle)) return block.get();
  return nullptr;
}

// Example: blocks D1, D3 and Door give limit 4 and marks at 1 and 3, so the result is D2; an empty
// list gives D1.
std::string TCAD_BlockList::GetUniqueName() const {
  // One pass over the names instead of a search per number: of the numbers 1 ... Count + 1 one is
  // free, and a number is taken only by the exact name "D<number>" (no leading zero).
  const std::size_t limit = FBlocks.size() + 1;
  std::vector<bool> taken(limit + 1, false);
  for (const auto& block : FBlocks) {
    const std::string& name = block->BlockName();
    if (name.size() < 2 || name[0] != 'D' || name[1] == '0') continue;
    std::size_t number = 0;
    bool digits = true;
    for (std::size_t i = 1; i < name.size() && digits; ++i) {
      // A character that is no digit ends the loop; number is then meaningless, but digits is
      // false and keeps it out of taken.
      digits = name[i] >= '0' && name[i] <= '9';
      // Beyond the limit the exact value no longer matters.
      number = std::min(limit + 1, number * 10 + static_cast<std::size_t>(name[i] - '0'));
    }
    // With limit 4, D99 is capped at 5 and so marks nothing.
    if (digits && number <= limit) taken[number] = true;
  }
  // Ends inside the vector: n blocks can mark at most n of the numbers 1 to n + 1.
  std::size_t number = 1;
  while (taken[number]) ++number;
  return "D" + std::to_string(number);
}

namespace {

template <class Test>
bool AnyBlockEntity(const std::vector<std::unique_ptr<TCAD_Block>>& aBlocks, Test aTest) {
  // Stops at the first hit; the answer covers entities inside blocks only.
  for (const auto& block : aBlocks) {
    const TCAD_EntityList& list = block->EntityList();
    for (int i = 0; i < list.Count(); ++i)
      if (aTest(*list.GetItem(i))) return true;
  }
  return false;
}

}  // namespace

bool TCAD_BlockList::IsLayerUsed(std::int32_t LayerID_) const {
  return AnyBlockEntity(FBlocks, [LayerID_](const TCAD_Entity& e) { return e.LayerID() == LayerID_; });
}

bool TCAD_BlockList::IsLTypeUsed(std::int32_t LTypeID_) const {
  return AnyBlockEntity(FBlocks, [LTypeID_](const TCAD_Entity& e) { return e.LineTypeID() == LTypeID_; });
}

bool TCAD_BlockList::IsStyleUsed(const std::string& Stylename_) const {
  return AnyBlockEntity(
      FBlocks, [&Stylename_](const TCAD_Entity& e) { return e.UsesStyle(TCADStyleKind::skTextStyle, Stylename_); });
}

bool TCAD_BlockList::IsDimStyleUsed(const std::string& StyleHandle_) const {
  return AnyBlockEntity(
      FBlocks, [&StyleHandle_](const TCAD_Entity& e) { return e.UsesStyle(TCADStyleKind::skDimStyle, StyleHandle_); });
}

void TCAD_BlockList::ClearAllLineTypeLists() {
  for (const auto& block : FBlocks) block->EntityList().ClearAllLtypeELists();
}

void TCAD_BlockList::AddRange(const TCAD_BlockList& aSource) {
  // NewItem would otherwise grow the vector that the loop is walking through and invalidate its
  // iterators.
  if (&aSource == this) return;
  for (const auto& source : aSource.FBlocks) {
    TCAD_Block* block = NewItem();
    if (block == nullptr) continue;
    // Only the name and the entities are taken over; the rest keeps a new block's values. The name
    // is not made unique, so GetBlockByName may go on finding an older block.
    block->SetBlockName(source->BlockName());
    const TCAD_EntityList& entities = source->EntityList();
    for (int i = 0; i < entities.Count(); ++i) block->EntityList().CopyItem(*entities.GetItem(i));
  }
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::LoadBlock(const pugi::xml_node& aBlockNode, const std::string& aSourceName) {
  if (!IsNamed(aBlockNode, cadxml::Block)) {
    FLoadMessages.push_back(AtOffset(aSourceName, aBlockNode) + "the element \"" + aBlockNode.name() +
                            "\" is no block");
    return nullptr;
  }
  // Built with this list as parent, so its entity list gets the document, but it is not in FBlocks
  // until the caller adds it.
  auto block = std::make_unique<TCAD_Block>(this);
  if (block->LoadFromXML(aBlockNode)) return block;
  const std::string where = AtOffset(aSourceName, aBlockNode) + "block \"" + block->BlockName() + "\": ";
  if (block->LoadMessages().empty()) FLoadMessages.push_back(where + "its entity list is not an entity list");
  for (const std::string& message : block->LoadMessages()) FLoadMessages.push_back(where + message);
  return nullptr;
}

TCAD_Block* TCAD_BlockList::NewItemFromXML(const pugi::xml_node& aBlockNode, const std::string& aSourceName) {
  FLoadMessages.clear();
  std::unique_ptr<TCAD_Block> block = LoadBlock(aBlockNode, aSourceName);
  return block != nullptr ? AddBlock(std::move(block)) : nullptr;
}

TCAD_Block* TCAD_BlockList::NewItemFromXMLFile(const std::string& aFileName) {
  // Cleared here too, since a file that cannot be read returns before NewItemFromXML clears them.
  FLoadMessages.clear();
  TCADXmlDocument document;
  pugi::xml_node element;
  if (!document.XMLLoadDocumentElement(aFileName, element)) return nullptr;
  return NewItemFromXML(element, aFileName);
}

bool TCAD_BlockList::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  pugi::xml_node node = aParentNode.append_child(cadxml::BlockList);
  XMLSetNameAttribute(node, aName);
  XMLWriteInteger(UpdateNr, node, "FUpdateNr");
  XMLWriteInteger(SecurityValue, node, "FSecurityValue");
  XMLWriteInteger(SortOrder, node, "FSortOrder");
  XMLWriteInteger(FStatus.StatusDef, node, "FStatusDef");
  XMLWriteInteger(UniObjectID, node, "FUniObjectID");
  XMLWriteInteger(FStatus.CustomStatus, node, "FCustomStatus");
  XMLWriteInteger(Serverinfo, node, "FServerinfo");
  bool result = true;
  // The save stands before && so that every block is written even after one has failed.
  for (const auto& block : FBlocks) result = block->SaveToXML(node, "") && result;
  return result;
}

// Writes to the staging copy alone, so a load that fails later leaves the list's own fields
// untouched. UpdateNr is cut to 16 bits and StatusDef to 8: a stored 257 becomes 1 in StatusDef.
void TCAD_BlockList::ReadListField(const std::string& aName, const pugi::xml_node& aNode,
                                   TLoadedFields& aFields) const {
  if (aName == "FUpdateNr") aFields.UpdateNr = static_cast<std::int16_t>(XMLReadInteger(aNode, aFields.UpdateNr));
  else if (aName == "FSecurityValue") aFields.SecurityValue = XMLReadInteger(aNode, aFields.SecurityValue);
  else if (aName == "FSortOrder") aFields.SortOrder = XMLReadInteger(aNode, aFields.SortOrder);
  else if (aName == "FStatusDef") aFields.StatusDef = static_cast<std::uint8_t>(XMLReadInteger(aNode, aFields.StatusDef));
  else if (aName == "FUniObjectID") aFields.UniObjectID = XMLReadInteger(aNode, aFields.UniObjectID);
  else if (aName == "FCustomStatus") aFields.CustomStatus = XMLReadInteger(aNode, aFields.CustomStatus);
  else if (aName == "FServerinfo") aFields.Serverinfo = XMLReadInteger(aNode, aFields.Serverinfo);
}

bool TCAD_BlockList::LoadFromXML(const pugi::xml_node& aBlockListNode) {
  FLoadMessages.clear();
  const std::string source = "block list";
  if (!IsNamed(aBlockListNode, cadxml::BlockList)) {
    FLoadMessages.push_back(source + ": the element is no block list");
    return false;
  }
  std::size_t blocks = 0;
  std::size_t entities = 0;
  for (const pugi::xml_node& child : aBlockListNode.children(cadxml::Block)) {
    // The first pass only counts. Exactly CADXmlMaxListItems is still accepted; one more throws
    // instead of returning false, before any block is built.
    if (++blocks > CADXmlMaxListItems)
      throw ECADXmlError("a block list of more than " + std::to_string(CADXmlMaxListItems) + " blocks is refused");
    entities += CountBlockEntities(child);
    if (entities > CADXmlMaxListItems)
      throw ECADXmlError("a block list of more than " + std::to_string(CADXmlMaxListItems) +
                         " entities in all is refused");
  }
  // Starts from the present values, so a field the node does not contain keeps its value.
  TLoadedFields fields{UpdateNr, SecurityValue, SortOrder, FStatus.StatusDef, UniObjectID, FStatus.CustomStatus, Serverinfo};
  std::vector<std::unique_ptr<TCAD_Block>> loaded;
  bool result = true;
  for (const pugi::xml_node& child : aBlockListNode.children()) {
    std::string name;
    const bool named = XMLGetNameAttribute(child, name);
    if (IsNamed(child, cadxml::Block)) {
      if (named) {
        FLoadMessages.push_back(AtOffset(source, child) + "a block of the list carries the name \"" + name + "\"");
        result = false;
        // The loop goes on after a bad block, so one load reports all of them.
        continue;
      }
      std::unique_ptr<TCAD_Block> block = LoadBlock(child, source);
      if (block == nullptr) result = false;
      else loaded.push_back(std::move(block));
    } else if (named) {
      ReadListField(name, child, fields);
    }
  }
  // Until here FBlocks and the list's fields are as before; on failure the blocks in loaded are
  // destroyed.
  if (!result) return false;
  // This destroys the old blocks, so the generation must rise with it.
  FBlocks = std::move(loaded);
  ++FGeneration;
  UpdateNr = fields.UpdateNr;
  SecurityValue = fields.SecurityValue;
  SortOrder = fields.SortOrder;
  FStatus.StatusDef = fields.StatusDef;
  UniObjectID = fields.UniObjectID;
  FStatus.CustomStatus = fields.CustomStatus;
  Serverinfo = fields.Serverinfo;
  return true;
}

// ---- holder reference ----

TCAD_Block* TCAD_BlockRef::Resolve(const TCAD_BlockList& aList) {
  // A found block is reused while list and generation are the same. A cached null is searched
  // again each time, because adding a block does not raise the generation.
  if (FBlock != nullptr && FList == &aList && FGeneration == aList.Generation()) return FBlock;
  FList = &aList;
  FGeneration = aList.Generation();
  // The handle goes first; if it is set but not found, the name is not tried.
  FBlock = !FBlockHandle.empty() ? aList.GetBlockByHandle(FBlockHandle) : aList.GetBlockByName(FBlockName);
  return FBlock;
}

}  // namespace korvant
