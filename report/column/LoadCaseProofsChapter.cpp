// The proofs of one limit state: the heading, the two sketches, and per chosen load case its
// heading, internal forces and the sections of its state (mounting: bolts and anchorage; final:
// joint bending and anchorage; fire: fire design and joint bending in fire).
#include <stdexcept>

#include "core/FormatText.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

TLoadCaseProofsChapter::TLoadCaseProofsChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs,
                                               TProofState aState, bool aShow, TShowLoadCaseType aType,
                                               const std::vector<int>& aSelected)
    : TColumnReportChapter(aReport, aInputs), FState(aState), FShow(aShow), FType(aType), FSelected(aSelected) {}

// A missing item counts as zero results, so Applies turns false instead of reading through a null
// pointer. Write does not repeat the check and dereferences FIn.Item at once, so it may run only
// after Applies has returned true.
std::size_t TLoadCaseProofsChapter::ResultCount() const {
  if (FIn.Item == nullptr) return 0;
  switch (FState) {
    case TProofState::Mounting:
      return FIn.Item->ColumnResultListS1.size();
    case TProofState::Final:
      return FIn.Item->ColumnResultListS2.size();
    case TProofState::Fire:
      return FIn.Item->ColumnResultListFire.size();
  }
  // Reached when FState matches none of the cases above; zero results then keep the chapter out of
  // the report.
  return 0;
}

bool TLoadCaseProofsChapter::Applies() const { return FShow && ResultCount() > 0; }

void TLoadCaseProofsChapter::Write() {
  // Each branch passes its list with its own static type, which is why WriteList is a template. It
  // needs size(), GetDecisiveLoadCaseIndex() and elements that dereference to a
  // TCustomColumnCalcResult.
  switch (FState) {
    case TProofState::Mounting:
      return WriteList(FIn.Item->ColumnResultListS1);
    case TProofState::Final:
      return WriteList(FIn.Item->ColumnResultListS2);
    case TProofState::Fire:
      return WriteList(FIn.Item->ColumnResultListFire);
  }
}

template <class TList>
void TLoadCaseProofsChapter::WriteList(const TList& aResults) {
  const std::string single = FReport.Res("TResAnchor.SingleProofs") + " ";
  // The prefix is repeated in each arm because + binds tighter than ?:, so a single leading
  // "single +" would become part of the condition.
  const std::string heading = FState == TProofState::Mounting ? single + FReport.Res("TResColumn.MountingState")
                              : FState == TProofState::Final  ? single + FReport.Res("TResColumn.FinalState")
                                                              : single + FReport.Res("TResColumn.FireLoad") + " (" +
                                                                   FReport.Res("TResCommon.Joint") + ")";
  FReport.NewPage();
  FReport.AddHeading1(heading, 5000);
  AddImageTable();
  // aIndex counts from zero but the printed number from one, so index 0 appears as load case 1.
  // The range check comes before the page break, so a bad index throws before a new page is begun
  // for it. The first load case stays on the page that already holds the heading and the sketches.
  auto addAt = [&](std::size_t aIndex, bool aFirst) {
    if (aIndex >= aResults.size()) throw std::out_of_range("List index out of bounds (" + std::to_string(aIndex) + ")");
    if (!aFirst) FReport.NewPage();
    AddLoadCase(*aResults[aIndex], static_cast<int>(aIndex) + 1);
  };
  switch (FType) {
    case TShowLoadCaseType::Decisive: {
      // A negative index is taken as "no decisive load case" and leaves the chapter with its
      // heading and sketches alone.
      const int index = aResults.GetDecisiveLoadCaseIndex();
      if (index >= 0) addAt(static_cast<std::size_t>(index), true);
      break;
    }
    case TShowLoadCaseType::All:
      for (std::size_t i = 0; i < aResults.size(); ++i) addAt(i, i == 0);
      break;
    case TShowLoadCaseType::Selected:
      // The cases are printed in the order of FSelected, repeats included, and keep their number
      // from the full list: a selection of 4 and 1 prints load cases 5 and 2. An index of -1 is
      // turned into size(), which addAt rejects; the cases before it are in the report by then.
      for (std::size_t i = 0; i < FSelected.size(); ++i) {
        // A negative index lies outside the list as well.
        const std::size_t index = FSelected[i] < 0 ? aResults.size() : static_cast<std::size_t>(FSelected[i]);
        addAt(index, i == 0);
      }
      break;
    case TShowLoadCaseType::None:
      break;
  }
}

