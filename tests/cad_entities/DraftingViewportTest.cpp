// The paper-space viewport: its view matrix worked by hand, the stencil clip and border as the
// recording facade sees them, clip boundaries (tree, paper spaces, kinds), extents, hit tests, and
// a Mesa picture of a model seen through a viewport.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "DraftingPictureSupport.h"
#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADViewport.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADPlane.h"

namespace korvant {
namespace {

using entitytest::ExpectPoint;

struct DraftingViewport : entitytest::DraftingFixture {
  // A viewport of 100 x 50 at (200, 100) showing the model unscaled, in a paper space's list.
  TViewport_& Sheet() {
    TCAD_PaperSpace* space = Doc.PaperSpaceTable.NewPaperSpace("Layout1");
    TViewport_& v = *AddViewport(space->EntityList(), 1.0, 0, UnitZ3D, "VP");
    v.SetCenter({200, 100, 0});
    v.SetWidth(100);
    v.SetHeight(50);
    v.SetViewHeight(50);
    return v;
  }
  // A model entity drawn as GL_LINES.
  void AddModelSegment() { Doc.Tree.AddEntity(std::make_unique<entitytest::TTestSegment>(&Doc.Tree, 2)); }
  void Render(TViewport_& v) {
    GL.ClearCalls();
    v.Render(rci, {});
  }
  // The names of the clip's calls in order (vertices and matrices left out).
  std::vector<std::string> ClipCalls() const {
    std::vector<std::string> names;
    for (const TGLCall& c : GL.Calls()) {
      const bool state = c.Name == "Enable" || c.Name == "Disable";
      if (c.Name.rfind("Stencil", 0) == 0 || c.Name == "ClearStencil" || c.Name == "ColorMask" ||
          (c.Name == "Clear" && c.Args[0] == gl::STENCIL_BUFFER_BIT))
        names.push_back(c.Name);
      else if (state && (c.Args[0] == gl::STENCIL_TEST || c.Args[0] == gl::DEPTH_TEST))
        names.push_back(c.Name + (c.Args[0] == gl::STENCIL_TEST ? " stencil" : " depth"));
      else if (c.Name == "Begin" && c.Args[0] == gl::POLYGON)
        names.push_back("rectangle");
      else if (c.Name == "TessPolygon")
        names.push_back("outline");
      else if (c.Name == "Begin" && c.Args[0] == gl::LINES)
        names.push_back("model");
    }
    return names;
  }
};

TEST(ViewportMatrix, HandWorkedProducts) {
  // Row vectors, factors applied left to right.
  // a) Only the scale: Height 50 / ViewHeight 25 = 2, so (1, 2, 3) -> (2, 4, 6).
  // b) Target (1, 2, 0), ViewCenter (3, 4), Centre (10, 0, 0), twist pi/2, scale 2, point (1, 0, 0):
  //    + target (2, 2, 0); - view centre (-1, -2, 0); - centre (-11, -2, 0); turn by -pi/2,
  //    (x, y) -> (y, -x): (-2, 11, 0); + centre (8, 11, 0); x 2: (16, 22, 0).
  // c) ViewDir (1, 0, 0): X = Z x D = (0, 1, 0), Y = D x X = (0, 0, 1), Z' = (1, 0, 0) as rows, so
  //    (1, 2, 3) -> 1·(0, 1, 0) + 2·(0, 0, 1) + 3·(1, 0, 0) = (3, 1, 2).
  // d) ViewDir (0, 0, -1), seen from below: X = (1, 0, 0), Y = D x X = (0, -1, 0), Z' = (0, 0, -1),
  //    so (1, 2, 3) -> (1, -2, -3).
  // e) ViewDir zero (a new viewport's) counts as +Z: (1, 2, 3) unchanged.
  struct Row {
    TPoint3D Dir, Target;
    TPoint2D ViewCenter;
    TPoint3D Center;
    double Twist, Height, ViewHeight;
    TPoint3D In, Out;
  };
  const Row rows[] = {
      {UnitZ3D, {}, {}, {}, 0.0, 50, 25, {1, 2, 3}, {2, 4, 6}},
      {UnitZ3D, {1, 2, 0}, {3, 4}, {10, 0, 0}, std::numbers::pi / 2, 50, 25, {1, 0, 0}, {16, 22, 0}},
      {{1, 0, 0}, {}, {}, {}, 0.0, 1, 1, {1, 2, 3}, {3, 1, 2}},
      {{0, 0, -1}, {}, {}, {}, 0.0, 1, 1, {1, 2, 3}, {1, -2, -3}},
      {{0, 0, 0}, {}, {}, {}, 0.0, 1, 1, {1, 2, 3}, {1, 2, 3}},
  };
  entitytest::TFixtureDocument doc;
  for (const Row& r : rows) {
    TViewport_& v = *AddViewport(doc.Tree, 1.0, 0, UnitZ3D, "");
    v.SetViewDir(r.Dir);
    v.SetViewTarget(r.Target);
    v.SetViewCenter(r.ViewCenter);
    v.SetCenter(r.Center);
    v.SetViewTwist(r.Twist);
    v.SetHeight(r.Height);
    v.SetViewHeight(r.ViewHeight);
    SCOPED_TRACE(testing::Message() << r.Out.x << "," << r.Out.y << "," << r.Out.z);
    ExpectPoint(TransformPointAffine(r.In, v.GetViewMatrix()), r.Out, 1e-12);
  }
}

TEST_F(DraftingViewport, RectangleClipsTheModelAndDrawsItsBorder) {
  AddModelSegment();
  TViewport_& v = Sheet();
  Render(v);
  EXPECT_EQ(ClipCalls(),
            (std::vector<std::string>{"ColorMask", "Enable stencil", "StencilMask", "ClearStencil", "Clear",
                                      "StencilFunc", "StencilOp", "Disable depth", "rectangle", "Enable depth",
                                      "ColorMask", "StencilFunc", "StencilOp", "model", "Disable stencil"}));
  EXPECT_EQ(Args("StencilFunc"), (std::vector<std::vector<double>>{{gl::ALWAYS, 1, 1}, {gl::EQUAL, 1, 1}}));
  EXPECT_EQ(Args("StencilOp"), (std::vector<std::vector<double>>{{gl::REPLACE, gl::REPLACE, gl::REPLACE},
                                                                 {gl::KEEP, gl::KEEP, gl::KEEP}}));
  EXPECT_EQ(Args("ColorMask"), (std::vector<std::vector<double>>{{0, 0, 0, 0}, {1, 1, 1, 1}}));
  EXPECT_EQ(Args("ClearStencil"), std::vector<std::vector<double>>{{0}});
  // In the viewport's system (a translation by the centre): the rectangle ±50 x ±25 ...
  EXPECT_EQ(Args("MultMatrixd")[0][12], 200);
  EXPECT_EQ(Args("MultMatrixd")[0][13], 100);
  EXPECT_EQ(Strips(gl::POLYGON),
            (std::vector<std::vector<TPoint3D>>{{{-50, -25, 0}, {50, -25, 0}, {50, 25, 0}, {-50, 25, 0}}}));
  // ... and the border as four two-point strips from the top left corner, clockwise.
  EXPECT_EQ(Strips(gl::LINE_STRIP),
            (std::vector<std::vector<TPoint3D>>{{{-50, 25, 0}, {50, 25, 0}},
                                                {{50, 25, 0}, {50, -25, 0}},
                                                {{50, -25, 0}, {-50, -25, 0}},
                                                {{-50, -25, 0}, {-50, 25, 0}}}));
  EXPECT_EQ(Doc.ModelRenders, std::vector<const ICADListParent*>{nullptr});

  TPoint3D eMax{-1e300, -1e300, -1e300}, eMin{1e300, 1e300, 1e300};
  ASSERT_TRUE(v.Max_Min_Extents(eMax, eMin));
  ExpectPoint(eMin, {150, 75, 0});
  ExpectPoint(eMax, {250, 125, 0});

  // A pick square on the middle of the left edge touches it; one in the middle does not.
  TFangResult left, middle;
  v.ClosestVertex(Screen({150, 100, 0}), Context(), left);
  v.ClosestVertex(Screen({200, 100, 0}), Context(), middle);
  EXPECT_EQ(left.EntityList, std::vector<TCAD_Entity*>{&v});
  EXPECT_TRUE(middle.EntityList.empty());
  EXPECT_EQ(left.OsModeFlag, 0);  // nothing snaps
  EXPECT_TRUE(v.IsInsideRect3D(Context(), Screen({149, 126, 0}), Screen({251, 74, 0})));
  EXPECT_FALSE(v.IsInsideRect3D(Context(), Screen({151, 126, 0}), Screen({251, 74, 0})));
}

TEST_F(DraftingViewport, FieldsChangedLaterReachMatrixExtentsAndDrawing) {
  TViewport_& v = Sheet();
  TPoint3D eMax{-1e300, -1e300, -1e300}, eMin{1e300, 1e300, 1e300};
  ASSERT_TRUE(v.Max_Min_Extents(eMax, eMin));
  v.SetCenter({0, 0, 5});
  v.SetWidth(10);
  eMax = {-1e300, -1e300, -1e300};
  eMin = {1e300, 1e300, 1e300};
  ASSERT_TRUE(v.Max_Min_Extents(eMax, eMin));
  ExpectPoint(eMin, {-5, -25, 5});
  ExpectPoint(eMax, {5, 25, 5});
  // Moving changes none of the fields.
  v.Move_({7, 7, 7});
  ExpectPoint(v.Center(), {0, 0, 5});
  EXPECT_EQ(v.Width(), 10);
}

TEST_F(DraftingViewport, NothingForTheSheetsOwnViewportNoModelForViewHeightZero) {
  AddModelSegment();
  TViewport_& v = Sheet();
  v.SetID(1);
  Render(v);
  for (const TGLCall& c : GL.Calls()) EXPECT_TRUE(c.Name == "PushMatrix" || c.Name == "PopMatrix") << c.Name;

  // A view height of 0 has no scale: frame and border, but no model.
  v.SetID(2);
  v.SetViewHeight(0);
  Render(v);
  EXPECT_EQ(CountOf("TessPolygon") + static_cast<int>(Strips(gl::POLYGON).size()), 1);
  EXPECT_EQ(Strips(gl::LINE_STRIP).size(), 4u);
  EXPECT_TRUE(Doc.ModelRenders.empty());
  EXPECT_EQ(Strips(gl::LINES).size(), 0u);
}

TEST_F(DraftingViewport, AViewportInsideTheModelItShowsIsDrawnOnce) {
  TViewport_& v = *AddViewport(Doc.Tree, 1.0, 0, UnitZ3D, "in the model");
  v.SetWidth(10);
  v.SetHeight(10);
  v.SetViewHeight(10);
  Render(v);
  EXPECT_EQ(Strips(gl::POLYGON).size(), 1u);
  EXPECT_EQ(Strips(gl::LINE_STRIP).size(), 4u);
  EXPECT_EQ(Doc.ModelRenders.size(), 1u);
  // The flag is down again: the next frame draws it.
  Render(v);
  EXPECT_EQ(Strips(gl::POLYGON).size(), 1u);
}

TEST_F(DraftingViewport, ClipBoundariesByKindTreeThenPaperSpaces) {
  TViewport_& v = Sheet();
  v.SetViewHeight(0);  // the boundaries are in the model: keep them out of the picture
  TCircle_& circle = *AddCircle(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {200, 100, 0}, 20);
  v.SetClipboundobjecthandle(circle.Entityhandle());
  Render(v);
  // The circle's outline points as they are, tessellated with the normal and with it negated; no
  // border.
  const auto tess = Args("TessPolygon");
  ASSERT_EQ(tess.size(), 2u);
  EXPECT_EQ(std::vector<double>(tess[0].begin() + 2, tess[0].begin() + 5), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(std::vector<double>(tess[1].begin() + 2, tess[1].begin() + 5), (std::vector<double>{0, 0, -1}));
  EXPECT_EQ(tess[0][6], static_cast<double>(circle.VirtualPoints().size() + 1));  // closed once more
  EXPECT_NEAR(tess[0][7], 20.0, 1e-6);                                           // (r, 0, 0) first
  EXPECT_TRUE(Strips(gl::POLYGON).empty());
  EXPECT_TRUE(Strips(gl::LINE_STRIP).empty());
  // Its extents are the circle's.
  TPoint3D eMax{-1e300, -1e300, -1e300}, eMin{1e300, 1e300, 1e300};
  ASSERT_TRUE(v.Max_Min_Extents(eMax, eMin));
  ExpectPoint(eMin, {180, 80, 0}, 1e-9);
  ExpectPoint(eMax, {220, 120, 0}, 1e-9);

  // A face in a paper space is found after the tree; its corners lose the viewport's centre.
  TCAD_EntityList& sheet = Doc.PaperSpaceTable.GetPaperSpace("Layout1")->EntityList();
  T3DFace_& face = *Add3DFace(sheet, 1, 1.0, UnitZ3D, 0, {190, 90, 0}, {210, 90, 0}, {210, 110, 0}, {190, 110, 0}, 0);
  v.SetClipboundobjecthandle(face.Entityhandle());
  Render(v);
  ASSERT_EQ(CountOf("TessPolygon"), 2);
  const std::vector<double> first = Args("TessPolygon")[0];
  EXPECT_EQ(std::vector<double>(first.begin() + 7, first.begin() + 10), (std::vector<double>{-10, -10, 0}));
  // ... but the inside test asks the model tree alone: false.
  EXPECT_FALSE(v.IsInsideRect3D(Context(), Screen({0, 1000, 0}), Screen({1000, 0, 0})));

  // A handle naming nothing, or an entity of another kind (a line): the rectangle, with border.
  TLine_& line = *AddLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
  for (const std::string& handle : {std::string("FFFF"), line.Entityhandle()}) {
    SCOPED_TRACE(handle);
    v.SetClipboundobjecthandle(handle);
    Render(v);
    EXPECT_EQ(CountOf("TessPolygon"), 0);
    EXPECT_EQ(Strips(gl::POLYGON).size(), 1u);
    EXPECT_EQ(Strips(gl::LINE_STRIP).size(), 4u);
  }
  // Inside tests with a handle that names nothing answer false.
  v.SetClipboundobjecthandle("FFFF");
  EXPECT_FALSE(v.IsInsideRect3D(Context(), Screen({0, 1000, 0}), Screen({1000, 0, 0})));
}

TEST_F(DraftingViewport, CopyAndFactory) {
  TViewport_& v = Sheet();
  v.FrozenLayers = {"A", "B"};
  v.SetViewTwist(0.5);
  v.UCSOrg = {1, 2, 3};
  v.Plotstylesheetname = "mono.ctb";
  TCAD_Entity* made = Doc.Tree.NewItem(EntityKindViewport);
  auto* copy = dynamic_cast<TViewport_*>(made);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->FrozenLayers.empty());
  copy->Assign(v);
  EXPECT_EQ(copy->FrozenLayers, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(copy->ViewTwist(), 0.5);
  EXPECT_EQ(copy->Name(), "VP");
  ExpectPoint(copy->Center(), {200, 100, 0});
  ExpectPoint(copy->UCSOrg, {1, 2, 3});
  EXPECT_EQ(copy->Plotstylesheetname, "mono.ctb");
  EXPECT_EQ(copy->SortOrder(), 110);
}

// ---- a Mesa picture ----

struct ViewportPicture : entitytest::DraftingPictureFixture {};

TEST_F(ViewportPicture, TheModelShowsOnlyInsideTheViewport) {
  // The model: a green square of 200 around its origin with a blue one of 10 at its centre.
  const auto square = [this](float aSide, std::int16_t aColour, double aZ) {
    TPlane_& plane = Unlit(AddPlane(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {0, 0, aZ}), aColour);
    plane.SetWidth(aSide);
    plane.SetHeight(aSide);
  };
  square(200, 3, -2);  // below the sheet, so the border stays on top
  square(10, 5, -1);
  // The sheet: a red viewport of 60 x 40 whose centre lies on pixel centres, so its edges run along
  // the pixel centres of columns 34 and 94 and rows 44 and 84; the model is not scaled.
  TCAD_PaperSpace* space = Doc.PaperSpaceTable.NewPaperSpace("Layout1");
  TViewport_& v = Unlit(AddViewport(space->EntityList(), 1.0, 0, UnitZ3D, "VP"), 1);
  v.SetCenter({64.5, 64.5, 0});
  v.SetWidth(60);
  v.SetHeight(40);
  v.SetViewHeight(40);
  const auto frame = Draw("drafting_viewport", &space->EntityList());
  ExpectColour(frame, 64, 64, Blue);   // the model's origin at the centre
  ExpectColour(frame, 50, 70, Green);  // model inside
  ExpectColour(frame, 90, 80, Green);
  ExpectColour(frame, 20, 64, White);  // model outside: clipped away
  ExpectColour(frame, 64, 20, White);
  ExpectColour(frame, 110, 110, White);
  ExpectColour(frame, 34, 64, Red);  // the border
  ExpectColour(frame, 94, 64, Red);
  ExpectColour(frame, 64, 44, Red);
  ExpectColour(frame, 64, 84, Red);
}

}  // namespace
}  // namespace korvant
