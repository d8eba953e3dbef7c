/*
 * Parses, styles, measures and paints the command nodes of a formula tree. ParseFormula takes the
 * remaining source, hangs the parsed parts below the command and returns what is left over.
 * InitFontSettings adjusts FFont, which the painting code takes its colour from, and
 * DoGetBaseExtents and DoGetBaseAnchorPoint give the box and the baseline inside it. DoPaintBaseTo
 * draws from an anchor on the baseline and moves anchor.X behind the drawn base. Measuring and
 * painting repeat the same distances, so a change to one needs the matching change in the other.
 */
#include "report/FormulaCommandTokens.h"

#include <algorithm>
#include <cmath>

#include "core/TextUtils.h"
#include "report/FormulaLiteralTokens.h"
#include "report/FormulaRegex.h"

namespace korvant {

namespace {

// An empty text gives a space, so callers have a unit to measure in every case.
char16_t FirstUnit(const std::string& text) {
  std::u16string units = Utf8ToUtf16(text);
  return units.empty() ? u' ' : units.front();
}

// The last character of a text (a whole surrogate pair when it ends with one).
std::string LastCharacter(const std::string& text) {
  if (text.empty()) return {};
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte; for the bytes E2 88 92
  // it goes back two and returns all three.
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return text.substr(start);
}

std::string FirstCharacter(const std::string& text) {
  if (text.empty()) return {};
  std::size_t end = 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return text.substr(0, end);
}

}  // namespace

// ---------------------------------------------------------------- scripts

std::string TScriptCommandToken::ParseFormula(const std::string& formula) {
  // Kept in a local because SetParent below replaces FParent while the old parent is still needed.
  TCustomToken* parent = FParent;
  int index = parent->IndexOfChild(this);
  TCustomToken* base =
      index > 0 ? parent->ChildList()[static_cast<std::size_t>(index - 1)].get() : nullptr;
  // A script with nothing before it, as in a formula that begins with "^2", gets an empty literal
  // as its base.
  if (!base) base = parent->AppendChild(std::make_unique<TTextLiteral>(parent, std::string()));
  // Takes this object out of the parent's ownership; self must keep it alive until the base takes
  // it over, because parsing goes on in this object afterwards.
  TTokenPtr self = parent->ExtractChild(this);
  SetParent(base);
  SetDepth(base->Depth() + 1);
  if (IsSuperScript())
    base->AddSuperScriptToken(std::move(self));
  else
    base->AddSubScriptToken(std::move(self));
  // The argument goes into a TExponentToken, which supplies the deeper script level and the
  // smaller font.
  return AddTokenAndParseFormula(std::make_unique<TExponentToken>(this, std::string()), formula);
}

int TExponentToken::GetScriptLevel() const { return TCustomToken::GetScriptLevel() + 1; }

void TExponentToken::InitFontSettings() {
  TCustomToken::InitFontSettings();
  if (!FSettings) return;
  // The first level uses the script size, the second and all deeper ones the script-script size.
  int size = GetScriptLevel() < 2 ? FSettings->ScriptSize() : FSettings->ScriptScriptSize();
  // Script sizes are prepared by the viewer; an unprepared 0 keeps the inherited size.
  if (size > 0 && size != FFont.Size()) FFont.SetSize(size);
  // Comes after the size change, so that the children are set up with the script size already in
  // FFont.
  InitChildFontSettings();
}

// Adds to the level of TCustomToken, not of TExponentToken, so the step is two and not three. A
// root index thus gets the script-script size even outside any script.
int TSqrtExponentToken::GetScriptLevel() const { return TCustomToken::GetScriptLevel() + 2; }

// When the asking token is itself the first child, nothing lies to its left in here and the answer
// is null. The other tokens that override this method use the same test.
TCustomToken* TSqrtExponentToken::GetOuterLeftToken(TCustomToken* right) {
  if (FChildList.empty() || FChildList.front().get() == right) return nullptr;
  return FChildList.front().get();
}

// ---------------------------------------------------------------- \text and functions

std::string TTextCommandToken::ParseFormula(const std::string& formula) {
  std::string content;
  std::string rest;
  // A match includes its two enclosing characters, which are cut off: a match of 5 bytes gives the
  // 3 bytes from index 1, and one of 2 bytes gives an empty text. The content becomes a literal as
  // it stands and is not parsed as a formula.
  std::ptrdiff_t length = TFormulaRegex::MatchPrefix(TTextLiteral::Class().SymbolRegEx, formula);
  if (length >= 2) {
    content = formula.substr(1, static_cast<std::size_t>(length) - 2);
    rest = formula.substr(static_cast<std::size_t>(length));
  } else {
    // Without such a match the text is a single character, taken as a whole UTF-8 sequence; an
    // empty formula gives an empty literal.
    content = FirstCharacter(formula);
    rest = formula.substr(content.size());
  }
  AppendChild(std::make_unique<TTextLiteral>(this, content));
  return rest;
}

int TTextCommandToken::GetArgumentCount() const {
  // A negative count means that none is declared; a declared 0 is kept.
  int declared = GetDeclaredArgumentCount();
  return declared >= 0 ? declared : 1;
}

TCustomToken* TTextCommandToken::GetOuterLeftToken(TCustomToken* right) {
  if (FChildList.empty() || FChildList.front().get() == right) return nullptr;
  // Asks further down instead of returning the child, so the result can be a token nested inside
  // it.
  return FChildList.front()->GetOuterLeftToken(this);
}

TCustomToken* TTextCommandToken::GetOuterRightToken() {
  return FChildList.empty() ? this : FChildList.back()->GetOuterRightToken();
}

std::string TMathCommandToken::ParseFormula(const std::string& formula) {
  // Drops the first character of the command, so "\sin" shows as "sin"; FText must not be empty,
  // or substr throws. The formula is returned untouched, which leaves everything behind the name
  // to the caller.
  AppendChild(std::make_unique<TMathFunctionLiteral>(this, FText.substr(1)));
  return formula;
}

// ---------------------------------------------------------------- font styles

void TFontStyleCommandToken::InitFontSettings() {
  TCustomToken::InitFontSettings();
  ApplyFontStyleDeep(*this);
}

// Runs after the descendants' own set-up, so it acts on top of it: an italic letter inside
// \bold becomes bold italic.
void TFontStyleCommandToken::ApplyFontStyleDeep(TCustomToken& token) const {
  ApplyFontStyle(token);
  // Scripts hang outside the child list and need their own walk. The walk starts at the command
  // itself, so a script attached to \bold{x} turns bold too.
  if (token.SubScriptToken()) ApplyFontStyleDeep(*token.SubScriptToken());
  if (token.SuperScriptToken()) ApplyFontStyleDeep(*token.SuperScriptToken());
  for (const auto& child : token.ChildList()) ApplyFontStyleDeep(*child);
}

void TItalicCommandToken::ApplyFontStyle(TCustomToken& token) const {
  token.Font().SetStyle(token.Font().Style() | TFontStyles{TFontStyle::fsItalic});
}

// Clears every style, not just italic. As the outer command acts last, \normal around \bold
// removes the bold, while \bold around \normal still ends up bold.
void TNormalCommandToken::ApplyFontStyle(TCustomToken& token) const { token.Font().SetStyle({}); }

void TBoldCommandToken::ApplyFontStyle(TCustomToken& token) const {
  token.Font().SetStyle(token.Font().Style() | TFontStyles{TFontStyle::fsBold});
}

void TUnderlineCommandToken::ApplyFontStyle(TCustomToken& token) const {
  token.Font().SetStyle(token.Font().Style() | TFontStyles{TFontStyle::fsUnderline});
}

// ---------------------------------------------------------------- fractions

int TFracOperationToken::GetRuleThickness(TFormulaCanvas& canvas) const {
  return GetGlyphMetrics(canvas, u'\u2212').gmBlackBoxY;
}

int TFracOperationToken::GetSuperScriptLevel() const {
  return FParent ? FParent->GetSuperScriptLevel() : 0;
}

TCustomToken* TFracOperationToken::GetOuterLeftToken(TCustomToken* right) {
  if (FChildList.empty() || FChildList.front().get() == right) return nullptr;
  return FChildList.front().get();
}

TFormulaSize TFracOperationToken::DoGetBaseExtents(TFormulaCanvas& canvas) {
  if (FChildList.empty()) return {};
  TFormulaSize numerator = FChildList.front()->GetSize(canvas);
  TFormulaSize denominator = FChildList.back()->GetSize(canvas);
  int overhang = GetGlyphMetrics(canvas, u'-').gmBlackBoxX;
  int bar = GetBarThickness(canvas);
  // With a 30x20 numerator, a 40x22 denominator, an overhang of 6 and a bar of 2, the base is 40 +
  // 6 = 46 wide and 2 + 20 + 1 + 22 = 45 high. With a bar of 0 the height is just the sum of both
  // parts.
  return {std::max(numerator.cx, denominator.cx) + overhang,
          bar + numerator.cy + Div(bar, 2) + denominator.cy};
}

// The bar lies at the height of the minus sign above the baseline.
TFormulaPoint TFracOperationToken::DoGetBaseAnchorPoint(TFormulaCanvas& canvas) {
  int numeratorHeight = FChildList.empty() ? 0 : FChildList.front()->GetSize(canvas).cy;
  // With a numerator 20 high and a minus sign whose ink starts 5 above the baseline, the anchor is
  // 25 below the top. Painting puts the bar 20 below the top, which is again 5 above the baseline.
  return {0, numeratorHeight + GetGlyphMetrics(canvas, u'\u2212').gmptGlyphOrigin.Y};
}

// The parts are centred on the base width and the bar spans it; scripts follow behind the
// base, so they stay inside the measured box.
void TFracOperationToken::DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect,
                                        TFormulaPoint& anchor) {
  if (FChildList.empty()) return;
  TCustomToken& numerator = *FChildList.front();
  TCustomToken& denominator = *FChildList.back();
  // The denominator is still placed from this copy after anchor.X has moved on.
  TFormulaPoint start = anchor;
  int width = GetBaseSize(canvas).cx;
  int top = start.Y - GetAnchorPoint(canvas).Y;
  TFormulaSize numeratorSize = numerator.GetSize(canvas);
  // In a base 46 wide, a numerator 30 wide starts at 23 - 15 = 8. Its own anchor is added to y
  // because PaintTo expects a baseline and not a top edge.
  numerator.PaintTo(canvas, rect,
                    {start.X + Div(width, 2) - Div(numeratorSize.cx, 2),
                     top + numerator.GetAnchorPoint(canvas).Y});
  int y = top + numeratorSize.cy;
  anchor.X = start.X + width;
  int bar = GetBarThickness(canvas);
  // A thickness of 0, as \binom has, draws no line at all.
  if (bar > 0)
    canvas.Line({double(start.X), double(y)}, {double(start.X + width), double(y)}, bar,
                ColorToRgb(FFont.Color()));
  denominator.PaintTo(canvas, rect,
                      {start.X + Div(width, 2) - Div(denominator.GetSize(canvas).cx, 2),
                       y + bar + denominator.GetAnchorPoint(canvas).Y});
}

