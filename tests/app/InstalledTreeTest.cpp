// The design program on an installed tree (a `cmake --install` into a temporary prefix, named by
// KORVANT_INSTALLED_TREE; the ctest entry app_installed_tree_xvfb installs it and runs these
// tests on a virtual X server): the program reads its catalogue, language files, report
// pictures and product models from the installation's Common/, not from the build tree. On each
// sample project the 3-D view draws the column shoes from their installed models: at the
// screen position of a point inside each model (read from the installed OBJ file, placed by the
// shoe's insert and projected by the view's camera) the frame shows the shoes' blue.

#include <QDir>
#include <QImage>

#include <array>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "app/shell/ColumnParts.h"
#include "app/shell/PlinthosProgram.h"
#include "cad/document/CADDocument.h"
#include "cad/document/CADView.h"
#include "cad/entities/drafting/CADInsert.h"
#include "cad/view/CADViewWidget.h"
#include "catalog/ColumnDbProvider.h"
#include "report/graphic/ColumnGraphic.h"
#include "report/graphic/qt/QtViewHost.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

fs::path InstalledTree() {
  const char* tree = std::getenv("KORVANT_INSTALLED_TREE");
  return tree != nullptr ? fs::path(tree) : fs::path();
}

// A point inside the bounding box of an OBJ file's vertices: the middle, moved along the model's
// x by 0.35 of its width, away from the anchor rod that stands in the shoe's axis (the anchors'
// models have the shoes' colour too); nothing without vertices.
std::optional<TPoint3D> ModelProbePoint(const fs::path& aFile) {
  std::ifstream in(aFile);
  std::string line;
  std::array<double, 3> lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::max()};
  std::array<double, 3> hi{-lo[0], -lo[1], -lo[2]};
  bool any = false;
  while (std::getline(in, line)) {
    if (line.rfind("v ", 0) != 0) continue;
    std::istringstream values(line.substr(2));
    std::array<double, 3> v{};
    if (!(values >> v[0] >> v[1] >> v[2])) continue;
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], v[i]);
      hi[i] = std::max(hi[i], v[i]);
    }
    any = true;
  }
  if (!any) return std::nullopt;
  return TPoint3D{(lo[0] + hi[0]) / 2 + 0.35 * (hi[0] - lo[0]), (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
}

// The shoes' colour (index 152, a mid blue) lit from any side: blue clearly above red and green.
// The backdrop (210, 215, 242 to white) and the grey concrete are not.
bool IsShoeBlue(QRgb aPixel) {
  const int r = qRed(aPixel), g = qGreen(aPixel), b = qBlue(aPixel);
  return b >= 60 && r * 2 < b && g < b;
}

// Whether a pixel of the shoes' blue lies within aRadius pixels of (x, y).
bool ShoeBlueNear(const QImage& aFrame, int x, int y, int aRadius) {
  for (int dy = -aRadius; dy <= aRadius; ++dy)
    for (int dx = -aRadius; dx <= aRadius; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < aFrame.width() && py < aFrame.height() && IsShoeBlue(aFrame.pixel(px, py)))
        return true;
    }
  return false;
}

std::vector<TInsert_*> InsertsOf(TCAD_Document& aDocument, const std::string& aBlockName) {
  std::vector<TInsert_*> found;
  aDocument.Floors().AnyObject([&](TUniversalCADObject& o) {
    if (o.Entities() != nullptr)
      for (int i = 0; i < o.Entities()->Count(); ++i)
        if (auto* insert = dynamic_cast<TInsert_*>(o.Entities()->GetItem(i)); insert && insert->BlockName() == aBlockName)
          found.push_back(insert);
    return false;
  });
  return found;
}

// The program as installed: its executable in <tree>/Plinthos, so its Common/ is the tree's;
// the settings below a temporary root; no update client is started.
class TInstalledProgram : public TPlinthosProgram {
 public:
  std::function<int(TfrmColumnMain&)> Loop;

 protected:
  void StartUpdateClient(const std::string& /*aParameters*/) override {}
  int Exec(TfrmColumnMain& aWindow) override { return Loop(aWindow); }
};

