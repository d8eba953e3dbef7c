// The detail blocks of the anchorage proofs of one load case: per proof that carries load a bold
// title and a three-column table of the design action, the resistances and every factor of the
// proof, each cell a symbol with its scripts, an equals sign and the value.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "design/proofs/ColumnNachweise.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

namespace {

// Writes the blocks of one group.
class TAnchorDetailWriter {
 public:
  explicit TAnchorDetailWriter(TKorvantReport& aReport) : FReport(aReport) {}

  // A cell of a block: its pattern with one placeholder ("%s" for a value with its unit, "%.2f"
  // for a factor or a percentage) and the value's text.
  struct TCell {
    // Finished cell text: the pattern with its placeholder already filled, so Block only places
    // it.
    std::string Text;
    bool Plain = false;  // a plain label: the text keeps "_" and "^" as they are
  };
  // The number formatter supplies the unit, so a pattern names only the symbol and must hold one
  // "%s". The cell comes back with Plain false and is set as rich text.
  TCell Value(std::string_view aPattern, const auto& aRecord) {
    return {Format(aPattern, {FReport.Numbers().ValueWithUnit(aRecord)})};
  }
  // The number goes through the report's own formatter, which returns text, so the printf-style
  // placeholder has to become "%s" before Format sees it. For 0.954, "ψ_s,N = %.2f" turns into
  // "ψ_s,N = %s" and is filled with the value rounded to two decimals. A "%%" elsewhere in the
  // pattern is passed on to Format untouched.
  TCell Factor(std::string_view aPattern, double aValue) {
    std::string pattern(aPattern);
    // The pattern must contain "%.2f": without it find returns npos and replace throws
    // std::out_of_range. Only the first occurrence is replaced.
    pattern.replace(pattern.find("%.2f"), 4, "%s");
    return {Format(pattern, {FReport.Numbers().Number(aValue, 2)})};
  }
  // For symbols without scripts, such as "Ø"; the cell is built like that of Value and then marked
  // so that Block writes a label.
  TCell PlainValue(std::string_view aPattern, const auto& aRecord) {
    TCell cell = Value(aPattern, aRecord);
    cell.Plain = true;
    return cell;
  }

  // Sets the title, then one table row per inner list. A row may have fewer than three cells and
  // its remaining columns stay blank, but it must not have more, because the cell index is used
  // directly as the column index.
  void Block(const std::string& aTitle, std::initializer_list<std::vector<TCell>> aRows) {
    TKorvantReport& r = FReport;
    // The previous shifter is read while the memo is created and is then replaced by the memo
    // itself, so what is placed next by the current shifter refers to this title and no longer to
    // the block before.
    r.SetCurrentShifter(r.AddMemo(r.CurrentBand(), r.CurrentShifter(), aTitle, TReportTextAlign::taLeftJustified, 9,
                                  TFontStyles{TFontStyle::fsBold}, r.DefaultFontName()));
    // Three columns and no rows yet; the loop appends a row for each list, so the row count
    // follows from the caller's data.
    TReportTableGrid* grid = r.AddTable(3, 0, 5000, 1000);
    for (const std::vector<TCell>& cells : aRows) {
      TReportTableRow& row = r.AddTableRow(*grid);
      row.CellAttributes.Borders = TReportCellBorders{true, true, false, false};
      for (std::size_t c = 0; c < cells.size(); ++c) {
        // Rich text reads "_" and "^" as script marks, which the symbols rely on; a plain cell has
        // to go the other way to be shown literally.
        if (cells[c].Plain)
          r.AddLabel(row.Cells(c), cells[c].Text, TReportTextAlign::taLeftJustified, r.DefaultFontSize(), TFontStyles{},
                     r.DefaultFontName());
        else
          r.AddRichText(row.Cells(c), nullptr, cells[c].Text, TReportTextAlign::taLeftJustified, r.DefaultFontSize(),
                        TFontStyles{}, r.DefaultFontName());
      }
    }
    // Keeps the next block or heading clear of this table.
    r.SetBottomGap(5000);
  }

