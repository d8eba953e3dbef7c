/*
 * The classes differ mainly in font set-up, palette group and the gap they ask for on their left,
 * while measuring and painting are shared through the base. The gaps are themselves literals of
 * this family, generated by a macro with one class for each width. The place of a class in the
 * hierarchy affects layout, because the gap rules test their neighbours with dynamic_cast. Moving
 * a class to another base can therefore change the spacing around it as well as its font.
 */
#pragma once
// The leaves of the formula tree: letters, digits, operator signs, punctuation, escaped
// characters, brackets of plain groups, \text content, math function names and spaces. A
// literal consumes only its own symbol; its box hugs the ink of its glyphs with half a line
// gap above the tallest glyph.

#include <string>

#include "report/FormulaTokens.h"

namespace korvant {

// Measuring and painting both work from GetCaption and not from the stored text, so a subclass
// that overrides the caption changes its box and its output together.
class TLiteralToken : public TCustomToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCustomToken::TCustomToken;
  // The space table, then the literal table.
  static TTokenPtr GetToken(const std::string& formula, TCustomToken* parent);
  virtual std::string GetCaption() const { return FText; }
  virtual std::string GetGroupname() const { return {}; }
  // The argument comes back whole, since a literal has no operands to take from it.
  std::string ParseFormula(const std::string& formula) override { return formula; }

 protected:
  // The Y of the anchor is the distance from the top of the box down to the baseline.
  TFormulaPoint DoGetBaseAnchorPoint(TFormulaCanvas& canvas) override;
  TFormulaSize DoGetBaseExtents(TFormulaCanvas& canvas) override;
  // Moves the anchor right by the base width, so that what follows starts where this literal ends.
  void DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) override;
  // Sets the style after the inherited set-up.
  void SetUpright();
  // Replaces the whole style set, so an inherited bold is dropped as well.
  void SetItalic();
};

// Adds the rule for a token that follows an operator. Operators do not derive from this class and
// so bring a rule of their own.
class TSimpleLiteral : public TLiteralToken {
  KORVANT_TOKEN_CLASS
 public:
  using TLiteralToken::TLiteralToken;
  TTokenPtr GetGapToken(TCustomToken* left) override;
};

// Takes face and style from the text font of the settings; inside a script its size is scaled to
// match the script size of the symbols.
class TTextLiteral : public TSimpleLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleLiteral::TSimpleLiteral;
  void InitFontSettings() override;
};

// Set upright in the face of the symbol font, which tells a function name from a product of italic
// letters.
class TMathFunctionLiteral : public TSimpleLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleLiteral::TSimpleLiteral;
  std::string GetGroupname() const override { return "Mathematische Funktionen"; }
  void InitFontSettings() override;
};

// Italic letters. A letter after a letter or a digit gets a 3/18 space; after anything else the
// operator rule of the base applies.
class TSimpleCharLiteral : public TSimpleLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleLiteral::TSimpleLiteral;
  TTokenPtr GetGapToken(TCustomToken* left) override;
  void InitFontSettings() override;
};

// Like the Greek, Han and Cyrillic classes below, it differs from its base only in the palette
// group; style and spacing are inherited.
class TAsciiCharLiteral : public TSimpleCharLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  std::string GetGroupname() const override { return "Buchstaben (lateinisch)"; }
};

class TGreekCharLiteral : public TSimpleCharLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  std::string GetGroupname() const override { return "Buchstaben (griechisch)"; }
};

class THanCharLiteral : public TSimpleCharLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  std::string GetGroupname() const override { return "Buchstaben (Chinesisch)"; }
};

class TCyrillicCharLiteral : public TSimpleCharLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  std::string GetGroupname() const override { return "Buchstaben (Kyrillisch)"; }
};

// A backslash and one character: the character itself, upright.
class TEscapedLiteral : public TSimpleCharLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleCharLiteral::TSimpleCharLiteral;
  std::string GetCaption() const override;
  std::string GetGroupname() const override { return "Reservierte Zeichen"; }
  // Replaces the letter rule for the gap on its left. A plain letter to its right still sees a
  // letter as neighbour, because this class derives from the letter class.
  TTokenPtr GetGapToken(TCustomToken* left) override;
  void InitFontSettings() override;
};

