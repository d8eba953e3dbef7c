/*
 * Keeps a light-weight polyline as a list of vertices with bulges and derives from it a path of
 * points, FVirtualPoints, which drawing, extents and picking use. Vertices lie in the entity's own
 * plane; FFlag38 is the elevation that the matrix adds and the thickness raises the path to a
 * body. Changes go through NotifyChange, which rebuilds the path before the base class hears of
 * it, while loading and assigning rebuild it themselves at the end. Snapping to ends and midpoints
 * goes back to the vertices, and intersections go through the shared routine table.
 */
#include "cad/entities/drafting/CADLWPolyline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/CADNodes.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/tables/CADLineTypes.h"

namespace korvant {

namespace {

// The upper limit matters because BuildDerivedPoints narrows the value to one byte: 256 would
// arrive there as 0. The wide parameter lets larger input be clamped before it is narrowed.
int ClampLWSegments(std::int64_t aValue) { return static_cast<int>(std::clamp<std::int64_t>(aValue, 1, 255)); }

}  // namespace

TLWPolyline_::TLWPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                           const TPointList& Points, const TBulgeList& Bulges, double Flag38_, double Flag43_,
                           std::int16_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                           TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                           const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FFlag70(Flag70_),
      FFlag38(Flag38_),
      FFlag43(Flag43_) {
  // A bulge list shorter than the point list is allowed; the remaining vertices get bulge 0, a
  // straight edge.
  for (std::size_t i = 0; i < Points.size(); ++i) FVertexList.AddPoint(Points[i], i < Bulges.size() ? Bulges[i] : 0.0);
  BuildDerivedPoints();
}

TLWPolyline_::~TLWPolyline_() = default;

// An unchanged value returns early and costs no rebuild. Otherwise NotifyChange rebuilds the path,
// which depends on this flag, and the data change is reported after that.
void TLWPolyline_::SetFlag70(std::int32_t aValue) {
  if (aValue == FFlag70) return;
  FFlag70 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::SetFlag38(double aValue) {
  if (aValue == FFlag38) return;
  FFlag38 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::SetFlag43(double aValue) {
  if (aValue == FFlag43) return;
  FFlag43 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::SetSegments(int aValue) {
  // Clamped before the comparison, so setting 300 on an entity that already has 255 changes
  // nothing.
  aValue = ClampLWSegments(aValue);
  if (aValue == FSegments) return;
  FSegments = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWPolyline_::AddPoint(const TPoint3D& P, double B) { FVertexList.AddPoint(P, B); }

void TLWPolyline_::InsertPoint(int Index, const TPoint3D& P, double B) {
  auto vertex = std::make_unique<TDWVertex>();
  vertex->SetP(P);
  vertex->SetBulge(B);
  vertex->SetExtrusion(UnitZ3D);
  // The vertex is complete before the list takes ownership; the local pointer is empty afterwards.
  FVertexList.Insert(Index, std::move(vertex));
}

void TLWPolyline_::DeletePoint(int i) {
  // An index outside the list is ignored without any notification.
  if (i < 0 || i >= FVertexList.Count()) return;
  TVertexList kept;
  // The remaining vertices are copied in their order with all their data: deleting index 1 of 0,
  // 1, 2 leaves 0 and 2.
  for (int k = 0; k < FVertexList.Count(); ++k)
    if (k != i) {
      TDWVertex& v = kept.NewItem();
      v.assign(FVertexList.Items(k));
    }
  FVertexList.Assign(&kept);
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

bool TLWPolyline_::hasBulges() const {
  for (int i = 0; i < FVertexList.Count(); ++i)
    if (FVertexList.Items(i).Bulge() != 0.0) return true;
  return false;
}

// A single vertex with a start or end width above zero is enough; zero and negative widths do not
// count.
bool TLWPolyline_::hasWidths() const {
  for (int i = 0; i < FVertexList.Count(); ++i)
    if (FVertexList.Items(i).Startwidth() > 0.0 || FVertexList.Items(i).Endwidth() > 0.0) return true;
  return false;
}

void TLWPolyline_::BuildDerivedPoints() {
  // Cleared first, so that an empty vertex list leaves no old path behind.
  FVirtualPoints.clear();
  if (FVertexList.Count() == 0) return;
  try {
    FVirtualPoints = FVertexList.GetPolylinePoints(FFlag70, static_cast<std::uint8_t>(FSegments));
  } catch (const std::domain_error&) {
    // A bulge without a usable arc (not finite): no path, nothing drawn or picked.
    FVirtualPoints.clear();
  }
}

void TLWPolyline_::NotifyChange(const void* aSender) {
  // A change of the drawing's own nodes leaves the vertices and their path alone.
  if (aSender == nullptr || aSender != FNodesInUse) BuildDerivedPoints();
  TCAD_Entity::NotifyChange(aSender);
}

void TLWPolyline_::ResetOCS_WCS() {
  TCAD_Entity::ResetOCS_WCS();
  // The elevation goes into the matrix and not into the points, so the path can be drawn at Z 0
  // and still land at its height.
  SetOCS_WCS(TMatrixUtils::TranslateMatrix({0.0, 0.0, FFlag38}).MatrixMultiply(CurrentOCS_WCS()));
}

// A shape can carry caps: it needs at least three path points and is closed either by its flag or
// by ends that meet within 1e-10.
bool TLWPolyline_::IsShape() const {
  if (FVirtualPoints.size() <= 2) return false;
  return Closed() || SamePoint3D(FVirtualPoints.front(), FVirtualPoints.back(), 1e-10);
}

void TLWPolyline_::Contour(IGLFacade& gl, const TGLPolyLineNodes& aNodes, const TPoint3D& aNormal, bool aFilled,
                           bool aInvert) const {
  gl.Normal3f(static_cast<float>(aNormal.x), static_cast<float>(aNormal.y), static_cast<float>(aNormal.z));
  if (aFilled) aNodes.RenderTesselatedPolygon(gl, !PrivateBrush().empty(), aNormal, aInvert);
  else aNodes.RenderOutline(gl);
}

// Draws a patterned line type through RenderLineType and returns before the matrix is pushed.
// Otherwise it draws a flat figure for thickness 0, or a body of walls or upright lines with caps
// or outlines. Each return after PushMatrix needs its own PopMatrix, or the matrix stack would
// stay shifted for what is drawn next.
void TLWPolyline_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    RenderLineType(*ltype, rci, aParentDrawStates);
    return;
  }
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  // In line mode caps and walls are switched off whatever the flags say, which leaves outlines and
  // uprights.
  const bool lines = GetPolygonMode() == gl::LINE;
  const bool top = !lines && (DWFlag() & DWFlagTopCap) == DWFlagTopCap;
  const bool bottom = !lines && (DWFlag() & DWFlagBottomCap) == DWFlagBottomCap;
  const bool walls = !lines && (DWFlag() & DWFlagWalls) == DWFlagWalls;
  if (FVirtualPoints.empty()) {
    gl.PopMatrix();
    return;
  }
  TGLPolyLineNodes nodes(this);
  for (const TPoint3D& p : FVirtualPoints) nodes.Add({p.x, p.y, 0.0});
  // The closing point is added only if the path does not already end on its first point, which
  // avoids an edge of no length.
  if (Closed() && !SamePoint3D(FVirtualPoints.front(), FVirtualPoints.back(), 1e-10))
    nodes.Add({FVirtualPoints.front().x, FVirtualPoints.front().y, 0.0});
  // Names the local nodes as the sender for which NotifyChange keeps the path. The reset object is
  // declared after the nodes and so destroyed before them, which clears the pointer on every exit
  // while it is still valid.
  FNodesInUse = &nodes;
  struct TReset {
    const TGLPolyLineNodes*& Target;
    ~TReset() { Target = nullptr; }
  } reset{FNodesInUse};
  const TPoint3D up = UnitZ3D;
  const TPoint3D down = -UnitZ3D;
  const bool shape = IsShape();
  const double t = Thickness();
  if (t == 0.0) {
    if (shape && (top || bottom)) {
      // The face is filled twice with opposite normals, so it is lit from above and from below.
      Contour(gl, nodes, up, true, false);
      Contour(gl, nodes, down, true, true);
    } else if (shape) {
      Contour(gl, nodes, down, false, false);
    } else {
      Contour(gl, nodes, up, false, false);
    }
    gl.PopMatrix();
    return;
  }
  const std::size_t n = FVirtualPoints.size();
  // Divides the path into equal shares per edge for the walls: with 5 points last is 4 and the
  // second wall runs from 0.25 to 0.5. The fallback of 1 keeps a single point from dividing by
  // zero.
  const double last = n > 1 ? static_cast<double>(n - 1) : 1.0;
  if (walls) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const TPoint3D& a = FVirtualPoints[i];
      const TPoint3D& b = FVirtualPoints[i + 1];
      // Two coinciding points give no direction for a wall.
      if (SamePoint3D(a, b, 1e-10)) continue;
      RenderSegmentWall(gl, a.SetZ(0.0), b.SetZ(0.0), false, i / last, (i + 1) / last);
      RenderSegmentWall(gl, a.SetZ(0.0), b.SetZ(0.0), true, i / last, (i + 1) / last);
    }
    // With only two points the closing wall would lie on the one already drawn, hence more than
    // two are required.
    if (Closed() && n > 2 && !SamePoint3D(FVirtualPoints.back(), FVirtualPoints.front(), 1e-10)) {
      RenderSegmentWall(gl, FVirtualPoints.back().SetZ(0.0), FVirtualPoints.front().SetZ(0.0), false, 1.0, 0.0);
      RenderSegmentWall(gl, FVirtualPoints.back().SetZ(0.0), FVirtualPoints.front().SetZ(0.0), true, 1.0, 0.0);
    }
    // Puts back the texture coordinate, which is OpenGL state and would otherwise carry over into
    // the caps.
    gl.TexCoord2f(0.0f, 0.0f);
  } else {
    gl.Begin(gl::LINES);
    for (const TPoint3D& p : FVirtualPoints) {
      gl.Vertex3d(p.x, p.y, p.z);
      gl.Vertex3d(p.x, p.y, t);
    }
    gl.End();
    // Draws the outlines between bottom and top: thickness 8 with 4 stacks gives heights 2, 4 and
    // 6. Heights 0 and 8 are left to the shape part below.
    for (int j = 1; j < Stacks(); ++j) {
      gl.PushMatrix();
      gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(j * t / Stacks()));
      Contour(gl, nodes, up, false, false);
      gl.PopMatrix();
    }
  }
  if (shape) {
    if (bottom) {
      Contour(gl, nodes, down, true, true);
      Contour(gl, nodes, up, true, false);
    } else {
      Contour(gl, nodes, up, false, false);
    }
    gl.Finish();
    gl.PushMatrix();
    gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(t));
    if (top) {
      Contour(gl, nodes, down, true, true);
      Contour(gl, nodes, up, true, false);
    } else {
      Contour(gl, nodes, up, false, false);
    }
    gl.PopMatrix();
    gl.Finish();
  }
  gl.PopMatrix();
}

