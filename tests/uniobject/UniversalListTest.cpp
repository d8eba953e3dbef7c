// The universal list as a tree: identifiers, names, positions, searches, sorting and visits.
#include <gtest/gtest.h>

#include "uniobject/NumberLists.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"
#include "core/EnumNames.h"
#include "core/TextUtils.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// Collects the names of one list in order; objects in child lists are left out.
std::vector<std::u16string> Names(const TUniversalList& aList) {
  std::vector<std::u16string> out;
  for (int i = 0; i < aList.Count(); ++i) out.push_back(aList[i]->Name());
  return out;
}

// New local identifiers count down from -2. The search covers the whole tree from the top list, so
// a child created in the list below "b" gets -4 instead of starting again at -2.
TEST(UniversalList, LocalIdentifiers) {
  TUniversalList list;
  const TUniversalObject* first = list.NewItem(nullptr, 1, u"a");
  EXPECT_EQ(first->ID(), -2);
  EXPECT_EQ(first->ID2(), 0);
  // Children count in the same range, searched from the top list.
  TUniversalObject* second = list.NewItem(nullptr, 1, u"b");
  EXPECT_EQ(second->ID(), -3);
  EXPECT_EQ(second->PrepareChildList().NewItem(nullptr, 1, u"c")->ID(), -4);

  struct Case {
    std::vector<std::pair<std::int32_t, std::uint8_t>> Objects;
    std::int32_t ID;
    std::uint8_t ID2;
  };
  // The next ID is one below the lowest ID among the objects with the highest ID2, whatever their
  // order: with {500, 1} and {-7, 0} it is 499, 1. Once -2147483646 or lower is taken, ID2 goes up
  // by one and the ID starts again at -1, so the countdown cannot overflow.
  const Case cases[] = {
      {{}, -2, 0},
      {{{-2147483646, 0}}, -1, 1},
      {{{-2147483645, 0}}, -2147483646, 0},
      {{{-5, 0}, {500, 1}}, 499, 1},
      {{{500, 1}, {-7, 0}}, 499, 1},
      // The lowest Integers of a file count as the used-up range.
      {{{-2147483647 - 1, 0}}, -1, 1},
      {{{-2147483647, 2}}, -1, 3},
  };
  for (const Case& c : cases) {
    TUniversalList l;
    for (auto [id, id2] : c.Objects) l.NewItem(id, id2, 0, u"x");
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    l.FindNextFreeID(id, id2);
    EXPECT_EQ(id, c.ID);
    EXPECT_EQ(id2, c.ID2);
  }

  TUniversalList types;
  EXPECT_EQ(types.FindNextFreeTypID(), -2);
  types.NewItem(1, 0, 5, u"x")->PrepareChildList().NewItem(2, 0, -7, u"y");
  // Type identifiers also count down across all levels: the child's -7 makes -8 the next one.
  EXPECT_EQ(types.FindNextFreeTypID(), -8);
  types.NewItem(3, 0, -2147483647 - 1, u"z");
  // At the lowest Integer the answer stays there instead of wrapping round to a positive number,
  // so it is no longer a free value.
  EXPECT_EQ(types.FindNextFreeTypID(), -2147483647 - 1);
}

TEST(UniversalList, UniqueNames) {
  TUniversalList list;
  list.NewItem(1, 0, 0, u"N");
  // A taken name gets the first free number appended, a free name comes back as it is, and an
  // empty name stays empty.
  EXPECT_EQ(list.FindName_AlsEindeutig(u"N", false, false, true), u"N1");
  list.NewItem(2, 0, 0, u"N1");
  EXPECT_EQ(list.FindName_AlsEindeutig(u"N", false, false, false), u"N2");
  EXPECT_EQ(list.FindName_AlsEindeutig(u"M", false, false, false), u"M");
  EXPECT_EQ(list.FindName_AlsEindeutig(u"", false, false, false), u"");
  // Case is folded on request only.
  EXPECT_EQ(list.FindName_AlsEindeutig(u"n", false, false, false), u"n");
  // With folding, "n" collides with "N" and "n1" with "N1", so the result is "n2". The caller's
  // own spelling is kept.
  EXPECT_EQ(list.FindName_AlsEindeutig(u"n", false, true, false), u"n2");
  list.NewItem(3, 0, 0, u"Ä")->SetSelectedIndex(4);
  // Only objects with the same selected index count as rivals: "Ä" has 4, so 4 gives "ä1" and 5
  // leaves the name alone. Case is folded here without being asked for.
  EXPECT_EQ(list.FindName_AlsEindeutig_WithSelectedIndex(u"ä", 4, false), u"ä1");
  EXPECT_EQ(list.FindName_AlsEindeutig_WithSelectedIndex(u"ä", 5, false), u"ä");
  EXPECT_EQ(list.FindName_AlsEindeutig_WithParentID(u"n", 0, false), u"n2");
  EXPECT_EQ(list.IndexOfName(u"n1"), 1);
  // IndexOfName folds ASCII letters only.
  EXPECT_EQ(list.IndexOfName(u"ä"), -1);
}

