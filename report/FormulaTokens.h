#pragma once
// The token tree of a formula: recursive-descent parsing driven by per-class metadata
// (symbol pattern, argument count), the spacing step, and the generic layout and painting
// of every token on a TFormulaCanvas. Tokens hold no Qt types.
//
// Layout model: every token has a box (cx, cy) and an anchor point (X, Y) measured from the
// top-left of its box, Y being the baseline. Children share one baseline; scripts sit at the
// right edge of their base at offsets derived from the font's outline metrics. All lengths
// are integer device pixels, Y downwards.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/FormulaCanvas.h"
#include "report/FormulaDescriptions.h"
#include "report/FormulaFont.h"
#include "report/FormulaSettings.h"

namespace korvant {

class TCustomToken;
using TTokenPtr = std::unique_ptr<TCustomToken>;

// The class metadata of one token class: one static record per class, not inherited.
struct TTokenClass {
  const char* Name = "";
  const TTokenClass* Parent = nullptr;
  std::string SymbolRegEx;     // empty: the class declares no symbol
  int ArgumentCount = -1;      // -1: the class declares no argument count
  TTokenPtr (*Create)(TCustomToken* parent, const std::string& text) = nullptr;
  void (*AddOwnDescriptions)(TTokenClassDescriptions& descriptions) = nullptr;

  bool InheritsFrom(const TTokenClass& other) const;
};

// The palette descriptions of a class: its ancestors' first, then its own.
ITokenClassDescriptions GetTokenClassDescriptions(const TTokenClass& tokenClass);

// A formula text no token class recognises, or a formula nested too deeply.
class ESyntaxError : public std::runtime_error {
 public:
  ESyntaxError(int position, std::string parsedText, std::string unparsedText);
  ESyntaxError(const std::string& message, int position, std::string parsedText,
               std::string unparsedText);
  int Position() const { return FPosition; }
  const std::string& ParsedText() const { return FParsedText; }
  const std::string& UnparsedText() const { return FUnparsedText; }

 private:
  int FPosition;
  std::string FParsedText;
  std::string FUnparsedText;
};

// Deepest nesting of tokens a formula may have; deeper formulas are a syntax error rather
// than an exhausted stack.
constexpr int MaxTokenNestingDepth = 100;

// Rounds to the nearest integer, halves to the even neighbour.
int RoundEven(double value);
// number × numerator / denominator rounded half away from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);
// Truncating integer division of a possibly negative value.
inline int Div(int a, int b) { return a / b; }

// Drops `units` UTF-16 code units from the front of a UTF-8 text.
std::string DropUtf16Units(const std::string& text, std::size_t units);

#define KORVANT_TOKEN_CLASS                    \
 public:                                       \
  static const TTokenClass& Class();           \
  const TTokenClass& GetClass() const override;

class TCustomToken {
 public:
  using TGetToken = TTokenPtr (*)(const std::string& formula, TCustomToken* parent);

  TCustomToken(TCustomToken* parent, std::string text);
  virtual ~TCustomToken();
  TCustomToken(const TCustomToken&) = delete;
  TCustomToken& operator=(const TCustomToken&) = delete;

  static const TTokenClass& Class();
  virtual const TTokenClass& GetClass() const;

  // --- tree
  const std::vector<TTokenPtr>& ChildList() const { return FChildList; }
  TCustomToken* SubScriptToken() const { return FSubScriptToken.get(); }
  TCustomToken* SuperScriptToken() const { return FSuperScriptToken.get(); }
  TCustomToken* Parent() const { return FParent; }
  void SetParent(TCustomToken* parent) { FParent = parent; }
  const std::string& Text() const { return FText; }
  const std::string& EndTokenText() const { return FEndTokenText; }
  void SetEndTokenText(std::string value) { FEndTokenText = std::move(value); }
  const TTokenClass* EndTokenClass() const { return FEndTokenClass; }
  void SetEndTokenClass(const TTokenClass* value) { FEndTokenClass = value; }
  bool IsOptional() const { return FIsOptional; }
  const TFormulaFont& Font() const { return FFont; }
  TFormulaFont& Font() { return FFont; }
  TEquationSettings* Settings() const { return FSettings; }
  bool ShowDebugRect() const { return FSettings && FSettings->ShowDebugRect(); }
  int Depth() const { return FDepth; }
  void SetDepth(int depth) { FDepth = depth; }

