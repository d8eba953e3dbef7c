/*
 * Keeps full vertex records as the source data and derives two point lists from them, the drawn
 * path and the spline frame. Setters, AddPoint and Assign end in NotifyChange, which rebuilds both
 * lists before the base class hears of the change. Drawing, extents and picking read the drawn
 * path, whereas endpoint and midpoint snapping read the vertex records. Code that edits the
 * vertices through VertexList() must therefore call NotifyChange or BuildDerivedPoints afterwards,
 * or the path stays as it was.
 */
#include "cad/entities/drafting/CADPolyline.h"

#include <algorithm>
#include <cmath>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/tables/CADLineTypes.h"

namespace korvant {

TPolyline_::TPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_,
                       double Thickness_, const TVertexList* VertexList_, double StartWidth_, double EndWidth_,
                       std::uint8_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FP1(P1_),
      FFlag70(Flag70_),
      FStartWidth(StartWidth_),
      FEndWidth(EndWidth_) {
  FVertexList.Assign(VertexList_);
  // The derived lists are built here directly, so a new polyline can be drawn and picked without a
  // first change message.
  BuildDerivedPoints();
}

void TPolyline_::SetP1(const TPoint3D& aValue) {
  if (SamePoint3D(aValue, FP1, 1e-10)) return;
  FP1 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::SetFlag70(std::int32_t aValue) {
  // The flags decide which vertices belong to the path, so a change has to pass through
  // NotifyChange and its rebuild.
  if (aValue == FFlag70) return;
  FFlag70 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::SetStartWidth(double aValue) {
  if (aValue == FStartWidth) return;
  FStartWidth = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::SetEndWidth(double aValue) {
  if (aValue == FEndWidth) return;
  FEndWidth = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TPolyline_::AddPoint(const TPoint3D& P) {
  FVertexList.AddPoint(P, 0.0);
  NotifyChange(nullptr);
}

// Sorts the vertices into the drawn path and the spline frame. Without a fit bit each vertex goes
// to the path; with one, vertices marked as frame go to the frame list instead. An empty vertex
// list leaves both lists empty.
void TPolyline_::BuildDerivedPoints() {
  FVirtualPoints.clear();
  FSplFrame.clear();
  const int n = FVertexList.Count();
  if (n == 0) return;
  const bool fitted = (FFlag70 & (PolylineFlagCurveFit | PolylineFlagSplineFit)) != 0;
  const bool closed = (FFlag70 & PolylineFlagClosed) == PolylineFlagClosed;
  for (int i = 0; i < n; ++i) {
    const TDWVertex& v = FVertexList.Items(i);
    if (fitted && (v.Flag70() & VertexFlagSplineFrame) == VertexFlagSplineFrame) {
      FSplFrame.push_back(v.P());
      // An open fitted path still has to reach its outer frame points. Vertices A (frame), f1, f2,
      // B (frame) give the path A, f1, f2, B and the frame A, B; if closed, the path is just f1,
      // f2.
      if (!closed && (i == 0 || i == n - 1)) FVirtualPoints.push_back(v.P());
    } else {
      FVirtualPoints.push_back(v.P());
    }
  }
}

void TPolyline_::NotifyChange(const void* aSender) {
  // The rebuild precedes the base call so that whatever the base triggers already finds the new
  // path.
  BuildDerivedPoints();
  TCAD_Entity::NotifyChange(aSender);
}

void TPolyline_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  // This branch returns before PushMatrix, so the matrix stack stays balanced.
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    drafting::RenderPatternBand(*this, *ltype, rci, aParentDrawStates, Thickness() != 0.0);
    return;
  }
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  const bool closed = (FFlag70 & PolylineFlagClosed) == PolylineFlagClosed;
  ICADDocument* document = Document();
  // The frame is shown for spline-fit polylines when the document's SPLFrame is 1. The document
  // can be absent, so it is tested before its globals are read.
  if ((FFlag70 & PolylineFlagSplineFit) == PolylineFlagSplineFit && document != nullptr &&
      document->Globals().SPLFrame == 1 && !FSplFrame.empty()) {
    gl.Begin(gl::LINE_STRIP);
    for (const TPoint3D& p : FSplFrame) gl.Vertex3d(p.x, p.y, p.z);
    if (closed) gl.Vertex3d(FSplFrame.front().x, FSplFrame.front().y, FSplFrame.front().z);
    gl.End();
  }
  if (!FVirtualPoints.empty() && (FFlag70 & PolylineFlag3D) == PolylineFlag3D) {
    const TPoint3D& first = FVirtualPoints.front();
    // The closing edge is added just when the path does not already end where it began. Four
    // corners of a closed square give a strip of five points, and so do five points whose last
    // repeats the first.
    const bool reclose = closed && !SamePoint3D(first, FVirtualPoints.back(), 1e-12);
    const auto strip = [&](double dz) {
      gl.Begin(gl::LINE_STRIP);
      for (const TPoint3D& p : FVirtualPoints) gl.Vertex3d(p.x, p.y, p.z + dz);
      if (reclose) gl.Vertex3d(first.x, first.y, first.z + dz);
      gl.End();
    };
    const double t = Thickness();
    strip(0.0);
    // A thickness adds a second strip shifted along the object Z axis and one upright per path
    // point. The shift is made in object coordinates because the matrix loaded above turns it into
    // the extrusion direction.
    if (std::fabs(t) > 1e-12) {
      strip(t);
      gl.Begin(gl::LINES);
      for (const TPoint3D& p : FVirtualPoints) {
        gl.Vertex3d(p.x, p.y, p.z);
        gl.Vertex3d(p.x, p.y, p.z + t);
      }
      gl.End();
    }
  }
  gl.PopMatrix();
}

void TPolyline_::RebuildExtents() {
  // Frame points that are not part of the drawn path do not widen the box.
  RebuildExtentsFromPoints(FVirtualPoints);
}

void TPolyline_::Assign(const TGLQJXSceneObject& aSource) {
  // The fields are copied directly and not through the setters, which would rebuild and notify
  // once for each; the single NotifyChange at the end brings the derived lists in line with the
  // copied vertices.
  if (const auto* source = dynamic_cast<const TPolyline_*>(&aSource)) {
    FP1 = source->FP1;
    FFlag70 = source->FFlag70;
    FStartWidth = source->FStartWidth;
    FEndWidth = source->FEndWidth;
    FVertexList.Assign(&source->FVertexList);
  }
  TCAD_Entity::Assign(aSource);
  NotifyChange(nullptr);
}

bool TPolyline_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  return drafting::AllInRect(drafting::ScreenPoints(FVirtualPoints, FangContext, CombinedMatrix(FangContext)), RectP1,
                             RectP2);
}

bool TPolyline_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  // Below two points there is no edge to test. The check also keeps size() - 1, base.back() and
  // base.front() below valid.
  if (FVirtualPoints.size() < 2 || !FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  const std::vector<TPoint> base = drafting::ScreenPoints(FVirtualPoints, FangContext, S);
  const bool thick = std::fabs(Thickness()) > 1e-12;
  for (std::size_t i = 0; i + 1 < base.size(); ++i) {
    if (TCADEntityUtils::IsTouchRect_Line(base[i], base[i + 1], RectP1, RectP2)) return true;
    if (thick && TCADEntityUtils::IsTouchRect_Line(
                     base[i], FangContext.map_fn(FVirtualPoints[i].IncZ(Thickness()), &S), RectP1, RectP2))
      return true;
  }
  // The loop above stops at the last point, so the edge back to the first one is tested here for
  // closed paths.
  return (FFlag70 & PolylineFlagClosed) == PolylineFlagClosed &&
         TCADEntityUtils::IsTouchRect_Line(base.back(), base.front(), RectP1, RectP2);
}

bool TPolyline_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  if (!FangContext.map_fn) return false;
  // The path, its thickness and the closed bit are handed over together, as they decide what
  // counts as the body.
  return drafting::PointInPathBody(FVirtualPoints, Thickness(), std::fabs(Thickness()) > 1e-12,
                                   (FFlag70 & PolylineFlagClosed) == PolylineFlagClosed, aPoint, FangContext,
                                   CombinedMatrix(FangContext));
}

void TPolyline_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // Counts the vertex records, while the rectangle test that follows looks at the drawn path; both
  // need at least two points.
  if (FVertexList.Count() < 2) return;
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!IsTouchRect3D(FCI, square.P1, square.P2)) return;
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  const int n = FVertexList.Count();
  if (drafting::SnapModeOn(*this, OsModeEndpoint))
    for (int i = 0; i < n; ++i) offer.Offer(FVertexList.Items(i).P(), OsModeEndpoint);
  if (drafting::SnapModeOn(*this, OsModeMidpoint)) {
    // A bulged segment is left out, since the middle of its chord does not lie on the arc. The
    // bulge of vertex i belongs to the segment from i to i + 1.
    for (int i = 0; i + 1 < n; ++i)
      if (FVertexList.Items(i).Bulge() == 0.0)
        offer.Offer(FVertexList.Items(i).P().Middle(FVertexList.Items(i + 1).P()), OsModeMidpoint);
    // The closing segment starts at the last vertex. A closed square with straight sides gets
    // three midpoints from the loop and its fourth here.
    if ((FFlag70 & PolylineFlagClosed) == PolylineFlagClosed && FVertexList.Items(n - 1).Bulge() == 0.0)
      offer.Offer(FVertexList.Items(n - 1).P().Middle(FVertexList.Items(0).P()), OsModeMidpoint);
  }
}