void TLWPolyline_::RebuildExtents() {
  RebuildExtentsFromPoints(FVirtualPoints);
}

void TLWPolyline_::Assign(const TGLQJXSceneObject& aSource) {
  if (const auto* source = dynamic_cast<const TLWPolyline_*>(&aSource)) {
    // The vertices come first, so that a setter which rebuilds the path already works on the new
    // ones.
    FVertexList.Assign(&source->FVertexList);
    SetFlag70(source->FFlag70);
    SetFlag38(source->FFlag38);
    SetFlag43(source->FFlag43);
    SetSegments(source->FSegments);
  }
  TCAD_Entity::Assign(aSource);
  // Needed even after the setters: if flags and segments were equal, none of them has rebuilt the
  // path for the new vertices.
  BuildDerivedPoints();
}

bool TLWPolyline_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  return drafting::AllInRect(drafting::ScreenPoints(FVirtualPoints, FangContext, CombinedMatrix(FangContext)), RectP1,
                             RectP2);
}

// Projects the path, and for a body also the raised path, to the screen and tests edge by edge
// until one touches the rectangle. Base and top have the same number of points, so one index
// serves both and also links them by an upright.
bool TLWPolyline_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (FVirtualPoints.size() < 2 || !FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  const bool thick = Thickness() != 0.0;
  TPointList raised = FVirtualPoints;
  TPointListHelper::MoveByXYZ(raised, 0.0, 0.0, Thickness());
  const std::vector<TPoint> base = drafting::ScreenPoints(FVirtualPoints, FangContext, S);
  // Without thickness the top is just the base again and is not tested.
  const std::vector<TPoint> top = thick ? drafting::ScreenPoints(raised, FangContext, S) : base;
  const auto touch = [&](const TPoint& a, const TPoint& b) {
    return TCADEntityUtils::IsTouchRect_Line(a, b, RectP1, RectP2);
  };
  for (std::size_t i = 0; i + 1 < base.size(); ++i) {
    if (touch(base[i], base[i + 1])) return true;
    if (thick && (touch(top[i], top[i + 1]) || touch(base[i], top[i]))) return true;
  }
  // The closing edge is not part of the loop above, which ends at the last path point.
  if (!Closed()) return false;
  if (touch(base.back(), base.front())) return true;
  return thick && (touch(top.back(), top.front()) || touch(base.back(), top.back()));
}

