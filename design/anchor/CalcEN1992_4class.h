#pragma once
// The EN 1992-4 design classes: the operations a design run adds to the concrete calculation
// (one combination with the embedment-depth iteration, the interaction proofs, the pull-out
// resistance, the bounds of the iteration, the design run itself) and the concrete edge proofs
// of mechanical anchors in their four load types. The proof sequence and the failure modes
// fill these operations; the bodies here are the defaults every design shares.

#include <string>
#include <vector>

#include "design/anchor/CustomCalcBetonEC.h"
#include "design/proofs/CustomCalcNachweise.h"

namespace korvant {

class TCalcParameterEN1992_4;
class TCustomCalcDuebelEN1992_4;
class TCalcDuebelEN1992_4_Mech;
class TCustomNachweisInteraktion;
class TCustomNachweisStahlversagenEN1992_4;
class TCustomNachweisStahlversagenVEN1992_4;
class TCustomNachweisSpaltenEN1992_4;
class TCustomNachweisSpaltenSeismicEN1992_4;
class TCustomNachweisSpaltenDynamicEN1992_4;
class TNachweisSpaltZugbewehrungEN1992_4;
class TCustomNachweisBetonausbruchEN1992_4;
class TCustomNachweisBetonausbruchSeismicEN1992_4;
class TCustomNachweisVerschiebungenEN1992_4;
class TCustomNachweisVerschiebungenEN1992_4_Mech;
class TClassType;
class TNachweisPryoutGruppeEN1992_4_Mech;
class TNachweisPryoutGruppeFireEN1992_4_Mech;
class TNachweisPryoutGruppeSeismicEN1992_4_Mech;
class TNachweisBetonkantenbruchEN1992_4_Mech;
class TNachweisBetonkantenbruchFireEN1992_4_Mech;
class TNachweisBetonkantenbruchSeismicEN1992_4_Mech;
class TNachweisBetonkantenbruchDynamicEN1992_4_Mech;

class TCustomCalcEN1992_4 : public TCustomCalcBetonEC {
 public:
  using TCustomCalc::Calc;

  // All proofs of one combination into the current proof lists; may raise the embedment depth.
  virtual void CalcCombination(TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType,
                               bool aLastanteilKleiner20Prozent) = 0;
  // N_Rk,p for the concrete state of the input, kN.
  virtual double GetNRkp() const = 0;
  // The largest embedment depth the iteration tries, whole mm.
  virtual int GetMaxHef() = 0;
  // The embedment depth the optimisation starts from: the anchor's.
  virtual double GetStartHef();
  // The design run over every combination of aResult; False when a proof was not computable
  // or there is no combination. No catalogue formula error leaves it: each becomes a message
  // of aResult and the run reports failure.
  virtual bool Calc(TCalcParameterEN1992_4& aCalcParameter, TCustomCalcDuebelEN1992_4& aDuebel,
                    TDuebelResult& aResult);

  // The EN 1992-4 bodies of the factor and partial-factor slots (shared by every anchor kind).
  double GetK1(bool aCracked) const override;
  double GetPsiReV(double aC1) const override;
  double GetPsiHSp(const TCustomNachweisSpalten& aNachweis) const override;
  void GetGammaMsN(TSteelGamma& aGamma) override;
  void GetGammaMsV(TSteelGamma& aGamma) override;
  void GetGammaMsVH(TSteelGamma& aGamma) override;
  void GetGammaMp(TConcreteGamma& aGamma) override;
  void GetGammaMc(TConcreteGamma& aGamma) override;
  void GetGammaMsp(TConcreteGamma& aGamma) override;
  void GetGammaMcV(TConcreteGamma& aGamma) override;
  void GetGammaMcp(TConcreteGamma& aGamma) override;
  double GetDnom() const override;
  double GetPsiAlphaV(double aAlphaV) const override;
  bool IsSplittingOmitted(const TSchnittkraefte& aGroup, double aCcrSp) const override;
  // The steel and the concrete interaction of the current proof list into aNachweis.
  virtual void CalcInteractionSteel(TCustomNachweisInteraktion& aNachweis);
  virtual void CalcInteractionConcrete(TCustomNachweisInteraktion& aNachweis);