void TPolyline_::Move_(const TPoint3D& Relativ_dPoint) {
  for (int i = 0; i < FVertexList.Count(); ++i) {
    TDWVertex& v = FVertexList.Items(i);
    // The offset is in world coordinates but the vertices are stored in object coordinates. Each
    // one is taken to world, shifted and taken back; adding the offset directly would move it
    // along the wrong axes whenever the extrusion is not world Z.
    v.SetP((v.P().FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion));
  }
  BuildDerivedPoints();
  NotifyChange(this);
}

bool TPolyline_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const TCADIntersectionTable& table = CADIntersectionTable();
  return drafting::OfferIntersections(
      *this, P, inx, FCI, Fangresult, false,
      [&](TCAD_Entity& e, TPointList& points) {
        // Just polyline pairs are handled here. A crossing with a line is found from the other
        // side, in TLine_::IsIntersection.
        if (IntersectClassOf(e) == TIntersectClass::icPolyline) RunIntersection(table.Polyline_Polyline, e, *this, points);
      },
      [this](const TPoint3D& q) { return SamePoint3D(FExtrusion, UnitZ3D, 0.0) ? q : q.FromWcsToOcs(FExtrusion); });
}

bool TPolyline_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  // The base saves first, and the fields of this class are then added to the node that
  // EntityXMLNode() returns.
  const bool result = TCAD_Entity::SaveToXML(aParentNode, aName);
  pugi::xml_node node = EntityXMLNode();
  XMLWriteInteger(FFlag70, node, "FFlag70");
  XMLWriteFloat(node, "FStartWidth", FStartWidth);
  XMLWriteFloat(node, "FEndWidth", FEndWidth);
  XMLWritePoint3D(FP1, node, "FP1");
  XMLWriteVertexList(FVertexList, node, "VertexList");
  return result;
}

