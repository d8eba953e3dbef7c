/*
 * Holds the input of one anchor calculation and answers geometric questions about it: spacing
 * between anchors, and distances from anchors to the member's edges and to the plate's sides.
 * TCustomCalcParameter contains the geometry, which contains anchor group, plate and member by
 * value, and Assign copies down through that tree. Edges name their end points by index into the
 * member's point list, so the two lists have to change together. The distance searches start at
 * +infinity and return it when nothing qualifies. A table guarded by a mutex maps class names to
 * the functions that create parameter objects.
 */
#include "design/model/CalcParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "core/CADConvexHull.h"
#include "core/FloatCompare.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {

namespace {
}

// ---- points ----

void TCalcParameterPoint2D::Assign(const TCalcParameterPoint2D& aSource) {
  Fx = aSource.Fx;
  Fy = aSource.Fy;
}

void TCalcParameterAnchorPoint2D::Assign(const TCalcParameterPoint2D& aSource) {
  const auto& source = CastSource<TCalcParameterAnchorPoint2D>(aSource, "TCalcParameterAnchorPoint2D");
  TCalcParameterPoint2D::Assign(source);
  FIsSlottedHole = source.FIsSlottedHole;
  FHoleAngle = source.FHoleAngle;
}

// The angle is compared as it stands, without reduction to one turn. A slot at 45 degrees matches
// neither this test nor IsSlottedHoleDirZ, and GetMinsr then measures from the hole's centre.
bool TCalcParameterAnchorPoint2D::IsSlottedHoleDirY() const {
  return FIsSlottedHole && (SameValue(FHoleAngle, 0.0) || SameValue(FHoleAngle, 180.0) || SameValue(FHoleAngle, 360.0));
}

bool TCalcParameterAnchorPoint2D::IsSlottedHoleDirZ() const {
  return FIsSlottedHole && (SameValue(FHoleAngle, 90.0) || SameValue(FHoleAngle, 270.0));
}

TCalcParameterAnchorPoint2D* TCalcParameterDuebelPoint2DList::NewPoint(double x, double y, bool IsSlottedHole,
                                                                       double HoleAngle) {
  // The list owns the point; the returned pointer is for access only and ends with the list entry.
  TCalcParameterAnchorPoint2D* point = Add(std::make_unique<TCalcParameterAnchorPoint2D>(x, y));
  point->FIsSlottedHole = IsSlottedHole;
  point->FHoleAngle = HoleAngle;
  return point;
}

bool TCalcParameterDuebelPoint2DList::HasSlottedHole() const {
  return std::any_of(begin(), end(), [](const auto& p) { return p->FIsSlottedHole; });
}

void TCalcParameterPoint2DPolyList::Assign(const TCalcParameterPoint2DPolyList& aSource) {
  // Without this return, clear() would empty the source before it is read.
  if (&aSource == this) return;
  clear();
  for (const auto& polygon : aSource) {
    auto copy = std::make_unique<TCalcParameterPoint2DList>();
    copy->Assign(*polygon);
    Add(std::move(copy));
  }
}

void TCalcParameterPoint2DPolyList::GetExtrema(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY) const {
  aMinX = aMinY = aMaxX = aMaxY = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    double minX, minY, maxX, maxY;
    (*this)[i]->GetExtrema(minX, minY, maxX, maxY);
    // The first polygon seeds all four bounds, because the zeros set above are only the answer for
    // an empty set. Polygons spanning x 10 to 20 and 30 to 40 give 10 and 40; without the seeding
    // the minimum would stay 0.
    aMinX = i == 0 ? minX : std::min(aMinX, minX);
    aMinY = i == 0 ? minY : std::min(aMinY, minY);
    aMaxX = i == 0 ? maxX : std::max(aMaxX, maxX);
    aMaxY = i == 0 ? maxY : std::max(aMaxY, maxY);
  }
}

bool TCalcParameterPoint2DPolyList::PointInside(double x, double y) const {
  // One containing polygon is enough, so the set acts as a union and an inner polygon cuts no hole
  // into an outer one.
  return std::any_of(begin(), end(), [&](const auto& polygon) { return polygon->PointInside(x, y); });
}