TEST(UniversalList, PositionsAndCapacity) {
  TUniversalList list;
  for (char16_t c : std::u16string(u"abcd")) list.NewItem(0, 0, 0, std::u16string(1, c));
  // The position may equal the count, which appends. One further, as with 7 for six objects below,
  // is refused with a message and false.
  EXPECT_TRUE(list.Insert(4, std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, u"e")));
  EXPECT_TRUE(list.Insert(0, std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, u"z")));
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"z", u"a", u"b", u"c", u"d", u"e"}));
  {
    TRecordingHook hook;
    EXPECT_FALSE(list.Insert(7, std::make_unique<TUniversalObject>()));
    EXPECT_EQ(hook.Messages().size(), 1u);
  }
  // Move takes z out and puts it at the end, giving a b c d e z; Exchange then swaps the first
  // two.
  list.Move(0, 5);
  list.Exchange(0, 1);
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"b", u"a", u"c", u"d", u"e", u"z"}));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOfObject(list[i]), i);
  EXPECT_EQ(list.LastItem()->Name(), u"z");

  // Extract hands the object over to the caller and clears its link to the list; the others move
  // up.
  auto kept = list.Extract(0);
  EXPECT_EQ(kept->ParentList(), nullptr);
  EXPECT_EQ(list.Count(), 5);

  TUniversalList big;
  for (int i = 0; i < 17; ++i) big.NewItem(0, 0, 0, u"x");
  EXPECT_EQ(big.Capacity(), 24);
  // The objects are handed back instead of being freed, and the capacity shrinks along with the
  // list.
  auto released = big.ClearListOnly();
  EXPECT_EQ(released.size(), 17u);
  EXPECT_EQ(big.Capacity(), 4);
  TUniversalList small;
  small.ReserveCapacity(3);
  small.ClearListOnly();
  EXPECT_EQ(small.Capacity(), 2);
}

// A tree: A(children A1(children A11), A2), B.
struct TTree {
  // Members are initialised in the order they are declared, so List has to stay first and each
  // parent must come before its children. Type 30 is given to A11, A2 and B on three different
  // levels, so that searches show which one they meet first.
  TUniversalList List;
  TUniversalObject* A = List.NewItem(1, 0, 10, u"A");
  TUniversalObject* A1 = A->PrepareChildList().NewItem(2, 0, 20, u"A1");
  TUniversalObject* A11 = A1->PrepareChildList().NewItem(3, 0, 30, u"A11");
  // Plain ChildList() is enough here, because PrepareChildList() for A1 has already created the
  // list.
  TUniversalObject* A2 = A->ChildList()->NewItem(4, 0, 30, u"A2");
  TUniversalObject* B = List.NewItem(5, 0, 30, u"B");
};

