#pragma once
// Straight lines in implicit form and closed plane polygons with their area integrals,
// half-plane and rectangle clipping and the point-in-polygon test. German names of the
// interface: Gerade = straight line, Konstanten = constants, Flaeche = area,
// Schwerpunkt = centroid.

#include <cstdint>
#include <vector>

#include "core/CADPoints.h"
#include "core/ValueList.h"

namespace korvant {

// The line FA*x + FB*y + FC = 0. The clips keep the side where the value is <= 0.
class TGerade {
 public:
  TGerade() = default;
  TGerade(double aA, double aB, double aC) : FA(aA), FB(aB), FC(aC) {}

  void SetKonstanten(double aA, double aB, double aC) {
    FA = aA;
    FB = aB;
    FC = aC;
  }
  double Value(double x, double y) const { return FA * x + FB * y + FC; }
  double Value(const TPoint2D& P) const { return Value(P.x, P.y); }
  void Clear() { SetKonstanten(0.0, 0.0, 0.0); }

  double FA = 0.0;
  double FB = 0.0;
  double FC = 0.0;
};

// Integrals over the enclosed area, coordinates relative to the reference point of the call.
struct TMomentValues {
  double INTx0y0 = 0.0;  // area
  double INTx1y0 = 0.0;
  double INTx0y1 = 0.0;
  double INTx2y0 = 0.0;
  double INTx1y1 = 0.0;
  double INTx0y2 = 0.0;
  double INTx3y0 = 0.0;
  double INTx2y1 = 0.0;
  double INTx1y2 = 0.0;
  double INTx0y3 = 0.0;
  TPoint2D SchwerPunkt;  // absolute

  void ClearValues() { *this = TMomentValues(); }
};

enum TPointInPolygonRelationship : std::uint8_t { piInside, piOnEdge, piOutside };

// A closed polygon: the edge from the last point back to the first always counts; a repeated
// first point at the end only adds a zero-length edge. Counter-clockwise (y up) is positive.
// The clips reuse the storage of their target, so a target kept between calls stops allocating.
class TPolygon : public TValueList<TPoint2D> {
 public:
  using TValueList<TPoint2D>::TValueList;
  TPolygon() = default;
  TPolygon(const TPolygon& aOther) : TValueList<TPoint2D>(aOther) {}
  TPolygon(TPolygon&&) noexcept = default;
  TPolygon& operator=(const TPolygon& aOther) {
    FItems = aOther.FItems;
    return *this;
  }
  TPolygon& operator=(TPolygon&&) noexcept = default;

  // Signed area; 0 when empty.
  double Flaeche() const;
  // Centroid; (0, 0) unless the area is positive.
  TPoint2D Schwerpunkt() const;
  // Second moments about the axes through APoint, signed by orientation like the area.
  double Ix(const TPoint2D& APoint) const;
  double Iy(const TPoint2D& APoint) const;
  double Ixy(const TPoint2D& APoint) const;
  TMomentValues AllMomentValues(const TPoint2D& APoint) const;
  // Only INTx0y0, INTx1y0 and INTx0y1 about the origin, the same values as AllMomentValues gives
  // them, at a third of the cost; the other integrals and SchwerPunkt stay 0.
  TMomentValues FirstMomentValues() const;
  TPointInPolygonRelationship IsPointInPolygon(const TPoint2D& aPoint) const;

  // aTarget becomes the part where ALine.Value <= 0; this polygon is unchanged (aTarget may be
  // this polygon itself).
  void CutAboveLine(const TGerade& ALine, TPolygon& aTarget) const;
  void CutAboveLine(const TGerade& ALine);
  void CutOutsideRect(const TDblRect& ARect, TPolygon& aTarget) const;
  void CutOutsideRect(const TDblRect& ARect);

  // Counter-clockwise about aCenter.
  void Rotate(const TPoint2D& aCenter, double aAngleInDeg);
  // Ascending by the dot product with aVector, compared with the default tolerance.
  void SortByVector(const TPoint2D& aVector);

 private:
  static void Clip(const std::vector<TPoint2D>& aSource, const TGerade& ALine, std::vector<TPoint2D>& aTarget);

  std::vector<TPoint2D> FScratch;  // spare storage of the in-place clips
};

}  // namespace korvant
