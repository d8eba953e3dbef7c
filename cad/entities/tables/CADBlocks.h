#pragma once
// Blocks and the block list. A block is a named group of entities (its entity list of type
// eltBlock) that inserts draw at their place and dimensions keep their parts in; the list owns
// every block, finds blocks by name (exact) or handle (ignoring case), hands out unique names,
// answers which layers, line types and styles the blocks use, copies blocks between documents
// and reads and writes blocks as XML, also from files. Taking a block out of the list hands it
// back to the caller and bumps the list's generation, by which holders (TCAD_BlockRef) notice
// that their block may be gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "cad/CADTypes.h"
#include "cad/GLQJXObjects.h"
#include "cad/RenderContext.h"
#include "cad/entities/tables/CADTableHelpers.h"
#include "core/CADPoints.h"

namespace korvant {

class ICADDocument;
class TCAD_BlockList;
class TCAD_EntityList;

class TCAD_Block {
 public:
  // An empty block with an entity list on the owning list's document; changes of its entities
  // mark the owning list changed.
  explicit TCAD_Block(TCAD_BlockList* ParentBlockList_);
  ~TCAD_Block();
  TCAD_Block(const TCAD_Block&) = delete;
  TCAD_Block& operator=(const TCAD_Block&) = delete;

  // The list that owns the block; nullptr once the list handed it back.
  TCAD_BlockList* ParentBlockList() const { return FParentBlockList; }

  // The setters store and mark the owning list changed.
  const std::string& Handle() const { return FHandle; }
  void SetHandle(const std::string& aValue);
  std::uint8_t BlockFlag() const { return FBlockFlag; }
  void SetBlockFlag(std::uint8_t aValue);
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& aValue);
  const std::string& BlockName() const { return FBlockName; }
  void SetBlockName(const std::string& aValue);
  const std::string& LayerName() const { return FLayerName; }
  void SetLayerName(const std::string& aValue);
  const std::string& XRefPath() const { return FXRefPath; }
  void SetXRefPath(const std::string& aValue);
  const TPoint3D& BasePoint() const { return FBasePoint; }
  // Also sets the translation matrix to the move by minus the point.
  void SetBasePoint(const TPoint3D& aValue);
  TCAD_EntityList& EntityList() const { return *FEntityList; }
  // The block's own list becomes a copy of aValue.
  void SetEntityList(const TCAD_EntityList& aValue);
  const Matrix& TranslationMatrix() const { return FTransMatrix; }

  // Draws the entities with the list's own draw style, in the caller's render context (a copy
  // would leave the caller's cache of GL states behind what the entities changed).
  void Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);

  // A "block" element with the name and the entities only.
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);
  // False for a node that is not a "block"; otherwise the named fields are read (the base point
  // with its matrix) without marking the list changed, and the result is the entity list's.
  // Throws ECADXmlError for an entity list over the limit.
  bool LoadFromXML(const pugi::xml_node& aBlockNode);
  // Why the last LoadFromXML answered false.
  const std::vector<std::string>& LoadMessages() const;

 private:
  friend class TCAD_BlockList;
  void MarkChanged();
  void StoreBasePoint(const TPoint3D& aValue);

  TCAD_BlockList* FParentBlockList;
  std::string FHandle;
  std::uint8_t FBlockFlag = 0;
  std::string FDescription;
  std::string FBlockName;
  std::string FLayerName;
  TPoint3D FBasePoint;
  std::unique_ptr<TCAD_EntityList> FEntityList;
  std::string FXRefPath;
  Matrix FTransMatrix = IdentityMatrix;
};

class TCAD_BlockList {
 public:
  // Empty, Changed set.
  explicit TCAD_BlockList(ICADDocument* Document_);
  ~TCAD_BlockList();
  TCAD_BlockList(const TCAD_BlockList&) = delete;
  TCAD_BlockList& operator=(const TCAD_BlockList&) = delete;

  // A new block owned by the list, appended; nullptr when creating it fails.
  TCAD_Block* NewItem();
  // Appends a block made elsewhere; the list owns it from now on and is its parent.
  TCAD_Block* AddBlock(std::unique_ptr<TCAD_Block> NewBlock);
  // Frees every block.
  void Clear();
  // Takes every block out of the list and hands them back in order.
  std::vector<std::unique_ptr<TCAD_Block>> ClearListOnly();
  // A block handed back has no parent list any more: its changes mark no list.
  // Takes the block out and hands it back; nullptr for an invalid index.
  std::unique_ptr<TCAD_Block> Delete(int Index);
  // Takes the first occurrence out and hands it back; nullptr when the block is not in the list.
  std::unique_ptr<TCAD_Block> Remove(const TCAD_Block* aBlock);

  int Count() const { return static_cast<int>(FBlocks.size()); }
  // nullptr outside 0 .. Count - 1.
  TCAD_Block* GetItem(int Index) const;
  // Replaces the block at a valid index and hands the old one back; an invalid index changes
  // nothing and hands Item back.
  std::unique_ptr<TCAD_Block> SetItem(int Index, std::unique_ptr<TCAD_Block> Item);
  int Capacity() const { return static_cast<int>(FBlocks.capacity()); }
  // Only grows.
  void SetCapacity(int aValue);

