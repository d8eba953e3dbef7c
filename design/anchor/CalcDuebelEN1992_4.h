/*
 * Holds the data of one anchor in public fields. The constructor of the final class creates all
 * five owned parts up front, so its accessors return references without a null check. Size, steel
 * and general factor values are inherited; the parts add fire, seismic, fatigue and splitting
 * data. Plain values are stored as numbers, catalogue formulas as text. Loading a stored anchor
 * fills existing parts in place and creates none, so the parts must be there before FromJson runs.
 */
#pragma once
// The calculation anchor of the EN 1992-4 design with its owned fire, seismic, fatigue and
// splitting special-case data.

#include <memory>
#include <string>

#include "design/anchor/CalcDuebel.h"

namespace korvant {

// Fire resistances of one anchor size; 0 means the approval gives none and the simplified
// method applies. Forces kN, moments N·m, lengths mm.
class TBrandbeanspruchung {
 public:
  virtual ~TBrandbeanspruchung() = default;
  double FNrksfi30 = 0, FNrksfi60 = 0, FNrksfi90 = 0, FNrksfi120 = 0;
  double FNrkpfi30 = 0, FNrkpfi60 = 0, FNrkpfi90 = 0, FNrkpfi120 = 0;
  double FNrkcfi30 = 0, FNrkcfi60 = 0, FNrkcfi90 = 0, FNrkcfi120 = 0;
  double FVrksfi30 = 0, FVrksfi60 = 0, FVrksfi90 = 0, FVrksfi120 = 0;
  double FMrks0fi30 = 0, FMrks0fi60 = 0, FMrks0fi90 = 0, FMrks0fi120 = 0;
  // 0 = 4 hef and 2 hef.
  double Fscrnfi = 0;
  // Takes the second of the two defaults: with hef 60 mm, a 0 here stands for 120 mm and a 0 in
  // Fscrnfi for 240 mm.
  double Fccrnfi = 0;
  int Fcminfi = 0;
  double Fsminfi = 0;
};
// Storage goes by this list, so a field added to the class needs its name here too. The third
// argument names the stored base class, void where there is none.
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TBrandbeanspruchung, void, FNrksfi30, FNrksfi60, FNrksfi90,
                      FNrksfi120, FNrkpfi30, FNrkpfi60, FNrkpfi90, FNrkpfi120, FNrkcfi30, FNrkcfi60,
                      FNrkcfi90, FNrkcfi120, FVrksfi30, FVrksfi60, FVrksfi90, FVrksfi120, FMrks0fi30,
                      FMrks0fi60, FMrks0fi90, FMrks0fi120, Fscrnfi, Fccrnfi, Fcminfi, Fsminfi);

