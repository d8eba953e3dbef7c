// The report's pictures on Mesa's software renderer: the joint plan's chains of dimensions, the
// hole numbers, the zoom margin that belongs to the pictures only, the system view's size and its
// load cases; the pictures are written to test-output/report_column for the developer to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// Probes of a picture: a pixel near a place (within aReach pixels) that satisfies a colour test.
using TColourTest = std::function<bool(QRgb)>;
bool Dark(QRgb c) { return qGray(c) < 110; }
bool White(QRgb c) { return c == qRgb(255, 255, 255); }
bool Red(QRgb c) { return qRed(c) > 120 && qGreen(c) < 60 && qBlue(c) < 60; }
bool Green(QRgb c) { return qGreen(c) > 120 && qRed(c) < 60 && qBlue(c) < 60; }
bool Near(const QImage& aImage, QPointF aAt, const TColourTest& aTest, int aReach = 2) {
  for (int dy = -aReach; dy <= aReach; ++dy)
    for (int dx = -aReach; dx <= aReach; ++dx) {
      const QPoint p(int(std::lround(aAt.x())) + dx, int(std::lround(aAt.y())) + dy);
      if (aImage.rect().contains(p) && aTest(aImage.pixel(p))) return true;
    }
  return false;
}
bool AllNear(const QImage& aImage, QPointF aAt, const TColourTest& aTest, int aReach) {
  for (int dy = -aReach; dy <= aReach; ++dy)
    for (int dx = -aReach; dx <= aReach; ++dx)
      if (!aTest(aImage.pixel(int(std::lround(aAt.x())) + dx, int(std::lround(aAt.y())) + dy))) return false;
  return true;
}
// The first pixel from aFrom in steps of aStep (whole pixels) that passes aTest; the start if none.
QPoint FirstFrom(const QImage& aImage, QPoint aFrom, QPoint aStep, const TColourTest& aTest) {
  for (QPoint p = aFrom + aStep; aImage.rect().contains(p); p += aStep)
    if (aTest(aImage.pixel(p))) return p;
  return aFrom;
}
// The bounding box of the pixels that are not white.
QRect DrawnBox(const QImage& aImage) {
  QRect box;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x)
      if (!White(aImage.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

// A top view's scale and origin in the picture: world (x, y) in mm lands at Centre + Scale·(x, −y).
struct TPlanMapping {
  QPointF Centre;
  double Scale;
  QPointF At(double x, double y) const { return Centre + QPointF(Scale * x, -Scale * y); }
};
// From the drawn extent of a column picture, whose outline is its widest line: aWidth mm across.
TPlanMapping MappingFromExtent(const QImage& aImage, double aWidth) {
  const QRect box = DrawnBox(aImage);
  return {QRectF(box).center(), (box.width() - 1) / aWidth};
}

// The numbered circles of the holes (radius = half the product size) sit at the holes; between
// them the column is empty; the dashed x axis (red) and y axis (green) start at the origin.
void ExpectHoleNumbersAndAxes(const QImage& aImage, const TPlanMapping& aMap, const std::vector<TPoint2D>& aHoles,
                              double aRadius, const std::string& aName) {
  for (const TPoint2D& h : aHoles) {
    for (const auto& [dx, dy] : {std::pair{aRadius, 0.0}, {-aRadius, 0.0}, {0.0, aRadius}, {0.0, -aRadius}})
      EXPECT_TRUE(Near(aImage, aMap.At(h.x + dx, h.y + dy), Dark)) << aName << ": ring of the hole at " << h.x << ", " << h.y;
  }
  // Dashes: some of a 30 px stretch of each axis has its colour.
  const QPointF xAxis = aMap.At(40, 0), yAxis = aMap.At(0, 40);
  bool red = false, green = false;
  for (int i = -15; i <= 15; ++i) {
    red = red || Near(aImage, xAxis + QPointF(i, 0), Red, 1);
    green = green || Near(aImage, yAxis + QPointF(0, i), Green, 1);
  }
  EXPECT_TRUE(red) << aName << ": x axis";
  EXPECT_TRUE(green) << aName << ": y axis";
}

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
  // The rectangular scene: a 400 × 400 column, holes at (±130, ±130); the circular one: Ø 500,
  // holes at 150 on the axes. The product size is 24 mm: hole circles of radius 12.
  struct TCase {
    const char* name;
    std::unique_ptr<TColumnScene> (*make)();
    double width;
    std::vector<TPoint2D> holes;
  };
  const TCase cases[] = {
      {"rectangular-4", [] { return graphictest::RectangularScene(4); }, 400, {{130, 130}, {-130, 130}, {-130, -130}, {130, -130}}},
      {"circle", [] { return graphictest::CircularScene(); }, 500, {{150, 0}, {0, 150}, {-150, 0}, {0, -150}}}};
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
      // White around the drawing (no backdrop).
      EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << name;
      SavePicture(image, name);
    }
    const QImage& joint = pictures[0].second;
    const QImage& column = pictures[1].second;
    const QImage& shoes = pictures[2].second;

    // The column picture holds the outline and what lies inside: its drawn extent is the outline,
    // centred on the picture and filling it but for the pictures' small margin.
    const TPlanMapping map = MappingFromExtent(column, c.width);
    EXPECT_NEAR(map.Centre.x(), 511.5, 2) << c.name;
    EXPECT_NEAR(map.Centre.y(), 511.5, 2) << c.name;
    EXPECT_GT(map.Scale * c.width, 0.97 * 1024) << c.name;
    EXPECT_LT(map.Scale * c.width, 0.995 * 1024) << c.name;
    ExpectHoleNumbersAndAxes(column, map, c.holes, 12, std::string(c.name) + " column");
    EXPECT_TRUE(AllNear(column, map.At(-0.25 * c.width, -0.25 * c.width + 40), White, 3)) << c.name << ": empty inside";

    // The joint plan adds chains of dimensions outside, so its scale is its own: the outline is the
    // first dark line right and left of the origin, on a row above the x axis and its letter.
    if (std::string(c.name) == "rectangular-4") {
      const QPoint row(512, 512 - 60);
      const int right = FirstFrom(joint, row + QPoint(4, 0), {1, 0}, Dark).x();
      const int left = FirstFrom(joint, row - QPoint(4, 0), {-1, 0}, Dark).x();
      const TPlanMapping plan{QPointF((left + right) / 2.0, 512), (right - left) / 400.0};
      EXPECT_GT(plan.Scale, 0.5) << "the plan's outline was found";
      for (const TPoint2D& h : c.holes)
        EXPECT_TRUE(Near(joint, plan.At(h.x + 12, h.y), Dark)) << "joint: hole at " << h.x << ", " << h.y;
      // The top chain's extension lines rise from the outline at x = ±130 (and ±200); between
      // them, above the outline, nothing.
      const double above = -40 / plan.Scale;  // 40 px above the outline's top edge
      for (const double x : {-130.0, 130.0})
        EXPECT_TRUE(Near(joint, plan.At(x, 200 - above), Dark)) << "joint: extension line at x = " << x;
      EXPECT_TRUE(AllNear(joint, plan.At(0, 200 - above), White, 3)) << "joint: nothing between the extension lines";
    }

    // The shoes picture stands on the scene's backdrop; the scene is symmetric about both axes, so
    // the first line met from the centre lies as far to the right as to the left, up as down.
    const QColor backdrop = shoes.pixelColor(512, 512);
    EXPECT_NE(backdrop, QColor(Qt::white)) << c.name << ": shoes on the backdrop";
    const QPoint middle(512, 512);
    const QRgb centre = shoes.pixel(middle);
    const auto other = [&shoes, centre](QPoint aFrom, QPoint aStep) {
      return FirstFrom(shoes, aFrom, aStep, [centre](QRgb c) { return c != centre; });
    };
    const int r = other(middle, {1, 0}).x() - 512, l = 512 - other(middle, {-1, 0}).x();
    const int u = 512 - other(middle, {0, -1}).y(), d = other(middle, {0, 1}).y() - 512;
    EXPECT_GT(r, 0) << c.name << ": a line around the centre";
    EXPECT_NEAR(r, l, 2) << c.name;
    EXPECT_NEAR(u, d, 2) << c.name;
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
