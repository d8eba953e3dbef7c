#include "cad/GLQuadrics.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korvant {

namespace {
void RequireSubdivisions(int a, int b) {
  if (a < 1 || b < 1) throw std::invalid_argument("A quadric needs at least one slice and one stack.");
}
}  // namespace

void DrawSphere(IGLFacade& gl, double aRadius, int aSlices, int aStacks) {
  RequireSubdivisions(aSlices, aStacks);
  const double pi = std::numbers::pi;
  for (int j = 0; j < aStacks; ++j) {
    const double phi0 = -pi / 2 + pi * j / aStacks;
    const double phi1 = -pi / 2 + pi * (j + 1) / aStacks;
    gl.Begin(gl::QUAD_STRIP);
    for (int i = 0; i <= aSlices; ++i) {
      const double theta = 2 * pi * (i % aSlices) / aSlices;
      for (double phi : {phi1, phi0}) {
        const double nx = std::cos(phi) * std::cos(theta);
        const double ny = std::cos(phi) * std::sin(theta);
        const double nz = std::sin(phi);
        gl.Normal3f(float(nx), float(ny), float(nz));
        gl.Vertex3d(aRadius * nx, aRadius * ny, aRadius * nz);
      }
    }
    gl.End();
  }
}

void DrawCylinder(IGLFacade& gl, double aBaseRadius, double aTopRadius, double aHeight, int aSlices, int aStacks) {
  RequireSubdivisions(aSlices, aStacks);
  const double pi = std::numbers::pi;
  // The side's normal leans by the slope of the radius along the axis.
  const double slope = aHeight != 0 ? (aBaseRadius - aTopRadius) / aHeight : 0.0;
  const double nLength = std::sqrt(1 + slope * slope);
  for (int j = 0; j < aStacks; ++j) {
    const double z0 = aHeight * j / aStacks;
    const double z1 = aHeight * (j + 1) / aStacks;
    const double r0 = aBaseRadius + (aTopRadius - aBaseRadius) * j / aStacks;
    const double r1 = aBaseRadius + (aTopRadius - aBaseRadius) * (j + 1) / aStacks;
    gl.Begin(gl::QUAD_STRIP);
    for (int i = 0; i <= aSlices; ++i) {
      const double theta = 2 * pi * (i % aSlices) / aSlices;
      const double c = std::cos(theta);
      const double s = std::sin(theta);
      gl.Normal3f(float(c / nLength), float(s / nLength), float(slope / nLength));
      gl.Vertex3d(r0 * c, r0 * s, z0);
      gl.Vertex3d(r1 * c, r1 * s, z1);
    }
    gl.End();
  }
}

void DrawDisk(IGLFacade& gl, double aInnerRadius, double aOuterRadius, int aSlices, int aLoops) {
  RequireSubdivisions(aSlices, aLoops);
  const double pi = std::numbers::pi;
  gl.Normal3f(0, 0, 1);
  for (int j = 0; j < aLoops; ++j) {
    const double r0 = aInnerRadius + (aOuterRadius - aInnerRadius) * j / aLoops;
    const double r1 = aInnerRadius + (aOuterRadius - aInnerRadius) * (j + 1) / aLoops;
    gl.Begin(gl::QUAD_STRIP);
    for (int i = 0; i <= aSlices; ++i) {
      const double theta = 2 * pi * (i % aSlices) / aSlices;
      gl.Vertex3d(r1 * std::cos(theta), r1 * std::sin(theta), 0);
      gl.Vertex3d(r0 * std::cos(theta), r0 * std::sin(theta), 0);
    }
    gl.End();
  }
}

}  // namespace korvant
