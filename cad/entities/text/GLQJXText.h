#pragma once
// The 3-D text engine: a formatted text written with the inline codes of a DXF MTEXT string
// decoded into lines of styled runs (font, height, bold/italic/underline/strike-out, vertical
// offset); each run draws its characters with the glyph lists of a font entry. GetGLTextExtents
// measures the black box of a formatted text with the 50-pixel metrics of the font manager. The
// engine works in the text's plane: x along the baseline, y up; heights in drawing units.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cad/GLVectorMath.h"
#include "cad/RenderContext.h"
#include "cad/entities/text/TextFontManager.h"
#include "core/ValueTypes.h"
#include "persist/PersistDeclare.h"
#include "persist/xPers.h"

namespace korvant {

enum class TGLTextLineSpaceStyle : std::uint8_t { lssOne, lssOneAndAHalf, lssTwo, lssAsDefinied };
enum class TGLTextLineSpaceType : std::uint8_t { lstExact, lstMinimum };
enum class TGLTextHorzAdjust : std::uint8_t { haLeft, haCenter, haRight, haAligned, haCentrically, haFitIn };
enum class TGLTextVertAdjust : std::uint8_t { vaTop, vaCenter, vaBottom, vaBaseLine };

struct TGLTextBlackBox {
  double Width = 0.0;
  double Height = 0.0;
  double Depth = 0.0;
};
struct TGLTextAttributes {
  TGLTextBlackBox BlackBox;
};
struct TGLTextCharRange {
  std::int32_t FirstChar = 2147483647;
  std::int32_t LastChar = -2147483647;
};

using TGLTextNotify = std::function<void(const void* aSender)>;

// Line spacing: the factor and its style follow each other (1, 1.5, 2, anything else).
class TGLTextLineSpace {
 public:
  void Assign(const TGLTextLineSpace& Source);
  double SpaceValue() const { return FSpaceValue; }
  void SetSpaceValue(double aValue);
  TGLTextLineSpaceStyle SpaceStyle() const { return FSpaceStyle; }
  void SetSpaceStyle(TGLTextLineSpaceStyle aValue);
  TGLTextLineSpaceType SpaceType() const { return FSpaceType; }
  void SetSpaceType(TGLTextLineSpaceType aValue);
  TGLTextNotify OnChange;

 private:
  void Changed();
  double FSpaceValue = 1.0;
  TGLTextLineSpaceStyle FSpaceStyle = TGLTextLineSpaceStyle::lssOne;
  TGLTextLineSpaceType FSpaceType = TGLTextLineSpaceType::lstExact;
};

class TGLTextAdjust {
 public:
  void Assign(const TGLTextAdjust& Source);
  TGLTextHorzAdjust Horz() const { return FHorz; }
  void SetHorz(TGLTextHorzAdjust aValue);
  TGLTextVertAdjust Vert() const { return FVert; }
  void SetVert(TGLTextVertAdjust aValue);
  TGLTextNotify OnChange;

 private:
  TGLTextHorzAdjust FHorz = TGLTextHorzAdjust::haLeft;
  TGLTextVertAdjust FVert = TGLTextVertAdjust::vaTop;
};

// A description stream that cannot be read (truncated, a name length that is odd, negative or
// beyond the bytes left).
class EGLTextStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The style of a run.
class TGLTextDescription {
 public:
  // Font, styles, height, vertical adjustment, colour and offset; then OnChanged once.
  void Assign(const TGLTextDescription& Source);
  const std::string& Fontname() const { return FFontName; }
  void SetFontname(const std::string& aValue);
  TGLTextStyles TextStyle() const { return FTextStyles; }
  void SetTextStyle(TGLTextStyles aValue);
  double TextHeight() const { return FTextHeight; }
  void SetTextHeight(double aValue);
  TGLTextVertAdjust VertAdjust() const { return FVertAdjust; }
  void SetVertAdjust(TGLTextVertAdjust aValue);
  TColor FontColor() const { return FColor; }
  void SetFontColor(TColor aValue);
  // A share of the run's glyph height by which it is raised (negative lowers it).
  double VerticalOffset = 0.0;
  TGLTextNotify OnChanged;

