// The OBJ reader and its MTL materials: numbers and references, group selection, line numbers of
// errors, material properties, references checked after the whole file, files kept inside the
// model's folder, textures decoded and bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include "MeshTestSupport.h"
#include "cad/entities/mesh/MeshTextures.h"

namespace korvant {
namespace {

using meshtest::TFreeFormFixture;

std::vector<std::string> GroupNames(const TMeshObject& aMesh) {
  std::vector<std::string> names;
  for (int i = 0; i < aMesh.FaceGroups().Count(); ++i)
    names.push_back(dynamic_cast<const TOBJFGVertexNormalTexIndexList&>(aMesh.FaceGroups()[i]).Name);
  return names;
}

const TOBJFGVertexNormalTexIndexList& Group(const TMeshObject& aMesh, int i) {
  return dynamic_cast<const TOBJFGVertexNormalTexIndexList&>(aMesh.FaceGroups()[i]);
}

// The error the text raises, with its line.
std::pair<std::string, int> ObjError(TFreeFormFixture& f, const std::string& aText) {
  try {
    f.LoadObj(aText);
  } catch (const EGLOBJFileError& e) {
    return {e.what(), e.LineNo};
  }
  return {"", 0};
}

std::string SmallPng(int aWidth, int aHeight, std::array<std::uint8_t, 4> aColour) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(aWidth);
  image.height = static_cast<png_uint_32>(aHeight);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < aWidth * aHeight; ++i) pixels.insert(pixels.end(), aColour.begin(), aColour.end());
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

// A grey JPEG of the size, made by libjpeg.
std::string SmallJpeg(int aWidth, int aHeight) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(aWidth);
  info.image_height = static_cast<JDIMENSION>(aHeight);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(aWidth) * 3);
  for (int x = 0; x < aWidth * 3; ++x) row[static_cast<std::size_t>(x)] = static_cast<unsigned char>(x * 7);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

std::uint32_t Crc32(std::string_view aBytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : aBytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(OBJReader, NumbersAndReferences) {
  TFreeFormFixture f;
  f.LoadObj("v 1 2 3 4\nvt 0.5 0.25 9\nvn 0 0 1\nv +1e1 0 0\n");
  const TMeshObject& m = f.Mesh();
  EXPECT_EQ(m.Vertices[0], (TAffineVector{1, 2, 3}));
  EXPECT_EQ(m.Vertices[1], (TAffineVector{10, 0, 0}));
  EXPECT_EQ(m.TexCoords[0], (TAffineVector{0.5f, 0.25f, 0}));
  EXPECT_EQ(m.Normals[0], (TAffineVector{0, 0, 1}));
  EXPECT_EQ(m.Mode, TMeshObjectMode::momFaceGroups);

  // 8 vertices, no texture coordinates or normals yet: -1/-1/-1 is vertex 7 with neither; 3//2
  // is vertex 2 and normal 1 (a forward reference, read later).
  f.LoadObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
            "f -1/-1/-1 3//2 1\nvn 0 0 1\nvn 0 1 0\n");
  const auto& g = Group(f.Mesh(), 0);
  EXPECT_EQ(g.VertexIndices, (TMeshIndexList{7, 2, 0}));
  EXPECT_EQ(g.TexCoordIndices, (TMeshIndexList{-1, -1, -1}));
  EXPECT_EQ(g.NormalIndices[1], 1);
  // The missing normals were completed with the plane normal, after the file's own two.
  EXPECT_EQ(g.NormalIndices[0], 2);
  EXPECT_EQ(g.NormalIndices[2], 3);
  EXPECT_EQ(f.Mesh().Normals.Count(), 4);
}

TEST(OBJReader, FlatConvexPolygonGetsItsPlaneNormalEverywhere) {
  TFreeFormFixture f;
  f.LoadObj("v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nf 1 2 3 4\nf 1 2\n");
  const TMeshObject& m = f.Mesh();
  ASSERT_EQ(m.Normals.Count(), 6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.Normals[static_cast<std::size_t>(i)], (TAffineVector{0, 0, 1}));
  // A polygon of two vertices counts no triangles (not -1).
  EXPECT_EQ(m.TriangleCount(), 2);
  EXPECT_EQ(m.ExtractTriangles().Count(), 6);
}

