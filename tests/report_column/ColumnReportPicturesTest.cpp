// The report's pictures on Mesa's software renderer: the joint plan's chains of dimensions, the
// hole numbers, the zoom margin that belongs to the pictures only, the system view's size and its
// load cases; the pictures are written to test-output/report_column for the developer to look at.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "ReportColumnTestSupport.h"
#include "cad/CADTypes.h"
#include "report/column/ColumnReportGraphics.h"
#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant {
namespace {

using graphictest::TColumnScene;
using graphictest::TSceneInputs;

// The report graphic with its drawing procedure open to the tests.
class TOpenColumnGraphicReport : public TColumnGraphicReport {
 public:
  using TColumnGraphicReport::DrawImage;
  using TColumnGraphicReport::TColumnGraphicReport;
};

// The report's pictures over a builder scene (4 or 6 shoes at ±130 on a 400 × 400 column).
struct TPictureFixture {
  explicit TPictureFixture(std::unique_ptr<TColumnScene> aScene, double aProductSize = 24)
      : Scene(std::move(aScene)) {
    RequireGuiApplication();
    Scene->Position->FProduct.FSize = aProductSize;
    auto inputs = std::make_unique<TSceneInputs>(Scene.get());
    Inputs = inputs.get();
    Pictures = std::make_unique<TColumnReportGraphics>(std::move(inputs));
  }
  TCAD_Document& SketchDocument() { return Pictures->Graphic_Skizze().Document(); }

  std::unique_ptr<TColumnScene> Scene;
  TSceneInputs* Inputs = nullptr;
  std::unique_ptr<TColumnReportGraphics> Pictures;
};

int NonWhitePixels(const QImage& aImage) {
  int count = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) count += aImage.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
  return count;
}

void SavePicture(const QImage& aImage, const std::string& aName) {
  const QString folder = QString(KORVANT_TEST_OUTPUT) + "/report_column";
  QDir().mkpath(folder);
  EXPECT_TRUE(aImage.save(folder + "/" + QString::fromStdString(aName) + ".png"));
}

// The texts of the scene with their world insertion points; the "\f…;" font prefix is cut off.
struct TPlacedText {
  std::string Text;
  TPoint3D At;
  double Height;
};
std::vector<TPlacedText> Texts(TCAD_Document& aDoc) {
  std::vector<TPlacedText> texts;
  for (TMText_* t : graphictest::EntitiesOf<TMText_>(aDoc)) {
    const std::string& s = t->TextStr();
    const auto semicolon = s.find(';');
    texts.push_back({semicolon == std::string::npos ? s : s.substr(semicolon + 1), t->P1().FromOcsToWcs(t->Extrusion()),
                     t->TextHeight()});
  }
  return texts;
}

TEST(ColumnReportPictures, PicturesAre1024SquareAndShowTheColumn) {
  struct TCase {
    const char* name;
    std::unique_ptr<TColumnScene> (*make)();
  };
  const TCase cases[] = {{"rectangular-4", [] { return graphictest::RectangularScene(4); }},
                         {"circle", [] { return graphictest::CircularScene(); }}};
  for (const TCase& c : cases) {
    auto scene = c.make();
    scene->Reinforcement = TReinforcementResult{};
    scene->Reinforcement->Column_nsw = 4;
    TPictureFixture f(std::move(scene));
    const std::pair<const char*, QImage> pictures[] = {{"joint", f.Pictures->CreateImage_Joint()},
                                                        {"column", f.Pictures->DrawImage_Column()},
                                                        {"shoes", f.Pictures->DrawImage_Shoes()}};
    for (const auto& [what, image] : pictures) {
      const std::string name = std::string("picture-") + c.name + "-" + what;
      ASSERT_EQ(image.size(), QSize(1024, 1024)) << name;
      EXPECT_EQ(image.depth(), 24) << name;
      // White around the drawing (no backdrop), and the drawing covers more than a few strokes.
      EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << name;
      EXPECT_GT(NonWhitePixels(image), 1024 * 10) << name;
      SavePicture(image, name);
    }
  }
}

TEST(ColumnReportPictures, JointPlanChainsTheDistinctHoleCoordinates) {
  // Outline -200 … 200 both ways. Four holes at ±130: x chain -200, -130, 130, 200 → 70, 260, 70
  // along the top, the same in y along the right, 400 overall along the bottom and the left. Six
  // holes add x = 0: 70, 130, 130, 70; their y stays two rows. A hole 1e-12 off another's x is
  // the same chain point.
  struct TCase {
    const char* name;
    std::vector<TPoint2D> holes;
    std::vector<std::string> top, right;
  };
  const TCase cases[] = {
      {"2 x 2", {{130, 130}, {-130, 130}, {-130, -130}, {130, -130}}, {"70", "260", "70"}, {"70", "260", "70"}},
      {"3 x 2", {{130, 130}, {0, 130}, {-130, 130}, {-130, -130}, {0, -130}, {130, -130}},
       {"70", "130", "130", "70"}, {"70", "260", "70"}},
      {"same x within SameValue", {{130, 130}, {-130, 130}, {-130 + 1e-12, -130}, {130, -130}},
       {"70", "260", "70"}, {"70", "260", "70"}},
  };
  for (const TCase& c : cases) {
    TPictureFixture f(graphictest::RectangularScene(4));
    designtest::SetHoles(*f.Scene->Position, c.holes);
    f.Pictures->CreateImage_Joint();
    std::map<std::string, std::vector<TPlacedText>> sides;
    for (const TPlacedText& t : Texts(f.SketchDocument())) {
      if (t.Text == "x" || t.Text == "y") continue;
      const char* side = t.At.y > 200 ? "top" : t.At.x > 200 ? "right" : t.At.y < -200 ? "bottom" : "left";
      sides[side].push_back(t);
    }
    const auto texts = [&sides](const char* aSide, bool aByX) {
      auto list = sides[aSide];
      std::sort(list.begin(), list.end(),
                [aByX](const TPlacedText& a, const TPlacedText& b) { return aByX ? a.At.x < b.At.x : a.At.y < b.At.y; });
      std::vector<std::string> out;
      for (const auto& t : list) out.push_back(t.Text);
      return out;
    };
    EXPECT_EQ(texts("top", true), c.top) << c.name;
    EXPECT_EQ(texts("right", false), c.right) << c.name;
    EXPECT_EQ(texts("bottom", true), std::vector<std::string>{"400"}) << c.name;
    EXPECT_EQ(texts("left", false), std::vector<std::string>{"400"}) << c.name;
    // Every dimension has two end spheres; no hole numbers in the joint plan.
    EXPECT_EQ(graphictest::EntitiesOf<TSphere_>(f.SketchDocument()).size(), 2 * (c.top.size() + c.right.size() + 2))
        << c.name;
  }
}

