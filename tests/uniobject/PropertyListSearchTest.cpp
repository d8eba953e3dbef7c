// Property lists after identifiers changed: the find-and-replace families of the full and the short
// list, image/stream conversion, error and construction properties, the name search and the visit.
#include <gtest/gtest.h>

#include <vector>

#include "uniobject/PropertyDateKinds.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// Fills small property lists, runs their search, replace, convert and visit methods, and checks
// which items were touched and which were left alone. Made casts the base pointer from the list to
// the expected kind, so that kind-specific setters can be called. Most replace tests first give
// several items the same old identifier, clear the status marks, then replace and look at both the
// values and the marks. The steps within a test build on each other, because a later search often
// matches an identifier that an earlier call put in. The boolean result tells whether anything was
// replaced.
template <class T>
T& Made(TPropertyObject* aItem) {
  EXPECT_NE(aItem, nullptr);
  return dynamic_cast<T&>(*aItem);
}

std::vector<std::int32_t> IDs(const TIntegerList& aList) { return aList.Items(); }

// Negative IDs stand for properties not yet stored. The two flags of FindAndReplace_UnitDefID say
// whether to mark what was changed and whether to skip stored properties.
TEST(PropertyListSearch, UnitAndChoiceReplacementsReachTableColumnsAndKeepTheMark) {
  TRecordingHook hook;
  TPropertyList list;
  auto& number = Made<TPr_Double>(list.NewItem(-1, u"N", TPropertyKind::pkDouble));
  auto& stored = Made<TPr_Double>(list.NewItem(5, u"S", TPropertyKind::pkDouble));
  auto& stamp = Made<TPr_DateTime>(list.NewItem(-2, u"DT", TPropertyKind::pkDateTime));
  auto& table = Made<TPr_Table>(list.NewItem(-3, u"T", TPropertyKind::pkTable));
  auto& column = Made<TPr_LongInt>(table.HeaderRow().NewItem(-4, u"C", TPropertyKind::pkLongInt));
  // The column sits in the header row of the table and not in the list itself, so it changes only
  // if the search goes down into tables.
  for (TPr_CustomNum* n : std::initializer_list<TPr_CustomNum*>{&number, &stored, &stamp, &column}) {
    n->SetUnitDefID(-7);
    // Clearing the marks after the setters ensures that a mark seen later comes from the
    // replacement.
    n->ResetStatus(false, false);
  }
  table.ResetStatus(false, false);

  // Date-times carry no unit; the stored property is skipped when only unstored ones are edited.
  EXPECT_TRUE(list.FindAndReplace_UnitDefID(-7, 70, false, true));
  EXPECT_EQ(number.UnitDefID(), 70);
  EXPECT_EQ(column.UnitDefID(), 70);
  EXPECT_EQ(stored.UnitDefID(), -7);
  EXPECT_EQ(stamp.UnitDefID(), -7);
  EXPECT_FALSE(number.Status_Changed());
  EXPECT_FALSE(column.Status_Changed());
  // Without the restriction the property with ID 5 is reached as well, and the first flag now
  // marks it as changed.
  EXPECT_TRUE(list.FindAndReplace_UnitDefID(-7, 70, true, false));
  EXPECT_EQ(stored.UnitDefID(), 70);
  EXPECT_TRUE(stored.Status_Changed());
  // The date-time still holds -7, so the false result shows that it is not even counted as a
  // match.
  EXPECT_FALSE(list.FindAndReplace_UnitDefID(-7, 70, true, false));

  auto& choice = Made<TPr_Choose>(table.HeaderRow().NewItem(-5, u"Ch", TPropertyKind::pkChoose));
  choice.SetChooseObjectID(-9);
  choice.DefaultValueIDList().NewItem(-1);
  choice.DefaultValueIDList().NewItem(4);
  choice.DefaultValueIDList().NewItem(-1);
  // Every occurrence in the list is replaced, not just the first: -1, 4, -1 becomes 11, 4, 11.
  EXPECT_TRUE(list.FindAndReplace_ChooseRowIDValues(-9, 0, -1, 11, false, false));
  EXPECT_EQ(IDs(choice.DefaultValueIDList()), (std::vector<std::int32_t>{11, 4, 11}));
  // The list does contain 4, but the choice belongs to object -9 and not to -8, so nothing is
  // touched.
  EXPECT_FALSE(list.FindAndReplace_ChooseRowIDValues(-8, 0, 4, 12, false, false));
  // This has to come after the row IDs, since that search finds the choice by its old object ID
  // -9.
  EXPECT_TRUE(list.FindAndReplace_ChooseID(-9, 90, false));
  EXPECT_EQ(choice.ChooseObjectID(), 90);
}

