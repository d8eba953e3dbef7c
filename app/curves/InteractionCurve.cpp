#include "app/curves/InteractionCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/FormatText.h"
#include "design/bending/CalculationBending2Axis.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

namespace {

constexpr double cCurveInfinity = std::numeric_limits<double>::infinity();
// The N-Mx capacity search stops in this band of utilisation, in per cent.
constexpr double cCurveBandLow = 100.8;
constexpr double cCurveBandHigh = 101.0;
// Thresholds of the moment sweeps and of the stepping capacity searches.
constexpr double cCurveThreshold = 100.0;
constexpr double cCurveThresholdMxy = 101.0;
// The fixed distance of the curve points in normal force, kN.
constexpr double cCurveNEdStep = 100.0;
// The refinement of a point ends where the carried and the failing value lie this close: a share
// of the value, and for values near zero an absolute floor (kNm or kN).
constexpr double cCurveRefinement = 0.001;
constexpr double cCurveRefinementFloor = 1e-3;

}  // namespace

const TResultPoint* TResultPointList::MaxM() const {
  const TResultPoint* best = nullptr;
  for (const TResultPoint& point : FItems)
    if (point.FM > 0.0 && (!best || point.FM > best->FM)) best = &point;
  return best;
}

const TResultPoint* TResultPointList::GetM0() const {
  for (const TResultPoint& point : FItems)
    if (std::abs(point.FN) <= 1e-12) return &point;
  return nullptr;
}

bending::TIterationResult TBendingSolver2Axis::Calc(const TCalcParameter& aParameter,
                                                    TCalcBendingResult& aResult) const {
  return TCalculationBending2Axis().Calc(aParameter, aResult);
}

double CurveStep(double aU, double aThreshold) {
  const double distance = std::abs(aU - aThreshold);
  if (std::isnan(distance)) return 10.0;
  return std::clamp(distance, 2.0, 10.0);
}

double NextCurveNEd(double aNEd) {
  const double next = aNEd - cCurveNEdStep;
  return next > 0.0 && next <= cCurveNEdStep ? 0.0 : next;
}

std::string InteractionDirectionTitle(const std::string& aName, double aThetaRad) {
  return Format("%s (%.1f\u00B0)", {aName, aThetaRad * 180.0 / std::numbers::pi});
}

void TCurveRunMemo::UseSection(const TCalcParameter& aParameter) {
  if (FHasSection && SameSection(FSection, aParameter)) return;
  FRuns.clear();
  FSection.Assign(aParameter);
  // The concrete's Assign leaves the strain shift and eps_cu2 to the section's state, but the
  // memo compares them: it keeps them too, or a section under fire would never match again.
  FSection.Concrete().DeltaEpsilonStart = aParameter.Concrete().DeltaEpsilonStart;
  FSection.Concrete().epsiloncu2 = aParameter.Concrete().epsiloncu2;
  FSection.Load() = TParameterLoad{};
  FHasSection = true;
}

std::optional<double> TCurveRunMemo::Find(const TParameterLoad& aLoad) const {
  const auto found = FRuns.find(Key(aLoad));
  if (found == FRuns.end()) return std::nullopt;
  return found->second;
}

void TCurveRunMemo::Store(const TParameterLoad& aLoad, double aUtilisation) {
  if (FRuns.size() >= cMaxEntries) FRuns.clear();
  FRuns[Key(aLoad)] = aUtilisation;
}

bool TCurveRunMemo::SameSection(const TCalcParameter& aLeft, const TCalcParameter& aRight) {
  const TParameterConcrete& a = aLeft.Concrete();
  const TParameterConcrete& b = aRight.Concrete();
  if (std::tie(a.Alphacc, a.DeltaEpsilonStart, a.GammaMc, a.fck, a.epsilonc2, a.epsiloncu2, a.n) !=
      std::tie(b.Alphacc, b.DeltaEpsilonStart, b.GammaMc, b.fck, b.epsilonc2, b.epsiloncu2, b.n))
    return false;
  const auto& barsA = aLeft.Reinforcement().Items;
  const auto& barsB = aRight.Reinforcement().Items;
  if (barsA.size() != barsB.size()) return false;
  for (std::size_t i = 0; i < barsA.size(); ++i) {
    const TReinforcementItem& x = *barsA[i];
    const TReinforcementItem& y = *barsB[i];
    if (std::tie(x.As_, x.fyk, x.E, x.Epsolonud, x.ftkcal, x.GammaS, x.Position.x, x.Position.y) !=
        std::tie(y.As_, y.fyk, y.E, y.Epsolonud, y.ftkcal, y.GammaS, y.Position.x, y.Position.y))
      return false;
  }
  const auto& outlineA = aLeft.Member().List;
  const auto& outlineB = aRight.Member().List;
  return std::equal(outlineA.begin(), outlineA.end(), outlineB.begin(), outlineB.end(),
                    [](const TPoint2D& p, const TPoint2D& q) { return p.x == q.x && p.y == q.y; });
}

