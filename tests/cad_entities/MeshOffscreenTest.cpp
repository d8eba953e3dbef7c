// Free forms drawn by Mesa's software renderer without a display: an OBJ cube with a red MTL
// material directly, from a display list and from buffer objects, and a textured face. The frames
// are also written as PNG files (KORVANT_TEST_PICTURES) for a developer to look at.
#include <gtest/gtest.h>

#include <png.h>

#include "MeshTestSupport.h"
#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/offscreen/OffscreenTarget.h"

namespace korvant {
namespace {

// 64 x 64 pixels, one world unit per pixel, white background, seen from above.
struct MeshOffscreen : ::testing::Test {
  TOffscreenTarget target{64, 64};
  TRenderContextInfo rci{target.GL()};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};
  meshtest::TFreeFormFixture f;

  MeshOffscreen() {
    camera.Initialize();
    camera.SceneScale = 100.0f / 64.0f;
    camera.Position = {32, 32, 1000, 1};
    buffer.SetViewport(64, 64);
    buffer.BackgroundColor = clWhite;
  }

  std::vector<std::uint8_t> Draw(const std::string& aPictureName) {
    buffer.Render(rci, [this](TRenderContextInfo& r) {
      r.GLStates.Enable(gl::LIGHTING);
      r.GLStates.Enable(gl::DEPTH_TEST);
      f.List.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
    });
    auto frame = target.ReadPixels();
    meshtest::WritePicturePNG(aPictureName, 64, 64, frame);
    return frame;
  }
};

std::array<int, 3> RGB(const std::vector<std::uint8_t>& frame, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
  return {frame[i], frame[i + 1], frame[i + 2]};
}

void ExpectNear(const std::array<int, 3>& aSeen, const std::array<int, 3>& aWanted, const std::string& aWhere) {
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(aSeen[k], aWanted[k], 1) << aWhere << " channel " << k;
}

// An indexed cube of half side 16: one triangle group drawn with glDrawElements.
void AddIndexedCube(TFreeForm_& aForm, const std::string& aMaterial) {
  TMeshObject& mesh = TMeshObject::CreateOwned(aForm.MeshObjects());
  mesh.Mode = TMeshObjectMode::momFaceGroups;
  for (int i = 0; i < 8; ++i)
    mesh.Vertices.Add({i & 1 ? 16.0f : -16.0f, i & 2 ? 16.0f : -16.0f, i & 4 ? 16.0f : -16.0f});
  auto group = std::make_unique<TCADFGVertexIndexList>();
  group->MaterialName = aMaterial;
  // Top face (z = +16) and bottom face, two triangles each.
  group->VertexIndices = {4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1};
  mesh.FaceGroups().Add(std::move(group));
  aForm.PrepareMesh();
}

TEST_F(MeshOffscreen, RedCubeDirectFromAListAndFromBufferObjects) {
  f.Write("cube.mtl", "newmtl red\nillum 0\nKd 1 0 0\n");
  f.LoadObj(meshtest::CubeObj(16));
  f.Form->SetP1({32, 32, 0});
  const std::array<int, 3> red{255, 0, 0}, white{255, 255, 255};
  struct TProbe {
    int X, Y;
    std::array<int, 3> Colour;
  };
  const std::vector<TProbe> probes = {{32, 32, red}, {17, 17, red}, {46, 46, red}, {8, 8, white}, {50, 32, white}};
  auto check = [&](const std::vector<std::uint8_t>& aFrame, const std::string& aName) {
    for (const TProbe& p : probes) ExpectNear(RGB(aFrame, p.X, p.Y), p.Colour, aName + " at " + std::to_string(p.X));
  };
  check(Draw("mesh-obj-cube-direct"), "direct");
  f.Form->SetObjectStyle({});  // compiled into a display list
  check(Draw("mesh-obj-cube-list"), "display list");

  // The same from buffer objects: an indexed cube drawn directly.
  f.Form->MeshObjects().Clear();
  f.Form->SetObjectStyle({TGLObjectStyle::osDirectDraw});
  AddIndexedCube(*f.Form, "red");
  const auto buffers = Draw("mesh-indexed-cube-buffers");
  ASSERT_TRUE(target.GL().IsExtensionSupported(gl::ARB_vertex_buffer_object));
  EXPECT_TRUE(f.Mesh().UseVBO());
  check(buffers, "buffer objects");
  f.Form->SetObjectStyle({});
  f.Form->PrepareMesh();
  check(Draw("mesh-indexed-cube-list"), "indexed in a list");
}

TEST_F(MeshOffscreen, TexturedFaceShowsItsTexture) {
  // 2 x 2 texels, top row first: red, green / blue, white.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_NE(png_image_write_to_file(&image, f.Path("checker.png").c_str(), 0, pixels, 0, nullptr), 0);
  f.Write("face.mtl", "newmtl checker\nillum 0\nKd 1 1 1\nmap_Kd checker.png\n");
  f.LoadObj("mtllib face.mtl\nv 7.5 7.5 0\nv 55.5 7.5 0\nv 55.5 55.5 0\nv 7.5 55.5 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
            "usemtl checker\nf 1/1 2/2 3/3 4/4\n");
  const auto frame = Draw("mesh-textured-face");
  // Texel centres at a quarter and three quarters of the face: world 19.5 and 43.5, the centres of
  // pixels 19 and 43. The image's top row lies at the top of the face (t = 1).
  ExpectNear(RGB(frame, 19, 43), {255, 0, 0}, "upper left");
  ExpectNear(RGB(frame, 43, 43), {0, 255, 0}, "upper right");
  ExpectNear(RGB(frame, 19, 19), {0, 0, 255}, "lower left");
  ExpectNear(RGB(frame, 43, 19), {255, 255, 255}, "lower right");
  ExpectNear(RGB(frame, 4, 4), {255, 255, 255}, "background");
}

}  // namespace
}  // namespace korvant
