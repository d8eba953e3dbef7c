/*
 * Builds an RTF document as one growing string. The header is written first; the Str functions
 * only return RTF fragments, while the block and paragraph functions write into the buffer and
 * leave a brace group open for a later call to close. The count of open blocks and the paragraph
 * flag record what is still open, and ToString closes it. Append and StrBlock take ready RTF,
 * whereas the Str functions for text escape what they are given.
 */
#include "report/RtfBuilder.h"

#include <QTextDocument>

#include <array>
#include <charconv>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "report/RtfReader.h"

namespace korvant {
namespace {

// Indexed by the family number in WriteHeader's font list, so the order matters: 2 gives \fswiss
// for Arial, 1 gives \froman for Times New Roman.
const char* const kFamilyWords[] = {"\\fnil", "\\froman", "\\fswiss", "\\fmodern",
                                    "\\fscript", "\\fdecor", "\\ftech", "\\fbidi"};

std::string Number(long long value) {
  // 32 characters hold any 64-bit number with its sign, so the conversion cannot run out of room.
  // Unlike stream output, it does not depend on the locale.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

// Nearest integer, ties to even (the default rounding mode of the FPU).
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

std::string RtfJustifyWord(TRtfJustify aJustify) {
  switch (aJustify) {
    case TRtfJustify::juLeft: return "\\ql";
    case TRtfJustify::juRight: return "\\qr";
    case TRtfJustify::juFull: return "\\qj";
    case TRtfJustify::juCenter: return "\\qc";
  }
  return "\\ql";
}

TColor ResolveRtfColor(TColor aColor) {
  // The desktop's default system colours by index, as 0x00BBGGRR; an RTF document must not
  // depend on the machine it was written on.
  static constexpr std::array<std::uint32_t, 31> kSystemColors = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
      0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
      0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
      0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
  const std::uint32_t bits = ColorBits(aColor);
  // A top byte of 0xFF marks a system colour with its index in the low byte: 0xFF00000D is entry
  // 13, 0xD77800, thus red 0, green 120, blue 215. Indexes past the table give black.
  if ((bits >> 24) == 0xFF) {
    const std::uint32_t index = bits & 0xFF;
    return index < kSystemColors.size() ? ColorFromBits(kSystemColors[index]) : clBlack;
  }
  // Top bytes 0 to 2 are dropped and the low 24 bits taken as the colour; other values cannot be
  // resolved and become black.
  if ((bits >> 24) > 2) return clBlack;
  return ColorFromBits(bits & 0xFFFFFF);
}

// --- paragraph writer

TRtfParagraph& TRtfParagraph::Append(std::string_view aRtf) {
  // The paragraph holds no text itself: everything goes to the builder's buffer, so calls on both
  // mix in the order they are made.
  fParent.Append(aRtf);
  return *this;
}
// These words end in a digit without a trailing blank. Text appended right after them needs a
// blank or a brace first, or its leading digits would be read as part of the number.
TRtfParagraph& TRtfParagraph::LeftIndent(std::uint32_t aTwips) { return Append("\\li" + Number(aTwips)); }
TRtfParagraph& TRtfParagraph::RightIndent(std::uint32_t aTwips) { return Append("\\ri" + Number(aTwips)); }
// Signed, unlike the other indents: a negative value gives a hanging first line.
TRtfParagraph& TRtfParagraph::FirstLineIndent(int aTwips) { return Append("\\fi" + Number(aTwips)); }
TRtfParagraph& TRtfParagraph::SpaceBefore(std::uint32_t aTwips) { return Append("\\sb" + Number(aTwips)); }
TRtfParagraph& TRtfParagraph::SpaceAfter(std::uint32_t aTwips) { return Append("\\sa" + Number(aTwips)); }
TRtfParagraph& TRtfParagraph::LineSpacing(int aTwips) {
  // With \slmult1 the value counts as a multiple of single spacing, where 240 is one line; 360 is
  // one and a half.
  return Append("\\sl" + Number(aTwips) + "\\slmult1");
}
TRtfParagraph& TRtfParagraph::Justify(TRtfJustify aJustify) { return Append(RtfJustifyWord(aJustify)); }
TRtfParagraph& TRtfParagraph::TabStop(std::uint32_t aTwips, TRtfTabstopAlign aAlign, TRtfTabstopLeader aLeader) {
  static const char* const kAlign[] = {"", "\\tqr", "\\tqc"};
  static const char* const kLeader[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
  // Alignment and leader describe the tab stop that follows, so they must precede \tx. Left
  // alignment and no leader are the defaults and write nothing; both tables follow the order of
  // their enumerations.
  return Append(std::string(kAlign[static_cast<int>(aAlign)]) + kLeader[static_cast<int>(aLeader)] +
                "\\tx" + Number(aTwips));
}
TRtfParagraph& TRtfParagraph::InternalNewLine() { return Append("\r\n"); }

// --- builder

TRtfBuilder::TRtfBuilder() : fParagraph(*this) { WriteHeader({}); }

TRtfBuilder& TRtfBuilder::Append(std::string_view aRtf) {
  // The text goes in as it is, and braces in it are not counted; it must be balanced, or ToString
  // closes the wrong number of groups.
  fBuffer += aRtf;
  return *this;
}

std::string TRtfBuilder::LinkText(std::string_view aText) const {
  return StrUnderline(aText, TRtfUnderline::ulNormal);
}

TRtfBuilder& TRtfBuilder::New() {
  WriteHeader({});
  return *this;
}

TRtfBuilder& TRtfBuilder::New(std::span<const TColor> aColors) {
  WriteHeader(aColors);
  return *this;
}

void TRtfBuilder::WriteHeader(std::span<const TColor> aColors) {
  // All state is reset with the buffer, so a builder can be used again after ToString. The one
  // open block is the outer group that the header starts.
  fRtfClosed = false;
  fParagraphOpen = false;
  fOpenBlocks = 1;
  fCurrentFontIndex = 0;
  fBuffer.clear();
  fBuffer += "{\\rtf1\\ansi\\ansicpg1252\\deflang1033\\deff0\r\n";
  fBuffer += "{\\fonttbl\r\n";
  const std::pair<int, const char*> fonts[] = {{2, "Arial"}, {1, "Times New Roman"}};
  for (const auto& [family, name] : fonts) {
    const std::string familyWord = family >= 0 && family < 8 ? kFamilyWords[family] : "";
    // Gives entries such as "{\f0\fswiss Arial;}". Numbers follow the list order, so Arial is font
    // 0, the default named by \deff0, and Times New Roman is font 1.
    fBuffer += korvant::Format("{%s%s%s %s;}", {"\\f" + Number(fCurrentFontIndex), familyWord, "", name});
    fBuffer += "\r\n";
    ++fCurrentFontIndex;
  }
  // The lone semicolon is entry 0, the automatic colour; the caller's first colour therefore has
  // index 1.
  fBuffer += "}\r\n{\\colortbl;\r\n";
  for (const TColor color : aColors) {
    const TColor rgb = ResolveRtfColor(color);
    fBuffer += korvant::Format("\\red%d\\green%d\\blue%d;", {ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb)});
    fBuffer += "\r\n";
  }
  // Font sizes count in half points, so the document starts at 8 points.
  fBuffer += "}\r\n\\fs16\r\n";
}

std::string TRtfBuilder::Escape(std::string_view aText) {
  const std::u16string units = Utf8ToUtf16(aText);
  std::string out;
  out.reserve(units.size() + 8);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // Only the pair CR LF becomes a line break; either character alone is copied unchanged.
    if (unit == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') {
      out += "\\line\r\n";
      ++i;
    } else if (unit == u'\\' || unit == u'{' || unit == u'}') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit > 127) {
      out += "\\uc1\\u" + Number(unit) + "?";
    } else {
      out += static_cast<char>(unit);
    }
  }
  return out;
}

std::string TRtfBuilder::Group(std::string_view aControlWord, std::string_view aText) const {
  // The control word must bring its own trailing blank, which ends the word and is swallowed by
  // the reader. The braces confine the format to this text.
  return "{" + std::string(aControlWord) + Escape(aText) + "}";
}

std::string TRtfBuilder::UnderlineWord(TRtfUnderline aUnderline) {
  static const char* const kWords[] = {"\\ul ",     "\\uld ",  "\\uldash ", "\\uldashd ", "\\uldashdd ",
                                       "\\uldb ",   "\\ulth ", "\\ulw ",    "\\ulwave "};
  return kWords[static_cast<int>(aUnderline)];
}

std::string TRtfBuilder::SubWord() const { return korvant::Format("\\sub\\dn%d ", {SubOffset()}); }
std::string TRtfBuilder::SupWord() const { return korvant::Format("\\super\\up%d ", {SupOffset()}); }

std::string TRtfBuilder::StrS(std::string_view aText) const { return Escape(aText); }
std::string TRtfBuilder::StrD(long long aDecimal) const { return Number(aDecimal); }
std::string TRtfBuilder::StrF(double aFloat, std::uint8_t aDecimalPlaces) const {
  // The precision becomes part of the format: 2 places give "%.2f".
  return korvant::Format("%." + Number(aDecimalPlaces) + "f", {aFloat});
}
std::string TRtfBuilder::StrFormat(std::string_view aFormat, std::initializer_list<TFormatArg> aArguments) const {
  // Escaping comes after formatting, so the arguments are covered too; control words in the format
  // string would print as text.
  return Escape(korvant::Format(aFormat, aArguments));
}
// Content stays unescaped so that results of other Str functions can be nested in it.
std::string TRtfBuilder::StrBlock(std::string_view aContent) const { return "{" + std::string(aContent) + "}"; }
std::string TRtfBuilder::StrUnderline(std::string_view aText, TRtfUnderline aUnderline) const {
  return Group(UnderlineWord(aUnderline), aText);
}
std::string TRtfBuilder::StrStrike(std::string_view aText, bool aDoubleLine) const {
  return Group(aDoubleLine ? "\\strikedl " : "\\strike ", aText);
}
std::string TRtfBuilder::StrSub(std::string_view aText) const { return Group(SubWord(), aText); }
std::string TRtfBuilder::StrSup(std::string_view aText) const { return Group(SupWord(), aText); }
std::string TRtfBuilder::StrFont(std::string_view aText, std::uint8_t aFontIndex) const {
  return Group(korvant::Format("\\f%d ", {int(aFontIndex)}), aText);
}
std::string TRtfBuilder::StrSerif(std::string_view aText) const {
  return StrFont(aText, static_cast<std::uint8_t>(SerifFontIndex()));
}
std::string TRtfBuilder::StrFontSize(std::string_view aText, double aFontSizeInPoints) const {
  // Half points, rounded with ties to even: 10.5 points give 21, while 10.25 gives 20.5 and thus
  // 20.
  return Group(korvant::Format("\\fs%d ", {RoundEven(aFontSizeInPoints * 2)}), aText);
}
std::string TRtfBuilder::StrFontColor(std::string_view aText, std::uint8_t aColorIndex) const {
  return Group(korvant::Format("\\cf%d ", {int(aColorIndex)}), aText);
}
std::string TRtfBuilder::StrBackgroundColor(std::string_view aText, std::uint8_t aColorIndex) const {
  return Group(korvant::Format("\\cb%d ", {int(aColorIndex)}), aText);
}
std::string TRtfBuilder::StrHighlight(std::string_view aText, std::uint8_t aColorIndex) const {
  return Group(korvant::Format("\\highlight%d ", {int(aColorIndex)}), aText);
}
std::string TRtfBuilder::StrJustify(std::string_view aText, TRtfJustify aJustify) const {
  // Alignment belongs to the paragraph, so it stands before the group; inside, it would be undone
  // at the closing brace, before the paragraph ends.
  return RtfJustifyWord(aJustify) + "{" + Escape(aText) + "}";
}
std::string TRtfBuilder::StrLink(std::string_view aText, std::string_view aUrl) const {
  // The visible part is not escaped again, because LinkText already returns finished RTF.
  return korvant::Format("{\\field{\\*\\fldinst{HYPERLINK \"%s\"}}{\\fldrslt{%s}}}",
                         {Escape(aUrl), LinkText(aText)});
}

// Pair each block with EndBlock to end its format; blocks still open are closed by ToString.
TRtfBuilder& TRtfBuilder::StartBlock(std::string_view aContent) {
  Append("{").Append(aContent);
  ++fOpenBlocks;
  return *this;
}
TRtfBuilder& TRtfBuilder::EndBlock() {
  Append("}");
  // The count is not checked, so a call without a matching StartBlock closes the document's outer
  // group.
  --fOpenBlocks;
  return *this;
}
TRtfBuilder& TRtfBuilder::Underline_Block(TRtfUnderline aUnderline) { return StartBlock(UnderlineWord(aUnderline)); }
TRtfBuilder& TRtfBuilder::Strike_Block(bool aDoubleLine) {
  return StartBlock(aDoubleLine ? "\\strikedl " : "\\strike ");
}
TRtfBuilder& TRtfBuilder::Sub_Block() { return StartBlock(SubWord()); }
TRtfBuilder& TRtfBuilder::Sup_Block() { return StartBlock(SupWord()); }
TRtfBuilder& TRtfBuilder::Font_Block(std::uint8_t aFontIndex) {
  return StartBlock(korvant::Format("\\f%d ", {int(aFontIndex)}));
}
TRtfBuilder& TRtfBuilder::Serif_Block() { return Font_Block(static_cast<std::uint8_t>(SerifFontIndex())); }
TRtfBuilder& TRtfBuilder::FontSize_Block(double aFontSizeInPoints) {
  return StartBlock(korvant::Format("\\fs%d ", {RoundEven(aFontSizeInPoints * 2)}));
}
TRtfBuilder& TRtfBuilder::FontColor_Block(std::uint8_t aColorIndex) {
  return StartBlock(korvant::Format("\\cf%d ", {int(aColorIndex)}));
}
TRtfBuilder& TRtfBuilder::BackgroundColor_Block(std::uint8_t aColorIndex) {
  return StartBlock(korvant::Format("\\cb%d ", {int(aColorIndex)}));
}
TRtfBuilder& TRtfBuilder::Highlight_Block(std::uint8_t aColorIndex) {
  return StartBlock(korvant::Format("\\highlight%d ", {int(aColorIndex)}));
}
TRtfBuilder& TRtfBuilder::Justify_Block(TRtfJustify aJustify) {
  // The word stays outside the group as in StrJustify; the empty block only gives EndBlock
  // something to close.
  Append(RtfJustifyWord(aJustify));
  return StartBlock("");
}

TRtfParagraph& TRtfBuilder::StartParagraph(bool aReset) {
  // Paragraphs do not nest: an open one is ended first. The returned object is the builder's only
  // paragraph, so an older reference writes to the new paragraph as well.
  EndParagraph();
  InternalNewLine();
  Append("{");
  // \pard clears indents, tabs and alignment; without it the paragraph starts from the settings in
  // force around it.
  if (aReset) Append("\\pard");
  InternalNewLine();
  fParagraphOpen = true;
  return fParagraph;
}

TRtfBuilder& TRtfBuilder::EndParagraph() {
  if (!fParagraphOpen) return *this;
  InternalNewLine();
  // \par stands inside the group so that the paragraph's settings still hold when it ends. Blocks
  // opened within must be closed before, as this brace closes the innermost open group.
  Append("\\par}");
  InternalNewLine();
  fParagraphOpen = false;
  return *this;
}

std::string TRtfBuilder::ToString() {
  // The paragraph's brace is not part of fOpenBlocks, so it has to be closed first. Later calls
  // return the same string; to write more, start over with New, since appended text would land
  // behind the final brace.
  EndParagraph();
  if (!fRtfClosed) {
    for (; fOpenBlocks > 0; --fOpenBlocks) fBuffer += '}';
    fRtfClosed = true;
  }
  return fBuffer;
}

void TRtfBuilder::LoadIntoDocument(QTextDocument& aDocument) { LoadIntoDocument(aDocument, ToString()); }

void TRtfBuilder::LoadIntoDocument(QTextDocument& aDocument, std::string_view aRtfString) {
  ReadRtf(aRtfString, aDocument);
}

// A twip is 1/1440 inch or about 0.017639 mm: 10 mm give 566.9, so 567.
int TRtfBuilder::MmToTwips(double aMmValue) { return RoundEven(aMmValue / 0.017639); }
int TRtfBuilder::InchToTwips(double aInchValue) { return RoundEven(aInchValue * 1440); }
int TRtfBuilder::PointsToTwips(double aPointsValue) { return RoundEven(aPointsValue * 20); }
// Meant for LineSpacing, whose unit is 240 per line: 1.5 gives 360.
int TRtfBuilder::LineSpacingToTwips(double aLineSpacing) { return RoundEven(aLineSpacing * 240); }

}  // namespace korvant
