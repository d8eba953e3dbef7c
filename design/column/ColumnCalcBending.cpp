// Bending of the joint and the column section of a load case, and the safety factors of the
// final state and of fire.

#include <cmath>
#include <limits>

#include "design/bending/CalcTypeDefs.h"
#include "design/bending/CalculationBending2Axis.h"
#include "design/column/ColumnCalc.h"
#include "design/column/ColumnCalcEN1992.h"

namespace korvant {

namespace {

// Stands for two things: a utilisation no section can carry, and a safety factor that nothing
// limits.
constexpr double cBendingInfinity = std::numeric_limits<double>::infinity();
constexpr double cGateTolerance = 1e-6;

// The ratio f_tk,cal / f_yk of the bolt steel in the ordinary and in the fire sections.
constexpr double cSteelRatio = 1.0;
constexpr double cSteelRatioFire = 1.001;

// Strictly above the upper edge plus the tolerance, so a value on the edge still counts as within
// the band.
bool BendingAboveBand(double aUtilisation) {
  return std::isinf(aUtilisation) || aUtilisation > TColumnCalc::cSafetyBandHigh + cGateTolerance;
}

// Widened by the tolerance at both edges. A finite utilisation that is neither above nor within
// the band lies below it, and the bisection relies on that to choose the half it keeps.
bool BendingWithinBand(double aUtilisation) {
  return !std::isinf(aUtilisation) && aUtilisation >= TColumnCalc::cSafetyBandLow - cGateTolerance &&
         aUtilisation <= TColumnCalc::cSafetyBandHigh + cGateTolerance;
}

bool BendingLoadIsFree(const TBendingLoad& aLoad) {
  return std::abs(aLoad.N) <= 1e-12 && std::abs(aLoad.My) <= 1e-12 && std::abs(aLoad.Mz) <= 1e-12;
}

}  // namespace

TBendingLoad TColumnCalc::BendingLoadOf(const TLoad& aLoads) {
  // The horizontal forces and the torsion do not bend the sections.
  return {aLoads.FForceZ.GetValueIn(TForceUnit::fu_kN), aLoads.FMomentX.GetValueIn(TMomentUnit::mu_kNm),
          aLoads.FMomentY.GetValueIn(TMomentUnit::mu_kNm)};
}

// FCalc exists only while Run is active, since the driver's scope object frees it on the way out.
// Outside a run the factor is therefore 1.0.
double TColumnCalc::CurrentAlphacc() const { return FCalc ? FCalc->Alphacc() : 1.0; }

// Designs one section, chosen by aKind, for the unscaled load. Missing inputs and the calculation
// errors listed below give an infinite utilisation instead of a message, so that PassesGate sees
// the section as overloaded.
void TColumnCalc::CalcBending(std::uint8_t aKind, double aAlphacc, double aFactor, const TBendingLoad& aLoad,
                              TCalcBendingResult& aResult) const {
  if (!FInputs.Position || !FInputs.Shoe || !FInputs.Anchor) {
    aResult.Utilisation = cBendingInfinity;
    return;
  }
  TCalcParameter parameter;
  FillColumnShoeCalcParameter(parameter, *FInputs.Position, *FInputs.Shoe, *FInputs.Anchor, aKind, aAlphacc, aFactor,
                              FInputs.Fire);
  parameter.Load().NEd = aLoad.N;
  parameter.Load().MyEd = aLoad.My;
  parameter.Load().MzEd = aLoad.Mz;
  switch (TCalculationBending2Axis().Calc(parameter, aResult)) {
    case bending::irError:
    case bending::irErrorBeton:
    case bending::irErrorBewehrung:
    case bending::irErrorHighLoad:
      aResult.Utilisation = cBendingInfinity;
      break;
    default:
      break;
  }
}

// Finds the load factor whose utilisation falls in the safety band, first by doubling until the
// band is exceeded, then by bisection. Example with utilisation proportional to load, 40 at factor
// 1 and a band around 100: factor 2 gives 80, factor 4 gives 160, then 3 gives 120 and 2.5 gives
// 100, which is returned.
double TColumnCalc::SearchSafetyFactor(const std::function<std::optional<double>(double)>& aUtilisationAt) {
  double factor = 1.0;
  std::optional<double> utilisation = aUtilisationAt(factor);
  if (!utilisation) return 0.0;
  // If the plain load already exceeds the band, the result is 0, not a factor between 0 and 1.
  if (BendingAboveBand(*utilisation)) return 0.0;

  double lower = factor;
  double upper = factor;
  for (int doublings = 0; !BendingAboveBand(*utilisation); ++doublings) {
    // Still not above the band after the last permitted doubling: the load counts as unlimited.
    if (doublings == cMaxDoublings) return cBendingInfinity;
    lower = factor;
    factor *= 2.0;
    upper = factor;
    utilisation = aUtilisationAt(factor);
    if (!utilisation) return 0.0;
  }

  // The doubling ends above the band, so lower is a factor that was not above it and upper is one
  // that was. Each halving keeps this true. If the halvings run out, the last midpoint is returned
  // even though it missed the band.
  for (int halvings = 0; halvings < cMaxBisections && !BendingWithinBand(*utilisation); ++halvings) {
    factor = (lower + upper) / 2.0;
    utilisation = aUtilisationAt(factor);
    if (!utilisation) return 0.0;
    if (BendingAboveBand(*utilisation))
      upper = factor;
    else
      lower = factor;
  }
  return factor;
}

double TColumnCalc::CalcSafetyFactor(std::uint8_t aKind, double aAlphacc, double aFactor, const TLoad& aLoads) const {
  // Tested before the inputs, so a load-free case yields infinity even without a shoe or an
  // anchor.
  const TBendingLoad load = BendingLoadOf(aLoads);
  // Nothing to scale: no factor limits such a case.
  if (BendingLoadIsFree(load)) return cBendingInfinity;
  if (!FInputs.Position || !FInputs.Shoe || !FInputs.Anchor) return 0.0;
  return SearchSafetyFactor([&](double aLambda) -> std::optional<double> {
    // Built afresh for every factor, so nothing carries over from one trial to the next. N and
    // both moments are scaled together, which keeps their ratio.
    TCalcParameter parameter;
    FillColumnShoeCalcParameter(parameter, *FInputs.Position, *FInputs.Shoe, *FInputs.Anchor, aKind, aAlphacc,
                                aFactor, FInputs.Fire);
    parameter.Load().NEd = aLambda * load.N;
    parameter.Load().MyEd = aLambda * load.My;
    parameter.Load().MzEd = aLambda * load.Mz;
    TCalcBendingResult result;
    switch (TCalculationBending2Axis().Calc(parameter, result)) {
      case bending::irErrorParams:
        // Rejected parameters end the search with factor 0.
        return std::nullopt;
      case bending::irError:
      case bending::irErrorBeton:
      case bending::irErrorBewehrung:
      case bending::irErrorHighLoad:
        // A failed design counts as above the band, so the search goes back to smaller factors
        // instead of giving up.
        return cBendingInfinity;
      default:
        return result.Utilisation;
    }
  });
}

// The mounting state gets no safety factors, only the utilisations of joint and column.
void TColumnCalc::CalcBendingS1(TColumnCalcResultS1& aCase) {
  const TBendingLoad load = BendingLoadOf(aCase.Loads);
  const double alphacc = CurrentAlphacc();
  CalcBending(cskJointMounting, alphacc, cSteelRatio, load, aCase.BendingResultJoint);
  CalcBending(cskColumn, alphacc, cSteelRatio, load, aCase.BendingResult);
}

// Both safety factors repeat the section kind, alphacc and steel ratio of the bending just
// calculated. A change to one call has to be made in its partner too, or factor and utilisation
// describe different sections.
void TColumnCalc::CalcBendingS2(TColumnCalcResultS2& aCase) {
  const TBendingLoad load = BendingLoadOf(aCase.Loads);
  const double alphacc = CurrentAlphacc();
  CalcBending(cskJointGrouted, alphacc, cSteelRatio, load, aCase.BendingResultJoint);
  CalcBending(cskColumn, alphacc, cSteelRatio, load, aCase.BendingResult);
  aCase.SaftyFactor = CalcSafetyFactor(cskColumn, alphacc, cSteelRatio, aCase.Loads);
  aCase.SaftyFactorJoint = CalcSafetyFactor(cskJointGrouted, alphacc, cSteelRatio, aCase.Loads);
}

// Only the joint is designed for fire; the case's column bending result is not touched here.
void TColumnCalc::CalcBendingFire(TColumnCalcResultFire& aCase) {
  // The fire joint keeps the full concrete strength whatever the design standard.
  constexpr double alphaccFire = 1.0;
  CalcBending(cskJointFire, alphaccFire, cSteelRatioFire, BendingLoadOf(aCase.Loads), aCase.BendingResultJoint);
  aCase.SaftyFactorFire = CalcSafetyFactor(cskJointFire, alphaccFire, cSteelRatioFire, aCase.Loads);
}

}  // namespace korvant
