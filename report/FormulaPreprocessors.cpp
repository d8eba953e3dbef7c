/*
 * Rewrites formula text by running a list of replacements over the stretches between \text
 * commands and copying those commands unchanged. The derived classes only fill the two lists in
 * their constructors. Each replacement works on the result of the one before, so the order of the
 * entries matters.
 */
#include "report/FormulaPreprocessors.h"

#include "report/FormulaRegex.h"

namespace korvant {

namespace {
// A \text command with its braced content, in any case, up to the first closing brace.
const std::string TextCommandPattern = R"(\\text{[^}]*})";
}  // namespace

std::string TEquationPreprocessor::RewritePiece(std::string piece) const {
  // The prefix ends in a backslash that escapes the first character of the key: * becomes a
  // literal star, and \alpha a literal backslash followed by alpha.
  for (const auto& [key, value] : FSimpleReplaceList)
    piece = TFormulaRegex::ReplaceAll(R"((?<!\\)\)" + key, piece, value);
  for (const auto& [pattern, value] : FRegexReplaceList)
    piece = TFormulaRegex::ReplaceAll(pattern, piece, value);
  return piece;
}

std::string TEquationPreprocessor::Preprocess(const std::string& formula) const {
  if (formula.empty()) return {};
  auto protectedTexts =
      TFormulaRegex::FindAll(TextCommandPattern, formula, TFormulaRegex::roIgnoreCase);
  std::string result;
  std::size_t pieceStart = 0;
  for (const auto& match : protectedTexts) {
    // Pieces are rewritten one at a time, so no pattern can match across a protected text. From
    // a*\text{b*c}*d only the first and the last star are replaced.
    result += RewritePiece(formula.substr(pieceStart, match.Start - pieceStart));
    result += formula.substr(match.Start, match.Length);
    pieceStart = match.Start + match.Length;
  }
  result += RewritePiece(formula.substr(pieceStart));
  return result;
}

TStandardPreprocessor::TStandardPreprocessor() {
  FSimpleReplaceList = {
      {"*", "∙"},           {"-", "−"},          {"\\alpha", "α"},   {"\\beta", "β"},
      {"\\gamma", "γ"},     {"\\delta", "δ"},    {"\\epsilon", "ϵ"}, {"\\varepsilon", "ε"},
      {"\\zeta", "ζ"},      {"\\eta", "η"},      {"\\theta", "θ"},   {"\\iota", "ι"},
      {"\\kappa", "κ"},     {"\\lambda", "λ"},   {"\\mu", "μ"},      {"\\nu", "ν"},
      {"\\xi", "ξ"},        {"\\omikron", "ο"},  {"\\pi", "π"},      {"\\rho", "ρ"},
      {"\\varsigma", "ς"},  {"\\sigma", "σ"},    {"\\tau", "τ"},     {"\\upsilon", "υ"},
      {"\\phi", "ϕ"},       {"\\varphi", "φ"},   {"\\chi", "χ"},     {"\\psi", "ψ"},
      {"\\omega", "ω"},     {"\\vartheta", "ϑ"}, {"\\varpi", "ϖ"},   {"\\varrho", "ϱ"},
      {"\\Gamma", "Γ"},     {"\\Lambda", "Λ"},   {"\\Sigma", "Σ"},   {"\\Delta", "Δ"},
      {"\\Phi", "Φ"},       {"\\Pi", "Π"},       {"\\Theta", "Θ"},   {"\\Omega", "Ω"},
      {"\\Psi", "Ψ"},       {"\\Upsilon", "Υ"},
  };
}

TLooseSyntaxPreprocessor::TLooseSyntaxPreprocessor() {
  FSimpleReplaceList = {{"/", R"(\over)"}};
  // The lookbehinds leave a bracket alone if \left, \right or a single backslash stands directly
  // before it. A plain (x) becomes \left (x\right ), and blanks before the bracket are part of the
  // match and disappear.
  FRegexReplaceList = {
      {R"re(((?<!(\\))(?<!(\\left))[\s]*\())re", R"(\left ()"},
      {R"re(((?<!(\\))(?<!(\\right))[\s]*\)))re", R"(\right ))"},
      {R"re(((?<!(\\))(?<!(\\left))[\s]*\\\{))re", R"(\left \{)"},
      {R"re(((?<!(\\))(?<!(\\right))[\s]*\\\}))re", R"(\right \})"},
      {R"(\\\\\{)", R"(\\{)"},
      {R"(\\\\\})", R"(\\})"},
  };
}

}  // namespace korvant