bool TPolyline_::LoadFromXML(const pugi::xml_node& aEntityNode) {
  const bool result = TCAD_Entity::LoadFromXML(aEntityNode);
  if (aEntityNode && std::string_view(aEntityNode.name()) == cadxml::Entity) {
    for (pugi::xml_node child : aEntityNode.children()) {
      std::string name;
      // Children are matched by their name attribute, so their order does not matter, and those
      // without one or with an unknown name are passed over.
      if (!XMLGetNameAttribute(child, name)) continue;
      if (name == "FFlag70") FFlag70 = XMLReadInteger(child, FFlag70);
      else if (name == "FStartWidth") FStartWidth = XMLReadFloat(child, FStartWidth);
      else if (name == "FEndWidth") FEndWidth = XMLReadFloat(child, FEndWidth);
      else if (name == "FP1") FP1 = XMLReadPoint3D(child);
      else if (name == "VertexList") {
        // Read aside first: a refused list leaves the vertices as they were.
        TVertexList read;
        XMLReadVertexList(read, child);
        FVertexList.Assign(&read);
      }
    }
  }
  // The fields were set without their setters, so the derived lists have to be rebuilt here.
  BuildDerivedPoints();
  return result;
}

// ---- builders and registration ----

TPolyline_* AddPolyLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                        const TPoint3D& Extrusion_, double Thickness_, const TVertexList& Vertices_,
                        double StartWidth_, double EndWidth_, std::uint8_t Flag70_) {
  // The current colour, layer, line type and handle are fetched from the list before the entity is
  // built, as the constructor takes them. The list then owns the polyline.
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  return static_cast<TPolyline_*>(aList.AddEntity(std::make_unique<TPolyline_>(
      1, LineTypeScale_, Visibility_ == 0, Extrusion_, ZeroPoint3D, Thickness_, &Vertices_, StartWidth_, EndWidth_,
      Flag70_, colIndex, layerID, linetypeID, &aList, 21, handle)));
}

TPolyline_* AddPolyLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                        const TPoint3D& Extrusion_, double Thickness_, const TPointList& Points_, std::uint8_t Flag70_) {
  TVertexList vertices;
  // Bulge 0 makes each segment straight; the call below adds zero start and end widths.
  for (const TPoint3D& p : Points_) vertices.AddPoint(p, 0.0);
  return AddPolyLine(aList, LineTypeScale_, Visibility_, Extrusion_, Thickness_, vertices, 0.0, 0.0, Flag70_);
}

void RegisterPolylineEntities(TCADEntityRegistry& aRegistry) {
  // Kind 21 is also what AddPolyLine passes. The null vertex list makes the new entity empty until
  // its data is loaded or assigned.
  aRegistry.Register(21, "TPolyline_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TPolyline_>(1, 1.0, true, UnitZ3D, ZeroPoint3D, 0.0, nullptr, 0.0, 0.0, 0, 0, 0, 0, aList,
                                        21, "");
  });
}

}  // namespace korvant