void TLoadCaseProofsChapter::AddImageTable() {
  constexpr TReportUnits padding = 2000;
  TReportTableGrid* grid = FReport.AddTable(2, 1, 5000, padding);
  TReportTableRow& row = grid->Rows(0);
  row.Height = 50000;
  // The padding is taken off at the top and the bottom, so the picture gets 50000 - 2 * 2000 =
  // 46000 units and fills the row without stretching it.
  const TReportUnits height = row.Height - 2 * padding;
  for (int c = 0; c < 2; ++c) {
    const QImage& image = c == 0 ? FIn.Image_ViewFromTop_WithBase : FIn.Image_ViewSkizze;
    // A missing picture leaves its own cell empty, so the other one keeps its column.
    if (image.isNull()) continue;
    TReportImage* picture = FReport.AddImage(row.Cells(c), image, true);
    FReport.SetHeight(picture, height);
  }
}

void TLoadCaseProofsChapter::AddLoadCase(const TCustomColumnCalcResult& aResult, int aNumber) {
  AddLoadCaseHeading(aNumber, aResult.DisplayName());
  AddInternalForces(aResult);
  switch (FState) {
    case TProofState::Mounting:
      // The section objects live only for their Write call and share FReport, so the order of the
      // calls is the order on paper. For the two anchorage sections the last argument is true in
      // the mounting state.
      TBoltProofsChapter(FReport, FIn, aResult).Write();
      TAnchorProofSummaryChapter(FReport, FIn, aResult, true).Write();
      TAnchorProofDetailsChapter(FReport, FIn, aResult, true).Write();
      break;
    case TProofState::Final:
      // Here the flag has another sense than in the anchorage sections: joint bending gets true
      // for the fire state and false for the final state.
      TJointBendingChapter(FReport, FIn, aResult, false).Write();
      TAnchorProofSummaryChapter(FReport, FIn, aResult, false).Write();
      TAnchorProofDetailsChapter(FReport, FIn, aResult, false).Write();
      break;
    case TProofState::Fire: {
      // This section is built without aResult and is the one that is asked through Applies before
      // it is written.
      TFireDesignChapter fire(FReport, FIn);
      if (fire.Applies()) fire.Write();
      TJointBendingChapter(FReport, FIn, aResult, true).Write();
      break;
    }
  }
}

void TLoadCaseProofsChapter::AddLoadCaseHeading(int aNumber, const std::string& aName) {
  TReportRegion* region = FReport.AddRegion(FReport.CurrentBand(), FReport.CurrentShifter());
  region->KeepTogether = true;
  // The region must become the shifter before SetBottomGap is called, because the gap goes to the
  // current shifter. What follows is then placed below the whole heading, text and line together.
  FReport.SetCurrentShifter(region);
  const std::string text = Format("%s %d %s", {FReport.Res("TResAnchor.LoadCaseNumber"), aNumber, aName});
  FReport.AddRichText(*region, nullptr, text, TReportTextAlign::taLeftJustified, 14, TFontStyles{TFontStyle::fsBold},
                      FReport.DefaultFontName());
  TReportLine* line = FReport.AddLine(*region, 1, TReportLinePosition::lpBottom);
  FReport.SetHeight(line, 7000);
  FReport.SetBottomGap(5000);
}

void TLoadCaseProofsChapter::AddInternalForces(const TCustomColumnCalcResult& aResult) {
  FReport.AddBoldText(FReport.Res("TResAnchor.InternalForces"), 1000);
  TReportTableGrid* grid = FReport.AddTable(5, 2, 3000, 600);
  const std::string force = TForceRecord::GetUnitSuffix();
  const std::string moment = TMomentRecord::GetUnitSuffix();
  const TFontStyles bold{TFontStyle::fsBold};
  const int size = FReport.DefaultFontSize();
  const std::string& font = FReport.DefaultFontName();
  // N has no subscript and can be a plain memo; the other heads carry "_" and need rich text.
  FReport.AddMemo(grid->Rows(0).Cells(0), nullptr, "N [" + force + "]", TReportTextAlign::taLeftJustified, size, bold,
                  font);
  const std::string heads[] = {"M_x [" + moment + "]", "M_y [" + moment + "]", "V_x [" + force + "]",
                               "V_y [" + force + "]"};
  for (int c = 0; c < 4; ++c)
    FReport.AddRichText(grid->Rows(0).Cells(c + 1), nullptr, heads[c], TReportTextAlign::taLeftJustified, size, bold,
                        font);
  const TLoad& loads = aResult.Loads;
  TReportNumbers& numbers = FReport.Numbers();
  // The order must match the heads: N is the force in z, then come the moments about x and y and
  // the forces in x and y. Value prints without a unit because the head row names it, and a NaN
  // shows as a dash and marks the report.
  const std::string values[] = {numbers.Value(loads.FForceZ), numbers.Value(loads.FMomentX),
                                numbers.Value(loads.FMomentY), numbers.Value(loads.FForceX),
                                numbers.Value(loads.FForceY)};
  for (int c = 0; c < 5; ++c)
    FReport.AddLabel(grid->Rows(1).Cells(c), values[c], TReportTextAlign::taLeftJustified, size, TFontStyles{}, font);
}

}  // namespace korvant