// α_gap with and without hole clearance, α_seis for single anchors and groups, per failure mode.
class TCustomSeismicEN1992_4 {
 public:
  // Has to be virtual: the anchor holds a TSeismicEN1992_4_mech through a pointer to this class,
  // and deleting it that way would otherwise be undefined.
  virtual ~TCustomSeismicEN1992_4() = default;
  double FAlphaGap_Ns_Lochspiel = 0, FAlphaGap_Np_Lochspiel = 0, FAlphaGap_Nc_Lochspiel = 0,
         FAlphaGap_Nsp_Lochspiel = 0, FAlphaGap_Vs_Lochspiel = 0, FAlphaGap_Vc_Lochspiel = 0,
         FAlphaGap_Vcp_Lochspiel = 0;
  double FAlphaGap_Ns_KeinLochspiel = 0, FAlphaGap_Np_KeinLochspiel = 0, FAlphaGap_Nc_KeinLochspiel = 0,
         FAlphaGap_Nsp_KeinLochspiel = 0, FAlphaGap_Vs_KeinLochspiel = 0, FAlphaGap_Vc_KeinLochspiel = 0,
         FAlphaGap_Vcp_KeinLochspiel = 0;
  double FAlphaSeis_Ns_Einzel = 0, FAlphaSeis_Np_Einzel = 0, FAlphaSeis_Nc_Einzel = 0,
         FAlphaSeis_Nsp_Einzel = 0, FAlphaSeis_Vs_Einzel = 0, FAlphaSeis_Vc_Einzel = 0,
         FAlphaSeis_Vcp_Einzel = 0;
  double FAlphaSeis_Ns_Gruppe = 0, FAlphaSeis_Np_Gruppe = 0, FAlphaSeis_Nc_Gruppe = 0,
         FAlphaSeis_Nsp_Gruppe = 0, FAlphaSeis_Vs_Gruppe = 0, FAlphaSeis_Vc_Gruppe = 0,
         FAlphaSeis_Vcp_Gruppe = 0;
  // Text, because the approval may give a formula. A divergent fixed value, used when the annular
  // gap is not considered, arrives here as a number in text form.
  std::string FDeltaVSeis_C2;
  std::string FDeltaNSeis_C2;
  double FNRks0Seis_C1 = 0;
  double FNRks0Seis_C2 = 0;
};
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TCustomSeismicEN1992_4, void, FAlphaGap_Ns_Lochspiel,
                      FAlphaGap_Np_Lochspiel, FAlphaGap_Nc_Lochspiel, FAlphaGap_Nsp_Lochspiel,
                      FAlphaGap_Vs_Lochspiel, FAlphaGap_Vc_Lochspiel, FAlphaGap_Vcp_Lochspiel,
                      FAlphaGap_Ns_KeinLochspiel, FAlphaGap_Np_KeinLochspiel, FAlphaGap_Nc_KeinLochspiel,
                      FAlphaGap_Nsp_KeinLochspiel, FAlphaGap_Vs_KeinLochspiel, FAlphaGap_Vc_KeinLochspiel,
                      FAlphaGap_Vcp_KeinLochspiel, FAlphaSeis_Ns_Einzel, FAlphaSeis_Np_Einzel,
                      FAlphaSeis_Nc_Einzel, FAlphaSeis_Nsp_Einzel, FAlphaSeis_Vs_Einzel, FAlphaSeis_Vc_Einzel,
                      FAlphaSeis_Vcp_Einzel, FAlphaSeis_Ns_Gruppe, FAlphaSeis_Np_Gruppe, FAlphaSeis_Nc_Gruppe,
                      FAlphaSeis_Nsp_Gruppe, FAlphaSeis_Vs_Gruppe, FAlphaSeis_Vc_Gruppe, FAlphaSeis_Vcp_Gruppe,
                      FDeltaVSeis_C2, FDeltaNSeis_C2, FNRks0Seis_C1, FNRks0Seis_C2);

// Adds the texts for N_Rk,p and V_Rk,s, the steel partial factors and the ψ_c flags to the α
// values of the base. The constructor of TCalcDuebelEN1992_4_Mech puts an object of this class
// into the inherited FSeismic, and Seismic() relies on that.
class TSeismicEN1992_4_mech : public TCustomSeismicEN1992_4 {
 public:
  bool FIsPsiCAbweichung_C2 = false;
  bool FIsPsiCAbweichung_C1 = false;
  std::string FNRkp0Seis_C1, FNRkp0Seis_C1_72_120, FNRkp0Seis_C2_72_120, FNRkp0Seis_C2;
  double FGammaMsNSeis_C1 = 0;
  double FGammaMsVSeis_C1 = 0;
  double Fk8seis_C1 = 0;
  std::string FVRks0Seis_C2, FVRks0Seis_C1;
};
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TSeismicEN1992_4_mech, TCustomSeismicEN1992_4, FIsPsiCAbweichung_C2,
                      FIsPsiCAbweichung_C1, FNRkp0Seis_C1, FNRkp0Seis_C1_72_120, FNRkp0Seis_C2_72_120,
                      FNRkp0Seis_C2, FGammaMsNSeis_C1, FGammaMsVSeis_C1, Fk8seis_C1, FVRks0Seis_C2,
                      FVRks0Seis_C1);

