#pragma once
// The EN 1992-4 design classes: the operations a design run adds to the concrete calculation
// (one combination with the embedment-depth iteration, the interaction proofs, the pull-out
// resistance, the bounds of the iteration, the design run itself) and the concrete edge proofs
// of mechanical anchors in their four load types. The proof sequence and the failure modes
// fill these operations; the bodies here are the defaults every design shares.

#include <string>

#include "design/CustomCalcBetonEC.h"
#include "design/CustomCalcNachweise.h"

namespace korvant {

class TCalcParameterEN1992_4;
class TCustomCalcDuebelEN1992_4;
class TCalcDuebelEN1992_4_Mech;
class TCustomNachweisInteraktion;

class TCustomCalcEN1992_4 : public TCustomCalcBetonEC {
 public:
  using TCustomCalc::Calc;

  // All proofs of one combination into the current proof lists; may raise the embedment depth.
  virtual void CalcCombination(TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType,
                               bool aLastanteilKleiner20Prozent) = 0;
  virtual void CalcInteractionSteel(TCustomNachweisInteraktion& aNachweis) = 0;
  virtual void CalcInteractionConcrete(TCustomNachweisInteraktion& aNachweis) = 0;
  // N_Rk,p for the concrete state of the input, kN.
  virtual double GetNRkp() const = 0;
  // The largest embedment depth the iteration tries, whole mm.
  virtual int GetMaxHef() = 0;
  // The embedment depth the optimisation starts from: the anchor's.
  virtual double GetStartHef();
  // The design run over every combination of aResult; False when a proof was not computable
  // or there is no combination.
  virtual bool Calc(TCalcParameterEN1992_4& aCalcParameter, TCustomCalcDuebelEN1992_4& aDuebel,
                    TDuebelResult& aResult) = 0;

  // The calculation anchor of the run; not owned.
  TCustomCalcDuebelEN1992_4* FDuebel = nullptr;
  // The embedment depth of the current pass is fixed.
  bool FFesteEinschraubtiefe = false;
  // Pry-out proofs of single anchors of the combination being computed; owned.
  TNachweisList FNachweisPryoutDuebelList;
};

class TCalcEN1992_4_Mech : public TCustomCalcEN1992_4 {
 public:
  // Concrete edge proofs of the combination's force groups by load type.
  virtual void CalcEdgeFailure(TSchnittkraftList& aForces) = 0;
  virtual void CalcEdgeFailureFire(TSchnittkraftList& aForces) = 0;
  virtual void CalcEdgeFailureSeismic(TSchnittkraftList& aForces) = 0;
  virtual void CalcEdgeFailureFatigue(TSchnittkraftList& aForces) = 0;

  // The calculation anchor as the mechanical anchor it is; nil before a run.
  TCalcDuebelEN1992_4_Mech* Duebel() const;

  // ---- Values of a mechanical anchor (kN, mm) ----
  double GetNRks() const override;
  double GetVRks() const override;
  double GetMRks0() const override;
  double GetNRkp() const override;
  double GetAlphaGap(TNachweisKind aKind) const override;
  double GetAlphaSeis(TNachweisKind aKind) const override;
  void CalcVRkc0(TCustomNachweisBetonkantenbruch& aNachweis, double aK9, double aC1) override;
  // Steps down from the member thickness to the deepest whole millimetre whose h_min fits.
  int GetMaxHef() override;
  // Under seismic loading steps up to the first depth the seismic pull-out formula covers.
  double GetStartHef() override;
  // c_cr,N,fi and s_cr,N,fi of the approval, else 2 h_ef and 4 h_ef.
  double GetCcrNfi() const;
  double GetScrNfi() const;
  // γ_F,fat of every fatigue proof.
  double GetGammaFfat() const { return 1.0; }
  // N0_Rk,p,seis for the category and short-term temperature of the input; 0 when none applies.
  double GetNRkp0Seis(const TCalcDuebelEN1992_4_Mech& aDuebel) const;

 private:
  // The seismic pull-out formula for the input's category and temperature; nil when none applies.
  const std::string* SeismicPullOutFormula(const TCalcDuebelEN1992_4_Mech& aDuebel) const;
  const TCalcParameterEN1992_4& EN1992Parameter() const;
};

}  // namespace korvant
