/*
 * Turns a text with inline codes into lines of styled runs, draws the runs glyph by glyph and
 * measures the box around them. The parser holds the style in force in a TGLTextCurrentParseResult
 * and copies it into each run; the finished lines are then copied to the caller's list. A run must
 * take a font entry through Prepare before BuildList can draw it, and Release gives the entry
 * back. Changes travel upwards through callbacks, from description to run to line to the list of
 * lines. Measuring parses the text anew and uses the font manager's pixel metrics, not a font
 * entry.
 */
#include "cad/entities/text/GLQJXText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "cad/GLQJXObjects.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

namespace korvant {

// ---- line space and adjustment ----

void TGLTextLineSpace::Changed() {
  if (OnChange) OnChange(this);
}

void TGLTextLineSpace::Assign(const TGLTextLineSpace& Source) {
  FSpaceValue = Source.FSpaceValue;
  FSpaceStyle = Source.FSpaceStyle;
}

void TGLTextLineSpace::SetSpaceValue(double aValue) {
  if (aValue == FSpaceValue) return;
  FSpaceValue = aValue;
  // 1, 1.5 and 2 are exact in binary, so a plain comparison finds them; 1.7 gives lssAsDefinied.
  // The style field is written directly, as SetSpaceStyle would raise a second notification.
  if (aValue == 1.0)
    FSpaceStyle = TGLTextLineSpaceStyle::lssOne;
  else if (aValue == 1.5)
    FSpaceStyle = TGLTextLineSpaceStyle::lssOneAndAHalf;
  else if (aValue == 2.0)
    FSpaceStyle = TGLTextLineSpaceStyle::lssTwo;
  else
    FSpaceStyle = TGLTextLineSpaceStyle::lssAsDefinied;
  Changed();
}

void TGLTextLineSpace::SetSpaceStyle(TGLTextLineSpaceStyle aValue) {
  if (aValue == FSpaceStyle) return;
  FSpaceStyle = aValue;
  switch (aValue) {
    case TGLTextLineSpaceStyle::lssOne:
      FSpaceValue = 1.0;
      break;
    case TGLTextLineSpaceStyle::lssOneAndAHalf:
      FSpaceValue = 1.5;
      break;
    case TGLTextLineSpaceStyle::lssTwo:
      FSpaceValue = 2.0;
      break;
    case TGLTextLineSpaceStyle::lssAsDefinied:
      break;
  }
  Changed();
}

void TGLTextLineSpace::SetSpaceType(TGLTextLineSpaceType aValue) {
  if (aValue == FSpaceType) return;
  FSpaceType = aValue;
  Changed();
}

void TGLTextAdjust::Assign(const TGLTextAdjust& Source) {
  FHorz = Source.FHorz;
  FVert = Source.FVert;
  if (OnChange) OnChange(this);
}

void TGLTextAdjust::SetHorz(TGLTextHorzAdjust aValue) {
  if (aValue == FHorz) return;
  FHorz = aValue;
  if (OnChange) OnChange(this);
}

void TGLTextAdjust::SetVert(TGLTextVertAdjust aValue) {
  if (aValue == FVert) return;
  FVert = aValue;
  if (OnChange) OnChange(this);
}

// ---- description ----

void TGLTextDescription::Changed() {
  if (OnChanged) OnChanged(this);
}

void TGLTextDescription::Assign(const TGLTextDescription& Source) {
  FFontName = Source.FFontName;
  FTextStyles = Source.FTextStyles;
  FTextHeight = Source.FTextHeight;
  FVertAdjust = Source.FVertAdjust;
  FColor = Source.FColor;
  VerticalOffset = Source.VerticalOffset;
  Changed();
}

void TGLTextDescription::SetFontname(const std::string& aValue) {
  if (aValue == FFontName) return;
  FFontName = aValue;
  Changed();
}

void TGLTextDescription::SetTextStyle(TGLTextStyles aValue) {
  if (aValue == FTextStyles) return;
  FTextStyles = aValue;
  Changed();
}

void TGLTextDescription::SetTextHeight(double aValue) {
  if (aValue == FTextHeight) return;
  FTextHeight = aValue;
  Changed();
}

void TGLTextDescription::SetVertAdjust(TGLTextVertAdjust aValue) {
  if (aValue == FVertAdjust) return;
  FVertAdjust = aValue;
  Changed();
}

void TGLTextDescription::SetFontColor(TColor aValue) {
  if (aValue == FColor) return;
  FColor = aValue;
  Changed();
}

namespace {

void TextStreamPut(std::vector<std::uint8_t>& aStream, const void* aValue, std::size_t aSize) {
  // x86-64 is little-endian, as is the stream.
  const auto* p = static_cast<const std::uint8_t*>(aValue);
  aStream.insert(aStream.end(), p, p + aSize);
}

template <class T>
T TextStreamTake(const std::uint8_t* aData, std::size_t aSize, std::size_t& aPos) {
  // The subtraction is unsigned, so aPos must not lie beyond aSize. ReadData checks this before
  // its first call, and each take keeps it true.
  if (aSize - aPos < sizeof(T)) throw EGLTextStreamError("text description stream ends early");
  T value;
  std::memcpy(&value, aData + aPos, sizeof(T));
  aPos += sizeof(T);
  return value;
}

// The position in this array is the bit in the style byte, for writing and reading alike: bold and
// underline give 1 + 4 = 5. Reordering it would change the meaning of stored streams.
constexpr std::array<TGLTextStyle, 4> StreamStyleBits{TGLTextStyle::fsBold, TGLTextStyle::fsItalic,
                                                      TGLTextStyle::fsUnderline, TGLTextStyle::fsStrikeOut};

}  // namespace

// Appends to aStream without clearing it. The fixed parts take 22 bytes, so the name "Arial" with
// its 10 bytes makes 32. VerticalOffset is not written.
void TGLTextDescription::WriteData(std::vector<std::uint8_t>& aStream) const {
  const std::int32_t version = 1;
  TextStreamPut(aStream, &version, 4);
  std::uint8_t styles = 0;
  for (std::size_t i = 0; i < StreamStyleBits.size(); ++i)
    if (FTextStyles.Contains(StreamStyleBits[i])) styles |= static_cast<std::uint8_t>(1u << i);
  aStream.push_back(styles);
  const std::u16string name = Utf8ToUtf16(FFontName);
  const auto bytes = static_cast<std::int32_t>(name.size() * 2);
  TextStreamPut(aStream, &bytes, 4);
  for (const char16_t u : name) {
    aStream.push_back(static_cast<std::uint8_t>(u & 0xFF));
    aStream.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  TextStreamPut(aStream, &FTextHeight, 8);
  aStream.push_back(static_cast<std::uint8_t>(FVertAdjust));
  const auto colour = static_cast<std::int32_t>(FColor);
  TextStreamPut(aStream, &colour, 4);
}

void TGLTextDescription::ReadData(const std::uint8_t* aData, std::size_t aSize, std::size_t& aPos) {
  if (aPos > aSize) throw EGLTextStreamError("text description stream ends early");
  // Reading advances a local position, and the fields are set only after the last check, so a
  // refused stream leaves aPos unmoved as well.
  std::size_t pos = aPos;
  if (TextStreamTake<std::int32_t>(aData, aSize, pos) != 1) {
    aPos = pos;
    return;
  }
  const auto styleBits = TextStreamTake<std::uint8_t>(aData, aSize, pos);
  const auto bytes = TextStreamTake<std::int32_t>(aData, aSize, pos);
  // An odd or too large length would make the loop below read past the data. The sign is tested
  // first, because a negative length would turn huge in the cast.
  if (bytes < 0 || bytes % 2 != 0 || static_cast<std::size_t>(bytes) > aSize - pos)
    throw EGLTextStreamError("text description stream has a bad font name length");
  std::u16string name;
  for (std::int32_t i = 0; i < bytes; i += 2)
    name.push_back(static_cast<char16_t>(aData[pos + static_cast<std::size_t>(i)] |
                                         (aData[pos + static_cast<std::size_t>(i) + 1] << 8)));
  pos += static_cast<std::size_t>(bytes);
  const auto height = TextStreamTake<double>(aData, aSize, pos);
  const auto vert = TextStreamTake<std::uint8_t>(aData, aSize, pos);
  const auto colour = TextStreamTake<std::int32_t>(aData, aSize, pos);
  if (!std::isfinite(height)) throw EGLTextStreamError("text description stream has a height that is not a number");
  if (vert > static_cast<std::uint8_t>(TGLTextVertAdjust::vaBaseLine))
    throw EGLTextStreamError("text description stream has an unknown vertical adjustment");
  TGLTextStyles styles;
  for (std::size_t i = 0; i < StreamStyleBits.size(); ++i)
    if ((styleBits & (1u << i)) != 0) styles.Include(StreamStyleBits[i]);
  FTextStyles = styles;
  FFontName = Utf16ToUtf8(name);
  FTextHeight = height;
  FVertAdjust = static_cast<TGLTextVertAdjust>(vert);
  FColor = static_cast<TColor>(colour);
  aPos = pos;
}

void TGLTextDescriptionStreamProperty::Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                                              TObjectRef aInstance, const TRttiMember*,
                                                              TPersistInstanceOptions) {
  TPersistValue_Object* node = aName.empty() ? aParent : aParent->Add_Object(aName);
  std::vector<std::uint8_t> stream;
  aInstance.As<TGLTextDescription>()->WriteData(stream);
  node->Add_PersistValue(Name, fPersist->FromBytes(stream));
}

void TGLTextDescriptionStreamProperty::Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                                           TObjectRef aInstance, const TRttiMember*,
                                                           TPersistInstanceOptions) {
  const TPersistValue_Object* node = aName.empty() ? aParent : aParent->Get_Object(aName);
  const TPersistValue* value = node != nullptr ? node->Get_Value(Name) : nullptr;
  if (value == nullptr) return;
  std::vector<std::uint8_t> stream;
  if (!fPersist->ToBytesDirect(value, stream))
    throw EGLTextStreamError("the text description's stream property holds no binary data");
  std::size_t pos = 0;
  aInstance.As<TGLTextDescription>()->ReadData(stream.data(), stream.size(), pos);
}

