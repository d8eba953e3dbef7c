// The lens flare in the view's frames: recorded calls (stability, placement, elements, size,
// the rays texture, occlusion) and pictures on Mesa's software renderer (glow and occlusion),
// written as PNG to test-output/cad_document.

#include <gtest/gtest.h>

#include <algorithm>

#include "cad/offscreen/DocumentPictures.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/effects/CADLensFlare.h"
#include "tests/cad_document/ViewTestSupport.h"
#include "tests/cad_entities/EntityTestSupport.h"
#include "tests/cad_offscreen/MesaLeakSuppressions.h"
#include "tests/cad_offscreen/OffscreenRequired.h"
#include "tests/cad_offscreen/OffscreenSupport.h"
#include "tests/cad_offscreen/PicturePng.h"

using namespace korvant;
using korvant::testsupport::TRecordedView;
using korvant::testsupport::TSquare;

namespace {

// A recorded 400 x 200 viewer looking down -Z from (200, 100, 1000), one world unit a pixel, so
// world (x, y, 0) is pixel (x, 200 - y) from the top; the flare is drawn by the view's frame.
struct TFlareFrame {
  TRecordedView f{400, 200, false};
  TLensFlare_ flare{true, {300, 150, 0}, 0, 0, 0, nullptr};

  TFlareFrame() {
    TCADCamera& camera = f.view.ClientAreaCamera();
    camera.SceneScale = 100.0f / 400.0f;
    camera.Position = {200, 100, 1000, 1};
    f.view.OnRender = [this](TRenderContextInfo& rci, bool, bool) { flare.BuildList(rci, DefaultParentDrawStates); };
  }
  // One frame; answers its calls.
  std::vector<TGLCall> Frame() {
    f.gl.ClearCalls();
    f.Frame();
    return f.gl.Calls();
  }
  std::size_t Begins(GLenum aMode) const {
    return std::size_t(std::count_if(f.gl.Calls().begin(), f.gl.Calls().end(), [aMode](const TGLCall& c) {
      return c.Name == "Begin" && c.Args == std::vector<double>{double(aMode)};
    }));
  }
  std::vector<std::vector<double>> Args(const std::string& aName) const {
    std::vector<std::vector<double>> out;
    for (const TGLCall& c : f.gl.Calls())
      if (c.Name == aName) out.push_back(c.Args);
    return out;
  }
};

}  // namespace

TEST(TLensFlare, TwoFramesDrawTheSameFlare) {
  TFlareFrame t;
  t.Frame();  // the projection exists from the first frame on
  const std::vector<TGLCall> first = t.Frame();
  const std::vector<TGLCall> second = t.Frame();
  EXPECT_EQ(first, second);
  // Glow fan, streaks, rays as lines, the ring's quads and eight secondaries.
  EXPECT_EQ(t.Begins(gl::TRIANGLE_FAN), 1u + 8u);
  EXPECT_EQ(t.Begins(gl::LINES), 2u);
  EXPECT_EQ(t.Begins(gl::QUADS), 1u);
  // Another seed moves the rays and the secondaries.
  t.flare.SetSeed(7);
  EXPECT_NE(t.Frame(), second);
}

TEST(TLensFlare, PlaceOnTheScreenDecidesTheSize) {
  struct Case {
    const char* name;
    TPoint3D p;
    float size;
    bool depthRead;  // the occlusion test read the depth at the point's pixel
  };
  // World x 400 is pixel x 400 = width; world y 0 is pixel y 200 = height (both just outside).
  const Case cases[] = {
      {"inside", {300, 150, 0}, 50.0f, true},
      {"x = width", {400, 150, 0}, 0.0f, false},
      {"x = width - 1", {399, 150, 0}, 50.0f, true},
      {"y = height", {300, 0, 0}, 0.0f, false},
      {"behind the camera", {300, 150, 2000}, 0.0f, false},
  };
  for (const Case& c : cases) {
    TFlareFrame t;
    t.flare.SetP1(c.p);
    t.Frame();
    t.Frame();
    EXPECT_EQ(t.flare.FlareInstantaneousSize(), c.size) << c.name;
    EXPECT_EQ(t.Begins(gl::TRIANGLE_FAN) > 0, c.size > 0.0f) << c.name;
    const auto reads = t.Args("ReadPixels");
    EXPECT_EQ(!reads.empty(), c.depthRead) << c.name;
  }
}