TEST(OBJReader, GroupsFollowNamesAndMaterials) {
  TFreeFormFixture f;
  f.Write("lib.mtl", "newmtl M1\nKd 1 0 0\nnewmtl M2\nKd 0 1 0\n");
  const std::string body = "v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib lib.mtl\ng A\nusemtl M1\nf 1 2 3\nusemtl M2\nf 1 2 3\n";
  f.LoadObj(body);
  // Each name is made once from the group of the g line and the material.
  EXPECT_EQ(GroupNames(f.Mesh()), (std::vector<std::string>{"A", "A-M1", "A-M2"}));
  // Without a library every material name is empty and the faces stay in groups named A (a new
  // one after USEMTL, as A already has a polygon).
  f.Form->SetMaterialInfo({});
  f.LoadObj(body);
  EXPECT_EQ(GroupNames(f.Mesh()), (std::vector<std::string>{"A", "A"}));

  f.LoadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\ng A\nf 1 2 3\ng B\nf 1 2 3\ng A\nf 1 2 3\n");
  EXPECT_EQ(GroupNames(f.Mesh()), (std::vector<std::string>{"A", "B", "A"}));

  // Switching materials back and forth a thousand times: every name stays the group's name with
  // one material (a name that grew with every switch would take memory by the square).
  f.Form->SetMaterialInfo({&f.Doc.FMaterials, nullptr});
  std::string switches = "v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib lib.mtl\ng A\n";
  for (int i = 0; i < 1000; ++i) switches += i % 2 == 0 ? "usemtl M1\nf 1 2 3\n" : "usemtl M2\nf 1 2 3\n";
  f.LoadObj(switches);
  const std::vector<std::string> names = GroupNames(f.Mesh());  // sorted by material
  ASSERT_EQ(names.size(), 1001u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "A"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "A-M1"), 500);
  EXPECT_EQ(std::count(names.begin(), names.end(), "A-M2"), 500);
  // A strip group, then a face: the face starts a polygon group of its own.
  f.LoadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nt 1 2 3\nq 4\nf 1 2 3\n");
  ASSERT_EQ(f.Mesh().FaceGroups().Count(), 2);
  EXPECT_EQ(f.Mesh().TriangleCount(), 3);
}

TEST(OBJReader, ErrorsNameTheirLineCountingEveryLine) {
  TFreeFormFixture f;
  struct TCase {
    std::string Text;
    std::string Message;
    int Line;
  };
  const std::vector<TCase> cases = {
      {"# x\r\n\r\nv 1 2 3\r\nv 1,5 2 3\r\n", "'1,5' is not a valid floating-point constant.", 4},
      {"v 0 0 0\n\n\nbogus 1\n", "Unsupported Command 'BOGUS'", 4},
      {"\r\r q 1 2 3\n", "Unsupported Command ''", 3},
      {"v 0 0 0\nq 1\n", "q-line without preceding t-line.", 2},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\nv 0 0 1\n", "The reference 9 lies beyond the 4 vertices of the file.", 4},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "The reference -4 lies before the first of the 3 vertices read so far.", 4},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "The reference 5 lies beyond the 0 texture coordinates of the file.", 4},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf /1/ 2 3\n", "The face vertex '/1/' has no vertex index.", 4},
      // Coordinates that are no finite numbers, used or not.
      {"v 0 0 0\nv nan 0 0\n", "'nan' is not a valid floating-point constant.", 2},
      {"v 0 0 0\nv 0 -inf 0\n", "'-inf' is not a valid floating-point constant.", 2},
      {"vn 0 0 INFINITY\n", "'INFINITY' is not a valid floating-point constant.", 1},
      {"v 0 0 0\n\nvt NaN 0\n", "'NaN' is not a valid floating-point constant.", 3},
      {"v 1e39 0 0\n", "'1e39' is not a valid floating-point constant.", 1},
  };
  for (const TCase& c : cases) EXPECT_EQ(ObjError(f, c.Text), std::make_pair(c.Message, c.Line)) << c.Text;
  // Forward references are legal.
  f.LoadObj("f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n");
  EXPECT_EQ(f.Mesh().TriangleCount(), 1);
}

