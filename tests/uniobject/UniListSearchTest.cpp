// The list's ownership hand-overs (Add, Put, Extract), capacity trimming, the reference sort, the
// short-value ID replacement and the searches with a search object.
#include <gtest/gtest.h>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// The tests build small object trees in a TUniversalList, run one list operation, and compare
// names, positions, counts and flags with expected values. The name helper flattens one list
// level, so one vector comparison checks order and content at once. The table-driven cases rebuild
// their tree on each pass, because replacements and searches change state that would leak into the
// next case. The fixtures hand out raw pointers to objects their list owns, so a pointer is usable
// only as long as that list keeps the object.
std::vector<std::u16string> SearchNames(const TUniversalList& aList) {
  std::vector<std::u16string> out;
  for (int i = 0; i < aList.Count(); ++i) out.push_back(aList[i]->Name());
  return out;
}

// NewItem returns a base pointer, so the cast is what reaches the typed setter. Kind and cast
// target must change together: a dynamic_cast to the wrong class gives null, which is dereferenced
// at once. The null first argument creates the value without a full property behind it.
void AddTextRef(TPropertyList_Short& aRefs, std::u16string_view aText) {
  dynamic_cast<TPr_Text_Short*>(aRefs.NewItem(nullptr, TPropertyKind::pkText))->SetValue_Text(aText);
}

void AddNumberRef(TPropertyList_Short& aRefs, std::int32_t aValue) {
  dynamic_cast<TPr_LongInt_Short*>(aRefs.NewItem(nullptr, TPropertyKind::pkLongInt))->SetValue_LongInt(aValue);
}

void AddTruthRef(TPropertyList_Short& aRefs, bool aValue) {
  dynamic_cast<TPr_Boolean_Short*>(aRefs.NewItem(nullptr, TPropertyKind::pkBoolean))->SetValue_Boolean(aValue);
}

TEST(UniListOwnership, AddPutAndExtractHandOverWithoutDoubleFrees) {
  // Declared before the list under test, source is destroyed after it. The duplicate added below
  // keeps a pointer to source, so this order keeps that pointer valid for as long as the duplicate
  // exists.
  TUniversalList source;
  TUniversalObject* original = source.NewItem(-2, 0, 5, u"Quelle");
  TUniversalList list;
  list.NewItem(1, 0, 0, u"a");
  list.NewItem(2, 0, 0, u"b");

  // A duplicate that names its source's list keeps naming it when added without the change.
  TUniversalObject* dup = list.Add(original->DuplicateObject(true, false, false), false);
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup->ParentList(), &source);
  // The list already holds a and b at 0 and 1, so the duplicate lands at 2. It is found there
  // although its parent pointer names the other list.
  EXPECT_EQ(list.IndexOfObject(dup), 2);
  TUniversalObject* free = list.Add(std::make_unique<TUniversalObject>(7, 0, 0, 0, 0, u"frei"));
  EXPECT_EQ(free->ParentList(), &list);
  // Adding null returns null and inserts nothing; the four names compared further down would
  // otherwise not match.
  EXPECT_EQ(list.Add(nullptr), nullptr);

  // Put hands the former object back unfreed; the new one belongs to the list.
  auto former = list.Put(1, std::make_unique<TUniversalObject>(9, 0, 0, 0, 0, u"neu"));
  // The former object named this list as its parent, so Put clears the pointer on the way out. The
  // caller's unique_ptr is then the only owner.
  ASSERT_NE(former, nullptr);
  EXPECT_EQ(former->Name(), u"b");
  EXPECT_EQ(former->ParentList(), nullptr);
  EXPECT_EQ(list[1]->ParentList(), &list);
  EXPECT_EQ(list.IndexOfObject(list[1]), 1);
  EXPECT_EQ(SearchNames(list), (std::vector<std::u16string>{u"a", u"neu", u"Quelle", u"frei"}));
  {
    TRecordingHook hook;
    // With four objects the valid indexes are 0 to 3, so 4 is just past the end: Put returns null,
    // reports one message, and the count stays at 4. A null replacement also returns null and
    // leaves the count alone.
    EXPECT_EQ(list.Put(4, std::make_unique<TUniversalObject>()), nullptr);
    EXPECT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(list.Put(0, nullptr), nullptr);
    EXPECT_EQ(list.Count(), 4);
  }

  // Extract leaves the foreign parent list alone; the caller owns the object afterwards.
  auto extracted = list.Extract(2);
  // Index 2 is the duplicate. Put cleared the parent of an object that named this list; here the
  // parent is source, and Extract keeps it.
  EXPECT_EQ(extracted->ParentList(), &source);
  EXPECT_EQ(source.Count(), 1);
  EXPECT_EQ(list.Count(), 3);
  // Deleting the copy through its own Delete does not touch the source's object.
  list.Add(std::move(extracted), false)->Delete();
  EXPECT_EQ(source[0], original);
  // Three objects remained after Extract and the Add brought the fourth. The count is still 4
  // after Delete, so the copy has not left this list either.
  EXPECT_EQ(list.Count(), 4);
  list.Clear();  // frees what the list owns, the foreign-named duplicate included
  EXPECT_EQ(source.Count(), 1);
}

