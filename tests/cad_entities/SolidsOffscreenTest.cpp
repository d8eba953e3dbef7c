// Solids drawn by Mesa's software renderer at 64 x 64 pixels, one world unit per pixel, seen
// along -Z: probe pixels of a filled face, a thick solid seen leaning, a sphere, an arrow lying
// along +X and a plane lit by a light entity. Each frame is also written as a PNG picture (to
// KORVANT_TEST_PICTURES when set, else the test temporary folder).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "EntityTestSupport.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADArrows.h"
#include "cad/entities/solids/CADLight.h"
#include "cad/entities/solids/CADPlane.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_offscreen/PngWriter.h"

namespace korvant {
namespace {

using entitytest::TFixtureDocument;

constexpr int SolidSize = 64;

// The fixture document's own camera and scene buffer draw, so that its registered lights shine.
struct SolidsOffscreen : ::testing::Test {
  TOffscreenTarget target{SolidSize, SolidSize};
  TRenderContextInfo rci{target.GL()};
  TFixtureDocument Doc;
  TGLBaseSceneObject root;

  SolidsOffscreen() {
    TGLCamera& camera = Doc.Camera;
    camera.DepthOfView = 2000.0f;
    camera.FocalLength = 1.0f;
    camera.CameraStyle = TGLCameraStyle::csOrthogonal;
    camera.SceneScale = 100.0f / SolidSize;
    camera.Position = {SolidSize / 2.0f, SolidSize / 2.0f, 1000.0f, 1.0f};
    camera.Direction = {0.0f, 0.0f, -1.0f, 0.0f};
    Doc.Buffer.SetViewport(SolidSize, SolidSize);
    Doc.Buffer.BackgroundColor = clWhite;
    Doc.Globals().Fillmode = 1;
  }

  template <class T>
  T& Unlit(T* aEntity, std::int16_t aColour) {
    aEntity->SetColIndex(aColour);
    aEntity->EnableLightning(false);
    return *aEntity;
  }

  std::vector<std::uint8_t> Draw(const std::string& aPicture, bool aLit = false) {
    Doc.Buffer.LightsRoot = aLit ? &root : nullptr;
    Doc.Buffer.Render(rci, [this](TRenderContextInfo& r) {
      // Unlit entities show their colour as emission, which needs lighting on.
      r.GLStates.Enable(gl::LIGHTING);
      Doc.Tree.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
    });
    std::vector<std::uint8_t> frame = target.ReadPixels();
    const char* folder = std::getenv("KORVANT_TEST_PICTURES");
    const std::string path = (folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) + aPicture + ".png";
    EXPECT_TRUE(testsupport::WritePng(path, SolidSize, SolidSize, frame)) << path;
    return frame;
  }
};

std::array<int, 3> SolidPixel(const std::vector<std::uint8_t>& frame, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * SolidSize + static_cast<std::size_t>(x)) * 4;
  return {frame[i], frame[i + 1], frame[i + 2]};
}

void ExpectSolidColour(const std::vector<std::uint8_t>& frame, int x, int y, std::array<int, 3> aExpected) {
  const std::array<int, 3> got = SolidPixel(frame, x, y);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], aExpected[c], 1) << x << "," << y << " channel " << c;
}

constexpr std::array<int, 3> SolidWhite{255, 255, 255};
constexpr std::array<int, 3> SolidGreen{0, 255, 0};
constexpr std::array<int, 3> SolidBlue{0, 0, 255};
constexpr std::array<int, 3> SolidRed{255, 0, 0};

TEST_F(SolidsOffscreen, AFilledFaceCoversItsQuadrilateral) {
  // A kite: (32, 8), (56, 32), (32, 56), (14, 32).
  Unlit(Add3DFace(Doc.Tree, 1, 1.0, UnitZ3D, 0, {32, 8, 0}, {56, 32, 0}, {32, 56, 0}, {14, 32, 0}, 0), 3);
  const auto frame = Draw("solids_face");
  ExpectSolidColour(frame, 32, 32, SolidGreen);
  ExpectSolidColour(frame, 50, 32, SolidGreen);
  ExpectSolidColour(frame, 18, 32, SolidGreen);
  ExpectSolidColour(frame, 50, 50, SolidWhite);  // outside the edge (56, 32)–(32, 56)
  ExpectSolidColour(frame, 10, 32, SolidWhite);
}

