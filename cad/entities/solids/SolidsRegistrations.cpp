/*
 * Hands one registry in turn to the registration function of each family of solids, so that a
 * caller needs a single call; a new family joins by adding its own call to this list.
 */
#include "cad/entities/solids/SolidsRegistrations.h"

#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADArrows.h"
#include "cad/entities/solids/CADLight.h"
#include "cad/entities/solids/CADMeshes.h"
#include "cad/entities/solids/CADPlane.h"
#include "cad/entities/solids/CADQuadricCircle.h"
#include "cad/entities/solids/CADShadowPlane.h"

namespace korvant {

void RegisterSolidEntities(TCADEntityRegistry& aRegistry) {
  RegisterFaceEntities(aRegistry);
  RegisterMeshEntities(aRegistry);
  RegisterPlaneEntities(aRegistry);
  RegisterShadowPlaneEntities(aRegistry);
  RegisterArrowEntities(aRegistry);
  RegisterLightEntities(aRegistry);
  RegisterQuadricCircleEntities(aRegistry);
}

}  // namespace korvant
