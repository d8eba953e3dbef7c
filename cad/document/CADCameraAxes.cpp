#include "cad/document/CADCameraAxes.h"

#include <algorithm>

namespace korvant {

TCameraAxes TCameraAxes::Of(const TCADCamera& aCamera, const TGLSceneBuffer& aBuffer, const Matrix& aOCS) {
  TCameraAxes axes;
  axes.Origin = aCamera.Target();
  const double pixels = ShareOfShorterSide * double(std::min(aBuffer.Width(), aBuffer.Height()));
  const double length = pixels * aBuffer.PixelToDistance(double(aCamera.CameraZDistance));
  // The drawing's unit axes as the orientation carries them (translation taken off).
  const TPoint3D zero = ZeroPoint3D.Transform(aOCS);
  const std::array<TPoint3D, 3> units{TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, TPoint3D{0, 0, 1}};
  for (std::size_t i = 0; i < units.size(); ++i)
    axes.Ends[i] = axes.Origin + (units[i].Transform(aOCS) - zero).NormalizeOrOrigin() * length;
  return axes;
}

void TCameraAxes::Draw(TRenderContextInfo& rci) const {
  IGLFacade& gl = *rci.GL;
  // Straight on the context: the attribute stack gives back what the state cache believes.
  gl.PushAttrib(gl::ENABLE_BIT | gl::CURRENT_BIT | gl::LINE_BIT);
  gl.Disable(gl::DEPTH_TEST);
  gl.Disable(gl::LIGHTING);
  gl.Disable(gl::TEXTURE_2D);
  gl.Disable(gl::LINE_STIPPLE);
  gl.LineWidth(LineWidth);
  gl.Begin(gl::LINES);
  for (std::size_t i = 0; i < Ends.size(); ++i) {
    gl.Color4f(Colours[i][0], Colours[i][1], Colours[i][2], 1.0f);
    gl.Vertex3d(Origin.x, Origin.y, Origin.z);
    gl.Vertex3d(Ends[i].x, Ends[i].y, Ends[i].z);
  }
  gl.End();
  gl.PopAttrib();
}

}  // namespace korvant