TEST(OBJReader, MaterialProperties) {
  TFreeFormFixture f;
  f.Write("m.mtl",
          "# materials\nnewmtl glass\nKd 1 0 0\nd 0.5\nKa 0.1 0.1 0.1\n"
          "newmtl flat\n\tillum 3\nKd 1 0 0\nNs 96.078431\n"
          "newmtl shiny\nillum 2\nKs 1 1 1\nNs 50\n"
          "newmtl comma\nKd 0,8 0,8 0,8\n"
          "newmtl lower\nkd 0 0 1\n"
          "newmtl gr\xfcn\nKd 0 1 0\n");
  f.LoadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib m.mtl\n"
            "usemtl glass\nf 1 2 3\nusemtl flat\nf 1 2 3\nusemtl shiny\nf 1 2 3\nusemtl comma\nf 1 2 3\n"
            "usemtl lower\nf 1 2 3\nusemtl glass\nf 1 2 3\nusemtl gr\xfcn\nf 1 2 3\n");
  const TGLMaterialLibrary& lib = f.Doc.FMaterials;
  EXPECT_EQ(lib.Count(), 6);  // read once per name
  // Latin-1 names in both files: held as UTF-8, found.
  ASSERT_NE(lib.LibMaterialByName("gr\xc3\xbcn"), nullptr);
  EXPECT_EQ(lib.LibMaterialByName("gr\xc3\xbcn")->FrontProperties.Diffuse().Color(), (TVectorf{0, 1, 0, 1}));
  const TGLLibMaterial& glass = *lib.LibMaterialByName("glass");
  EXPECT_EQ(glass.FrontProperties.Diffuse().Color(), (TVectorf{1, 0, 0, 0.5f}));
  EXPECT_EQ(glass.BlendingMode, TBlendingMode::bmTransparency);
  EXPECT_EQ(glass.FrontProperties.Ambient().Color(), (TVectorf{0.1f, 0.1f, 0.1f, 0}));
  const TGLLibMaterial& flat = *lib.LibMaterialByName("flat");
  EXPECT_TRUE(flat.NoLighting);
  EXPECT_EQ(flat.FrontProperties.Diffuse().Color(), (TVectorf{0.8f, 0.8f, 0.8f, 1}));
  EXPECT_EQ(flat.FrontProperties.Shininess(), 1);
  const TGLLibMaterial& shiny = *lib.LibMaterialByName("shiny");
  EXPECT_EQ(shiny.FrontProperties.Shininess(), 50);
  EXPECT_EQ(shiny.FrontProperties.Specular().Color(), (TVectorf{1, 1, 1, 0}));
  EXPECT_FALSE(shiny.NoLighting);
  EXPECT_EQ(lib.LibMaterialByName("comma")->FrontProperties.Diffuse().Color(), (TVectorf{0, 8, 0, 1}));
  EXPECT_EQ(lib.LibMaterialByName("lower")->FrontProperties.Diffuse().Color(), (TVectorf{0, 0, 1, 1}));

  // MTL numbers that are no finite numbers read as the property's absence.
  f.Write("n.mtl", "newmtl odd\nKd nan inf 1\nd nan\n");
  f.LoadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib n.mtl\nusemtl odd\nf 1 2 3\n");
  EXPECT_EQ(lib.LibMaterialByName("odd")->FrontProperties.Diffuse().Color(), (TVectorf{0, 0, 1, 1}));

  // A material already in the library is not read again.
  f.Write("m.mtl", "newmtl glass\nKd 0 0 1\n");
  f.LoadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib m.mtl\nusemtl glass\nf 1 2 3\n");
  EXPECT_EQ(glass.FrontProperties.Diffuse().Color(), (TVectorf{1, 0, 0, 0.5f}));
}

TEST(OBJReader, ARefusedFileAddsNoMaterial) {
  TFreeFormFixture f;
  f.Write("lib.mtl", "newmtl old\nKd 1 0 0\nnewmtl M1\nKd 0 1 0\n");
  const std::string head = "v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib lib.mtl\nusemtl old\nf 1 2 3\n";
  f.LoadObj(head);
  ASSERT_EQ(f.Doc.FMaterials.Count(), 1);
  for (const std::string& tail : {std::string("usemtl M1\nf 1 2 3\nbogus\n"), std::string("usemtl M1\nf 1 2 9\n"),
                                  std::string("usemtl M1\nv nan 0 0\n")}) {
    EXPECT_THROW(f.LoadObj(head + tail), EGLOBJFileError) << tail;
    EXPECT_EQ(f.Doc.FMaterials.Count(), 1) << tail;
    EXPECT_EQ(f.Doc.FMaterials.LibMaterialByName("M1"), nullptr) << tail;
  }
  // The mended file then reads its colours from the library as it is now.
  f.Write("lib.mtl", "newmtl M1\nKd 0 0 1\n");
  f.LoadObj(head + "usemtl M1\nf 1 2 3\n");
  EXPECT_EQ(f.Doc.FMaterials.LibMaterialByName("M1")->FrontProperties.Diffuse().Color(), (TVectorf{0, 0, 1, 1}));
}

