// Pictures of the column scenes on Mesa's software renderer: the asked size, the backdrop's
// gradient, something drawn; each is written as PNG for the developer to look at. And the
// user's path: a sample project opened by the data module builds and rebuilds after a change.
#include "design/datamodule/CustomDataModule.h"
#include "tests/report_graphic/GoldenImage.h"
#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant::graphictest {

namespace {
std::unique_ptr<TColumnScene> RectangularScene4() { return RectangularScene(4); }

// The scene with a column reinforcement result of four stirrup legs.
std::unique_ptr<TColumnScene> Reinforced(std::unique_ptr<TColumnScene> aScene) {
  aScene->Reinforcement = TReinforcementResult{};
  aScene->Reinforcement->Column_nsw = 4;
  return aScene;
}

int Differs(const QImage& aImage, QRgb aColor) {
  int count = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) count += aImage.pixel(x, y) != aColor ? 1 : 0;
  return count;
}

void ExpectNear(QRgb aPixel, int r, int g, int b, const char* aWhere) {
  EXPECT_NEAR(qRed(aPixel), r, 1) << aWhere;
  EXPECT_NEAR(qGreen(aPixel), g, 1) << aWhere;
  EXPECT_NEAR(qBlue(aPixel), b, 1) << aWhere;
}
}  // namespace

TEST(ColumnPicture, ScenesRenderOverTheBackdrop) {
  struct Case {
    const char* name;
    std::unique_ptr<TColumnScene> (*make)();
  };
  const Case cases[] = {{"column-4-shoes", [] { return RectangularScene(4); }},
                        {"column-6-shoes", [] { return RectangularScene(6); }},
                        {"column-circle", [] { return CircularScene(); }},
                        {"column-base-column", [] { return BaseColumnScene(); }}};
  for (const Case& c : cases) {
    TGraphicFixture f(Reinforced(c.make()));
    f.Graphic->Rebuild_ResetView_ZoomAll();
    QImage image(640, 480, QImage::Format_RGBA8888);
    f.Graphic->DrawToBitmap(image, 1.0);
    // The drawing replaces the image by the rendered picture: of the asked size.
    ASSERT_EQ(image.size(), QSize(640, 480));
    image.save(QString::fromStdString((PictureFolder() / (std::string(c.name) + ".png")).string()));
    // Light blue at the bottom edge, white at the top (corners, away from the scene).
    ExpectNear(image.pixel(2, 479), 210, 215, 242, c.name);
    ExpectNear(image.pixel(637, 0), 255, 255, 255, c.name);
    // The scene covers a good part of the picture.
    EXPECT_GT(Differs(image, image.pixel(637, 0)), 640 * 480 / 5) << c.name;
  }
}

// The connection off-screen, as the program shows it (dimensions included) and as the report's
// plan sketch, compared with reference pictures drawn by Mesa's software renderer (see
// GoldenImage.h for the tolerance and for rewriting them after an intended change).
TEST(ColumnPicture, MatchesTheReferencePictures) {
  const std::filesystem::path golden = KORVANT_GRAPHIC_GOLDEN;
  for (const auto& [name, make] : {std::pair{"column-4-shoes", &RectangularScene4}, std::pair{"column-circle", &CircularScene}}) {
    TGraphicFixture f(Reinforced(make()));
    f.Graphic->Rebuild_ResetView_ZoomAll();
    QImage image(320, 240, QImage::Format_RGBA8888);
    f.Graphic->DrawToBitmap(image, 1.0);
    EXPECT_TRUE(testsupport::MatchesGolden(image, golden, PictureFolder(), name));
  }
  TGraphicFixture f(RectangularScene(4));
  f.Graphic->Rebuild_ResetView_ZoomAll();
  QImage plan(240, 240, QImage::Format_RGBA8888);
  f.Graphic->DrawToBitmap_ViewGrafikFromTop(true, plan);
  EXPECT_TRUE(testsupport::MatchesGolden(plan, golden, PictureFolder(), "column-plan"));
}

TEST(ColumnPicture, PlanFromTheTopRestoresTheSceneFlags) {
  TGraphicFixture f(RectangularScene(4));
  f.Graphic->Rebuild_ResetView_ZoomAll();
  QImage image(400, 400, QImage::Format_RGBA8888);
  f.Graphic->DrawToBitmap_ViewGrafikFromTop(true, image);
  image.save(QString::fromStdString((PictureFolder() / "column-plan.png").string()));
  EXPECT_EQ(image.size(), QSize(400, 400));
  EXPECT_EQ(image.width(), 400);
  EXPECT_TRUE(f.Graphic->ShowBase());
  EXPECT_FALSE(f.Graphic->IsPrintOut());
  // The plan was built for print: no dimensions in the scene it leaves.
  const auto names = ConstructionNames(f.Graphic->Document());
  EXPECT_EQ(std::count(names.begin(), names.end(), "PlateWidth"), 0);
}