TInteractionCurveTracer::TInteractionCurveTracer(const IBendingSolver& aSolver, TCalcParameter& aParameter,
                                                 int aRunBudget, TCurveRunMemo* aMemo)
    : FSolver(aSolver), FParameter(aParameter), FRunBudget(aRunBudget), FMemo(aMemo) {}

// Only a finished run tells a utilisation. Any failure, also a rejected input, and a
// utilisation that is not a number count as infinitely overloaded: otherwise a failed run
// would leave the search where it was, or draw a capacity the section does not have.
double TInteractionCurveTracer::Run() {
  if (FRuns >= FRunBudget) {
    FBudgetSpent = true;
    throw TBudgetSpent{};
  }
  ++FRuns;
  FParameter.Load().NEd = -FNEd;
  if (FMemo)
    if (const std::optional<double> known = FMemo->Find(FParameter.Load())) return *known;
  const double u = Solve();
  if (FMemo) FMemo->Store(FParameter.Load(), u);
  return u;
}

double TInteractionCurveTracer::Solve() const {
  TCalcBendingResult result;
  if (FSolver.Calc(FParameter, result) != bending::irOK) return cCurveInfinity;
  if (std::isnan(result.Utilisation) || std::isinf(result.Utilisation)) return cCurveInfinity;
  return result.Utilisation;
}

void TInteractionCurveTracer::SetMoment(double aM) {
  FParameter.Load().MyEd = aM * FCos;
  FParameter.Load().MzEd = aM * FSin;
}

// Doubles the normal force (aSign 1 compression, -1 tension) from 1 kN until the section
// fails, then halves the last interval until the utilisation lies in the band.
double TInteractionCurveTracer::DoublingCapacity(double aSign) {
  SetMoment(0.0);
  double lo = 0.0;
  FNEd = aSign;
  double hi = FNEd;
  double u = Run();
  for (int doubling = 0; !(u > cCurveBandHigh) && doubling < cCurveMaxDoublings; ++doubling) {
    lo = FNEd;
    FNEd = 2.0 * FNEd;
    hi = FNEd;
    u = Run();
  }
  for (int halving = 0; halving < cCurveMaxHalvings; ++halving) {
    if (u >= cCurveBandLow && u <= cCurveBandHigh) break;
    FNEd = (lo + hi) / 2.0;
    u = Run();
    if (u > cCurveBandHigh)
      hi = FNEd;
    else
      lo = FNEd;
  }
  return FNEd;
}

// Steps up from N = 0 until a run exceeds aThreshold; the result is that first failing force.
double TInteractionCurveTracer::SteppingCompression(double aThreshold) {
  SetMoment(0.0);
  FNEd = 0.0;
  double step = 0.0;
  for (;;) {
    const double u = Run();
    step = CurveStep(u, aThreshold);
    FNEd += step;
    if (u > aThreshold) break;
  }
  FNEd -= step;
  return FNEd;
}

// Steps down from aFromNEd, the last force the section held at zero moment, until a run
// exceeds aThreshold; the result is that first failing force.
double TInteractionCurveTracer::SteppingTension(double aFromNEd, double aThreshold) {
  SetMoment(0.0);
  FNEd = aFromNEd;
  FTensionHeld = aFromNEd;
  double step = 0.0;
  for (;;) {
    const double u = Run();
    if (u <= aThreshold) FTensionHeld = FNEd;
    step = CurveStep(u, aThreshold);
    FNEd -= step;
    if (u > aThreshold) break;
  }
  FNEd += step;
  return FNEd;
}