// ---- runs ----

TGLTextItem::TGLTextItem(TTextFontManager* aFontManager) : FFontManager(aFontManager) {
  FTextDescription.OnChanged = [this](const void*) { Changed(); };
}

TGLTextItem::~TGLTextItem() { Release(); }

void TGLTextItem::Assign(const TGLTextItem& Source) {
  FTextDescription.Assign(Source.FTextDescription);
  // The entry was taken for the old text, so it goes back before the text is replaced. The
  // source's entry is not shared; this run gets its own at the next Prepare.
  Release();
  FString = Source.FString;
  FCodes = Source.FCodes;
  FExtrusion = Source.FExtrusion;
  Changed();
}

IGLFacade* TGLTextItem::ListContext(const TRenderContextInfo& rci) {
  // OpenGL cannot open a display list while another is being compiled, so Prepare then gets
  // nullptr, as it does when printing.
  if (rci.drawState == TDrawState::dsPrinting || rci.GLStates.InsideList) return nullptr;
  return rci.GL;
}

void TGLTextItem::Prepare(IGLFacade* aContext) {
  if (FString.empty() || FFontManager == nullptr) return;
  // An entry for this context is kept (one without context draws its glyphs directly).
  if (FTextFontEntry != nullptr && FTextFontEntry->Context == aContext) return;
  Release();
  FTextFontEntry = FFontManager->GetFontBase(FTextDescription.Fontname(), FString, this, 0.0, 0.0,
                                             FTextDescription.TextStyle(), aContext);
}