// ---- edges ----

int TCalcEdgeList::New(int aP1, int aP2, bool aIsInfinite) {
  Add(std::make_unique<TCalcEdge>(aP1, aP2, aIsInfinite));
  return Count() - 1;
}

void TCalcEdgeList::Assign(const TCalcEdgeList& aSource) {
  if (&aSource == this) return;
  clear();
  // Copy construction takes the break arrays along with the point indices and the infinite flag.
  for (const auto& edge : aSource) Add(std::make_unique<TCalcEdge>(*edge));
}

TCalcEdge* TCalcEdgeList::EdgeLeft(int i) const {
  KORVANT_ASSERT(!empty() && i >= 0 && i < Count(), "TCalcEdgeList.EdgeLeft: index out of range");
  // Among four edges, EdgeLeft(0) is edge 3 and EdgeRight(3) is edge 0. A single edge is its own
  // neighbour on both sides.
  return (*this)[i == 0 ? size() - 1 : static_cast<std::size_t>(i) - 1].get();
}

TCalcEdge* TCalcEdgeList::EdgeRight(int i) const {
  KORVANT_ASSERT(!empty() && i >= 0 && i < Count(), "TCalcEdgeList.EdgeRight: index out of range");
  return (*this)[static_cast<std::size_t>(i) + 1 == size() ? 0 : static_cast<std::size_t>(i) + 1].get();
}

// ---- member ----

void TCalcParameterMember::Assign(const TCalcParameterMember& aSource) {
  // Edges refer to points by position, so the points must be copied whole and in the same order
  // for the copied indices to stay valid.
  FPoints.Assign(aSource.FPoints);
  FEdges.Assign(aSource.FEdges);
  FThickness = aSource.FThickness;
  FBevelWidth = aSource.FBevelWidth;
}

// Works in two passes: find the extreme coordinate over all points, then the first edge with both
// ends on it. An outline that reaches its extreme only in a corner gives nullptr. The infinite
// flag is not looked at, so the result may be an edge that is no real concrete edge.
TCalcEdge* TCalcParameterMember::EdgeAtExtreme(bool aX, bool aMax) const {
  if (FPoints.empty()) return nullptr;
  auto coordinate = [&](int i) -> double {
    // An edge index outside the point list yields NaN here instead of reading past the list.
    if (i < 0 || i >= FPoints.Count()) return std::numeric_limits<double>::quiet_NaN();
    return aX ? FPoints[i]->Fx : FPoints[i]->Fy;
  };
  double extreme = aX ? FPoints[0]->Fx : FPoints[0]->Fy;
  for (const auto& p : FPoints) {
    const double v = aX ? p->Fx : p->Fy;
    if (aMax ? v > extreme : v < extreme) extreme = v;
  }
  for (const auto& edge : FEdges)
    if (SameValue(coordinate(edge->FP1), extreme) && SameValue(coordinate(edge->FP2), extreme)) return edge.get();
  return nullptr;
}

TCalcEdge* TCalcParameterMember::GetEdgeMaxX() const { return EdgeAtExtreme(true, true); }
TCalcEdge* TCalcParameterMember::GetEdgeMinX() const { return EdgeAtExtreme(true, false); }
TCalcEdge* TCalcParameterMember::GetEdgeMaxY() const { return EdgeAtExtreme(false, true); }
TCalcEdge* TCalcParameterMember::GetEdgeMinY() const { return EdgeAtExtreme(false, false); }

