// Paper spaces, the model space and layouts with their tables: change signals from element to
// table, case-blind names (umlauts included), the one model space, copies and save sizes.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "cad/entities/tables/CADSpaces.h"

namespace korvant {
namespace {

using entitytest::AddSegment;
using entitytest::TestRegistry;
using entitytest::TFixtureDocument;

// Counts the signals of a table and remembers their senders.
struct TSignals {
  int Count = 0;
  // The addresses are kept for comparison with the expected sender and are not dereferenced.
  std::vector<const void*> Senders;
  // The returned closure holds a pointer to this object, so the counter must stay at its address
  // while a table can still signal through it.
  TSpaceNotifyEvent Event() {
    return [this](const void* aSender) {
      ++Count;
      Senders.push_back(aSender);
    };
  }
};

TEST(ModelSpaces, OneStandardModelSpaceAlways) {
  TFixtureDocument doc;
  TCAD_ModelSpaceList& spaces = doc.ModelSpaceTable;
  // The fixture's table already holds its space before the test has added anything.
  ASSERT_EQ(spaces.Count(), 1);
  EXPECT_EQ(spaces.Get(0)->Name(), "Modellbereich");
  EXPECT_EQ(spaces.Get(0)->ModelSpaceHandle(), "Modellbereich");
  EXPECT_EQ(spaces.UniObjectID, -8);
  TSignals table;
  spaces.OnChange = table.Event();
  spaces.Get(0)->SetName("Other");
  spaces.Get(0)->SetModelSpaceHandle("");
  // The two setters above may have signalled already; from zero, the count shows what the next
  // call alone does.
  table.Count = 0;
  // With a space present this call adds none. It keeps the changed name "Other" but puts the
  // standard handle back where the handle was emptied.
  spaces.CreateStandardModelSpace();
  ASSERT_EQ(spaces.Count(), 1);
  EXPECT_EQ(spaces.Get(0)->Name(), "Other");
  EXPECT_EQ(spaces.Get(0)->ModelSpaceHandle(), "Modellbereich");
  EXPECT_GE(table.Count, 1);
  EXPECT_EQ(table.Senders.back(), &spaces);

  TCAD_ModelSpaceList source(nullptr);
  // Clear has to leave one space behind even without a document, because the next line
  // dereferences Get(0).
  source.Clear();
  source.Get(0)->SetName("A");
  auto b = std::make_unique<TCAD_ModelSpace>();
  b->SetName("B");
  b->SetModelSpaceHandle("1B");
  b->SetBasePoint({1, 2, 3});
  // Null means that the table has taken "B" over. The replaced space "A" is not handed back to the
  // caller.
  EXPECT_EQ(source.Put(0, std::move(b)), nullptr);
  // Assign replaces the space instead of appending: the count stays 1 and "Other" gives way to
  // "B".
  spaces.Assign(source);
  ASSERT_EQ(spaces.Count(), 1);
  EXPECT_EQ(spaces.Get(0)->Name(), "B");
  EXPECT_EQ(spaces.Get(0)->ModelSpaceHandle(), "1B");
  EXPECT_EQ(spaces.Get(0)->BasePoint(), ZeroPoint3D);  // the base point is not copied
  // Names are found whatever their case, handles only when they match exactly: "b" finds "B",
  // while "1b" misses "1B".
  EXPECT_EQ(spaces.GetModelSpace("b"), spaces.Get(0));
  EXPECT_EQ(spaces.GetModelSpace_ByHandle("1b"), nullptr);
  EXPECT_EQ(spaces.Get(1), nullptr);
}

TEST(PaperSpaces, SettersSignalOnlyRealChangesAndTheTableHearsThem) {
  TFixtureDocument doc;
  TCAD_PaperSpaceList& spaces = doc.PaperSpaceTable;
  TSignals table;
  spaces.OnChange = table.Event();
  TCAD_PaperSpace* space = spaces.NewPaperSpace("Layout1");
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(table.Count, 0);  // made without a signal
  struct TCase {
    const char* Change;
    std::function<void()> Apply;
    int Signals;
  };
  // The rows run in order on the same space, so each starts from what the row before left. "plan"
  // counts 0 because "PLAN" is already stored; moving a row can change its expected number.
  const TCase cases[] = {
      {"description", [&] { space->SetDescription("PLAN"); }, 1},
      {"description in lower case", [&] { space->SetDescription("plan"); }, 0},
      {"description with umlaut case", [&] { space->SetDescription("ÄRGER"); space->SetDescription("ärger"); }, 1},
      {"same base point", [&] { space->SetBasePoint(ZeroPoint3D); }, 0},
      {"base point", [&] { space->SetBasePoint({1, 0, 0}); }, 1},
      {"same name", [&] { space->SetName("Layout1"); }, 0},
      {"name in other case", [&] { space->SetName("LAYOUT1"); }, 1},
      {"same flag", [&] { space->SetFlag(0); }, 0},
      {"same layout handle", [&] { space->SetLayoutObjHandle(""); }, 1},
      {"reference path", [&] { space->SetXRefPath("x.dwg"); }, 0},
      {"handle", [&] { space->SetPaperSpaceHandle("2A"); }, 1},
  };
  for (const TCase& c : cases) {
    // Both are emptied for each row, so a signal from an earlier row cannot count for this one.
    table.Count = 0;
    table.Senders.clear();
    c.Apply();
    EXPECT_EQ(table.Count, c.Signals) << c.Change;
    // The table passes the space's change on under its own address, so a listener learns which
    // table changed but not which space.
    for (const void* sender : table.Senders) EXPECT_EQ(sender, &spaces) << c.Change;
  }
  // A description that differs in case alone is dropped, not just left unsignalled: "ärger" did
  // not replace "ÄRGER". A name differing in case does signal.
  EXPECT_EQ(space->Description(), "ÄRGER");
}

TEST(PaperSpaces, TableOperations) {
  TFixtureDocument doc;
  doc.Registry = &TestRegistry();
  TCAD_PaperSpaceList& spaces = doc.PaperSpaceTable;
  EXPECT_EQ(spaces.UniObjectID, -6);
  EXPECT_EQ(spaces.SecurityValue, 2147483647);
  TSignals table;
  spaces.OnChange = table.Event();
  // Null is refused with index -1 and leaves the table empty, as the next call returns index 0.
  EXPECT_EQ(spaces.Add(nullptr), -1);
  // Creating a space this way signals once, whereas NewPaperSpace makes one silently.
  EXPECT_EQ(spaces.Create_Or_Find_PaperSpace("Blatt"), 0);
  EXPECT_EQ(table.Count, 1);
  // The name is found in spite of its case, so index 0 comes back and no second entry is made.
  EXPECT_EQ(spaces.Create_Or_Find_PaperSpace("BLATT"), 0);
  TCAD_PaperSpace* second = spaces.NewPaperSpace("Zweites");
  second->SetPaperSpaceHandle("A0");
  TTestSegment& entity = AddSegment(second->EntityList(), 0);
  // The entity lies in the second space, so the search has to go on past the empty "Blatt".
  EXPECT_EQ(spaces.GetEntityByHandle(entity.Entityhandle()), &entity);
  EXPECT_EQ(spaces.GetEntityByHandle("none"), nullptr);
  EXPECT_EQ(spaces.GetPaperSpace_ByHandle("A0"), second);
  EXPECT_EQ(spaces.GetPaperSpace_ByHandle("a0"), nullptr);
  // The maximum starts far below and the minimum far above the drawing, so the first real point
  // replaces both.
  TPoint3D emax{-1e30, -1e30, -1e30}, emin{1e30, 1e30, 1e30};
  EXPECT_TRUE(second->max_min_extents(emax, emin));
  // "Blatt" has no entities, hence no extents to report.
  EXPECT_FALSE(spaces.Get(0)->max_min_extents(emax, emin));

  // A copy of a paper space copies its entities, not its matrix.
  TCAD_PaperSpace copy(&doc);
  // The 5 marks the target's matrix before the copy; finding it afterwards shows that assign left
  // the matrix alone.
  copy.OCS().val[3][0] = 5.0;
  copy.assign(*second);
  EXPECT_EQ(copy.Name(), "Zweites");
  EXPECT_EQ(copy.EntityList().Count(), 1);
  EXPECT_EQ(copy.OCS().val[3][0], 5.0);

  TCAD_PaperSpaceList other(&doc);
  // A value other than 0, so that the check after Assign can tell that it was overwritten.
  other.SortOrder = 4;
  other.Assign(spaces);
  ASSERT_EQ(other.Count(), 2);
  EXPECT_EQ(other.Get(1)->EntityList().Count(), 1);
  EXPECT_EQ(other.SortOrder, 0);

  auto stray = spaces.Put(5, std::make_unique<TCAD_PaperSpace>(&doc));
  EXPECT_NE(stray, nullptr);  // handed back outside the range
  // Remove gives the index at which the name was found, or -1 when there is no such name.
  EXPECT_EQ(spaces.Remove("zweites"), 1);
  EXPECT_EQ(spaces.Count(), 1);
  EXPECT_TRUE(spaces.Delete(0));
  EXPECT_FALSE(spaces.Delete(0));
  EXPECT_EQ(spaces.Get(0), nullptr);
  EXPECT_EQ(spaces.Remove("Blatt"), -1);
}

TEST(PaperSpaces, TheObjectCoordinateSystemTurnsHalfAboutX) {
  TCAD_PaperSpace space(nullptr);
  // A half turn about X keeps x and negates y and z.
  const TPoint3D p = TransformPointAffine({1, 2, 3}, space.OCS());
  EXPECT_EQ(p, (TPoint3D{1, -2, -3}));
}

TEST(Layouts, NamesIgnoreCaseAndSettersAlwaysSignal) {
  TFixtureDocument doc;
  TCAD_LayoutList& layouts = doc.LayoutTable;
  EXPECT_EQ(layouts.UniObjectID, -7);
  TSignals table;
  layouts.OnChange = table.Event();
  EXPECT_EQ(layouts.Create_Or_Find_Layout("Ärger"), 0);
  EXPECT_EQ(table.Count, 0);  // Add does not signal
  // Lower and upper case umlauts both lead back to the first entry.
  EXPECT_EQ(layouts.Create_Or_Find_Layout("ärger"), 0);
  EXPECT_EQ(layouts.Create_Or_Find_Layout("ÄRGER"), 0);
  // Whole names are compared: a longer name with the same beginning becomes a new entry at index
  // 1.
  EXPECT_EQ(layouts.Create_Or_Find_Layout("Ärgerlich"), 1);
  TCAD_Layout* layout = layouts.Get(0);
  layout->SetFlag(0);
  layout->SetFlag(0);
  layout->SetName(layout->Name());
  // Three calls that change nothing give three signals; the paper space setters stay silent for an
  // equal name or flag.
  EXPECT_EQ(table.Count, 3);
  EXPECT_EQ(table.Senders.back(), &layouts);

  layout->SetLayoutHandle("1C");
  EXPECT_FALSE(layout->IsLayoutUsed());
  // A layout counts as used once a paper space of the same document carries its handle, here
  // matched without regard to case.
  doc.PaperSpaceTable.NewPaperSpace("P")->SetLayoutObjHandle("1c");
  EXPECT_TRUE(layout->IsLayoutUsed());
  EXPECT_EQ(layouts.GetLayout_ByHandle("1C"), layout);

  // A stored layout is not hooked.
  auto replacement = std::make_unique<TCAD_Layout>(&doc);
  // The pointer is taken before the move so that the stored layout can still be changed. It is
  // valid until Delete(1) destroys the layout.
  TCAD_Layout* stored = replacement.get();
  table.Count = 0;
  EXPECT_EQ(layouts.Put(1, std::move(replacement)), nullptr);
  // This one signal comes from Put itself; the later SetFlag on the stored layout adds none.
  EXPECT_EQ(table.Count, 1);
  stored->SetFlag(1);
  EXPECT_EQ(table.Count, 1);
  EXPECT_TRUE(layouts.Delete(1));
  EXPECT_FALSE(layouts.Delete(1));
}

TEST(Layouts, SaveSizeAndCopy) {
  TCAD_Layout layout(nullptr);
  layout.SetName("L1");
  EXPECT_EQ(layout.GetSaveSize(), 192);
  layout.SetLayoutHandle("ABC");
  layout.SetLastActiveVPort("Ü");  // one character in two bytes
  // 192 + 3 for "ABC" + 1 for "Ü" = 196. Counting bytes would give 197.
  EXPECT_EQ(layout.GetSaveSize(), 196);
  layout.SetLimMax({420, 297});
  layout.SetInsPt({1, 2, 3});
  TCAD_Layout copy(nullptr);
  int signals = 0;
  copy.OnChange = [&signals](const void*) { ++signals; };
  copy.assign(layout);
  // Many fields are copied, but the listener hears of it once.
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(copy.Name(), "L1");
  EXPECT_EQ(copy.LayoutHandle(), "ABC");
  EXPECT_EQ(copy.LimMax(), (TPoint2D{420, 297}));
  EXPECT_EQ(copy.InsPt(), (TPoint3D{1, 2, 3}));
  EXPECT_FALSE(copy.IsLayoutUsed());  // no document

  TCAD_LayoutList source(nullptr);
  source.NewItem("A")->SetTabOrder(2);
  TCAD_LayoutList target(nullptr);
  // An item that must be gone after Assign, which replaces the contents and does not merge them.
  target.NewItem("old");
  target.Assign(source);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.Get(0)->TabOrder(), 2);
}

}  // namespace
}  // namespace korvant