std::string TOverOperationToken::ParseFormula(const std::string& formula) {
  TCustomToken* numerator =
      AppendChild(std::make_unique<TArgumentToken>(this, "LeftToken TOverOperationToken"));
  // Moves the siblings before this command into the numerator, always taking the front one, so
  // their order is kept. Each pass lowers this token's index by one until it is the first child.
  while (FParent->IndexOfChild(this) > 0) {
    TTokenPtr sibling = FParent->ExtractChild(FParent->ChildList().front().get());
    sibling->SetParent(numerator);
    numerator->AppendChild(std::move(sibling));
  }
  auto denominatorToken = std::make_unique<TArgumentToken>(this, std::string());
  // The denominator reads the rest of the parent's group, so it has to stop at the token that
  // would end the parent.
  denominatorToken->SetEndTokenClass(FParent->EndTokenClass());
  // Saved before the move below, because the end text is read from the token after parsing.
  TCustomToken* denominator = denominatorToken.get();
  std::string rest = AddTokenAndParseFormula(std::move(denominatorToken), formula);
  // The denominator has already consumed the parent's end token, so the parent must not go on
  // looking for it. Its text is handed up because a parent such as \left takes its closing
  // delimiter from it.
  FParent->StopParsing();
  FParent->SetEndTokenText(denominator->EndTokenText());
  return rest;
}