TEST(UniversalList, LevelsAndSearchesThroughTheTree) {
  TTree t;
  // The top list is level 1, and an empty list still answers 1.
  EXPECT_EQ(t.List.MaxLevel(), 3);
  EXPECT_EQ(TUniversalList().MaxLevel(), 1);
  EXPECT_EQ(t.A1->ChildList()->Level(), 3);
  EXPECT_EQ(t.A1->ChildList()->TopList(), &t.List);
  EXPECT_EQ(t.A1->ChildList()->TopItem(), t.A);
  EXPECT_EQ(t.List.CountOfAllObjects(), 5);
  // NewItem was not given a parent; the ID comes from the object that owns the child list.
  EXPECT_EQ(t.A11->ParentID(), 2);

  // First hit in tree order: an object, then the objects below it, then the next object.
  EXPECT_EQ(t.List.SearchObjectByTypID(30, false), t.A11);
  // The flag true keeps the search on the first level, where B is the only object of type 30.
  EXPECT_EQ(t.List.SearchObjectByTypID(30, true), t.B);
  EXPECT_EQ(t.List.SearchObjectByParent(2, 0, 30, false), t.A11);
  EXPECT_EQ(t.List.SearchObjectByParent(1, 0, 30, false), t.A2);
  EXPECT_EQ(t.List.SearchObjectByParent(2, 0, 31, false), nullptr);
  EXPECT_EQ(t.List.SearchObject(4, 0, 30, false), t.A2);
  EXPECT_EQ(t.List.SearchObjectByName(u"a11", false, true), t.A11);
  EXPECT_EQ(t.List.SearchObjectByName(u"a11", false, false), nullptr);
  EXPECT_EQ(t.List.NameOfTypID(20, false), u"A1");
  EXPECT_EQ(t.List.TypIDOfName(u"A2", false), 30);
  // A2 lies on the second level, so the first-level search misses it and answers -1.
  EXPECT_EQ(t.List.TypIDOfName(u"A2", true), -1);

  // Property searches look at every level alike.
  auto* deep = t.A11->PreparePropertyList().NewItem(4, u"Tiefe", TPropertyKind::pkLongInt);
  // The short property takes its ID from the full property passed in, which is why it is found
  // below under ID 4.
  t.A11->PreparePropertyListShort().NewItem(deep, TPropertyKind::pkLongInt);
  EXPECT_EQ(t.List.SearchPropertyByName(u"Tiefe", false), deep);
  EXPECT_EQ(t.List.SearchPropertyByName(u"Tiefe", true), nullptr);
  EXPECT_EQ(t.List.SearchPropertyByID(30, 4, false), deep);
  EXPECT_EQ(t.List.SearchPropertyByID(20, 4, false), nullptr);
  // Type 0 stands for any type: the property is found although A11 has type 30.
  EXPECT_EQ(t.List.SearchShortPropertyByID(0, 4, false, false), t.A11->ShortProps()->Get(0));
  EXPECT_EQ(t.List.SearchShortPropertyByID(20, 4, false, true), nullptr);

  // The reference search compares texts and numbers position by position.
  const auto refsOf = [](TUniversalObject* aObject, std::u16string_view aText, double aNumber) {
    // Builds a list with a text first and a number second. That order matters, since the search
    // pairs entries by position.
    auto refs = std::make_unique<TPropertyList_Short>(aObject);
    dynamic_cast<TPr_Text_Short*>(refs->NewItem(nullptr, TPropertyKind::pkText))->SetValue_Text(aText);
    dynamic_cast<TPr_CustomNumReal_Short*>(refs->NewItem(nullptr, TPropertyKind::pkDouble))->SetValueWithDouble(aNumber);
    return refs;
  };
  t.A2->SetRefs(refsOf(t.A2, u"Achse", 2.5));
  t.B->SetRefs(refsOf(t.B, u"Achse", 3.5));
  // Both objects share the text, so the number decides. A2 is not found on the first level only,
  // the text is compared with its case, and a null list finds nothing.
  EXPECT_EQ(t.List.SearchObjectByRef(refsOf(nullptr, u"Achse", 3.5).get(), false), t.B);
  EXPECT_EQ(t.List.SearchObjectByRef(refsOf(nullptr, u"Achse", 2.5).get(), false), t.A2);
  EXPECT_EQ(t.List.SearchObjectByRef(refsOf(nullptr, u"Achse", 2.5).get(), true), nullptr);
  EXPECT_EQ(t.List.SearchObjectByRef(refsOf(nullptr, u"achse", 2.5).get(), false), nullptr);
  EXPECT_EQ(t.List.SearchObjectByRef(nullptr, false), nullptr);

  TIntegerList types;
  t.List.GetAllTypID(&types, false);
  // Type 30 occurs three times in the tree but is listed once.
  EXPECT_EQ(types.Items(), (std::vector<std::int32_t>{10, 20, 30}));

  // Replacing parent IDs: a change on the first level and nothing below still answers true.
  t.B->SetParentID(9);
  EXPECT_TRUE(t.List.FindAndReplace_ParentID(9, 0, 8, 0, false, false));
  EXPECT_EQ(t.B->ParentID(), 8);
  // Replacing an ID by itself changes nothing and answers false.
  EXPECT_FALSE(t.List.FindAndReplace_ObjectID(4, 4, 0, 0, true));
  // The status is cleared first, so that the changed flag checked below can only come from the
  // replacement.
  t.A2->ResetStatus(false);
  EXPECT_TRUE(t.List.FindAndReplace_ObjectID(4, 40, 0, 0, true));
  EXPECT_EQ(t.A2->ID(), 40);
  EXPECT_TRUE(t.A2->Status_Changed());

  EXPECT_EQ(t.List.Remove(3, 0, 30), 0);
  // The child list itself remains after its last object is gone. MaxLevel does not count an empty
  // list, so the depth drops from 3 to 2.
  EXPECT_EQ(t.A1->ChildList()->Count(), 0);
  EXPECT_EQ(t.List.MaxLevel(), 2);
}

