/*
 * Draws, measures, picks, snaps, moves and stores four-cornered faces and the prisms built on
 * them. Corners stay in object coordinates: the OCS_WCS matrix takes them to the world for drawing
 * and extents, while TSolidScreen projects them for tests against screen points and rectangles.
 * The solid reuses the face's methods and adds raised corners, walls and a second cap where its
 * thickness is not 0. Setters report changes through NotifyChange; construction and loading mark
 * the extents dirty, and RebuildExtents clears that mark. The kind numbers 13 and 14 must agree
 * between the Add functions and the registration.
 */
#include "cad/entities/solids/CAD3DFace.h"

#include <cmath>
#include <string_view>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/CADNodes.h"
#include "cad/entities/solids/CADEntityIntersections.h"
#include "cad/entities/solids/SolidsSupport.h"
#include "core/CADConvexHull.h"
#include "core/Polygon2D.h"

namespace korvant {

namespace {

// XML names of the corners, indexed like FPolyPoints. Saving and loading share this table, so
// changing an entry makes the loader pass over that corner in files written before.
constexpr const char* FaceCornerNames[4] = {"P1", "P2", "P3", "P4"};

void FaceNormal3f(IGLFacade& gl, const TPoint3D& n) {
  gl.Normal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
}

void FaceVertex(IGLFacade& gl, const TPoint3D& p) { gl.Vertex3d(p.x, p.y, p.z); }

}  // namespace

// ---- T3DFace_ ----

T3DFace_::T3DFace_(std::uint8_t LW, double LTS, const TPoint3D& Extr_, bool Visi, const TPoint3D& p1_,
                   const TPoint3D& p2_, const TPoint3D& p3_, const TPoint3D& p4_, std::int16_t Flag70_,
                   std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                   TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr_, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FPolyPoints{p1_, p2_, p3_, p4_},
      FFlag70(static_cast<std::uint8_t>(Flag70_)) {
  // Bits 1 and 2 are what BuildList reads as "fill the front" and "fill the back", so a new face
  // starts with both sides filled, provided the document's Fillmode is 1.
  SetDWFlagField(DWFlag() | 1 | 2);
  AddOption(TEntityOption::eoExtentsDirty);
}

// Shared by SetP1 to SetP4. A value that SameCorner takes as equal is dropped before the
// notifications, so setting the same corner again causes no rebuild. aIndex is not checked and
// must be 0 to 3.
void T3DFace_::SetCorner(int aIndex, const TPoint3D& aValue) {
  TPoint3D& corner = FPolyPoints[static_cast<std::size_t>(aIndex)];
  if (solids::SameCorner(aValue, corner)) return;
  corner = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void T3DFace_::SetFlag70(std::uint8_t aValue) {
  if (aValue == FFlag70) return;
  FFlag70 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Works along the local z axis, before OCS_WCS is applied. The sign of the thickness counts: a
// corner at z = 5 with thickness -2 is "raised" to z = 3, a case TSolid_::BuildList has to sort
// out.
std::array<TPoint3D, 4> T3DFace_::RaisedCorners() const {
  std::array<TPoint3D, 4> raised = FPolyPoints;
  for (TPoint3D& p : raised) p = p.IncZ(Thickness());
  return raised;
}

// For the corners (0,0,0), (1,0,0), (1,1,0), (0,1,0), A is (1,0,0), B is (0,1,0) and the normal
// (0,0,1). On a warped face with distinct corners P3 has no influence. P3 steps in where P2 or P4
// coincides with P1, so a triangle stored with a repeated corner still gets a normal.
TPoint3D T3DFace_::FaceNormal() const {
  const TPoint3D& p1 = FPolyPoints[0];
  const TPoint3D A = solids::SameCorner(FPolyPoints[1], p1) ? FPolyPoints[2] - p1 : FPolyPoints[1] - p1;
  const TPoint3D B = solids::SameCorner(FPolyPoints[3], p1) ? FPolyPoints[2] - p1 : FPolyPoints[3] - p1;
  // Parallel directions have a zero cross product, which gives no usable normal. This also catches
  // P2 and P4 both lying on P1, where A and B are the same vector.
  if (solids::SameCorner(A.Normalize(), B.Normalize())) return UnitZ3D;
  return A.Cross(B).Normalize();
}

void T3DFace_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  ICADDocument* document = Document();
  // Fillmode belongs to the document, so a face without a document counts as unfilled and is drawn
  // as an outline.
  const bool fillMode = document != nullptr && document->Globals().Fillmode == 1;
  const bool filled = (DWFlag() & 1) != 0 && fillMode;
  const bool back = (DWFlag() & 2) != 0 && fillMode;
  TGLPolyLineNodes nodes(this);
  for (const TPoint3D& p : FPolyPoints)
    nodes.Add({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  TPoint3D normal = FaceNormal();
  FaceNormal3f(gl, normal);
  const bool textured = !PrivateBrush().empty();
  // The front is either tessellated or outlined, while the back below is decided separately. With
  // bit 1 off, bit 2 on and Fillmode 1, the result is an outline plus a filled back.
  if (filled) {
    nodes.RenderTesselatedPolygon(gl, textured, normal, false);
  } else {
    gl.Begin(gl::LINE_LOOP);
    for (const TPoint3D& p : FPolyPoints) FaceVertex(gl, p);
    gl.End();
  }
  // The same nodes are tessellated a second time with the opposite normal, so that the reverse
  // side is lit from its own direction.
  if (back) {
    normal = -normal;
    FaceNormal3f(gl, normal);
    nodes.RenderTesselatedPolygon(gl, textured, normal, false);
  }
  gl.PopMatrix();
}

// A triangle strip joins P1_, P2_, P3_ and then P2_, P3_, P4_, so callers must pass the corners in
// zigzag order and not around the outline. The order also sets the side the cap faces, because the
// normal is U x V.
void T3DFace_::RenderTopQuad(IGLFacade& gl, const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                             const TPoint3D& P4_) {
  // If P2_ or P3_ coincides with P1_, P4_ supplies the missing direction, so a cap with one
  // repeated corner can still be drawn.
  const TPoint3D U = solids::SameCorner(P2_, P1_) ? P4_ - P1_ : P2_ - P1_;
  const TPoint3D V = solids::SameCorner(P3_, P1_) ? P4_ - P1_ : P3_ - P1_;
  const double a = VectorAngleXY({U.x, U.y, 0.0});
  // Directions that agree span no area and give no normal. Leaving here, before texture generation
  // is switched on or a strip is begun, keeps the GL state unchanged.
  if (U.Normalize().Equals(V.Normalize())) return;
  const TPoint3D N = U.Cross(V).Normalize();
  const bool textured = !PrivateBrush().empty() && GetPolygonMode() == gl::FILL;
  if (textured) {
    gl.Enable(gl::TEXTURE_GEN_S);
    gl.Enable(gl::TEXTURE_GEN_T);
    const auto plane = [&](GLenum aCoord, const TPoint3D& aAxis) {
      // The axis is first taken into the plane with normal N, then turned by the angle of U, so
      // the texture follows the cap's first edge instead of the fixed X direction.
      const TPoint3D d = RotatePointXY(ZeroPoint3D, aAxis.FromOcsToWcs(N), a).Normalize();
      const GLfloat v[4] = {static_cast<GLfloat>(d.x), static_cast<GLfloat>(d.y), static_cast<GLfloat>(d.z), 0.0f};
      gl.TexGenfv(aCoord, gl::EYE_PLANE, v);
    };
    plane(gl::S, UnitX3D);
    plane(gl::T, UnitY3D);
  }
  gl.Begin(gl::TRIANGLE_STRIP);
  FaceNormal3f(gl, N);
  FaceVertex(gl, P1_);
  FaceVertex(gl, P2_);
  FaceVertex(gl, P3_);
  FaceVertex(gl, P4_);
  gl.End();
  // Texture generation is global GL state. Left on, it would replace the texture coordinates of
  // whatever is drawn next.
  if (textured) {
    gl.Disable(gl::TEXTURE_GEN_S);
    gl.Disable(gl::TEXTURE_GEN_T);
  }
}

// Starts from an empty box and takes in the four base corners. Thickness is not considered here;
// TSolid_ widens the result by its raised corners.
void T3DFace_::RebuildExtents() {
  ResetExtents();
  const Matrix& m = OCS_WCS();
  for (const TPoint3D& p : FPolyPoints) WidenExtents(TransformPointAffine(p, m));
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// A solid also passes this cast, so a face can take its corners and flag from one. From a source
// of another type, just what TCAD_Entity::Assign handles is taken over.
void T3DFace_::Assign(const TGLQJXSceneObject& aSource) {
  if (const auto* source = dynamic_cast<const T3DFace_*>(&aSource)) {
    FPolyPoints = source->FPolyPoints;
    FFlag70 = source->FFlag70;
  }
  TCAD_Entity::Assign(aSource);
}

// Tests the outline and not the filled area. The modulo closes the loop: for i = 3 the segment
// runs from P4 back to P1.
bool T3DFace_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (screen.TouchSegment(FPolyPoints[i], FPolyPoints[(i + 1) % 4], RectP1, RectP2)) return true;
  return false;
}

// A single corner outside the rectangle is enough to reject the face. With a thickness the raised
// corners must lie inside as well, which makes this serve the solid without an override.
bool T3DFace_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  for (const TPoint3D& p : FPolyPoints)
    if (!screen.InRect(p, RectP1, RectP2)) return false;
  if (Thickness() != 0.0)
    for (const TPoint3D& p : RaisedCorners())
      if (!screen.InRect(p, RectP1, RectP2)) return false;
  return true;
}

// Projects the corners to the screen and tests the point against their convex hull. The corner
// order therefore does not matter, but a notch in a concave face counts as part of it. Results
// other than piOutside are hits.
bool T3DFace_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  TPointList2D points;
  const auto add = [&](const TPoint3D& p) { points.push_back(drafting::ToScreen2D(screen.Project(p))); };
  for (const TPoint3D& p : FPolyPoints) add(p);
  if (Thickness() != 0.0)
    for (const TPoint3D& p : FPolyPoints) add(p + FExtrusion * Thickness());
  TPolygon hull;
  for (const TPoint2D& p : ConvexHull2D(points, false)) hull.Add(p);
  return hull.IsPointInPolygon(drafting::ToScreen2D(aPoint)) != piOutside;
}

void T3DFace_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // IsTouchRect3D is virtual, so a solid enters with its own test and can be caught at its raised
  // edges and uprights too.
  if (!solids::EnterSnap(*this, P_, FCI, Fangresult,
                         [&](const TPoint& R1, const TPoint& R2) { return IsTouchRect3D(FCI, R1, R2); }))
    return;
  solids::TSolidSnap snap(*this, P_, FCI, Fangresult);
  // Where P4 repeats P1 the closing edge has no length. Dropping it leaves three edges and keeps
  // P1 from being offered as a midpoint.
  const bool closing = !solids::SameCorner(FPolyPoints[3], FPolyPoints[0]);
  const std::size_t edges = closing ? 4 : 3;
  if (snap.ModeOn(OsModeEndpoint))
    for (const TPoint3D& p : FPolyPoints) snap.Offer(p, OsModeEndpoint);
  if (snap.ModeOn(OsModeMidpoint))
    for (std::size_t i = 0; i < edges; ++i) snap.Offer(FPolyPoints[i].Middle(FPolyPoints[(i + 1) % 4]), OsModeMidpoint);
  // The foot of the perpendicular is dropped from FCI.P, so this mode has nothing to offer until
  // that point is set.
  if (snap.ModeOn(OsModePerpendicular) && FCI.P != nullptr)
    for (std::size_t i = 0; i < edges; ++i)
      snap.Offer(FCI.P->PerpendicularToLine(FPolyPoints[i], FPolyPoints[(i + 1) % 4]), OsModePerpendicular);
}

void T3DFace_::Move_(const TPoint3D& Relativ_dPoint) {
  // The displacement arrives in world coordinates, but the corners are stored relative to the
  // extrusion, so it has to be converted before it is added.
  const TPoint3D d = Relativ_dPoint.FromWcsToOcs(FExtrusion);
  for (TPoint3D& p : FPolyPoints) p = p + d;
  NotifyChange(this);
}

bool T3DFace_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const TPoint3D extrusion = FExtrusion;
  // The first function collects the points for the entity classes a face can be cut with; other
  // classes add none. The second brings found points back to object coordinates and skips the
  // conversion for the extrusion (0, 0, 1), where both systems coincide.
  return drafting::OfferIntersections(
      *this, P, inx, FCI, Fangresult, false,
      [&](TCAD_Entity& e, TPointList& points) {
        switch (IntersectClassOf(e)) {
          case TIntersectClass::icFace:
            Intersect_3DFace_3DFace(e, *this, points);
            break;
          case TIntersectClass::icLWPolyline:
            Intersect_3DFace_LWPolyline(*this, e, points);
            break;
          case TIntersectClass::icPolyline:
            Intersect_3DFace_Polyline(*this, e, points);
            break;
          default:
            break;
        }
      },
      [extrusion](const TPoint3D& q) { return extrusion.Equals(UnitZ3D) ? q : q.FromWcsToOcs(extrusion); });
}

bool T3DFace_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  const bool result = TCAD_Entity::SaveToXML(aParentNode, aName);
  // Taken after the base call has run, so the corners join the common fields in this entity's
  // node.
  pugi::xml_node node = EntityXMLNode();
  for (std::size_t i = 0; i < 4; ++i) XMLWritePoint3D(FPolyPoints[i], node, FaceCornerNames[i]);
  XMLWriteInteger(FFlag70, node, "FFlag70");
  return result;
}

