// The entity list: the factory by kind and its registry, handles, builders, the notification
// matrix, ownership, line widths and line types of entities, and the list's XML.
#include <gtest/gtest.h>

#include "EntityTestSupport.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/CADXml.h"
#include "core/KorvantAssert.h"

namespace korvant {
namespace {

using entitytest::TestRegistry;
using entitytest::TEventCounter;
using entitytest::TFixtureDocument;
using entitytest::TTestSegment;

// Gives each test an empty standard list on a fixture document. List takes the address of Doc, so
// Doc is declared first: it is built before the list and destroyed after it. The registry is set
// in the constructor body, before a test creates its first entity.
class EntityList : public ::testing::Test {
 protected:
  EntityList() : List(&Doc, TEntityListType::eltStandard) { Doc.Registry = &TestRegistry(); }
  TFixtureDocument Doc;
  TCAD_EntityList List;
};

TEST_F(EntityList, NewItemCreatesOnlyTheKindsTheTableMarks) {
  TEventCounter events;
  events.Attach(List);
  // Kind 26 can be created through the registry, yet NewItem refuses it as it refuses 10 and 40. A
  // refusal adds nothing but still raises one OnChange, so a handler can't take OnChange as proof
  // that the list grew.
  for (int kind : {10, 26, 40}) {
    events.Changes = 0;
    EXPECT_EQ(List.NewItem(static_cast<std::uint8_t>(kind)), nullptr) << kind;
    EXPECT_EQ(events.Changes, 1) << kind;
  }
  EXPECT_EQ(List.Count(), 0);
  TCAD_Entity* point = List.NewItem(1);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->ClassName(), "TPoint_");
  EXPECT_EQ(point->LineWidth(), 1);
  EXPECT_EQ(point->ColIndex(), 0);
  EXPECT_TRUE(point->Visibility());
  // Back at 0 means that the write bracket opened by NewItem has been closed again.
  EXPECT_EQ(List.AccessFlag(), 0);
}

TEST_F(EntityList, HandlesCountUpInUpperCaseHexadecimal) {
  // The seed is the next handle to give out, not the last one given: the first entity gets "9"
  // itself, and after "F" the count carries to "10".
  Doc.Globals().SetHandseed("9");
  std::vector<std::string> handles;
  for (int i = 0; i < 8; ++i) handles.push_back(List.NewItem(1)->Entityhandle());
  EXPECT_EQ(handles, (std::vector<std::string>{"9", "A", "B", "C", "D", "E", "F", "10"}));
  // AddEntity draws a handle from the seed only for an entity that has none. This one arrives with
  // "7F" and keeps it, which is what lets loaded entities retain their handles.
  auto kept = std::make_unique<TTestSegment>(&List, 2);
  kept->SetEntityhandle("7F");
  EXPECT_EQ(List.AddEntity(std::move(kept))->Entityhandle(), "7F");
  // Dimension-style handles fold case, entity handles do not, so a caller has to pass the
  // upper-case form that the seed produces.
  EXPECT_EQ(List.GetEntityByHandle("a"), nullptr);  // case-sensitive
  EXPECT_NE(List.GetEntityByHandle("A"), nullptr);
}

TEST_F(EntityList, RegistryCreatesByKindAndNameAndNamesWhatIsMissing) {
  const TCADEntityRegistry& registry = TestRegistry();
  EXPECT_EQ(registry.CreateByName("TPoint_", &List)->EntityKind(), 1);
  // The registry creates kind 26 although NewItem will not. Loading depends on this difference, as
  // the XML round trip below shows.
  EXPECT_EQ(registry.CreateByKind(26, &List)->EntityKind(), 26);
  try {
    registry.CreateByKind(30, &List);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "no entity class is registered for kind 30");
  }
  EXPECT_THROW(registry.CreateByName("TNoSuchEntity_", &List), std::invalid_argument);
  // The process-wide registry holds the core's classes after the start-up registration.
  EXPECT_NE(CADEntityRegistry().FindName("TPoint_"), nullptr);
}