  // The stream form: int32 version 1, style byte, int32 name length in bytes, the name in
  // UTF-16LE, double height, vertical-adjust byte, int32 colour (little-endian).
  void WriteData(std::vector<std::uint8_t>& aStream) const;
  // Reads from aPos on and advances it. A version other than 1 reads nothing further; a bad
  // stream throws EGLTextStreamError and leaves the description as it was.
  void ReadData(const std::uint8_t* aData, std::size_t aSize, std::size_t& aPos);

 private:
  void Changed();
  std::string FFontName = "Arial";
  TGLTextStyles FTextStyles;
  double FTextHeight = 8.0;
  TGLTextVertAdjust FVertAdjust = TGLTextVertAdjust::vaBaseLine;
  TColor FColor{};
};

// The stream property "TextDescription": a description is persisted as its stream form, stored
// as binary under that key (in the node of the member that holds the description, or in the
// root node) and read back through ReadData, which refuses a bad stream with EGLTextStreamError
// and keeps the description's values. A node without the key leaves the description as it is.
class TGLTextDescriptionStreamProperty final : public TInstanceInterceptor {
 public:
  static constexpr const char* Name = "TextDescription";
  using TInstanceInterceptor::TInstanceInterceptor;
  void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                              const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;
  void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                           const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;
};

KORVANT_PERSIST_CLASS_WITH(GLQJXText, TGLTextDescription, void) {
  c.TypeAttr(PersistInterceptor(InstanceInterceptorClassOf<TGLTextDescriptionStreamProperty>()));
}

// One run: text of one style, drawn with the glyph lists of its font entry.
class TGLTextItem : public ITextFontClient {
 public:
  explicit TGLTextItem(TTextFontManager* aFontManager);
  ~TGLTextItem() override;
  TGLTextItem(const TGLTextItem&) = delete;
  TGLTextItem& operator=(const TGLTextItem&) = delete;

  void Assign(const TGLTextItem& Source);
  // Takes a font entry (for aContext; nullptr: one without lists) unless it holds one with lists.
  void Prepare(IGLFacade* aContext = nullptr);
  void Release();
  // Takes an entry of any context for measuring, when the run holds none.
  void PrepareMetrics() {
    if (FTextFontEntry == nullptr) Prepare(nullptr);
  }
  void DoRender(TRenderContextInfo& rci) { Prepare(ListContext(rci)); }
  // Emits the glyphs of the run at the em size, raised by the vertical offset.
  void BuildList(TRenderContextInfo& rci);
  TGLTextCharRange CharRange() const;

  const std::string& Text() const { return FString; }
  void SetText(const std::string& aValue);
  float Extrusion() const { return FExtrusion; }
  void SetExtrusion(float aValue);
  TGLTextDescription& TextDescription() { return FTextDescription; }
  const TGLTextDescription& TextDescription() const { return FTextDescription; }
  void SetTextDescription(const TGLTextDescription& aValue);
  const TFontEntry* TextFontEntry() const { return FTextFontEntry; }
  TTextFontManager* FontManager() const { return FFontManager; }
  // The characters of the text as code points.
  const std::u32string& Codes() const { return FCodes; }

  void FontEntryGone(const TFontEntry* aEntry) override;
  TGLTextNotify OnChange;

  // The context a drawing may keep lists in: none while printing or inside a list compilation.
  static IGLFacade* ListContext(const TRenderContextInfo& rci);

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  std::string FString;
  std::u32string FCodes;
  float FExtrusion = 0.0f;
  TGLTextDescription FTextDescription;
  const TFontEntry* FTextFontEntry = nullptr;
  TTextFontManager* FFontManager;
};

// An owning list of runs (one line) or of lines.
template <class T>
class TGLTextList {
 public:
  explicit TGLTextList(TTextFontManager* aFontManager) : FFontmanager(aFontManager) {}
  ~TGLTextList() {
    while (!FItems.empty()) FItems.pop_back();
  }
  TGLTextList(const TGLTextList&) = delete;
  TGLTextList& operator=(const TGLTextList&) = delete;

