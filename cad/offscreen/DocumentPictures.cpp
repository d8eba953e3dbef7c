/*
 * Turns a document into pictures held in memory. DrawBitmap renders the current view itself, while
 * DrawBitmap2 and both DrawMetafile overloads go through RenderOffscreen, which builds a temporary
 * view with the on-screen camera and can fit it to the drawing. Callers give the wanted size in
 * the target object, and it is checked before rendering. Results are assigned only after rendering
 * has succeeded, so an exception leaves the target picture as it was.
 */
#include "cad/offscreen/DocumentPictures.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "cad/document/CADView.h"
#include "cad/offscreen/OffscreenPicture.h"

namespace korvant {

namespace {

// The limit is inclusive. The message in CheckImageSize spells the number out, so change both
// together.
constexpr int DocImageMaxSide = 16384;
constexpr int ReportDPI = 300;

void CheckImageSize(int W, int H) {
  if (W < 1 || H < 1 || W > DocImageMaxSide || H > DocImageMaxSide)
    throw std::invalid_argument("The picture size " + std::to_string(W) + " x " + std::to_string(H) +
                                " lies outside 1 to 16384 pixels.");
}

// The rectangle (aX, aY, aW, aH) of aSource as a picture of its own.
TRGBAPicture CutPicture(const TRGBAPicture& aSource, int aX, int aY, int aW, int aH) {
  TRGBAPicture out;
  out.Width = aW;
  out.Height = aH;
  out.DotsPerInch = aSource.DotsPerInch;
  // Four values per pixel. The caller must keep the rectangle inside the source, since the row
  // copies below do not check it.
  out.Pixels.assign(static_cast<std::size_t>(aW) * static_cast<std::size_t>(aH) * 4, 0);
  for (int y = 0; y < aH; ++y) {
    // For a source 900 wide, the row at aX 300 and aY 200 starts at (200 * 900 + 300) * 4 =
    // 721200.
    const auto* from = aSource.Pixels.data() +
                       (static_cast<std::size_t>(aY + y) * static_cast<std::size_t>(aSource.Width) + aX) * 4;
    std::copy(from, from + static_cast<std::size_t>(aW) * 4,
              out.Pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * aW * 4));
  }
  return out;
}

}  // namespace

TRGBAPicture RenderViewPicture(TCAD_View& aView, int aWidth, int aHeight, int aRenderDPI) {
  return RenderToPicture(aView.Buffer(), aWidth, aHeight, [&aView](TRenderContextInfo& r) { aView.DrawRoot(r); },
                         aRenderDPI);
}

void DrawBitmap(TCAD_Document& aDocument, TRGBAPicture* ABitmap, int dpi) {
  TCAD_View* view = aDocument.CurrentView();
  // Without a bitmap or a current view nothing happens and no error is raised.
  if (ABitmap == nullptr || view == nullptr) return;
  CheckImageSize(ABitmap->Width, ABitmap->Height);
  TRGBAPicture picture = RenderViewPicture(*view, ABitmap->Width, ABitmap->Height, dpi);
  aDocument.CountImageFrame();
  picture.DotsPerInch = dpi;
  *ABitmap = std::move(picture);
}