  // Steel failure of the group on a record the caller appended: tension; shear without lever
  // arm (the caller has set V0_Rk,s); shear with lever arm, one record of aClass per anchor and
  // a copy of the decisive one appended to the current list.
  void CalcSteelTension(const TSchnittkraefte& aGroup, TCustomNachweisStahlversagenEN1992_4& aNachweis);
  void CalcSteelShear(const TSchnittkraefte& aGroup, TCustomNachweisStahlversagenVEN1992_4& aNachweis);
  bool IsGroutReductionCase(const TSchnittkraefte& aGroup) const;
  void CalcSteelShearLeverArm(const TSchnittkraefte& aGroup, const TClassType& aClass);
  // The splitting reinforcement A_s,re of the group's tension, static and under fire.
  void AddSplittingReinforcementProof(const TSchnittkraefte& aGroup);
  void AddSplittingReinforcementProofFire(const TSchnittkraefte& aGroup);
  // The splitting resistance and utilisation of a record whose s_cr,sp, c_cr,sp, h_min, h_ef and
  // N0_Rk,sp are set: static (with the omission test) and seismic (the caller tested omission).
  void CalcSplitting(const TSchnittkraefte& aGroup, TCustomNachweisSpaltenEN1992_4& aNachweis);
  void CalcSplittingSeismic(const TSchnittkraefte& aGroup, TCustomNachweisSpaltenSeismicEN1992_4& aNachweis);
  static void CalcTotalDisplacement(TCustomNachweisVerschiebungenEN1992_4& aNachweis);

  // ---- The design run ----
  // With two anchors an edge proof near the other anchor's pry-out or edge proof counts their
  // interplay (capacity · 0.8, utilisation · 1.25); the combination's edge proof becomes the
  // largest one. Later proofs are compared only, so the result depends on the list order.
  void ReduceCombinationProofs(DuebelTypes::TLoadType aLoadType, bool aLastanteilKleiner20Prozent) override;
  // Appends the steel and the concrete interaction proof of the load type and computes them.
  void AddInteractionProofs(DuebelTypes::TLoadType aLoadType);
  // The displacement proofs of a combination with design loads: short- and long-term for the
  // static load types, none for the others.
  void CalcDisplacements(const TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType);
  // A catalogue formula that could not be evaluated: error flag and a message naming the
  // anchor and what failed.
  void ReportFormulaError(const std::string& aWhat);
  // The embedment-depth bound of the run: GetMaxHef once per run, as it only reads the member
  // and the anchor; a formula that fails leaves the depth of the pass as the bound.
  int MaxHefOfRun();

  // A proof whose resistance is zero: sets the error flag and keeps a message naming the
  // proof, so the run goes on with the other proofs and ends as failed.
  void ReportZeroResistance(const std::string& aMessage);
  // The messages of ReportZeroResistance, in order, for the run's result.
  const std::vector<std::string>& Diagnostics() const { return FDiagnostics; }
  // The EN 1992-4 input and the anchor of the run; programming errors before the run set them.
  const TCalcParameterEN1992_4& EN1992Parameter() const;
  const TCustomCalcDuebelEN1992_4& EN1992Duebel() const;

  // The calculation anchor of the run; not owned.
  TCustomCalcDuebelEN1992_4* FDuebel = nullptr;
  // The embedment depth of the current pass is fixed.
  bool FFesteEinschraubtiefe = false;
  // Pry-out proofs of single anchors of the combination being computed; owned.
  TNachweisList FNachweisPryoutDuebelList;

  // The name of the catalogue anchor of the run, for messages; empty without one.
  std::string FAnchorName;