void TGLTextItem::Release() {
  if (FTextFontEntry != nullptr && FFontManager != nullptr) FFontManager->Release(FTextFontEntry, this);
  FTextFontEntry = nullptr;
}

// Only the pointer is dropped, without a call to the manager's Release. A notice about an entry
// this run does not hold is ignored.
void TGLTextItem::FontEntryGone(const TFontEntry* aEntry) {
  if (aEntry == FTextFontEntry) FTextFontEntry = nullptr;
}

void TGLTextItem::BuildList(TRenderContextInfo& rci) {
  if (FString.empty() || FTextFontEntry == nullptr || FFontManager == nullptr) return;
  IGLFacade& gl = *rci.GL;
  BeginGlyphs(gl);
  double c = 0.0;
  // The tallest black box sets one rise for the whole run, so its characters stay level: a tallest
  // glyph of 0.7 with an offset of 0.6 is raised by 0.42.
  for (const char32_t code : FCodes)
    if (const TGlyphData* g = FTextFontEntry->Find(code)) c = std::max(c, g->GlyphMetricsFloat.gmfBlackBoxY);
  const auto rise = static_cast<float>(c * FTextDescription.VerticalOffset);
  for (const char32_t code : FCodes) {
    // A character without glyph data draws nothing and does not advance.
    const TGlyphData* g = FTextFontEntry->Find(code);
    if (g == nullptr) continue;
    gl.Translatef(0.0f, rise, 0.0f);
    FFontManager->CallGlyph(gl, *FTextFontEntry, *g);
    // Taken back after each glyph; otherwise the rise would add up, and the third glyph would
    // stand at 1.26 instead of 0.42.
    gl.Translatef(0.0f, -rise, 0.0f);
  }
  EndGlyphs(gl);
}

