/*
 * Draws, measures, picks and stores two kinds of mesh that inherit their vertex list from the
 * polyline. Both work from FVirtualPoints: the polygon mesh reads it as a grid whose size comes
 * from its flags each time it is needed, while the polyface mesh splits the vertex list into
 * points and face records by its two counts. The polyface's derived data therefore has to be
 * rebuilt by GetVirtualPoints whenever the list or a count changes, and the counts are checked
 * against the list first. Points stay in object coordinates, and OCS_WCS() is applied when drawing
 * or computing extents.
 */
#include "cad/entities/solids/CADMeshes.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/solids/SolidsSupport.h"
#include "cad/entities/tables/CADLineTypes.h"
#include "core/Polygon2D.h"

namespace korvant {

namespace {

// Position i here belongs to position i of the flag arrays in SaveToXML and LoadFromXML, so the
// three must keep the same order. The names are also the stored format: renaming one makes saved
// drawings lose that flag.
constexpr const char* MeshFlagNames[5] = {"Flag71", "Flag72", "Flag73", "Flag74", "Flag75"};

void MeshVertex(IGLFacade& gl, const TPoint3D& p) { gl.Vertex3d(p.x, p.y, p.z); }

void MeshNormal(IGLFacade& gl, const TPoint3D& n) {
  gl.Normal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
}

void CheckPolyfaceCounts(const TVertexList& aList, std::int32_t aPoints, std::int32_t aFaces) {
  // The sum is taken in 64 bits, since two large counts such as 2,000,000,000 each would overflow
  // 32. Surplus vertices are accepted: 8 points and 6 faces need at least 14 vertices.
  if (aPoints < 0 || aFaces < 0 || static_cast<std::int64_t>(aPoints) + aFaces > aList.Count())
    throw std::out_of_range("polyface mesh: " + std::to_string(aPoints) + " points and " + std::to_string(aFaces) +
                            " faces do not fit a vertex list of " + std::to_string(aList.Count()) + " vertices");
}

}  // namespace

// ---- TPolygon_mesh_ ----

TPolygon_mesh_::TPolygon_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_,
                               const TVertexList* VertexList_, std::uint8_t Flag70_, std::uint8_t Flag71_,
                               std::uint8_t Flag72_, std::uint8_t Flag73_, std::uint8_t Flag74_, std::uint8_t Flag75_,
                               std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                               const std::string& Entityhandle)
    : TPolyline_(LW, LTS, Visi, Extr, P1_, 0.0, VertexList_, 0.0, 0.0, Flag70_, ColIndex, LayerID, LinetypeID,
                 ParentEntityList_, EntityKind_, Entityhandle),
      Flag71(Flag71_),
      Flag72(Flag72_),
      Flag73(Flag73_),
      Flag74(Flag74_),
      Flag75(Flag75_) {}

// The fallback lets the loops walk the full grid even when the list is shorter than the flags
// claim. With a 4 × 3 grid and 10 points, points 10 and 11 are read as the origin.
TPoint3D TPolygon_mesh_::MeshPoint(int k) const {
  return k >= 0 && static_cast<std::size_t>(k) < FVirtualPoints.size() ? FVirtualPoints[static_cast<std::size_t>(k)]
                                                                        : ZeroPoint3D;
}

// Draws one strip per row, then one per column; point (i, j) has index i * N + j. With M = 3 and N
// = 4, row 1 runs through 4, 5, 6, 7 and closes back to 4, and column 2 runs through 2, 6, 10 and
// closes back to 2.
void TPolygon_mesh_::DrawWireNet(IGLFacade& gl, int M, int N) const {
  for (int i = 0; i < M; ++i) {
    gl.Begin(gl::LINE_STRIP);
    for (int j = 0; j < N; ++j) MeshVertex(gl, MeshPoint(i * N + j));
    if ((FFlag70 & MeshFlagClosedN) != 0) MeshVertex(gl, MeshPoint(i * N));
    gl.End();
  }
  for (int j = 0; j < N; ++j) {
    gl.Begin(gl::LINE_STRIP);
    for (int i = 0; i < M; ++i) MeshVertex(gl, MeshPoint(i * N + j));
    if ((FFlag70 & MeshFlagClosedM) != 0) MeshVertex(gl, MeshPoint(j));
    gl.End();
  }
}