TEST(TLensFlare, CentreIsThePointInPixelsFromTheViewportCentreWithYUp) {
  TFlareFrame t;
  t.Frame();
  t.Frame();
  // Pixel (300, 50) from the top: 100 right of the centre and 50 above it.
  const auto translations = t.Args("Translatef");
  ASSERT_EQ(translations.size(), 1u);
  EXPECT_EQ(translations[0], (std::vector<double>{100.0, 50.0, 0.0}));
  // The depth is read at the point's pixel counted from the bottom row.
  const auto reads = t.Args("ReadPixels");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0][0], 300.0);
  EXPECT_EQ(reads[0][1], 150.0);
  // The projection of the flare: 2 / width, 2 / height.
  bool found = false;
  for (const auto& m : t.Args("LoadMatrixf")) found = found || (m[0] == double(2.0f / 400.0f) && m[5] == double(2.0f / 200.0f));
  EXPECT_TRUE(found);
}

TEST(TLensFlare, SecondariesAloneAreNotTranslated) {
  TFlareFrame t;
  t.flare.SetElements({TFlareElement::feSecondaries});
  t.Frame();
  t.Frame();
  EXPECT_TRUE(t.Args("Translatef").empty());
  EXPECT_EQ(t.Begins(gl::TRIANGLE_FAN), 8u);
  EXPECT_EQ(t.Begins(gl::LINES) + t.Begins(gl::QUADS), 0u);
}

TEST(TLensFlare, DynamicWithoutATimeStepKeepsItsSize) {
  TFlareFrame t;
  t.Frame();
  t.Frame();
  ASSERT_EQ(t.flare.FlareInstantaneousSize(), 50.0f);
  t.flare.SetDynamic(true);
  t.Frame();
  EXPECT_EQ(t.flare.FlareInstantaneousSize(), 50.0f);
  // Off the screen it does not shrink either.
  t.flare.SetP1({500, 150, 0});
  t.Frame();
  EXPECT_EQ(t.flare.FlareInstantaneousSize(), 50.0f);
  // A new dynamic flare stays at 0 and draws nothing.
  TFlareFrame fresh;
  fresh.flare.SetDynamic(true);
  fresh.Frame();
  fresh.Frame();
  EXPECT_EQ(fresh.flare.FlareInstantaneousSize(), 0.0f);
  EXPECT_EQ(fresh.Begins(gl::TRIANGLE_FAN), 0u);
}

