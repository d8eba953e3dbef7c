/*
 * Gathers the inputs of the column report and writes its chapters in a fixed order. CreateContent
 * lets the base class go first, then collects the inputs once and passes them with the report
 * settings to WriteColumnReportBody. That function gets the chapter list from ColumnReportBody and
 * asks each chapter whether it applies before writing it. The chapters keep references to the
 * report and the inputs, so both must outlive the list.
 */
#include "report/column/ColumnReport.h"

#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/AnchorParameterProject.h"
#include "design/model/ColumnParameterReport.h"
#include "design/results/ColumnCalcResult.h"

namespace korvant {

TColumnReport::TColumnReport(Tdm& aDm) : FDm(aDm) {}

TColumnReport::~TColumnReport() = default;

const TKorvantParameterProject& TColumnReport::Project() const { return FDm.Project(); }

const TKorvantParameterPosition* TColumnReport::CurrentPosition() const { return FDm.CurrentPosition(); }

TColumnReportInputs TColumnReport::ChapterInputs() {
  // The sketches show the current position; they are drawn anew for every build.
  QImage shoes = FPictures ? FPictures->DrawImage_Shoes() : QImage();
  QImage column = FPictures ? FPictures->DrawImage_Column() : QImage();
  TColumnReportInputs inputs = TColumnReportInputs::FromDataModule(FDm);
  // The sketches and the approval are set after FromDataModule, since that call delivers a whole
  // inputs object.
  inputs.Image_ViewFromTop_WithBase = std::move(shoes);
  inputs.Image_ViewSkizze = std::move(column);
  inputs.ShoeApproval = FShoeApproval;
  // The joint plan and the system view are drawn only when a chapter calls these functions, unlike
  // the two sketches above. They hold the bare pointer, so the picture source must live until the
  // chapters are written.
  if (IColumnReportPictures* pictures = FPictures) {
    inputs.JointPicture = [pictures] { return pictures->CreateImage_Joint(); };
    inputs.SystemView = [pictures, position = FDm.CurrentPosition()](int aWidth, int aHeight) {
      // The view shows no loads.
      const TLoadCasesOffScope noLoads(position);
      return pictures->DrawImage_SystemView(aWidth, aHeight);
    };
  }
  return inputs;
}

void TColumnReport::CreateContent() {
  TKorvantReport::CreateContent();
  const TColumnReportInputs inputs = ChapterInputs();
  WriteColumnReportBody(*this, inputs, FDm.Report());
}

TColumnReportChapters ColumnReportBody(TKorvantReport& aReport, const TColumnReportInputs& aInputs,
                                       const TColumnParameterReport& aSettings) {
  TColumnReportChapters chapters;
  chapters.push_back(std::make_unique<TTitlePageChapter>(aReport, aInputs));
  chapters.push_back(std::make_unique<TPartsListChapter>(aReport, aInputs));
  chapters.push_back(std::make_unique<TSystemDataChapter>(aReport, aInputs));
  chapters.push_back(std::make_unique<TWindLoadsChapter>(aReport, aInputs));
  // Without a result that may be reported the body ends here.
  if (!aInputs.ProofsReportable()) return chapters;
  const TColumnParameterReport& s = aSettings;
  chapters.push_back(std::make_unique<TLoadCaseOverviewsChapter>(aReport, aInputs));
  chapters.push_back(std::make_unique<TLoadCaseProofsChapter>(aReport, aInputs, TProofState::Mounting, s.FShowMounting,
                                                              s.FShowMountingType, s.FShowMountingList));
  chapters.push_back(std::make_unique<TLoadCaseProofsChapter>(aReport, aInputs, TProofState::Final, s.FShowFinal,
                                                              s.FShowFinalType, s.FShowFinalList));
  chapters.push_back(std::make_unique<TLoadCaseProofsChapter>(aReport, aInputs, TProofState::Fire, s.FShowFire,
                                                              s.FShowFireType, s.FShowFireList));
  chapters.push_back(std::make_unique<TColumnShoeReinforcementChapter>(aReport, aInputs));
  // FUse chooses between base column and foundation. Position is dereferenced without a check, so
  // ProofsReportable may only hold when there is a position.
  chapters.push_back(std::make_unique<TAnchorageChapter>(aReport, aInputs, aInputs.Position->FBase.FColumn.FUse));
  chapters.push_back(std::make_unique<TInstallationChapter>(aReport, aInputs));
  return chapters;
}

void WriteColumnReportBody(TKorvantReport& aReport, const TColumnReportInputs& aInputs,
                           const TColumnParameterReport& aSettings) {
  // The returned list lives until the loop ends, which keeps every chapter alive while it writes.
  for (const auto& chapter : ColumnReportBody(aReport, aInputs, aSettings))
    if (chapter->Applies()) chapter->Write();
  // Page 1 says why this is no proof.
  if (!aInputs.ProofsReportable()) aReport.SetCalculationIncomplete();
}

}  // namespace korvant