struct TInstalledTree : ::testing::Test {
  TInstalledTree() {
    RequireApplication();
    Folders.ExecutableFile = Tree / "Plinthos" / "KORVANT.Plinthos";
    Scope = std::make_unique<TPlatformFoldersScope>(Folders);
    UpdateConfig_Free();
    TKorvantRegistry().WriteIntegerValue(TKorvantRegistry::BaseKey(), "Language", LANG_ENGLISH_UK);
    ResProvider().UpdateCurrentResPairs();
  }
  ~TInstalledTree() override {
    UpdateConfig_Free();
    Scope.reset();
    ResProvider().UpdateCurrentResPairs();
  }
  const fs::path Tree = InstalledTree();
  TTempFolder Temp{"korvant-installed"};
  TPlatformFolders Folders = TPlatformFolders::BelowRoot(Temp.Root);
  std::unique_ptr<TPlatformFoldersScope> Scope;
  TScriptedDialogs Scripted;
  TDialogsScope DialogsScope{Scripted};
};

TEST_F(TInstalledTree, EachSampleShowsItsShoesFromTheInstalledModels) {
  ASSERT_FALSE(Tree.empty()) << "KORVANT_INSTALLED_TREE names no installed tree";
  ASSERT_TRUE(fs::is_regular_file(Tree / "Plinthos" / "KORVANT.Plinthos")) << Tree;
  EXPECT_EQ(TKorvantUtils::CommonPath(), (Tree / "Common").string() + "/");
  for (const char* sample : {"column_headed_studs.kvl", "column_anchor_bars.kvl", "column_bonded_rod.kvl",
                             "column_displacement_controlled.kvl"}) {
    SCOPED_TRACE(sample);
    TInstalledProgram program;
    int shoesSeen = 0;
    std::size_t shoes = 0;
    program.Loop = [&](TfrmColumnMain& aWindow) {
      aWindow.resize(1280, 800);
      aWindow.show();
      for (int i = 0; i < 10; ++i) QApplication::processEvents();
      const TDbColumnShoe* shoe = aWindow.Dm().CurrentColumnShoe();
      EXPECT_NE(shoe, nullptr);
      if (shoe == nullptr) return 1;
      auto& view = dynamic_cast<TColumnGraphicPart&>(aWindow.Graphic());
      TCAD_Document& document = view.Graphic().Document();
      // The model read from the installed Common/ under the catalogue's name.
      const fs::path model = Tree / "Common" / shoe->ModelFile();
      const std::optional<TPoint3D> probe = ModelProbePoint(model);
      EXPECT_TRUE(probe.has_value()) << model;
      EXPECT_NE(document.Blockliste().GetBlockByName(shoe->ModelFile()), nullptr) << shoe->ModelFile();
      const std::vector<TInsert_*> inserts = InsertsOf(document, shoe->ModelFile());
      shoes = inserts.size();
      auto* host = dynamic_cast<TQtViewHost*>(view.Widget());
      EXPECT_TRUE(host != nullptr && host->ViewWidget() != nullptr);
      if (!probe || host == nullptr || host->ViewWidget() == nullptr) return 1;
      const QImage frame = host->ViewWidget()->GLArea().grabFramebuffer();
      frame.save(QString::fromStdString((TestOutput() / ("installed-" + fs::path(sample).stem().string() + ".png")).string()));
      // The view on screen projects through its camera and its turn of the scene.
      TCAD_View& camera = host->ViewWidget()->View();
      for (TInsert_* insert : inserts) {
        const TPoint screen = camera.CAD_to_Screen(probe->Transform(insert->OCS_WCS()), nullptr);
        if (ShoeBlueNear(frame, screen.X, screen.Y, 2)) ++shoesSeen;
        else ADD_FAILURE() << "no shoe at (" << screen.X << ", " << screen.Y << ") of " << frame.width() << " x " << frame.height();
      }
      aWindow.close();
      return 0;
    };
    EXPECT_EQ(program.Run({SampleProject(sample).string()}), 0);
    EXPECT_GT(shoes, 0u);
    EXPECT_EQ(shoesSeen, static_cast<int>(shoes));
    EXPECT_TRUE(Scripted.Errors.empty());
  }
}

}  // namespace
}  // namespace korvant
