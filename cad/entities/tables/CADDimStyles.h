#pragma once
// The dimension-style table of a document: named sets of the dimension variables, each new style
// filled with the defaults, given the lowest free ID and a fresh handle; "Standard" and the
// current dimension style are protected from deletion; a changed flag tells the saver. Names and
// handles compare with the letters a to z folded to capitals (nothing else folded); look-ups
// answer the first match. Index errors and refused deletions go to a notice callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/entities/tables/CADDimStyleVariables.h"
#include "cad/entities/tables/CADTableHelpers.h"

namespace korvant {

class ICADDocument;
class TCAD_DimStyleList;

inline constexpr const char* StandardDimStyleName = "Standard";

namespace dimstyle_types {
using S = std::int16_t;
using D = double;
using T = std::string;
}  // namespace dimstyle_types

class TCAD_DimStyle {
 public:
  // The ID is the table's lowest free ID and the handle the document's next one; without a table
  // the ID is -1 and the handle empty. The variables take their defaults.
  TCAD_DimStyle(std::string DimStyleName, TCAD_DimStyleList* DimStylelist_);

  // Every filled variable to its default; name, handle, ID, flag and the unfilled ones stay.
  void FillWithDefault();
  // Copies every variable, the handle and the name; ID, flag and table stay; nothing is marked.
  void assign(const TCAD_DimStyle& Source);
  // "Standard" always; otherwise a dimension of the tree or of a block carries this handle.
  bool IsDimStyleUsed() const;
  // 232 plus the characters of the name, the handle and the seven texts.
  int GetSavesize() const;

  const std::string& DimStyle_Name() const { return FDimStyle_Name; }
  void SetDimStyle_Name(const std::string& aValue);
  const std::string& DimStyle_Handle() const { return FDimStyle_Handle; }
  void SetDimStyle_Handle(const std::string& aValue);
  std::int32_t DimStyle_ID() const { return FDimStyle_ID; }
  void SetDimStyle_ID(std::int32_t aValue);
  std::int16_t DimStyleflag() const { return FDimStyleflag; }
  void SetDimStyleflag(std::int16_t aValue);
  TCAD_DimStyleList* ParentDimstylelist() const { return FParentDimStyleList; }
  void SetParentDimstylelist(TCAD_DimStyleList* aValue) { FParentDimStyleList = aValue; }

  // Each variable: a getter of its name and a setter that stores a different value (compared
  // exactly) and marks the table changed.
#define KORVANT_DIMSTYLE_ACCESSORS(name, type, value, filled)                              \
  const dimstyle_types::type& name() const { return F##name; }                             \
  void Set##name(const dimstyle_types::type& aValue) { Store(F##name, aValue); }
  KORVANT_DIMSTYLE_VARIABLES(KORVANT_DIMSTYLE_ACCESSORS)
#undef KORVANT_DIMSTYLE_ACCESSORS

 private:
  template <class V>
  void Store(V& aField, const V& aValue) {
    if (aField == aValue) return;
    aField = aValue;
    MarkChanged();
  }
  void MarkChanged();

  std::string FDimStyle_Name;
  std::string FDimStyle_Handle;
  std::int32_t FDimStyle_ID = -1;
  std::int16_t FDimStyleflag = 0;
#define KORVANT_DIMSTYLE_FIELD(name, type, value, filled) dimstyle_types::type F##name{};
  KORVANT_DIMSTYLE_VARIABLES(KORVANT_DIMSTYLE_FIELD)
#undef KORVANT_DIMSTYLE_FIELD
  TCAD_DimStyleList* FParentDimStyleList;
};

// A notice of the table: an index outside the table (code 4, with the index and "DimStylelist")
// or a refused deletion (code 703).
struct TDimStyleListNotice {
  static constexpr int IndexError = 4;
  static constexpr int DeleteRefused = 703;
  int Code = 0;
  std::int32_t Index = 0;
  std::string Text;
};

class TCAD_DimStyleList {
 public:
  // Empty, Changed set; the document is not touched.
  explicit TCAD_DimStyleList(ICADDocument* Document);
  ~TCAD_DimStyleList();
  TCAD_DimStyleList(const TCAD_DimStyleList&) = delete;
  TCAD_DimStyleList& operator=(const TCAD_DimStyleList&) = delete;

