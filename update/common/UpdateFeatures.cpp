/*
 * Turns a feature list into a JSON tree and back, and copies and searches such lists in memory.
 * Both save methods build the same tree through one helper and differ only in where it goes and
 * whether it is compressed. Both load methods parse into a local root first and hand it to
 * LoadFromNode, which replaces the list, so a failed parse leaves the old content in place. The
 * key strings are written in one half and read in the other, so a changed key must change in both.
 */
#include "update/common/UpdateFeatures.h"

#include <algorithm>

#include "persist/PersistFile.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"

namespace korvant {

namespace {

// The persistence framework's key of a list's items.
constexpr const char* cItemsKey = "@Items";

// The array is added even for an empty list, so a saved feature carries its key either way. Types
// are stored by name, which keeps saved files readable when enumeration members are reordered.
void AddActions(TPersistValue_Object& aNode, std::string_view aKey, const TSetupActionList& aActions) {
  TPersistValue_Array* array = aNode.Add_Array(aKey);
  for (const TSetupAction* action : aActions) {
    TPersistValue_Object* item = array->Add_Object();
    item->Add_String("type", std::string(EnumToName(action->Typ)));
    item->Add_String("target", action->Target);
  }
}

std::string FeatureText(const TPersistValue_Object& aNode, std::string_view aKey) {
  const TPersistValue_String* value = aNode.Get_String(aKey);
  // A missing value and an empty one look the same to the caller.
  return value != nullptr ? value->Value() : std::string();
}

// A missing or foreign array leaves the list empty; a type that is no member name leaves None.
void ReadActions(const TPersistValue_Object& aNode, std::string_view aKey, TSetupActionList& aActions) {
  aActions.Clear();
  const TPersistValue_Array* array = aNode.Get_Array(aKey);
  if (array == nullptr) return;
  for (const TPersistValue_Object* item : array->GetAll_Object()) {
    TSetupAction* action = aActions.New();
    // An entry with an unknown type is kept with its target rather than dropped, so the number and
    // order of actions survive.
    action->Typ = EnumFromName<TSetupActionType>(FeatureText(*item, "type")).value_or(TSetupActionType::None);
    action->Target = FeatureText(*item, "target");
  }
}

void BuildFeatureTree(const TFeatureList& aList, TPersistValue_Object& aRoot) {
  TPersistValue_Array* items = aRoot.Add_Array(cItemsKey);
  for (const TFeature* feature : aList) {
    TPersistValue_Object* node = items->Add_Object();
    node->Add_String("name", feature->Name);
    TPersistValue_Array* modules = node->Add_Array("modules");
    for (const std::string& module : feature->Modules) modules->Add_String(module);
    AddActions(*node, "setup", feature->SetupActions());
    AddActions(*node, "cleanup", feature->CleanupActions());
  }
}

}  // namespace

std::string TSetupAction::GetLogString() const {
  return "Type = " + SetupActionTypeToString(Typ) + ", Target = " + Target;
}

std::string TSetupAction::SetupActionTypeToString(TSetupActionType aSetupActionType) {
  const std::string_view name = EnumToName(aSetupActionType);
  return name.empty() ? "Unknown" : std::string(name);
}

void TSetupActionList::Assign(const TSetupActionList& aSource) {
  // Without this check Clear would empty the source before it is copied.
  if (&aSource == this) return;
  Clear();
  for (const TSetupAction* action : aSource) New()->Assign(*action);
}

void TFeature::Assign(const TFeature& aSource) {
  if (&aSource == this) return;
  Name = aSource.Name;
  Modules = aSource.Modules;
  fSetupActions.Assign(aSource.fSetupActions);
  fCleanupActions.Assign(aSource.fCleanupActions);
}

void TFeatureList::Assign(const TFeatureList& aSource) {
  if (&aSource == this) return;
  Clear();
  // Each feature is copied into a new object of this list, so later changes to either list do not
  // reach the other.
  for (const TFeature* feature : aSource) New()->Assign(*feature);
}

bool TFeatureList::ContainsModule(std::string_view aModuleName) const {
  // The whole name must match: "core" is not found in a feature that lists only "core2". An empty
  // list gives false.
  return std::any_of(begin(), end(), [&](const TFeature* f) {
    return std::find(f->Modules.begin(), f->Modules.end(), aModuleName) != f->Modules.end();
  });
}

std::string TFeatureList::SaveToJson() const {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  BuildFeatureTree(*this, *root);
  return TPersist_Json::PersistObject_SaveToJsonString(root, {pscUncompressed, psoCompact});
}

bool TFeatureList::LoadFromJson(std::string_view aJson) {
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root;
  if (!TPersist_Json().PersistObject_LoadFromJsonString(aJson, &persist, root) || !root) return false;
  LoadFromNode(*root);
  return true;
}

void TFeatureList::SaveToFile(const std::filesystem::path& aFile) const {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  BuildFeatureTree(*this, *root);
  TPersist_Json::PersistObject_SaveToFile(root, aFile, {pscCompressed, psoCompact});
}

bool TFeatureList::LoadFromFile(const std::filesystem::path& aFile) {
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root;
  try {
    // The parse fills only the local root, so returning here or from the handler below has not
    // touched the list.
    if (!TPersist_Json().PersistObject_LoadFromFile(aFile, &persist, root) || !root) return false;
  } catch (const std::exception&) {
    return false;  // unreadable or damaged: no request
  }
  LoadFromNode(*root);
  return true;
}

void TFeatureList::LoadFromNode(const TPersistValue_Object& aRoot) {
  // Clearing comes before the look-up, so a valid object without the items array gives an empty
  // list, and the loaders still report true.
  Clear();
  const TPersistValue_Array* items = aRoot.Get_Array(cItemsKey);
  if (items == nullptr) return;
  for (const TPersistValue_Object* node : items->GetAll_Object()) {
    TFeature* feature = New();
    feature->Name = FeatureText(*node, "name");
    if (const TPersistValue_Array* modules = node->Get_Array("modules"))
      for (const TPersistValue_String* module : modules->GetAll_String()) feature->Modules.push_back(module->Value());
    // The non-const accessor returns the feature's own list, which is filled in place.
    ReadActions(*node, "setup", feature->SetupActions());
    ReadActions(*node, "cleanup", feature->CleanupActions());
  }
}

}  // namespace korvant
