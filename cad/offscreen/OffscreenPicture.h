#pragma once
// One frame of a scene rendered off screen into a picture: what the document's image output
// draws into report bitmaps, with the on-screen view's camera and background, in a context of its
// own that lives for this one picture.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "cad/GLSceneBuffer.h"
#include "cad/RGBAPicture.h"

namespace korvant {

// Renders one frame as aBuffer would (camera, background, lights), at aWidth × aHeight pixels,
// with the render context printing at aRenderDPI (so scene objects draw directly and keep no
// display list of the picture's short-lived context). aBuffer itself is not changed. Throws std::runtime_error
// when no off-screen context can be had, std::invalid_argument for a size outside 1 … 16384.
TRGBAPicture RenderToPicture(const TGLSceneBuffer& aBuffer, int aWidth, int aHeight,
                             const std::function<void(TRenderContextInfo&)>& aDraw, int aRenderDPI = 96);

}  // namespace korvant
