/*
 * Condenses the proofs and bending results stored for each load case into decisive utilisations,
 * overview rows, report blockers and a reinforcement summary. The queries for a single proof class
 * follow one path: GetDecisiveResult picks a load case from the S1 or S2 list, ShoeProofOf or
 * ReinforcementProofOf takes the proof out of it, and a null pointer travels through to end as a
 * zero, a Null activity or a row left out. Stirrup activity is worked out for one load case,
 * looked up for the decisive case, and then steers both the overview rows and the proofs excused
 * in ProofsOverLimit. The result lists have to be filled before anything is asked; the queries are
 * const, and only CalcWeightForce writes a stored value, the self-weight Gk.
 */
#include "design/results/ColumnCalcResult.h"

#include <cmath>
#include <numbers>

#include "core/FloatCompare.h"
#include "core/FormatText.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// Per cubic metre, which is why CalcWeightForce divides its millimetre dimensions by 1000 before
// multiplying.
constexpr double cConcreteWeightKnM3 = 25.0;

// NotEnough counts as active too: such stirrups take part but do not suffice, so their steel and
// bond proofs still have to be shown.
bool IsActive(TStirrupActivity aActivity) { return aActivity != TStirrupActivity::Null; }

// A candidate replaces the summary's value only when strictly larger, so the first of equals
// stays.
template <class R, class U>
void TakeLarger(R& aTarget, const R& aCandidate, U aUnit) {
  // Both sides are read in the same unit, so records kept in different units still compare
  // correctly; the whole record is then copied, not just the number.
  if (aCandidate.GetValueIn(aUnit) > aTarget.GetValueIn(aUnit)) aTarget = aCandidate;
}

// Bar counts arrive as int and are kept as a byte, so a count has to lie within 0 to 255. The
// comparison is made after the narrowing, on the value that would really be stored.
void TakeLargerByte(std::uint8_t& aTarget, int aCandidate) {
  const auto value = static_cast<std::uint8_t>(aCandidate);
  if (value > aTarget) aTarget = value;
}

// Accepts a null result so that the outcome of GetDecisiveResult can be passed in directly; a
// missing load case and a missing proof both come out as nullptr.
template <class T, class TResult>
const T* ShoeProofOf(const TResult* aResult) {
  return aResult ? aResult->ColumnShoeProofs.template GetProof<T>() : nullptr;
}

// The same null-tolerant step for the reinforcement proofs, which are held in a list separate from
// the shoe proofs.
template <class T, class TResult>
const T* ReinforcementProofOf(const TResult* aResult) {
  return aResult ? aResult->ColumnReinforcement.template GetProof<T>() : nullptr;
}

// The details of one lap: those of its longer bar (the column or base bar on a tie), so that
// the derivation shown ends at the lap length the run requires. The minimum lap takes the basic
// anchorage length at f_yd.
struct TLapDetails {
  // Filled by designated initialisers in LapDetails, which must follow the declaration order here;
  // moving a field means moving it in both return statements as well.
  double Alpha5 = 0, Alpha6 = 0;
  TLengthRecord lbrqd, lbrqdmin, l0min, l0, phi;
  TStressRecord Sigmasd, fbd;
};

// The two bars of a lap are never mixed: every field comes from the same bar. With l0 of 600 mm
// for the reinforcement and 580 mm for the anchor bar, the reinforcement's factors, stress and
// bond strength are returned together.
TLapDetails LapDetails(const TNachweisOverlapJointItem& aItem) {
  if (InMm(aItem.FL0_Reinforcement) >= InMm(aItem.FL0_AnchorBar))
    return {.Alpha5 = aItem.FAlpha5_Reinforcement,
            .Alpha6 = aItem.FAlpha6_Reinforcement,
            .lbrqd = aItem.Fl_brqd_Reinforcement,
            .lbrqdmin = aItem.Fl_brqd_Reinforcement_l0min,
            .l0min = aItem.FL0min_Reinforcement,
            .l0 = aItem.FL0_Reinforcement,
            .phi = aItem.Fphi_Reinforcement,
            .Sigmasd = aItem.FSigma_sd_Reinforcement,
            .fbd = aItem.Ffbd_Reinforcement};
  // Reached only when the anchor bar's lap is strictly longer.
  return {.Alpha5 = aItem.FAlpha5_AnchorBar,
          .Alpha6 = aItem.FAlpha6_AnchorBar,
          .lbrqd = aItem.Fl_brqd_AnchorBar,
          .lbrqdmin = aItem.Fl_brqd_AnchorBar_l0min,
          .l0min = aItem.Fl0min_AnchorBar,
          .l0 = aItem.FL0_AnchorBar,
          .phi = aItem.Fphi_AnchorBar,
          .Sigmasd = aItem.FSigma_sd_AnchorBar,
          .fbd = aItem.Ffbd_AnchorBar};
}

