// Bars, bar chains, the base member's edges and the click and hint tables of the anchor graphic.
#include "tests/design/LanguageScope.h"
#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant::graphictest {

TEST(AnchorGraphic, BarsAndChains) {
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  TCAD_EntityList& list = ScratchList(g);
  EXPECT_EQ(g.NewBar({0, 0, 0}, {0, 0, 0}, 12, 14), nullptr);
  EXPECT_EQ(g.NewBar({0, 0, 0}, {0, 0, 100}, 0, 14), nullptr);
  // A bar from (0,0,0) to (300,0,0): along +X, 300 long, radius 6, both ends capped.
  TCircle_* bar = g.NewBar({0, 0, 0}, {300, 0, 0}, 12, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->Extrusion().x, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(bar->Thickness(), 300.0);
  EXPECT_DOUBLE_EQ(bar->Radius(), 6.0);
  EXPECT_EQ(bar->DWFlag() & DWFlagFilled, DWFlagFilled);
  EXPECT_EQ(bar->PrivateBrush(), "Rebar");  // colour 0 takes the ribbed material
  EXPECT_EQ(list.Count(), 1);
  // Open chain of two points: one bar, no bend.
  g.NewBarChain({0, 0, 1}, {{0, 0, 0}, {100, 0, 0}}, 40, 10, false, 16);
  EXPECT_EQ(list.Count(), 2);
  // Closed chain of four (counter-clockwise): four bars outside the square, each followed by the
  // bend around its end point.
  g.NewBarChain({0, 0, 1}, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 40, 10, true, 16);
  ASSERT_EQ(list.Count(), 10);
  // r = 40/2 + 10/2 = 25: the bottom edge runs at y = -25, the right one at x = 125.
  auto* bottom = dynamic_cast<TCircle_*>(list.GetItem(2));
  auto* right = dynamic_cast<TCircle_*>(list.GetItem(4));
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(BarStart(*bottom).Equals({0, -25, 0}, 1e-9));
  EXPECT_TRUE(BarStart(*right).Equals({125, 0, 0}, 1e-9));
  // The bends: centre on the corner, radius r (the legs' ends lie on it), shaft radius
  // sqrt(10/2), quarter turns from one leg's side to the next: -90 → 0 at (100,0), 0 → 90 at
  // (100,100), 90 → 180 at (0,100), 180 → 270 at (0,0).
  struct Bend {
    TPoint3D centre;
    double from, to;
  };
  const Bend bends[4] = {{{100, 0, 0}, -90, 0}, {{100, 100, 0}, 0, 90}, {{0, 100, 0}, 90, 180}, {{0, 0, 0}, 180, 270}};
  for (int k = 0; k < 4; ++k) {
    auto* bend = dynamic_cast<TRoundArrow_*>(list.GetItem(3 + 2 * k));
    ASSERT_NE(bend, nullptr) << k;
    EXPECT_TRUE(bend->P1().FromOcsToWcs(bend->Extrusion()).Equals(bends[k].centre, 1e-9)) << k;
    // Angles compared as directions (-180 and 180 are the same start).
    EXPECT_NEAR(std::fmod(bend->SchaftStartAngle() + 720, 360), std::fmod(bends[k].from + 720, 360), 1e-9) << k;
    EXPECT_NEAR(bend->SchaftEndAngle() - bend->SchaftStartAngle(), bends[k].to - bends[k].from, 1e-9) << k;
    EXPECT_DOUBLE_EQ(bend->Radius(), 25.0);
    EXPECT_DOUBLE_EQ(bend->RadiusSchaft(), std::sqrt(5.0));
    EXPECT_EQ(bend->RadiusSpitze(), 0.0);
    EXPECT_EQ(bend->ColIndex(), 16);
  }
  // A loop whose corners coincide pairwise (two rear bars side by side): two bars and a U-turn
  // at each end, 180° from the leg's side; points in line need no bend.
  TCAD_EntityList& pair = ScratchList(g);
  g.NewBarChain({0, 0, 1}, {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {0, 0, 0}}, 40, 10, true, 16);
  ASSERT_EQ(pair.Count(), 4);
  auto* uturn = dynamic_cast<TRoundArrow_*>(pair.GetItem(1));
  ASSERT_NE(uturn, nullptr);
  EXPECT_NEAR(uturn->SchaftStartAngle(), -90, 1e-9);
  EXPECT_NEAR(uturn->SchaftEndAngle(), 90, 1e-9);
  TCAD_EntityList& line = ScratchList(g);
  g.NewBarChain({0, 0, 1}, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, 40, 10, false, 16);
  EXPECT_EQ(line.Count(), 2);
  // A hanger standing in the y-z plane about +X (its object x is world -z): the corners
  // counter-clockwise about the axis, so the bars lie outside and the four bends are quarter turns.
  TCAD_EntityList& hanger = ScratchList(g);
  g.NewBarChain({1, 0, 0}, {{0, 50, 0}, {0, 50, 300}, {0, -50, 300}, {0, -50, 0}}, 40, 10, true, 16);
  ASSERT_EQ(hanger.Count(), 8);
  auto* up = dynamic_cast<TCircle_*>(hanger.GetItem(0));
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(BarStart(*up).Equals({0, 75, 0}, 1e-9));  // outside the +y leg
  for (int k = 0; k < 4; ++k) {
    auto* bend = dynamic_cast<TRoundArrow_*>(hanger.GetItem(1 + 2 * k));
    ASSERT_NE(bend, nullptr) << k;
    EXPECT_NEAR(bend->SchaftEndAngle() - bend->SchaftStartAngle(), 90.0, 1e-9) << k;
  }
  // An empty chain and a one-point open chain draw nothing.
  TCAD_EntityList& none = ScratchList(g);
  g.NewBarChain({0, 0, 1}, {}, 40, 10, true, 16);
  g.NewBarChain({0, 0, 1}, {{0, 0, 0}}, 40, 10, false, 16);
  EXPECT_EQ(none.Count(), 0);
}

TEST(AnchorGraphic, BaseEdgesSegmentsClampAndCuts) {
  struct Case {
    double length;
    int points;  // m + 1, m = one segment per started 100/3 mm
  };
  for (const Case c : {Case{100, 4}, Case{101, 5}, Case{0, 1}}) {
    auto scene = RectangularScene(4);
    TAnchorParameterBase& base = scene->Position->FBase;
    // Edge 2 (right edge, from corner 2 to corner 3) of the given length; the rest far away.
    base.FOutline.clear();
    base.FOutline.New(-600, -600, true, 600);
    base.FOutline.New(600, -600, true, 600);
    base.FOutline.New(600, 600, true, 600);
    base.FOutline.New(600 - c.length, 600, false, 0);
    TGraphicFixture f(std::move(scene));
    f.Graphic->Rebuild();
    int found = 0;
    for (const auto& e : Inventory(f.Graphic->Document()))
      if (e.Name == "Edge" && e.SortOrder == 4014) {
        ++found;
        EXPECT_EQ(e.Entities, 1);
      }
    EXPECT_EQ(found, 1);
    // Edge 2 is a real edge: straight, m + 1 points.
    TUniversalCADObject* edge =
        f.Graphic->Document().CurrentFloor()->ChildList()->SearchObjectBySortOrder(4014, false);
    ASSERT_NE(edge, nullptr);
    auto* wall = dynamic_cast<TLWPolyline_*>(edge->Entities()->GetItem(0));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->DWFlag(), DWFlagWalls);
    EXPECT_EQ(wall->VertexList().Count(), c.points) << c.length;
  }
  // A base corner at x = 5000 is drawn at 1250.
  auto scene = RectangularScene(4);
  scene->Position->FBase.FOutline[1]->Fx = 5000;
  TGraphicFixture f(std::move(scene));
  const TPointList outline = f.Graphic->GetBaseOutline(0);
  EXPECT_DOUBLE_EQ(outline[1].x, 1250);
  EXPECT_DOUBLE_EQ(outline[0].x, -800);
}

