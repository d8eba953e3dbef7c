#pragma once
// Why a project file did not open, as the engineer is told: a file of another program (also one
// that is no text at all), a damaged file (with the line where its text breaks off or goes
// wrong), a file that cannot be read, or one whose content is no valid project. The project model gives one English text; the shell adds the reason for a
// translated message, with the English text as the detail below it.

#include <string>

namespace korvant {

class TKorvantParameterProject;

enum class TProjectFileFailure { None, Foreign, Unreadable, Invalid, Damaged };

// A failure with the line of a damaged file (1 for the first line; 0 for the other failures).
struct TProjectFileVerdict {
  TProjectFileFailure Failure = TProjectFileFailure::None;
  int Line = 0;
};

struct TProjectOpenResult {
  TProjectFileFailure Failure = TProjectFileFailure::None;
  int DamagedLine = 0;
  std::string Detail;   // the English reason; empty when the file opened
  std::string Warning;  // when it opened: the English note on data this version does not know, else empty
};

// Loads aFile into aProject (which stays as it was unless the whole file loaded).
TProjectOpenResult LoadProjectFile(TKorvantParameterProject& aProject, const std::string& aFile);

// The reason a file that failed to load failed, read from the file itself: Foreign when it is no
// UTF-8 text or its application name is not this program's, Damaged (with the line) when its
// text is no complete JSON, Unreadable when it cannot be read or is no JSON object, else Invalid.
TProjectFileVerdict ClassifyProjectFile(const std::string& aFile);

// The translated message of a failure, naming the file (and the line of a damaged one).
std::string ProjectFileFailureText(TProjectFileVerdict aVerdict, const std::string& aFile);

}  // namespace korvant
