/*
 * Computes the geometry-dependent values of the Eurocode concrete proofs: projected failure areas,
 * ψ factors, local blow-out data and seismic displacement limits. The cone areas come from a grid
 * of cells cut at the borders of the anchors' squares, while the two edge areas turn each anchor
 * into an interval along the edge and share one walk that removes overlaps. Geometry and options
 * are read through BetonParameter, so the input must be stored before those methods run, and the
 * blow-out methods also need FEinschraubtiefe. The grouping and clipping helpers are static and
 * work on their arguments alone.
 */
#include "design/anchor/CustomCalcBetonEC.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/FloatCompare.h"
#include "core/Polygon2D.h"

#include "core/KorvantAssert.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/model/InvalidCast.h"

namespace korvant {

// The base class holds the input as a non-owning base pointer. The assertion catches a call made
// before an input was stored, and the cast gives access to the concrete fields.
const TCalcParameterBetonEC& TCustomCalcBetonEC::BetonParameter() const {
  KORVANT_ASSERT(FCalcParameter != nullptr, "TCustomCalcBetonEC: no calculation input");
  return CastSource<TCalcParameterBetonEC>(*FCalcParameter, "TCalcParameterBetonEC");
}

// Cracked concrete gets 7.2 / 10.1, about 71 % of the uncracked value; a design class can override
// both k functions.
double TCustomCalcBetonEC::GetK1(bool aCracked) const { return aCracked ? 7.2 : 10.1; }

double TCustomCalcBetonEC::GetKEdge(bool aCracked) const { return aCracked ? 1.7 : 2.4; }

// Uncracked concrete returns 1 before the reinforcement is looked at, so edge reinforcement raises
// the factor only in the other concrete states. The base values do not depend on c1; the parameter
// is there for overrides.
double TCustomCalcBetonEC::GetPsiReV(double /*aC1*/) const {
  const TCalcParameterBetonEC& input = BetonParameter();
  if (input.FConcrete.FTyp == TBetonType::btUngerissen) return 1.0;
  switch (input.FReinforcement.FEdgeReinforcement) {
    case TRandbewehrungType::rbtAufhaenge: return 1.4;
    case TRandbewehrungType::rbtGerade: return 1.2;
    default: return 1.0;
  }
}

// The factor grows from 1 at α = 0 to 2.5 at α = 90°, where c = 0 and s = 0.4 give sqrt(1 / 0.16).
// Sine and cosine are never both zero, so the division is defined, and the maximum absorbs
// rounding just below 1.
double TCustomCalcBetonEC::GetPsiAlphaV(double aAlphaV) const {
  const double c = std::cos(aAlphaV);
  const double s = std::sin(aAlphaV) / 2.5;
  return std::max(1.0, std::sqrt(1 / (c * c + s * s)));
}

// The base rule keeps the splitting proof for every group; only an override can allow leaving it
// out.
bool TCustomCalcBetonEC::IsSplittingOmitted(const TSchnittkraefte& /*aGroup*/, double /*aCcrSp*/) const {
  return false;
}

}  // namespace korvant

// ---- projected areas, ψ factors and edge geometry ----