 private:
  // Not owned; the writer is a local of the chapter's Write and uses the report that the chapter
  // holds.
  TKorvantReport& FReport;
};

// The proof of exactly class T when it carries load; nullptr else.
template <class T>
const T* ShownAnchorProof(const TNachweisListColumnShoe& aProofs) {
  // The concrete proof type is kept, so the caller can read the fields of that proof without a
  // cast.
  const T* p = aProofs.GetProof<T>();
  // The null test must come first, as the utilisation is read from p. A utilisation of 0 gives
  // nullptr and so no block, 35 gives the proof, and a NaN gives it too. The summary table filters
  // its rows by the same ProofShown, which keeps both chapters in step.
  return p != nullptr && TAnchorProofChapter::ProofShown(p->FUtilisation) ? p : nullptr;
}

// The cells of the two cone blocks, in tension and in compression.
void AddConeDetailBlock(TAnchorDetailWriter& w, const std::string& aTitle, const TNachweisBetonausbruchZug& p) {
  // Tension and compression differ in the title alone. The compression proof is passed through the
  // same parameter, so it must stay convertible to TNachweisBetonausbruchZug. The last row has two
  // cells and leaves its third column blank.
  w.Block(
      aTitle,
      {{w.Value("N^g_Ed = %s", p.FNEdg), w.Value("N_Rk,c = %s", p.FNRkc), w.Value("N^0_Rk,c = %s", p.FNRkc0)},
       {w.Value("A_c,N = %s", p.FAcN), w.Value("A^0_c,N = %s", p.FAcN0), w.Factor("ψ_s,N = %.2f", p.FPsisN)},
       {w.Factor("ψ_re,N = %.2f", p.FPsireN), w.Factor("ψ_ec,N = %.2f", p.FPsiecN), w.Factor("ψ_M,N = %.2f", p.FPsiMN)},
       {w.Factor("γ_Mc = %.2f", p.FGammaMc), w.Value("N_Rdc = %s", p.FNRdc)}});
}

}  // namespace

