/*
 * Gives the formula leaves their size, font and spacing. Boxes are built from the metrics of the
 * single glyphs of the caption, and painting moves the anchor on by the width of the box. Font
 * set-up runs the inherited step first and then overrides face, style or size. Spacing is decided
 * by the right-hand token of a pair, which looks at its left neighbour and returns a space token,
 * or null for no gap.
 */
#include "report/FormulaLiteralTokens.h"

#include <algorithm>

#include "core/TextUtils.h"

namespace korvant {

// ---------------------------------------------------------------- measuring and painting

TFormulaPoint TLiteralToken::DoGetBaseAnchorPoint(TFormulaCanvas& canvas) {
  std::string caption = GetCaption();
  if (caption.empty()) return {};
  // Starting at zero keeps the anchor from rising above the top of the box when all glyphs lie
  // below the baseline. With a highest origin of 10 and a line gap of 4 the baseline sits 12
  // pixels below the top.
  int highest = 0;
  for (char16_t character : Utf8ToUtf16(caption))
    highest = std::max(highest, GetGlyphMetrics(canvas, character).gmptGlyphOrigin.Y);
  return {0, highest + static_cast<int>(GetFontMetrics(canvas).otmLineGap / 2)};
}

TFormulaSize TLiteralToken::DoGetBaseExtents(TFormulaCanvas& canvas) {
  std::string caption = GetCaption();
  if (caption.empty()) return {canvas.TextWidth(caption), 0};
  int tallest = 0;
  for (char16_t character : Utf8ToUtf16(caption))
    tallest = std::max(tallest, GetGlyphMetrics(canvas, character).gmBlackBoxY);
  // The whole line gap is added here, while the anchor takes only half of it, so the other half is
  // left for the space below.
  return {canvas.TextWidth(caption), tallest + static_cast<int>(GetFontMetrics(canvas).otmLineGap)};
}

// The text output places the top of the character cell at y.
void TLiteralToken::DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect&, TFormulaPoint& anchor) {
  TFontMetrics m = GetFontMetrics(canvas);
  canvas.TextOut(anchor.X, anchor.Y - m.otmAscent + m.otmDescent, GetCaption());
  anchor.X += GetBaseSize(canvas).cx;
}

void TLiteralToken::SetUpright() {
  // Setting a style sends a change notice even if the value is the same, so a font that is already
  // plain is left alone.
  if (!FFont.Style().IsEmpty()) FFont.SetStyle({});
}

void TLiteralToken::SetItalic() { FFont.SetStyle({TFontStyle::fsItalic}); }

// ---------------------------------------------------------------- fonts

void TTextLiteral::InitFontSettings() {
  TLiteralToken::InitFontSettings();
  if (!FSettings) return;
  const TFormulaFont& textFont = FSettings->TextFont();
  FFont.SetName(textFont.Name());
  FFont.SetStyle(textFont.Style());
  int level = GetScriptLevel();
  int symbolSize = FSettings->SymbolFont().Size();
  // A symbol size of zero cannot serve as the divisor below. Level 0 is normal text and needs no
  // scaling.
  if (level == 0 || symbolSize == 0) return;
  int scriptSize = level == 1 ? FSettings->ScriptSize() : FSettings->ScriptScriptSize();
  // The text font shrinks in the ratio of script size to symbol size: text 12, script 7 and symbol
  // 10 give 8.
  int size = MulDiv(textFont.Size(), scriptSize, symbolSize);
  // An unprepared script size (0) leaves the inherited size rather than a zero-size font.
  if (size > 0) FFont.SetSize(size);
}

void TMathFunctionLiteral::InitFontSettings() {
  TLiteralToken::InitFontSettings();
  SetUpright();
  if (FSettings) FFont.SetName(FSettings->SymbolFont().Name());
}

void TSimpleCharLiteral::InitFontSettings() {
  TLiteralToken::InitFontSettings();
  // The style is set last, so that it overrides whatever the inherited set-up chose.
  SetItalic();
}

void TEscapedLiteral::InitFontSettings() {
  TLiteralToken::InitFontSettings();
  SetUpright();
}

