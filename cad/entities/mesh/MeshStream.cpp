// The fields of meshes and face groups in the mesh stream, in their order and section versions.
#include <cstring>

#include "cad/entities/mesh/MeshObjects.h"

namespace korvant {

namespace {
// Coordinate sets and set indices beyond this are damage, not data: a stream must not make the
// mesh allocate sets by the million.
constexpr std::int32_t MaxCoordinateSetIndex = 1024;

// Both bounds belong to the range: 0 and 1024 pass, -1 and 1025 fail.
std::int32_t ReadSetIndex(TMeshReader& aReader) {
  const std::int32_t index = aReader.ReadInteger();
  if (index < 0 || index > MaxCoordinateSetIndex) aReader.Fail("a coordinate set index outside 0 … 1024");
  return index;
}
// The item as the class a list holds; raises for an item of another class.
template <class T>
std::unique_ptr<T> ItemOfClass(std::unique_ptr<TPersistentObject> aItem, const char* aListName) {
  // The cast is tested while aItem still owns the object, so an item of the wrong class is freed
  // when the exception leaves. Ownership moves to the typed pointer only after that.
  auto* item = dynamic_cast<T*>(aItem.get());
  if (item == nullptr) throw EMeshFilerError(std::string("A ") + aListName + " list holds a " + aItem->ClassName() + ".");
  aItem.release();
  return std::unique_ptr<T>(item);
}

}  // namespace

// Each class puts a version number before its own fields, so a base can gain fields without a new
// version in the derived sections behind it. The order must match ReadFromFiler step by step.
void TBaseMeshObject::WriteToFiler(TMeshWriter& aWriter) const {
  aWriter.WriteInteger(1);
  aWriter.WriteString(Name);
  aWriter.WriteVectorList(Vertices);
  aWriter.WriteVectorList(Normals);
  aWriter.WriteBoolean(Visible);
}

void TBaseMeshObject::ReadFromFiler(TMeshReader& aReader) {
  const std::int32_t version = aReader.ReadInteger();
  if (version < 0 || version > 1) UnknownArchiveVersion(version);
  Name = aReader.ReadString();
  aReader.ReadVectorList(Vertices);
  aReader.ReadVectorList(Normals);
  // Version 0 ends before this flag; its meshes count as visible.
  Visible = version >= 1 ? aReader.ReadBoolean() : true;
}

// The version written is always 3, while ReadFromFiler still takes 0 to 2. A new field needs a
// higher number here and a branch there.
void TMeshObject::WriteToFiler(TMeshWriter& aWriter) const {
  TBaseMeshObject::WriteToFiler(aWriter);
  aWriter.WriteInteger(3);
  aWriter.WriteVectorList(TexCoords);
  aWriter.WriteVectorList(LightMapTexCoords);
  aWriter.WriteVector4List(Colors);
  FFaceGroups->WriteToFiler(aWriter);
  aWriter.WriteInteger(static_cast<std::int32_t>(Mode));
  // The options are packed into one byte, with bit 0 for grouping by material, and the byte count
  // 1 goes before it.
  const std::uint8_t options = RenderingOptions.Contains(TMeshObjectRenderingOption::moroGroupByMaterial) ? 1 : 0;
  aWriter.WriteInteger(1);
  aWriter.WriteRaw(&options, 1);
  aWriter.WriteInteger(TexCoordsExCount());
  for (const auto& set : FTexCoordsEx) aWriter.WriteVector4List(*set);
  aWriter.WriteInteger(FBinormalsTexCoordIndex);
  aWriter.WriteInteger(FTangentsTexCoordIndex);
}

void TMeshObject::ReadFromFiler(TMeshReader& aReader) {
  TBaseMeshObject::ReadFromFiler(aReader);
  const std::int32_t version = aReader.ReadInteger();
  if (version < 0 || version > 3) UnknownArchiveVersion(version);
  aReader.ReadVectorList(TexCoords);
  // Version 0 has no light-map coordinates, versions 1 and 2 hold them as two-dimensional points,
  // and version 3 as three-component vectors.
  if (version == 0) {
    LightMapTexCoords.clear();
  } else if (version < 3) {
    aReader.ReadPoint2List(LightMapTexCoords);
  } else {
    aReader.ReadVectorList(LightMapTexCoords);
  }
  aReader.ReadVector4List(Colors);
  // TFaceGroups::ReadFromFiler only appends, so without this a mesh read into again would keep its
  // old groups.
  FFaceGroups->Clear();
  FFaceGroups->ReadFromFiler(aReader);
  const std::int32_t mode = aReader.ReadInteger();
  // The range is tested before the cast, so that Mode cannot take a value for which the switch in
  // BuildList has no case.
  if (mode < 0 || mode > static_cast<std::int32_t>(TMeshObjectMode::momFaceGroups))
    aReader.Fail("mesh mode " + std::to_string(mode) + " outside its type");
  Mode = static_cast<TMeshObjectMode>(mode);
  const std::int32_t size = aReader.ReadInteger();
  if (size < 0 || size > 4) aReader.Fail("rendering options of " + std::to_string(size) + " bytes (at most 4)");
  // The array starts as zeros, so options in bytes that a shorter field does not bring count as
  // not set. The number of bytes read must equal the size announced before them.
  std::uint8_t options[4] = {};
  if (aReader.ReadRaw(options, 4) != static_cast<std::uint32_t>(size)) aReader.Fail("rendering options of another size");
  RenderingOptions = {};
  if ((options[0] & 1) != 0) RenderingOptions.Include(TMeshObjectRenderingOption::moroGroupByMaterial);
  FTexCoordsEx.clear();
  // Extra sets came with version 2. An older mesh ends up without sets, and its binormal and
  // tangent indices stay as they were before the read.
  if (version >= 2) {
    const std::int32_t sets = aReader.ReadInteger();
    if (sets < 0 || sets > MaxCoordinateSetIndex) aReader.Fail("coordinate set count outside 0 … 1024");
    for (std::int32_t i = 0; i < sets; ++i) aReader.ReadVector4List(GetTexCoordsEx(i));
    FBinormalsTexCoordIndex = ReadSetIndex(aReader);
    FTangentsTexCoordIndex = ReadSetIndex(aReader);
  }
  // Both steps come last, when all lists and groups are in place; moved further up, they would see
  // a mesh that is half read.
  CheckIndices();
  Prepare();
}

void TFaceGroups::WriteToFiler(TMeshWriter& aWriter) const {
  TObjectListWriter list(aWriter);
  for (const auto& group : FItems) list.WriteItem(*group);
  list.Finish();
}

// Appends to what the list already holds, so the caller has to clear it first. An item that is no
// face group raises EMeshFilerError.
void TFaceGroups::ReadFromFiler(TMeshReader& aReader) {
  ReadPersistentObjectList(aReader, [this](std::unique_ptr<TPersistentObject> aItem) -> TPersistentObject& {
    return Add(ItemOfClass<TCADFaceGroup>(std::move(aItem), "face-group"));
  });
}

void TMeshObjectList::WriteToFiler(TMeshWriter& aWriter) const {
  TObjectListWriter list(aWriter);
  for (const auto& mesh : FItems) list.WriteItem(*mesh);
  list.Finish();
}

void TMeshObjectList::ReadFromFiler(TMeshReader& aReader) {
  // The classes are registered before the first item is read. Unlike TFaceGroups, this list then
  // clears itself.
  RegisterMeshClasses();
  Clear();
  ReadPersistentObjectList(aReader, [this](std::unique_ptr<TPersistentObject> aItem) -> TPersistentObject& {
    return Add(ItemOfClass<TMeshObject>(std::move(aItem), "mesh"));
  });
}

// The version depends on the data: a group without light map is written as version 0 and has no
// index field. Any negative index therefore comes back as -1.
void TCADFaceGroup::WriteToFiler(TMeshWriter& aWriter) const {
  if (LightMapIndex < 0) {
    aWriter.WriteInteger(0);
    aWriter.WriteString(MaterialName);
  } else {
    aWriter.WriteInteger(1);
    aWriter.WriteString(MaterialName);
    aWriter.WriteInteger(LightMapIndex);
  }
}

void TCADFaceGroup::ReadFromFiler(TMeshReader& aReader) {
  const std::int32_t version = aReader.ReadInteger();
  if (version < 0 || version > 1) UnknownArchiveVersion(version);
  MaterialName = aReader.ReadString();
  LightMapIndex = version >= 1 ? aReader.ReadInteger() : -1;
}

void TCADFGVertexIndexList::WriteToFiler(TMeshWriter& aWriter) const {
  TCADFaceGroup::WriteToFiler(aWriter);
  aWriter.WriteInteger(0);
  aWriter.WriteIntegerList(VertexIndices);
  aWriter.WriteInteger(static_cast<std::int32_t>(Mode));
}

void TCADFGVertexIndexList::ReadFromFiler(TMeshReader& aReader) {
  TCADFaceGroup::ReadFromFiler(aReader);
  const std::int32_t version = aReader.ReadInteger();
  if (version != 0) UnknownArchiveVersion(version);
  aReader.ReadIntegerList(VertexIndices);
  const std::int32_t mode = aReader.ReadInteger();
  // fgmmQuads has to remain the last mode for this upper bound to hold; a mode added after it
  // would be refused.
  if (mode < 0 || mode > static_cast<std::int32_t>(TFaceGroupMeshMode::fgmmQuads))
    aReader.Fail("face-group mode " + std::to_string(mode) + " outside its type");
  Mode = static_cast<TFaceGroupMeshMode>(mode);
  // The reader filled VertexIndices directly, so the group is told here that they changed.
  IndicesChanged();
}

// An item of this class consists of three sections in a row, each with its own version: face
// group, vertex indices with mode, then normal and texture indices.
// TOBJFGVertexNormalTexIndexList::WriteToFiler writes the same sequence by hand, so a change here
// has to be repeated there.
void TCADFGVertexNormalTexIndexList::WriteToFiler(TMeshWriter& aWriter) const {
  TCADFGVertexIndexList::WriteToFiler(aWriter);
  aWriter.WriteInteger(0);
  aWriter.WriteIntegerList(NormalIndices);
  aWriter.WriteIntegerList(TexCoordIndices);
}

void TCADFGVertexNormalTexIndexList::ReadFromFiler(TMeshReader& aReader) {
  TCADFGVertexIndexList::ReadFromFiler(aReader);
  const std::int32_t version = aReader.ReadInteger();
  if (version != 0) UnknownArchiveVersion(version);
  aReader.ReadIntegerList(NormalIndices);
  aReader.ReadIntegerList(TexCoordIndices);
}

}  // namespace korvant