  // --- parsing
  virtual std::string ParseFormula(const std::string& formula);
  virtual bool IsEndOfToken(const std::string& text);
  virtual bool ParseNextToken(std::string& text);
  std::string AddToken(TTokenPtr token, const std::string& formula);
  std::string AddTokenAndParseFormula(TTokenPtr token, const std::string& formula);
  bool TryParseTokenClass(TGetToken getToken, std::string& text);
  std::string ConsumeEndToken(const std::string& text);
  void StopParsing() { FStopParsing = true; }
  void AddSubScriptToken(TTokenPtr token);
  void AddSuperScriptToken(TTokenPtr token);
  // Appends a child without consuming text.
  TCustomToken* AppendChild(TTokenPtr token);
  // Takes a child out of the list without freeing it.
  TTokenPtr ExtractChild(TCustomToken* child);
  int IndexOfChild(const TCustomToken* child) const;

  // --- spacing
  void AdjustGapToken();
  virtual TTokenPtr GetGapToken(TCustomToken* left);
  virtual TCustomToken* GetOuterLeftToken(TCustomToken* right);
  virtual TCustomToken* GetOuterRightToken();

  // --- levels
  virtual int GetScriptLevel() const;
  virtual int GetSubScriptLevel() const;
  virtual int GetSuperScriptLevel() const;

  // --- layout (cached; a cached (0, 0) counts as not computed)
  TFormulaSize GetSize(TFormulaCanvas& canvas);
  TFormulaSize GetBaseSize(TFormulaCanvas& canvas);
  TFormulaPoint GetAnchorPoint(TFormulaCanvas& canvas);
  TFontMetrics GetFontMetrics(TFormulaCanvas& canvas) const;
  TGlyphMetrics GetGlyphMetrics(TFormulaCanvas& canvas, char16_t character) const;
  virtual TFormulaPoint GetSubScriptOffset(TFormulaCanvas& canvas);
  virtual TFormulaPoint GetSuperScriptOffset(TFormulaCanvas& canvas);

  // --- painting; the anchor is where the token's baseline starts
  void PaintTo(TFormulaCanvas& canvas, TFormulaRect rect, TFormulaPoint anchor);
  void PaintDebugRect(TFormulaCanvas& canvas, TFormulaRect rect, TFormulaPoint anchor);

  // --- fonts and caches
  virtual void InitFontSettings();
  void InitChildFontSettings();

 protected:
  virtual TFormulaPoint DoGetBaseAnchorPoint(TFormulaCanvas& canvas);
  virtual TFormulaSize DoGetBaseExtents(TFormulaCanvas& canvas);
  virtual TFormulaSize DoGetExtents(TFormulaCanvas& canvas);
  virtual TFormulaPoint DoGetAnchorPoint(TFormulaCanvas& canvas);
  virtual void DoPaintTo(TFormulaCanvas& canvas, TFormulaRect rect, TFormulaPoint anchor);
  virtual void DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor);
  virtual void DoPaintScriptsTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor);
  virtual void DoPaintSubScriptTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor);
  virtual void DoPaintSuperScriptTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor);

  // The generic extents and anchor of the children side by side on one baseline.
  TFormulaSize ChildrenExtents(TFormulaCanvas& canvas);
  TFormulaPoint ChildrenAnchorPoint(TFormulaCanvas& canvas);
  void PaintChildren(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor);
  void ResetCaches();
  void RaiseSyntaxError(const std::string& remaining) const;
  void RaiseNestingError(const std::string& remaining) const;

  std::vector<TTokenPtr> FChildList;
  TTokenPtr FSubScriptToken;
  TTokenPtr FSuperScriptToken;
  TFormulaFont FFont;
  int FFracLevel = 0;
  bool FStopParsing = false;
  std::string FText;
  std::string FEndTokenText;
  std::string FFormula;  // the trimmed input of the last parse loop
  TFormulaSize FSaveSize;
  TFormulaPoint FSaveAnchorpoint;
  TEquationSettings* FSettings = nullptr;
  TCustomToken* FParent = nullptr;
  TFormulaSize FSaveBaseSize;
  bool FIsOptional = false;
  const TTokenClass* FEndTokenClass = nullptr;
  int FDepth = 0;
};

