// The searches with a search object, the reference sort, the construction and error look-ups and
// the find-and-replace operations that the list passes down to its objects' property lists.

#include "uniobject/PropertyDateKinds.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"

namespace korvant {

namespace {

// Calls aVisit for every object of the tree below aList in tree order.
template <class Visit>
void WalkSearchTree(const TUniversalList& aList, Visit&& aVisit) {
  // An object is visited before its children, and these before its next sibling. Count() is read
  // again on each turn, so objects that a visit appends to this list would be visited too; the
  // searches below therefore refuse a result list from the same tree.
  for (int i = 0; i < aList.Count(); ++i) {
    TUniversalObject* item = aList.Get(i);
    aVisit(*item);
    // The child list is asked for after the visit, so the walk sees the children as the visit left
    // them. The recursion goes as deep as the lists are nested.
    if (item->ChildList()) WalkSearchTree(*item->ChildList(), aVisit);
  }
}

// Calls aPass for every object of the tree and answers whether any call answered true; every
// object is visited, whatever the earlier answers.
template <class Pass>
bool PassToEveryObject(const TUniversalList& aList, Pass&& aPass) {
  bool any = false;
  WalkSearchTree(aList, [&](TUniversalObject& o) {
    // The call stands alone in the condition. Written as "any || aPass(o)", it would be skipped
    // after the first success and later objects would stay unedited.
    if (aPass(o)) any = true;
  });
  return any;
}

// Compares exactly, without the tolerance of CompareDoubleValues, and gives just -1, 0 or 1.
int CompareRefSign(double aA, double aB) { return aA == aB ? 0 : (aA > aB ? 1 : -1); }

// A number for the numeric reference kinds: dates and times by their day count, since their short
// classes give no value as a double.
bool RefNumber(const TPropertyObject_Short& aItem, double& aValue) {
  // This test comes first because the date and time classes would otherwise reach GetValueAsDouble
  // and be reported as having no number.
  if (const auto* pointInTime = dynamic_cast<const TPointInTimeSource*>(&aItem)) {
    aValue = pointInTime->PointInTime();
    return true;
  }
  bool ok = false;
  aValue = aItem.GetValueAsDouble(ok);
  return ok;
}

// One position of the reference comparison; aStop is set for classes that end the walk.
int CompareRefItems(const TPropertyObject_Short& aItem1, const TPropertyObject_Short* aItem2, bool& aStop) {
  // The class of aItem1 alone chooses the kind of comparison; aItem2 is read in whatever way fits
  // that kind. A missing aItem2 makes aItem1 the greater one for texts, truth values and numbers.
  aStop = false;
  if (const auto* text = dynamic_cast<const TPr_Text_Short*>(&aItem1)) {
    if (!aItem2) return 1;
    const auto* other = dynamic_cast<const TTextValueSource*>(aItem2);
    // A counterpart that is not a text source is compared by its value as a string, so a text can
    // be ordered against another kind of property.
    const int compared = CompareUniText(text->TextValue(), other ? other->TextValue() : aItem2->GetValueAsString());
    return compared == 0 ? 0 : (compared > 0 ? 1 : -1);
  }
  if (const auto* truth = dynamic_cast<const TPr_Boolean_Short*>(&aItem1)) {
    if (!aItem2) return 1;
    const auto* other = dynamic_cast<const TTruthValueSource*>(aItem2);
    // A counterpart without a truth value counts as false: true against a number gives 1, false
    // against it gives 0.
    const bool otherValue = other && other->TruthValue();
    if (truth->Value_Boolean() == otherValue) return 0;
    return truth->Value_Boolean() ? 1 : -1;
  }
  if (dynamic_cast<const TPr_CustomNum_Short*>(&aItem1)) {
    if (!aItem2) return 1;
    double a = 0;
    double b = 0;
    RefNumber(aItem1, a);
    RefNumber(*aItem2, b);
    return CompareRefSign(a, b);
  }
  // A choice never decides the order, but unlike the classes below it lets the walk go on to the
  // next position.
  if (dynamic_cast<const TPr_Choose_Short*>(&aItem1)) return 0;
  // Any other class ends the whole comparison as equal, even if later positions differ.
  aStop = true;
  return 0;
}

}  // namespace

// Compares position by position, and the first difference decides. Two missing lists are equal,
// and a missing list comes before a present one, even an empty one.
int CompareRefLists(const TPropertyList_Short* aL1, const TPropertyList_Short* aL2) {
  if (!aL1 && !aL2) return 0;
  if (!aL2) return 1;
  if (!aL1) return -1;
  for (int i = 0; i < aL1->Count(); ++i) {
    bool stop = false;
    // The walk follows aL1, so a shorter aL2 supplies null for its missing positions, while extra
    // entries of aL2 are not looked at. With texts, (x, y) against (x) gives 1 and (x) against (x,
    // y) gives 0.
    const TPropertyObject_Short* item2 = i < aL2->Count() ? aL2->Get(i) : nullptr;
    const int compared = CompareRefItems(*aL1->Get(i), item2, stop);
    if (stop) return 0;
    if (compared != 0) return compared;
  }
  return 0;
}

// The predicate answers true just when the first object's references compare greater; equal and
// smaller both give false. Its int parameter is unused, so the 0 handed to CustomSort has no
// effect on the comparison.
void TUniversalList::RefSort(bool aOnlyOneLevel) {
  CustomSort([](const TUniversalObject* a, const TUniversalObject* b,
                int) { return CompareRefLists(a->Refs(), b->Refs()) == 1; },
             aOnlyOneLevel, 0);
}

bool TUniversalList::FindAndReplace_ShortPropID(std::int32_t aTypID, std::int32_t aOldPropID, std::int32_t aNewPropID,
                                                bool aSetStatus_Changed, bool aUseTypID) {
  // With equal IDs there is nothing to replace, and returning here keeps the setter from touching
  // the change mark.
  if (aOldPropID == aNewPropID) return false;
  // One value is changed per call, the one this search returns; other values with the old ID keep
  // it.
  TPropertyObject_Short* value = SearchShortPropertyByID(aTypID, aOldPropID, false, aUseTypID);
  if (!value) return false;
  // The ID setter marks the value changed; the caller decides whether the mark stays.
  const bool wasChanged = value->Status_Changed();
  value->SetID(aNewPropID);
  // A mark that was set before survives even when aSetStatus_Changed is false. An unmarked value
  // ends up marked only when the caller asks for it.
  value->SetStatus_Changed(wasChanged || aSetStatus_Changed);
  return true;
}

// Shared by the name and reference searches. The two status flags are cleared on the copy alone,
// and the found object stays as it is. Null means that CopyItem gave no copy, and the callers then
// do not count a hit.
TUniversalObject* TUniversalList::CopySearchResult(const TUniversalObject& aItem, TUniversalList& aResultList,
                                                   std::uint16_t aObjectArtAsSelectedIndex) {
  TUniversalObject* copy = aResultList.CopyItem(&aItem, false, false, 0);
  if (!copy) return nullptr;
  copy->SetSelectedIndex(aObjectArtAsSelectedIndex);
  copy->SetStatus_Archiv(false);
  copy->SetStatus_X(false);
  return copy;
}

bool TUniversalList::SearchNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList,
                                  int& aResultCount, std::uint16_t aObjectArtAsSelectedIndex,
                                  std::int32_t aObjectZuordnungTyp) const {
  // Copies added to the tree being walked could be found again during the same walk, so a result
  // list under the same top list is refused and aResultCount stays untouched.
  if (aResultList.TopList() == TopList()) return false;
  std::u16string mask = aSearchObject.Name();
  // Without bit 1 the search ignores case. The mask is folded once here, not for every object; the
  // name is handed over unchanged, together with the search object that holds the bit.
  if (!aSearchObject.GetObjectStatusBit(1))
    for (char16_t& unit : mask) unit = LowerCaseLatin1(unit);
  const bool withPlain = aSearchObject.GetObjectStatusBit(5);
  const bool withMarked = aSearchObject.GetObjectStatusBit(6);
  bool taken = false;
  WalkSearchTree(*this, [&](const TUniversalObject& o) {
    const bool marked = o.GetObjectStatusBit(0);
    // Bit 5 admits objects whose bit 0 is clear, bit 6 those whose bit 0 is set. Both together
    // admit every object; with neither, the search finds nothing.
    if (!((withPlain && !marked) || (marked && withMarked))) return;
    if (!MatchesSearchMask(aSearchObject, o.Name(), mask)) return;
    TUniversalObject* copy = CopySearchResult(o, aResultList, aObjectArtAsSelectedIndex);
    if (!copy) return;
    // Stored directly: a result copy keeps the source's change marks.
    if (aObjectArtAsSelectedIndex == 7) copy->FTypID = aObjectZuordnungTyp;
    // Hits are added to the caller's count, which is not reset, so several searches can fill one
    // list and one total.
    ++aResultCount;
    taken = true;
  });
  return taken;
}

