/*
 * Draws, measures, selects and snaps a flat rectangle built around the origin of its own
 * coordinate system. Corners() turns width and height into four local points; the extents, the
 * screen rectangle, the hit tests and snapping all start from these, while BuildList computes the
 * same half sizes itself. OCS_WCS() carries local points into the world. The setters call
 * StructureChanged() after a real change, and the corners are computed afresh on each request, not
 * stored. Two free functions put a plane into an entity list and register its factory under the
 * same kind number.
 */
#include "cad/entities/solids/CADPlane.h"

#include <algorithm>
#include <cmath>

#include "cad/CADUtilities.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/solids/SolidsSupport.h"

namespace korvant {

namespace {

// The texture coordinate has to come first: OpenGL attaches the current one to a vertex at the
// moment Vertex3f is called.
void PlaneVertex(IGLFacade& gl, float s, float t, float x, float y) {
  gl.TexCoord2f(s, t);
  gl.Vertex3f(x, y, 0.0f);
}

}  // namespace

// Width and height start at 0 from the field initialisers, so a new plane has no area until
// SetWidth and SetHeight are called.
TPlane_::TPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
                 const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle) {}

// A generated setter ignores a value equal to the stored one, so StructureChanged() runs only on a
// real change. The field is written first, so code reacting to the call reads the new value.
#define KORVANT_PLANE_SETTER(Setter, Field, Type) \
  void TPlane_::Setter(Type aValue) {             \
    if (aValue == Field) return;                  \
    Field = aValue;                               \
    StructureChanged();                           \
  }
KORVANT_PLANE_SETTER(SetXOffset, FXOffset, float)
KORVANT_PLANE_SETTER(SetYOffset, FYOffset, float)
KORVANT_PLANE_SETTER(SetWidth, FWidth, float)
KORVANT_PLANE_SETTER(SetHeight, FHeight, float)
KORVANT_PLANE_SETTER(SetXTiles, FXTiles, std::uint32_t)
KORVANT_PLANE_SETTER(SetYTiles, FYTiles, std::uint32_t)
KORVANT_PLANE_SETTER(SetStyle, FStyle, TPlaneStyles)
#undef KORVANT_PLANE_SETTER

void TPlane_::SetXScope(float aValue) {
  // The limit is applied before the comparison, so writing 3 while 1 is stored counts as no
  // change. There is no lower limit: 0 and negative scopes are stored as given.
  aValue = std::min(aValue, 1.0f);
  if (aValue == FXScope) return;
  FXScope = aValue;
  StructureChanged();
}

void TPlane_::SetYScope(float aValue) {
  aValue = std::min(aValue, 1.0f);
  if (aValue == FYScope) return;
  FYScope = aValue;
  StructureChanged();
}

TPointList TPlane_::Corners() const {
  // The points run round the outline, so neighbours in the list share an edge and the last joins
  // the first; IsTouchRect3D and the midpoints in ClosestVertex depend on this. Width 4 and height
  // 2 give (-2, 1), (2, 1), (2, -1), (-2, -1).
  const float hw = FWidth * 0.5f;
  const float hh = FHeight * 0.5f;
  return {{-hw, hh, 0.0}, {hw, hh, 0.0}, {hw, -hh, 0.0}, {-hw, -hh, 0.0}};
}

