/*
 * Draws a window on a sheet through which the document's model is seen. Drawing first marks the
 * clip area in the stencil buffer, then renders the model through the view matrix where the mark
 * is set, and finally draws a border if no clip entity applies. The clip entity is stored only as
 * a handle and looked up when needed; drawing and extents fall back to the rectangle given by
 * width and height if it cannot be used. Setters report real changes only, and a flag stops a
 * viewport from drawing itself again through the model.
 */
#include "cad/entities/drafting/CADViewport.h"

#include <utility>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADNodes.h"
#include "cad/entities/drafting/CADSpline.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/solids/CAD3DFace.h"

namespace korvant {

namespace {

// These values are compared with EntityKind(), so they must equal the kinds under which the clip
// entities are created.
constexpr std::uint8_t ViewportClipCircle = 3;
constexpr std::uint8_t ViewportClipEllipse = 8;
constexpr std::uint8_t ViewportClipLWPolyline = 12;
constexpr std::uint8_t ViewportClip3DFace = 13;
constexpr std::uint8_t ViewportClipSpline = 19;

// Has to agree with the cases in BoundaryOutline. A kind accepted here without a case there gives
// an empty outline, and MarkClip then marks the rectangle instead.
bool ViewportClipKind(std::uint8_t aKind) {
  return aKind == ViewportClipCircle || aKind == ViewportClipEllipse || aKind == ViewportClipLWPolyline ||
         aKind == ViewportClip3DFace || aKind == ViewportClipSpline;
}

// Clears a flag when the scope ends, also on an exception.
class TViewportRenderingFlag {
 public:
  // Keeps a reference, so the flag must outlive this object. The destructor writes false instead
  // of restoring an earlier value, so two scopes must not be nested on one flag; DoRender returns
  // before it could create a second.
  explicit TViewportRenderingFlag(bool& aFlag) : FFlag(aFlag) { FFlag = true; }
  ~TViewportRenderingFlag() { FFlag = false; }
  TViewportRenderingFlag(const TViewportRenderingFlag&) = delete;
  TViewportRenderingFlag& operator=(const TViewportRenderingFlag&) = delete;

 private:
  bool& FFlag;
};

// Pops the GL matrix pushed by the constructor, also on an exception.
class TViewportMatrixScope {
 public:
  explicit TViewportMatrixScope(IGLFacade& aGL) : FGL(aGL) { FGL.PushMatrix(); }
  ~TViewportMatrixScope() { FGL.PopMatrix(); }
  // Copying is barred because a copy would pop the matrix a second time.
  TViewportMatrixScope(const TViewportMatrixScope&) = delete;
  TViewportMatrixScope& operator=(const TViewportMatrixScope&) = delete;

