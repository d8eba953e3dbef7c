#pragma once
// A CAD document's image output: its view, or its drawing through an off-screen view of its own,
// rendered into pictures (report bitmaps, metafile tiles) on the off-screen renderer. The document
// only draws into the facade it is handed; everything that needs a context is here. Sizes outside
// 1 … 16384 pixels throw std::invalid_argument and draw nothing; no off-screen context throws
// std::runtime_error.

#include "cad/RGBAPicture.h"
#include "cad/document/CADDocument.h"

namespace korvant {

class TCAD_View;

// One frame of the view as it stands into a picture of its own context (report images).
TRGBAPicture RenderViewPicture(TCAD_View& aView, int aWidth, int aHeight, int aRenderDPI = 96);

// The on-screen view as it stands into aBitmap (its size) at dpi; nullptr, or a document without
// a view, does nothing.
void DrawBitmap(TCAD_Document& aDocument, TRGBAPicture* ABitmap, int dpi);
// The drawing into aBitmap (its size) through an off-screen view at 300 dpi; with aScale zoomed
// to the whole space and then by aZoomFactor.
void DrawBitmap2(TCAD_Document& aDocument, TRGBAPicture& aBitmap, double aZoomFactor, bool aScale);
void DrawMetafile(TCAD_Document& aDocument, TMetafile& AMetafile, double Korrekturfaktor);
// Tiles beyond mcols × mrows are left alone; an empty array returns at once.
void DrawMetafile(TCAD_Document& aDocument, TMetafilePrint& metaarray, double Korrekturfaktor);

}  // namespace korvant
