#include "cad/offscreen/OffscreenPicture.h"

#include <algorithm>
#include <stdexcept>

#include "cad/offscreen/OffscreenTarget.h"

namespace korvant {

std::array<std::uint8_t, 4> TRGBAPicture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) throw std::out_of_range("The pixel lies outside the picture.");
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
  return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
}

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