TEST(PropertyListSearch, LinksGraphicLinksSourcesAndConditions) {
  TRecordingHook hook;
  TPropertyList list;
  auto& fresh = Made<TPr_Link>(list.NewItem(-1, u"L1", TPropertyKind::pkLink));
  auto& saved = Made<TPr_Link>(list.NewItem(2, u"L2", TPropertyKind::pkLink));
  for (TPr_Link* link : {&fresh, &saved}) {
    link->SetLinkTyp(3);
    link->SetDocumentID(-4);
    link->SetDocumentID2(1);
    link->SetValue_Link(u"Plan");
    link->ResetStatus(false, false);
  }
  // Set after the loop has reset both links, so that fresh alone carries the mark.
  fresh.SetStatus_New(true);

  // Only the link marked new is edited; a link type above 1 moved to document 0 loses its text.
  EXPECT_TRUE(list.FindAndReplace_DocumentID(3, -4, 0, 1, 0, false, true));
  EXPECT_EQ(fresh.DocumentID(), 0);
  EXPECT_EQ(fresh.DocumentID2(), 0);
  EXPECT_EQ(fresh.Value_Link(), u"");
  EXPECT_FALSE(fresh.Status_Changed());
  EXPECT_EQ(saved.DocumentID(), -4);
  // The closing flags are false and true as in the call above, yet here a link not marked new is
  // edited and marked as changed. The two methods do not read their flags in the same order. The
  // fresh link no longer matches, since its document is now 0.
  EXPECT_TRUE(list.FindAndReplace_LinkName(3, -4, 1, u"Neu", false, true));
  EXPECT_EQ(saved.Value_Link(), u"Neu");
  EXPECT_TRUE(saved.Status_Changed());

  auto& graphic = Made<TPr_GraphicLink>(list.NewItem(-5, u"", TPropertyKind::pkGraphicLink));
  graphic.SetGraphicTyp(2);
  graphic.SetZeichnungsID(-6);
  graphic.ConstructionIDList().NewItem(-1);
  graphic.ConstructionIDList().NewItem(-2);
  graphic.ResetStatus(false, false);
  EXPECT_FALSE(list.FindAndReplace_GraphicLink_ID(2, -6, 60, false, true));  // not marked new
  EXPECT_FALSE(list.FindAndReplace_GraphicLink_ID(1, -6, 60, false, false));  // other graphic type
  EXPECT_TRUE(list.FindAndReplace_GraphicLink_ID(2, -6, 60, false, false));
  EXPECT_EQ(graphic.ZeichnungsID(), 60);
  // The search uses drawing 60, which the call before has just put in place of -6. Only the
  // matching entry changes, so -1, -2 becomes -1, 20.
  EXPECT_TRUE(list.FindAndReplace_ConstructionIDs(60, -2, 20, false, false));
  EXPECT_EQ(IDs(graphic.ConstructionIDList()), (std::vector<std::int32_t>{-1, 20}));
  EXPECT_FALSE(graphic.Status_Changed());

  // Source cells: both must match; without the status argument the former mark returns.
  fresh.SetPropSourceIDex(1, -8);
  fresh.SetPropSourceID2ex(1, 2);
  saved.SetPropSourceIDex(1, -8);
  fresh.ResetStatus(false, false);
  // Sets the mark by hand on the link that will not match, to show that a search passing over an
  // item leaves its mark alone.
  saved.SetStatus_Changed(true);
  // Both links have -8 in cell 1, but only fresh has 2 as the second identifier, so saved keeps
  // its source. The last argument picks the cell.
  EXPECT_TRUE(list.FindAndReplace_PropSourceID(-8, 2, 80, 3, false, 1));
  EXPECT_EQ(fresh.GetPropSourceIDex(1), 80);
  EXPECT_EQ(fresh.GetPropSourceID2ex(1), 3);
  EXPECT_FALSE(fresh.Status_Changed());
  EXPECT_EQ(saved.GetPropSourceIDex(1), -8);
  EXPECT_TRUE(saved.Status_Changed());

  graphic.SetSourceConditionPropID(-3);
  saved.SetSourceConditionPropID(-3);
  // One call reaches both a graphic link and a document link: the condition is matched whatever
  // the kind of property.
  EXPECT_TRUE(list.FindAndReplace_SourceConditionID(-3, 30, false));
  EXPECT_EQ(graphic.SourceConditionPropID(), 30);
  EXPECT_EQ(saved.SourceConditionPropID(), 30);
}

