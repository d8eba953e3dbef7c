// The facade calls the lens flare needs, on Mesa: depth read-back through the scene buffer, the
// texture size limit and occlusion queries.

#include <gtest/gtest.h>

#include <memory>

#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_offscreen/OffscreenRequired.h"
#include "tests/cad_offscreen/OffscreenSupport.h"

using namespace korvant;
using korvant::testsupport::TSquare;

TEST(ContextGLFlareCalls, DepthDistanceTextureLimitAndOcclusionQueries) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  auto target = std::make_unique<TOffscreenTarget>(64, 64);
  target->MakeCurrent();
  IGLFacade& gl = target->GL();
  TRenderContextInfo rci(gl);
  TCADCamera camera;
  camera.Initialize();  // parallel, from z = 1000 down, depth of view 2000
  camera.SceneScale = 100.0f / 64.0f;
  camera.Position = {32, 32, 1000, 1};
  TGLSceneBuffer buffer(camera);
  buffer.SetViewport(64, 64);
  buffer.RenderingContext = &gl;
  TSquare square(0, 0, 32, 32, 10, {1, 1, 1, 1});
  square.SetObjectStyle({});
  GLuint samplesBehind = 1, samplesInFront = 0;
  bool queries = false;
  buffer.Render(rci, [&](TRenderContextInfo& r) {
    r.GLStates.Disable(gl::LIGHTING);
    square.Render(r, DefaultParentDrawStates);
    queries = gl.IsExtensionSupported(gl::ARB_occlusion_query);
    if (!queries) return;
    GLuint ids[2]{};
    gl.GenQueries(2, ids);
    // Test quads change neither colour nor depth.
    gl.ColorMask(false, false, false, false);
    gl.DepthMask(false);
    const auto quad = [&](GLuint id, float z) {
      gl.BeginQuery(gl::SAMPLES_PASSED, id);
      gl.Begin(gl::QUADS);
      gl.Vertex3f(8, 8, z);
      gl.Vertex3f(16, 8, z);
      gl.Vertex3f(16, 16, z);
      gl.Vertex3f(8, 16, z);
      gl.End();
      gl.EndQuery(gl::SAMPLES_PASSED);
    };
    quad(ids[0], 0.0f);   // behind the square
    quad(ids[1], 20.0f);  // in front of it
    gl.ColorMask(true, true, true, true);
    gl.DepthMask(true);
    gl.GetQueryObjectuiv(ids[0], gl::QUERY_RESULT, &samplesBehind);
    gl.GetQueryObjectuiv(ids[1], gl::QUERY_RESULT, &samplesInFront);
    gl.DeleteQueries(2, ids);
  });
  gl.Finish();
  // The square at z = 10 lies 990 below the camera; the far plane 2000 (plus the near bias).
  const auto onSquare = buffer.PixelDepthDistance(gl, 10, 10);
  const auto empty = buffer.PixelDepthDistance(gl, 50, 50);
  ASSERT_TRUE(onSquare && empty);
  EXPECT_NEAR(*onSquare, 990.0, 1.0);
  EXPECT_GT(*empty, 1900.0);
  EXPECT_FALSE(buffer.PixelDepthDistance(gl, 64, 10).has_value()) << "outside the viewport";
  GLint maxTexture = 0;
  gl.GetIntegerv(gl::MAX_TEXTURE_SIZE, &maxTexture);
  EXPECT_GE(maxTexture, 64);
  if (queries) {
    EXPECT_EQ(samplesBehind, 0u);
    EXPECT_EQ(samplesInFront, 64u);  // 8 x 8 pixels
  }
}
