// The axis cross: its place in the viewport, its tree, and no GL state touched when hidden.
#include "cad/testing/RecordingGL.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/solids/CADArrows.h"
#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant::graphictest {

TEST(CoordinateAxes, OffsetsOfThePositionsInAViewport) {
  using P = TCoordinateAxes::TDrawPosition;
  struct Case {
    P position;
    double a, b;
  };
  // 800 × 600, s = 1: 80/800 = 0.1 and 80/600 = 0.1333…; the centre takes half of each, negated.
  for (const Case c : {Case{P::dpCenter, -0.05, -0.2 / 3}, Case{P::dpTopLeft, 0.1 - 1, 1 - 0.4 / 3},
                       Case{P::dpBottomRight, 1 - 0.1, 0.4 / 3 - 1}, Case{static_cast<P>(9), 0, 0}}) {
    double a = 1, b = 1;
    TCoordinateAxes::Offsets(c.position, 1.0, 800, 600, a, b);
    EXPECT_NEAR(a, c.a, 1e-12) << static_cast<int>(c.position);
    EXPECT_NEAR(b, c.b, 1e-12) << static_cast<int>(c.position);
  }
}

TEST(CoordinateAxes, BuildTwiceKeepsOneGroupAndHidingAnAxisDropsItsParts) {
  TCAD_Document host;
  TCoordinateAxes axes(&host);
  axes.Build();
  TUniversalCADList& groups = *axes.OwnDocument().CurrentFloor()->ChildList();
  int named = 0;
  for (int i = 0; i < groups.Count(); ++i) named += groups.Get(i)->Name() == "CoordinateAxes_" ? 1 : 0;
  EXPECT_EQ(named, 1);
  TUniversalCADObject* group = groups.SearchObjectByName("CoordinateAxes_", true, false);
  ASSERT_EQ(group->ChildList()->Count(), 1);
  EXPECT_FALSE(group->ShellFang);
  // Per visible axis the arrow, its cap (a cone in the axis colour) and its letter (colour 7).
  EXPECT_EQ(group->ChildList()->Get(0)->Entities()->Count(), 9);
  axes.SetVisibility(true, true, false, true);
  ASSERT_EQ(group->ChildList()->Count(), 1);
  TCAD_EntityList& list = *group->ChildList()->Get(0)->Entities();
  ASSERT_EQ(list.Count(), 6);
  EXPECT_EQ(list.GetItem(1)->ColIndex(), 1);
  EXPECT_EQ(list.GetItem(4)->ColIndex(), 3);
  // The y arrow starts a shaft radius out along its (negated) direction and points along it:
  // 1/30 + 0.45 shaft + 1/6 tip reaches y = -0.65, short of the letter at -0.85.
  auto* arrow = dynamic_cast<TArrow_*>(list.GetItem(3));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->ColIndex(), 3);
  EXPECT_TRUE(arrow->Extrusion().Equals({0, -1, 0}, 1e-12));
  EXPECT_TRUE(arrow->P1().FromOcsToWcs(arrow->Extrusion()).Equals({0, -1.0 / 30, 0}, 1e-12));
  EXPECT_DOUBLE_EQ(arrow->LengthSchaft(), 0.45);
  EXPECT_DOUBLE_EQ(arrow->RadiusSpitze(), 1.0 / 15);
  EXPECT_DOUBLE_EQ(arrow->LengthSpitze(), 1.0 / 6);
  EXPECT_EQ(arrow->Segments(), 16);
  auto* letter = dynamic_cast<TMText_*>(list.GetItem(5));
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(letter->ColIndex(), 7);
  EXPECT_DOUBLE_EQ(letter->TextHeight(), 0.4);
  // The letter sits 0.85 along the (stored negated) arrow direction: y = -0.85.
  EXPECT_TRUE(letter->P1().FromOcsToWcs(letter->Extrusion()).Equals({0, -0.85, 0}, 1e-12));
}

TEST(CoordinateAxes, InvisibleRendersNothingVisibleRestoresBothMatrices) {
  RecordingGL gl;  // outlives the letters, which free their glyph lists in it
  TCAD_Document host;
  TCoordinateAxes axes(&host);
  TRenderContextInfo rci(gl);
  TCADCamera camera;
  TGLSceneBuffer buffer(camera);
  buffer.SetViewport(800, 600);
  rci.buffer = &buffer;
  axes.Visible = false;
  axes.Render(rci, true, true);
  EXPECT_TRUE(gl.Calls().empty());
  axes.Visible = true;
  axes.Render(rci, true, true);
  EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
  ASSERT_GE(gl.Count("Translatef"), 1u);
  for (const TGLCall& c : gl.Calls())
    if (c.Name == "Translatef") {
      EXPECT_NEAR(c.Args[0], -0.9, 1e-6);  // bottom left: 80/800 - 1
      EXPECT_NEAR(c.Args[1], 80.0 / 600 - 1, 1e-6);
      break;
    }
}

}  // namespace korvant::graphictest