TEST(AnchorGraphic, ClickTable) {
  auto scene = RectangularScene(4);
  scene->Position->FLoad.FValuesFinal.clear();
  designtest::AddFinalLoad(*scene->Position, {0, 0, -100, 0, 0, 0});
  scene->Position->FLoad.FCurrentLoadFinalIndex = 0;
  TGraphicFixture f(std::move(scene));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild();
  TLoad& load = *f.Scene->Position->FLoad.CurrentLoadFinal();
  TUniversalCADObject* arrow = g.AddConstruction("Main", "Direction", true, 3005);
  TUniversalCADObject* value = g.AddConstruction("Main", "Value", true, 3005);
  TUniversalCADObject* next = g.AddConstruction("Main", "Direction", true, 3011);
  TUniversalCADObject* edge = g.AddConstruction("Main", "Edge", true, 4014);
  TUniversalCADObject* width = g.AddConstruction("Main", "PlateWidth", true, 2001);
  // The arrow flips the sign and reports once; again restores it.
  g.ConstructionClicked(arrow);
  EXPECT_DOUBLE_EQ(load.FForceZ.GetValueIn(TForceUnit::fu_kN), 100);
  EXPECT_EQ(f.Inputs.Tags, std::vector<std::int32_t>{3005});
  g.ConstructionClicked(arrow);
  EXPECT_DOUBLE_EQ(load.FForceZ.GetValueIn(TForceUnit::fu_kN), -100);
  EXPECT_EQ(f.Inputs.Tags.size(), 2u);
  // The following final load does not exist: nothing changes, nothing is reported.
  g.ConstructionClicked(next);
  EXPECT_EQ(f.Inputs.Tags.size(), 2u);
  // The value text opens the load editor at the pointer (100, 80), centred: 100 - 25, 80 - 10.
  g.ConstructionClicked(value);
  auto& loadEditor = static_cast<TRecordingGraphicEditor&>(g.EditorLoad());
  EXPECT_EQ(loadEditor.Tags, std::vector<std::int32_t>{3005});
  EXPECT_TRUE(f.Host->EditShown);
  EXPECT_EQ(f.Host->EditAt, (TPoint{75, 70}));
  loadEditor.Leave();
  EXPECT_FALSE(f.Host->EditShown);
  g.ConstructionClicked(width);
  EXPECT_EQ(static_cast<TRecordingGraphicEditor&>(g.Editor()).Tags, std::vector<std::int32_t>{2001});
  // Edge 2 toggles between real edge and cut, reporting 4014 each time.
  TEdgePoint2d& corner = *f.Scene->Position->FBase.FOutline[2];
  ASSERT_TRUE(corner.FIsEdge);
  g.ConstructionClicked(edge);
  EXPECT_FALSE(corner.FIsEdge);
  g.ConstructionClicked(edge);
  EXPECT_TRUE(corner.FIsEdge);
  EXPECT_EQ(f.Inputs.Tags, (std::vector<std::int32_t>{3005, 3005, 4014, 4014}));
  g.ConstructionClicked(nullptr);
  EXPECT_EQ(f.Inputs.Tags.size(), 4u);
}

