#pragma once
// Drafting entities drawn by Mesa's software renderer at 128 x 128 pixels, one world unit per
// pixel, seen along -Z: a fixture that draws the fixture document's tree and writes each frame
// as a PNG picture (to KORVANT_TEST_PICTURES when set, else the test temporary folder), and pixel
// probes within ±1 per channel.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_offscreen/PngWriter.h"

namespace korvant::entitytest {

inline constexpr int DraftSize = 128;

struct DraftingPictureFixture : ::testing::Test {
  TOffscreenTarget target{DraftSize, DraftSize};
  TRenderContextInfo rci{target.GL()};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};
  TFixtureDocument Doc;

  DraftingPictureFixture() {
    camera.Initialize();
    camera.SceneScale = 100.0f / DraftSize;
    camera.Position = {DraftSize / 2.0f, DraftSize / 2.0f, 1000, 1};
    buffer.SetViewport(DraftSize, DraftSize);
    buffer.BackgroundColor = clWhite;
  }

  // The entity in a palette colour, without lighting.
  template <class T>
  T& Unlit(T* aEntity, std::int16_t aColour) {
    aEntity->SetColIndex(aColour);
    aEntity->EnableLightning(false);
    return *aEntity;
  }

  // Both passes of the tree (or of another list, such as a paper space's); the frame is also
  // written as "<aPicture>.png".
  std::vector<std::uint8_t> Draw(const std::string& aPicture, TCAD_EntityList* aList = nullptr) {
    TCAD_EntityList& list = aList != nullptr ? *aList : Doc.Tree;
    buffer.Render(rci, [&list](TRenderContextInfo& r) {
      r.GLStates.Enable(gl::LIGHTING);
      list.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
      list.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
    });
    std::vector<std::uint8_t> frame = target.ReadPixels();
    const char* folder = std::getenv("KORVANT_TEST_PICTURES");
    const std::string path = (folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) + aPicture + ".png";
    EXPECT_TRUE(testsupport::WritePng(path, DraftSize, DraftSize, frame)) << path;
    return frame;
  }

  static std::array<int, 3> DraftPixel(const std::vector<std::uint8_t>& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * DraftSize + static_cast<std::size_t>(x)) * 4;
    return {frame[i], frame[i + 1], frame[i + 2]};
  }
  static void ExpectColour(const std::vector<std::uint8_t>& frame, int x, int y, std::array<int, 3> aExpected) {
    const std::array<int, 3> got = DraftPixel(frame, x, y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], aExpected[c], 1) << x << "," << y << " channel " << c;
  }

  static constexpr std::array<int, 3> White{255, 255, 255};
  static constexpr std::array<int, 3> Green{0, 255, 0};
  static constexpr std::array<int, 3> Blue{0, 0, 255};
  static constexpr std::array<int, 3> Red{255, 0, 0};
};

}  // namespace korvant::entitytest
