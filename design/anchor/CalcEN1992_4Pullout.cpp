// Pull-out of the most loaded tension anchor (EN 1992-4, 7.2.1.5) in its static, cracked, fire
// and seismic forms. Each step appends its record first and then fills it; pull-out is not
// verified under fatigue loading.
#include <cmath>

#include "catalog/CalcFormula.h"
#include "core/FloatCompare.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4FormulaGuard.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/anchor/CalcTR020.h"
#include "design/proofs/NachweisClasses.h"

namespace korvant {

namespace {
// Actions at or below this are no action: no proof is made.
constexpr double cPullOutActionTolerance = 1e-6;
// A pull-out resistance this small means the approval gives none for the concrete state.
constexpr double cPullOutMissingResistance = 1e-5;

bool PullOutIsAction(double aValue) { return CompareValue(aValue, 0.0, cPullOutActionTolerance) > 0; }

bool PullOutIsMissing(double aNrkp) { return IsZero(aNrkp, cPullOutMissingResistance); }

void PullOutNotPerformed(TCustomNachweisHerausziehen& aNachweis) {
  aNachweis.FNachweisGefuehrt = false;
  aNachweis.FEta = 0;
}

template <class TRecord>
void PullOutStatic(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aAnchors, bool aTolerant) {
  auto* nachweis = aCalc.FCurNachweisList->AddNew<TRecord>();
  nachweis->FNsdh = aAnchors.Nsdh();
  // The cracked rerun compares with the records' default tolerance, the static step with 1e-6.
  const bool action = aTolerant ? CompareValue(nachweis->FNsdh, 0.0) > 0 : PullOutIsAction(nachweis->FNsdh);
  if (!action) return PullOutNotPerformed(*nachweis);
  nachweis->FNachweisGefuehrt = true;
  nachweis->FpsiBeton = aCalc.Duebel()->FFactorConcrete;
  nachweis->FNrkp = aCalc.GetNRkp() * nachweis->FpsiBeton;
  TConcreteGamma gamma;
  aCalc.GetGammaMp(gamma);
  nachweis->FGammaInst = gamma.GammaInst;
  nachweis->FGammaC = gamma.GammaC;
  nachweis->FGammaMp = gamma.GammaM;
  nachweis->FIsCalcedGammaMp = gamma.IsCalced;
  if (PullOutIsMissing(nachweis->FNrkp)) return PullOutNotPerformed(*nachweis);
  if (IsZero(nachweis->FpsiBeton) || IsZero(nachweis->FGammaMp)) {
    nachweis->FEta = 0;
    aCalc.ReportZeroResistance("Fehler: Nachweis Herausziehen Widerstand = 0");
    return;
  }
  nachweis->FCapacity = nachweis->FNrkp / nachweis->FGammaMp;
  nachweis->FEta = std::fabs(nachweis->FNsdh) * 100 / nachweis->FCapacity;
}
}  // namespace

void TCalcEN1992_4_Mech::CalcPullOutProof(const TSchnittkraefte& aAnchors) {
  PullOutStatic<TNachweisHerausziehenEN1992_4>(*this, aAnchors, false);
}

void TCalcEN1992_4_Mech::CalcPullOutProofCracked(const TSchnittkraefte& aAnchors) {
  PullOutStatic<TNachweisHerausziehenGerissenEN1992_4>(*this, aAnchors, true);
}

void TCalcEN1992_4_Mech::CalcPullOutProofFire(const TSchnittkraefte& aAnchors) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisHerausziehenFireEN1992_4>();
  nachweis->FNsdh = aAnchors.Nsdh();
  if (!(nachweis->FNsdh > 0)) return PullOutNotPerformed(*nachweis);
  nachweis->FNachweisGefuehrt = true;
  nachweis->FpsiBeton = 1;  // the fire tables hold the resistance for every concrete
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  nachweis->FNrkp = TTR020::GetNRkpfi(anchor, anchor.Brandbeanspruchung(),
                                      EN1992Parameter().FBelastung.FFire.FFeuerwiderstandsklasse, GetNRkp());
  nachweis->FGammaMp = 1.0;  // γ_Mp,fi
  if (PullOutIsMissing(nachweis->FNrkp)) return PullOutNotPerformed(*nachweis);
  nachweis->FCapacity = nachweis->FNrkp / nachweis->FGammaMp;
  nachweis->FEta = std::fabs(nachweis->FNsdh) * 100 / nachweis->FCapacity;
}