// Copies the base lap into the summary's unsuffixed fields; TakeColumnLap does the same for the
// fields ending in Column, so a field added to one usually belongs in the other.
void TakeBaseLap(TReinforcementResult& r, const TNachweisOverlapJointItem& aItem) {
  const TLapDetails d = LapDetails(aItem);
  r.Alpha5 = d.Alpha5;
  r.Alpha6 = d.Alpha6;
  r.lbrqd = d.lbrqd;
  r.lbrqdmin = d.lbrqdmin;
  r.l0min = d.l0min;
  r.l0 = d.l0;
  r.phi = d.phi;
  r.Sigmasd = d.Sigmasd;
  r.fbd = d.fbd;
  // The product before the minimum lap is considered, computed here because TLapDetails does not
  // carry it: 500 mm with factors 1.0 and 1.5 gives 750 mm. It reads r.lbrqd and both factors, so
  // it must follow their assignment.
  r.l0_temp = Millimetres(InMm(r.lbrqd) * r.Alpha5 * r.Alpha6);
}

void TakeColumnLap(TReinforcementResult& r, const TNachweisOverlapJointItem& aItem) {
  const TLapDetails d = LapDetails(aItem);
  r.Alpha5Column = d.Alpha5;
  r.Alpha6Column = d.Alpha6;
  r.lbrqdColumn = d.lbrqd;
  r.lbrqdminColumn = d.lbrqdmin;
  r.l0minColumn = d.l0min;
  r.l0Column = d.l0;
  r.phiColumn = d.phi;
  r.SigmasdColumn = d.Sigmasd;
  r.fbdColumn = d.fbd;
  // Depends on the Column fields assigned just above, as l0_temp depends on the base ones.
  r.l0_tempColumn = Millimetres(InMm(r.lbrqdColumn) * r.Alpha5Column * r.Alpha6Column);
}

// The lap of one kind: the longer of the decisive S1 and S2 laps (S1 on a tie), and the
// details of the chosen result's critical lap. Returns the chosen critical item or nullptr.
template <class TLap>
const TNachweisOverlapJointItem* DecisiveLap(const TColumnCalcResultItem& aItem, TLengthRecord& aLength) {
  // The load case within each stage is picked by the proof's FRequirement; only the comparison
  // between the stages uses the lap length. Passing diall switches the load direction filter off,
  // so every S1 result competes.
  const TLap* s1 = ReinforcementProofOf<TLap>(aItem.ColumnResultListS1.GetDecisiveResult<TLap>(TLoadDirection::diall));
  const TLap* s2 = ReinforcementProofOf<TLap>(aItem.ColumnResultListS2.GetDecisiveResult<TLap>());
  // A stage without the proof counts as length 0. With no proof in S1 and 700 mm in S2, aLength
  // becomes 700 mm and the details come from S2; with neither, aLength is set to 0 and nullptr is
  // returned.
  const double l1 = s1 ? InMm(s1->l0()) : 0.0;
  const double l2 = s2 ? InMm(s2->l0()) : 0.0;
  aLength = Millimetres(std::max(l1, l2));
  const TLap* chosen = l1 >= l2 ? s1 : s2;
  return chosen ? chosen->GetCriticalOverlapJointItem() : nullptr;
}

}  // namespace

// ---- load case ----

std::string TCustomColumnCalcResult::DisplayName() const {
  // An empty pattern marks a load case whose name was entered, not generated. Formatting happens
  // on each call and the text is not cached, so a changed number setting takes effect at once.
  if (GeneratedNamePattern.empty()) return Loads.FName;
  const std::vector<TFormatArg> numbers(GeneratedNameNumbers.begin(), GeneratedNameNumbers.end());
  return Format(GeneratedNamePattern, numbers);
}

// GetDecisiveLoadCaseIndex ranks load cases by this value and GetWarningProofName uses it as its
// threshold, so adding a term here would change which load case is decisive as well as when a
// warning appears.
double TCustomColumnCalcResult::TotalUtilisation() const {
  return std::max(ColumnShoeProofs.Utilisation(), BendingResultJoint.Utilisation);
}

