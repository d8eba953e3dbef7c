#pragma once
// The concrete calculations of the Eurocode family: the table of virtual operations that every
// failure mode of the EN 1992-4 design fills (displacements, post-processing of a combination,
// k factors, partial factors, characteristic steel resistances, seismic factors, splitting and
// cone geometry, edge resistance). Operations without a body here are given by the design
// classes; the bodies here are the Eurocode base values.

#include <string>

#include "design/anchor/CustomCalc.h"
#include "design/proofs/CustomCalcNachweise.h"
#include "design/proofs/NachweisClassesConcrete.h"
#include "design/proofs/NachweisKind.h"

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

// ψ_M,N of a group with a compression zone, the values it came from and why it stayed 1.
struct TPsiMNResult {
  double PsiMN = 1;
  double z = 0;  // lever arm between the compression and the tension centroid, mm
  double C = 0;  // resultant compression force, kN
  double N = 0;  // resultant tension force, kN
  TPsiMnConditions Conditions;
};

// A_c,V or A_c,Nb of the anchors along one edge with the distances of the outer anchors from the
// ends of that edge.
struct TEdgeAreaResult {
  double Area = 0;  // mm²
  double c2Left = 0;
  double c2Right = 0;
  bool Narrow = false;  // only A_c,V: the modified c1 of a narrow thin member applies
};

class TCustomCalcBetonEC : public TCustomCalcBeton {
 public:
  // ---- Projected areas (mm²) and ψ factors of the concrete proofs ----
  // A_c,N: the union of the squares of side aScrN around the anchors within the member.
  double CalcAcN(const TSchnittkraefte& aGroup, double aScrN) const;
  // The part of aAnchor's square of side aS (within the member) nearer to it than to the others.
  double CalcAcNAnchor(const TSchnittkraft& aAnchor, const TSchnittkraefte& aGroup, double aS) const;
  // ψ_s,N with the smallest edge distance c of the group (+∞ without edges).
  double CalcPsiSN(const TSchnittkraefte& aGroup, double aCcrN, double& aC) const;
  double CalcPsiReN(double aHef) const;
  double CalcPsiEcN(const TSchnittkraefte& aGroup, double aScrN, double& aeNx, double& aeNy, double& aPsiEcNx,
                    double& aPsiEcNy) const;
  double CalcPsiEcNShear(const TSchnittkraefte& aGroup, double aScrN, double& aex, double& aey) const;
  TPsiMNResult CalcPsiMN(const TSchnittkraefte& aGroup, double aHef, double aC) const;
  // A_c,V of the edge row aGroup (its FSKType names the edge) on an edge of length aEdgeLength.
  double Calc_Acv_Betonkantenbruch(const TSchnittkraefte& aGroup, double aEdgeLength, double& ac2Left,
                                   double& ac2Right, bool& aNarrow) const;
  // A_c,Nb of local blow-out of aGroup at edge aEdgeIndex.
  double CalcAcNb(int aEdgeIndex, const TSchnittkraefte& aGroup, double aEdgeLength, double& ac2Left,
                  double& ac2Right) const;
  // c1, c2, A_c,Nb (cm²) and whether the local blow-out proof is needed at aEdge.
  void CalcBlowOutGeometry(const TCalcEdge& aEdge, const TSchnittkraefte& aGroup,
                           TCustomNachweisBetonausbruchLokal& aNachweis) const;
  // Appends non-owning groups of anchors whose edge failure zones along the edge touch.
  static void GroupAnchorsAlongEdge(const TSchnittkraefte& aGroup, TSchnittkraftList& aGroups);
  // Drops the shear components that do not act on the edge side considered.
  static void ClipEdgeShear(TSchnittkraft& aAnchor, bool aPositiveSide);
  // Displacement limits of the seismic proofs, mm; aApprovalValue is the approval's.
  double GetSeismicDisplacementLimitN(double aApprovalValue) const;
  double GetSeismicDisplacementLimitV(double aApprovalValue) const;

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
