#include "design/model/KorvantParameterProject.h"

#include <fmt/format.h>

#include <vector>

#include "design/model/ProgramVersion.h"
#include "persist/TranslationProvider.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {

namespace {

bool Refuse(std::string* aError, std::string aMessage) {
  if (aError) *aError = std::move(aMessage);
  return false;
}

// So many unknown keys are named in the message; the rest are counted.
constexpr std::size_t cUnknownKeysNamed = 20;

// "FRemarkz, FPositions[0].FBase.FFoo": each skipped key with the path of its object; empty
// when there is none.
std::string UnknownKeysText(const std::vector<TPersist::TUnusedData>& aUnused) {
  std::string text;
  std::size_t count = 0;
  for (const auto& node : aUnused)
    for (const auto& key : node.Keys) {
      if (count++ >= cUnknownKeysNamed) continue;
      if (!text.empty()) text += ", ";
      text += node.Path.empty() ? key : node.Path + "." + key;
    }
  if (count > cUnknownKeysNamed) text += fmt::format(" and {} more", count - cUnknownKeysNamed);
  return text;
}

}  // namespace

void TKorvantParameterProject::Assign(const TKorvantParameterProject& aSource) {
  if (&aSource == this) return;
  FName = aSource.FName;
  FNumber = aSource.FNumber;
  FRemarks = aSource.FRemarks;
  FClient.Assign(aSource.FClient);
  FContractor.Assign(aSource.FContractor);
  FCurrentPositionIndex = aSource.FCurrentPositionIndex;
}

void TKorvantParameterProject::Init() {
  FName.clear();
  FNumber.clear();
  FRemarks.clear();
  FClient.Init();
  FContractor.Init();
  FCurrentPositionIndex = 0;
}

std::string TKorvantParameterProject::Name() const {
  return FName.empty() ? GetResText("TResCommon.NewProject") : FName;
}

void TKorvantParameterProject::SaveToFile(const std::string& aFileName) const {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  root->Add_String("AppName", cProjectAppName);
  root->Add_String("AppVersion", cProgramFileVersion);
  TPersist_Abstract::Object_SaveToPersistObject(*this, root, cProjectInstanceOptions);
  TPersist_Json_Abstract::PersistObject_SaveToFile(root, aFileName, {pscCompressed, psoCompact});
}

bool TKorvantParameterProject::LoadFromFile(const std::string& aFileName, std::string* aError,
                                            std::string* aWarning) {
  if (aWarning) aWarning->clear();
  TPersist persist;
  // A value that does not fit its field, an unknown class or a list of the wrong form is an
  // error, never a silent 0 or a skipped member: the engineer's input must come back as saved.
  TPersistOptions& options = persist.Options();
  options.Diag_NumberConvertError = true;
  options.Diag_EnumConvertError = true;
  options.Diag_TypeNotFound = true;
  options.Diag_ListTypeError = true;
  options.Validation_ValueFitsMember = true;
  // Keys no member uses are collected for the warning instead of refusing the file.
  options.Validation_NoUnusedData = true;
  std::vector<TPersist::TUnusedData> unused;
  persist.CollectUnusedData(&unused);
  std::unique_ptr<TPersistValue_Object> root;
  std::string error;
  // Integers beyond 64 bits stay in the tree, so that the member they were meant for refuses them.
  if (!TPersist_Json_Jdo(true).PersistObject_LoadFromFile(aFileName, &persist, root, &error) || !root) {
    if (error.empty()) error = fmt::format("The project file \"{}\" does not exist.", aFileName);
    return Refuse(aError, fmt::format("The project file \"{}\" could not be read: {}", aFileName, error));
  }
  const std::string appName = root->GetValueOrDefault("AppName", "");
  if (appName != cProjectAppName)
    return Refuse(aError, fmt::format("\"{}\" is no project file of this program (application name \"{}\").",
                                      aFileName, appName));
  root->Remove("AppName");
  root->Remove("AppVersion");

  // A key the file lacks takes a new project's value: what a file shows must not depend on the
  // project that was open before. List items are still made by their plain constructor.
  std::unique_ptr<TKorvantParameterProject> staging = CreateStaging();
  staging->Init();
  if (!TPersist_Abstract::Object_LoadFromPersistObject(root.get(), *staging, cProjectInstanceOptions))
    return Refuse(aError, fmt::format("The project file \"{}\" holds no project.", aFileName));
  if (const std::string why = staging->Validate(); !why.empty())
    return Refuse(aError, fmt::format("The project file \"{}\" cannot be opened: {}", aFileName, why));
  Assign(*staging);
  if (aWarning && !unused.empty())
    *aWarning = fmt::format("The project file \"{}\" holds data this version does not know: {}; saving will drop it.",
                            aFileName, UnknownKeysText(unused));
  return true;
}

}  // namespace korvant
