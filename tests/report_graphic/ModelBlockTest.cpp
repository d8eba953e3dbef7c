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
}  // namespace

TEST(ModelBlocks, LoadedOnceConfinedToCommonAndDamagedFilesSkipped) {
  TTempFolder folder("korvant-graphic");
  TPlatformFoldersScope scope(TPlatformFolders::BelowRoot(folder.Root));
  const std::filesystem::path common = TKorvantUtils::CommonPath();
  WriteText(common / "SHOE_24.obj", ModelBox);
  WriteText(common / "AB_24_C_D.obj", ModelBox);
  WriteText(common / "broken.obj", "v 1 2\nf 1 2 x\n");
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

}  // namespace korvant::graphictest
