#pragma once
// Free 3-D rotation from mouse drags by the arcball method: two points on a virtual sphere give a
// quaternion relative to the drag's start; at the end of a drag the resulting matrix becomes the
// new start. Single precision throughout, as the GL matrices it feeds.

#include <array>
#include <optional>

namespace korvant {

struct TRenderContextInfo;

// A point of the arcball's drawing and the argument of PointRotateArcball.
struct Point3D {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Quaternions and sphere vectors: x, y, z, w.
struct TArcQuat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

// 4x4 in the memory order the GL matrix functions take: m[i][j] is element 4i + j.
using TArcMatrix = std::array<std::array<float, 4>, 4>;

class TUniversalObject;

// The state is kept as Single short properties of a universal object's bag, IDs 1000 to 1039; see
// TArcball::SaveToUniObject.
inline constexpr int ArcballFirstPropertyID = 1000;
inline constexpr int ArcballLastPropertyID = 1039;

// What the arcball draws while a drag is under way, in normalised device coordinates.
struct TArcballDrawing {
  std::array<Point3D, 64> Circle;  // the unit circle, a closed line loop
  Point3D From;                    // the two sphere points, drawn as points
  Point3D To;
  std::array<Point3D, 17> Arc;  // the great arc between them, a line strip
};

class TArcball {
 public:
  // Zero until Init, like the camera that creates it expects.
  TArcball() = default;

  // Back to no rotation. The radius is not used.
  void Init(float radius);

  float XRadius() const { return FXRadius; }
  float YRadius() const { return FYRadius; }
  // A changed viewport size discards the rotation (Init); the same value keeps it.
  void SetXRadius(float aValue);
  void SetYRadius(float aValue);

  // The mouse position in pixels; updates the rotation while dragging. Ignored while a radius is 0.
  void MouseMove(int x, int y);
  void BeginDrag();
  void EndDrag();
  void Update();
  bool Dragging() const { return FDragging; }

  // The current rotation; the view multiplies its modelview matrix by it.
  const TArcMatrix& Matrix() const { return FmNow; }
  const TArcMatrix& MatrixDown() const { return FmDown; }
  const TArcQuat& qNow() const { return FqNow; }
  const TArcQuat& qDown() const { return FqDown; }
  const TArcQuat& qDrag() const { return FqDrag; }
  const TArcQuat& vNow() const { return FvNow; }
  const TArcQuat& vDown() const { return FvDown; }
  const TArcQuat& vFrom() const { return FvFrom; }
  const TArcQuat& vTo() const { return FvTo; }
  const TArcQuat& vrFrom() const { return FvrFrom; }
  const TArcQuat& vrTo() const { return FvrTo; }

  // The point times the rotation's upper-left 3x3, each coordinate rounded half-even.
  void PointRotateArcball(Point3D& lPoint3D) const;

  // What Render draws; empty when no drag is under way.
  std::optional<TArcballDrawing> RenderGeometry() const;
  // Draws the ball over the scene while a drag is under way (identity matrices, no lighting), and
  // leaves matrices and lighting as they were; nothing otherwise.
  void Render(TRenderContextInfo& rci) const;

  // IDs 1000-1003 vDown, 1004-1007 vNow, 1008-1011 qDrag, 1012-1015 qDown, 1016-1019 vrFrom,
  // 1020-1023 vrTo (x, y, z, w each), 1024 + 4c + r the element of mDown in row r, column c.
  // Nothing without an object.
  void SaveToUniObject(TUniversalObject* aobject) const;
  // Reads the same IDs (a missing one reads as 0), then recomputes the rest as a drag would.
  // nullptr only recomputes.
  void LoadFromUniobject(const TUniversalObject* aobject);

 private:
  Point3D FCenter;
  TArcQuat FqNow;
  TArcQuat FqDown;
  TArcQuat FqDrag;
  TArcQuat FvNow;
  TArcQuat FvDown;
  TArcQuat FvFrom;
  TArcQuat FvTo;
  TArcQuat FvrFrom;
  TArcQuat FvrTo;
  TArcMatrix FmNow{};
  TArcMatrix FmDown{};
  bool FDragging = false;
  float FYRadius = 0.0f;
  float FXRadius = 0.0f;
};

}  // namespace korvant