 private:
  // Runs every ultimate-limit-state combination not yet computed at the current depth.
  void RunCombinations(TDuebelResult& aResult);
  void RunDisplacements(TDuebelResult& aResult);
  // The splitting reinforcement record of the group's tension with the partial factor of the
  // bars.
  void FillSplittingReinforcement(const TSchnittkraefte& aGroup, double aGammaMsre,
                                  TNachweisSpaltZugbewehrungEN1992_4& aNachweis);

  std::vector<std::string> FDiagnostics;
  int FMaxHefOfRun = -1;  // -1: not yet asked in this run
};

class TCalcEN1992_4_Mech : public TCustomCalcEN1992_4 {
 public:
  // Concrete edge proofs of the combination's force groups by load type: one record per row
  // of anchors in front of each edge into the edge list, a copy of the decisive one into the
  // proof list.
  virtual void CalcEdgeFailure(TSchnittkraftList& aForces);
  virtual void CalcEdgeFailureFire(TSchnittkraftList& aForces);
  virtual void CalcEdgeFailureSeismic(TSchnittkraftList& aForces);
  virtual void CalcEdgeFailureFatigue(TSchnittkraftList& aForces);

  // The calculation anchor as the mechanical anchor it is; nil before a run.
  TCalcDuebelEN1992_4_Mech* Duebel() const;

  // Steel failure, one step per proof of the sequence: each appends its record (the seismic
  // tension record goes first in the list) and fills it.
  void AddSteelTensionProof(const TSchnittkraefte& aGroup);
  void AddSteelShearProof(const TSchnittkraefte& aGroup);
  void AddSteelShearLeverArmProof(const TSchnittkraefte& aGroup);
  void AddSteelTensionProofFire(const TSchnittkraefte& aGroup);
  void AddSteelShearProofFire(const TSchnittkraefte& aGroup);
  void AddSteelShearLeverArmProofFire(const TSchnittkraefte& aGroup);
  void AddSteelTensionProofSeismic(const TSchnittkraefte& aGroup);
  void AddSteelShearProofSeismic(const TSchnittkraefte& aGroup);
  void AddSteelTensionProofFatigue(const TSchnittkraefte& aGroup);
  void AddSteelShearProofFatigue(const TSchnittkraefte& aGroup);

  // Drops the concrete variants that do not govern and duplicate pry-out proofs.
  void ReduceCombinationProofs(DuebelTypes::TLoadType aLoadType, bool aLastanteilKleiner20Prozent) override;
  // One displacement record per period: the anchor with the largest δ_NV.
  void CalcDisplacementShortTerm(const TSchnittkraefte& aGroup) override;
  void CalcDisplacementLongTerm(const TSchnittkraefte& aGroup) override;
  void CalcDisplacementN(TCustomNachweisVerschiebungenEN1992_4_Mech& aNachweis);
  void CalcDisplacementV(TCustomNachweisVerschiebungenEN1992_4_Mech& aNachweis);

  // ---- The design run and its proof sequence ----
  // All proofs of one combination; without a fixed depth h_ef rises by 1 mm until the largest
  // utilisation is within UtilisationMax or the depth bound is passed.
  void CalcCombination(TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType,
                       bool aLastanteilKleiner20Prozent) override;
  // One pass of the proof sequence of the load type at the current depth.
  void CalcProofSequence(TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType,
                         bool aLastanteilKleiner20Prozent);

  // ---- Concrete cone, local blow-out, pull-out and splitting ----
  // The steps the proof sequence calls are virtual, so a test of the sequence can stand in for them.

