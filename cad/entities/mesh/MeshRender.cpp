// Drawing of meshes and face groups on the GL facade: immediate mode for triangle lists and strips,
// vertex arrays (from buffer objects where the context has them and no display list is being
// compiled) for indexed face groups, materials applied once per run of equal materials.
#include <atomic>
#include <cstdint>

#include "cad/entities/mesh/MeshObjects.h"
#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// Drawing rounds of grouping by material; a group drawn in the current round is skipped. Every
// round gets a number of its own, also when pictures are drawn on another thread meanwhile.
std::atomic<std::uint64_t>& RenderGroupCounter() {
  // The function-local static is constructed once even when two threads draw for the first time
  // together, and fetch_add then hands each caller a different number. The first round is 1.
  static std::atomic<std::uint64_t> counter{1};
  return counter;
}

GLenum FaceGroupPrimitive(TFaceGroupMeshMode aMode) {
  switch (aMode) {
    case TFaceGroupMeshMode::fgmmTriangles:
    case TFaceGroupMeshMode::fgmmFlatTriangles: return gl::TRIANGLES;
    case TFaceGroupMeshMode::fgmmTriangleStrip: return gl::TRIANGLE_STRIP;
    case TFaceGroupMeshMode::fgmmTriangleFan: return gl::TRIANGLE_FAN;
    case TFaceGroupMeshMode::fgmmQuads: return gl::QUADS;
  }
  KORVANT_ASSERT(false, "face-group mode outside its type");
}

// While a buffer object is bound, GL reads the pointer argument of its array calls as a byte
// offset into that buffer, so null means its start. Without a buffer the argument is the address
// of the client data.
const void* DataOrOffset(bool aBuffers, const void* aData) { return aBuffers ? nullptr : aData; }

// Creates the handle object on first use and uploads the whole list when the handle reports stale
// data, or on every call with aAlways. If the context yields no handle (0), nothing is uploaded.
// The size sent is the element count times the element size: 10 vertices of three 4-byte floats
// are 120 bytes.
template <class List>
void FillBuffer(std::unique_ptr<TGLVBOHandle>& aBuffer, IGLFacade& aGL, const List& aList, bool aAlways) {
  if (!aBuffer) aBuffer = std::make_unique<TGLVBOHandle>(gl::ARRAY_BUFFER);
  if (aBuffer->AllocateHandle(aGL) == 0) return;
  if (!aAlways && !aBuffer->IsDataNeedUpdate()) return;
  aBuffer->Bind();
  aBuffer->BufferData(aList.data(), aList.size() * sizeof(typename List::value_type), gl::DYNAMIC_DRAW);
  aBuffer->NotifyDataUpdated();
  aBuffer->UnBind();
}

void BindArray(const std::unique_ptr<TGLVBOHandle>& aBuffer, bool aBuffers) {
  if (aBuffers && aBuffer) aBuffer->Bind();
}

}  // namespace

bool TMeshObject::MultiTexturing(TRenderContextInfo& rci) const { return rci.GL->IsExtensionSupported(gl::ARB_multitexture); }

// Arrays are locked only when they lie in client memory and the mesh has no light-map coordinates.
// ReleaseVertexArrays asks the same question to decide on the unlock, so neither LightMapTexCoords
// nor FBuffersDeclared may change between declaring and releasing.
bool TMeshObject::LockedArrays(TRenderContextInfo& rci) const {
  return LightMapTexCoords.empty() && !FBuffersDeclared && rci.GL->IsExtensionSupported(gl::EXT_compiled_vertex_array);
}

