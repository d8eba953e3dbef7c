// Entities drawn by Mesa's software renderer without a display: point marks and a thickness wall
// at probe pixels, and a GL_SELECT pick that names the right entity.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include "EntityTestSupport.h"
#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/offscreen/OffscreenTarget.h"

// Mesa keeps per-process driver state that it never frees; those allocations are Mesa's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

namespace korvant {
namespace {

using entitytest::TestRegistry;
using entitytest::TFixtureDocument;
using entitytest::TTestSegment;

// A wall raised along z from A to B, turned so that z points up the screen.
class TWallEntity : public TTestSegment {
 public:
  using TTestSegment::TTestSegment;
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates&) override {
    rci.GL->PushMatrix();
    rci.GL->Rotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    RenderThicknessFaces(*rci.GL, {10, 0, 0}, {50, 0, 0}, true);
    rci.GL->PopMatrix();
  }
};

// 64 x 64 pixels, one world unit per pixel, white background.
struct EntityOffscreen : ::testing::Test {
  TOffscreenTarget target{64, 64};
  TRenderContextInfo rci{target.GL()};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};
  TFixtureDocument Doc;
  TCAD_EntityList List{&Doc, TEntityListType::eltStandard};

  EntityOffscreen() {
    Doc.Registry = &TestRegistry();
    camera.Initialize();
    camera.SceneScale = 100.0f / 64.0f;
    camera.Position = {32, 32, 1000, 1};
    buffer.SetViewport(64, 64);
    buffer.BackgroundColor = clWhite;
  }

  // Unlit entities show their colour through emission, whatever the lights.
  TPoint_& Point(const TPoint3D& P, std::int16_t aColour) {
    TPoint_* p = List.AddPoint(1, 0, UnitZ3D, 0, 0, P);
    p->SetColIndex(aColour);
    p->EnableLightning(false);
    return *p;
  }

  std::vector<std::uint8_t> Draw() {
    buffer.Render(rci, [this](TRenderContextInfo& r) {
      r.GLStates.Enable(gl::LIGHTING);
      List.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
      List.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
    });
    return target.ReadPixels();
  }
};

std::array<int, 3> Pixel(const std::vector<std::uint8_t>& frame, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
  return {frame[i], frame[i + 1], frame[i + 2]};
}

TEST_F(EntityOffscreen, PointMarksAtTheirPixels) {
  Point({10.5, 10.5, 0}, 1).SetLineWidth(4);  // a dot of 4 pixels (mode 0)
  const auto dots = Draw();
  EXPECT_EQ(Pixel(dots, 10, 10), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(dots, 11, 11), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(dots, 14, 14), (std::array<int, 3>{255, 255, 255}));

  Doc.Globals().PDMode = 2;  // a plus with arms of 8 units
  Doc.Globals().PDSize = 8.0;
  Point({40.5, 40.5, 0}, 5);
  const auto plus = Draw();
  EXPECT_EQ(Pixel(plus, 45, 40), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(plus, 40, 35), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(plus, 45, 45), (std::array<int, 3>{255, 255, 255}));
}

// With KORVANT_TEST_PICTURES set to a folder, the frame is written there as a PPM picture.
void KeepPicture(const std::vector<std::uint8_t>& aFrame, const std::string& aName) {
  const char* folder = std::getenv("KORVANT_TEST_PICTURES");
  if (folder == nullptr) return;
  std::ofstream out(std::string(folder) + "/" + aName + ".ppm", std::ios::binary);
  out << "P6\n64 64\n255\n";
  for (int y = 63; y >= 0; --y)  // GL rows count from the bottom
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 3; ++c) out.put(static_cast<char>(aFrame[(static_cast<std::size_t>(y) * 64 + x) * 4 + c]));
}

TEST_F(EntityOffscreen, ABlockDrawsItsEntities) {
  TCAD_BlockList blocks(&Doc);
  TCAD_Block* block = blocks.NewItem();
  const struct {
    TPoint3D P;
    std::int16_t Colour;
  } points[] = {{{12.5, 12.5, 0}, 1}, {{32.5, 32.5, 0}, 3}, {{52.5, 12.5, 0}, 5}};
  for (const auto& p : points) {
    TPoint_* point = block->EntityList().AddPoint(1, 0, UnitZ3D, 0, 0, p.P);
    point->SetColIndex(p.Colour);
    point->SetLineWidth(6);
    point->EnableLightning(false);
  }
  buffer.Render(rci, [block](TRenderContextInfo& r) {
    r.GLStates.Enable(gl::LIGHTING);
    block->Render(r, {false, TRenderMode::rmSolidOnly});
    block->Render(r, {false, TRenderMode::rmTransparentOnly});
  });
  const auto frame = target.ReadPixels();
  KeepPicture(frame, "block_points");
  EXPECT_EQ(Pixel(frame, 12, 12), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(frame, 32, 32), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(frame, 52, 12), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(frame, 32, 12), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(EntityOffscreen, ThicknessWallFillsItsFace) {
  auto* wall = static_cast<TWallEntity*>(List.AddEntity(std::make_unique<TWallEntity>(&List, 26)));
  wall->SetColIndex(3);
  wall->EnableLightning(false);
  wall->SetThickness(40.0);
  const auto frame = Draw();
  EXPECT_EQ(Pixel(frame, 30, 20), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(frame, 12, 38), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(frame, 30, 50), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(Pixel(frame, 55, 20), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(EntityOffscreen, SelectionPickNamesTheEntityUnderTheCursor) {
  Point({10.5, 10.5, 0}, 1);
  TPoint_& second = Point({50.5, 50.5, 0}, 1);
  target.MakeCurrent();
  IGLFacade& gl = target.GL();
  std::array<GLuint, 64> hits{};
  gl.SelectBuffer(static_cast<GLsizei>(hits.size()), hits.data());
  gl.RenderMode(gl::SELECT);
  gl.InitNames();
  gl.PushName(0);
  gl.MatrixMode(gl::PROJECTION);
  gl.LoadIdentity();
  gl.Ortho(49, 52, 49, 52, -10, 10);  // the pick square around (50.5, 50.5)
  gl.MatrixMode(gl::MODELVIEW);
  gl.LoadIdentity();
  rci.drawState = TDrawState::dsPicking;
  Doc.Picks.Clear();
  List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {});
  ASSERT_EQ(gl.RenderMode(gl::RENDER), 1);
  ASSERT_EQ(hits[0], 1u);  // one name on the stack
  EXPECT_EQ(Doc.Picks.EntityOf(hits[3]), &second);
}

}  // namespace
}  // namespace korvant
