/*
 * Holds the geometry of meshes and answers it as triangles, extents, normals and tangents. A mesh
 * list owns meshes and a mesh owns face groups; back pointers let a group reach its mesh's
 * vertices and, through the mesh and its list, the owner's material library. A mesh's Mode decides
 * whether its vertices are plain triangles, a strip or a pool that face groups index, and the
 * triangle queries branch on it. Graphics buffers mirror the arrays, so Prepare has to run after
 * an edit.
 */
#include "cad/entities/mesh/MeshObjects.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "cad/entities/CADEntity.h"
#include "core/FormatText.h"
#include "core/KorvantAssert.h"
#include "core/MergeSort.h"

namespace korvant {

// ---- vector helpers ----

TAffineVector VectorAdd(const TAffineVector& a, const TAffineVector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
TAffineVector VectorSubtract(const TAffineVector& a, const TAffineVector& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
TAffineVector VectorScale(const TAffineVector& a, float f) { return {a[0] * f, a[1] * f, a[2] * f}; }
TAffineVector VectorCross(const TAffineVector& a, const TAffineVector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float VectorDot(const TAffineVector& a, const TAffineVector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// A zero vector fails the test and comes back unchanged, which avoids a division by zero;
// CalcPlaneNormal therefore gives zero for a triangle without area.
TAffineVector VectorNormalize(const TAffineVector& a) {
  const float length = std::sqrt(VectorDot(a, a));
  return length > 0.0f ? VectorScale(a, 1.0f / length) : a;
}
TAffineVector CalcPlaneNormal(const TAffineVector& p1, const TAffineVector& p2, const TAffineVector& p3) {
  return VectorNormalize(VectorCross(VectorSubtract(p2, p1), VectorSubtract(p3, p1)));
}

// An index outside the source adds a zero vector instead of being skipped, so the destination
// gains exactly one entry per index. With a source of 4 entries, the indices 2, -1, 4 add entry 2
// and two zero vectors.
void AddIndexedEntries(const TAffineVectorList& aSource, const TMeshIndexList& aIndices,
                       TAffineVectorList& aDestination) {
  for (const std::int32_t i : aIndices)
    aDestination.Add(i >= 0 && i < aSource.Count() ? aSource[static_cast<std::size_t>(i)] : NullAffineVector);
}

// ---- buffer handle ----

GLuint TGLVBOHandle::AllocateHandle(IGLFacade& aGL) {
  // A handle is tied to the facade that made it. For another facade the old buffer is deleted
  // through the old one, then a new buffer is made and marked as changed, since it holds no data
  // yet. The facade must outlive the handle, because DestroyHandle calls through the stored
  // pointer.
  if (FHandle != 0 && FGL == &aGL) return FHandle;
  DestroyHandle();
  aGL.GenBuffers(1, &FHandle);
  FGL = FHandle != 0 ? &aGL : nullptr;
  FDataChanged = true;
  return FHandle;
}

void TGLVBOHandle::DestroyHandle() {
  if (FHandle != 0 && FGL != nullptr) FGL->DeleteBuffers(1, &FHandle);
  FHandle = 0;
  FGL = nullptr;
}

// Needs a successful AllocateHandle before it, as FGL is null otherwise. OpenGL fills whichever
// buffer is bound to the target, so this handle's buffer must be the bound one.
void TGLVBOHandle::BufferData(const void* aData, std::size_t aSize, GLenum aUsage) {
  FGL->BufferData(FTarget, static_cast<GLsizeiptr>(aSize), aData, aUsage);
}

// ---- TBaseMeshObject ----

void TBaseMeshObject::Clear() {
  Normals.clear();
  Vertices.clear();
}

void TBaseMeshObject::AssignBase(const TBaseMeshObject& aSource) {
  Name = aSource.Name;
  Vertices = aSource.Vertices;
  Normals = aSource.Normals;
}

// Adds to what the caller already has, so several meshes can share one sum. The caller divides by
// the count, which is still zero when no mesh had vertices.
void TBaseMeshObject::AddToBarycenterSum(TAffineVector& aSum, int& aCount) const {
  for (const TAffineVector& v : Vertices) aSum = VectorAdd(aSum, v);
  aCount += Vertices.Count();
}

TAffineVectorList TBaseMeshObject::ExtractTriangles(TAffineVectorList*, TAffineVectorList* aNormals) const {
  TAffineVectorList result;
  if (Vertices.Count() % 3 == 0) {
    result = Vertices;
    if (aNormals != nullptr) *aNormals = Normals;
  }
  return result;
}

void TBaseMeshObject::BuildNormals(const TMeshIndexList& aVertexIndices, TMeshObjectMode aMode,
                                   TMeshIndexList* aNormalIndices) {
  KORVANT_ASSERT(aMode == TMeshObjectMode::momTriangles || aMode == TMeshObjectMode::momTriangleStrip,
                 "BuildNormals needs triangles or a strip");
  // Both modes are reduced to separate triangles first. Odd strip triangles swap their last two
  // corners to keep one winding: the strip 0, 1, 2, 3 gives 0, 1, 2 and 1, 3, 2. One or two
  // indices left over in triangles mode are ignored.
  std::vector<std::array<int, 3>> triangles;
  const int count = aVertexIndices.Count();
  auto at = [&](int i) { return aVertexIndices[static_cast<std::size_t>(i)]; };
  if (aMode == TMeshObjectMode::momTriangles) {
    for (int i = 0; i <= count - 3; i += 3) triangles.push_back({at(i), at(i + 1), at(i + 2)});
  } else {
    for (int i = 0; i <= count - 3; ++i)
      triangles.push_back(i % 2 == 0 ? std::array<int, 3>{at(i), at(i + 1), at(i + 2)}
                                     : std::array<int, 3>{at(i), at(i + 2), at(i + 1)});
  }
  for (const auto& t : triangles)
    for (int v : t) KORVANT_ASSERT(v >= 0 && v < Vertices.Count(), "BuildNormals: vertex index outside the vertices");
  auto vertex = [&](int i) { return Vertices[static_cast<std::size_t>(i)]; };
  if (aNormalIndices == nullptr) {
    // One normal per vertex, replacing the old ones. Each face normal has unit length when added,
    // so small and large triangles weigh the same; vertices without a triangle keep zero.
    Normals.assign(Vertices.size(), NullAffineVector);
    for (const auto& t : triangles) {
      const TAffineVector n = CalcPlaneNormal(vertex(t[0]), vertex(t[1]), vertex(t[2]));
      for (int v : t) Normals[static_cast<std::size_t>(v)] = VectorAdd(Normals[static_cast<std::size_t>(v)], n);
    }
    for (auto& n : Normals) n = VectorNormalize(n);
    return;
  }
  // Here normals are appended and the old ones kept. newNormal maps a vertex to its new normal,
  // made at first use. With 5 normals present, the triangles 0, 1, 2 and 2, 1, 3 add normals 5 to
  // 8 and the indices 5, 6, 7, 7, 6, 8. There is one index per triangle corner, so a strip of four
  // vertex indices gets six.
  const std::size_t first = Normals.size();
  std::vector<int> newNormal(Vertices.size(), -1);
  for (const auto& t : triangles) {
    const TAffineVector n = CalcPlaneNormal(vertex(t[0]), vertex(t[1]), vertex(t[2]));
    for (int v : t) {
      int& index = newNormal[static_cast<std::size_t>(v)];
      if (index < 0) {
        index = Normals.Count();
        Normals.Add(NullAffineVector);
      }
      Normals[static_cast<std::size_t>(index)] = VectorAdd(Normals[static_cast<std::size_t>(index)], n);
      aNormalIndices->Add(index);
    }
  }
  for (std::size_t i = first; i < Normals.size(); ++i) Normals[i] = VectorNormalize(Normals[i]);
}

// ---- TMeshObject ----

TMeshObject::TMeshObject() : FFaceGroups(std::make_unique<TFaceGroups>(this)) { RegisterMeshClasses(); }

TMeshObject::~TMeshObject() {
  FreeBuffers();
  FFaceGroups.reset();
}

TMeshObject& TMeshObject::CreateOwned(TMeshObjectList& aOwner) { return aOwner.Add(std::make_unique<TMeshObject>()); }

void TMeshObject::FreeBuffers() {
  FVerticesBuffer.reset();
  FNormalsBuffer.reset();
  FColorsBuffer.reset();
  FLightMapBuffer.reset();
  FTexCoordsBuffers.clear();
}

// Asking for a set creates it together with all lower ones: index 2 on a mesh without sets makes
// 0, 1 and 2, all empty. The sets are held by pointer, so a reference to one stays valid while the
// list grows.
TVectorList& TMeshObject::GetTexCoordsEx(int aIndex) {
  KORVANT_ASSERT(aIndex >= 0, "negative coordinate set index");
  while (TexCoordsExCount() <= aIndex) FTexCoordsEx.push_back(std::make_unique<TVectorList>());
  return *FTexCoordsEx[static_cast<std::size_t>(aIndex)];
}

void TMeshObject::SetTexCoordsEx(int aIndex, const TVectorList& aValue) { GetTexCoordsEx(aIndex) = aValue; }

void TMeshObject::SetBinormalsTexCoordIndex(int aValue) {
  KORVANT_ASSERT(aValue >= 0, "negative binormal set index");
  FBinormalsTexCoordIndex = aValue;
}

void TMeshObject::SetTangentsTexCoordIndex(int aValue) {
  KORVANT_ASSERT(aValue >= 0, "negative tangent set index");
  FTangentsTexCoordIndex = aValue;
}

void TMeshObject::SetUseVBO(bool aValue) {
  if (aValue == FUseVBO) return;
  FUseVBO = aValue;
  if (!aValue) FreeBuffers();
  FValidBuffers = {};
}

// The extra coordinate sets are emptied but not removed, so their number and references to them
// stay as they were.
void TMeshObject::Clear() {
  TBaseMeshObject::Clear();
  FFaceGroups->Clear();
  Colors.clear();
  TexCoords.clear();
  LightMapTexCoords.clear();
  for (auto& set : FTexCoordsEx) set->clear();
}

int TMeshObject::TriangleCount() const {
  switch (Mode) {
    case TMeshObjectMode::momTriangles:
      return Vertices.Count() / 3;
    case TMeshObjectMode::momTriangleStrip:
      return std::max(Vertices.Count() - 2, 0);
    case TMeshObjectMode::momFaceGroups: {
      int sum = 0;
      for (int i = 0; i < FFaceGroups->Count(); ++i) sum += FFaceGroups->GetFaceGroup(i).TriangleCount();
      return sum;
    }
  }
  KORVANT_ASSERT(false, "mesh mode outside its type");
}

void TMeshObject::GetExtents(TAffineVector& aMin, TAffineVector& aMax) const {
  // An empty mesh reports the zero box. Otherwise the box starts at the first vertex, as starting
  // at zero would pull the origin into it.
  if (Vertices.empty()) {
    aMin = aMax = NullAffineVector;
    return;
  }
  aMin = aMax = Vertices.front();
  for (const TAffineVector& v : Vertices) {
    for (std::size_t k = 0; k < 3; ++k) {
      aMin[k] = std::min(aMin[k], v[k]);
      aMax[k] = std::max(aMax[k], v[k]);
    }
  }
}

bool TMeshObject::PointInObject(const TAffineVector& aPoint) const {
  TAffineVector lo, hi;
  GetExtents(lo, hi);
  for (std::size_t k = 0; k < 3; ++k)
    if (aPoint[k] < lo[k] || aPoint[k] > hi[k]) return false;
  return true;
}

TAffineVectorList TMeshObject::ExtractTriangles(TAffineVectorList* aTexCoords, TAffineVectorList* aNormals) const {
  TAffineVectorList result;
  // In triangles mode the caller's lists are overwritten, in the other two modes they are appended
  // to, so a caller gathering several meshes has to pass fresh lists.
  switch (Mode) {
    case TMeshObjectMode::momTriangles:
      result = TBaseMeshObject::ExtractTriangles();
      if (aTexCoords != nullptr) *aTexCoords = TexCoords;
      if (aNormals != nullptr) *aNormals = Normals;
      break;
    case TMeshObjectMode::momTriangleStrip:
      result.AddStripAsTriangles(Vertices);
      if (aTexCoords != nullptr) aTexCoords->AddStripAsTriangles(TexCoords);
      if (aNormals != nullptr) aNormals->AddStripAsTriangles(Normals);
      break;
    case TMeshObjectMode::momFaceGroups:
      FFaceGroups->AddToTriangles(result, aTexCoords, aNormals);
      break;
  }
  return result;
}

bool TMeshObject::TrianglePositions(int k, std::array<int, 3>& aPositions) const {
  if (k < 0) return false;
  switch (Mode) {
    case TMeshObjectMode::momTriangles:
      aPositions = {3 * k, 3 * k + 1, 3 * k + 2};
      return k < TriangleCount();
    case TMeshObjectMode::momTriangleStrip:
      aPositions = {k, k + 1, k + 2};
      return k < TriangleCount();
    case TMeshObjectMode::momFaceGroups:
      // k is counted down by each group passed: with groups of 4 and 6 triangles, k = 7 becomes
      // triangle 3 of the second. The entries are places in the group's index list, which
      // VertexIndexAt turns into positions in the mesh's vertices.
      for (int g = 0; g < FFaceGroups->Count(); ++g) {
        const TCADFaceGroup& group = FFaceGroups->GetFaceGroup(g);
        const int n = group.TriangleCount();
        if (k < n) {
          std::array<int, 3> entries{};
          if (!group.TriangleEntries(k, entries)) return false;
          for (std::size_t i = 0; i < 3; ++i) aPositions[i] = group.VertexIndexAt(entries[i]);
          return true;
        }
        k -= n;
      }
      return false;
  }
  return false;
}

namespace {
// One corner's tangent (aS = 0, aT = 1) or binormal (aS = 1, aT = 0) by the sorted-corner rule.
TVectorf TangentOfCorner(std::array<TAffineVector, 3> V, std::array<TAffineVector, 3> C, const TAffineVector& N,
                         std::size_t aS, std::size_t aT) {
  // Sorts the corners so that coordinate aT falls from corner 0 to corner 2. V and C are copies,
  // so the caller's corner order is not disturbed.
  auto swapPair = [&](std::size_t a, std::size_t b) {
    if (C[a][aT] < C[b][aT]) {
      std::swap(C[a], C[b]);
      std::swap(V[a], V[b]);
    }
  };
  swapPair(0, 1);
  swapPair(0, 2);
  swapPair(1, 2);
  const float dt = C[2][aT] - C[0][aT];
  // r tells how far along the edge from corner 0 to corner 2 the aT of corner 1 is met. After
  // sorting, equal ends mean that all three are equal, and 1 then picks corner 2 without a
  // division by zero.
  const float r = dt == 0.0f ? 1.0f : (C[1][aT] - C[0][aT]) / dt;
  TAffineVector W = VectorAdd(V[0], VectorScale(VectorSubtract(V[2], V[0]), r));
  const float s = C[0][aS] + (C[2][aS] - C[0][aS]) * r;
  // W now runs from corner 1 to the point on the opposite edge with the same aT, so only aS
  // changes along it. The sign test turns it toward falling aS. Corners (0,0,0), (1,0,0), (0,1,0)
  // with texture coordinates of the same numbers and the normal (0,0,1) give (-1,0,0) for aS = 0,
  // aT = 1.
  W = VectorSubtract(W, V[1]);
  if (C[1][aS] < s) W = VectorScale(W, -1.0f);
  // Takes out the part along the normal, which is exact only for a normal of unit length. When
  // nothing remains, VectorNormalize returns zero.
  W = VectorSubtract(W, VectorScale(N, VectorDot(W, N)));
  W = VectorNormalize(W);
  return {W[0], W[1], W[2], 0.0f};
}
}  // namespace

void TMeshObject::BuildTangentSpace(bool aBuildBinormals, bool aBuildTangents) {
  // Emptying both sets first means that one not asked for keeps no old data. A requested set gets
  // a zero entry per vertex and keeps those zeros when there are fewer normals or texture
  // coordinates than vertices.
  Tangents().clear();
  Binormals().clear();
  if (aBuildTangents) Tangents().assign(Vertices.size(), TVectorf{});
  if (aBuildBinormals) Binormals().assign(Vertices.size(), TVectorf{});
  if (Normals.Count() < Vertices.Count() || TexCoords.Count() < Vertices.Count()) return;
  for (int k = 0; k < TriangleCount(); ++k) {
    std::array<TAffineVector, 3> V{}, N{}, C{};
    GetTriangleData(k, Vertices, V[0], V[1], V[2]);
    GetTriangleData(k, Normals, N[0], N[1], N[2]);
    GetTriangleData(k, TexCoords, C[0], C[1], C[2]);
    std::array<TVectorf, 3> t{}, b{};
    for (std::size_t j = 0; j < 3; ++j) {
      if (aBuildTangents) t[j] = TangentOfCorner(V, C, N[j], 0, 1);
      if (aBuildBinormals) b[j] = TangentOfCorner(V, C, N[j], 1, 0);
    }
    if (aBuildTangents) SetTriangleData(k, Tangents(), t[0], t[1], t[2]);
    if (aBuildBinormals) SetTriangleData(k, Binormals(), b[0], b[1], b[2]);
  }
}

void TMeshObject::PrepareMaterialLibraryCache(TGLMaterialLibrary* aLibrary) {
  FFaceGroups->PrepareMaterialLibraryCache(aLibrary);
}

void TMeshObject::DropMaterialLibraryCache() { FFaceGroups->DropMaterialLibraryCache(); }

void TMeshObject::Prepare() {
  // Has to run after the arrays change: it tells the existing buffers that their data is old and
  // then clears the valid marks. Buffers not made yet are null and skipped.
  if (!FValidBuffers.IsEmpty()) {
    for (auto* buffer : {FVerticesBuffer.get(), FNormalsBuffer.get(), FColorsBuffer.get(), FLightMapBuffer.get()})
      if (buffer != nullptr) buffer->NotifyDataChanged();
    for (auto& buffer : FTexCoordsBuffers)
      if (buffer) buffer->NotifyDataChanged();
  }
  FValidBuffers = {};
  for (int i = 0; i < FFaceGroups->Count(); ++i) FFaceGroups->GetFaceGroup(i).Prepare();
}

void TMeshObject::Assign(const TMeshObject& aSource) {
  AssignBase(aSource);
  Visible = aSource.Visible;
  TexCoords = aSource.TexCoords;
  LightMapTexCoords = aSource.LightMapTexCoords;
  Colors = aSource.Colors;
  // The face groups go through the stream, as they carry classes of their own.
  TUniMemoryStream stream;
  // Only what the groups write to the stream is copied. The position has to go back to 0 because
  // writing leaves it at the end. Reading creates the groups by class name, which works because
  // the TMeshObject constructor has registered the classes.
  TMeshWriter writer(stream);
  aSource.FaceGroups().WriteToFiler(writer);
  stream.SetPosition(0);
  TMeshReader reader(stream);
  FFaceGroups->Clear();
  FFaceGroups->ReadFromFiler(reader);
  Mode = aSource.Mode;
  RenderingOptions = aSource.RenderingOptions;
  FBinormalsTexCoordIndex = aSource.FBinormalsTexCoordIndex;
  FTangentsTexCoordIndex = aSource.FTangentsTexCoordIndex;
  FTexCoordsEx.clear();
  for (const auto& set : aSource.FTexCoordsEx) FTexCoordsEx.push_back(std::make_unique<TVectorList>(*set));
  Prepare();
}

void TMeshObject::CheckIndices() const {
  if (Mode != TMeshObjectMode::momFaceGroups) return;
  for (int i = 0; i < FFaceGroups->Count(); ++i) FFaceGroups->GetFaceGroup(i).CheckIndices(*this);
}

// ---- TMeshObjectList ----

TMeshObject& TMeshObjectList::Add(std::unique_ptr<TMeshObject> aMesh) {
  // The back pointer lets the mesh's groups find the material library. The returned reference
  // survives later additions, as the list holds its meshes by pointer.
  aMesh->SetOwner(this);
  FItems.push_back(std::move(aMesh));
  return *FItems.back();
}

TMeshObject* TMeshObjectList::FindMeshByName(const std::string& aName) const {
  // Names need not be unique: the first match in list order wins, and case counts.
  for (const auto& mesh : FItems)
    if (mesh->Name == aName) return mesh.get();
  return nullptr;
}

void TMeshObjectList::Clear() {
  DropMaterialLibraryCache();
  // Cleared before the meshes are destroyed, so that none points at a list that is being taken
  // apart.
  for (auto& mesh : FItems) mesh->SetOwner(nullptr);
  FItems.clear();
}

void TMeshObjectList::SwapItems(TMeshObjectList& aOther) {
  std::swap(FItems, aOther.FItems);
  // Both sides need their back pointers set anew; otherwise a mesh would look for its owner and
  // material library through the wrong list.
  for (auto& mesh : FItems) mesh->SetOwner(this);
  for (auto& mesh : aOther.FItems) mesh->SetOwner(&aOther);
}

TAffineVectorList TMeshObjectList::ExtractTriangles(TAffineVectorList* aTexCoords, TAffineVectorList* aNormals) const {
  TAffineVectorList result;
  for (const auto& mesh : FItems) {
    // Separate lists for each mesh, since a mesh in triangles mode assigns to the lists it is
    // given and would wipe what earlier meshes added.
    TAffineVectorList tex, normals;
    const TAffineVectorList part =
        mesh->ExtractTriangles(aTexCoords != nullptr ? &tex : nullptr, aNormals != nullptr ? &normals : nullptr);
    result.insert(result.end(), part.begin(), part.end());
    if (aTexCoords != nullptr) aTexCoords->insert(aTexCoords->end(), tex.begin(), tex.end());
    if (aNormals != nullptr) aNormals->insert(aNormals->end(), normals.begin(), normals.end());
  }
  return result;
}

int TMeshObjectList::TriangleCount() const {
  int sum = 0;
  for (const auto& mesh : FItems) sum += mesh->TriangleCount();
  return sum;
}

void TMeshObjectList::Prepare() {
  for (auto& mesh : FItems) mesh->Prepare();
}

void TMeshObjectList::BuildTangentSpace(bool aBuildBinormals, bool aBuildTangents) {
  for (auto& mesh : FItems) mesh->BuildTangentSpace(aBuildBinormals, aBuildTangents);
}

void TMeshObjectList::PrepareMaterialLibraryCache(TGLMaterialLibrary* aLibrary) {
  for (auto& mesh : FItems) mesh->PrepareMaterialLibraryCache(aLibrary);
}

void TMeshObjectList::DropMaterialLibraryCache() {
  for (auto& mesh : FItems) mesh->DropMaterialLibraryCache();
}

// True for an empty list; a single mesh with the option off makes it false.
bool TMeshObjectList::UseVBO() const {
  return std::all_of(FItems.begin(), FItems.end(), [](const auto& mesh) { return mesh->UseVBO(); });
}

void TMeshObjectList::SetUseVBO(bool aValue) {
  for (auto& mesh : FItems) mesh->SetUseVBO(aValue);
}

// ---- TFaceGroups ----

TCADFaceGroup& TFaceGroups::Add(std::unique_ptr<TCADFaceGroup> aGroup) {
  aGroup->SetOwner(this);
  FItems.push_back(std::move(aGroup));
  return *FItems.back();
}

void TFaceGroups::Clear() {
  for (auto& group : FItems) group->SetOwner(nullptr);
  FItems.clear();
}

void TFaceGroups::AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords,
                                 TAffineVectorList* aNormals) const {
  for (const auto& group : FItems) group->AddToTriangles(aList, aTexCoords, aNormals);
}

// Walks from the groups to their mesh, its list and the list's owner. A mesh that is in no list
// has a missing link, and then there is no library.
TGLMaterialLibrary* TFaceGroups::MaterialLibrary() const {
  if (FOwner == nullptr || FOwner->Owner() == nullptr || FOwner->Owner()->Owner() == nullptr) return nullptr;
  return FOwner->Owner()->Owner()->MaterialInfo().MaterialLibrary;
}

// For a null library or a group without a material name the cache is reset to null rather than
// left pointing into an earlier library.
void TFaceGroups::PrepareMaterialLibraryCache(TGLMaterialLibrary* aLibrary) {
  for (auto& group : FItems)
    group->MaterialCache =
        aLibrary != nullptr && !group->MaterialName.empty() ? aLibrary->LibMaterialByName(group->MaterialName) : nullptr;
}

void TFaceGroups::DropMaterialLibraryCache() {
  for (auto& group : FItems) group->MaterialCache = nullptr;
}

void TFaceGroups::SortByMaterial() {
  // The comparison below reads MaterialCache, so the lookup has to come first; a group without a
  // material counts as not blended.
  PrepareMaterialLibraryCache(MaterialLibrary());
  std::vector<TCADFaceGroup*> order;
  for (auto& group : FItems) order.push_back(group.release());
  StableMergeSort(order, [](const TCADFaceGroup* a, const TCADFaceGroup* b) {
    const bool blendedA = a->MaterialCache != nullptr && a->MaterialCache->Blended();
    const bool blendedB = b->MaterialCache != nullptr && b->MaterialCache->Blended();
    // Blended groups go last, then the name and then the light-map index decide; groups equal in
    // all three keep their order because the sort is stable. An unblended "b" therefore comes
    // before a blended "a".
    if (blendedA != blendedB) return blendedA ? 1 : -1;
    if (const int c = a->MaterialName.compare(b->MaterialName); c != 0) return c < 0 ? -1 : 1;
    return a->LightMapIndex < b->LightMapIndex ? -1 : (a->LightMapIndex > b->LightMapIndex ? 1 : 0);
  });
  // The slots emptied by release are still in FItems, one per pointer, and take ownership back in
  // sorted order.
  for (std::size_t i = 0; i < order.size(); ++i) FItems[i].reset(order[i]);
}

// ---- face groups ----

void TCADFGVertexIndexList::Add(int aVertexIndex) {
  VertexIndices.Add(aVertexIndex);
  IndicesChanged();
}

void TCADFGVertexIndexList::Reverse() {
  std::reverse(VertexIndices.begin(), VertexIndices.end());
  IndicesChanged();
}

// Only strips and fans are rewritten; other modes, and lists of fewer than three indices, stay as
// they are. The fan 0, 1, 2, 3 becomes 0, 1, 2, 0, 2, 3.
void TCADFGVertexIndexList::ConvertToList() {
  const int count = VertexIndices.Count();
  if (count < 3) return;
  TMeshIndexList list;
  if (Mode == TFaceGroupMeshMode::fgmmTriangleStrip) {
    list.AddStripAsTriangles(VertexIndices);
  } else if (Mode == TFaceGroupMeshMode::fgmmTriangleFan) {
    for (int i = 1; i <= count - 2; ++i) {
      list.Add(VertexIndices[0]);
      list.Add(VertexIndices[static_cast<std::size_t>(i)]);
      list.Add(VertexIndices[static_cast<std::size_t>(i + 1)]);
    }
  } else {
    return;
  }
  VertexIndices = std::move(list);
  Mode = TFaceGroupMeshMode::fgmmTriangles;
  IndicesChanged();
}

// Taken from the first three indices only, so it stands for the whole group just when the group is
// flat. An index outside the vertices raises std::out_of_range, as does a negative one, which
// turns into a huge value in the cast.
TAffineVector TCADFGVertexIndexList::GetNormal() const {
  const TMeshObject* mesh = OwnerMesh();
  if (VertexIndices.Count() < 3 || mesh == nullptr) return NullAffineVector;
  const auto& v = mesh->Vertices;
  return CalcPlaneNormal(v.at(static_cast<std::size_t>(VertexIndices[0])), v.at(static_cast<std::size_t>(VertexIndices[1])),
                         v.at(static_cast<std::size_t>(VertexIndices[2])));
}

int TCADFGVertexIndexList::TriangleCount() const {
  const int count = VertexIndices.Count();
  switch (Mode) {
    case TFaceGroupMeshMode::fgmmTriangles:
    case TFaceGroupMeshMode::fgmmFlatTriangles:
      return count / 3;
    case TFaceGroupMeshMode::fgmmTriangleStrip:
    case TFaceGroupMeshMode::fgmmTriangleFan:
      return std::max(count - 2, 0);
    case TFaceGroupMeshMode::fgmmQuads:
      return count / 2;
  }
  KORVANT_ASSERT(false, "face-group mode outside its type");
}

// Gives places in VertexIndices, not vertex numbers. Strip triangles come in index order, without
// the reversal of odd ones that AddIndexedToList makes, so callers must not rely on their winding.
bool TCADFGVertexIndexList::TriangleEntries(int t, std::array<int, 3>& e) const {
  if (t < 0 || t >= TriangleCount()) return false;
  switch (Mode) {
    case TFaceGroupMeshMode::fgmmTriangles:
    case TFaceGroupMeshMode::fgmmFlatTriangles:
      e = {3 * t, 3 * t + 1, 3 * t + 2};
      break;
    case TFaceGroupMeshMode::fgmmTriangleStrip:
      e = {t, t + 1, t + 2};
      break;
    case TFaceGroupMeshMode::fgmmTriangleFan:
      e = {0, t + 1, t + 2};
      break;
    case TFaceGroupMeshMode::fgmmQuads: {
      // Two triangles share each quad: t = 3 gives q = 4 and the entries 4, 6, 7.
      const int q = 4 * (t / 2);
      e = t % 2 == 0 ? std::array<int, 3>{q, q + 1, q + 2} : std::array<int, 3>{q, q + 2, q + 3};
      // Two triangles per quad are counted for each pair of indices; a last incomplete quad has none.
      if (e[2] >= VertexIndices.Count()) return false;
      break;
    }
  }
  return true;
}

void TCADFGVertexIndexList::AddIndexedToList(const TAffineVectorList& aSource, TAffineVectorList* aDestination,
                                             const TMeshIndexList& aIndices, TFaceGroupMeshMode aMode) {
  const int count = aIndices.Count();
  if (aDestination == nullptr || count < 3) return;
  // Reads an index outside the source as a zero vector; the -1 that CheckIndices accepts for a
  // normal or texture coordinate ends up here.
  auto entry = [&](int i) {
    const std::int32_t index = aIndices[static_cast<std::size_t>(i)];
    return index >= 0 && index < aSource.Count() ? aSource[static_cast<std::size_t>(index)] : NullAffineVector;
  };
  // An empty source, such as a mesh without texture coordinates, still yields one zero vector per
  // corner, so the output lists stay parallel. Five strip indices give (5 - 2) * 3 = 9 zero
  // vectors, six quad indices (6 / 4) * 6 = 6.
  if (aSource.empty()) {
    int n = 0;
    switch (aMode) {
      case TFaceGroupMeshMode::fgmmTriangles:
      case TFaceGroupMeshMode::fgmmFlatTriangles: n = (count / 3) * 3; break;
      case TFaceGroupMeshMode::fgmmTriangleStrip:
      case TFaceGroupMeshMode::fgmmTriangleFan: n = (count - 2) * 3; break;
      case TFaceGroupMeshMode::fgmmQuads: n = (count / 4) * 6; break;
    }
    aDestination->insert(aDestination->end(), static_cast<std::size_t>(n), NullAffineVector);
    return;
  }
  switch (aMode) {
    case TFaceGroupMeshMode::fgmmTriangles:
    case TFaceGroupMeshMode::fgmmFlatTriangles:
      for (int i = 0; i < (count / 3) * 3; ++i) aDestination->Add(entry(i));
      break;
    case TFaceGroupMeshMode::fgmmTriangleStrip:
      for (int i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0) {
          aDestination->Add(entry(i)), aDestination->Add(entry(i + 1)), aDestination->Add(entry(i + 2));
        } else {
          aDestination->Add(entry(i + 2)), aDestination->Add(entry(i + 1)), aDestination->Add(entry(i));
        }
      }
      break;
    case TFaceGroupMeshMode::fgmmTriangleFan:
      for (int i = 2; i < count; ++i) aDestination->Add(entry(0)), aDestination->Add(entry(i - 1)), aDestination->Add(entry(i));
      break;
    case TFaceGroupMeshMode::fgmmQuads:
      for (int i = 0; i + 3 < count; i += 4) {
        // Each quad is cut along the diagonal from its first to its third corner.
        aDestination->Add(entry(i)), aDestination->Add(entry(i + 1)), aDestination->Add(entry(i + 2));
        aDestination->Add(entry(i)), aDestination->Add(entry(i + 2)), aDestination->Add(entry(i + 3));
      }
      break;
  }
}

void TCADFGVertexIndexList::AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords,
                                           TAffineVectorList* aNormals) {
  const TMeshObject* mesh = OwnerMesh();
  if (mesh == nullptr) return;
  AddIndexedToList(mesh->Vertices, &aList, VertexIndices, Mode);
  AddIndexedToList(mesh->TexCoords, aTexCoords, VertexIndices, Mode);
  AddIndexedToList(mesh->Normals, aNormals, VertexIndices, Mode);
  IndicesChanged();
}

// The three lists grow together, so that entry i of each belongs to the same corner.
void TCADFGVertexNormalTexIndexList::Add(int aVertexIndex, int aNormalIndex, int aTexCoordIndex) {
  VertexIndices.Add(aVertexIndex);
  NormalIndices.Add(aNormalIndex);
  TexCoordIndices.Add(aTexCoordIndex);
  IndicesChanged();
}

void TCADFGVertexNormalTexIndexList::AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords,
                                                    TAffineVectorList* aNormals) {
  const TMeshObject* mesh = OwnerMesh();
  if (mesh == nullptr) return;
  AddIndexedToList(mesh->Vertices, &aList, VertexIndices, Mode);
  AddIndexedToList(mesh->TexCoords, aTexCoords, TexCoordIndices, Mode);
  AddIndexedToList(mesh->Normals, aNormals, NormalIndices, Mode);
  IndicesChanged();
}

namespace {
// With aAbsentAllowed the index -1 passes as an absent entry; any other negative value is refused
// either way.
void CheckIndexRange(const TMeshIndexList& aIndices, int aCount, bool aAbsentAllowed, const char* aWhat) {
  for (const std::int32_t i : aIndices) {
    if ((i < 0 && !(aAbsentAllowed && i == -1)) || i >= aCount)
      throw EMeshFilerError(Format("A face group's %s index %d lies outside the %d entries of its mesh.",
                                   {aWhat, static_cast<int>(i), aCount}));
  }
}
}  // namespace

void TCADFGVertexIndexList::CheckIndices(const TMeshObject& aMesh) const {
  // Takes fgmmQuads as the highest value of the enum, so a mode added after it would be refused
  // here.
  if (static_cast<std::uint8_t>(Mode) > static_cast<std::uint8_t>(TFaceGroupMeshMode::fgmmQuads))
    throw EMeshFilerError("A face group's mode lies outside its type.");
  CheckIndexRange(VertexIndices, aMesh.Vertices.Count(), false, "vertex");
}

void TCADFGVertexNormalTexIndexList::CheckIndices(const TMeshObject& aMesh) const {
  TCADFGVertexIndexList::CheckIndices(aMesh);
  // Such a group draws vertex by vertex in triangles or strips; quads it cannot draw, so a stream
  // that holds them is refused here rather than failing at every draw.
  if (Mode == TFaceGroupMeshMode::fgmmQuads)
    throw EMeshFilerError("A face group with normal and texture-coordinate indices is in quads mode, which it cannot draw.");
  // An empty list passes, but one with entries needs at least one per vertex index: four vertex
  // indices with three normal indices are refused.
  if (!NormalIndices.empty() && NormalIndices.Count() < VertexIndices.Count())
    throw EMeshFilerError("A face group has fewer normal indices than vertex indices.");
  if (!TexCoordIndices.empty() && TexCoordIndices.Count() < VertexIndices.Count())
    throw EMeshFilerError("A face group has fewer texture-coordinate indices than vertex indices.");
  CheckIndexRange(NormalIndices, aMesh.Normals.Count(), true, "normal");
  CheckIndexRange(TexCoordIndices, aMesh.TexCoords.Count(), true, "texture-coordinate");
}

// ---- class registry ----

void RegisterMeshClasses() {
  // Each TMeshObject constructor comes through here, and the flag lets only the first do the work.
  // The creators are stored, not called: making a mesh inside this block would enter call_once
  // again on the same flag while it is still running. Streams hold these names, so changing one
  // makes existing streams that use it unreadable.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterPersistentClass("TMeshObject", [] { return std::make_unique<TMeshObject>(); });
    RegisterPersistentClass("TCADFGVertexIndexList", [] { return std::make_unique<TCADFGVertexIndexList>(); });
    RegisterPersistentClass("TCADFGVertexNormalTexIndexList",
                            [] { return std::make_unique<TCADFGVertexNormalTexIndexList>(); });
  });
}

}  // namespace korvant