// Empty lists are passed over here, and DeclareVertexArrays in turn neither binds nor points at
// them. Light-map coordinates are passed with aAlways and are therefore sent again on each upload,
// the other lists only when their handle asks for it.
void TMeshObject::UploadBufferObjects(TRenderContextInfo& rci) {
  IGLFacade& gl = *rci.GL;
  if (!Vertices.empty()) FillBuffer(FVerticesBuffer, gl, Vertices, false), FValidBuffers.Include(TVBOBuffer::vbVertices);
  if (!Normals.empty()) FillBuffer(FNormalsBuffer, gl, Normals, false), FValidBuffers.Include(TVBOBuffer::vbNormals);
  if (!Colors.empty()) FillBuffer(FColorsBuffer, gl, Colors, false), FValidBuffers.Include(TVBOBuffer::vbColors);
  // Slot 0 must exist even for a mesh without extra sets, because DeclareTexCoords binds it for
  // TexCoords.
  if (FTexCoordsBuffers.size() < std::max<std::size_t>(1, FTexCoordsEx.size())) FTexCoordsBuffers.resize(std::max<std::size_t>(1, FTexCoordsEx.size()));
  if (!TexCoords.empty()) FillBuffer(FTexCoordsBuffers[0], gl, TexCoords, false), FValidBuffers.Include(TVBOBuffer::vbTexCoords);
  if (!LightMapTexCoords.empty())
    FillBuffer(FLightMapBuffer, gl, LightMapTexCoords, true), FValidBuffers.Include(TVBOBuffer::vbLightMapTexCoords);
  for (std::size_t i = 0; i < FTexCoordsEx.size(); ++i) {
    if (FTexCoordsEx[i]->empty()) continue;
    FillBuffer(FTexCoordsBuffers[i], gl, *FTexCoordsEx[i], false);
    FValidBuffers.Include(TVBOBuffer::vbTexCoordsEx);
  }
}

// GL reads two floats from each three-float entry, and the stride steps over the third. The mapper
// decides which texture units receive the pointer, which is why DeclareVertexArrays records its
// mapping after calling this.
void TMeshObject::DeclareTexCoords(TRenderContextInfo& rci, bool aBuffers) {
  IGLFacade& gl = *rci.GL;
  if (aBuffers) FTexCoordsBuffers[0]->Bind();
  rci.TexCoordMapper.TexCoordPointer(gl, 2, gl::FLOAT, sizeof(TAffineVector), DataOrOffset(aBuffers, TexCoords.data()));
  rci.TexCoordMapper.EnableClientState(gl);
}

