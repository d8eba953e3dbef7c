/*
 * Holds contour nodes and sends them to the GL facade either as an open line strip or as a
 * tessellated fill. A width change travels from the node to its collection and on to the owner,
 * while setting a position or adding a node sends nothing.
 */
#include "cad/entities/drafting/CADNodes.h"

#include <iostream>
#include <stdexcept>

#include "cad/GLQJXObjects.h"

namespace korvant {

void TGLPolyLineNode::SetStartWidth(double aValue) {
  if (aValue == FStartWidth) return;
  FStartWidth = aValue;
  // A node without a collection is allowed and just stores the width.
  if (FCollection != nullptr) FCollection->NotifyChange();
}

void TGLPolyLineNode::SetEndWidth(double aValue) {
  if (aValue == FEndWidth) return;
  FEndWidth = aValue;
  if (FCollection != nullptr) FCollection->NotifyChange();
}

void TGLPolyLineNode::Assign(const TGLPolyLineNode& aSource) {
  // The fields are copied without a message, and the node stays in its own collection.
  FStartWidth = aSource.FStartWidth;
  FEndWidth = aSource.FEndWidth;
  FP = aSource.FP;
}

TGLPolyLineNode& TGLPolyLineNodes::Add(const TPoint3D& P) {
  // The returned reference lasts until the vector next grows or is cleared, so it should not be
  // kept across another Add.
  FNodes.emplace_back(this);
  FNodes.back().SetP(P);
  return FNodes.back();
}

void TGLPolyLineNodes::NotifyChange() {
  // The owner learns of it with the collection as sender: it redraws, its vertices stay.
  if (FOwner != nullptr) FOwner->NotifyChange(this);
}

void TGLPolyLineNodes::RenderOutline(IGLFacade& gl) const {
  gl.Begin(gl::LINE_STRIP);
  // The strip is not closed; a closed outline needs its first node repeated at the end.
  for (const TGLPolyLineNode& n : FNodes) gl.Vertex3d(n.P().x, n.P().y, n.P().z);
  gl.End();
}

void TGLPolyLineNodes::RenderTesselatedPolygon(IGLFacade& gl, bool aTextured, const TPoint3D& aNormal,
                                               bool aInvertNormals) const {
  TGLUTessRequest request;
  TGLUContour contour;
  for (const TGLPolyLineNode& n : FNodes) contour.push_back({n.P().x, n.P().y, n.P().z});
  request.Contours.push_back(std::move(contour));
  const TPoint3D normal = aInvertNormals ? -aNormal : aNormal;
  request.Normal = {normal.x, normal.y, normal.z};
  std::vector<TGLUTessPrimitive> primitives;
  try {
    primitives = gl.TessPolygon(request);
  } catch (const std::exception& e) {
    if (DraftingMessageHook()) DraftingMessageHook()(std::string("contour not filled: ") + e.what());
    // Nothing has been sent to GL yet at this point, so a failed contour leaves no half-open
    // primitive.
    return;
  }
  gl.Normal3f(static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z));
  for (const TGLUTessPrimitive& primitive : primitives) {
    gl.Begin(primitive.Mode);
    for (const TGLUTessVertex& v : primitive.Vertices) {
      // The texture coordinate has to precede its vertex, as GL attaches the current one to each
      // vertex it receives.
      if (aTextured) gl.TexCoord2f(static_cast<float>(v.P[0]), static_cast<float>(v.P[1]));
      gl.Vertex3d(v.P[0], v.P[1], v.P[2]);
    }
    gl.End();
  }
}

std::function<void(const std::string&)>& DraftingMessageHook() {
  // The hook is one object for the whole program, created on first use; assigning to the returned
  // reference replaces it, and an empty function silences the messages.
  static std::function<void(const std::string&)> hook = [](const std::string& aMessage) {
    std::clog << aMessage << '\n';
  };
  return hook;
}

}  // namespace korvant
