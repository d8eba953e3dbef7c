#pragma once
// Column scenes for the connection-graphic tests and benchmarks: 4 and 6 shoes, a circular
// column and a base column, each with shoe and anchor, and the input source over them.

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "report/graphic/ColumnGraphic.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant::graphictest {

// A column position with its shoe and anchor (family and group kept alive with it).
struct TColumnScene {
  std::unique_ptr<TAnchorParameterPosition> Position;
  std::unique_ptr<TDbColumnShoe> Shoe;
  TFamilie Family;
  TGruppe Group;
  std::unique_ptr<TDuebel_EN1992_4Mechanical> Anchor;
  std::optional<TReinforcementResult> Reinforcement;
  ~TColumnScene() { Anchor.reset(); }
};

// Column shoe geometry used by the scenes: height 300, plate 30, front bars end at 400, rear bars
// Ø 20 at 150 above the underside, 60 behind the bolt.
inline std::unique_ptr<TDbColumnShoe> SceneShoe(const std::string& aModelFile = "SHOE_24.obj") {
  return designtest::ColumnShoe(300, 24, 0, {}, 25, 30,
                                {{"Height", 300}, {"FrontBarTop", 400}, {"RearBarDiameter", 20},
                                 {"RearBarBottom", 150}, {"RearBarDistance", 60}},
                                aModelFile);
}

inline void SetAnchorFamily(TColumnScene& aScene, const std::string& aFamily, TKrafteinleitungType aType,
                            const std::string& aDiameter = "M24") {
  aScene.Family.SetName(aFamily);
  aScene.Family.Krafteinleitung = aType;
  aScene.Group.SetFamilie(&aScene.Family);
  aScene.Anchor = designtest::Anchor(353, 150, 1.5, 24, 300);
  aScene.Anchor->Durchmesser = aDiameter;
  aScene.Anchor->SetGruppe(&aScene.Group);
}

// A 400 × 400 column 3000 mm high on a 1600 × 1600 × 800 foundation (all edges real), a
// 30 mm grouted joint, shoes at the corners or along the sides, four Ø 25 corner bars.
inline std::unique_ptr<TColumnScene> RectangularScene(int aShoes) {
  auto scene = std::make_unique<TColumnScene>();
  scene->Position = designtest::RectangularColumn(400, 400);
  TAnchorParameterPosition& pos = *scene->Position;
  pos.FFixture.FPlateThickness = Millimetres(3000);
  pos.FFixture.FMountingType = TDuebelBiegungType::dbtUnterfuetterung;
  pos.FFixture.FMountingDistance = Millimetres(30);
  if (aShoes == 4) {
    designtest::SetCornerHoles(pos, 130, 130);
  } else {
    designtest::SetHoles(pos, {{130, 130}, {0, 130}, {-130, 130}, {-130, -130}, {0, -130}, {130, -130}});
  }
  // The holes point into the column (angle towards the centre).
  for (auto& h : pos.FFixture.FHoles) h->FAngle = std::atan2(-h->Fy, -h->Fx) * 180 / std::numbers::pi;
  designtest::SetBars(pos, 25, {{-150, -150}, {150, -150}, {150, 150}, {-150, 150}});
  pos.FFixture.FReinforcement.FStirrupDiameter = Millimetres(10);
  pos.FFixture.FReinforcement.FCover = Millimetres(30);
  pos.FBase.FOutline.clear();
  for (const auto& [x, y] : {std::pair{-800.0, -800.0}, {800.0, -800.0}, {800.0, 800.0}, {-800.0, 800.0}})
    pos.FBase.FOutline.New(x, y, true, 800);
  pos.FBase.FThickness = Millimetres(800);
  pos.FBase.FAggregateSize = Millimetres(16);
  pos.FBase.FReinforcement.FCoverSide = Millimetres(50);
  designtest::SetBaseStirrups(pos, 12, TStirrupType::closed, 8, TBondConditionType::none, 40, 40);
  scene->Shoe = SceneShoe();
  SetAnchorFamily(*scene, "AB/C-D", TKrafteinleitungType::Kopfbolzen);
  return scene;
}

inline std::unique_ptr<TColumnScene> CircularScene() {
  auto scene = RectangularScene(4);
  auto circle = designtest::CircularColumn(500);
  circle->FFixture.FPlateThickness = Millimetres(3000);
  circle->FFixture.FMountingType = TDuebelBiegungType::dbtUnterfuetterung;
  circle->FFixture.FMountingDistance = Millimetres(30);
  circle->FBase.Assign(scene->Position->FBase);
  designtest::SetHoles(*circle, {{150, 0}, {0, 150}, {-150, 0}, {0, -150}});
  for (auto& h : circle->FFixture.FHoles) h->FAngle = std::atan2(-h->Fy, -h->Fx) * 180 / std::numbers::pi;
  scene->Position = std::move(circle);
  return scene;
}

inline std::unique_ptr<TColumnScene> BaseColumnScene() {
  auto scene = RectangularScene(4);
  TBaseColumn& column = scene->Position->FBase.FColumn;
  column.FUse = true;
  column.FHeight = Millimetres(500);
  column.FOutline.clear();
  for (const auto& [x, y] : {std::pair{-300.0, -300.0}, {300.0, -300.0}, {300.0, 300.0}, {-300.0, 300.0}})
    column.FOutline.New(x, y);
  return scene;
}

// The scene as the graphic reads it; tags reported through the picture are recorded.
class TSceneInputs : public IGraphicInputSource {
 public:
  explicit TSceneInputs(TColumnScene* aScene) : Scene(aScene) {}
  TGraphicInputs Current() override {
    TGraphicInputs in;
    if (Scene != nullptr) {
      in.Position = Scene->Position.get();
      in.Shoe = Scene->Shoe.get();
      in.Anchor = Scene->Anchor.get();
      in.Reinforcement = Scene->Reinforcement;
    }
    return in;
  }
  void AddParameterChange(std::int32_t aTag) override { Tags.push_back(aTag); }
  std::vector<const TDbColumnShoe*> CatalogueShoes() override { return Shoes; }
  std::vector<const TCustomDuebel*> CatalogueAnchors() override { return Anchors; }

  TColumnScene* Scene;
  std::vector<std::int32_t> Tags;
  std::vector<const TDbColumnShoe*> Shoes;
  std::vector<const TCustomDuebel*> Anchors;
};

}  // namespace korvant::graphictest
