#include "cad/entities/CADDocumentContext.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "cad/entities/CADEntityRegistry.h"

namespace korvant {

const TCADEntityRegistry& ICADDocument::EntityRegistry() const { return CADEntityRegistry(); }

GLuint TPickNameTable::NameFor(const TCAD_Entity* aEntity) {
  const auto it = FNames.find(aEntity);
  if (it != FNames.end()) return it->second;
  if (FEntities.size() >= std::numeric_limits<GLuint>::max())
    throw std::overflow_error("a picking pass needs more than 4294967295 names");
  FEntities.push_back(aEntity);
  const auto name = static_cast<GLuint>(FEntities.size());
  FNames.emplace(aEntity, name);
  return name;
}

const TCAD_Entity* TPickNameTable::EntityOf(GLuint aName) const {
  if (aName == 0 || aName > FEntities.size()) return nullptr;
  return FEntities[aName - 1];
}

void TPickNameTable::Clear() {
  FEntities.clear();
  FNames.clear();
}

std::string IncrementHandseed(std::string& aSeed) {
  const std::string result = aSeed;
  std::uint64_t value = 0;
  const char* first = aSeed.data();
  const char* last = first + aSeed.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, 16);
  if (aSeed.empty() || ec != std::errc() || ptr != last || value == std::numeric_limits<std::uint64_t>::max())
    return result;
  char buffer[32];
  const auto [end, ec2] = std::to_chars(buffer, buffer + sizeof buffer, value + 1, 16);
  (void)ec2;
  aSeed.assign(buffer, end);
  for (char& c : aSeed)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

}  // namespace korvant