double TInteractionCurveTracer::Sweep(double aNEd, double aThreshold, TResultPointList& aPoints) {
  double moment = 0.0;
  double held = aNEd;
  FNEd = aNEd;
  for (;;) {
    // The largest moment seen carried at this force and the smallest seen failing.
    TBracket bracket;
    SetMoment(moment);
    double u = Run();
    bracket.Note(moment, u, aThreshold);
    while (u < aThreshold) {
      moment += CurveStep(u, aThreshold);
      SetMoment(moment);
      u = Run();
      bracket.Note(moment, u, aThreshold);
    }
    while (u > aThreshold) {
      const double step = CurveStep(u, aThreshold);
      if (moment < step) break;
      moment -= step;
      SetMoment(moment);
      u = Run();
      bracket.Note(moment, u, aThreshold);
    }
    const double point = RefinedMoment(bracket, moment, aThreshold);
    aPoints.Add(FNEd == 0.0 ? 0.0 : -FNEd, point);
    held = FNEd;
    FNEd = NextCurveNEd(FNEd);
    // The next force starts from the moment the stepping found, as it always did.
    SetMoment(0.0);
    if (Run() > aThreshold) return held;
  }
}

void TInteractionCurveTracer::TBracket::Note(double aValue, double aU, double aThreshold) {
  if (aU <= aThreshold) {
    if (!Held || aValue > *Held) Held = aValue;
  } else if (!Failed || aValue < *Failed) {
    Failed = aValue;
  }
}

// The stepping leaves a moment up to one step (10 kNm) below the threshold, or above it where it
// stopped because the moment was smaller than the step. The point is bisected between the largest
// moment carried and the smallest failing one until they lie within cCurveRefinement of each
// other, and the carried end is the point: every point is a load the section carries, within
// 0.1 % of the moment at the threshold. Where this force was carried at zero moment (every force
// after the first: the sweep goes on only then), zero is a carried end.
double TInteractionCurveTracer::RefinedMoment(TBracket aBracket, double aSteppedMoment, double aThreshold) {
  if (!aBracket.Held && aBracket.Failed) {
    SetMoment(0.0);
    aBracket.Note(0.0, Run(), aThreshold);
  }
  if (!aBracket.Held) return aSteppedMoment;
  if (!aBracket.Failed) return *aBracket.Held;
  double lo = *aBracket.Held, hi = *aBracket.Failed;
  for (int halving = 0; halving < cCurveMaxHalvings && hi - lo > CurveTolerance(lo); ++halving) {
    const double mid = 0.5 * (lo + hi);
    SetMoment(mid);
    (Run() <= aThreshold ? lo : hi) = mid;
  }
  return lo;
}

// The same for the axial capacity at zero moment: between a force carried and one failing, down
// to the threshold's own limit (the bands and steps of the capacity searches end beyond it).
double TInteractionCurveTracer::RefinedAxial(double aHeldNEd, double aFailedNEd, double aThreshold) {
  SetMoment(0.0);
  FNEd = aHeldNEd;
  if (Run() > aThreshold) {
    FNEd = aFailedNEd;
    return aFailedNEd;
  }
  double held = aHeldNEd, failed = aFailedNEd;
  for (int halving = 0; halving < cCurveMaxHalvings && std::abs(failed - held) > CurveTolerance(std::max(std::abs(held), std::abs(failed)));
       ++halving) {
    FNEd = 0.5 * (held + failed);
    (Run() <= aThreshold ? held : failed) = FNEd;
  }
  FNEd = held;
  return held;
}

double CurveTolerance(double aValue) { return std::max(cCurveRefinement * aValue, cCurveRefinementFloor); }

void TInteractionCurveTracer::TraceMx(TResultPointList& aPoints) {
  FCos = 1.0;
  FSin = 0.0;
  try {
    const double held = Sweep(DoublingCapacity(1.0), cCurveThreshold, aPoints);
    const double band = DoublingCapacity(-1.0);
    const double tension = RefinedAxial(held, band, cCurveThreshold);
    aPoints.Add(-tension, 0.0);
  } catch (const TBudgetSpent&) {
  }
}

void TInteractionCurveTracer::TraceMy(TResultPointList& aPoints) {
  FCos = 0.0;
  FSin = 1.0;
  try {
    const double held = Sweep(SteppingCompression(cCurveThreshold), cCurveThreshold, aPoints);
    const double stepped = SteppingTension(held, cCurveThreshold);
    const double tension = RefinedAxial(FTensionHeld, stepped, cCurveThreshold);
    aPoints.Add(-tension, 0.0);
  } catch (const TBudgetSpent&) {
  }
}