// ---------------------------------------------------------------- roots

std::string TSqrtOperationToken::ParseFormula(const std::string& formula) {
  std::string rest = TCustomToken::ParseFormula(formula);
  // Two children mean that an optional index was given. It is wrapped so that it gets the small
  // font and Index() can recognise it.
  if (FChildList.size() == 2) {
    // Leaves a null entry at the front of the child list until the wrapper is stored there, so
    // nothing in between may walk the list.
    TTokenPtr optional = std::move(FChildList.front());
    auto index = std::make_unique<TSqrtExponentToken>(this, std::string());
    optional->SetParent(index.get());
    index->AppendChild(std::move(optional));
    FChildList.front() = std::move(index);
  }
  return rest;
}

TCustomToken* TSqrtOperationToken::GetOuterLeftToken(TCustomToken* right) {
  if (FChildList.empty() || FChildList.front().get() == right) return nullptr;
  return FChildList.front().get();
}

// The spacing step may put a gap between the index and the radicand, so the index is known
// by its class, not by the number of children.
TCustomToken* TSqrtOperationToken::Index() const {
  if (FChildList.size() < 2) return nullptr;
  return dynamic_cast<TSqrtExponentToken*>(FChildList.front().get());
}

TCustomToken* TSqrtOperationToken::Radicand() const {
  return FChildList.empty() ? nullptr : FChildList.back().get();
}