namespace {

TRGBAPicture RenderOffscreen(TCAD_Document& aDocument, int W, int H, double aZoomFactor, bool aZoom) {
  CheckImageSize(W, H);
  // The off-screen view: the document's limits and tree, no overlays and no user hooks; it takes
  // over the on-screen camera and orientation and goes with this call, also on failure.
  auto off = std::make_unique<TCAD_View>();
  off->SetScrollsVisible(false);
  off->Resize(W, H);
  // Both hooks hold aDocument by reference, which is fine because the view does not outlive this
  // call.
  off->UpdateLimit = [&aDocument](bool t, TCAD_ViewDimensions& l) { aDocument.UpdateTLimit(t, l); };
  off->OnRender = [&aDocument](TRenderContextInfo& rci, bool s, bool c) { aDocument.Render(rci, s, c); };
  if (TCAD_View* onScreen = aDocument.CurrentView(); onScreen != nullptr) {
    off->ClientAreaCamera().Assign(onScreen->ClientAreaCamera());
    // The orientation and lights, not the render hook: that one would draw through the
    // on-screen view with its overlays.
    TGLOnBaseRootRender ownHook = off->RootGLObject().OnRender;
    off->RootGLObject().Assign(onScreen->RootGLObject());
    // Assign also copies OnRender, so the view's own hook is saved before it and put back after
    // it.
    off->RootGLObject().OnRender = std::move(ownHook);
    off->SetClientAreaColor(onScreen->ClientAreaColor());
  }
  TRGBAPicture picture;
  if (aZoom) {
    // A perspective camera is fitted and rendered once before the final fit. That picture is
    // overwritten below, but its frame is counted, so such a call counts two frames.
    if (off->ClientAreaCamera().CameraStyle == TGLCameraStyle::csPerspective) {
      off->Zoom_Alles(aDocument.CurrentSpace());
      picture = RenderViewPicture(*off, W, H, ReportDPI);
      aDocument.CountImageFrame();
    }
    off->Zoom_Alles(aDocument.CurrentSpace());
    // Scales relative to the fit just made, so it has to come after it.
    off->Zoom(aZoomFactor);
  }
  picture = RenderViewPicture(*off, W, H, ReportDPI);
  aDocument.CountImageFrame();
  picture.DotsPerInch = ReportDPI;
  // Comes after the last render, which still needs the lights.
  off->RemoveAllLightSources();
  return picture;
}

}  // namespace

void DrawBitmap2(TCAD_Document& aDocument, TRGBAPicture& aBitmap, double aZoomFactor, bool aScale) {
  aBitmap = RenderOffscreen(aDocument, aBitmap.Width, aBitmap.Height, aZoomFactor, aScale);
}

void DrawMetafile(TCAD_Document& aDocument, TMetafile& AMetafile, double Korrekturfaktor) {
  TRGBAPicture picture = RenderOffscreen(aDocument, AMetafile.Width, AMetafile.Height, Korrekturfaktor, true);
  AMetafile.BitsPerPixel = PictureBitsForDeviceDepth(AMetafile.DeviceBitsPerPixel);
  AMetafile.Picture = std::move(picture);
}

void DrawMetafile(TCAD_Document& aDocument, TMetafilePrint& metaarray, double Korrekturfaktor) {
  // An empty grid is left alone; this also guards front() and the divisions below.
  if (metaarray.mfiles.empty() || metaarray.mcols == 0 || metaarray.mrows == 0) return;
  const TMetafile& first = metaarray.mfiles.front();
  // The whole grid is rendered as one picture, so the size limit applies to it too: 3 columns of
  // 6000 make 18000 and throw, although one tile would pass.
  const int bigW = first.Width * metaarray.mcols;
  const int bigH = first.Height * metaarray.mrows;
  CheckImageSize(first.Width, first.Height);
  const TRGBAPicture big = RenderOffscreen(aDocument, bigW, bigH, Korrekturfaktor, true);
  const int bits = PictureBitsForDeviceDepth(first.DeviceBitsPerPixel);
  const int tileW = bigW / metaarray.mcols;
  const int tileH = bigH / metaarray.mrows;
  // Surplus files stay untouched, and surplus cells are not cut out.
  const std::size_t tiles = std::min(metaarray.mfiles.size(), std::size_t(metaarray.mcols) * metaarray.mrows);
  for (std::size_t i = 0; i < tiles; ++i) {
    // Tiles run row by row: with 3 columns, index 4 is column 1, row 1.
    const int c = static_cast<int>(i % metaarray.mcols);
    const int r = static_cast<int>(i / metaarray.mcols);
    TMetafile& tile = metaarray.mfiles[i];
    tile.BitsPerPixel = bits;
    tile.Picture = CutPicture(big, c * tileW, r * tileH, tileW, tileH);
  }
}

}  // namespace korvant
