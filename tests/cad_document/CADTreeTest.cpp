/*
 * Exercises the document tree, in which lists own objects and an object can hold a child list, an
 * entity list or both. A test builds a small tree in its own host, which hands out descending IDs
 * and tracks the current floor, group and construction, and then checks how a call acts across the
 * levels. Objects come either with an ID from the host or with one the test passes to NewItem. The
 * raw pointers kept by the tests belong to the lists, so they last until their object is deleted.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/cad_document/TreeTestSupport.h"

using namespace korvant;
using korvant::testsupport::TTreeHost;

namespace {

TEST(CADTree, StandardStructureTakesIDsCurrentsAndMarks) {
  TTreeHost host;
  host.Floors.Initialize_Standard(TypFloor);
  TUniversalCADObject* floor = host.Floors.Get(0);
  TUniversalCADObject* group = floor->ChildList()->Get(0);
  TUniversalCADObject* construction = group->ChildList()->Get(0);
  const TUniversalCADObject* chain[] = {floor, group, construction};
  for (int i = 0; i < 3; ++i) {
    // IDs are given from the top down, one lower each time: floor -100, group -101, construction
    // -102.
    EXPECT_EQ(chain[i]->ID(), -100 - i);
    EXPECT_EQ(chain[i]->Name(), "Standard");
    EXPECT_TRUE(chain[i]->Status_StandardObject());
  }
  EXPECT_EQ(host.CurrentFloor, floor);
  EXPECT_EQ(host.CurrentGroup, group);
  EXPECT_EQ(host.CurrentConstruction, construction);
  // ParentID holds the number of the object above, not a pointer, so a changed ID has to be
  // carried to the children as well; FindAndReplace_ParentID does that in a later test.
  EXPECT_EQ(group->ParentID(), -100);
  EXPECT_EQ(construction->ParentID(), -101);
  EXPECT_NE(construction->Entities(), nullptr);
  EXPECT_EQ(construction->Entities()->ParentObject(), construction);

  // A second group: the next ID, its own construction "Standard", not a standard object itself.
  TUniversalCADObject* second = floor->ChildList()->NewGroup("Second");
  EXPECT_EQ(second->ID(), -103);
  EXPECT_FALSE(second->Status_StandardObject());
  EXPECT_EQ(host.CurrentGroup, second);
  // The test stops here on a wrong count, because Get throws std::out_of_range for a missing
  // index.
  ASSERT_EQ(second->ChildList()->Count(), 1);
  EXPECT_EQ(host.CurrentConstruction, second->ChildList()->Get(0));
  EXPECT_EQ(host.CurrentConstruction->ID(), -104);
  EXPECT_TRUE(host.CurrentConstruction->Status_StandardObject());

  EXPECT_EQ(host.Floors.Level(), 1);
  EXPECT_EQ(floor->ChildList()->Level(), 2);
  EXPECT_EQ(group->ChildList()->Level(), 3);
  EXPECT_EQ(group->ChildList()->TopList(), &host.Floors);
  EXPECT_EQ(construction->TopObject(), floor);
  // The count covers the whole tree: one floor, two groups and a construction in either group.
  EXPECT_EQ(host.Floors.CountOfAllObjects(), 5);
}

TEST(CADTree, IDsSkipReservedAndUsedValues) {
  TTreeHost host;
  // The document's own lists take -1 … -4; -5 is taken by the application.
  host.NextID = -2;
  host.Floors.NewItem(-5, TypFloor, "Taken");
  EXPECT_EQ(host.FindNextFreeID(), -6);
  // The search goes on from the last result, so -7 follows -6 although no object has taken -6.
  EXPECT_EQ(host.FindNextFreeID(), -7);
  // Setting NextID back restarts the search near the top. No object was made with -6, so it is
  // found again; the used -8 lies further down and is not reached.
  host.NextID = -1;
  host.Floors.NewItem(-8, TypFloor, "Taken too");
  // -1 … -4 reserved, -5 used, -6 free.
  EXPECT_EQ(host.FindNextFreeID(), -6);
}

TEST(CADTree, ChangedMarksTravelUpOnlyOnRealChanges) {
  TTreeHost host;
  host.Floors.Initialize_Standard(TypFloor);
  TUniversalCADObject* floor = host.Floors.Get(0);
  TUniversalCADObject* group = floor->ChildList()->Get(0);
  TUniversalCADObject* construction = group->ChildList()->Get(0);
  // Building the tree may leave marks of its own, so they are cleared before the first check;
  // otherwise a mark seen later would prove nothing.
  for (TUniversalCADObject* o : {floor, group, construction}) o->ResetStatus();

  // The object is visible already, and writing the same value again must not mark anything,
  // neither here nor further up.
  construction->SetVisible(true);
  EXPECT_FALSE(construction->Status_Changed());
  EXPECT_FALSE(floor->Status_Changed());

  // A real change marks the object and its ancestors, so a look at the floor is enough to learn
  // that something below it changed.
  construction->SetName("Beam");
  EXPECT_TRUE(construction->Status_Changed());
  EXPECT_TRUE(group->Status_Changed());
  EXPECT_TRUE(floor->Status_Changed());

  // Clearing touches only the object itself.
  construction->SetStatus_Changed(false);
  EXPECT_FALSE(construction->Status_Changed());
  EXPECT_TRUE(group->Status_Changed());

  // The entity list marks its construction's data changed (the custom bit, no propagation).
  construction->SetChangedFlag(false);
  // The group's flag is cleared too, so that the last check can tell whether adding the segment
  // reached the parent.
  group->SetChangedFlag(false);
  TTreeHost::AddSegment(*construction, {1, 0, 0});
  EXPECT_TRUE(construction->Changed());
  EXPECT_FALSE(group->Changed());
}

TEST(CADTree, NamesAndSearches) {
  TTreeHost host;
  // The tree is F with the groups G and "Wall"; G holds C, "WALL" and "Wall1" at the indexes 0, 1
  // and 2.
  TUniversalCADObject* f = host.Floors.NewItem(-1000, TypFloor, "F");
  TUniversalCADObject* g = f->PrepareChildList()->NewItem(-1001, TypGroup, "G");
  TUniversalCADObject* c = g->PrepareChildList()->NewItem(-1002, TypConstruction, "C");
  TUniversalCADObject* wall = g->ChildList()->NewItem(-1003, TypConstruction, "WALL");
  g->ChildList()->NewItem(-1004, TypConstruction, "Wall1");
  f->ChildList()->NewItem(-1005, TypGroup, "Wall");
  c->SortOrder = 42;

  EXPECT_EQ(c->NameWithParent("/"), "F/G/C");
  // "Wall" belongs to a group and "Wall1" to a construction one level deeper, so the first free
  // number is 2. Names count as taken across levels, and a free or empty name comes back
  // unchanged.
  EXPECT_EQ(host.Floors.FindName_AlsEindeutig("Wall"), "Wall2");
  EXPECT_EQ(host.Floors.FindName_AlsEindeutig("Roof"), "Roof");
  EXPECT_EQ(host.Floors.FindName_AlsEindeutig(""), "");

  // The second argument limits the search to one level, the third ignores case. The search goes
  // down before it goes on to the next sibling: "WALL" inside G is found before the group "Wall",
  // which comes after G.
  EXPECT_EQ(host.Floors.SearchObjectByName("wall", false, true), wall);
  EXPECT_EQ(host.Floors.SearchObjectByName("wall", false, false), nullptr);
  EXPECT_EQ(host.Floors.SearchObjectByName("C", true, false), nullptr);  // only the top level
  EXPECT_EQ(host.Floors.SearchObjectByID(-1002, false), c);
  EXPECT_EQ(host.Floors.SearchObjectBySortOrder(42, false), c);
  EXPECT_EQ(host.Floors.SearchObjectByEntityList(c->PrepareEntityList(), false), c);
  EXPECT_EQ(g->ChildList()->IndexOfName("Wall1"), 2);
  EXPECT_EQ(g->ChildList()->IndexOfID(-9), -1);

  // The result tells whether a parent ID was replaced. The second, identical call gives false
  // because no object refers to -1001 any more.
  EXPECT_TRUE(host.Floors.FindAndReplace_ParentID(-1001, -2000, true, false));
  EXPECT_EQ(c->ParentID(), -2000);
  EXPECT_EQ(wall->ParentID(), -2000);
  EXPECT_FALSE(host.Floors.FindAndReplace_ParentID(-1001, -2000, true, false));
}

// Three outcomes for constructions without entities: the one named "Standard" stays, -105 is
// freed, and the one with the positive ID 7 is merely marked deleted and remains in the list. Four
// items therefore become three.
TEST(CADTree, DeleteEmptyObjectsFreesMarksAndKeepsStandard) {
  TTreeHost host;
  TUniversalCADObject* g = host.Floors.NewItem(-200, TypGroup, "G");
  TUniversalCADList* list = g->PrepareChildList();
  list->NewItem(-300, TypConstruction, "Standard");
  list->NewItem(-105, TypConstruction, "Empty");
  TUniversalCADObject* kept = list->NewItem(7, TypConstruction, "Application's");
  TUniversalCADObject* full = list->NewItem(-106, TypConstruction, "Full");
  TTreeHost::AddSegment(*full, {1, 1, 0});

  host.Floors.DeleteEmptyObjects();
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->IndexOfID(-105), -1);
  EXPECT_NE(list->IndexOfName("Standard"), -1);
  EXPECT_TRUE(kept->Status_Deleted());
  EXPECT_FALSE(full->Status_Deleted());
}

TEST(CADTree, RenderDrawsEntitiesBeforeChildrenWithTheControllersStyle) {
  TTreeHost host;
  TUniversalCADObject* parent = host.Floors.NewItem(-200, TypConstruction, "Both");
  entitytest::TTestSegment* own = TTreeHost::AddSegment(*parent, {1, 0, 0});
  TUniversalCADObject* child = parent->PrepareChildList()->NewItem(-201, TypConstruction, "Child");
  entitytest::TTestSegment* hidden = TTreeHost::AddSegment(*child, {0, 1, 0});
  TUniversalCADObject* other = host.Floors.NewItem(-202, TypConstruction, "Other");
  TTreeHost::AddSegment(*other, {0, 0, 1});

  RecordingGL gl;
  TRenderContextInfo rci{gl};
  // Selected beats highlighted: with -200 selected, -202 is drawn by layer although highlighted.
  host.Selected.NewItem(-200);
  host.Highlighted.NewItem(-202);
  host.Floors.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(own->Builds, 1);
  // An object with entities of its own draws those and does not go on to its child list, so the
  // child's segment is never built.
  EXPECT_EQ(hidden->Builds, 0);
  EXPECT_EQ(parent->Entities()->DrawStyle(), TSelectDrawStyle::sdSelected);
  EXPECT_EQ(other->Entities()->DrawStyle(), TSelectDrawStyle::sdLayer);

  // With the selection empty the highlighting takes effect, and the styles of the two objects
  // change over: -200 falls back to layer, -202 becomes highlighted.
  host.Selected.Clear();
  host.Floors.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(parent->Entities()->DrawStyle(), TSelectDrawStyle::sdLayer);
  EXPECT_EQ(other->Entities()->DrawStyle(), TSelectDrawStyle::sdHighlighted);

  // Invisible and deleted objects draw nothing.
  const int before = own->Builds;
  parent->SetVisible(false);
  other->SetStatus_Deleted(true);
  host.Floors.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(own->Builds, before);
}

TEST(CADTree, LimitsSkipInvisibleAndDeletedObjects) {
  TTreeHost host;
  TUniversalCADObject* a = host.Floors.NewItem(-200, TypConstruction, "A");
  TTreeHost::AddSegment(*a, {2, 3, 0});
  TUniversalCADObject* b = host.Floors.NewItem(-201, TypConstruction, "B");
  TTreeHost::AddSegment(*b, {-5, 0, 0});
  b->SetVisible(false);

  // The limits start inverted, maxima very low and minima very high, so that the first point
  // replaces both.
  TPoint3D emax{-1e30, -1e30, -1e30};
  TPoint3D emin{1e30, 1e30, 1e30};
  host.Floors.UpdateLimits(emax, emin, true);
  EXPECT_DOUBLE_EQ(emax.x, 2.0);
  EXPECT_DOUBLE_EQ(emax.y, 3.0);
  EXPECT_DOUBLE_EQ(emin.x, 0.0);
  // The call widens the limits it is given and does not reset them. With invisible objects
  // included, B's -5 lowers the minimum from 0.
  host.Floors.UpdateLimits(emax, emin, false);
  EXPECT_DOUBLE_EQ(emin.x, -5.0);

  // The object's own method skips a deleted object; the list's does not.
  TPoint3D omax{-1e30, -1e30, -1e30};
  TPoint3D omin{1e30, 1e30, 1e30};
  a->SetStatus_Deleted(true);
  a->UpdateLimits(omax, omin, true);
  EXPECT_DOUBLE_EQ(omax.x, -1e30);
}

TEST(CADTree, ListOwnershipCopiesAndRanges) {
  TTreeHost host;
  host.Floors.Initialize_Standard(TypFloor);
  TUniversalCADObject* floor = host.Floors.Get(0);
  TTreeHost::AddSegment(*host.CurrentConstruction, {1, 0, 0});

  // A copy: one object more, source IDs kept, entities and children copied deeply.
  TUniversalCADObject* copy = host.Floors.CopyItem(*floor, true, false, true);
  EXPECT_EQ(host.Floors.Count(), 2);
  // Source and copy now share the ID -100 in one list, so an ID no longer identifies a single
  // object here.
  EXPECT_EQ(copy->ID(), floor->ID());
  EXPECT_EQ(copy->TypID(), TypFloor);
  ASSERT_TRUE(copy->HasObjectChilds());
  const TUniversalCADObject* copiedConstruction = copy->ChildList()->Get(0)->ChildList()->Get(0);
  ASSERT_NE(copiedConstruction->Entities(), nullptr);
  EXPECT_EQ(copiedConstruction->Entities()->Count(), 1);
  EXPECT_NE(copiedConstruction->Entities()->GetItem(0), host.CurrentConstruction->Entities()->GetItem(0));
  EXPECT_TRUE(copy->HasObjectEntities(false));
  // With true the question covers just the object's own entities. The floor has none; the segment
  // lies two levels below it.
  EXPECT_FALSE(copy->HasObjectEntities(true));

  // Removing without freeing hands the object back; deeper levels are searched too.
  TUniversalCADObject* group = floor->ChildList()->Get(0);
  std::unique_ptr<TUniversalCADObject> back = host.Floors.Remove(group, false, false);
  EXPECT_EQ(back.get(), group);
  EXPECT_EQ(floor->ChildList()->Count(), 0);
  // Insert takes the pointer by reference and empties it on success. A refused index, such as 5 in
  // a list of two, returns false and leaves the object with the caller.
  EXPECT_TRUE(floor->ChildList()->Insert(0, back));
  EXPECT_EQ(back, nullptr);
  std::unique_ptr<TUniversalCADObject> stray = std::make_unique<TUniversalCADObject>(1, TypFloor, 0, "x", nullptr);
  EXPECT_FALSE(host.Floors.Insert(5, stray));
  EXPECT_NE(stray, nullptr);
  EXPECT_THROW(host.Floors.Get(2), std::out_of_range);
  EXPECT_THROW(host.Floors.Delete(-1, true, true), std::out_of_range);

  // Delete with onlyonelevel false removes only the object at the index.
  host.Floors.Delete(1, true, false);
  EXPECT_EQ(host.Floors.Count(), 1);
  // The group put back above is still there, so deleting the copy did not touch the original's
  // children.
  EXPECT_EQ(floor->ChildList()->Count(), 1);
}

TEST(CADTree, UsedByQueriesHandlesAndCleanUp) {
  TTreeHost host;
  host.Floors.Initialize_Standard(TypFloor);
  TUniversalCADObject* c = host.CurrentConstruction;
  entitytest::TTestSegment* keep = TTreeHost::AddSegment(*c, {1, 0, 0});
  entitytest::TTestSegment* drop = TTreeHost::AddSegment(*c, {2, 0, 0});
  keep->SetEntityhandle("A1");
  drop->SetEntityhandle("B2");
  drop->SetLayerID(5);

  EXPECT_TRUE(host.Floors.IsLayerUsed(5));
  EXPECT_FALSE(host.Floors.IsLayerUsed(6));
  EXPECT_TRUE(host.Floors.IsLTypeUsed(0));
  EXPECT_EQ(host.Floors.GetEntityByHandle("B2", false), drop);
  EXPECT_EQ(host.Floors.GetEntityByHandle("B2", true), nullptr);  // the tree's top holds no entities

  // The mark is cleared first, so the one checked below must come from the clean-up.
  c->ResetStatus();
  // The argument lists the handles to keep. "B2" is not in it, so that segment leaves the list,
  // and layer 5 loses its last user. The pointer drop must not be used after this call.
  host.Floors.DeleteNotUsedEntities({"A1"});
  EXPECT_EQ(c->Entities()->Count(), 1);
  EXPECT_EQ(c->Entities()->GetItem(0), keep);
  EXPECT_TRUE(c->Status_Changed());
  EXPECT_FALSE(host.Floors.IsLayerUsed(5));
}

}  // namespace