TEST(TLensFlare, OcclusionByDepthAndByQuery) {
  // Depth read: the far plane (nothing drawn) leaves the flare visible, the near plane hides it.
  TFlareFrame depth;
  depth.f.gl.ScriptDepth(0.0f);
  depth.Frame();
  depth.Frame();
  EXPECT_FALSE(depth.flare.FlareIsNotOccluded());
  EXPECT_EQ(depth.flare.FlareInstantaneousSize(), 0.0f);

  // Queries (Dynamic): the first frame begins one, the next reads its result (no samples: hidden).
  TFlareFrame query;
  query.f.gl.ScriptExtensions({gl::ARB_occlusion_query});
  query.f.gl.ScriptQuerySamples(0);
  query.flare.SetDynamic(true);
  query.Frame();
  EXPECT_TRUE(query.flare.FlareIsNotOccluded());
  EXPECT_EQ(query.Args("GenQueries").size(), 1u);
  EXPECT_EQ(query.Args("BeginQuery").size(), 1u);
  EXPECT_TRUE(query.Args("ReadPixels").empty());
  query.Frame();
  EXPECT_FALSE(query.flare.FlareIsNotOccluded());
  EXPECT_TRUE(query.Args("GenQueries").empty());
  EXPECT_EQ(query.Args("GetQueryObjectuiv").size(), 1u);
  // Colour and depth writes are back on after the test quad.
  EXPECT_EQ(query.Args("ColorMask").back(), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(query.Args("DepthFunc").back(), std::vector<double>{double(gl::LESS)});
}

TEST(TLensFlare, RaysArePreRenderedOnceIntoATextureOfTheNextPowerOfTwo) {
  struct Case {
    int size;
    GLint maxTexture;
    double expected;
  };
  // 50: 64 < 1.5 · 50 = 75, so 128; 40: 64 ≥ 60, so 64; the GL limit caps.
  const Case cases[] = {{50, 2048, 128}, {40, 2048, 64}, {50, 64, 64}};
  for (const Case& c : cases) {
    TFlareFrame t;
    t.f.gl.ScriptMaxTextureSize(c.maxTexture);
    t.flare.SetSize(c.size);
    t.flare.SetPreRenderPoint(&t.f.view.Buffer().BeforeFrame);
    t.Frame();
    const auto copies = t.Args("CopyTexImage2D");
    ASSERT_EQ(copies.size(), 1u) << c.size;
    EXPECT_EQ(copies[0], (std::vector<double>{double(gl::TEXTURE_2D), 0, double(gl::RGBA), 2, 2, c.expected,
                                              c.expected}))
        << c.size;
    EXPECT_NE(t.flare.RaysTexture(), 0u);
    // The next frame uses the texture: no copy, the rays as one textured quad.
    t.Frame();
    EXPECT_TRUE(t.Args("CopyTexImage2D").empty());
    EXPECT_EQ(t.Begins(gl::LINES), 1u) << "only the streaks are lines";
  }
}

TEST(TLensFlare, RenderPointAndFlareMayGoInEitherOrder) {
  auto point = std::make_unique<TGLRenderPoint>();
  {
    TLensFlare_ flare(true, {0, 0, 0}, 0, 0, 0, nullptr);
    flare.SetPreRenderPoint(point.get());
    EXPECT_FALSE(point->Empty());
  }
  EXPECT_TRUE(point->Empty());
  TLensFlare_ flare(true, {0, 0, 0}, 0, 0, 0, nullptr);
  flare.SetPreRenderPoint(point.get());
  point.reset();
  EXPECT_EQ(flare.PreRenderPoint(), nullptr);
}

TEST(TLensFlare, AssigningAGradientCopiesBothColours) {
  TLensFlare_ flare(true, {0, 0, 0}, 0, 0, 0, nullptr);
  TGLFlareGradient given(nullptr, {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f});
  EXPECT_NO_THROW(flare.SetGlowGradient(given));
  EXPECT_EQ(flare.GlowGradient().FromColor().Color(), given.FromColor().Color());
  EXPECT_EQ(flare.GlowGradient().ToColor().Color(), given.ToColor().Color());
  given.FromColor().SetRed(0.9f);
  EXPECT_EQ(flare.GlowGradient().FromColor().Red(), 0.1f);
  // The defaults of the other parts, and what the stored form keeps.
  EXPECT_EQ(flare.RingGradient().FromColor().Color(), (TVectorf{0.5f, 0.2f, 0.0f, 0.1f}));
  EXPECT_FALSE(flare.StoredSqueeze());
  flare.SetSqueeze(0.5f);
  EXPECT_TRUE(flare.StoredSqueeze());
}

TEST(TLensFlare, BuilderAndRegistry) {
  entitytest::TFixtureDocument doc;
  doc.Registry = &entitytest::TestRegistry();
  TCAD_EntityList list(&doc, TEntityListType::eltStandard);
  TLensFlare_* flare = AddLensflare(list, 0, {1, 2, 3});
  ASSERT_NE(flare, nullptr);
  EXPECT_EQ(flare->EntityKind(), EntityKindLensFlare);
  EXPECT_EQ(flare->P1(), (TPoint3D{1, 2, 3}));
  EXPECT_TRUE(flare->ObjectStyle().Contains(TGLObjectStyle::osNoVisibilityCulling));
  // The loader's class for kind 33 (NewItem does not make flares).
  const TEntityClassEntry* entry = entitytest::TestRegistry().FindKind(EntityKindLensFlare);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Create(&list)->ClassName(), "TLensFlare_");
}

