#pragma once
// The N-M interaction curves of a column position: for the column's reinforced section, the
// joint and the joint under fire, the limit of normal force against moment at which the section
// is just fully utilised. Each curve is traced by running the two-axis bending solver at varied
// loads; the solver sits behind a seam so that the searches can be tested with a fake.
//
// Sign conventions: a curve point has N in kN with compression negative and M >= 0 in kNm. The
// searches below count their normal force positive for compression (as the curve's text does);
// the solver's input counts compression negative, so each run hands it the negated force.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "design/bending/CalcBendingParameter.h"
#include "design/bending/CalcBendingResult.h"
#include "design/bending/CalcTypeDefs.h"
#include "design/column/ColumnShoeCalcParameter.h"

namespace korvant {

class Tdm;

struct TResultPoint {
  double FN = 0.0;  // kN, compression negative
  double FM = 0.0;  // kNm, not negative
};

// The points in the order they were found: compression capacity at M = 0, decreasing
// compression, N = 0, tension, tension capacity at M = 0.
class TResultPointList {
 public:
  void Add(double aN, double aM) { FItems.push_back({aN, aM}); }
  std::size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  const TResultPoint& operator[](std::size_t aIndex) const { return FItems[aIndex]; }
  std::vector<TResultPoint>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TResultPoint>::const_iterator end() const { return FItems.end(); }
  void Clear() { FItems.clear(); }

  // The first point with the greatest positive moment; null when no moment is positive.
  const TResultPoint* MaxM() const;
  // The first point at N = 0; null when none.
  const TResultPoint* GetM0() const;

 private:
  std::vector<TResultPoint> FItems;
};

// One run of the bending calculation. The real one is TCalculationBending2Axis.
class IBendingSolver {
 public:
  virtual ~IBendingSolver() = default;
  virtual bending::TIterationResult Calc(const TCalcParameter& aParameter, TCalcBendingResult& aResult) const = 0;
};

class TBendingSolver2Axis final : public IBendingSolver {
 public:
  bending::TIterationResult Calc(const TCalcParameter& aParameter, TCalcBendingResult& aResult) const override;
};

// The distance (kNm or kN) below which a point's refinement stops: 0.1 % of aValue, at least
// 0.001.
double CurveTolerance(double aValue);
// The step of a moment or normal-force search at utilisation aU (per cent) towards aThreshold:
// the distance |aU - aThreshold|, limited to 2 .. 10.
double CurveStep(double aU, double aThreshold);
// The normal force (compression positive) of the next curve point: 100 kN less, and a value in
// (0, 100] becomes exactly 0 so that every curve reaching that far has a point at N = 0.
double NextCurveNEd(double aNEd);
// The title of the N-Mxy diagram: the diagram's name and the load direction in degrees,
// "name (45.0°)".
std::string InteractionDirectionTitle(const std::string& aName, double aThetaRad);

// Solver runs one curve may cost. A 400 x 400 mm column needs a few hundred; the budget leaves
// room for sections many times its capacity (about 100 normal-force levels of 100 kN, each a
// moment sweep of some ten runs, times four), and keeps a solver that never reaches the
// threshold from freezing the program. When it is spent the curve keeps the points found.
inline constexpr int cCurveRunBudget = 4000;
// The capacity searches by doubling stop after this many doublings (2^64 kN is no load).
inline constexpr int cCurveMaxDoublings = 64;
// The bisection of the N-Mx capacities stops after this many halvings.
inline constexpr int cCurveMaxHalvings = 31;

// The utilisations of earlier runs on one section, by load. A run is a pure function of its
// input, so the same section under the same load gives the same utilisation: the curves of one
// section in many directions, and the next click after a load change, share their runs at zero
// moment (the compression capacity is stepped from N = 0 for every N-My and N-Mxy curve, about
// two thirds of a curve's runs). Only an exactly equal section and load hit, so a curve traced
// with the memo is the curve traced without it.
class TCurveRunMemo {
 public:
  // Entries kept at most; at this size the memo starts over (some 40 curves' runs).
  static constexpr std::size_t cMaxEntries = 30000;

  // Forgets every run when aParameter's section (all but its load) differs from the last one.
  void UseSection(const TCalcParameter& aParameter);
  std::optional<double> Find(const TParameterLoad& aLoad) const;
  void Store(const TParameterLoad& aLoad, double aUtilisation);
  std::size_t Count() const { return FRuns.size(); }

  // True when the two inputs give the solver the same section: concrete law, bars and outline.
  static bool SameSection(const TCalcParameter& aLeft, const TCalcParameter& aRight);

 private:
  using TLoadKey = std::tuple<double, double, double>;
  static TLoadKey Key(const TParameterLoad& aLoad) { return {aLoad.NEd, aLoad.MyEd, aLoad.MzEd}; }

  TCalcParameter FSection;
  bool FHasSection = false;
  std::map<TLoadKey, double> FRuns;
};

// The three searches over one bending input. The input's concrete, reinforcement and outline
// stay; its load is what the searches change.
class TInteractionCurveTracer {
 public:
  // aMemo, when given, answers runs repeated on aParameter's section; the memo must already use
  // that section. Remembered runs still count against the budget, so a search ends exactly
  // where it would end without the memo.
  TInteractionCurveTracer(const IBendingSolver& aSolver, TCalcParameter& aParameter, int aRunBudget = cCurveRunBudget,
                          TCurveRunMemo* aMemo = nullptr);

