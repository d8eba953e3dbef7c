/*
 * Collects points and faces in two lists and prints them as OBJ text. The Add methods append to
 * the same lists through Vertex and Face, so one mesh can hold several solids, which share no
 * points. The order of a face's corners decides which side is its outside, so sides and undersides
 * are wound with care. Obj reads the lists without changing them.
 */
#include "report/graphic/models/ModelMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/FormatSettings.h"
#include "core/UnitFormat.h"

namespace korvant::models {

namespace {

// Numbers of the file format: "." always, whatever the process's settings.
std::string MeshNumber(double v) { return FormatGeneral(std::abs(v) < 1e-9 ? 0.0 : v, TFormatSettings()); }

// The product starts as a double, so no integer division cuts it off: k = 6 of 24 segments gives
// pi / 2.
double SegmentAngle(int k) { return 2 * std::numbers::pi * k / TModelMesh::cSegments; }

}  // namespace

int TModelMesh::Vertex(double x, double y, double z) {
  FVertices.push_back({x, y, z});
  // The size after the push is the new point's 1-based number: the first point gets 1. Faces take
  // these numbers, not indices into FVertices.
  return static_cast<int>(FVertices.size());
}

void TModelMesh::AddBox(double x0, double x1, double y0, double y1, double z0, double z1) {
  // Corner i has x1 for bit 0, y1 for bit 1, z1 for bit 2.
  int v[8];
  for (int i = 0; i < 8; ++i) v[i] = Vertex(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
  Face({v[0], v[2], v[3], v[1]});  // bottom
  Face({v[4], v[5], v[7], v[6]});  // top
  Face({v[0], v[1], v[5], v[4]});  // y0
  Face({v[1], v[3], v[7], v[5]});  // x1
  Face({v[3], v[2], v[6], v[7]});  // y1
  Face({v[2], v[0], v[4], v[6]});  // x0
}

void TModelMesh::AddLathe(double cx, double cy, const std::vector<std::pair<double, double>>& aProfile) {
  constexpr int n = cSegments;
  std::vector<std::vector<int>> rings;
  for (const auto& [r, z] : aProfile) {
    std::vector<int> ring;
    for (int k = 0; k < n; ++k) ring.push_back(Vertex(cx + r * std::cos(SegmentAngle(k)), cy + r * std::sin(SegmentAngle(k)), z));
    rings.push_back(std::move(ring));
  }
  // An empty profile adds nothing; front() and back() below need at least one ring.
  if (rings.empty()) return;
  Face(rings.front());  // the top disc, counter-clockwise from above
  for (std::size_t j = 0; j + 1 < rings.size(); ++j)
    for (int k = 0; k < n; ++k) {
      const int next = (k + 1) % n;
      // Lower ring first, then the upper one: this faces outward because the profile runs from the
      // top down. A profile given from the bottom up would turn the body inside out.
      Face({rings[j + 1][k], rings[j + 1][next], rings[j][next], rings[j][k]});
    }
  // Reversed, because the bottom disc is seen from below.
  std::vector<int> bottom(rings.back().rbegin(), rings.back().rend());
  Face(std::move(bottom));
}

void TModelMesh::AddPlateWithHole(double x0, double x1, double y0, double y1, double z0, double z1, double r) {
  // The hole's segments and the plate's corners, by angle about the hole's axis: between two
  // neighbouring angles the outline runs along one edge, so each piece of the face is convex.
  std::vector<double> angles;
  for (int k = 0; k < cSegments; ++k) angles.push_back(SegmentAngle(k));
  for (const double x : {x0, x1})
    for (const double y : {y0, y1}) {
      const double a = std::atan2(y, x);
      angles.push_back(a < 0 ? a + 2 * std::numbers::pi : a);
    }
  std::sort(angles.begin(), angles.end());
  // unique compares neighbours, so the sort must come first. A corner that falls on a segment's
  // angle, as at 45° (k = 3) on a square plate centred on the axis, would otherwise give a piece
  // of no width.
  angles.erase(std::unique(angles.begin(), angles.end(), [](double a, double b) { return b - a < 1e-12; }),
               angles.end());
  // Where the ray at angle a leaves the plate: the nearer of the crossings with the x and y edges.
  // With x1 = 40, y1 = 30 and 45°, tx is 56.6 and ty 42.4, so the point is (30, 30). A direction
  // component near zero never meets its edge, and the clamp takes off rounding errors.
  const auto outline = [&](double a) {
    const double dx = std::cos(a), dy = std::sin(a);
    constexpr double none = std::numeric_limits<double>::infinity();
    const double tx = dx > 1e-15 ? x1 / dx : dx < -1e-15 ? x0 / dx : none;
    const double ty = dy > 1e-15 ? y1 / dy : dy < -1e-15 ? y0 / dy : none;
    const double t = std::min(tx, ty);
    return std::pair{std::clamp(t * dx, x0, x1), std::clamp(t * dy, y0, y1)};
  };
  const std::size_t m = angles.size();
  std::vector<int> topHole, topEdge, bottomHole, bottomEdge;
  for (const double a : angles) {
    const auto [ex, ey] = outline(a);
    topHole.push_back(Vertex(r * std::cos(a), r * std::sin(a), z1));
    topEdge.push_back(Vertex(ex, ey, z1));
    bottomHole.push_back(Vertex(r * std::cos(a), r * std::sin(a), z0));
    bottomEdge.push_back(Vertex(ex, ey, z0));
  }
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t next = (k + 1) % m;
    Face({topHole[k], topEdge[k], topEdge[next], topHole[next]});
    // The top piece's corners in reverse order, so that it faces down.
    Face({bottomHole[next], bottomEdge[next], bottomEdge[k], bottomHole[k]});
    Face({topHole[k], topHole[next], bottomHole[next], bottomHole[k]});  // the hole's wall, facing its axis
  }
  // The four outer walls.
  int v[8];
  for (int i = 0; i < 8; ++i) v[i] = Vertex(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
  Face({v[0], v[1], v[5], v[4]});
  Face({v[1], v[3], v[7], v[5]});
  Face({v[3], v[2], v[6], v[7]});
  Face({v[2], v[0], v[4], v[6]});
}

std::string TModelMesh::Obj(const std::string& aComment) const {
  std::string text = "# " + aComment + "\n";
  for (const auto& v : FVertices)
    text += "v " + MeshNumber(v[0]) + " " + MeshNumber(v[1]) + " " + MeshNumber(v[2]) + "\n";
  for (const auto& face : FFaces) {
    text += "f";
    for (const int i : face) text += " " + std::to_string(i);
    text += "\n";
  }
  return text;
}

}  // namespace korvant::models
