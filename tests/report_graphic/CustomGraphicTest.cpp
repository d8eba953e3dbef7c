// The view base: hover throttle, construction picks, polylines, hover and click dispatch, the
// mouse wheel and the build sequence's tree.
#include "tests/design/LanguageScope.h"
#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant::graphictest {

TEST(Throttle, AcceptsOneEventPerIntervalAlsoAcrossTheWrap) {
  std::uint32_t now = 1000;
  TThrottle t;
  t.Clock = [&now] { return now; };
  t.Init(100);
  struct Case {
    std::uint32_t at;
    bool ready;
  };
  // 50 ms after the last accepted event: refused; 100 ms: accepted, and the next waits again.
  for (const Case c : {Case{1050, false}, Case{1099, false}, Case{1100, true}, Case{1150, false}, Case{1200, true}}) {
    now = c.at;
    EXPECT_EQ(t.Ready(), c.ready) << c.at;
  }
  // Near the end of the 32-bit range the due time wraps to 84: a tick before the wrap is not
  // below it (accepted at once), after the wrap 10 is below 84 (refused) and 84 is accepted.
  now = 0xFFFFFFF0u;
  t.Init();
  now = 0xFFFFFFF5u;
  EXPECT_TRUE(t.Ready());
  now = 0xFFFFFFF0u;
  t.Init();
  now = 10;
  EXPECT_FALSE(t.Ready());
  now = 84;
  EXPECT_TRUE(t.Ready());
}

TEST(ConstructionList, SmallestSortOrderEarliestOnTiesAndNilWhenEmpty) {
  TUniversalCADObject a(-1, TypConstruction, 0, "a", nullptr), b(-2, TypConstruction, 0, "b", nullptr),
      c(-3, TypConstruction, 0, "c", nullptr);
  a.SortOrder = 4012;
  b.SortOrder = 3005;
  c.SortOrder = 3005;
  TConstructionList list;
  EXPECT_EQ(list.GetByFirstSortOrder(), nullptr);
  list = TConstructionList{};
  list.assign({&a, &b, &c});
  EXPECT_EQ(list.GetByFirstSortOrder(), &b);
  EXPECT_EQ(list.GetBySortOrder(3005), &b);
  EXPECT_EQ(list.GetBySortOrder(1), nullptr);
}

TEST(CustomGraphic, PolylineEmptyClosedAndOnePoint) {
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild();
  g.SetMainConstruction();
  EXPECT_EQ(g.NewPolyline({0, 0, 1}, 7, {}, 0, nullptr, true), nullptr);
  // Already closed: no point added, still marked closed; the elevation is the first point's z.
  const TPointList square = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 0, 5}};
  TLWPolyline_* closed = g.NewPolyline({0, 0, 1}, 7, square, 0, nullptr, true);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->VertexList().Count(), 4);
  EXPECT_EQ(closed->Flag70() & 1, 1);
  EXPECT_DOUBLE_EQ(closed->Flag38(), 5.0);
  // Open list with close set: the first point is appended.
  TLWPolyline_* opened = g.NewPolyline({0, 0, 1}, 7, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0, nullptr, true);
  EXPECT_EQ(opened->VertexList().Count(), 4);
  // One point with close: a closed one-point polyline.
  TLWPolyline_* one = g.NewPolyline({0, 0, 1}, 7, {{3, 4, 0}}, 0, nullptr, true);
  EXPECT_EQ(one->VertexList().Count(), 1);
  EXPECT_EQ(one->Flag70() & 1, 1);
}

