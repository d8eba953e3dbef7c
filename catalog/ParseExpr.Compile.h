#pragma once
// Turns one expression text into a linked list of operation records: tokenizing, checking and
// normalising the tokens, building the operation tree, checking operand counts, folding constant
// parts and linking the records in evaluation order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ParseExpr.ParseClass.h"

namespace korvant {

// Deeper nesting of brackets or operations than this is rejected, so that neither compiling nor
// a hostile catalogue text can exhaust the stack.
inline constexpr int MaxNestingDepth = 500;

// One compiled expression: the text as it was added and its records in evaluation order.
struct TCompiledExpression {
  std::string Text;
  std::vector<std::unique_ptr<TExpressionRec>> Records;

  TExpressionRec* First() const { return Records.empty() ? nullptr : Records.front().get(); }
  TExpressionRec* Last() const { return Records.empty() ? nullptr : Records.back().get(); }
};

struct TCompileContext {
  TExpressList& Words;                  // known words; unknown names are added to it
  TOCollection<TExprWord>& Constants;   // literals, string comparisons and folded values
  const TFormatSettings& Format;
  char HexChar;
  char ArgSeparator;
  bool Optimize;
  bool FullArgsCheck;
};

// Throws EParserException (syntax), EConvertError (numbers) or EMathError (folding).
std::unique_ptr<TCompiledExpression> CompileExpression(std::string_view AText,
                                                       const TCompileContext& AContext);

}  // namespace korvant
