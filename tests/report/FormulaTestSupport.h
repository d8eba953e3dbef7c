#pragma once
// Shared helpers of the formula renderer tests.

#include <memory>
#include <string>
#include <vector>

#include "ReportTestSupport.h"

#include "report/FormulaSettings.h"
#include "report/FormulaTokens.h"

namespace korvant::formula_test {

// Fonts and pictures need one QGuiApplication per process; tests run without a display.
inline void EnsureGuiApplication() { RequireGuiApplication(); }

// Keeps every notice it receives.
class TRecordingObserver : public ISettingsObserver {
 public:
  void NotifySettingsChanged(TSettingProperties changed) override { Notices.push_back(changed); }
  std::vector<TSettingProperties> Notices;
};

inline std::unique_ptr<TRootToken> ParseRoot(const std::string& formula, bool strict = false) {
  TEquationSettings settings;
  settings.SetStrictSyntax(strict);
  settings.SetFormula(formula);
  return TRootToken::CreateRootnode(settings);
}

inline std::string Dump(const std::string& formula, bool strict = false) {
  return DumpTokenTree(*ParseRoot(formula, strict));
}

}  // namespace korvant::formula_test
