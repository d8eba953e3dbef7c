#pragma once
// The design program's data module: the project, the report selection, the column
// calculation's result, the anchor catalogue and the column shoes, and the current position,
// column shoe and anchor with the values derived from them. Exactly one exists; while it lives
// it answers the position inputs' questions (standard mounting distance, minimum anchor edge
// distance) as their process-wide context, already while its constructor builds the project.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/ColumnDbProvider.h"
#include "catalog/DuebelDBReaders.h"
#include "catalog/DuebelList.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterProject.h"
#include "design/results/ColumnCalcResult.h"
#include "design/model/ColumnParameterReport.h"
#include "design/datamodule/KorvantDataModule.h"
#include "design/model/PositionContext.h"
#include "persist/KorvantUtils.h"

namespace korvant {

class Tdm : public TdmKorvant, public IPositionContext {
 public:
  // The fire table's temperature when no row applies: high enough that the column checks stop.
  static constexpr double cNoFireTemperature = 10000;

  // aArguments: the program's command-line arguments without the program itself; the first
  // names the project file to open. Loads the catalogue; its failures raise EDuebelDBError.
  explicit Tdm(const std::vector<std::string>& aArguments, const std::string& aDbFile = TKorvantUtils::DbFile());
  ~Tdm() override;

  TColumnParameterProject& Project() { return *FProject; }
  TColumnParameterReport& Report() { return *FReport; }
  TColumnCalcResult& Result() { return *FResult; }
  TDuebelDBReader& AnchorDbProvider() { return *FAnchorDbProvider; }
  TColumnDbProvider& ColumnDbProvider() { return *FColumnDbProvider; }
  // Why the project file of the command line was not opened (the program started with a new
  // project instead), or, when it opened, which of its data this version does not know; empty
  // when it opened whole or none was given.
  const std::string& StartupMessage() const { return FStartupMessage; }

  // A stored value of the open project the inputs no longer offer, which the program replaced by
  // one they do (the project shows as changed): the text key of the note and its English
  // pattern, with "%s" for the stored value and "%s" for its replacement.
  struct TProjectNote {
    std::string Key;
    std::string EnglishPattern;
    std::string Was, Now;
  };
  // The notes since the project was opened or created, for the Messages panel.
  const std::vector<TProjectNote>& ProjectNotes() const { return FProjectNotes; }
  void AddProjectNote(TProjectNote aNote) { FProjectNotes.push_back(std::move(aNote)); }

  const IDuebelEUList& CurrentAnchorList() const { return FCurrentAnchorList; }
  const IDuebelEUList& CurrentAnchorByFamilyList() const { return FCurrentAnchorByFamilyList; }
  const IDuebelEUList& CurrentAnchorByMaterialList() const { return FCurrentAnchorByMaterialList; }
  TDuebel_EN1992_4Mechanical* CurrentAnchor() const { return FCurrentAnchor; }

  // nullptr when the project has no position at its current index.
  TAnchorParameterPosition* CurrentPosition() const;
  // The first item of the column result; nullptr when there is none.
  TColumnCalcResultItem* CurrentColumnResult() const;
  // The shoe of the current position's product, cached by its id; without a current position
  // the cached one. nullptr when the catalogue has no shoe of that id.
  const TDbColumnShoe* CurrentColumnShoe() const;

  // Values of the current column shoe in mm; without a shoe 50 mm, 0 and 0.
  double StdMountingDistance() const override;
  double MinMountingDistance() const;
  double MinAnchorEdgeDistance() const override;
  // The lap length to show: the larger of the shoe's and the column result's; 0 without shoe.
  TLengthRecord GetSelectedOverlapLength() const;
  // The length of the current anchor's first article (shortened for a bonded anchor that need
  // not reach through); 0 without anchor or article.
  TLengthRecord GetSelectedAnchorLength() const;
  // From the fire rows of the current shoe for the position's fire class and column size.
  double GetFireTemperature() const;
  double GetFireFactor() const;
  double GetFireFactorE() const;
  // The factor of the fire table's temperature T (°C): the fitted polynomial up to its minimum
  // 0.0096882 at 828.8 °C, and that minimum at higher temperatures.
  static double FireFactorE(double aTemperature);
  bool ReportEnabled() const;
  // Why the report is unavailable, in the user's language: the shoe proof above 105 % with its
  // load case, else the first error of the messages, else that there is no result; empty while
  // the report is available.
  std::string ReportBlockedReason() const;

  // The reaction to a change tag, before the pages and the calculation react.
  void NotifyChange(std::int32_t aTag);
  // Tags that do not change the project: start, language, project opened or created, the
  // project button, the report selection.
  static bool MarksProjectChanged(std::int32_t aTag);
  static bool RebuildsHoles(std::int32_t aTag);
  static bool RebuildsBaseOutline(std::int32_t aTag);
  static bool IsReportTag(std::int32_t aTag);

 private:
  void OpenStartupProject(const std::vector<std::string>& aArguments);
  void SelectAnchor(TAnchorParameterPosition& aPosition, const TDbColumnShoe* aShoe);
  void UpdateFixtureCover(TAnchorParameterPosition& aPosition, const TDbColumnShoe& aShoe);
  void UpdateReinforcementBars(TAnchorParameterPosition& aPosition, const TDbColumnShoe& aShoe);
  // The fire rows of the current shoe for the current position; empty without either.
  std::vector<const TDbColumnShoeFire*> ApplyingFireRows() const;

  // Restores the previous context last, after everything that could still ask it.
  TPositionContextScope FContextScope;
  std::string FDbFile;
  std::unique_ptr<TColumnParameterProject> FProject;
  std::unique_ptr<TColumnParameterReport> FReport;
  std::unique_ptr<TColumnCalcResult> FResult;
  std::unique_ptr<TDuebelDBReader> FAnchorDbProvider;
  std::unique_ptr<TColumnDbProvider> FColumnDbProvider;
  IDuebelEUList FCurrentAnchorList;
  IDuebelEUList FCurrentAnchorByFamilyList;
  IDuebelEUList FCurrentAnchorByMaterialList;
  TDuebel_EN1992_4Mechanical* FCurrentAnchor = nullptr;
  mutable const TDbColumnShoe* FCurrentColumnShoe = nullptr;
  std::string FStartupMessage;
  std::vector<TProjectNote> FProjectNotes;
};

}  // namespace korvant
