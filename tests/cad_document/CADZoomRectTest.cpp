#include <gtest/gtest.h>

#include "cad/document/CADZoomRect.h"
#include "tests/cad_document/ViewTestSupport.h"

using namespace korvant;
using korvant::testsupport::TRecordedView;

namespace {

class TRecordingWindowTool : public TCustomZoomRect {
 public:
  using TCustomZoomRect::TCustomZoomRect;
  // One entry per WindowAction call, in call order; a second click that spans no window leaves no
  // entry.
  std::vector<std::pair<TPoint3D, TPoint3D>> windows;

 protected:
  void WindowAction(const TPoint3D& a, const TPoint3D& b) override { windows.emplace_back(a, b); }
};

}  // namespace

TEST(TZoomrect, CornersGoToNormalisedDeviceCoordinates) {
  // (10, 20) in 200 x 100: 2·10/200 - 1 = -0.9, 2·(100 - 20)/100 - 1 = 0.6;
  // (110, 70): 0.1, 2·30/100 - 1 = -0.4.
  const TPoint2D a = TZoomrect::ToDevice({10, 20}, 200, 100);
  const TPoint2D b = TZoomrect::ToDevice({110, 70}, 200, 100);
  EXPECT_NEAR(a.x, -0.9, 1e-12);
  EXPECT_NEAR(a.y, 0.6, 1e-12);
  EXPECT_NEAR(b.x, 0.1, 1e-12);
  EXPECT_NEAR(b.y, -0.4, 1e-12);
}

TEST(TZoomrect, DrawsOnlyWhileDraggingAndLeavesMatricesAndLighting) {
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  TZoomrect band;
  band.SetZoomStartPoint({10, 20});
  band.SetZoomEndPoint({110, 70});
  band.Render(rci, 200, 100);
  // Both corners are set, yet without BeginDrag not even a matrix push may be made.
  EXPECT_TRUE(gl.Calls().empty());

  band.BeginDrag();
  band.Render(rci, 200, 100);
  EXPECT_EQ(gl.Count("PushMatrix"), 2u);
  EXPECT_EQ(gl.Count("PopMatrix"), 2u);
  EXPECT_EQ(gl.Count("LineWidth"), 1u);
  std::vector<std::vector<double>> vertices;
  bool loop = false;
  for (const TGLCall& c : gl.Calls()) {
    // Holds the result for the latest Begin, so a later Begin with another mode would turn it
    // false again.
    if (c.Name == "Begin") loop = c.Args[0] == gl::LINE_LOOP;
    if (c.Name == "Vertex3f") vertices.push_back(c.Args);
  }
  EXPECT_TRUE(loop);
  // Must be an ASSERT: the loop below indexes four vertices.
  ASSERT_EQ(vertices.size(), 4u);
  // S, (S.x, E.y), E, (E.x, S.y); single precision.
  const std::vector<std::vector<double>> expected{{-0.9, 0.6, 0}, {-0.9, -0.4, 0}, {0.1, -0.4, 0}, {0.1, 0.6, 0}};
  // The tolerance is wider than the 1e-12 above because -0.9 held as a float is already off by
  // about 2e-8.
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(vertices[i][k], expected[i][k], 1e-6) << i << "," << k;
  EXPECT_EQ(rci.GLStates.CachedState(gl::LIGHTING), 1);
  EXPECT_EQ(gl.Calls().back().Name, "PopMatrix");
}

TEST(TCustomZoomRect, TwoClickProtocol) {
  TRecordedView f(200, 100);
  TRecordingWindowTool tool(&f.view);
  EXPECT_EQ(tool.FangRectWidth(), 10);
  EXPECT_FALSE(tool.WindowClick(5, 5)) << "nothing awaited";

  tool.WindowStart();
  EXPECT_TRUE(tool.WindowClick(10.4, 20.6));
  // Clicks are rounded to the nearest pixel, not cut off: 20.6 becomes 21.
  EXPECT_EQ(tool.ZoomRect().ZoomStartPoint(), (TPoint{10, 21}));
  EXPECT_FALSE(tool.ZoomRect().Dragging()) << "the band shows from the first move";
  const int before = f.invalidations;
  tool.PrepareZoomrect(50, 60);
  EXPECT_TRUE(tool.ZoomRect().Dragging());
  EXPECT_GT(f.invalidations, before) << "the view redraws the band";
  // The same x as the first corner: no window, and the protocol ends all the same.
  EXPECT_TRUE(tool.WindowClick(10.4, 80));
  EXPECT_TRUE(tool.windows.empty());
  EXPECT_EQ(tool.WindowState(), TCustomZoomRect::TWindowState::wsNothing);
  EXPECT_FALSE(tool.ZoomRect().Dragging());

  // A second run on the same tool: an ended window must leave it ready to start again.
  tool.WindowStart();
  tool.WindowClick(10, 20);
  tool.PrepareZoomrect(110, 70);
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  tool.RenderZoomrect(rci);
  EXPECT_EQ(gl.Count("Vertex3f"), 4u) << "drawn with the viewer's size";
  tool.WindowClick(110, 70);
  ASSERT_EQ(tool.windows.size(), 1u);
  EXPECT_EQ(tool.windows[0].first.x, 10);
  EXPECT_EQ(tool.windows[0].second.y, 70);
}
