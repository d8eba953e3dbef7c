#pragma once
// Composes a Rich Text Format document in memory through chained calls. Every text operation
// exists twice: the plain name appends to the document and returns the builder, the name with a
// leading underscore returns the RTF piece without appending, so that pieces nest.
//
// Text is always escaped: backslash and braces become "\\", "\{" and "\}", so that a designation
// or a translation holding them can neither break the document nor smuggle in control words.
// `Block` and `StartBlock` take RTF as given.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/FormatText.h"
#include "report/ReportColors.h"

class QTextDocument;

namespace korvant {

enum class TRtfUnderline { ulNormal, ulDot, ulDash, ulDotDash, ulDotDotDash, ulDouble, ulThick, ulWord, ulWave };
enum class TRtfJustify { juLeft, juRight, juFull, juCenter };
enum class TRtfTabstopAlign { taLeft, taRight, taCenter };
enum class TRtfTabstopLeader { tlNone, tlDot, tlHyphen, tlUnderline, tlThickLine, tlEqualSign };

class TRtfBuilder;

// Writes paragraph formatting into its builder's document.
class TRtfParagraph {
 public:
  explicit TRtfParagraph(TRtfBuilder& aParent) : fParent(aParent) {}
  TRtfBuilder& Parent() const { return fParent; }

  TRtfParagraph& LeftIndent(std::uint32_t aTwips);
  TRtfParagraph& RightIndent(std::uint32_t aTwips);
  TRtfParagraph& FirstLineIndent(int aTwips);
  TRtfParagraph& SpaceBefore(std::uint32_t aTwips);
  TRtfParagraph& SpaceAfter(std::uint32_t aTwips);
  TRtfParagraph& LineSpacing(int aTwips);
  TRtfParagraph& Justify(TRtfJustify aJustify);
  TRtfParagraph& TabStop(std::uint32_t aTwips, TRtfTabstopAlign aAlign = TRtfTabstopAlign::taLeft,
                         TRtfTabstopLeader aLeader = TRtfTabstopLeader::tlNone);
  TRtfParagraph& InternalNewLine();

 private:
  TRtfParagraph& Append(std::string_view aRtf);
  TRtfBuilder& fParent;
};

class TRtfBuilder {
 public:
  TRtfBuilder();
  virtual ~TRtfBuilder() = default;
  TRtfBuilder(const TRtfBuilder&) = delete;
  TRtfBuilder& operator=(const TRtfBuilder&) = delete;

  // Lowering of subscripts and raising of superscripts in half-points.
  virtual int SubOffset() const { return 6; }
  virtual int SupOffset() const { return 6; }
  virtual int SerifFontIndex() const { return 1; }
  // The visible part of a hyperlink.
  virtual std::string LinkText(std::string_view aText) const;
  // Restarts the document with the default header (no colour table entries) ...
  virtual TRtfBuilder& New();
  // ... or with a colour table; system colours are 0xFF0000nn.
  virtual TRtfBuilder& New(std::span<const TColor> aColors);

  TRtfParagraph& Paragraph() { return fParagraph; }