TEST(PropertyListSearch, ImagesAndStreamsConvertInPlace) {
  TRecordingHook hook;
  TPropertyList list;
  // The text properties on either side show that the converted item keeps its index and its
  // neighbours keep theirs.
  list.NewItem(1, u"Vorher", TPropertyKind::pkText);
  auto& image = Made<TPr_Image>(list.NewItem(7, u"Bild", TPropertyKind::pkImage));
  list.NewItem(2, u"Nachher", TPropertyKind::pkText);
  TUniPicture picture;
  picture.ClassByte = cGraphicJpeg;
  picture.Bytes = {0xFF, 0xD8, 0xFF};
  image.SetValue_Image(&picture);
  image.SetPropSortOrder(4);
  image.SetPropSecurityValue(9);
  image.SetPropServerInfo(TServerInfo::siPrivateChanged);
  image.SetPropStatusBit(5, true);
  image.ResetStatus(false, false);
  // Leaves the item new but unchanged, a pair that the conversion must carry over although it
  // fills a fresh object through setters.
  image.SetStatus_New(true);

  // The item at index 1 is another object of another class afterwards, so it has to be fetched
  // again and the old reference must no longer be used.
  ASSERT_TRUE(list.ConvertPropertyKind_ImagesToStreams());
  ASSERT_EQ(list.Count(), 3);
  auto& stream = Made<TPr_Stream>(list.Get(1));
  EXPECT_EQ(stream.ID(), 7);
  EXPECT_EQ(stream.Name(), u"Bild");
  EXPECT_EQ(stream.PropSortOrder(), 4);
  EXPECT_EQ(stream.PropSecurityValue(), 9);
  EXPECT_EQ(stream.PropServerInfo(), TServerInfo::siPrivateChanged);
  EXPECT_TRUE(stream.Status_New());
  EXPECT_FALSE(stream.Status_Changed());
  EXPECT_TRUE(stream.GetPropStatusBit(5));
  // The picture record: block length 3, the bytes, the class byte.
  ASSERT_NE(stream.Value_Stream(), nullptr);
  EXPECT_EQ(Hex(stream.Value_Stream()->AsString()), "03 00 00 00 FF D8 FF 03");
  // With no image left there is nothing to convert, which gives false.
  EXPECT_FALSE(list.ConvertPropertyKind_ImagesToStreams());

  // Reads the record written by the first conversion, so class byte and bytes must come back
  // exactly as they were in the source picture.
  ASSERT_TRUE(list.ConvertPropertyKind_StreamsToImages());
  auto& back = Made<TPr_Image>(list.Get(1));
  EXPECT_EQ(back.ID(), 7);
  ASSERT_NE(back.Value_Image(), nullptr);
  EXPECT_EQ(back.Value_Image()->ClassByte, cGraphicJpeg);
  EXPECT_EQ(back.Value_Image()->Bytes, picture.Bytes);
  EXPECT_EQ(list.Get(2)->Name(), u"Nachher");

  // A stream that holds no picture record stays a stream; an empty one is an image without picture.
  auto& damaged = Made<TPr_Stream>(list.NewItem(8, u"Kaputt", TPropertyKind::pkStream));
  // A single byte cannot even fill the four-byte block length at the start of a picture record.
  damaged.PrepareStream().WriteByte(0x05);
  list.NewItem(9, u"Leer", TPropertyKind::pkStream);
  // The result is true because the empty stream was converted, even though the damaged one stayed
  // behind. True therefore does not mean that no stream is left.
  EXPECT_TRUE(list.ConvertPropertyKind_StreamsToImages());
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Get(3)->PropertyKind(), TPropertyKind::pkStream);
  EXPECT_EQ(list.Get(4)->PropertyKind(), TPropertyKind::pkImage);
  EXPECT_EQ(Made<TPr_Image>(list.Get(4)).Value_Image(), nullptr);
}

