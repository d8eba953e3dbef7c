// The shadow plane: the projected-shadow matrix worked by hand, the camera-side test, the facade
// sequence of plane and shadow pass on the recording facade, casters, events and the re-entrancy
// flag, and Mesa pictures of a shadow on a plane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DraftingPictureSupport.h"
#include "DraftingTestSupport.h"
#include "cad/entities/solids/CADLight.h"
#include "cad/entities/solids/CADShadowPlane.h"

namespace korvant {
namespace {

// [x y z w] of S·v for a GL matrix (column by column), divided by w.
TPoint3D ShadowOf(const TGLMatrixf& S, const TPoint3D& v) {
  double r[4];
  for (int i = 0; i < 4; ++i) r[i] = S[0 * 4 + i] * v.x + S[1 * 4 + i] * v.y + S[2 * 4 + i] * v.z + S[3 * 4 + i];
  return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

TEST(ShadowMatrix, HandWorked) {
  // Plane z = 0 (P = (0, 0, 1, 0)), light (0, 0, 10): dot(P, L) = 10, L·Pᵀ has only its third
  // column (0, 0, 10, 1), so S = 10·I minus that column: rows (10 0 0 0), (0 10 0 0), (0 0 0 0),
  // (0 0 -1 10). (1, 0, 5) -> (10, 0, 0, 5) -> (2, 0, 0): the ray from the light through the point
  // meets the plane at twice the offset.
  const TGLMatrixf S = TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, {0, 0, 10}, false);
  const TGLMatrixf expected{10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, -1, 0, 0, 0, 10};
  EXPECT_EQ(S, expected);
  entitytest::ExpectPoint(ShadowOf(S, {1, 0, 5}), {2, 0, 0}, 1e-6);
  // Plane z = 2 (P = (0, 0, 1, -2)), light (0, 0, 10): dot = 8; (1, 0, 6): P·v = 4, so
  // (8·1 - 0, 0, 8·6 - 10·4, 8 - 1·4) = (8, 0, 8, 4) -> (2, 0, 2), on the plane and on the ray
  // from the light through the point ((0, 0, 10) + 2·(1, 0, -4)).
  entitytest::ExpectPoint(ShadowOf(TShadowPlane_::ShadowMatrix({5, 5, 2}, {0, 0, 1}, {0, 0, 10}, false), {1, 0, 6}),
                          {2, 0, 2}, 1e-6);
  // A parallel light: L times 1e10 in all four parts, so every element times 1e10 and the same
  // projection.
  const TGLMatrixf P = TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, {0, 0, 10}, true);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(P[i], expected[i] * 1e10f) << i;
  entitytest::ExpectPoint(ShadowOf(P, {1, 0, 5}), {2, 0, 0}, 1e-6);
}

struct ShadowPlaneRecording : entitytest::DraftingFixture {
  ShadowPlaneRecording() {
    Doc.Camera.Position = {0, 0, 100, 1};
    Doc.Buffer.SetViewport(400, 200);
    plane = dynamic_cast<TShadowPlane_*>(Doc.Tree.NewItem(EntityKindShadowPlane));
    plane->SetWidth(20);
    plane->SetHeight(20);
    caster = static_cast<entitytest::TTestSegment*>(
        Doc.Tree.AddEntity(std::make_unique<entitytest::TTestSegment>(&Doc.Tree, 2)));
    light = AddLight(Lights, 1, 1.0, 0, {0, 0, 50}, true, 0, 0, 180, 0, 1, clBlack, clWhite, clBlack,
                     TLightStyle::lsOmni, {});
  }
  void Frame() {
    GL.ClearCalls();
    Doc.ModelRenders.clear();
    Doc.Buffer.Render(rci, [this](TRenderContextInfo& r) { plane->Render(r, {}); });
  }
  // The calls after the frame's own set-up (from the plane's first PushMatrix on).
  std::vector<std::string> Names(const std::vector<std::string>& aOf) const {
    std::vector<std::string> names;
    for (const TGLCall& c : GL.Calls())
      for (const std::string& n : aOf)
        if (c.Name == n) names.push_back(n);
    return names;
  }

  TCAD_EntityList Lights{&Doc, TEntityListType::eltStandard};
  TShadowPlane_* plane = nullptr;
  entitytest::TTestSegment* caster = nullptr;
  TLight_* light = nullptr;
};

TEST_F(ShadowPlaneRecording, DefaultsFactoryAndCopy) {
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->ShadowColor(), (TVectorf{0.8f, 0.8f, 0.8f, 0.3f}));
  EXPECT_EQ(plane->ShadowOptions(),
            (TShadowPlaneOptions{TShadowPlaneOption::spoUseStencil, TShadowPlaneOption::spoScissor}));
  EXPECT_EQ(plane->ShadowedLight(), nullptr);
  EXPECT_EQ(plane->SortOrder(), 71);
  plane->SetShadowedLight(light);
  plane->SetShadowColor({1, 0, 0, 0.5f});
  auto* copy = dynamic_cast<TShadowPlane_*>(Doc.Tree.NewItem(EntityKindShadowPlane));
  copy->Assign(*plane);
  EXPECT_EQ(copy->ShadowedLight(), light);
  EXPECT_EQ(copy->ShadowColor(), (TVectorf{1, 0, 0, 0.5f}));
  EXPECT_EQ(copy->Width(), 20.0f);
}