// Each strip joins two neighbouring rows by taking their points in turn: for N = 4 the first one
// is 0, 4, 1, 5, 2, 6, 3, 7. Hence M rows give M - 1 strips, plus one more when the mesh is closed
// in M.
void TPolygon_mesh_::DrawShaded(IGLFacade& gl, int M, int N) const {
  gl.Enable(gl::TEXTURE_GEN_S);
  gl.Enable(gl::TEXTURE_GEN_T);
  for (int i = 0; i + 1 < M; ++i) {
    gl.Begin(gl::TRIANGLE_STRIP);
    for (int k = i * N; k < i * N + N; ++k) {
      // In the last column k + 1 would already be the first point of the next row, so no normal is
      // computed there and the previous one stays in force.
      if (k != i * N + N - 1) {
        const TPoint3D a = MeshPoint(k);
        TPoint3D n = (MeshPoint(k + N) - a).Cross(MeshPoint(k + 1) - a);
        // If point k coincides with the one below it, as at the tip of a cone, the first product
        // is zero. The edge along the next row then supplies a usable direction.
        if (n.Equals(ZeroPoint3D)) n = (MeshPoint(k + N + 1) - MeshPoint(k + N)).Cross(MeshPoint(k + 1) - a);
        // When both products vanish, a fixed direction keeps Normalize from being given a zero
        // vector.
        if (n.Equals(ZeroPoint3D)) n = UnitZ3D;
        MeshNormal(gl, n.Normalize());
      }
      MeshVertex(gl, MeshPoint(k));
      MeshVertex(gl, MeshPoint(k + N));
    }
    // Repeating the first pair of points closes the band between the last column and the first.
    if ((FFlag70 & MeshFlagClosedN) != 0) {
      MeshVertex(gl, MeshPoint(i * N));
      MeshVertex(gl, MeshPoint(i * N + N));
    }
    gl.End();
  }
  // Joins the last row to row 0. As t starts at a multiple of N, t % N is the column: with M = 3
  // and N = 4, t runs 8 … 11 and is paired with 0 … 3.
  if ((FFlag70 & MeshFlagClosedM) != 0 && N > 0) {
    gl.Begin(gl::TRIANGLE_STRIP);
    for (int t = N * (M - 1); t < N * M; ++t) {
      // Taken as it comes: not made a unit vector, no fallback.
      if (t < N * M - 1) MeshNormal(gl, (MeshPoint(t % N) - MeshPoint(t)).Cross(MeshPoint(t + 1) - MeshPoint(t)));
      MeshVertex(gl, MeshPoint(t));
      MeshVertex(gl, MeshPoint(t % N));
    }
    if ((FFlag70 & MeshFlagClosedN) != 0) {
      MeshVertex(gl, MeshPoint(N * (M - 1)));
      MeshVertex(gl, MeshPoint(0));
    }
    gl.End();
  }
  // Texture generation is global GL state and would otherwise affect whatever is drawn next.
  gl.Disable(gl::TEXTURE_GEN_T);
  gl.Disable(gl::TEXTURE_GEN_S);
}

void TPolygon_mesh_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    RenderLineType(*ltype, rci, aParentDrawStates);
  } else {
    gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
    const int M = RowCount();
    const int N = ColumnCount();
    // Shading needs both a polygon mode other than LINE and the lowest bit of DWFlag(); failing
    // either, the wire net is drawn.
    if (GetPolygonMode() == gl::LINE || (DWFlag() & 1) == 0) DrawWireNet(gl, M, N);
    else DrawShaded(gl, M, N);
  }
  gl.PopMatrix();
}

