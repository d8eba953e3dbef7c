/*
 * Turns spheres, cylinders and disks into Begin/End batches sent through the GL facade, in two
 * families of overloads. Those without a TGLUQuadric draw filled quad strips and start their angle
 * at +X. Those with one start at +Y and take draw style, normals, orientation and texture
 * coordinates from the settings. There each shape wraps its geometry in a vertex lambda, which its
 * own fill loops call; sphere and cylinder pass the same lambda to a shared grid routine for
 * points and lines. Arguments are checked before the first GL call, so a throw cannot leave a
 * Begin open.
 */
#include "cad/GLQuadrics.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korvant {

namespace {
// Both counts are used as divisors, and the slice count also as a modulus, so zero must be stopped
// before any angle or radius is worked out. A count of 1 is accepted.
void RequireSubdivisions(int a, int b) {
  if (a < 1 || b < 1) throw std::invalid_argument("A quadric needs at least one slice and one stack.");
}
}  // namespace

void DrawSphere(IGLFacade& gl, double aRadius, int aSlices, int aStacks) {
  RequireSubdivisions(aSlices, aStacks);
  const double pi = std::numbers::pi;
  for (int j = 0; j < aStacks; ++j) {
    // Latitude runs from -pi/2 to pi/2: with 2 stacks, band 0 covers -pi/2 to 0 and band 1 covers
    // 0 to pi/2.
    const double phi0 = -pi / 2 + pi * j / aStacks;
    const double phi1 = -pi / 2 + pi * (j + 1) / aStacks;
    gl.Begin(gl::QUAD_STRIP);
    for (int i = 0; i <= aSlices; ++i) {
      // The modulo sends the closing column i == aSlices back to angle 0, so its vertices equal
      // the first ones bit for bit. Computing sin(2 pi) instead would give a tiny non-zero value
      // and could open a crack at the seam.
      const double theta = 2 * pi * (i % aSlices) / aSlices;
      // Upper edge before lower edge, with the angle growing counter-clockwise about +z, makes the
      // quads counter-clockwise seen from outside.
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
  // Divides the normal (cos, sin, slope) down to unit length. Base 2, top 1 and height 1 give
  // slope 1 and length 1.414, so the normal is 0.707 outwards and 0.707 along z.
  const double nLength = std::sqrt(1 + slope * slope);
  for (int j = 0; j < aStacks; ++j) {
    const double z0 = aHeight * j / aStacks;
    const double z1 = aHeight * (j + 1) / aStacks;
    // Linear steps from base to top: base 4, top 1 and 3 stacks give the rings 4, 3, 2, 1. The
    // upper ring of one band and the lower ring of the next come from the same expression, so
    // neighbouring bands meet exactly.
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
  // One normal serves the whole flat disk; GL keeps the current normal until another is set, so it
  // can be sent before the first Begin.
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

namespace korvant {

namespace {

// Applies the orientation and texture settings on the way to GL, so the shape code only has to
// work out outward normals. It holds references and must not outlive the draw call that builds it.
struct TQuadricEmitter {
  IGLFacade& gl;
  const TGLUQuadric& q;
  bool Inside() const { return q.Orientation == glu::INSIDE; }
  void Normal(double x, double y, double z) const {
    if (Inside()) gl.Normal3f(float(-x), float(-y), float(-z));
    else gl.Normal3f(float(x), float(y), float(z));
  }
  void Tex(double s, double t) const {
    if (q.TextureCoords) gl.TexCoord2f(float(s), float(t));
  }
};

// Wraps only the closing column: 4 slices give 0, pi/2, pi, 3pi/2 and 0 again. Callers keep the
// unwrapped i for the texture coordinate, which has to reach 0 at the seam instead of jumping back
// to 1.
double SliceAngle(int i, int aSlices) { return 2 * std::numbers::pi * (i == aSlices ? 0 : i) / aSlices; }

// The point, line and silhouette styles of a quadric's slice-by-stack grid: points at every node;
// lines along the slices, and for the line style rings over the stacks aFirstRing..aLastRing.
template <class TVertex>
void DrawQuadricGrid(IGLFacade& gl, GLenum aDrawStyle, int aSlices, int aStacks, int aFirstRing, int aLastRing,
                     const TVertex& vertex) {
  // Column aSlices would repeat column 0, so it is left out here and in the loops below: 8 slices
  // by 4 stacks send 8 * 5 = 40 points.
  if (aDrawStyle == glu::POINT) {
    gl.Begin(gl::POINTS);
    for (int j = 0; j <= aStacks; ++j)
      for (int i = 0; i < aSlices; ++i) vertex(i, j);
    gl.End();
    return;
  }
  for (int i = 0; i < aSlices; ++i) {
    gl.Begin(gl::LINE_STRIP);
    for (int j = 0; j <= aStacks; ++j) vertex(i, j);
    gl.End();
  }
  if (aDrawStyle != glu::LINE) return;
  // LINE_LOOP closes the ring itself. The range may be empty: a sphere of one stack passes 1 to 0
  // and gets no ring.
  for (int j = aFirstRing; j <= aLastRing; ++j) {
    gl.Begin(gl::LINE_LOOP);
    for (int i = 0; i < aSlices; ++i) vertex(i, j);
    gl.End();
  }
}

}  // namespace

void DrawCylinder(IGLFacade& gl, const TGLUQuadric& q, double aBaseRadius, double aTopRadius, double aHeight,
                  int aSlices, int aStacks) {
  RequireSubdivisions(aSlices, aStacks);
  const TQuadricEmitter e{gl, q};
  const double delta = aBaseRadius - aTopRadius;
  const double length = std::sqrt(delta * delta + aHeight * aHeight);
  // The side's normal is the slant line turned by a right angle, already of unit length: base 3,
  // top 0 and height 4 give length 5, zNormal 0.6 and xyNormal 0.8. Equal radii with zero height
  // have no slant, so the normal falls back to purely radial.
  const double zNormal = length > 0 ? delta / length : 0.0;
  const double xyNormal = length > 0 ? aHeight / length : 1.0;
  const auto radiusAt = [&](int j) { return aBaseRadius - delta * j / aStacks; };
  const auto zAt = [&](int j) { return aHeight * j / aStacks; };
  const auto vertex = [&](int i, int j) {
    const double a = SliceAngle(i, aSlices);
    // Only smooth normals belong to a vertex; the fill loop sends the flat ones, once per face.
    if (q.Normals == glu::SMOOTH) e.Normal(std::sin(a) * xyNormal, std::cos(a) * xyNormal, zNormal);
    e.Tex(1.0 - static_cast<double>(i) / aSlices, static_cast<double>(j) / aStacks);
    gl.Vertex3d(radiusAt(j) * std::sin(a), radiusAt(j) * std::cos(a), zAt(j));
  };
  if (q.DrawStyle == glu::FILL) {
    for (int j = 0; j < aStacks; ++j) {
      gl.Begin(gl::QUAD_STRIP);
      for (int i = 0; i <= aSlices; ++i) {
        // Column i completes the face between i - 1 and i, so the face's normal goes out just
        // before that column, taken at the middle angle: with 4 slices, i = 1 gives pi/4. GL's
        // flat shading colours a strip's quad from its last vertex, which is in this column.
        // Column 0 completes no face.
        if (q.Normals == glu::FLAT && i > 0) {
          const double a = 2 * std::numbers::pi * (i - 0.5) / aSlices;
          e.Normal(std::sin(a) * xyNormal, std::cos(a) * xyNormal, zNormal);
        }
        // Outside the lower ring comes first, inside the upper: the winding turns with the normals.
        if (e.Inside()) {
          vertex(i, j + 1);
          vertex(i, j);
        } else {
          vertex(i, j);
          vertex(i, j + 1);
        }
      }
      gl.End();
    }
    return;
  }
  // Both end circles are real rings here, so the range covers 0 to aStacks.
  DrawQuadricGrid(gl, q.DrawStyle, aSlices, aStacks, 0, aStacks, vertex);
}

void DrawDisk(IGLFacade& gl, const TGLUQuadric& q, double aInnerRadius, double aOuterRadius, int aSlices, int aLoops) {
  RequireSubdivisions(aSlices, aLoops);
  const TQuadricEmitter e{gl, q};
  if (q.Normals != glu::NONE) e.Normal(0, 0, 1);
  // Fits the outer circle into the unit texture square: for radius 2 the scale is 0.25, so x = 2
  // maps to 1 and x = -2 to 0. A zero outer radius maps everything to the middle.
  const double texScale = aOuterRadius != 0 ? 1.0 / (2 * aOuterRadius) : 0.0;
  const auto vertex = [&](int i, double r) {
    const double a = SliceAngle(i, aSlices);
    const double x = r * std::sin(a);
    const double y = r * std::cos(a);
    e.Tex(0.5 + x * texScale, 0.5 + y * texScale);
    gl.Vertex3d(x, y, 0);
  };
  const double dr = (aOuterRadius - aInnerRadius) / aLoops;
  const auto radius = [&](int j) { return aOuterRadius - dr * j; };  // loop 0 is the outer ring
  if (q.DrawStyle == glu::FILL) {
    int loops = aLoops;
    // Only an inner radius of exactly 0 gets the fan. The fan replaces the innermost loop, so the
    // strips below draw one loop fewer, and none at all when aLoops is 1.
    if (aInnerRadius == 0.0) {
      // The centre loop is a fan around the middle.
      --loops;
      gl.Begin(gl::TRIANGLE_FAN);
      e.Tex(0.5, 0.5);
      gl.Vertex3d(0, 0, 0);
      const double r = radius(aLoops - 1);
      // Slice angles grow from +Y towards +X, clockwise seen from +z. An outside disk therefore
      // walks its rim backwards to be counter-clockwise from +z, and an inside one walks forwards.
      if (e.Inside()) {
        for (int i = 0; i <= aSlices; ++i) vertex(i, r);
      } else {
        for (int i = aSlices; i >= 0; --i) vertex(i, r);
      }
      gl.End();
    }
    for (int j = 0; j < loops; ++j) {
      gl.Begin(gl::QUAD_STRIP);
      for (int i = 0; i <= aSlices; ++i) {
        // Mirroring the column order reverses the winding while the outer ring still comes first:
        // inside with 4 slices runs 4, 3, 2, 1, 0.
        const int k = e.Inside() ? aSlices - i : i;
        vertex(k, radius(j));
        vertex(k, radius(j + 1));
      }
      gl.End();
    }
    return;
  }
  if (q.DrawStyle == glu::POINT) {
    gl.Begin(gl::POINTS);
    for (int j = 0; j <= aLoops; ++j)
      for (int i = 0; i < aSlices; ++i) vertex(i, radius(j));
    gl.End();
    return;
  }
  // Rings: all of them for the line style, the outer and (when there is one) the inner edge for
  // the silhouette.
  for (int j = 0; j <= aLoops; ++j) {
    const bool edge = j == 0 || (j == aLoops && aInnerRadius != 0.0);
    if (q.DrawStyle == glu::SILHOUETTE && !edge) continue;
    // A ring of radius 0 would be a loop of coincident points.
    if (radius(j) == 0.0) continue;
    gl.Begin(gl::LINE_LOOP);
    for (int i = 0; i < aSlices; ++i) vertex(i, radius(j));
    gl.End();
  }
  if (q.DrawStyle == glu::LINE) {
    for (int i = 0; i < aSlices; ++i) {
      gl.Begin(gl::LINE_STRIP);
      // A spoke is straight, so two vertices are enough however many loops there are.
      vertex(i, aInnerRadius);
      vertex(i, aOuterRadius);
      gl.End();
    }
  }
}

void DrawSphere(IGLFacade& gl, const TGLUQuadric& q, double aRadius, int aSlices, int aStacks) {
  RequireSubdivisions(aSlices, aStacks);
  const TQuadricEmitter e{gl, q};
  const double pi = std::numbers::pi;
  // Stack j at the polar angle pi j / stacks from +Z.
  const auto vertex = [&](int i, int j) {
    const double a = SliceAngle(i, aSlices);
    const double rho = pi * j / aStacks;
    const double nx = std::sin(rho) * std::sin(a);
    const double ny = std::sin(rho) * std::cos(a);
    const double nz = std::cos(rho);
    if (q.Normals == glu::SMOOTH) e.Normal(nx, ny, nz);
    // Stack 0 is the north pole, so counting t down from 1 puts 1 at +z and 0 at -z, the same
    // upward direction as on the cylinder.
    e.Tex(1.0 - static_cast<double>(i) / aSlices, 1.0 - static_cast<double>(j) / aStacks);
    gl.Vertex3d(aRadius * nx, aRadius * ny, aRadius * nz);
  };
  if (q.DrawStyle == glu::FILL) {
    for (int j = 0; j < aStacks; ++j) {
      gl.Begin(gl::QUAD_STRIP);
      for (int i = 0; i <= aSlices; ++i) {
        // As on the cylinder, but centred in both directions: with 4 slices and 2 stacks, the
        // first face has a = rho = pi/4 and the normal (0.5, 0.5, 0.707).
        if (q.Normals == glu::FLAT && i > 0) {
          const double a = 2 * pi * (i - 0.5) / aSlices;
          const double rho = pi * (j + 0.5) / aStacks;
          e.Normal(std::sin(rho) * std::sin(a), std::sin(rho) * std::cos(a), std::cos(rho));
        }
        // Stacks run downwards here: outside the lower ring comes first as for the cylinder.
        if (e.Inside()) {
          vertex(i, j);
          vertex(i, j + 1);
        } else {
          vertex(i, j + 1);
          vertex(i, j);
        }
      }
      gl.End();
    }
    return;
  }
  // The poles are points: no ring there.
  DrawQuadricGrid(gl, q.DrawStyle, aSlices, aStacks, 1, aStacks - 1, vertex);
}

}  // namespace korvant
