// Product models: loaded once per graphic into a block named after the file, only plain names
// inside the Common folder; hostile names and damaged files load nothing and the scene builds.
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
  // The catalogue names the shoe's model as an IFC file; its mesh is the OBJ of the same stem.
  TModelFolder models({{"KV-CS-24.obj", ModelBox}, {"AB_24_C_D.obj", ModelBox}});
  auto scene = RectangularScene(4);
  scene->Shoe = SceneShoe("KV-CS-24.ifc");
  TSceneInputs inputs(scene.get());
  inputs.Shoes = {scene->Shoe.get()};
  inputs.Anchors = {scene->Anchor.get()};
  TTestColumnGraphic g(std::make_unique<TFakeViewHost>(), inputs);
  ASSERT_NE(g.Document().Blockliste().GetBlockByName("KV-CS-24.ifc"), nullptr);
  g.Rebuild();
  std::vector<TInsert_*> shoes, anchors;
  for (TInsert_* i : EntitiesOf<TInsert_>(g.Document()))
    (i->BlockName() == "KV-CS-24.ifc" ? shoes : anchors).push_back(i);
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

}  // namespace korvant::graphictest