TEST(UniversalList, MovingIntoAnotherChildList) {
  TTree t;
  // Clearing the status first makes sure that the moved and changed flags come from the move. The
  // move also sets the parent ID to that of B, 5.
  t.A11->ResetStatus(false);
  EXPECT_TRUE(t.List.MoveObjectIntoOtherChildList(t.A11, &t.B->PrepareChildList()));
  EXPECT_EQ(t.A11->ParentList(), t.B->ChildList());
  EXPECT_EQ(t.A11->ParentID(), 5);
  EXPECT_TRUE(t.A11->Status_Moved());
  EXPECT_TRUE(t.A11->Status_Changed());
  EXPECT_TRUE(t.B->ChildsExists());
  EXPECT_FALSE(t.A1->ChildsExists());
  // Into its own list, or below itself: refused.
  EXPECT_FALSE(t.List.MoveObjectIntoOtherChildList(t.A11, t.B->ChildList()));
  // A moved into a list below itself would cut its whole branch off from the tree and own itself.
  // The count of 5 at the end shows that a refused move loses nothing.
  EXPECT_FALSE(t.List.MoveObjectIntoOtherChildList(t.A, t.A1->ChildList()));
  EXPECT_EQ(t.List.CountOfAllObjects(), 5);
}

TEST(UniversalList, SortsKeepTheShellOrder) {
  TUniversalList list;
  for (auto [name, order] : std::vector<std::pair<std::u16string, int>>{{u"b", 2}, {u"a", 1}, {u"B", 3}, {u"c", 1}})
    list.NewItem(0, 0, 0, name)->SetSortOrder(order);
  // Letters fold first; the code units decide between "B" and "b".
  list.AlphaSort(true, true);
  // "B" (0x42) comes before "b" (0x62) once folding has made them equal; the descending sort is
  // the exact reverse.
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"a", u"B", u"b", u"c"}));
  list.AlphaSort(false, true);
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"c", u"b", u"B", u"a"}));
  // Equal sort orders keep the order they had.
  list.SortOrderSort(true, true);
  // Both c and a have sort order 1, and c stays in front because the sort before left it there.
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"c", u"a", u"b", u"B"}));
  // Sorting moves objects to new places, so looking up a position must still give the current one.
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOfObject(list[i]), i);
  // Child lists are sorted too unless one level only.
  TTree t;
  t.A->ChildList()->Exchange(0, 1);
  t.List.AlphaSort(false, false);
  EXPECT_EQ(Names(t.List), (std::vector<std::u16string>{u"B", u"A"}));
  EXPECT_EQ(Names(*t.A->ChildList()), (std::vector<std::u16string>{u"A2", u"A1"}));
}

TEST(UniversalList, VisitsInTreeOrder) {
  TTree t;
  // An empty reference list is enough to raise its events. They come around those of the short
  // property list inside it, and before the children of A1.
  t.A1->SetRefs(std::make_unique<TPropertyList_Short>(t.A1));
  std::vector<std::string> events;
  std::u16string text;
  t.List.EnumItems(
      [&](TUniDataDef aEvent, TUniversalList* aList, TUniversalObject* aObject, TPropertyList*, TPropertyList_Short*,
          TCustomPropertyObject*, std::u16string* aText) {
        // Each event is noted with the name of its object or, where there is none, with the list
        // it belongs to.
        std::string e(EnumToName(aEvent));
        if (aObject) e += ":" + Utf16ToUtf8(aObject->Name());
        else if (aList) e += aList == &t.List ? ":top" : ":child";
        events.push_back(e);
        *aText += u"+";
      },
      true, false, &text);
  // Starts and ends nest like brackets. A11, A2 and B have no child list and therefore raise no
  // list events.
  const std::vector<std::string> expected = {
      "udd_UniList_Start:top",     "udd_UniObject_Start:A",    "udd_UniList_Start:child",
      "udd_UniObject_Start:A1",    "udd_RefList_Start:A1",     "udd_ShortPropertyList_Start:A1",
      "udd_ShortPropertyList_End:A1", "udd_RefList_End:A1",    "udd_UniList_Start:child",
      "udd_UniObject_Start:A11",   "udd_UniObject_End:A11",    "udd_UniList_End:child",
      "udd_UniObject_End:A1",      "udd_UniObject_Start:A2",   "udd_UniObject_End:A2",
      "udd_UniList_End:child",     "udd_UniObject_End:A",      "udd_UniObject_Start:B",
      "udd_UniObject_End:B",       "udd_UniList_End:top"};
  EXPECT_EQ(events, expected);
  // The visitor adds one character per call to the text passed through EnumItems, so its length
  // must match the 20 events.
  EXPECT_EQ(text.size(), expected.size());
}

}  // namespace
}  // namespace korvant