// Points GL at the mesh's lists on the first call and returns early on the later ones that the
// index groups make, unless the texture-unit mapping has changed meanwhile. aForce declares
// everything again. With client arrays GL keeps addresses inside the lists, so these must not be
// resized before ReleaseVertexArrays has run.
void TMeshObject::DeclareVertexArrays(TRenderContextInfo& rci, bool aForce) {
  IGLFacade& gl = *rci.GL;
  if (FArraysDeclared && !aForce) {
    // A material applied since may send the coordinates to other units: they follow it.
    const std::uint32_t mapping = rci.TexCoordMapper.BitWiseMapping();
    if (rci.ignoreMaterials || rci.drawState == TDrawState::dsPicking || TexCoords.empty() ||
        FLastTexCoordMapping == mapping)
      return;
    // Units that carried coordinates before and no longer do are switched off, or they would go on
    // sending the old ones. A mapping of binary 011 followed by 001 leaves 010 to disable.
    if (FLastTexCoordMapping) TTexCoordMapper::DisableClientState(gl, *FLastTexCoordMapping & ~mapping);
    DeclareTexCoords(rci, FBuffersDeclared);
    if (FBuffersDeclared) gl.BindBuffer(gl::ARRAY_BUFFER, 0);
    FLastTexCoordMapping = mapping;
    return;
  }
  // A list compiled now would keep buffer names that later drawing may change or free.
  FUseVBO = FUseVBO && gl.IsExtensionSupported(gl::ARB_vertex_buffer_object) && !rci.GLStates.InsideList;
  if (!FUseVBO) FreeBuffers();
  // What was really declared is kept apart from the wish in FUseVBO: LockedArrays, the release and
  // the shortcut above all go by this field.
  FBuffersDeclared = FUseVBO;
  const bool buffers = FBuffersDeclared;
  if (buffers) UploadBufferObjects(rci);
  // Without vertices the array is switched off, not left on with a pointer that an earlier mesh
  // may have set.
  if (Vertices.empty()) {
    gl.DisableClientState(gl::VERTEX_ARRAY);
  } else {
    BindArray(FVerticesBuffer, buffers);
    gl.EnableClientState(gl::VERTEX_ARRAY);
    gl.VertexPointer(3, gl::FLOAT, 0, DataOrOffset(buffers, Vertices.data()));
  }
  // Drawing without materials needs positions alone. Arrays left on by someone else are switched
  // off, since GL would otherwise read them with this mesh's indices.
  if (rci.ignoreMaterials) {
    gl.DisableClientState(gl::NORMAL_ARRAY);
    gl.DisableClientState(gl::COLOR_ARRAY);
    rci.TexCoordMapper.DisableClientState(gl);
  } else {
    if (!Normals.empty()) {
      BindArray(FNormalsBuffer, buffers);
      gl.EnableClientState(gl::NORMAL_ARRAY);
      gl.NormalPointer(gl::FLOAT, 0, DataOrOffset(buffers, Normals.data()));
    } else {
      gl.DisableClientState(gl::NORMAL_ARRAY);
    }
    if (!Colors.empty()) {
      BindArray(FColorsBuffer, buffers);
      gl.EnableClientState(gl::COLOR_ARRAY);
      gl.ColorPointer(4, gl::FLOAT, 0, DataOrOffset(buffers, Colors.data()));
    } else {
      gl.DisableClientState(gl::COLOR_ARRAY);
    }
    if (!TexCoords.empty()) DeclareTexCoords(rci, buffers);
    else rci.TexCoordMapper.DisableClientState(gl);
    if (MultiTexturing(rci)) {
      if (!LightMapTexCoords.empty()) {
        BindArray(FLightMapBuffer, buffers);
        // The light map has its fixed place on unit 1, the unit to which ApplyLightMap binds the
        // texture. TexCoordPointer and the client state act on the client-active unit, so that has
        // to be chosen first.
        gl.ClientActiveTexture(gl::TEXTURE1);
        gl.TexCoordPointer(2, gl::FLOAT, sizeof(TAffineVector), DataOrOffset(buffers, LightMapTexCoords.data()));
        gl.EnableClientState(gl::TEXTURE_COORD_ARRAY);
      }
      for (std::size_t i = 0; i < FTexCoordsEx.size(); ++i) {
        if (FTexCoordsEx[i]->empty()) continue;
        if (buffers) FTexCoordsBuffers[i]->Bind();
        // Extra set i feeds texture unit i with four components per vertex; an empty set leaves
        // its unit untouched.
        gl.ClientActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(i));
        gl.TexCoordPointer(4, gl::FLOAT, sizeof(TVectorf), DataOrOffset(buffers, FTexCoordsEx[i]->data()));
        gl.EnableClientState(gl::TEXTURE_COORD_ARRAY);
      }
      // Code that sets coordinates without choosing a unit counts on unit 0 being the active one.
      gl.ClientActiveTexture(gl::TEXTURE0);
    }
  }
  // Each pointer keeps the buffer that was bound when it was set, so unbinding does not disturb
  // the declared arrays. It does keep client addresses passed later from being read as offsets.
  if (buffers) gl.BindBuffer(gl::ARRAY_BUFFER, 0);
  // The lock promises GL that the array contents stay unchanged until the unlock in
  // ReleaseVertexArrays.
  if (LockedArrays(rci)) gl.LockArraysEXT(0, Vertices.Count());
  // An index of -1 means no light map, so the first group with index 0 or above differs from it
  // and gets its texture bound.
  FLastLightMapIndex = -1;
  FArraysDeclared = true;
  FLightMapUnitEnabled = false;
  if (rci.drawState != TDrawState::dsPicking) FLastTexCoordMapping = rci.TexCoordMapper.BitWiseMapping();
}