namespace korvant {

namespace {

// Serves as the end of an edge that runs on without limit: clipping with min and max against it
// leaves a zone uncut, and the distance to that end becomes infinite.
constexpr double cBetonECInfinity = std::numeric_limits<double>::infinity();

// Adds aValue unless the list holds exactly that value already.
void BetonECAddBorder(std::vector<double>& aBorders, double aValue) {
  // Nearly equal values may both stay in the list. They only create a sliver cell with almost no
  // area, so no tolerance is needed.
  if (std::find(aBorders.begin(), aBorders.end(), aValue) == aBorders.end()) aBorders.push_back(aValue);
}

// The square of side aS around (x, y), clipped to the member rectangle.
TDblRect BetonECClippedSquare(double x, double y, double aS, const TDblRect& aMember) {
  // The order is left, top, right, bottom with y pointing up. For an anchor far outside the
  // member, left can exceed right or bottom can exceed top, which the callers have to handle.
  return {std::max(x - aS / 2, aMember.Left), std::min(y + aS / 2, aMember.Top), std::min(x + aS / 2, aMember.Right),
          std::max(y - aS / 2, aMember.Bottom)};
}

// Tests the unclipped square. The callers pass cell midpoints, and the limits of the member are
// already part of their grid.
bool BetonECSquareCovers(const TSchnittkraft& aAnchor, double aS, double x, double y) {
  return std::fabs(aAnchor.Fx - x) <= aS / 2 && std::fabs(aAnchor.Fy - y) <= aS / 2;
}

// Accepts values that exceed the limit only by rounding, so that a spacing exactly at the limit
// still counts.
bool BetonECNotAbove(double aValue, double aLimit) { return aValue <= aLimit || SameValue(aValue, aLimit); }

// One anchor's failure zone along an edge: the interval it covers and its height.
struct TBetonECZone {
  // The full interval, not clipped at the edge ends; it shows whether the zone runs past an end.
  double Links = 0;
  double Rechts = 0;
  // The part that is counted in the area, after clipping to the edge and sharing overlaps.
  double CutLinks = 0;
  double CutRechts = 0;
  // Edge distance that sets the height; the walk sets it to 0 for a swallowed zone, which then
  // adds no area.
  double C1 = 0;
  // Uses the uncut bounds, so it gives back the anchor's position even when the zone was clipped.
  double Centre() const { return (Links + Rechts) / 2; }
};

// The pointers refer to elements of the vector passed to the walk, so that vector must stay alive
// and must not grow while they are used.
struct TBetonECWalk {
  double c2Left = 0;
  double c2Right = 0;
  const TBetonECZone* First = nullptr;
  const TBetonECZone* LastReference = nullptr;
};

// Cuts overlapping zones at the middle of their overlap so that the union is counted once;
// a zone that ends inside the one before contributes nothing. aZones must not be empty.
TBetonECWalk BetonECWalkZones(std::vector<TBetonECZone>& aZones, double aLeft, double aRight) {
  // With the zones ordered by left end, each one needs comparing only with the zone that reaches
  // furthest right so far.
  std::stable_sort(aZones.begin(), aZones.end(),
                   [](const TBetonECZone& a, const TBetonECZone& b) { return a.Links < b.Links; });
  std::size_t reference = 0;
  for (std::size_t i = 1; i < aZones.size(); ++i) {
    TBetonECZone& r = aZones[reference];
    TBetonECZone& z = aZones[i];
    // Zones 0 to 300 and 200 to 500 overlap by 100 and are cut at m = 250, so together they count
    // 500 and not 600. The min and max keep an earlier, tighter cut.
    if (r.Rechts < z.Rechts) {
      if (r.Rechts > z.Links) {
        const double m = (r.Rechts + z.Links) / 2;
        r.CutRechts = std::min(r.CutRechts, m);
        z.CutLinks = std::max(z.CutLinks, m);
      }
      reference = i;
    } else {
      // The reference stays the same here, because the longer zone is the one the next zone can
      // still overlap. An anchor at the same position with the same width ends here too.
      z.C1 = 0;
    }
  }
  TBetonECWalk walk;
  walk.First = &aZones.front();
  // The last element in sort order may be a swallowed zone, so the right end is taken from the
  // last reference.
  walk.LastReference = &aZones[reference];
  walk.c2Left = walk.First->Centre() - aLeft;
  walk.c2Right = aRight - walk.LastReference->Centre();
  return walk;
}

// For position 100, half width 150 and an edge starting at 0, Links is -50 and CutLinks is 0.
TBetonECZone BetonECZone(double aPosition, double aHalfWidth, double aC1, double aLeft, double aRight) {
  TBetonECZone zone;
  zone.C1 = aC1;
  zone.Links = aPosition - aHalfWidth;
  zone.Rechts = aPosition + aHalfWidth;
  zone.CutLinks = std::max(zone.Links, aLeft);
  zone.CutRechts = std::min(zone.Rechts, aRight);
  return zone;
}

TPoint2D BetonECMemberPoint(const TCalcParameterMember& aMember, int aIndex) {
  KORVANT_ASSERT(aIndex >= 0 && aIndex < aMember.FPoints.Count(), "TCustomCalcBetonEC: edge point index out of range");
  return aMember.FPoints[aIndex]->AsPoint2D();
}

// Compares addresses, not coordinates: the edge must be the object held in the member's own list,
// since a copy would not be found.
int BetonECEdgeIndex(const TCalcEdgeList& aEdges, const TCalcEdge& aEdge) {
  for (std::size_t i = 0; i < aEdges.size(); ++i)
    if (aEdges[i].get() == &aEdge) return static_cast<int>(i);
  KORVANT_ASSERT(false, "TCustomCalcBetonEC: the edge is not one of the member's");
  return -1;
}

// The user's value is tested first and therefore wins under every procedure once the displacement
// is marked as user-defined. Procedures not listed below give 0.
double BetonECSeismicLimit(const TCalcParameterSeismic& aSeismic, double aUserValue, double aApprovalValue) {
  if (aSeismic.FErdbebenVerfahren == TErdbebenVerfahrenType::evtCustom || aSeismic.FIsVerschiebungBenutzerdefiniert)
    return aUserValue;
  switch (aSeismic.FErdbebenVerfahren) {
    case TErdbebenVerfahrenType::evtETA: return aApprovalValue;
    case TErdbebenVerfahrenType::evtTR045: return 3.0;  // TR 045's fixed limit, mm
    default: return 0;
  }
}

}  // namespace

// Collects the borders of all clipped squares, which divide the plane into cells, and adds up the
// cells that some square covers. Two anchors 200 apart with s = 300, far from the edges, give x
// borders -150, 50, 150 and 350 and an area of 500 × 300 = 150000 mm².
double TCustomCalcBetonEC::CalcAcN(const TSchnittkraefte& aGroup, double aScrN) const {
  if (aGroup.Count() == 0) return 0;
  const TDblRect member = BetonParameter().FGeometry.FMember.GetMemberRect(0);
  std::vector<double> xs, ys;
  for (const auto& anchor : aGroup.FItems) {
    const TDblRect square = BetonECClippedSquare(anchor->Fx, anchor->Fy, aScrN, member);
    BetonECAddBorder(xs, square.Left);
    BetonECAddBorder(xs, square.Right);
    BetonECAddBorder(ys, square.Top);
    BetonECAddBorder(ys, square.Bottom);
  }
  // Neighbouring entries form the cells, so both lists must be ascending.
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  double area = 0;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    // No border of a square runs through the inside of a cell, so its midpoint decides for the
    // whole cell.
    const double xm = (xs[i - 1] + xs[i]) / 2;
    double height = 0;
    for (std::size_t j = 1; j < ys.size(); ++j) {
      const double ym = (ys[j - 1] + ys[j]) / 2;
      // A cell outside the member (an anchor lying outside it) is no concrete.
      if (xm < member.Left || xm > member.Right || ym < member.Bottom || ym > member.Top) continue;
      // A cell counts once however many squares overlap in it.
      const bool covered = std::any_of(aGroup.FItems.begin(), aGroup.FItems.end(), [&](const auto& anchor) {
        return BetonECSquareCovers(*anchor, aScrN, xm, ym);
      });
      if (covered) height += ys[j] - ys[j - 1];
    }
    area += (xs[i] - xs[i - 1]) * height;
  }
  return area;
}

