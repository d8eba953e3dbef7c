#pragma once
// Perl-compatible regular expressions of the formula renderer on PCRE2 (UTF-8 subjects,
// Unicode properties). Patterns are compiled once per process and shared read-only, because
// the parser asks the same few dozen patterns for every token.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

class TFormulaRegex {
 public:
  enum TOption : unsigned { roNone = 0, roIgnoreCase = 1 };

  // Length in bytes of the match at the very start of `subject`, or -1 without a match;
  // empty matches do not count. The pattern carries its own "^" anchor.
  static std::ptrdiff_t MatchPrefix(const std::string& pattern, std::string_view subject,
                                    unsigned options = roNone);

  // Every non-empty match in one pass, each replaced by the expanded `replacement`: "\\" is
  // a backslash, "\$" a dollar sign, "\N" and "$N" the N-th group, "$&" the whole match,
  // "$`" and "$'" the text before and after it, "$_" the subject; any other backslash or
  // dollar sign stays as written.
  static std::string ReplaceAll(const std::string& pattern, std::string_view subject,
                                std::string_view replacement, unsigned options = roNone);

  struct TMatch {
    std::size_t Start = 0;
    std::size_t Length = 0;
  };
  // Every non-empty, non-overlapping match from left to right.
  static std::vector<TMatch> FindAll(const std::string& pattern, std::string_view subject,
                                     unsigned options = roNone);
};

}  // namespace korvant
