#include "cad/VertexList.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "cad/CADUtilities.h"

namespace korvant {

namespace {

// Appends the arc's points to aTarget, from StartAngle to EndAngle or, reversed, the other way.
void AppendArcPoints(TPointList& aTarget, const TPoint3D& Centre, int Segments, double Radius, double StartAngle,
                     double EndAngle, bool aReversed) {
  const double sweep = EndAngle - StartAngle;
  const int n = PointCountForSweep(sweep, Segments, Segments, 1e-6);
  const double step = sweep / (n - 1);
  for (int k = 0; k < n; ++k) {
    const int i = aReversed ? n - 1 - k : k;
    const double a = StartAngle + i * step;
    aTarget.push_back({Centre.x + Radius * std::cos(a), Centre.y + Radius * std::sin(a), Centre.z});
  }
}

// One segment from P1 to P2 with the bulge of P1: its end point, or the points of its arc running
// from P1 to P2 (the first repeating P1).
void AppendSegment(TPointList& aTarget, const TPoint3D& P1, const TPoint3D& P2, double Bulge, bool aStraight,
                   int Segments) {
  TPoint3D centre;
  double radius = 0.0;
  if (aStraight || !GetBulgeArcCenter(P1, P2, centre, radius, Bulge)) {
    aTarget.push_back(P2);
    return;
  }
  double startAngle = 0.0, endAngle = 0.0;
  // A clockwise arc is the counter-clockwise arc from P2 to P1, walked backwards.
  const bool clockwise = Bulge < 0.0;
  if (clockwise)
    GetBulgeArcAngles(centre, P2, P1, startAngle, endAngle);
  else
    GetBulgeArcAngles(centre, P1, P2, startAngle, endAngle);
  AppendArcPoints(aTarget, centre, Segments, radius, startAngle, endAngle, clockwise);
}

bool IsSplineFrame(const TDWVertex& v) { return (v.Flag70() & VertexFlagSplineFrame) != 0; }

// Room for the points of a polyline: an arc of bulge b sweeps 4 atan |b|. Reserving once keeps a
// large polyline from being copied (and its pages faulted in) again and again while it grows.
std::size_t EstimatedPointCount(const std::vector<std::unique_ptr<TDWVertex>>& aItems, int Segments) {
  // The start point, then one point for each segment (closing included) or its arc's points.
  double count = 1.0 + static_cast<double>(aItems.size());
  for (const auto& vertex : aItems) {
    const double b = std::fabs(vertex->Bulge());
    if (b > 1e-12 && std::isfinite(b))
      count += std::max(4.0, 4.0 * std::atan(b) / (2.0 * std::numbers::pi) * Segments + 0.5) - 1.0;
  }
  // A little slack for the rounding of each arc's count.
  return static_cast<std::size_t>(count * 1.02 + 16.0);
}

}  // namespace

TPointList ArcPoints(const TPoint3D& Centre, int Segments, double Radius, double StartAngle, double EndAngle) {
  TPointList result;
  AppendArcPoints(result, Centre, Segments, Radius, StartAngle, EndAngle, false);
  return result;
}

TDWVertex& TVertexList::NewItem() {
  auto vertex = std::make_unique<TDWVertex>();
  vertex->SetExtrusion(UnitZ3D);
  FItems.push_back(std::move(vertex));
  return *FItems.back();
}

bool TVertexList::AddPoint(const TPoint3D& P, double Bulge) {
  try {
    TDWVertex& vertex = NewItem();
    vertex.SetP(P);
    vertex.SetBulge(Bulge);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TVertexList::Insert(int Index, std::unique_ptr<TDWVertex> Vertex) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("TVertexList.Insert: index " + std::to_string(Index) + " outside 0.." +
                            std::to_string(Count()));
  FItems.insert(FItems.begin() + Index, std::move(Vertex));
}

void TVertexList::Assign(const TVertexList* source) {
  if (source == this) return;
  FItems.clear();
  if (source == nullptr) return;
  FItems.reserve(source->FItems.size());
  for (const auto& vertex : source->FItems) NewItem().assign(*vertex);
}

TPointList TVertexList::ToPointList() const {
  TPointList result;
  result.reserve(FItems.size());
  for (const auto& vertex : FItems) result.push_back(vertex->P());
  return result;
}

TBulgeList TVertexList::ToBulgeList() const {
  TBulgeList result;
  result.reserve(FItems.size());
  for (const auto& vertex : FItems) result.push_back(vertex->Bulge());
  return result;
}

void TVertexList::FromOcsToWcs(const TPoint3D& aOcsAxis) {
  for (auto& vertex : FItems) vertex->SetP(vertex->P().FromOcsToWcs(aOcsAxis));
}

void TVertexList::FromWcsToOcs(const TPoint3D& aOcsAxis) {
  for (auto& vertex : FItems) vertex->SetP(vertex->P().FromWcsToOcs(aOcsAxis));
}

void TVertexList::Move(const TPoint3D& vector) {
  for (auto& vertex : FItems) vertex->SetP(vertex->P() + vector);
}

void TVertexList::Rotate(double angleInDeg) {
  const Matrix rotation = TMatrixUtils::RotateMatrix(angleInDeg * std::numbers::pi / 180.0, UnitZ3D);
  for (auto& vertex : FItems) vertex->SetP(vertex->P().TransformUnscaled(rotation));
}

TPointList TVertexList::GetPolylinePoints(std::int32_t Flag70, std::uint8_t Segments) const {
  TPointList result;
  if (FItems.empty()) return result;
  result.reserve(EstimatedPointCount(FItems, Segments));
  result.push_back(FItems.front()->P());
  const auto straight = [](double b) { return std::fabs(b) <= 1e-12; };
  for (std::size_t i = 0; i + 1 < FItems.size(); ++i) {
    const TDWVertex& from = *FItems[i];
    AppendSegment(result, from.P(), FItems[i + 1]->P(), from.Bulge(), straight(from.Bulge()), Segments);
  }
  if ((Flag70 & PolylineFlagClosed) != 0) {
    const TDWVertex& last = *FItems.back();
    AppendSegment(result, last.P(), FItems.front()->P(), last.Bulge(), straight(last.Bulge()), Segments);
  }
  return result;
}

TPointList TVertexList::GetPolylinePoints(std::uint8_t Flag70, bool SPLFrame, std::uint8_t Segments) const {
  TPointList result;
  if (FItems.empty()) return result;
  result.reserve(EstimatedPointCount(FItems, Segments));
  // A segment ending on a spline frame point contributes that point alone, and only when the
  // frame is wanted.
  const auto segment = [&](const TDWVertex& from, const TDWVertex& to) {
    if (IsSplineFrame(to)) {
      if (SPLFrame) result.push_back(to.P());
      return;
    }
    AppendSegment(result, from.P(), to.P(), from.Bulge(), from.Bulge() == 0.0, Segments);
  };
  const TDWVertex& first = *FItems.front();
  if (!IsSplineFrame(first) || SPLFrame) result.push_back(first.P());
  for (std::size_t i = 0; i + 1 < FItems.size(); ++i) segment(*FItems[i], *FItems[i + 1]);
  if ((Flag70 & PolylineFlagClosed) != 0) segment(*FItems.back(), first);
  return result;
}

}  // namespace korvant
