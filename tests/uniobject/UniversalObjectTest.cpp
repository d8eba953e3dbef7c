// The universal object: status rules, the property bag, copies, the merge of newer data, the
// owning list, navigation, the bit routines and the search-object tests.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

TEST(UniversalObject, BagOfSingles) {
  TUniversalObject bag;
  // A fresh object has no short list at all, so ShortProps() must be tested for null before use;
  // the first successful set creates the list.
  EXPECT_EQ(bag.ShortProps(), nullptr);
  TPr_Single_Short* first = bag.SetShortPropertySingle(1000, 1.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ID(), 1000);
  // Setting the same ID again overwrites the value in place: the earlier pointer stays valid and
  // the count stays at 1.
  EXPECT_EQ(bag.SetShortPropertySingle(1000, 2.5f), first);
  EXPECT_EQ(bag.ShortProps()->Count(), 1);
  float value = -1;
  EXPECT_EQ(bag.GetShortPropertySingle(1000, value), first);
  EXPECT_EQ(value, 2.5f);

  // Every single of the arcball state comes back bit for bit.
  const std::uint32_t patterns[] = {std::bit_cast<std::uint32_t>(1E38f), 0x7FC00000u, 0x7FA00001u, 0x7F800000u,
                                    0xFF800000u, 0x80000000u};
  std::int32_t id = 1001;
  for (std::uint32_t bits : patterns) {
    ASSERT_NE(bag.SetShortPropertySingle(id, std::bit_cast<float>(bits)), nullptr);
    ASSERT_NE(bag.GetShortPropertySingle(id, value), nullptr);
    // Compared as bits, not as floats: a NaN never equals itself, so 0x7FC00000 would fail, and
    // -0.0f equals 0.0f, so a lost sign in 0x80000000 would go unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value), bits) << id;
    ++id;
  }
  // Another kind under the ID: nothing answered, nothing changed.
  ASSERT_NE(bag.GetOrCreateShortProperty(TPropertyKind::pkDouble, 1039), nullptr);
  EXPECT_EQ(bag.SetShortPropertySingle(1039, 3.0f), nullptr);
  // Seeded with 7 so that the check below shows a refused read writing 0 to the out parameter
  // instead of leaving the old value there.
  value = 7;
  EXPECT_EQ(bag.GetShortPropertySingle(1039, value), nullptr);
  EXPECT_EQ(value, 0.0f);
  // The patterns took IDs 1001 to 1006, so 1038 is absent; a missing ID answers null just as a
  // wrong kind does.
  EXPECT_EQ(bag.GetShortPropertySingle(1038, value), nullptr);
  EXPECT_EQ(bag.FindShortProperty(1039)->PropertyKind(), TPropertyKind::pkDouble);
}

TEST(UniversalObject, StatusRules) {
  TUniversalObject o(-1, 0, 5, 0, 0, u"a");
  // An object counts as changed straight after construction, so the steps below clear the mark
  // with ResetStatus before they test a setter.
  EXPECT_TRUE(o.Status_Changed());
  EXPECT_EQ(o.LastUpdate().Value, 36526.0);
  o.ResetStatus(false);
  o.SetSortOrder(0);
  EXPECT_FALSE(o.Status_Changed());
  // SetName marks the object even though the name is already "a", while SetSortOrder(0) above left
  // the mark alone.
  o.SetName(u"a");
  EXPECT_TRUE(o.Status_Changed());
  o.ResetStatus(false);
  // Clearing a deletion mark that is not set changes nothing; setting it also marks the object as
  // changed.
  o.SetStatus_Deleted(false);
  EXPECT_FALSE(o.Status_Changed());
  o.SetStatus_Deleted(true);
  EXPECT_TRUE(o.Status_Changed());
  o.SetStatus_Archiv(true);
  // ResetStatus drops the changed and deleted marks but keeps the archive mark, which is lasting
  // state.
  o.ResetStatus(false);
  EXPECT_FALSE(o.Status_Deleted());
  EXPECT_TRUE(o.Status_Archiv());

  // Private bits start at bit 15 of the status word, so private bit 0 adds 1 << 15 = 32768. Index
  // 16 is out of range: the write is dropped and the read answers false.
  const std::uint32_t before = o.StatusDef();
  o.SetPrivateStatusBit(16, true);
  EXPECT_EQ(o.StatusDef(), before);
  o.SetPrivateStatusBit(0, true);
  EXPECT_EQ(o.StatusDef(), before | (1u << 15));
  EXPECT_TRUE(o.GetPrivateStatusBit(0));
  EXPECT_FALSE(o.GetPrivateStatusBit(16));
}

