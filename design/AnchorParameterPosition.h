#pragma once
// The inputs of one design position and the geometry that relates the base member's edges,
// the fixture and its holes. Edge indices: 0 left, 1 bottom, 2 right, 3 top. Distances handed
// to and from the input pages are in the display length unit.

#include "design/AnchorParameterBase.h"
#include "design/AnchorParameterFixture.h"
#include "design/AnchorParameterLoad.h"

namespace korvant {

class TAnchorParameterPosition {
 public:
  virtual ~TAnchorParameterPosition() = default;
  // Base, fixture, loads and product in this order, then the base outline.
  virtual void Init();
  virtual void Assign(const TAnchorParameterPosition& aSource);

  TAnchorParameterBase& Base() { return FBase; }
  TAnchorParameterFixture& Fixture() { return FFixture; }
  TAnchorParameterLoad& Load() { return FLoad; }
  TAnchorParameterProduct& Product() { return FProduct; }

  bool GetIsEdge(int aEdgeIndex) const;
  void SetIsEdge(int aEdgeIndex, bool aValue);
  // Distance of the hole group to the edge; +infinity for an edge that is not real.
  double GetEdgeDistAnchor(int aEdgeIndex) const;
  // Smallest distance of the point to the real edges; +infinity when none is real.
  double GetEdgeDistAnchor(const TPoint2D& aAnchorPoint) const;
  double GetEdgeDistCenter(int aEdgeIndex) const;
  // +infinity makes the edge not real.
  void SetEdgeDistAnchor(int aEdgeIndex, double aValue);
  void SetEdgeDistCenter(int aEdgeIndex, double aValue);
  // Places each edge that is not real 252 mm beyond the fixture and its holes.
  void UpdateBaseOutline();
  // The fire length a_z over the fixture width (x) and length (y), mm.
  TLengthRecord Calcaz_x() const;
  TLengthRecord Calcaz_y() const;

  TAnchorParameterBase FBase;
  TAnchorParameterFixture FFixture;
  TAnchorParameterLoad FLoad;
  TAnchorParameterProduct FProduct;

 private:
  TEdgePoint2d* Corner(int aEdgeIndex) const;
  double EdgeDistAnchorMm(int aEdgeIndex, double aMinX, double aMinY, double aMaxX, double aMaxY) const;
  void PlaceEdge(int aEdgeIndex, double aCoordinate);
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Position, TAnchorParameterPosition, void, FBase, FFixture, FLoad, FProduct);

}  // namespace korvant