// Cuts the anchor's square into cells at the neighbours' borders and, where a neighbour's square
// overlaps, keeps only the part nearer to this anchor. With two anchors 200 apart and s = 300 each
// keeps 250 × 300 = 75000 mm², which together equal the union from CalcAcN.
double TCustomCalcBetonEC::CalcAcNAnchor(const TSchnittkraft& aAnchor, const TSchnittkraefte& aGroup,
                                         double aS) const {
  const TDblRect member = BetonParameter().FGeometry.FMember.GetMemberRect(0);
  const TDblRect square = BetonECClippedSquare(aAnchor.Fx, aAnchor.Fy, aS, member);
  // An anchor whose square lies outside the member has no concrete to share.
  if (square.Left >= square.Right || square.Bottom >= square.Top) return 0;
  std::vector<double> xs{square.Left, square.Right};
  std::vector<double> ys{square.Bottom, square.Top};
  std::vector<const TSchnittkraft*> neighbours;
  const TPoint2D self{aAnchor.Fx, aAnchor.Fy};
  for (const auto& other : aGroup.FItems) {
    // Skips by address, so aAnchor must be an element of aGroup itself. A copy would be taken for
    // a neighbour at distance 0.
    if (other.get() == &aAnchor) continue;
    if (!BetonECNotAbove(self.Distance({other->Fx, other->Fy}), aS)) continue;
    neighbours.push_back(other.get());
    // Only a neighbour's border that falls inside this square divides it; the others would create
    // no new cell.
    if (aAnchor.Fx < other->Fx && other->Fx - aS / 2 > square.Left) BetonECAddBorder(xs, other->Fx - aS / 2);
    if (aAnchor.Fx > other->Fx && other->Fx + aS / 2 < square.Right) BetonECAddBorder(xs, other->Fx + aS / 2);
    if (aAnchor.Fy < other->Fy && other->Fy - aS / 2 > square.Bottom) BetonECAddBorder(ys, other->Fy - aS / 2);
    if (aAnchor.Fy > other->Fy && other->Fy + aS / 2 < square.Top) BetonECAddBorder(ys, other->Fy + aS / 2);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  double area = 0;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    for (std::size_t j = 1; j < ys.size(); ++j) {
      const double xm = (xs[i - 1] + xs[i]) / 2;
      const double ym = (ys[j - 1] + ys[j]) / 2;
      TPolygon cell;
      cell.Add({xs[i - 1], ys[j - 1]});
      cell.Add({xs[i], ys[j - 1]});
      cell.Add({xs[i], ys[j]});
      cell.Add({xs[i - 1], ys[j]});
      for (const TSchnittkraft* other : neighbours) {
        // Outside the neighbour's square there is nothing to share, so the cell stays whole there.
        if (!BetonECSquareCovers(*other, aS, xm, ym)) continue;
        // Keep this anchor's side of the perpendicular bisector of the two anchors.
        const double a = other->Fx - aAnchor.Fx;
        const double b = other->Fy - aAnchor.Fy;
        // Places the line through the midpoint of the two anchors. For anchors at x = 0 and 200
        // this gives a = 200 and c = -20000, hence the line x = 100.
        const double c = -((a * aAnchor.Fx + b * aAnchor.Fy) + (a * other->Fx + b * other->Fy)) / 2;
        cell.CutAboveLine(TGerade(a, b, c));
      }
      // The absolute value makes the sum independent of the orientation of the polygon.
      area += std::fabs(cell.Flaeche());
    }
  }
  return area;
}

