#include "app/shell/ProjectFileCheck.h"

#include <exception>

#include "app/framework/ResText.h"
#include "design/model/KorvantParameterProject.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {

TProjectOpenResult LoadProjectFile(TKorvantParameterProject& aProject, const std::string& aFile) {
  TProjectOpenResult result;
  try {
    if (aProject.LoadFromFile(aFile, &result.Detail, &result.Warning)) return result;
    result.Failure = ClassifyProjectFile(aFile);
  } catch (const std::exception& e) {
    result.Failure = TProjectFileFailure::Unreadable;
    result.Detail = e.what();
  }
  return result;
}

TProjectFileFailure ClassifyProjectFile(const std::string& aFile) {
  try {
    TPersist persist;
    std::unique_ptr<TPersistValue_Object> root;
    if (!TPersist_Json_Jdo().PersistObject_LoadFromFile(aFile, &persist, root, nullptr) || !root)
      return TProjectFileFailure::Unreadable;
    if (root->GetValueOrDefault("AppName", "") != cProjectAppName) return TProjectFileFailure::Foreign;
    return TProjectFileFailure::Invalid;
  } catch (const std::exception&) {
    return TProjectFileFailure::Unreadable;
  }
}

std::string ProjectFileFailureText(TProjectFileFailure aFailure, const std::string& aFile) {
  switch (aFailure) {
    case TProjectFileFailure::Foreign:
      return ResFormat("TResColumn.ProjectFileForeign", "\"%s\" is not a project file of this program.", {aFile});
    case TProjectFileFailure::Unreadable:
      return ResFormat("TResColumn.ProjectFileUnreadable", "The project file \"%s\" could not be opened.", {aFile});
    case TProjectFileFailure::Invalid:
      return ResFormat("TResColumn.ProjectFileInvalid", "The project file \"%s\" holds no valid project.", {aFile});
    default: return {};
  }
}

}  // namespace korvant