TEST(PropertyListSearch, ErrorProperties) {
  TRecordingHook hook;
  TPropertyList list;
  list.NewItem(1, u"A", TPropertyKind::pkText);
  // The caller gives no ID and no property name: each error property gets ID 999 and the name
  // Fehler, so errors cannot be told apart by ID.
  TPr_Error* first = list.NewError(11, 2, u"Prüfung", 1, 5, u"kurz", u"lang");
  list.NewItem(2, u"B", TPropertyKind::pkText);
  TPr_Error* second = list.NewError(12, 1, u"Prüfung", 1, 6, u"", u"");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ID(), 999);
  EXPECT_EQ(first->Name(), u"Fehler");
  EXPECT_EQ(first->FehlermeldungErweitert, u"lang");
  EXPECT_EQ(list.GetError(1, 6), second);
  // Both numbers must match. An error with 6 exists, but not together with 2.
  EXPECT_EQ(list.GetError(2, 6), nullptr);
  EXPECT_EQ(list.GetFirstError(), first);
  EXPECT_EQ(list.CountOfAllErrorProps(), 2);

  // Errors at indexes 1 and 3 arrive in the error list from index 3 first.
  TPropertyList errors;
  // Going from the end keeps the lower indexes valid while items are taken out, and it reverses
  // the order in the target. The same pointers turn up there, so the objects are moved and not
  // copied.
  list.Move_AllErrors_ToErrorList(&errors);
  ASSERT_EQ(errors.Count(), 2);
  EXPECT_EQ(errors.Get(0), second);
  EXPECT_EQ(errors.Get(1), first);
  EXPECT_EQ(list.Count(), 2);
  // The result is the number of errors removed.
  EXPECT_EQ(errors.Delete_AllErrors(), 2);
  EXPECT_EQ(errors.Count(), 0);
}