// Distances are measured to the edge segments, not to their extended lines. With c = 75 and c_cr,N
// = 150 the factor is 0.7 + 0.3 × 0.5 = 0.85; without a finite edge aC stays infinite and the
// factor is 1.
double TCustomCalcBetonEC::CalcPsiSN(const TSchnittkraefte& aGroup, double aCcrN, double& aC) const {
  const TCalcParameterMember& member = BetonParameter().FGeometry.FMember;
  aC = cBetonECInfinity;
  for (const auto& edge : member.FEdges) {
    if (edge->FIsInfinite) continue;
    const TPoint2D p1 = BetonECMemberPoint(member, edge->FP1);
    const TPoint2D p2 = BetonECMemberPoint(member, edge->FP2);
    for (const auto& anchor : aGroup.FItems)
      aC = std::min(aC, TPoint2D{anchor->Fx, anchor->Fy}.DistanceToLineSegment(p1, p2));
  }
  if (std::isinf(aC)) return 1;
  return std::min(1.0, 0.7 + 0.3 * aC / aCcrN);
}

// Only dense surface reinforcement reduces the factor: h_ef = 60 gives 0.8, and from h_ef = 100 on
// the cap of 1 applies.
double TCustomCalcBetonEC::CalcPsiReN(double aHef) const {
  if (BetonParameter().FReinforcement.FAreaReinforcement == TFlaechenbewehrungType::fbtDicht)
    return std::min(1.0, 0.5 + aHef / 200);
  return 1;
}

// Treats the two axes separately and multiplies the factors. An eccentricity of 30 in x alone with
// s_cr,N = 300 gives 1 / 1.2 = 0.83 for x and 1 for y.
double TCustomCalcBetonEC::CalcPsiEcN(const TSchnittkraefte& aGroup, double aScrN, double& aeNx, double& aeNy,
                                      double& aPsiEcNx, double& aPsiEcNy) const {
  const TPoint2D resultant = GetTensionResultant(aGroup);
  const TPoint2D centroid = GetTensionCentroid(aGroup);
  aeNx = std::fabs(resultant.x - centroid.x);
  aeNy = std::fabs(resultant.y - centroid.y);
  aPsiEcNx = std::min(1.0, 1 / (1 + 2 * aeNx / aScrN));
  aPsiEcNy = std::min(1.0, 1 / (1 + 2 * aeNy / aScrN));
  return aPsiEcNx * aPsiEcNy;
}

