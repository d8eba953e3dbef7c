/*
 * Fills a kind registry with the drafting entities by calling the registration function of each
 * entity family in turn; it keeps no state, so the registry passed in gets just what those calls
 * add.
 */
#include "cad/entities/drafting/DraftingRegistrations.h"

#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADDimensionAligned.h"
#include "cad/entities/drafting/CADHatch.h"
#include "cad/entities/drafting/CADInsert.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLeader.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/drafting/CADRay.h"
#include "cad/entities/drafting/CADSpline.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/drafting/CADViewport.h"

namespace korvant {

// A new drafting family needs its header included above and its call in this list, or the registry
// never hears of it; the viewport's call, for one, brings in kind 29.
void RegisterDraftingEntities(TCADEntityRegistry& aRegistry) {
  RegisterLineEntities(aRegistry);
  RegisterRayEntities(aRegistry);
  RegisterCircleEntities(aRegistry);
  RegisterArcEntities(aRegistry);
  RegisterPolylineEntities(aRegistry);
  RegisterLWPolylineEntities(aRegistry);
  RegisterSplineEntities(aRegistry);
  RegisterLeaderEntities(aRegistry);
  RegisterHatchEntities(aRegistry);
  RegisterTextEntities(aRegistry);
  RegisterInsertEntities(aRegistry);
  RegisterDimensionEntities(aRegistry);
  RegisterViewportEntities(aRegistry);
}

}  // namespace korvant
