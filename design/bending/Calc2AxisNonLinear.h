#pragma once
// Finds the plane strain state of a cross-section whose internal forces equal a normal force
// and two bending moments: a damped quasi-Newton iteration over the plane's three parameters,
// with finite differences and with secant updates, at falling damping. SI units throughout.

#include <memory>
#include <vector>

#include "core/Polygon2D.h"
#include "design/bending/CalcTypeDefs.h"

namespace korvant::bending {

enum class TIterationMode { FiniteDifferences, Secant };

class TCalc2AxisNonLinear {
 public:
  // True when a state matching KraftInput is found; it is then in KraftResults.
  bool Calc();
  // A shorter search: the finite-difference runs of the first aDampingValues damping values only
  // (0, 0.5, ...), without the secant runs, taking the closed-form slopes of the forces where the
  // concrete law gives them: one force evaluation per step instead of four. The state found may
  // differ from Calc's within the force tolerance; on overloaded sections the two may end
  // differently.
  bool CalcWithExactSlopes(int aDampingValues);
  // For a load the searches cannot solve: the bars alone as an elastic-plastic system in the plane's
  // three parameters, with the concrete left out. Near the steel law's yield kink (loads just
  // inside the bars' tension limit) the searches' steps land on yielded planes whose forces no
  // longer change and stall. True when the plane found carries KraftInput on the whole section,
  // concrete included, within the convergence tolerances, no concrete is compressed there and no
  // bar is strained beyond its ultimate strain; that state is then in KraftResults. False
  // otherwise (a load outside the resistance domain stays unsolved), KraftResults untouched.
  bool CalcBarsAlone();
  // For a load neither the searches nor the bars alone solve: the whole section, concrete
  // included, by the same minimisation of its strain energy as CalcBarsAlone (both laws' stresses
  // rise with the strain, so the energy is convex and its one minimum is the plane sought). Near
  // the tension limit with a moment, the searches' steps from the zero plane overshoot onto planes
  // where the tension bars sit on their flat branch and the compression zone is a sliver; the
  // force surface there is nearly flat in two directions and the steps swing or stall, although
  // the section carries the load. True when the plane found passes the convergence test; that
  // state is then in KraftResults. False otherwise (no plane carries the load), KraftResults
  // untouched.
  bool CalcWholeSection();
  // Not const: the evaluation cuts the outline into the solver's zone buffers.
  TBendingResults2D CalcKraftUndMoment(double aA, double aB, double aC);
  // The same with the slopes of its total forces with respect to A, B and C; only where
  // Concrete().HasExactSlopes(aA, aB, aC) holds.
  TBendingResults2D CalcKraftUndMoment(double aA, double aB, double aC, TBendingSlopes& aSlopes);
  bool Iterate(TIterationMode aMode);
  // One step from the newest state aS0 and three older ones; false when the plane did not move.
  bool IterationStep(const TBendingResults2D& aS0, const TBendingResults2D& aS1, const TBendingResults2D& aS2,
                     const TBendingResults2D& aS3, TBendingResults2D& aNext);
  bool IsConverged(const TBendingResults2D& aState) const;
  // The largest residual component in units of its convergence tolerance.
  double ResidualInTolerances(const TBendingResults2D& aState) const;

  TConcreteMaterial& Concrete() { return *FConcrete; }
  const TConcreteMaterial& Concrete() const { return *FConcrete; }
  TSteelItemList& SteelItemList() { return *FSteelItemList; }
  const TSteelItemList& SteelItemList() const { return *FSteelItemList; }
  TPolygon& PlattenPoints() { return *FPlattenPoints; }  // m, counter-clockwise; may be empty
  const TPolygon& PlattenPoints() const { return *FPlattenPoints; }
  const TBendingResults2D& KraftResults() const { return FKraftResults; }

  TBendingResult2D KraftInput;  // N and N·m
  double Daempfung = 0.0;
  // Force evaluations since the object was made (for measurements).
  long Evaluations() const { return FEvaluations; }

 private:
  std::unique_ptr<TConcreteMaterial> FConcrete = std::make_unique<TConcreteMaterial>();
  std::unique_ptr<TSteelItemList> FSteelItemList = std::make_unique<TSteelItemList>();
  std::unique_ptr<TPolygon> FPlattenPoints = std::make_unique<TPolygon>();
  // A bar as the evaluation reads it: the list's items are copied into one flat array when a run
  // starts, so the inner loop does not follow two pointers per bar.
  struct TBar {
    TPoint2D Position;
    double CrossSection;
    const TSteelMaterial* Steel;
  };
  void TakeBars();
  // Whether the taken bars' laws never soften, so that the section's energy is convex.
  bool StrainLawsRise() const;
  // CalcKraftUndMoment on the bars taken last; with aSlopes, also the slopes of SummeResult
  // (only where the concrete law has them in closed form).
  TBendingResults2D Evaluate(double aA, double aB, double aC, TBendingSlopes* aSlopes = nullptr);
  // The slopes at the zero plane for the square law without strain shift, one-sided as the
  // differences towards larger parameters give them.
  TBendingSlopes ZeroPlaneSlopes();
  // The weights of one step and the plane they give; false when the plane did not move.
  bool StepPlane(const TBendingResults2D& aS0, const TBendingResults2D& aS1, const TBendingResults2D& aS2,
                 const TBendingResults2D& aS3, double (&aPlane)[3]);
  // The runs of the first aDampingValues damping values; the secant runs only with aSecant.
  bool Search(int aDampingValues, bool aSecant);

  TBendingResults2D FKraftResults;
  std::vector<TBar> FBars;
  long FEvaluations = 0;
  // Every run starts from the same planes: the zero plane with its three neighbours (differences)
  // or with the three seeds (secant). Within one search the inputs stay the same, so their states
  // are evaluated once and each later run takes them from here.
  struct TStartStates {
    bool Zero = false;
    bool ZeroSlopes = false;
    bool Neighbours = false;
    bool Seeds = false;
    TBendingResults2D ZeroState;
    TBendingSlopes ZeroSlopeValues;
    TBendingResults2D NeighbourStates[3];
    TBendingResults2D SeedStates[3];
  };
  TStartStates FStart;
  bool FKeepStartStates = false;  // only while a search runs
  bool FExactSlopes = false;      // only while CalcWithExactSlopes runs
  // Scratch polygons of the zone cuts, kept for the solver's lifetime: a run evaluates hundreds
  // of planes, and fresh polygons would allocate on every one of them.
  TZoneBuffers FZoneBuffers;
};

}  // namespace korvant::bending
