#pragma once
// Sphere, cylinder and disk drawn through the GL facade with normals, in the layout GLU's quadrics
// use (z is the axis; the cylinder runs from z = 0 to z = height). Our own code, so nothing calls
// GL outside the facade.

#include "cad/GLFacade.h"

namespace korvant {

// The GLU quadric settings, with GLU's numbers.
namespace glu {
inline constexpr GLenum SMOOTH = 100000;
inline constexpr GLenum FLAT = 100001;
inline constexpr GLenum NONE = 100002;
inline constexpr GLenum POINT = 100010;
inline constexpr GLenum LINE = 100011;
inline constexpr GLenum FILL = 100012;
inline constexpr GLenum SILHOUETTE = 100013;
inline constexpr GLenum OUTSIDE = 100020;
inline constexpr GLenum INSIDE = 100021;
}  // namespace glu

// What gluQuadricDrawStyle, gluQuadricNormals, gluQuadricOrientation and gluQuadricTexture set.
struct TGLUQuadric {
  GLenum DrawStyle = glu::FILL;
  GLenum Normals = glu::SMOOTH;
  GLenum Orientation = glu::OUTSIDE;
  bool TextureCoords = false;
};

// Stacks of quad strips from the south pole (z = -radius) to the north pole.
void DrawSphere(IGLFacade& gl, double aRadius, int aSlices, int aStacks);
// Stacks of quad strips from z = 0 to z = aHeight, the radius going linearly from base to top.
void DrawCylinder(IGLFacade& gl, double aBaseRadius, double aTopRadius, double aHeight, int aSlices, int aStacks);
// Rings of quad strips in the plane z = 0 from the inner to the outer radius, normal +z.
void DrawDisk(IGLFacade& gl, double aInnerRadius, double aOuterRadius, int aSlices, int aLoops);


// The same shapes with a quadric's settings, in GLU's layout: angle a = 2pi i / slices puts a point
// at (r sin a, r cos a); draw style fill (quad strips; the disk's centre loop a triangle fan when
// its inner radius is 0), line (rings and lines along the slices), silhouette (cylinder: the lines
// along the slices; disk: the outer and inner circle) or point; normals none, flat (one per face)
// or smooth (one per vertex); orientation inside flips the normals and the winding; texture
// coordinates s = 1 - i / slices, t = j / stacks (cylinder and sphere) and
// (0.5 + x / 2R, 0.5 + y / 2R) (disk).
void DrawSphere(IGLFacade& gl, const TGLUQuadric& q, double aRadius, int aSlices, int aStacks);
void DrawCylinder(IGLFacade& gl, const TGLUQuadric& q, double aBaseRadius, double aTopRadius, double aHeight,
                  int aSlices, int aStacks);
void DrawDisk(IGLFacade& gl, const TGLUQuadric& q, double aInnerRadius, double aOuterRadius, int aSlices, int aLoops);

}  // namespace korvant
