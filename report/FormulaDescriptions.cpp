#include "report/FormulaDescriptions.h"

namespace korvant {

void TTokenClassDescriptions::AddDescription(const TTokenDescription& description) {
  FGroups[description.Group].push_back(description);
}

void TTokenClassDescriptions::AddDescriptions(const TTokenClassDescriptions& other) {
  for (const auto& item : other.GetItems()) AddDescription(item);
}

std::vector<std::string> TTokenClassDescriptions::GetGroupNames() const {
  // UTF-8 byte order is code point order; the map keeps its keys in it already.
  std::vector<std::string> names;
  for (const auto& [name, items] : FGroups) names.push_back(name);
  return names;
}

std::vector<TTokenDescription> TTokenClassDescriptions::GetItems() const {
  std::vector<TTokenDescription> items;
  for (const auto& [name, group] : FGroups) items.insert(items.end(), group.begin(), group.end());
  return items;
}

}  // namespace korvant
