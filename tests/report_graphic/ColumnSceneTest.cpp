// The column scene: which tags rebuild, the column stub, rear-bar loops, the anchors' bond bars,
// the hanger and column reinforcement, the wind symbol, the base widths and the model names.
#include "core/FormatSettings.h"
#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant::graphictest {

namespace {
TReinforcementResult ResultWith(double aLov, int aBaseNsv, int aBaseNsw, int aColumnNsw) {
  TReinforcementResult r;
  r.Base_OverlapLength = Millimetres(aLov);
  r.Base_nsv = static_cast<std::uint8_t>(aBaseNsv);
  r.Base_nsw = static_cast<std::uint8_t>(aBaseNsw);
  r.Column_nsw = static_cast<std::uint8_t>(aColumnNsw);
  return r;
}

double ColumnHeightDrawn(TCAD_Document& aDoc) {
  for (TLWPolyline_* p : EntitiesOf<TLWPolyline_>(aDoc))
    if (p->DWFlag() == 7 && p->PrivateBrush() == "Concrete" && p->Flag38() == 0.0 && p->Thickness() > 0)
      return p->Thickness();
  return -1;
}
}  // namespace

TEST(ColumnScene, TagsOfTheProjectDialogAndReportOptionsRebuildNothing) {
  TGraphicFixture f(RectangularScene(4));
  TTestColumnGraphic& g = *f.Graphic;
  for (std::int32_t tag : {1021, 6000, 6009}) g.NotifyChange(tag);
  EXPECT_EQ(g.Rebuilds, 0);
  for (std::int32_t tag : {5999, 6010, 2001}) g.NotifyChange(tag);
  EXPECT_EQ(g.Rebuilds, 3);
}

TEST(ColumnScene, ColumnIsAStubAboveTheShoesFrontBars) {
  // Front bars end at 400: a 3000 mm column is drawn 450 high, a 300 mm one 300 high.
  for (const auto& [height, drawn] : {std::pair{3000.0, 450.0}, std::pair{300.0, 300.0}}) {
    TGraphicFixture f(RectangularScene(4));
    f.Scene->Position->FFixture.FPlateThickness = Millimetres(height);
    f.Graphic->Rebuild();
    EXPECT_DOUBLE_EQ(ColumnHeightDrawn(f.Graphic->Document()), drawn) << height;
  }
}

TEST(ColumnScene, RearBarLoops) {
  // Four shoes at (±130, ±130) pointing at the centre: the rear bars sit 61 mm further in, at
  // ±(130 - 61·cos 45°) = ±86.87, a square: one closed loop of four Ø 12 bars in colour 14.
  TGraphicFixture four(RectangularScene(4));
  four.Graphic->Rebuild();
  const auto loop = Bars(four.Graphic->Document(), 14, 6.0);
  ASSERT_EQ(loop.size(), 4u);
  const double c = 130 - 61 * std::sqrt(0.5);
  // The first bar runs along the bottom edge, outside by r = 20/2 + 12/2 = 16.
  EXPECT_TRUE(BarStart(*loop[0]).Equals({-c, -c - 16, 150}, 1e-6));
  // One shoe: no loop.
  auto single = RectangularScene(4);
  designtest::SetHoles(*single->Position, {{130, 130}});
  TGraphicFixture one(std::move(single));
  one.Graphic->Rebuild();
  EXPECT_TRUE(Bars(one.Graphic->Document(), 14, 6.0).empty());
  // Six shoes: the outer rectangle takes four points, the two middle ones make a second,
  // degenerate loop: 4 + 4 bars, two of which have zero length and are left out.
  TGraphicFixture six(RectangularScene(6));
  six.Graphic->Rebuild();
  EXPECT_EQ(Bars(six.Graphic->Document(), 14, 6.0).size(), 6u);
}

TEST(ColumnScene, BondBarsOnlyWithAnOverlapLength) {
  auto make = [](std::optional<TReinforcementResult> r) {
    auto scene = RectangularScene(4);
    SetAnchorFamily(*scene, "TRM/A2", TKrafteinleitungType::Verbundanker);
    scene->Reinforcement = r;
    return scene;
  };
  TGraphicFixture none(make(std::nullopt));
  none.Graphic->Rebuild();
  TGraphicFixture zero(make(ResultWith(0, 2, 2, 3)));
  zero.Graphic->Rebuild();
  TGraphicFixture lap(make(ResultWith(500, 0, 0, 3)));
  lap.Graphic->Rebuild();
  const auto bondBars = [](TCAD_Document& d) {
    std::vector<TCircle_*> bars;
    for (TCircle_* c : EntitiesOf<TCircle_>(d))
      if (c->ColIndex() == 152) bars.push_back(c);
    return bars;
  };
  EXPECT_TRUE(bondBars(none.Graphic->Document()).empty());
  EXPECT_TRUE(bondBars(zero.Graphic->Document()).empty());
  // Family number 2: two bars per hole, each 500 long, from the cover depth 30 + 40 down.
  const auto bars = bondBars(lap.Graphic->Document());
  ASSERT_EQ(bars.size(), 8u);
  for (TCircle_* b : bars) {
    EXPECT_DOUBLE_EQ(b->Thickness(), 500.0);
    EXPECT_NEAR(BarStart(*b).z, -70.0, 1e-9);
  }
}

