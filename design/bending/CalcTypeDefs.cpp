// The material laws of the bending solver and the closed-form integration of the concrete
// compression zone.
#include "design/bending/CalcTypeDefs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"

namespace korvant::bending {

TPoint2D TBendingResult2D::Schwerpunkt() const {
  if (IsZero(N)) return {};
  return {Mx / N, My / N};
}

void TBendingResults2D::Clear() {
  BetonDruckresult.Clear();
  BewehrungDruckResult.Clear();
  BewehrungZugResult.Clear();
}

void TConcreteMaterial::InitValues(double aFcd, double aEps1, double aecu1, double aEpsShift, double aExponent) {
  UseTension = false;
  SpannungsFaktorFcd = aFcd;
  SpannungKonstantAb = aEps1;
  Fecu2 = aecu1 + aEpsShift;
  EpsShift = aEpsShift;
  FExponent = aExponent;
  FSquareLaw = std::fabs(aExponent - 2.0) <= 1e-12;
}

TBendingResult2D TConcreteMaterial::CalcKraftUndMomentZug(const TPolygon&, double, double, double) const {
  return {};
}

TBendingResult2D TConcreteMaterial::CalcKraftUndMomentDruck(const TPolygon& aPolygon, double aA, double aB,
                                                           double aC) const {
  TZoneBuffers buffers;
  return CalcKraftUndMomentDruck(aPolygon, aA, aB, aC, buffers);
}

namespace {

// The part of aSource where aLine <= 0, as TPolygon::CutAboveLine gives it. Where the whole source
// lies on that side the cut would copy it point by point, and where none of it does the cut is
// empty: both are told from the same line values the cut tests, and the cut is skipped (the
// source itself, or the emptied buffer, stands for it).
const TPolygon& CutOrKeep(const TPolygon& aSource, const TGerade& aLine, TPolygon& aBuffer) {
  bool inside = false, outside = false;
  for (const TPoint2D& p : aSource) (aLine.Value(p) <= 0.0 ? inside : outside) = true;
  if (!outside) return aSource;
  if (!inside) {
    aBuffer.Clear();
    return aBuffer;
  }
  aSource.CutAboveLine(aLine, aBuffer);
  return aBuffer;
}

}  // namespace

TConcreteMaterial::TZones TConcreteMaterial::CutZones(const TPolygon& aPolygon, double aA, double aB,
                                                      double aShiftedC, TZoneBuffers& aBuffers) const {
  const double k = SpannungKonstantAb;
  const TPolygon& compressed = CutOrKeep(aPolygon, TGerade(aA, aB, aShiftedC), aBuffers.Cut);
  const TPolygon* zone = &CutOrKeep(compressed, TGerade(-aA, -aB, -aShiftedC - k), aBuffers.Zone);
  if (zone == &aBuffers.Cut && !HasSquareLaw()) {
    // The general law's slabs cut into aBuffers.Cut.
    aBuffers.Zone = aBuffers.Cut;
    zone = &aBuffers.Zone;
  }
  const TPolygon& constant = CutOrKeep(aPolygon, TGerade(aA, aB, aShiftedC + k), aBuffers.Constant);
  return {*zone, constant};
}

TBendingResult2D TConcreteMaterial::CalcKraftUndMomentDruck(const TPolygon& aPolygon, double aA, double aB, double aC,
                                                           TZoneBuffers& aBuffers) const {
  if (aPolygon.Count() == 0) return {};
  const double f = SpannungsFaktorFcd;
  const double c = aC + EpsShift;
  if (aA == 0.0 && aB == 0.0) {
    // A uniform strain: the stress is uniform too. The zone cuts below would count a strain of
    // exactly -eps_c2 twice, once in the parabolic and once in the constant zone.
    const double sigma = SpannungByDehnung(aC);
    const TMomentValues m = aPolygon.AllMomentValues(TPoint2D());
    return {sigma * m.INTx0y0, sigma * m.INTx0y1, -sigma * m.INTx1y0};
  }

  const TZones zones = CutZones(aPolygon, aA, aB, c, aBuffers);
  const TPolygon& zone = zones.Parabolic;
  TBendingResult2D parabolic;
  if (zone.Count() > 0) {
    parabolic = HasSquareLaw() ? ParabolicZoneSquare(zone.AllMomentValues(TPoint2D()), aA, aB, c)
                               : ParabolicZoneGeneral(zone, aA, aB, c, aBuffers);
  }
  // The constant zone needs only its area and first moments.
  const TMomentValues r = zones.Constant.FirstMomentValues();
  return {f * (parabolic.N - r.INTx0y0), f * (parabolic.Mx - r.INTx0y1), f * (parabolic.My + r.INTx1y0)};
}

TBendingResult2D TConcreteMaterial::CalcKraftUndMomentDruck(const TPolygon& aPolygon, double aA, double aB, double aC,
                                                           TZoneBuffers& aBuffers, TBendingSlopes& aSlopes) const {
  KORVANT_ASSERT(HasExactSlopes(aA, aB, aC), "no closed-form slopes for this law and plane");
  aSlopes = TBendingSlopes();
  if (aPolygon.Count() == 0) return {};
  const double f = SpannungsFaktorFcd;
  const double c = aC + EpsShift;
  if (aA == 0.0 && aB == 0.0) {
    const double sigma = SpannungByDehnung(aC);
    const double slope = SteigungByDehnung(aC);
    const TMomentValues m = aPolygon.AllMomentValues(TPoint2D());
    aSlopes.A = {slope * m.INTx1y0, slope * m.INTx1y1, -slope * m.INTx2y0};
    aSlopes.B = {slope * m.INTx0y1, slope * m.INTx0y2, -slope * m.INTx1y1};
    aSlopes.C = {slope * m.INTx0y0, slope * m.INTx0y1, -slope * m.INTx1y0};
    return {sigma * m.INTx0y0, sigma * m.INTx0y1, -sigma * m.INTx1y0};
  }

  const TZones zones = CutZones(aPolygon, aA, aB, c, aBuffers);
  const TPolygon& zone = zones.Parabolic;
  TBendingResult2D parabolic;
  if (zone.Count() > 0) {
    const TMomentValues m = zone.AllMomentValues(TPoint2D());
    parabolic = ParabolicZoneSquare(m, aA, aB, c);
    // The stress is continuous across both zone borders, so the borders' movement adds nothing:
    // the slopes are those of the parabolic zone alone.
    const TBendingSlopes s = ParabolicZoneSquareSlopes(m, aA, aB, c);
    aSlopes = {f * s.A, f * s.B, f * s.C};
  }
  const TMomentValues r = zones.Constant.FirstMomentValues();
  return {f * (parabolic.N - r.INTx0y0), f * (parabolic.Mx - r.INTx0y1), f * (parabolic.My + r.INTx1y0)};
}

TBendingResult2D TConcreteMaterial::ParabolicZoneSquare(const TMomentValues& m, double aA, double aB,
                                                       double aShiftedC) const {
  const double k = SpannungKonstantAb;
  const double c = aShiftedC;
  const double k2 = k * k;
  const double lin = 2.0 * (c + k);
  const double con = c * (c + 2.0 * k);
  const double s0 = (lin * (aA * m.INTx1y0 + aB * m.INTx0y1) +
                     (aA * aA * m.INTx2y0 + 2.0 * aA * aB * m.INTx1y1 + aB * aB * m.INTx0y2) + con * m.INTx0y0) /
                    k2;
  const double sy = (lin * (aA * m.INTx1y1 + aB * m.INTx0y2) +
                     (aA * aA * m.INTx2y1 + 2.0 * aA * aB * m.INTx1y2 + aB * aB * m.INTx0y3) + con * m.INTx0y1) /
                    k2;
  const double sx = -(lin * (aA * m.INTx2y0 + aB * m.INTx1y1) +
                      (aA * aA * m.INTx3y0 + 2.0 * aA * aB * m.INTx2y1 + aB * aB * m.INTx1y2) + con * m.INTx1y0) /
                    k2;
  return {s0, sy, sx};
}

TBendingSlopes TConcreteMaterial::ParabolicZoneSquareSlopes(const TMomentValues& m, double aA, double aB,
                                                           double aShiftedC) const {
  // d(sigma/f)/d(eps) = 2 (eps' + k) / k^2, linear in x and y like the strain.
  const double k = SpannungKonstantAb;
  const double w = 2.0 / (k * k);
  const double l = aShiftedC + k;
  const double s = w * (aA * m.INTx1y0 + aB * m.INTx0y1 + l * m.INTx0y0);
  const double sx = w * (aA * m.INTx2y0 + aB * m.INTx1y1 + l * m.INTx1y0);
  const double sy = w * (aA * m.INTx1y1 + aB * m.INTx0y2 + l * m.INTx0y1);
  const double sxx = w * (aA * m.INTx3y0 + aB * m.INTx2y1 + l * m.INTx2y0);
  const double sxy = w * (aA * m.INTx2y1 + aB * m.INTx1y2 + l * m.INTx1y1);
  const double syy = w * (aA * m.INTx1y2 + aB * m.INTx0y3 + l * m.INTx0y2);
  TBendingSlopes r;
  r.A = {sx, sxy, -sxx};
  r.B = {sy, syy, -sxy};
  r.C = {s, sy, -sx};
  return r;
}

namespace {

// Integrals of t^j (j = 0..2), x*t^j and y*t^j over a polygon, where t = alpha*x + beta*y + gamma.
// Moments are taken about aRef to keep the sums well conditioned.
struct TSlabMoments {
  std::array<double, 3> M{};
  std::array<double, 3> X{};
  std::array<double, 3> Y{};
};

TSlabMoments SlabMoments(const TPolygon& aSlab, double aAlpha, double aBeta, double aGamma) {
  const TPoint2D ref = aSlab[0];
  const TMomentValues m = aSlab.AllMomentValues(ref);
  const double g = aGamma + aAlpha * ref.x + aBeta * ref.y;  // t in local coordinates
  const double a = aAlpha, b = aBeta;
  TSlabMoments r;
  r.M[0] = m.INTx0y0;
  r.M[1] = a * m.INTx1y0 + b * m.INTx0y1 + g * m.INTx0y0;
  r.M[2] = a * a * m.INTx2y0 + 2 * a * b * m.INTx1y1 + b * b * m.INTx0y2 + 2 * a * g * m.INTx1y0 +
           2 * b * g * m.INTx0y1 + g * g * m.INTx0y0;
  // Local first moments, shifted back to the origin afterwards.
  const double x0 = m.INTx1y0;
  const double x1 = a * m.INTx2y0 + b * m.INTx1y1 + g * m.INTx1y0;
  const double x2 = a * a * m.INTx3y0 + 2 * a * b * m.INTx2y1 + b * b * m.INTx1y2 + 2 * a * g * m.INTx2y0 +
                    2 * b * g * m.INTx1y1 + g * g * m.INTx1y0;
  const double y0 = m.INTx0y1;
  const double y1 = a * m.INTx1y1 + b * m.INTx0y2 + g * m.INTx0y1;
  const double y2 = a * a * m.INTx2y1 + 2 * a * b * m.INTx1y2 + b * b * m.INTx0y3 + 2 * a * g * m.INTx1y1 +
                    2 * b * g * m.INTx0y2 + g * g * m.INTx0y1;
  r.X = {x0 + ref.x * r.M[0], x1 + ref.x * r.M[1], x2 + ref.x * r.M[2]};
  r.Y = {y0 + ref.y * r.M[0], y1 + ref.y * r.M[1], y2 + ref.y * r.M[2]};
  return r;
}

// Between two vertex levels the slab's densities along t are polynomials of degree <= 2; their
// coefficients follow from the three moments through the inverse 3x3 Hilbert matrix.
std::array<double, 3> DensityFromMoments(const std::array<double, 3>& aMoments) {
  const auto& v = aMoments;
  return {9 * v[0] - 36 * v[1] + 30 * v[2], -36 * v[0] + 192 * v[1] - 180 * v[2],
          30 * v[0] - 180 * v[1] + 180 * v[2]};
}

// Integrals of (ua + (ub - ua) t)^n t^j over 0 <= t <= 1 for j = 0..2; u stays >= 0.
std::array<double, 3> PowerIntegrals(double ua, double ub, double n) {
  const double du = ub - ua;
  if (std::fabs(du) <= 1e-3 * std::max(std::fabs(ua), std::fabs(ub))) {
    // A thin slab: the closed form would cancel; the integrand is smooth there (u far from 0),
    // so five-point Gauss-Legendre is exact to rounding.
    static constexpr std::array<double, 5> kNodes = {-0.9061798459386640, -0.5384693101056831, 0.0,
                                                     0.5384693101056831, 0.9061798459386640};
    static constexpr std::array<double, 5> kWeights = {0.2369268850561891, 0.4786286704993665,
                                                       0.5688888888888889, 0.4786286704993665,
                                                       0.2369268850561891};
    std::array<double, 3> r{};
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
      const double t = 0.5 * (kNodes[i] + 1.0);
      const double w = 0.5 * kWeights[i] * std::pow(ua + du * t, n);
      r[0] += w;
      r[1] += w * t;
      r[2] += w * t * t;
    }
    return r;
  }
  auto f = [&](double m) { return (std::pow(ub, n + 1 + m) - std::pow(ua, n + 1 + m)) / (n + 1 + m); };
  const double f0 = f(0), f1 = f(1), f2 = f(2);
  return {f0 / du, (f1 - ua * f0) / (du * du), (f2 - 2 * ua * f1 + ua * ua * f0) / (du * du * du)};
}

double SlabDot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

TBendingResult2D TConcreteMaterial::ParabolicZoneGeneral(const TPolygon& aZone, double aA, double aB,
                                                        double aShiftedC, TZoneBuffers& aBuffers) const {
  if (aZone.Count() == 0) return {};
  const double k = SpannungKonstantAb;
  const double n = FExponent;
  const TMomentValues m = aZone.AllMomentValues(TPoint2D());
  // sigma / f = u^n - 1 with u = 1 + eps'/k in [0, 1].
  // The caller handles a zero gradient, so the strain varies across the zone.
  double pn0 = 0.0, pnx = 0.0, pny = 0.0;
  std::vector<double>& levels = aBuffers.Levels;
  levels.clear();
  for (int i = 0; i < aZone.Count(); ++i) levels.push_back(aA * aZone[i].x + aB * aZone[i].y + aShiftedC);
  std::sort(levels.begin(), levels.end());
  const double range = levels.back() - levels.front();
  TPolygon& slab = aBuffers.Slab;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    const double lo = levels[i], hi = levels[i + 1];
    if (hi - lo <= 1e-14 * range) continue;
    aZone.CutAboveLine(TGerade(-aA, -aB, lo - aShiftedC), aBuffers.Cut);
    aBuffers.Cut.CutAboveLine(TGerade(aA, aB, aShiftedC - hi), slab);
    if (slab.Count() == 0) continue;
    const double h = hi - lo;
    const TSlabMoments sm = SlabMoments(slab, aA / h, aB / h, (aShiftedC - lo) / h);
    const auto power = PowerIntegrals(std::max(0.0, 1.0 + lo / k), std::max(0.0, 1.0 + hi / k), n);
    pn0 += SlabDot(DensityFromMoments(sm.M), power);
    pnx += SlabDot(DensityFromMoments(sm.X), power);
    pny += SlabDot(DensityFromMoments(sm.Y), power);
  }
  return {pn0 - m.INTx0y0, pny - m.INTx0y1, -(pnx - m.INTx1y0)};
}

void TSteelMaterial::InitValues(double aEModul, double aSigma1, double aSigmaMax, double aEpsMax, double afyd) {
  EModul = aEModul;
  Sigma1 = aSigma1;
  SigmaMax = aSigmaMax;
  EpsMax = aEpsMax;
  Ffyd = afyd;
  Eps1 = aSigma1 / aEModul;
  EModul2 = SameValue(aEpsMax, Eps1) ? 0.0 : (aSigmaMax - aSigma1) / (aEpsMax - Eps1);
}

TSteelItem& TSteelItemList::Add() {
  push_back(std::make_unique<TSteelItem>());
  return *back();
}

double TSteelItemList::Utilisation() const {
  double result = 0.0;
  for (const auto& item : *this) {
    const double u = std::fabs(item->Force / item->CrossSection) * 0.001 * 100.0 / item->Steel().fyd();
    if (u >= result) result = u;
  }
  return result;
}

}  // namespace korvant::bending
