#pragma once
// A mesh in millimetres written as a Wavefront OBJ text: the solids the product models are made
// of (boxes, bodies of revolution, a plate with a round hole), each face counter-clockwise seen
// from outside.

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace korvant::models {

class TModelMesh {
 public:
  // The box between the two corners.
  void AddBox(double x0, double x1, double y0, double y1, double z0, double z1);
  // A body of revolution about the vertical axis through (cx, cy): the profile's (radius, z)
  // points from the top down, closed at the top and the bottom by discs.
  void AddLathe(double cx, double cy, const std::vector<std::pair<double, double>>& aProfile);
  // A plate between x0 … x1, y0 … y1 and z0 … z1 with a round hole of radius r about the vertical
  // axis through the origin (which must lie inside the plate, r clear of its edges).
  void AddPlateWithHole(double x0, double x1, double y0, double y1, double z0, double z1, double r);

  // Segments of a round body: a multiple of four, so that the extreme points lie on the axes.
  static constexpr int cSegments = 24;

  std::string Obj(const std::string& aComment) const;
  const std::vector<std::array<double, 3>>& Vertices() const { return FVertices; }

 private:
  int Vertex(double x, double y, double z);
  void Face(std::vector<int> aCorners) { FFaces.push_back(std::move(aCorners)); }

  std::vector<std::array<double, 3>> FVertices;
  std::vector<std::vector<int>> FFaces;  // 1-based as in the file
};

}  // namespace korvant::models