TEST(UniversalObject, BitRoutines) {
  struct Case {
    std::uint8_t Value;
    int Bit;
    bool Set;
  };
  // The bit index wraps at 32, not at 8: 39 becomes 7 and finds 0x80, and 32 becomes 0 and finds
  // 1. Index 8 does not wrap and lies beyond the byte, so even 255 answers false.
  for (const Case c : {Case{255, 8, false}, Case{1, 0, true}, Case{0x80, 7, true}, Case{0x80, 39, true},
                       Case{1, 32, true}}) {
    EXPECT_EQ(GetBit_Byte(c.Value, c.Bit), c.Set) << int(c.Value) << " " << c.Bit;
  }
  std::uint8_t b = 0;
  SetBit_Byte(b, 8, true);
  EXPECT_EQ(b, 0);
  SetBit_Byte(b, 3, true);
  EXPECT_EQ(b, 8);
  // 35 wraps to 3 and clears the bit set just before, taking 8 back to 0.
  SetBit_Byte(b, 35, false);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(GetBit_Integer(1, 32));
  EXPECT_TRUE(GetBit_Integer(std::int32_t(0x80000000u), 31));
  std::int32_t i = 0;
  SetBit_Integer(i, 31, true);
  EXPECT_EQ(i, std::int32_t(0x80000000u));
  // 63 wraps to 31, the sign bit set above.
  SetBit_Integer(i, 63, false);
  EXPECT_EQ(i, 0);
}

TEST(UniversalObject, ChangeTests) {
  TUniversalObject o(5, 0, 7, 0, 0, u"");
  o.ResetStatus(false);
  EXPECT_FALSE(o.HasObjectChanges(TSearchTyp::stAllChanging, false, false));
  // stAll accepts an object without any change, whereas stAllChanging needs one.
  EXPECT_TRUE(o.HasObjectChanges(TSearchTyp::stAll, false, false));
  // A negative type ID counts as a new type, even after a reset. The object's own ID is 5, so the
  // object itself is not new.
  o.SetTypID(-3);
  o.ResetStatus(false);
  EXPECT_TRUE(o.HasObjectChanges(TSearchTyp::stObjectTypNew, false, false));
  EXPECT_FALSE(o.HasObjectChanges(TSearchTyp::stObjectNew, false, false));
  o.SetTypID(7);
  o.ResetStatus(false);
  // A fresh short property answers only the short-property search; stPropertyNew looks at the
  // other property list.
  o.PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkByte);
  EXPECT_TRUE(o.HasObjectChanges(TSearchTyp::stProperty_ShortNew, false, false));
  EXPECT_FALSE(o.HasObjectChanges(TSearchTyp::stPropertyNew, false, false));
  // Passing true extends the reset to the properties, so the pending short property no longer
  // counts as a change.
  o.ResetStatus(true);
  EXPECT_FALSE(o.HasObjectChanges(TSearchTyp::stAllChanging, false, false));
  TUniversalObject* child = o.PrepareChildList().NewItem(-4, 0, 1, u"kind");
  // Only the child-list row answers a table-row search.
  EXPECT_FALSE(o.HasObjectChanges(TSearchTyp::stObjectNew, false, false));
  // The child is new through its ID -4. The second argument decides whether the search goes down
  // to it: with false only o with its ID 5 is examined.
  EXPECT_TRUE(o.HasObjectChanges(TSearchTyp::stObjectNew, true, false));
  child->SetServerInfo(TServerInfo::siError);
  EXPECT_TRUE(o.HasObjectServerInfo({TServerInfo::siError}, true, false));
  EXPECT_FALSE(o.HasObjectServerInfo({TServerInfo::siError}, false, false));
}

