#pragma once
// The design run of the current column position: global checks, load cases, and per load case
// the bending of joint and column followed by the proof steps in a fixed order. The steps are
// members so that each reads the proofs its predecessors appended to the case.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "catalog/ColumnDbProvider.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "design/bending/CalcBendingParameter.h"
#include "design/column/ColumnCalcReinforcement.h"
#include "design/results/ColumnCalcResult.h"
#include "design/column/ColumnShoeCalcParameter.h"

namespace korvant {

class Tdm;
class TCustomColumnCalcEN1992;
class TColumnAnchorCalcs;

// What the steps of a run read besides the load case: the position, its column shoe and anchor
// and the fire reduction of the bolt steel. The run takes them from the data module once.
struct TColumnCalcInputs {
  TAnchorParameterPosition* Position = nullptr;
  const TDbColumnShoe* Shoe = nullptr;
  TDuebel_EN1992_4Mechanical* Anchor = nullptr;
  TFireSteelFactors Fire;

  static TColumnCalcInputs FromDataModule(const Tdm& aDm);
};

// A load scaled by one factor until a section reaches its capacity (the safety factor search).
struct TBendingLoad {
  double N = 0, My = 0, Mz = 0;
};

class TColumnCalc {
 public:
  explicit TColumnCalc(Tdm& aDm);
  ~TColumnCalc();
  TColumnCalc(const TColumnCalc&) = delete;
  TColumnCalc& operator=(const TColumnCalc&) = delete;

  // ---- the driver -------------------------------------------------------------------------

  // Runs the whole design of the data module's current position, unless aTag is one that
  // changes nothing the design reads (the report selection, 6000 to 6009, and 1021).
  void NotifyChange(std::int32_t aTag);
  static bool StartsRun(std::int32_t aTag);

  // ---- bending of a load case and its safety factors --------------------------------------

  // The upper end of the band in which the safety factor search stops, and its lower end, %.
  static constexpr double cSafetyBandHigh = 101.0;
  static constexpr double cSafetyBandLow = 100.8;
  static constexpr int cMaxBisections = 31;
  // Doublings before a load that never reaches the capacity counts as unlimited.
  static constexpr int cMaxDoublings = 64;

  // The search on a section's utilisation at factor λ (per cent, ±∞ when it cannot carry the
  // load, none when the section's parameters are invalid): 0 when λ = 1 already exceeds the
  // band, else doubling until it does, then bisection until the utilisation lies in the band or
  // cMaxBisections halvings were made; the λ of the last calculation. +∞ when doubling never
  // exceeds it, 0 for invalid parameters.
  static double SearchSafetyFactor(const std::function<std::optional<double>(double)>& aUtilisationAt);

  // ---- proofs of the shoe, the bolts and the joint ----------------------------------------

  // The friction coefficient of the shear transfer through the joint.
  static constexpr double cFrictionMue = 0.2;
  // f_yd of the column bars, N/mm², as the shoe's approval fixes it.
  static constexpr double cBarFyd = 434.8451086956522;