namespace {
TUniversalCADObject* LoadConstruction(TCAD_Document& aDoc, const std::string& aName, std::int32_t aId) {
  TUniversalCADObject* found = nullptr;
  aDoc.Floors().AnyObject([&](TUniversalCADObject& o) {
    if (o.Name() == aName && o.SortOrder == aId && o.Entities() != nullptr) found = &o;
    return found != nullptr;
  });
  return found;
}
}  // namespace

TEST(AnchorGraphic, LoadArrowsOfBothStatesPointByTheirSign) {
  // Base 1600 x 1600: the x and y origins are (800, 0, 0) and (0, 800, 0).
  auto scene = RectangularScene(4);
  scene->Position->FLoad.FValuesFinal.clear();
  designtest::AddFinalLoad(*scene->Position, {10, -0.0, -100, 5, -3, 7});
  scene->Position->FLoad.FValuesMounting.clear();
  scene->Position->FLoad.FValuesMounting.New(TLoadingType::static_quasiStatic, TLoadType::design, 2, 0, 0, 0, 0, 0, 1);
  TGraphicFixture f(std::move(scene));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild();
  TCAD_Document& doc = g.Document();
  for (std::int32_t id : {3003, 3004, 3005, 3006, 3007, 3017, 3018, 3019, 3020, 3021})
    for (const char* name : {"Direction", "Value"}) {
      TUniversalCADObject* c = LoadConstruction(doc, name, id);
      ASSERT_NE(c, nullptr) << name << " " << id;
      EXPECT_EQ(c->Entities()->Count(), 1) << name << " " << id;
      EXPECT_EQ(c->Entities()->GetItem(0)->ColIndex(), id < 3017 ? 7 : 152) << id;
    }
  // No moment about z.
  EXPECT_EQ(LoadConstruction(doc, "Direction", 3008), nullptr);
  struct ForceCase {
    std::int32_t id;
    TPoint3D start, extrusion;
  };
  const double top = g.GetFixtureTop();
  // Shaft and tip 72 each: a positive force runs from 72 to 216 beyond its origin, a negative
  // one (also -0) from 216 back to 72; the offset (±72) moves the start half of it sideways.
  for (const ForceCase c : {ForceCase{3003, {872, 36, 0}, {1, 0, 0}},           // +10 kN along x
                            ForceCase{3004, {-36, 1016, 0}, {0, -1, 0}},        // -0 along y
                            ForceCase{3005, {-36, 0, top + 216}, {0, 0, -1}},   // -100 kN, offset -72
                            ForceCase{3017, {872, -36, 0}, {1, 0, 0}}}) {       // mounting, offset -72
    auto* arrow = dynamic_cast<TArrow_*>(LoadConstruction(doc, "Direction", c.id)->Entities()->GetItem(0));
    ASSERT_NE(arrow, nullptr) << c.id;
    EXPECT_TRUE(arrow->Extrusion().Equals(c.extrusion, 1e-12)) << c.id;
    EXPECT_TRUE(arrow->P1().FromOcsToWcs(arrow->Extrusion()).Equals(c.start, 1e-9)) << c.id;
    EXPECT_DOUBLE_EQ(arrow->RadiusSchaft(), 4.32);
    EXPECT_DOUBLE_EQ(arrow->LengthSchaft() + arrow->LengthSpitze(), 144);
  }
  // Moment about y of -3 kNm: centre 324 - 72/2 = 288 beyond the y origin, turning about -y.
  auto* moment = dynamic_cast<TRoundArrow_*>(LoadConstruction(doc, "Direction", 3007)->Entities()->GetItem(0));
  ASSERT_NE(moment, nullptr);
  EXPECT_TRUE(moment->Extrusion().Equals({0, -1, 0}, 1e-12));
  EXPECT_TRUE(moment->P1().FromOcsToWcs(moment->Extrusion()).Equals({0, 1088, 0}, 1e-9));
  // The value of force x: 144 out along x, 1.75 * 72 = 126 sideways (the x axis's own y).
  auto* value = dynamic_cast<TMText_*>(LoadConstruction(doc, "Value", 3003)->Entities()->GetItem(0));
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->TextStr().ends_with(";10")) << value->TextStr();
  EXPECT_TRUE(value->P1().FromOcsToWcs(value->Extrusion()).Equals({944, 126, 0}, 1e-9));
  // Without a mounting load only the final state's arrows remain.
  f.Scene->Position->FLoad.FValuesMounting.clear();
  g.Rebuild();
  EXPECT_NE(LoadConstruction(g.Document(), "Direction", 3003), nullptr);
  EXPECT_EQ(LoadConstruction(g.Document(), "Direction", 3017), nullptr);
}

