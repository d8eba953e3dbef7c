#pragma once
// Objects of the non-linear bending solver, in SI units: metres, Pa, m², newtons and
// newton-metres. Compression is negative. They live in a namespace of their own, because the
// anchor input model has a concrete class of the same name.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CADPoints.h"
#include "core/Polygon2D.h"

namespace korvant::bending {

enum TIterationResult : std::uint8_t {
  irNone,
  irErrorParams,
  irError,
  irOK,
  irErrorBeton,
  irErrorBewehrung,
  irErrorHighLoad
};

// Forces of a part of the section: N = integral sigma dA, Mx = integral sigma*y dA,
// My = -integral sigma*x dA.
struct TBendingResult2D {
  double N = 0.0;
  double Mx = 0.0;
  double My = 0.0;

  void Clear() { *this = TBendingResult2D(); }
  // (Mx/N, My/N); the origin when N is zero.
  TPoint2D Schwerpunkt() const;

  friend TBendingResult2D operator+(const TBendingResult2D& a, const TBendingResult2D& b) {
    return {a.N + b.N, a.Mx + b.Mx, a.My + b.My};
  }
  friend TBendingResult2D operator-(const TBendingResult2D& a, const TBendingResult2D& b) {
    return {a.N - b.N, a.Mx - b.Mx, a.My - b.My};
  }
  TBendingResult2D operator-() const { return {-N, -Mx, -My}; }
  friend TBendingResult2D operator*(double aFaktor, const TBendingResult2D& aValue) {
    return {aFaktor * aValue.N, aFaktor * aValue.Mx, aFaktor * aValue.My};
  }
};

// One strain plane eps(x, y) = A*x + B*y + C (x, y in m) with the forces it produces.
struct TBendingResults2D {
  double NulllinieA = 0.0;
  double NulllinieB = 0.0;
  double NulllinieC = 0.0;
  TBendingResult2D BetonDruckresult;
  TBendingResult2D BewehrungDruckResult;
  TBendingResult2D BewehrungZugResult;
  TBendingResult2D SummeResult;

  // The plane and the sum keep their values.
  void Clear();
  TBendingResult2D DruckResult() const { return BewehrungDruckResult + BetonDruckresult; }
  TBendingResult2D ZugResult() const { return BewehrungZugResult; }
  double GetDehnung(const TPoint2D& aPoint2D) const {
    return NulllinieA * aPoint2D.x + NulllinieB * aPoint2D.y + NulllinieC;
  }
};

// Slopes of a force record with respect to the strain plane's parameters: A is d/dA of N, Mx and
// My, and so on. The Newton steps take them in place of differences of nearby planes.
struct TBendingSlopes {
  TBendingResult2D A;
  TBendingResult2D B;
  TBendingResult2D C;
};

// Polygons and levels that the compression-zone integration cuts into. A solver keeps one set
// for all its force evaluations: the cuts then reuse the storage instead of allocating on every
// Newton step.
struct TZoneBuffers {
  TPolygon Cut;
  TPolygon Zone;
  TPolygon Constant;
  TPolygon Slab;
  std::vector<double> Levels;
};

// Parabola-rectangle law of the concrete; no tension.
class TConcreteMaterial {
 public:
  // aExponent is the parabola's exponent n (2 up to C50/60, less for higher classes).
  void InitValues(double aFcd, double aEps1, double aecu1, double aEpsShift, double aExponent = 2.0);
  // Pa; there is no cut-off beyond ecu2: that limit enters only through the utilisation.
  double SpannungByDehnung(double aEps) const;
  TBendingResult2D CalcKraftUndMomentDruck(const TPolygon& aPolygon, double aA, double aB, double aC) const;
  // The same, cutting into aBuffers.
  TBendingResult2D CalcKraftUndMomentDruck(const TPolygon& aPolygon, double aA, double aB, double aC,
                                           TZoneBuffers& aBuffers) const;
  // The same, with the slopes of the result in aSlopes. Only where HasExactSlopes holds.
  TBendingResult2D CalcKraftUndMomentDruck(const TPolygon& aPolygon, double aA, double aB, double aC,
                                           TZoneBuffers& aBuffers, TBendingSlopes& aSlopes) const;
  // Whether the zone's slopes at this plane are given in closed form: for the square law, except
  // on a plane of uniform strain at the law's kink at zero (there the slope depends on the
  // direction of the change, as at the zero plane every iteration starts from).
  bool HasExactSlopes(double aA, double aB, double aC) const {
    return FSquareLaw && !(aA == 0.0 && aB == 0.0 && aC + EpsShift == 0.0);
  }
  // dσ/dε in Pa; 0 on the constant branch and in tension. On the kink at zero the compressive
  // side's slope.
  double SteigungByDehnung(double aEps) const;
  // Whether the law gives the concrete a compressive stress at this strain: a shortening once the
  // shift is added. Under fire (a negative shift) that reaches into small stretches.
  bool IsCompressed(double aEps) const { return aEps + EpsShift < 0.0; }
  // The concrete carries no tension.
  TBendingResult2D CalcKraftUndMomentZug(const TPolygon& aPolygon, double aA, double aB, double aC) const;