bool TUniversalList::SearchRefEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                                 std::uint16_t aObjectArtAsSelectedIndex, std::int32_t aObjectZuordnungTyp) const {
  // Refused for the same reason as in SearchNameEx: the walk must not meet its own copies.
  if (aResultList.TopList() == TopList()) return false;
  bool taken = false;
  WalkSearchTree(*this, [&](const TUniversalObject& o) {
    if (!MatchesSearchRefs(aSearchObject, o.Refs())) return;
    TUniversalObject* copy = CopySearchResult(o, aResultList, aObjectArtAsSelectedIndex);
    if (!copy) return;
    // Here any index other than 0 sets the type, whereas SearchNameEx does so for index 7 alone.
    if (aObjectArtAsSelectedIndex != 0) copy->FTypID = aObjectZuordnungTyp;
    ++aResultCount;
    taken = true;
  });
  return taken;
}

// ----- Constructions, errors and the passed-down find and replace ---------------------------------------

TUniversalObject* TUniversalList::SearchObjectByConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID,
                                                             bool aOnlyOneLevel) const {
  // The answer is the object that owns the construction, not the property found.
  // SearchConstruction looks in the full and the short properties, so a hit in either counts.
  return FindInTree(
      [&](const TUniversalObject& o) { return o.SearchConstruction(aConstructionID, aZeichnungsID) != nullptr; },
      aOnlyOneLevel);
}

