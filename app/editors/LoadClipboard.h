#pragma once
// The clipboard text of a list of load cases, shared by the loads and the fire page: one line
// per load case, CR LF between lines (none after the last), and per line Nd, Vxd, Vyd, Mxd, Myd
// (display units, no suffix) and the name, separated by TAB. Pasted text is outside input: it
// is parsed completely before the list changes, and text that is not such a list changes
// nothing. Also the access to one force or moment of a load by component.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/FormatSettings.h"
#include "design/model/AnchorClasses.h"

namespace korvant {

// The six values of a load, in the order of their fields.
enum class TLoadComponent { Fx, Fy, Fz, Mx, My, Mz };

bool IsMoment(TLoadComponent aComponent);
// The value in the display unit of forces or moments.
double LoadComponent(const TLoad& aLoad, TLoadComponent aComponent);
void SetLoadComponent(TLoad& aLoad, TLoadComponent aComponent, double aValue, bool aSilent);

// One line of the text: Nd, Vxd, Vyd, Mxd, Myd in display units and the name.
struct TLoadCaseLine {
  std::array<double, 5> Values{};
  std::string Name;
};

enum class TLoadCasePasteStatus {
  Empty,     // no line: nothing to paste
  NotLoads,  // a field that should hold a number holds other text, or no line holds a number
  Ok
};

struct TLoadCaseParse {
  TLoadCasePasteStatus Status = TLoadCasePasteStatus::Empty;
  std::vector<TLoadCaseLine> Lines;
  // With NotLoads: the line (counted from 1) and the text of the first field that is no number;
  // 0 when the text holds no number at all.
  int BadLine = 0;
  std::string BadField;
};

// Lines end at CR LF (a lone LF also ends a line; text from other programs uses it); a line
// break at the very end adds no line, an empty line between two others is a zero load case.
// Numbers are read with aSettings' decimal separator; an empty field is 0, missing fields are 0,
// fields after the name are ignored; a CR within a line is dropped from the name.
TLoadCaseParse ParseLoadCases(std::string_view aText, const TFormatSettings& aSettings = FormatSettings());

// The text of one load case and of a list (display units and decimals, no suffix).
std::string LoadCaseToText(const TLoad& aLoad);
std::string LoadCasesToText(const TLoadList& aList);

// Replaces the list by the parsed lines when the text is a list of load cases: each becomes a
// design load of aLoadingType with safety factor 1 and Mz 0, values stored silently in the
// display units. Anything but Ok leaves the list as it was.
TLoadCaseParse PasteLoadCases(TLoadList& aList, std::string_view aText, TLoadingType aLoadingType);

}  // namespace korvant
