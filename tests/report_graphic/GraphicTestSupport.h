#pragma once
// Shared fixtures of the connection-graphic tests: a recording window host, an input source over
// builder positions, column scenes (4 and 6 shoes, circle, base column) with shoe and anchor, an
// access class to the protected build steps, and inventories of the built tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "persist/KorvantUtils.h"
#include "report/graphic/ColumnGraphic.h"
#include "tests/design/ColumnBuilders.h"
#include "tests/persist/TempFolder.h"

namespace korvant::graphictest {

// Records what the graphic asks of its window.
class TFakeViewHost : public IViewHost {
 public:
  int Width() const override { return W; }
  int Height() const override { return H; }
  bool Shown() const override { return IsShown; }
  void Show(int aWidth, int aHeight) override {
    W = aWidth;
    H = aHeight;
    IsShown = true;
  }
  TPoint CursorPos() const override { return Cursor; }
  void ShowHint(const std::string& aText) override { Hints.push_back(aText); HintShown = true; }
  void HideHint() override { HintShown = false; }
  void SetCursor(int aCursor) override { CursorShape = aCursor; }
  void SetFocus() override { ++Focus; }
  void ProcessPendingEvents() override { ++Pending; }
  void Pause(int aMilliseconds) override { Pauses.push_back(aMilliseconds); }
  void Invalidate() override { ++Invalidations; }
  void ShowEditBox(int aLeft, int aTop) override {
    EditAt = {aLeft, aTop};
    EditShown = true;
  }
  void HideEditBox() override { EditShown = false; }
  bool EditBoxVisible() const override { return EditShown; }
  void PlaceResetButton(int aLeft, int aTop, int aWidth, int aHeight, const std::string& aHint) override {
    Reset = {aLeft, aTop, aWidth, aHeight};
    ResetHint = aHint;
  }

  int W = 800, H = 600;
  bool IsShown = false;
  TPoint Cursor{100, 80};
  std::vector<std::string> Hints;
  bool HintShown = false;
  int CursorShape = 0;
  int Focus = 0, Pending = 0, Invalidations = 0;
  std::vector<int> Pauses;
  TPoint EditAt{};
  bool EditShown = false;
  std::array<int, 4> Reset{};
  std::string ResetHint;
};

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

// The column graphic with its build steps and events open to the tests.
class TTestColumnGraphic : public TColumnGraphic {
 public:
  using TColumnGraphic::TColumnGraphic;
  using TColumnGraphic::AddConstruction;
  using TColumnGraphic::BuildColumnReinforcement;
  using TColumnGraphic::ConstructionClicked;
  using TColumnGraphic::GetConstructionHint;
  using TColumnGraphic::LoadModelBlock;
  using TColumnGraphic::NewBar;
  using TColumnGraphic::NewBarChain;
  using TColumnGraphic::NewDimension;
  using TColumnGraphic::NewPolyline;
  using TColumnGraphic::PickConstruction;
  using TColumnGraphic::SetMainConstruction;
  int Rebuilds = 0;
  void BeforeBuild() override {
    ++Rebuilds;
    TColumnGraphic::BeforeBuild();
  }
};

// A construction as the inventory lists it.
struct TConstructionEntry {
  std::string Group, Name;
  std::int32_t SortOrder;
  int Entities;
};

inline std::vector<TConstructionEntry> Inventory(TCAD_Document& aDoc) {
  std::vector<TConstructionEntry> list;
  TUniversalCADList* groups = aDoc.CurrentFloor()->ChildList();
  for (int g = 0; groups != nullptr && g < groups->Count(); ++g) {
    TUniversalCADObject* group = groups->Get(g);
    for (int c = 0; group->ChildList() != nullptr && c < group->ChildList()->Count(); ++c) {
      TUniversalCADObject* o = group->ChildList()->Get(c);
      list.push_back({group->Name(), o->Name(), o->SortOrder, o->Entities() ? o->Entities()->Count() : 0});
    }
  }
  return list;
}

// Every entity of the floor whose class is aClass, in tree order.
template <class T>
std::vector<T*> EntitiesOf(TCAD_Document& aDoc) {
  std::vector<T*> found;
  aDoc.Floors().AnyObject([&](TUniversalCADObject& o) {
    if (o.Entities() != nullptr)
      for (int i = 0; i < o.Entities()->Count(); ++i)
        if (auto* e = dynamic_cast<T*>(o.Entities()->GetItem(i))) found.push_back(e);
    return false;
  });
  return found;
}

inline std::vector<std::string> ConstructionNames(TCAD_Document& aDoc) {
  std::vector<std::string> names;
  for (const auto& e : Inventory(aDoc)) names.push_back(e.Name);
  return names;
}

// Pictures for the developer to look at: <build>/test-output/report_graphic.
inline std::filesystem::path PictureFolder() {
  std::filesystem::path folder = KORVANT_GRAPHIC_PICTURES;
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace korvant::graphictest

namespace korvant::graphictest {

// A column graphic on a fake window over a scene.
struct TGraphicFixture {
  explicit TGraphicFixture(std::unique_ptr<TColumnScene> aScene) : Scene(std::move(aScene)), Inputs(Scene.get()) {
    auto host = std::make_unique<TFakeViewHost>();
    Host = host.get();
    Graphic = std::make_unique<TTestColumnGraphic>(std::move(host), Inputs);
  }
  std::unique_ptr<TColumnScene> Scene;
  TSceneInputs Inputs;
  TFakeViewHost* Host = nullptr;
  std::unique_ptr<TTestColumnGraphic> Graphic;
};

// Circles (bars) of a colour and radius.
inline std::vector<TCircle_*> Bars(TCAD_Document& aDoc, int aColor, double aRadius) {
  std::vector<TCircle_*> bars;
  for (TCircle_* c : EntitiesOf<TCircle_>(aDoc))
    if (c->ColIndex() == aColor && std::abs(c->Radius() - aRadius) < 1e-9) bars.push_back(c);
  return bars;
}

// The world start of a bar (its centre is kept in the object coordinates of its axis).
inline TPoint3D BarStart(TCircle_& aBar) { return aBar.P1().FromOcsToWcs(aBar.Extrusion()); }

}  // namespace korvant::graphictest
