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
  ICADDocument* document = aEntity.Document();
  return document != nullptr && (document->Globals().OSMode & aMode) == aMode;
}

TSnapSquare SnapSquare(const TPoint& P_, const TFangContextInfo& FCI) {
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

bool InBlockList(const TCAD_Entity& aEntity) {
  return aEntity.ParentEntityList() != nullptr && aEntity.ParentEntityList()->ListType() == TEntityListType::eltBlock;
}

TSnapOffer::TSnapOffer(TCAD_Entity& aEntity, const Matrix& aScreen, const TPoint& P_, const TFangContextInfo& FCI,
                       TFangResult& aResult)
    : FEntity(aEntity), FScreen(aScreen), FWorld(aEntity.OCS_WCS()), FSearch(P_), FCI(FCI), FResult(aResult) {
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
