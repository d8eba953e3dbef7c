#pragma once
// The command tokens of the formula language: scripts, \text, math function names, font
// styles, fractions, roots, stretched delimiters and plain bracket groups.

#include <string>

#include "report/FormulaTokens.h"

namespace korvant {

// "^" and "_": attach themselves to the token before them and read one argument.
class TScriptCommandToken : public TCustomCommandToken {
 public:
  using TCustomCommandToken::TCustomCommandToken;
  std::string ParseFormula(const std::string& formula) override;

 protected:
  virtual bool IsSuperScript() const = 0;
};

class TSuperScriptCommandToken : public TScriptCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TScriptCommandToken::TScriptCommandToken;
  int GetSuperScriptLevel() const override { return TCustomToken::GetSuperScriptLevel() + 1; }

 protected:
  bool IsSuperScript() const override { return true; }
};

class TSubScriptCommandToken : public TScriptCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TScriptCommandToken::TScriptCommandToken;
  int GetSubScriptLevel() const override { return TCustomToken::GetSubScriptLevel() + 1; }

 protected:
  bool IsSuperScript() const override { return false; }
};

// The argument holder of a script: one level deeper, in the script font size.
class TExponentToken : public TCustomCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCustomCommandToken::TCustomCommandToken;
  int GetScriptLevel() const override;
  TTokenPtr GetGapToken(TCustomToken*) override { return nullptr; }
  void InitFontSettings() override;
};

// The index of a root: two levels deeper (the script-script size).
class TSqrtExponentToken : public TExponentToken {
  KORVANT_TOKEN_CLASS
 public:
  using TExponentToken::TExponentToken;
  int GetScriptLevel() const override;
  TCustomToken* GetOuterLeftToken(TCustomToken* right) override;
};

class TTextCommandToken : public TCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCommandToken::TCommandToken;
  std::string ParseFormula(const std::string& formula) override;
  int GetArgumentCount() const override;
  TTokenPtr GetGapToken(TCustomToken*) override { return nullptr; }
  TCustomToken* GetOuterLeftToken(TCustomToken* right) override;
  TCustomToken* GetOuterRightToken() override;
};

class TMathCommandToken : public TCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCommandToken::TCommandToken;
  std::string ParseFormula(const std::string& formula) override;
};

class TFontStyleCommandToken : public TCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCommandToken::TCommandToken;
  int GetArgumentCount() const override { return 1; }
  void InitFontSettings() override;
  virtual void ApplyFontStyle(TCustomToken& token) const = 0;

 private:
  void ApplyFontStyleDeep(TCustomToken& token) const;
};

class TItalicCommandToken : public TFontStyleCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  void ApplyFontStyle(TCustomToken& token) const override;
};

class TNormalCommandToken : public TFontStyleCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  void ApplyFontStyle(TCustomToken& token) const override;
};

class TBoldCommandToken : public TFontStyleCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  void ApplyFontStyle(TCustomToken& token) const override;
};

class TUnderlineCommandToken : public TFontStyleCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TFontStyleCommandToken::TFontStyleCommandToken;
  void ApplyFontStyle(TCustomToken& token) const override;
};

// \frac{numerator}{denominator}: the parts centred over each other, a bar at the height of
// the minus sign as thick as the minus sign's ink.
class TFracOperationToken : public TCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCommandToken::TCommandToken;
  int GetRuleThickness(TFormulaCanvas& canvas) const;
  virtual int GetBarThickness(TFormulaCanvas& canvas) const { return GetRuleThickness(canvas); }
  int GetSuperScriptLevel() const override;
  TCustomToken* GetOuterLeftToken(TCustomToken* right) override;

 protected:
  TFormulaPoint DoGetBaseAnchorPoint(TFormulaCanvas& canvas) override;
  TFormulaSize DoGetBaseExtents(TFormulaCanvas& canvas) override;
  void DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) override;
};

// {a \over b}: everything before the command is the numerator, everything after it the
// denominator.
class TOverOperationToken : public TFracOperationToken {
  KORVANT_TOKEN_CLASS
 public:
  using TFracOperationToken::TFracOperationToken;
  std::string ParseFormula(const std::string& formula) override;
};

// \binom{n}{k}: n over k without a bar.
class TBinomOperationToken : public TFracOperationToken {
  KORVANT_TOKEN_CLASS
 public:
  using TFracOperationToken::TFracOperationToken;
  int GetBarThickness(TFormulaCanvas&) const override { return 0; }
};

// \sqrt[index]{radicand}.
class TSqrtOperationToken : public TCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCommandToken::TCommandToken;
  std::string ParseFormula(const std::string& formula) override;
  int GetOptionalArgumentCount() const override { return 1; }
  TCustomToken* GetOuterLeftToken(TCustomToken* right) override;
  TFormulaSize GetRadicalSize(TFormulaCanvas& canvas);

 protected:
  TFormulaPoint DoGetBaseAnchorPoint(TFormulaCanvas& canvas) override;
  TFormulaSize DoGetBaseExtents(TFormulaCanvas& canvas) override;
  void DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) override;

 private:
  TCustomToken* Index() const;
  TCustomToken* Radicand() const;
  int SpaceHeight(TFormulaCanvas& canvas) const;
  void PaintRadical(TFormulaCanvas& canvas, const TFormulaRect& rect, TFormulaPoint position,
                    int radicandWidth, int ruleThickness);
};

// \left( ... \right): delimiters stretched to the content's height at normal width.
class TLeftOperationToken : public TOpeningDelimiterToken {
  KORVANT_TOKEN_CLASS
 public:
  TLeftOperationToken(TCustomToken* parent, std::string text);
  std::string ParseFormula(const std::string& formula) override;
  void InitFontSettings() override;
  TFormulaPoint GetSuperScriptOffset(TFormulaCanvas& canvas) override;
  TCustomToken* GetOuterLeftToken(TCustomToken* right) override;
  const std::string& StartText() const { return FStartText; }
  const std::string& EndText() const { return FEndText; }
  int GetDelimiterWidth(TFormulaCanvas& canvas, const std::string& delimiter) const;

 protected:
  TFormulaSize DoGetBaseExtents(TFormulaCanvas& canvas) override;
  void DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) override;

 private:
  void PaintDelimiter(TFormulaCanvas& canvas, const std::string& delimiter, TFormulaSize inner,
                      TFormulaPoint position);
  std::string FStartText;
  std::string FEndText;
};

// (a] and [a): brackets at normal size around their content; the end need not match.
class TParenthesisCommand : public TOpeningDelimiterToken {
  KORVANT_TOKEN_CLASS
 public:
  TParenthesisCommand(TCustomToken* parent, std::string text);
  std::string ParseFormula(const std::string& formula) override;
  TCustomToken* GetOuterLeftToken(TCustomToken* right) override;
  TCustomToken* GetOuterRightToken() override;
};

}  // namespace korvant
