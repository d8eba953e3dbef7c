#include "design/bending/Calc2AxisNonLinear.h"

#include <algorithm>
#include <cmath>

#include "core/FloatCompare.h"

namespace korvant::bending {

namespace {

constexpr double kNewtonToleranceN = 1.0;
constexpr double kNewtonToleranceM = 10.0;
constexpr int kNewtonMaxSteps = 50;
constexpr double kNewtonDelta = 1e-8;
// d = 0, then d = (d + 1) / 2 while d < 0.99: seven damping values.
constexpr int kDampingValues = 7;
// Runs that cannot converge are left early, so that the next run starts sooner. The limits lie
// above what converging runs need (set on a wide table of columns and joints loaded up to and past
// failure), so a converging run keeps its course and the state found stays the same; where a late
// converging run is cut after all, a later run finds the same equilibrium within the tolerances.
// - An undamped run that has not once come closer to the load than the zero plane within this
//   many steps swings between states (typically between two planes, for all its 50 steps).
//   Converging undamped runs got below the zero plane's residual within six steps.
constexpr int kUndampedProgressSteps = 8;
// - A run without a better state in this many steps in a row wanders. The undamped secant run
//   wanders most; converging runs went up to 11 (finite differences, damped), 18 (secant, damped)
//   and 10 (secant, undamped, once 34) such steps.
constexpr int kStallStepsDamped = 16;
constexpr int kStallStepsDampedSecant = 24;
constexpr int kStallStepsUndampedSecant = 12;

double NewtonDet(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
                 double a33) {
  return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
}

// Least-squares weights on one component; all zero when its differences are all zero.
void NewtonSingleEquation(double aResidual, double d1, double d2, double d3, double (&aLambda)[3]) {
  const double denominator = d1 * d1 + d2 * d2 + d3 * d3;
  if (denominator == 0.0) {
    aLambda[0] = aLambda[1] = aLambda[2] = 0.0;
    return;
  }
  aLambda[0] = aResidual * d1 / denominator;
  aLambda[1] = aResidual * d2 / denominator;
  aLambda[2] = aResidual * d3 / denominator;
}

}  // namespace

void TCalc2AxisNonLinear::TakeBars() {
  FBars.clear();
  FBars.reserve(FSteelItemList->size());
  for (const auto& item : *FSteelItemList) FBars.push_back({item->Position, item->CrossSection, &item->Steel()});
}

TBendingResults2D TCalc2AxisNonLinear::CalcKraftUndMoment(double aA, double aB, double aC) {
  TakeBars();
  return Evaluate(aA, aB, aC);
}

TBendingResults2D TCalc2AxisNonLinear::CalcKraftUndMoment(double aA, double aB, double aC, TBendingSlopes& aSlopes) {
  TakeBars();
  return Evaluate(aA, aB, aC, &aSlopes);
}

TBendingResults2D TCalc2AxisNonLinear::Evaluate(double aA, double aB, double aC, TBendingSlopes* aSlopes) {
  ++FEvaluations;
  // The sums run in locals: the result lives in the caller's memory, and summing there would
  // store every partial sum of every bar (the evaluation is the solver's inner loop).
  const TConcreteMaterial& concrete = *FConcrete;
  TBendingSlopes slopes;
  TBendingResult2D beton = aSlopes ? concrete.CalcKraftUndMomentDruck(*FPlattenPoints, aA, aB, aC, FZoneBuffers, slopes)
                                   : concrete.CalcKraftUndMomentDruck(*FPlattenPoints, aA, aB, aC, FZoneBuffers);
  TBendingResult2D druck, zug;
  const bool hasConcrete = FPlattenPoints->Count() > 0;
  // A bar displaces the concrete it sits in wherever that concrete is compressed. Without a
  // positive shift that holds at every shortened bar; under the fire shift (negative) the concrete
  // is compressed also around slightly stretched bars. Told apart before the loop, so that
  // sections without a shift test each bar as often as before.
  const bool compressedWhenShortened = hasConcrete && concrete.EpsShift <= 0.0;
  const bool compressedWhenStretched = hasConcrete && concrete.EpsShift < 0.0;
  for (const TBar& bar : FBars) {
    const TPoint2D& p = bar.Position;
    const double eps = aA * p.x + aB * p.y + aC;
    const double f = bar.Steel->SpannungByDehnung(eps) * bar.CrossSection;
    const TBendingResult2D force{f, f * p.y, -f * p.x};
    double slope = 0.0;
    if (aSlopes) slope = bar.Steel->SteigungByDehnung(eps);
    bool displaces;
    if (eps < 0.0) {
      druck = druck + force;
      displaces = compressedWhenShortened || (hasConcrete && concrete.IsCompressed(eps));
    } else {
      zug = zug + force;
      displaces = compressedWhenStretched && concrete.IsCompressed(eps);
    }
    if (displaces) {
      const double fc = concrete.SpannungByDehnung(eps) * bar.CrossSection;
      beton = beton - TBendingResult2D{fc, fc * p.y, -fc * p.x};
      if (aSlopes) slope -= concrete.SteigungByDehnung(eps);
    }
    if (aSlopes) {
      const double g = slope * bar.CrossSection;
      const TBendingResult2D column{g, g * p.y, -g * p.x};
      slopes.A = slopes.A + p.x * column;
      slopes.B = slopes.B + p.y * column;
      slopes.C = slopes.C + column;
    }
  }
  if (aSlopes) *aSlopes = slopes;
  TBendingResults2D s;
  s.NulllinieA = aA;
  s.NulllinieB = aB;
  s.NulllinieC = aC;
  s.BetonDruckresult = beton;
  s.BewehrungDruckResult = druck;
  s.BewehrungZugResult = zug;
  s.SummeResult = (druck + beton) + zug;
  return s;
}

TBendingSlopes TCalc2AxisNonLinear::ZeroPlaneSlopes() {
  // At the zero plane every strain sits on the concrete law's kink at zero, so the slopes are those
  // the differences towards larger A, B and C see: a larger A compresses the side x < 0 (where the
  // law's slope is that of its compressive side), a larger B the side y < 0, a larger C nothing.
  const TConcreteMaterial& concrete = *FConcrete;
  const double w = concrete.SteigungByDehnung(0.0);
  TBendingSlopes slopes;
  const bool hasConcrete = FPlattenPoints->Count() > 0;
  if (hasConcrete) {
    FPlattenPoints->CutAboveLine(TGerade(1.0, 0.0, 0.0), FZoneBuffers.Cut);
    const TMomentValues a = FZoneBuffers.Cut.AllMomentValues(TPoint2D());
    FPlattenPoints->CutAboveLine(TGerade(0.0, 1.0, 0.0), FZoneBuffers.Cut);
    const TMomentValues b = FZoneBuffers.Cut.AllMomentValues(TPoint2D());
    slopes.A = {w * a.INTx1y0, w * a.INTx1y1, -w * a.INTx2y0};
    slopes.B = {w * b.INTx0y1, w * b.INTx0y2, -w * b.INTx1y1};
  }
  for (const TBar& bar : FBars) {
    const TPoint2D& p = bar.Position;
    const double steel = bar.Steel->SteigungByDehnung(0.0) * bar.CrossSection;
    // The bar displaces the concrete only where the change compresses it (this is the law without
    // a shift: only there is the zero plane on the kink).
    const double gA = hasConcrete && p.x < 0.0 ? steel - w * bar.CrossSection : steel;
    const double gB = hasConcrete && p.y < 0.0 ? steel - w * bar.CrossSection : steel;
    slopes.A = slopes.A + p.x * TBendingResult2D{gA, gA * p.y, -gA * p.x};
    slopes.B = slopes.B + p.y * TBendingResult2D{gB, gB * p.y, -gB * p.x};
    slopes.C = slopes.C + TBendingResult2D{steel, steel * p.y, -steel * p.x};
  }
  return slopes;
}

double TCalc2AxisNonLinear::ResidualInTolerances(const TBendingResults2D& aState) const {
  const TBendingResult2D r = KraftInput - aState.SummeResult;
  return std::max({std::fabs(r.N) / kNewtonToleranceN, std::fabs(r.Mx) / kNewtonToleranceM,
                   std::fabs(r.My) / kNewtonToleranceM});
}

bool TCalc2AxisNonLinear::IsConverged(const TBendingResults2D& aState) const {
  const TBendingResult2D& s = aState.SummeResult;
  return std::fabs(KraftInput.N - s.N) <= kNewtonToleranceN && std::fabs(KraftInput.Mx - s.Mx) <= kNewtonToleranceM &&
         std::fabs(KraftInput.My - s.My) <= kNewtonToleranceM;
}

bool TCalc2AxisNonLinear::IterationStep(const TBendingResults2D& aS0, const TBendingResults2D& aS1,
                                        const TBendingResults2D& aS2, const TBendingResults2D& aS3,
                                        TBendingResults2D& aNext) {
  TakeBars();
  double plane[3];
  const bool moved = StepPlane(aS0, aS1, aS2, aS3, plane);
  aNext = Evaluate(plane[0], plane[1], plane[2]);
  return moved;
}

bool TCalc2AxisNonLinear::StepPlane(const TBendingResults2D& aS0, const TBendingResults2D& aS1,
                                    const TBendingResults2D& aS2, const TBendingResults2D& aS3, double (&aPlane)[3]) {
  const TBendingResult2D r = KraftInput - aS0.SummeResult;
  const TBendingResult2D d1 = aS1.SummeResult - aS0.SummeResult;
  const TBendingResult2D d2 = aS2.SummeResult - aS0.SummeResult;
  const TBendingResult2D d3 = aS3.SummeResult - aS0.SummeResult;
  double lambda[3];
  const double rn = std::fabs(r.N), rmx = std::fabs(r.Mx), rmy = std::fabs(r.My);
  if (rmx + rmy < rn) {
    NewtonSingleEquation(r.N, d1.N, d2.N, d3.N, lambda);
  } else if (10.0 * rn + rmy < 0.1 * rmx) {
    NewtonSingleEquation(r.Mx, d1.Mx, d2.Mx, d3.Mx, lambda);
  } else if (10.0 * rn + rmx < 0.1 * rmy) {
    NewtonSingleEquation(r.My, d1.My, d2.My, d3.My, lambda);
  } else {
    const double det = NewtonDet(d1.N, d2.N, d3.N, d1.Mx, d2.Mx, d3.Mx, d1.My, d2.My, d3.My);
    if (det == 0.0) {
      lambda[0] = lambda[1] = lambda[2] = 0.2;
    } else {
      lambda[0] = NewtonDet(r.N, d2.N, d3.N, r.Mx, d2.Mx, d3.Mx, r.My, d2.My, d3.My) / det;
      lambda[1] = NewtonDet(d1.N, r.N, d3.N, d1.Mx, r.Mx, d3.Mx, d1.My, r.My, d3.My) / det;
      lambda[2] = NewtonDet(d1.N, d2.N, r.N, d1.Mx, d2.Mx, r.Mx, d1.My, d2.My, r.My) / det;
    }
  }
  for (double& l : lambda) l *= 1.0 - Daempfung;
  const double lambda0 = 1.0 - lambda[0] - lambda[1] - lambda[2];
  Daempfung *= 0.8;
  const bool moved = lambda[0] != 0.0 || lambda[1] != 0.0 || lambda[2] != 0.0;
  auto mix = [&](double TBendingResults2D::*aField) {
    return lambda0 * (aS0.*aField) + lambda[0] * (aS1.*aField) + lambda[1] * (aS2.*aField) +
           lambda[2] * (aS3.*aField);
  };
  aPlane[0] = mix(&TBendingResults2D::NulllinieA);
  aPlane[1] = mix(&TBendingResults2D::NulllinieB);
  aPlane[2] = mix(&TBendingResults2D::NulllinieC);
  return moved;
}

namespace {

// The state a plane moved by aDelta along one parameter would have, to first order.
TBendingResults2D MovedState(const TBendingResults2D& aState, double aDA, double aDB, double aDC,
                             const TBendingResult2D& aSlope, double aDelta) {
  TBendingResults2D s;
  s.NulllinieA = aState.NulllinieA + aDA;
  s.NulllinieB = aState.NulllinieB + aDB;
  s.NulllinieC = aState.NulllinieC + aDC;
  s.SummeResult = aState.SummeResult + aDelta * aSlope;
  return s;
}

// A flag of the solver that holds only while a search runs, cleared on every way out.
struct TFlagClearedOnExit {
  bool& Flag;
  ~TFlagClearedOnExit() { Flag = false; }
};

}  // namespace

bool TCalc2AxisNonLinear::Iterate(TIterationMode aMode) {
  FKraftResults.Clear();
  TakeBars();
  if (!FKeepStartStates) FStart = TStartStates();
  TBendingResults2D p1, p2, p3, p4;
  if (aMode == TIterationMode::Secant) {
    if (!FStart.Seeds) {
      FStart.SeedStates[0] = Evaluate(0.001, 0.0, 0.0);
      FStart.SeedStates[1] = Evaluate(0.0, 0.001, 0.0);
      FStart.SeedStates[2] = Evaluate(0.0, 0.0, 0.001);
      FStart.Seeds = true;
    }
    p3 = FStart.SeedStates[0];
    p2 = FStart.SeedStates[1];
    p1 = FStart.SeedStates[2];
  }
  // Finite differences of planes 1e-8 apart are the forces' slopes to within rounding; where the
  // law gives the slopes in closed form, they take the place of the three extra evaluations.
  const bool exact = FExactSlopes && aMode == TIterationMode::FiniteDifferences;
  TBendingSlopes slopes;
  bool haveSlopes = false;
  auto evaluate = [&](double aA, double aB, double aC) {
    haveSlopes = exact && FConcrete->HasExactSlopes(aA, aB, aC);
    return Evaluate(aA, aB, aC, haveSlopes ? &slopes : nullptr);
  };
  TBendingResults2D r;
  // With or without its slopes, the zero plane's state is the same.
  if (FStart.Zero && (!(exact && FConcrete->HasExactSlopes(0.0, 0.0, 0.0)) || FStart.ZeroSlopes)) {
    r = FStart.ZeroState;
    haveSlopes = exact && FStart.ZeroSlopes;
    slopes = FStart.ZeroSlopeValues;
  } else {
    r = evaluate(0.0, 0.0, 0.0);
    if (exact && !haveSlopes && FConcrete->HasSquareLaw()) {
      // The zero plane sits on the law's kink.
      slopes = ZeroPlaneSlopes();
      haveSlopes = true;
    }
    FStart.Zero = true;
    FStart.ZeroState = r;
    FStart.ZeroSlopes = haveSlopes;
    FStart.ZeroSlopeValues = slopes;
  }
  bool converged = IsConverged(r);
  const bool undamped = Daempfung == 0.0;
  const double startResidual = ResidualInTolerances(r);
  double bestResidual = startResidual;
  int sinceBest = 0;
  const bool secant = aMode == TIterationMode::Secant;
  const int stallLimit = undamped ? (secant ? kStallStepsUndampedSecant : kNewtonMaxSteps)
                                  : (secant ? kStallStepsDampedSecant : kStallStepsDamped);
  for (int steps = 0; !converged && steps < kNewtonMaxSteps; ++steps) {
    if (undamped && steps == kUndampedProgressSteps && bestResidual == startResidual) return false;
    if (sinceBest == stallLimit) return false;
    if (aMode == TIterationMode::FiniteDifferences) {
      p1 = r;
      if (haveSlopes) {
        p2 = MovedState(r, kNewtonDelta, 0.0, 0.0, slopes.A, kNewtonDelta);
        p3 = MovedState(r, 0.0, kNewtonDelta, 0.0, slopes.B, kNewtonDelta);
        p4 = MovedState(r, 0.0, 0.0, kNewtonDelta, slopes.C, kNewtonDelta);
      } else if (steps == 0 && FStart.Neighbours) {
        p2 = FStart.NeighbourStates[0];
        p3 = FStart.NeighbourStates[1];
        p4 = FStart.NeighbourStates[2];
      } else {
        p2 = Evaluate(r.NulllinieA + kNewtonDelta, r.NulllinieB, r.NulllinieC);
        p3 = Evaluate(r.NulllinieA, r.NulllinieB + kNewtonDelta, r.NulllinieC);
        p4 = Evaluate(r.NulllinieA, r.NulllinieB, r.NulllinieC + kNewtonDelta);
        if (steps == 0) {
          // r is the zero plane's state.
          FStart.NeighbourStates[0] = p2;
          FStart.NeighbourStates[1] = p3;
          FStart.NeighbourStates[2] = p4;
          FStart.Neighbours = true;
        }
      }
    } else {
      p4 = p3;
      p3 = p2;
      p2 = p1;
      p1 = r;
    }
    double plane[3];
    // A step that does not move ends the run; the plane it gives is not needed.
    if (!StepPlane(p1, p2, p3, p4, plane)) return false;
    r = evaluate(plane[0], plane[1], plane[2]);
    converged = IsConverged(r);
    const double residual = ResidualInTolerances(r);
    sinceBest = residual < bestResidual ? 0 : sinceBest + 1;
    bestResidual = std::min(bestResidual, residual);
  }
  if (converged) FKraftResults = r;
  return converged;
}

bool TCalc2AxisNonLinear::Calc() { return Search(kDampingValues, true); }

bool TCalc2AxisNonLinear::CalcWithExactSlopes(int aDampingValues) {
  FExactSlopes = true;
  const TFlagClearedOnExit exactEnds{FExactSlopes};
  return Search(std::min(aDampingValues, kDampingValues), false);
}

bool TCalc2AxisNonLinear::Search(int aDampingValues, bool aSecant) {
  if (IsZero(KraftInput.N) && IsZero(KraftInput.Mx) && IsZero(KraftInput.My)) {
    Daempfung = 0.0;
    // The whole state, plane included: a previous call may have left one.
    FKraftResults = TBendingResults2D();
    return true;
  }
  // The zone cuts of a convex outline have at most one point more than the outline, and the
  // cuts reuse the buffers: room for twice as many is taken once instead of growing on the way.
  const int room = 2 * FPlattenPoints->Count() + 2;
  for (TPolygon* buffer : {&FZoneBuffers.Cut, &FZoneBuffers.Zone, &FZoneBuffers.Constant})
    if (buffer->Capacity() < room) buffer->SetCapacity(room);
  FStart = TStartStates();
  FKeepStartStates = true;
  const TFlagClearedOnExit keepEnds{FKeepStartStates};
  // The damping values 0, 0.5, 0.75, ..., 0.984375.
  double d = 0.0;
  for (int i = 0; i < aDampingValues; ++i, d = (d + 1.0) / 2.0) {
    Daempfung = d;
    if (Iterate(TIterationMode::FiniteDifferences)) return true;
    Daempfung = d;
    if (aSecant && Iterate(TIterationMode::Secant)) return true;
  }
  return false;
}

namespace {

// The bars' system is solved this much tighter than the convergence test asks, so that the whole
// section's forces, summed with the concrete, still pass it.
constexpr double kBarsAloneTightening = 1e-3;
// The whole section's system is solved to this share of the convergence tolerances.
constexpr double kWholeSectionTightening = 0.1;
constexpr int kEnergySteps = 100;
// Halvings of the line search of one step.
constexpr int kEnergyHalvings = 60;
// A small share of the elastic stiffness keeps the step's matrix regular where the tangent
// stiffness vanishes (every bar yielded on the horizontal branch, the concrete on its constant one
// or stretched).
constexpr double kEnergyElasticShare = 1e-6;
// Iterates that strain a bar beyond this multiple of its ultimate strain run off to a load the
// section cannot carry.
constexpr double kEnergyRunaway = 100.0;

// Forces (N, Mx, My) sorted as the plane's parameters they belong to: the force times x, y and 1,
// that is (-My, Mx, N); with the tangent and the elastic stiffness in the same order.
struct TEnergyForces {
  double G[3] = {};
  double Tangent[3][3] = {};
  double Elastic[3][3] = {};
  double LargestStrainShare = 0.0;  // the largest |eps| / eps_ud of the bars
};

// Solves M d = r by Cramer's rule; false where M is singular.
bool EnergySolve(const double (&m)[3][3], const double (&r)[3], double (&d)[3]) {
  const double det = NewtonDet(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
  if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return false;
  d[0] = NewtonDet(r[0], m[0][1], m[0][2], r[1], m[1][1], m[1][2], r[2], m[2][1], m[2][2]) / det;
  d[1] = NewtonDet(m[0][0], r[0], m[0][2], m[1][0], r[1], m[1][2], m[2][0], r[2], m[2][2]) / det;
  d[2] = NewtonDet(m[0][0], m[0][1], r[0], m[1][0], m[1][1], r[1], m[2][0], m[2][1], r[2]) / det;
  return std::isfinite(d[0] + d[1] + d[2]);
}

// The forces of a section are the gradient of its strain energy over the plane's parameters, a
// convex function where every law's stress rises with its strain: the plane sought minimises the
// energy less the load's work. Newton steps on the tangent stiffness, each followed along its line
// to where the work stops decreasing, reach that plane from the zero plane for any load the laws
// can carry. aForces gives the forces at a plane, with the stiffnesses when asked. False when the
// steps run off or stop moving before the residual falls to aTightening of its tolerances.
template <class TForcesAt>
bool MinimiseEnergy(const TForcesAt& aForces, const double (&aTarget)[3], double aTightening, double (&aPlane)[3],
                    TEnergyForces& aNow) {
  // The residual (target - G) in units of its convergence tolerance.
  auto residualShare = [&](const TEnergyForces& f) {
    return std::max({std::fabs(aTarget[2] - f.G[2]) / kNewtonToleranceN,
                     std::fabs(aTarget[1] - f.G[1]) / kNewtonToleranceM,
                     std::fabs(aTarget[0] - f.G[0]) / kNewtonToleranceM});
  };
  aPlane[0] = aPlane[1] = aPlane[2] = 0.0;
  aNow = aForces(aPlane, true);
  for (int step = 0; step < kEnergySteps; ++step) {
    if (residualShare(aNow) <= aTightening) return true;
    double m[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = aNow.Tangent[i][j] + kEnergyElasticShare * aNow.Elastic[i][j];
    const double r[3] = {aTarget[0] - aNow.G[0], aTarget[1] - aNow.G[1], aTarget[2] - aNow.G[2]};
    double d[3];
    // Points on one line (or one bar) leave the matrices singular: no plane is fixed by them.
    if (!EnergySolve(m, r, d)) return false;
    double start = -(r[0] * d[0] + r[1] * d[1] + r[2] * d[2]);
    // Where a bar displaces more concrete stiffness than it adds, the tangent may not be positive;
    // the elastic stiffness always is and gives a step along which the work decreases.
    if (!(start < 0.0)) {
      if (!EnergySolve(aNow.Elastic, r, d)) return false;
      start = -(r[0] * d[0] + r[1] * d[1] + r[2] * d[2]);
      if (!(start < 0.0)) return false;
    }
    // Along the line the work's slope is -(target - G(s)) · d, rising with s (convexity) from
    // -r · d < 0. The full step stands where the slope is still not positive there; otherwise the
    // slope's zero is bracketed and halved down to a tenth of its value at the start.
    auto slopeAt = [&](double aS) {
      const double trial[3] = {aPlane[0] + aS * d[0], aPlane[1] + aS * d[1], aPlane[2] + aS * d[2]};
      const TEnergyForces f = aForces(trial, false);
      return -((aTarget[0] - f.G[0]) * d[0] + (aTarget[1] - f.G[1]) * d[1] + (aTarget[2] - f.G[2]) * d[2]);
    };
    double s = 1.0;
    if (slopeAt(s) > 0.0) {
      double low = 0.0, high = 1.0;
      for (int k = 0; k < kEnergyHalvings; ++k) {
        s = 0.5 * (low + high);
        const double slope = slopeAt(s);
        if (std::fabs(slope) <= 0.1 * std::fabs(start)) break;
        (slope < 0.0 ? low : high) = s;
      }
    }
    for (int i = 0; i < 3; ++i) aPlane[i] += s * d[i];
    if (!std::isfinite(aPlane[0] + aPlane[1] + aPlane[2])) return false;
    aNow = aForces(aPlane, true);
    if (aNow.LargestStrainShare > kEnergyRunaway) return false;
  }
  return residualShare(aNow) <= aTightening;
}

}  // namespace

bool TCalc2AxisNonLinear::StrainLawsRise() const {
  if (FBars.empty() && FPlattenPoints->Count() == 0) return false;
  for (const TBar& bar : FBars) {
    const TSteelMaterial& steel = *bar.Steel;
    // The system is well posed for a steel law that never softens.
    if (!(steel.EModul > 0.0) || !(steel.EModul2 >= 0.0) || !std::isfinite(steel.Eps1) || !(steel.EpsMax > 0.0) ||
        !(bar.CrossSection > 0.0))
      return false;
  }
  return true;
}

bool TCalc2AxisNonLinear::CalcBarsAlone() {
  TakeBars();
  if (FBars.empty() || !StrainLawsRise()) return false;
  const double target[3] = {-KraftInput.My, KraftInput.Mx, KraftInput.N};
  auto forces = [&](const double (&aPlane)[3], bool aStiffness) {
    TEnergyForces r;
    for (const TBar& bar : FBars) {
      const double q[3] = {bar.Position.x, bar.Position.y, 1.0};
      const double eps = aPlane[0] * q[0] + aPlane[1] * q[1] + aPlane[2];
      const TSteelMaterial& steel = *bar.Steel;
      const double f = steel.SpannungByDehnung(eps) * bar.CrossSection;
      r.LargestStrainShare = std::max(r.LargestStrainShare, std::fabs(eps) / steel.EpsMax);
      for (int i = 0; i < 3; ++i) r.G[i] += f * q[i];
      if (!aStiffness) continue;
      const double kt = steel.SteigungByDehnung(eps) * bar.CrossSection;
      const double ke = steel.EModul * bar.CrossSection;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          r.Tangent[i][j] += kt * q[i] * q[j];
          r.Elastic[i][j] += ke * q[i] * q[j];
        }
    }
    return r;
  };
  double plane[3];
  TEnergyForces now;
  // A run that stops early may still stand close enough: the checks below decide.
  MinimiseEnergy(forces, target, kBarsAloneTightening, plane, now);

  // The plane must carry the load on the whole section as the searches evaluate it: no concrete
  // compressed anywhere (a linear strain is least at a corner), no bar beyond its ultimate strain,
  // and the total forces within the tolerances.
  if (now.LargestStrainShare > 1.0 || !std::isfinite(plane[0] + plane[1] + plane[2])) return false;
  for (const TPoint2D& corner : *FPlattenPoints)
    if (FConcrete->IsCompressed(plane[0] * corner.x + plane[1] * corner.y + plane[2])) return false;
  const TBendingResults2D state = Evaluate(plane[0], plane[1], plane[2]);
  if (!IsConverged(state)) return false;
  FKraftResults = state;
  return true;
}

bool TCalc2AxisNonLinear::CalcWholeSection() {
  TakeBars();
  if (!StrainLawsRise()) return false;
  const double target[3] = {-KraftInput.My, KraftInput.Mx, KraftInput.N};
  // The elastic stiffness: the bars' modulus and the concrete's initial slope over the whole
  // outline (the regularising share only needs it positive and of the section's size).
  double elastic[3][3] = {};
  for (const TBar& bar : FBars) {
    const double q[3] = {bar.Position.x, bar.Position.y, 1.0};
    const double ke = bar.Steel->EModul * bar.CrossSection;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) elastic[i][j] += ke * q[i] * q[j];
  }
  if (FPlattenPoints->Count() > 0) {
    const TMomentValues m = FPlattenPoints->AllMomentValues(TPoint2D());
    const double w = 2.0 * FConcrete->SpannungsFaktorFcd / FConcrete->SpannungKonstantAb;
    const double c[3][3] = {{m.INTx2y0, m.INTx1y1, m.INTx1y0}, {m.INTx1y1, m.INTx0y2, m.INTx0y1},
                            {m.INTx1y0, m.INTx0y1, m.INTx0y0}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) elastic[i][j] += w * c[i][j];
  }
  auto sorted = [](const TBendingResult2D& aForce, double (&aG)[3]) {
    aG[0] = -aForce.My;
    aG[1] = aForce.Mx;
    aG[2] = aForce.N;
  };
  auto forces = [&](const double (&aPlane)[3], bool aStiffness) {
    TEnergyForces r;
    for (const TBar& bar : FBars)
      r.LargestStrainShare = std::max(r.LargestStrainShare, std::fabs(aPlane[0] * bar.Position.x +
                                                                      aPlane[1] * bar.Position.y + aPlane[2]) /
                                                                bar.Steel->EpsMax);
    if (!aStiffness) {
      sorted(Evaluate(aPlane[0], aPlane[1], aPlane[2]).SummeResult, r.G);
      return r;
    }
    std::copy(&elastic[0][0], &elastic[0][0] + 9, &r.Elastic[0][0]);
    double columns[3][3];
    if (FConcrete->HasExactSlopes(aPlane[0], aPlane[1], aPlane[2])) {
      TBendingSlopes slopes;
      sorted(Evaluate(aPlane[0], aPlane[1], aPlane[2], &slopes).SummeResult, r.G);
      sorted(slopes.A, columns[0]);
      sorted(slopes.B, columns[1]);
      sorted(slopes.C, columns[2]);
    } else {
      const TBendingResults2D here = Evaluate(aPlane[0], aPlane[1], aPlane[2]);
      sorted(here.SummeResult, r.G);
      for (int j = 0; j < 3; ++j) {
        double moved[3] = {aPlane[0], aPlane[1], aPlane[2]};
        moved[j] += kNewtonDelta;
        sorted((1.0 / kNewtonDelta) * (Evaluate(moved[0], moved[1], moved[2]).SummeResult - here.SummeResult),
               columns[j]);
      }
    }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.Tangent[i][j] = columns[j][i];
    return r;
  };
  double plane[3];
  TEnergyForces now;
  // No limit on the bars' strain here, as in the searches: on a hardening line the stress, and
  // with it the utilisation, passes f_yd long before the ultimate strain, and a horizontal branch
  // needs no strain limit (EN 1992-1-1, 3.2.7 (2) b).
  if (!MinimiseEnergy(forces, target, kWholeSectionTightening, plane, now)) return false;
  const TBendingResults2D state = Evaluate(plane[0], plane[1], plane[2]);
  if (!IsConverged(state)) return false;
  FKraftResults = state;
  return true;
}

}  // namespace korvant::bending