// Undoes DeclareVertexArrays by repeating its tests, so the lists and rci.ignoreMaterials must be
// as they were at that call. Without a declaration, or when called a second time, it returns at
// once.
void TMeshObject::ReleaseVertexArrays(TRenderContextInfo& rci) {
  if (!FArraysDeclared) return;
  IGLFacade& gl = *rci.GL;
  DisableLightMapUnit(rci);
  // This has to happen before FBuffersDeclared is reset below, because LockedArrays reads that
  // field: mesh data in buffers was never locked and must not be unlocked.
  if (LockedArrays(rci)) gl.UnlockArraysEXT();
  if (!Vertices.empty()) gl.DisableClientState(gl::VERTEX_ARRAY);
  if (!rci.ignoreMaterials) {
    if (!Normals.empty()) gl.DisableClientState(gl::NORMAL_ARRAY);
    if (!Colors.empty()) gl.DisableClientState(gl::COLOR_ARRAY);
    // On the units the coordinates were declared for, whatever the mapping has become since.
    if (!TexCoords.empty())
      TTexCoordMapper::DisableClientState(gl, FLastTexCoordMapping.value_or(rci.TexCoordMapper.BitWiseMapping()));
    if (MultiTexturing(rci)) {
      if (!LightMapTexCoords.empty()) {
        gl.ClientActiveTexture(gl::TEXTURE1);
        gl.DisableClientState(gl::TEXTURE_COORD_ARRAY);
      }
      for (std::size_t i = 0; i < FTexCoordsEx.size(); ++i) {
        if (FTexCoordsEx[i]->empty()) continue;
        gl.ClientActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(i));
        gl.DisableClientState(gl::TEXTURE_COORD_ARRAY);
      }
      gl.ClientActiveTexture(gl::TEXTURE0);
    }
  }
  if (FBuffersDeclared) gl.BindBuffer(gl::ARRAY_BUFFER, 0);
  FArraysDeclared = false;
  FBuffersDeclared = false;
}

// Texturing on unit 1 is switched on once and stays on while groups with light maps follow one
// another; the flag spares the repeated GL calls. Unit 0 is made active again for the material
// code that follows.
void TMeshObject::EnableLightMapUnit(TRenderContextInfo& rci) {
  KORVANT_ASSERT(FArraysDeclared, "the light map needs declared arrays");
  if (FLightMapUnitEnabled) return;
  rci.GL->ActiveTexture(gl::TEXTURE1);
  rci.GL->Enable(gl::TEXTURE_2D);
  rci.GL->ActiveTexture(gl::TEXTURE0);
  FLightMapUnitEnabled = true;
}

void TMeshObject::DisableLightMapUnit(TRenderContextInfo& rci) {
  if (!FLightMapUnitEnabled) return;
  rci.GL->ActiveTexture(gl::TEXTURE1);
  rci.GL->Disable(gl::TEXTURE_2D);
  rci.GL->ActiveTexture(gl::TEXTURE0);
  FLightMapUnitEnabled = false;
}

// Goes through the groups, not through the distinct materials, so a material shared by three
// groups gets the call three times.
void TMeshObject::PrepareBuildList(TRenderContextInfo& rci) {
  if (Mode != TMeshObjectMode::momFaceGroups || rci.materialLibrary == nullptr) return;
  for (int i = 0; i < FFaceGroups->Count(); ++i)
    if (const TGLLibMaterial* material = (*FFaceGroups)[i].MaterialCache) material->PrepareBuildList(rci);
}