int TSqrtOperationToken::SpaceHeight(TFormulaCanvas& canvas) const {
  // The lower limit for the height of the radical, so that a low radicand still gets a sign of
  // normal size.
  return GetFontMetrics(canvas).tmHeight;
}

TFormulaSize TSqrtOperationToken::GetRadicalSize(TFormulaCanvas& canvas) {
  if (FChildList.empty()) return {};
  TFontMetrics m = GetFontMetrics(canvas);
  int w = GetGlyphMetrics(canvas, u'\u2212').gmBlackBoxY;
  // Covers the sign without the radicand's width. The descent is negative and so adds height: a
  // rule of 2, a radicand 20 high and a descent of -4 give 26.
  return {2 * m.tmAveCharWidth, w + Radicand()->GetSize(canvas).cy - m.otmDescent};
}

TFormulaSize TSqrtOperationToken::DoGetBaseExtents(TFormulaCanvas& canvas) {
  if (FChildList.empty()) return {};
  TFontMetrics m = GetFontMetrics(canvas);
  int w = GetGlyphMetrics(canvas, u'\u2212').gmBlackBoxY;
  TFormulaSize radicand = Radicand()->GetSize(canvas);
  TFormulaPoint radicandAnchor = Radicand()->GetAnchorPoint(canvas);
  TFormulaSize result = GetRadicalSize(canvas);
  // The 2 * w is the length by which the bar runs on past the radicand.
  result.cx += radicand.cx + 2 * w;
  if (TCustomToken* index = Index()) {
    TFormulaSize indexSize = index->GetSize(canvas);
    int indexAnchorY = index->GetAnchorPoint(canvas).Y;
    // An index taller than the radical sets the height itself or through its raised position; a
    // lower one adds only the part that rises above the radicand.
    if (indexSize.cy > result.cy)
      result.cy = std::max(indexSize.cy, indexAnchorY + m.otmsCapEmHeight + radicand.cy -
                                             radicandAnchor.Y - m.otmDescent);
    else
      result.cy += std::max(0, indexAnchorY + m.otmsCapEmHeight - radicandAnchor.Y);
    // Only the part of the index wider than one average character counts, as the rest lies over
    // the radical: with an average of 7, an index of 10 adds 3 and one of 4 adds nothing.
    result.cx += std::max(0, indexSize.cx - m.tmAveCharWidth);
  }
  result.cy = std::max(result.cy, w + SpaceHeight(canvas) - m.otmDescent);
  return result;
}

