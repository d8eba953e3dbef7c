#pragma once
// Why a project file did not open, as the engineer is told: a file of another program, a file
// that cannot be read (missing, unreadable, damaged, no JSON object) or one whose content is no
// valid project. The project model gives one English text; the shell adds the reason for a
// translated message, with the English text as the detail below it.

#include <string>

namespace korvant {

class TKorvantParameterProject;

enum class TProjectFileFailure { None, Foreign, Unreadable, Invalid };

struct TProjectOpenResult {
  TProjectFileFailure Failure = TProjectFileFailure::None;
  std::string Detail;   // the English reason; empty when the file opened
  std::string Warning;  // when it opened: the English note on data this version does not know, else empty
};

// Loads aFile into aProject (which stays as it was unless the whole file loaded).
TProjectOpenResult LoadProjectFile(TKorvantParameterProject& aProject, const std::string& aFile);

// The reason a file that failed to load failed, read from the file itself: Unreadable when it
// does not read as a JSON object, Foreign when its application name is not this program's,
// else Invalid.
TProjectFileFailure ClassifyProjectFile(const std::string& aFile);

// The translated message of a failure, naming the file.
std::string ProjectFileFailureText(TProjectFileFailure aFailure, const std::string& aFile);

}  // namespace korvant
