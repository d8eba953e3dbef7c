#pragma once
// The mesh object model of free forms: meshes with flat arrays of vertices, normals, texture
// coordinates and colours, drawn as one triangle list, one strip, or through face groups that
// index into the arrays and name a material; the lists own their items, the items point back to
// their owner. Drawing is in MeshRender.cpp, the stream in MeshFiler.h.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/GLFacade.h"
#include "cad/GLMaterials.h"
#include "cad/RenderContext.h"
#include "cad/entities/mesh/MeshFiler.h"
#include "cad/entities/mesh/MeshLists.h"
#include "core/EnumSet.h"

namespace korvant {

class TCAD_Entity;
class TMeshObjectList;
class TFaceGroups;

enum class TMeshObjectMode : std::uint8_t { momTriangles, momTriangleStrip, momFaceGroups };
enum class TFaceGroupMeshMode : std::uint8_t {
  fgmmTriangles,
  fgmmTriangleStrip,
  fgmmFlatTriangles,
  fgmmTriangleFan,
  fgmmQuads
};
enum class TMeshObjectRenderingOption : std::uint8_t { moroGroupByMaterial };
using TMeshObjectRenderingOptions = TSet<TMeshObjectRenderingOption>;
enum class TVBOBuffer : std::uint8_t {
  vbVertices,
  vbNormals,
  vbColors,
  vbTexCoords,
  vbLightMapTexCoords,
  vbTexCoordsEx
};
using TVBOBuffers = TSet<TVBOBuffer>;
enum class TMeshNormalsOrientation : std::uint8_t { mnoDefault, mnoInvert };

// One GL buffer object, released through the facade it was made in (which must outlive it).
class TGLVBOHandle {
 public:
  explicit TGLVBOHandle(GLenum aTarget) : FTarget(aTarget) {}
  ~TGLVBOHandle() { DestroyHandle(); }
  TGLVBOHandle(const TGLVBOHandle&) = delete;
  TGLVBOHandle& operator=(const TGLVBOHandle&) = delete;

  GLuint Handle() const { return FHandle; }
  GLenum Target() const { return FTarget; }
  // A name in aGL's context when there is none (or one of another context); 0 when none is had.
  GLuint AllocateHandle(IGLFacade& aGL);
  void DestroyHandle();
  void Bind() { FGL->BindBuffer(FTarget, FHandle); }
  void UnBind() { FGL->BindBuffer(FTarget, 0); }
  void BufferData(const void* aData, std::size_t aSize, GLenum aUsage);
  bool IsDataNeedUpdate() const { return FDataChanged; }
  void NotifyDataChanged() { FDataChanged = true; }
  void NotifyDataUpdated() { FDataChanged = false; }

 private:
  GLenum FTarget;
  IGLFacade* FGL = nullptr;
  GLuint FHandle = 0;
  bool FDataChanged = true;
};

class TBaseMeshObject : public TPersistentObject {
 public:
  std::string Name;
  TAffineVectorList Vertices;
  TAffineVectorList Normals;
  bool Visible = true;

  std::string ClassName() const override { return "TBaseMeshObject"; }
  void WriteToFiler(TMeshWriter& aWriter) const override;
  void ReadFromFiler(TMeshReader& aReader) override;

  // Empties normals and vertices.
  virtual void Clear();
  // Smoothed vertex normals of the triangles the vertex indices form (triangle or strip mode).
  // Without a normal index list Normals becomes one normal per vertex; with one, new normals are
  // appended and their indices recorded (three per triangle).
  void BuildNormals(const TMeshIndexList& aVertexIndices, TMeshObjectMode aMode,
                    TMeshIndexList* aNormalIndices = nullptr);
  // Triangle corners, three per triangle; the optional lists get the matching texture
  // coordinates and normals appended.
  virtual TAffineVectorList ExtractTriangles(TAffineVectorList* aTexCoords = nullptr,
                                             TAffineVectorList* aNormals = nullptr) const;
  void AddToBarycenterSum(TAffineVector& aSum, int& aCount) const;
  void AssignBase(const TBaseMeshObject& aSource);
};

class TCADFaceGroup;

class TMeshObject : public TBaseMeshObject {
 public:
  TMeshObject();
  ~TMeshObject() override;
  TMeshObject(const TMeshObject&) = delete;
  TMeshObject& operator=(const TMeshObject&) = delete;

  // A new mesh appended to aOwner.
  static TMeshObject& CreateOwned(TMeshObjectList& aOwner);
  std::string ClassName() const override { return "TMeshObject"; }
  void WriteToFiler(TMeshWriter& aWriter) const override;
  void ReadFromFiler(TMeshReader& aReader) override;

