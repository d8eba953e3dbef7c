#pragma once
// The tables' warnings and questions go through the framework's message routine, so a host shows
// them and tests record them. Without a hook a question is answered No: nothing is deleted.

#include <string>

namespace korvant {

// A warning with an OK button.
void ShowTableWarning(const std::string& aText);
// A confirmation with Yes and No; true only for Yes.
bool AskTableQuestion(const std::string& aText);

// aText with its first "%s" replaced by aArgument.
std::string FormatTableText(const std::string& aText, const std::string& aArgument);

}  // namespace korvant