// Children are matched by their name attribute, so their order is free, and a corner that does not
// occur in the node keeps its present value.
bool T3DFace_::LoadFromXML(const pugi::xml_node& aEntityNode) {
  const bool result = TCAD_Entity::LoadFromXML(aEntityNode);
  if (aEntityNode && std::string_view(aEntityNode.name()) == cadxml::Entity) {
    for (pugi::xml_node child : aEntityNode.children()) {
      std::string name;
      if (!XMLGetNameAttribute(child, name)) continue;
      for (std::size_t i = 0; i < 4; ++i)
        if (name == FaceCornerNames[i]) FPolyPoints[i] = XMLReadPoint3D(child);
      if (name == "FFlag70") {
        const std::int32_t flag = XMLReadInteger(child, 0);
        // Values that do not fit a byte become 0 instead of being cut down: 300 gives 0, where a
        // plain cast would give 44.
        FFlag70 = flag >= 0 && flag <= 255 ? static_cast<std::uint8_t>(flag) : 0;
      }
    }
  }
  // Corners may have been replaced above, so a box computed earlier no longer counts.
  AddOption(TEntityOption::eoExtentsDirty);
  return result;
}

// ---- TSolid_ ----

TSolid_::TSolid_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& p1_, const TPoint3D& p2_, const TPoint3D& p3_,
                 const TPoint3D& p4_, const TPoint3D& Extrusion_, double Thickness_, std::int16_t ColIndex,
                 std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                 std::uint8_t EntityKind_, const std::string& Entityhandle)
    : T3DFace_(LW, LTS, Extrusion_, Visi, p1_, p2_, p3_, p4_, 0, ColIndex, LayerID, LinetypeID, ParentEntityList_,
               EntityKind_, Entityhandle) {
  // The face constructor takes no thickness, so it is set afterwards. The dirty mark left by that
  // constructor ensures that the first extents are built with it.
  SetThicknessField(Thickness_);
}