  TMeshObjectList* Owner() const { return FOwner; }
  void SetOwner(TMeshObjectList* aOwner) { FOwner = aOwner; }

  TAffineVectorList TexCoords;
  TAffineVectorList LightMapTexCoords;
  TVectorList Colors;
  TFaceGroups& FaceGroups() { return *FFaceGroups; }
  const TFaceGroups& FaceGroups() const { return *FFaceGroups; }
  TMeshObjectMode Mode = TMeshObjectMode::momTriangles;
  TMeshObjectRenderingOptions RenderingOptions;

  // Further four-float coordinate sets: Get appends empty sets up to the index.
  int TexCoordsExCount() const { return static_cast<int>(FTexCoordsEx.size()); }
  TVectorList& GetTexCoordsEx(int aIndex);
  void SetTexCoordsEx(int aIndex, const TVectorList& aValue);
  int BinormalsTexCoordIndex() const { return FBinormalsTexCoordIndex; }
  void SetBinormalsTexCoordIndex(int aValue);
  int TangentsTexCoordIndex() const { return FTangentsTexCoordIndex; }
  void SetTangentsTexCoordIndex(int aValue);
  TVectorList& Binormals() { return GetTexCoordsEx(FBinormalsTexCoordIndex); }
  TVectorList& Tangents() { return GetTexCoordsEx(FTangentsTexCoordIndex); }
  void SetBinormals(const TVectorList& aValue) { SetTexCoordsEx(FBinormalsTexCoordIndex, aValue); }
  void SetTangents(const TVectorList& aValue) { SetTexCoordsEx(FTangentsTexCoordIndex, aValue); }

  bool UseVBO() const { return FUseVBO; }
  void SetUseVBO(bool aValue);
  TVBOBuffers ValidBuffers() const { return FValidBuffers; }

  void Clear() override;
  int TriangleCount() const;
  void GetExtents(TAffineVector& aMin, TAffineVector& aMax) const;
  bool PointInObject(const TAffineVector& aPoint) const;
  TAffineVectorList ExtractTriangles(TAffineVectorList* aTexCoords = nullptr,
                                     TAffineVectorList* aNormals = nullptr) const override;

  // The list positions of triangle k's corners; false when k is beyond the mesh.
  bool TrianglePositions(int k, std::array<int, 3>& aPositions) const;
  template <class List, class V>
  void GetTriangleData(int k, const List& aList, V& v0, V& v1, V& v2) const {
    std::array<int, 3> p{};
    if (!TrianglePositions(k, p)) return;
    v0 = aList.at(static_cast<std::size_t>(p[0]));
    v1 = aList.at(static_cast<std::size_t>(p[1]));
    v2 = aList.at(static_cast<std::size_t>(p[2]));
  }
  template <class List, class V>
  void SetTriangleData(int k, List& aList, const V& v0, const V& v1, const V& v2) const {
    std::array<int, 3> p{};
    if (!TrianglePositions(k, p)) return;
    aList.at(static_cast<std::size_t>(p[0])) = v0;
    aList.at(static_cast<std::size_t>(p[1])) = v1;
    aList.at(static_cast<std::size_t>(p[2])) = v2;
  }
  void BuildTangentSpace(bool aBuildBinormals = true, bool aBuildTangents = true);

  void PrepareMaterialLibraryCache(TGLMaterialLibrary* aLibrary);
  void DropMaterialLibraryCache();
  // Buffers are filled again at the next drawing; every face group prepares itself.
  virtual void Prepare();
  // Copies everything but the owner and the GL objects.
  void Assign(const TMeshObject& aSource);
  // Raises EMeshFilerError for an index outside its array, an index list shorter than the vertex
  // index list or a mode outside its type: what a stream must not smuggle into the drawing.
  void CheckIndices() const;

  virtual void PrepareBuildList(TRenderContextInfo& rci);
  virtual void BuildList(TRenderContextInfo& rci);

  // ---- used by the face groups while drawing ----
  void DeclareVertexArrays(TRenderContextInfo& rci, bool aForce = false);
  void ReleaseVertexArrays(TRenderContextInfo& rci);
  void EnableLightMapUnit(TRenderContextInfo& rci);
  void DisableLightMapUnit(TRenderContextInfo& rci);
  bool ArraysDeclared() const { return FArraysDeclared; }
  bool BufferObjectsInUse() const { return FUseVBO && FBuffersDeclared; }
  int LastLightMapIndex() const { return FLastLightMapIndex; }
  void SetLastLightMapIndex(int aValue) { FLastLightMapIndex = aValue; }

