/*
 * Creates entities by kind byte or class name through registered creators, and checks the
 * registrations against a fixed table of kinds. Register refuses nothing: it stores the entry,
 * even a faulty one, and notes whatever disagrees with the table or with earlier entries.
 * SelfCheck raises those notes as one assertion, so it has to run after the last Register call to
 * cover them all. Lookups scan the entries in registration order and the first match wins.
 */
#include "cad/entities/CADEntityRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "cad/entities/CADEntity.h"
#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// A repeat of this kind is not reported. CreateByKind then makes whichever dimension class was
// registered first; the other is reached only by name.
constexpr std::uint8_t SharedDimensionKind = 27;

// Compares whole names between commas, so a prefix does not match and a blank after a comma would
// count as part of the name. For "TDimensionAligned_,TDimensionLinear_" the comma is at 18, 19
// characters are dropped, and the rest is compared as the last name.
bool NameInRow(const TEntityKindRow& aRow, std::string_view aName) {
  std::string_view names = aRow.ClassNames;
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    if (names.substr(0, comma) == aName) return true;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

// Built on the first call and constant afterwards, so row pointers from FindEntityKindRow stay
// valid until the program ends.
const std::vector<TEntityKindRow>& EntityKindTable() {
  static const std::vector<TEntityKindRow> table = {
      {1, "TPoint_", true},          {2, "TLine_", true},
      {3, "TCircle_", true},         {4, "TArc_", true},
      {5, "TText_", true},           {6, "TAttrib_", true},
      {7, "TAttdef_", true},         {8, "TEllipse_", true},
      {9, "TInsert_", true},         {12, "TLWPolyline_", true},
      {13, "T3DFace_", true},        {14, "TSolid_", true},
      {15, "TPolyface_mesh_", true}, {16, "TPolygon_mesh_", true},
      {17, "TMText_", true},         {18, "TRay_", true},
      {19, "TSpline_", true},        {20, "THatch_", true},
      {21, "TPolyline_", true},      {24, "TRoundArrow_", true},
      {25, "TArrow_", true},         {26, "TLight_", false},
      {27, "TDimensionAligned_,TDimensionLinear_", false},
      {29, "TViewport_", true},      {31, "TLeader_", true},
      {33, "TLensFlare_", false},    {34, "TPlane_", true},
      {35, "TShadowPlane_", true},   {36, "TSphere_", false},
      {37, "TXLine_", false},        {38, "TLWCircle_", false},
      {39, "TDisc_", false},         {40, "TFreeForm_", false},
  };
  return table;
}

const TEntityKindRow* FindEntityKindRow(std::uint8_t aKind) {
  const auto& table = EntityKindTable();
  const auto it = std::find_if(table.begin(), table.end(), [aKind](const TEntityKindRow& r) { return r.Kind == aKind; });
  return it == table.end() ? nullptr : &*it;
}

void TCADEntityRegistry::Register(std::uint8_t aKind, std::string aClassName, TEntityCreation aCreation,
                                  TEntityCreator aCreate) {
  // Composed first because aClassName is moved into the entry at the end.
  const std::string what = aClassName + " (kind " + std::to_string(aKind) + ")";
  const TEntityKindRow* row = FindEntityKindRow(aKind);
  if (row == nullptr) {
    FProblems.push_back(what + ": no class of the table of kinds has this kind");
  } else {
    if (!NameInRow(*row, aClassName)) FProblems.push_back(what + ": the table gives this kind to " + row->ClassNames);
    if (aCreation == TEntityCreation::ecNewItem && !row->NewItem)
      FProblems.push_back(what + ": NewItem does not create this kind");
  }
  // Both duplicate checks must run before the push_back below, or the new entry would find itself.
  if (FindKind(aKind) != nullptr && aKind != SharedDimensionKind)
    FProblems.push_back(what + ": the kind is registered twice");
  if (FindName(aClassName) != nullptr) FProblems.push_back(what + ": the class name is registered twice");
  if (!aCreate) FProblems.push_back(what + ": no creator");
  FEntries.push_back({aKind, std::move(aClassName), aCreation, std::move(aCreate)});
}

void TCADEntityRegistry::SelfCheck() const {
  if (FProblems.empty()) return;
  std::string message = "entity kind registry:";
  for (const std::string& problem : FProblems) message += "\n  " + problem;
  KORVANT_ASSERT(false, message);
}

// The pointer leads into FEntries, so a later Register may invalidate it when the vector grows.
const TEntityClassEntry* TCADEntityRegistry::FindKind(std::uint8_t aKind) const {
  const auto it = std::find_if(FEntries.begin(), FEntries.end(), [aKind](const auto& e) { return e.Kind == aKind; });
  return it == FEntries.end() ? nullptr : &*it;
}

const TEntityClassEntry* TCADEntityRegistry::FindName(std::string_view aClassName) const {
  const auto it = std::find_if(FEntries.begin(), FEntries.end(),
                               [aClassName](const auto& e) { return e.ClassName == aClassName; });
  return it == FEntries.end() ? nullptr : &*it;
}

std::unique_ptr<TCAD_Entity> TCADEntityRegistry::CreateByKind(std::uint8_t aKind, TCAD_EntityList* aList) const {
  const TEntityClassEntry* entry = FindKind(aKind);
  // An entry stored without a creator counts as unregistered here; calling the empty function
  // would throw std::bad_function_call instead.
  if (entry == nullptr || !entry->Create)
    throw std::invalid_argument("no entity class is registered for kind " + std::to_string(aKind));
  return entry->Create(aList);
}

std::unique_ptr<TCAD_Entity> TCADEntityRegistry::CreateByName(std::string_view aClassName,
                                                              TCAD_EntityList* aList) const {
  const TEntityClassEntry* entry = FindName(aClassName);
  if (entry == nullptr || !entry->Create)
    throw std::invalid_argument("no entity class is registered with the name " + std::string(aClassName));
  return entry->Create(aList);
}

}  // namespace korvant
