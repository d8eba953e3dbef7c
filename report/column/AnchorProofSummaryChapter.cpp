// The summary table of the anchorage proofs of one load case: per proof its design action, its
// design resistance, its utilisation and whether it holds, grouped by tension, shear and
// combined loads. The mounting state shows all three groups on a page of its own, the final
// state the tension group only.
#include <cmath>

#include "design/proofs/ColumnNachweise.h"
#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

namespace {

// Width of each of the four columns right of the proof name. Together they take 120000 units, and
// the name column gets what the band has left.
constexpr TReportUnits cSummaryValueColumnWidth = 30000;
// Cell border weights, given in thousandths of a millimetre.
constexpr TReportUnits cSummaryHeadBorder = 500;
// A fifth of the head's weight, which sets the head off from the rows below.
constexpr TReportUnits cSummaryRowBorder = 100;

// BorderWeight is set in points, so the weights above pass through here first.
double SummaryBorderPoints(TReportUnits aMicrons) { return aMicrons / kMicronsPerPoint; }

// Writes the rows of one summary table.
class TAnchorSummaryTable {
 public:
  // Keeps references to both, so report and grid must outlive the table object; in Write it is a
  // local beside them.
  TAnchorSummaryTable(TKorvantReport& aReport, TReportTableGrid& aGrid) : FReport(aReport), FGrid(aGrid) {}

  // Fills the first cell only. Unlike a proof row it sets its borders itself, which marks the
  // start of a group.
  void GroupRow(const std::string& aTitle) {
    TReportTableRow& row = FReport.AddTableRow(FGrid);
    row.CellAttributes.BorderWeight = SummaryBorderPoints(cSummaryRowBorder);
    row.CellAttributes.Borders = TReportCellBorders{true, true, false, false};
    FReport.AddLabel(row.Cells(0), aTitle, TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(),
                     TFontStyles{TFontStyle::fsBold}, FReport.DefaultFontName());
  }

  // A proof's row when it is shown; a missing action or resistance leaves its cell empty.
  void ProofRow(const TCustomNachweisColumnShoe* aProof, const std::string& aName, const TForceRecord* aAction,
                const TForceRecord* aResistance, bool aHint) {
    // A null proof is accepted, so a caller may pass the result of GetProof straight on. The test
    // stands before NewRow, because a row once added would remain in the table as an empty line.
    if (aProof == nullptr || !TAnchorProofChapter::ProofShown(aProof->FUtilisation)) return;
    TReportTableRow& row = NewRow(aName);
    // Printed without a unit, since the column head carries it.
    if (aAction != nullptr) Label(row.Cells(1), FReport.Numbers().Value(*aAction));
    if (aResistance != nullptr) Label(row.Cells(2), FReport.Numbers().Value(*aResistance));
    // The utilisation is that of the whole proof, even where action and resistance come from a
    // decisive case.
    const double utilisation = aProof->FUtilisation;
    Label(row.Cells(3), FReport.Numbers().Number(utilisation, 2) + " %");
    // Only a utilisation up to and including 100 % is proven; no number is not.
    const bool exceeded = !(utilisation <= 100);
    // The unrounded value decides: 100 is OK, while 100.004 prints as "100.00 %" and is still not
    // OK. A NaN fails the comparison with 100 and so counts as exceeded. With aHint a failed proof
    // also names supplementary reinforcement on a second line, which is why that text is a memo
    // and not a label.
    if (!exceeded)
      Label(row.Cells(4), FReport.Res("TResCommon.OK"));
    else if (!aHint)
      Label(row.Cells(4), FReport.Res("TResCommon.NotOK"));
    else
      FReport.AddMemo(
          row.Cells(4), nullptr,
          FReport.Res("TResCommon.NotOK") + "\r\n(" + FReport.Res("TResAnchor.SupplementaryReinforcement") + ")",
          TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), TFontStyles{}, FReport.DefaultFontName());
  }