TEST(UniversalObject, OwningListAndDelete) {
  TUniversalList list;
  TUniversalObject* parent = list.NewItem(3, 1, 10, u"p");
  // A new child takes its parent's ID pair, here 3 and 1, as ParentID and ParentID2.
  TUniversalObject* child = parent->PrepareChildList().NewItem(-2, 0, 11, u"c");
  EXPECT_EQ(child->ParentID(), 3);
  EXPECT_EQ(child->ParentID2(), 1);
  EXPECT_EQ(child->ParentObject(), parent);
  EXPECT_TRUE(child->IsObjectOneChild(parent));
  EXPECT_FALSE(parent->IsObjectOneChild(child));
  TUniversalObject* second = list.NewItem(4, 0, 10, u"q");
  // GetNext and GetPrev walk the tree depth first: parent, child, second. GetListIndex counts
  // within one list only, so second has index 1 although it comes third in the walk.
  EXPECT_EQ(parent->GetNext(), child);
  EXPECT_EQ(child->GetNext(), second);
  EXPECT_EQ(second->GetPrev(), child);
  EXPECT_EQ(child->GetPrev(), parent);
  EXPECT_EQ(second->GetNext(), nullptr);
  EXPECT_EQ(second->GetListIndex(), 1);

  parent->ResetStatus(false);
  child->ResetStatus(false);
  // Parent and child were reset, so the walk passes over the child and stops at second, which
  // still carries its initial change mark.
  EXPECT_EQ(parent->GetNext(TSearchTyp::stObjectChanged), second);
  // The reset does not stop the child from being new, because its ID is still -2.
  EXPECT_EQ(second->GetPrev(TSearchTyp::stObjectNew), child);
  // The sibling walk stays on one level: it sees second with ID 4, which is not new, and never the
  // child.
  EXPECT_EQ(parent->GetNextSibling(TSearchTyp::stObjectNew), nullptr);
  const TUOCompareProc sameTyp = [](const TUniversalObject* aItem, const TUniversalObject* aValue) {
    return aItem->TypID() == aValue->TypID();
  };
  // The second argument is handed to the comparison as its value. Going back from second, the
  // child has type 11 and is skipped; the parent has type 10 and matches.
  EXPECT_EQ(second->GetPrev(sameTyp, parent), parent);
  EXPECT_EQ(parent->GetNext(sameTyp, child), child);

  parent->Delete();  // freed by the list, with its child
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(second->GetListIndex(), 0);
  // Assigning null to an object in a list deletes it there, so second must not be used after this
  // line.
  second->Assign(nullptr);
  EXPECT_EQ(list.Count(), 0);

  TUniversalObject bag;
  bag.Delete();  // a free object: its owner frees it
  // Outside a list, null does not destroy the object; it stays usable and reports index -1.
  bag.Assign(nullptr);
  EXPECT_EQ(bag.GetListIndex(), -1);
}