 private:
  IGLFacade& FGL;
};

// Subtracts the translation held in row 3 of the matrix, since DoRender has already put that
// matrix on the GL stack and it would otherwise count twice. With a translation of (100, 50, 0),
// the point (110, 55, 0) becomes (10, 5, 0). Rotation and scale are ignored, which suffices
// because ResetOCS_WCS sets a pure translation. The list is passed by value, so the caller's
// points stay as they are.
TPointList WithoutTranslation(TPointList aPoints, const Matrix& aOCS) {
  const TPoint3D shift{aOCS.val[3][0], aOCS.val[3][1], aOCS.val[3][2]};
  for (TPoint3D& p : aPoints) p = p - shift;
  return aPoints;
}

}  // namespace

TViewport_::TViewport_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                       std::int32_t LayerID, std::int32_t LinetypeID, const std::string& name_,
                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FName(name_) {}

// Setters call this after storing the value, so whoever is notified already reads the new one.
void TViewport_::Changed() {
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// A point that SamePoint3D finds equal within 1e-10 is neither stored nor reported.
#define KORVANT_VIEWPORT_POINT_SETTER(Setter, Field)        \
  void TViewport_::Setter(const TPoint3D& aValue) {         \
    if (SamePoint3D(aValue, Field, 1e-10)) return;          \
    Field = aValue;                                         \
    Changed();                                              \
  }
// Compares exactly, without a tolerance. A NaN never equals itself, so setting one reports a
// change each time.
#define KORVANT_VIEWPORT_SETTER(Setter, Field, Type) \
  void TViewport_::Setter(Type aValue) {             \
    if (aValue == Field) return;                     \
    Field = aValue;                                  \
    Changed();                                       \
  }
KORVANT_VIEWPORT_POINT_SETTER(SetCenter, FCenter)
KORVANT_VIEWPORT_POINT_SETTER(SetViewTarget, FViewTarget)
KORVANT_VIEWPORT_POINT_SETTER(SetViewDir, FViewDir)
KORVANT_VIEWPORT_SETTER(SetWidth, FWidth, double)
KORVANT_VIEWPORT_SETTER(SetHeight, FHeight, double)
KORVANT_VIEWPORT_SETTER(SetID, FID, std::uint8_t)
KORVANT_VIEWPORT_SETTER(SetClipboundobjecthandle, FClipboundobjecthandle, const std::string&)
KORVANT_VIEWPORT_SETTER(SetViewTwist, FViewTwist, double)
KORVANT_VIEWPORT_SETTER(SetViewHeight, FViewHeight, double)
#undef KORVANT_VIEWPORT_SETTER
#undef KORVANT_VIEWPORT_POINT_SETTER

void TViewport_::SetViewCenter(const TPoint2D& aValue) {
  // Exact comparison of both coordinates, unlike the tolerance used for the 3-D points.
  if (aValue.x == FViewCenter.x && aValue.y == FViewCenter.y) return;
  FViewCenter = aValue;
  Changed();
}

// The base class runs first so that the matrix set here is the one that remains.
// WithoutTranslation depends on this matrix being a translation only.
void TViewport_::ResetOCS_WCS() {
  TCAD_Entity::ResetOCS_WCS();
  // The extrusion plays no part: the system is the sheet's, moved to the centre.
  SetOCS_WCS(IdentityMatrix.MatrixMultiply(TMatrixUtils::TranslateMatrix(FCenter)));
}

// Combines view direction, target, view centre, twist and scale into the matrix that DoRender
// applies to the model inside the viewport's own system. FViewHeight must not be zero, because it
// is a divisor; DoRender checks this before calling. The multiplications do not commute, so their
// order is part of the result.
Matrix TViewport_::GetViewMatrix() const {
  Matrix m = IdentityMatrix;
  // A zero direction (a new viewport's) looks along +Z; a direction along -Z has no cross product
  // with Z and takes the X axis (seen from below).
  if (!SamePoint3D(FViewDir, UnitZ3D, 1e-10) && FViewDir.VectorLength() > 1e-12) {
    // Z cross the direction gives a horizontal x axis. For the direction (1, 0, 0), x is (0, 1, 0)
    // and y is (0, 0, 1), so Z points up in the view. The direction (0, 0, 5) differs from UnitZ3D
    // but is parallel to it, so it also takes the X axis and ends with the plain X, Y and Z axes.
    TPoint3D x = UnitZ3D.Cross(FViewDir);
    x = x.VectorLength() > 1e-12 ? x.Normalize() : UnitX3D;
    const TPoint3D y = FViewDir.Cross(x).Normalize();
    m = TMatrixUtilsLegacy::CreateTransformation(x, y, FViewDir.Normalize());
  }
  m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix(FViewTarget));
  m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix({-FViewCenter.x, -FViewCenter.y, 0.0}));
  // The twist stands between a move by -FCenter and its inverse. Without a twist the two moves
  // cancel out; with one they do not, so these three steps must stay together.
  m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix(-FCenter));
  m = m.MatrixMultiply(TMatrixUtils::RotateMatrix(-FViewTwist, UnitZ3D));
  m = m.MatrixMultiply(TMatrixUtils::TranslateMatrix(FCenter));
  // Height alone sets the scale: a viewport 100 high showing a view height of 200 scales by 0.5.
  // The width only decides how much is visible to the sides.
  return m.MatrixMultiply(TMatrixUtils::ScaleMatrix(FHeight / FViewHeight));
}

// Looks the handle up on each call and caches nothing, so no pointer to a removed entity is kept.
// An empty handle, no document, an unknown handle or an unsupported kind all give nullptr, which
// drawing and extents take to mean the plain rectangle.
TCAD_Entity* TViewport_::ClipBoundary() const {
  if (FClipboundobjecthandle.empty()) return nullptr;
  ICADDocument* document = Document();
  TCAD_Entity* boundary = document != nullptr ? document->EntityByHandle(FClipboundobjecthandle) : nullptr;
  return boundary != nullptr && ViewportClipKind(boundary->EntityKind()) ? boundary : nullptr;
}