void TPolygon_mesh_::RebuildExtents() {
  // An empty mesh keeps its dirty mark, so its extents are not taken as computed.
  if (FVirtualPoints.empty()) return;
  ResetExtents();
  const Matrix& m = OCS_WCS();
  // Covers the stored points alone. The origin that MeshPoint substitutes for absent ones does not
  // widen the box.
  for (const TPoint3D& p : FVirtualPoints) WidenExtents(TransformPointAffine(p, m));
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// The flags may follow the base copy because the grid size is read from them on use and nothing
// derived depends on them. TPolyface_mesh_::Assign needs the opposite order.
void TPolygon_mesh_::Assign(const TGLQJXSceneObject& aSource) {
  TPolyline_::Assign(aSource);
  if (const auto* source = dynamic_cast<const TPolygon_mesh_*>(&aSource)) {
    Flag71 = source->Flag71;
    Flag72 = source->Flag72;
    Flag73 = source->Flag73;
    Flag74 = source->Flag74;
    Flag75 = source->Flag75;
  }
}

// Goes straight to TCAD_Entity, so the polyline's own point test is not applied to a grid.
bool TPolygon_mesh_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  return TCAD_Entity::Is_Point_Inside_Object3D(aPoint, FangContext);
}

// Projects each grid point once, then tests the segments along rows and columns, as inner points
// are shared by up to four of them. A 3 × 4 grid gives 9 row segments and 8 column segments.
bool TPolygon_mesh_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (FVirtualPoints.size() < 3) return false;
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  const int M = RowCount();
  const int N = ColumnCount();
  // The grid's points, the origin standing in for those the list does not have.
  std::vector<TPoint> p(static_cast<std::size_t>(M) * static_cast<std::size_t>(N));
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = screen.Project(MeshPoint(static_cast<int>(k)));
  const auto at = [&](int i, int j) { return p[static_cast<std::size_t>(i * N + j)]; };
  for (int i = 0; i < M; ++i)
    for (int j = 0; j + 1 < N; ++j)
      if (TCADEntityUtils::IsTouchRect_Line(at(i, j), at(i, j + 1), RectP1, RectP2)) return true;
  for (int j = 0; j < N; ++j)
    for (int i = 0; i + 1 < M; ++i)
      if (TCADEntityUtils::IsTouchRect_Line(at(i, j), at(i + 1, j), RectP1, RectP2)) return true;
  return false;
}

bool TPolygon_mesh_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  const bool result = TPolyline_::SaveToXML(aParentNode, aName);
  pugi::xml_node node = EntityXMLNode();
  const std::uint8_t flags[5] = {Flag71, Flag72, Flag73, Flag74, Flag75};
  for (std::size_t i = 0; i < 5; ++i) XMLWriteInteger(flags[i], node, MeshFlagNames[i]);
  return result;
}

// The polyline part is read first, then the flags by name. A flag with no entry keeps its present
// value, and children without a name attribute are skipped.
bool TPolygon_mesh_::LoadFromXML(const pugi::xml_node& aEntityNode) {
  const bool result = TPolyline_::LoadFromXML(aEntityNode);
  if (aEntityNode && std::string_view(aEntityNode.name()) == cadxml::Entity) {
    std::uint8_t* flags[5] = {&Flag71, &Flag72, &Flag73, &Flag74, &Flag75};
    for (pugi::xml_node child : aEntityNode.children()) {
      std::string name;
      if (!XMLGetNameAttribute(child, name)) continue;
      for (std::size_t i = 0; i < 5; ++i) {
        if (name != MeshFlagNames[i]) continue;
        // The range is tested before narrowing: a stored 300 becomes 0, where a bare cast would
        // wrap it to 44.
        const std::int32_t value = XMLReadInteger(child, 0);
        *flags[i] = value >= 0 && value <= 255 ? static_cast<std::uint8_t>(value) : 0;
      }
    }
  }
  return result;
}

