#pragma once
// Input of the biaxial bending calculation of one cross-section, in engineering units:
// millimetres, N/mm², mm², kN and kNm. Compression is negative; the normal force is positive
// in tension.

#include <memory>
#include <vector>

#include "core/CADPoints.h"

namespace korvant {

class TParameterConcrete {
 public:
  double Alphacc = 0.0;
  double DeltaEpsilonStart = 0.0;  // strain shift of the law; only fire sets it
  double GammaMc = 0.0;
  double fck = 0.0;
  double epsilonc2 = 0.0;
  double epsiloncu2 = 0.0;
  double n = 0.0;
  double Ecm = 0.0;   // carried for the caller, the solver does not read it
  double fctm = 0.0;  // carried for the caller, the solver does not read it

  double fcd() const { return Alphacc * fck / GammaMc; }
  // The shift stays: it belongs to the section's state (fire), not to the strength class.
  // epsiloncu2 is copied with the other law values since it depends on the class.
  void Assign(const TParameterConcrete& aSource);
};

class TParameterLoad {
 public:
  double NEd = 0.0;   // kN
  double MyEd = 0.0;  // kNm, integral of sigma * y
  double MzEd = 0.0;  // kNm, minus the integral of sigma * x

  void Assign(const TParameterLoad& aSource) { *this = aSource; }
};

class TReinforcementItem {
 public:
  double As_ = 0.0;  // mm²
  double fyk = 0.0;
  double E = 0.0;
  double Epsolonud = 0.0;
  double ftkcal = 0.0;
  TPoint2D Position;  // mm
  double GammaS = 0.0;

  double fyd() const { return fyk / GammaS; }
  void Assign(const TReinforcementItem& aSource) { *this = aSource; }
};

class TParameterReinforcement {
 public:
  std::vector<std::unique_ptr<TReinforcementItem>> Items;

  TReinforcementItem& Add();
  void Assign(const TParameterReinforcement& aSource);
};

class TParameterMember {
 public:
  TPointList2D List;  // concrete outline in mm, either orientation; empty: no concrete

  void Assign(const TParameterMember& aSource) { List = aSource.List; }
};

class TCalcParameter {
 public:
  TParameterConcrete& Concrete() { return FConcrete; }
  const TParameterConcrete& Concrete() const { return FConcrete; }
  TParameterLoad& Load() { return FLoad; }
  const TParameterLoad& Load() const { return FLoad; }
  TParameterReinforcement& Reinforcement() { return FReinforcement; }
  const TParameterReinforcement& Reinforcement() const { return FReinforcement; }
  TParameterMember& Member() { return FMember; }
  const TParameterMember& Member() const { return FMember; }

  void Assign(const TCalcParameter& aSource);

 private:
  TParameterConcrete FConcrete;
  TParameterLoad FLoad;
  TParameterReinforcement FReinforcement;
  TParameterMember FMember;
};

}  // namespace korvant
