#pragma once
// The axes a view shows while a drag turns the drawing: three lines from the point the camera
// looks at, along the drawing's X (red), Y (green) and Z (blue) as the view's orientation has
// turned them. Drawn where the camera itself stands they would never be seen (they would lie in
// the eye's plane or along the line of sight), so they stand at the camera's target, in the
// middle of the viewer, and turn with the drawing while the mouse drags.

#include <array>

#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "core/CADPoints.h"

namespace korvant {

struct TCameraAxes {
  // An axis lying across the line of sight is a quarter of the viewer's shorter side long.
  static constexpr double ShareOfShorterSide = 0.25;
  static constexpr float LineWidth = 2.0f;
  // X, Y, Z: red, green, blue.
  static constexpr std::array<std::array<float, 3>, 3> Colours{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};

  TPoint3D Origin;               // world coordinates
  std::array<TPoint3D, 3> Ends;  // world coordinates, X, Y, Z

  // The axes of a frame of aBuffer seen by aCamera, for a drawing turned by aOCS (the view's
  // current orientation).
  static TCameraAxes Of(const TCADCamera& aCamera, const TGLSceneBuffer& aBuffer, const Matrix& aOCS);
  // Draws them over the scene (no depth test, no lighting); the GL state is left as it was.
  void Draw(TRenderContextInfo& rci) const;
};

}  // namespace korvant
