// Splines, leaders and hatches drawn by Mesa's software renderer at 128 x 128 pixels, one world
// unit per pixel, seen along -Z: probe pixels of the curves, the arrowhead and the fills. Each
// frame is also written as a PNG picture (to KORVANT_TEST_PICTURES when set, else the test
// temporary folder).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "EntityTestSupport.h"
#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/drafting/CADLeader.h"
#include "cad/entities/drafting/CADSpline.h"
#include "cad/entities/tables/CADGlobals.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_offscreen/PngWriter.h"

namespace korvant {
namespace {

using entitytest::TFixtureDocument;

constexpr int CurveFrame = 128;

struct CurvesOffscreen : ::testing::Test {
  TOffscreenTarget target{CurveFrame, CurveFrame};
  TRenderContextInfo rci{target.GL()};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};
  TFixtureDocument Doc;

  CurvesOffscreen() {
    camera.Initialize();
    camera.SceneScale = 100.0f / CurveFrame;
    camera.Position = {CurveFrame / 2.0f, CurveFrame / 2.0f, 1000, 1};
    buffer.SetViewport(CurveFrame, CurveFrame);
    buffer.BackgroundColor = clWhite;
  }

  template <class T>
  T& Flat(T* aEntity, std::int16_t aColour) {
    aEntity->SetColIndex(aColour);
    aEntity->EnableLightning(false);
    return *aEntity;
  }

  std::vector<std::uint8_t> Picture(const std::string& aName) {
    buffer.Render(rci, [this](TRenderContextInfo& r) {
      r.GLStates.Enable(gl::LIGHTING);
      Doc.Tree.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
      Doc.Tree.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
    });
    std::vector<std::uint8_t> frame = target.ReadPixels();
    const char* folder = std::getenv("KORVANT_TEST_PICTURES");
    const std::string path = (folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) + aName + ".png";
    EXPECT_TRUE(testsupport::WritePng(path, CurveFrame, CurveFrame, frame)) << path;
    return frame;
  }
};

void ExpectCurvePixel(const std::vector<std::uint8_t>& frame, int x, int y, std::array<int, 3> aExpected) {
  const std::size_t i = (static_cast<std::size_t>(y) * CurveFrame + static_cast<std::size_t>(x)) * 4;
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(frame[i + c], aExpected[c], 1) << x << "," << y << " channel " << c;
}

constexpr std::array<int, 3> CurveWhite{255, 255, 255};
constexpr std::array<int, 3> CurveBlue{0, 0, 255};
constexpr std::array<int, 3> CurveRed{255, 0, 0};

TEST_F(CurvesOffscreen, ASplineRunsThroughItsFitPoints) {
  // A straight spline along y = 20.5 and a wave through (30.5, 60.5), (64.5, 90.5), (98.5, 60.5).
  Flat(AddSpline(Doc.Tree, 1, 1.0, 0, UnitZ3D, ZeroPoint3D, ZeroPoint3D, 0, 3), 5)
      .SetFitPoints({{10.5, 20.5, 0}, {64.5, 20.5, 0}, {118.5, 20.5, 0}});
  Flat(AddSpline(Doc.Tree, 1, 1.0, 0, UnitZ3D, ZeroPoint3D, ZeroPoint3D, 0, 3), 5)
      .SetFitPoints({{10.5, 40.5, 0}, {30.5, 60.5, 0}, {64.5, 90.5, 0}, {98.5, 60.5, 0}, {118.5, 40.5, 0}});
  const auto frame = Picture("drafting_spline");
  ExpectCurvePixel(frame, 40, 20, CurveBlue);
  ExpectCurvePixel(frame, 90, 20, CurveBlue);
  ExpectCurvePixel(frame, 40, 24, CurveWhite);
  ExpectCurvePixel(frame, 64, 90, CurveBlue);  // the wave's crest, a fit point
  ExpectCurvePixel(frame, 30, 60, CurveBlue);
  ExpectCurvePixel(frame, 64, 70, CurveWhite);  // below the crest
}

TEST_F(CurvesOffscreen, ACurvedLeaderWithItsArrowhead) {
  // Arrow size 12: the filled triangle from the tip (20.5, 100.5) to x = 32.5, 4 wide at its base;
  // the curve from there through (70.5, 100.5) to (110.5, 115.5).
  Doc.Globals().Dimstyle().SetDIMASZ(12.0);
  Doc.Globals().Dimstyle().SetDIMSCALE(1.0);
  TLeader_& leader = Flat(AddLeader(Doc.Tree, 1.0, 0, UnitZ3D), 1);
  leader.LeaderPoints = {{20.5, 100.5, 0}, {70.5, 100.5, 0}, {110.5, 115.5, 0}};
  leader.SetPathType(1);
  const auto frame = Picture("drafting_leader");
  ExpectCurvePixel(frame, 30, 100, CurveRed);    // inside the arrowhead
  ExpectCurvePixel(frame, 30, 104, CurveWhite);  // beside it
  ExpectCurvePixel(frame, 70, 100, CurveRed);    // the curve through the middle point
  ExpectCurvePixel(frame, 70, 108, CurveWhite);
  ExpectCurvePixel(frame, 10, 100, CurveWhite);  // nothing before the tip
}

}  // namespace
}  // namespace korvant