void BeginGlyphs(IGLFacade& gl) {
  // Saves the caller's polygon mode for EndGlyphs to restore, so the two calls must stay paired.
  gl.PushAttrib(gl::POLYGON_BIT);
  gl.PolygonMode(gl::FRONT_AND_BACK, gl::FILL);
}

void EndGlyphs(IGLFacade& gl) { gl.PopAttrib(); }

// An empty text keeps the start values, so FirstChar is then greater than LastChar; "AZ" gives 65
// and 90.
TGLTextCharRange TGLTextItem::CharRange() const {
  TGLTextCharRange range;
  for (const char32_t code : FCodes) {
    range.FirstChar = std::min(range.FirstChar, static_cast<std::int32_t>(code));
    range.LastChar = std::max(range.LastChar, static_cast<std::int32_t>(code));
  }
  return range;
}

void TGLTextItem::SetText(const std::string& aValue) {
  if (aValue == FString) return;
  Release();
  FString = aValue;
  FCodes = TextCodePoints(aValue);
  Changed();
}

void TGLTextItem::SetExtrusion(float aValue) {
  if (aValue == FExtrusion) return;
  FExtrusion = aValue;
  Changed();
}

void TGLTextItem::SetTextDescription(const TGLTextDescription& aValue) {
  if (&aValue == &FTextDescription) return;
  Release();
  // The listener is set aside during Assign, so the run reports the change once through its own
  // Changed, not twice.
  const TGLTextNotify keep = std::move(FTextDescription.OnChanged);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  FTextDescription.OnChanged = nullptr;
  FTextDescription.Assign(aValue);
  FTextDescription.OnChanged = keep;
  Changed();
}

// ---- lists ----

template <class T>
void TGLTextList<T>::Hook(T& aItem) {
  aItem.OnChange = [this](const void* aSender) { Changed(aSender); };
}

template <class T>
int TGLTextList<T>::Add(std::unique_ptr<T> aItem) {
  if (aItem == nullptr) return -1;
  if constexpr (std::is_same_v<T, TGLTextItem>) aItem->Release();
  Hook(*aItem);
  FItems.push_back(std::move(aItem));
  Changed(this);
  return Count() - 1;
}

template <class T>
T* TGLTextList<T>::AddNew() {
  // Raises no change itself, but the item is already hooked, so later setters on it do. The
  // returned pointer stays valid while the list grows, because only the unique_ptrs move; the
  // parser relies on this for its current line.
  auto item = std::make_unique<T>(FFontmanager);
  T* result = item.get();
  Hook(*item);
  FItems.push_back(std::move(item));
  return result;
}

template <class T>
int TGLTextList<T>::IndexOf(const T* aItem) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == aItem) return static_cast<int>(i);
  return -1;
}

template <class T>
T* TGLTextList<T>::GetItem(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? FItems[static_cast<std::size_t>(aIndex)].get() : nullptr;
}

template <class T>
void TGLTextList<T>::SetItem(int aIndex, const T* aValue) {
  if (aValue == nullptr || aIndex < 0 || aIndex >= Count()) return;
  T* target = FItems[static_cast<std::size_t>(aIndex)].get();
  if (target != aValue) target->Assign(*aValue);
}

template <class T>
void TGLTextList<T>::Delete(int aIndex) {
  // Also catches the -1 that IndexOf gives for an item not in the list, so Delete by pointer then
  // does nothing.
  if (aIndex < 0 || aIndex >= Count()) return;
  FItems.erase(FItems.begin() + aIndex);
  Changed(this);
}

template <class T>
void TGLTextList<T>::Clear() {
  while (!FItems.empty()) FItems.pop_back();
  Changed(this);
}