// Draws the mesh and leaves no arrays declared behind. The declared state is forgotten first, so
// that whatever an earlier drawing recorded cannot suppress the declaration now. The mode then
// leads to immediate mode or to the face groups, and the release at the end does nothing if no
// group declared arrays.
void TMeshObject::BuildList(TRenderContextInfo& rci) {
  IGLFacade& gl = *rci.GL;
  FArraysDeclared = false;
  FLastTexCoordMapping.reset();
  if (Colors.Count() == Vertices.Count()) {
    rci.GLStates.Enable(gl::COLOR_MATERIAL);
    gl.ColorMaterial(gl::FRONT_AND_BACK, gl::AMBIENT_AND_DIFFUSE);
    rci.GLStates.SetGLMaterialColors(TGLFace::fFrontAndBack, {0, 0, 0, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1},
                                     {0, 0, 0, 1}, 0.0f);
  }
  switch (Mode) {
    case TMeshObjectMode::momTriangles:
    case TMeshObjectMode::momTriangleStrip: {
      if (Vertices.empty()) break;
      DeclareVertexArrays(rci);
      // An attribute list takes part only when it matches the vertices one to one. A shorter or
      // longer one is left out as a whole, which is what allows the loop to index it with i.
      const bool normals = Normals.Count() == Vertices.Count();
      const bool colors = Colors.Count() == Vertices.Count();
      const bool texCoords = TexCoords.Count() == Vertices.Count();
      const bool multi = MultiTexturing(rci);
      gl.Begin(Mode == TMeshObjectMode::momTriangles ? gl::TRIANGLES : gl::TRIANGLE_STRIP);
      for (std::size_t i = 0; i < Vertices.size(); ++i) {
        if (normals) gl.Normal3f(Normals[i][0], Normals[i][1], Normals[i][2]);
        if (colors) gl.Color4f(Colors[i][0], Colors[i][1], Colors[i][2], Colors[i][3]);
        for (std::size_t k = 0; k < FTexCoordsEx.size(); ++k) {
          const TVectorList& set = *FTexCoordsEx[k];
          // Set 0 takes the place of the ordinary coordinates; when it is empty or multitexturing
          // is missing, TexCoords goes through the mapper instead. The sets from 1 on go to unit k
          // and are dropped without multitexturing. A set may be shorter than the vertex list,
          // hence the test of i.
          if (k == 0 && (set.empty() || !multi)) {
            if (texCoords) rci.TexCoordMapper.TexCoord2f(gl, TexCoords[i][0], TexCoords[i][1]);
          } else if (multi && i < set.size()) {
            gl.MultiTexCoord4fv(gl::TEXTURE0 + static_cast<GLenum>(k), set[i].data());
          }
        }
        // Without extra sets the loop above does not run at all, so the ordinary coordinates are
        // sent here.
        if (FTexCoordsEx.empty() && texCoords) rci.TexCoordMapper.TexCoord2f(gl, TexCoords[i][0], TexCoords[i][1]);
        // The position goes last: in immediate mode this call emits the vertex, with the normal,
        // colour and coordinates that are current at that moment.
        gl.Vertex3f(Vertices[i][0], Vertices[i][1], Vertices[i][2]);
      }
      gl.End();
      break;
    }
    case TMeshObjectMode::momFaceGroups:
      BuildFaceGroupsList(rci);
      break;
  }
  ReleaseVertexArrays(rci);
}