// The eccentricity is the perpendicular distance from the shear centroid to the line of action, so
// moving the force along its own line changes nothing. Unlike the tension case, both components
// enter one factor as a single length.
double TCustomCalcBetonEC::CalcPsiEcNShear(const TSchnittkraefte& aGroup, double aScrN, double& aex,
                                           double& aey) const {
  const TPoint2D g = GetShearCentroid(aGroup);
  const TShearResultant shear = GetShearResultant(aGroup);
  const TPoint2D v{shear.SumVy, shear.SumVz};
  const double v2 = v.x * v.x + v.y * v.y;
  aex = 0;
  aey = 0;
  // Without a resultant there is no direction to project on, and both eccentricities stay 0. For a
  // force along x at (50, 30) and G at the origin the foot is (0, 30), so aex = 0 and aey = 30.
  if (!IsZero(v2)) {
    // The foot of the perpendicular from G onto the line of action.
    const double t = (v.x * (shear.Point.x - g.x) + v.y * (shear.Point.y - g.y)) / v2;
    aex = std::fabs(shear.Point.x - v.x * t - g.x);
    aey = std::fabs(shear.Point.y - v.y * t - g.y);
  }
  return std::min(1.0, 1 / (1 + 2 * std::sqrt(aex * aex + aey * aey) / aScrN));
}

// Without a compression zone the default result with ψ = 1 and no conditions is returned. Each
// recorded condition keeps ψ at 1; b is tested only when a does not apply, while c is tested
// independently.
TPsiMNResult TCustomCalcBetonEC::CalcPsiMN(const TSchnittkraefte& aGroup, double aHef, double aC) const {
  TPsiMNResult result;
  if (!aGroup.FHasSchwerpunktDruck) return result;
  result.z = aGroup.FSchwerpunktDruck.Distance(aGroup.GetZugschwerpunkt());
  result.C = std::fabs(aGroup.GesamtDruckKraft());
  result.N = std::fabs(aGroup.Nsdg());
  if (CompareValue(aC, 1.5 * aHef) < 0) {
    result.Conditions.Include(TPsiMnCondition::a);
  } else if (CompareValue(result.C, 0.8 * result.N) < 0) {
    // C/N < 0.8 compared without dividing: without tension there is nothing to reduce.
    result.Conditions.Include(TPsiMnCondition::b);
  }
  if (CompareValue(result.z, 1.5 * aHef) >= 0) result.Conditions.Include(TPsiMnCondition::c);
  // With z = 75 and h_ef = 100 this gives 2 - 75 / 150 = 1.5.
  if (result.Conditions.IsEmpty()) result.PsiMN = std::max(1.0, 2 - result.z / (1.5 * aHef));
  return result;
}

// Each anchor's zone reaches 1.5 c1 to both sides and 1.5 c1 deep, limited by the thickness. A
// single anchor with c1 = 100 far from the ends of the edge in a member with h = 200 gives 300 ×
// 150 = 45000 mm². The position and edge distance stored in the anchors must belong to the edge
// named by FSKType.
double TCustomCalcBetonEC::Calc_Acv_Betonkantenbruch(const TSchnittkraefte& aGroup, double aEdgeLength,
                                                     double& ac2Left, double& ac2Right, bool& aNarrow) const {
  aNarrow = true;
  ac2Left = 0;
  ac2Right = 0;
  if (aGroup.Count() == 0) return 0;
  const TCalcParameterMember& member = BetonParameter().FGeometry.FMember;
  const int edge = aGroup.FSKType.FEdgeIndex;
  const double left = member.FEdges.EdgeIsInfinitLeft(edge) ? -cBetonECInfinity : 0.0;
  const double right = member.FEdges.EdgeIsInfinitRight(edge) ? cBetonECInfinity : aEdgeLength;
  const double h = member.FThickness;
  std::vector<TBetonECZone> zones;
  double maxC1 = 0;
  for (const auto& anchor : aGroup.FItems) {
    zones.push_back(BetonECZone(anchor->FAbstandP1, 1.5 * anchor->FAbstandRand, anchor->FAbstandRand, left, right));
    maxC1 = std::max(maxC1, anchor->FAbstandRand);
  }
  const TBetonECWalk walk = BetonECWalkZones(zones, left, right);
  ac2Left = walk.c2Left;
  ac2Right = walk.c2Right;
  // Uses the uncut bounds, because the clipped ones never pass the ends. An anchor at 250 on an
  // edge of 500 with c1 = 200 covers -50 to 550, and with h = 250 the depth 300 exceeds the
  // thickness, so the member is narrow. An infinite end always makes this false.
  aNarrow = walk.First->Links < left && walk.LastReference->Rechts > right && 1.5 * maxC1 > h;
  double area = 0;
  // A zone lying wholly beyond an end has a negative cut width; the maximum keeps it from reducing
  // the area.
  for (const TBetonECZone& zone : zones)
    area += std::max(0.0, (zone.CutRechts - zone.CutLinks) * std::min(1.5 * zone.C1, h));
  return area;
}