TEST_F(EntityList, RegistrySelfCheckNamesEveryMistake) {
  // This builds a segment of kind 2 whatever kind it is registered for. SelfCheck accepts it under
  // kind 27 further down, so the check covers the registered kinds, names and creation modes, not
  // the entities that come out.
  const auto make = [](TCAD_EntityList* l) { return std::make_unique<TTestSegment>(l, 2); };
  struct TMistake {
    std::uint8_t Kind;
    const char* Name;
    TEntityCreation Creation;
    const char* Expected;
  };
  // Each row is one bad entry added to the valid kinds 1 and 2: a kind used again, a name used
  // again under another kind, a kind marked for NewItem that NewItem refuses, a kind without a
  // class, and a kind that belongs to another class. Register accepts them all; the error comes
  // from SelfCheck.
  const TMistake mistakes[] = {
      {2, "TLine_", TEntityCreation::ecNewItem, "registered twice"},
      {18, "TPoint_", TEntityCreation::ecNewItem, "class name is registered twice"},
      {26, "TLight_", TEntityCreation::ecNewItem, "NewItem does not create"},
      {10, "TTen_", TEntityCreation::ecLoadOnly, "no class of the table"},
      {3, "TRound_", TEntityCreation::ecNewItem, "gives this kind to TCircle_"},
  };
  for (const TMistake& m : mistakes) {
    TCADEntityRegistry registry;
    registry.Register(1, "TPoint_", TEntityCreation::ecNewItem, make);
    registry.Register(2, "TLine_", TEntityCreation::ecNewItem, make);
    registry.Register(m.Kind, m.Name, m.Creation, make);
    try {
      registry.SelfCheck();
      FAIL() << m.Expected;
    } catch (const EAssertionFailed& e) {
      EXPECT_NE(e.Message().find(m.Expected), std::string::npos) << e.Message();
    }
  }
  // A shared kind is accepted here because the table knows both names for 27, whereas kind 2 given
  // twice above is an error. A registry that holds only these two also passes, so SelfCheck does
  // not ask for a complete set.
  TCADEntityRegistry dimensions;  // both dimension classes carry kind 27
  dimensions.Register(27, "TDimensionAligned_", TEntityCreation::ecLoadOnly, make);
  dimensions.Register(27, "TDimensionLinear_", TEntityCreation::ecLoadOnly, make);
  EXPECT_NO_THROW(dimensions.SelfCheck());
}

// The OnChange and data-change counts expected from one operation on a list of two points.
struct TMatrixCase {
  const char* Operation;
  int Changes;
  int DataChanges;
};

TEST_F(EntityList, NotificationMatrix) {
  // A new entity has spent its structure mark, so only the setters' NotifyChange and the list's
  // own notifications count. Giving a handle is a setter: one more OnChange with the entity. A
  // copy of a point: the add (2), the factory's extra one, the entity and point parts of Assign
  // (one each) and the copy's own.
  TEventCounter events;
  // Builds fresh lists for each operation, so no count depends on the row before. The counter is
  // reset and attached after the points are in, which keeps the set-up out of the result, and the
  // pair is made before the local lists are destroyed.
  const auto run = [&](const std::string& op) {
    TCAD_EntityList list(&Doc, TEntityListType::eltStandard);
    list.NewItem(1);
    list.NewItem(1);
    TCAD_EntityList other(&Doc, TEntityListType::eltStandard);
    other.NewItem(1);
    events = {};
    events.Attach(list);
    if (op == "AddEntity") list.AddEntity(std::make_unique<TTestSegment>(&list, 2));
    if (op == "AddEntity with handle") {
      auto e = std::make_unique<TTestSegment>(&list, 2);
      // Set before the add, the handle raises no event on the list. The row therefore expects one
      // OnChange, against two when AddEntity has to give the handle itself.
      e->SetEntityhandle("X");
      list.AddEntity(std::move(e));
    }
    if (op == "NewItem") list.NewItem(1);
    if (op == "NewItem 10") list.NewItem(10);
    if (op == "RemoveEntity") list.RemoveEntity(list.GetItem(0), true);
    if (op == "SetItem") list.SetItem(0, std::make_unique<TTestSegment>(&list, 2));
    if (op == "SetItem invalid") list.SetItem(5, std::make_unique<TTestSegment>(&list, 2));
    if (op == "Clear") list.Clear();
    if (op == "ClearListOnly") list.ClearListOnly();
    if (op == "CopyItem") list.CopyItem(*other.GetItem(0));
    if (op == "assign") list.assign(&other);
    if (op == "entity change") static_cast<TPoint_*>(list.GetItem(0))->SetP1({1, 2, 3});
    if (op == "ColIndex") list.GetItem(0)->SetColIndex(3);
    return std::pair{events.Changes, events.DataChanges};
  };
  // The rows add up: assign empties the two points (1, 1) and copies one (6, 1), which gives 7 and
  // 2. NewItem is the add (2) plus the factory's extra one, and that extra one is all that is left
  // for kind 10. ClearListOnly reports the data change without an OnChange, and a colour index
  // reports nothing.
  const TMatrixCase cases[] = {
      {"AddEntity", 2, 1},       {"AddEntity with handle", 1, 1}, {"NewItem", 3, 1},
      {"NewItem 10", 1, 0},      {"RemoveEntity", 1, 1},          {"SetItem", 1, 1},
      {"SetItem invalid", 0, 0}, {"Clear", 1, 1},                 {"ClearListOnly", 0, 1},
      {"CopyItem", 6, 1},        {"assign", 7, 2},                {"entity change", 1, 0},
      {"ColIndex", 0, 0},
  };
  for (const TMatrixCase& c : cases) {
    const auto [changes, data] = run(c.Operation);
    EXPECT_EQ(changes, c.Changes) << c.Operation;
    EXPECT_EQ(data, c.DataChanges) << c.Operation;
  }
  // Clearing a list that is already empty is silent, unlike the Clear row above.
  TCAD_EntityList empty(&Doc, TEntityListType::eltStandard);
  events = {};
  events.Attach(empty);
  empty.Clear();
  EXPECT_EQ(events.Changes + events.DataChanges, 0);
}

