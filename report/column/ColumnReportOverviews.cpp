// The load-case overviews of the column report: per limit state the design actions of every
// load case and the decisive steel and concrete utilisations of the column shoes.
#include <array>

#include "core/FormatText.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/results/ColumnCalcResult.h"
#include "design/results/ColumnUtils.h"
#include "report/column/ColumnReport.h"

namespace korvant {

namespace {

// Keeping a table on one page is given up from this many load cases on.
constexpr std::size_t cOverviewKeepTogetherLimit = 20;

}  // namespace

// Writes up to three overviews in the order mounting, final, fire, each from its own result list.
// The lists are checked independently, so a column with final results but no mounting results gets
// the final overview alone, with no heading over an empty table. Without a current result nothing
// is added.
void TColumnReport::AddOverviews() {
  const TColumnCalcResultItem* item = Dm().CurrentColumnResult();
  if (item == nullptr) return;
  if (!item->ColumnResultListS1.empty()) AddOverviewMounting(*item);
  if (!item->ColumnResultListS2.empty()) AddOverviewFinal(*item);
  if (!item->ColumnResultListFire.empty()) AddOverviewFire(*item);
}

// The row label goes through the text resources with the pattern "M%d", so number 1 becomes M1
// under that pattern and stands apart from the plain numbers of the other two overviews. The
// lambda captures this because Texts() belongs to the report.
void TColumnReport::AddOverviewMounting(const TColumnCalcResultItem& aItem) {
  AddOverview(aItem.ColumnResultListS1, "TResColumn.OverviewDesignMounting", "TResColumn.DesignActionsColumnMounting",
              [this](int i) { return Texts().Format("TResColumn.MountingLoadCaseShort", "M%d", {i}); });
}

// Final load cases are labelled with the bare one-based number, so this lambda needs no access to
// the report.
void TColumnReport::AddOverviewFinal(const TColumnCalcResultItem& aItem) {
  AddOverview(aItem.ColumnResultListS2, "TResColumn.OverviewDesignFinal", "TResColumn.DesignActionsColumnFinal",
              [](int i) { return std::to_string(i); });
}

void TColumnReport::AddOverviewFire(const TColumnCalcResultItem& aItem) {
  AddOverview(aItem.ColumnResultListFire, "TResColumn.OverviewDesignFire", "TResColumn.DesignActionsColumnFire",
              [](int i) { return std::to_string(i); });
}

// Builds one overview as two sub-reports, actions first, then utilisations. Both walk aResults in
// the same order, so row i + 1 stands for the same load case in both tables. The list type is a
// template parameter; dereferenced elements must bind to TCustomColumnCalcResult. aRowLabel
// receives the one-based number, not the index.
template <class TList>
void TColumnReport::AddOverview(const TList& aResults, const std::string& aOverviewKey,
                                const std::string& aActionsKey, const std::function<std::string(int)>& aRowLabel) {
  const std::size_t n = aResults.size();
  // The comparison is strict: 19 load cases keep each table together, 20 give that up.
  const bool keepTogether = n < cOverviewKeepTogetherLimit;
  const TFontStyles bold{TFontStyle::fsBold};
  AddHeading1(Res(aOverviewKey), 5000);
  {
    // Each BeginSubReport needs its EndSubReport even when filling the table throws; hence the
    // catch block that closes it and then rethrows.
    BeginSubReport(keepTogether, false);
    try {
      AddHeading3(Res(aActionsKey), 5000);
      // This row count includes the head row, hence n + 1; AddUtilisationTable takes the bare
      // number of load cases and adds the head itself.
      TReportTableGrid* grid = AddActionsTable(static_cast<int>(n) + 1);
      for (std::size_t i = 0; i < n; ++i) {
        // Row 0 already holds the column heads, so load case i goes to row i + 1.
        const TReportTableRow& row = grid->Rows(i + 1);
        const TLoad& loads = aResults[i]->Loads;
        AddLabel(row.Cells(0), aRowLabel(static_cast<int>(i) + 1), TReportTextAlign::taLeftJustified,
                 FDefaultFontSize, bold, FDefaultFontName);
        AddRichText(row.Cells(1), nullptr, loads.FName, TReportTextAlign::taLeftJustified, FDefaultFontSize,
                    TFontStyles{}, FDefaultFontName);
        // The order must match the heads in AddActionsTable: FForceZ is shown as N_Ed, then come
        // the two moments, then FForceX and FForceY as shear. The units stand in the heads.
        const std::array<std::string, 5> values = {Numbers().Value(loads.FForceZ), Numbers().Value(loads.FMomentX),
                                                   Numbers().Value(loads.FMomentY), Numbers().Value(loads.FForceX),
                                                   Numbers().Value(loads.FForceY)};
        for (std::size_t c = 0; c < values.size(); ++c)
          AddLabel(row.Cells(c + 2), values[c], TReportTextAlign::taLeftJustified, FDefaultFontSize, TFontStyles{},
                   FDefaultFontName);
      }
    } catch (...) {
      EndSubReport(3000);
      throw;
    }
    EndSubReport(3000);
  }
  BeginSubReport(keepTogether, false);
  try {
    TReportTableGrid* grid = AddUtilisationTable(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
      const TReportTableRow& row = grid->Rows(i + 1);
      const TCustomColumnCalcResult& result = *aResults[i];
      AddLabel(row.Cells(0), aRowLabel(static_cast<int>(i) + 1), TReportTextAlign::taLeftJustified, FDefaultFontSize,
               bold, FDefaultFontName);
      AddRichText(row.Cells(1), nullptr, result.Loads.FName, TReportTextAlign::taLeftJustified, FDefaultFontSize,
                  TFontStyles{}, FDefaultFontName);
      // Steel first, concrete second: the index p decides the columns below, so this order has to
      // agree with the heads of AddUtilisationTable.
      const std::array<const TCustomNachweisColumnShoe*, 2> proofs = {
          result.ColumnShoeProofs.GetDecisiveConcreteProof_Steel(),
          result.ColumnShoeProofs.GetDecisiveConcreteProof_Concrete()};
      for (std::size_t p = 0; p < proofs.size(); ++p) {
        // Without a decisive proof both of its cells stay empty, while the other proof of the same
        // load case is still written.
        if (proofs[p] == nullptr) continue;
        // Each proof takes two neighbouring columns, utilisation and proof name: p = 0 fills
        // columns 2 and 3, p = 1 fills 4 and 5.
        AddLabel(row.Cells(2 + 2 * p), Numbers().Number(proofs[p]->FUtilisation, 2), TReportTextAlign::taLeftJustified,
                 FDefaultFontSize, TFontStyles{}, FDefaultFontName);
        AddMemo(row.Cells(3 + 2 * p), nullptr, TColumnUtils::ProofName(proofs[p]->FProofName),
                TReportTextAlign::taLeftJustified, FDefaultFontSize, TFontStyles{}, FDefaultFontName);
      }
    }
  } catch (...) {
    EndSubReport(7000);
    throw;
  }
  EndSubReport(7000);
}

// Creates the seven-column table of design actions and fills its head; the caller fills the rows
// from 1 on. aRowCount counts the head row.
TReportTableGrid* TColumnReport::AddActionsTable(int aRowCount) {
  TReportTableGrid* grid = AddTable(7, aRowCount, 5000, 600);
  grid->ParentWidth = false;
  const TReportUnits width = FCurrentBand->ContainerWidth();
  grid->Width = width;
  // The description column gets a quarter of the width, the other six share the rest equally. A
  // width of 180000 gives 45000 and six times 22500; integer division may leave a few units unused
  // at the right.
  const TReportUnits second = width / 4;
  const TReportUnits other = (width - second) / 6;
  for (int c = 0; c < 7; ++c) grid->SetColumnWidth(c, c == 1 ? second : other);
  const std::string force = TForceRecord::GetUnitSuffix();
  const std::string moment = TMomentRecord::GetUnitSuffix();
  const TFontStyles bold{TFontStyle::fsBold};
  const TReportTableRow& head = grid->Rows(0);
  AddMemo(head.Cells(0), nullptr, Res("TResAnchor.LoadCaseNo"), TReportTextAlign::taLeftJustified, FDefaultFontSize,
          bold, FDefaultFontName);
  AddMemo(head.Cells(1), nullptr, Res("TResAnchor.LoadCase") + " " + Res("TResCommon.Description"),
          TReportTextAlign::taLeftJustified, FDefaultFontSize, bold, FDefaultFontName);
  const std::array<std::string, 5> heads = {"N_Ed [" + force + "]", "M_Ed,x [" + moment + "]",
                                            "M_Ed,y [" + moment + "]", "V_Ed,x [" + force + "]",
                                            "V_Ed,y [" + force + "]"};
  for (std::size_t c = 0; c < heads.size(); ++c)
    AddRichText(head.Cells(c + 2), nullptr, heads[c], TReportTextAlign::taLeftJustified, FDefaultFontSize, bold,
                FDefaultFontName);
  return grid;
}

// Creates the six-column utilisation table with one row more than there are load cases, and fills
// that extra row 0 as the head.
TReportTableGrid* TColumnReport::AddUtilisationTable(int aLoadCaseCount) {
  TReportTableGrid* grid = AddTable(6, aLoadCaseCount + 1, 5000, 600);
  grid->ParentWidth = false;
  const TReportUnits width = FCurrentBand->ContainerWidth();
  grid->Width = width;
  // Fixed widths for the first five columns, 146000 in total; the sixth takes what is left of the
  // band.
  constexpr std::array<TReportUnits, 5> widths = {22000, 33000, 26000, 39000, 26000};
  TReportUnits rest = width;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    grid->SetColumnWidth(static_cast<int>(c), widths[c]);
    rest -= widths[c];
  }
  // At a band width of 180000 the last column gets 34000. The lower bound of 0 keeps the width
  // from turning negative on a band narrower than 146000.
  grid->SetColumnWidth(5, std::max(0, rest));
  const std::string utilisation = Res("TResCommon.Utilisation") + " ";
  const std::array<std::string, 6> heads = {
      Res("TResAnchor.LoadCaseNo"),
      Res("TResAnchor.LoadCase") + "\n" + Res("TResCommon.Description"),
      utilisation + Res("TResAnchor.SteelFailure") + " [%]",
      Res("TResCommon.DecisiveProof"),
      utilisation + Res("TResAnchor.ConcreteFailure") + " [%]",
      Res("TResCommon.DecisiveProof")};
  for (std::size_t c = 0; c < heads.size(); ++c)
    AddMemo(grid->Rows(0).Cells(c), nullptr, heads[c], TReportTextAlign::taLeftJustified, FDefaultFontSize,
            TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  return grid;
}

}  // namespace korvant