// Tension blocks are written for both states, shear and combined blocks for the mounting state
// only. Each heading depends on the proof list, each block below it on its own proof's
// utilisation.
void TAnchorProofDetailsChapter::Write() {
  const TNachweisListColumnShoe& proofs = FResult.ColumnShoeProofs;
  TAnchorDetailWriter w(FReport);

  if (proofs.HasTensionProof()) {
    FReport.AddHeading2(FReport.Res("TResAnchor.TensionLoad"), 5000);
    if (const auto* p = ShownAnchorProof<TNachweisHerausziehen>(proofs))
      w.Block(
          FReport.Res("TResAnchor.FailureAnchorPullOut"),
          {{w.Value("N^h_Ed = %s", p->FNEdh), w.Value("N_Rk,p = %s", p->FNRkp), w.Factor("γ_Mp = %.2f", p->FGammaMp)},
           {w.Value("N_Rdp = %s", p->FNRdp)}});
    // The trailing space joins this common part to the load direction that each of the two titles
    // appends.
    const std::string cone = FReport.Res("TResAnchor.FailureConcreteCone") + " ";
    if (const auto* p = ShownAnchorProof<TNachweisBetonausbruchZug>(proofs))
      AddConeDetailBlock(w, cone + FReport.Res("TResAnchor.TensionLoad"), *p);
    // Fetched by its own class, so tension and compression can each get a block when both carry
    // load.
    if (const auto* p = ShownAnchorProof<TNachweisBetonausbruchDruck>(proofs))
      AddConeDetailBlock(w, cone + FReport.Res("TResColumn.Compression"), *p);
    // Differs from the cone block in the factor ψ_h,sp, which takes the place of ψ_M,N, and in
    // having its own partial factor γ_Msp.
    if (const auto* p = ShownAnchorProof<TNachweisBetonSpalten>(proofs))
      w.Block(FReport.Res("TResAnchor.FailureConcreteSplitting"),
              {{w.Value("N^g_Ed = %s", p->FNEdg), w.Value("N_Rk,sp = %s", p->FNRksp),
                w.Value("N^0_Rk,sp = %s", p->FNRksp0)},
               {w.Value("A_c,N = %s", p->FAcN), w.Value("A^0_c,N = %s", p->FAcN0), w.Factor("ψ_s,N = %.2f", p->FPsisN)},
               {w.Factor("ψ_re,N = %.2f", p->FPsireN), w.Factor("ψ_ec,N = %.2f", p->FPsiecN),
                w.Factor("ψ_h,sp = %.2f", p->FPsihsp)},
               {w.Factor("γ_Msp = %.2f", p->FGammaMsp), w.Value("N_Rd,sp = %s", p->FNRdsp)}});
    // The areas and factors here are those with the Nb index and come from separate fields, so
    // they must not be swapped for the A_c,N and ψ values of the cone.
    if (const auto* p = ShownAnchorProof<TNachweisLokalerBetonausbruch>(proofs))
      w.Block(FReport.Res("TResAnchor.FailureConcreteBlowOut"),
              {{w.Value("N^g_Ed = %s", p->FNEdg), w.Value("N_Rk,cb = %s", p->FNRkcb),
                w.Value("N^0_Rk,cb = %s", p->FNRkcb0)},
               {w.Value("A_c,Nb = %s", p->FAcNb), w.Value("A^0_c,Nb = %s", p->FAcNb0),
                w.Factor("ψ_s,Nb = %.2f", p->FPsisNb)},
               {w.Factor("ψ_g,Nb = %.2f", p->FPsigNb), w.Factor("ψ_ec,Nb = %.2f", p->FPsiecNb)},
               {w.Factor("γ_Mc = %.2f", p->FGammaMc), w.Value("N_Rdcb = %s", p->FNRdcb)}});
    // The two resistance parts F_lv,Rd and F_c,rd are listed here, whereas the summary table
    // prints the proof's FFRd. The diameter is the one plain cell of the chapter.
    if (const auto* p = ShownAnchorProof<TNachweisBetonDurchstanzen>(proofs))
      w.Block(FReport.Res("TResColumn.FailurePunching"),
              {{w.Value("F^h_Ed = %s", p->FFEdg), w.Value("F_lv,Rd = %s", p->FFlvrd), w.Value("F_c,rd = %s", p->FFcrd)},
               {w.Value("l_v = %s", p->Flv), w.PlainValue("Ø = %s", p->Fphi), w.Value("f_bd = %s", p->Ffbd)},
               {w.Value("f_ck,cube = %s", p->Ffck_cube), w.Value("h_u = %s", p->Fhu)}});
  }
  // The final state ends here, even if the list holds shear or combined proofs; the summary table
  // applies the same condition to its groups.
  if (!FMounting) return;

  if (proofs.HasShearProof()) {
    FReport.AddHeading2(FReport.Res("TResAnchor.ShearLoad"), 5000);
    // The lever-arm and edge blocks show the decisive case; a proof without one has no block.
    if (const auto* p = ShownAnchorProof<TNachweisQmH>(proofs))
      if (const TNachweisQmHItem* i = p->GetDecisiveCase())
        w.Block(
            FReport.Res("TResAnchor.FailureAnchorSteelWithLeverArm"),
            {{w.Value("V^h_Ed = %s", i->FVedh), w.Value("N^h_Ed = %s", i->FNedh), w.Value("V_Rk,s = %s", i->FVRksM)},
             {w.Value("M_Rks = %s", i->FMrks), w.Value("M^0_Rks = %s", i->FMrks0), w.Value("N_Rds = %s", i->FNrds)},
             {w.Value("l_a = %s", i->Fla), w.Factor("α_M = %.2f", i->FAlphaM)},
             {w.Factor("γ_Ms = %.2f", i->FGammaMsV), w.Value("V_Rd,s = %s", i->FVRdsM)}});
    // No decisive case is looked up: the values belong to the proof of the group itself.
    if (const auto* p = ShownAnchorProof<TNachweisPryoutGruppe>(proofs))
      w.Block(
          FReport.Res("TResAnchor.FailureConcretePryOut"),
          {{w.Value("V^g_Ed = %s", p->FVedg), w.Value("V_Rk,cp = %s", p->FVrkcp), w.Value("N_Rk,c = %s", p->FNRkc)},
           {w.Factor("k_8 = %.2f", p->Fk), w.Factor("γ_Mc = %.2f", p->FGammaMcp), w.Value("V_Rd,cp = %s", p->FVrdcp)}});
    // Two conditions apply: the proof as a whole must carry load, and it must have a decisive case
    // to take the values from. The summary table still shows a row when the second fails, with
    // empty action and resistance cells.
    if (const auto* p = ShownAnchorProof<TNachweisBetonkantenbruch>(proofs))
      if (const TNachweisBetonkantenbruchItem* i = p->GetDecisiveCase())
        w.Block(
            FReport.Res("TResAnchor.FailureConcreteEdge"),
            {{w.Value("V^g_Ed = %s", i->FVedg), w.Value("V_Rkc = %s", i->FVrkc), w.Value("V^0_Rk,c = %s", i->FVrkc0)},
             {w.Value("A_cv = %s", i->FAcv), w.Value("A^0_cv = %s", i->FAcv0), w.Factor("Ψ_s,V = %.2f", i->FPsisv)},
             {w.Factor("Ψ_h,V = %.2f", i->FPsihv), w.Factor("Ψ_α,V = %.2f", i->FPsiav),
              w.Factor("Ψ_re,V = %.2f", i->FPsirev)},
             {w.Factor("γ_Mc = %.2f", i->FGammaMc), w.Value("V_Rd,c = %s", i->FVRdc)}});
  }
  if (proofs.HasCombinedProof()) {
    FReport.AddHeading2(FReport.Res("TResAnchor.CombinedLoads"), 5000);
    // The three values are percentages: 45.678 is set as "45.68 %", the sign coming from the "%%"
    // in the pattern. The last one is the proof's overall utilisation, the same that decides
    // whether the block appears.
    if (const auto* p = ShownAnchorProof<TNachweisBetonInteraktion>(proofs))
      w.Block(FReport.Res("TResAnchor.FailureCombinedOther"),
              {{w.Factor("β^N = %.2f %%", p->FUtilisationN), w.Factor("β^V = %.2f %%", p->FUtilisationV),
                w.Factor("β^NV = %.2f %%", p->FUtilisation)}});
  }
}

}  // namespace korvant