  double ecu2() const { return Fecu2; }
  double Exponent() const { return FExponent; }
  bool HasSquareLaw() const { return FSquareLaw; }

  bool UseTension = false;
  double SpannungsFaktorFcd = 0.0;  // Pa
  double SpannungKonstantAb = 0.0;  // eps_c2, a positive magnitude
  double EpsShift = 0.0;

 private:
  // Sigma / f over the parabolic zone P for the square law, from P's moment integrals.
  TBendingResult2D ParabolicZoneSquare(const TMomentValues& aZone, double aA, double aB, double aShiftedC) const;
  // Its slopes, f · dσ/dε integrated against x, y and 1, from the same integrals.
  TBendingSlopes ParabolicZoneSquareSlopes(const TMomentValues& aZone, double aA, double aB, double aShiftedC) const;
  // The parabolic and the constant zone: each is aPolygon itself or one of aBuffers' polygons.
  struct TZones {
    const TPolygon& Parabolic;
    const TPolygon& Constant;
  };
  TZones CutZones(const TPolygon& aPolygon, double aA, double aB, double aShiftedC, TZoneBuffers& aBuffers) const;
  // The same for any exponent.
  TBendingResult2D ParabolicZoneGeneral(const TPolygon& aZone, double aA, double aB, double aShiftedC,
                                        TZoneBuffers& aBuffers) const;

  double Fecu2 = 0.0;
  double FExponent = 2.0;
  // Whether FExponent is 2 within 1e-12; decided once, as the stress is asked for at every bar of
  // every evaluated plane.
  bool FSquareLaw = true;
};

// Bilinear steel law with an unlimited hardening line, alike in tension and compression.
class TSteelMaterial {
 public:
  void InitValues(double aEModul, double aSigma1, double aSigmaMax, double aEpsMax, double afyd);
  double SpannungByDehnung(double aEps) const;
  // dσ/dε in Pa; on the yield strain itself the elastic slope.
  double SteigungByDehnung(double aEps) const { return std::fabs(aEps) <= Eps1 ? EModul : EModul2; }
  double fyd() const { return Ffyd; }  // N/mm²

  double EModul = 0.0;
  double EModul2 = 0.0;
  double Eps1 = 0.0;
  double Sigma1 = 0.0;
  double EpsMax = 0.0;
  double SigmaMax = 0.0;

 private:
  double Ffyd = 0.0;
};

class TSteelItem {
 public:
  double CrossSection = 0.0;  // m²
  double Force = 0.0;         // kN, written by the result conversion
  TPoint2D Position;          // m
  TSteelMaterial& Steel() { return *FSteel; }
  const TSteelMaterial& Steel() const { return *FSteel; }

 private:
  std::unique_ptr<TSteelMaterial> FSteel = std::make_unique<TSteelMaterial>();
};

class TSteelItemList : public std::vector<std::unique_ptr<TSteelItem>> {
 public:
  TSteelItem& Add();
  // Largest |Force / CrossSection| against f_yd, in per cent; 0 for an empty list.
  double Utilisation() const;
};

// The laws are inline: the solver asks for them at every bar of every plane it evaluates.
inline double TConcreteMaterial::SpannungByDehnung(double aEps) const {
  const double k = SpannungKonstantAb;
  const double f = SpannungsFaktorFcd;
  const double a = aEps + EpsShift;
  if (a <= -k) return -f;
  if (a > 0.0) return 0.0;
  const double u = 1.0 + a / k;
  if (HasSquareLaw()) return -f * (1.0 - u * u);
  return -f * (1.0 - std::pow(u, FExponent));
}

inline double TConcreteMaterial::SteigungByDehnung(double aEps) const {
  const double k = SpannungKonstantAb;
  const double a = aEps + EpsShift;
  if (a <= -k || a > 0.0) return 0.0;
  const double u = 1.0 + a / k;
  if (HasSquareLaw()) return 2.0 * SpannungsFaktorFcd * u / k;
  return SpannungsFaktorFcd * FExponent * std::pow(u, FExponent - 1.0) / k;
}

inline double TSteelMaterial::SpannungByDehnung(double aEps) const {
  if (std::fabs(aEps) <= Eps1) return EModul * aEps;
  const double sign = aEps < 0.0 ? -1.0 : 1.0;
  return sign * (Sigma1 + EModul2 * (std::fabs(aEps) - Eps1));
}

}  // namespace korvant::bending