TEST(UniListOwnership, ReplacingOrFreeingObjectsEndsARunningFlatWalk) {
  // Way 0 replaces an object through Put, way 1 frees a child list. Both can leave the walk's
  // snapshot with an object that is no longer in the tree.
  for (int way : {0, 1}) {
    TUniversalList list;
    TUniversalObject* a = list.NewItem(1, 0, 0, u"a");
    a->PrepareChildList().NewItem(2, 0, 0, u"a1");
    list.NewItem(3, 0, 0, u"b");
    // The snapshot is taken here, before the change, and the first step is taken before it too, so
    // the walk is truly running when the tree is altered.
    list.InitializeSearchNext(TSearchTyp::stAll, TOrderKind::orNormal);
    ASSERT_EQ(list.GetNextObject(), a);
    // Declared outside the branch, this keeps the replaced object alive until the pass ends. In
    // way 0 the walk therefore ends because of the replacement, not because memory was released.
    std::unique_ptr<TUniversalObject> former;
    // Index 1 is b, not the object just returned. The walk still ends on the very next call,
    // although a and its child a1 are untouched.
    if (way == 0) former = list.Put(1, std::make_unique<TUniversalObject>(4, 0, 0, 0, 0, u"c"));
    else a->FreeAndNilChildList();
    // The snapshot still names the replaced or freed object: the walk ends instead of touching it.
    EXPECT_EQ(list.GetNextObject(), nullptr) << way;
  }
}

TEST(UniListOwnership, ResetAllCapacityTrimsContainersAndKeepsTheirItems) {
  for (bool withProps : {false, true}) {
    TUniversalList list;
    TUniversalObject* o = list.NewItem(1, 0, 0, u"o");
    o->PreparePropertyList().NewItem(1, u"p", TPropertyKind::pkLongInt);
    o->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkLongInt);
    // The reference list is built apart with its owner passed in, filled, and then moved into the
    // object. After the move the local pointer is empty, so later checks go through Refs().
    auto refs = std::make_unique<TPropertyList_Short>(o);
    AddNumberRef(*refs, 3);
    o->SetRefs(std::move(refs));
    o->PrepareChildList().NewItem(2, 0, 0, u"c")->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkByte);
    TUniversalObject* child = o->ChildList()->Get(0);
    list.ResetAllCapacity(withProps);
    EXPECT_EQ(list.Capacity(), 1);
    EXPECT_EQ(o->ChildList()->Capacity(), 1);
    // Each property container holds one item. Without withProps they keep the capacity of 4 they
    // grew to; with it they shrink to 1. The object lists shrink to 1 in both cases.
    const int expected = withProps ? 1 : 4;
    EXPECT_EQ(o->Props()->Capacity(), expected) << withProps;
    EXPECT_EQ(o->ShortProps()->Capacity(), expected);
    EXPECT_EQ(o->Refs()->Capacity(), expected);
    // The child's container follows the same rule as the parent's, which shows that the trimming
    // descends into child lists and passes the flag along.
    EXPECT_EQ(child->ShortProps()->Capacity(), expected);
    EXPECT_EQ(o->Props()->Count() + o->ShortProps()->Count() + o->Refs()->Count(), 3);
    EXPECT_EQ(child->ShortProps()->Count(), 1);
  }
}

// One comparison case. The fill functions run on fresh lists inside the loop, so a case can be
// stored without owning any list. Expected is matched exactly, so the result must be -1, 0 or 1
// and not just have the right sign.
struct TRefCompareCase {
  const char* Name;
  std::function<void(TPropertyList_Short&)> Fill1;
  std::function<void(TPropertyList_Short&)> Fill2;
  int Expected;
};