// ---- pictures ----

namespace {

// A 128 x 128 picture over world X, Y [0, 128] on black (one unit a pixel), the flare at world
// (64, 88): pixel (64, 40) from the top, above the centre; with aOccluder a grey square at
// z = 10 over it, drawn before the flare.
TRGBAPicture FlarePicture(bool aWithFlare, bool aOccluder) {
  TCAD_View view;
  view.Resize(128 + TCAD_View::DefaultScrollBarSize, 128 + TCAD_View::DefaultScrollBarSize);
  view.SetClientAreaColor(clBlack);
  TCADCamera& camera = view.ClientAreaCamera();
  camera.SceneScale = 100.0f / 128.0f;
  camera.Position = {64, 64, 1000, 1};
  TSquare square(40, 70, 100, 110, 10, {0.3f, 0.3f, 0.3f, 1});
  square.SetObjectStyle({});
  TLensFlare_ flare(true, {64, 88, 0}, 0, 0, 0, nullptr);
  view.OnRender = [&](TRenderContextInfo& rci, bool, bool) {
    rci.GLStates.Disable(gl::LIGHTING);
    if (aOccluder) square.Render(rci, DefaultParentDrawStates);
    if (aWithFlare) flare.BuildList(rci, DefaultParentDrawStates);
  };
  return RenderViewPicture(view, 128, 128);
}

int Brightness(const TRGBAPicture& p, int x, int y) {
  const auto px = p.Pixel(x, y);
  return int(px[0]) + int(px[1]) + int(px[2]);
}

}  // namespace

TEST(TLensFlarePicture, GlowIsBrightestAtThePointAndHiddenBehindGeometry) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  const TRGBAPicture flare = FlarePicture(true, false);
  const TRGBAPicture occluded = FlarePicture(true, true);
  const TRGBAPicture occluderOnly = FlarePicture(false, true);
  EXPECT_TRUE(testsupport::WritePicturePng(flare, KORVANT_CAD_PICTURES "/lens-flare.png"));
  EXPECT_TRUE(testsupport::WritePicturePng(occluded, KORVANT_CAD_PICTURES "/lens-flare-occluded.png"));
  // The glow's centre colour (1, 1, 0.8) at alpha 0.3 and more on black: clearly lit.
  EXPECT_GT(Brightness(flare, 64, 40), 200);
  EXPECT_GT(Brightness(flare, 64, 40), Brightness(flare, 94, 40) + 30);
  EXPECT_GT(Brightness(flare, 64, 40), Brightness(flare, 34, 40) + 30);
  // Not mirrored: the row below the centre as far down is much darker.
  EXPECT_GT(Brightness(flare, 64, 40), Brightness(flare, 64, 88) + 30);
  // Behind the square nothing of the flare shows anywhere.
  ASSERT_EQ(occluded.Pixels.size(), occluderOnly.Pixels.size());
  int worst = 0;
  for (std::size_t i = 0; i < occluded.Pixels.size(); ++i)
    worst = std::max(worst, std::abs(int(occluded.Pixels[i]) - int(occluderOnly.Pixels[i])));
  EXPECT_LE(worst, 1);
}