// Base of the tokens that take arguments.
class TCustomCommandToken : public TCustomToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCustomToken::TCustomToken;
  // The command recognition table.
  static TTokenPtr GetToken(const std::string& formula, TCustomToken* parent);

  int GetDeclaredArgumentCount() const { return GetClass().ArgumentCount; }
  virtual int GetArgumentCount() const;
  virtual int GetOptionalArgumentCount() const { return 0; }
  int GetOptionalChildCount() const;
  bool AreArgumentsComplete() const;

  bool IsEndOfToken(const std::string& text) override;
  bool ParseNextToken(std::string& text) override;
  TTokenPtr GetGapToken(TCustomToken* left) override;
  TCustomToken* GetOuterRightToken() override { return this; }
};

// Base of the backslash commands with arguments.
class TCommandToken : public TCustomCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  using TCustomCommandToken::TCustomCommandToken;
  int GetArgumentCount() const override;
};

// A command closed by an end symbol.
class TOpeningDelimiterToken : public TCustomCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  TOpeningDelimiterToken(TCustomToken* parent, std::string text, const TTokenClass& endClass);
};

// A braced group "{...}".
class TArgumentToken : public TCustomCommandToken {
  KORVANT_TOKEN_CLASS
 public:
  TArgumentToken(TCustomToken* parent, std::string text);
  static TTokenPtr GetToken(const std::string& formula, TCustomToken* parent);
  int GetArgumentCount() const override { return 2147483647; }
  TTokenPtr GetGapToken(TCustomToken* left) override;
  TCustomToken* GetOuterRightToken() override;
};

// A bracketed optional argument "[...]".
class TOptionalArgumentToken : public TArgumentToken {
  KORVANT_TOKEN_CLASS
 public:
  TOptionalArgumentToken(TCustomToken* parent, std::string text);
  static TTokenPtr GetToken(const std::string& formula, TCustomToken* parent);
};

// The root of the tree: owns its copy of the settings, observes them and re-parses on a
// change of the formula or of the syntax strictness.
class TRootToken : public TCustomToken, public ISettingsObserver {
  KORVANT_TOKEN_CLASS
 public:
  static std::unique_ptr<TRootToken> CreateRootnode(const TEquationSettings& settings);
  ~TRootToken() override;
  std::string ParseFormula(const std::string& formula) override;
  void NotifySettingsChanged(TSettingProperties changedProperties) override;

 private:
  TRootToken();
  std::unique_ptr<TEquationSettings> FOwnedSettings;
};

// The end-symbol classes: only their patterns are used.
const TTokenClass& TRightOperationTokenClass();
const TTokenClass& TRightParenthesisTokenClass();
const TTokenClass& TRightBracketTokenClass();
const TTokenClass& TRightBraceTokenClass();

// A text dump of a tree for tests and diagnostics: literals by their text, gap spaces as
// "n/18", other tokens as ClassName[children], scripts as _(...) and ^(...).
std::string DumpTokenTree(const TCustomToken& token);

}  // namespace korvant