// ---- TPolyface_mesh_ ----

TPolyface_mesh_::TPolyface_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                 const TVertexList* VertexList_, double StartWidth_, double EndWidth_,
                                 std::uint8_t Flag70_, std::int32_t PointCount_, std::int32_t FaceCount_,
                                 std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                 const std::string& Entityhandle)
    : TPolyline_(LW, LTS, Visi, Extr, ZeroPoint3D, 0.0, VertexList_, StartWidth_, EndWidth_, Flag70_, ColIndex,
                 LayerID, LinetypeID, ParentEntityList_, EntityKind_, Entityhandle),
      FPointCount(PointCount_),
      FFaceCount(FaceCount_) {
  // While TPolyline_ is being constructed, virtual calls do not reach this class and the counts
  // are not set yet, so points and faces are built here.
  GetVirtualPoints();
}

void TPolyface_mesh_::GetVirtualPoints() {
  // Checked before anything is cleared, so a throw leaves the former points and faces as they
  // were.
  CheckPolyfaceCounts(FVertexList, FPointCount, FFaceCount);
  FVirtualPoints.clear();
  for (int i = 0; i < FPointCount; ++i) FVirtualPoints.push_back(FVertexList.Items(i).P());
  FFaceList.assign(static_cast<std::size_t>(FFaceCount), TPolyFace{});
  for (int i = 0; i < FFaceCount; ++i) {
    // Face records follow the points in the same list: with 8 points and 6 faces, items 0 … 7 are
    // points and 8 … 13 are faces. A record carries its indices in the vertex flags 71 … 74;
    // drawing and picking use the first three.
    const TDWVertex& v = FVertexList.Items(FPointCount + i);
    FFaceList[static_cast<std::size_t>(i)].nf = {v.Flag71(), v.Flag72(), v.Flag73(), v.Flag74()};
  }
}

TPoint3D TPolyface_mesh_::MeshPoint(std::int64_t m) const {
  return m >= 0 && static_cast<std::size_t>(m) < FVirtualPoints.size() ? FVirtualPoints[static_cast<std::size_t>(m)]
                                                                        : ZeroPoint3D;
}

bool TPolyface_mesh_::FaceDrawn(std::size_t i) const {
  const TPolyFace& f = FFaceList[i];
  return f.nf[0] != 0 && f.nf[1] != 0 && f.nf[2] != 0;
}

void TPolyface_mesh_::FaceTriangle(std::size_t i, TPoint3D& p, TPoint3D& q, TPoint3D& r) const {
  const TPolyFace& f = FFaceList[i];
  // Widened to 64 bits before taking the absolute value, because the smallest 32-bit number has no
  // positive counterpart. Index -5 becomes point 4; index 0 becomes -1, which MeshPoint answers
  // with the origin.
  const auto point = [this](std::int32_t aIndex) { return MeshPoint(std::llabs(static_cast<std::int64_t>(aIndex)) - 1); };
  p = point(f.nf[0]);
  q = point(f.nf[1]);
  r = point(f.nf[2]);
}

// Rebuilds before passing the notice on, so that the points and faces match the vertex list by
// then. It calls TCAD_Entity directly, bypassing the polyline's handler. Shortening the list below
// the two counts makes this throw, so change the counts along with the list.
void TPolyface_mesh_::NotifyChange(const void* aSender) {
  GetVirtualPoints();
  TCAD_Entity::NotifyChange(aSender);
}

