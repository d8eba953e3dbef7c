/*
 * Gives the drafting entities one common way to draw dash patterns, to hit-test in screen pixels
 * and to offer snap points. Local points pass through a combined matrix and FCI.map_fn to become
 * pixels, and the tests then work on those pixels alone. A snap candidate has two sides: its pixel
 * decides whether it is close enough, and its world point is what the result keeps.
 * Check_closest_vertex judges the candidates, and the entity is written to the result just when it
 * accepts one.
 */
#include "cad/entities/drafting/DraftingSupport.h"

#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/tables/CADLineTypes.h"
#include "core/Polygon2D.h"
#include "cad/entities/CADEntityUtils.h"

#include <algorithm>

namespace korvant::drafting {

TCAD_LType* PatternedLType(const TCAD_Entity& aEntity) {
  // Line types are looked up through the parent list, so an entity outside a list gets nullptr,
  // the same answer as for a type without a pattern; callers need one null test.
  if (aEntity.ParentEntityList() == nullptr) return nullptr;
  TCAD_LType* ltype = aEntity.ParentEntityList()->GetEntityLType(aEntity);
  return ltype != nullptr && ltype->HasPattern() ? ltype : nullptr;
}

void RenderPatternBand(TCAD_Entity& aEntity, TCAD_LType& aLType, TRenderContextInfo& rci,
                       const TParentDrawStates& aParentDrawStates, bool aRaisedCopies) {
  if (!aRaisedCopies) {
    aEntity.RenderLineType(aLType, rci, aParentDrawStates);
    return;
  }
  IGLFacade& gl = *rci.GL;
  // A stack count below 1 is taken as 1, which keeps the division below from being by zero and
  // still gives a base and a top copy. Thickness 6 with 3 stacks gives copies at 0, 2, 4 and 6.
  const int stacks = aEntity.Stacks() < 1 ? 1 : aEntity.Stacks();
  const TPoint3D rise = aEntity.Extrusion() * aEntity.Thickness();
  for (int k = 0; k <= stacks; ++k) {
    gl.PushMatrix();
    const TPoint3D t = aEntity.Extrusion() * (static_cast<double>(k) / stacks * aEntity.Thickness());
    gl.Translatef(static_cast<GLfloat>(t.x), static_cast<GLfloat>(t.y), static_cast<GLfloat>(t.z));
    aEntity.RenderLineType(aLType, rci, aParentDrawStates);
    gl.PopMatrix();
  }
  const TCAD_EntityList* pattern = aEntity.LTypeElist();
  if (pattern == nullptr) return;
  const auto strip = [&gl, &rise](const TPoint3D& p) {
    gl.Begin(gl::LINE_STRIP);
    gl.Vertex3d(p.x, p.y, p.z);
    gl.Vertex3d(p.x + rise.x, p.y + rise.y, p.z + rise.z);
    gl.End();
  };
  // The strips are drawn after the last PopMatrix, so they start at the unraised pattern and span
  // the full rise. Elements that are neither lines nor points get none.
  for (int i = 0; i < pattern->Count(); ++i) {
    const TCAD_Entity* element = pattern->GetItem(i);
    if (const auto* line = dynamic_cast<const TLine_*>(element)) {
      strip(line->P1());
      strip(line->P2());
    } else if (const auto* dot = dynamic_cast<const TPoint_*>(element)) {
      strip(dot->P1());
    }
  }
}

bool SnapModeOn(const TCAD_Entity& aEntity, std::int32_t aMode) {
  // Every bit of aMode must be set in OSMode; a mask of several modes is not met by one of them.
  ICADDocument* document = aEntity.Document();
  return document != nullptr && (document->Globals().OSMode & aMode) == aMode;
}

TSnapSquare SnapSquare(const TPoint& P_, const TFangContextInfo& FCI) {
  // Integer division: a width of 11 gives h = 5 and a square 10 wide. P1 takes the smaller X and
  // the larger Y, so code that needs ordered corners goes through OrderedRect.
  const std::int32_t h = FCI.Fangrectwidth / 2;
  return {{P_.X - h, P_.Y + h}, {P_.X + h, P_.Y - h}};
}

TPoint2D ToScreen2D(const TPoint& p) { return {static_cast<double>(p.X), static_cast<double>(p.Y)}; }

TDblRect OrderedRect(const TPoint& A, const TPoint& B) {
  return {static_cast<double>(std::min(A.X, B.X)), static_cast<double>(std::min(A.Y, B.Y)),
          static_cast<double>(std::max(A.X, B.X)), static_cast<double>(std::max(A.Y, B.Y))};
}

bool InsideOrOnEdge(const std::vector<TPoint>& aPolygon, const TPoint& aPoint) {
  TPolygon polygon;
  for (const TPoint& p : aPolygon) polygon.Add(ToScreen2D(p));
  // Comparing with piOutside alone makes a hit on the edge count as inside.
  return polygon.IsPointInPolygon(ToScreen2D(aPoint)) != piOutside;
}

std::vector<TPoint> ScreenPoints(const TPointList& aPoints, const TFangContextInfo& FCI, const Matrix& S) {
  std::vector<TPoint> result;
  result.reserve(aPoints.size());
  for (const TPoint3D& p : aPoints) result.push_back(FCI.map_fn(p, &S));
  return result;
}

bool AllInRect(const std::vector<TPoint>& aPoints, const TPoint& RectP1, const TPoint& RectP2) {
  const TDblRect rect = OrderedRect(RectP1, RectP2);
  return std::all_of(aPoints.begin(), aPoints.end(),
                     [&rect](const TPoint& p) { return TCADEntityUtils::IsPointInRect(ToScreen2D(p), rect); });
}

bool OfferIntersections(TCAD_Entity& aEntity, const TPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult, bool aSkipExcluded,
                        const std::function<void(TCAD_Entity&, TPointList&)>& aAsk,
                        const std::function<TPoint3D(const TPoint3D&)>& aToLocal) {
  if (!FCI.map_fn) return false;
  bool result = false;
  // Row vectors: the entity's matrix applies first, then the view's. Since S contains the entity's
  // matrix, a world point must go back through aToLocal before it is mapped, or that matrix would
  // act twice.
  const Matrix S = FCI.OCS ? aEntity.OCS_WCS().MatrixMultiply(*FCI.OCS) : aEntity.OCS_WCS();
  // The count is taken once, so entries added to the list during the loop are not visited; a
  // negative inx starts at 0.
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    TCAD_Entity* e = Fangresult.EntityList[static_cast<std::size_t>(i)];
    if (e == nullptr || e == &aEntity || (aSkipExcluded && e == FCI.ExcludeEntity)) continue;
    TPointList points;
    aAsk(*e, points);
    for (const TPoint3D& q : points) {
      // The pixel comes from the local point, but the untransformed world point q is what is
      // offered as the snap point.
      if (TCAD_Entity::Check_closest_vertex(FCI.map_fn(aToLocal(q), &S), P, Fangresult, OsModeIntersection, q)) {
        Fangresult.Entity = &aEntity;
        result = true;
      }
    }
  }
  return result;
}

