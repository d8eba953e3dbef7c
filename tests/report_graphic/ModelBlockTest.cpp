// Product models: loaded once per graphic into a block named after the file, only plain names
// inside the Common folder; hostile names, damaged files and unknown formats load nothing and the
// scene builds; the build's models have the sizes of their catalogue rows.
#include <QColor>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cad/entities/mesh/FreeForm.h"
#include "design/datamodule/CustomDataModule.h"
#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant::graphictest {

namespace {
const char* const ModelBox =
    "v -10 -10 0\nv 10 -10 0\nv 10 10 0\nv -10 10 0\nv -10 -10 20\nv 10 -10 20\nv 10 10 20\nv -10 10 20\n"
    "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

void WriteText(const std::filesystem::path& aPath, const std::string& aText) {
  std::filesystem::create_directories(aPath.parent_path());
  std::ofstream(aPath, std::ios::binary) << aText;
}

// An installation of its own below a temporary folder, with the model files named written into
// its Common folder.
struct TModelFolder {
  explicit TModelFolder(const std::vector<std::pair<std::string, const char*>>& aFiles) {
    for (const auto& [name, text] : aFiles) WriteText(Common / name, text);
  }
  TTempFolder Folder{"korvant-graphic"};
  TPlatformFoldersScope Scope{TPlatformFolders::BelowRoot(Folder.Root)};
  const std::filesystem::path Common = TKorvantUtils::CommonPath();
};
}  // namespace

TEST(ModelBlocks, LoadedOnceConfinedToCommonAndDamagedFilesSkipped) {
  TModelFolder models({{"SHOE_24.obj", ModelBox}, {"AB_24_C_D.obj", ModelBox}, {"broken.obj", "v 1 2\nf 1 2 x\n"}});
  const std::filesystem::path& common = models.Common;
  const TTempFolder& folder = models.Folder;
  WriteText(folder.Root / "outside.obj", ModelBox);
  std::filesystem::create_symlink(folder.Root / "outside.obj", common / "link.obj");

  auto scene = RectangularScene(4);
  TSceneInputs inputs(scene.get());
  inputs.Shoes = {scene->Shoe.get(), scene->Shoe.get()};
  inputs.Anchors = {scene->Anchor.get()};
  auto host = std::make_unique<TFakeViewHost>();
  TTestColumnGraphic g(std::move(host), inputs);
  // The shoe listed twice and the anchor of family AB/C-D, diameter 24: two blocks.
  TCAD_BlockList& blocks = g.Document().Blockliste();
  ASSERT_EQ(blocks.Count(), 2);
  EXPECT_NE(blocks.GetBlockByName("SHOE_24.obj"), nullptr);
  EXPECT_NE(blocks.GetBlockByName("AB_24_C_D.obj"), nullptr);
  EXPECT_EQ(blocks.GetBlockByName("SHOE_24.obj")->EntityList().GetItem(0)->ColIndex(), 152);
  EXPECT_EQ(g.LoadModelBlock("SHOE_24.obj"), nullptr);  // loaded already
  for (const std::string& name : std::vector<std::string>{"../outside.obj", (folder.Root / "outside.obj").string(), std::string("link.obj"),
                                 std::string("sub/SHOE_24.obj"), std::string("missing.obj"), std::string("broken.obj"),
                                 std::string()})
    EXPECT_EQ(g.LoadModelBlock(name), nullptr) << name;
  EXPECT_EQ(blocks.Count(), 2);
  EXPECT_FALSE(g.ModelMessages().empty());  // the broken file's reader error
  g.Rebuild();
  EXPECT_GT(Inventory(g.Document()).size(), 5u);
}

