/*
 * Sends the tables' warnings and yes/no questions to the framework's message routine and fills one
 * placeholder in a message text.
 */
#include "cad/entities/tables/CADTableMessages.h"

#include "uniobject/UniListServices.h"

namespace korvant {

void ShowTableWarning(const std::string& aText) {
  ShowUniListMessage(aText, TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
}

bool AskTableQuestion(const std::string& aText) {
  return ShowUniListMessage(aText, TMsgDlgType::mtConfirmation, TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                            0) == mrYes;
}

std::string FormatTableText(const std::string& aText, const std::string& aArgument) {
  std::string result = aText;
  // A text without the placeholder comes back unchanged, and aArgument is then left out.
  const std::size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, aArgument);
  return result;
}

}  // namespace korvant