// Without a material library the groups are drawn in their order and no material is applied. With
// moroGroupByMaterial, groups of equal material are gathered from the whole list under one Apply;
// otherwise only neighbours share one. When UnApply returns true the material wants a further
// pass, and its groups are drawn again.
void TMeshObject::BuildFaceGroupsList(TRenderContextInfo& rci) {
  TFaceGroups& groups = *FFaceGroups;
  const int count = groups.Count();
  if (rci.materialLibrary == nullptr) {
    for (int i = 0; i < count; ++i) groups[i].BuildList(rci);
    return;
  }
  if (RenderingOptions.Contains(TMeshObjectRenderingOption::moroGroupByMaterial)) {
    // With materials A, B, A, step i = 0 draws both A groups and marks them with the round, i = 1
    // draws B, and i = 2 finds its group marked and skips it.
    const std::uint64_t round = RenderGroupCounter().fetch_add(1);
    for (int i = 0; i < count; ++i) {
      if (groups[i].RenderGroupID == round) continue;
      TGLLibMaterial* material = groups[i].MaterialCache;
      if (material != nullptr) material->Apply(rci);
      int passes = 0;
      bool firstPass = true;
      do {
        KORVANT_ASSERT(++passes <= 16, "a material asks for more than 16 render passes");
        // Starting at i is enough: an earlier group with this material would have drawn and marked
        // group i already.
        for (int j = i; j < count; ++j) {
          TCADFaceGroup& group = groups[j];
          if (group.MaterialCache != material) continue;
          // The first pass takes groups not yet marked and marks them; further passes take the
          // marked ones, so each pass of a material covers the same groups.
          if (firstPass ? group.RenderGroupID == round : group.RenderGroupID != round) continue;
          group.RenderGroupID = round;
          group.BuildList(rci);
        }
        firstPass = false;
      } while (material != nullptr && material->UnApply(rci));
    }
  } else {
    for (int i = 0; i < count;) {
      TGLLibMaterial* material = groups[i].MaterialCache;
      if (material == nullptr) {
        groups[i++].BuildList(rci);
        continue;
      }
      // The run ends before the first group with another material. For A, A, B end becomes 2:
      // groups 0 and 1 share one Apply, and the outer loop goes on at B.
      int end = i + 1;
      while (end < count && groups[end].MaterialCache == material) ++end;
      material->Apply(rci);
      int passes = 0;
      do {
        KORVANT_ASSERT(++passes <= 16, "a material asks for more than 16 render passes");
        for (int j = i; j < end; ++j) groups[j].BuildList(rci);
      } while (material->UnApply(rci));
      i = end;
    }
  }
  // Materials may have switched face culling, so it is brought back to what the render context
  // asks for. Comparing with 1 and 0 separately touches GL only where the cached state differs.
  const int culling = rci.GLStates.CachedState(gl::CULL_FACE);
  if (culling == 1 && !rci.bufferFaceCull) rci.GLStates.Disable(gl::CULL_FACE);
  if (culling == 0 && rci.bufferFaceCull) rci.GLStates.Enable(gl::CULL_FACE);
}

void TMeshObjectList::PrepareBuildList(TRenderContextInfo& rci) {
  for (auto& mesh : FItems)
    if (mesh->Visible) mesh->PrepareBuildList(rci);
}

void TMeshObjectList::BuildList(TRenderContextInfo& rci) {
  for (auto& mesh : FItems)
    if (mesh->Visible) mesh->BuildList(rci);
}

// ---- face groups ----

void SendMeshVertex(TRenderContextInfo& rci, const TMeshObject& aMesh, int aVertex, int aNormal, int aTexCoord) {
  // An index outside its list sends nothing for that attribute, and GL keeps the normal or
  // coordinate sent before. Callers use this to leave one out by passing -1. As in
  // TMeshObject::BuildList, the position must stay the last call.
  IGLFacade& gl = *rci.GL;
  if (aNormal >= 0 && aNormal < aMesh.Normals.Count()) {
    const TAffineVector& v = aMesh.Normals[static_cast<std::size_t>(aNormal)];
    gl.Normal3f(v[0], v[1], v[2]);
  }
  if (aTexCoord >= 0 && aTexCoord < aMesh.TexCoords.Count()) {
    const TAffineVector& v = aMesh.TexCoords[static_cast<std::size_t>(aTexCoord)];
    rci.TexCoordMapper.TexCoord2f(gl, v[0], v[1]);
  }
  if (aVertex >= 0 && aVertex < aMesh.Vertices.Count()) {
    const TAffineVector& v = aMesh.Vertices[static_cast<std::size_t>(aVertex)];
    gl.Vertex3f(v[0], v[1], v[2]);
  }
}

// Binds the group's light map to unit 1, unless the group drawn before it in this mesh had the
// same index. The mesh's arrays must be declared by then: EnableLightMapUnit asserts it, and the
// declaration resets the remembered index.
void TCADFaceGroup::ApplyLightMap(TRenderContextInfo& rci) {
  TMeshObject* mesh = OwnerMesh();
  if (mesh == nullptr || rci.ignoreMaterials || rci.lightmapLibrary == nullptr ||
      !rci.GL->IsExtensionSupported(gl::ARB_multitexture))
    return;
  if (LightMapIndex == mesh->LastLightMapIndex()) return;
  mesh->SetLastLightMapIndex(LightMapIndex);
  // An index outside the library (a stream may hold any) draws without light map.
  if (LightMapIndex < 0 || LightMapIndex >= rci.lightmapLibrary->Count()) {
    mesh->DisableLightMapUnit(rci);
    return;
  }
  const TGLLibMaterial& lightMap = rci.lightmapLibrary->Items(LightMapIndex);
  // The uploaded handle counts only if the upload went to this very facade; for another one the
  // texture's general handle is taken.
  const GLuint texture = lightMap.Texture.UploadedTo == rci.GL ? lightMap.Texture.UploadedHandle : lightMap.Texture.Handle;
  rci.GL->ActiveTexture(gl::TEXTURE1);
  rci.GL->BindTexture(gl::TEXTURE_2D, texture);
  // Modulation multiplies the light map with the colour coming from unit 0, so the map shades the
  // material's texture and does not replace it.
  rci.GL->TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, static_cast<GLint>(gl::MODULATE));
  rci.GL->ActiveTexture(gl::TEXTURE0);
  mesh->EnableLightMapUnit(rci);
}