TEST(ModelBlocks, ShoesAndAnchorsStandOnTheirBolts) {
  TModelFolder models({{"KV-CS-24.obj", ModelBox}, {"AB_24_C_D.obj", ModelBox}});
  auto scene = RectangularScene(4);
  scene->Shoe = SceneShoe("KV-CS-24.obj");
  TSceneInputs inputs(scene.get());
  inputs.Shoes = {scene->Shoe.get()};
  inputs.Anchors = {scene->Anchor.get()};
  TTestColumnGraphic g(std::make_unique<TFakeViewHost>(), inputs);
  ASSERT_NE(g.Document().Blockliste().GetBlockByName("KV-CS-24.obj"), nullptr);
  g.Rebuild();
  std::vector<TInsert_*> shoes, anchors;
  for (TInsert_* i : EntitiesOf<TInsert_>(g.Document()))
    (i->BlockName() == "KV-CS-24.obj" ? shoes : anchors).push_back(i);
  ASSERT_EQ(shoes.size(), 4u);
  ASSERT_EQ(anchors.size(), 4u);
  for (TInsert_* a : anchors) EXPECT_EQ(a->BlockName(), "AB_24_C_D.obj");
  // The hole (130, 130) points at the centre, angle atan2(-130, -130) = -135°: the shoe stands
  // 1 mm towards the centre, at 130 - cos 45° = 129.29289 in x and y, on the joint's top (z = 0),
  // turned by -135° + 90° = -45°; the anchor at the same x and y on the base, z = -30 (joint).
  const double c = 130 - std::sqrt(0.5);
  EXPECT_TRUE(shoes[0]->P1().Equals({c, c, 0}, 1e-9));
  EXPECT_NEAR(shoes[0]->Angle(), -std::numbers::pi / 4, 1e-12);
  EXPECT_TRUE(shoes[0]->Scale().Equals({1, 1, 1}, 0));
  EXPECT_TRUE(anchors[0]->P1().Equals({c, c, -30}, 1e-9));
  EXPECT_NEAR(anchors[0]->Angle(), -std::numbers::pi / 4, 1e-12);
  // The model's corner (10, -10, 20) turned by -45° lands at (0, -14.142) from the insertion point.
  const TPoint3D corner = TPoint3D{10, -10, 20}.Transform(shoes[0]->OCS_WCS());
  EXPECT_TRUE(corner.Equals({c, c - 20 * std::sqrt(0.5), 20}, 1e-9));
  // The plan picture for the report keeps the models.
  QImage plan(64, 64, QImage::Format_RGBA8888);
  g.DrawToBitmap_ViewGrafikFromTop(false, plan);
  EXPECT_EQ(EntitiesOf<TInsert_>(g.Document()).size(), 8u);
  // No block of a name, or no model name (an anchor that is no European anchor): no insert.
  g.AddConstruction("Main", "Test", false, 9999);
  EXPECT_EQ(g.NewBlockInsert("missing.obj", {0, 0, 0}, 0), nullptr);
  EXPECT_EQ(g.NewBlockInsert("", {0, 0, 0}, 0), nullptr);
}

// A catalogue entry naming a model in a format no reader knows: nothing drawn in its place (not
// even the OBJ of the same stem that lies beside it), and the model messages say which entry and
// which format.
TEST(ModelBlocks, AModelOfAnUnknownFormatDrawsNothingAndSaysSo) {
  TModelFolder models({{"KV-CS-24.obj", ModelBox}, {"KV-CS-24.ifc", ModelBox}, {"AB_24_C_D.obj", ModelBox}});
  auto scene = RectangularScene(4);
  scene->Shoe = SceneShoe("KV-CS-24.ifc");
  TSceneInputs inputs(scene.get());
  inputs.Shoes = {scene->Shoe.get()};
  inputs.Anchors = {scene->Anchor.get()};
  TTestColumnGraphic g(std::make_unique<TFakeViewHost>(), inputs);
  EXPECT_EQ(g.Document().Blockliste().GetBlockByName("KV-CS-24.ifc"), nullptr);
  EXPECT_EQ(g.Document().Blockliste().GetBlockByName("KV-CS-24.obj"), nullptr);
  ASSERT_EQ(g.ModelMessages().size(), 1u);
  EXPECT_EQ(g.ModelMessages()[0],
            "The product model KV-CS-24.ifc is not drawn: no reader of this program knows its format (.ifc).");
  g.Rebuild();
  std::size_t shoes = 0, anchors = 0;
  for (TInsert_* i : EntitiesOf<TInsert_>(g.Document())) (i->BlockName() == "AB_24_C_D.obj" ? anchors : shoes)++;
  EXPECT_EQ(shoes, 0u);
  EXPECT_EQ(anchors, 4u);
  // A name without an extension is no known format either; a known one in capitals is.
  EXPECT_EQ(g.LoadModelBlock("KV-CS-24"), nullptr);
  EXPECT_EQ(g.ModelMessages().size(), 2u);
  std::filesystem::copy_file(models.Common / "KV-CS-24.obj", models.Common / "KV-CS-30.OBJ");
  EXPECT_NE(g.LoadModelBlock("KV-CS-30.OBJ"), nullptr);
  EXPECT_EQ(g.ModelMessages().size(), 2u);
}

