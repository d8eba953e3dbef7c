/*
 * Copies the catalogue data of a mechanical anchor and its seismic, fatigue and fire records, and
 * answers lookups that depend on optional data. Each Assign lets its base class copy first, then
 * casts the source to its own type and stops if that fails, so a source of another type
 * contributes only what the base takes from it. The anchor holds its three records by pointer, and
 * its copy points to the same records as the source. Without a seismic record or a ψc formula the
 * lookups answer with false, an empty set or the inherited ψc.
 */
#include "catalog/Duebel_EN1992_4Mechanical.h"

#include <cmath>
#include <stdexcept>

#include "catalog/CalcFormula.h"

namespace korvant {

void TSeismicEN1992_4Mechanical::Assign(const TDBObject& aSource) {
  TSeismicBetonEC::Assign(aSource);
  // The source is a reference, so a null result means another dynamic type, not a missing object.
  // The members below then keep their previous values.
  const auto* src = dynamic_cast<const TSeismicEN1992_4Mechanical*>(&aSource);
  if (src == nullptr) return;
  NRkp0Seis_C1 = src->NRkp0Seis_C1;
  NRkp0Seis_C1_72_120 = src->NRkp0Seis_C1_72_120;
  NRkp0Seis_C2 = src->NRkp0Seis_C2;
  NRkp0Seis_C2_72_120 = src->NRkp0Seis_C2_72_120;
  IsPsiCAbweichung_C1 = src->IsPsiCAbweichung_C1;
  IsPsiCAbweichung_C2 = src->IsPsiCAbweichung_C2;
  DeltaNSeis_C2 = src->DeltaNSeis_C2;
  DeltaNSeis_C2_ULS = src->DeltaNSeis_C2_ULS;
  DeltaVSeis_C2 = src->DeltaVSeis_C2;
  DeltaVSeis_C2_ULS = src->DeltaVSeis_C2_ULS;
  GammaMsNSeis_C1 = src->GammaMsNSeis_C1;
  GammaMsVSeis_C1 = src->GammaMsVSeis_C1;
  GammaMcpSeis_C1 = src->GammaMcpSeis_C1;
  K8_Seis_C1 = src->K8_Seis_C1;
  // The flags and the numbers they switch on have to be copied together. A flag without its
  // numbers would make the target replace its formula texts with stale values.
  HasDivergentDelta = src->HasDivergentDelta;
  DivergentDeltaNSeis = src->DivergentDeltaNSeis;
  DivergentDeltaNSeis_ULS = src->DivergentDeltaNSeis_ULS;
  DivergentDeltaVSeis = src->DivergentDeltaVSeis;
  DivergentDeltaVSeis_ULS = src->DivergentDeltaVSeis_ULS;
  DivergentVrks0Seis_C2 = src->DivergentVrks0Seis_C2;
  HasDivergentVrks = src->HasDivergentVrks;
  VRks0Seis_C1 = src->VRks0Seis_C1;
  VRks0Seis_C2 = src->VRks0Seis_C2;
}

// The members are listed by hand, so a field added to the class also needs a line here, or the
// target silently keeps its old value after a copy.
void TDynamicEN1992_4Mechanical::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TDynamicEN1992_4Mechanical*>(&aSource);
  if (src == nullptr) return;
  df = src->df;
  tfix_min = src->tfix_min;
  cmin = src->cmin;
  smin = src->smin;
  DeltaNRks0Inf = src->DeltaNRks0Inf;
  GammaMsNfat = src->GammaMsNfat;
  Factor_DeltaNRkc0 = src->Factor_DeltaNRkc0;
  Factor_DeltaNRksp0 = src->Factor_DeltaNRksp0;
  Factor_DeltaNRkcb0 = src->Factor_DeltaNRkcb0;
  GammaMcNfat = src->GammaMcNfat;
  PsiFN = src->PsiFN;
  DeltaVRks0Inf = src->DeltaVRks0Inf;
  GammaMsVFat = src->GammaMsVFat;
  Factor_DeltaVRkcp0 = src->Factor_DeltaVRkcp0;
  Factor_DeltaVRkc0 = src->Factor_DeltaVRkc0;
  GammaMcVfat = src->GammaMcVfat;
  PsiFV = src->PsiFV;
  alphas = src->alphas;
  Alphac = src->Alphac;
}

void TBrandbeanspruchungEC::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TBrandbeanspruchungEC*>(&aSource);
  if (src == nullptr) return;
  Nrksfi30 = src->Nrksfi30;
  Nrksfi120 = src->Nrksfi120;
  Nrksfi90 = src->Nrksfi90;
  Nrksfi60 = src->Nrksfi60;
  Nrkpfi120 = src->Nrkpfi120;
  Nrkpfi90 = src->Nrkpfi90;
  Nrkpfi30 = src->Nrkpfi30;
  Nrkpfi60 = src->Nrkpfi60;
  scrnfi = src->scrnfi;
  ccrnfi = src->ccrnfi;
  Nrkcfi30 = src->Nrkcfi30;
  Nrkcfi60 = src->Nrkcfi60;
  Nrkcfi120 = src->Nrkcfi120;
  Nrkcfi90 = src->Nrkcfi90;
  Vrksfi120 = src->Vrksfi120;
  Vrksfi90 = src->Vrksfi90;
  Vrksfi30 = src->Vrksfi30;
  Vrksfi60 = src->Vrksfi60;
  Mrks0fi120 = src->Mrks0fi120;
  Mrks0fi90 = src->Mrks0fi90;
  Mrks0fi30 = src->Mrks0fi30;
  Mrks0fi60 = src->Mrks0fi60;
  // cminfi is a 32-bit integer, unlike the other fire values, which are doubles, so it cannot hold
  // a fraction.
  cminfi = src->cminfi;
  sminfi = src->sminfi;
}

