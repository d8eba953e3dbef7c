#pragma once
// What the drafting entities share: the patterned line type in effect, the band of pattern copies
// a thickness raises, the snap offering of one candidate, the snap square and the mode gate.

#include <cstdint>
#include <functional>
#include <vector>

#include "cad/entities/CADEntity.h"

namespace korvant {

class TCAD_LType;

namespace drafting {

// The entity's line type when it has a dash pattern (and a handle), else nullptr.
TCAD_LType* PatternedLType(const TCAD_Entity& aEntity);

// The pattern once; with a thickness Stacks + 1 raised copies and a vertical strip at every dot
// and at both ends of every dash of the pattern list.
void RenderPatternBand(TCAD_Entity& aEntity, TCAD_LType& aLType, TRenderContextInfo& rci,
                       const TParentDrawStates& aParentDrawStates, bool aRaisedCopies);

// Whether the document's OSMode has the mode; false without a document.
bool SnapModeOn(const TCAD_Entity& aEntity, std::int32_t aMode);

// The snap square around a screen point: half width Fangrectwidth div 2.
struct TSnapSquare {
  TPoint P1;
  TPoint P2;
};
TSnapSquare SnapSquare(const TPoint& P_, const TFangContextInfo& FCI);

// Offers local candidates of one entity: screen point through the combined matrix, snap point
// through the entity's matrix (with the view's for block lists, divided by w).
class TSnapOffer {
 public:
  TSnapOffer(TCAD_Entity& aEntity, const Matrix& aScreen, const TPoint& P_, const TFangContextInfo& FCI,
             TFangResult& aResult);
  void Offer(const TPoint3D& aLocal, std::int32_t aMode);
  // A candidate whose snap point is given (perpendicular feet).
  void OfferWorld(const TPoint3D& aLocalForScreen, const TPoint3D& aWorld, std::int32_t aMode);
  const Matrix& World() const { return FWorld; }

 private:
  TCAD_Entity& FEntity;
  Matrix FScreen;
  Matrix FWorld;
  TPoint FSearch;
  const TFangContextInfo& FCI;
  TFangResult& FResult;
};

// Screen helpers: a screen point as a 2-D point, the rectangle of two corners in any order, a
// point inside or on the edge of a screen polygon.
TPoint2D ToScreen2D(const TPoint& p);
TDblRect OrderedRect(const TPoint& A, const TPoint& B);
bool InsideOrOnEdge(const std::vector<TPoint>& aPolygon, const TPoint& aPoint);

// Screen points of local points through a matrix.
std::vector<TPoint> ScreenPoints(const TPointList& aPoints, const TFangContextInfo& FCI, const Matrix& S);
// Every screen point inside the rectangle of two corners in any order (true for none).
bool AllInRect(const std::vector<TPoint>& aPoints, const TPoint& RectP1, const TPoint& RectP2);

// The intersection pass of one entity: for the candidates from inx on (not the entity itself, nor
// the excluded one when aSkipExcluded) aAsk appends the crossing points (world); each is offered
// with mode 32, its screen point from aToLocal of it through the entity's matrix and the view's.
// True when a point was taken.
bool OfferIntersections(TCAD_Entity& aEntity, const TPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult, bool aSkipExcluded,
                        const std::function<void(TCAD_Entity&, TPointList&)>& aAsk,
                        const std::function<TPoint3D(const TPoint3D&)>& aToLocal);

// Whether a screen point lies in the drawn body of a path with a thickness along the local z: the
// base and top polygons of a closed path with more than two points, then the side quads (and the
// closing quad of a closed path).
bool PointInPathBody(const TPointList& aPath, double aThickness, bool aThick, bool aClosed, const TPoint& aPoint,
                     const TFangContextInfo& FCI, const Matrix& S);

// The entity's list is a block list.
bool InBlockList(const TCAD_Entity& aEntity);

}  // namespace drafting
}  // namespace korvant