void TSimpleGroupLiteral::InitFontSettings() {
  TLiteralToken::InitFontSettings();
  SetUpright();
}

void TSimpleNumberLiteral::InitFontSettings() {
  TLiteralToken::InitFontSettings();
  SetUpright();
}

void TOperationLiteral::InitFontSettings() {
  TLiteralToken::InitFontSettings();
  SetUpright();
}

std::string TEscapedLiteral::GetCaption() const {
  // The caption is the last character of the stored text, so a backslash followed by % shows as %.
  std::u16string text = Utf8ToUtf16(FText);
  if (text.empty()) return {};
  std::size_t last = text.size() - 1;
  if (last > 0 && text[last] >= 0xDC00 && text[last] <= 0xDFFF) --last;  // a surrogate pair
  return Utf16ToUtf8(text.substr(last));
}

// ---------------------------------------------------------------- spaces

TFormulaSize TCustomSpaceLiteral::DoGetBaseExtents(TFormulaCanvas& canvas) {
  return {canvas.TextWidth(GetCaption()), TLiteralToken::DoGetBaseExtents(canvas).cy};
}

TFormulaSize TLatexSpaceLiteral::DoGetBaseExtents(TFormulaCanvas& canvas) {
  // The width scales with the current font: an EN QUAD of 18 pixels makes the 4/18 space 4 pixels
  // wide and the -3/18 space -3.
  int enQuad = canvas.TextWidth("\u2000");
  return {MulDiv(enQuad, GetSpaceNumerator(), GetSpaceDenominator()),
          TLiteralToken::DoGetBaseExtents(canvas).cy};
}

// ---------------------------------------------------------------- spacing

TTokenPtr TSimpleLiteral::GetGapToken(TCustomToken* left) {
  if (!dynamic_cast<TOperationLiteral*>(left)) return TCustomToken::GetGapToken(left);
  // An operator between two operands gets space; a leading sign does not.
  TCustomToken* beforeOperator = nullptr;
  // The token before the operator is its previous sibling's rightmost part, or, if the operator
  // comes first, whatever the parent finds to its left. In a-b that is a, so b gets a gap; in a=-b
  // it is the equals sign, so the minus counts as a sign and b gets none.
  int index = FParent ? FParent->IndexOfChild(left) : -1;
  if (index > 0)
    beforeOperator = FParent->ChildList()[static_cast<std::size_t>(index - 1)]->GetOuterRightToken();
  else if (left->Parent())
    beforeOperator = left->Parent()->GetOuterLeftToken(left);
  if (!beforeOperator || dynamic_cast<TOperationLiteral*>(beforeOperator)) return nullptr;
  return std::make_unique<TFourEighteenthSpaceToken>(FParent);
}

TTokenPtr TSimpleCharLiteral::GetGapToken(TCustomToken* left) {
  if (dynamic_cast<TSimpleNumberLiteral*>(left) || dynamic_cast<TSimpleCharLiteral*>(left))
    return std::make_unique<TThreeEighteenthSpaceToken>(FParent);
  return TSimpleLiteral::GetGapToken(left);
}

TTokenPtr TSimpleNumberLiteral::GetGapToken(TCustomToken* left) {
  if (dynamic_cast<TSimpleCharLiteral*>(left))
    return std::make_unique<TFourEighteenthSpaceToken>(FParent);
  return TSimpleLiteral::GetGapToken(left);
}

// The left neighbour matters only if it is a command, so even a null neighbour gets the 4/18
// space.
TTokenPtr TOperationLiteral::GetGapToken(TCustomToken* left) {
  if (dynamic_cast<TCustomCommandToken*>(left))
    return std::make_unique<TFiveEighteenthSpaceToken>(FParent);
  return std::make_unique<TFourEighteenthSpaceToken>(FParent);
}

TTokenPtr TEscapedLiteral::GetGapToken(TCustomToken* left) {
  if (dynamic_cast<TCustomCommandToken*>(left))
    return std::make_unique<TFiveEighteenthSpaceToken>(FParent);
  return std::make_unique<TFourEighteenthSpaceToken>(FParent);
}

}  // namespace korvant
