#pragma once
// The kind registry of drawing entities: for each class its kind byte, its class name, whether the
// list's factory NewItem creates it, and a creator of an entity with default values. Each class's
// own file offers a registration function; the start-up registration fills the process-wide
// registry with them once, so the entity list needs none of the classes' headers. The registry
// checks itself against the one table of kinds.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

class TCAD_Entity;
class TCAD_EntityList;

// A row of the table of kinds: the class (or classes) of a kind and whether NewItem creates it.
struct TEntityKindRow {
  std::uint8_t Kind;
  const char* ClassNames;  // "TDimensionAligned_,TDimensionLinear_" for the one shared kind
  bool NewItem;
};
// The kinds with their classes; the numbers not listed belong to no class.
const std::vector<TEntityKindRow>& EntityKindTable();
const TEntityKindRow* FindEntityKindRow(std::uint8_t aKind);

// Whether a registered class is also created by NewItem or only by the XML loader and copies.
enum class TEntityCreation : std::uint8_t { ecNewItem, ecLoadOnly };

// Makes an entity of the class with default values (line width 1, line-type scale 1, visible,
// extrusion Z, colour 0, layer 0, line type 0, no handle, points at the origin), for aList.
using TEntityCreator = std::function<std::unique_ptr<TCAD_Entity>(TCAD_EntityList* aList)>;

struct TEntityClassEntry {
  std::uint8_t Kind = 0;
  std::string ClassName;
  TEntityCreation Creation = TEntityCreation::ecNewItem;
  TEntityCreator Create;
};

class TCADEntityRegistry {
 public:
  // Registration mistakes are collected and raised together by SelfCheck.
  void Register(std::uint8_t aKind, std::string aClassName, TEntityCreation aCreation, TEntityCreator aCreate);
  // Raises EAssertionFailed listing every mistake: a kind registered twice (kind 27 excepted, which
  // both dimension classes carry), a class name twice, a NewItem creator for a kind the table
  // does not let NewItem create, a kind no class of the table has, a name the table does not give
  // that kind.
  void SelfCheck() const;
  std::vector<std::string> Problems() const { return FProblems; }

  // The first class registered for the kind, nullptr when none.
  const TEntityClassEntry* FindKind(std::uint8_t aKind) const;
  const TEntityClassEntry* FindName(std::string_view aClassName) const;
  // Throws std::invalid_argument "no entity class is registered for kind N".
  std::unique_ptr<TCAD_Entity> CreateByKind(std::uint8_t aKind, TCAD_EntityList* aList) const;
  // Throws std::invalid_argument "no entity class is registered with the name X".
  std::unique_ptr<TCAD_Entity> CreateByName(std::string_view aClassName, TCAD_EntityList* aList) const;
  const std::vector<TEntityClassEntry>& Entries() const { return FEntries; }

 private:
  std::vector<TEntityClassEntry> FEntries;
  std::vector<std::string> FProblems;
};

// The process-wide registry, filled by RegisterCADUnits (which this calls first).
const TCADEntityRegistry& CADEntityRegistry();

}  // namespace korvant
