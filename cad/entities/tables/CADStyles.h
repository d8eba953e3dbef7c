#pragma once
// The text-style table of a document: styles by insertion order, the lowest free ID for a new
// style, the standard style "Standard" and the current style protected from deletion. Names and
// handles compare exactly; look-ups answer the last match.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvant {

class ICADDocument;
class TCAD_StyleList;

inline constexpr const char* StandardStyleName = "Standard";

// A text style: its fields are read and written directly.
class TCAD_Style {
 public:
  // The ID is the table's lowest free ID at this moment (0 without a table).
  TCAD_Style(std::string StyleName, TCAD_StyleList* Stylelist_);

  // Copies every field but the owning table.
  void assign(const TCAD_Style& Source);
  // A text of the document's tree or of one of its blocks names this style.
  bool IsStyleUsed() const;
  TCAD_StyleList* ParentStyleList() const { return FParentStyleList; }

  std::string Name;
  std::string Handle;
  std::int32_t ID = 0;
  std::int16_t Styleflag = 0;
  double Height = 0.0;
  double WidthFactor = 0.0;
  double ObliqueAngle = 0.0;
  std::int16_t TextGenerationFlag = 0;
  double LastHeight = 0.0;
  std::string PrimaryFontFileName;
  std::string BigFontFileName;

 private:
  friend class TCAD_StyleList;
  TCAD_StyleList* FParentStyleList;
};

class TCAD_StyleList {
 public:
  explicit TCAD_StyleList(ICADDocument* Document);
  ~TCAD_StyleList();
  TCAD_StyleList(const TCAD_StyleList&) = delete;
  TCAD_StyleList& operator=(const TCAD_StyleList&) = delete;

  // Frees every style; with CreateStandardStyle "Standard" is made and becomes current.
  void Clear(bool CreateStandardStyle);
  // Appends the style as it is; answers its index.
  int Add(std::unique_ptr<TCAD_Style> Style);
  TCAD_Style* NewStyle(const std::string& Style_Name);
  // Refuses "Standard" and the current style with a warning; throws std::out_of_range for a bad
  // index.
  bool Delete(int Index);

  int IndexOfName(const std::string& StyleName) const;
  int IndexOfHandle(const std::string& Style_Handle) const;
  int IndexOfID(std::int32_t StyleID) const;
  TCAD_Style* GetStyle_ByName(const std::string& Style_Name) const;
  TCAD_Style* GetStyle_ByHandle(const std::string& Style_Handle) const;
  // Repeats whole scans, raising the candidate past every ID it meets, until one scan raises
  // nothing.
  std::int32_t GetLocalFree_StyleID() const;

  // Throw std::out_of_range outside 0 .. Count - 1. Put frees the style it replaces.
  TCAD_Style* Get(int Index) const;
  void Put(int Index, std::unique_ptr<TCAD_Style> Item);
  TCAD_Style* operator[](int Index) const { return Get(Index); }
  int Count() const { return static_cast<int>(FStyles.size()); }

  ICADDocument* Document() const { return FDocument; }
  std::int32_t UniObjectID;
  std::int16_t Stylelistflag = 0;

 private:
  void Release(std::unique_ptr<TCAD_Style>& aStyle);

  std::vector<std::unique_ptr<TCAD_Style>> FStyles;
  ICADDocument* FDocument;
};

}  // namespace korvant