void TPlane_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  const float hw = FWidth * 0.5f;
  const float hh = FHeight * 0.5f;
  // One normal serves the whole plane, as it stays current for all vertices that follow.
  gl.Normal3f(0.0f, 0.0f, 1.0f);
  // A tile count of 0 would divide by zero: it draws as one tile.
  const std::uint32_t xTiles = std::max<std::uint32_t>(FXTiles, 1);
  const std::uint32_t yTiles = std::max<std::uint32_t>(FYTiles, 1);
  // Without psTileTexture the texture runs from 0 to the scope once across the whole plane, and
  // the tile counts only divide the mesh.
  float tx0 = 0.0f, ty0 = 0.0f, tx1 = FXScope, ty1 = FYScope;
  if (FStyle.Contains(TPlaneStyle::psTileTexture)) {
    tx0 = FXOffset;
    // With 4 tiles, scope 0.5 and offset 0.25, s runs from 0.25 to 2.25, so each tile covers one
    // scope of 0.5.
    tx1 = static_cast<float>(FXTiles) * FXScope + FXOffset;
    ty0 = FYOffset;
    ty1 = static_cast<float>(FYTiles) * FYScope + FYOffset;
  }
  if (NoZWrite) gl.DepthMask(false);
  if (FStyle.Contains(TPlaneStyle::psSingleQuad)) {
    gl.Begin(gl::QUADS);
    // Counterclockwise seen from +z, which agrees with the normal; reversing the order would turn
    // the front face away.
    PlaneVertex(gl, tx1, ty1, hw, hh);
    PlaneVertex(gl, tx0, ty1, -hw, hh);
    PlaneVertex(gl, tx0, ty0, -hw, -hh);
    PlaneVertex(gl, tx1, ty0, hw, -hh);
    gl.End();
  } else {
    const float sS = (tx1 - tx0) / static_cast<float>(xTiles);
    const float sT = (ty1 - ty0) / static_cast<float>(yTiles);
    const float dx = FWidth / static_cast<float>(xTiles);
    const float dy = FHeight / static_cast<float>(yTiles);
    float t0 = 0.0f;
    float y0 = -hh;
    // One strip per row, from the bottom edge upwards.
    for (std::uint32_t r = 0; r < yTiles; ++r) {
      const float t1 = static_cast<float>(r + 1) * sT;
      // Computed from the row number instead of by adding dy repeatedly, so rounding errors don't
      // build up. The next row takes this value over as its y0, which leaves no gap between rows.
      const float y1 = static_cast<float>(r + 1) * dy - hh;
      gl.Begin(gl::TRIANGLE_STRIP);
      // The bound is inclusive because n tiles need n + 1 vertex pairs: 3 tiles give 4 pairs, or 6
      // triangles.
      for (std::uint32_t c = 0; c <= xTiles; ++c) {
        const float s = tx0 + static_cast<float>(c) * sS;
        const float x = static_cast<float>(c) * dx - hw;
        PlaneVertex(gl, s, t1, x, y1);
        PlaneVertex(gl, s, t0, x, y0);
      }
      gl.End();
      t0 = t1;
      y0 = y1;
    }
  }
  // Depth writing is switched on again here, whatever its state was before; left off, it would
  // also affect what is drawn later.
  if (NoZWrite) gl.DepthMask(true);
  gl.PopMatrix();
}

