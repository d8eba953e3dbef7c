#pragma once
// The line-type table of a document: line types with their dash patterns and optional embedded
// text elements, the five built-ins, look-ups (exact, last match) and the lowest free ID. The
// pattern generator that lays a pattern along an entity is the hook GetLTypePoints.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "uniobject/NumberLists.h"

namespace korvant {

class ICADDocument;
class TCAD_Entity;
class TCAD_EntityList;
class TCAD_LTypeList;

inline constexpr const char* ContinuousLTypeName = "Continuous";

// The embedded element of one dash entry (a text placed at its gap).
class TComplexLineType {
 public:
  void Assign(const TComplexLineType& Source) { *this = Source; }
  // Flags and numbers to 0, both texts empty.
  void Clear() { *this = TComplexLineType(); }

  // Bit 1: the rotation is absolute; bit 2: the element is a text placed at its gap.
  std::uint8_t Flag74 = 0;
  // Text height factor.
  double Flag46 = 0.0;
  // Offset across the pattern direction.
  double Flag45 = 0.0;
  // Offset along the pattern direction.
  double Flag44 = 0.0;
  // Rotation in degrees.
  double Flag50 = 0.0;
  std::int32_t Flag75 = 0;
  // Handle of the text style that sets the base height.
  std::string Flag340;
  // The text.
  std::string Flag9;
};

// The owned elements of a line style, one per dash entry.
class TComplexLineTypeList {
 public:
  TComplexLineTypeList() = default;
  TComplexLineTypeList(const TComplexLineTypeList&) = delete;
  TComplexLineTypeList& operator=(const TComplexLineTypeList&) = delete;

  void Assign(const TComplexLineTypeList& Source);
  int Add(std::unique_ptr<TComplexLineType> ComplexLineType);
  TComplexLineType* NewItem();
  void Clear() { FList.clear(); }
  int Count() const { return static_cast<int>(FList.size()); }
  // Throw std::out_of_range for a bad index.
  void Delete(int Index);
  // -1 when the element is not in the list.
  int Remove(const TComplexLineType* Value);
  int IndexOf(const TComplexLineType* ComplexLineType) const;
  TComplexLineType* GetItem(int Index) const;
  void SetItem(int Index, std::unique_ptr<TComplexLineType> Value);

 private:
  std::vector<std::unique_ptr<TComplexLineType>> FList;
};

// A dash pattern: values above 0 are dashes, values of at most 0 within 1e-8 dots, others gaps.
class TLinestyle {
 public:
  TLinestyle() = default;
  TLinestyle(const TLinestyle&) = delete;
  TLinestyle& operator=(const TLinestyle&) = delete;

  // A deep copy of the elements, the numbers and the dash values.
  void Assign(const TLinestyle& Source);

  TComplexLineTypeList& complexelement() { return FComplexElement; }
  const TComplexLineTypeList& complexelement() const { return FComplexElement; }
  void SetComplexelement(const TComplexLineTypeList& aValue) { FComplexElement.Assign(aValue); }
  TDoubleList& dashlength() { return FDashLength; }
  const TDoubleList& dashlength() const { return FDashLength; }
  void SetDashlength(const TDoubleList& aValue) { FDashLength.Assign(&aValue); }

  // Number of dash entries the generator cycles through.
  std::uint8_t Flag73 = 0;
  double GlobalScale = 0.0;
  // Length of one repetition: the sum of the absolute dash values.
  double PatternLength = 0.0;
  TColor Color{};

 private:
  TComplexLineTypeList FComplexElement;
  TDoubleList FDashLength;
};

// A line type: its fields are read and written directly.
class TCAD_LType {
 public:
  TCAD_LType(std::string LTypeName, TCAD_LTypeList* Parent_) : Name(std::move(LTypeName)), FParentlist(Parent_) {}
  virtual ~TCAD_LType() = default;
  TCAD_LType(const TCAD_LType&) = delete;
  TCAD_LType& operator=(const TCAD_LType&) = delete;

  // Name, ID, flags, description, handle and a deep copy of the line style; not the table.
  void Assign(const TCAD_LType& Source);
  // True for a built-in without handle (ID below 5); otherwise whether an entity of the tree or of
  // a block draws with this line type.
  bool IsLTypeUsed() const;
  TCAD_LTypeList* Parentlist() const { return FParentlist; }

  // True when entities draw through the pattern list: dash entries and a handle.
  virtual bool HasPattern() const { return Linestyle.Flag73 != 0 && !Handle.empty(); }
  // Makes aList a line-type list and fills it with the pattern's pieces along aEntity (lines,
  // points and texts made with the entity's colour and layer); never throws. The document's current
  // line type, layer, colour index and handle are those from before afterwards.
  virtual void GetLTypePoints(TCAD_Entity& aEntity, TCAD_EntityList& aList);

  std::string Name;
  std::int32_t ID = 0;
  std::uint8_t Flag70 = 0;
  std::uint8_t Flag72 = 0;
  // A picture of the pattern in characters.
  std::string Description;
  TLinestyle Linestyle;
  std::string Handle;

 private:
  friend class TCAD_LTypeList;
  TCAD_LTypeList* FParentlist;
};

class TCAD_LTypeList {
 public:
  explicit TCAD_LTypeList(ICADDocument* Document);
  ~TCAD_LTypeList();
  TCAD_LTypeList(const TCAD_LTypeList&) = delete;
  TCAD_LTypeList& operator=(const TCAD_LTypeList&) = delete;

  // Frees every line type; with CreateStandard the five built-ins (handles from the document's
  // seed) are made and "Continuous" becomes current, else the document has no current line type.
  void Clear(bool CreateStandard);
  // Appends as it is; answers the index.
  int Add(std::unique_ptr<TCAD_LType> LType);
  TCAD_LType* NewLType(const std::string& LType_Name);
  // Refuses "Continuous" and the current line type with a warning; throws std::out_of_range for
  // a bad index.
  bool Delete(int Index);

  int IndexOfName(const std::string& LTypeName) const;
  int IndexOfHandle(const std::string& LTypeHandle) const;
  int IndexOfID(std::int32_t LTypeID) const;
  TCAD_LType* GetLType_ByName(const std::string& Name) const;
  TCAD_LType* GetLType_ByHandle(const std::string& LType_Handle_) const;
  TCAD_LType* GetLType_ByID(std::int32_t LType_ID_) const;
  std::int32_t GetLocalFree_LTypeID() const;

  // Throw std::out_of_range outside 0 .. Count - 1; SetItem frees the line type it replaces.
  TCAD_LType* GetItem(int Index) const;
  void SetItem(int Index, std::unique_ptr<TCAD_LType> Value);
  int Count() const { return static_cast<int>(FLTypes.size()); }

  ICADDocument* Document() const { return FDocument; }
  std::int32_t UniObjectID;

 private:
  void CreateStandardLTypes();
  void Release(std::unique_ptr<TCAD_LType>& aLType);
  TCAD_LType* At(int aIndex) const { return FLTypes[static_cast<std::size_t>(aIndex)].get(); }

  std::vector<std::unique_ptr<TCAD_LType>> FLTypes;
  ICADDocument* FDocument;
};

}  // namespace korvant
