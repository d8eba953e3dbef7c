#pragma once
// One biaxial bending calculation of a cross-section: the input in engineering units goes to
// the solver in SI units, and the converged state comes back as strains, stresses, forces and
// the utilisation.

#include "design/bending/Calc2AxisNonLinear.h"
#include "design/bending/CalcBendingParameter.h"
#include "design/bending/CalcBendingResult.h"

namespace korvant {

class TConverterBendingParameter {
 public:
  // False when the concrete law cannot be represented (parabola exponent outside 1.4 .. 2).
  static bool ConvertParams(const TCalcParameter& aSource, bending::TCalc2AxisNonLinear& aTarget);
};

class TConverterBendingResults {
 public:
  static void ConvertResults(bending::TCalc2AxisNonLinear& aSource, TCalcBendingResult& aTarget);
  // Per cent: the most compressive strain of the outline against eps_cu2 (0 where that strain is
  // not negative); a section fully compressed in the law's own strain (the fire shift included)
  // is also limited to eps_c2 at the pivot point, where only a shortening counts.
  static double ConcreteUtilisation(const bending::TCalc2AxisNonLinear& aSource);
  // The utilisation ConvertResults would give (to within rounding), without writing anything.
  static double Utilisation(const bending::TCalc2AxisNonLinear& aSource);
};

class TCalculationBending2Axis {
 public:
  // A solve first tries the shorter search with closed-form slopes over this many damping values;
  // loads that need more damping are rare, and they (like the loads that cannot be carried) go on
  // to the full search with differences at once.
  static constexpr int cExactSlopeDampingValues = 2;

  // irErrorParams and irError leave aCalcResult as it was.
  bending::TIterationResult Calc(const TCalcParameter& aCalcParameter, TCalcBendingResult& aCalcResult) const;
};

}  // namespace korvant
