#pragma once
// The vector lists of the meshes: positions, normals and texture coordinates as three floats,
// colours and extra coordinate sets as four floats, and the integer index lists of the face groups
// (named apart from the framework's integer list of the document). They are plain growable arrays
// with the few operations the meshes need.

#include <cstdint>
#include <vector>

#include "cad/GLVectorMath.h"

namespace korvant {

template <class T>
class TMeshVectorList : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  int Count() const { return static_cast<int>(this->size()); }
  void Add(const T& aValue) { this->push_back(aValue); }
  // Appends count - 2 triangles of a strip: entries i, i+1, i+2 for even i, i+2, i+1, i for odd i.
  void AddStripAsTriangles(const TMeshVectorList& aStrip) {
    for (int i = 0; i + 2 < aStrip.Count(); ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (i % 2 == 0) {
        Add(aStrip[k]), Add(aStrip[k + 1]), Add(aStrip[k + 2]);
      } else {
        Add(aStrip[k + 2]), Add(aStrip[k + 1]), Add(aStrip[k]);
      }
    }
  }
};

using TAffineVectorList = TMeshVectorList<TAffineVector>;
using TVectorList = TMeshVectorList<TVectorf>;
// Vertex, normal and texture-coordinate indices of face groups.
using TMeshIndexList = TMeshVectorList<std::int32_t>;

inline constexpr TAffineVector NullAffineVector{0.0f, 0.0f, 0.0f};

// Vector helpers of the meshes, in single precision.
TAffineVector VectorAdd(const TAffineVector& a, const TAffineVector& b);
TAffineVector VectorSubtract(const TAffineVector& a, const TAffineVector& b);
TAffineVector VectorScale(const TAffineVector& a, float f);
TAffineVector VectorCross(const TAffineVector& a, const TAffineVector& b);
float VectorDot(const TAffineVector& a, const TAffineVector& b);
// The unit vector; the zero vector stays zero.
TAffineVector VectorNormalize(const TAffineVector& a);
// ((p2 - p1) × (p3 - p1)) normalised.
TAffineVector CalcPlaneNormal(const TAffineVector& p1, const TAffineVector& p2, const TAffineVector& p3);

}  // namespace korvant