TEST(KorvantGraphic, TwoSpotsAboveTheConnectionShineAtTheOrigin) {
  TGraphicFixture f(RectangularScene(4));
  f.Graphic->Rebuild();
  const auto lights = EntitiesOf<TLight_>(f.Graphic->Document());
  ASSERT_EQ(lights.size(), 2u);
  for (TLight_* light : lights) {
    EXPECT_EQ(light->ColIndex(), 7);
    EXPECT_TRUE(light->Shining());
    EXPECT_EQ(light->LightStyle(), TLightStyle::lsSpot);
    EXPECT_FLOAT_EQ(light->SpotCutOff(), 180);
    EXPECT_FLOAT_EQ(light->ConstAttenuation(), 5);
    EXPECT_EQ(light->Diffuse(), cl3DLight);
    // |(1000, 1000, 2500)| = sqrt(8.25e6) = 2872.28: the unit vector back to the origin.
    const TPoint3D towards = light->SpotDirection() * 2872.281323;
    EXPECT_TRUE((towards + light->P1()).Equals({0, 0, 0}, 1e-3)) << light->P1().x;
  }
  EXPECT_DOUBLE_EQ(lights[0]->P1().x, -1000);
  EXPECT_DOUBLE_EQ(lights[1]->P1().z, 2500);
}