TEST(UniListRefSort, ReferenceComparisonByTheFirstListsClasses) {
  const auto text = [](std::u16string t) { return [t](TPropertyList_Short& l) { AddTextRef(l, t); }; };
  const auto number = [](std::int32_t v) { return [v](TPropertyList_Short& l) { AddNumberRef(l, v); }; };
  const auto truth = [](bool v) { return [v](TPropertyList_Short& l) { AddTruthRef(l, v); }; };
  // The comma operator runs a before b, which fixes the positions of the items. The comparison
  // goes position by position, so swapping them would change what a case tests.
  const auto both = [](auto a, auto b) { return [a, b](TPropertyList_Short& l) { a(l), b(l); }; };
  const auto none = [](TPropertyList_Short&) {};
  // The folding row needs its mixed case: by raw code units "b" (0x62) comes after "C" (0x43) and
  // would give 1, while folded b comes before c and gives -1. In the stream row the numbers 1 and
  // 2 differ behind the stream item, yet the result is 0, because nothing after that item is
  // compared.
  const std::vector<TRefCompareCase> cases = {
      {"texts", text(u"Achse A"), text(u"Achse B"), -1},
      {"equal texts", text(u"B"), text(u"B"), 0},
      {"texts fold case first", text(u"b"), text(u"C"), -1},
      {"numbers", number(5), number(3), 1},
      {"truth values", truth(true), truth(false), 1},
      {"equal truth values", truth(false), truth(false), 0},
      {"first difference decides", both(number(2), text(u"a")), both(number(2), text(u"b")), -1},
      {"equal lists", both(number(2), truth(true)), both(number(2), truth(true)), 0},
      {"a stream item ends the walk", both(
                                          [](TPropertyList_Short& l) { l.NewItem(nullptr, TPropertyKind::pkStream); },
                                          number(1)),
       both([](TPropertyList_Short& l) { l.NewItem(nullptr, TPropertyKind::pkStream); }, number(2)), 0},
      {"a shorter second list", both(number(1), number(1)), number(1), 1},
      {"empty lists", none, none, 0},
  };
  for (const auto& c : cases) {
    TPropertyList_Short l1;
    TPropertyList_Short l2;
    c.Fill1(l1);
    c.Fill2(l2);
    EXPECT_EQ(CompareRefLists(&l1, &l2), c.Expected) << c.Name;
  }
  TPropertyList_Short some;
  AddNumberRef(some, 1);
  // Two missing lists are equal, and a missing list comes before one with items. The sort relies
  // on this to put objects without references first.
  EXPECT_EQ(CompareRefLists(nullptr, nullptr), 0);
  EXPECT_EQ(CompareRefLists(&some, nullptr), 1);
  EXPECT_EQ(CompareRefLists(nullptr, &some), -1);
}

TEST(UniListRefSort, SortsEveryLevelByReferencesWithoutReferencesFirst) {
  TUniversalList list;
  // The number is added before the text, so it decides first and the text only breaks ties. r (2,
  // "a") and p (2, "b") share the number and are ordered by text.
  const auto item = [](TUniversalList& aList, std::u16string aName, std::int32_t aNumber, std::u16string aText) {
    TUniversalObject* o = aList.NewItem(0, 0, 0, aName);
    auto refs = std::make_unique<TPropertyList_Short>(o);
    AddNumberRef(*refs, aNumber);
    AddTextRef(*refs, aText);
    o->SetRefs(std::move(refs));
    return o;
  };
  TUniversalObject* parent = item(list, u"p", 2, u"b");
  item(list, u"q", 1, u"z");
  item(list, u"r", 2, u"a");
  list.NewItem(0, 0, 0, u"ohne");
  item(parent->PrepareChildList(), u"c2", 9, u"x");
  item(*parent->ChildList(), u"c1", 8, u"x");

  // With true only this level is sorted: ohne has no references, q has 1, then r and p have 2. The
  // children stay as inserted, c2 (9) before c1 (8), until the call with false sorts them too.
  list.RefSort(true);
  EXPECT_EQ(SearchNames(list), (std::vector<std::u16string>{u"ohne", u"q", u"r", u"p"}));
  EXPECT_EQ(SearchNames(*parent->ChildList()), (std::vector<std::u16string>{u"c2", u"c1"}));
  // Sorting moves the objects, so each one's own list index must be brought into line with its new
  // position.
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i]->GetListIndex(), i);
  list.RefSort(false);
  EXPECT_EQ(SearchNames(*parent->ChildList()), (std::vector<std::u16string>{u"c1", u"c2"}));
}