TEST_F(EntityList, OwnershipIsHandedBackOrFreed) {
  TCAD_Entity* first = List.NewItem(1);
  TCAD_Entity* second = List.NewItem(1);
  // With false the caller receives the entity and must keep the pointer; with true the list frees
  // it and returns null, so second must not be used after its removal.
  std::unique_ptr<TCAD_Entity> kept = List.RemoveEntity(first, false);
  EXPECT_EQ(kept.get(), first);
  EXPECT_EQ(List.RemoveEntity(second, true), nullptr);
  EXPECT_EQ(List.Count(), 0);
  List.AddEntity(std::move(kept));
  // SetItem hands back the entity it replaces, so the old one lives on in the caller's hands. For
  // an index outside the list it returns null and stores nothing: the list still hands back one
  // entity below.
  std::unique_ptr<TCAD_Entity> old = List.SetItem(0, std::make_unique<TTestSegment>(&List, 2));
  EXPECT_EQ(old.get(), first);
  EXPECT_EQ(List.SetItem(3, std::make_unique<TTestSegment>(&List, 2)), nullptr);
  auto handedBack = List.ClearListOnly();
  EXPECT_EQ(handedBack.size(), 1u);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.GetItem(0), nullptr);
  EXPECT_FALSE(List.ReserveCapacity(0));
  EXPECT_TRUE(List.ReserveCapacity(100));
}

TEST_F(EntityList, BuildersTakeTheCurrentValuesAndAVisibilityByte) {
  // The second argument is a byte where 0 means visible and 1 hidden, the reverse of a boolean.
  // Unlike NewItem, which leaves colour index 0, the builder sets 256 and takes layer and line
  // type from the document's current ones.
  TPoint_* visible = List.AddPoint(0.5, 0, UnitZ3D, 2.0, 30.0, {1, 2, 3});
  TPoint_* hidden = List.AddPoint(1.0, 1, UnitZ3D, 0.0, 0.0, {});
  EXPECT_TRUE(visible->Visibility());
  EXPECT_FALSE(hidden->Visibility());
  EXPECT_EQ(visible->ColIndex(), 256);
  EXPECT_EQ(visible->LayerID(), 0);       // the first layer became current
  EXPECT_EQ(Doc.CurrentLayer(), Doc.Layers.GetLayer(0));
  EXPECT_EQ(visible->LineTypeID(), 0);
  EXPECT_EQ(visible->P1().y, 2.0);
  EXPECT_EQ(visible->Angle(), 30.0);
  EXPECT_EQ(visible->Thickness(), 2.0);
  EXPECT_EQ(visible->LineTypeScale(), 0.5);
  TFixtureDocument bare;  // no layers and no line types: ID 0
  bare.Layers.Clear(false);
  bare.LTypes.Clear(false);
  TCAD_EntityList list(&bare, TEntityListType::eltStandard);
  EXPECT_EQ(list.AddPoint(1, 0, UnitZ3D, 0, 0, {})->LayerID(), 0);
  // A builder needs the document for its current values and throws without one. The access flag
  // must still return to 0, or the list would stay marked as being written.
  TCAD_EntityList noDocument(nullptr, TEntityListType::eltStandard);
  EXPECT_THROW(noDocument.AddPoint(1, 0, UnitZ3D, 0, 0, {}), std::logic_error);
  EXPECT_EQ(noDocument.AccessFlag(), 0);  // the write bracket closed on the exception
}