// Looks for the mildest overrun, not the worst. Utilisations of 130 for the shoe, 110 for the
// column and 110 for the joint give the joint's name, since the comparison accepts equals and the
// joint is checked last.
std::string TCustomColumnCalcResult::GetWarningProofName() const {
  if (TotalUtilisation() <= 100) return {};
  struct TCandidate {
    double Value;
    std::string Name;
  };
  const TCandidate candidates[] = {
      {ColumnShoeProofs.GetWarningProofUtilisation(), ColumnShoeProofs.GetWarningProofName()},
      {BendingResult.Utilisation, GetResText("TResColumn.ProofBendingDesignColumn")},
      {BendingResultJoint.Utilisation, GetResText("TResColumn.ProofBendingDesignJoint")},
  };
  // Starting at infinity and comparing with <= means that an infinite utilisation can still supply
  // a name when no finite value exceeds 100.
  double running = std::numeric_limits<double>::infinity();
  std::string name;
  for (const TCandidate& candidate : candidates)
    if (candidate.Value > 100 && candidate.Value <= running) {
      running = candidate.Value;
      name = candidate.Name;
    }
  return name;
}

// The two axis cases are settled first, because the quotient vy / vx needs a non-zero vx. The
// value -1 lies outside the angle range and so cannot be mistaken for a direction.
double TCustomColumnCalcResult::CalcShearAngle() const {
  constexpr double pi = std::numbers::pi;
  const double vx = Loads.FForceX.GetValueInGlobalUnit();
  const double vy = Loads.FForceY.GetValueInGlobalUnit();
  const bool xZero = IsZero(vx), yZero = IsZero(vy);
  if (xZero && yZero) return -1;
  if (xZero) return vy > 0 ? pi / 2 : 3 * pi / 2;
  if (yZero) return vx > 0 ? 0 : pi;
  // The angle to the x axis within the first quadrant, from 0 to π/2, which the signs then place
  // in the right quadrant. For vx = -1 and vy = 1 it is π/4 and the result 3π/4; for vx = 1 and vy
  // = -1 the result is 7π/4.
  const double a = std::atan(std::fabs(vy / vx));
  if (vx > 0) return vy >= 0 ? a : 2 * pi - a;
  return vy < 0 ? pi + a : pi - a;
}

// Each check may end in Null, meaning the stirrups do not take part: no stirrups entered, no
// active stirrup proof, too little base thickness, or a missing steel or bond proof. Only after
// these does utilisation separate Enough from NotEnough. TSteel is the one difference between
// tension and punching.
template <class TSteel>
TStirrupActivity TCustomColumnCalcResult::StirrupActivity(const TAnchorParameterPosition& aPosition) const {
  const TBaseReinforcement& reinforcement = aPosition.FBase.FReinforcement;
  if (reinforcement.FStirrupCount <= 0) return TStirrupActivity::Null;
  const TNachweisBaseStirrup* stirrup = ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  if (!stirrup || !stirrup->FActivity) return TStirrupActivity::Null;
  // A stirrup that does not fit into the base cannot take part.
  if (InMm(stirrup->Fl_total) + InMm(reinforcement.FCoverTop) + InMm(reinforcement.FCoverBottom) >
      InMm(aPosition.FBase.TotalThickness()))
    return TStirrupActivity::Null;
  const TSteel* steel = ColumnShoeProofs.GetProof<TSteel>();
  const TNachweisVerbundversagen* bond = ColumnShoeProofs.GetProof<TNachweisVerbundversagen>();
  if (!steel || !bond) return TStirrupActivity::Null;
  // The limit itself already fails here: a steel or bond utilisation of exactly 100 gives
  // NotEnough, whereas the warning name and the overview only react above 100.
  return steel->FUtilisation >= 100 || bond->FUtilisation >= 100 ? TStirrupActivity::NotEnough
                                                                  : TStirrupActivity::Enough;
}

TStirrupActivity TCustomColumnCalcResult::IsStirrupActive(const TAnchorParameterPosition& aPosition) const {
  return StirrupActivity<TNachweisZugStahlbruch>(aPosition);
}

TStirrupActivity TCustomColumnCalcResult::IsStirrupActivPunshingshear(const TAnchorParameterPosition& aPosition) const {
  return StirrupActivity<TNachweisDruckStahlbruch>(aPosition);
}

// ---- lists ----

void TColumnCalcResultS1List::CalcWeightForce(const TAnchorParameterPosition& aPosition) {
  // Example with h = 3 m: a 0.4 m by 0.4 m rectangle gives 25 · 3 · 0.16 = 12, so Gk is -12 kN; a
  // circle of 0.4 m diameter gives about -9.42 kN. The circle takes its diameter from the x extent
  // alone.
  const TAnchorParameterFixture& column = aPosition.FFixture;
  const double bx = column.FOutline.DiffX() / 1000.0;
  const double by = column.FOutline.DiffY() / 1000.0;
  const double h = InMm(column.FPlateThickness) / 1000.0;
  switch (column.Shape()) {
    case TAnchorPlateShape::apsViereck: Gk = TForceRecord(-cConcreteWeightKnM3 * h * bx * by, TForceUnit::fu_kN); break;
    case TAnchorPlateShape::apsKreis:
      Gk = TForceRecord(-cConcreteWeightKnM3 * h * std::numbers::pi / 4 * bx * bx, TForceUnit::fu_kN);
      break;
    default: break;
  }
}