TEST(UniListFindAndReplace, ShortPropIDOfTheFirstValueInTheTree) {
  struct TCase {
    const char* Name;
    std::int32_t TypID, OldID, NewID;
    bool SetChanged, UseTypID;
    bool Expected;
    // A 0 here stands for no change: the tree uses types 10, 20 and 30, so no owner matches and
    // both values must still have ID 100.
    std::int32_t ChangedOwnerTypID;  // whose value got the new ID
  };
  // A and A11 both hold ID 100. With the type in use, 30 skips A and reaches A11; without it the
  // type 99 is ignored and A, first in tree order, wins. Type 20 exists but its value has ID 5.
  // Replacing 100 by 100 counts as no replacement and returns false.
  const std::vector<TCase> cases = {
      {"by type, two levels down", 30, 100, 200, false, true, true, 30},
      {"without type: the first in tree order", 99, 100, 200, false, false, true, 10},
      {"type without such value", 20, 100, 200, false, true, false, 0},
      {"same ID", 30, 100, 100, false, true, false, 0},
      {"missing ID", 30, 101, 200, true, true, false, 0},
      {"marked changed on request", 30, 100, 200, true, true, true, 30},
  };
  for (const auto& c : cases) {
    TUniversalList list;
    TUniversalObject* a = list.NewItem(1, 0, 10, u"A");
    TUniversalObject* a1 = a->PrepareChildList().NewItem(2, 0, 20, u"A1");
    TUniversalObject* a11 = a1->PrepareChildList().NewItem(3, 0, 30, u"A11");
    for (TUniversalObject* o : {a, a11}) {
      o->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkLongInt)->SetID(100);
      // Cleared after SetID, so that a set flag seen later can only come from the replacement
      // call.
      o->ShortProps()->Get(0)->SetStatus_Changed(false);
    }
    a1->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkLongInt)->SetID(5);
    EXPECT_EQ(list.FindAndReplace_ShortPropID(c.TypID, c.OldID, c.NewID, c.SetChanged, c.UseTypID), c.Expected)
        << c.Name;
    for (TUniversalObject* o : {a, a11}) {
      const TPropertyObject_Short* value = o->ShortProps()->Get(0);
      const bool changed = o->TypID() == c.ChangedOwnerTypID;
      // Both candidates are checked in each case, so a call that changed the right value and then
      // went on to the second one would be caught.
      EXPECT_EQ(value->ID(), changed ? c.NewID : 100) << c.Name;
      EXPECT_EQ(value->Status_Changed(), changed && c.SetChanged) << c.Name;
    }
  }
}

// A: Stütze (class 0), Stahlträger (class 1, below Stütze), Beton (class 0); references (1, "x").
struct TSearchFixture {
  // Members are initialized in declaration order. The list must come first because the pointers
  // are obtained from it, and Stuetze must precede Stahl, which is created in its child list.
  TUniversalList List;
  TUniversalObject* Stuetze = List.NewItem(1, 0, 10, u"Stütze");
  TUniversalObject* Stahl = Stuetze->PrepareChildList().NewItem(2, 0, 11, u"Stahlträger");
  TUniversalObject* Beton = List.NewItem(3, 0, 12, u"Beton");
  TSearchFixture() {
    // Status bit 0 on an object puts it in class 1. A name search selects class 0 with its own bit
    // 5 and class 1 with bit 6.
    Stahl->SetObjectStatusBit(0, true);
    // These marks and the selected index 4 give the copy test something to see: a result copy must
    // drop both marks and replace the index.
    Stuetze->SetStatus_Archiv(true);
    Stuetze->SetStatus_X(true);
    Stuetze->SetSelectedIndex(4);
    // The text is the same everywhere and only the number tells the objects apart: Stahl has 2,
    // the other two have 1.
    const std::vector<std::pair<TUniversalObject*, std::int32_t>> refs = {{Stuetze, 1}, {Stahl, 2}, {Beton, 1}};
    for (auto [o, number] : refs) {
      auto list = std::make_unique<TPropertyList_Short>(o);
      AddNumberRef(*list, number);
      AddTextRef(*list, u"x");
      o->SetRefs(std::move(list));
    }
  }
};

