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

#include "cad/testing/RecordingGL.h"
#include "persist/KorvantUtils.h"
#include "report/graphic/KorvantGraphicDataModule.h"
#include "tests/persist/TempFolder.h"
#include "tests/report_graphic/ColumnScenes.h"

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
  void SetResetGlyph(const QImage& aGlyph) override { ResetGlyph = aGlyph; }

  int W = 800, H = 600;
  bool IsShown = false;
  TPoint Cursor{100, 80};
  std::vector<std::string> Hints;
  bool HintShown = false;
  int CursorShape = 0;
  int Focus = 0, Pending = 0, Invalidations = 0;
  TPoint EditAt{};
  bool EditShown = false;
  std::array<int, 4> Reset{};
  std::string ResetHint;
  QImage ResetGlyph;
};

// The column graphic with its build steps and events open to the tests.
class TTestColumnGraphic : public TColumnGraphic {
 public:
  using TColumnGraphic::TColumnGraphic;
  using TColumnGraphic::AddConstruction;
  using TColumnGraphic::BuildAnchors;
  using TColumnGraphic::BuildColumnReinforcement;
  using TColumnGraphic::BuildShoes;
  using TColumnGraphic::ConstructionClicked;
  using TColumnGraphic::GetConstructionHint;
  using TColumnGraphic::LoadModelBlock;
  using TColumnGraphic::NewBar;
  using TColumnGraphic::NewBarChain;
  using TColumnGraphic::NewBlockInsert;
  using TColumnGraphic::NewDimension;
  using TColumnGraphic::NewInsert;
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

// The zoom-all as a window does it when every pass of the perspective fit follows a drawn frame:
// the scene rebuilt, the view reset, then twice a frame on the recording facade and the fit.
inline void ZoomAllOverDrawnFrames(TTestColumnGraphic& g) {
  g.Rebuild();
  g.ResetView();
  for (int pass = 0; pass < 2; ++pass) {
    RecordingGL gl;
    gl.SetRecording(false);  // only the frame's matrices matter here
    TRenderContextInfo rci(gl);
    g.View().Render(rci);
    GraphicFontManager()->DropContext(&gl);
    g.Document().Zoom().Zoom_Alles();
  }
}

// Two cameras in the same place to the last bit.
inline void ExpectSameCamera(const TCADCamera& a, const TCADCamera& b) {
  EXPECT_EQ(a.SceneScale, b.SceneScale);
  EXPECT_EQ(a.FocalLength, b.FocalLength);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.Position[i], b.Position[i]) << i;
    EXPECT_EQ(a.Direction[i], b.Direction[i]) << i;
    EXPECT_EQ(a.Up[i], b.Up[i]) << i;
  }
}

// The scene built, and a construction of its own to draw into: its entity list.
inline TCAD_EntityList& ScratchList(TTestColumnGraphic& g) {
  g.Rebuild();
  g.AddConstruction("Main", "Test", false, 9999);
  return *g.Document().CurrentConstruction()->PrepareEntityList();
}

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