void TDuebel_EN1992_4Mechanical::Assign(const TDBObject& aSource) {
  TCustomDuebelEN1992_4::Assign(aSource);
  const auto* src = dynamic_cast<const TDuebel_EN1992_4Mechanical*>(&aSource);
  // Self-assignment has to stop here: source and target would share one range list, and the Clear
  // below would empty it before AddRange reads it.
  if (src == nullptr || src == this) return;
  // Only the pointers are copied. A later change to a record through one anchor shows in the
  // other, and the record must outlive both.
  Seismic = src->Seismic;
  Brandbeanspruchung = src->Brandbeanspruchung;
  Fatique = src->Fatique;
  fyk = src->fyk;
  fuk = src->fuk;
  // AddRange appends, so the target's earlier ranges have to go first. Without Clear, a second
  // Assign would leave old and new ranges side by side.
  FTemperaturbereiche.Clear();
  FTemperaturbereiche.AddRange(src->FTemperaturbereiche);
  N_Verschiebung = src->N_Verschiebung;
  Delta_N_0 = src->Delta_N_0;
  Delta_N_unendlich = src->Delta_N_unendlich;
  Gamma2_N = src->Gamma2_N;
  V_Verschiebung = src->V_Verschiebung;
  Delta_V_0 = src->Delta_V_0;
  Delta_V_unendlich = src->Delta_V_unendlich;
  Gamma2_V = src->Gamma2_V;
  scrn = src->scrn;
  ccrn = src->ccrn;
  mind = src->mind;
  GammaMc_Wassergefuellt = src->GammaMc_Wassergefuellt;
  GammaMsp_Wassergefuellt = src->GammaMsp_Wassergefuellt;
  GammaMp_Wassergefuellt = src->GammaMp_Wassergefuellt;
  lf = src->lf;
  IsAbweichungSpaltenW_FAZ = src->IsAbweichungSpaltenW_FAZ;
  NRksp0_Fall1 = src->NRksp0_Fall1;
  NRksp0_Fall2 = src->NRksp0_Fall2;
  NRksp0_Mindest = src->NRksp0_Mindest;
  ScrSp_Fall2 = src->ScrSp_Fall2;
  CcrSp_Fall2 = src->CcrSp_Fall2;
  ScrSp_Mindest_Fall1 = src->ScrSp_Mindest_Fall1;
  CcrSp_Mindest_Fall1 = src->CcrSp_Mindest_Fall1;
  ScrSp_Mindest_Fall2 = src->ScrSp_Mindest_Fall2;
  CcrSp_Mindest_Fall2 = src->CcrSp_Mindest_Fall2;
  mindred = src->mindred;
  cminred = src->cminred;
  sminRandred = src->sminRandred;
  sminred = src->sminred;
  cminRandred = src->cminRandred;
  Bohrlochtiefe = src->Bohrlochtiefe;
  HasVariableVerankerungstiefe = src->HasVariableVerankerungstiefe;
  Asp = src->Asp;
  hsp = src->hsp;
  E_s = src->E_s;
  // This text decides which way GetPsiBetonfck goes: copying an empty one returns the target to
  // the inherited ψc, even if it had a formula before.
  Psi_c = src->Psi_c;
  ErhoehtesDfZulaessig = src->ErhoehtesDfZulaessig;
  IsAbweichungSpaltenW_VIZ = src->IsAbweichungSpaltenW_VIZ;
}

bool TDuebel_EN1992_4Mechanical::GetIsGeeignetFuerSeismicKategorie(
    TErdbebenLeistungskategorieType aErdbebentyp) const {
  if (Seismic == nullptr) return false;
  // Only elktC1 reads the C1 flag. Any other value of the enumeration is answered with the C2
  // flag, so a new category would be treated as C2 until it gets its own case.
  return aErdbebentyp == TErdbebenLeistungskategorieType::elktC1 ? Seismic->GeeignetFuerSeismicC1
                                                                 : Seismic->GeeignetFuerSeismicC2;
}

// Without a seismic record the set is empty, so a Contains test is false for every drilling method
// and callers need no null check of their own.
TBohrverfahrenTypeSet TDuebel_EN1992_4Mechanical::GetSeismicBohrverfahren() const {
  return Seismic ? Seismic->Bohrverfahren : TBohrverfahrenTypeSet{};
}

const TCustomTemperaturbereich* TDuebel_EN1992_4Mechanical::GetTemperaturbereich(
    double aKurzzeit) const {
  return FTemperaturbereiche.GetTemperaturbereich(aKurzzeit);
}

double TDuebel_EN1992_4Mechanical::GetPsiBetonfck(double afck) const {
  // This test comes first so that an empty text never reaches the formula evaluator.
  if (Psi_c.empty()) return TCustomDuebelEN1992_4::GetPsiBetonfck(afck);
  const double psi = TCalcFormula::Psic(Psi_c, afck);
  // The evaluator reports non-finite results itself; this keeps the guarantee local.
  if (!std::isfinite(psi))
    throw std::domain_error("psi_c formula of " + Bezeichnung + " gives no finite number");
  return psi;
}

}  // namespace korvant