namespace {
// The build's product models, copied into the Common folder of a test installation.
struct TBuiltModels {
  TBuiltModels() {
    std::filesystem::create_directories(Common);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path()))
      if (entry.path().extension() == ".obj") std::filesystem::copy_file(entry.path(), Common / entry.path().filename());
  }
  TTempFolder Folder{"korvant-built-models"};
  TPlatformFoldersScope Scope{TPlatformFolders::BelowRoot(Folder.Root)};
  const std::filesystem::path Common = TKorvantUtils::CommonPath();
};

struct TBox {
  std::array<double, 3> Min{1e300, 1e300, 1e300}, Max{-1e300, -1e300, -1e300};
};

// The extent of a loaded model block's triangles, as the graphic read it.
TBox BlockBox(TTestColumnGraphic& g, const std::string& aName) {
  TBox box;
  TCAD_Block* block = g.Document().Blockliste().GetBlockByName(aName);
  if (block == nullptr || block->EntityList().Count() != 1) return box;
  const auto* form = dynamic_cast<const TFreeForm_*>(block->EntityList().GetItem(0));
  if (form == nullptr) return box;
  for (const TAffineVector& v : form->MeshObjects().ExtractTriangles())
    for (std::size_t i = 0; i < 3; ++i) {
      box.Min[i] = std::min(box.Min[i], static_cast<double>(v[i]));
      box.Max[i] = std::max(box.Max[i], static_cast<double>(v[i]));
    }
  return box;
}
}  // namespace

// The generated models of the sample catalogue, read by the graphic as the program reads them,
// have the sizes of their catalogue rows. Hand values from catalog/sample/*.sql (local frame:
// z = 0 under the shoe, on top of the base for an anchor; -y into the column):
// - shoe KV-CS-24 (shoe_param n = 3: width 120, thickness 30, height 150, front bar 16, rear bar
//   14): anchor bars outside the side plates, x = ±(120/2 + 16) = ±76; from the rear bars, which
//   lie RearBarDistance = 40 + 14 = 54 behind the bolt, less half a bar: y = -(54 - 7) = -47, to
//   the face, y = 120/2 = 60; z = 0 … 150. Its anchor bars end at FrontBarTop = 150 - 20 = 130.
// - shoe KV-CS-16 (n = 1: 90, 20, 110, 12, 10): x = ±(45 + 12) = ±57, y = -(50 - 5) = -45 … 45,
//   z = 0 … 110; bars to 110 - 20 = 90.
// - headed bolt KORVANT HB M24 (size_param: hef 410, head 19 thick, dh 60, plate 30): first
//   article tfix = 30 + 50 = 80, MSU = round(1.6 · 24 + 10) + 19 = 67, l = 410 + 80 + 67 = 557;
//   hnom = 410 + 19 = 429; the head ±30, z = -429 … 557 - 429 = 128.
// - bonded rod KORVANT VR M16 (hef 200, plate 20): tfix 70, MSU round(35.6) = 36, l = 306;
//   threaded ±8 from z = -200 up to 306 - 200 = 106.
// - anchor bars TRM/A2 M24 (sample_anchor_bars.sql: hef 410, plate 30): tfix 80, MSU 48,
//   l = 538; thread ±12 from 538 - 410 = 128 down to one diameter below the base top, -24 (the
//   bars below are the graphic's).
TEST(ModelBlocks, GeneratedModelsHaveTheSizesOfTheirCatalogueRows) {
  TBuiltModels models;
  TSceneInputs inputs(nullptr);
  TTestColumnGraphic g(std::make_unique<TFakeViewHost>(), inputs);
  struct TCase {
    const char* Name;
    TBox Expected;
  };
  const TCase cases[] = {
      {"KV-CS-24.obj", {{-76, -47, 0}, {76, 60, 150}}},
      {"KV-CS-16.obj", {{-57, -45, 0}, {57, 45, 110}}},
      {"KORVANT HB_24.obj", {{-30, -30, -429}, {30, 30, 128}}},
      {"KORVANT VR_16.obj", {{-8, -8, -200}, {8, 8, 106}}},
      {"TRM_24_A2.obj", {{-12, -12, -24}, {12, 12, 128}}},
  };
  for (const TCase& c : cases) {
    ASSERT_NE(g.LoadModelBlock(c.Name), nullptr) << c.Name;
    const TBox box = BlockBox(g, c.Name);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(box.Min[i], c.Expected.Min[i], 1e-3) << c.Name << " axis " << i;
      EXPECT_NEAR(box.Max[i], c.Expected.Max[i], 1e-3) << c.Name << " axis " << i;
    }
  }
  // The anchor bars' tops: the highest point outside the side plates.
  const auto barTop = [&g](const char* aName, double aOutside) {
    double top = -1e300;
    const auto* form = dynamic_cast<const TFreeForm_*>(g.Document().Blockliste().GetBlockByName(aName)->EntityList().GetItem(0));
    for (const TAffineVector& v : form->MeshObjects().ExtractTriangles())
      if (std::abs(v[0]) > aOutside + 1e-3) top = std::max(top, static_cast<double>(v[2]));
    return top;
  };
  EXPECT_NEAR(barTop("KV-CS-24.obj", 60), 130, 1e-3);
  EXPECT_NEAR(barTop("KV-CS-16.obj", 45), 90, 1e-3);
  // Every model of the sample catalogue is there and reads.
  EXPECT_TRUE(g.ModelMessages().empty());
}