 private:
  void UploadBufferObjects(TRenderContextInfo& rci);
  bool MultiTexturing(TRenderContextInfo& rci) const;
  bool LockedArrays(TRenderContextInfo& rci) const;
  void FreeBuffers();
  void BuildFaceGroupsList(TRenderContextInfo& rci);
  void DeclareTexCoords(TRenderContextInfo& rci, bool aBuffers);

  TMeshObjectList* FOwner = nullptr;
  std::unique_ptr<TFaceGroups> FFaceGroups;
  std::vector<std::unique_ptr<TVectorList>> FTexCoordsEx;
  int FBinormalsTexCoordIndex = 2;
  int FTangentsTexCoordIndex = 1;
  bool FUseVBO = true;
  TVBOBuffers FValidBuffers;
  bool FArraysDeclared = false;
  bool FBuffersDeclared = false;
  bool FLightMapUnitEnabled = false;
  int FLastLightMapIndex = -1;
  // The texture-coordinate mapping the arrays were declared with (none: not remembered).
  std::optional<std::uint32_t> FLastTexCoordMapping;
  std::unique_ptr<TGLVBOHandle> FVerticesBuffer, FNormalsBuffer, FColorsBuffer, FLightMapBuffer;
  std::vector<std::unique_ptr<TGLVBOHandle>> FTexCoordsBuffers;
};

class TMeshObjectList {
 public:
  explicit TMeshObjectList(TCAD_Entity* aOwner = nullptr) : FOwner(aOwner) {}
  ~TMeshObjectList() { Clear(); }
  TMeshObjectList(const TMeshObjectList&) = delete;
  TMeshObjectList& operator=(const TMeshObjectList&) = delete;

  TCAD_Entity* Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TMeshObject& GetMeshObject(int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
  TMeshObject& operator[](int aIndex) const { return GetMeshObject(aIndex); }
  TMeshObject& Add(std::unique_ptr<TMeshObject> aMesh);
  // The first mesh of exactly that name (case-sensitive), nullptr when none.
  TMeshObject* FindMeshByName(const std::string& aName) const;
  void Clear();
  // Exchanges the meshes of two lists; each mesh then points to its new list.
  void SwapItems(TMeshObjectList& aOther);

  TAffineVectorList ExtractTriangles(TAffineVectorList* aTexCoords = nullptr,
                                     TAffineVectorList* aNormals = nullptr) const;
  int TriangleCount() const;
  void Prepare();
  void BuildTangentSpace(bool aBuildBinormals = true, bool aBuildTangents = true);
  void PrepareMaterialLibraryCache(TGLMaterialLibrary* aLibrary);
  void DropMaterialLibraryCache();
  // True when every mesh uses buffer objects (also for an empty list); setting sets every mesh.
  bool UseVBO() const;
  void SetUseVBO(bool aValue);

  void PrepareBuildList(TRenderContextInfo& rci);
  void BuildList(TRenderContextInfo& rci);

  // The list as an object list of meshes, and read back into this (empty) list.
  void WriteToFiler(TMeshWriter& aWriter) const;
  void ReadFromFiler(TMeshReader& aReader);

 private:
  TCAD_Entity* FOwner;
  std::vector<std::unique_ptr<TMeshObject>> FItems;
};

class TFaceGroups {
 public:
  explicit TFaceGroups(TMeshObject* aOwner) : FOwner(aOwner) {}
  ~TFaceGroups() { Clear(); }
  TFaceGroups(const TFaceGroups&) = delete;
  TFaceGroups& operator=(const TFaceGroups&) = delete;

  TMeshObject* Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCADFaceGroup& GetFaceGroup(int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
  TCADFaceGroup& operator[](int aIndex) const { return GetFaceGroup(aIndex); }
  TCADFaceGroup& Add(std::unique_ptr<TCADFaceGroup> aGroup);
  void Clear();
  void AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords, TAffineVectorList* aNormals) const;
  // The owner entity's material library (owner mesh, its list, that list's entity); nullptr where
  // a link is missing.
  TGLMaterialLibrary* MaterialLibrary() const;
  // Opaque groups first, then by material name (ordinal), then by light-map index; stable.
  void SortByMaterial();
  void PrepareMaterialLibraryCache(TGLMaterialLibrary* aLibrary);
  void DropMaterialLibraryCache();

  void WriteToFiler(TMeshWriter& aWriter) const;
  void ReadFromFiler(TMeshReader& aReader);

 private:
  TMeshObject* FOwner;
  std::vector<std::unique_ptr<TCADFaceGroup>> FItems;
};

class TCADFaceGroup : public TPersistentObject {
 public:
  TFaceGroups* Owner() const { return FOwner; }
  void SetOwner(TFaceGroups* aOwner) { FOwner = aOwner; }
  // The mesh the group indexes into, nullptr without an owner.
  TMeshObject* OwnerMesh() const { return FOwner != nullptr ? FOwner->Owner() : nullptr; }