bool TLWPolyline_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  if (!FangContext.map_fn) return false;
  return drafting::PointInPathBody(FVirtualPoints, Thickness(), Thickness() != 0.0, Closed(), aPoint, FangContext,
                                   CombinedMatrix(FangContext));
}

void TLWPolyline_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  // The cheap ways out come before the entity is entered in the result: it must touch the snap
  // square, have two vertices and not be the excluded entity.
  if (!IsTouchRect3D(FCI, square.P1, square.P2)) return;
  if (FVertexList.Count() < 2) return;
  if (FCI.ExcludeEntity == this) return;
  Fangresult.EntityList.push_back(this);
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  const double t = Thickness();
  const bool thick = t != 0.0;
  const int n = FVertexList.Count();
  if (drafting::SnapModeOn(*this, OsModeEndpoint))
    for (int i = 0; i < n; ++i) {
      // Offers the real vertices rather than path points, so the points that approximate an arc
      // are not taken for ends.
      offer.Offer(FVertexList.Items(i).P(), OsModeEndpoint);
      if (thick) offer.Offer(FVertexList.Items(i).P().IncZ(t), OsModeEndpoint);
    }
  if (drafting::SnapModeOn(*this, OsModeMidpoint)) {
    const auto middle = [&](int a, int b) {
      const TPoint3D m = FVertexList.Items(a).P().Middle(FVertexList.Items(b).P());
      offer.Offer(m, OsModeMidpoint);
      if (thick) offer.Offer(m.IncZ(t), OsModeMidpoint);
    };
    for (int i = 0; i + 1 < n; ++i)
      if (FVertexList.Items(i).Bulge() == 0.0) middle(i, i + 1);
    // The bulge of the closing edge is kept on the last vertex.
    if (Closed() && FVertexList.Items(n - 1).Bulge() == 0.0) middle(n - 1, 0);
  }
}