// Relies on a counter-clockwise outline, since the running direction of an edge decides which side
// it bounds. For a member from 0 to 300 in x and 0 to 200 in y, all edges real and a distance of
// 50, the result is Left 50, Right 250, Bottom 50, Top 150. A side without a real edge stays
// unbounded, oblique edges are ignored, and where several edges bound the same side the last one
// in the list wins.
TDblRect TCalcParameterMember::GetMemberRect(double aDistanceToEdge) const {
  TDblRect rect{-kInfinity, kInfinity, kInfinity, -kInfinity};
  for (const auto& edge : FEdges) {
    if (edge->FIsInfinite) continue;
    KORVANT_ASSERT(edge->FP1 >= 0 && edge->FP1 < FPoints.Count() && edge->FP2 >= 0 && edge->FP2 < FPoints.Count(),
                   "TCalcParameterMember.GetMemberRect: edge point index out of range");
    const auto& p1 = *FPoints[edge->FP1];
    const auto& p2 = *FPoints[edge->FP2];
    if (SameValue(p1.Fx, p2.Fx)) {
      // A vertical edge running downwards bounds the left side of a counter-clockwise outline.
      if (p1.Fy > p2.Fy) rect.Left = p1.Fx + aDistanceToEdge;
      else rect.Right = p1.Fx - aDistanceToEdge;
    } else if (SameValue(p1.Fy, p2.Fy)) {
      // A horizontal edge running towards smaller x is the top of a counter-clockwise outline, one
      // running towards larger x its bottom.
      if (p1.Fx > p2.Fx) rect.Top = p1.Fy - aDistanceToEdge;
      else rect.Bottom = p1.Fy + aDistanceToEdge;
    }
  }
  return rect;
}

// ---- anchor plate and group ----

void TCalcParameterAnchorPlate::Assign(const TCalcParameterAnchorPlate& aSource) {
  FPoints.Assign(aSource.FPoints);
  FThickness = aSource.FThickness;
  FHeight = aSource.FHeight;
  FEccentricityUp = aSource.FEccentricityUp;
  FLastangriffspunkt.Assign(aSource.FLastangriffspunkt);
  FIsVisible = aSource.FIsVisible;
  Fdf = aSource.Fdf;
}

void TCalcParameterAnchorGroup::Assign(const TCalcParameterAnchorGroup& aSource) {
  // The fields are copied one by one, so a field added to the class needs a line here as well as
  // in its persistence declaration.
  FLayout = aSource.FLayout;
  FPoints.Assign(aSource.FPoints);
  FDuebelBiegung = aSource.FDuebelBiegung;
  FConstructiveMeasures = aSource.FConstructiveMeasures;
  FRingspalt = aSource.FRingspalt;
  FMountingDistance = aSource.FMountingDistance;
  FAlphaM = aSource.FAlphaM;
  FMortarStrength = aSource.FMortarStrength;
  FIsUserEinbindetiefe = aSource.FIsUserEinbindetiefe;
  FHefNutzerdefiniert = aSource.FHefNutzerdefiniert;
  FFaktorAchslaengeLangloch = aSource.FFaktorAchslaengeLangloch;
  FFaktorRandabstandRundloch = aSource.FFaktorRandabstandRundloch;
  FFaktorRandabstandLangloch = aSource.FFaktorRandabstandLangloch;
  FCalcDuebelbiegung = aSource.FCalcDuebelbiegung;
}

// The anchor is excluded by address, not by coordinates, so a second anchor at the same place
// gives 0. In a group that has anchors, aPoint must not be null.
double TCalcParameterAnchorGroup::GetMinS(const TCalcParameterAnchorPoint2D* aPoint) const {
  double result = kInfinity;
  for (const auto& p : FPoints)
    if (p.get() != aPoint) result = std::min(result, std::hypot(p->Fx - aPoint->Fx, p->Fy - aPoint->Fy));
  return result;
}

// Each anchor contributes its nearest neighbour. Anchors at (0, 0), (100, 0) and (100, 50)
// contribute 100, 50 and 50, so the result is 50. A single anchor gives +infinity.
double TCalcParameterAnchorGroup::GetMinS() const {
  double result = kInfinity;
  for (const auto& p : FPoints) result = std::min(result, GetMinS(p.get()));
  return result;
}

// Only anchors in the same row count. One at the same place is skipped by the second comparison,
// so it does not force the result to 0.
double TCalcParameterAnchorGroup::GetMinSx(const TCalcParameterAnchorPoint2D* aPoint) const {
  double result = kInfinity;
  for (const auto& p : FPoints)
    if (SameValue(p->Fy, aPoint->Fy) && !SameValue(p->Fx, aPoint->Fx))
      result = std::min(result, std::abs(p->Fx - aPoint->Fx));
  return result;
}

