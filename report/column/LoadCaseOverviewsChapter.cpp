// The load-case overviews of the column report: per limit state the design actions of every
// load case and the decisive steel and concrete utilisations of the column shoes.
#include <array>

#include "core/FormatText.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/results/ColumnCalcResult.h"
#include "design/results/ColumnUtils.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

namespace {

// Keeping a table on one page is given up from this many load cases on.
constexpr std::size_t cOverviewKeepTogetherLimit = 20;

}  // namespace

// Writes up to three overviews, in the order mounting, final state, fire. A limit state without
// results gets neither heading nor table. Mounting cases are numbered M1, M2 and so on by default,
// the others 1, 2, so that the same number in two overviews cannot be confused between mounting
// and final state. FIn.Item must be set.
void TLoadCaseOverviewsChapter::Write() {
  const TColumnCalcResultItem& item = *FIn.Item;
  if (!item.ColumnResultListS1.empty())
    AddOverview(item.ColumnResultListS1, "TResColumn.OverviewDesignMounting", "TResColumn.DesignActionsColumnMounting",
                [this](int i) { return FReport.Texts().Format("TResColumn.MountingLoadCaseShort", "M%d", {i}); });
  if (!item.ColumnResultListS2.empty())
    AddOverview(item.ColumnResultListS2, "TResColumn.OverviewDesignFinal", "TResColumn.DesignActionsColumnFinal",
                [](int i) { return std::to_string(i); });
  if (!item.ColumnResultListFire.empty())
    AddOverview(item.ColumnResultListFire, "TResColumn.OverviewDesignFire", "TResColumn.DesignActionsColumnFire",
                [](int i) { return std::to_string(i); });
}

// Writes one heading and two blocks, first the actions and then the utilisations, with the load
// cases in the same order and with the same labels. It is a template because the lists may differ
// in type; an element has to point to a TCustomColumnCalcResult that offers Loads and DisplayName.
// Write instantiates it in this file; a call from another source file would need the definition
// there.
template <class TList>
void TLoadCaseOverviewsChapter::AddOverview(const TList& aResults, const std::string& aOverviewKey,
                                            const std::string& aActionsKey,
                                            const std::function<std::string(int)>& aRowLabel) {
  const std::size_t n = aResults.size();
  // Up to 19 load cases each block stays on one page; from 20 on it may break. The rule covers
  // both tables.
  const bool keepTogether = n < cOverviewKeepTogetherLimit;
  const TFontStyles bold{TFontStyle::fsBold};
  FReport.AddHeading1(FReport.Res(aOverviewKey), 5000);
  {
    // Stands before the try, so that a begin that fails is not followed by an end.
    FReport.BeginSubReport(keepTogether, false);
    try {
      FReport.AddHeading3(FReport.Res(aActionsKey), 5000);
      // AddActionsTable expects the number of rows including the heading, while
      // AddUtilisationTable takes the number of load cases and adds the heading itself. Three load
      // cases give four rows here, with results 0 to 2 in rows 1 to 3.
      TReportTableGrid* grid = AddActionsTable(static_cast<int>(n) + 1);
      for (std::size_t i = 0; i < n; ++i) {
        const TReportTableRow& row = grid->Rows(i + 1);
        const TLoad& loads = aResults[i]->Loads;
        FReport.AddLabel(row.Cells(0), aRowLabel(static_cast<int>(i) + 1), TReportTextAlign::taLeftJustified,
                         FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
        FReport.AddRichText(row.Cells(1), nullptr, aResults[i]->DisplayName(), TReportTextAlign::taLeftJustified,
                            FReport.DefaultFontSize(), TFontStyles{}, FReport.DefaultFontName());
        // The order has to match the headings in AddActionsTable: the force along z is printed as
        // N_Ed, followed by the moments about x and y and the shear forces in x and y. The numbers
        // go through the report's Numbers(), so one that cannot be shown also triggers the notice
        // on page 1.
        const std::array<std::string, 5> values = {
            FReport.Numbers().Value(loads.FForceZ), FReport.Numbers().Value(loads.FMomentX),
            FReport.Numbers().Value(loads.FMomentY), FReport.Numbers().Value(loads.FForceX),
            FReport.Numbers().Value(loads.FForceY)};
        for (std::size_t c = 0; c < values.size(); ++c)
          FReport.AddLabel(row.Cells(c + 2), values[c], TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(),
                           TFontStyles{}, FReport.DefaultFontName());
      }
    } catch (...) {
      // Closes the block with the same gap as the normal path and passes the error on, so the
      // cursor is back on the outer band when the caller handles it.
      FReport.EndSubReport(3000);
      throw;
    }
    FReport.EndSubReport(3000);
  }
  FReport.BeginSubReport(keepTogether, false);
  try {
    TReportTableGrid* grid = AddUtilisationTable(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
      const TReportTableRow& row = grid->Rows(i + 1);
      const TCustomColumnCalcResult& result = *aResults[i];
      FReport.AddLabel(row.Cells(0), aRowLabel(static_cast<int>(i) + 1), TReportTextAlign::taLeftJustified,
                       FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
      FReport.AddRichText(row.Cells(1), nullptr, result.DisplayName(), TReportTextAlign::taLeftJustified,
                          FReport.DefaultFontSize(), TFontStyles{}, FReport.DefaultFontName());
      // Index 0 is steel and index 1 concrete. The index p selects the pair of columns: 2 + 2p for
      // the utilisation and 3 + 2p for the name of the proof, so steel fills columns 2 and 3 and
      // concrete 4 and 5.
      const std::array<const TCustomNachweisColumnShoe*, 2> proofs = {
          result.ColumnShoeProofs.GetDecisiveConcreteProof_Steel(),
          result.ColumnShoeProofs.GetDecisiveConcreteProof_Concrete()};
      for (std::size_t p = 0; p < proofs.size(); ++p) {
        // Without a decisive proof both cells of the pair stay empty, which differs from a
        // utilisation of 0.
        if (proofs[p] == nullptr) continue;
        FReport.AddLabel(row.Cells(2 + 2 * p), FReport.Numbers().Number(proofs[p]->FUtilisation, 2),
                         TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), TFontStyles{},
                         FReport.DefaultFontName());
        FReport.AddMemo(row.Cells(3 + 2 * p), nullptr, TColumnUtils::ProofName(proofs[p]->FProofName),
                        TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), TFontStyles{},
                        FReport.DefaultFontName());
      }
    }
  } catch (...) {
    // The gap is larger than after the actions table because this block ends the overview; keep it
    // equal to the one on the normal path.
    FReport.EndSubReport(7000);
    throw;
  }
  FReport.EndSubReport(7000);
}