TEST_F(EntityList, LineWidthsGrowForSelectionAndBoldStyles) {
  TCAD_Entity* e = List.NewItem(1);
  // The point starts at width 1. Selected, it becomes 3 with the bold style and 2 with the
  // blinking one.
  e->SetChoosed(true);
  Doc.Fang().FangStyle = TCADFang_Style::fsRed_and_Bold;
  List.SetDrawStyle(TSelectDrawStyle::sdSelected);
  EXPECT_EQ(List.GetEntityLineWidth(*e, {}), 3);
  Doc.Fang().FangStyle = TCADFang_Style::fsBlinking;
  EXPECT_EQ(List.GetEntityLineWidth(*e, {}), 2);
  TCAD_EntityList block(&Doc, TEntityListType::eltBlock);
  TCAD_Entity* inBlock = block.NewItem(1);
  // Neither the point nor its list is marked as selected here. The first field of the parent state
  // alone widens the line, so a block inherits the look of the object that holds it.
  EXPECT_EQ(block.GetEntityLineWidth(*inBlock, {true, TRenderMode::rmAll}), 2);  // the parent is selected
}

TEST_F(EntityList, LineTypesByLayerAndByBlock) {
  Doc.LTypes.Add(TFixtureDocument::MakeLType(7, "ByBlock"));
  Doc.LTypes.Add(TFixtureDocument::MakeLType(8, "ByLayer"));
  TCAD_Entity* e = List.NewItem(1);
  e->SetLineTypeID(7);
  EXPECT_EQ(List.GetEntityLType(*e)->Name, "Continuous");  // ByBlock outside a block: the first
  TCAD_EntityList block(&Doc, TEntityListType::eltBlock);
  TCAD_Entity* b = block.NewItem(1);
  b->SetLineTypeID(7);
  // The current line type is moved to "Dashed" so that the answer differs from the fallback, the
  // first line type. In a block list, ByBlock resolves to the current one.
  Doc.SetCurrentLType(Doc.LTypes.GetItem(1));
  EXPECT_EQ(block.GetEntityLType(*b)->Name, "Dashed");
  e->SetLineTypeID(8);
  e->SetLayerID(5);  // layer 5 names line type index 1
  EXPECT_EQ(List.GetEntityLType(*e)->Name, "Dashed");
  e->SetLayerID(99);  // no such layer: the first line type
  EXPECT_EQ(List.GetEntityLType(*e)->Name, "Continuous");
  // GetLayer takes a position and SetLayerID an ID: the layer at position 1 is the one with ID 5.
  // Its index is checked against the list when it is used, so 40 falls back to the first line
  // type, as an unknown ID does.
  Doc.Layers.GetLayer(1)->LinetypeIndex = 40;  // outside the list
  e->SetLayerID(5);
  EXPECT_EQ(List.GetEntityLType(*e)->Name, "Continuous");
  e->SetLineTypeID(1234);
  EXPECT_EQ(List.GetEntityLType(*e)->Name, "Continuous");
}

TEST_F(EntityList, ExtentsMoveAndCopies) {
  List.AddPoint(1, 0, UnitZ3D, 0, 0, {1, 2, 0});
  List.AddPoint(1, 0, UnitZ3D, 0, 0, {-3, 5, 1});
  List.AddPoint(1, 1, UnitZ3D, 0, 0, {100, 100, 100});  // hidden
  // The maximum starts at the lowest value and the minimum at the highest, so the first visible
  // point replaces both. From (1, 2, 0) and (-3, 5, 1) x runs from -3 to 1; had the hidden point
  // counted, the maximum would be 100.
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(List.max_min_extents(eMax, eMin));
  EXPECT_EQ(eMax.x, 1.0);
  EXPECT_EQ(eMax.y, 5.0);
  EXPECT_EQ(eMin.x, -3.0);
  List.Move_AllEntities({10, 0, 0});
  EXPECT_EQ(static_cast<TPoint_*>(List.GetItem(0))->P1().x, 11.0);

  TCAD_EntityList copy(nullptr, TEntityListType::eltBlock);
  copy.SetListFlag(3);
  List.SetListFlag(9);
  // assign takes over the document and the list flag, 9 over 3, and copies hidden entities too.
  // The copies draw new handles because both lists belong to one document, where an equal handle
  // would name two entities.
  copy.assign(&List);
  EXPECT_EQ(copy.Document(), &Doc);
  EXPECT_EQ(copy.ListType(), TEntityListType::eltBlock);  // the type stays
  EXPECT_EQ(copy.ListFlag(), 9);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(static_cast<TPoint_*>(copy.GetItem(1))->P1().y, 5.0);
  EXPECT_NE(copy.GetItem(1)->Entityhandle(), List.GetItem(1)->Entityhandle());  // new handles
  copy.assign(&List);  // frees what it held
  EXPECT_EQ(copy.Count(), 3);
}