bool TUniversalList::FindAndReplace_UnitDefID(std::int32_t aOldUnitDefID, std::int32_t aNewUnitDefID,
                                              bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps) {
  // Reaches the full property lists only; short lists are not passed the unit change. An object
  // without a full list answers false and the walk goes on.
  return PassToEveryObject(*this, [&](TUniversalObject& o) {
    return o.Props() &&
           o.Props()->FindAndReplace_UnitDefID(aOldUnitDefID, aNewUnitDefID, aSetStatus_Changed,
                                               aEditOnlyNotServerSavedProps);
  });
}

bool TUniversalList::FindAndReplace_ChooseID(std::int32_t aOldChooseObjectID, std::int32_t aNewChooseObjectID,
                                             bool aSetStatus_Changed) {
  // Like the unit change, this goes to the full property lists alone.
  return PassToEveryObject(*this, [&](TUniversalObject& o) {
    return o.Props() && o.Props()->FindAndReplace_ChooseID(aOldChooseObjectID, aNewChooseObjectID, aSetStatus_Changed);
  });
}

bool TUniversalList::FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID, std::int32_t aNewID,
                                                   bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps) {
  return PassToEveryObject(*this, [&](TUniversalObject& o) {
    // The two lists are asked in separate statements, because joining the calls with "||" would
    // leave the short list unedited whenever the full list had changed. The two operations below
    // follow the same pattern.
    bool changed = false;
    if (o.Props() && o.Props()->FindAndReplace_GraphicLink_ID(aGraphicTyp, aOldID, aNewID, aSetStatus_Changed,
                                                               aEditOnlyNotServerSavedProps))
      changed = true;
    if (o.ShortProps() && o.ShortProps()->FindAndReplace_GraphicLink_ID(aGraphicTyp, aOldID, aNewID,
                                                                         aSetStatus_Changed,
                                                                         aEditOnlyNotServerSavedProps))
      changed = true;
    return changed;
  });
}

bool TUniversalList::FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID,
                                                      std::int32_t aOldRowID, std::int32_t aNewRowID,
                                                      bool aSetStatus_Changed, const TUniversalList* aTypList,
                                                      bool aEditOnlyNotServerSavedProps) {
  return PassToEveryObject(*this, [&](TUniversalObject& o) {
    bool changed = false;
    if (o.Props() && o.Props()->FindAndReplace_ChooseRowIDValues(aChooseID, aTableID, aOldRowID, aNewRowID,
                                                                  aSetStatus_Changed, aEditOnlyNotServerSavedProps))
      changed = true;
    // The type list goes to the short properties only; the full ones are called without it.
    if (o.ShortProps() &&
        o.ShortProps()->FindAndReplace_ChooseRowIDValues(aChooseID, aTableID, aOldRowID, aNewRowID,
                                                         aSetStatus_Changed, aTypList, aEditOnlyNotServerSavedProps))
      changed = true;
    return changed;
  });
}