// The sample with four shoes (column_headed_studs.kvl: KORVANT CS 24 at the corners) drawn off
// screen with the build's models, at the size and camera of the graphic's own view: each shoe's
// anchor bars show the models' colour (index 152, a blue with no red) at their place, the middle
// of each bar: local (±(120/2 + 16/2), (-47 + 60)/2, (30 + 130)/2) = (±68, 6.5, 80) turned and
// moved by the shoe's insert. The bars stand 20 mm outside a box of the shoe's base plate width.
TEST(ModelBlocks, TheSampleDrawsItsShoesWhereTheyStand) {
  TBuiltModels models;
  Tdm dm({"KORVANT.Plinthos", std::string(KORVANT_DESIGN_DATA) + "/column_headed_studs.kvl"}, KORVANT_SAMPLE_DB);
  ASSERT_NE(dm.CurrentPosition(), nullptr) << dm.StartupMessage();
  dm.NotifyChange(0);
  ASSERT_NE(dm.CurrentColumnShoe(), nullptr);
  ASSERT_EQ(dm.CurrentColumnShoe()->ModelFile(), "KV-CS-24.obj");
  TDataModuleInputs inputs(dm);
  auto host = std::make_unique<TFakeViewHost>();
  host->W = 800;
  host->H = 600;
  TTestColumnGraphic g(std::move(host), inputs);
  ZoomAllOverDrawnFrames(g);
  {
    // One more frame: the view's projection is then the one the picture below is drawn with.
    RecordingGL gl;
    gl.SetRecording(false);
    TRenderContextInfo rci(gl);
    g.View().Render(rci);
    GraphicFontManager()->DropContext(&gl);
  }
  const QImage image = PictureToImage(g.RenderPicture(800, 600, 1.0, false));
  image.save(QString::fromStdString((PictureFolder() / "sample-4-shoes-models.png").string()));
  std::vector<TInsert_*> shoes;
  for (TInsert_* i : EntitiesOf<TInsert_>(g.Document()))
    if (i->BlockName() == "KV-CS-24.obj") shoes.push_back(i);
  ASSERT_EQ(shoes.size(), 4u);
  const auto shoeColoured = [](QRgb aPixel) { return qRed(aPixel) < 90 && qBlue(aPixel) > qRed(aPixel) + 50; };
  int bars = 0, coloured = 0;
  std::string others;
  for (TInsert_* shoe : shoes)
    for (const double x : {-68.0, 68.0}) {
      const TPoint3D world = TPoint3D{x, 6.5, 80}.Transform(shoe->OCS_WCS());
      const TPoint p = g.View().CAD_to_Screen(world, nullptr);
      ASSERT_TRUE(image.rect().contains(p.X, p.Y)) << p.X << " " << p.Y;
      ++bars;
      const QRgb pixel = image.pixel(p.X, p.Y);
      if (shoeColoured(pixel))
        ++coloured;
      else
        others += " (" + std::to_string(p.X) + ", " + std::to_string(p.Y) + "): " + QColor(pixel).name().toStdString();
    }
  // A bar may hide behind a dimension text or a corner bar of the column; most show.
  EXPECT_GE(coloured, bars - 2) << coloured << " of " << bars << others;
}

}  // namespace korvant::graphictest