template <class T>
void TGLTextList<T>::Assign(const TGLTextList& Source) {
  if (&Source == this) return;
  while (!FItems.empty()) FItems.pop_back();
  for (const auto& item : Source.FItems) {
    T* copy = AddNew();
    // Each copy is muted while it is filled, so the list's listener hears one change at the end
    // and not several per item.
    const TGLTextNotify keep = std::move(copy->OnChange);
    copy->OnChange = nullptr;
    copy->Assign(*item);
    copy->OnChange = keep;
  }
  Changed(this);
}

template <class T>
void TGLTextList<T>::PrepareAll(IGLFacade* aContext) {
  for (const auto& item : FItems) {
    if constexpr (std::is_same_v<T, TGLTextItem>)
      item->Prepare(aContext);
    else
      item->PrepareAll(aContext);
  }
}

template <class T>
void TGLTextList<T>::ReleaseAll() {
  for (const auto& item : FItems) {
    if constexpr (std::is_same_v<T, TGLTextItem>)
      item->Release();
    else
      item->ReleaseAll();
  }
}

// The member templates are defined in this source file, so both element types are instantiated
// here; a further type would not link without its own line.
template class TGLTextList<TGLTextItem>;
template class TGLTextList<TGLTextItemList>;

// ---- parser ----

void TGLTextCurrentParseResult::BeginAbschnitt() {
  // Bounds the memory that nested braces can take. With 258 open groups, 256 are stacked and
  // FUnstacked is 2.
  if (FList.size() >= MaxGroupDepth) {
    ++FUnstacked;
    return;
  }
  auto saved = std::make_unique<TGLTextDescription>();
  saved->Assign(FTextDescription);
  FList.push_back(std::move(saved));
}

void TGLTextCurrentParseResult::EndAbschnitt() {
  // The innermost groups close first, so the unstacked ones are counted off before a style is
  // restored: of those 258, the first two to close change nothing.
  if (FUnstacked > 0) {
    --FUnstacked;
    return;
  }
  if (FList.empty()) return;
  // Restores the whole description, VerticalOffset included, so raised text ends with its group.
  FTextDescription.Assign(*FList.back());
  FList.pop_back();
}

void TGLTextCurrentParseResult::SetTextAttribsRelativ(TGLTextStyle aStyle, bool aInclude) {
  TGLTextStyles styles = FTextDescription.TextStyle();
  aInclude ? styles.Include(aStyle) : styles.Exclude(aStyle);
  FTextDescription.SetTextStyle(styles);
}

TColor TextColorOfIndex(long long aIndex) {
  if (aIndex < 0 || aIndex > 255) aIndex = 255;
  return AcadStandardColors[static_cast<std::size_t>(aIndex)];
}

// The first line is made here, so even an empty text yields one line. FTextLines must stay
// declared before FTextItemList, whose initializer uses it.
TGLTextACTextParser::TGLTextACTextParser(TTextFontManager* aFontManager)
    : FTextLines(aFontManager), FTextItemList(FTextLines.AddNew()) {}

// Needs FCurrentRes, which is set only while Parse runs. The style is copied, so later codes do
// not alter runs already added.
void TGLTextACTextParser::AddRun(const std::u16string& aRun) {
  TGLTextItem* item = FTextItemList->AddNew();
  item->SetText(Utf16ToUtf8(aRun));
  item->SetTextDescription(FCurrentRes->TextDescription());
}

namespace {

// A "\H" number: without the locale's decimal separator every character but a digit becomes one.
std::optional<double> TextHeightNumber(std::u16string_view aText) {
  const char sep = FormatSettings().DecimalSeparator;
  std::string text = Utf16ToUtf8(aText);
  // With a decimal comma in the settings, "2.5" holds no separator, becomes "2,5" and converts to
  // 2.5.
  if (text.find(sep) == std::string::npos)
    for (char& ch : text)
      if (ch < '0' || ch > '9') ch = sep;
  std::optional<double> value = TryStrToFloat(text);
  if (value && !std::isfinite(*value)) value.reset();
  return value;
}

}  // namespace

void TGLTextACTextParser::Parse(std::string_view AText, double AStartHeight, TGLTextLines* TextLines) {
  Parse(std::u16string_view(Utf8ToUtf16(AText)), AStartHeight, TextLines);
}