// Unlike the face, a solid with thickness ignores Fillmode and the DWFlag bits here: walls and
// caps are drawn regardless.
void TSolid_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  if (Thickness() == 0.0) {
    T3DFace_::BuildList(rci, aParentDrawStates);
    return;
  }
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  TPoint3D A = FPolyPoints[0], B = FPolyPoints[1], C = FPolyPoints[2], D = FPolyPoints[3];
  std::array<TPoint3D, 4> up = RaisedCorners();
  RenderThicknessFaces(gl, A, B, false);
  RenderThicknessFaces(gl, B, C, false);
  RenderThicknessFaces(gl, C, D, false);
  RenderThicknessFaces(gl, D, A, false);
  // Makes A to D the lower quad and up the higher one. With corners at z = 5 and thickness -2, up
  // holds z = 3 before the swap and z = 5 after it. Without this both caps would face into the
  // prism.
  if (Thickness() < 0.0) {
    TPoint3D::Swap(A, up[0]);
    TPoint3D::Swap(B, up[1]);
    TPoint3D::Swap(C, up[2]);
    TPoint3D::Swap(D, up[3]);
  }
  // For a counterclockwise outline the order B, A, C, D gives a normal pointing down, and up[0],
  // up[1], up[3], up[2] gives one pointing up, so both caps face outward.
  RenderTopQuad(gl, B, A, C, D);
  RenderTopQuad(gl, up[0], up[1], up[3], up[2]);
  gl.PopMatrix();
}