TEST_F(ShadowPlaneRecording, CameraBehindOrInThePlaneSeesNothing) {
  plane->SetShadowedLight(light);
  for (float z : {-100.0f, 0.0f}) {
    Doc.Camera.Position = {0, 0, z, 1};
    Frame();
    EXPECT_EQ(Names({"Begin", "StencilFunc", "Scissor", "Color4f"}), std::vector<std::string>{}) << z;
  }
  EXPECT_FALSE(plane->Rendering());
}

TEST_F(ShadowPlaneRecording, WithoutLightThePlaneAloneWithStencilAndScissor) {
  Frame();
  EXPECT_EQ(Names({"PushAttrib", "Scissor", "ClearStencil", "StencilFunc", "StencilOp", "Begin", "PopAttrib"}),
            (std::vector<std::string>{"PushAttrib", "Scissor", "ClearStencil", "StencilFunc", "StencilOp", "Begin",
                                      "PopAttrib"}));
  EXPECT_EQ(Args("StencilFunc"), (std::vector<std::vector<double>>{{gl::ALWAYS, 1, 1}}));
  EXPECT_EQ(Args("StencilOp"), (std::vector<std::vector<double>>{{gl::REPLACE, gl::REPLACE, gl::REPLACE}}));
  // The scissor box: the plane's screen rectangle one pixel larger, rows counted from the bottom,
  // and symmetric about the centre of the 400 x 200 viewport here.
  const std::vector<double> box = Args("Scissor").at(0);
  EXPECT_NEAR(box[0] + box[2] / 2, 200, 1);
  EXPECT_NEAR(box[1] + box[3] / 2, 100, 1);
  EXPECT_GT(box[2], 2);
  EXPECT_TRUE(Doc.ModelRenders.empty());
}

TEST_F(ShadowPlaneRecording, ShadowPassFlattensTheWholeTreeOnceBlendedInTheShadowColour) {
  plane->SetShadowedLight(light);
  std::vector<std::string> events;
  plane->OnBeginRenderingShadows = [&](const void* s) { events.push_back(s == plane ? "begin" : "?"); };
  plane->OnEndRenderingShadows = [&](const void* s) { events.push_back(s == plane ? "end" : "?"); };
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
  // The whole tree, in which the plane itself is skipped: one plane quad, one caster segment.
  EXPECT_EQ(Doc.ModelRenders, std::vector<const ICADListParent*>{nullptr});
  EXPECT_EQ(Strips(gl::QUADS).size(), 1u);
  EXPECT_EQ(caster->Builds, 1);
  EXPECT_FALSE(plane->Rendering());
  // The shadow matrix goes on after the view and the (identity) orientation.
  const auto mult = Args("MultMatrixf");
  ASSERT_FALSE(mult.empty());
  const TGLMatrixf S = TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, {0, 0, 50}, false);
  EXPECT_EQ(mult.back(), std::vector<double>(S.begin(), S.end()));
  EXPECT_EQ(Args("StencilFunc").back(), (std::vector<double>{gl::EQUAL, 1, 1}));
  EXPECT_EQ(Args("StencilOp").back(), (std::vector<double>{gl::KEEP, gl::KEEP, gl::ZERO}));
  EXPECT_EQ(Args("BlendFunc").back(), (std::vector<double>{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}));
  EXPECT_EQ(Args("PolygonOffset").back(), (std::vector<double>{-1, -1}));
  EXPECT_EQ(Args("Color4f").back(), (std::vector<double>{0.8f, 0.8f, 0.8f, 0.3f}));
  EXPECT_FALSE(rci.ignoreMaterials);

  // A new colour at the next draw, without a notification; a shadowing object draws only itself.
  plane->SetShadowColor({0, 0, 1, 0.5f});
  TCAD_EntityList own{&Doc, TEntityListType::eltStandard};
  struct TObject : ICADListParent {
    bool Visible() const override { return true; }
    std::int32_t TypID() const override { return 102; }
    ICADListParent* ParentObject() const override { return nullptr; }
    void SetChanged() override {}
  } object;
  Doc.ObjectLists[&object] = &own;
  plane->SetShadowingObject(&object);
  Frame();
  EXPECT_EQ(Args("Color4f").back(), (std::vector<double>{0, 0, 1, 0.5f}));
  EXPECT_EQ(Doc.ModelRenders, std::vector<const ICADListParent*>{&object});
  EXPECT_EQ(caster->Builds, 1);
}