TEST(ColumnScene, HangersOfHeadStudAnchorsByStirrupCount) {
  for (const int count : {3, 8}) {
    auto scene = RectangularScene(4);
    scene->Position->FBase.FReinforcement.FStirrupCount = count;
    TGraphicFixture f(std::move(scene));
    f.Graphic->Rebuild();
    TCAD_Document& d = f.Graphic->Document();
    // Longitudinal bars in the top bends (Ø 6, colour 14): two rows and two columns of holes,
    // a pair each; drawn whatever the count.
    EXPECT_EQ(Bars(d, 14, 3.0).size(), 8u) << count;
    const auto hangers = Bars(d, 16, 6.0);
    if (count == 3) {
      EXPECT_TRUE(hangers.empty());  // 3 div 4 = 0 hangers per side
      continue;
    }
    // 8 div 4 = 2 per side: 4 holes × 4 sides × 2 closed hangers of 4 bars.
    EXPECT_EQ(hangers.size(), 128u);
    // At the hole (130, 130), on its -X side: x = 130 - 75 = 55 and 130 - (75 + 12 + 21) = 22,
    // a = max(aggregate 16 + 5, ds 12, 20) = 21.
    int at55 = 0, at22 = 0;
    for (TCircle_* h : hangers) {
      const TPoint3D s = BarStart(*h);
      if (std::abs(h->Extrusion().x) > 0.5) continue;  // the bars along x lie in the +-Y sides
      at55 += std::abs(s.x - 55) < 1e-6 ? 1 : 0;
      at22 += std::abs(s.x - 22) < 1e-6 ? 1 : 0;
    }
    EXPECT_GT(at55, 0);
    EXPECT_GT(at22, 0);
  }
}

TEST(ColumnScene, ColumnStirrupsByResult) {
  // Stirrups from z0 = shoe height 300 + ds/2 = 305 to z_end = 450 - 50 - 1.5·10 = 385.
  TGraphicFixture without(RectangularScene(4));
  without.Graphic->Rebuild();
  EXPECT_EQ(Bars(without.Graphic->Document(), 14, 5.0).size(), 4u);  // the lowest stirrup only
  EXPECT_TRUE(Bars(without.Graphic->Document(), 33, 5.0).empty());
  EXPECT_EQ(Bars(without.Graphic->Document(), 33, 12.5).size(), 4u);  // the corner bars
  auto scene = RectangularScene(4);
  scene->Reinforcement = ResultWith(0, 0, 0, 1);
  TGraphicFixture one(std::move(scene));
  one.Graphic->Rebuild();
  const auto upper = Bars(one.Graphic->Document(), 33, 5.0);
  ASSERT_EQ(upper.size(), 4u);
  EXPECT_NEAR(BarStart(*upper[0]).z, 385.0, 1e-9);
  EXPECT_NEAR(BarStart(*Bars(one.Graphic->Document(), 14, 5.0)[0]).z, 305.0, 1e-9);
  // Column_nsw 8: n = 7, k = 2: 1 + 3 + 2 + 3 = 9 stirrups, the last at z_end.
  auto eight = RectangularScene(4);
  eight->Reinforcement = ResultWith(0, 0, 0, 8);
  TGraphicFixture e(std::move(eight));
  e.Graphic->Rebuild();
  const auto stirrups = Bars(e.Graphic->Document(), 33, 5.0);
  ASSERT_EQ(stirrups.size(), 32u);
  EXPECT_NEAR(BarStart(*stirrups.back()).z, 385.0, 1e-9);
}

