#pragma once
// Rewrites a formula before it is parsed. The standard preprocessor turns the ASCII star and
// hyphen into the operator signs and Greek letter commands into the letters; the loose-syntax
// preprocessor lets an author write "/" for a fraction and plain brackets for stretched
// delimiters. Text inside \text{...} is never rewritten.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvant {

class IEquationPreprocessor {
 public:
  virtual ~IEquationPreprocessor() = default;
  virtual std::string Preprocess(const std::string& formula) const = 0;
};

class TEquationPreprocessor : public IEquationPreprocessor {
 public:
  using TPairList = std::vector<std::pair<std::string, std::string>>;

  std::string Preprocess(const std::string& formula) const override;

  const TPairList& SimpleReplaceList() const { return FSimpleReplaceList; }
  const TPairList& RegexReplaceList() const { return FRegexReplaceList; }

 protected:
  // Keys found literally where no backslash precedes them (the key's first character is
  // escaped, the rest is pattern text); applied first, in the order added.
  TPairList FSimpleReplaceList;
  // Regular expressions, applied after the simple keys, in the order added.
  TPairList FRegexReplaceList;

 private:
  std::string RewritePiece(std::string piece) const;
};

class TStandardPreprocessor : public TEquationPreprocessor {
 public:
  TStandardPreprocessor();
};

class TLooseSyntaxPreprocessor : public TEquationPreprocessor {
 public:
  TLooseSyntaxPreprocessor();
};

}  // namespace korvant