void TLWPolyline_::Move_(const TPoint3D& Relativ_dPoint) {
  // The move arrives in world coordinates and is turned into the entity's plane. There x and y
  // shift the vertices and z shifts the elevation: with a Z extrusion, (1, 2, 3) adds 1 and 2 to
  // each vertex and 3 to FFlag38.
  const TPoint3D d = Relativ_dPoint.FromWcsToOcs(FExtrusion);
  for (int i = 0; i < FVertexList.Count(); ++i) {
    TDWVertex& v = FVertexList.Items(i);
    v.SetP({v.P().x + d.x, v.P().y + d.y, v.P().z});
  }
  SetFlag38(FFlag38 + d.z);
  // SetFlag38 returns early when the move has no part along the extrusion, so the path has to be
  // rebuilt here for the moved vertices.
  NotifyChange(this);
}

bool TLWPolyline_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const TCADIntersectionTable& table = CADIntersectionTable();
  return drafting::OfferIntersections(
      *this, P, inx, FCI, Fangresult, true,
      [&](TCAD_Entity& e, TPointList& points) {
        const TIntersectClass kind = IntersectClassOf(e);
        // The other entity is passed as the first one, the one asking, and this polyline as the
        // second. Entities of other classes add no points here.
        if (kind == TIntersectClass::icLWPolyline) RunIntersection(table.LWPolyline_LWPolyline, e, *this, points);
        else if (kind == TIntersectClass::icPolyline) RunIntersection(table.Polyline_Polyline, e, *this, points);
      },
      [this](const TPoint3D& q) { return SamePoint3D(FExtrusion, UnitZ3D, 0.0) ? q : q.FromWcsToOcs(FExtrusion); });
}