TEST(ColumnPicture, SampleProjectBuildsAndAWidthChangeRebuildsTheOutline) {
  TTempFolder folder("korvant-graphic-dm");
  TPlatformFoldersScope scope(TPlatformFolders::BelowRoot(folder.Root));
  Tdm dm({"KORVANT.Plinthos", std::string(KORVANT_DESIGN_DATA) + "/column_headed_studs.kvl"}, KORVANT_SAMPLE_DB);
  ASSERT_NE(dm.CurrentPosition(), nullptr) << dm.StartupMessage();
  // The build's placeholder product models, installed as the setup installs the real ones.
  std::filesystem::create_directories(TKorvantUtils::CommonPath());
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path()))
    if (entry.path().extension() == ".obj")
      std::filesystem::copy_file(entry.path(), std::filesystem::path(TKorvantUtils::CommonPath()) / entry.path().filename());
  // The whole position derived once (holes, current anchor), as after a change of any input.
  dm.NotifyChange(0);
  ASSERT_NE(dm.CurrentAnchor(), nullptr);
  TDataModuleInputs inputs(dm);
  TTestColumnGraphic g(std::make_unique<TFakeViewHost>(), inputs);
  g.Rebuild_ResetView_ZoomAll();
  {
    // The zoom-all without a drawn frame lands where the fit over drawn frames lands, also with
    // the product models and the texts of the sample.
    TTestColumnGraphic drawn(std::make_unique<TFakeViewHost>(), inputs);
    ZoomAllOverDrawnFrames(drawn);
    ExpectSameCamera(g.View().ClientAreaCamera(), drawn.View().ClientAreaCamera());
  }
  // Every shoe stands on its bolt and every bolt reaches into the base: one model each.
  const std::size_t holes = dm.CurrentPosition()->FFixture.FHoles.size();
  std::size_t shoes = 0, anchors = 0;
  for (TInsert_* i : EntitiesOf<TInsert_>(g.Document()))
    (i->BlockName() == dm.CurrentColumnShoe()->ModelFile() ? shoes : anchors)++;
  EXPECT_EQ(shoes, holes);
  EXPECT_EQ(anchors, holes);
  const double before = dm.CurrentPosition()->FFixture.FOutline.MaxX();
  QImage image(640, 480, QImage::Format_RGBA8888);
  g.DrawToBitmap(image, 1.0);
  image.save(QString::fromStdString((PictureFolder() / "sample-headed-studs.png").string()));
  QImage close(1024, 768, QImage::Format_RGBA8888);
  g.DrawToBitmap(close, 3.0);
  close.save(QString::fromStdString((PictureFolder() / "sample-headed-studs-close.png").string()));
  QImage plan(640, 640, QImage::Format_RGBA8888);
  g.DrawToBitmap_ViewGrafikFromTop(false, plan);
  plan.save(QString::fromStdString((PictureFolder() / "sample-headed-studs-plan.png").string()));
  g.Rebuild_ResetView_ZoomAll();
  const auto columnWidth = [&g] {
    for (TLWPolyline_* p : EntitiesOf<TLWPolyline_>(g.Document()))
      if (p->DWFlag() == 7 && p->PrivateBrush() == "Concrete" && p->Flag38() == 0.0 && p->Thickness() > 0) {
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < p->VertexList().Count(); ++i) {
          lo = std::min(lo, p->VertexList().Items(i).P().x);
          hi = std::max(hi, p->VertexList().Items(i).P().x);
        }
        return hi - lo;
      }
    return -1.0;
  };
  EXPECT_NEAR(columnWidth(), 2 * before, 1e-6);
  // The width changes through the data module's queue, whose handler passes the tag on to the
  // data module and the graphic as the main form does.
  dm.SetOnParameterChange([&dm, &g](std::int32_t tag) {
    dm.NotifyChange(tag);
    g.NotifyChange(tag);
  });
  const int rebuilds = g.Rebuilds;
  dm.CurrentPosition()->FFixture.SetOutline(MmToDisplayLength(2 * before + 100), 0, false);
  dm.AddParameterChange(2001);
  EXPECT_EQ(g.Rebuilds, rebuilds + 1);
  EXPECT_NEAR(columnWidth(), 2 * before + 100, 1e-6);
}

}  // namespace korvant::graphictest