TEST_F(SolidsOffscreen, AThickSolidShowsItsWallsWhenLeaning) {
  // A 20 x 20 square, 20 thick, leaning towards −Y: the base spans screen y 37.4 to 51.6 and the
  // top cap, 14.1 lower, 23.3 to 37.5.
  const TPoint3D leaning = TPoint3D(0.0, -1.0, 1.0).Normalize();
  const TPoint3D c = TPoint3D(32.5, 44.5, 0).FromWcsToOcs(leaning);
  Unlit(AddSolid(Doc.Tree, 1, 1.0, 0, {c.x - 10, c.y - 10, c.z}, {c.x + 10, c.y - 10, c.z}, {c.x + 10, c.y + 10, c.z},
                 {c.x - 10, c.y + 10, c.z}, leaning, 20.0),
        5);
  const auto frame = Draw("solids_thick_solid");
  ExpectSolidColour(frame, 32, 44, SolidBlue);   // base
  ExpectSolidColour(frame, 32, 36, SolidBlue);   // base, wall and top overlap
  ExpectSolidColour(frame, 32, 26, SolidBlue);   // top cap only
  ExpectSolidColour(frame, 32, 55, SolidWhite);  // above the base
  ExpectSolidColour(frame, 32, 20, SolidWhite);  // below the top cap
  ExpectSolidColour(frame, 50, 32, SolidWhite);
}

TEST_F(SolidsOffscreen, ASphereIsADisk) {
  Unlit(AddSphere(Doc.Tree, 0, UnitZ3D, {32.5, 32.5, 0}, 20.0), 1);
  const auto frame = Draw("solids_sphere");
  ExpectSolidColour(frame, 32, 32, SolidRed);
  ExpectSolidColour(frame, 32, 50, SolidRed);
  ExpectSolidColour(frame, 32, 55, SolidWhite);
  ExpectSolidColour(frame, 48, 48, SolidWhite);  // 22.6 from the centre
}

TEST_F(SolidsOffscreen, AnArrowAlongXHasAShaftAndAHead) {
  // Foot at (8, 32), shaft 32 long of radius 3, head 16 long of radius 8.
  Unlit(AddArrow(Doc.Tree, 1, 1.0, 0, UnitX3D, 16, 3.0, 8.0, 16.0, 32.0, TPoint3D(8, 32.5, 0).FromWcsToOcs(UnitX3D)), 3);
  const auto frame = Draw("solids_arrow");
  ExpectSolidColour(frame, 20, 32, SolidGreen);  // shaft
  ExpectSolidColour(frame, 20, 37, SolidWhite);  // beside the shaft
  ExpectSolidColour(frame, 44, 37, SolidGreen);  // cone: radius 6 at 4 behind its base
  ExpectSolidColour(frame, 54, 37, SolidWhite);  // near the tip the cone is 1 wide
  ExpectSolidColour(frame, 4, 32, SolidWhite);   // before the foot
}

TEST_F(SolidsOffscreen, APlaneLitByALightEntity) {
  TPlane_& plane = *AddPlane(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {32, 32, 0});
  plane.SetColIndex(7);
  plane.SetWidth(48.0f);
  plane.SetHeight(48.0f);
  // A parallel white light shining straight down onto the plane.
  TLight_& light = *AddLight(Doc.Tree, 1, 1.0, 0, {32, 32, 100}, true, 0.0f, 0.0f, 180.0f, 0.0f, 1.0f, clBlack, clWhite,
                             clBlack, TLightStyle::lsParallel, {0, 0, -1});
  const auto lit = Draw("solids_plane_lit", true);
  light.SetShining(false);
  const auto dark = Draw("solids_plane_unlit", true);
  // The colour's material: ambient 0.2, diffuse 0.8; GL's global ambient 0.2. Lit, N · L = 1:
  // 0.2 · 0.2 + 0.8 · 1 = 0.84 → 214; dark: 0.2 · 0.2 = 0.04 → 10.
  ExpectSolidColour(lit, 32, 32, {214, 214, 214});
  ExpectSolidColour(lit, 10, 10, {214, 214, 214});
  ExpectSolidColour(dark, 32, 32, {10, 10, 10});
  ExpectSolidColour(lit, 4, 4, SolidWhite);  // beside the plane
}

}  // namespace
}  // namespace korvant