TEST(UniversalObject, AssignAndDuplicate) {
  TUniversalList list;
  TUniversalObject* source = list.NewItem(-5, 2, 9, u"Quelle");
  source->SetSortOrder(4);
  source->SetObjectStatusBit(3, true);
  dynamic_cast<TPr_Boolean*>(source->PreparePropertyList().NewItem(-1, u"b", TPropertyKind::pkBoolean))
      ->SetValue_Boolean(true);
  source->SetShortPropertySingle(1000, 1.25f);
  source->SetRefs(std::make_unique<TPropertyList_Short>(source));
  source->Refs()->NewItem(nullptr, TPropertyKind::pkLongInt)->SetID(77);
  TUniversalObject* child = source->PrepareChildList().NewItem(-6, 0, 9, u"Kind");
  child->PrepareChildList().NewItem(-7, 0, 9, u"Enkel");

  TUniversalObject target;
  // The target gets an empty reference list first, so the ID 77 found later can only come from the
  // source.
  target.SetRefs(std::make_unique<TPropertyList_Short>(&target));
  // With both flags false, the IDs, name, sort order and object status bits still come across,
  // while the properties stay behind.
  target.Assign(*source, false, false, 0);
  EXPECT_EQ(target.Name(), u"Quelle");
  EXPECT_EQ(target.ID(), -5);
  EXPECT_EQ(target.ID2(), 2);
  EXPECT_EQ(target.SortOrder(), 4);
  EXPECT_TRUE(target.GetObjectStatusBit(3));
  EXPECT_EQ(target.Props(), nullptr);
  // References are always replaced.
  ASSERT_TRUE(target.HasObjectRefs());
  EXPECT_EQ(target.Refs()->Get(0)->ID(), 77);

  auto copy = source->DuplicateObject(true, true, true);
  // The duplicate names the source's list as its parent list without being a member of it, so the
  // caller owns the copy.
  EXPECT_EQ(copy->ParentList(), &list);
  EXPECT_EQ(list.IndexOfObject(copy.get()), -1);
  EXPECT_TRUE(dynamic_cast<TPr_Boolean*>(copy->Props()->Get(0))->Value_Boolean());
  float value = 0;
  EXPECT_NE(copy->GetShortPropertySingle(1000, value), nullptr);
  EXPECT_EQ(value, 1.25f);
  ASSERT_NE(copy->GetFirstChild(), nullptr);
  EXPECT_EQ(copy->GetFirstChild()->GetFirstChild()->Name(), u"Enkel");
  // The copied child must point to the copy, not to the source it was duplicated from.
  EXPECT_EQ(copy->GetFirstChild()->ParentObject(), copy.get());

  TUniversalObject oneLevel;
  // The last argument limits the depth: 1 takes "Kind" but not its child "Enkel".
  oneLevel.Assign(*source, true, true, 1);
  ASSERT_NE(oneLevel.GetFirstChild(), nullptr);
  EXPECT_EQ(oneLevel.GetFirstChild()->GetFirstChild(), nullptr);

  TUniversalList copies;
  copies.Assign(&list, true, false, 0, false);
  ASSERT_EQ(copies.Count(), 1);
  EXPECT_EQ(copies[0]->ChildList(), nullptr);
}

TEST(UniversalObject, NewerTest) {
  struct Case {
    // The sign matters in the last row: -1 is lower than 1, hence older. Read as unsigned, it
    // would be 65535, the equal time stamps would decide, and the answer would flip.
    std::int16_t OwnNr, OtherNr;
    double OwnTime, OtherTime;
    bool OnlyTime, Older;
  };
  // OnlyTime ignores the numbers: with 1 and 1 and times 1.0 and 9.0 the object is older, while
  // the same values without the flag answer false.
  const Case cases[] = {
      {1, 1, 1.0, 9.0, false, false},  // equal numbers: never older
      {1, 2, 9.0, 1.0, false, true},   // lower number: older
      {3, 2, 1.0, 9.0, false, true},   // higher number: the time stamps decide
      {3, 2, 9.0, 1.0, false, false},
      {1, 1, 1.0, 9.0, true, true},
      {-1, 1, 1.0, 1.0, false, true},  // signed numbers
  };
  for (const Case& c : cases) {
    TUniversalObject own, other;
    own.SetUpdateNr(c.OwnNr);
    own.SetLastUpdate(TDateTime{c.OwnTime});
    other.SetUpdateNr(c.OtherNr);
    other.SetLastUpdate(TDateTime{c.OtherTime});
    EXPECT_EQ(own.IsOlderThan(other, c.OnlyTime), c.Older) << c.OwnNr << " " << c.OtherNr;
  }
}

