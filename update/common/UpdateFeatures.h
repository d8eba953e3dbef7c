#pragma once
// Optional features: each names the modules it brings, the setup actions to run when it is
// added and the clean-up actions to run when it is removed. The client sends the features to
// add and to remove; the service keeps them in "update.features.add.json" and
// "update.features.remove.json" (compressed JSON) until the next installation.
//
// Also the special-action contract: actions a product may declare, which the client asks the
// service to run. This product declares none.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "update/common/EncapsulatedObjectList.h"

namespace korvant {

class TPersistValue_Object;

#define KORVANT_TSETUPACTIONTYPE(X) \
  X(None) X(DeleteFile) X(DeleteFolder) X(DeleteRegistryValue) X(DeleteRegistryKey) X(SetRegistryValue)
KORVANT_DEFINE_ENUM(TSetupActionType, std::uint8_t, KORVANT_TSETUPACTIONTYPE);

class TSetupAction {
 public:
  TSetupActionType Typ = TSetupActionType::None;
  std::string Target;

  void Assign(const TSetupAction& aSource) { *this = aSource; }
  // "Type = %s, Target = %s".
  std::string GetLogString() const;
  // The member name; "Unknown" for a value outside the enumeration.
  static std::string SetupActionTypeToString(TSetupActionType aSetupActionType);
};

class TSetupActionList : public TEncapsulatedObjectList<TSetupAction> {
 public:
  TSetupActionList() : TEncapsulatedObjectList(true) {}
  TSetupAction* New() { return Add(std::make_unique<TSetupAction>()); }
  // Clear, then a copy of every action in order.
  void Assign(const TSetupActionList& aSource);
};

class TFeature {
 public:
  std::string Name;
  std::vector<std::string> Modules;

  TSetupActionList& SetupActions() { return fSetupActions; }
  const TSetupActionList& SetupActions() const { return fSetupActions; }
  TSetupActionList& CleanupActions() { return fCleanupActions; }
  const TSetupActionList& CleanupActions() const { return fCleanupActions; }

  // A copy of the source: name, modules and both action lists.
  void Assign(const TFeature& aSource);

 private:
  TSetupActionList fSetupActions;
  TSetupActionList fCleanupActions;
};

class TFeatureList : public TEncapsulatedObjectList<TFeature> {
 public:
  TFeatureList() : TEncapsulatedObjectList(true) {}
  TFeature* New() { return Add(std::make_unique<TFeature>()); }
  void Assign(const TFeatureList& aSource);

  // Whether any feature lists exactly this module name (case-sensitive).
  bool ContainsModule(std::string_view aModuleName) const;

  // {"@Items":[{"name":…,"modules":[…],"setup":[{"type":…,"target":…}],"cleanup":[…]}]}
  std::string SaveToJson() const;
  // False, the list unchanged, when the text is no JSON object; otherwise the list is replaced.
  bool LoadFromJson(std::string_view aJson);
  // The compressed form (marker DC 7F 41 02, then the deflated compact JSON), written
  // atomically, the folder created; raises when it cannot be written.
  void SaveToFile(const std::filesystem::path& aFile) const;
  // False, the list unchanged, when the file is missing, unreadable or no JSON object
  // (compressed or plain); otherwise the list is replaced by the file's features.
  bool LoadFromFile(const std::filesystem::path& aFile);

 private:
  void LoadFromNode(const TPersistValue_Object& aRoot);
};

// ---- special actions

class TCustomSpecialAction {
 public:
  virtual ~TCustomSpecialAction() = default;
  // Runs the action; true on success.
  virtual bool Execute() = 0;
  // Whether the action has to run now.
  virtual bool ShouldExecute() = 0;
};

// A special action class: its qualified name (what the client sends) and how to make one.
struct TSpecialActionClass {
  std::string QualifiedName;
  std::unique_ptr<TCustomSpecialAction> (*Create)() = nullptr;
};

}  // namespace korvant