bool PointInPathBody(const TPointList& aPath, double aThickness, bool aThick, bool aClosed, const TPoint& aPoint,
                     const TFangContextInfo& FCI, const Matrix& S) {
  const std::vector<TPoint> base = ScreenPoints(aPath, FCI, S);
  TPointList raised = aPath;
  // The path is raised in local coordinates before projection, so base[i] and top[i] are the two
  // ends of the same vertical edge; the side quads below rely on this pairing.
  TPointListHelper::MoveByXYZ(raised, 0.0, 0.0, aThickness);
  const std::vector<TPoint> top = ScreenPoints(raised, FCI, S);
  if (aClosed && base.size() > 2) {
    if (InsideOrOnEdge(base, aPoint)) return true;
    if (aThick && InsideOrOnEdge(top, aPoint)) return true;
  }
  if (!aThick) return false;
  // Written as i + 1 < size because size() - 1 would wrap round for an empty path. The corners run
  // along the base and back along the top, so the quad does not cross itself.
  for (std::size_t i = 0; i + 1 < base.size(); ++i)
    if (InsideOrOnEdge({base[i], base[i + 1], top[i + 1], top[i]}, aPoint)) return true;
  return aClosed && !base.empty() && InsideOrOnEdge({base.back(), base.front(), top.front(), top.back()}, aPoint);
}

bool InBlockList(const TCAD_Entity& aEntity) {
  return aEntity.ParentEntityList() != nullptr && aEntity.ParentEntityList()->ListType() == TEntityListType::eltBlock;
}

// Both matrices are copied, but the entity, the context and the result are held by reference and
// must outlive this object.
TSnapOffer::TSnapOffer(TCAD_Entity& aEntity, const Matrix& aScreen, const TPoint& P_, const TFangContextInfo& FCI,
                       TFangResult& aResult)
    : FEntity(aEntity), FScreen(aScreen), FWorld(aEntity.OCS_WCS()), FSearch(P_), FCI(FCI), FResult(aResult) {
  // For an entity in a block list its own matrix is not enough to reach the world, so the matrix
  // carried by the context is applied after it.
  if (InBlockList(aEntity) && FCI.OCS) FWorld = FWorld.MatrixMultiply(*FCI.OCS);
}

void TSnapOffer::Offer(const TPoint3D& aLocal, std::int32_t aMode) {
  OfferWorld(aLocal, TransformPointProjective(aLocal, FWorld), aMode);
}

void TSnapOffer::OfferWorld(const TPoint3D& aLocalForScreen, const TPoint3D& aWorld, std::int32_t aMode) {
  if (!FCI.map_fn) return;
  const TPoint screen = FCI.map_fn(aLocalForScreen, &FScreen);
  if (TCAD_Entity::Check_closest_vertex(screen, FSearch, FResult, aMode, aWorld)) FResult.Entity = &FEntity;
}

}  // namespace korvant::drafting