void TPolyface_mesh_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  const bool textured = !PrivateBrush().empty() && GetPolygonMode() == gl::FILL;
  if (textured) {
    gl.Enable(gl::TEXTURE_GEN_S);
    gl.Enable(gl::TEXTURE_GEN_T);
  }
  for (std::size_t i = 0; i < FFaceList.size(); ++i) {
    if (!FaceDrawn(i)) continue;
    TPoint3D p, q, r;
    FaceTriangle(i, p, q, r);
    const TPoint3D n = (q - p).Cross(r - p).Normalize();
    if (textured) {
      // Lays the texture flat in the face by turning the X and Y axes into the system whose normal
      // is n. OpenGL transforms an eye plane by the inverse of the modelview matrix current at the
      // call, so this has to come after MultMatrixd.
      const auto plane = [&](GLenum aCoord, const TPoint3D& aAxis) {
        const TPoint3D d = aAxis.FromOcsToWcs(n);
        const GLfloat v[4] = {static_cast<GLfloat>(d.x), static_cast<GLfloat>(d.y), static_cast<GLfloat>(d.z), 0.0f};
        gl.TexGenfv(aCoord, gl::EYE_PLANE, v);
      };
      plane(gl::S, UnitX3D);
      plane(gl::T, UnitY3D);
    }
    MeshNormal(gl, n);
    // Each face gets its own Begin and End, since OpenGL does not allow TexGen calls between them
    // and the planes change per face.
    gl.Begin(gl::TRIANGLES);
    MeshVertex(gl, p);
    MeshVertex(gl, q);
    MeshVertex(gl, r);
    gl.End();
  }
  if (textured) {
    gl.Disable(gl::TEXTURE_GEN_T);
    gl.Disable(gl::TEXTURE_GEN_S);
  }
  gl.PopMatrix();
}

void TPolyface_mesh_::RebuildExtents() {
  if (FVirtualPoints.empty()) return;
  ResetExtents();
  const Matrix& m = OCS_WCS();
  // FVirtualPoints holds no face records here, so their coordinates do not affect the extents.
  for (const TPoint3D& p : FVirtualPoints) WidenExtents(TransformPointAffine(p, m));
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TPolyface_mesh_::Assign(const TGLQJXSceneObject& aSource) {
  // The counts first: the polyline's copy notifies, and the faces are rebuilt from the new list.
  if (const auto* source = dynamic_cast<const TPolyface_mesh_*>(&aSource)) {
    // With the old counts still set, a rebuild could fail: a mesh of 8 points and 6 faces taking
    // over a list of 6 vertices would ask for 14 and throw.
    FPointCount = source->FPointCount;
    FFaceCount = source->FFaceCount;
  }
  TPolyline_::Assign(aSource);
}

bool TPolyface_mesh_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  // One projected point in the rectangle is enough; the whole mesh need not lie within it. Points
  // that no face uses count as well.
  for (std::int32_t i = 0; i < FPointCount; ++i)
    if (screen.InRect(MeshPoint(i), RectP1, RectP2)) return true;
  return false;
}

bool TPolyface_mesh_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  for (std::size_t i = 0; i < FFaceList.size(); ++i) {
    if (!FaceDrawn(i)) continue;
    TPoint3D p, q, r;
    FaceTriangle(i, p, q, r);
    // The test is made on the projected triangle, edges included, and the first hit ends the
    // search, so it does not tell which face is nearest. Skipped faces cannot be hit.
    if (drafting::InsideOrOnEdge({screen.Project(p), screen.Project(q), screen.Project(r)}, aPoint)) return true;
  }
  return false;
}

bool TPolyface_mesh_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  for (std::size_t i = 0; i < FFaceList.size(); ++i) {
    if (!FaceDrawn(i)) continue;
    TPoint3D p, q, r;
    FaceTriangle(i, p, q, r);
    // Tests the three sides of the triangle, the same one that is drawn, and not its area.
    if (screen.TouchSegment(p, q, RectP1, RectP2) || screen.TouchSegment(q, r, RectP1, RectP2) ||
        screen.TouchSegment(p, r, RectP1, RectP2))
      return true;
  }
  return false;
}