// ---- position result ----

double TColumnCalcResultItem::GetCriticalBendingResultUtilisationS1() const {
  // Stays at 0 when the mounting list is empty, so a caller cannot tell that from results without
  // any utilisation.
  double result = 0;
  for (const auto& r : ColumnResultListS1) result = std::max(result, r->BendingResult.Utilisation);
  return result;
}

double TColumnCalcResultItem::GetCriticalBendingResultJointUtilisationS1() const {
  double result = 0;
  for (const auto& r : ColumnResultListS1) result = std::max(result, r->BendingResultJoint.Utilisation);
  return result;
}

double TColumnCalcResultItem::GetCriticalSaftyFactor() const {
  // Without final-state results the infinity is returned as it is, so a caller that displays the
  // factor has to expect it.
  double result = std::numeric_limits<double>::infinity();
  for (const auto& r : ColumnResultListS2) result = std::min(result, r->SaftyFactor);
  return result;
}

double TColumnCalcResultItem::GetCriticalSaftyFactorJoint() const {
  double result = std::numeric_limits<double>::infinity();
  for (const auto& r : ColumnResultListS2) result = std::min(result, r->SaftyFactorJoint);
  return result;
}

double TColumnCalcResultItem::GetCriticalFireUtilisation() const {
  // Once a result has been set to infinity, std::max keeps it there whatever bolt utilisations
  // follow; an empty fire list gives 0.
  double result = 0;
  for (const auto& r : ColumnResultListFire) {
    const TNachweisBolzen* bolts = r->ColumnShoeProofs.GetProof<TNachweisBolzen>();
    // A fire case without a bolt proof could not be proven.
    result = bolts ? std::max(result, bolts->FUtilisation) : std::numeric_limits<double>::infinity();
  }
  return result;
}

// Compares magnitudes but returns the signed force. Bolt forces of -120, 80 and 120 kN give 120,
// because an equal magnitude replaces the earlier one; S2 is scanned after S1 and therefore wins a
// tie between the stages.
TForceRecord TColumnCalcResultItem::GetMaxNormalForce() const {
  bool found = false;
  double result = 0;
  auto scan = [&](const TCustomColumnCalcResult& aResult) {
    // The joint's steel results are the bolts; those of the column section are left out on purpose
    // of the scan, since BendingResult is not read here.
    for (const auto& steel : aResult.BendingResultJoint.SteelResults())
      if (!found || std::fabs(steel->Force) >= std::fabs(result)) {
        result = steel->Force;
        found = true;
      }
  };
  for (const auto& r : ColumnResultListS1) scan(*r);
  for (const auto& r : ColumnResultListS2) scan(*r);
  if (!found) return TForceRecord(0.0, TForceRecord::GetGlobalUnit());
  return TForceRecord(result, TForceUnit::fu_kN);
}

// The steel proof selects the load case and is then read again inside IsStirrupActive, so activity
// reflects the load case in which the stirrup steel is used most. Without such a proof in the list
// the answer is Null.
TStirrupActivity TColumnCalcResultItem::IsStirrupActiveS1(const TAnchorParameterPosition& aPosition) const {
  const auto* r = ColumnResultListS1.GetDecisiveResult<TNachweisZugStahlbruch>(TLoadDirection::diall);
  return r ? r->IsStirrupActive(aPosition) : TStirrupActivity::Null;
}

// Chooses its load case by the compression steel failure, so it may judge a different load case
// from the tension query.
TStirrupActivity TColumnCalcResultItem::IsStirrupActiveS1Punshingshear(const TAnchorParameterPosition& aPosition) const {
  const auto* r = ColumnResultListS1.GetDecisiveResult<TNachweisDruckStahlbruch>(TLoadDirection::diall);
  return r ? r->IsStirrupActivPunshingshear(aPosition) : TStirrupActivity::Null;
}

// The S2 list offers no direction argument; its search always covers all results.
TStirrupActivity TColumnCalcResultItem::IsStirrupActiveS2(const TAnchorParameterPosition& aPosition) const {
  const auto* r = ColumnResultListS2.GetDecisiveResult<TNachweisZugStahlbruch>();
  return r ? r->IsStirrupActive(aPosition) : TStirrupActivity::Null;
}