  // --- text operations: appending form
  TRtfBuilder& S(std::string_view aText) { return Append(StrS(aText)); }
  TRtfBuilder& D(long long aDecimal) { return Append(StrD(aDecimal)); }
  TRtfBuilder& F(double aFloat, std::uint8_t aDecimalPlaces) { return Append(StrF(aFloat, aDecimalPlaces)); }
  TRtfBuilder& Format(std::string_view aFormat, std::initializer_list<TFormatArg> aArguments) {
    return Append(StrFormat(aFormat, aArguments));
  }
  TRtfBuilder& SpaceBefore(std::string_view aText) { return Append(StrSpaceBefore(aText)); }
  TRtfBuilder& SpaceAfter(std::string_view aText) { return Append(StrSpaceAfter(aText)); }
  TRtfBuilder& Block(std::string_view aContent) { return Append(StrBlock(aContent)); }
  TRtfBuilder& Bold(std::string_view aText) { return Append(StrBold(aText)); }
  TRtfBuilder& Italic(std::string_view aText) { return Append(StrItalic(aText)); }
  TRtfBuilder& Caps(std::string_view aText) { return Append(StrCaps(aText)); }
  TRtfBuilder& SmallCaps(std::string_view aText) { return Append(StrSmallCaps(aText)); }
  TRtfBuilder& Underline(std::string_view aText, TRtfUnderline aUnderline = TRtfUnderline::ulNormal) {
    return Append(StrUnderline(aText, aUnderline));
  }
  TRtfBuilder& Strike(std::string_view aText, bool aDoubleLine = false) { return Append(StrStrike(aText, aDoubleLine)); }
  TRtfBuilder& Sub(std::string_view aText) { return Append(StrSub(aText)); }
  TRtfBuilder& Sup(std::string_view aText) { return Append(StrSup(aText)); }
  TRtfBuilder& Font(std::string_view aText, std::uint8_t aFontIndex) { return Append(StrFont(aText, aFontIndex)); }
  TRtfBuilder& Serif(std::string_view aText) { return Append(StrSerif(aText)); }
  TRtfBuilder& FontSize(std::string_view aText, double aFontSizeInPoints) {
    return Append(StrFontSize(aText, aFontSizeInPoints));
  }
  TRtfBuilder& FontColor(std::string_view aText, std::uint8_t aColorIndex) { return Append(StrFontColor(aText, aColorIndex)); }
  TRtfBuilder& BackgroundColor(std::string_view aText, std::uint8_t aColorIndex) {
    return Append(StrBackgroundColor(aText, aColorIndex));
  }
  TRtfBuilder& Highlight(std::string_view aText, std::uint8_t aColorIndex) { return Append(StrHighlight(aText, aColorIndex)); }
  TRtfBuilder& Justify(std::string_view aText, TRtfJustify aJustify) { return Append(StrJustify(aText, aJustify)); }
  TRtfBuilder& Link(std::string_view aText, std::string_view aUrl) { return Append(StrLink(aText, aUrl)); }
  TRtfBuilder& Tab() { return Append(StrTab()); }
  TRtfBuilder& NewLine() { return Append(StrNewLine()); }

  // --- text operations: string form (Str + the operation's name), returning the RTF instead of appending it
  std::string StrS(std::string_view aText) const;
  std::string StrD(long long aDecimal) const;
  std::string StrF(double aFloat, std::uint8_t aDecimalPlaces) const;
  std::string StrFormat(std::string_view aFormat, std::initializer_list<TFormatArg> aArguments) const;
  std::string StrSpaceBefore(std::string_view aText) const { return " " + StrS(aText); }
  std::string StrSpaceAfter(std::string_view aText) const { return StrS(aText) + " "; }
  std::string StrBlock(std::string_view aContent) const;
  std::string StrBold(std::string_view aText) const { return Group("\\b ", aText); }
  std::string StrItalic(std::string_view aText) const { return Group("\\i ", aText); }
  std::string StrCaps(std::string_view aText) const { return Group("\\caps ", aText); }
  std::string StrSmallCaps(std::string_view aText) const { return Group("\\scaps ", aText); }
  std::string StrUnderline(std::string_view aText, TRtfUnderline aUnderline = TRtfUnderline::ulNormal) const;
  std::string StrStrike(std::string_view aText, bool aDoubleLine = false) const;
  std::string StrSub(std::string_view aText) const;
  std::string StrSup(std::string_view aText) const;
  std::string StrFont(std::string_view aText, std::uint8_t aFontIndex) const;
  std::string StrSerif(std::string_view aText) const;
  std::string StrFontSize(std::string_view aText, double aFontSizeInPoints) const;
  std::string StrFontColor(std::string_view aText, std::uint8_t aColorIndex) const;
  std::string StrBackgroundColor(std::string_view aText, std::uint8_t aColorIndex) const;
  std::string StrHighlight(std::string_view aText, std::uint8_t aColorIndex) const;
  std::string StrJustify(std::string_view aText, TRtfJustify aJustify) const;
  std::string StrLink(std::string_view aText, std::string_view aUrl) const;
  std::string StrTab() const { return "\\tab "; }
  std::string StrNewLine() const { return "\\line\r\n"; }

