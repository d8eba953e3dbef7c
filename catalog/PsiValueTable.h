#pragma once
// The concrete factor ψc of an anchor per concrete strength class, and its interpolation by
// cylinder strength fck and by cube strength.

#include <map>

#include "catalog/DBBaseMaterial.h"

namespace korvant {

class TPsiValueTable {
 public:
  // 0 when the class has no entry.
  double GetPsiValue(TMemberStrengthClassType aMemberStrengthClassType) const;
  // Adds or overwrites.
  void SetPsiValue(TMemberStrengthClassType aMemberStrengthClassType, double aValue);
  void ClearPsiValues() { FValues.clear(); }
  const std::map<TMemberStrengthClassType, double>& Values() const { return FValues; }

  double psiC20_25() const { return GetPsiValue(TMemberStrengthClassType::C20_25); }
  double psiC25_30() const { return GetPsiValue(TMemberStrengthClassType::C25_30); }
  double psiC30_37() const { return GetPsiValue(TMemberStrengthClassType::C30_37); }
  double psiC35_45() const { return GetPsiValue(TMemberStrengthClassType::C35_45); }
  double psiC40_50() const { return GetPsiValue(TMemberStrengthClassType::C40_50); }
  double psiC45_55() const { return GetPsiValue(TMemberStrengthClassType::C45_55); }
  double psiC50_60() const { return GetPsiValue(TMemberStrengthClassType::C50_60); }

  // ψc for a cylinder strength: the square-root rule when the table says so (C50/60 at 1.58),
  // a line from √0.6 at fck 12 up to C20/25, the constant 1 (C50/60 at 1.0), or linear between
  // the classes C20/25 ... C50/60. Above C50/60 the C20/25 value applies.
  double InterpolateByFck(double fck) const;
  // The same by cube strength, with the square-root rule at 1.55 and the cube points
  // 25, 30, 37, 45, 50, 55, 60.
  double InterpolateByCube(double fck_cube) const;

 private:
  std::map<TMemberStrengthClassType, double> FValues;
};

}  // namespace korvant