bool TLWPolyline_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  // The base class goes first, since the fields below are written into the entity node fetched
  // after it.
  const bool result = TCAD_Entity::SaveToXML(aParentNode, aName);
  pugi::xml_node node = EntityXMLNode();
  XMLWriteInteger(FFlag70, node, "FFlag70");
  XMLWriteFloat(node, "FFlag38", FFlag38);
  XMLWriteFloat(node, "FFlag43", FFlag43);
  XMLWriteInteger(FSegments, node, "FSegments");
  XMLWriteVertexList(FVertexList, node, "VertexList");
  return result;
}

bool TLWPolyline_::LoadFromXML(const pugi::xml_node& aEntityNode) {
  const bool result = TCAD_Entity::LoadFromXML(aEntityNode);
  if (aEntityNode && std::string_view(aEntityNode.name()) == cadxml::Entity) {
    for (pugi::xml_node child : aEntityNode.children()) {
      std::string name;
      if (!XMLGetNameAttribute(child, name)) continue;
      // The fields are set directly and not through the setters, so no change is reported per item
      // and the path is built once at the end. Items may come in any order, and a field without an
      // item keeps its value.
      if (name == "FFlag70") FFlag70 = XMLReadInteger(child, FFlag70);
      else if (name == "FFlag38") FFlag38 = XMLReadFloat(child, FFlag38);
      else if (name == "FFlag43") FFlag43 = XMLReadFloat(child, FFlag43);
      else if (name == "FSegments") FSegments = ClampLWSegments(XMLReadInteger(child, FSegments));
      else if (name == "VertexList") {
        // Read into a fresh list, so the loaded vertices replace the old ones instead of being
        // appended.
        TVertexList read;
        XMLReadVertexList(read, child);
        FVertexList.Assign(&read);
      }
    }
  }
  BuildDerivedPoints();
  return result;
}

TLWPolyline_* AddLWPolyLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                            const TPoint3D& Extrusion_, double Thickness_, const TPointList& Points_,
                            const TBulgeList& Bulges_, double Flag38_, double Flag43_, std::int16_t Flag70_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  // Colour, layer, line type and handle come from the list's current values, not from the caller.
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // The list receives ownership and the returned pointer only refers to the new entity. A
  // Visibility_ of 0 means visible, and 12 is the kind under which the class is registered and
  // classified for intersections.
  return static_cast<TLWPolyline_*>(aList.AddEntity(std::make_unique<TLWPolyline_>(
      1, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Points_, Bulges_, Flag38_, Flag43_, Flag70_,
      colIndex, layerID, linetypeID, &aList, 12, handle)));
}

void RegisterLWPolylineEntities(TCADEntityRegistry& aRegistry) {
  // The factory makes an empty polyline with neutral defaults, whose vertices and flags can be
  // filled in afterwards, for example by LoadFromXML.
  aRegistry.Register(12, "TLWPolyline_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TLWPolyline_>(1, 1.0, true, UnitZ3D, 0.0, TPointList{}, TBulgeList{}, 0.0, 0.0, 0, 0, 0,
                                          0, aList, 12, "");
  });
}

}  // namespace korvant
