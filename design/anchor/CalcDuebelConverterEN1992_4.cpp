/*
 * Copies one catalogue anchor into a calculation anchor in three steps: base values, EN 1992-4
 * values, then N_Rk,p of the temperature range. The steps read only the source and the run's input
 * and write separate fields, so the exported ones can also run alone. A catalogue entry covers one
 * concrete state; k1 and N_Rk,p for the other state come from its PartnerDuebel. Optional parts
 * are copied only when present, and a skipped part keeps what the target already held, so zeros
 * for missing data presuppose a newly constructed target.
 */
#include "design/anchor/CalcDuebelConverterEN1992_4.h"

#include <charconv>
#include <exception>

#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBLists.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/InvalidCast.h"
#include "design/anchor/LocalPlausibility.h"
#include "design/results/PlausibilityList.h"

namespace korvant {

namespace {

// A null list and an empty one count alike. The answer steers two places that must agree: where
// γ_inst comes from and whether the tension partial factors of the concrete are left at 0.
bool ConverterHasDrillingList(const TDuebel_EN1992_4Mechanical& aSource) {
  return aSource.Bohrverfahren_Reinigungstyp && aSource.Bohrverfahren_Reinigungstyp->Count() > 0;
}

// The steel strength of the anchor entry; the strength class decides where the entry has none.
double ConverterSteelStrength(double aOwnValue, double aClassValue) { return aOwnValue > 0 ? aOwnValue : aClassValue; }

// Without a drilling list the anchor's own Gamma2_N holds; with one, the entry for the run's
// drilling and cleaning decides. Gamma2_N is then no fallback, even when no entry matches.
double ConverterInstallationFactorN(const TDuebel_EN1992_4Mechanical& aSource, const TCalcParameterEN1992_4& aInput) {
  if (!ConverterHasDrillingList(aSource)) return aSource.Gamma2_N;
  const TBohrverfahren_Reinigungstyp* entry = aSource.Bohrverfahren_Reinigungstyp->GetItemByBohrverfahrenReinigungstyp(
      aInput.FInst.FDrillingKind, aInput.FInst.FReinigungsType);
  // No entry for this drilling and cleaning: 0 makes the design report a zero resistance.
  if (entry == nullptr) return 0;
  // The water-filled value counts only when the entry gives one. With Gamma_instN 1.2 and
  // Gamma_instNWaterfilled 1.4 a water-filled hole yields 1.4; with 0 for the latter it yields
  // 1.2.
  if (aInput.FInst.FBohrlochType == TBohrlochType::bltWassergefuellt && entry->Gamma_instNWaterfilled > 0)
    return entry->Gamma_instNWaterfilled;
  return entry->Gamma_instN;
}

// Both special cases draw on the same catalogue columns, ScrSp_Fall2 for instance, and the two
// flags decide which object receives them. Each flag is written either way, but the values follow
// only when it is set, so FEnabled has to be checked before they are used.
void ConverterCopySonderfaelle(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource) {
  TSonderfall_W_FAZ& faz = aTarget.SonderfallW_FAZ();
  faz.FEnabled = aSource.IsAbweichungSpaltenW_FAZ;
  if (faz.FEnabled) {
    faz.FNRksp0_Fall2 = aSource.NRksp0_Fall2;
    faz.FScrSp_Fall2 = aSource.ScrSp_Fall2;
    faz.FCcrSp_Fall2 = aSource.CcrSp_Fall2;
    faz.FNRksp0_Mindest = aSource.NRksp0_Mindest;
    // This case takes its minimum values from the Fall1 columns alone; W_VIZ below takes the Fall1
    // and the Fall2 pair.
    faz.FScrSp_Mindest = aSource.ScrSp_Mindest_Fall1;
    faz.FCcrSp_Mindest = aSource.CcrSp_Mindest_Fall1;
  }
  TSonderfall_W_VIZ& viz = aTarget.SonderfallW_VIZ();
  viz.FEnabled = aSource.IsAbweichungSpaltenW_VIZ;
  if (viz.FEnabled) {
    viz.FScrSp_Fall2 = aSource.ScrSp_Fall2;
    viz.FCcrSp_Fall2 = aSource.CcrSp_Fall2;
    viz.FNRksp0_hmin = aSource.NRksp0_Mindest;
    viz.FScrSp_hmin_Fall1 = aSource.ScrSp_Mindest_Fall1;
    viz.FCcrSp_hmin_Fall1 = aSource.CcrSp_Mindest_Fall1;
    viz.FScrSp_hmin_Fall2 = aSource.ScrSp_Mindest_Fall2;
    viz.FCcrSp_hmin_Fall2 = aSource.CcrSp_Mindest_Fall2;
  }
}

// A 0 is copied like any other number, because it carries meaning in the target: no approval value
// for a resistance, the default for a characteristic distance.
void ConverterCopyFire(TBrandbeanspruchung& aTarget, const TBrandbeanspruchungEC& aSource) {
  aTarget.Fcminfi = aSource.cminfi;
  aTarget.Fsminfi = aSource.sminfi;
  aTarget.Fccrnfi = aSource.ccrnfi;
  aTarget.Fscrnfi = aSource.scrnfi;
  aTarget.FNrksfi30 = aSource.Nrksfi30;
  aTarget.FNrksfi60 = aSource.Nrksfi60;
  aTarget.FNrksfi90 = aSource.Nrksfi90;
  aTarget.FNrksfi120 = aSource.Nrksfi120;
  aTarget.FNrkpfi30 = aSource.Nrkpfi30;
  aTarget.FNrkpfi60 = aSource.Nrkpfi60;
  aTarget.FNrkpfi90 = aSource.Nrkpfi90;
  aTarget.FNrkpfi120 = aSource.Nrkpfi120;
  aTarget.FNrkcfi30 = aSource.Nrkcfi30;
  aTarget.FNrkcfi60 = aSource.Nrkcfi60;
  aTarget.FNrkcfi90 = aSource.Nrkcfi90;
  aTarget.FNrkcfi120 = aSource.Nrkcfi120;
  aTarget.FVrksfi30 = aSource.Vrksfi30;
  aTarget.FVrksfi60 = aSource.Vrksfi60;
  aTarget.FVrksfi90 = aSource.Vrksfi90;
  aTarget.FVrksfi120 = aSource.Vrksfi120;
  aTarget.FMrks0fi30 = aSource.Mrks0fi30;
  aTarget.FMrks0fi60 = aSource.Mrks0fi60;
  aTarget.FMrks0fi90 = aSource.Mrks0fi90;
  aTarget.FMrks0fi120 = aSource.Mrks0fi120;
}

// Works on the base types of both sides, where the α values are found. The sets with and without
// hole clearance are both copied whatever the run's annular gap is; the choice between them is not
// made here.
void ConverterCopyAlphaValues(TCustomSeismicEN1992_4& aTarget, const TSeismicBetonEC& aSource) {
  aTarget.FAlphaGap_Ns_Lochspiel = aSource.AlphaGap_Ns_Lochspiel;
  aTarget.FAlphaGap_Np_Lochspiel = aSource.AlphaGap_Np_Lochspiel;
  aTarget.FAlphaGap_Nc_Lochspiel = aSource.AlphaGap_Nc_Lochspiel;
  aTarget.FAlphaGap_Nsp_Lochspiel = aSource.AlphaGap_Nsp_Lochspiel;
  aTarget.FAlphaGap_Vs_Lochspiel = aSource.AlphaGap_Vs_Lochspiel;
  aTarget.FAlphaGap_Vc_Lochspiel = aSource.AlphaGap_Vc_Lochspiel;
  aTarget.FAlphaGap_Vcp_Lochspiel = aSource.AlphaGap_Vcp_Lochspiel;
  aTarget.FAlphaGap_Ns_KeinLochspiel = aSource.AlphaGap_Ns_KeinLochspiel;
  aTarget.FAlphaGap_Np_KeinLochspiel = aSource.AlphaGap_Np_KeinLochspiel;
  aTarget.FAlphaGap_Nc_KeinLochspiel = aSource.AlphaGap_Nc_KeinLochspiel;
  aTarget.FAlphaGap_Nsp_KeinLochspiel = aSource.AlphaGap_Nsp_KeinLochspiel;
  aTarget.FAlphaGap_Vs_KeinLochspiel = aSource.AlphaGap_Vs_KeinLochspiel;
  aTarget.FAlphaGap_Vc_KeinLochspiel = aSource.AlphaGap_Vc_KeinLochspiel;
  aTarget.FAlphaGap_Vcp_KeinLochspiel = aSource.AlphaGap_Vcp_KeinLochspiel;
  aTarget.FAlphaSeis_Ns_Einzel = aSource.AlphaSeis_Ns_Einzel;
  aTarget.FAlphaSeis_Np_Einzel = aSource.AlphaSeis_Np_Einzel;
  aTarget.FAlphaSeis_Nc_Einzel = aSource.AlphaSeis_Nc_Einzel;
  aTarget.FAlphaSeis_Nsp_Einzel = aSource.AlphaSeis_Nsp_Einzel;
  aTarget.FAlphaSeis_Vs_Einzel = aSource.AlphaSeis_Vs_Einzel;
  aTarget.FAlphaSeis_Vc_Einzel = aSource.AlphaSeis_Vc_Einzel;
  aTarget.FAlphaSeis_Vcp_Einzel = aSource.AlphaSeis_Vcp_Einzel;
  aTarget.FAlphaSeis_Ns_Gruppe = aSource.AlphaSeis_Ns_Gruppe;
  aTarget.FAlphaSeis_Np_Gruppe = aSource.AlphaSeis_Np_Gruppe;
  aTarget.FAlphaSeis_Nc_Gruppe = aSource.AlphaSeis_Nc_Gruppe;
  aTarget.FAlphaSeis_Nsp_Gruppe = aSource.AlphaSeis_Nsp_Gruppe;
  aTarget.FAlphaSeis_Vs_Gruppe = aSource.AlphaSeis_Vs_Gruppe;
  aTarget.FAlphaSeis_Vc_Gruppe = aSource.AlphaSeis_Vc_Gruppe;
  aTarget.FAlphaSeis_Vcp_Gruppe = aSource.AlphaSeis_Vcp_Gruppe;
}

// With the annular gap considered the approval's formulas hold; without it a divergent value
// of the approval replaces them.
void ConverterCopySeismic(TSeismicEN1992_4_mech& aTarget, const TSeismicEN1992_4Mechanical& aSource, bool aRingspalt) {
  // One flag covers both displacements, so they switch together. With no gap, the flag set and
  // DivergentDeltaNSeis 4.5, the target text becomes "4.5"; otherwise it is the catalogue's own
  // text. A divergent 0 becomes "0", which differs from the empty text that stands for no formula.
  if (aRingspalt || !aSource.HasDivergentDelta) {
    aTarget.FDeltaNSeis_C2 = aSource.DeltaNSeis_C2;
    aTarget.FDeltaVSeis_C2 = aSource.DeltaVSeis_C2;
  } else {
    aTarget.FDeltaNSeis_C2 = FormulaTextOfNumber(aSource.DivergentDeltaNSeis);
    aTarget.FDeltaVSeis_C2 = FormulaTextOfNumber(aSource.DivergentDeltaVSeis);
  }
  aTarget.FIsPsiCAbweichung_C1 = aSource.IsPsiCAbweichung_C1;
  aTarget.FIsPsiCAbweichung_C2 = aSource.IsPsiCAbweichung_C2;
  aTarget.FNRks0Seis_C1 = aSource.NRks0Seis_C1;
  aTarget.FGammaMsNSeis_C1 = aSource.GammaMsNSeis_C1;
  aTarget.FNRks0Seis_C2 = aSource.NRks0Seis_C2;
  aTarget.FNRkp0Seis_C1 = aSource.NRkp0Seis_C1;
  aTarget.FNRkp0Seis_C1_72_120 = aSource.NRkp0Seis_C1_72_120;
  aTarget.FNRkp0Seis_C2 = aSource.NRkp0Seis_C2;
  aTarget.FNRkp0Seis_C2_72_120 = aSource.NRkp0Seis_C2_72_120;
  aTarget.FVRks0Seis_C1 = aSource.VRks0Seis_C1;
  aTarget.FGammaMsVSeis_C1 = aSource.GammaMsVSeis_C1;
  // Shear has its own flag, so it can stay on the formula while the displacements switch, or the
  // reverse. The C1 value above has no divergent form.
  aTarget.FVRks0Seis_C2 = (aRingspalt || !aSource.HasDivergentVrks)
                              ? aSource.VRks0Seis_C2
                              : FormulaTextOfNumber(aSource.DivergentVrks0Seis_C2);
  aTarget.Fk8seis_C1 = aSource.K8_Seis_C1;
  ConverterCopyAlphaValues(aTarget, aSource);
}

// The source is the fatigue part of the catalogue anchor, so df, smin and cmin are the fatigue
// values and go into the fatigue object alone.
void ConverterCopyFatigue(TFatiqueEN1992_4_Mech& aTarget, const TDynamicEN1992_4Mechanical& aSource) {
  aTarget.fdf = aSource.df;
  aTarget.Ftfix_min = aSource.tfix_min;
  aTarget.Fsmin = aSource.smin;
  aTarget.Fcmin = aSource.cmin;
  aTarget.FDeltaNRks0Inf = aSource.DeltaNRks0Inf;
  aTarget.FGammaMsNfat = aSource.GammaMsNfat;
  aTarget.FGammaMcNfat = aSource.GammaMcNfat;
  aTarget.FFactor_DeltaNRkc0 = aSource.Factor_DeltaNRkc0;
  aTarget.FFactor_DeltaNRksp0 = aSource.Factor_DeltaNRksp0;
  aTarget.FFactor_DeltaNRkcb0 = aSource.Factor_DeltaNRkcb0;
  aTarget.FPsiFN = aSource.PsiFN;
  aTarget.FDeltaVRks0Inf = aSource.DeltaVRks0Inf;
  aTarget.FGammaMsVFat = aSource.GammaMsVFat;
  aTarget.FFactor_DeltaVRkcp0 = aSource.Factor_DeltaVRkcp0;
  aTarget.FFactor_DeltaVRkc0 = aSource.Factor_DeltaVRkc0;
  aTarget.FGammaMcVfat = aSource.GammaMcVfat;
  aTarget.FPsiFV = aSource.PsiFV;
  aTarget.Falphas = aSource.alphas;
  aTarget.FAlphac = aSource.Alphac;
}

void ConverterCopyEN1992_4Values(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource,
                        const TCalcParameterEN1992_4& aInput, TDuebelPlausibilityList* aMessages) {
  aTarget.Fscrn = aSource.scrn;
  aTarget.Fccrn = aSource.ccrn;
  aTarget.Fmind = aSource.mind;
  aTarget.Flf = aSource.lf;
  aTarget.FAsp = aSource.Asp;
  aTarget.Fhsp = aSource.hsp;
  aTarget.Fmindred = aSource.mindred;
  // ψ_c may come from a formula of the approval: a failing one is reported, never raised.
  try {
    aTarget.FFactorConcrete = aSource.GetPsiBetonfck(aInput.FConcrete.FFck);
  } catch (const std::exception&) {
    // The throw skips the assignment above, so without this line the field would keep what it held
    // before. The conversion goes on afterwards; without a message list the 0 is the only trace of
    // the failure.
    aTarget.FFactorConcrete = 0;
    if (aMessages) AddCatalogueFormulaError(*aMessages, aSource, aSource.Psi_c);
  }
  aTarget.FGammaInst_N = ConverterInstallationFactorN(aSource, aInput);
  aTarget.FGammaInst_V = aSource.Gamma2_V;
  aTarget.FNRksp0 = aSource.NRksp0_Fall1;
  aTarget.FN_Verschiebung = aSource.N_Verschiebung;
  aTarget.FDelta_N_0 = aSource.Delta_N_0;
  aTarget.FDelta_N_unendlich = aSource.Delta_N_unendlich;
  aTarget.FV_Verschiebung = aSource.V_Verschiebung;
  aTarget.FDelta_V_0 = aSource.Delta_V_0;
  aTarget.FDelta_V_unendlich = aSource.Delta_V_unendlich;
  aTarget.FHasVariableVerankerungstiefe = aSource.HasVariableVerankerungstiefe;
  aTarget.FAspmin = aSource.Apr_req;
  aTarget.FE_s = aSource.E_s;
  ConverterCopySonderfaelle(aTarget, aSource);
  // The target's parts exist from its constructor on, so only the catalogue's pointers need a null
  // check.
  if (aSource.Brandbeanspruchung) ConverterCopyFire(aTarget.Brandbeanspruchung(), *aSource.Brandbeanspruchung);
  if (aSource.Seismic)
    ConverterCopySeismic(aTarget.Seismic(), *aSource.Seismic, aInput.FGeometry.FAnchorGroup.FRingspalt);
  if (aSource.Fatique) ConverterCopyFatigue(aTarget.Fatique(), *aSource.Fatique);
}

// N_Rk,p of the anchor's range for the temperature into the field of its concrete state.
void ConverterApplyRangeOf(TCalcDuebelEN1992_4_Mech& aTarget, const TCustomDuebelEU& aAnchor, double aShortTime) {
  // The cast gives null when no range was returned and also when the range is of another class.
  // Either way the field stays as it was, which is 0 in a new target.
  const auto* range = dynamic_cast<const TTemperaturbereichEN1992_4Mechanical*>(aAnchor.GetTemperaturbereich(aShortTime));
  if (range == nullptr) return;
  // The state is asked of the anchor passed in, not of the selected product, so one function
  // serves both: a cracked entry fills FNRkp_cr and its uncracked partner FNRkp_ucr.
  if (aAnchor.IsBetonGerissen())
    aTarget.FNRkp_cr = range->NRkp_StandardDicke;
  else
    aTarget.FNRkp_ucr = range->NRkp_StandardDicke;
}

}  // namespace

// A kind added to the enumeration gets 2.0 until it has a case of its own here.
double GetK4OfForceIntroduction(TKrafteinleitungType aKrafteinleitung) {
  switch (aKrafteinleitung) {
    case TKrafteinleitungType::Kraftkontrolliert: return 1.5;
    case TKrafteinleitungType::Betonschraube: return 1.0;
    case TKrafteinleitungType::Verbundanker: return 0.5;
    default: return 2.0;  // path-controlled, headed and unknown
  }
}

std::string FormulaTextOfNumber(double aValue) {
  // std::to_chars writes the shortest text that reads back as the same double, so 2.0 becomes "2"
  // and 0.1 becomes "0.1". That takes at most 24 characters, so the buffer holds any double. No
  // terminating zero is written, hence the end taken from result.ptr.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
  return std::string(buffer, result.ptr);
}

void ApplyForceIntroduction(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource) {
  // Factor and kind are set from one value and so stay consistent. An anchor without a family
  // counts as None and gets k4 2.0.
  const TFamilie* familie = aSource.Familie();
  const TKrafteinleitungType kind = familie ? familie->Krafteinleitung : TKrafteinleitungType::None;
  aTarget.Fk4 = GetK4OfForceIntroduction(kind);
  aTarget.FKrafteinleitung = kind;
}

void CopyDuebelBaseValues(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource,
                          const TCalcParameterEN1992_4& /*aInput*/) {
  aTarget.FMaterial = aSource.Material;
  aTarget.FKerndurchmesser = aSource.Kerndurchmesser;
  aTarget.FSpannungsquerschnitt = aSource.Spannungsquerschnitt;
  aTarget.Fhef = aSource.hef;
  aTarget.FNrks = aSource.Nrks;
  aTarget.FVrks = aSource.Vrks;
  aTarget.FMrks0 = aSource.Mrks0;
  aTarget.FGammaMsN = aSource.GammaMsN;
  aTarget.FGammaMsV = aSource.GammaMsV;
  // The shear factors are copied even when drilling entries exist; only the three tension factors
  // further down turn to 0 then.
  aTarget.FGammaMcV = aSource.GammaMcV;
  aTarget.FGammaMcpV = aSource.GammaMcpV;
  aTarget.Ffyf = ConverterSteelStrength(aSource.fyk, aSource.Getfyk());
  aTarget.Ffuf = ConverterSteelStrength(aSource.fuk, aSource.Getfuk());
  aTarget.FDurchmesserAsFloat = aSource.DurchmesserAsFloat();
  aTarget.FGammaMsVH = aSource.GammaMsqm;
  aTarget.FHefmax = aSource.hefmax;
  aTarget.Fscrsp = aSource.scrsp;
  aTarget.Fccrsp = aSource.ccrsp;
  // With drilling/cleaning entries γ_inst depends on the input; 0 lets the design compute
  // these factors from the γ_inst chosen for the run.
  const bool computed = ConverterHasDrillingList(aSource);
  aTarget.FGammaMcN = computed ? 0 : aSource.GammaMc;
  aTarget.FGammaMpN = computed ? 0 : aSource.GammaMp;
  aTarget.FGammaMspN = computed ? 0 : aSource.GammaMsp;
  aTarget.FFactorDuctility = aSource.k7;
  aTarget.FFactorPryout = aSource.k8;
  aTarget.FNenndurchmesser = aSource.dnom;

  // An entry carries k1 for its own concrete state only. A cracked entry with 7.7 and a partner
  // with 11.0 give Fkcr 7.7 and Fkucr 11.0; with no partner, or one of another class, Fkucr is 0
  // and the standard value applies.
  const auto* partner = dynamic_cast<const TCustomDuebelEN1992_4*>(aSource.PartnerDuebel);
  const double partnerK1 = partner ? partner->k1 : 0;
  if (aSource.IsBetonGerissen()) {
    aTarget.Fkcr = aSource.k1;
    aTarget.Fkucr = partnerK1;
  } else {
    aTarget.Fkcr = partnerK1;
    aTarget.Fkucr = aSource.k1;
  }

  // Emptied first so that a reused target keeps no earlier state. At most one state is entered,
  // that of the entry's own base material; the partner's is not added, and another material type
  // or none leaves the set empty.
  aTarget.FBetonzustaende = {};
  if (aSource.BaseMaterial != nullptr) {
    if (aSource.BaseMaterial->MaterialType == TMemberMaterialType::mmt_ConcreteNormalUcr)
      aTarget.FBetonzustaende.Include(TBetonType::btUngerissen);
    else if (aSource.BaseMaterial->MaterialType == TMemberMaterialType::mmt_ConcreteNormalCr)
      aTarget.FBetonzustaende.Include(TBetonType::btGerissen);
  }
  ApplyForceIntroduction(aTarget, aSource);
}

void ApplyTemperatureRange(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource,
                           const TCalcParameterEN1992_4& aInput) {
  // Only the short-term temperature selects the range. Each call writes the field for its own
  // anchor's state, so without a partner the other field stays untouched.
  ConverterApplyRangeOf(aTarget, aSource, aInput.FShortTimeTemperature);
  if (aSource.PartnerDuebel) ConverterApplyRangeOf(aTarget, *aSource.PartnerDuebel, aInput.FShortTimeTemperature);
}

void ConvertDuebelToCalcDuebelEN1992_4(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource,
                                       const TCalcParameterEN1992_4& aInput, TDuebelPlausibilityList* aMessages) {
  CopyDuebelBaseValues(aTarget, aSource, aInput);
  ConverterCopyEN1992_4Values(aTarget, aSource, aInput, aMessages);
  ApplyTemperatureRange(aTarget, aSource, aInput);
}

void ConvertDuebelToCalcDuebelEN1992_4(TCalcDuebelEN1992_4_Mech& aTarget, const TCustomDuebel& aSource,
                                       const TCalcParameterEN1992_4& aInput, TDuebelPlausibilityList* aMessages) {
  // The cast comes first, so a wrong class throws before the target is touched. Its result has the
  // derived type, so the call resolves to the overload above instead of recursing.
  ConvertDuebelToCalcDuebelEN1992_4(aTarget, CastSource<TDuebel_EN1992_4Mechanical>(aSource, "TDuebel_EN1992_4Mechanical"),
                                    aInput, aMessages);
}

}  // namespace korvant