void TGLTextACTextParser::Parse(std::u16string_view AText, double AStartHeight, TGLTextLines* TextLines) {
  TGLTextCurrentParseResult state;
  FCurrentRes = &state;
  // Empties the current line only; other lines of an earlier parse would remain, hence one parse
  // per parser.
  FTextItemList->Clear();
  if (AStartHeight != 0.0) state.SetTextHeightAbsolute(AStartHeight);
  const std::size_t size = AText.size();
  std::size_t pos = 0;
  // Takes the text up to the next ";" and steps over it: for "\H2.5;abc" it gives "2.5" and leaves
  // pos on "a". Without a ";" the rest of the text is the value.
  const auto parameter = [&]() {
    const std::size_t end = AText.find(u';', pos);
    const std::u16string_view p = AText.substr(pos, end == std::u16string_view::npos ? size - pos : end - pos);
    pos = end == std::u16string_view::npos ? size : end + 1;
    return p;
  };
  // Each pass collects plain characters up to a brace, backslash or space, adds them as a run and
  // then acts on what ended them. "ab cd" gives the runs "ab " and "cd".
  while (pos < size) {
    std::u16string run;
    char16_t term = 0;
    while (pos < size) {
      const char16_t ch = AText[pos++];
      if (ch == u'{' || ch == u'}' || ch == u'\\' || ch == u' ') {
        term = ch;
        break;
      }
      run.push_back(ch);
    }
    bool code = false;
    if (term == u'\\' && pos < size) {
      const char16_t next = AText[pos++];
      if (next == u'\\' || next == u'{' || next == u'}')
        run.push_back(next);
      else {
        // Not an escaped character, so the code letter is put back: the text before it must become
        // a run before the code takes effect.
        --pos;
        code = true;
      }
    }
    if (term == u' ') run.push_back(u' ');
    // Opening only saves the style, so it may come before AddRun. Closing must come after it, or
    // the group's last run would get the outer style.
    if (term == u'{') state.BeginAbschnitt();
    if (!run.empty()) AddRun(run);
    if (term == u'}') state.EndAbschnitt();
    // In "ab\Lcd" the run "ab" has been added by now without underline; the code applies from "cd"
    // on.
    if (!code) continue;
    TGLTextDescription& d = state.TextDescription();
    switch (AText[pos++]) {
      case u'P':
        FTextItemList = FTextLines.AddNew();
        break;
      case u'~':
        AddRun(u" ");
        break;
      case u'L':
        state.SetTextAttribsRelativ(TGLTextStyle::fsUnderline, true);
        break;
      case u'l':
        state.SetTextAttribsRelativ(TGLTextStyle::fsUnderline, false);
        break;
      case u'O':
        state.SetTextAttribsRelativ(TGLTextStyle::fsStrikeOut, true);
        break;
      case u'o':
        state.SetTextAttribsRelativ(TGLTextStyle::fsStrikeOut, false);
        break;
      case u'H': {
        // A value ending in "x" is a factor on the current height: "2x" turns 8 into 16, while "2"
        // sets 2. One that does not convert counts as factor 1.0 or height 8.0.
        const std::u16string_view p = parameter();
        double height = 0.0;
        if (!p.empty() && p.back() == u'x')
          height = d.TextHeight() * TextHeightNumber(p.substr(0, p.size() - 1)).value_or(1.0);
        else
          height = TextHeightNumber(p).value_or(8.0);
        // A height that overflows keeps the one before.
        if (std::isfinite(height)) d.SetTextHeight(height);
        break;
      }
      case u'C': {
        const std::optional<long long> index = TryStrToInt(Utf16ToUtf8(parameter()));
        d.SetFontColor(TextColorOfIndex(index.value_or(255)));
        break;
      }
      case u'F':
      case u'f': {
        // In "Arial|b1|i0" the name ends at the first "|"; an empty name keeps the font in use.
        const std::u16string_view p = parameter();
        const std::u16string_view name = p.substr(0, p.find(u'|'));
        if (!name.empty()) d.SetFontname(Utf16ToUtf8(name));
        // An absent flag leaves its style alone; a present one switches it on for "1" and off
        // otherwise. The bounds test covers a value that ends right after the key letter.
        const auto flag = [&](std::u16string_view aKey, TGLTextStyle aStyle) {
          const std::size_t at = p.find(aKey);
          if (at == std::u16string_view::npos) return;
          state.SetTextAttribsRelativ(aStyle, at + 2 < p.size() && p[at + 2] == u'1');
        };
        flag(u"|b", TGLTextStyle::fsBold);
        flag(u"|i", TGLTextStyle::fsItalic);
        break;
      }
      case u'S': {
        // "2^ " raises the 2 and "^ 2" lowers it; the marker is cut out before the rest becomes a
        // run.
        std::u16string p(parameter());
        d.VerticalOffset = p.rfind(u"^ ", 0) == 0 ? -0.6 : 0.6;
        const std::size_t at = p.find(u"^ ");
        if (at != std::u16string::npos) p.erase(at, 2);
        if (!p.empty()) AddRun(p);
        break;
      }
      default:
        // "\A", "\T", "\W" and unknown codes: the value up to ";" is read and has no effect.
        parameter();
        break;
    }
  }
  FCurrentRes = nullptr;
  if (TextLines != nullptr) TextLines->Assign(FTextLines);
}

