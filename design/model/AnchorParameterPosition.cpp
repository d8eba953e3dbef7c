/*
 * Ties the base member, fixture, loads and product of a position together and manages the
 * distances from the holes or the origin to the four edges of the base outline. An edge is either
 * real, with a distance, or open, reported as kInfinity; both kinds have coordinates in the
 * outline. The setters move or mark single edges, and UpdateBaseOutline then places the open ones
 * around the fixture, so it has to run after the fixture or an edge flag changes. The last part
 * derives the fire value a_z from the outline's extent and the resistance class.
 */
#include "core/FloatCompare.h"
#include "design/model/AnchorParameterPosition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvant {

namespace {
// How far an edge that is not real lies beyond the fixture.
constexpr double cOpenEdgeDistance = 252;
}  // namespace

void TAnchorParameterPosition::Init() {
  TKorvantParameterPosition::Init();
  FBase.Init();
  FFixture.Init();
  FLoad.Init();
  FProduct.Init();
  // Must come last, because it places the edges around the outline and holes built by
  // FFixture.Init.
  UpdateBaseOutline();
}

void TAnchorParameterPosition::Assign(const TKorvantParameterPosition& aSource) {
  const auto& source = CastSource<TAnchorParameterPosition>(aSource, "TAnchorParameterPosition");
  // CastSource comes first because the parameter is the base type, and only the cast object has
  // the four parts copied below.
  if (&source == this) return;
  TKorvantParameterPosition::Assign(source);
  FBase.Assign(source.FBase);
  FFixture.Assign(source.FFixture);
  FLoad.Assign(source.FLoad);
  FProduct.Assign(source.FProduct);
}

TAnchorParameterPosition* TAnchorParameterPositionList::New(const TAnchorParameterPosition* aPosition) {
  auto position = std::make_unique<TAnchorParameterPosition>();
  if (aPosition) position->Assign(*aPosition);
  else position->Init();
  return Add(std::move(position));
}

void TAnchorParameterPositionList::Assign(const TAnchorParameterPositionList& aSource) {
  // Without this test, Clear would remove the positions that are about to be copied.
  if (&aSource == this) return;
  Clear();
  for (const auto& position : aSource) New(position.get());
}

TEdgePoint2d* TAnchorParameterPosition::Corner(int aEdgeIndex) const {
  if (aEdgeIndex < 0 || aEdgeIndex >= FBase.FOutline.Count()) return nullptr;
  return FBase.FOutline[aEdgeIndex].get();
}

bool TAnchorParameterPosition::GetIsEdge(int aEdgeIndex) const {
  const TEdgePoint2d* corner = Corner(aEdgeIndex);
  return corner && corner->FIsEdge;
}

double TAnchorParameterPosition::EdgeDistAnchorMm(int aEdgeIndex, double aMinX, double aMinY, double aMaxX,
                                                  double aMaxY) const {
  // The corner is used without a null test, so callers check GetIsEdge first. The result is
  // positive while the holes lie inside the edge: an edge at -500 and a leftmost hole at -150 give
  // 350.
  switch (aEdgeIndex) {
    case 0: return aMinX - Corner(0)->Fx;
    case 1: return aMinY - Corner(1)->Fy;
    case 2: return Corner(2)->Fx - aMaxX;
    case 3: return Corner(3)->Fy - aMaxY;
    default: return kInfinity;
  }
}

double TAnchorParameterPosition::GetEdgeDistAnchor(int aEdgeIndex) const {
  if (aEdgeIndex < 0 || aEdgeIndex > 3 || !GetIsEdge(aEdgeIndex)) return kInfinity;
  const auto& holes = FFixture.FHoles;
  return MmToDisplayLength(EdgeDistAnchorMm(aEdgeIndex, holes.MinX(), holes.MinY(), holes.MaxX(), holes.MaxY()));
}

double TAnchorParameterPosition::GetEdgeDistAnchor(const TPoint2D& aAnchorPoint) const {
  double result = kInfinity;
  for (int i = 0; i < 4; ++i)
    if (GetIsEdge(i))
      result = std::min(result, EdgeDistAnchorMm(i, aAnchorPoint.x, aAnchorPoint.y, aAnchorPoint.x, aAnchorPoint.y));
  // The minimum is found in millimetres and converted once. Infinity is passed on unconverted, so
  // it still compares equal to kInfinity.
  return result == kInfinity ? result : MmToDisplayLength(result);
}

double TAnchorParameterPosition::GetEdgeDistCenter(int aEdgeIndex) const {
  if (aEdgeIndex < 0 || aEdgeIndex > 3 || !GetIsEdge(aEdgeIndex)) return kInfinity;
  switch (aEdgeIndex) {
    // Measured from the origin, so the left and bottom coordinates, normally negative, change
    // sign.
    case 0: return MmToDisplayLength(-Corner(0)->Fx);
    case 1: return MmToDisplayLength(-Corner(1)->Fy);
    case 2: return MmToDisplayLength(Corner(2)->Fx);
    default: return MmToDisplayLength(Corner(3)->Fy);
  }
}

// Sets the edge's coordinate on its corner and on the neighbouring corner that shares the edge.
void TAnchorParameterPosition::PlaceEdge(int aEdgeIndex, double aCoordinate) {
  TEdgePoint2d* corner = Corner(aEdgeIndex);
  // Edge 3 wraps round to corner 0. Even edges are vertical and fix x, odd ones are horizontal and
  // fix y. Callers make sure that the outline has four corners, as neither pointer is tested.
  TEdgePoint2d* next = Corner((aEdgeIndex + 1) % 4);
  if (aEdgeIndex % 2 == 0) {
    corner->Fx = aCoordinate;
    next->Fx = aCoordinate;
  } else {
    corner->Fy = aCoordinate;
    next->Fy = aCoordinate;
  }
}