// DrawElements reads the arrays of the owning mesh, so these are declared first; for the mesh's
// later groups that call returns early. The indices come from a buffer object only when the mesh
// uses buffers too and a handle can be had, otherwise from client memory.
void TCADFGVertexIndexList::BuildList(TRenderContextInfo& rci) {
  TMeshObject* mesh = OwnerMesh();
  if (VertexIndices.empty() || mesh == nullptr) return;
  mesh->DeclareVertexArrays(rci);
  ApplyLightMap(rci);
  IGLFacade& gl = *rci.GL;
  const GLenum primitive = FaceGroupPrimitive(Mode);
  if (mesh->BufferObjectsInUse() && FIndexBuffer.AllocateHandle(gl) != 0) {
    FIndexBuffer.Bind();
    if (FIndexBuffer.IsDataNeedUpdate()) {
      FIndexBuffer.BufferData(VertexIndices.data(), VertexIndices.size() * sizeof(std::int32_t), gl::STATIC_DRAW);
      FIndexBuffer.NotifyDataUpdated();
    }
    // With the index buffer bound, the null pointer is offset 0 into it.
    gl.DrawElements(primitive, VertexIndices.Count(), gl::UNSIGNED_INT, nullptr);
    FIndexBuffer.UnBind();
  } else {
    // No index buffer is bound here, so the pointer is a real address. The signed 32-bit indices
    // are read as unsigned, so none may be negative.
    gl.DrawElements(primitive, VertexIndices.Count(), gl::UNSIGNED_INT, VertexIndices.data());
  }
}

// Every corner has separate vertex, normal and texture indices, which a single GL index array
// cannot express. The corners are therefore sent one by one in immediate mode, and no arrays are
// declared. An empty normal or texture list means that the vertex index serves for it as well:
// vertex 7 then takes normal 7.
void TCADFGVertexNormalTexIndexList::BuildList(TRenderContextInfo& rci) {
  TMeshObject* mesh = OwnerMesh();
  if (VertexIndices.empty() || mesh == nullptr) return;
  // Longer lists are accepted and their surplus ignored; a shorter one would be read past its end
  // in the loop below.
  KORVANT_ASSERT(TexCoordIndices.empty() || TexCoordIndices.Count() >= VertexIndices.Count(),
                 "fewer texture-coordinate indices than vertex indices");
  KORVANT_ASSERT(NormalIndices.empty() || NormalIndices.Count() >= VertexIndices.Count(),
                 "fewer normal indices than vertex indices");
  KORVANT_ASSERT(Mode != TFaceGroupMeshMode::fgmmQuads, "quads are not drawn by index triples");
  IGLFacade& gl = *rci.GL;
  const TMeshIndexList& normalIndices = NormalIndices.empty() ? VertexIndices : NormalIndices;
  const TMeshIndexList& texIndices = TexCoordIndices.empty() ? VertexIndices : TexCoordIndices;
  gl.Begin(FaceGroupPrimitive(Mode));
  for (std::size_t i = 0; i < VertexIndices.size(); ++i) SendMeshVertex(rci, *mesh, VertexIndices[i], normalIndices[i], texIndices[i]);
  gl.End();
}

}  // namespace korvant
