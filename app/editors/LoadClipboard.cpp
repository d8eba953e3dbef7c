/*
 * Turns load cases into tab-separated text and back, one line per load with five numbers and then
 * the name. LoadCaseToText and PasteLoadCases share the column order in cTextComponents, so a
 * copied text can be pasted again. ParseLoadCases only builds a result; PasteLoadCases replaces
 * the list once the whole text has been accepted. The component accessors also serve the load
 * editor and work in the global display unit.
 */
#include "app/editors/LoadClipboard.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/CustomUnitsRecords.h"

namespace korvant {

namespace {

// This order is the text format and differs from the tag order of the editor. Mz has no column, so
// it is not carried by copy and paste.
constexpr std::array<TLoadComponent, 5> cTextComponents = {TLoadComponent::Fz, TLoadComponent::Fx, TLoadComponent::Fy,
                                                           TLoadComponent::Mx, TLoadComponent::My};

// Every component other than Fx and Fy ends at Fz, so callers must ask IsMoment first.
TForceRecord& LoadForce(TLoad& aLoad, TLoadComponent aComponent) {
  return aComponent == TLoadComponent::Fx ? aLoad.FForceX : aComponent == TLoadComponent::Fy ? aLoad.FForceY : aLoad.FForceZ;
}

TMomentRecord& LoadMoment(TLoad& aLoad, TLoadComponent aComponent) {
  return aComponent == TLoadComponent::Mx ? aLoad.FMomentX : aComponent == TLoadComponent::My ? aLoad.FMomentY
                                                                                               : aLoad.FMomentZ;
}

std::string_view TrimClipboardBlanks(std::string_view aText) {
  while (!aText.empty() && (aText.front() == ' ')) aText.remove_prefix(1);
  while (!aText.empty() && (aText.back() == ' ')) aText.remove_suffix(1);
  return aText;
}

}  // namespace

// Relies on the enum listing the forces before Mx and the moments from Mx on.
bool IsMoment(TLoadComponent aComponent) { return aComponent >= TLoadComponent::Mx; }

double LoadComponent(const TLoad& aLoad, TLoadComponent aComponent) {
  // The cast lets reading share the selectors that writing needs; the load is not changed here.
  auto& load = const_cast<TLoad&>(aLoad);
  return IsMoment(aComponent) ? LoadMoment(load, aComponent).GetValueInGlobalUnit()
                              : LoadForce(load, aComponent).GetValueInGlobalUnit();
}

void SetLoadComponent(TLoad& aLoad, TLoadComponent aComponent, double aValue, bool aSilent) {
  if (IsMoment(aComponent))
    LoadMoment(aLoad, aComponent).SetValueInGlobalUnit(aValue, aSilent);
  else
    LoadForce(aLoad, aComponent).SetValueInGlobalUnit(aValue, aSilent);
}

TLoadCaseParse ParseLoadCases(std::string_view aText, const TFormatSettings& aSettings) {
  TLoadCaseParse result;
  if (aText.empty()) return result;
  std::vector<std::string_view> lines;
  // A line break at the very end adds no line, but a blank line in between is kept and becomes a
  // load of its own when pasted.
  for (std::size_t start = 0; start < aText.size();) {
    std::size_t end = aText.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = aText.size();
    std::string_view line = aText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  bool anyNumber = false;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    TLoadCaseLine& parsed = result.Lines.emplace_back();
    std::string_view rest = lines[row];
    for (std::size_t field = 0; field < 6; ++field) {
      const std::size_t tab = rest.find('\t');
      const std::string_view text = rest.substr(0, tab);
      if (field == 5) {
        // A CR is a line break, never part of a name: a name ending the last line in one would
        // lose it when its copy is pasted again.
        parsed.Name = std::string(text);
        std::erase(parsed.Name, '\r');
      } else if (!TrimClipboardBlanks(text).empty()) {
        // A blank field skips this step and keeps the default of its value, so fields reading 10,
        // blank, 5 set Values[0] and Values[2] only.
        const std::optional<double> number = TryStrToFloat(text, aSettings);
        if (!number || !std::isfinite(*number)) {
          // One unreadable field rejects the whole text. The line is counted from 1 for display,
          // and the lines parsed so far are dropped so that no partial result gets out.
          result.Status = TLoadCasePasteStatus::NotLoads;
          result.BadLine = static_cast<int>(row) + 1;
          result.BadField = std::string(text);
          result.Lines.clear();
          return result;
        }
        parsed.Values[field] = *number;
        anyNumber = true;
      }
      // A line may stop early; its remaining values and its name keep their defaults.
      if (tab == std::string_view::npos) break;
      rest.remove_prefix(tab + 1);
    }
  }
  // Text with names or blank lines but no number at all is refused too, here without a bad line or
  // field to point to.
  if (!anyNumber) {
    result.Status = TLoadCasePasteStatus::NotLoads;
    result.Lines.clear();
    return result;
  }
  result.Status = TLoadCasePasteStatus::Ok;
  return result;
}

std::string LoadCaseToText(const TLoad& aLoad) {
  std::string text;
  for (TLoadComponent component : cTextComponents) {
    auto& load = const_cast<TLoad&>(aLoad);
    text += IsMoment(component) ? LoadMoment(load, component).AsString(false, false, false, 0)
                                : LoadForce(load, component).AsString(false, false, false, 0);
    text += '\t';
  }
  return text + aLoad.FName;
}

std::string LoadCasesToText(const TLoadList& aList) {
  std::string text;
  for (std::size_t i = 0; i < aList.size(); ++i) {
    // The break goes between loads only, so the last line ends with its name.
    if (i > 0) text += "\r\n";
    text += LoadCaseToText(*aList[i]);
  }
  return text;
}

TLoadCaseParse PasteLoadCases(TLoadList& aList, std::string_view aText, TLoadingType aLoadingType) {
  TLoadCaseParse parsed = ParseLoadCases(aText);
  // Leaves before the list is cleared, so a refused text does not cost the user the existing
  // loads.
  if (parsed.Status != TLoadCasePasteStatus::Ok) return parsed;
  aList.clear();
  for (const TLoadCaseLine& line : parsed.Lines) {
    TLoad* load = aList.New(aLoadingType, TLoadType::design, 0, 0, 0, 0, 0, 0, 1.0);
    // Values[0] goes to Fz, Values[1] to Fx and so on; Mz keeps the zero passed to New.
    for (std::size_t i = 0; i < cTextComponents.size(); ++i)
      SetLoadComponent(*load, cTextComponents[i], line.Values[i], true);
    load->FName = line.Name;
  }
  return parsed;
}

}  // namespace korvant
