#pragma once
// The node collection the light-weight polyline (and the 3-D face) draws its contours with: nodes
// with start and end widths, a change of which marks the owning scene object's structure changed,
// and the filled contour through the facade's tessellator.

#include <functional>
#include <string>
#include <vector>

#include "cad/GLFacade.h"
#include "core/CADPoints.h"

namespace korvant {

class TGLQJXSceneObject;
class TGLPolyLineNodes;

class TGLPolyLineNode {
 public:
  explicit TGLPolyLineNode(TGLPolyLineNodes* aCollection) : FCollection(aCollection) {}
  const TPoint3D& P() const { return FP; }
  void SetP(const TPoint3D& aValue) { FP = aValue; }
  double StartWidth() const { return FStartWidth; }
  void SetStartWidth(double aValue);
  double EndWidth() const { return FEndWidth; }
  void SetEndWidth(double aValue);
  // Copies the widths and the position.
  void Assign(const TGLPolyLineNode& aSource);

 private:
  TGLPolyLineNodes* FCollection;
  TPoint3D FP;
  double FStartWidth = 1.0;
  double FEndWidth = 1.0;
};

class TGLPolyLineNodes {
 public:
  explicit TGLPolyLineNodes(TGLQJXSceneObject* aOwner) : FOwner(aOwner) {}
  TGLPolyLineNodes(const TGLPolyLineNodes&) = delete;
  TGLPolyLineNodes& operator=(const TGLPolyLineNodes&) = delete;

  int Count() const { return static_cast<int>(FNodes.size()); }
  TGLPolyLineNode& Items(int aIndex) { return FNodes.at(static_cast<std::size_t>(aIndex)); }
  TGLPolyLineNode& Add(const TPoint3D& P);
  void Clear() { FNodes.clear(); }
  // Tells the owner, with the collection as sender.
  void NotifyChange();

  // One line strip through the nodes.
  void RenderOutline(IGLFacade& gl) const;
  // The filled contour: the tessellator's triangles with the normal (negated and wound the other
  // way when inverted) and, textured, planar texture coordinates x, y. A tessellator error skips
  // the fill and goes to the drafting message hook; nothing is raised.
  void RenderTesselatedPolygon(IGLFacade& gl, bool aTextured, const TPoint3D& aNormal, bool aInvertNormals) const;

 private:
  TGLQJXSceneObject* FOwner;
  std::vector<TGLPolyLineNode> FNodes;
};

// Where drawing problems that are skipped go (a tessellator refusing a contour); by default the
// standard log stream.
std::function<void(const std::string&)>& DraftingMessageHook();

}  // namespace korvant