TEST_F(ShadowPlaneRecording, OptionsTransparentIgnoreZAndNoStencil) {
  plane->SetShadowedLight(light);
  plane->SetShadowOptions({TShadowPlaneOption::spoTransparent, TShadowPlaneOption::spoIgnoreZ});
  Frame();
  EXPECT_EQ(CountOf("Scissor"), 0);
  EXPECT_EQ(CountOf("StencilFunc"), 0);
  // The plane marks nothing but is drawn with colour and depth writes off.
  EXPECT_EQ(Names({"ColorMask", "DepthMask", "Begin"}),
            (std::vector<std::string>{"ColorMask", "DepthMask", "Begin", "ColorMask", "DepthMask", "Begin"}));
  EXPECT_EQ(Args("ColorMask").front(), (std::vector<double>{0, 0, 0, 0}));
  bool depthOff = false;
  for (const auto& a : Args("Disable")) depthOff |= a[0] == gl::DEPTH_TEST;
  EXPECT_TRUE(depthOff);
}

// ---- Mesa pictures ----

struct ShadowPlanePicture : entitytest::DraftingPictureFixture {
  // A green shadow plane of 110 around the picture's centre, blue squares of 20 at heights 50 and
  // 25 above it (the upper one hides the lower), a point light at (34, 64, 100): the upper
  // square's shadow is it doubled (100 / (100 - 50)) about the light, centred at
  // 34 + 2·(64 - 34) = 94, so it covers x 74…114, y 44…84; the lower one's is it times 4/3,
  // centred at 34 + 4/3·30 = 74, x 61…88, y 51…78. Both shadows cover (80, 64).
  ShadowPlanePicture() {
    shadow = dynamic_cast<TShadowPlane_*>(Doc.Tree.NewItem(EntityKindShadowPlane));
    shadow->SetP1({64.5, 64.5, 0});
    shadow->SetWidth(110);
    shadow->SetHeight(110);
    Unlit(shadow, 3);
    for (double z : {50.0, 25.0}) {
      TPlane_& square = Unlit(AddPlane(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {64.5, 64.5, z}), 5);
      square.SetWidth(20);
      square.SetHeight(20);
    }
    light = AddLight(Lights, 1, 1.0, 0, {34.5, 64.5, 100}, true, 0, 0, 180, 0, 1, clBlack, clWhite, clBlack,
                     TLightStyle::lsOmni, {});
    shadow->SetShadowedLight(light);
  }
  TCAD_EntityList Lights{&Doc, TEntityListType::eltStandard};
  TShadowPlane_* shadow = nullptr;
  TLight_* light = nullptr;
};

TEST_F(ShadowPlanePicture, ShadowOnlyOnThePlaneBlendedOnce) {
  const auto frame = Draw("shadow_plane");
  // Green under the shadow colour at alpha 0.3: 0.3·204 + 0.7·(0, 255, 0) = (61, 240, 61).
  ExpectColour(frame, 100, 64, {61, 240, 61});
  ExpectColour(frame, 80, 48, {61, 240, 61});
  ExpectColour(frame, 80, 64, {61, 240, 61});  // under both shadows: blended once
  ExpectColour(frame, 20, 64, Green);    // plane without shadow
  ExpectColour(frame, 64, 64, Blue);     // the caster itself
  ExpectColour(frame, 124, 64, White);   // off the plane: no shadow there
  ExpectColour(frame, 64, 4, White);
}

TEST_F(ShadowPlanePicture, ACameraBelowSeesNeitherPlaneNorShadow) {
  camera.Position = {64, 64, -1000, 1};
  camera.Direction = {0, 0, 1, 0};
  const auto frame = Draw("shadow_plane_below");
  // Seen from below the picture is mirrored in x; the casters still show, at the centre.
  ExpectColour(frame, 64, 64, Blue);
  for (int x : {20, 100, 108}) ExpectColour(frame, x, 64, White);
}

TEST_F(ShadowPlanePicture, TransparentPlaneShowsOnlyTheShadow) {
  shadow->SetShadowOptions({TShadowPlaneOption::spoUseStencil, TShadowPlaneOption::spoTransparent});
  const auto frame = Draw("shadow_plane_transparent");
  // White under the shadow colour: 0.3·204 + 0.7·255 = 240.
  ExpectColour(frame, 100, 64, {240, 240, 240});
  ExpectColour(frame, 20, 64, White);
  ExpectColour(frame, 64, 64, Blue);
}

}  // namespace
}  // namespace korvant