// Works like the edge area above, but measures positions and edge distances from the coordinates,
// so the anchors need no stored edge values.
double TCustomCalcBetonEC::CalcAcNb(int aEdgeIndex, const TSchnittkraefte& aGroup, double aEdgeLength,
                                    double& ac2Left, double& ac2Right) const {
  ac2Left = 0;
  ac2Right = 0;
  if (aGroup.Count() == 0) return 0;
  const TCalcParameterMember& member = BetonParameter().FGeometry.FMember;
  KORVANT_ASSERT(aEdgeIndex >= 0 && static_cast<std::size_t>(aEdgeIndex) < member.FEdges.size(),
                 "TCustomCalcBetonEC.CalcAcNb: edge index out of range");
  const TCalcEdge& edge = *member.FEdges[static_cast<std::size_t>(aEdgeIndex)];
  const TPoint2D p1 = BetonECMemberPoint(member, edge.FP1);
  const TPoint2D p2 = BetonECMemberPoint(member, edge.FP2);
  const double length = p1.Distance(p2);
  // The unit direction below divides by this length.
  KORVANT_ASSERT(length > 0, "TCustomCalcBetonEC.CalcAcNb: edge of zero length");
  const TPoint2D along{(p2.x - p1.x) / length, (p2.y - p1.y) / length};
  const double left = member.FEdges.EdgeIsInfinitLeft(aEdgeIndex) ? -cBetonECInfinity : 0.0;
  const double right = member.FEdges.EdgeIsInfinitRight(aEdgeIndex) ? cBetonECInfinity : aEdgeLength;
  std::vector<TBetonECZone> zones;
  for (const auto& anchor : aGroup.FItems) {
    const TPoint2D p{anchor->Fx, anchor->Fy};
    const double c1 = p.DistanceToLine(p1, p2);
    // Position along the edge measured from its first point in the edge's direction, so that
    // an inclined edge is measured along its own line, not along x.
    const double position = (p.x - p1.x) * along.x + (p.y - p1.y) * along.y;
    zones.push_back(BetonECZone(position, 2 * c1, c1, left, right));  // s_cr,Nb = 4 c1
  }
  const TBetonECWalk walk = BetonECWalkZones(zones, left, right);
  ac2Left = walk.c2Left;
  ac2Right = walk.c2Right;
  const double hef = FEinschraubtiefe;
  const double h = member.FThickness;
  double area = 0;
  for (const TBetonECZone& zone : zones) {
    // The zone reaches 2 c1 up and down from the depth h_ef, limited by the surface and the
    // underside. With c1 = 50, h_ef = 200 and h = 250 the height is 100 + 50 = 150.
    const double height = std::min(hef, 2 * zone.C1) + std::min(2 * zone.C1, h - hef);
    area += std::max(0.0, (zone.CutRechts - zone.CutLinks) * height);
  }
  return area;
}