TEST(UniListSearchObject, NameSearchByClassAndMask) {
  struct TCase {
    const char* Name;
    std::u16string Mask;
    // Bits set on the search object: 5 and 6 choose the classes, 1 keeps case, 2 demands the whole
    // name, 3 turns on star wildcards. With neither class bit set nothing is found.
    std::vector<int> Bits;
    std::vector<std::u16string> Expected;
  };
  // The wildcard row also finds Stahlträger, which ends in r: the pattern s*e needs to match only
  // a part of the name. A lone star matches all names even without bit 3.
  const std::vector<TCase> cases = {
      {"plain class, free search", u"st", {5}, {u"Stütze"}},
      {"both classes", u"st", {5, 6}, {u"Stütze", u"Stahlträger"}},
      {"marked class only", u"st", {6}, {u"Stahlträger"}},
      {"no class selected", u"st", {}, {}},
      {"mask folded to lower case", u"STÜ", {5}, {u"Stütze"}},
      {"case-sensitive keeps the mask", u"STÜ", {1, 5}, {}},
      {"anchored needs the whole name", u"beton", {2, 5}, {u"Beton"}},
      {"anchored refuses a part", u"bet", {2, 5}, {}},
      {"star wildcards", u"s*e", {3, 5, 6}, {u"Stütze", u"Stahlträger"}},
      {"everything", u"*", {5, 6}, {u"Stütze", u"Stahlträger", u"Beton"}},
  };
  for (const auto& c : cases) {
    TSearchFixture f;
    TUniversalObject search(0, 0, 0, 0, 0, c.Mask);
    for (int bit : c.Bits) search.SetObjectStatusBit(bit, true);
    TUniversalList result;
    // The count starts at 10 to show that the search adds its hits instead of resetting the
    // number: two hits give 12, none leaves 10.
    int count = 10;
    EXPECT_EQ(f.List.SearchNameEx(search, result, count, 3, 77), !c.Expected.empty()) << c.Name;
    EXPECT_EQ(SearchNames(result), c.Expected) << c.Name;
    EXPECT_EQ(count, 10 + static_cast<int>(c.Expected.size())) << c.Name;
  }
}