TEST(UniversalObject, NewerDataWithinTheFiveSecondWindow) {
  // TDateTime counts in days, so one second is 1/86400.
  constexpr double cSecond = 1.0 / 86400.0;
  const double sourceTime = 40000.0;
  struct Case {
    double OwnTime;
    bool Replaced;
  };
  // The window includes its edge: own data 4 or 5 seconds behind is kept, 6 seconds behind is
  // replaced. Near 40000 a double cannot hold these fractions exactly, so a changed comparison can
  // flip the five-second row.
  for (const Case c : {Case{sourceTime - 5 * cSecond, false}, Case{sourceTime - 4 * cSecond, false},
                       Case{sourceTime - 6 * cSecond, true}}) {
    TUniversalObject own, source;
    auto* mine = dynamic_cast<TPr_Double_Short*>(own.GetOrCreateShortProperty(TPropertyKind::pkDouble, 7));
    mine->SetValue_Double(1);
    mine->SetLastUpdate(TDateTime{c.OwnTime});
    auto* theirs = dynamic_cast<TPr_Double_Short*>(source.GetOrCreateShortProperty(TPropertyKind::pkDouble, 7));
    theirs->SetValue_Double(2);
    theirs->SetLastUpdate(TDateTime{sourceTime});
    // A source property beside it that the own object lacks is appended.
    source.GetOrCreateShortProperty(TPropertyKind::pkByte, 8);
    // Both flags start opposite to the expected result, so the checks show that the merge writes
    // them.
    bool changed = false, onlySecurity = true;
    own.Assign_OnlyNewerData(&source, true, true, false, true, false, false, changed, false, onlySecurity);
    // Read through the pointer taken before the merge: a newer value goes into the existing
    // property, which is not exchanged for another.
    EXPECT_EQ(mine->Value_Double(), c.Replaced ? 2.0 : 1.0) << (sourceTime - c.OwnTime) / cSecond;
    // True in all three rows, because the appended property 8 is a change even when property 7 is
    // kept.
    EXPECT_TRUE(changed);
    EXPECT_FALSE(onlySecurity);
    EXPECT_EQ(own.ShortProps()->Count(), 2);
  }
}

TEST(UniversalObject, NewerDataOfTheObject) {
  TUniversalObject own(1, 0, 1, 0, 0, u"alt"), source(1, 0, 1, 0, 0, u"neu");
  int marker = 0;
  // The data pointer and image index belong to the local object, so a merge must leave them alone
  // even when the source is newer.
  own.SetData(&marker);
  own.SetImageIndex(3);
  source.SetUpdateNr(2);
  source.SetImageIndex(9);
  bool changed = false, onlySecurity = false;
  own.Assign_OnlyNewerData(&source, true, false, false, true, false, false, changed, false, onlySecurity);
  EXPECT_TRUE(changed);
  EXPECT_EQ(own.Name(), u"neu");
  EXPECT_EQ(own.Data(), &marker);
  EXPECT_EQ(own.ImageIndex(), 3);
  // Data taken over by a merge must not look like a local edit.
  EXPECT_FALSE(own.Status_Changed());

  // Same update number, other security: only that is taken.
  source.SetSecurityValue(5);
  // The new name is bait: the update numbers are equal by now, so "anders" must not arrive along
  // with the security value.
  source.SetName(u"anders");
  own.ResetStatus(false);
  own.Assign_OnlyNewerData(&source, true, false, false, true, false, false, changed, false, onlySecurity);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(onlySecurity);
  EXPECT_EQ(own.SecurityValue(), 5);
  EXPECT_EQ(own.Name(), u"neu");
  EXPECT_FALSE(own.Status_Changed());
}

