/*
 * Resolves handles to entities, numbers the entities of a picking pass and advances the
 * hexadecimal handle seed. TPickNameTable keeps a vector and a map in step: NameFor adds to both,
 * EntityOf reads the vector by position, and Clear empties both so that numbering starts at 1
 * again. IncrementHandseed relies on IsValidHandseed to reject text it could not parse.
 */
#include "cad/entities/CADDocumentContext.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/tables/CADSpaces.h"

namespace korvant {

const TCADEntityRegistry& ICADDocument::EntityRegistry() const { return CADEntityRegistry(); }

TCAD_Entity* ICADDocument::EntityByHandle(const std::string& aHandle) {
  if (TCAD_Entity* e = ModelEntityByHandle(aHandle)) return e;
  const TCAD_PaperSpaceList* spaces = PaperSpaces();
  return spaces != nullptr ? spaces->GetEntityByHandle(aHandle) : nullptr;
}

GLuint TPickNameTable::NameFor(const TCAD_Entity* aEntity) {
  const auto it = FNames.find(aEntity);
  if (it != FNames.end()) return it->second;
  if (FEntities.size() >= std::numeric_limits<GLuint>::max())
    throw std::overflow_error("a picking pass needs more than 4294967295 names");
  FEntities.push_back(aEntity);
  // The size after the push is the name, so the first entity gets 1 and 0 stays free to mean no
  // entity.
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

bool IsValidHandseed(std::string_view aSeed) {
  if (aSeed.empty() || aSeed.size() > 16) return false;
  for (const char c : aSeed)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string IncrementHandseed(std::string& aSeed) {
  if (!IsValidHandseed(aSeed))
    throw std::invalid_argument("the handle seed \"" + aSeed + "\" is not 1 to 16 hexadecimal digits");
  std::uint64_t value = 0;
  // The 1 to 16 digits checked above fit 64 bits, so the parse needs no error check.
  std::from_chars(aSeed.data(), aSeed.data() + aSeed.size(), value, 16);
  if (value == std::numeric_limits<std::uint64_t>::max()) throw std::overflow_error("handle seed exhausted");
  // Seed "00ff" is returned as it was, and aSeed becomes "100".
  const std::string result = aSeed;
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value + 1, 16);
  (void)ec;
  aSeed.assign(buffer, end);
  for (char& c : aSeed)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

}  // namespace korvant
