/*
 * Stores steel results and answers queries on them: strain extremes, position extents and lookup
 * by place. Each query walks the list afresh, so changed items need no update call.
 */
#include "design/bending/CalcBendingResult.h"

#include <cmath>
#include <stdexcept>

namespace korvant {

namespace {

template <class Better>
double ResultStrainExtreme(const TSteelResultList& aList, Better aBetter) {
  if (aList.empty()) throw std::out_of_range("The steel result list is empty");
  // Starting from a real strain instead of zero keeps the maximum right when all are negative:
  // -0.002 and -0.001 give -0.001.
  double result = aList.front()->Strain;
  for (const auto& item : aList)
    if (aBetter(item->Strain, result)) result = item->Strain;
  return result;
}

template <class Coordinate, class Takes>
double ResultPositionExtent(const TSteelResultList& aList, Coordinate aCoordinate, Takes aTakes) {
  // Starting from zero makes the origin part of the extent: x values 0.1 and 0.3 give Maxx 0.3 and
  // Minx 0. An empty list gives 0 instead of throwing.
  double result = 0.0;
  for (const auto& item : aList) {
    const double v = aCoordinate(item->Position);
    if (aTakes(v, result)) result = v;
  }
  return result;
}

double ResultX(const TPoint2D& p) { return p.x; }
double ResultY(const TPoint2D& p) { return p.y; }
bool ResultAtLeast(double v, double current) { return v >= current; }
bool ResultAtMost(double v, double current) { return v <= current; }

}  // namespace

TSteelResult& TSteelResultList::Add() {
  push_back(std::make_unique<TSteelResult>());
  return *back();
}

double TSteelResultList::MaxStrain() const {
  return ResultStrainExtreme(*this, [](double v, double r) { return v > r; });
}
double TSteelResultList::MinStrain() const {
  return ResultStrainExtreme(*this, [](double v, double r) { return v < r; });
}
double TSteelResultList::Maxx() const { return ResultPositionExtent(*this, ResultX, ResultAtLeast); }
double TSteelResultList::Maxy() const { return ResultPositionExtent(*this, ResultY, ResultAtLeast); }
double TSteelResultList::Minx() const { return ResultPositionExtent(*this, ResultX, ResultAtMost); }
double TSteelResultList::Miny() const { return ResultPositionExtent(*this, ResultY, ResultAtMost); }

// Returns null without a match, and the last match among several. At ordinary magnitudes 1e-40
// demands identical coordinates, so 0.1 + 0.2 does not find 0.3. The list keeps ownership.
TSteelResult* TSteelResultList::GetByPosition(const TPoint2D& aPosition) const {
  TSteelResult* found = nullptr;
  for (const auto& item : *this)
    if (std::fabs(item->Position.x - aPosition.x) <= 1e-40 && std::fabs(item->Position.y - aPosition.y) <= 1e-40)
      found = item.get();
  return found;
}

}  // namespace korvant