void TSolid_::RebuildExtents() {
  // Must come first, because it resets the box; the raised corners then widen it.
  T3DFace_::RebuildExtents();
  if (Thickness() != 0.0) {
    const Matrix& m = OCS_WCS();
    for (const TPoint3D& p : RaisedCorners()) WidenExtents(TransformPointAffine(p, m));
  }
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TSolid_::Assign(const TGLQJXSceneObject& aSource) {
  T3DFace_::Assign(aSource);
  if (const auto* source = dynamic_cast<const TSolid_*>(&aSource)) SetThickness(source->Thickness());
}

// Cheapest test first: the base outline, then the raised outline, then the four uprights that join
// them.
bool TSolid_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (T3DFace_::IsTouchRect3D(FangContext, RectP1, RectP2)) return true;
  if (Thickness() == 0.0) return false;
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  const std::array<TPoint3D, 4> up = RaisedCorners();
  for (std::size_t i = 0; i < 4; ++i)
    if (screen.TouchSegment(up[i], up[(i + 1) % 4], RectP1, RectP2)) return true;
  for (std::size_t i = 0; i < 4; ++i)
    if (screen.TouchSegment(FPolyPoints[i], up[i], RectP1, RectP2)) return true;
  return false;
}

// ---- builders and registration ----

T3DFace_* Add3DFace(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale_, const TPoint3D& Extr_,
                    std::uint8_t Visibility_, const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                    const TPoint3D& P4_, std::uint8_t Flag70_) {
  // Supplies the colour, layer, line type and handle. The list takes over the new entity, so the
  // returned pointer is for access and must not be deleted by the caller.
  const solids::TBuilderValues v(aList);
  return static_cast<T3DFace_*>(aList.AddEntity(std::make_unique<T3DFace_>(LW, LineTypeScale_, Extr_, Visibility_ == 0,
                                                                           P1_, P2_, P3_, P4_, Flag70_, v.ColIndex,
                                                                           v.LayerID, v.LinetypeID, &aList, 13, v.Handle)));
}