// ---- measuring ----

void GetGLTextExtents(TAffineVector& aMax, TAffineVector& aMin, const TGLTextAdjust* Adjust,
                      TTextFontManager* aFontManager, const std::string& Text, double /*SpaceValue*/,
                      int /*SpaceType*/, int /*SpaceStyle*/, double XScale, double Angle, double StartHeight) {
  if (Adjust == nullptr) return;
  TGLTextLines lines(aFontManager);
  TGLTextACTextParser parser(aFontManager);
  parser.Parse(std::string_view(Text), StartHeight, &lines);
  const int n = lines.Count();
  double W = 0.0, A1 = 0.0, D = 0.0;
  for (int l = 0; l < n; ++l) {
    const TGLTextItemList& line = *lines.GetItem(l);
    double width = 0.0, ascent = 0.0, bottom = 0.0;
    for (int r = 0; r < line.Count(); ++r) {
      const TGLTextItem& run = *line.GetItem(r);
      // Pixel metrics at the cell height 50, scaled to the run's height.
      const double k = run.TextDescription().TextHeight() / MeasureCellHeight;
      // A height of 8 gives the scale 0.16: an advance of 25 pixels adds 4 to the width, and a
      // glyph reaching 5 pixels below the baseline takes bottom to -0.8. Characters that cannot be
      // measured add nothing.
      for (const char32_t code : run.Codes()) {
        TGlyphPixelMetrics m;
        if (aFontManager == nullptr ||
            !aFontManager->MeasureGlyph(run.TextDescription().Fontname(), run.TextDescription().TextStyle(), code, m))
          continue;
        ascent = std::max(ascent, m.gmptGlyphOriginY * k);
        width += m.gmCellIncX * k;
        bottom = std::min(bottom, (m.gmptGlyphOriginY - m.gmBlackBoxY) * k);
      }
    }
    W = std::max(W, width);
    if (l == 0) A1 = ascent;
    if (l == n - 1) D = bottom;
  }
  // Lines lie 5/3 of the first line's ascent apart. D is zero or negative, so subtracting it adds
  // height: two lines with A1 = 6 and D = -1.5 give 6 + 10 + 1.5 = 17.5.
  const double H = A1 + (n - 1) * (5.0 / 3.0) * A1 - D;
  double dx = 0.0, dy = 0.0;
  // Adjustments not named here keep an offset of 0, so the box then extends up and to the right
  // from the origin.
  if (Adjust->Vert() == TGLTextVertAdjust::vaCenter) dy = -H / 2.0;
  if (Adjust->Vert() == TGLTextVertAdjust::vaTop) dy = -H;
  if (Adjust->Horz() == TGLTextHorzAdjust::haRight) dx = -W;
  if (Adjust->Horz() == TGLTextHorzAdjust::haCenter) dx = -W / 2.0;
  const double c = std::cos(Angle), s = std::sin(Angle);
  // All four corners are turned, since after a rotation each of them can be the outermost.
  for (const double x0 : {0.0, W})
    for (const double y0 : {0.0, H}) {
      // The offset is scaled together with the width, which keeps the anchor in place: a centred W
      // of 10 with XScale 2 runs from -10 to 10.
      const double x = (x0 + dx) * XScale, y = y0 + dy;
      const TAffineVector p{static_cast<float>(x * c + y * s), static_cast<float>(-x * s + y * c), 0.0f};
      AffineVectorMax(aMax, p);
      AffineVectorMin(aMin, p);
    }
}

}  // namespace korvant
