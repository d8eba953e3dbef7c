#pragma once
// Sends a scene's light sources to GL. The lights are children of the view's root node and turn
// with it, so they are positioned in the root's frame.

#include <vector>

#include "cad/GLSceneNodes.h"
#include "cad/RenderContext.h"

namespace korvant {

// Call with the camera's view matrix loaded. The shining light sources among aRoot's children, in
// child order, become LIGHT0 … LIGHT7 (more than eight are left out) with their colours and
// attenuation, and the remaining of the eight are switched off:
// - omni: at the node's position, spot cut-off 180;
// - spot: at the node's position, shining along SpotDirection with its exponent and cut-off;
// - parallel: from infinitely far, shining along SpotDirection (GL position (−direction, 0)).
// Lighting is switched on when at least one light shines, off otherwise. Answers how many shine.
// aRegistered are further sources owned elsewhere (entities' lights), in the root's frame too,
// taken after the root's children within the same eight.
int SetupLights(TRenderContextInfo& rci, const TGLBaseSceneObject& aRoot,
                const std::vector<const TGLLightSource*>& aRegistered = {});

}  // namespace korvant