TStirrupActivity TColumnCalcResultItem::IsStirrupActiveS2Punshingshear(const TAnchorParameterPosition& aPosition) const {
  const auto* r = ColumnResultListS2.GetDecisiveResult<TNachweisDruckStahlbruch>();
  return r ? r->IsStirrupActivPunshingshear(aPosition) : TStirrupActivity::Null;
}

namespace {

// The proof of class T in the decisive result of the stage's list for T.
template <class T>
const T* DecisiveShoeProof(const TColumnCalcResultItem& aItem, TStage aStage) {
  // Only the S1 search takes a load direction; diall makes both branches search their whole list.
  if (aStage == TStage::stage1)
    return ShoeProofOf<T>(aItem.ColumnResultListS1.GetDecisiveResult<T>(TLoadDirection::diall));
  return ShoeProofOf<T>(aItem.ColumnResultListS2.GetDecisiveResult<T>());
}

// Adds one row with the class name, utilisation and stage, or nothing if the stage has no such
// proof. Callers can therefore list every proof class without first checking which were computed.
template <class T>
const T* AddProofInfo(TProofInfoList& aList, const TColumnCalcResultItem& aItem, TStage aStage) {
  const T* proof = DecisiveShoeProof<T>(aItem, aStage);
  if (!proof) return nullptr;
  auto& info = *aList.Add(std::make_unique<TProofInfo>());
  info.ProofClassName = proof->ClassName();
  info.Utilisation = proof->FUtilisation;
  info.Stage = aStage;
  return proof;
}

// With active stirrups the steel failure of the stirrups is shown, and the concrete failure
// only while the stirrups do not already cover it.
template <class TSteel, class TConcrete>
void AddStirrupPair(TProofInfoList& aList, const TColumnCalcResultItem& aItem, TStage aStage,
                    TStirrupActivity aActivity) {
  // Without active stirrups the concrete has to carry the load alone, so its proof is shown
  // whatever its utilisation.
  if (!IsActive(aActivity)) {
    AddProofInfo<TConcrete>(aList, aItem, aStage);
    return;
  }
  AddProofInfo<TSteel>(aList, aItem, aStage);
  // The concrete proof is looked up before adding it, because its value decides whether a row
  // appears. At 130 per cent it is dropped with Enough and shown with NotEnough; at 90 per cent it
  // is shown in both cases.
  const TConcrete* concrete = DecisiveShoeProof<TConcrete>(aItem, aStage);
  if (concrete && concrete->FUtilisation > 100 && aActivity == TStirrupActivity::Enough) return;
  AddProofInfo<TConcrete>(aList, aItem, aStage);
}

}  // namespace

// The order of the calls is the order of the rows. Bond failure is added once at the end even when
// the stirrups act in both tension and punching, since both rest on the same proof.
void TColumnCalcResultItem::AddStageProofs(TProofInfoList& aList, TStage aStage, TStirrupActivity aTension,
                                           TStirrupActivity aPunching) const {
  AddStirrupPair<TNachweisZugStahlbruch, TNachweisBetonausbruchZug>(aList, *this, aStage, aTension);
  AddProofInfo<TNachweisBetonausbruchDruck>(aList, *this, aStage);
  AddStirrupPair<TNachweisDruckStahlbruch, TNachweisBetonDurchstanzen>(aList, *this, aStage, aPunching);
  if (IsActive(aTension) || IsActive(aPunching)) AddProofInfo<TNachweisVerbundversagen>(aList, *this, aStage);
}

// Rows are grouped by stage, mounting first. Some proof classes are asked for in one stage only,
// and fire results do not enter the list.
void TColumnCalcResultItem::GetProofInfo(TProofInfoList& aList, const TAnchorParameterPosition& aPosition) const {
  aList.Clear();
  constexpr TStage s1 = TStage::stage1, s2 = TStage::stage2;
  AddProofInfo<TNachweisQuerkraftUebertragung>(aList, *this, s1);
  AddProofInfo<TNachweisBolzen>(aList, *this, s1);
  AddProofInfo<TNachweisQmH>(aList, *this, s1);
  // Activity is determined separately for each stage, so the stirrup rows may appear for mounting
  // and be absent for the final state, or the other way round.
  AddStageProofs(aList, s1, IsStirrupActiveS1(aPosition), IsStirrupActiveS1Punshingshear(aPosition));
  AddProofInfo<TNachweisHerausziehen>(aList, *this, s1);
  AddProofInfo<TNachweisLokalerBetonausbruch>(aList, *this, s1);
  AddProofInfo<TNachweisPryoutGruppe>(aList, *this, s1);
  // Base stirrups take the edge failure over.
  if (aPosition.FBase.FReinforcement.FStirrupCount == 0) AddProofInfo<TNachweisBetonkantenbruch>(aList, *this, s1);
  AddProofInfo<TNachweisBetonInteraktion>(aList, *this, s1);

  AddProofInfo<TNachweisStahlbetonquerkraftbemessung>(aList, *this, s2);
  AddStageProofs(aList, s2, IsStirrupActiveS2(aPosition), IsStirrupActiveS2Punshingshear(aPosition));
  AddProofInfo<TNachweisHerausziehen>(aList, *this, s2);
  AddProofInfo<TNachweisLokalerBetonausbruch>(aList, *this, s2);
}