// The kind selects the cast, and circle and ellipse share TCircle_. Their points are returned as
// VirtualPoints supplies them, while the other kinds are shifted by the viewport's translation. A
// cast that fails leads to the empty list at the end, which MarkClip treats as no outline.
TPointList TViewport_::BoundaryOutline(TCAD_Entity& aBoundary, const Matrix& aViewportOCS) {
  switch (aBoundary.EntityKind()) {
    case ViewportClipCircle:
    case ViewportClipEllipse:
      if (auto* circle = dynamic_cast<TCircle_*>(&aBoundary)) return circle->VirtualPoints();
      break;
    case ViewportClipLWPolyline:
      if (auto* polyline = dynamic_cast<TLWPolyline_*>(&aBoundary))
        return WithoutTranslation(polyline->VertexList().ToPointList(), aViewportOCS);
      break;
    case ViewportClip3DFace:
      if (auto* face = dynamic_cast<T3DFace_*>(&aBoundary)) return WithoutTranslation(face->PolyPoints(), aViewportOCS);
      break;
    case ViewportClipSpline:
      if (auto* spline = dynamic_cast<TSpline_*>(&aBoundary))
        return WithoutTranslation(spline->SplinePoints(), aViewportOCS);
      break;
    default:
      break;
  }
  return {};
}

// Corners relative to the centre, clockwise from the upper left: width 4 and height 2 give (-2,
// 1), (2, 1), (2, -1), (-2, -1). Callers join each corner to the next and the last to the first,
// so the order matters.
TPointList TViewport_::Corners() const {
  const double w = FWidth / 2.0;
  const double h = FHeight / 2.0;
  return {{-w, h, 0.0}, {w, h, 0.0}, {w, -h, 0.0}, {-w, -h, 0.0}};
}

// Calls the scene object's version directly and so bypasses the one in TCAD_Entity.
void TViewport_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  // Nothing of its own goes into a display list: DoRender draws the frame and the model directly.
  TGLQJXSceneObject::BuildList(rci, aParentDrawStates);
}

// Writes 1 into the stencil buffer over the clip area. It relies on DoRender having cleared the
// buffer and switched colour writes off, and it leaves the depth test disabled for DoRender to
// enable again.
void TViewport_::MarkClip(TRenderContextInfo& rci, TCAD_Entity* aBoundary) {
  IGLFacade& gl = *rci.GL;
  gl.StencilFunc(gl::ALWAYS, 1, 1);
  // All three outcomes replace, so the reference value 1 is stored whatever the stencil or depth
  // test says.
  gl.StencilOp(gl::REPLACE, gl::REPLACE, gl::REPLACE);
  rci.GLStates.Disable(gl::DEPTH_TEST);
  gl.Color4f(0.0f, 0.0f, 0.0f, 1.0f);
  const TPointList outline = aBoundary != nullptr ? BoundaryOutline(*aBoundary, OCS_WCS()) : TPointList{};
  if (outline.size() >= 3) {
    // The plane's normal comes from the first three points. Both edges are normalised first, so
    // their lengths do not affect the size of the cross product.
    const TPoint3D n = (outline[1] - outline[0]).Normalize().Cross((outline[2] - outline[0]).Normalize()).Normalize();
    TGLPolyLineNodes nodes(this);
    // Rounds each coordinate to float precision. The closing point goes through the same rounding,
    // so the first and last nodes match exactly.
    const auto single = [](const TPoint3D& p) {
      return TPoint3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    };
    for (const TPoint3D& p : outline) nodes.Add(single(p));
    nodes.Add(single(outline.front()));
    // Filled once for each direction of the normal. Covering the area twice does no harm, because
    // both passes store the same 1.
    nodes.RenderTesselatedPolygon(gl, false, n, false);
    nodes.RenderTesselatedPolygon(gl, false, -n, false);
    return;
  }
  // The rectangle (also for a boundary too short to enclose anything).
  const double w = FWidth / 2.0;
  const double h = FHeight / 2.0;
  gl.Begin(gl::POLYGON);
  gl.Vertex3d(-w, -h, 0.0);
  gl.Vertex3d(w, -h, 0.0);
  gl.Vertex3d(w, h, 0.0);
  gl.Vertex3d(-w, h, 0.0);
  gl.End();
}