TEST(PropertyListSearch, CADConstructions) {
  TRecordingHook hook;
  TPropertyList list;
  list.NewItem(-1, u"Text", TPropertyKind::pkText);
  // New constructions take the next free negative ID: -1 is used by the text, so they get -2 and
  // -3.
  TPr_GraphicLink* a = list.NewCADConstruction(100, 7);
  TPr_GraphicLink* b = list.NewCADConstruction(200, 7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ID(), -2);
  EXPECT_EQ(b->ID(), -3);
  EXPECT_EQ(a->Name(), u"");
  b->ConstructionIDList().NewItem(201);
  EXPECT_EQ(list.CountOfAllCADConstructions(), 2);
  EXPECT_EQ(list.FindFirstCADConstruction(), a);
  // A construction is found by any ID in its list, here the second one of b, but only within the
  // given drawing: 201 with drawing 8 finds nothing.
  EXPECT_EQ(list.SearchConstruction(201, 7), b);
  EXPECT_EQ(list.SearchConstruction(201, 8), nullptr);
  TIntegerList wanted;
  wanted.NewItem(200);
  wanted.NewItem(201);
  // The list search wants the complete set. Once index 1 is deleted, only 200 remains, and b no
  // longer matches although it contains 200.
  EXPECT_EQ(list.SearchConstructionByList(wanted, 7), b);
  wanted.Delete(1);
  EXPECT_EQ(list.SearchConstructionByList(wanted, 7), nullptr);

  TPropertyList_Short assigned;
  // A missing short list gives no result at all, while an empty one means that nothing is assigned
  // yet and yields the first construction.
  EXPECT_EQ(list.FindFirstUnAssignedCADConstruction(nullptr), nullptr);
  EXPECT_EQ(list.FindFirstUnAssignedCADConstruction(&assigned), a);
  // A short value made from a counts as its assignment, so the search moves on to b.
  assigned.NewItem(a, TPropertyKind::pkGraphicLink);
  EXPECT_EQ(list.FindFirstUnAssignedCADConstruction(&assigned), b);
}

TEST(PropertyListSearch, NameSearchCopiesTheParentWithTheMatch) {
  TRecordingHook hook;
  TUniversalList owners;
  TUniversalObject* owner = owners.NewItem(4, 0, 3, u"Träger");
  TPropertyList& props = owner->PreparePropertyList();
  props.NewItem(1, u"Länge", TPropertyKind::pkDouble);
  props.NewItem(2, u"Breite", TPropertyKind::pkDouble);
  auto& table = Made<TPr_Table>(props.NewItem(3, u"Stäbe", TPropertyKind::pkTable));
  table.HeaderRow().NewItem(31, u"Stablänge", TPropertyKind::pkDouble);
  table.HeaderRow().NewItem(32, u"Anzahl", TPropertyKind::pkLongInt);

  // The name of this object serves as the search mask. With status bit 1 clear, case is ignored
  // for the umlaut too, so LÄNG finds Länge.
  TUniversalObject search(0, 0, 0, 0, 0, u"LÄNG");
  TUniversalList results;
  int count = 0;
  // The hit is a copy of the owner that keeps its ID 4 but holds the matching property alone. The
  // 17 passed in comes back as its selected index.
  EXPECT_TRUE(props.SearchPropNameEx(search, results, count, 17, nullptr, false));
  ASSERT_EQ(count, 1);
  TUniversalObject* hit = results.Get(0);
  EXPECT_EQ(hit->ID(), 4);
  EXPECT_EQ(hit->SelectedIndex(), 17);
  ASSERT_EQ(hit->Props()->Count(), 1);
  EXPECT_EQ(hit->Props()->Get(0)->Name(), u"Länge");

  // In the columns: a copy of the table holding only the matching column.
  EXPECT_TRUE(props.SearchPropNameEx(search, results, count, 18, nullptr, true));
  ASSERT_EQ(count, 2);
  auto& found = Made<TPr_Table>(results.Get(1)->Props()->Get(0));
  EXPECT_EQ(found.Name(), u"Stäbe");
  ASSERT_EQ(found.ColCount(), 1);
  // The mask may match anywhere in the name, here in the middle of Stablänge.
  EXPECT_EQ(found.GetCol(0)->Name(), u"Stablänge");

  // Case-sensitive search (status bit 1) with the mask as typed.
  search.SetObjectStatusBit(1, true);
  // LÄNG in capitals now matches neither Länge nor Breite nor Stäbe. A search without a hit
  // returns false and leaves the count at 2.
  EXPECT_FALSE(props.SearchPropNameEx(search, results, count, 17, nullptr, false));
  EXPECT_EQ(count, 2);
}