  // The splitting reinforcement a head anchor needs: its area, always met by the bars chosen.
  void SplittingReinforcementRow(const TNachweisSpaltZugBewehrung& aProof) {
    // Does not pass through ProofShown: the row appears whenever the proof exists, and the
    // utilisation column shows the steel area instead of a percentage.
    TReportTableRow& row = NewRow(FReport.Res("TResColumn.SplittingReinforcement"));
    // Converted to cm² explicitly to match the unit written into the text below.
    const std::string area = FReport.Numbers().Number(aProof.FAsre_tot.GetValueIn(TSurfaceUnit::su_cm2), 2);
    // Rich text, so that "A_s" gets its subscript; Label would not set it.
    FReport.AddRichText(row.Cells(3), nullptr, Format("A_s = %s cm²", {area}), TReportTextAlign::taLeftJustified,
                        FReport.DefaultFontSize(), TFontStyles{}, FReport.DefaultFontName());
    Label(row.Cells(4), FReport.Res("TResCommon.OK"));
  }

 private:
  // Common start of the proof rows: thin border and bold name. Callers fill the returned row
  // before they add another, so the reference does not have to survive a growing grid.
  TReportTableRow& NewRow(const std::string& aName) {
    TReportTableRow& row = FReport.AddTableRow(FGrid);
    row.CellAttributes.BorderWeight = SummaryBorderPoints(cSummaryRowBorder);
    FReport.AddMemo(row.Cells(0), nullptr, aName, TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(),
                    TFontStyles{TFontStyle::fsBold}, FReport.DefaultFontName());
    return row;
  }
  // Regular weight, left-aligned, at the report's default size; the columns right of the name use
  // it for single-line values.
  void Label(TReportTableCell& aCell, const std::string& aText) {
    FReport.AddLabel(aCell, aText, TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), TFontStyles{},
                     FReport.DefaultFontName());
  }

  TKorvantReport& FReport;
  TReportTableGrid& FGrid;
};

}  // namespace

// The NaN test is needed because NaN > 0 is false: a proof without a valid number would otherwise
// vanish from the report instead of showing as failed. So 0 and negative values are hidden, while
// 0.01 and NaN are shown.
bool TAnchorProofChapter::ProofShown(double aUtilisation) {
  return aUtilisation > 0 || std::isnan(aUtilisation);
}

