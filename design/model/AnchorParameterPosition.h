#pragma once
// The inputs of one design position and the geometry that relates the base member's edges,
// the fixture and its holes. Edge indices: 0 left, 1 bottom, 2 right, 3 top. Distances handed
// to and from the input pages are in the display length unit.

#include "design/model/AnchorParameterBase.h"
#include "design/model/AnchorParameterFixture.h"
#include "design/model/AnchorParameterLoad.h"
#include "design/model/KorvantParameterPosition.h"

namespace korvant {

class TAnchorParameterPosition : public TKorvantParameterPosition {
 public:
  // The common fields, then base, fixture, loads and product in this order, then the base outline.
  void Init() override;
  // Raises EInvalidCast, copying nothing, for a source that is no anchor position.
  void Assign(const TKorvantParameterPosition& aSource) override;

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
KORVANT_PERSIST_CLASS(Anchor.Parameter.Position, TAnchorParameterPosition, TKorvantParameterPosition, FBase, FFixture,
                      FLoad, FProduct);

// The positions of a project, owned.
class TAnchorParameterPositionList : public TObjectList<TAnchorParameterPosition> {
 public:
  // Appends a new position, copied from aPosition when given, else initialised.
  TAnchorParameterPosition* New(const TAnchorParameterPosition* aPosition);
  // Empties the list and appends a copy of each source position.
  void Assign(const TAnchorParameterPositionList& aSource);
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Position, TAnchorParameterPositionList, TObjectList<TAnchorParameterPosition>);

}  // namespace korvant