bool TPolyface_mesh_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  const bool result = TPolyline_::SaveToXML(aParentNode, aName);
  pugi::xml_node node = EntityXMLNode();
  XMLWriteInteger(FPointCount, node, "FPointCount");
  XMLWriteInteger(FFaceCount, node, "FFaceCount");
  return result;
}

bool TPolyface_mesh_::LoadFromXML(const pugi::xml_node& aEntityNode) {
  FLoadProblem.clear();
  // Has to run before the counts are checked, because the check compares them with the vertex list
  // just loaded.
  const bool result = TPolyline_::LoadFromXML(aEntityNode);
  if (!aEntityNode || std::string_view(aEntityNode.name()) != cadxml::Entity) return result;
  // Collected in locals so that the fields are not touched until the check has passed. A missing
  // entry counts as 0.
  std::int32_t points = 0;
  std::int32_t faces = 0;
  for (pugi::xml_node child : aEntityNode.children()) {
    std::string name;
    if (!XMLGetNameAttribute(child, name)) continue;
    if (name == "FPointCount") points = XMLReadInteger(child, 0);
    else if (name == "FFaceCount") faces = XMLReadInteger(child, 0);
  }
  try {
    CheckPolyfaceCounts(FVertexList, points, faces);
  } catch (const std::out_of_range& e) {
    FLoadProblem = e.what();
    // Zero counts fit any list, so the rebuild below cannot throw again and simply empties points
    // and faces.
    FPointCount = 0;
    FFaceCount = 0;
    GetVirtualPoints();
    return false;
  }
  FPointCount = points;
  FFaceCount = faces;
  GetVirtualPoints();
  return result;
}

// ---- builders and registration ----

TPolygon_mesh_* AddPolygon_mesh(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                const TPoint3D& Extr, const TPoint3D& P1_, const TVertexList& VertexList_,
                                std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t Flag72_, std::uint8_t Flag73_,
                                std::uint8_t Flag74_, std::uint8_t Flag75_) {
  const solids::TBuilderValues v(aList);
  return static_cast<TPolygon_mesh_*>(aList.AddEntity(std::make_unique<TPolygon_mesh_>(
      LW, LTS, Visibility_ == 0, Extr, P1_, &VertexList_, Flag70_, Flag71_, Flag72_, Flag73_, Flag74_, Flag75_,
      v.ColIndex, v.LayerID, v.LinetypeID, &aList, 16, v.Handle)));
}

TPolyface_mesh_* AddPolyFace_mesh(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                  const TPoint3D& Extr, const TVertexList& VertexList_, double StartWidth_,
                                  double EndWidth_, std::int32_t Flag70_, std::int32_t PointCount,
                                  std::int32_t FaceCount) {
  const solids::TBuilderValues v(aList);
  // The constructor may throw std::out_of_range for counts that do not fit. That happens before
  // AddEntity is entered, so the list receives no partly built mesh. Flag70_ is narrowed to its
  // low 8 bits: 320 would be stored as 64.
  return static_cast<TPolyface_mesh_*>(aList.AddEntity(std::make_unique<TPolyface_mesh_>(
      LW, LTS, Visibility_ == 0, Extr, &VertexList_, StartWidth_, EndWidth_, static_cast<std::uint8_t>(Flag70_),
      PointCount, FaceCount, v.ColIndex, v.LayerID, v.LinetypeID, &aList, 15, v.Handle)));
}

// The blank entities get no vertex list and zero counts, which pass the polyface check, and a 0 ×
// 0 grid, which draws nothing. Kinds 15 and 16 have to match those the builders pass.
void RegisterMeshEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(15, "TPolyface_mesh_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TPolyface_mesh_>(1, 1.0, true, UnitZ3D, nullptr, 0.0, 0.0, 0, 0, 0, 0, 0, 0, aList, 15,
                                             "");
  });
  aRegistry.Register(16, "TPolygon_mesh_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TPolygon_mesh_>(1, 1.0, true, UnitZ3D, ZeroPoint3D, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            aList, 16, "");
  });
}

}  // namespace korvant