void TAnchorParameterPosition::SetEdgeDistAnchor(int aEdgeIndex, double aValue) {
  if (aEdgeIndex < 0 || aEdgeIndex > 3 || FBase.FOutline.Count() != 4) return;
  Corner(aEdgeIndex)->FIsEdge = aValue != kInfinity;
  // An open edge keeps its old coordinate here; UpdateBaseOutline moves it later.
  if (aValue == kInfinity) return;
  const double d = DisplayLengthToMm(aValue);
  const auto& holes = FFixture.FHoles;
  switch (aEdgeIndex) {
    case 0: PlaceEdge(0, holes.MinX() - d); break;
    case 1: PlaceEdge(1, holes.MinY() - d); break;
    case 2: PlaceEdge(2, holes.MaxX() + d); break;
    default: PlaceEdge(3, holes.MaxY() + d); break;
  }
}

void TAnchorParameterPosition::SetEdgeDistCenter(int aEdgeIndex, double aValue) {
  if (aEdgeIndex < 0 || aEdgeIndex > 3 || FBase.FOutline.Count() != 4) return;
  Corner(aEdgeIndex)->FIsEdge = aValue != kInfinity;
  if (aValue == kInfinity) return;
  const double d = DisplayLengthToMm(aValue);
  PlaceEdge(aEdgeIndex, aEdgeIndex < 2 ? -d : d);
}

void TAnchorParameterPosition::SetIsEdge(int aEdgeIndex, bool aValue) {
  TEdgePoint2d* corner = Corner(aEdgeIndex);
  if (!corner) return;
  if (aValue) {
    // Brings back the distance stored when the edge was opened; a stored infinity leaves it open.
    SetEdgeDistCenter(aEdgeIndex, corner->FEdgeDistCenter);
  } else {
    // The distance has to be read while the edge is still real, since GetEdgeDistCenter returns
    // infinity once the flag is off.
    corner->FEdgeDistCenter = GetEdgeDistCenter(aEdgeIndex);
    corner->FIsEdge = false;
  }
}

void TAnchorParameterPosition::UpdateBaseOutline() {
  if (FBase.FOutline.Count() != 4) return;
  const auto& outline = FFixture.FOutline;
  const auto& holes = FFixture.FHoles;
  // The outermost of outline and holes counts: an outline from -200 to 200 with holes at -150 and
  // 150 puts open left and right edges at -452 and 452.
  const double placed[4] = {std::min(outline.MinX(), holes.MinX()) - cOpenEdgeDistance,
                            std::min(outline.MinY(), holes.MinY()) - cOpenEdgeDistance,
                            std::max(outline.MaxX(), holes.MaxX()) + cOpenEdgeDistance,
                            std::max(outline.MaxY(), holes.MaxY()) + cOpenEdgeDistance};
  for (int i = 0; i < 4; ++i)
    // Without outline and holes there is nothing to place the edge against; an infinite
    // coordinate could not be stored, so the edge stays where it is.
    if (!Corner(i)->FIsEdge && std::isfinite(placed[i])) PlaceEdge(i, placed[i]);
}

namespace {

// Two straight lines per resistance class that should meet at Upper, so the coefficients of a row
// belong together: for R90 both give about 36.89 at 137.98.
struct TAzRow {
  TFireResistanceClassType Class;
  double Upper;     // upper bound of the steep range, mm
  double A1, B1;    // a_z = A1·w + B1 for 50 <= w <= Upper
  double A2, B2;    // a_z = A2·w + B2 otherwise
};

constexpr TAzRow kAz[] = {
    {TFireResistanceClassType::R30, 99.28, 0.05725, 10.98619, 0.01201, 15.47799},
    {TFireResistanceClassType::R60, 110.1, 0.11629, 13.21894, 0.00797, 25.14548},
    {TFireResistanceClassType::R90, 137.98, 0.09411, 23.90501, 0.01591, 34.69607},
    {TFireResistanceClassType::R120, 158.17, 0.10992, 28.41139, 0.01146, 43.98642},
    {TFireResistanceClassType::R180, 175.48, 0.13374, 35.2711, 0.0207, 55.10777},
    {TFireResistanceClassType::R240, 218.27, 0.10396, 49.1018, 0.01028, 69.54853},
};

// a_z for the width w; aCapped takes w = 300 in the flat range for anything wider.
double Az(TFireResistanceClassType aClass, double w, bool aCapped) {
  for (const auto& row : kAz) {
    if (row.Class != aClass) continue;
    if (w >= 50 && w <= row.Upper) return row.A1 * w + row.B1;
    // For R90 and w = 400, the capped result is 0.01591 · 300 + 34.69607 = 39.47, the uncapped one
    // 41.06.
    return row.A2 * (aCapped && w > 300 ? 300 : w) + row.B2;
  }
  // A class without a row, such as None, gives 0.
  return 0;
}

}  // namespace

TLengthRecord TAnchorParameterPosition::Calcaz_x() const {
  return Millimetres(Az(FLoad.FFire.FResistanceClass, FFixture.FOutline.DiffX(), true));
}

// Unlike the x direction, the flat range is not capped at 300 mm here.
TLengthRecord TAnchorParameterPosition::Calcaz_y() const {
  return Millimetres(Az(FLoad.FFire.FResistanceClass, FFixture.FOutline.DiffY(), false));
}

}  // namespace korvant
