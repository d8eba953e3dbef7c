// The layer and text-style tables: standard elements, free IDs, look-ups, protection from
// deletion with its warnings, the removal of unused layers and copies.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "cad/entities/CADRegistrations.h"

namespace korvant {
namespace {

using entitytest::AddSegment;
using entitytest::TFixtureDocument;
using entitytest::TMessageRecorder;
using entitytest::TStyledSegment;

// Lists the names in table order, so that one comparison covers count, order and content.
std::vector<std::string> LayerNames(const TCAD_LayerList& aList) {
  std::vector<std::string> names;
  for (int i = 0; i < aList.Count(); ++i) names.push_back(aList.GetLayer(i)->Name);
  return names;
}

// Layers refers to a member of Doc and is therefore declared after it. Each test starts with the
// standard layer "0" alone.
class LayerTable : public ::testing::Test {
 protected:
  LayerTable() { Layers.Clear(true); }
  TFixtureDocument Doc;
  TCAD_LayerList& Layers = Doc.Layers;
};

TEST_F(LayerTable, ClearWithStandardLeavesLayerZeroAsCurrent) {
  for (const char* name : {"A", "B", "C", "D"}) Layers.NewLayer(name);
  ASSERT_EQ(Layers.Count(), 5);
  // Clear(true) removes the five layers, the old "0" included, and creates a new standard layer,
  // which also becomes the document's current one.
  Layers.Clear(true);
  ASSERT_EQ(Layers.Count(), 1);
  const TCAD_Layer* standard = Layers.GetLayer(0);
  EXPECT_EQ(standard->Name, "0");
  EXPECT_EQ(standard->ID, 0);
  EXPECT_EQ(standard->ColIndex, 7);
  EXPECT_TRUE(standard->Visible);
  EXPECT_EQ(standard->LinetypeIndex, 0);
  EXPECT_EQ(Doc.CurrentLayer(), standard);
  // Each table answers with a fixed negative number of its own: -2 here, -3 for the line types and
  // -5 for the text styles.
  EXPECT_EQ(Layers.UniObjectID, -2);
  // A table without the standard layer leaves the document no current layer to dangle.
  Layers.Clear(false);
  EXPECT_EQ(Doc.CurrentLayer(), nullptr);
}

TEST_F(LayerTable, NewLayersTakeTheLowestFreeID) {
  Layers.NewLayer("A");                 // 1
  // B first takes ID 2 and is then moved to 3, which frees 2 again. C fills that gap, and D gets 4
  // because 0 to 3 are now taken.
  Layers.NewLayer("B")->ID = 3;
  EXPECT_EQ(Layers.NewLayer("C")->ID, 2);
  EXPECT_EQ(Layers.NewLayer("D")->ID, 4);
  // The search for a free ID needs no document.
  TCAD_LayerList empty(nullptr);
  EXPECT_EQ(empty.GetLocalFree_LayerID(), 0);
}

TEST_F(LayerTable, LookUpsAnswerTheLastExactMatch) {
  TCAD_Layer* first = Layers.NewLayer("A");
  TCAD_Layer* second = Layers.NewLayer("A");
  first->Handle = second->Handle = "1F";
  // Two layers share name and handle, and the search answers the later one at index 2. Upper and
  // lower case count as different in names and in handles.
  EXPECT_EQ(Layers.IndexOfName("A"), 2);
  EXPECT_EQ(Layers.GetLayer_ByName("A"), second);
  EXPECT_EQ(Layers.IndexOfName("a"), -1);
  EXPECT_EQ(Layers.GetLayer_ByHandle("1F"), second);
  EXPECT_EQ(Layers.GetLayer_ByHandle("1f"), nullptr);
  // Even a duplicate ID is tolerated; again the later layer is found.
  second->ID = first->ID;
  EXPECT_EQ(Layers.GetLayer_ByID(first->ID), second);
  EXPECT_THROW(Layers.GetLayer(3), std::out_of_range);
  EXPECT_THROW(Layers.GetLayer(-1), std::out_of_range);
  // SetLayer() replaces an existing entry and does not append: index 3 equals the count and is
  // refused.
  EXPECT_THROW(Layers.SetLayer(3, std::make_unique<TCAD_Layer>("X", nullptr)), std::out_of_range);
}

TEST_F(LayerTable, StandardAndCurrentLayersAreNotDeleted) {
  TMessageRecorder messages;
  TCAD_Layer* a = Layers.NewLayer("A");
  Layers.NewLayer("B");
  EXPECT_FALSE(Layers.Delete(0));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can not delete layer"});
  EXPECT_EQ(messages.Messages[0].Kind, TMsgDlgType::mtWarning);
  Doc.SetCurrentLayer(a);
  // A is refused only because it is the current layer; the same index is deleted below once the
  // document has none.
  EXPECT_FALSE(Layers.Delete(1));
  EXPECT_EQ(Layers.Count(), 3);
  // Without a current layer only the standard name protects.
  Doc.SetCurrentLayer(nullptr);
  EXPECT_TRUE(Layers.Delete(1));
  EXPECT_EQ(LayerNames(Layers), (std::vector<std::string>{"0", "B"}));
  messages.Messages.clear();
  // Remove() answers the index at which the name was found, or -1. The result does not tell
  // whether the layer is gone: "0" gives 0 although its deletion was refused. A name that is not
  // found raises no warning.
  EXPECT_EQ(Layers.Remove("nobody"), -1);
  EXPECT_EQ(Layers.Remove("0"), 0);  // found, refused
  EXPECT_EQ(messages.Messages.size(), 1u);
  EXPECT_THROW(Layers.Delete(2), std::out_of_range);
}

// Use is decided by layer ID, the second argument of AddSegment, in the tree as well as in the
// blocks.
TEST_F(LayerTable, EmptyLayersAreOfferedOneByOne) {
  Layers.NewLayer("A");          // ID 1, used in the tree
  Layers.NewLayer("B");          // ID 2
  Layers.NewLayer("C");          // ID 3
  Layers.NewLayer("D");          // ID 4, used in a block
  AddSegment(Doc.Tree, 1);
  AddSegment(Doc.BlockTable.NewItem()->EntityList(), 4);
  {
    TMessageRecorder no(mrNo);
    // Only B and C are asked about. A and D have entities, and layer "0" is passed over although
    // nothing lies on it.
    EXPECT_EQ(Layers.Remove_Empty_Layers(), 0);
    EXPECT_EQ(no.Texts(), (std::vector<std::string>{"Soll der Layer B wirklich gelöscht werden ?",
                                                    "Soll der Layer C wirklich gelöscht werden ?"}));
    EXPECT_EQ(no.Messages[0].Kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Layers.Count(), 5);
  }
  {
    // Without a message hook the question answers No: nothing goes.
    TUniListSettingsScope noHook(TUniListSettings{});
    Layers.Remove_Empty_Layers();
    EXPECT_EQ(Layers.Count(), 5);
  }
  TMessageRecorder yes(mrYes);
  // Deleting B at index 2 moves C from index 3 to 2. The walk must still reach C, otherwise only
  // one question would be recorded.
  Layers.Remove_Empty_Layers();
  EXPECT_EQ(yes.Messages.size(), 2u);  // C was not skipped after B went
  EXPECT_EQ(LayerNames(Layers), (std::vector<std::string>{"0", "A", "D"}));
}

TEST_F(LayerTable, CopiesKeepHandlesAndIDsUnique) {
  TCAD_Layer source("S", nullptr);
  source.Handle = "AB";
  source.ID = 9;
  source.Visible = false;
  source.ColIndex = 3;
  source.LinetypeIndex = 2;
  source.Lay_Eigenschaften = 4;
  TCAD_Layer target("T", &Layers);
  target.Handle = "CD";
  // The properties and the ID are copied, but the target keeps its own handle "CD" and its parent
  // list, because a handle has to name a single object of a drawing.
  target.assign(source);
  EXPECT_EQ(target.Name, "S");
  EXPECT_EQ(target.Handle, "CD");
  EXPECT_EQ(target.ID, 9);
  EXPECT_FALSE(target.Visible);
  EXPECT_EQ(target.ColIndex, 3);
  EXPECT_EQ(target.LinetypeIndex, 2);
  EXPECT_EQ(target.Lay_Eigenschaften, 4);
  EXPECT_EQ(target.ParentLayerList, &Layers);

  // {"0", A}: the source's "0" goes into the standard layer, so two layers with IDs 0 and 1.
  TCAD_LayerList other(nullptr);
  other.Clear(true);
  other.GetLayer(0)->ColIndex = 5;
  other.NewLayer("A");
  Layers.NewLayer("old");
  // Assign() replaces the contents, so "old" disappears, and the rebuilt standard layer becomes
  // the current one.
  Layers.Assign(&other);
  EXPECT_EQ(LayerNames(Layers), (std::vector<std::string>{"0", "A"}));
  EXPECT_EQ(Layers.GetLayer(0)->ColIndex, 5);
  EXPECT_EQ(Layers.GetLayer(1)->ID, 1);
  EXPECT_EQ(Doc.CurrentLayer(), Layers.GetLayer(0));
  // A null source empties the table completely; not even the standard layer remains.
  Layers.Assign(nullptr);
  EXPECT_EQ(Layers.Count(), 0);
}

// Built like the other table fixtures: Styles refers into Doc, and each test starts with the style
// "Standard" alone.
class StyleTable : public ::testing::Test {
 protected:
  StyleTable() { Styles.Clear(true); }
  TFixtureDocument Doc;
  TCAD_StyleList& Styles = Doc.StyleTable;
};

TEST_F(StyleTable, ClearWithStandardLeavesStandardAsCurrent) {
  Styles.NewStyle("A");
  Styles.Clear(true);
  ASSERT_EQ(Styles.Count(), 1);
  const TCAD_Style* standard = Styles.Get(0);
  EXPECT_EQ(standard->Name, "Standard");
  EXPECT_EQ(standard->ID, 0);
  EXPECT_EQ(standard->Height, 0.0);
  EXPECT_EQ(standard->WidthFactor, 0.0);
  EXPECT_EQ(Doc.CurrentStyle(), standard);
  EXPECT_EQ(Styles.UniObjectID, -5);
  EXPECT_EQ(Styles.GetStyle_ByName("Standard"), standard);
  EXPECT_EQ(Styles.GetStyle_ByName("standard"), nullptr);
  EXPECT_THROW(Styles.Get(1), std::out_of_range);
}

TEST_F(StyleTable, FreeIDsByRepeatedScans) {
  struct TCase {
    std::vector<std::int32_t> IDs;
    std::int32_t Free;
  };
  // {2, 1, 0} shows why one scan is not enough: going through the entries with candidate 0, only
  // the last one matches and raises it to 1, which was passed already. Further scans raise it to 2
  // and then 3, where no entry matches.
  for (const TCase& c : std::vector<TCase>{{{0, 2}, 1}, {{1, 0}, 2}, {{}, 0}, {{2, 1, 0}, 3}}) {
    TCAD_StyleList list(nullptr);
    for (const std::int32_t id : c.IDs) list.NewStyle("S")->ID = id;
    EXPECT_EQ(list.GetLocalFree_StyleID(), c.Free) << ::testing::PrintToString(c.IDs);
    // A new style takes exactly the ID that the search has just reported.
    EXPECT_EQ(list.NewStyle("new")->ID, c.Free);
  }
}

TEST_F(StyleTable, StandardAndCurrentStylesAreNotDeleted) {
  TMessageRecorder messages;
  TCAD_Style* a = Styles.NewStyle("A");
  EXPECT_FALSE(Styles.Delete(0));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can not delete style"});
  Doc.SetCurrentStyle(a);
  // A is protected as the current style. With no current style it can go, and index 1 is then out
  // of range.
  EXPECT_FALSE(Styles.Delete(1));
  Doc.SetCurrentStyle(nullptr);
  EXPECT_TRUE(Styles.Delete(1));
  EXPECT_EQ(Styles.Count(), 1);
  EXPECT_THROW(Styles.Delete(1), std::out_of_range);
}

TEST_F(StyleTable, AssignCopiesHandleAndIDAndUseIsAskedOfTreeAndBlocks) {
  TCAD_Style* a = Styles.NewStyle("A");
  a->Handle = "2F";
  a->Height = 2.5;
  a->PrimaryFontFileName = "txt.shx";
  TCAD_Style copy("B", nullptr);
  copy.assign(*a);
  EXPECT_EQ(copy.Name, "A");
  // Unlike a layer, a text style takes over the handle of its source as well. Its parent list
  // stays null.
  EXPECT_EQ(copy.Handle, "2F");
  EXPECT_EQ(copy.ID, 1);
  EXPECT_EQ(copy.Height, 2.5);
  EXPECT_EQ(copy.PrimaryFontFileName, "txt.shx");
  EXPECT_EQ(copy.ParentStyleList(), nullptr);

  EXPECT_FALSE(a->IsStyleUsed());
  TCAD_EntityList& block = Doc.BlockTable.NewItem()->EntityList();
  // Text styles are matched by name, not by ID as layers and line types are. An entity refers to
  // one by its kind and its name, and both must fit.
  block.AddEntity(std::make_unique<TStyledSegment>(&block, TCADStyleKind::skTextStyle, "A"));
  EXPECT_TRUE(a->IsStyleUsed());
  TCAD_Style* b = Styles.NewStyle("B");
  EXPECT_FALSE(b->IsStyleUsed());
  Doc.Tree.AddEntity(std::make_unique<TStyledSegment>(&Doc.Tree, TCADStyleKind::skTextStyle, "B"));
  EXPECT_TRUE(b->IsStyleUsed());
  // A dimension style of that name is no text style.
  TCAD_Style* c = Styles.NewStyle("C");
  Doc.Tree.AddEntity(std::make_unique<TStyledSegment>(&Doc.Tree, TCADStyleKind::skDimStyle, "C"));
  EXPECT_FALSE(c->IsStyleUsed());
}

}  // namespace
}  // namespace korvant
