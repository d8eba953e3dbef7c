// Moving picked constructions on a raster, the current tree position and floor visibility.

#include <gtest/gtest.h>

#include "tests/cad_document/ToolTestSupport.h"

using namespace korvant;
using testsupport::TToolDocument;

namespace {

// One picked construction with a quad at the origin; the cursor's drawing point is scripted.
struct TMoveScene : TToolDocument {
  TMoveScene() {
    quad = AddQuad(*doc.CurrentConstruction(), {0, 0, 0}, {1, 1, 0});
    doc.FangTool().SelectedConstr.NewItem(doc.CurrentConstruction()->ID());
    doc.OnCursorDrawingPoint = [this] { return cursor; };
  }
  void Start(const TPoint3D& at) {
    cursor = at;
    doc.StartMoving();
  }
  void MoveTo(const TPoint3D& at) {
    cursor = at;
    doc.DoCADViewMouseMove(nullptr, ssLeft, 0, 0);
  }
  // Where the quad's first corner is now.
  TPoint3D Corner() {
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    doc.CurrentConstruction()->Entities()->max_min_extents(emax, emin);
    return emin;
  }
  TPoint3D cursor;
  testsupport::TToolQuad* quad;
};

TEST(CADMoving, RasterSteps) {
  struct Case {
    double Raster;
    TMove_Style Style;
    TPoint3D Start, Cursor;
    double Reference;  // the reference x after the start
    TPoint3D Moved;    // by how much the constructions moved
  };
  // Raster 1: 12.3456 → R(12345.6) = 12346 thousandths = 12.346; at 17.9, (R(17.9) − R(12.346))
  //   × 1000 div 1000 = (18 − 12) = 6.
  // Raster 0.5: 10 stays; at 13.2, (13 − 10) × 1000 div 500 = 6 steps of 0.5 = 3.0.
  // Raster 0.0004 rounds to 0 thousandths: the exact offset 0.3.
  const Case cases[] = {
      {1.0, TMove_Style::msAll, {12.3456, 0, 0}, {17.9, 0, 0}, 12.346, {6, 0, 0}},
      {0.5, TMove_Style::msAll, {10, 0, 0}, {13.2, 0, 0}, 10, {3, 0, 0}},
      {1.0, TMove_Style::msHorz, {0, 0, 0}, {-3.4, 5, 0}, 0, {-3, 0, 0}},
      {0.0004, TMove_Style::msAll, {1, 1, 0}, {1.3, 1, 0}, 1, {0.3, 0, 0}},
  };
  for (const Case& c : cases) {
    TMoveScene s;
    s.doc.MovingRaster = c.Raster;
    s.doc.MoveStyle = c.Style;
    s.Start(c.Start);
    ASSERT_EQ(s.doc.MoveStatus(), TMove_Status::msMoving);
    EXPECT_NEAR(s.doc.OldPoint().x, c.Reference, 1e-9) << c.Raster;
    s.MoveTo(c.Cursor);
    EXPECT_NEAR(s.doc.HorzDiff(), c.Moved.x, 1e-9) << c.Raster;
    EXPECT_NEAR(s.doc.VertDiff(), c.Moved.y, 1e-9) << c.Raster;
    EXPECT_NEAR(s.Corner().x, c.Moved.x, 1e-9) << c.Raster;
  }
}

TEST(CADMoving, VerticalOnlyAdvancesBothAxesOnceItSteps) {
  TMoveScene s;
  s.doc.MoveStyle = TMove_Style::msVert;
  s.Start({0, 0, 0});
  s.MoveTo({5, 0, 0});
  EXPECT_EQ(s.doc.HorzDiff(), 0.0);
  EXPECT_EQ(s.doc.OldPoint().x, 0.0);  // no step yet
  s.MoveTo({5, 2, 0});
  EXPECT_EQ(s.doc.VertDiff(), 2.0);
  EXPECT_EQ(s.doc.HorzDiff(), 0.0);
  EXPECT_EQ(s.Corner().x, 0.0);
  EXPECT_EQ(s.doc.OldPoint().x, 5.0);
  EXPECT_EQ(s.doc.OldPoint().y, 2.0);
}

TEST(CADMoving, AStepBeyondTheLimitsIsSkippedAndTheEndIsReported) {
  TMoveScene s;
  s.doc.VisibleMoving = true;
  int moving = 0, stopped = 0;
  s.doc.OnMoving = [&](void*) { ++moving; };
  s.doc.OnMovingStopped = [&](void*) { ++stopped; };
  s.Start({195, 0, 0});  // the limits of the empty document: ±200
  s.MoveTo({210, 0, 0});
  EXPECT_EQ(s.doc.HorzDiff(), 0.0);
  EXPECT_EQ(s.Corner().x, 0.0);
  EXPECT_EQ(s.doc.OldPoint().x, 195.0);
  s.MoveTo({199, 0, 0});
  EXPECT_EQ(s.doc.HorzDiff(), 4.0);
  EXPECT_EQ(moving, 2);
  s.doc.DoCADViewMouseUp(nullptr, TMouseButton::mbLeft, 0, 0, 0);
  EXPECT_EQ(s.doc.MoveStatus(), TMove_Status::msNone);
  EXPECT_EQ(stopped, 1);
  s.MoveTo({150, 0, 0});
  EXPECT_EQ(s.doc.HorzDiff(), 4.0);
}

TEST(CADMoving, StartHidesTextsFromTheSecondOnAndSkipsUnknownPicks) {
  TMoveScene s;
  TCAD_EntityList* list = s.doc.CurrentConstruction()->Entities();
  std::vector<TCAD_Entity*> texts;
  for (int i = 0; i < 2; ++i) texts.push_back(list->AddEntity(std::make_unique<entitytest::TTestSegment>(list, 5)));
  // The quad comes first; both texts follow it and hide. A picked ID naming nothing is skipped.
  s.doc.FangTool().SelectedConstr.Insert(0, -999);
  s.Start({0, 0, 0});
  EXPECT_EQ(s.doc.MoveStatus(), TMove_Status::msMoving);
  EXPECT_FALSE(texts[0]->Visibility());
  EXPECT_FALSE(texts[1]->Visibility());
  EXPECT_TRUE(s.quad->Visibility());

  TMoveScene fixed;
  fixed.doc.CurrentConstruction()->CanMove = false;
  fixed.Start({0, 0, 0});
  EXPECT_EQ(fixed.doc.MoveStatus(), TMove_Status::msNone);
}

TEST(CADMoving, CurrentPositionAndFloorVisibility) {
  TToolDocument s;
  TUniversalCADObject* floor = s.doc.CurrentFloor();
  TUniversalCADObject* group = s.doc.CurrentGroup();
  TUniversalCADObject* standard = s.doc.CurrentConstruction();
  TUniversalCADObject* second = s.NewConstruction("Second");
  s.doc.FangTool().SelectedConstr.NewItem(second->ID());

  s.doc.SetCurPosition(0, 0, 1);
  EXPECT_EQ(s.doc.CurrentConstruction(), second);
  EXPECT_EQ(s.doc.FangTool().SelectedConstr.Count(), 0);

  s.doc.FangTool().SelectedConstr.NewItem(second->ID());
  s.doc.SetCurPosition(5, 0, 0);  // one floor only: the first entries, the picks stay
  EXPECT_EQ(s.doc.CurrentFloor(), floor);
  EXPECT_EQ(s.doc.CurrentGroup(), group);
  EXPECT_EQ(s.doc.CurrentConstruction(), standard);
  EXPECT_EQ(s.doc.FangTool().SelectedConstr.Count(), 1);

  TUniversalCADObject* upper = s.doc.Floors().NewFloor("Upper");
  upper->SetVisible(false);
  upper->ChildList()->Get(0)->SetVisible(false);
  s.doc.OnlyIndexedFloorVisible(-1);
  EXPECT_FALSE(floor->Visible());
  EXPECT_FALSE(upper->Visible());
  s.doc.OnlyIndexedFloorVisible(1);
  EXPECT_FALSE(floor->Visible());
  EXPECT_TRUE(upper->Visible());
  EXPECT_TRUE(upper->ChildList()->Get(0)->Visible());
  EXPECT_TRUE(upper->ChildList()->Get(0)->ChildList()->Get(0)->Visible());

  EXPECT_FALSE(s.doc.IsThereAVisibleLayer(*standard));
  s.AddQuad(*standard, {0, 0, 0}, {1, 1, 0});  // layer 0, which the table has
  EXPECT_TRUE(s.doc.IsThereAVisibleLayer(*standard));
  EXPECT_FALSE(s.doc.IsThereAVisibleLayer(*group));

  TCAD_Document empty;
  empty.New(false);
  EXPECT_THROW(empty.SetCurPosition(0, 0, 0), std::out_of_range);
}

}  // namespace