TFormulaPoint TSqrtOperationToken::DoGetBaseAnchorPoint(TFormulaCanvas& canvas) {
  if (FChildList.empty()) return {};
  int w = GetGlyphMetrics(canvas, u'\u2212').gmBlackBoxY;
  TFormulaSize base = GetBaseSize(canvas);
  TCustomToken& first = *FChildList.front();
  // Equal heights mean that the first child, the index, determines the height, so the baseline is
  // worked out from it.
  if (base.cy == first.GetSize(canvas).cy)
    return {0, first.GetAnchorPoint(canvas).Y + first.GetFontMetrics(canvas).tmAscent + 2 * w};
  // Height beyond the radical's goes above it. With w = 4, a radicand anchor of 16 and equal base
  // and radical heights, the anchor is 16 + 5 = 21; painting then puts the bar at 21 - 16 - 4 = 1,
  // a quarter of w below the top.
  return {0, base.cy - GetRadicalSize(canvas).cy + Radicand()->GetAnchorPoint(canvas).Y +
                 MulDiv(w, 5, 4)};
}

void TSqrtOperationToken::DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect,
                                        TFormulaPoint& anchor) {
  if (FChildList.empty()) return;
  TFontMetrics m = GetFontMetrics(canvas);
  int w = GetGlyphMetrics(canvas, u'\u2212').gmBlackBoxY;
  TCustomToken& radicand = *Radicand();
  TFormulaSize radicandSize = radicand.GetSize(canvas);
  TFormulaPoint position = anchor;
  // Raises the index so that its baseline lies at the capital height of this token's font.
  position.Y -= m.otmsCapEmHeight;
  if (TCustomToken* index = Index()) {
    int indexWidth = index->GetSize(canvas).cx;
    // Shifts a narrow index right so that it ends one average character into the radical. For an
    // average of 7 and an index of 4 the shifts are +3 and then -3, so the radical starts at the
    // anchor; for an index of 10 they are 0 and +3.
    position.X += std::max(0, m.tmAveCharWidth - indexWidth);
    index->PaintTo(canvas, rect, position);
    position.X += indexWidth - m.tmAveCharWidth;  // the index reaches into the radical box
  }
  // Moves down by half the radicand's descent, as otmDescent is negative; the result is the height
  // at which the tick starts.
  position.Y -= Div(radicand.GetFontMetrics(canvas).otmDescent, 2);
  TFormulaRect radical;
  radical.Top = anchor.Y - radicand.GetAnchorPoint(canvas).Y - w;
  radical.Bottom = std::max(radical.Top + radicandSize.cy + w, radical.Top + w + SpaceHeight(canvas));
  radical.Left = position.X;
  radical.Right = radical.Left + 2 * m.tmAveCharWidth;
  PaintRadical(canvas, radical, position, radicandSize.cx, w);
  // Back to the baseline, since Y has served for the index and the tick until here.
  position.Y = anchor.Y;
  position.X += GetRadicalSize(canvas).cx;
  radicand.PaintTo(canvas, rect, position);
  // Advances by the measured width, which includes the index overhang and the end of the bar.
  anchor.X += GetBaseSize(canvas).cx;
}

namespace {

struct TVec {
  float x, y;
};
// Coinciding points give a zero vector instead of a division by zero; offsets built from it then
// fall on the point itself.
TVec Unit(TVec from, TVec to) {
  float dx = to.x - from.x, dy = to.y - from.y;
  float length = std::sqrt(dx * dx + dy * dy);
  return length > 0 ? TVec{dx / length, dy / length} : TVec{0, 0};
}
TPointF ToPoint(TVec v) { return {v.x, v.y}; }

// Needs at least one point, because the first is read unconditionally as the start.
TPathFigure Polyline(std::initializer_list<TVec> points, bool closed) {
  TPathFigure figure;
  auto it = points.begin();
  figure.Start = ToPoint(*it);
  for (++it; it != points.end(); ++it) figure.Segments.push_back({TPathSegment::skLine, {}, {}, ToPoint(*it)});
  figure.Closed = closed;
  return figure;
}

}  // namespace

