#pragma once
// Sphere, cylinder and disk drawn through the GL facade with normals, in the layout GLU's quadrics
// use (z is the axis; the cylinder runs from z = 0 to z = height). Our own code, so nothing calls
// GL outside the facade.

#include "cad/GLFacade.h"

namespace korvant {

// Stacks of quad strips from the south pole (z = -radius) to the north pole.
void DrawSphere(IGLFacade& gl, double aRadius, int aSlices, int aStacks);
// Stacks of quad strips from z = 0 to z = aHeight, the radius going linearly from base to top.
void DrawCylinder(IGLFacade& gl, double aBaseRadius, double aTopRadius, double aHeight, int aSlices, int aStacks);
// Rings of quad strips in the plane z = 0 from the inner to the outer radius, normal +z.
void DrawDisk(IGLFacade& gl, double aInnerRadius, double aOuterRadius, int aSlices, int aLoops);

}  // namespace korvant