double TCalcParameterAnchorGroup::GetMinSy(const TCalcParameterAnchorPoint2D* aPoint) const {
  double result = kInfinity;
  for (const auto& p : FPoints)
    if (SameValue(p->Fx, aPoint->Fx) && !SameValue(p->Fy, aPoint->Fy))
      result = std::min(result, std::abs(p->Fy - aPoint->Fy));
  return result;
}

// Unlike GetMinSx, this ignores whether the anchors share a row: (0, 0) and (60, 100) give 60 here
// but +infinity there. Pairing an anchor with itself drops out because its x does not differ.
double TCalcParameterAnchorGroup::GetMinS_horizontal() const {
  double result = kInfinity;
  for (const auto& a : FPoints)
    for (const auto& b : FPoints)
      if (!SameValue(a->Fx, b->Fx)) result = std::min(result, std::abs(a->Fx - b->Fx));
  return result;
}

double TCalcParameterAnchorGroup::GetMinS_vertikal() const {
  double result = kInfinity;
  for (const auto& a : FPoints)
    for (const auto& b : FPoints)
      if (!SameValue(a->Fy, b->Fy)) result = std::min(result, std::abs(a->Fy - b->Fy));
  return result;
}

TPoint2D TCalcParameterAnchorGroup::GetSchwerpunkt() const {
  // Guards the division by the number of points below.
  if (FPoints.empty()) return {0, 0};
  TPoint2D sum;
  for (const auto& p : FPoints) sum = sum + p->AsPoint2D();
  return {sum.x / FPoints.size(), sum.y / FPoints.size()};
}

bool TCalcParameterAnchorGroup::HasDefaultLayout() const {
  // The named layouts for one, two and four anchors are accepted without checking the coordinates,
  // and other named ones are refused. Only a custom layout is judged by its points.
  switch (FLayout) {
    case TAnchorGroupLayout::agl_1:
    case TAnchorGroupLayout::agl_2:
    case TAnchorGroupLayout::agl_4:
      return true;
    case TAnchorGroupLayout::agl_Custom:
      break;
    default:
      return false;
  }
  if (FPoints.size() == 1) return true;
  // Two anchors must share a row or a column: (0, 0) and (100, 0) pass, (0, 0) and (100, 50) do
  // not.
  if (FPoints.size() == 2)
    return SameValue(FPoints[0]->Fx, FPoints[1]->Fx) || SameValue(FPoints[0]->Fy, FPoints[1]->Fy);
  if (FPoints.size() != 4) return false;
  // An axis-parallel rectangle: every hull side runs along x or y. Coincident or collinear
  // anchors leave fewer than four hull corners and are no rectangle.
  const TPointList2D hull = ConvexHull2D(FPoints.AsPointList2D(), false);
  if (hull.size() != 4) return false;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const TPoint2D& a = hull[i];
    const TPoint2D& b = hull[(i + 1) % hull.size()];
    // A square standing on its corner fails here: its side from (0, 10) to (10, 0) changes both
    // coordinates.
    if (!SameValue(a.x, b.x) && !SameValue(a.y, b.y)) return false;
  }
  return true;
}

// ---- geometry ----

void TCalcParameterGeometry::Assign(const TCalcParameterGeometry& aSource) {
  FAnchorGroup.Assign(aSource.FAnchorGroup);
  FAnchorPlate.Assign(aSource.FAnchorPlate);
  FMember.Assign(aSource.FMember);
}

TPoint2D TCalcParameterGeometry::MemberPoint(int aIndex) const {
  KORVANT_ASSERT(aIndex >= 0 && aIndex < FMember.FPoints.Count(), "TCalcParameterGeometry: edge point index out of range");
  return FMember.FPoints[aIndex]->AsPoint2D();
}

double TCalcParameterGeometry::GetMinC(const TCalcParameterAnchorPoint2D& aAnchor, const TCalcEdge& aEdge) const {
  // Tested before the lookup, so the point indices of an infinite edge are not used.
  if (aEdge.FIsInfinite) return kInfinity;
  // Measures to the segment, not to the line through it. For an edge from (0, 0) to (300, 0), an
  // anchor at (350, 50) is about 70.7 away, not 50.
  return aAnchor.AsPoint2D().DistanceToLineSegment(MemberPoint(aEdge.FP1), MemberPoint(aEdge.FP2));
}