// Fills the proof for one edge, which must be an object of the member's own edge list. The proof
// counts as needed until the distance test below says otherwise, and area and c2 are set in both
// cases.
void TCustomCalcBetonEC::CalcBlowOutGeometry(const TCalcEdge& aEdge, const TSchnittkraefte& aGroup,
                                             TCustomNachweisBetonausbruchLokal& aNachweis) const {
  const TCalcParameterMember& member = BetonParameter().FGeometry.FMember;
  const TPoint2D p1 = BetonECMemberPoint(member, aEdge.FP1);
  const TPoint2D p2 = BetonECMemberPoint(member, aEdge.FP2);
  double c = cBetonECInfinity;
  for (const auto& anchor : aGroup.FItems) c = std::min(c, TPoint2D{anchor->Fx, anchor->Fy}.DistanceToLine(p1, p2));
  aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
  aNachweis.FNachweisGefuehrt = true;
  double c2Left = 0;
  double c2Right = 0;
  // The area is computed in mm²; dividing by 100 gives the cm² kept in the proof.
  aNachweis.FAcNb = CalcAcNb(BetonECEdgeIndex(member.FEdges, aEdge), aGroup, p1.Distance(p2), c2Left, c2Right) / 100;
  // With h_ef = 200 an anchor group further than 100 from the edge needs no proof. An empty group
  // has an infinite distance and ends here as well.
  if (c > 0.5 * FEinschraubtiefe) {
    // Far enough from the edge: local blow-out need not be verified.
    aNachweis.FNachweisGefuehrt = false;
    aNachweis.FEta = 0;
  } else {
    aNachweis.Fc1 = c;
  }
  aNachweis.Fc2 = std::min(c2Left, c2Right);
}

// Collects anchors linked directly or through others, so the outer anchors of a long row share a
// group although their own zones do not touch. Two anchors with c1 = 100 are linked up to a
// distance of 300 along the edge. The groups only refer to the anchors, so the owner of aGroup's
// anchors must outlive them.
void TCustomCalcBetonEC::GroupAnchorsAlongEdge(const TSchnittkraefte& aGroup, TSchnittkraftList& aGroups) {
  std::vector<bool> marked(aGroup.FItems.size(), false);
  const auto neighbours = [&](std::size_t i, std::size_t j) {
    const TSchnittkraft& a = *aGroup.FItems[i];
    const TSchnittkraft& b = *aGroup.FItems[j];
    return std::fabs(a.FAbstandP1 - b.FAbstandP1) <= 1.5 * (a.FAbstandRand + b.FAbstandRand);
  };
  for (std::size_t start = 0; start < aGroup.FItems.size(); ++start) {
    if (marked[start]) continue;
    auto group = std::make_unique<TSchnittkraefte>(false);
    group->FSKType.Assign(aGroup.FSKType);
    std::vector<std::size_t> pending{start};
    marked[start] = true;
    while (!pending.empty()) {
      const std::size_t from = pending.back();
      pending.pop_back();
      group->Add(aGroup.FItems[from].get());
      for (std::size_t other = 0; other < aGroup.FItems.size(); ++other) {
        if (marked[other] || !neighbours(from, other)) continue;
        // Marking when queued, not when taken out, keeps an anchor from entering the group twice.
        marked[other] = true;
        pending.push_back(other);
      }
    }
    aGroups.FItems.push_back(std::move(group));
  }
}

// Overwrites the anchor's forces, so looking at both sides of the edge needs a separate copy of
// the anchor for each.
void TCustomCalcBetonEC::ClipEdgeShear(TSchnittkraft& aAnchor, bool aPositiveSide) {
  if (aAnchor.FVsenkRand < 0) aAnchor.FVsenkRand = 0;  // pulls away from the edge
  if (aPositiveSide ? aAnchor.FVparRand < 0 : aAnchor.FVparRand >= 0) aAnchor.FVparRand = 0;
}

// Picks the user's tension limit as the candidate for the shared selection; the shear version
// differs only in that field.
double TCustomCalcBetonEC::GetSeismicDisplacementLimitN(double aApprovalValue) const {
  const TCalcParameterSeismic& seismic = BetonParameter().FBelastung.FSeismic;
  return BetonECSeismicLimit(seismic, seismic.FDLSZugkraft, aApprovalValue);
}

double TCustomCalcBetonEC::GetSeismicDisplacementLimitV(double aApprovalValue) const {
  const TCalcParameterSeismic& seismic = BetonParameter().FBelastung.FSeismic;
  return BetonECSeismicLimit(seismic, seismic.FDLSQuerkraft, aApprovalValue);
}

}  // namespace korvant