TSolid_* AddSolid(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& P1_,
                  const TPoint3D& P2_, const TPoint3D& P3_, const TPoint3D& P4_, const TPoint3D& Extrusion_,
                  double Thickness_) {
  const solids::TBuilderValues v(aList);
  return static_cast<TSolid_*>(aList.AddEntity(std::make_unique<TSolid_>(LW, LTS, Visibility_ == 0, P1_, P2_, P3_, P4_,
                                                                         Extrusion_, Thickness_, v.ColIndex, v.LayerID,
                                                                         v.LinetypeID, &aList, 14, v.Handle)));
}

// The factories make blank entities with their four corners at the origin, to be filled in later.
// The blank solid has thickness 0 and so behaves as a face until it gets one.
void RegisterFaceEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(13, "T3DFace_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<T3DFace_>(1, 1.0, UnitZ3D, true, ZeroPoint3D, ZeroPoint3D, ZeroPoint3D, ZeroPoint3D, 0, 0,
                                      0, 0, aList, 13, "");
  });
  aRegistry.Register(14, "TSolid_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TSolid_>(1, 1.0, true, ZeroPoint3D, ZeroPoint3D, ZeroPoint3D, ZeroPoint3D, UnitZ3D, 0.0,
                                     0, 0, 0, aList, 14, "");
  });
}

}  // namespace korvant
