#pragma once
// How the token classes of the formula language describe themselves to a formula editor: a
// button caption, a palette group, a hint and the template inserted into the formula. The
// texts are the German texts of the editor palette.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvant {

struct TTokenDescription {
  std::string Caption;
  std::string Group;
  std::string Hint;
  std::string Template;
  bool operator==(const TTokenDescription&) const = default;
};

class TTokenClassDescriptions {
 public:
  using TGroups = std::map<std::string, std::vector<TTokenDescription>>;

  void AddDescription(const TTokenDescription& description);
  void AddDescriptions(const TTokenClassDescriptions& other);
  // Group names ascending by byte (code point) order, case-sensitive.
  std::vector<std::string> GetGroupNames() const;
  // Every description, group after group, each group in the order added.
  std::vector<TTokenDescription> GetItems() const;
  const TGroups& GetGroups() const { return FGroups; }

 private:
  TGroups FGroups;
};

using ITokenClassDescriptions = std::shared_ptr<TTokenClassDescriptions>;

}  // namespace korvant