void TPlane_::RebuildExtents() {
  ResetExtents();
  const Matrix& m = OCS_WCS();
  for (const TPoint3D& p : Corners()) WidenExtents(TransformPointAffine(p, m));
  // Cleared last, once the box holds all four transformed corners.
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TPlane_::Assign(const TGLQJXSceneObject& aSource) {
  // The base part is copied from any source; the plane's own fields follow only if the source is a
  // plane too, and otherwise keep their values.
  TPoint_::Assign(aSource);
  if (const auto* source = dynamic_cast<const TPlane_*>(&aSource)) {
    FXOffset = source->FXOffset;
    FYOffset = source->FYOffset;
    FXScope = source->FXScope;
    FYScope = source->FYScope;
    FWidth = source->FWidth;
    FHeight = source->FHeight;
    FXTiles = source->FXTiles;
    FYTiles = source->FYTiles;
    FStyle = source->FStyle;
    NoZWrite = source->NoZWrite;
  }
}

TRect TPlane_::ScreenRect(const TRenderContextInfo& rci) {
  if (rci.buffer == nullptr) return {};
  const Matrix& ocs = OCS_WCS();
  ICADDocument* document = Document();
  // The view matrix is optional: with no document, or none supplied by it, the corners stay in
  // world coordinates.
  const std::optional<Matrix> view = document != nullptr ? document->ViewCurrentOCS() : std::nullopt;
  const TGLSceneBuffer& buffer = *rci.buffer;
  TRect result;
  bool first = true;
  for (const TPoint3D& corner : Corners()) {
    // The object matrix already turns into the extrusion's system (as drawn).
    TPoint3D w = TransformPointAffine(corner, ocs);
    if (view) w = TransformPointAffine(w, *view);
    const TAffineDblVector single{static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z)};
    const TAffineDblVector s = buffer.WorldToScreen(single);
    const auto x = static_cast<std::int32_t>(std::nearbyint(s[0]));
    // Flips the axis from counting up to counting down: in a buffer 600 high, a screen y of 100
    // becomes 500.
    const auto y = buffer.Height() - static_cast<std::int32_t>(std::nearbyint(s[1]));
    if (first) {
      // The first corner starts the rectangle; growing it from an all-zero one would always pull
      // in the point (0, 0).
      result = {x, y, x, y};
      first = false;
    } else {
      result = {std::min(result.Left, x), std::min(result.Top, y), std::max(result.Right, x),
                std::max(result.Bottom, y)};
    }
  }
  return result;
}

bool TPlane_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  const TPointList c = Corners();
  // Tests the four edges only, with the modulo closing the loop from the last corner to the first.
  // ClosestVertex therefore adds a separate test for a point inside.
  for (std::size_t i = 0; i < 4; ++i)
    if (screen.TouchSegment(c[i], c[(i + 1) % 4], RectP1, RectP2)) return true;
  return false;
}

bool TPlane_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  for (const TPoint3D& p : Corners())
    if (!screen.InRect(p, RectP1, RectP2)) return false;
  return true;
}

bool TPlane_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  // The qualified call goes straight to TCAD_Entity and bypasses any override in TPoint_.
  return TCAD_Entity::Is_Point_Inside_Object3D(aPoint, FangContext);
}

void TPlane_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!solids::EnterSnap(*this, P_, FCI, Fangresult, [&](const TPoint& R1, const TPoint& R2) {
        return IsTouchRect3D(FCI, R1, R2) || Is_Point_Inside_Object3D(P_, FCI);
      }))
    return;
  solids::TSolidSnap snap(*this, P_, FCI, Fangresult);
  const TPointList c = Corners();  // top left, top right, bottom right, bottom left
  // Points are offered counterclockwise from the top left corner; the midpoints below follow the
  // same way round, starting with the left edge.
  if (snap.ModeOn(OsModeEndpoint))
    for (const TPoint3D& p : {c[0], c[3], c[2], c[1]}) snap.Offer(p, OsModeEndpoint);
  if (snap.ModeOn(OsModeMidpoint))
    for (const TPoint3D& p : {c[0].Middle(c[3]), c[3].Middle(c[2]), c[2].Middle(c[1]), c[1].Middle(c[0])})
      snap.Offer(p, OsModeMidpoint);
}

TPlane_* AddPlane(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_) {
  const solids::TBuilderValues v(aList);
  // The list takes ownership through the unique_ptr, so the returned pointer must not be deleted.
  // Kind 34 has to match the number in RegisterPlaneEntities.
  return static_cast<TPlane_*>(aList.AddEntity(std::make_unique<TPlane_>(LW, LineTypeScale_, Visibility_ == 0,
                                                                         Extrusion_, Thickness_, Angle_, P1_, v.ColIndex,
                                                                         v.LayerID, v.LinetypeID, &aList, 34, v.Handle)));
}

void RegisterPlaneEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(34, "TPlane_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TPlane_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, 0, 0, 0, aList, 34, "");
  });
}

}  // namespace korvant
