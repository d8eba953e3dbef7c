// The rigid-plate model: transformed section, stress plane, cracked iteration and resultants.
#include "design/anchor/AP2Achsig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/FloatCompare.h"

namespace korvant {

namespace {

// Every zero test of the plane solve: section values in cm⁴ of a few square centimetres of steel
// are far above it, round-off of cancelled moments far below.
constexpr double cAPSolveEps = 1e-5;
// The cracked iteration stops when no anchor force changes by this much (kN).
constexpr double cAPIterationEps = 0.001;
constexpr int cAPMaxPasses = 50;

}  // namespace

TAP::TAP() : FAuflageflaeche{-kInfinity, kInfinity, kInfinity, -kInfinity} {}

// Discards the plane and the net outline, which belong to the old input; the force stored with
// each anchor stays until the next iterate rewrites it.
void TAP::ResetSolution() {
  FNulllinie.Clear();
  FAllPoints.Clear();
}

void TAP::AddPoint(double x, double y) { FPlattenPoints.Add({x, y}); }

void TAP::ClearPoints() {
  FPlattenPoints.Clear();
  ResetSolution();
}

// Force and transformed area start at zero; iterate fills both, so the area follows the Es/Eb
// ratio valid at that time and not the one at insertion.
void TAP::AddDuebel(double Posx, double Posy, double Durchmesser) {
  FDuebelreclist.push_back({{Posx, Posy}, 0.0, Durchmesser, 0.0});
}

void TAP::ClearDuebel() {
  FDuebelreclist.clear();
  ResetSolution();
}

void TAP::SetN(double aValue) {
  FN = aValue;
  ResetSolution();
}

void TAP::SetMy(double aValue) {
  FMy = aValue;
  ResetSolution();
}

void TAP::SetMz(double aValue) {
  FMz = aValue;
  ResetSolution();
}

void TAP::SetKreissegmente(int aValue) { FKreisSegmente = std::clamp(aValue, 3, 128); }

void TAP::SetExzentizitaet_cm(const TPoint2D& aValue) {
  FExzentizitaet = aValue;
  ResetSolution();
}

void TAP::CalcDuebelFlaechen() {
  for (auto& d : FDuebelreclist) d.Flaeche = d.Durchmesser * d.Durchmesser * std::numbers::pi / 4.0 * FEsEb;
}

// Sums area, centroid and second moments of the anchors about their own centroid, in two passes
// because the moments need the finished centroid. With aAlle false an anchor counts only if the
// current plane puts it in tension, so FNulllinie must already hold a solution.
void TAP::CalcDuebelQuerschnitt(bool aAlle) {
  auto effective = [&](const TDuebelrec& d) { return aAlle || FNulllinie.Value(d.Position) > 0.0; };
  FDuebelS = ZeroPoint2D;
  FDuebelFlaeche = 0;
  TPoint2D moment;
  for (const auto& d : FDuebelreclist) {
    if (!effective(d)) continue;
    FDuebelFlaeche += d.Flaeche;
    moment = moment + d.Position * d.Flaeche;
  }
  if (!IsZero(FDuebelFlaeche)) FDuebelS = moment * (1.0 / FDuebelFlaeche);
  FDuebelIx = FDuebelIy = FDuebelIxy = 0;
  const bool withPlate = !FPlattenPoints.IsEmpty();
  for (const auto& d : FDuebelreclist) {
    if (!effective(d)) continue;
    const double a = d.Flaeche;
    if (withPlate) {
      // Own stiffness of the anchor's circular section; without a plate the anchors are points.
      FDuebelIx += a * d.Durchmesser * d.Durchmesser / 16.0;
      FDuebelIy += a * d.Durchmesser * d.Durchmesser / 16.0;
    }
    const double dx = FDuebelS.x - d.Position.x;
    const double dy = FDuebelS.y - d.Position.y;
    FDuebelIx += a * dy * dy;
    FDuebelIy += a * dx * dx;
    FDuebelIxy += a * dx * dy;
  }
}

TPolygon TAP::OrientedPlate() const {
  TPolygon plate(FPlattenPoints);
  if (plate.Flaeche() < 0.0) plate.Reverse();
  return plate;
}

void TAP::CalcAllPoints() {
  FAllPoints.Clear();
  if (!FPlattenPoints.IsEmpty()) {
    FAllPoints = OrientedPlate();
    const TPoint2D first = FAllPoints.First();
    if (!IsZero(FAllPoints.Last().Distance(first))) FAllPoints.Add(first);
    // Each hole is an inscribed n-gon run clockwise, joined to the outline by a bridge that is
    // walked there and back, so one polygon carries the plate minus its holes.
    const int n = FKreisSegmente;
    const double alpha = 2.0 * std::numbers::pi / n;
    std::vector<double> radii;
    radii.reserve(FDuebelreclist.size());
    for (const auto& d : FDuebelreclist) {
      const double r = d.Durchmesser / 2.0 * n * std::sin(alpha) / (2.0 * std::numbers::pi);
      radii.push_back(r);
      for (int k = n; k >= 0; --k)
        FAllPoints.Add({d.Position.x + r * std::cos(k * alpha), d.Position.y + r * std::sin(k * alpha)});
    }
    // The way back visits the angle-0 points in reverse: with three anchors the path runs 0, 1, 2,
    // then 1, 0 and the first outline point, so each bridge is walked once each way and encloses
    // no area.
    for (int i = DuebelCount() - 2; i >= 0; --i) {
      const auto& d = FDuebelreclist[static_cast<std::size_t>(i)];
      FAllPoints.Add({d.Position.x + radii[static_cast<std::size_t>(i)], d.Position.y});
    }
    FAllPoints.Add(first);
  }
  FAllPoints.CutOutsideRect(FAuflageflaeche);
}

// Solves the plane a·x + b·y + c, tension positive, from the equilibrium of the loads on the
// concrete area P plus the anchor sums of CalcDuebelQuerschnitt, which therefore has to run first.
// Taken alone on a symmetric section, a positive My pulls on the +y side and a positive Mz presses
// on the +x side.
bool TAP::CalcNulllinie(const TPolygon& P) {
  const double A = P.Flaeche();
  const TPoint2D S = P.Schwerpunkt();
  if (IsZero(A, cAPSolveEps) && IsZero(FDuebelFlaeche, cAPSolveEps)) {
    FNulllinie.Clear();
    FFehler = TAPFehler::KeinQuerschnitt;
    return false;
  }
  const double total = A + FDuebelFlaeche;
  const TPoint2D Sc = (S * A + FDuebelS * FDuebelFlaeche) * (1.0 / total);
  const TPoint2D& E = FExzentizitaet;
  // N acts at the eccentricity point, so moving it to the common centroid adds N times the offset.
  // The 0.01 turns kN·cm into kNm, and the 100 in the slopes turns it back.
  const double MxS = 0.01 * FN * (Sc.y - E.y) - FMy;
  const double MzS = 0.01 * FN * (Sc.x - E.x) + FMz;
  const double dSx = FDuebelS.x - Sc.x;
  const double dSy = FDuebelS.y - Sc.y;
  const double Ixx = P.Ix(Sc) + FDuebelFlaeche * dSy * dSy + FDuebelIx;
  const double Iyy = P.Iy(Sc) + FDuebelFlaeche * dSx * dSx + FDuebelIy;
  const double Ixy = P.Ixy(Sc) + FDuebelFlaeche * dSx * dSy + FDuebelIxy;
  const double D = Ixx * Iyy - Ixy * Ixy;
  double a = 0, b = 0;
  bool result = true;
  if (!IsZero(D, cAPSolveEps)) {
    a = 100.0 * (MxS * Ixy - MzS * Ixx) / D;
    b = 100.0 * (MzS * Ixy - MxS * Iyy) / D;
  } else {
    // No stiffness about some axis: solve about the principal axes, where each moment meets
    // its own stiffness; a moment about an axis without stiffness cannot be carried.
    double phi = 0;
    // With equal Ixx and Iyy the quotient would divide by zero; the principal axes then lie at
    // 45°.
    if (!IsZero(Ixy, cAPSolveEps))
      phi = SameValue(Ixx, Iyy, cAPSolveEps) ? std::numbers::pi / 4.0 : 0.5 * std::atan(2.0 * Ixy / (Iyy - Ixx));
    const double c = std::cos(phi), s = std::sin(phi), s2 = std::sin(2.0 * phi);
    const double I1 = Ixx * c * c + Iyy * s * s - Ixy * s2;
    const double I2 = Ixx * s * s + Iyy * c * c + Ixy * s2;
    const double M1 = MxS * c - MzS * s;
    const double M2 = MxS * s + MzS * c;
    const bool m1 = !IsZero(M1, cAPSolveEps), m2 = !IsZero(M2, cAPSolveEps);
    const bool i1 = !IsZero(I1, cAPSolveEps), i2 = !IsZero(I2, cAPSolveEps);
    // Anchors in a row along x without a plate have Ixx = 0, hence phi = 0 and I1 = 0. A moment
    // from My gives a nonzero M1 and fails, while one from Mz goes into M2 and is carried by I2.
    result = !((m1 && !i1) || (m2 && !i2));
    if (!result) FFehler = TAPFehler::KeineSteifigkeit;
    const double bp = (m1 && i1) ? -100.0 * M1 / I1 : 0.0;
    const double ap = (m2 && i2) ? -100.0 * M2 / I2 : 0.0;
    a = ap * c - bp * s;
    b = ap * s + bp * c;
  }
  // The constant puts the stress N / total at the common centroid: −40 kN on 400 cm² gives −0.1
  // kN/cm² there. The plane is stored on failure too, with no slope from a moment that cannot be
  // carried.
  FNulllinie.SetKonstanten(a, b, FN / total - a * Sc.x - b * Sc.y);
  return result;
}

void TAP::CalcDuebelKraefte() {
  for (auto& d : FDuebelreclist) {
    const double v = FNulllinie.Value(d.Position);
    d.Kraft = (v <= 0.0 && !FDuebelCanDruck) ? 0.0 : v * d.Flaeche;
  }
}

// Compares the raw plane forces, including compression on anchors that may not take it, and
// overwrites aPrev with them for the next pass. The first call in iterate serves only to fill
// aPrev.
double TAP::MaxKraftAenderung(std::vector<double>& aPrev) const {
  double change = 0;
  for (std::size_t i = 0; i < FDuebelreclist.size(); ++i) {
    const double f = FNulllinie.Value(FDuebelreclist[i].Position) * FDuebelreclist[i].Flaeche;
    change = std::max(change, std::fabs(f - aPrev[i]));
    aPrev[i] = f;
  }
  return change;
}

int TAP::iterate(TZustand Zustand) {
  int result = -1;
  FFehler = TAPFehler::Keiner;
  CalcDuebelFlaechen();
  CalcDuebelQuerschnitt(true);
  CalcAllPoints();
  std::vector<double> prev(FDuebelreclist.size(), 0.0);
  if (IsZero(FN) && IsZero(FMy) && IsZero(FMz)) {
    FNulllinie.Clear();
    result = 0;
  } else if (CalcNulllinie(FAllPoints)) {
    MaxKraftAenderung(prev);
    int i = 0;
    if (Zustand == TZustand::Zustand2) {
      double change = 0;
      do {
        // Each pass cuts from the full outline and not from the last compressed part, so the
        // compression zone can grow again as well as shrink.
        FAllPoints.CutAboveLine(FNulllinie, FInPoints);
        if (!FDuebelCanDruck) CalcDuebelQuerschnitt(false);
        if (CalcNulllinie(FInPoints)) {
          change = MaxKraftAenderung(prev);
        } else {
          change = 0;
          // The increment below lifts the count above the limit, so the loop ends without a
          // solution and the reason set by CalcNulllinie is kept.
          i = cAPMaxPasses;
        }
        ++i;
      } while (!(i > cAPMaxPasses || change < cAPIterationEps));
    }
    if (i <= cAPMaxPasses) result = 0;
    else if (FFehler == TAPFehler::Keiner) FFehler = TAPFehler::KeineKonvergenz;
  }
  CalcDuebelKraefte();
  return result;
}

double TAP::Duebelkraft(int i, bool IgnorePressure) const {
  const double kraft = FDuebelreclist.at(static_cast<std::size_t>(i)).Kraft;
  return (kraft <= 0.0 && IgnorePressure) ? 0.0 : kraft;
}

void TAP::PlattenInPoints(TPolygon& aTarget) const {
  OrientedPlate().CutAboveLine(FNulllinie, aTarget);
  aTarget.CutOutsideRect(FAuflageflaeche);
}

// A linear stress over a polygon has its extreme at a vertex, so the vertices suffice. FInPoints
// is filled by iterate in Zustand2 or by a compression resultant; iterate in Zustand1 leaves it
// unchanged.
double TAP::GetMaxSigmaB() const {
  double result = 0;
  for (const auto& p : FInPoints) result = std::min(result, FNulllinie.Value(p));
  return result;
}

// Positive for compression: anchors pulling 50 kN in total under N = 20 kN leave 30 kN to the
// concrete.
double TAP::GetresD() const {
  double sum = 0;
  for (const auto& d : FDuebelreclist) sum += d.Kraft;
  return sum - FN;
}

// Integrates the plane over the zone: the force is ∫σ, the point ∫σ·x and ∫σ·y divided by it. The
// force keeps its sign, so compression comes back negative. For tension only the anchors count.
bool TAP::Resultante(bool aDruck, TPoint2D& aPoint, double& aKraft) {
  double s1 = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  if (aDruck) {
    // The last pass of iterate cut with the plane before the final one, so the outline is cut
    // again to match the plane integrated here.
    FAllPoints.CutAboveLine(FNulllinie, FInPoints);
    const TMomentValues m = FInPoints.AllMomentValues(ZeroPoint2D);
    s1 = m.INTx0y0;
    sx = m.INTx1y0;
    sy = m.INTx0y1;
    sxx = m.INTx2y0;
    syy = m.INTx0y2;
    sxy = m.INTx1y1;
  }
  // Only anchors that carry a force count: an anchor in the compressed zone that may not take
  // compression has no force, and its transformed area must not add a compression that is not there.
  for (const auto& d : FDuebelreclist) {
    if (aDruck ? !(d.Kraft < 0.0) : !(d.Kraft > 0.0)) continue;
    const double a = d.Flaeche;
    const double x = d.Position.x, y = d.Position.y;
    s1 += a;
    sx += a * x;
    sy += a * y;
    sxx += a * x * x;
    syy += a * y * y;
    sxy += a * x * y;
  }
  const double A = FNulllinie.FA, B = FNulllinie.FB, C = FNulllinie.FC;
  aKraft = A * sx + B * sy + C * s1;
  if (IsZero(aKraft)) {
    aPoint = ZeroPoint2D;
    return false;
  }
  aPoint = {(A * sxx + B * sxy + C * sx) / aKraft, (A * sxy + B * syy + C * sy) / aKraft};
  return true;
}

bool TAP::HasSchwerpunktDruck(TPoint2D& SDruck) {
  double kraft = 0;
  return Resultante(true, SDruck, kraft);
}

bool TAP::HasSchwerpunktDruck(TPoint2D& SDruck, double& aKraft) { return Resultante(true, SDruck, aKraft); }

bool TAP::HasSchwerpunktSog(TPoint2D& SSog) {
  double kraft = 0;
  return Resultante(false, SSog, kraft);
}

bool TAP::HasSchwerpunktSog(TPoint2D& SSog, double& aKraft) { return Resultante(false, SSog, aKraft); }

TPoint3D TAP::DruckSchwerpunkt() {
  TPoint2D p;
  HasSchwerpunktDruck(p);
  return {p.x, p.y, 0.0};
}

double TAP::InnererHebel() {
  TPoint2D druck, sog;
  if (!HasSchwerpunktDruck(druck) || !HasSchwerpunktSog(sog)) return 0.0;
  return druck.Distance(sog);
}

// The cut along the zero line creates vertices of zero stress; the smallest and largest of them,
// ordered by x and on equal x by y, are the ends. The tolerance in the comparison lets y decide on
// a vertical line despite round-off.
bool TAP::NulllinienPunkte(TPoint2D& aP1, TPoint2D& aP2) const {
  aP1 = {kInfinity, kInfinity};
  aP2 = {-kInfinity, -kInfinity};
  TPolygon in;
  PlattenInPoints(in);
  auto less = [](const TPoint2D& a, const TPoint2D& b) {
    const int c = CompareValue(a.x, b.x);
    return c < 0 || (c == 0 && CompareValue(a.y, b.y) < 0);
  };
  for (const auto& p : in) {
    if (!IsZero(FNulllinie.Value(p))) continue;
    if (less(p, aP1)) aP1 = p;
    if (less(aP2, p)) aP2 = p;
  }
  // Without a vertex of zero stress there is no neutral line on the plate, even though the two
  // untouched starting points differ.
  return in.Count() >= 2 && std::isfinite(aP1.x) && !(aP1 == aP2);
}

}  // namespace korvant