TEST(ColumnScene, CircularColumnStirrupIsOneFullBendInsideTheCover) {
  // Width 500, cover 30, stirrup 10: centre-line diameter 500 - 2·30 - 10 = 430, radius 215; the
  // lowest stirrup only (no result) at z0 = 300 + 10/2 = 305.
  auto scene = CircularScene();
  scene->Position->FFixture.FReinforcement.FCover = Millimetres(30);
  scene->Position->FFixture.FReinforcement.FStirrupDiameter = Millimetres(10);
  TGraphicFixture f(std::move(scene));
  f.Graphic->Rebuild();
  // Bends are the curved arrows without a tip (the moment arrows have one); the stirrup's is the
  // one around the column's axis (the bar chains bend around their corners).
  std::vector<TRoundArrow_*> bends;
  for (TRoundArrow_* a : EntitiesOf<TRoundArrow_>(f.Graphic->Document()))
    if (a->RadiusSpitze() == 0.0 && std::abs(a->Radius() - 215.0) < 1e-6) bends.push_back(a);
  ASSERT_EQ(bends.size(), 1u);
  const TRoundArrow_& bend = *bends[0];
  EXPECT_EQ(bend.ColIndex(), 14);
  EXPECT_NEAR(bend.Radius(), 215.0, 1e-9);
  EXPECT_DOUBLE_EQ(bend.RadiusSchaft(), std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(bend.SchaftEndAngle() - bend.SchaftStartAngle(), 360.0);
  EXPECT_TRUE(bend.P1().FromOcsToWcs(bend.Extrusion()).Equals({0, 0, 305}, 1e-9));
}

TEST(ColumnScene, WindSymbolOnlyUnderTheGermanAnnexWithWind) {
  struct Case {
    TDesignStandardType standard;
    bool consider;
    bool drawn;
  };
  for (const Case c : {Case{TDesignStandardType::EN1992_DEU, true, true}, Case{TDesignStandardType::EN1992_Pure, true, false},
                       Case{TDesignStandardType::EN1992_DEU, false, false}}) {
    auto scene = RectangularScene(4);
    scene->Position->FDesignStandard = c.standard;
    scene->Position->FLoad.FWind.FConsider = c.consider;
    TGraphicFixture f(std::move(scene));
    f.Graphic->Rebuild();
    const auto names = ConstructionNames(f.Graphic->Document());
    EXPECT_EQ(std::count(names.begin(), names.end(), "HeightAboveGround"), c.drawn ? 1 : 0);
  }
}

TEST(ColumnScene, EdgeDistancesOnlyForRealEdgesAndHoleDistancesOnlyWhenSet) {
  auto scene = RectangularScene(4);
  scene->Position->FBase.FOutline[0]->FIsEdge = false;
  scene->Position->FFixture.FHoleEdgeDistanceY = Millimetres(70);
  TGraphicFixture f(std::move(scene));
  f.Graphic->Rebuild();
  const auto names = ConstructionNames(f.Graphic->Document());
  const auto has = [&names](const char* n) { return std::count(names.begin(), names.end(), n); };
  EXPECT_EQ(has("EdgeDistCenterLeft"), 0);
  EXPECT_EQ(has("EdgeDistCenterFront"), 1);
  EXPECT_EQ(has("HoleEdgeDistanceX"), 0);
  EXPECT_EQ(has("HoleEdgeDistanceY"), 1);
  EXPECT_EQ(has("BaseColumnHeight"), 0);
  TGraphicFixture base(BaseColumnScene());
  base.Graphic->Rebuild();
  const auto baseNames = ConstructionNames(base.Graphic->Document());
  EXPECT_EQ(std::count(baseNames.begin(), baseNames.end(), "BaseColumnHeight"), 1);
  // The base column stands on the foundation: its prism starts at -30 - 500 = -530.
  bool found = false;
  for (TLWPolyline_* p : EntitiesOf<TLWPolyline_>(base.Graphic->Document()))
    if (p->DWFlag() == 7 && std::abs(p->Thickness() - 500) < 1e-9) found = std::abs(p->Flag38() + 530) < 1e-9;
  EXPECT_TRUE(found);
}

TEST(ColumnScene, AnchorModelFileNames) {
  TColumnScene scene;
  SetAnchorFamily(scene, "AB/C-D", TKrafteinleitungType::Kopfbolzen, "M12");
  EXPECT_EQ(TColumnGraphic::GetAnchorModelFileName(scene.Anchor.get()), "AB_12_C_D.obj");
  {
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    TFormatSettingsScope german(comma);
    scene.Anchor->Durchmesser = "12,5";
    EXPECT_EQ(TColumnGraphic::GetAnchorModelFileName(scene.Anchor.get()), "AB_12.5_C_D.obj");
  }
  // A family without '/' names no size by the rule above: the size goes to the end, so that
  // the sample catalogue's "KORVANT HB" M16 and M24 get models of their own.
  SetAnchorFamily(scene, "KORVANT HB", TKrafteinleitungType::Kopfbolzen, "M24");
  EXPECT_EQ(TColumnGraphic::GetAnchorModelFileName(scene.Anchor.get()), "KORVANT HB_24.obj");
  SetAnchorFamily(scene, "TRM-X", TKrafteinleitungType::Kopfbolzen, "M16");
  EXPECT_EQ(TColumnGraphic::GetAnchorModelFileName(scene.Anchor.get()), "TRM_X_16.obj");
  EXPECT_EQ(TColumnGraphic::GetAnchorModelFileName(nullptr), "");
}

TEST(ColumnScene, NothingCurrentDrawsOnlyTheBackdropScene) {
  TSceneInputs inputs(nullptr);
  TTestColumnGraphic g(std::make_unique<TFakeViewHost>(), inputs);
  g.Rebuild_ResetView_ZoomAll();
  const auto entries = Inventory(g.Document());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "Main");
  // Only the two lights.
  EXPECT_EQ(entries[0].Entities, 2);
}

}  // namespace korvant::graphictest
