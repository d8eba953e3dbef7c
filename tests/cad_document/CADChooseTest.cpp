#include <gtest/gtest.h>

#include "cad/document/CADDocument.h"
#include "tests/cad_entities/EntityTestSupport.h"

using namespace korvant;

namespace {

// A segment that answers the window tests as set.
class TChoiceProbe : public entitytest::TTestSegment {
 public:
  TChoiceProbe(TCAD_EntityList* aList, bool aTouches, bool aInside)
      : TTestSegment(aList, 2), Touches(aTouches), Inside(aInside) {}
  bool IsTouchRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return Touches; }
  bool IsInsideRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return Inside; }
  bool Touches;
  bool Inside;
};

struct TChoiceScene {
  // Two constructions: A holds a touched-only and a touched-and-inside entity, B one inside.
  TChoiceScene() {
    doc.New(true);
    a = doc.CurrentConstruction();
    b = doc.CurrentGroup()->ChildList()->NewConstruction("B");
    touched = Add(*a, true, false);
    both = Add(*a, true, true);
    insideB = Add(*b, true, true);
  }
  static TChoiceProbe* Add(TUniversalCADObject& o, bool t, bool i) {
    TCAD_EntityList* list = o.PrepareEntityList();
    return static_cast<TChoiceProbe*>(list->AddEntity(std::make_unique<TChoiceProbe>(list, t, i)));
  }
  std::vector<TCAD_Entity*> Chosen() {
    std::vector<TCAD_Entity*> out;
    for (int i = 0; i < doc.Choose().ChooseSelection().Count(); ++i) out.push_back(doc.Choose().ChooseSelection().Items(i));
    return out;
  }
  TCAD_Document doc;
  TUniversalCADObject* a = nullptr;
  TUniversalCADObject* b = nullptr;
  TChoiceProbe* touched = nullptr;
  TChoiceProbe* both = nullptr;
  TChoiceProbe* insideB = nullptr;
};

const TPoint Left{10, 10};
const TPoint Right{90, 60};

TEST(CADChoose, WindowDirectionsAndPickedConstructions) {
  TChoiceScene s;
  TCAD_Choose& choose = s.doc.Choose();
  // Right to left without picks: everything touched, the whole tree.
  choose.ChooseFenster(Right, Left);
  EXPECT_EQ(s.Chosen(), (std::vector<TCAD_Entity*>{s.touched, s.both, s.insideB}));
  EXPECT_TRUE(s.touched->Choosed());

  // Left to right without picks: the choice is replaced by what lies inside.
  choose.ChooseFenster(Left, Right);
  EXPECT_EQ(s.Chosen(), (std::vector<TCAD_Entity*>{s.both, s.insideB}));
  EXPECT_FALSE(s.touched->Choosed());

  // With construction A picked: the choice grows; right to left adds the touched, then the inside
  // ones of A, so an entity passing both tests comes once per test.
  s.doc.FangTool().SelectedConstr.NewItem(s.a->ID());
  choose.ChooseFenster(Right, Left);
  EXPECT_EQ(s.Chosen(), (std::vector<TCAD_Entity*>{s.both, s.insideB, s.touched, s.both, s.both}));
  choose.ChooseSelection().Clear();
  choose.ChooseFenster(Left, Right);
  EXPECT_EQ(s.Chosen(), (std::vector<TCAD_Entity*>{s.both}));
}

TEST(CADChoose, ListRangesAndUnchoosing) {
  TChoiceScene s;
  TCAD_ChooseList& list = s.doc.Choose().ChooseSelection();
  list.Add(s.touched);
  list.Add(s.both);
  list.Delete(-1);
  list.Delete(list.Count());
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(list.Count()), nullptr);
  EXPECT_EQ(list.Items(-1), nullptr);
  list.SetItems(0, s.insideB);
  EXPECT_FALSE(s.touched->Choosed());
  EXPECT_TRUE(s.insideB->Choosed());
  list.SetItems(5, s.touched);
  EXPECT_FALSE(s.touched->Choosed());
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(s.both->Choosed());
  EXPECT_FALSE(s.insideB->Choosed());
}

TEST(CADChoose, FreedEntitiesLeaveTheChoice) {
  TChoiceScene s;
  TCAD_ChooseList& list = s.doc.Choose().ChooseSelection();
  list.Add(s.touched);
  list.Add(s.both);
  list.Add(s.touched);
  s.doc.CurrentDrawEntity = s.touched;
  s.a->Entities()->RemoveEntity(s.touched, true);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(s.doc.CurrentDrawEntity, nullptr);
  // Freeing the construction, then a new document: nothing dangling (ASan).
  s.b->ParentList()->Remove(s.b, true, true);
  s.doc.New(true);
  EXPECT_EQ(list.Count(), 0);
}

TEST(CADChoose, TwoClickProtocol) {
  TChoiceScene s;
  TCAD_Choose& choose = s.doc.Choose();
  choose.ChooseFenster_Start();
  EXPECT_EQ(choose.ChooseStatus(), TCADChoose_Status::csWindow_FROM);
  bool handled = false;
  choose.HandleMouseDown(nullptr, TMouseButton::mbLeft, 0, 90, 60, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(choose.ChooseStatus(), TCADChoose_Status::csWindow_TO);
  handled = false;
  choose.HandleMouseDown(nullptr, TMouseButton::mbLeft, 0, 10, 10, handled);
  EXPECT_EQ(choose.ChooseStatus(), TCADChoose_Status::csNothing);
  EXPECT_EQ(s.Chosen().size(), 3u);  // right to left: everything touched

  // A second click with the first click's x chooses nothing and ends the window.
  choose.ChooseSelection().Clear();
  choose.ChooseFenster_Start();
  choose.ChooseFenster_Point({40, 10, 0});
  choose.ChooseFenster_Point({40, 50, 0});
  EXPECT_EQ(choose.ChooseStatus(), TCADChoose_Status::csNothing);
  EXPECT_EQ(choose.ChooseSelection().Count(), 0);
}

}  // namespace