// The visitor gets the owner and the full list on each call, and the text pointer is handed
// through untouched. The short list stays null because the visit runs over the full list.
TEST(PropertyListSearch, VisitNamesListAndProperties) {
  TUniversalObject owner(1);
  TPropertyList& props = owner.PreparePropertyList();
  props.NewItem(1, u"A", TPropertyKind::pkText);
  props.NewItem(2, u"B", TPropertyKind::pkText);
  std::vector<std::pair<TUniDataDef, TCustomPropertyObject*>> calls;
  std::u16string text = u"x";
  props.EnumItems(
      [&](TUniDataDef aDef, TUniversalList*, TUniversalObject* aUO, TPropertyList* aPL, TPropertyList_Short* aPLS,
          TCustomPropertyObject* aCPo, std::u16string* aTxt) {
        EXPECT_EQ(aUO, &owner);
        EXPECT_EQ(aPL, &props);
        EXPECT_EQ(aPLS, nullptr);
        EXPECT_EQ(aTxt, &text);
        calls.emplace_back(aDef, aCPo);
      },
      &text);
  using D = TUniDataDef;
  // Two properties give six calls: a start and an end for each, enclosed by the start and end of
  // the list. The list calls carry no property, so a visitor has to expect null there.
  EXPECT_EQ(calls, (std::vector<std::pair<TUniDataDef, TCustomPropertyObject*>>{
                       {D::udd_PropertyList_Start, nullptr},
                       {D::udd_PropertyObject_Start, props.Get(0)},
                       {D::udd_PropertyObject_End, props.Get(0)},
                       {D::udd_PropertyObject_Start, props.Get(1)},
                       {D::udd_PropertyObject_End, props.Get(1)},
                       {D::udd_PropertyList_End, nullptr}}));
}