// The radical sign: the tick, the heavy down-stroke, the up-stroke and the bar over the
// radicand, computed in single precision.
void TSqrtOperationToken::PaintRadical(TFormulaCanvas& canvas, const TFormulaRect& rect,
                                       TFormulaPoint position, int radicandWidth, int ruleThickness) {
  float w = static_cast<float>(ruleThickness);
  // The tick's tail reaches at most 4 * w to the left of a, so this offset keeps its end point
  // from passing the left edge.
  TVec a{position.X + 4 * w, static_cast<float>(position.Y)};
  TVec b{a.x + (rect.Right - a.x) / 3, static_cast<float>(rect.Bottom)};
  TVec u = Unit(a, b);
  // Perpendicular to the down-stroke, pointing right and up for a stroke that runs right and down.
  // With u = (0.6, 0.8) and w = 2, n is (0.8, -0.6), a1 lies at a + (1.6, -1.2) and the tail a2 at
  // a + (-6.4, 4.8).
  TVec n{u.y, -u.x};
  TVec a1{a.x + w * n.x, a.y + w * n.y};
  TVec a2{a.x - 4 * w * n.x, a.y - 4 * w * n.y};
  TVec c{static_cast<float>(rect.Right), static_cast<float>(rect.Top)};
  TVec v = Unit(b, c);
  TVec b1{b.x + w * v.x, b.y + w * v.y};
  TVec d{rect.Right + radicandWidth + 2 * w, static_cast<float>(rect.Top)};
  const TColor color = ColorToRgb(FFont.Color());
  // One continuous line: around the wedge of the heavy stroke, out to the tail and back, down to b
  // again, then up to c and along the bar to d. Filling the wedge afterwards makes the down-stroke
  // solid.
  canvas.StrokePath({Polyline({b, b1, a1, a, a2, a, b, b, c, d}, false)}, w, color);
  canvas.FillPath({Polyline({b, b1, a1, a, b}, true)}, color);
}

// ---------------------------------------------------------------- stretched delimiters

TLeftOperationToken::TLeftOperationToken(TCustomToken* parent, std::string text)
    : TOpeningDelimiterToken(parent, std::move(text), TRightOperationTokenClass()) {}

std::string TLeftOperationToken::ParseFormula(const std::string& formula) {
  // Has to run before FEndTokenText is read below. "\left(" and "\right)" then leave "(" and ")";
  // an empty end text leaves FEndText empty, and the closing side gets neither width nor glyph.
  std::string rest = Trim(TCustomToken::ParseFormula(formula));
  FStartText = LastCharacter(FText);
  FEndText = LastCharacter(FEndTokenText);
  return rest;
}

void TLeftOperationToken::InitFontSettings() {
  TCustomToken::InitFontSettings();
  // Keeps the delimiters upright within styled text; the children are set up again after the
  // change.
  if (!FFont.Style().IsEmpty()) FFont.SetStyle({});
  InitChildFontSettings();
}

TCustomToken* TLeftOperationToken::GetOuterLeftToken(TCustomToken* right) {
  if (FChildList.empty() || FChildList.front().get() == right) return nullptr;
  return FChildList.front().get();
}

int TLeftOperationToken::GetDelimiterWidth(TFormulaCanvas& canvas, const std::string& delimiter) const {
  // One pixel of room is added to the ink width.
  return GetGlyphMetrics(canvas, FirstUnit(delimiter)).gmBlackBoxX + 1;
}

TFormulaSize TLeftOperationToken::DoGetBaseExtents(TFormulaCanvas& canvas) {
  TFormulaSize inner = ChildrenExtents(canvas);
  // With inks 5 wide on both sides and content 40 wide, the base is 40 + 6 + 1 + 6 = 53.
  inner.cx += GetDelimiterWidth(canvas, FStartText) + 1;
  if (!FEndText.empty()) inner.cx += GetDelimiterWidth(canvas, FEndText);
  return inner;
}

TFormulaPoint TLeftOperationToken::GetSuperScriptOffset(TFormulaCanvas& canvas) {
  if (!FSuperScriptToken) return {};
  TFontMetrics m = GetFontMetrics(canvas);
  int supAnchorY = FSuperScriptToken->GetAnchorPoint(canvas).Y;
  // Depends on the anchor of the content, so the script follows the stretched delimiter instead of
  // staying at the font's fixed superscript offset.
  return {m.otmptSubscriptOffset.X,
          supAnchorY - DoGetBaseAnchorPoint(canvas).Y - m.otmAscent + m.otmsCapEmHeight};
}