  // h_ef, s_cr,N and c_cr,N of a cone record of the group (the fire values for a fire record);
  // a member with more than two edges closer than c_cr,N scales them down to h'_ef.
  void CalcConeGeometry(TCustomNachweisBetonausbruch& aNachweis, const TSchnittkraefte& aGroup) override;
  void CalcConeGeometryCracked(TCustomNachweisBetonausbruch& aNachweis, const TSchnittkraefte& aGroup) override;
  // N_Rk,c and the utilisation of a cone record whose geometry is set: static and seismic.
  void CalcConeResistance(const TSchnittkraefte& aGroup, TCustomNachweisBetonausbruchEN1992_4& aNachweis);
  void CalcConeResistanceSeismic(const TSchnittkraefte& aGroup, TCustomNachweisBetonausbruchSeismicEN1992_4& aNachweis);
  // The same for the group action aNsdg (kN): the tension of the anchors, or the compression of
  // anchors that push a cone out of the member's far side.
  void CalcConeResistanceOfAction(const TSchnittkraefte& aGroup, TCustomNachweisBetonausbruchEN1992_4& aNachweis,
                                  double aNsdg);
  // Concrete cone of the tension anchors: one record per group of anchors closer than s_cr,N,
  // a copy of the decisive one appended to the current proof list.
  virtual void CalcConeProofs(const TSchnittkraefte& aAnchors);
  void CalcConeProofsCracked(const TSchnittkraefte& aAnchors);
  virtual void CalcConeProofsSeismic(const TSchnittkraefte& aAnchors);
  void CalcConeProofsCrackedSeismic(const TSchnittkraefte& aAnchors);
  virtual void CalcConeProofsFire(const TSchnittkraefte& aAnchors);
  virtual void CalcConeProofsFatigue(const TSchnittkraefte& aAnchors);
  void CalcConeProofsCrackedFatigue(const TSchnittkraefte& aAnchors);
  // Local blow-out of headed anchors within 0.5 h_ef of an edge: one record per group and edge.
  virtual void CalcBlowOutProofs(const TSchnittkraefte& aAnchors);

  // Pull-out of the most loaded tension anchor; the record is appended before it is filled.
  virtual void CalcPullOutProof(const TSchnittkraefte& aAnchors);
  void CalcPullOutProofCracked(const TSchnittkraefte& aAnchors);
  virtual void CalcPullOutProofFire(const TSchnittkraefte& aAnchors);
  virtual void CalcPullOutProofSeismic(const TSchnittkraefte& aAnchors);
  // Pull-out is not verified under fatigue loading: these add nothing.
  void CalcPullOutProofFatigue(const TSchnittkraefte& aAnchors);
  void CalcPullOutProofCrackedFatigue(const TSchnittkraefte& aAnchors);

  // s_cr,sp, c_cr,sp, h_min, A_sp and h_sp from the anchor's formulas at the current h_ef.
  void CalcSplittingParameters(TSplittingParameters& aParameters) override;
  // Splitting of the tension anchors: the normal case, the special cases W-FAZ and W-VIZ, the
  // seismic and the fatigue W-VIZ form. A failed proof in uncracked concrete with splitting
  // reinforcement reruns pull-out and cone for cracked concrete.
  virtual void CalcSplittingGroups(const TSchnittkraefte& aAnchors);
  virtual void CalcSplittingGroupsW_FAZ(const TSchnittkraefte& aAnchors);
  virtual void CalcSplittingGroupsW_VIZ(const TSchnittkraefte& aAnchors);
  virtual void CalcSplittingGroupsSeismic(const TSchnittkraefte& aAnchors);
  virtual void CalcSplittingGroupsFatigueW_VIZ(const TSchnittkraefte& aAnchors);
  // ΔN_Rk,sp and the utilisation of one fatigue splitting record whose geometry is set.
  void CalcSplittingFatigue(const TSchnittkraefte& aGroup, TCustomNachweisSpaltenDynamicEN1992_4& aNachweis);
  // The fatigue branch's splitting reinforcement: the static proof.
  virtual void AddSplittingReinforcementProofFatigue(const TSchnittkraefte& aGroup);