void TInteractionCurveTracer::TraceMxy(double aThetaRad, TResultPointList& aPoints) {
  FCos = std::cos(aThetaRad);
  FSin = std::sin(aThetaRad);
  try {
    const double held = Sweep(SteppingCompression(cCurveThresholdMxy), cCurveThresholdMxy, aPoints);
    const double stepped = SteppingTension(held, cCurveThresholdMxy);
    const double tension = RefinedAxial(FTensionHeld, stepped, cCurveThresholdMxy);
    aPoints.Add(-tension, 0.0);
  } catch (const TBudgetSpent&) {
  }
}

TCurveSources TCurveSources::FromDataModule(const Tdm& aDm) {
  TCurveSources sources{aDm.CurrentPosition(), aDm.CurrentColumnShoe(), aDm.CurrentAnchor(), {}};
  if (sources.Complete()) sources.Fire = TFireSteelFactors::FromDataModule(aDm);
  return sources;
}

double TInteractionCurves::Alphacc(const TAnchorParameterPosition& aPosition) {
  return aPosition.FDesignStandard == TDesignStandardType::EN1992_DEU ? 0.85 : 1.0;
}

bool TInteractionCurves::FillColumnParameter(const TCurveSources& aSources) {
  if (!aSources.Complete()) return false;
  FillColumnShoeCalcParameter(FCalcParameter, *aSources.Position, *aSources.Shoe, *aSources.Anchor, cskColumn,
                              Alphacc(*aSources.Position), cSteelRatio, aSources.Fire);
  return true;
}

bool TInteractionCurves::FillJointParameters(const TCurveSources& aSources) {
  if (!aSources.Complete()) return false;
  FillColumnShoeCalcParameter(FCalcParameterJoint, *aSources.Position, *aSources.Shoe, *aSources.Anchor,
                              cskJointGrouted, Alphacc(*aSources.Position), cSteelRatio, aSources.Fire);
  FillColumnShoeCalcParameter(FCalcParameterJointFire, *aSources.Position, *aSources.Shoe, *aSources.Anchor,
                              cskJointFire, 1.0, cSteelRatio, aSources.Fire);
  return true;
}

bool TInteractionCurves::Prepare(const TCurveSources& aSources, TCalcParameter& aParameter) {
  FLastRuns = 0;
  if (!FillColumnParameter(aSources) || !FillJointParameters(aSources)) return false;
  aParameter.Load() = TParameterLoad{};
  return true;
}

TCurveRunMemo* TInteractionCurves::MemoFor(const TCalcParameter& aParameter) {
  if (&aParameter == &FCalcParameter) return &FMemos[0];
  if (&aParameter == &FCalcParameterJoint) return &FMemos[1];
  if (&aParameter == &FCalcParameterJointFire) return &FMemos[2];
  return nullptr;
}

bool TInteractionCurves::Trace(const TCurveSources& aSources, TCalcParameter& aParameter,
                               const std::function<void(TInteractionCurveTracer&)>& aSearch) {
  if (!Prepare(aSources, aParameter)) return false;
  TCurveRunMemo* memo = MemoFor(aParameter);
  if (memo) memo->UseSection(aParameter);
  TInteractionCurveTracer tracer(FSolver, aParameter, cCurveRunBudget, memo);
  aSearch(tracer);
  FLastRuns = tracer.Runs();
  return true;
}

bool TInteractionCurves::CalcInteractionCurve(const TCurveSources& aSources, TCalcParameter& aParameter,
                                              TResultPointList& aPoints) {
  return Trace(aSources, aParameter, [&](TInteractionCurveTracer& aTracer) { aTracer.TraceMx(aPoints); });
}

bool TInteractionCurves::CalcInteractionCurveMy(const TCurveSources& aSources, TCalcParameter& aParameter,
                                                TResultPointList& aPoints) {
  return Trace(aSources, aParameter, [&](TInteractionCurveTracer& aTracer) { aTracer.TraceMy(aPoints); });
}

bool TInteractionCurves::CalcInteractionCurveMxy(const TCurveSources& aSources, TCalcParameter& aParameter,
                                                 double aThetaRad, TResultPointList& aPoints) {
  return Trace(aSources, aParameter,
               [&](TInteractionCurveTracer& aTracer) { aTracer.TraceMxy(aThetaRad, aPoints); });
}

}  // namespace korvant