bool TUniversalList::FindAndReplace_DocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                               std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                               std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                               bool aEditOnlyNotServerSavedProps) {
  return PassToEveryObject(*this, [&](TUniversalObject& o) {
    bool changed = false;
    if (o.Props() && o.Props()->FindAndReplace_DocumentID(aLinkTyp, aOldDocumentID, aNewDocumentID, aOldDocumentID2,
                                                           aNewDocumentID2, aSetStatus_Changed,
                                                           aEditOnlyNotServerSavedProps))
      changed = true;
    // The short list's counterpart has a different name but takes the same arguments in the same
    // order.
    if (o.ShortProps() &&
        o.ShortProps()->FindAndReplace_LinkDocumentID(aLinkTyp, aOldDocumentID, aNewDocumentID, aOldDocumentID2,
                                                      aNewDocumentID2, aSetStatus_Changed,
                                                      aEditOnlyNotServerSavedProps))
      changed = true;
    return changed;
  });
}

bool TUniversalList::ConvertPropertyKind_ImagesToStreams() {
  // Starts at the top list, so the whole tree is converted even when this is called on a child
  // list. The find-and-replace operations above begin at the list they are called on.
  return PassToEveryObject(*TopList(),
                           [](TUniversalObject& o) { return o.Props() && o.Props()->ConvertPropertyKind_ImagesToStreams(); });
}

bool TUniversalList::ConvertPropertyKind_StreamsToImages() {
  // Covers the whole tree from the top list, as the opposite conversion does.
  return PassToEveryObject(*TopList(),
                           [](TUniversalObject& o) { return o.Props() && o.Props()->ConvertPropertyKind_StreamsToImages(); });
}

bool TUniversalList::SearchPropNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList,
                                      int& aResultCount, std::uint16_t aObjectArtAsSelectedIndex,
                                      bool aSearchInTableCols) const {
  // The property lists fill aResultList during the walk, so it must not belong to the tree being
  // searched.
  if (aResultList.TopList() == TopList()) return false;
  return PassToEveryObject(*this, [&](TUniversalObject& o) {
    // Each property list adds its own hits and raises the shared count; the answer only tells
    // whether any list reported success.
    return o.Props() && o.Props()->SearchPropNameEx(aSearchObject, aResultList, aResultCount,
                                                    aObjectArtAsSelectedIndex, nullptr, aSearchInTableCols);
  });
}

// ----- The object's construction and error look-ups ---------------------------------------------------

TPr_GraphicLink* TUniversalObject::SearchFirstCADConstruction() const {
  return FProps ? FProps->FindFirstCADConstruction() : nullptr;
}

TCustomPropertyObject* TUniversalObject::SearchConstruction(std::int32_t aConstructionID,
                                                            std::int32_t aZeichnungsID) const {
  // Full properties come first, and the short ones are asked only when they hold no match. With a
  // construction in both, the caller gets the full property.
  if (HasObjectProps())
    if (TPr_GraphicLink* link = FProps->SearchConstruction(aConstructionID, aZeichnungsID)) return link;
  if (HasObjectShortProps()) return FShortProps->SearchConstruction(aConstructionID, aZeichnungsID);
  return nullptr;
}

TCustomPropertyObject* TUniversalObject::SearchConstructionByList(const TIntegerList& aConstructionList,
                                                                  std::int32_t aZeichnungsID) const {
  // The same order of precedence as SearchConstruction, with a list of construction IDs in place
  // of one.
  if (HasObjectProps())
    if (TPr_GraphicLink* link = FProps->SearchConstructionByList(aConstructionList, aZeichnungsID)) return link;
  if (HasObjectShortProps()) return FShortProps->SearchConstructionByList(aConstructionList, aZeichnungsID);
  return nullptr;
}

TPr_Error* TUniversalObject::GetError(std::uint8_t aFehlerObjektOrt, std::int32_t aFehlerObjektIndex,
                                      bool /*aOnFailGiveFirstError*/) const {
  if (!FProps) return nullptr;
  if (TPr_Error* error = FProps->GetError(aFehlerObjektOrt, aFehlerObjektIndex)) return error;
  return FProps->GetFirstError();
}

TUniversalObject* TUniversalObject::GetPrevObject_WithGraphicLink() const {
  // The search begins with the object itself, so it can return the very object it was called on.
  // Otherwise the nearest ancestor whose short properties count at least one construction is
  // returned, or null past the root.
  for (const TUniversalObject* o = this; o; o = o->ParentObject())
    if (o->ShortProps() && o->ShortProps()->CADConstructionCount(0) > 0) return const_cast<TUniversalObject*>(o);
  return nullptr;
}

}  // namespace korvant