// Defined through ReportBlocker, so the yes-or-no answer and the proof named as the reason cannot
// disagree.
bool TColumnCalcResultItem::IsReportRequired(const TAnchorParameterPosition& aPosition) const {
  return !ReportBlocker(aPosition).has_value();
}

std::vector<TColumnCalcResultItem::TProofOverLimit> TColumnCalcResultItem::ProofsOverLimit(
    const TAnchorParameterPosition& aPosition, double aLimit) const {
  // Only Enough excuses a concrete failure; NotEnough does not. The activity comes from the
  // stage's decisive load case and is then applied to all load cases of that stage.
  const bool s1Tension = IsStirrupActiveS1(aPosition) == TStirrupActivity::Enough;
  const bool s1Punching = IsStirrupActiveS1Punshingshear(aPosition) == TStirrupActivity::Enough;
  const bool s2Tension = IsStirrupActiveS2(aPosition) == TStirrupActivity::Enough;
  const bool s2Punching = IsStirrupActiveS2Punshingshear(aPosition) == TStirrupActivity::Enough;
  std::vector<TProofOverLimit> found;
  // A generic lambda, because the three lists have different element types. Each call passes its
  // own excuses and the state recorded with every entry.
  auto collect = [&](const auto& aList, TResultState aState, bool aTensionExcused, bool aPunchingExcused) {
    for (std::size_t i = 0; i < aList.size(); ++i)
      for (const auto& proof : aList[i]->ColumnShoeProofs) {
        // Not a number fails as infinity does.
        if (proof->FUtilisation <= aLimit) continue;
        // Only the two concrete failures that stirrups can replace are skipped; the steel and bond
        // proofs of the stirrups themselves stay subject to the limit.
        if (aTensionExcused && dynamic_cast<const TNachweisBetonausbruchZug*>(proof.get())) continue;
        if (aPunchingExcused && dynamic_cast<const TNachweisBetonDurchstanzen*>(proof.get())) continue;
        // The index counts within its own list, so it identifies a load case only together with
        // the state.
        found.push_back({aState, static_cast<int>(i), proof->FProofName, proof->FUtilisation});
      }
  };
  collect(ColumnResultListS1, TResultState::Mounting, s1Tension, s1Punching);
  collect(ColumnResultListS2, TResultState::Final, s2Tension, s2Punching);
  // Fire borrows the tension excuse of the final state, while a punching failure in fire is never
  // excused.
  collect(ColumnResultListFire, TResultState::Fire, s2Tension, false);
  return found;
}

// Returns the first entry in list order, not the largest: with 106 in a mounting case and 140 in a
// final case, the mounting one is reported. A utilisation of exactly 105 does not block.
std::optional<TColumnCalcResultItem::TProofOverLimit> TColumnCalcResultItem::ReportBlocker(
    const TAnchorParameterPosition& aPosition) const {
  std::vector<TProofOverLimit> found = ProofsOverLimit(aPosition, cReportLimit);
  if (found.empty()) return std::nullopt;
  return found.front();
}