TEST(PropertyListSearch, ShortListFamilyAndRowsOfShortTables) {
  TRecordingHook hook;
  TUniversalObject owner(1);
  TPropertyList& defs = owner.PreparePropertyList();
  auto& chooseDef = Made<TPr_Choose>(defs.NewItem(1, u"Wahl", TPropertyKind::pkChoose));
  chooseDef.SetChooseObjectID(50);
  auto& linkDef = Made<TPr_Link>(defs.NewItem(2, u"Link", TPropertyKind::pkLink));
  auto& tableDef = Made<TPr_Table>(defs.NewItem(3, u"Tab", TPropertyKind::pkTable));
  auto& colChoice = Made<TPr_Choose>(tableDef.HeaderRow().NewItem(31, u"CW", TPropertyKind::pkChoose));
  // The column uses the same choice object as the top-level property, so a single replacement has
  // to reach both.
  colChoice.SetChooseObjectID(50);
  tableDef.HeaderRow().NewItem(32, u"CL", TPropertyKind::pkLink);
  auto& graphicDef = Made<TPr_GraphicLink>(defs.NewItem(4, u"", TPropertyKind::pkGraphicLink));

  TPropertyList_Short& values = owner.PreparePropertyListShort();
  auto& choice = dynamic_cast<TPr_Choose_Short&>(*values.NewItem(&chooseDef, TPropertyKind::pkChoose));
  choice.ValueIDList().NewItem(-3);
  auto& link = dynamic_cast<TPr_Link_Short&>(*values.NewItem(&linkDef, TPropertyKind::pkLink));
  link.SetLinkTyp(1);
  link.SetDocumentID(-5);
  auto& rows = dynamic_cast<TPr_Table_Short&>(*values.NewItem(&tableDef, TPropertyKind::pkTable));
  // The row gets one cell per column in header order, so cell 0 is the choice and cell 1 the link.
  // Columns must be added before this call.
  TRowPropertyList_Short* row = rows.NewRow_WithDefaultValues(-1);
  ASSERT_NE(row, nullptr);
  auto& cellChoice = dynamic_cast<TPr_Choose_Short&>(*row->Get(0));
  cellChoice.ValueIDList().NewItem(-3);
  auto& cellLink = dynamic_cast<TPr_Link_Short&>(*row->Get(1));
  cellLink.SetLinkTyp(1);
  cellLink.SetDocumentID(-5);
  cellLink.SetStatus_New(true);

  // Object 50 is set on the full properties alone. The short values hold just the chosen row IDs,
  // so the search has to go through their source properties to match it.
  EXPECT_TRUE(values.FindAndReplace_ChooseRowIDValues(50, 0, -3, 30, false, nullptr, false));
  EXPECT_EQ(IDs(choice.ValueIDList()), (std::vector<std::int32_t>{30}));
  EXPECT_EQ(IDs(cellChoice.ValueIDList()), (std::vector<std::int32_t>{30}));
  // Only values marked new: the top-level link is not, the cell is.
  link.SetStatus_New(false);
  EXPECT_TRUE(values.FindAndReplace_LinkDocumentID(1, -5, 5, 0, 0, false, true));
  EXPECT_EQ(cellLink.DocumentID(), 5);
  EXPECT_EQ(link.DocumentID(), -5);
  // The cell is the only link with document 5, put there by the call before, so the top-level link
  // at -5 is not renamed.
  EXPECT_TRUE(values.FindAndReplace_LinkName(1, 5, 0, u"Dok", false, false));
  EXPECT_EQ(cellLink.Value_Link(), u"Dok");

  // Graphic links by priority, list order among equals.
  auto* g1 = dynamic_cast<TPr_GraphicLink_Short*>(values.NewItem(&graphicDef, TPropertyKind::pkGraphicLink));
  auto* g2 = dynamic_cast<TPr_GraphicLink_Short*>(values.NewItem(&graphicDef, TPropertyKind::pkGraphicLink));
  auto* g3 = dynamic_cast<TPr_GraphicLink_Short*>(values.NewItem(&graphicDef, TPropertyKind::pkGraphicLink));
  g1->SetPriority(2);
  g2->SetPriority(1);
  g3->SetPriority(2);
  g2->SetGraphicTyp(4);
  g3->SetZeichnungsID(9);
  g3->SetLinkPropertyPageID(-6);
  // The vector starts with an entry on purpose: the result holds three links and not four, so old
  // content is dropped before filling.
  std::vector<TPr_GraphicLink_Short*> sorted{g1};
  EXPECT_EQ(values.GetSortedCADConstructionList(nullptr), -1);
  // A null target gives -1, otherwise the number of links. Priority 1 puts g2 first, and g1 stays
  // ahead of g3 because both have priority 2.
  EXPECT_EQ(values.GetSortedCADConstructionList(&sorted), 3);
  EXPECT_EQ(sorted, (std::vector<TPr_GraphicLink_Short*>{g2, g1, g3}));
  // Type 0 is no filter: it counts all three links, including g2 with type 4.
  EXPECT_EQ(values.CADConstructionCount(0), 3);
  EXPECT_EQ(values.CADConstructionCount(4), 1);
  EXPECT_EQ(values.GetFirstGraphicLink(9), g3);
  EXPECT_TRUE(values.FindAndReplace_GraphicLinkPropertyPageID(-6, 6, false));
  EXPECT_EQ(g3->LinkPropertyPageID(), 6);
  // Clears the marks left by the setters above, so that the one checked at the end can come only
  // from the ID replacement, although its flag is false.
  g3->ResetStatus(false, false);
  EXPECT_TRUE(values.FindAndReplacePropertyID(4, 40, false));
  EXPECT_EQ(g3->ID(), 40);
  EXPECT_TRUE(g3->Status_Changed());  // the ID setter always marks
}

}  // namespace
}  // namespace korvant