TEST(ColumnReportPictures, HoleNumbersAreTheProductSizeHighButAtMost48) {
  for (const auto& [size, height] : {std::pair{60.0, 48.0}, std::pair{16.0, 16.0}}) {
    TPictureFixture f(graphictest::RectangularScene(4), size);
    f.Pictures->DrawImage_Column();
    std::vector<std::string> numbers;
    for (const TPlacedText& t : Texts(f.SketchDocument())) {
      if (t.Text == "x" || t.Text == "y") {
        EXPECT_DOUBLE_EQ(t.Height, 48);
        continue;
      }
      numbers.push_back(t.Text);
      EXPECT_DOUBLE_EQ(t.Height, height) << size;
    }
    // Numbered in the list's order, each at its hole: the first hole is (130, 130).
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4"}));
    int circles = 0;
    for (TCircle_* c : graphictest::EntitiesOf<TCircle_>(f.SketchDocument())) {
      EXPECT_DOUBLE_EQ(c->Radius(), size / 2);
      EXPECT_EQ(c->LineWidth(), 2);
      ++circles;
    }
    EXPECT_EQ(circles, 4);
  }
}

TEST(ColumnReportPictures, MarginIsThePicturesOwnAndComesBackAlsoAfterAFailure) {
  TPictureFixture f(graphictest::RectangularScene(4));
  TOpenColumnGraphicReport graphic(std::make_unique<TOffscreenViewHost>(800, 600), *f.Inputs);
  // The interactive graphics keep their own margin (3 %).
  const double own = ZoomMarginPercent();
  ASSERT_DOUBLE_EQ(own, 3.0);
  QImage image = f.Pictures->DrawImage_Column();
  EXPECT_DOUBLE_EQ(ZoomMarginPercent(), own);
  // A drawing that fails reaches the caller, leaves the image as it was and the margin restored.
  QImage kept(2, 2, QImage::Format_RGB888);
  kept.fill(Qt::red);
  double during = 0;
  EXPECT_THROW(graphic.DrawImage(kept,
                                 [&during] {
                                   during = ZoomMarginPercent();
                                   throw std::runtime_error("drawing failed");
                                 }),
               std::runtime_error);
  EXPECT_DOUBLE_EQ(during, 0.5);
  EXPECT_DOUBLE_EQ(ZoomMarginPercent(), own);
  EXPECT_EQ(kept.size(), QSize(2, 2));
  EXPECT_EQ(kept.pixel(0, 0), qRgb(255, 0, 0));
  // The next picture after the failure draws as before.
  EXPECT_EQ(f.Pictures->DrawImage_Column(), image);
}

TEST(ColumnReportPictures, SystemViewHasThePageSizeAndNoLoads) {
  TPictureFixture f(graphictest::RectangularScene(4));
  f.Scene->Position->FLoad.FValuesFinal.clear();
  designtest::AddFinalLoad(*f.Scene->Position, {.Vx = 20, .N = -500, .My = 30});
  f.Scene->Position->FLoad.FCurrentLoadFinalIndex = 0;
  f.Scene->Position->FLoad.FCurrentLoadMountingIndex = 0;
  // 185000 / 100 by 236000 / 100 pixels: the band's width by the page's picture height.
  const QImage view = f.Pictures->DrawImage_SystemView(1850, 2360);
  EXPECT_EQ(view.size(), QSize(1850, 2360));
  EXPECT_GT(NonWhitePixels(view), 1850 * 20);
  SavePicture(view, "picture-system-view");
  const auto names = graphictest::ConstructionNames(f.Pictures->Graphic().Document());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Direction"), 0);
  EXPECT_EQ(f.Scene->Position->FLoad.FCurrentLoadFinalIndex, 0);
  EXPECT_EQ(f.Scene->Position->FLoad.FCurrentLoadMountingIndex, 0);
  // With its load case current the same graphic draws the load's arrows.
  f.Pictures->Graphic().Rebuild();
  const auto withLoads = graphictest::ConstructionNames(f.Pictures->Graphic().Document());
  EXPECT_GT(std::count(withLoads.begin(), withLoads.end(), "Direction"), 0);
}

}  // namespace
}  // namespace korvant