TEST(OBJReader, FilesOutsideTheModelFolderAreNotOpened) {
  TFreeFormFixture f;
  const std::string red = "newmtl red\nKd 1 0 0\nmap_Kd tex.png\n";
  meshtest::WriteFile(f.Folder.Root / "outside.mtl", red);
  meshtest::WriteFile(f.Folder.Root / "tex.png", SmallPng(2, 2, {255, 0, 0, 255}));
  std::filesystem::create_directories(f.Folder.Root / "model");
  std::filesystem::create_symlink(f.Folder.Root / "outside.mtl", f.Folder.Root / "model" / "link.mtl");
  for (const std::string& lib : std::vector<std::string>{"../outside.mtl", (f.Folder.Root / "outside.mtl").string(), "link.mtl", "sub/../../outside.mtl"}) {
    f.Doc.FMaterials = TGLMaterialLibrary();
    f.LoadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib " + lib + "\nusemtl red\nf 1 2 3\n", "model/m.obj");
    const TGLLibMaterial& m = *f.Doc.FMaterials.LibMaterialByName("red");
    EXPECT_NE(m.FrontProperties.Diffuse().Color(), (TVectorf{1, 0, 0, 1})) << lib;
    EXPECT_FALSE(m.Texture.Enabled) << lib;
  }
  // A texture outside the folder is missing: the load fails unless missing textures are ignored.
  std::filesystem::create_symlink(f.Folder.Root / "tex.png", f.Folder.Root / "model" / "linked.png");
  for (const std::string& tex : std::vector<std::string>{"../tex.png", (f.Folder.Root / "tex.png").string(), "linked.png", "none.png"}) {
    f.Doc.FMaterials = TGLMaterialLibrary();
    f.Write("model/in.mtl", "newmtl red\nKd 1 0 0\nmap_Kd " + tex + "\n");
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib in.mtl\nusemtl red\nf 1 2 3\n";
    f.Form->IgnoreMissingTextures = false;
    EXPECT_THROW(f.LoadObj(obj, "model/m.obj"), ETextureError) << tex;
    f.Doc.FMaterials = TGLMaterialLibrary();
    f.Form->IgnoreMissingTextures = true;
    f.LoadObj(obj, "model/m.obj");
    EXPECT_FALSE(f.Doc.FMaterials.LibMaterialByName("red")->Texture.Enabled) << tex;
  }
}

