#pragma once
// The built-in constants, operators and functions of the expression parser.

#include <cstdint>

#include "catalog/ParseExpr.ParseClass.h"

namespace korvant {

// Adds every built-in word to AList; AArgSeparator is the word that separates function arguments.
void AddBuiltInWords(TExpressList& AList, char AArgSeparator);

// The function of ":="; the parser checks that its first operand is a variable.
void AssignValue(TExpressionRec* Param);

// Round to the nearest whole number with ties to even, as a 64-bit integer; NaN and values
// beyond the 64-bit range raise EInvalidOp.
std::int64_t RoundToInt64(double AValue);

}  // namespace korvant