  // Exact name; the first match.
  TCAD_Block* GetBlockByName(const std::string& Block_Name) const;
  // The name of the first block whose handle matches exactly; empty when none.
  std::string GetBlockNameByHandle(const std::string& ABlockHandle) const;
  // The first block whose handle matches ignoring letter case.
  TCAD_Block* GetBlockByHandle(const std::string& BlockHandle) const;
  // "D" and the first number from 1 that no block has as name.
  std::string GetUniqueName() const;

  bool IsLayerUsed(std::int32_t LayerID_) const;
  bool IsLTypeUsed(std::int32_t LTypeID_) const;
  bool IsStyleUsed(const std::string& Stylename_) const;
  bool IsDimStyleUsed(const std::string& StyleHandle_) const;
  // Drops the cached line-type pattern lists of the entities of every block.
  void ClearAllLineTypeLists();

  // For every source block a new block of its name with copies of its entities (new handles);
  // nothing else of the source block is taken.
  void AddRange(const TCAD_BlockList& aSource);

  // A new block read from a "block" element; on failure nullptr, the list as it was and the
  // reasons in LoadMessages (aSourceName names the text in them). Throws ECADXmlError for
  // content over the limits (the list is then as it was).
  TCAD_Block* NewItemFromXML(const pugi::xml_node& aBlockNode, const std::string& aSourceName = "block");
  // nullptr for a missing file; otherwise the file's root element as above. Throws ECADXmlError
  // for a file over the size limit or one that is no XML (file, offset and cause in the message).
  TCAD_Block* NewItemFromXMLFile(const std::string& aFileName);

  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName);
  // Replaces the blocks and list fields with those of a "blocklist" element. False, with the
  // list as it was and the reasons in LoadMessages, for a node that is no "blocklist", a "block"
  // child carrying a name attribute or a block that does not load. Throws ECADXmlError for more
  // than CADXmlMaxListItems blocks or entities in all (the list is then as it was).
  bool LoadFromXML(const pugi::xml_node& aBlockListNode);
  const std::vector<std::string>& LoadMessages() const { return FLoadMessages; }

  ICADDocument* Document() const { return FDocument; }
  // Bumped by every removal of a block (Delete, Remove, Clear, ClearListOnly, SetItem, a load).
  std::uint64_t Generation() const { return FGeneration; }

  bool Changed() const { return FStatus.Changed(); }
  void SetChanged(bool aValue) { FStatus.SetChanged(aValue); }
  bool Status_Changed() const { return FStatus.Status_Changed(); }
  void SetStatus_Changed(bool aValue) { FStatus.SetStatus_Changed(aValue); }
  bool Status_Deleted() const { return FStatus.Status_Deleted(); }
  void SetStatus_Deleted(bool aValue) { FStatus.SetStatus_Deleted(aValue); }
  std::int32_t CustomStatus() const { return FStatus.CustomStatus; }
  std::uint8_t StatusDef() const { return FStatus.StatusDef; }

  double LastUpdate = 0.0;
  std::int16_t UpdateNr = 0;
  std::int32_t Serverinfo = 0;
  std::int32_t SecurityValue = 0;
  std::int32_t SortOrder = 0;
  std::int32_t UniObjectID;

 private:
  struct TLoadedFields;
  static std::unique_ptr<TCAD_Block> HandBack(std::unique_ptr<TCAD_Block> aBlock);
  std::unique_ptr<TCAD_Block> LoadBlock(const pugi::xml_node& aBlockNode, const std::string& aSourceName);
  void ReadListField(const std::string& aName, const pugi::xml_node& aNode, TLoadedFields& aFields) const;

  std::vector<std::unique_ptr<TCAD_Block>> FBlocks;
  ICADDocument* FDocument;
  TTableStatus FStatus;
  std::uint64_t FGeneration = 0;
  std::vector<std::string> FLoadMessages;
};

// What a holder (an insert, a dimension, a leader) keeps of its block: the name and handle it
// finds it by, and the block found last, trusted while the list's generation stands.
class TCAD_BlockRef {
 public:
  TCAD_BlockRef() = default;
  TCAD_BlockRef(std::string aBlockName, std::string aBlockHandle)
      : FBlockName(std::move(aBlockName)), FBlockHandle(std::move(aBlockHandle)) {}

  // The block in aList: after a removal from the list it is found again (by handle when one is
  // kept, else by name); nullptr when it is gone.
  TCAD_Block* Resolve(const TCAD_BlockList& aList);
  const std::string& BlockName() const { return FBlockName; }
  const std::string& BlockHandle() const { return FBlockHandle; }

 private:
  std::string FBlockName;
  std::string FBlockHandle;
  const TCAD_BlockList* FList = nullptr;
  TCAD_Block* FBlock = nullptr;
  std::uint64_t FGeneration = 0;
};

}  // namespace korvant