  int Add(std::unique_ptr<T> aItem);
  T* AddNew();
  int Count() const { return static_cast<int>(FItems.size()); }
  int IndexOf(const T* aItem) const;
  T* GetItem(int aIndex) const;
  void SetItem(int aIndex, const T* aValue);
  void Delete(int aIndex);
  void Delete(const T* aItem) { Delete(IndexOf(aItem)); }
  void Clear();
  void Assign(const TGLTextList& Source);
  void PrepareAll(IGLFacade* aContext = nullptr);
  void ReleaseAll();
  TTextFontManager* FontManager() const { return FFontmanager; }
  TGLTextNotify OnChange;

 private:
  void Hook(T& aItem);
  void Changed(const void* aSender) {
    if (OnChange) OnChange(aSender);
  }
  std::vector<std::unique_ptr<T>> FItems;
  TTextFontManager* FFontmanager;
};

// One line: its runs.
class TGLTextItemList : public TGLTextList<TGLTextItem> {
 public:
  using TGLTextList<TGLTextItem>::TGLTextList;
  TGLTextItemList(const TGLTextItemList&) = delete;
  TGLTextItemList& operator=(const TGLTextItemList&) = delete;
};
// The decoded text: its lines.
class TGLTextLines : public TGLTextList<TGLTextItemList> {
 public:
  using TGLTextList<TGLTextItemList>::TGLTextList;
  TGLTextLines(const TGLTextLines&) = delete;
  TGLTextLines& operator=(const TGLTextLines&) = delete;
};

// The parser's style state: the current description and the stack of the enclosing groups.
class TGLTextCurrentParseResult {
 public:
  TGLTextDescription& TextDescription() { return FTextDescription; }
  void SetTextDescription(const TGLTextDescription& aValue) { FTextDescription.Assign(aValue); }
  void BeginAbschnitt();
  void EndAbschnitt();
  void SetTextHeightAbsolute(double h) { FTextDescription.SetTextHeight(h); }
  void SetTextHeightRelativ(double d) { FTextDescription.SetTextHeight(FTextDescription.TextHeight() + d); }
  void SetTextHeightRelativEx(double f) { FTextDescription.SetTextHeight(FTextDescription.TextHeight() * f); }
  void SetTextAttribsAbsolute(TGLTextStyles aStyles) { FTextDescription.SetTextStyle(aStyles); }
  void SetTextAttribsRelativ(TGLTextStyle aStyle, bool aInclude);

  // Groups nested deeper than this are read but not stacked (their styles run on).
  static constexpr std::size_t MaxGroupDepth = 256;

 private:
  TGLTextDescription FTextDescription;
  std::vector<std::unique_ptr<TGLTextDescription>> FList;
  std::size_t FUnstacked = 0;
};

// Decodes one formatted text; a parser serves one parse.
class TGLTextACTextParser {
 public:
  explicit TGLTextACTextParser(TTextFontManager* aFontManager);
  // The text as UTF-16 code units.
  void Parse(std::u16string_view AText, double AStartHeight, TGLTextLines* TextLines);
  // The text in UTF-8.
  void Parse(std::string_view AText, double AStartHeight, TGLTextLines* TextLines);
  const TGLTextLines& Lines() const { return FTextLines; }

 private:
  void AddRun(const std::u16string& aRun);
  TGLTextLines FTextLines;
  TGLTextItemList* FTextItemList;
  TGLTextCurrentParseResult* FCurrentRes = nullptr;
};

// Widens aMax/aMin by the corners of the text's black box, placed by the adjustment, the width
// factor and the angle (radians, clockwise); nothing without an adjustment.
void GetGLTextExtents(TAffineVector& aMax, TAffineVector& aMin, const TGLTextAdjust* Adjust,
                      TTextFontManager* aFontManager, const std::string& Text, double SpaceValue, int SpaceType,
                      int SpaceStyle, double XScale, double Angle, double StartHeight);

// Glyph emission with the polygon attributes pushed and filled faces: a text is readable also where
// the drawing shows faces as lines.
void BeginGlyphs(IGLFacade& gl);
void EndGlyphs(IGLFacade& gl);

// The colour of a "\C" index: entries 0 to 255 of the colour-index palette; negative and larger
// values (and values that do not convert) give 255.
TColor TextColorOfIndex(long long aIndex);

}  // namespace korvant