void TViewport_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                          const TParentDrawStates& aParentDrawStates) {
  // The sheet's overall viewport, and a viewport met again inside the model it draws, draw nothing.
  if (FID == 1 || FRendering) return;
  // Set only after the early return, so a nested call that draws nothing cannot clear the flag of
  // the outer one.
  const TViewportRenderingFlag rendering(FRendering);
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  IGLFacade& gl = *rci.GL;
  // Lasts until the end of the method, so the clip shape, the model and the border all start from
  // the viewport's own system.
  const TViewportMatrixScope frame(gl);
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());

  // Colour writes stay off while the clip shape is drawn; otherwise its black fill would show on
  // the sheet.
  gl.ColorMask(false, false, false, false);
  rci.GLStates.Enable(gl::STENCIL_TEST);
  // glClear obeys the stencil mask, so all bits are enabled first. Without the clear, marks left
  // by another viewport would let this model show there too.
  gl.StencilMask(~GLuint{0});
  gl.ClearStencil(0);
  gl.Clear(gl::STENCIL_BUFFER_BIT);
  TCAD_Entity* boundary = ClipBoundary();
  MarkClip(rci, boundary);
  rci.GLStates.Enable(gl::DEPTH_TEST);
  gl.ColorMask(true, true, true, true);
  // From here on a fragment passes only where the mark is 1, and KEEP stops the model's own
  // drawing from altering the mark.
  gl.StencilFunc(gl::EQUAL, 1, 1);
  gl.StencilOp(gl::KEEP, gl::KEEP, gl::KEEP);

  ICADDocument* document = Document();
  // Guards the division in GetViewMatrix. Without a view height or a document the model is left
  // out, but the border can still be drawn.
  if (FViewHeight != 0.0 && document != nullptr) {
    // Ends with this block, so the view's scale and rotation do not reach the border.
    const TViewportMatrixScope model(gl);
    gl.MultMatrixd(MatrixToGLDblMatrix(GetViewMatrix()).data());
    document->RenderModel(rci, aParentDrawStates, nullptr);
  }
  // Switched off before the border, whose lines run along the edge of the marked area and would
  // otherwise be partly cut away.
  rci.GLStates.Disable(gl::STENCIL_TEST);

  if (boundary == nullptr) {
    // The model's entities applied their own colours: the border takes the viewport's again.
    ApplyMaterial(rci);
    const TPointList c = Corners();
    for (std::size_t i = 0; i < c.size(); ++i) {
      const TPoint3D& a = c[i];
      // The remainder wraps round, so corner 3 is joined to corner 0.
      const TPoint3D& b = c[(i + 1) % c.size()];
      gl.Begin(gl::LINE_STRIP);
      gl.Vertex3d(a.x, a.y, 0.0);
      gl.Vertex3d(b.x, b.y, 0.0);
      gl.End();
    }
    UnApplyMaterial(rci);
  }
}

