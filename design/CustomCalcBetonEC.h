#pragma once
// The concrete calculations of the Eurocode family: the table of virtual operations that every
// failure mode of the EN 1992-4 design fills (displacements, post-processing of a combination,
// k factors, partial factors, characteristic steel resistances, seismic factors, splitting and
// cone geometry, edge resistance). Operations without a body here are given by the design
// classes; the bodies here are the Eurocode base values.

#include "design/CustomCalc.h"
#include "design/CustomCalcNachweise.h"
#include "design/NachweisKind.h"

namespace korvant {

class TCalcParameterBetonEC;
class TCustomNachweisSpalten;
class TCustomNachweisBetonkantenbruch;
class TCustomNachweisBetonausbruch;

// A steel partial factor and whether it was computed from the steel strengths.
struct TSteelGamma {
  double Gamma = 0;
  bool IsCalced = false;
};

// A concrete partial factor: γ_inst of the anchor, γ_c, the factor of the failure mode and
// whether that was computed as γ_inst · γ_c.
struct TConcreteGamma {
  double GammaInst = 0;
  double GammaC = 1.5;
  double GammaM = 0;
  bool IsCalced = false;
};

// Characteristic spacing and edge distance, minimum thickness, A_sp and h_sp of splitting.
struct TSplittingParameters {
  double scr_sp = 0;
  double ccr_sp = 0;
  double hmin = 0;
  double Asp = 0;
  double hsp = 0;
};

class TCustomCalcBetonEC : public TCustomCalcBeton {
 public:
  // Displacement proofs of a force group, short-term and long-term.
  virtual void CalcDisplacementShortTerm(const TSchnittkraefte& aGroup) = 0;
  virtual void CalcDisplacementLongTerm(const TSchnittkraefte& aGroup) = 0;
  // Post-processing of the proofs of the combination just computed.
  virtual void ReduceCombinationProofs(DuebelTypes::TLoadType aLoadType, bool aLastanteilKleiner20Prozent) = 0;
  // k of the concrete cone and of the concrete edge for the concrete state.
  virtual double GetK1(bool aCracked) const;
  virtual double GetKEdge(bool aCracked) const;
  // ψ_re,V for the edge distance c1 of an edge proof.
  virtual double GetPsiReV(double aC1) const;
  virtual double GetPsiHSp(const TCustomNachweisSpalten& aNachweis) const = 0;
  virtual void GetGammaMsN(TSteelGamma& aGamma) = 0;
  virtual void GetGammaMp(TConcreteGamma& aGamma) = 0;
  virtual void GetGammaMsV(TSteelGamma& aGamma) = 0;
  virtual void GetGammaMsVH(TSteelGamma& aGamma) = 0;
  virtual void GetGammaMc(TConcreteGamma& aGamma) = 0;
  virtual void GetGammaMsp(TConcreteGamma& aGamma) = 0;
  virtual void GetGammaMcV(TConcreteGamma& aGamma) = 0;
  virtual void GetGammaMcp(TConcreteGamma& aGamma) = 0;
  // d_nom, else d, mm.
  virtual double GetDnom() const = 0;
  // N_Rk,s and V0_Rk,s in kN, M0_Rk,s in kN·m.
  virtual double GetNRks() const = 0;
  virtual double GetVRks() const = 0;
  virtual double GetMRks0() const = 0;
  // ψ_α,V for the angle α_V in radians.
  virtual double GetPsiAlphaV(double aAlphaV) const;
  // Seismic α_gap and α_seis of a proof kind.
  virtual double GetAlphaGap(TNachweisKind aKind) const = 0;
  virtual double GetAlphaSeis(TNachweisKind aKind) const = 0;
  // Whether the splitting proof of the group may be left out.
  virtual bool IsSplittingOmitted(const TSchnittkraefte& aGroup, double aCcrSp) const;
  virtual void CalcSplittingParameters(TSplittingParameters& aParameters) = 0;
  // V0_Rk,c of an edge proof whose d_nom is set, for k9 and the edge distance c1.
  virtual void CalcVRkc0(TCustomNachweisBetonkantenbruch& aNachweis, double aK9, double aC1) = 0;
  // h_ef, s_cr,N, c_cr,N and the narrow-member rule of a cone proof of the group.
  virtual void CalcConeGeometry(TCustomNachweisBetonausbruch& aNachweis, const TSchnittkraefte& aGroup) = 0;
  virtual void CalcConeGeometryCracked(TCustomNachweisBetonausbruch& aNachweis, const TSchnittkraefte& aGroup) = 0;

  // The concrete input of the run; a programming error before Calc stored one.
  const TCalcParameterBetonEC& BetonParameter() const;
};

}  // namespace korvant
