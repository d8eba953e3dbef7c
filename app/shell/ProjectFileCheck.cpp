#include "app/shell/ProjectFileCheck.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/framework/ResText.h"
#include "core/TextUtils.h"
#include "design/model/KorvantParameterProject.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {

namespace {

// The line of a plain text where JSON parsing stops: the line of the byte the parser names (one
// past the end for a text that breaks off).
int LineOfByte(const std::string& aText, std::size_t aByte) {
  const std::size_t end = std::min(aText.size(), aByte > 0 ? aByte - 1 : 0);
  return 1 + static_cast<int>(std::count(aText.begin(), aText.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// What the text itself says before the project model reads it: no UTF-8 text at all is no file
// of this program; JSON that breaks off or goes wrong is damaged at a line. Compressed files and
// well-formed text give None.
TProjectFileVerdict CheckPlainText(const std::string& aFile) {
  if (TPersist_Json_Jdo::IsCompressed(std::filesystem::path(aFile))) return {};
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!IsValidUtf8(text)) return {TProjectFileFailure::Foreign, 0};
  try {
    // Every value is dropped as it is read: only where the text goes wrong counts here.
    const nlohmann::json dropped =
        nlohmann::json::parse(text, [](int, nlohmann::json::parse_event_t, nlohmann::json&) { return false; });
    static_cast<void>(dropped);
  } catch (const nlohmann::json::parse_error& e) {
    // An empty file has nothing to be damaged: it could not be opened as a project.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {TProjectFileFailure::Unreadable, 0};
    return {TProjectFileFailure::Damaged, LineOfByte(text, e.byte)};
  } catch (const nlohmann::json::exception&) {
    return {};
  }
  return {};
}

}  // namespace

TProjectOpenResult LoadProjectFile(TKorvantParameterProject& aProject, const std::string& aFile) {
  TProjectOpenResult result;
  try {
    if (aProject.LoadFromFile(aFile, &result.Detail, &result.Warning)) return result;
    const TProjectFileVerdict verdict = ClassifyProjectFile(aFile);
    result.Failure = verdict.Failure;
    result.DamagedLine = verdict.Line;
  } catch (const std::exception& e) {
    result.Failure = TProjectFileFailure::Unreadable;
    result.Detail = e.what();
  }
  return result;
}

TProjectFileVerdict ClassifyProjectFile(const std::string& aFile) {
  try {
    if (const TProjectFileVerdict text = CheckPlainText(aFile); text.Failure != TProjectFileFailure::None) return text;
    TPersist persist;
    std::unique_ptr<TPersistValue_Object> root;
    if (!TPersist_Json_Jdo().PersistObject_LoadFromFile(aFile, &persist, root, nullptr) || !root)
      return {TProjectFileFailure::Unreadable, 0};
    if (root->GetValueOrDefault("AppName", "") != cProjectAppName) return {TProjectFileFailure::Foreign, 0};
    return {TProjectFileFailure::Invalid, 0};
  } catch (const std::exception&) {
    return {TProjectFileFailure::Unreadable, 0};
  }
}

std::string ProjectFileFailureText(TProjectFileVerdict aVerdict, const std::string& aFile) {
  switch (aVerdict.Failure) {
    case TProjectFileFailure::Foreign:
      return ResFormat("TResColumn.ProjectFileForeign", "\"%s\" is not a project file of this program.", {aFile});
    case TProjectFileFailure::Unreadable:
      return ResFormat("TResColumn.ProjectFileUnreadable", "The project file \"%s\" could not be opened.", {aFile});
    case TProjectFileFailure::Invalid:
      return ResFormat("TResColumn.ProjectFileInvalid", "The project file \"%s\" holds no valid project.", {aFile});
    case TProjectFileFailure::Damaged:
      return ResFormat("TResColumn.ProjectFileDamaged", "The project file \"%s\" is damaged at line %d.",
                       {aFile, aVerdict.Line});
    default: return {};
  }
}

}  // namespace korvant