  // --- groups that stay open until EndBlock (or ToString)
  TRtfBuilder& StartBlock(std::string_view aContent);
  TRtfBuilder& EndBlock();
  TRtfBuilder& Bold_Block() { return StartBlock("\\b "); }
  TRtfBuilder& Italic_Block() { return StartBlock("\\i "); }
  TRtfBuilder& Caps_Block() { return StartBlock("\\caps "); }
  TRtfBuilder& SmallCaps_Block() { return StartBlock("\\scaps "); }
  TRtfBuilder& Underline_Block(TRtfUnderline aUnderline = TRtfUnderline::ulNormal);
  TRtfBuilder& Strike_Block(bool aDoubleLine = false);
  TRtfBuilder& Sub_Block();
  TRtfBuilder& Sup_Block();
  TRtfBuilder& Font_Block(std::uint8_t aFontIndex);
  TRtfBuilder& Serif_Block();
  TRtfBuilder& FontSize_Block(double aFontSizeInPoints);
  TRtfBuilder& FontColor_Block(std::uint8_t aColorIndex);
  TRtfBuilder& BackgroundColor_Block(std::uint8_t aColorIndex);
  TRtfBuilder& Highlight_Block(std::uint8_t aColorIndex);
  TRtfBuilder& Justify_Block(TRtfJustify aJustify);

  // --- paragraphs
  TRtfParagraph& StartParagraph(bool aReset = true);
  TRtfBuilder& EndParagraph();
  TRtfBuilder& InternalNewLine() { return Append("\r\n"); }

  // Ends an open paragraph, closes every open group once and returns the document.
  std::string ToString();
  // Loads the document (ToString) or the given RTF into a text document through the RTF reader.
  void LoadIntoDocument(QTextDocument& aDocument);
  static void LoadIntoDocument(QTextDocument& aDocument, std::string_view aRtfString);
  // The same into a rich-text edit (a QTextEdit: anything with setAcceptRichText and document()),
  // which is switched to rich text first. A template, so that the report needs no widgets.
  template <class TRichEdit>
  void LoadIntoRichEdit(TRichEdit& aRichEdit) {
    LoadIntoRichEdit(aRichEdit, ToString());
  }
  template <class TRichEdit>
  static void LoadIntoRichEdit(TRichEdit& aRichEdit, std::string_view aRtfString) {
    aRichEdit.setAcceptRichText(true);
    LoadIntoDocument(*aRichEdit.document(), aRtfString);
  }

  // Conversions to twips, to the nearest integer with ties to even.
  static int MmToTwips(double aMmValue);
  static int InchToTwips(double aInchValue);
  static int PointsToTwips(double aPointsValue);
  static int LineSpacingToTwips(double aLineSpacing);

  // The escaping of every text operation (line breaks, non-ASCII code units, \ { }).
  static std::string Escape(std::string_view aText);

 protected:
  TRtfBuilder& Append(std::string_view aRtf);

 private:
  friend class TRtfParagraph;
  std::string Group(std::string_view aControlWord, std::string_view aText) const;
  static std::string UnderlineWord(TRtfUnderline aUnderline);
  std::string SubWord() const;
  std::string SupWord() const;
  void WriteHeader(std::span<const TColor> aColors);

  std::string fBuffer;
  TRtfParagraph fParagraph;
  bool fRtfClosed = false;
  bool fParagraphOpen = false;
  int fOpenBlocks = 0;
  std::uint8_t fCurrentFontIndex = 0;
};

// The justification control word ("\ql", "\qr", "\qj", "\qc").
std::string RtfJustifyWord(TRtfJustify aJustify);
// A colour as the RGB value the colour table writes: system colours (0xFF0000nn) come from a
// fixed table of the usual desktop colours, other values above 0x02FFFFFF are black.
TColor ResolveRtfColor(TColor aColor);

}  // namespace korvant