  // N-Mx: capacities by doubling and bisection into the band 100.8 .. 101, moments at 100; the
  // tension end bisected on to 100.
  void TraceMx(TResultPointList& aPoints);
  // N-My: capacities by stepping, threshold 100; the tension end bisected on to it.
  void TraceMy(TResultPointList& aPoints);
  // N-Mxy along the direction aThetaRad (of Mx towards My), threshold 101 throughout.
  void TraceMxy(double aThetaRad, TResultPointList& aPoints);

  int Runs() const { return FRuns; }
  // True when a search stopped because the budget was spent.
  bool BudgetSpent() const { return FBudgetSpent; }

 private:
  struct TBudgetSpent {};
  // The moments of one sweep's runs at one force that bracket the threshold.
  struct TBracket {
    std::optional<double> Held;    // the largest with u <= threshold
    std::optional<double> Failed;  // the smallest with u > threshold
    void Note(double aValue, double aU, double aThreshold);
  };

  double Run();
  double Solve() const;
  void SetMoment(double aM);
  double DoublingCapacity(double aSign);
  double SteppingCompression(double aThreshold);
  double SteppingTension(double aFromNEd, double aThreshold);
  // Sweeps the moment from aNEd down to the last normal force the section holds at zero
  // moment; returns that last normal force. Each point found by the steps is then bisected onto
  // the threshold; the steps themselves and the next force's start stay as they are.
  double Sweep(double aNEd, double aThreshold, TResultPointList& aPoints);
  double RefinedMoment(TBracket aBracket, double aSteppedMoment, double aThreshold);
  // The tension end: bisected between a force carried at zero moment and one failing there.
  double RefinedAxial(double aHeldNEd, double aFailedNEd, double aThreshold);

  const IBendingSolver& FSolver;
  TCalcParameter& FParameter;
  int FRunBudget;
  TCurveRunMemo* FMemo;
  int FRuns = 0;
  bool FBudgetSpent = false;
  double FNEd = 0.0;  // compression positive
  double FTensionHeld = 0.0;  // the last force the stepping tension search saw carried
  double FCos = 1.0;  // the moment direction: Mx = M cos, My = M sin
  double FSin = 0.0;
};

// What the bending inputs are built from: the current position, column shoe and anchor.
struct TCurveSources {
  const TAnchorParameterPosition* Position = nullptr;
  const TDbColumnShoe* Shoe = nullptr;
  const TDuebel_EN1992_4Mechanical* Anchor = nullptr;
  TFireSteelFactors Fire;

  static TCurveSources FromDataModule(const Tdm& aDm);
  bool Complete() const { return Position && Shoe && Anchor; }
};

// The three bending inputs of the diagrams and their curves. Each curve first rebuilds all
// three inputs from the sources and sets the load of the given one to zero.
class TInteractionCurves {
 public:
  // The ratio of reinforcement tensile to yield strength in all three sections.
  static constexpr double cSteelRatio = 1.001;

  explicit TInteractionCurves(const IBendingSolver& aSolver) : FSolver(aSolver) {}

  // False (inputs untouched) without a position, shoe or anchor.
  bool FillColumnParameter(const TCurveSources& aSources);
  bool FillJointParameters(const TCurveSources& aSources);

  // False without complete sources; aPoints gets the curve's points otherwise.
  bool CalcInteractionCurve(const TCurveSources& aSources, TCalcParameter& aParameter, TResultPointList& aPoints);
  bool CalcInteractionCurveMy(const TCurveSources& aSources, TCalcParameter& aParameter, TResultPointList& aPoints);
  bool CalcInteractionCurveMxy(const TCurveSources& aSources, TCalcParameter& aParameter, double aThetaRad,
                               TResultPointList& aPoints);

  TCalcParameter& CalcParameter() { return FCalcParameter; }
  TCalcParameter& CalcParameterJoint() { return FCalcParameterJoint; }
  TCalcParameter& CalcParameterJointFire() { return FCalcParameterJointFire; }
  // Runs of the last curve, remembered ones included.
  int LastRuns() const { return FLastRuns; }

  // The concrete factor of the position's design standard: 0.85 for the German annex, else 1.
  static double Alphacc(const TAnchorParameterPosition& aPosition);

 private:
  bool Prepare(const TCurveSources& aSources, TCalcParameter& aParameter);
  // The memo of one of the three inputs; null for an input the object does not own.
  TCurveRunMemo* MemoFor(const TCalcParameter& aParameter);
  bool Trace(const TCurveSources& aSources, TCalcParameter& aParameter,
             const std::function<void(TInteractionCurveTracer&)>& aSearch);

  const IBendingSolver& FSolver;
  TCalcParameter FCalcParameter;
  TCalcParameter FCalcParameterJoint;
  TCalcParameter FCalcParameterJointFire;
  std::array<TCurveRunMemo, 3> FMemos;  // column, joint, joint under fire
  int FLastRuns = 0;
};

}  // namespace korvant
