#include "report/column/ColumnReport.h"

#include <stdexcept>

#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/AnchorParameterProject.h"
#include "design/results/ColumnCalcResult.h"

namespace korvant {

TColumnReport::TColumnReport(Tdm& aDm) : FDm(aDm) {}

TColumnReport::~TColumnReport() = default;

const TKorvantParameterProject& TColumnReport::Project() const { return FDm.Project(); }

const TKorvantParameterPosition* TColumnReport::CurrentPosition() const { return FDm.CurrentPosition(); }

const TAnchorParameterPosition* TColumnReport::Position() const { return FDm.CurrentPosition(); }

void TColumnReport::RenderSketches() {
  FImage_ViewFromTop_WithBase = FPictures ? FPictures->DrawImage_Shoes() : QImage();
  FImage_ViewSkizze = FPictures ? FPictures->DrawImage_Column() : QImage();
}

void TColumnReport::CreateContent() {
  TKorvantReport::CreateContent();
  RenderSketches();
  AddProjectBlock(Res("TResColumn.AppName"), Res("TResColumn.ColumnCount"));
  AddPartsList();
  AddSystemData();
  const TAnchorParameterPosition* position = Position();
  if (position != nullptr && position->FLoad.FWind.FConsider &&
      position->FDesignStandard == TDesignStandardType::EN1992_DEU)
    AddWindLoads();

  const TColumnCalcResultItem* item = FDm.CurrentColumnResult();
  if (item == nullptr || position == nullptr || item->LocalPlausibilities.HasErrorOrHigher() ||
      !item->IsReportRequired(*position)) {
    // The body ends here; page 1 says why this is no proof.
    SetCalculationIncomplete();
    return;
  }
  AddOverviews();
  const TColumnParameterReport& settings = FDm.Report();
  const std::string single = Res("TResAnchor.SingleProofs") + " ";
  AddStateProofs(settings.FShowMounting, settings.FShowMountingType, settings.FShowMountingList,
                 item->ColumnResultListS1, single + Res("TResColumn.MountingState"), &TColumnReport::AddMountingProofs);
  AddStateProofs(settings.FShowFinal, settings.FShowFinalType, settings.FShowFinalList, item->ColumnResultListS2,
                 single + Res("TResColumn.FinalState"), &TColumnReport::AddFinalProofs);
  AddStateProofs(settings.FShowFire, settings.FShowFireType, settings.FShowFireList, item->ColumnResultListFire,
                 single + Res("TResColumn.FireLoad") + " (" + Res("TResCommon.Joint") + ")",
                 &TColumnReport::AddFireProofs);
  AddColumnShoeReinforcement();
  if (position->FBase.FColumn.FUse)
    AddBaseColumnChapter();
  else
    AddFoundationChapter();
  AddInstallation();
}

template <class TList>
void TColumnReport::AddStateProofs(bool aShow, TShowLoadCaseType aType, const std::vector<int>& aSelected,
                                   const TList& aResults, const std::string& aHeading,
                                   void (TColumnReport::*aAddProofs)(const TCustomColumnCalcResult&, int)) {
  if (!aShow || aResults.empty()) return;
  NewPage();
  AddHeading1(aHeading, 5000);
  AddImageTable();
  auto addAt = [&](std::size_t aIndex, bool aFirst) {
    if (aIndex >= aResults.size())
      throw std::out_of_range("List index out of bounds (" + std::to_string(aIndex) + ")");
    if (!aFirst) NewPage();
    (this->*aAddProofs)(*aResults[aIndex], static_cast<int>(aIndex) + 1);
  };
  switch (aType) {
    case TShowLoadCaseType::Decisive: {
      const int index = aResults.GetDecisiveLoadCaseIndex();
      if (index >= 0) addAt(static_cast<std::size_t>(index), true);
      break;
    }
    case TShowLoadCaseType::All:
      for (std::size_t i = 0; i < aResults.size(); ++i) addAt(i, i == 0);
      break;
    case TShowLoadCaseType::Selected:
      for (std::size_t i = 0; i < aSelected.size(); ++i) {
        // A negative index lies outside the list as well.
        const std::size_t index = aSelected[i] < 0 ? aResults.size() : static_cast<std::size_t>(aSelected[i]);
        addAt(index, i == 0);
      }
      break;
    case TShowLoadCaseType::None:
      break;
  }
}

void TColumnReport::AddImageTable() {
  constexpr TReportUnits padding = 2000;
  TReportTableGrid* grid = AddTable(2, 1, 5000, padding);
  TReportTableRow& row = grid->Rows(0);
  row.Height = 50000;
  const TReportUnits height = row.Height - 2 * padding;
  for (int c = 0; c < 2; ++c) {
    const QImage& image = c == 0 ? FImage_ViewFromTop_WithBase : FImage_ViewSkizze;
    if (image.isNull()) continue;
    TReportImage* picture = AddImage(row.Cells(c), image, true);
    SetHeight(picture, height);
  }
}

void TColumnReport::AddMountingProofs(const TCustomColumnCalcResult& aResult, int aNumber) {
  AddLoadCaseHeading(aNumber, aResult.Loads.FName);
  AddInternalForces(aResult);
  AddBoltProofs(aResult);
  AddAnchorProofSummaryMounting(aResult);
  AddAnchorProofDetailsMounting(aResult);
}

void TColumnReport::AddFinalProofs(const TCustomColumnCalcResult& aResult, int aNumber) {
  AddLoadCaseHeading(aNumber, aResult.Loads.FName);
  AddInternalForces(aResult);
  AddJointBendingDesign(aResult);
  AddAnchorProofSummaryFinal(aResult);
  AddAnchorProofDetailsFinal(aResult);
}

void TColumnReport::AddFireProofs(const TCustomColumnCalcResult& aResult, int aNumber) {
  AddLoadCaseHeading(aNumber, aResult.Loads.FName);
  AddInternalForces(aResult);
  AddFireDesign(aResult);
  AddJointBendingDesignFire(aResult);
}

void TColumnReport::AddLoadCaseHeading(int aNumber, const std::string& aName) {
  TReportRegion* region = AddRegion(*FCurrentBand, FCurrentShifter);
  region->KeepTogether = true;
  FCurrentShifter = region;
  const std::string text = Format("%s %d %s", {Res("TResAnchor.LoadCaseNumber"), aNumber, aName});
  AddRichText(*region, nullptr, text, TReportTextAlign::taLeftJustified, 14, TFontStyles{TFontStyle::fsBold},
              FDefaultFontName);
  TReportLine* line = AddLine(*region, 1, TReportLinePosition::lpBottom);
  SetHeight(line, 7000);
  SetBottomGap(5000);
}

void TColumnReport::AddInternalForces(const TCustomColumnCalcResult& aResult) {
  AddBoldText(Res("TResAnchor.InternalForces"), 1000);
  TReportTableGrid* grid = AddTable(5, 2, 3000, 600);
  const std::string force = TForceRecord::GetUnitSuffix();
  const std::string moment = TMomentRecord::GetUnitSuffix();
  const TFontStyles bold{TFontStyle::fsBold};
  AddMemo(grid->Rows(0).Cells(0), nullptr, "N [" + force + "]", TReportTextAlign::taLeftJustified, FDefaultFontSize,
          bold, FDefaultFontName);
  const std::string heads[] = {"M_x [" + moment + "]", "M_y [" + moment + "]", "V_x [" + force + "]",
                               "V_y [" + force + "]"};
  for (int c = 0; c < 4; ++c)
    AddRichText(grid->Rows(0).Cells(c + 1), nullptr, heads[c], TReportTextAlign::taLeftJustified, FDefaultFontSize,
                bold, FDefaultFontName);
  const TLoad& loads = aResult.Loads;
  const std::string values[] = {Numbers().Value(loads.FForceZ), Numbers().Value(loads.FMomentX),
                                Numbers().Value(loads.FMomentY), Numbers().Value(loads.FForceX),
                                Numbers().Value(loads.FForceY)};
  for (int c = 0; c < 5; ++c)
    AddLabel(grid->Rows(1).Cells(c), values[c], TReportTextAlign::taLeftJustified, FDefaultFontSize, TFontStyles{},
             FDefaultFontName);
}

}  // namespace korvant