void TAnchorProofSummaryChapter::Write() {
  const TNachweisListColumnShoe& proofs = FResult.ColumnShoeProofs;
  // A tension proof in either list is enough, as the splitting reinforcement row is read from the
  // reinforcement list.
  const bool tension = proofs.HasTensionProof() || FResult.ColumnReinforcement.HasTensionProof();
  // In the final state shear and combined stay false whatever the list holds, which leaves the
  // tension group alone.
  const bool shear = FMounting && proofs.HasShearProof();
  const bool combined = FMounting && proofs.HasCombinedProof();
  // Must come before the page break and the heading, or a load case without proofs would leave an
  // empty page or a bare title.
  if (!tension && !shear && !combined) return;

  if (FMounting) FReport.NewPage();
  FReport.AddHeading2(FReport.Res("TResColumn.ProofsAnchorEN1992_4"), 5000);
  // Five columns and the head row, which therefore exists before it is formatted; the later rows
  // are appended by the table object.
  TReportTableGrid* grid = FReport.AddTable(5, 1, 5000, 600);
  TReportTableRow& head = grid->Rows(0);
  head.CellAttributes.BorderWeight = SummaryBorderPoints(cSummaryHeadBorder);
  // The width is set by hand from the band's container, so the grid must not follow its parent's
  // width.
  grid->ParentWidth = false;
  const TReportUnits width = FReport.CurrentBand().ContainerWidth();
  grid->Width = width;
  for (int c = 1; c < 5; ++c) grid->SetColumnWidth(c, cSummaryValueColumnWidth);
  // A container of 170000 units leaves 50000 for the names. The lower limit of 0 keeps the width
  // from going negative in a band narrower than the four value columns.
  grid->SetColumnWidth(0, std::max(0, width - 4 * cSummaryValueColumnWidth));
  const std::string force = " [" + TForceRecord::GetUnitSuffix() + "]";
  const std::string heads[] = {FReport.Res("TResCommon.Proof"), FReport.Res("TResAnchor.Action") + force,
                               FReport.Res("TResCommon.Resistance") + force, FReport.Res("TResCommon.Utilisation"),
                               FReport.Res("TResCommon.Status")};
  // The order of the heads must match the cell indices in ProofRow: 1 action, 2 resistance, 3
  // utilisation, 4 status.
  for (int c = 0; c < 5; ++c)
    FReport.AddMemo(head.Cells(c), nullptr, heads[c], TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(),
                    TFontStyles{TFontStyle::fsBold}, FReport.DefaultFontName());

  TAnchorSummaryTable table(FReport, *grid);
  if (tension) {
    table.GroupRow(FReport.Res("TResAnchor.TensionLoad"));
    // The pointers passed on refer to fields of the proof inside FResult and are read during the
    // call only. The last argument decides whether a failure mentions supplementary reinforcement;
    // it is false here and true for the concrete failures that follow.
    if (const auto* p = proofs.GetProof<TNachweisHerausziehen>())
      table.ProofRow(p, FReport.Res("TResAnchor.FailureAnchorPullOut"), &p->FNEdh, &p->FNRdp, false);
    const std::string cone = FReport.Res("TResAnchor.FailureConcreteCone") + " ";
    if (const auto* p = proofs.GetProof<TNachweisBetonausbruchZug>())
      table.ProofRow(p, cone + FReport.Res("TResAnchor.TensionLoad"), &p->FNEdg, &p->FNRdc, true);
    if (const auto* p = proofs.GetProof<TNachweisBetonausbruchDruck>())
      table.ProofRow(p, cone + FReport.Res("TResColumn.Compression"), &p->FNEdg, &p->FNRdc, true);
    if (const auto* p = proofs.GetProof<TNachweisBetonSpalten>())
      table.ProofRow(p, FReport.Res("TResAnchor.FailureConcreteSplitting"), &p->FNEdg, &p->FNRdsp, true);
    // Comes from the reinforcement list, not from the anchor proofs, but is placed next to the
    // splitting proof it belongs to.
    if (const auto* p = FResult.ColumnReinforcement.GetProof<TNachweisSpaltZugBewehrung>())
      table.SplittingReinforcementRow(*p);
    if (const auto* p = proofs.GetProof<TNachweisLokalerBetonausbruch>())
      table.ProofRow(p, FReport.Res("TResAnchor.FailureConcreteBlowOut"), &p->FNEdg, &p->FNRdcb, true);
    if (const auto* p = proofs.GetProof<TNachweisBetonDurchstanzen>())
      table.ProofRow(p, FReport.Res("TResColumn.FailurePunching"), &p->FFEdg, &p->FFRd, true);
    // The two steel rows take their name from the proof itself instead of a text resource.
    if (const auto* p = proofs.GetProof<TNachweisZugStahlbruch>())
      table.ProofRow(p, p->FProofName, &p->FNEdreh, &p->FNRdre, false);
    if (const auto* p = proofs.GetProof<TNachweisDruckStahlbruch>())
      table.ProofRow(p, p->FProofName, &p->FNEdreh, &p->FNRdre, false);
  }
  if (shear) {
    table.GroupRow(FReport.Res("TResAnchor.ShearLoad"));
    // The lever-arm and edge rows show the decisive case's action and resistance; without one
    // those cells stay empty.
    if (const auto* p = proofs.GetProof<TNachweisQmH>()) {
      // May be null; the conditional expressions below then pass nullptr instead of forming the
      // address of a field in no object, and the row keeps its utilisation and status.
      const TNachweisQmHItem* item = p->GetDecisiveCase();
      table.ProofRow(p, FReport.Res("TResAnchor.FailureAnchorSteelWithLeverArm"), item ? &item->FVedh : nullptr,
                     item ? &item->FVRdsM : nullptr, false);
    }
    if (const auto* p = proofs.GetProof<TNachweisBetonkantenbruch>()) {
      const TNachweisBetonkantenbruchItem* item = p->GetDecisiveCase();
      table.ProofRow(p, FReport.Res("TResAnchor.FailureConcreteEdge"), item ? &item->FVedg : nullptr,
                     item ? &item->FVRdc : nullptr, false);
    }
    if (const auto* p = proofs.GetProof<TNachweisPryoutGruppe>())
      table.ProofRow(p, FReport.Res("TResAnchor.FailureConcretePryOut"), &p->FVedg, &p->FVrdcp, true);
  }
  if (combined) {
    table.GroupRow(FReport.Res("TResAnchor.CombinedLoads"));
    // GetProof may return nullptr here, which ProofRow treats as nothing to show. An interaction
    // has no single action or resistance, so both cells stay empty.
    table.ProofRow(proofs.GetProof<TNachweisBetonInteraktion>(), FReport.Res("TResAnchor.FailureCombinedOther"),
                   nullptr, nullptr, false);
  }
}

}  // namespace korvant