TEST(CustomGraphic, HoverShowsAndHidesTheHintAndClickOnNothingSelectsNothing) {
  designtest::TLanguageScope language(R"({"TResCommon": {"Right": "Right"}})");
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild();
  std::uint32_t now = 5000;
  g.FHintThrottle.Clock = [&now] { return now; };
  g.FHintThrottle.Init(100);
  std::vector<std::int32_t> under;
  g.ConstructionsAtPoint = [&under](int, int, TIntegerList& ids) {
    for (std::int32_t id : under) ids.NewItem(id);
  };
  TUniversalCADObject* edge = nullptr;
  for (int i = 0; i < g.Document().CurrentGroup()->ChildList()->Count(); ++i)
    if (g.Document().CurrentGroup()->ChildList()->Get(i)->SortOrder == 4014)
      edge = g.Document().CurrentGroup()->ChildList()->Get(i);
  ASSERT_NE(edge, nullptr);
  under = {edge->ID()};
  now += 100;
  g.DoMouseMoving(nullptr, 0, 10, 10);
  EXPECT_TRUE(f.Host->HintShown);
  EXPECT_EQ(f.Host->Hints.back(), "Right");
  EXPECT_EQ(f.Host->CursorShape, crHandPoint);
  EXPECT_EQ(g.Document().FangTool().HighlightedConstr.Count(), 1);
  // Over nothing: the hint goes, the highlight is cleared, the cursor is the default.
  under.clear();
  now += 100;
  g.DoMouseMoving(nullptr, 0, 10, 10);
  EXPECT_FALSE(f.Host->HintShown);
  EXPECT_EQ(f.Host->CursorShape, crDefault);
  EXPECT_EQ(g.Document().FangTool().HighlightedConstr.Count(), 0);
  // A move within 100 ms picks nothing.
  under = {edge->ID()};
  now += 50;
  g.DoMouseMoving(nullptr, 0, 10, 10);
  EXPECT_FALSE(f.Host->HintShown);
  // While the view is being turned the texts follow the camera and nothing is picked; while a
  // drag of the mouse interaction runs nothing is picked either.
  f.Host->HintShown = false;
  TCAD_Zoom& zoom = g.Document().Zoom();
  TMText_* text = EntitiesOf<TMText_>(g.Document()).front();
  const TPoint3D facing = text->Extrusion();
  g.View().RotateAxis({1, 0, 0}, 30.0);
  zoom.SetZoomStatus(TCADZoom_Status::zsRotateNew);
  now += 100;
  g.DoMouseMoving(nullptr, 0, 10, 10);
  EXPECT_FALSE(f.Host->HintShown);
  EXPECT_FALSE(text->Extrusion().Equals(facing, 1e-6));
  zoom.SetZoomStatus(TCADZoom_Status::zsNothing);
  zoom.MouseInteraction().SetCurrentState(TMouseInteraction::TCursorState::csPan);
  now += 100;
  g.DoMouseMoving(nullptr, 0, 10, 10);
  EXPECT_FALSE(f.Host->HintShown);
  zoom.MouseInteraction().SetCurrentState(TMouseInteraction::TCursorState::csNone);
  now += 100;
  g.DoMouseMoving(nullptr, 0, 10, 10);
  EXPECT_TRUE(f.Host->HintShown);
  // A click on empty space: nothing reported, the selection stays empty.
  under.clear();
  g.ClickAt(5, 5);
  EXPECT_EQ(g.Document().FangTool().SelectedConstr.Count(), 0);
  EXPECT_TRUE(f.Inputs.Tags.empty());
}

TEST(CustomGraphic, WheelZoomsUpToAndOnTheRightAndBottomEdge) {
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild_ResetView_ZoomAll();
  TCADCamera& camera = g.View().ClientAreaCamera();
  struct Case {
    int x, y;
    bool handled;
  };
  for (const Case c : {Case{800, 600, true}, Case{0, 0, true}, Case{801, 300, false}, Case{400, -1, false}}) {
    const float before = camera.SceneScale;
    EXPECT_EQ(g.FormMouseWheel(c.x, c.y, 120), c.handled) << c.x << "," << c.y;
    if (c.handled)
      EXPECT_NEAR(camera.SceneScale, before * 1.1f, before * 1e-5);
    else
      EXPECT_FLOAT_EQ(camera.SceneScale, before);
  }
}

// The perspective zoom-all takes the camera's projection without drawing a frame, and lands
// where the fit over drawn frames lands: the rectangular, circular and base-column scenes.
TEST(CustomGraphic, ZoomAllLandsWhereTheFitOverDrawnFramesLands) {
  const std::function<std::unique_ptr<TColumnScene>()> scenes[] = {[] { return RectangularScene(6); }, CircularScene,
                                                                   BaseColumnScene};
  for (const auto& scene : scenes) {
    TGraphicFixture taken(scene());
    TGraphicFixture drawn(scene());
    taken.Graphic->Rebuild_ResetView_ZoomAll();
    ZoomAllOverDrawnFrames(*drawn.Graphic);
    ASSERT_EQ(taken.Graphic->View().ClientAreaCamera().CameraStyle, TGLCameraStyle::csPerspective);
    ExpectSameCamera(taken.Graphic->View().ClientAreaCamera(), drawn.Graphic->View().ClientAreaCamera());
  }
}

TEST(CustomGraphic, ZoomByAnEmptyIdListChangesNothing) {
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild_ResetView_ZoomAll();
  const float before = g.View().ClientAreaCamera().SceneScale;
  TIntegerList empty;
  g.ZoomConstructionsById(&empty);
  g.ZoomConstructionsById(static_cast<const TIntegerList*>(nullptr));
  EXPECT_FLOAT_EQ(g.View().ClientAreaCamera().SceneScale, before);
}

TEST(CustomGraphic, RebuildStartsGroupMainWithConstructionMainAndKeepsNoOldScene) {
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild();
  const auto first = Inventory(g.Document());
  g.Rebuild();
  const auto second = Inventory(g.Document());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.front().Group, "Main");
  EXPECT_EQ(second.front().Name, "Main");
  EXPECT_EQ(second.front().SortOrder, 0);
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(f.Host->IsShown);
  // The first construction after "Main" went to the end: the last one is the first base edge.
  EXPECT_EQ(second.back().Name, "Edge");
  EXPECT_EQ(second.back().SortOrder, 4014);
}

}  // namespace korvant::graphictest