  // ---- Pry-out and concrete edge ----
  // The steps are virtual so that a design class may replace a failure mode.
  // Pry-out of single anchors, aShear the shear-loaded anchors of the combination: only when
  // their shear alternates, one record per anchor into FNachweisPryoutDuebelList (emptied
  // first) and a copy of the decisive one into the proof list.
  virtual void CalcPryoutAnchors(const TSchnittkraefte& aShear);
  virtual void CalcPryoutAnchorsFire(const TSchnittkraefte& aShear);
  virtual void CalcPryoutAnchorsSeismic(const TSchnittkraefte& aShear);
  virtual void CalcPryoutAnchorsFatigue(const TSchnittkraefte& aShear);
  // Pry-out of the groups of aShear linked by s_cr,N whose own shear does not alternate; a copy
  // of the decisive group record into the proof list.
  virtual void CalcPryoutGroups(const TSchnittkraefte& aShear);
  virtual void CalcPryoutGroupsFire(const TSchnittkraefte& aShear);
  virtual void CalcPryoutGroupsSeismic(const TSchnittkraefte& aShear);
  virtual void CalcPryoutGroupsFatigue(const TSchnittkraefte& aShear);
  // One group record; not executed while the group's resultant shear is none.
  void CalcPryoutGroup(const TSchnittkraefte& aGroup, TNachweisPryoutGruppeEN1992_4_Mech& aNachweis);
  void CalcPryoutGroupFire(const TSchnittkraefte& aGroup, TNachweisPryoutGruppeFireEN1992_4_Mech& aNachweis);
  void CalcPryoutGroupSeismic(const TSchnittkraefte& aGroup, TNachweisPryoutGruppeSeismicEN1992_4_Mech& aNachweis);

  // Row operations of the edge proofs (aRow: anchors of one edge set, its FSKType names the
  // edge). Geometry: c1, c'1, c2, A_c,V, d_nom and the omission test (FNachweisGefuehrt).
  void CalcEdgeRowGeometry(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis);
  // V_Ed, α_V and the anchor of a two-anchor row that takes no shear towards the edge.
  static void CalcEdgeRowShear(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis);
  // ψ_ec,V for the edge distance aC; stores e_V.
  static double CalcPsiEcV(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis, double aC);
  // V0_Rk,c, A0_c,V, the ψ factors and V_Rk,c for the edge distance aC and k9.
  void CalcEdgeResistance(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis, double aC,
                          double aK9);
  // The static and the seismic proof of a row, with c'1.
  void CalcEdgeProof(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchEN1992_4_Mech& aNachweis);
  void CalcEdgeProofSeismic(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchSeismicEN1992_4_Mech& aNachweis);
  // The four proofs of a row for the edge distance aC: shear, k9, resistance, partial factors
  // and utilisation (a zero resistance reports aZeroMessage).
  void CalcEdgeStatic(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchEN1992_4_Mech& aNachweis, double aC);
  void CalcEdgeFire(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchFireEN1992_4_Mech& aNachweis, double aC);
  void CalcEdgeSeismic(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchSeismicEN1992_4_Mech& aNachweis, double aC,
                       const std::string& aZeroMessage);
  void CalcEdgeFatigue(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchDynamicEN1992_4_Mech& aNachweis,
                       double aC);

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
  // The reduced shear resistance factor of the seismic and fatigue steps (0.8 for short
  // anchors in weak concrete is applied to aVrks0 in place).
  template <class TRecord>
  double SteelShearFactor(const TSchnittkraefte& aGroup, TRecord& aNachweis, double& aVrks0);
  template <class TRecord>
  void CalcDisplacement(const TSchnittkraefte& aGroup, bool aLongTerm);
  // The seismic pull-out formula for the input's category and temperature; nil when none applies.
  const std::string* SeismicPullOutFormula(const TCalcDuebelEN1992_4_Mech& aDuebel) const;
  const TCalcParameterEN1992_4& EN1992Parameter() const;
};

}  // namespace korvant