TEST_F(EntityList, XmlRoundTripKeepsListFieldsAndEntitiesInOrder) {
  List.AddPoint(1, 0, UnitZ3D, 0, 15, {1, 2, 3});
  // Kind 26 goes in through AddEntity because NewItem refuses it; on loading it can come back only
  // through the registry.
  auto* segment = static_cast<TTestSegment*>(List.AddEntity(std::make_unique<TTestSegment>(&List, 26)));
  segment->SetColIndex(5);
  List.AddPoint(1, 0, {1, 0, 0}, 0.5, 0, {-1, 0, 0});
  List.SetBlockColInx(4);
  List.SetListFlag(77);
  List.SetDrawStyle(TSelectDrawStyle::sdHighlighted);
  pugi::xml_document doc;
  ASSERT_TRUE(List.SaveToXML(doc, "constr"));
  const pugi::xml_node node = doc.child("entitylist");
  EXPECT_STREQ(node.attribute("name").value(), "constr");
  // The list's own fields are the first children of the node and come in this order.
  const char* fields[] = {"accessflag", "FBlockcolinx", "FListFlag", "FDrawStyle", "FListType"};
  pugi::xml_node child = node.first_child();
  for (const char* f : fields) {
    EXPECT_STREQ(child.attribute("name").value(), f);
    child = child.next_sibling();
  }

  TCAD_EntityList back(&Doc, TEntityListType::eltStandard);
  back.NewItem(1);  // emptied first
  ASSERT_TRUE(back.LoadFromXML(node));
  EXPECT_EQ(back.BlockColInx(), 4);
  EXPECT_EQ(back.ListFlag(), 77);
  EXPECT_EQ(back.DrawStyle(), TSelectDrawStyle::sdHighlighted);
  ASSERT_EQ(back.Count(), 3);
  // Loading keeps the stored handles, where assign gives new ones. The count of 3 shows that the
  // point placed in back beforehand is gone.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.GetItem(i)->EntityKind(), List.GetItem(i)->EntityKind()) << i;
    EXPECT_EQ(back.GetItem(i)->Entityhandle(), List.GetItem(i)->Entityhandle()) << i;
  }
  EXPECT_EQ(back.GetItem(1)->ColIndex(), 5);  // kind 26: NewItem would not create it
  // Only the common fields are stored: a point comes back at the origin, and its extents are
  // rebuilt from that rather than taken from the file.
  EXPECT_EQ(static_cast<TPoint_*>(back.GetItem(0))->P1().y, 0.0);
  EXPECT_EQ(back.GetItem(0)->MaxExtent().y, 0.0);
  EXPECT_EQ(back.GetItem(2)->Thickness(), 0.5);
}

TEST_F(EntityList, HostileListsAreRefusedOrSkippedWithAMessage) {
  pugi::xml_document doc;
  // One bad entity does not stop the load: both entities of kind 1 arrive, and the result is false
  // because something was refused. Kinds 300 and 30 each leave a message, while a missing or
  // unreadable kind is skipped without one. 300 has to be caught before it is narrowed to eight
  // bits, where it would become 44.
  doc.load_string(R"(<entitylist>
      <int name="FDrawStyle" value="9"/><int name="FListType" value="-1"/>
      <int name="accessflag" value="2000000"/>
      <entity kind="1"/><entity kind="300"/><entity kind="30"/><entity/><entity kind="x"/>
      <entity kind="1"><int name="FColIndex" value="3"/></entity></entitylist>)");
  List.SetDrawStyle(TSelectDrawStyle::sdSelected);
  EXPECT_FALSE(List.LoadFromXML(doc.child("entitylist")));
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(List.DrawStyle(), TSelectDrawStyle::sdSelected);  // out of range: unchanged
  EXPECT_EQ(List.ListType(), TEntityListType::eltStandard);
  EXPECT_EQ(List.AccessFlag(), 0);
  ASSERT_EQ(List.LoadMessages().size(), 2u);
  // Entities are numbered from 1 in the messages, so the one of kind 300 is entity 2.
  EXPECT_NE(List.LoadMessages()[0].find("entity 2 of kind 300"), std::string::npos) << List.LoadMessages()[0];
  EXPECT_NE(List.LoadMessages()[1].find("kind 30"), std::string::npos);
  // A missing node also returns false, but only after the list has been emptied: the two entities
  // loaded above are gone.
  EXPECT_FALSE(List.LoadFromXML(doc.child("nothing")));
  EXPECT_EQ(List.Count(), 0);
}