TEST(UniversalObject, SearchMask) {
  TUniversalObject search;
  search.SetObjectStatusBit(3, true);  // star wildcards
  struct Case {
    const char16_t* Name;
    const char16_t* Mask;
    bool Matches;
  };
  // Without anchoring, the mask may match anywhere in the name, and case is ignored beyond ASCII
  // too. A star between letters needs at least one character, so "abcd" fails "ab*cd"; a mask of
  // "*" or "*.*" accepts even an empty name.
  const Case free[] = {
      {u"abxcd", u"ab*cd", true},   {u"zabxycdz", u"ab*cd", true}, {u"abcd", u"ab*cd", false},
      {u"", u"*", true},            {u"", u"*.*", true},           {u"Hallo", u"hal", true},
      {u"xa?c", u"a?c", true},      {u"ab", u"abc", false},        {u"axbxc", u"a*b*c", true},
      {u"abc", u"a*b*c", false},    {u"\u00C4rger", u"\u00E4r", true},
  };
  for (const Case& c : free) EXPECT_EQ(MatchesSearchMask(search, c.Name, c.Mask), c.Matches) << int(c.Name[0]);
  // The status bits add up: bit 3 stays set here, and bit 1 stays set for the anchored cases.
  search.SetObjectStatusBit(1, true);  // case-sensitive
  EXPECT_FALSE(MatchesSearchMask(search, u"Hallo", u"hal"));
  search.SetObjectStatusBit(2, true);  // anchored
  // Anchored masks must cover the whole name, so one extra letter at either end is enough to fail.
  const Case anchored[] = {
      {u"abc", u"abc", true},  {u"abcd", u"abc", false}, {u"xabc", u"abc", false},
      {u"abxcd", u"ab*cd", true}, {u"zabxcd", u"ab*cd", false},
  };
  for (const Case& c : anchored) EXPECT_EQ(MatchesSearchMask(search, c.Name, c.Mask), c.Matches) << int(c.Name[0]);
  // Bits 1 and 2 are still set, yet "a*bc" passes for "a*b": the end of the name is enforced only
  // while bit 3 is on.
  search.SetObjectStatusBit(3, false);  // a literal star; the name may be longer
  EXPECT_TRUE(MatchesSearchMask(search, u"a*bc", u"a*b"));
  EXPECT_FALSE(MatchesSearchMask(search, u"axb", u"a*b"));
}

TEST(UniversalObject, ReferenceMatch) {
  TUniversalObject search;
  // SetRefs hands back the list it replaces, which is null for a fresh object.
  EXPECT_EQ(search.SetRefs(std::make_unique<TPropertyList_Short>(&search)), nullptr);
  auto* r0 = dynamic_cast<TPr_LongInt_Short*>(search.Refs()->NewItem(nullptr, TPropertyKind::pkLongInt));
  auto* r1 = dynamic_cast<TPr_LongInt_Short*>(search.Refs()->NewItem(nullptr, TPropertyKind::pkLongInt));
  r0->SetValue_LongInt(1);
  r1->SetValue_LongInt(2);
  // The candidate holds 1 and 5 against 1 and 2 in the search object, so position 0 agrees and
  // position 1 differs.
  TPropertyList_Short candidate;
  dynamic_cast<TPr_LongInt_Short*>(candidate.NewItem(nullptr, TPropertyKind::pkLongInt))->SetValue_LongInt(1);
  dynamic_cast<TPr_LongInt_Short*>(candidate.NewItem(nullptr, TPropertyKind::pkLongInt))->SetValue_LongInt(5);
  EXPECT_FALSE(MatchesSearchRefs(search, &candidate));  // no selection properties
  // The booleans in the ordinary property list select by position: the first decides whether
  // reference 0 is compared, the second reference 1. Their IDs and names play no part here.
  auto& selection = search.PreparePropertyList();
  auto* pick0 = dynamic_cast<TPr_Boolean*>(selection.NewItem(-1, u"", TPropertyKind::pkBoolean));
  auto* pick1 = dynamic_cast<TPr_Boolean*>(selection.NewItem(-2, u"", TPropertyKind::pkBoolean));
  EXPECT_TRUE(MatchesSearchRefs(search, &candidate));  // nothing selected
  pick0->SetValue_Boolean(true);
  EXPECT_TRUE(MatchesSearchRefs(search, &candidate));
  pick1->SetValue_Boolean(true);
  EXPECT_FALSE(MatchesSearchRefs(search, &candidate));
  search.SetObjectStatusBit(8, true);  // negated: any equal selected position fails
  EXPECT_FALSE(MatchesSearchRefs(search, &candidate));
  // Only position 1 is still selected, and 2 differs from 5, so the negated search passes.
  pick0->SetValue_Boolean(false);
  EXPECT_TRUE(MatchesSearchRefs(search, &candidate));
  // A missing reference list fails even under negation.
  EXPECT_FALSE(MatchesSearchRefs(search, nullptr));
}

}  // namespace
}  // namespace korvant