TEST(KorvantGraphic, RightButtonTurnsWithinLimitsAndTheStandardViewClearsTheTurn) {
  TGraphicFixture f(RectangularScene(4));
  TCAD_Zoom& zoom = f.Graphic->Document().Zoom();
  EXPECT_EQ(zoom.MouseInteraction().RotationMode, TRotateNewMode::rmLimited);
  EXPECT_EQ(zoom.MouseInteraction().RotationMouseButton, TMouseButton::mbRight);
  EXPECT_EQ(zoom.RotateNewAxis1, (TPoint3D{1, 0, 0}));
  EXPECT_EQ(zoom.RotateNewAxis2, (TPoint3D{0, 0, 1}));
  EXPECT_DOUBLE_EQ(zoom.RotateNewMinAngle1, -60);
  EXPECT_DOUBLE_EQ(zoom.RotateNewMaxAngle1, 30);
  EXPECT_DOUBLE_EQ(zoom.RotateNewMinAngle2, -3600);
  EXPECT_DOUBLE_EQ(zoom.RotateNewMaxAngle2, 3600);
  zoom.RotateNewCurrentAngle1 = 20;
  zoom.RotateNewCurrentAngle2 = 200;
  f.Graphic->Rebuild_ResetView();
  EXPECT_DOUBLE_EQ(zoom.RotateNewCurrentAngle1, 0);
  EXPECT_DOUBLE_EQ(zoom.RotateNewCurrentAngle2, 0);
}

TEST(KorvantGraphic, FourMaterialsWithTheRibbedBarTexture) {
  TdmKorvantGraphic dm;
  TGLMaterialLibrary& lib = dm.MaterialLibrary();
  ASSERT_EQ(lib.Count(), 4);
  const TGLLibMaterial* rebar = lib.LibMaterialByName("Rebar");
  ASSERT_NE(rebar, nullptr);
  ASSERT_TRUE(rebar->Texture.Enabled && rebar->Texture.Image);
  EXPECT_EQ(rebar->Texture.Image->Width, 103);
  EXPECT_EQ(rebar->Texture.Image->Height, 95);
  // Drawn from its SVG at build time: opaque, the middle rib (x 49…53) lighter than the steel
  // between two diagonal ribs (at y 0 the ribs lie at x = 19 k; x 9 lies between them).
  const TGLTextureImage& texture = *rebar->Texture.Image;
  const auto pixel = [&](int x, int y) { return &texture.Pixels[(static_cast<std::size_t>(y) * 103 + x) * 4]; };
  EXPECT_EQ(pixel(9, 0)[3], 255);
  EXPECT_EQ(pixel(9, 0)[0], 96);
  EXPECT_EQ(pixel(51, 40)[0], 170);
  EXPECT_GT(pixel(19, 0)[0], pixel(9, 0)[0]);
  EXPECT_EQ(rebar->Texture.Scale, (std::array<float, 3>{2, 3, 1}));
  EXPECT_FLOAT_EQ(rebar->FrontProperties.Emission().Red(), 189 / 255.0f);
  EXPECT_TRUE(lib.LibMaterialByName("Concrete")->Blended());
  EXPECT_TRUE(lib.LibMaterialByName("Mortar")->Blended());
  EXPECT_FALSE(lib.LibMaterialByName("ConcreteForPrintOut")->Blended());
}

TEST(KorvantGraphic, ResetButtonInTheTopRightCornerWithItsGlyphRebuilds) {
  TGraphicFixture f(RectangularScene(4));
  // 800 wide: left = 800 - 34 - 8 = 758.
  EXPECT_EQ(f.Host->Reset, (std::array<int, 4>{758, 8, 34, 34}));
  const QImage& glyph = f.Host->ResetGlyph;
  ASSERT_EQ(glyph.size(), QSize(32, 32));
  glyph.save(QString::fromStdString((PictureFolder() / "reset-glyph.png").string()));
  // Transparent corners, something drawn in the middle third.
  EXPECT_EQ(qAlpha(glyph.pixel(0, 31)), 0);
  int drawn = 0;
  for (int y = 10; y < 22; ++y)
    for (int x = 10; x < 22; ++x) drawn += qAlpha(glyph.pixel(x, y)) > 128 ? 1 : 0;
  EXPECT_GT(drawn, 40);
  ASSERT_TRUE(f.Host->OnResetClick);
  f.Host->OnResetClick();
  EXPECT_EQ(f.Graphic->Rebuilds, 1);
}