// Merges the mounting and final states. Values from S1 are taken first, then S2 replaces each one
// only where it is larger, so neighbouring fields may stem from different load cases. The laps are
// the exception: their details come as a set from one critical item.
TReinforcementResult TColumnCalcResultItem::GetReinforcementResult(const TAnchorParameterPosition& aPosition,
                                                                   const TDuebel_EN1992_4Mechanical* aAnchor) const {
  TReinforcementResult r;
  // The anchor and its family may both be absent; the bond type is then None and the later steps
  // that depend on it do nothing.
  const TFamilie* family = aAnchor ? aAnchor->Familie() : nullptr;
  r.BoundType = family ? family->Krafteinleitung : TKrafteinleitungType::None;

  // DecisiveLap writes the overlap length through its reference argument even when it returns
  // nullptr, so the length is 0 and the detail fields keep their defaults.
  if (const auto* item = DecisiveLap<TNachweisOverlapJointColumn>(*this, r.Column_OverlapLength))
    TakeColumnLap(r, *item);

  const auto* s1AsvColumn = ReinforcementProofOf<TNachweisAsvColumn>(
      ColumnResultListS1.GetDecisiveResult<TNachweisAsvColumn>(TLoadDirection::diall));
  const auto* s2AsvColumn = ReinforcementProofOf<TNachweisAsvColumn>(ColumnResultListS2.GetDecisiveResult<TNachweisAsvColumn>());
  // S1 is assigned outright and S2 only raises the count: 4 from S1 and 3 from S2 leave 4.
  if (s1AsvColumn) r.Column_nsv = static_cast<std::uint8_t>(s1AsvColumn->FNsv_gew);
  if (s2AsvColumn) TakeLargerByte(r.Column_nsv, s2AsvColumn->FNsv_gew);
  const auto* s1AswColumn = ReinforcementProofOf<TNachweisAswColumn>(
      ColumnResultListS1.GetDecisiveResult<TNachweisAswColumn>(TLoadDirection::diall));
  const auto* s2AswColumn = ReinforcementProofOf<TNachweisAswColumn>(ColumnResultListS2.GetDecisiveResult<TNachweisAswColumn>());
  if (s1AswColumn) r.Column_nsw = static_cast<std::uint8_t>(s1AswColumn->FNsw_gew);
  if (s2AswColumn) TakeLargerByte(r.Column_nsw, s2AswColumn->FNsw_gew);

  // The pointer is kept because the choice of bond type further down also asks whether a base lap
  // exists.
  const auto* baseLap = DecisiveLap<TNachweisOverlapJointBase>(*this, r.Base_OverlapLength);
  if (baseLap) TakeBaseLap(r, *baseLap);

  constexpr auto mm2 = TSurfaceUnit::su_mm2;
  const auto* s1AsvBase =
      ReinforcementProofOf<TNachweisAsvBase>(ColumnResultListS1.GetDecisiveResult<TNachweisAsvBase>(TLoadDirection::diall));
  const auto* s2AsvBase = ReinforcementProofOf<TNachweisAsvBase>(ColumnResultListS2.GetDecisiveResult<TNachweisAsvBase>());
  if (s1AsvBase) {
    r.Base_nsv = static_cast<std::uint8_t>(s1AsvBase->FNsv_gew);
    r.Base_Asv = s1AsvBase->FAsv_gew;
    r.Base_Asv_req = s1AsvBase->FAsv_erf;
  }
  // Count, provided area and required area are compared one by one. With 4 bars and 800 mm² from
  // S1 against 3 bars and 900 mm² from S2, the summary holds 4 bars and 900 mm².
  if (s2AsvBase) {
    TakeLargerByte(r.Base_nsv, s2AsvBase->FNsv_gew);
    TakeLarger(r.Base_Asv, s2AsvBase->FAsv_gew, mm2);
    TakeLarger(r.Base_Asv_req, s2AsvBase->FAsv_erf, mm2);
  }
  const auto* s1AswBase =
      ReinforcementProofOf<TNachweisAswBase>(ColumnResultListS1.GetDecisiveResult<TNachweisAswBase>(TLoadDirection::diall));
  const auto* s2AswBase = ReinforcementProofOf<TNachweisAswBase>(ColumnResultListS2.GetDecisiveResult<TNachweisAswBase>());
  if (s1AswBase) {
    r.Base_nsw = static_cast<std::uint8_t>(s1AswBase->FNsw_gew);
    r.Base_Asw = s1AswBase->FAsw_gew;
    r.Base_Asw_req = s1AswBase->FAsw_erf;
  }
  if (s2AswBase) {
    TakeLargerByte(r.Base_nsw, s2AswBase->FNsw_gew);
    TakeLarger(r.Base_Asw, s2AswBase->FAsw_gew, mm2);
    TakeLarger(r.Base_Asw_req, s2AswBase->FAsw_erf, mm2);
  }

  constexpr auto mm = TLengthUnit::lu_mm;
  const auto* s1Stirrup = ReinforcementProofOf<TNachweisBaseStirrup>(
      ColumnResultListS1.GetDecisiveResult<TNachweisBaseStirrup>(TLoadDirection::diall));
  const auto* s2Stirrup = ReinforcementProofOf<TNachweisBaseStirrup>(ColumnResultListS2.GetDecisiveResult<TNachweisBaseStirrup>());
  // The lengths and the bond strength start from the mounting state; the final state can lengthen
  // the lengths below but leaves fbd_verbund as it is.
  if (s1Stirrup) {
    r.HeadAnchor_SupplementaryReiforcementLength = s1Stirrup->Fl_total;
    r.HeadAnchor_SupplementaryReinforcement_l1 = s1Stirrup->Fl1;
    r.HeadAnchor_SupplementaryReinforcement_l1_out = s1Stirrup->Fl1_out;
    r.HeadAnchor_SupplementaryReinforcement_lbd_erf = s1Stirrup->Flbd_erf;
    r.fbd_verbund = s1Stirrup->Ffbd;
  }
  if (s2Stirrup) {
    TakeLarger(r.HeadAnchor_SupplementaryReiforcementLength, s2Stirrup->Fl_total, mm);
    TakeLarger(r.HeadAnchor_SupplementaryReinforcement_l1, s2Stirrup->Fl1, mm);
    TakeLarger(r.HeadAnchor_SupplementaryReinforcement_l1_out, s2Stirrup->Fl1_out, mm);
    TakeLarger(r.HeadAnchor_SupplementaryReinforcement_lbd_erf, s2Stirrup->Flbd_erf, mm);
  }

  const auto* s1Split = ReinforcementProofOf<TNachweisSpaltZugBewehrung>(
      ColumnResultListS1.GetDecisiveResult<TNachweisSpaltZugBewehrung>(TLoadDirection::diall));
  const auto* s2Split =
      ReinforcementProofOf<TNachweisSpaltZugBewehrung>(ColumnResultListS2.GetDecisiveResult<TNachweisSpaltZugBewehrung>());
  if (s1Split) {
    r.HeadAnchor_ReinforcementSplittimgDiameter = s1Split->FPhi_gew;
    r.HeadAnchor_ReinforcementSplittimgCrossSection = s1Split->FAsre_tot;
  }
  // Diameter and cross section are also raised separately, so the pair need not describe one load
  // case.
  if (s2Split) {
    TakeLarger(r.HeadAnchor_ReinforcementSplittimgDiameter, s2Split->FPhi_gew, mm);
    TakeLarger(r.HeadAnchor_ReinforcementSplittimgCrossSection, s2Split->FAsre_tot, mm2);
  }

  // A bonded rod has no anchor bars to lap and no base stirrups: there is no anchorage of bars
  // to tell of, its bond stands with the anchor proofs.
  if (r.BoundType == TKrafteinleitungType::Verbundanker && !baseLap && !s1AsvBase && !s2AsvBase && !s1AswBase &&
      !s2AswBase)
    r.BoundType = TKrafteinleitungType::None;

  // Three quarters of the anchor's hef: 200 mm gives 150 mm. Without an anchor the distance is 0.
  r.HeadAnchor_SupplementaryReiforcementDistance = Millimetres(aAnchor ? 0.75 * aAnchor->hef : 0.0);

  const TBaseReinforcement& base = aPosition.FBase.FReinforcement;
  if (r.BoundType == TKrafteinleitungType::Kopfbolzen && base.FStirrupCount > 0) {
    // Dividing by 0.7 raises the result for every stirrup type other than opened. The formula is
    // circumference times bond strength: a 10 mm bar at 2.7 N/mm² gives 84.8 N per mm, and the
    // division by 1000 turns that into 0.0848 kN per mm, or 0.121 with the factor 0.7.
    const double k = base.FStirrupType == TStirrupType::opened ? 1.0 : 0.7;
    r.FRd0 = InMm(base.FStirrupDiameter) * std::numbers::pi * r.fbd_verbund.GetValueIn(TStressUnit::su_N_mm2) / 1000.0 / k;
  }

  // The split is made only when a stirrup length was found; otherwise the four lengths keep their
  // defaults.
  if (!IsZero(r.HeadAnchor_SupplementaryReiforcementLength.GetValueInGlobalUnit())) {
    // The height between the covers. A base of 800 mm with 50 mm cover at top and bottom leaves
    // 700 mm; an upper part of 300 mm then gives a lower part of 400 mm, so the two always add up
    // to t, inside and outside alike.
    const double t = InMm(aPosition.FBase.TotalThickness()) - InMm(base.FCoverTop) - InMm(base.FCoverBottom);
    r.lin_oben = r.HeadAnchor_SupplementaryReinforcement_l1;
    r.lin_unten = Millimetres(t - InMm(r.lin_oben));
    r.lout_oben = r.HeadAnchor_SupplementaryReinforcement_l1_out;
    r.lout_unten = Millimetres(t - InMm(r.lout_oben));
  }

  r.FEd = GetMaxNormalForce();
  return r;
}

// ---- root ----

bool TColumnCalcResult::HasError() const {
  // The global messages are checked first and settle the answer alone if they hold an error. After
  // that each position's own list is read; the lists attached to single load cases are not
  // visited.
  if (GlobalPlausibilities.HasErrorOrHigher()) return true;
  for (const auto& item : ResultList)
    if (item->LocalPlausibilities.HasErrorOrHigher()) return true;
  return false;
}

}  // namespace korvant
