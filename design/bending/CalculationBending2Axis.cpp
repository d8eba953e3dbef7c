#include "design/bending/CalculationBending2Axis.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvant {

bool TConverterBendingParameter::ConvertParams(const TCalcParameter& aSource, bending::TCalc2AxisNonLinear& aTarget) {
  const TParameterConcrete& c = aSource.Concrete();
  // The square law is exact up to C50/60; above, EN 1992-1-1 lowers n down to 1.4.
  const bool square = std::fabs(c.n - 2.0) <= 2.0 * 1e-12;
  if (!square && !(c.n >= 1.4 && c.n <= 2.0)) return false;
  aTarget.Concrete().InitValues(c.fcd() * 1e6, c.epsilonc2, c.epsiloncu2, c.DeltaEpsilonStart, square ? 2.0 : c.n);

  bending::TSteelItemList& steel = aTarget.SteelItemList();
  steel.clear();
  for (const auto& item : aSource.Reinforcement().Items) {
    bending::TSteelItem& s = steel.Add();
    s.Position = item->Position * 0.001;
    s.CrossSection = item->As_ / 1e6;
    s.Force = 0.0;
    s.Steel().InitValues(item->E * 1e6, item->fyd() * 1e6, item->ftkcal / item->GammaS * 1e6, item->Epsolonud,
                         item->fyd());
  }

  TPolygon& outline = aTarget.PlattenPoints();
  outline.Clear();
  for (const TPoint2D& p : aSource.Member().List) outline.Add(p * 0.001);
  if (outline.Flaeche() < 0.0) {
    // The zone integrals count a counter-clockwise outline positive.
    outline.Clear();
    const auto& list = aSource.Member().List;
    for (auto it = list.rbegin(); it != list.rend(); ++it) outline.Add(*it * 0.001);
  }

  const TParameterLoad& load = aSource.Load();
  aTarget.KraftInput = {load.NEd * 1000.0, load.MyEd * 1000.0, load.MzEd * 1000.0};
  return true;
}

double TConverterBendingResults::ConcreteUtilisation(const bending::TCalc2AxisNonLinear& aSource) {
  const TPolygon& outline = aSource.PlattenPoints();
  if (outline.Count() == 0) return 0.0;
  const bending::TBendingResults2D& plane = aSource.KraftResults();
  double lo = plane.GetDehnung(outline[0]), hi = lo;
  for (int i = 1; i < outline.Count(); ++i) {
    lo = std::min(lo, plane.GetDehnung(outline[i]));
    hi = std::max(hi, plane.GetDehnung(outline[i]));
  }
  const bending::TConcreteMaterial& concrete = aSource.Concrete();
  // Only a compressed extreme fibre uses the concrete: where the most compressive strain is a
  // stretch (tension, uplift), the steel decides and the concrete counts nothing.
  double result = std::max(0.0, -lo) / concrete.ecu2() * 100.0;
  if (hi + concrete.EpsShift <= 0.0) {
    // Pivot C of EN 1992-1-1 Figure 6.1: where the whole section is compressed, at
    // (1 - eps_c2/eps_cu2) of the depth from the most compressed fibre the strain may not pass
    // eps_c2. The strain is linear across the depth. Both the test and the limit are taken in the
    // law's own strain: under the fire shift (negative) the concrete is compressed up to a small
    // stretch, so a section whose least compressed corner is stretched by less than the shift is
    // still fully compressed. A pivot strain that is a stretch uses nothing.
    const double epsC2 = concrete.SpannungKonstantAb;
    const double epsCu2 = concrete.ecu2() - concrete.EpsShift;
    const double pivot = lo + (1.0 - epsC2 / epsCu2) * (hi - lo);
    result = std::max(result, std::max(0.0, -pivot) / (epsC2 + concrete.EpsShift) * 100.0);
  }
  return result;
}