// Creates the grid with its heading row filled; the remaining rows are left to AddOverview.
TReportTableGrid* TLoadCaseOverviewsChapter::AddActionsTable(int aRowCount) {
  TReportTableGrid* grid = FReport.AddTable(7, aRowCount, 5000, 600);
  grid->ParentWidth = false;
  const TReportUnits width = FReport.CurrentBand().ContainerWidth();
  grid->Width = width;
  const TReportUnits second = width / 4;
  // The description gets a quarter of the width and the six other columns share the rest equally:
  // 185000 gives 46250 and six times 23125. Integer division can leave the sum a few microns short
  // of the full width.
  const TReportUnits other = (width - second) / 6;
  for (int c = 0; c < 7; ++c) grid->SetColumnWidth(c, c == 1 ? second : other);
  // The unit suffixes are asked for at each build, so the headings follow the unit settings in
  // force at that time.
  const std::string force = TForceRecord::GetUnitSuffix();
  const std::string moment = TMomentRecord::GetUnitSuffix();
  const TFontStyles bold{TFontStyle::fsBold};
  const TReportTableRow& head = grid->Rows(0);
  FReport.AddMemo(head.Cells(0), nullptr, FReport.Res("TResAnchor.LoadCaseNo"), TReportTextAlign::taLeftJustified,
                  FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
  FReport.AddMemo(head.Cells(1), nullptr,
                  FReport.Res("TResAnchor.LoadCase") + " " + FReport.Res("TResCommon.Description"),
                  TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
  const std::array<std::string, 5> heads = {"N_Ed [" + force + "]", "M_Ed,x [" + moment + "]",
                                            "M_Ed,y [" + moment + "]", "V_Ed,x [" + force + "]",
                                            "V_Ed,y [" + force + "]"};
  for (std::size_t c = 0; c < heads.size(); ++c)
    FReport.AddRichText(head.Cells(c + 2), nullptr, heads[c], TReportTextAlign::taLeftJustified,
                        FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
  return grid;
}

// Creates one row more than there are load cases and fills the first with the headings. Their
// order is tied to the column arithmetic in AddOverview, so a new column has to be added in both
// places.
TReportTableGrid* TLoadCaseOverviewsChapter::AddUtilisationTable(int aLoadCaseCount) {
  TReportTableGrid* grid = FReport.AddTable(6, aLoadCaseCount + 1, 5000, 600);
  grid->ParentWidth = false;
  const TReportUnits width = FReport.CurrentBand().ContainerWidth();
  grid->Width = width;
  // The five fixed widths add up to 146000. In a band of 185000 the last column gets the remaining
  // 39000, the same as the name column of the steel proof.
  constexpr std::array<TReportUnits, 5> widths = {22000, 33000, 26000, 39000, 26000};
  TReportUnits rest = width;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    grid->SetColumnWidth(static_cast<int>(c), widths[c]);
    rest -= widths[c];
  }
  // A band narrower than 146000 would give a negative width, so the last column is limited to 0.
  grid->SetColumnWidth(5, std::max(0, rest));
  const std::string utilisation = FReport.Res("TResCommon.Utilisation") + " ";
  const std::array<std::string, 6> heads = {
      FReport.Res("TResAnchor.LoadCaseNo"),
      FReport.Res("TResAnchor.LoadCase") + "\n" + FReport.Res("TResCommon.Description"),
      utilisation + FReport.Res("TResAnchor.SteelFailure") + " [%]",
      FReport.Res("TResCommon.DecisiveProof"),
      utilisation + FReport.Res("TResAnchor.ConcreteFailure") + " [%]",
      FReport.Res("TResCommon.DecisiveProof")};
  for (std::size_t c = 0; c < heads.size(); ++c)
    FReport.AddMemo(grid->Rows(0).Cells(c), nullptr, heads[c], TReportTextAlign::taLeftJustified,
                    FReport.DefaultFontSize(), TFontStyles{TFontStyle::fsBold}, FReport.DefaultFontName());
  return grid;
}

}  // namespace korvant