// A bracket of a plain bracket group.
class TSimpleGroupLiteral : public TSimpleLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleLiteral::TSimpleLiteral;
  void InitFontSettings() override;
};

class TCustomSpaceLiteral : public TSimpleLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleLiteral::TSimpleLiteral;
  std::string GetGroupname() const override { return "Leerzeichen / Zwischenräume"; }

 protected:
  TFormulaSize DoGetBaseExtents(TFormulaCanvas& canvas) override;
  void DoPaintBaseTo(TFormulaCanvas&, TFormulaRect&, TFormulaPoint&) override {}
};

// A space of n/18 of the EN QUAD width of the token's font.
class TLatexSpaceLiteral : public TCustomSpaceLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TCustomSpaceLiteral::TCustomSpaceLiteral;
  // The width is the numerator over this value, times the EN QUAD. The numerator may be negative,
  // or larger than the denominator.
  virtual int GetSpaceDenominator() const { return 18; }
  virtual int GetSpaceNumerator() const = 0;
  virtual std::string GetEditorHinttext() const = 0;
  virtual std::string GetEditorCaption() const = 0;

 protected:
  TFormulaSize DoGetBaseExtents(TFormulaCanvas& canvas) override;
};

// The text defaults to empty, so that the gap rules can create a space from its parent alone.
#define KORVANT_LATEX_SPACE(ClassName, Numerator, Caption, Hint)              \
  class ClassName : public TLatexSpaceLiteral {                                 \
    KORVANT_TOKEN_CLASS                                                         \
   public:                                                                      \
    explicit ClassName(TCustomToken* parent, std::string text = {})            \
        : TLatexSpaceLiteral(parent, std::move(text)) {}                        \
    int GetSpaceNumerator() const override { return Numerator; }                \
    std::string GetEditorHinttext() const override { return Hint; }             \
    std::string GetEditorCaption() const override { return Caption; }           \
  };

// With an EN QUAD of 36 pixels these spaces measure 6, 8, 10, -6, 36 and 72 pixels, in the order
// listed.
KORVANT_LATEX_SPACE(TThreeEighteenthSpaceToken, 3, "\\,", "3/18 EN-Quad")
KORVANT_LATEX_SPACE(TFourEighteenthSpaceToken, 4, "\\:", "4/18 EN-Quad")
KORVANT_LATEX_SPACE(TFiveEighteenthSpaceToken, 5, "\\;", "5/18 EN-Quad")
KORVANT_LATEX_SPACE(TNegativeThreeEighteenthSpaceToken, -3, "\\!", "-3/18 EN-Quad")
KORVANT_LATEX_SPACE(TQuadToken, 18, "\\quad", "EN-Quad")
KORVANT_LATEX_SPACE(TQquadToken, 36, "\\qquad", "2 * EN-Quad")
#undef KORVANT_LATEX_SPACE

class TSimpleNumberLiteral : public TSimpleLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleLiteral::TSimpleLiteral;
  std::string GetGroupname() const override { return "Zahlen"; }
  // A digit after a letter gets a 4/18 space. A digit after a digit falls through to the inherited
  // rules.
  TTokenPtr GetGapToken(TCustomToken* left) override;
  void InitFontSettings() override;
};

// Has no font set-up of its own, so it keeps the inherited style.
class TSeparatorLiteral : public TSimpleLiteral {
  KORVANT_TOKEN_CLASS
 public:
  using TSimpleLiteral::TSimpleLiteral;
  std::string GetGroupname() const override { return "Interpunktionszeichen"; }
};

// The gap rules of the other literals recognise an operator by this type. Its own rule covers only
// the space on its left; the space on its right is chosen by the token that follows.
class TOperationLiteral : public TLiteralToken {
  KORVANT_TOKEN_CLASS
 public:
  using TLiteralToken::TLiteralToken;
  std::string GetGroupname() const override { return "Operationszeichen"; }
  TTokenPtr GetGapToken(TCustomToken* left) override;
  void InitFontSettings() override;
};

}  // namespace korvant