void TCalcEN1992_4_Mech::CalcPullOutProofSeismic(const TSchnittkraefte& aAnchors) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisHerausziehenSeismicEN1992_Mech>();
  nachweis->FNsdh = aAnchors.Nsdh();
  if (!(nachweis->FNsdh > 0)) return PullOutNotPerformed(*nachweis);
  RunFormulaStep(*this, "Herausziehen Erdbeben", [&] {
    const TCalcParameterEN1992_4& input = EN1992Parameter();
    const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
    const TSeismicEN1992_4_mech& seismic = anchor.Seismic();
    const TErdbebenLeistungskategorieType category = input.FBelastung.FSeismic.FLeistungskategorie;
    nachweis->FNachweisGefuehrt = true;
    nachweis->FIsC2 = category == TErdbebenLeistungskategorieType::elktC2;
    nachweis->FAlphaGap = GetAlphaGap(TNachweisKind::nkHerausziehenSeismicEN1992_4_Mech);
    nachweis->FAlphaSeis = GetAlphaSeis(TNachweisKind::nkHerausziehenSeismicEN1992_4_Mech);
    // ψ_c applies only where the approval says the seismic values depend on the concrete class.
    const bool psiC = (category == TErdbebenLeistungskategorieType::elktC1 && seismic.FIsPsiCAbweichung_C1) ||
                      (category == TErdbebenLeistungskategorieType::elktC2 && seismic.FIsPsiCAbweichung_C2);
    nachweis->FpsiBeton = psiC ? anchor.FFactorConcrete : 1.0;
    nachweis->FNRkp0Seis = GetNRkp0Seis(anchor) * nachweis->FpsiBeton;
    nachweis->FNrkpeq = nachweis->FAlphaGap * nachweis->FAlphaSeis * nachweis->FNRkp0Seis;  // EN 1992-4 (C.8)
    nachweis->FNrkp = nachweis->FNrkpeq;
    if (nachweis->FIsC2) {
      // EN 1992-4 (C.11a): reduced in proportion when the displacement allowed is below the approval's.
      nachweis->FDeltaNSeis = TCalcFormula::DeltaN_seis(seismic.FDeltaNSeis_C2, FEinschraubtiefe);
      nachweis->FDeltaNReq = GetSeismicDisplacementLimitN(nachweis->FDeltaNSeis);
      if (CompareValue(nachweis->FDeltaNReq, nachweis->FDeltaNSeis) < 0)
        nachweis->FNrkp = nachweis->FDeltaNReq * nachweis->FNrkpeq / nachweis->FDeltaNSeis;
    }
    TConcreteGamma gamma;
    GetGammaMp(gamma);
    nachweis->FGammaMp = gamma.GammaM;
    nachweis->FGammaC = gamma.GammaC;
    nachweis->FGammaInst = gamma.GammaInst;
    nachweis->FIsCalcedGammaMp = gamma.IsCalced;
    if (PullOutIsMissing(nachweis->FNrkp)) return PullOutNotPerformed(*nachweis);
    if (IsZero(nachweis->FpsiBeton) || IsZero(nachweis->FGammaMp)) {
      nachweis->FEta = 0;
      ReportZeroResistance("Fehler: Nachweis Herausziehen Erdbeben Widerstand = 0");
      return;
    }
    nachweis->FCapacity = nachweis->FNrkp / nachweis->FGammaMp;
    nachweis->FEta = std::fabs(nachweis->FNsdh) * 100 / nachweis->FCapacity;
  });
}

void TCalcEN1992_4_Mech::CalcPullOutProofFatigue(const TSchnittkraefte&) {}

void TCalcEN1992_4_Mech::CalcPullOutProofCrackedFatigue(const TSchnittkraefte&) {}

}  // namespace korvant