void TViewport_::RebuildExtents() {
  ResetExtents();
  TCAD_Entity* boundary = ClipBoundary();
  if (boundary == nullptr || !boundary->Max_Min_Extents(FMaxExtent, FMinExtent)) {
    // Resets again because the failed call was given both extents to write to. The corners are
    // then moved to the sheet: centre (10, 5), width 4 and height 2 give a box from (8, 4) to (12,
    // 6).
    ResetExtents();
    const Matrix& m = OCS_WCS();
    for (const TPoint3D& p : Corners()) WidenExtents(TransformPointProjective(p, m));
  }
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// A source of another type passes on only what the base class copies. Fields are written directly
// instead of through the setters, so there is one notification at the end and not one per field. A
// new field has to be added here by hand. FRendering is left out because it belongs to a drawing
// in progress.
void TViewport_::Assign(const TGLQJXSceneObject& aSource) {
  TCAD_Entity::Assign(aSource);
  const auto* source = dynamic_cast<const TViewport_*>(&aSource);
  if (source == nullptr) return;
  FrozenLayers = source->FrozenLayers;
  Stackval = source->Stackval;
  FCenter = source->FCenter;
  FWidth = source->FWidth;
  FHeight = source->FHeight;
  FID = source->FID;
  FClipboundobjecthandle = source->FClipboundobjecthandle;
  Statusflags = source->Statusflags;
  Rendermode = source->Rendermode;
  Plotstylesheetname = source->Plotstylesheetname;
  UCSVP = source->UCSVP;
  UCSIconAtUCSOrigin = source->UCSIconAtUCSOrigin;
  UCSOrg = source->UCSOrg;
  UCSXDir = source->UCSXDir;
  UCSYDir = source->UCSYDir;
  UCSOrthoViewType = source->UCSOrthoViewType;
  UCSElevation = source->UCSElevation;
  UCSObjectHandle = source->UCSObjectHandle;
  BaseUCSObjectHandle = source->BaseUCSObjectHandle;
  FViewTarget = source->FViewTarget;
  FViewDir = source->FViewDir;
  FViewTwist = source->FViewTwist;
  FViewHeight = source->FViewHeight;
  FViewCenter = source->FViewCenter;
  Viewlenslength = source->Viewlenslength;
  ViewFrontClip = source->ViewFrontClip;
  ViewBackClip = source->ViewBackClip;
  ViewCircleZoom = source->ViewCircleZoom;
  ViewSnapDist = source->ViewSnapDist;
  ViewGridDist = source->ViewGridDist;
  ViewSnapAngle = source->ViewSnapAngle;
  ViewSnapBase = source->ViewSnapBase;
  FName = source->FName;
  NotifyChange(this);
}

// Tests the four edges of the plain rectangle, even when a clip entity is set. The interior is not
// tested, and without a mapping function there are no screen points, so the answer is false.
bool TViewport_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const std::vector<TPoint> s = drafting::ScreenPoints(Corners(), FangContext, CombinedMatrix(FangContext));
  for (std::size_t i = 0; i < s.size(); ++i)
    if (TCADEntityUtils::IsTouchRect_Line(s[i], s[(i + 1) % s.size()], RectP1, RectP2)) return true;
  return false;
}

// With a clip handle set, an entity that is not found gives false; unlike drawing, there is no
// fallback to the rectangle, and the entity's kind is not checked.
bool TViewport_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FClipboundobjecthandle.empty()) {
    // The boundary answers; only the model tree is asked for it here.
    ICADDocument* document = Document();
    TCAD_Entity* boundary = document != nullptr ? document->ModelEntityByHandle(FClipboundobjecthandle) : nullptr;
    return boundary != nullptr && boundary->IsInsideRect3D(FangContext, RectP1, RectP2);
  }
  if (!FangContext.map_fn) return false;
  return drafting::AllInRect(drafting::ScreenPoints(Corners(), FangContext, CombinedMatrix(FangContext)), RectP1,
                             RectP2);
}

// A point is never reported as inside, so this test does not pick a viewport by its interior.
bool TViewport_::Is_Point_Inside_Object3D(const TPoint& /*aPoint*/, const TFangContextInfo& /*FangContext*/) {
  return false;
}

// Adds the viewport to the result when the square around the cursor touches an edge, unless it is
// the excluded entity. No snap point is set here.
void TViewport_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (IsTouchRect3D(FCI, square.P1, square.P2) && FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
}

// The list receives ownership through the unique_ptr, so callers must not delete the returned
// pointer. Colour, layer, linetype and handle come from the list's current values, and a
// visibility byte of 0 means visible.
TViewport_* AddViewport(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                        const TPoint3D& Extrusion_, const std::string& name) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  return static_cast<TViewport_*>(aList.AddEntity(std::make_unique<TViewport_>(
      1, LineTypeScale_, Visibility_ == 0, Extrusion_, colIndex, layerID, linetypeID, name, &aList,
      EntityKindViewport, handle)));
}

// The factory builds a visible viewport with neutral values and an empty name, leaving out kind
// and handle so that the constructor's default arguments apply.
void RegisterViewportEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindViewport, "TViewport_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TViewport_>(1, 1.0, true, UnitZ3D, 0, 0, 0, "", aList);
  });
}

}  // namespace korvant