// Fatigue data. The steel and concrete interaction exponents are two distinct values.
class TFatiqueEN1992_4_Mech {
 public:
  virtual ~TFatiqueEN1992_4_Mech() = default;
  // The anchor's base classes have an Fdf and an Fsmin as well; these are separate fields, filled
  // from the catalogue's fatigue data.
  double fdf = 0, Ftfix_min = 0, Fcmin = 0, Fsmin = 0;
  double FDeltaNRks0Inf = 0, FGammaMsNfat = 0;
  double FFactor_DeltaNRkc0 = 0, FFactor_DeltaNRksp0 = 0, FFactor_DeltaNRkcb0 = 0;
  double FGammaMcNfat = 0, FPsiFN = 0;
  double FDeltaVRks0Inf = 0, FGammaMsVFat = 0;
  double FFactor_DeltaVRkcp0 = 0, FFactor_DeltaVRkc0 = 0;
  double FGammaMcVfat = 0, FPsiFV = 0;
  double Falphas = 0;
  double FAlphac = 0;
};
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TFatiqueEN1992_4_Mech, void, fdf, Ftfix_min, Fcmin, Fsmin,
                      FDeltaNRks0Inf, FGammaMsNfat, FFactor_DeltaNRkc0, FFactor_DeltaNRksp0,
                      FFactor_DeltaNRkcb0, FGammaMcNfat, FPsiFN, FDeltaVRks0Inf, FGammaMsVFat,
                      FFactor_DeltaVRkcp0, FFactor_DeltaVRkc0, FGammaMcVfat, FPsiFV, Falphas, FAlphac);

// Splitting special case W-FAZ.
class TSonderfall_W_FAZ {
 public:
  virtual ~TSonderfall_W_FAZ() = default;
  double FNRksp0_Fall2 = 0;
  double FNRksp0_Mindest = 0;
  // The Fall2 distances are formula texts and need evaluating, while the minimum distances below
  // are numbers ready for use.
  std::string FScrSp_Fall2, FCcrSp_Fall2;
  double FScrSp_Mindest = 0, FCcrSp_Mindest = 0;
  // While this is false the converter leaves the other fields alone, so their zeros and empty
  // texts say nothing about the approval.
  bool FEnabled = false;
};
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TSonderfall_W_FAZ, void, FNRksp0_Fall2, FNRksp0_Mindest, FScrSp_Fall2,
                      FCcrSp_Fall2, FScrSp_Mindest, FCcrSp_Mindest, FEnabled);

// Splitting special case W-VIZ.
class TSonderfall_W_VIZ {
 public:
  virtual ~TSonderfall_W_VIZ() = default;
  bool FEnabled = false;
  std::string FScrSp_Fall2, FCcrSp_Fall2;
  double FNRksp0_hmin = 0;
  // Unlike W-FAZ, this case keeps a separate pair of distances for each of Fall1 and Fall2 at
  // hmin, next to the Fall2 texts above.
  double FScrSp_hmin_Fall1 = 0, FCcrSp_hmin_Fall1 = 0, FScrSp_hmin_Fall2 = 0, FCcrSp_hmin_Fall2 = 0;
};
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TSonderfall_W_VIZ, void, FEnabled, FScrSp_Fall2, FCcrSp_Fall2,
                      FNRksp0_hmin, FScrSp_hmin_Fall1, FCcrSp_hmin_Fall1, FScrSp_hmin_Fall2, FCcrSp_hmin_Fall2);

// Adds strengths, γ_inst, k factors, distance formulas and a seismic part to the concrete anchor.
// Used on its own it owns a plain TCustomSeismicEN1992_4; a derived class can supply a richer one
// through the protected constructor.
class TCustomCalcDuebelEN1992_4 : public TCalcAnchorEN_Concrete {
 public:
  TCustomCalcDuebelEN1992_4() : FSeismic(std::make_unique<TCustomSeismicEN1992_4>()) {}
  const TCustomSeismicEN1992_4& CustomSeismic() const { return *FSeismic; }

  double Ffyf = 0;
  double Ffuf = 0;
  std::string Fccrn, Fscrn;
  double FGammaInst_V = 0;
  // The converter stores 0 when the product has drilling entries but none for the run's drilling
  // and cleaning; the design then reports a zero resistance.
  double FGammaInst_N = 0;
  // 0 = the standard value.
  double Fkcr = 0;
  double Fkucr = 0;
  // One of 0.5, 1.0, 1.5 or 2.0 once the converter has run, matching FKrafteinleitung; 0 before
  // that.
  double Fk4 = 0;
  std::unique_ptr<TCustomSeismicEN1992_4> FSeismic;
  // 0 = fixed embedment depth.
  double FHefmax = 0;
  std::string Fscrsp, Fccrsp;

