#include "cad/offscreen/OffscreenPicture.h"

#include <algorithm>
#include <stdexcept>

#include "cad/offscreen/OffscreenTarget.h"

namespace korvant {

TRGBAPicture RenderToPicture(const TGLSceneBuffer& aBuffer, int aWidth, int aHeight,
                             const std::function<void(TRenderContextInfo&)>& aDraw, int aRenderDPI) {
  TOffscreenTarget target(aWidth, aHeight);
  TGLSceneBuffer buffer = aBuffer;
  buffer.OnChange = nullptr;  // the picture's frame is no change of the on-screen view
  buffer.RenderingContext = &target.GL();
  buffer.SetViewport(aWidth, aHeight);
  TRenderContextInfo rci(target.GL());
  rci.drawState = TDrawState::dsPrinting;
  rci.renderDPI = aRenderDPI;
  buffer.Render(rci, aDraw);
  const std::vector<std::uint8_t> bottomUp = target.ReadPixels();

  TRGBAPicture picture{aWidth, aHeight, std::vector<std::uint8_t>(bottomUp.size())};
  const std::size_t row = static_cast<std::size_t>(aWidth) * 4;
  for (int y = 0; y < aHeight; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(aHeight - 1 - y)), row,
                picture.Pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  return picture;
}

}  // namespace korvant