TEST(UniListSearchObject, ResultCopiesCarryTheSearchesMarks) {
  for (std::uint16_t art : {0, 3, 7}) {
    TSearchFixture f;
    TUniversalObject search(0, 0, 0, 0, 0, u"stütze");
    search.SetObjectStatusBit(5, true);
    TUniversalList byName;
    int count = 0;
    ASSERT_TRUE(f.List.SearchNameEx(search, byName, count, art, 77));
    const TUniversalObject* copy = byName[0];
    // The art argument ends up as the copy's selected index, replacing the 4 of the original. In
    // the name search only art 7 also replaces the type with 77; otherwise the copy keeps 10.
    EXPECT_EQ(copy->SelectedIndex(), art);
    EXPECT_FALSE(copy->Status_Archiv());
    EXPECT_FALSE(copy->Status_X());
    EXPECT_EQ(copy->TypID(), art == 7 ? 77 : 10);
    EXPECT_EQ(copy->ID(), 1);
    EXPECT_EQ(copy->ChildList(), nullptr);
    EXPECT_NE(copy, f.Stuetze);

    // Reference search: position 0 selected, compared with 1; the copies' type for every art but 0.
    TUniversalObject refSearch;
    auto refs = std::make_unique<TPropertyList_Short>(&refSearch);
    AddNumberRef(*refs, 1);
    // The tree's objects hold "x" here, so this text would rule out all of them if it were
    // compared. It is not, because the second boolean stays unset.
    AddTextRef(*refs, u"y");
    refSearch.SetRefs(std::move(refs));
    // The boolean at a position in the full properties switches the comparison of the reference at
    // the same position. The cast pointer is kept so that only the first one is set.
    auto* pick = dynamic_cast<TPr_Boolean*>(refSearch.PreparePropertyList().NewItem(-1, u"", TPropertyKind::pkBoolean));
    refSearch.PreparePropertyList().NewItem(-2, u"", TPropertyKind::pkBoolean);
    pick->SetValue_Boolean(true);
    TUniversalList byRef;
    count = 0;
    ASSERT_TRUE(f.List.SearchRefEx(refSearch, byRef, count, art, 77));
    // Stütze and Beton carry number 1. No class bit is set on this search object, so the reference
    // search does not need one as the name search does.
    EXPECT_EQ(SearchNames(byRef), (std::vector<std::u16string>{u"Stütze", u"Beton"}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(byRef[1]->TypID(), art != 0 ? 77 : 12);
    refSearch.SetObjectStatusBit(8, true);  // negated: the one with another number
    TUniversalList negated;
    ASSERT_TRUE(f.List.SearchRefEx(refSearch, negated, count, art, 77));
    EXPECT_EQ(SearchNames(negated), (std::vector<std::u16string>{u"Stahlträger"}));
  }
}

TEST(UniListSearchObject, AResultListInsideTheSearchedTreeIsRefused) {
  TSearchFixture f;
  TUniversalObject search(0, 0, 0, 0, 0, u"*");
  search.SetObjectStatusBit(5, true);
  int count = 0;
  // The mask and class bit would match Stütze and Beton, so false comes from the refusal and not
  // from an empty search. Copies added to a list being searched would change the tree during its
  // own walk.
  EXPECT_FALSE(f.List.SearchNameEx(search, f.List, count, 0, 0));
  EXPECT_FALSE(f.List.SearchNameEx(search, *f.Stuetze->ChildList(), count, 0, 0));
  // Here the search starts in a child list and the result is the list above it; that is refused as
  // well, so the check covers the whole tree and not just the part below the start.
  EXPECT_FALSE(f.Stuetze->ChildList()->SearchRefEx(search, f.List, count, 0, 0));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(f.List.CountOfAllObjects(), 3);
}

// A(full link 7 in drawing -4, type 2), A1(errors; a length in unit -7), A11(short link 8 in
// drawing -4, type 2), A111; B(a length in unit -7, a picture).
struct TLinkTree {
  TUniversalList List;
  TUniversalObject* A = List.NewItem(1, 0, 10, u"A");
  TUniversalObject* A1 = A->PrepareChildList().NewItem(2, 0, 20, u"A1");
  TUniversalObject* A11 = A1->PrepareChildList().NewItem(3, 0, 30, u"A11");
  TUniversalObject* A111 = A11->PrepareChildList().NewItem(4, 0, 40, u"A111");
  TUniversalObject* B = List.NewItem(5, 0, 50, u"B");
  // The full link is created with its construction and drawing in one call, while the short link
  // gets a drawing and a list that can hold several construction IDs.
  TPr_GraphicLink* FullLink = A->PreparePropertyList().NewCADConstruction(7, -4);
  TPr_GraphicLink_Short* ShortLink =
      dynamic_cast<TPr_GraphicLink_Short*>(A11->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkGraphicLink));
  TLinkTree() {
    FullLink->SetGraphicTyp(2);
    ShortLink->SetGraphicTyp(2);
    ShortLink->SetZeichnungsID(-4);
    ShortLink->ConstructionIDList().NewItem(8);
    for (TUniversalObject* o : {A1, B})
      dynamic_cast<TPr_Double*>(o->PreparePropertyList().NewItem(-1, u"Länge", TPropertyKind::pkDouble))->SetUnitDefID(-7);
    // Added after the length, so in B the length sits at position 0 and the picture at 1. Later
    // tests fetch both by these positions.
    B->Props()->NewItem(-2, u"Bild", TPropertyKind::pkImage);
  }
};

TEST(UniListPassDown, ConstructionSearchesFullPropertiesFirstThenShortValues) {
  TLinkTree t;
  struct TCase {
    std::int32_t Construction, Drawing;
    bool OnlyOneLevel;
    // A pointer to member lets the table name an object of the fixture without holding its
    // address; a null entry means that no object is expected.
    TUniversalObject* TLinkTree::*Expected;
  };
  // Construction 8 belongs to A11, two levels below the top, so the search limited to one level
  // misses it. The row with drawing -5 shows that construction and drawing must both match.
  const std::vector<TCase> cases = {
      {7, -4, false, &TLinkTree::A}, {8, -4, false, &TLinkTree::A11}, {8, -4, true, nullptr},
      {8, -5, false, nullptr},       {9, -4, false, nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(t.List.SearchObjectByConstruction(c.Construction, c.Drawing, c.OnlyOneLevel),
              c.Expected ? t.*c.Expected : nullptr)
        << c.Construction << " " << c.Drawing << " " << c.OnlyOneLevel;

  EXPECT_EQ(t.A11->SearchConstruction(8, -4), t.ShortLink);
  EXPECT_EQ(t.A->SearchFirstCADConstruction(), t.FullLink);
  // A11 has only a short link, and this search does not report it, unlike SearchConstruction,
  // which falls back to the short values.
  EXPECT_EQ(t.A11->SearchFirstCADConstruction(), nullptr);
  // With a short link of the same construction the full property still wins.
  auto* shortToo = dynamic_cast<TPr_GraphicLink_Short*>(t.A->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkGraphicLink));
  shortToo->SetZeichnungsID(-4);
  shortToo->ConstructionIDList().NewItem(7);
  EXPECT_EQ(t.A->SearchConstruction(7, -4), t.FullLink);
  TIntegerList wanted;
  wanted.NewItem(8);
  EXPECT_EQ(t.A11->SearchConstructionByList(wanted, -4), t.ShortLink);
  EXPECT_EQ(t.B->SearchConstructionByList(wanted, -4), nullptr);

  // The nearest object upwards whose short values hold a graphic link.
  EXPECT_EQ(t.A111->GetPrevObject_WithGraphicLink(), t.A11);
  EXPECT_EQ(t.A11->GetPrevObject_WithGraphicLink(), t.A11);
  // A is found only because a short link was added to it above; its full link does not count. The
  // search also starts with the object itself, as A11 returning itself shows.
  EXPECT_EQ(t.A1->GetPrevObject_WithGraphicLink(), t.A);
  EXPECT_EQ(t.B->GetPrevObject_WithGraphicLink(), nullptr);
}

TEST(UniListPassDown, FindAndReplaceReachesEveryObjectOfTheTree) {
  TLinkTree t;
  // Both links change, in the full properties of A and the short values of A11.
  EXPECT_TRUE(t.List.FindAndReplace_GraphicLink_ID(2, -4, 40, false, false));
  EXPECT_EQ(t.FullLink->ZeichnungsID(), 40);
  EXPECT_EQ(t.ShortLink->ZeichnungsID(), 40);
  // The same call again finds nothing, because no link names drawing -4 any more. The other
  // repeated calls in this test use the same check that no old ID was left behind.
  EXPECT_FALSE(t.List.FindAndReplace_GraphicLink_ID(2, -4, 40, false, false));

  EXPECT_TRUE(t.List.FindAndReplace_UnitDefID(-7, 70, false, false));
  for (TUniversalObject* o : {t.A1, t.B}) EXPECT_EQ(dynamic_cast<TPr_Double*>(o->Props()->Get(0))->UnitDefID(), 70);
  EXPECT_FALSE(t.List.FindAndReplace_UnitDefID(-7, 70, false, false));

  // Document IDs: the full link of B and the short link of A111.
  auto* fullLink = dynamic_cast<TPr_Link*>(t.B->Props()->NewItem(-5, u"Plan", TPropertyKind::pkLink));
  auto* shortLink = dynamic_cast<TPr_Link_Short*>(t.A111->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkLink));
  fullLink->SetLinkTyp(3);
  shortLink->SetLinkTyp(3);
  fullLink->SetDocumentID(-6);
  shortLink->SetDocumentID(-6);
  // The type 3 set on both links has to match as well as the old ID. The last two numbers replace
  // the second document ID, 0 by 1, alongside -6 by 60.
  EXPECT_TRUE(t.List.FindAndReplace_DocumentID(3, -6, 60, 0, 1, false, false));
  EXPECT_EQ(fullLink->DocumentID(), 60);
  EXPECT_EQ(shortLink->DocumentID(), 60);
  EXPECT_EQ(shortLink->DocumentID2(), 1);
  EXPECT_FALSE(t.List.FindAndReplace_DocumentID(3, -6, 60, 0, 1, false, false));

  // Choice rows of a choice definition in A and of a bound short choice value in A11.
  auto* choice = dynamic_cast<TPr_Choose*>(t.A->Props()->NewItem(-8, u"Wahl", TPropertyKind::pkChoose));
  choice->SetChooseObjectID(-9);
  choice->DefaultValueIDList().NewItem(-1);
  // Passing the choice property binds the short value to it. The short value is never given the
  // choice ID -9 itself, so the row replacement reaches it through this binding.
  auto* chosen = dynamic_cast<TPr_Choose_Short*>(t.A11->ShortProps()->NewItem(choice, TPropertyKind::pkChoose));
  chosen->ValueIDList().NewItem(-1);
  EXPECT_TRUE(t.List.FindAndReplace_ChooseRowIDValues(-9, 0, -1, 11, false, nullptr, false));
  EXPECT_EQ(choice->DefaultValueIDList().Items(), (std::vector<std::int32_t>{11}));
  EXPECT_EQ(chosen->ValueIDList().Items(), (std::vector<std::int32_t>{11}));
  EXPECT_TRUE(t.List.FindAndReplace_ChooseID(-9, 90, false));
  EXPECT_EQ(choice->ChooseObjectID(), 90);

  // A child list converts the whole tree from the top.
  EXPECT_TRUE(t.A1->ChildList()->ConvertPropertyKind_ImagesToStreams());
  // The call started in the list holding A11, yet the picture of B, in another branch, was
  // converted. The next call returns false because no picture is left.
  EXPECT_EQ(t.B->Props()->Get(1)->PropertyKind(), TPropertyKind::pkStream);
  EXPECT_FALSE(t.List.ConvertPropertyKind_ImagesToStreams());
  EXPECT_TRUE(t.List.ConvertPropertyKind_StreamsToImages());
  EXPECT_EQ(t.B->Props()->Get(1)->PropertyKind(), TPropertyKind::pkImage);
}

TEST(UniListPassDown, PropertyNameSearchErrorsAndTheFullVisit) {
  TLinkTree t;
  TUniversalObject search(0, 0, 0, 0, 0, u"LÄN");
  TUniversalList result;
  int count = 0;
  EXPECT_TRUE(t.List.SearchPropNameEx(search, result, count, 2, false));
  // The mask is folded, so "LÄN" matches the start of Länge. The hits are objects, named A1 and B,
  // and their copies bring the property along.
  EXPECT_EQ(SearchNames(result), (std::vector<std::u16string>{u"A1", u"B"}));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(result[1]->Props()->Get(0)->Name(), u"Länge");
  // The result list lies inside the searched tree, so the call is refused and the count stays at 2
  // even though A1 and B would match.
  EXPECT_FALSE(t.List.SearchPropNameEx(search, *t.A->ChildList(), count, 2, false));
  EXPECT_EQ(count, 2);

  TPropertyList& props = *t.A1->Props();
  TPr_Error* first = props.NewError(1, 0, u"Statik", 3, 0, u"erster", u"");
  TPr_Error* second = props.NewError(2, 0, u"Statik", 4, 1, u"zweiter", u"");
  EXPECT_EQ(t.A1->GetError(4, 1, false), second);
  // Both numbers must match: 4 alone is not enough to select the second error. Without a match the
  // first error is returned, whether the last argument is false or true.
  EXPECT_EQ(t.A1->GetError(4, 2, false), first);
  EXPECT_EQ(t.A1->GetError(9, 9, true), first);
  // A111 has no errors of its own and gets null, although A1 above it has two: the lookup does not
  // climb to parents.
  EXPECT_EQ(t.A111->GetError(4, 1, true), nullptr);

  // The visit of an object passes its full properties before its short values.
  std::vector<TUniDataDef> events;
  // The full property is added after the short link already exists, so the expected order cannot
  // simply be the order of creation.
  t.A11->PreparePropertyList().NewItem(-3, u"x", TPropertyKind::pkLongInt);
  t.A11->EnumItems(
      [&](TUniDataDef aDef, TUniversalList*, TUniversalObject*, TPropertyList*, TPropertyList_Short*,
          TCustomPropertyObject*, std::u16string*) { events.push_back(aDef); },
      false, true, nullptr);
  using enum TUniDataDef;
  // Each start is closed by its end in nested order, with the full list finished before the short
  // list begins. There is a single object start, so with these arguments the child A111 is not
  // visited.
  EXPECT_EQ(events, (std::vector<TUniDataDef>{udd_UniObject_Start, udd_PropertyList_Start, udd_PropertyObject_Start,
                                              udd_PropertyObject_End, udd_PropertyList_End,
                                              udd_ShortPropertyList_Start, udd_ShortPropertyObject_Start,
                                              udd_ShortPropertyObject_End, udd_ShortPropertyList_End,
                                              udd_UniObject_End}));
}

}  // namespace
}  // namespace korvant