// A floor, group or construction of the object tree.
struct TTreeObject : ICADListParent {
  TTreeObject(std::int32_t aTypID, TTreeObject* aParent) : Typ(aTypID), Parent(aParent) {}
  bool Visible() const override { return Shown; }
  std::int32_t TypID() const override { return Typ; }
  ICADListParent* ParentObject() const override { return Parent; }
  // Counts the calls, so a test can tell one mark from several.
  void SetChanged() override { ++Changed; }
  std::int32_t Typ;
  TTreeObject* Parent;
  bool Shown = true;
  int Changed = 0;
};

TEST_F(EntityList, VisibilityInTheTreeNeedsEveryLevelVisible) {
  TTreeObject floor(TypIDFloor, nullptr), group(TypIDGroup, &floor), construction(TypIDConstruction, &group);
  TCAD_Entity* e = List.NewItem(1);
  EXPECT_TRUE(List.GetEntityVisible(*e));  // no parent object
  List.SetParentObject(&construction);
  EXPECT_TRUE(List.GetEntityVisible(*e));
  // Hides one level at a time and shows it again, so each failure is due to that level alone.
  for (TTreeObject* hidden : {&floor, &group, &construction}) {
    hidden->Shown = false;
    EXPECT_FALSE(List.GetEntityVisible(*e)) << hidden->Typ;
    hidden->Shown = true;
  }
  e->SetLayerID(6);  // hidden layer
  EXPECT_FALSE(List.GetEntityVisible(*e));
  e->SetLayerID(0);
  // The list now hangs below the group, and hiding the floor above it still hides the entity, so
  // the walk goes up from whatever object is the parent.
  List.SetParentObject(&group);
  floor.Shown = false;
  EXPECT_FALSE(List.GetEntityVisible(*e));
  List.SetListType(TEntityListType::eltBlock);
  floor.Shown = true;
  EXPECT_FALSE(List.GetEntityVisible(*e));  // only standard lists
  // Data changes mark the tree object.
  const int before = group.Changed;
  // NewItem raises three OnChange calls but one data change, and only the data change reaches the
  // tree object, hence exactly one more mark.
  List.NewItem(1);
  EXPECT_EQ(group.Changed, before + 1);
}

TEST_F(EntityList, OversizedAndDeeplyNestedListsAreRefusedOrIgnored) {
  std::string text = "<entitylist>";
  text.reserve(12'000'000);
  // The loop runs to the limit inclusive, so the text holds one entity more than is allowed.
  for (std::size_t i = 0; i <= CADXmlMaxListItems; ++i) text += "<entity/>";
  text += "</entitylist>";
  TCADXmlDocument huge;
  List.NewItem(1);
  try {
    List.LoadFromXML(huge.LoadFromText(text, "huge.xml"));
    FAIL() << "no error";
  } catch (const ECADXmlError& e) {
    EXPECT_NE(std::string(e.what()).find("1000000 entities"), std::string::npos) << e.what();
  }
  // The entity added before the load is gone although the load threw, so a caller that catches
  // this error can't count on the old content.
  EXPECT_EQ(List.Count(), 0);

  // Nesting 100,000 levels deep: only the list's own children are read.
  std::string nested = "<entitylist><entity kind=\"1\"/>";
  // Two entities are expected: the closed one and the outermost of the nested chain. The deeper
  // ones are ignored without turning the result to false, and no recursion follows the depth of
  // the file.
  for (int i = 0; i < 100000; ++i) nested += "<entity kind=\"1\">";
  for (int i = 0; i < 100000; ++i) nested += "</entity>";
  nested += "</entitylist>";
  TCADXmlDocument deep;
  EXPECT_TRUE(List.LoadFromXML(deep.LoadFromText(nested, "deep.xml")));
  EXPECT_EQ(List.Count(), 2);
}

}  // namespace
}  // namespace korvant
