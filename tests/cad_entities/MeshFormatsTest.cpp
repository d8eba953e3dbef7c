// The mesh file registry and the GLSM mesh stream: extensions, messages, dialog filters; the
// stream's layout against hand-made fixtures of each section version, round trips, and damaged
// streams refused without touching the free form.
#include <gtest/gtest.h>

#include <bit>

#include "MeshTestSupport.h"

namespace korvant {
namespace {

// The stream's primitives written by hand, as the format documents them.
struct TGlsmBytes {
  // The tag constants pair with TMeshReader's: each tagged value starts with one tag byte, and
  // counts follow as four-byte numbers. Since this is a plain aggregate, braces around a finished
  // byte string start a new builder from it, as the damaged-stream cases do.
  std::string B;
  TGlsmBytes& Tag(int t) { B += static_cast<char>(t); return *this; }
  // The low byte goes first whatever the machine's byte order: 0x80000000 becomes 00 00 00 80.
  TGlsmBytes& U32(std::uint32_t v) { for (int i = 0; i < 4; ++i) B += static_cast<char>((v >> (8 * i)) & 0xFF); return *this; }
  // A bare float without a tag, so it belongs inside the coordinate lists, which write one tag and
  // count for the whole list.
  TGlsmBytes& F(float f) { return U32(std::bit_cast<std::uint32_t>(f)); }
  // The cast to unsigned keeps the two's complement pattern, so -1 is written as four FF bytes.
  TGlsmBytes& Int(std::int32_t v) { return Tag(1).U32(static_cast<std::uint32_t>(v)); }
  TGlsmBytes& Str(const std::string& s) { Tag(2).U32(static_cast<std::uint32_t>(s.size())); B += s; return *this; }
  TGlsmBytes& Bool(bool b) { Tag(3); B += static_cast<char>(b ? 1 : 0); return *this; }
  TGlsmBytes& Begin() { return Tag(4); }
  TGlsmBytes& End() { return Tag(5); }
  // The length is fixed at one byte. An empty block has to be written as Tag(6).U32(0), as the
  // version 2 mesh below does.
  TGlsmBytes& Raw(std::uint8_t v) { Tag(6).U32(1); B += static_cast<char>(v); return *this; }
  // The count is in vectors, not floats: two vectors give the count 2 followed by 24 bytes.
  TGlsmBytes& Vectors(std::vector<std::array<float, 3>> v) { Tag(7).U32(static_cast<std::uint32_t>(v.size())); for (auto& a : v) F(a[0]).F(a[1]).F(a[2]); return *this; }
  TGlsmBytes& Vectors4(std::vector<std::array<float, 4>> v) { Tag(8).U32(static_cast<std::uint32_t>(v.size())); for (auto& a : v) F(a[0]).F(a[1]).F(a[2]).F(a[3]); return *this; }
  TGlsmBytes& Ints(std::vector<std::int32_t> v) { Tag(9).U32(static_cast<std::uint32_t>(v.size())); for (auto i : v) U32(static_cast<std::uint32_t>(i)); return *this; }
  TGlsmBytes& Points2(std::vector<std::array<float, 2>> v) { Tag(10).U32(static_cast<std::uint32_t>(v.size())); for (auto& a : v) F(a[0]).F(a[1]); return *this; }
};

// The list is returned by pointer because its meshes point back to it through Owner(), so its
// address must stay the same. An exception from the reader passes through to the caller and the
// half-read list is freed on the way.
std::unique_ptr<TMeshObjectList> ReadList(const std::string& aBytes) {
  auto list = std::make_unique<TMeshObjectList>();
  TUniMemoryStream stream(aBytes);
  TMeshReader reader(stream);
  list->ReadFromFiler(reader);
  return list;
}

std::string WriteList(const TMeshObjectList& aList) {
  TUniMemoryStream stream;
  TMeshWriter writer(stream);
  aList.WriteToFiler(writer);
  return stream.AsString();
}

// Two meshes: index groups of both classes, a light map, extra coordinate sets, colours.
void FillTwoMeshes(TMeshObjectList& aList) {
  TMeshObject& a = TMeshObject::CreateOwned(aList);
  a.Name = "first";
  a.Mode = TMeshObjectMode::momFaceGroups;
  a.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  a.Normals = {{0, 0, 1}};
  a.TexCoords = {{0, 0, 0}, {1, 1, 0}};
  a.LightMapTexCoords = {{0.5f, 0.5f, 0}};
  a.Colors = {{1, 0, 0, 1}};
  // Asking for set 1 also creates set 0, which stays empty, so the mesh is written with two extra
  // sets.
  a.GetTexCoordsEx(1) = {{1, 2, 3, 4}};
  a.SetBinormalsTexCoordIndex(4);
  a.RenderingOptions.Include(TMeshObjectRenderingOption::moroGroupByMaterial);
  auto plain = std::make_unique<TCADFGVertexIndexList>();
  plain->Mode = TFaceGroupMeshMode::fgmmTriangleStrip;
  plain->VertexIndices = {0, 1, 2, 3};
  plain->MaterialName = "steel";
  // This group has a light map and the next one keeps the default -1, so both versions of the
  // face-group section occur in the one stream.
  plain->LightMapIndex = 2;
  a.FaceGroups().Add(std::move(plain));
  auto full = std::make_unique<TCADFGVertexNormalTexIndexList>();
  // The arguments are vertex, normal and texture-coordinate index. The three calls give vertices 0
  // 1 3, normals 0 -1 0 and texture coordinates 1 0 -1, so a -1 has to survive in both lists.
  full->Add(0, 0, 1), full->Add(1, -1, 0), full->Add(3, 0, -1);
  a.FaceGroups().Add(std::move(full));
  TMeshObject& b = TMeshObject::CreateOwned(aList);
  b.Name = "second";
  b.Visible = false;
  b.Vertices = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
}

TEST(MeshFormats, ExtensionsFindTheirClassAndUnknownOnesAreNamed) {
  const TVectorFileFormatsList& registry = MeshFormatRegistry();
  // Case is ignored, and a dot in a directory name does not hide the real extension.
  for (const char* name : {"Model.OBJ", "/a.b/model.obj", "model.objf"})
    EXPECT_EQ(&registry.FindFromFileName(name), &TGLOBJVectorFile::Class()) << name;
  EXPECT_EQ(&registry.FindFromFileName("x.glsm"), &TCADGLSMVectorFile::Class());
  struct TCase {
    const char* Name;
    const char* Message;
  };
  // In the second case the only dot belongs to the directory, so the extension is empty and the
  // message shows empty brackets.
  for (const TCase c : {TCase{"part.xyz", "Unknown file extension (xyz), maybe you forgot to add the support unit to your uses? (CADFileXYZ?)"},
                        TCase{"dir.v2/model", "Unknown file extension (), maybe you forgot to add the support unit to your uses? (CADFile?)"}}) {
    try {
      registry.FindFromFileName(c.Name);
      ADD_FAILURE() << c.Name;
    } catch (const EInvalidVectorFile& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST(MeshFormats, LaterRegistrationsWinAndFiltersListTheOpenableFormats) {
  TVectorFileFormatsList list;
  list.Add("glsm", "GLScene Mesh", 0, TCADGLSMVectorFile::Class());
  list.Add("OBJ", "WaveFront model file", 0, TGLOBJVectorFile::Class());
  list.Add("objf", "Stripe model file", 0, TGLOBJVectorFile::Class());
  std::string descriptions, filters;
  list.BuildFilterStrings(TCADVectorFile::Class(), descriptions, filters);
  EXPECT_EQ(filters, "*.glsm;*.obj;*.objf");
  EXPECT_EQ(descriptions,
            " (*.glsm;*.obj;*.objf)|*.glsm;*.obj;*.objf|GLScene Mesh (*.glsm)|*.glsm|WaveFront model file (*.obj)|*.obj|"
            "Stripe model file (*.objf)|*.objf");
  // The string still holds the first call's result, so the exact match also shows that a call
  // replaces the text instead of appending to it. The narrower class leaves one format, with no
  // combined entry in front.
  list.BuildFilterStrings(TCADGLSMVectorFile::Class(), descriptions, filters, false, true);
  EXPECT_EQ(descriptions, "GLScene Mesh (*.glsm)|*.glsm");
  // The index counts from 1 in order of registration, and the extension registered as "OBJ" comes
  // back in lower case. Both 0 and 4 lie outside the three entries and give an empty string.
  EXPECT_EQ(list.FindExtByIndex(2), "obj");
  EXPECT_EQ(list.FindExtByIndex(0), "");
  EXPECT_EQ(list.FindExtByIndex(4), "");

  // The extension is now registered twice, and the lookup must take the later entry.
  list.Add("obj", "Another", 0, TCADGLSMVectorFile::Class());
  EXPECT_EQ(list.FindExt("Obj"), &TCADGLSMVectorFile::Class());
  // Removing the base class takes out the entries of its descendants too, which here empties the
  // list.
  list.Remove(TCADVectorFile::Class());
  EXPECT_EQ(list.Count(), 0);
}

TEST(MeshFormats, SavingThroughTheObjClassReportsNoExport) {
  meshtest::TFreeFormFixture f;
  TGLOBJVectorFile file(f.Form);
  EXPECT_TRUE(file.Capabilities().Contains(TDataFileCapability::dfcWrite));
  TUniMemoryStream stream;
  try {
    file.SaveToStream(stream);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "TGLOBJVectorFile: no export available");
  }
}

TEST(GLSMStream, ClassNamesOnceAndLightMapSectionVersions) {
  TMeshObjectList list;
  FillTwoMeshes(list);
  const std::string bytes = WriteList(list);
  // "TMeshObject" once; the second mesh is class number 0.
  EXPECT_EQ(bytes.find("TMeshObject"), bytes.rfind("TMeshObject"));
  // The bytes are the class number 0, the base section's version 1 and the name. Searching for all
  // three together ties the number to the second mesh.
  EXPECT_NE(bytes.find(TGlsmBytes().Int(0).Int(1).Str("second").B), std::string::npos);
  // A group without light map writes section version 0 and the name only; with one version 1.
  TUniMemoryStream stream;
  TMeshWriter writer(stream);
  TCADFGVertexIndexList group;
  group.MaterialName = "m";
  // The qualified call runs the base class's writer alone, so the expected bytes hold no index
  // list and no mode.
  group.TCADFaceGroup::WriteToFiler(writer);
  group.LightMapIndex = 4;
  group.TCADFaceGroup::WriteToFiler(writer);
  EXPECT_EQ(stream.AsString(), TGlsmBytes().Int(0).Str("m").Int(1).Str("m").Int(4).B);
}

TEST(GLSMStream, TwoMeshesRoundTripEqual) {
  TMeshObjectList list;
  FillTwoMeshes(list);
  const std::string bytes = WriteList(list);
  const auto backList = ReadList(bytes);
  const TMeshObjectList& back = *backList;
  // Equal bytes cover whatever the writer stores, but a field it left out would go unnoticed. The
  // checks below therefore look at the objects themselves.
  EXPECT_EQ(WriteList(back), bytes);
  ASSERT_EQ(back.Count(), 2);
  const TMeshObject& a = back[0];
  EXPECT_EQ(a.Name, "first");
  EXPECT_EQ(a.LightMapTexCoords, list[0].LightMapTexCoords);
  EXPECT_EQ(a.TexCoordsExCount(), 2);
  EXPECT_EQ(a.BinormalsTexCoordIndex(), 4);
  ASSERT_EQ(a.FaceGroups().Count(), 2);
  EXPECT_EQ(a.FaceGroups()[0].LightMapIndex, 2);
  EXPECT_EQ(a.FaceGroups()[1].LightMapIndex, -1);
  // An owner is an address and cannot come from the file, so reading has to set it anew, here and
  // for the mesh's list below.
  EXPECT_EQ(a.FaceGroups()[1].OwnerMesh(), &a);
  // The cast to a reference throws if the group came back as another class, so this line checks
  // the class as well as the indices.
  EXPECT_EQ(dynamic_cast<const TCADFGVertexNormalTexIndexList&>(a.FaceGroups()[1]).NormalIndices, (TMeshIndexList{0, -1, 0}));
  EXPECT_FALSE(back[1].Visible);
  EXPECT_EQ(back[1].Owner(), &back);
}

// A mesh list of one mesh whose sections are written by hand in older versions.
TEST(GLSMStream, OlderSectionVersionsRead) {
  // Wraps one mesh as a whole list: list version 0, the begin tag, the class name, the mesh's own
  // bytes and the end tag.
  auto list = [](const TGlsmBytes& aMesh) { return TGlsmBytes().Int(0).Begin().Str("TMeshObject").B + aMesh.B + TGlsmBytes().End().B; };
  const auto emptyGroups = TGlsmBytes().Int(0).Begin().End();
  // Base version 0 (no Visible), mesh version 0 (no light map, no extra sets), one group of version 0.
  const auto v0 = ReadList(list(TGlsmBytes().Int(0).Str("m").Vectors({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}).Vectors({})
                                                .Int(0).Vectors({}).Vectors4({})
                                                .Int(0).Begin().Str("TCADFGVertexIndexList").Int(0).Str("red").Int(0).Ints({0, 1, 2}).Int(3).End()
                                                .Int(2).Int(1).Raw(0)));
  // The old section does not store this value, so the mesh must keep its default, true.
  EXPECT_TRUE((*v0)[0].Visible);
  EXPECT_TRUE((*v0)[0].LightMapTexCoords.empty());
  EXPECT_EQ((*v0)[0].FaceGroups()[0].LightMapIndex, -1);
  EXPECT_EQ((*v0)[0].FaceGroups()[0].MaterialName, "red");
  EXPECT_EQ((*v0)[0].Mode, TMeshObjectMode::momFaceGroups);
  // Mesh version 1: light-map coordinates as point pairs, no extra sets; set indices keep 2 and 1.
  TGlsmBytes v1mesh = TGlsmBytes().Int(1).Str("m").Vectors({}).Vectors({}).Bool(true).Int(1).Vectors({}).Points2({{0.5f, 0.25f}})
                      .Vectors4({});
  v1mesh.B += emptyGroups.B;
  // Mesh mode 0, then the rendering options: a size of 1 and one byte whose lowest bit stands for
  // moroGroupByMaterial.
  v1mesh.Int(0).Int(1).Raw(1);
  const auto v1 = ReadList(list(v1mesh));
  // The stored pair (0.5, 0.25) becomes a three-part vector with 0 added as the third part.
  EXPECT_EQ((*v1)[0].LightMapTexCoords[0], (TAffineVector{0.5f, 0.25f, 0.0f}));
  EXPECT_EQ((*v1)[0].TexCoordsExCount(), 0);
  EXPECT_EQ((*v1)[0].BinormalsTexCoordIndex(), 2);
  EXPECT_EQ((*v1)[0].TangentsTexCoordIndex(), 1);
  EXPECT_TRUE((*v1)[0].RenderingOptions.Contains(TMeshObjectRenderingOption::moroGroupByMaterial));
  // Mesh version 2: point pairs, then extra sets and their indices.
  TGlsmBytes v2mesh = TGlsmBytes().Int(1).Str("m").Vectors({}).Vectors({}).Bool(false).Int(2).Vectors({}).Points2({}).Vectors4({});
  v2mesh.B += emptyGroups.B;
  // Mode 0 and options of size 0 with an empty raw block, then the part version 2 adds: one extra
  // set and the indices 5 and 6, which differ from the defaults 2 and 1.
  v2mesh.Int(0).Int(0).Tag(6).U32(0).Int(1).Vectors4({{1, 2, 3, 4}}).Int(5).Int(6);
  const auto v2 = ReadList(list(v2mesh));
  EXPECT_FALSE((*v2)[0].Visible);
  EXPECT_EQ((*v2)[0].TexCoordsExCount(), 1);
  EXPECT_EQ((*v2)[0].BinormalsTexCoordIndex(), 5);
  EXPECT_EQ((*v2)[0].TangentsTexCoordIndex(), 6);
  // An empty mesh list reads.
  EXPECT_EQ(ReadList(TGlsmBytes().Int(0).Begin().End().B)->Count(), 0);
}

TEST(GLSMStream, DamagedStreamsAreRefusedWithAMessage) {
  // Writes a sound version 3 mesh with three vertices up to its colours; the tail supplies the
  // face groups and what follows. No end tag is added, since reading is expected to stop with an
  // error before it matters.
  const auto mesh = [](const TGlsmBytes& aTail) {
    TGlsmBytes b = TGlsmBytes().Int(0).Begin().Str("TMeshObject").Int(1).Str("m").Vectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
                   .Vectors({}).Bool(true).Int(3).Vectors({}).Vectors({}).Vectors4({});
    b.B += aTail.B;
    return b.B;
  };
  // Builds the complete group list around one group, so only the mode and the indices vary between
  // cases.
  const auto group = [](std::int32_t aMode, std::vector<std::int32_t> aIndices) {
    return TGlsmBytes().Int(0).Begin().Str("TCADFGVertexIndexList").Int(0).Str("").Int(0).Ints(std::move(aIndices)).Int(aMode).End();
  };
  // A group of normal and texture-coordinate indices; mode 4 is quads.
  const auto indexedGroup = [](std::int32_t aMode, std::vector<std::int32_t> aNormals, std::vector<std::int32_t> aTexCoords) {
    return TGlsmBytes().Int(0).Begin().Str("TCADFGVertexNormalTexIndexList").Int(0).Str("").Int(0).Ints({0, 1, 2, 0})
        .Int(aMode).Int(0).Ints(std::move(aNormals)).Ints(std::move(aTexCoords)).End();
  };
  // The sound remainder after the groups: mode 2 for face groups, one options byte of 0, no extra
  // sets, and the set indices 2 and 1.
  const TGlsmBytes meshTail = TGlsmBytes().Int(2).Int(1).Raw(0).Int(0).Int(2).Int(1);
  struct TCase {
    std::string Bytes;
    const char* Expected;
  };
  // Each text is a part of the expected message, so a case fails if the stream is refused for
  // another reason. The vector count 0x80000000 is chosen with care: times 12 bytes it is a
  // multiple of 2^32, so a size worked out in 32 bits would wrap to 0 and seem to fit.
  const std::vector<TCase> cases = {
      {mesh(TGlsmBytes{indexedGroup(4, {}, {}).B + meshTail.B}), "in quads mode"},
      {mesh(TGlsmBytes{indexedGroup(4, {0, 0, 0, 0}, {}).B + meshTail.B}), "in quads mode"},
      {mesh(TGlsmBytes().Int(0).Begin().End().Int(0).Int(5)), "rendering options of 5 bytes"},
      {mesh(group(9, {0, 1, 2})), "face-group mode 9"},
      {mesh(TGlsmBytes().Int(0).Begin().End().Int(7)), "mesh mode 7"},
      {mesh(group(0, {0, 1, 3}).Int(2).Int(1).Raw(0).Int(0).Int(2).Int(1)), "vertex index 3 lies outside the 3 entries"},
      {TGlsmBytes().Int(0).Begin().Str("TMeshObject").Int(1).Str("m").Tag(7).U32(0x80000000u).B + std::string(60, '\0'),
       "does not fit"},
      {TGlsmBytes().Int(0).Begin().Str("TMeshObject").Int(1).Tag(2).U32(0x7FFFFFFFu).B, "does not fit"},
      {TGlsmBytes().Int(0).Begin().Str("TNoSuchClass").B, "Class TNoSuchClass not found"},
      {TGlsmBytes().Int(0).Begin().Int(0).B, "Broken ObjectList archive"},
      {TGlsmBytes().Int(0).Begin().Str("TCADFGVertexIndexList").B, "A mesh list holds a TCADFGVertexIndexList"},
      {TGlsmBytes().Int(0).Begin().Str("TOBJFGVertexNormalTexIndexList").B, "cannot hold"},
      {TGlsmBytes().Int(0).Begin().Str("TMeshObject").Int(4).B, "TMeshObject : unknown archive version 4"},
      {TGlsmBytes().Int(0).Begin().Bool(true).B, "Broken ObjectList archive"},
  };
  // Cases that name a real class expect a more specific message than "not found", so the names
  // must be registered even when this test runs alone.
  RegisterMeshClasses();
  (void)TGLOBJVectorFile::Class();  // registers the OBJ group's refusal
  for (const TCase& c : cases) {
    try {
      // Only EMeshFilerError is caught below, so an allocation failure or another exception from a
      // huge count fails the test.
      ReadList(c.Bytes);
      ADD_FAILURE() << c.Expected;
    } catch (const EMeshFilerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
    }
  }
}

TEST(GLSMStream, TruncatedAndBitFlippedFilesLeaveTheFreeFormAsItWas) {
  meshtest::TFreeFormFixture f;
  TMeshObjectList list;
  FillTwoMeshes(list);
  const std::string good = WriteList(list);
  f.Form->LoadFromFile(f.Write("good.glsm", good));
  ASSERT_EQ(f.Form->MeshObjects().Count(), 2);
  // Taken from the form itself, so later comparisons show whether a refused load changed its
  // meshes.
  const std::string before = WriteList(f.Form->MeshObjects());
  auto expectRefusedOrSound = [&](const std::string& aBytes, bool aMustFail) {
    TUniMemoryStream stream(aBytes);
    try {
      // The name only selects the format by its extension; the data come from the stream.
      f.Form->LoadFromStream("x.glsm", stream);
      EXPECT_FALSE(aMustFail);
      // An accepted stream has replaced the form's meshes, so the good file is loaded again to
      // give the next round the same starting point.
      f.Form->LoadFromFile(f.Path("good.glsm"));
    } catch (const EMeshFilerError&) {
      EXPECT_EQ(WriteList(f.Form->MeshObjects()), before);
      EXPECT_EQ(f.Form->LastLoadedFilename(), "");
    }
  };
  // Runs from the empty stream to the one lacking just its last byte. That byte is the list's end
  // tag, so even the longest of these must be refused.
  for (std::size_t n = 0; n < good.size(); ++n) expectRefusedOrSound(good.substr(0, n), true);
  for (std::size_t i = 0; i < good.size(); ++i) {
    // Bit 0 makes small changes and bit 7 large ones: in the top byte of a count, it turns 4 into
    // 0x80000004.
    for (const int bit : {0, 7}) {
      std::string flipped = good;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      // Some flips leave a valid file, for example "steel" becoming "sueel", so success is allowed
      // here. A refusal must still leave the form unchanged.
      expectRefusedOrSound(flipped, false);
    }
  }
}

}  // namespace
}  // namespace korvant