void TLeftOperationToken::DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect,
                                        TFormulaPoint& anchor) {
  if (FChildList.empty()) return;
  // Both delimiters get the extents of the same content and so end up equally high.
  TFormulaSize inner = ChildrenExtents(canvas);
  PaintDelimiter(canvas, FStartText, inner, anchor);
  anchor.X += GetDelimiterWidth(canvas, FStartText);
  PaintChildren(canvas, rect, anchor);
  if (!FEndText.empty()) {
    // Painted at the anchor as PaintChildren leaves it.
    PaintDelimiter(canvas, FEndText, inner, anchor);
    anchor.X += GetDelimiterWidth(canvas, FEndText);
  }
}

// The glyph keeps its normal width and is stretched to the content's height less 2 pixels.
// A glyph without outline or with an empty em-square box draws nothing; its width stays
// reserved by the layout.
void TLeftOperationToken::PaintDelimiter(TFormulaCanvas& canvas, const std::string& delimiter,
                                         TFormulaSize inner, TFormulaPoint position) {
  char16_t character = FirstUnit(delimiter);
  TGlyphMetrics gm = GetGlyphMetrics(canvas, character);
  std::optional<TFormulaGlyphOutline> outline;
  {
    // Limits the font change to fetching the outline.
    TFontScope scope(canvas, FFont);
    outline = canvas.GetGlyphOutline(character);
  }
  if (!outline || outline->Contours.empty()) return;
  const TGlyphMetrics& em = outline->Metrics;
  // Both values are divisors below.
  if (em.gmBlackBoxX == 0 || em.gmBlackBoxY == 0) return;
  // The scales are independent: ink of 5 pixels over 200 units gives 0.025 across, and content 42
  // high over 2000 units gives 40 / 2000 = 0.02 down.
  double sx = static_cast<double>(gm.gmBlackBoxX) / em.gmBlackBoxX;
  double sy = static_cast<double>(inner.cy - 2) / em.gmBlackBoxY;
  TFormulaPoint a = GetAnchorPoint(canvas);
  double ox = position.X - gm.gmptGlyphOrigin.X;
  // Maps the glyph's top to 1 pixel below the top of the box. The ink is inner.cy - 2 high, so 1
  // pixel also stays free at the bottom. The mapping subtracts p.Y because outlines count y
  // upwards and the canvas downwards.
  double oy = position.Y + em.gmptGlyphOrigin.Y * sy + 1 - a.Y;
  auto map = [&](TPointF p) { return TPointF{p.X * sx + ox, oy - p.Y * sy}; };
  TFormulaPath path;
  for (const TPathFigure& contour : outline->Contours) {
    TPathFigure figure;
    figure.Start = map(contour.Start);
    figure.Closed = true;
    for (const TPathSegment& segment : contour.Segments)
      figure.Segments.push_back({segment.Kind, map(segment.P1), map(segment.P2), map(segment.To)});
    path.push_back(std::move(figure));
  }
  const TColor color = ColorToRgb(FFont.Color());
  canvas.StrokePath(path, 0.01, color);
  canvas.FillPath(path, color);
}

// ---------------------------------------------------------------- plain bracket groups

TParenthesisCommand::TParenthesisCommand(TCustomToken* parent, std::string text)
    : TOpeningDelimiterToken(parent, std::move(text), TRightParenthesisTokenClass()) {}

std::string TParenthesisCommand::ParseFormula(const std::string& formula) {
  // The brackets become ordinary children around the content: "(a]" gives "(", "a" and "]". They
  // therefore need no measuring or painting of their own here, but the closing one can be added
  // only after parsing has set FEndTokenText.
  AppendChild(std::make_unique<TSimpleGroupLiteral>(this, FText));
  std::string rest = Trim(TCustomToken::ParseFormula(formula));
  AppendChild(std::make_unique<TSimpleGroupLiteral>(this, FEndTokenText));
  return rest;
}

TCustomToken* TParenthesisCommand::GetOuterLeftToken(TCustomToken* right) {
  if (FChildList.empty() || FChildList.front().get() == right) return nullptr;
  return FChildList.front().get();
}

TCustomToken* TParenthesisCommand::GetOuterRightToken() {
  // Returns the closing bracket itself, without asking further down as \text does.
  return FChildList.empty() ? this : FChildList.back().get();
}

}  // namespace korvant