 protected:
  // Accepts nullptr, but then the derived constructor has to set FSeismic before CustomSeismic()
  // is called, since that dereferences it unconditionally.
  explicit TCustomCalcDuebelEN1992_4(std::unique_ptr<TCustomSeismicEN1992_4> aSeismic)
      : FSeismic(std::move(aSeismic)) {}
};
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TCustomCalcDuebelEN1992_4, TCalcAnchorEN_Concrete, Ffyf, Ffuf, Fccrn,
                      Fscrn, FGammaInst_V, FGammaInst_N, Fkcr, Fkucr, Fk4, FSeismic, FHefmax, Fscrsp, Fccrsp);

// The calculation anchor of every EN 1992-4 design run.
class TCalcDuebelEN1992_4_Mech : public TCustomCalcDuebelEN1992_4 {
 public:
  TCalcDuebelEN1992_4_Mech();
  ~TCalcDuebelEN1992_4_Mech() override;

  // The static_cast checks nothing at run time. It holds because the constructor stores a
  // TSeismicEN1992_4_mech; putting a plain TCustomSeismicEN1992_4 into the public FSeismic would
  // make this call undefined.
  TSeismicEN1992_4_mech& Seismic() { return static_cast<TSeismicEN1992_4_mech&>(*FSeismic); }
  const TSeismicEN1992_4_mech& Seismic() const { return static_cast<const TSeismicEN1992_4_mech&>(*FSeismic); }
  TBrandbeanspruchung& Brandbeanspruchung() { return *FBrandbeanspruchung; }
  const TBrandbeanspruchung& Brandbeanspruchung() const { return *FBrandbeanspruchung; }
  TFatiqueEN1992_4_Mech& Fatique() { return *FFatique; }
  const TFatiqueEN1992_4_Mech& Fatique() const { return *FFatique; }
  TSonderfall_W_FAZ& SonderfallW_FAZ() { return *FSonderfallW_FAZ; }
  const TSonderfall_W_FAZ& SonderfallW_FAZ() const { return *FSonderfallW_FAZ; }
  TSonderfall_W_VIZ& SonderfallW_VIZ() { return *FSonderfallW_VIZ; }
  const TSonderfall_W_VIZ& SonderfallW_VIZ() const { return *FSonderfallW_VIZ; }

  std::string Fmind, Fh0, Fhnom;
  // One of this pair comes from the catalogue entry and the other from its partner, depending on
  // which is cracked. A 0 remains where no range was found for the short-term temperature or there
  // is no partner.
  double FNRkp_cr = 0;
  double FNRkp_ucr = 0;
  double Fmindred = 0;
  std::string Flf;
  double FDelta_N_unendlich = 0, FDelta_N_0 = 0, FN_Verschiebung = 0;
  double FDelta_V_0 = 0, FDelta_V_unendlich = 0, FV_Verschiebung = 0;
  // The Fall1 resistance; the Fall2 and minimum values are kept in the special-case parts.
  double FNRksp0 = 0;
  std::unique_ptr<TSonderfall_W_FAZ> FSonderfallW_FAZ;
  std::unique_ptr<TSonderfall_W_VIZ> FSonderfallW_VIZ;
  bool FHasVariableVerankerungstiefe = false;
  std::string FAsp, Fhsp;
  double FE_s = 0;
  std::unique_ptr<TBrandbeanspruchung> FBrandbeanspruchung;
  std::unique_ptr<TFatiqueEN1992_4_Mech> FFatique;
};
// FSeismic is missing from this list because the base class already stores it.
KORVANT_PERSIST_CLASS(CalcDuebelEN1992_4, TCalcDuebelEN1992_4_Mech, TCustomCalcDuebelEN1992_4, Fmind, Fh0, Fhnom,
                      FNRkp_cr, FNRkp_ucr, Fmindred, Flf, FDelta_N_unendlich, FDelta_N_0, FN_Verschiebung,
                      FDelta_V_0, FDelta_V_unendlich, FV_Verschiebung, FNRksp0, FSonderfallW_FAZ,
                      FSonderfallW_VIZ, FHasVariableVerankerungstiefe, FAsp, Fhsp, FE_s, FBrandbeanspruchung,
                      FFatique);

}  // namespace korvant