TEST(OBJReader, TexturesAreFoundIgnoringCaseAndBounded) {
  TFreeFormFixture f;
  f.Write("tex.png", SmallPng(2, 3, {0, 0, 255, 255}));
  f.Write("m.mtl", "newmtl blue\nmap_Kd Tex.PNG\n");
  f.LoadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib m.mtl\nusemtl blue\nf 1 2 3\n");
  const TGLMaterialTexture& texture = f.Doc.FMaterials.LibMaterialByName("blue")->Texture;
  ASSERT_TRUE(texture.Enabled);
  EXPECT_EQ(texture.Image->Width, 2);
  EXPECT_EQ(texture.Image->Height, 3);
  EXPECT_EQ(texture.Image->Pixels[2], 255);

  // A PNG header claiming 100,000 × 100,000 pixels is refused before any pixel memory is taken.
  std::string ihdr("IHDR", 4);
  for (std::uint32_t v : {100000u, 100000u}) for (int i = 3; i >= 0; --i) ihdr += static_cast<char>((v >> (8 * i)) & 0xFF);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
  png += ihdr;
  for (const std::string& chunk : {ihdr, std::string("IDAT"), std::string("IEND")}) {
    if (chunk != ihdr) png += std::string(4, '\0') + chunk;
    const std::uint32_t crc = Crc32(chunk);
    for (int i = 3; i >= 0; --i) png += static_cast<char>((crc >> (8 * i)) & 0xFF);
  }
  try {
    DecodeTextureImage(png, "huge.png");
    ADD_FAILURE();
  } catch (const ETextureError& e) {
    EXPECT_STREQ(e.what(), "The texture \"huge.png\" has 100000 × 100000 pixels; at most 4096 × 4096 are read.");
  }
  // A JPEG one pixel wider than the bound is refused by its header.
  EXPECT_THROW(DecodeTextureImage(SmallJpeg(4097, 1), "wide.jpg"), ETextureError);
  // A JPEG cut anywhere after its header is refused, not completed in grey.
  const std::string jpeg = SmallJpeg(64, 64);
  ASSERT_EQ(DecodeTextureImage(jpeg, "whole.jpg")->Width, 64);
  for (const std::size_t cut : {jpeg.size() / 2, jpeg.size() - 2}) {
    try {
      DecodeTextureImage(jpeg.substr(0, cut), "cut.jpg");
      ADD_FAILURE() << cut;
    } catch (const ETextureError& e) {
      EXPECT_NE(std::string(e.what()).find("damaged JPEG"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(DecodeTextureImage("GIF89a", "x.gif"), ETextureError);
  EXPECT_THROW(DecodeTextureImage(std::string("\xFF\xD8\xFF\xE0", 4), "cut.jpg"), ETextureError);
}

TEST(OBJReader, EveryFileBesideTheModelIsReadOncePerLoad) {
  TFreeFormFixture f;
  // Twelve materials of one library, all with the same texture: one decoded image for all.
  std::string mtl, obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nmtllib m.mtl\n";
  for (int i = 0; i < 12; ++i) {
    mtl += "newmtl T" + std::to_string(i) + "\nKd 0 0 " + std::to_string(i) + "\nmap_Kd tex.png\n";
    obj += "usemtl T" + std::to_string(i) + "\nf 1 2 3\n";
  }
  f.Write("tex.png", SmallPng(2, 2, {0, 255, 0, 255}));
  f.Write("m.mtl", mtl);
  f.LoadObj(obj);
  const TGLMaterialLibrary& lib = f.Doc.FMaterials;
  ASSERT_EQ(lib.Count(), 12);
  for (int i = 0; i < 12; ++i) {
    const TGLLibMaterial& m = lib.Items(i);
    EXPECT_EQ(m.FrontProperties.Diffuse().Color(), (TVectorf{0, 0, static_cast<float>(i), 1})) << i;
    ASSERT_TRUE(m.Texture.Enabled);
    EXPECT_EQ(m.Texture.Image.get(), lib.Items(0).Texture.Image.get()) << i;
  }
  // A damaged texture of several materials is refused (or, ignored, leaves them untextured).
  f.Doc.FMaterials = TGLMaterialLibrary();
  f.Write("tex.png", SmallJpeg(16, 16).substr(0, 200));
  EXPECT_THROW(f.LoadObj(obj), ETextureError);
  EXPECT_EQ(f.Doc.FMaterials.Count(), 0);
  f.Form->IgnoreMissingTextures = true;
  f.LoadObj(obj);
  ASSERT_EQ(f.Doc.FMaterials.Count(), 12);
  EXPECT_FALSE(f.Doc.FMaterials.Items(11).Texture.Enabled);
}

TEST(OBJReader, ObjAndMtlRoundTripThroughGLSM) {
  TFreeFormFixture f;
  f.Write("cube.mtl", "newmtl red\nKd 1 0 0\n");
  f.LoadObj(meshtest::CubeObj());
  const auto triangles = meshtest::Triangles(f.Form->MeshObjects());
  ASSERT_EQ(triangles.size(), 36u);
  TUniMemoryStream stream;
  TCADGLSMVectorFile(f.Form).SaveToStream(stream);
  f.Form->LoadFromFile(f.Write("cube.glsm", stream.AsString()));
  EXPECT_EQ(meshtest::Triangles(f.Form->MeshObjects()), triangles);
  TAffineVectorList normals, again;
  f.Form->MeshObjects().ExtractTriangles(nullptr, &normals);
  EXPECT_EQ(normals.Count(), 36);
  // The group "cube" made by g (without faces), then "cube-red" of the USEMTL.
  ASSERT_EQ(f.Mesh().FaceGroups().Count(), 2);
  EXPECT_EQ(f.Mesh().FaceGroups()[0].MaterialName, "");
  EXPECT_EQ(f.Mesh().FaceGroups()[0].TriangleCount(), 0);
  EXPECT_EQ(f.Mesh().FaceGroups()[1].MaterialName, "red");
  EXPECT_EQ(f.Mesh().FaceGroups()[1].ClassName(), "TCADFGVertexNormalTexIndexList");
}

}  // namespace
}  // namespace korvant