  // Frees every style; with CreateStandardStyle "Standard" is made current, else the document has
  // no current dimension style. Changed.
  void Clear(bool CreateStandardStyle);
  // -1 when the name is taken; otherwise the index of a new default style.
  int NewDimStyle(const std::string& DimStyle_Name);
  TCAD_DimStyle* NewDimStyleEx(const std::string& DimStyle_Name);
  // -1 when the name is taken; otherwise a new style (own ID and handle) that then takes over
  // DimStyle's variables, name and handle. DimStyle stays with the caller.
  int Add(const TCAD_DimStyle& DimStyle);
  int Create_Or_Find_DimStyle(const std::string& DimStyleName);
  // Index error: notice, false. "Standard" or the current style: notice 703, false.
  bool Delete(int Index);
  int Remove(const std::string& DimStyle_Name);
  void Rename(TCAD_DimStyle& DimStyle, const std::string& New_Name);

  int IndexOfName(const std::string& DimStyleName) const;
  int IndexOfHandle(const std::string& DimStyle_Handle) const;
  int IndexOfID(std::int32_t DimStyleID) const;
  TCAD_DimStyle* GetDimStyle(const std::string& DimStyle_Name) const { return GetDimStyle_ByName(DimStyle_Name); }
  TCAD_DimStyle* GetDimStyle_ByName(const std::string& DimStyle_Name) const;
  TCAD_DimStyle* GetDimStyle_ByHandle(const std::string& DimStyle_Handle) const;
  TCAD_DimStyle* GetDimStyle_ByID(std::int32_t aID) const;
  std::string GetDimStyleNameByID(std::int32_t DimStyle_ID) const;
  std::string GetDimStyleNameByHandle(const std::string& DimStyleHandle_) const;
  std::string GetDimStyleHandleByName(const std::string& Dimstylename_) const;
  std::int32_t GetLocalFree_DimStyleID() const;

  // nullptr after the index notice outside 0 .. Count - 1.
  TCAD_DimStyle* Get(int Index);
  // Frees the style at Index and owns Item; nothing but the notice for a bad index.
  void Put(int Index, std::unique_ptr<TCAD_DimStyle> Item);
  int Count() const { return static_cast<int>(FDimStyles.size()); }

  void Assign(const TCAD_DimStyleList& Source);
  // 2 plus the save sizes of the styles.
  int GetSavesize() const;

  ICADDocument* doc() const { return FDocument; }
  bool Changed() const { return FStatus.Changed(); }
  // Setting also sets Status_Changed; clearing leaves it.
  void SetChanged(bool aValue);
  bool Status_Changed() const { return FStatus.Status_Changed(); }
  void SetStatus_Changed(bool aValue) { FStatus.SetStatus_Changed(aValue); }
  bool Status_Deleted() const { return FStatus.Status_Deleted(); }
  void SetStatus_Deleted(bool aValue) { FStatus.SetStatus_Deleted(aValue); }

  std::int32_t UniObjectID;
  std::int16_t DimStylelistflag = 0;
  std::function<void(const TDimStyleListNotice&)> OnNotice;

 private:
  bool CheckIndex(int aIndex);
  void Release(std::unique_ptr<TCAD_DimStyle>& aStyle);
  TCAD_DimStyle* At(int aIndex) const { return FDimStyles[static_cast<std::size_t>(aIndex)].get(); }

  std::vector<std::unique_ptr<TCAD_DimStyle>> FDimStyles;
  ICADDocument* FDocument;
  TTableStatus FStatus;
};

}  // namespace korvant