  std::string MaterialName;
  // The library material of MaterialName (not owned), set by PrepareMaterialLibraryCache.
  TGLLibMaterial* MaterialCache = nullptr;
  int LightMapIndex = -1;
  // The drawing round that drew the group last (grouping by material).
  std::uint64_t RenderGroupID = 0;

  void WriteToFiler(TMeshWriter& aWriter) const override;
  void ReadFromFiler(TMeshReader& aReader) override;

  virtual void AddToTriangles(TAffineVectorList& /*aList*/, TAffineVectorList* /*aTexCoords*/,
                              TAffineVectorList* /*aNormals*/) {}
  virtual int TriangleCount() const = 0;
  virtual void Reverse() {}
  virtual void Prepare() {}
  virtual void BuildList(TRenderContextInfo& rci) = 0;
  // The vertex-index entries of the group's triangle t; false when the group has no such triangle.
  virtual bool TriangleEntries(int /*t*/, std::array<int, 3>& /*aEntries*/) const { return false; }
  // The vertex index at an entry.
  virtual int VertexIndexAt(int /*aEntry*/) const { return -1; }
  // Raises EMeshFilerError for an index outside the owner mesh's arrays.
  virtual void CheckIndices(const TMeshObject& /*aMesh*/) const {}

  // Binds the light map of LightMapIndex on texture unit 1 (or switches it off).
  void ApplyLightMap(TRenderContextInfo& rci);

 private:
  TFaceGroups* FOwner = nullptr;
};

class TCADFGVertexIndexList : public TCADFaceGroup {
 public:
  TCADFGVertexIndexList() : FIndexBuffer(gl::ELEMENT_ARRAY_BUFFER) {}
  std::string ClassName() const override { return "TCADFGVertexIndexList"; }
  void WriteToFiler(TMeshWriter& aWriter) const override;
  void ReadFromFiler(TMeshReader& aReader) override;

  TMeshIndexList VertexIndices;
  TFaceGroupMeshMode Mode = TFaceGroupMeshMode::fgmmTriangles;

  void Add(int aVertexIndex);
  void Reverse() override;
  // Strips and fans become triangle lists (with 3 or more indices).
  void ConvertToList();
  // The unit normal of the first three vertices; zero with fewer.
  TAffineVector GetNormal() const;
  int TriangleCount() const override;
  void AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords, TAffineVectorList* aNormals) override;
  void BuildList(TRenderContextInfo& rci) override;
  bool TriangleEntries(int t, std::array<int, 3>& aEntries) const override;
  int VertexIndexAt(int aEntry) const override { return VertexIndices.at(static_cast<std::size_t>(aEntry)); }
  void CheckIndices(const TMeshObject& aMesh) const override;
  void IndicesChanged() { FIndexBuffer.NotifyDataChanged(); }

  // Appends aSource's entries at the indices as triangles of aMode; with an empty source as many
  // zero vectors, so that parallel lists stay parallel.
  static void AddIndexedToList(const TAffineVectorList& aSource, TAffineVectorList* aDestination,
                               const TMeshIndexList& aIndices, TFaceGroupMeshMode aMode);

 private:
  TGLVBOHandle FIndexBuffer;
};

class TCADFGVertexNormalTexIndexList : public TCADFGVertexIndexList {
 public:
  std::string ClassName() const override { return "TCADFGVertexNormalTexIndexList"; }
  void WriteToFiler(TMeshWriter& aWriter) const override;
  void ReadFromFiler(TMeshReader& aReader) override;

  TMeshIndexList NormalIndices;
  TMeshIndexList TexCoordIndices;

  void Add(int aVertexIndex, int aNormalIndex, int aTexCoordIndex);
  void AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords, TAffineVectorList* aNormals) override;
  void BuildList(TRenderContextInfo& rci) override;
  void CheckIndices(const TMeshObject& aMesh) const override;
};

// One vertex in immediate mode: its normal and texture coordinate when their indices lie in the
// mesh's lists (-1: none), then the vertex when its index does.
void SendMeshVertex(TRenderContextInfo& rci, const TMeshObject& aMesh, int aVertex, int aNormal, int aTexCoord);

// The list entries at the indices; an index of -1 (absent) gives the zero vector.
void AddIndexedEntries(const TAffineVectorList& aSource, const TMeshIndexList& aIndices, TAffineVectorList& aDestination);

// Registers the mesh classes by name for the stream (done once, also by the mesh code itself).
void RegisterMeshClasses();

}  // namespace korvant