TEST(AnchorGraphic, HintKeysByConstructionId) {
  // Each text is its own key, so the key chosen shows.
  designtest::TLanguageScope language(
      R"({"TResCommon": {"Width": "TResCommon.Width", "Height": "TResCommon.Height", "Thickness": "TResCommon.Thickness",)"
      R"( "Distance": "TResCommon.Distance", "Back": "TResCommon.Back"}, "TResColumn": {"LoadValuesMountingState":)"
      R"( "TResColumn.LoadValuesMountingState", "HeightAboveGround": "TResColumn.HeightAboveGround"}})");
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  g.Rebuild();
  struct Case {
    std::int32_t id;
    const char* key;
  };
  for (const Case c : {Case{2001, "TResCommon.Width"}, Case{2003, "TResCommon.Height"}, Case{4203, "TResCommon.Height"},
                       Case{2005, "TResCommon.Thickness"}, Case{4003, "TResCommon.Thickness"},
                       Case{4010, "TResCommon.Distance"}, Case{2031, "TResCommon.Distance"},
                       Case{4015, "TResCommon.Back"}, Case{3019, "TResColumn.LoadValuesMountingState"},
                       Case{3104, "TResColumn.HeightAboveGround"}, Case{1234, ""}}) {
    TUniversalCADObject* o = g.AddConstruction("Main", "X", true, c.id);
    std::string text = "old";
    g.GetConstructionHint(o, text);
    EXPECT_EQ(text, c.key) << c.id;
  }
}

}  // namespace korvant::graphictest

namespace korvant::graphictest {

TEST(Dimension, TextHeightFollowsTheLengthUpTo48AndEqualPointsDrawNothing) {
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  TCAD_EntityList& list = ScratchList(g);
  g.NewDimension({0, 0, 0}, {0, 0, 0}, "", {0, -1, 0});
  EXPECT_EQ(list.Count(), 0);
  struct Case {
    double length, height;
    const char* text;
  };
  // h = L + 8, at most 48; the measured text is the length in mm, shortest form.
  for (const Case c : {Case{20, 28, "20"}, Case{40, 48, "40"}, Case{1600, 48, "1600"}}) {
    const int before = list.Count();
    g.NewDimension({0, 0, 0}, {c.length, 0, 0}, "", {0, -1, 0});
    // Two extension lines, their end spheres, the line, the text.
    ASSERT_EQ(list.Count(), before + 6) << c.length;
    // The spheres (radius 3, 8 segments) sit where the extension lines end, 72 out along -y.
    for (int i : {2, 3}) {
      auto* sphere = dynamic_cast<TSphere_*>(list.GetItem(before + i));
      ASSERT_NE(sphere, nullptr);
      EXPECT_DOUBLE_EQ(sphere->Radius(), 3);
      EXPECT_EQ(sphere->Segments(), 8);
      EXPECT_EQ(sphere->ColIndex(), 7);
      EXPECT_TRUE(sphere->P1().Equals({i == 2 ? 0 : c.length, -72, 0}, 1e-9));
    }
    auto* text = dynamic_cast<TMText_*>(list.GetItem(before + 5));
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->TextHeight(), c.height) << c.length;
    EXPECT_NE(text->TextStr().find(c.text), std::string::npos) << text->TextStr();
  }
}

TEST(Dimension, BaseWidthOfACutBaseIsInfinite) {
  auto scene = RectangularScene(4);
  scene->Position->FBase.FOutline[2]->FIsEdge = false;
  TGraphicFixture f(std::move(scene));
  f.Graphic->Rebuild();
  int infinite = 0, width1600 = 0;
  for (TMText_* t : EntitiesOf<TMText_>(f.Graphic->Document())) {
    infinite += t->TextStr().ends_with("∞") ? 1 : 0;
    width1600 += t->TextStr().ends_with(";1600") ? 1 : 0;
  }
  EXPECT_EQ(infinite, 1);   // the width in x: edges 0 and 2 are not both real
  EXPECT_GE(width1600, 1);  // the width in y is measured
}

}  // namespace korvant::graphictest