double TCalcParameterGeometry::GetMinC_Edge(const TCalcEdge& aEdge, TCalcParameterAnchorPoint2D* aResultAnchor) const {
  double result = kInfinity;
  const TCalcParameterAnchorPoint2D* closest = nullptr;
  for (const auto& anchor : FAnchorGroup.FPoints) {
    const double c = GetMinC(*anchor, aEdge);
    // The strict comparison keeps the first of several equally close anchors. For an infinite edge
    // it never holds, so aResultAnchor is left untouched.
    if (c < result) {
      result = c;
      closest = anchor.get();
    }
  }
  if (aResultAnchor && closest) aResultAnchor->Assign(*closest);
  return result;
}

double TCalcParameterGeometry::GetMinC() const {
  double result = kInfinity;
  for (const auto& edge : FMember.FEdges) result = std::min(result, GetMinC_Edge(*edge));
  return result;
}

// Considers the real edges that run along x, which lie above or below the anchors. Oblique edges
// enter neither this result nor GetMinC_horizontal, but they do count in GetMinC.
double TCalcParameterGeometry::GetMinC_vertikal() const {
  double result = kInfinity;
  for (const auto& edge : FMember.FEdges)
    if (!edge->FIsInfinite && SameValue(MemberPoint(edge->FP1).y, MemberPoint(edge->FP2).y))
      result = std::min(result, GetMinC_Edge(*edge));
  return result;
}

double TCalcParameterGeometry::GetMinC_horizontal() const {
  double result = kInfinity;
  for (const auto& edge : FMember.FEdges)
    if (!edge->FIsInfinite && SameValue(MemberPoint(edge->FP1).x, MemberPoint(edge->FP2).x))
      result = std::min(result, GetMinC_Edge(*edge));
  return result;
}

int TCalcParameterGeometry::GetAnzahlRaender(double aCLimit) const {
  double maxC = 0;
  return GetAnzahlRaender(aCLimit, maxC);
}

// Counts the edges closer than the limit and reports the largest distance among them. Distances of
// 80, 120 and 300 with a limit of 150 give a count of 2 and aMaxC 120. An edge exactly at the
// limit is not counted, nor is an infinite edge, even with an infinite limit.
int TCalcParameterGeometry::GetAnzahlRaender(double aCLimit, double& aMaxC) const {
  int count = 0;
  aMaxC = 0;
  for (const auto& edge : FMember.FEdges) {
    const double c = GetMinC_Edge(*edge);
    if (c < aCLimit) {
      ++count;
      aMaxC = std::max(aMaxC, c);
    }
  }
  return count;
}

namespace {
// The sides of a plate outline, closed from the last point back to the first.
template <class F>
void ForEachSide(const TCalcParameterPoint2DList& aOutline, F aVisit) {
  const std::size_t n = aOutline.size();
  // The modulo closes the outline by joining the last point to the first. An empty outline visits
  // nothing, which leaves the callers' minimum at +infinity.
  for (std::size_t i = 0; i < n; ++i) aVisit(aOutline[i]->AsPoint3D(), aOutline[(i + 1) % n]->AsPoint3D());
}
}  // namespace

double TCalcParameterGeometry::GetMinSe() const {
  double result = kInfinity;
  for (const auto& anchor : FAnchorGroup.FPoints)
    ForEachSide(FAnchorPlate.FPoints, [&](const TPoint3D& a, const TPoint3D& b) {
      result = std::min(result, anchor->AsPoint3D().DistanceToLineSegment(a, b));
    });
  return result;
}