  // ---- stirrups and splitting reinforcement -------------------------------------------------
 private:
  // The bodies are TColumnCalcReinforcement's, on the run's position, column shoe and anchor.
  void CalcStirrupsColumn(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupsBase(TCustomColumnCalcResult& aCase) const;
  void CalcSplittingReinforcement(TCustomColumnCalcResult& aCase) const;

  // ---- lap lengths ----------------------------------------------------------------------------
  void CalcOverlapJointColumn(TCustomColumnCalcResult& aCase) const;
  void CalcOverlapJointBase(TCustomColumnCalcResult& aCase) const;

  // ---- base stirrups and the supplementary-reinforcement proofs -----------------------------
  void CalcBaseStirrup(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupSteelTension(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupSteelCompression(TCustomColumnCalcResult& aCase) const;
  void CheckStirrupSteel(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupBond(TCustomColumnCalcResult& aCase) const;
  void CheckStirrupBond(TCustomColumnCalcResult& aCase) const;

 private:
  // Tests run single steps on cases from the test builders.
  friend class TColumnCalcTestAccess;

  // ---- the driver (private steps) ----
  // One run on the data module's current position, shoe and anchor.
  void Calculate();
  // One run on FInputs into aResult: global checks, load cases, the steps of each case.
  void Run(TColumnCalcResult& aResult);
  void RunMountingCase(TColumnCalcResultItem& aItem, TColumnCalcResultS1& aCase, TKrafteinleitungType aKind);
  void RunFinalCase(TColumnCalcResultItem& aItem, TColumnCalcResultS2& aCase, TKrafteinleitungType aKind);
  void RunFireCase(TColumnCalcResultFire& aCase);
  // After the bending of a mounting (aMounting) or final case: the overload warning of the
  // column section, and the gate on the case's total utilisation; true when the proofs may run.
  static bool PassesGate(TCustomColumnCalcResult& aCase, bool aMounting);
  // The base stirrups of headed studs and, when they act as supplementary reinforcement, their
  // steel and bond proofs.
  void CalcBaseStirrupGroup(TCustomColumnCalcResult& aCase) const;
  // The lap of the anchor bars in the base and the base stirrups; nothing for a bonded rod.
  void CalcAnchorBarsInBase(TCustomColumnCalcResult& aCase) const;
  void RunAnchorCalcMounting(TCustomColumnCalcResult& aCase, TKrafteinleitungType aKind);
  void RunAnchorCalcFinal(TCustomColumnCalcResult& aCase, TKrafteinleitungType aKind);
  void PrepareAnchorCalc(TCustomColumnCalcResult& aCase, TKrafteinleitungType aKind);
  // The calculation object of aPosition's design standard; none for a standard the column
  // calculation does not support.
  std::unique_ptr<TCustomColumnCalcEN1992> CreateCalcObject(TAnchorParameterPosition& aPosition) const;
  // The steps of TColumnCalcReinforcement on the run's position, shoe and anchor.
  TColumnCalcReinforcement Reinforcement() const;

  // ---- bending of a load case and its safety factors (private steps) ----
  void CalcBendingS1(TColumnCalcResultS1& aCase);
  void CalcBendingS2(TColumnCalcResultS2& aCase);
  void CalcBendingFire(TColumnCalcResultFire& aCase);
  // One calculation of section aKind into aResult; the error codes of an overloaded section
  // give +∞, invalid parameters leave aResult as it was.
  void CalcBending(std::uint8_t aKind, double aAlphacc, double aFactor, const TBendingLoad& aLoad,
                   TCalcBendingResult& aResult) const;
  // The factor λ on (N, My, Mz) of the case at which section aKind reaches its capacity; 0 when
  // the case already exceeds it, +∞ when it carries no load that could.
  double CalcSafetyFactor(std::uint8_t aKind, double aAlphacc, double aFactor, const TLoad& aLoads) const;
  static TBendingLoad BendingLoadOf(const TLoad& aLoads);

  // ---- proofs of the shoe, the bolts and the joint (private steps) ----
  void CalcTotalActiveForce(TColumnCalcResultS1& aCase, TNachweisQuerkraftUebertragung& aNachweis) const;
  void CalcShearTransfer(TColumnCalcResultS1& aCase) const;
  void CalcBoltsMounting(TColumnCalcResultS1& aCase) const;
  void CalcShearDesign(TColumnCalcResultS2& aCase) const;
  void CalcJointFinal(TColumnCalcResultS2& aCase) const;
  void CalcJointFire(TColumnCalcResultFire& aCase) const;
  void CalcShearLeverArm(TColumnCalcResultS1& aCase) const;
  void CalcPunching(TCustomColumnCalcResult& aCase) const;
  void CalcInteraction(TColumnCalcResultS1& aCase) const;
  // N_Rd,s of a bolt: the shoe's steel resistance or the anchor's design tension, the smaller, kN.
  double BoltNrds() const;
  // The smallest distance from steel result aIndex of the joint to another one, mm; +∞ alone.
  static double MinSpaceToAnother(const TCalcBendingResult& aJoint, std::size_t aIndex);
  double CurrentAlphacc() const;
  // Whether the bolt of hole aIndex takes part in the shear of aShearAngle.
  bool IsHoleWirksam(std::size_t aIndex, double aShearAngle) const;

  Tdm& FDm;
  TColumnCalcInputs FInputs;
  // The calculation object of the current run; none between runs.
  std::unique_ptr<TCustomColumnCalcEN1992> FCalc;
  // When set, the calculations behind the anchor steps of each run's object (tests put fakes
  // there); else the real EN 1992-4 calculations.
  std::function<std::unique_ptr<TColumnAnchorCalcs>()> FAnchorCalcs;
};

}  // namespace korvant