void TConverterBendingResults::ConvertResults(bending::TCalc2AxisNonLinear& aSource, TCalcBendingResult& aTarget) {
  const bending::TBendingResults2D& plane = aSource.KraftResults();
  const bending::TConcreteMaterial& concrete = aSource.Concrete();
  const TPolygon& outline = aSource.PlattenPoints();
  double strain = 0.0;
  for (int i = 0; i < outline.Count(); ++i) {
    const double e = plane.GetDehnung(outline[i]);
    if (i == 0 || e < strain) strain = e;
  }
  TConcreteResult& c = aTarget.ConcreteResult();
  c.MaxStrain = strain * 1000.0;
  c.MaxStress = concrete.SpannungByDehnung(strain) / 1e6;
  c.TotalCompressionForce = plane.BetonDruckresult.N / 1000.0;

  TSteelResultList& results = aTarget.SteelResults();
  results.clear();
  for (const auto& item : aSource.SteelItemList()) {
    const double eps = plane.GetDehnung(item->Position);
    TSteelResult& r = results.Add();
    r.Strain = eps * 1000.0;
    r.Stress = item->Steel().SpannungByDehnung(eps) / 1e6;
    r.Force = r.Stress * item->CrossSection * 1000.0;
    r.Position = item->Position;
    item->Force = r.Force;
  }

  const double concreteUtilisation = ConcreteUtilisation(aSource);
  const double steelUtilisation = aSource.SteelItemList().Utilisation();
  aTarget.Utilisation = steelUtilisation >= concreteUtilisation ? steelUtilisation : concreteUtilisation;
}

double TConverterBendingResults::Utilisation(const bending::TCalc2AxisNonLinear& aSource) {
  const bending::TBendingResults2D& plane = aSource.KraftResults();
  double steel = 0.0;
  for (const auto& item : aSource.SteelItemList()) {
    const double stress = item->Steel().SpannungByDehnung(plane.GetDehnung(item->Position)) / 1e6;
    steel = std::max(steel, std::fabs(stress) * 100.0 / item->Steel().fyd());
  }
  return std::max(steel, ConcreteUtilisation(aSource));
}

namespace {

// Above this utilisation a state found by the shorter search with closed-form slopes is solved
// again by the full search with differences. Where the section is far overloaded (or the load
// cannot be carried at all), the iteration wanders over nearly flat force surfaces, and the small
// differences between the slopes and the differences of nearby planes decide whether and where it
// ends: there only the full search gives the answer of record. Up to here the two land on the
// same equilibrium within the force tolerance; the limit is well above any utilisation that
// passes a proof.
constexpr double kExactSlopeUtilisationLimit = 150.0;

}  // namespace

bending::TIterationResult TCalculationBending2Axis::Calc(const TCalcParameter& aCalcParameter,
                                                         TCalcBendingResult& aCalcResult) const {
  const auto solver = std::make_unique<bending::TCalc2AxisNonLinear>();
  if (!TConverterBendingParameter::ConvertParams(aCalcParameter, *solver)) return bending::irErrorParams;
  if (!solver->CalcWithExactSlopes(cExactSlopeDampingValues) ||
      TConverterBendingResults::Utilisation(*solver) > kExactSlopeUtilisationLimit) {
    // Loads just inside the bars' tension limit stall the searches at the steel law's kink; the
    // whole section's energy minimum solves them. Up to the limit above it is the same
    // equilibrium the full search would find, at a fraction of its cost; beyond it (and where it
    // finds nothing) the full search gives the answer of record, then the bars alone where no
    // concrete is compressed.
    const bool direct = solver->CalcWholeSection() &&
                        TConverterBendingResults::Utilisation(*solver) <= kExactSlopeUtilisationLimit;
    if (!direct && !solver->Calc() && !solver->CalcBarsAlone() && !solver->CalcWholeSection())
      return bending::irError;
  }
  TConverterBendingResults::ConvertResults(*solver, aCalcResult);
  return bending::irOK;
}

}  // namespace korvant
