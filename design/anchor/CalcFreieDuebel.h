#pragma once
// The anchor forces of a free anchor layout under a rigid plate for one load combination:
// tension from the plate model (normal force and biaxial bending), shear and torsion from the
// shear arrangements, and one further set of forces per member edge with the shear components
// towards and along that edge. Inside, lengths are mm (cm in the plate model), forces kN and
// moments kNm; the results go back into the unit system of the parameters.

#include <array>
#include <memory>
#include <vector>

#include "core/EnumSet.h"
#include "design/anchor/AP2Achsig.h"
#include "design/anchor/CalcFreieDuebelAnordnung.h"
#include "design/model/CalcParameter.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/results/PlausibilityList.h"
#include "design/results/Schnittkraefte.h"

namespace korvant {

using TDuebelPlausibilityTypes = TSet<TDuebelPlausibilityType>;

// Why the tension forces of the design loads could not be given: the first cause met.
enum class TZugkraftFehler {
  Keiner,
  Kerndurchmesser,           // the anchor has no core diameter, so no steel area
  Steifigkeitsverhaeltnis,   // no modular ratio Es/Ecm from the moduli
  KeinQuerschnitt,           // neither a bearing area nor an anchor
  KeineSteifigkeit,          // a moment about an axis the section has no stiffness about
  KeineSteifigkeitOhnePlatte,  // the same, with the anchors alone (the plate does not bear)
  KeineKonvergenz            // the compression zone did not settle
};

class TFreieDuebelCalc {
 public:
  // Anchor groups beyond this size are not searched for their most unfavourable shear subset:
  // the subsets grow as 2^n.
  static constexpr int cMaxSchraubAnkerEnumeration = 12;

  TFreieDuebelCalc() = default;
  TFreieDuebelCalc(const TFreieDuebelCalc&) = delete;
  TFreieDuebelCalc& operator=(const TFreieDuebelCalc&) = delete;

  // Units, geometry, edges and the plate model of one calculation; aDuebelKerndurchmesser in the
  // length unit of the parameters. May be called again: the edges are rebuilt, not appended.
  void InitPosition(const TCalcParameterForces& CalcParameterForces, double aDuebelKerndurchmesser);
  // Replaces the load-case results of the combination by its anchor forces.
  void CalcSchnittkraefte(TLastKombination& aLastKombination);
  bool HasPlausibilities() const { return !FPlausibilities.IsEmpty(); }
  bool HasPlausibilities(TDuebelPlausibilityType aType) const { return FPlausibilities.Contains(aType); }
  // The shear of some combination could not be searched: too many anchors for the subsets.
  bool SchraubAnkerZuVieleDuebel() const { return FSchraubAnkerZuVieleDuebel; }
  // The cause of ptCalcSchnittkraftZug; Keiner while it is not set.
  TZugkraftFehler ZugkraftFehler() const { return FZugkraftFehler; }

  const TFreieDuebelAnordnung& DefaultKombi() const { return FDefaultKombi; }
  const std::vector<std::unique_ptr<TFreieDuebelEdge>>& Raender() const { return FRaender; }
  const TCalcParameterDuebelPoint2DList& DuebelGruppe() const { return FDuebelGruppe; }
  const TAP& AP() const { return FAP; }
  double HebelQuerkraft() const { return FHebelQuerkraft; }
  double ScaleToCM() const { return FScaleToCM; }
  double ScaleToMM() const { return FScaleToMM; }
  double ScaleToKN() const { return FScaleToKN; }
  double ScaleToKNM() const { return FScaleToKNM; }

 private:
  struct TLasten {
    double N = 0, Vy = 0, Vz = 0, Mx = 0, My = 0, Mz = 0;
  };

  void InitEinheiten(const TCalcParameterForces& aParameter);
  void InitGeometrie(const TCalcParameterForces& aParameter);
  void InitAP(const TCalcParameterForces& aParameter, double aKerndurchmesser);
  // Sets ptCalcSchnittkraftZug and keeps the first cause.
  void ZugkraftNichtMoeglich(TZugkraftFehler aFehler);
  // (a, b) given in the axes of the profile, turned into the axes of the plate.
  std::array<double, 2> Drehen(double a, double b) const;
  TPoint2D Lastangriffspunkt() const { return {FLastangriffspunkt[0], FLastangriffspunkt[1]}; }
  void ReadShear(const TLastKombination& aKombi, double& Vy, double& Vz, double& Mx) const;

  void CalcZugkraefte(const TLastKombination& aKombi, TSchnittkraefte& aList);
  void CalcZugkraefteSus(const TLastKombination& aKombi, TSchnittkraefte& aList);
  void CalcQuerkraefte(TLastKombination& aKombi, TSchnittkraefte& L);
  void CalcRandnahExtra(TLastKombination& aKombi, const TSchnittkraefte& L2, const TFreieDuebelEdge& E, double Mt);
  void CalcQuerkraefteUnguenstigste(TLastKombination& aKombi, const TSchnittkraefte& aWorking,
                                    const std::vector<int>& aSlottedY, const std::vector<int>& aSlottedZ);
  // Tries one subset of anchors (0-based) as the shear-carrying ones; True when it could carry.
  bool TrySubset(TLastKombination& aKombi, const TSchnittkraefte& aWorking, const std::vector<int>& aSubset,
                 const std::vector<int>& aSlottedY, const std::vector<int>& aSlottedZ, double Vy, double Vz,
                 double Mx);
  static void SetLanglochFlags(TSchnittkraefte& aList, const TFreieDuebelEdge& E,
                               const TCalcParameterDuebelPoint2DList& aAnchors);
  static TLastfallResult* AddLastfallResult(TLastKombination& aKombi, const TSchnittkraefte& aList);
  static void AddWennRelevant(TLastKombination& aKombi, const TSchnittkraefte& L);
  void RueckrechnenEinheiten(TSchnittkraefte& aList) const;

  double FScaleToCM = 0.1;
  double FScaleToMM = 1.0;
  double FScaleToKN = 1.0;
  double FScaleToKNM = 1.0;
  TCalcParameterDuebelPoint2DList FDuebelGruppe;
  TFreieDuebelAnordnung FDefaultKombi;
  std::vector<std::unique_ptr<TFreieDuebelEdge>> FRaender;
  double FHebelQuerkraft = 0;
  bool FRingspalt = false;
  bool FRandnahExtra = false;
  bool FCalcAsSchraubAnker = false;
  TAP FAP;
  std::array<double, 2> FLastangriffspunkt{0, 0};
  double FWinkelCos = 1;
  double FWinkelSin = 0;
  TDuebelPlausibilityTypes FPlausibilities;
  bool FSchraubAnkerZuVieleDuebel = false;
  TZugkraftFehler FZugkraftFehler = TZugkraftFehler::Keiner;
};

}  // namespace korvant