double TCalcParameterGeometry::GetMinsr(const TCalcParameterAnchorPoint2D& aAnchorPoint, double aDf) const {
  // Distance between the centres of the slot's two rounded ends: its overall length less one hole
  // diameter. With a factor of 2 and aDf 18 this is 18, so the ends lie 9 to either side of the
  // centre. The hole radius is not taken off the result.
  const double d = FAnchorGroup.FFaktorAchslaengeLangloch * aDf - aDf;
  std::vector<TPoint3D> points;
  const TPoint3D centre = aAnchorPoint.AsPoint3D();
  if (aAnchorPoint.IsSlottedHoleDirY()) {
    points = {{centre.x + d / 2, centre.y, 0}, {centre.x - d / 2, centre.y, 0}};
  } else if (aAnchorPoint.IsSlottedHoleDirZ()) {
    points = {{centre.x, centre.y + d / 2, 0}, {centre.x, centre.y - d / 2, 0}};
  } else {
    points = {centre};
  }
  double result = kInfinity;
  for (const auto& p : points)
    ForEachSide(FAnchorPlate.FPoints, [&](const TPoint3D& a, const TPoint3D& b) {
      result = std::min(result, p.DistanceToLineSegment(a, b));
    });
  return result;
}

double TCalcParameterGeometry::GetTfix() const {
  // A hidden plate or one without an outline has no fixture thickness, and the mounting distance
  // is then left out too.
  if (!FAnchorPlate.FIsVisible || FAnchorPlate.FPoints.empty()) return 0;
  switch (FAnchorGroup.FDuebelBiegung) {
    case TDuebelBiegungType::dbtUnterfuetterung:
    case TDuebelBiegungType::dbtAbstandOhneKlemmung:
    case TDuebelBiegungType::dbtAbstandMitKlemmung:
    case TDuebelBiegungType::dbtBiegung:
      // These four kinds add the mounting distance: a plate of 15 with a distance of 30 gives 45.
      // For other kinds a stored distance has no effect.
      return FAnchorPlate.FThickness + FAnchorGroup.FMountingDistance;
    default:
      return FAnchorPlate.FThickness;
  }
}

// ---- parameters ----

void TCustomCalcParameter::Assign(const TCustomCalcParameter& aSource) {
  if (&aSource == this) return;
  FGeometry.Assign(aSource.FGeometry);
  FBemessungsmethode = aSource.FBemessungsmethode;
  FConsiderDisplacement = aSource.FConsiderDisplacement;
  FUnitSystem = aSource.FUnitSystem;
  FInstallationType = aSource.FInstallationType;
  FUtilisationMax = aSource.FUtilisationMax;
}

std::string TCustomCalcParameter::ToJson() const {
  return Object_SaveToJsonString(*this, cProjectInstanceOptions, {pscUncompressed, psoCompact});
}

void TCustomCalcParameter::FromJson(std::string_view aValue) {
  std::string error;
  if (!Object_LoadFromJsonString(TPersist_Json_Jdo(), aValue, *this, cProjectInstanceOptions, &error))
    throw std::runtime_error("Calculation parameters: " + error);
}

namespace {
// The base class is entered from the start, so it can be created by name without a call to
// Register. The transparent comparison lets Find search with a string_view without building a
// string.
struct TClassTable {
  std::mutex Lock;
  std::map<std::string, TCalcParameterClass, std::less<>> Classes{
      {"TCustomCalcParameter", &CreateCalcParameterOf<TCustomCalcParameter>}};
};
TClassTable& ClassTable() {
  // Built on first use, so Register also works from static initialisers in other source files,
  // whatever their order.
  static TClassTable table;
  return table;
}
}  // namespace

void TCalcParameterClasses::Register(std::string aName, TCalcParameterClass aClass) {
  KORVANT_ASSERT(aClass != nullptr, "TCalcParameterClasses.Register: no class for " + aName);
  std::lock_guard guard(ClassTable().Lock);
  // Registering a name again replaces the earlier class.
  ClassTable().Classes[std::move(aName)] = aClass;
}

TCalcParameterClass TCalcParameterClasses::Find(std::string_view aName) {
  std::lock_guard guard(ClassTable().Lock);
  const auto found = ClassTable().Classes.find(aName);
  return found == ClassTable().Classes.end() ? nullptr : found->second;
}

std::unique_ptr<TCustomCalcParameter> TCalcParameterClasses::Create(std::string_view aName) {
  // Find releases the lock before the object is created, so a constructor may itself use this
  // table without blocking on the mutex.
  const TCalcParameterClass create = Find(aName);
  if (!create) throw std::invalid_argument("Unknown calculation parameter class: " + std::string(aName));
  return create();
}

}  // namespace korvant
