#pragma once
// Result of the biaxial bending calculation of one cross-section: strains in per mille,
// stresses in N/mm², forces in kN, utilisation in per cent.

#include <memory>
#include <vector>

#include "core/CADPoints.h"

namespace korvant {

class TConcreteResult {
 public:
  double MaxStrain = 0.0;  // most compressive plane strain at the outline's points; 0 without concrete
  double MaxStress = 0.0;
  double TotalCompressionForce = 0.0;

  void Assign(const TConcreteResult& aSource) { *this = aSource; }
};

class TSteelResult {
 public:
  double Force = 0.0;
  double Strain = 0.0;
  double Stress = 0.0;
  TPoint2D Position;  // m, the solver's coordinates

  void Assign(const TSteelResult& aSource) { *this = aSource; }
};

class TSteelResultList : public std::vector<std::unique_ptr<TSteelResult>> {
 public:
  TSteelResult& Add();
  // Callers read these only after a calculation with at least one steel item.
  double MaxStrain() const;
  double MinStrain() const;
  // Extents start at 0, so they always include the origin.
  double Maxx() const;
  double Maxy() const;
  double Minx() const;
  double Miny() const;
  // The last result at aPosition (within 1e-40 in both coordinates); nullptr when none.
  TSteelResult* GetByPosition(const TPoint2D& aPosition) const;
};

class TCalcBendingResult {
 public:
  TConcreteResult& ConcreteResult() { return FConcreteResult; }
  const TConcreteResult& ConcreteResult() const { return FConcreteResult; }
  TSteelResultList& SteelResults() { return FSteelResults; }
  const TSteelResultList& SteelResults() const { return FSteelResults; }

  double Utilisation = 0.0;

 private:
  TConcreteResult FConcreteResult;
  TSteelResultList FSteelResults;
};

}  // namespace korvant
