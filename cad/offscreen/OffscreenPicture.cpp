/*
 * Renders one frame of a copied scene buffer into an off-screen target and returns its pixels as a
 * picture, top row first.
 */
#include "cad/offscreen/OffscreenPicture.h"

#include <algorithm>
#include <stdexcept>

#include "cad/offscreen/OffscreenTarget.h"

namespace korvant {

TRGBAPicture RenderToPicture(const TGLSceneBuffer& aBuffer, int aWidth, int aHeight,
                             const std::function<void(TRenderContextInfo&)>& aDraw, int aRenderDPI) {
  TOffscreenTarget target(aWidth, aHeight);
  // The settings below go into this copy, so aBuffer keeps its own callback, context and viewport.
  TGLSceneBuffer buffer = aBuffer;
  buffer.OnChange = nullptr;  // the picture's frame is no change of the on-screen view
  buffer.RenderingContext = &target.GL();
  buffer.SetViewport(aWidth, aHeight);
  TRenderContextInfo rci(target.GL());
  rci.drawState = TDrawState::dsPrinting;
  rci.renderDPI = aRenderDPI;
  buffer.Render(rci, aDraw);
  return TRGBAPicture{aWidth, aHeight, target.ReadRowsTopFirst()};
}

}  // namespace korvant
