// The short table's alignment with a changed definition, its row-wise find-and-replace, and the
// one nesting cap that tables, multi-lists and child lists share on hostile images.
#include <gtest/gtest.h>

#include <string>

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

std::vector<std::int32_t> CellIDs(const TRowPropertyList_Short& aRow) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < aRow.Count(); ++i) ids.push_back(aRow.Get(i)->ID());
  return ids;
}

TEST(TableReferenzUpdate, MovesAddsBindsAndTrimsCells) {
  TRecordingHook hook;
  TUniversalObject owner(1, 0, 0, 0, 0, u"Besitzer");
  TPr_Table old(5, u"Tab", &owner);
  TPropertyObject* a = old.HeaderRow().NewItem(1, u"A", TPropertyKind::pkText);
  TPropertyObject* b = old.HeaderRow().NewItem(2, u"B", TPropertyKind::pkText);
  TPr_Table_Short rows(&old, &owner);
  // Two rows with the cells (B, A); the second has a cell left over from a dropped column.
  for (int r = 0; r < 2; ++r) {
    TRowPropertyList_Short* row = rows.NewRow(true, -1);
    row->NewItem(b, TPropertyKind::pkText);
    row->NewItem(a, TPropertyKind::pkText);
  }
  TPropertyObject* dropped = old.HeaderRow().NewItem(9, u"X", TPropertyKind::pkText);
  rows.GetRow(1)->NewItem(dropped, TPropertyKind::pkText);

  // The new definition: A, B and a new number column C.
  TPr_Table definition(5, u"Tab", &owner);
  TPropertyObject* newA = definition.HeaderRow().NewItem(1, u"A", TPropertyKind::pkText);
  TPropertyObject* newB = definition.HeaderRow().NewItem(2, u"B", TPropertyKind::pkText);
  TPropertyObject* newC = definition.HeaderRow().NewItem(3, u"C", TPropertyKind::pkLongInt);
  EXPECT_TRUE(rows.ReferenzUpdate(&definition));
  for (int r = 0; r < 2; ++r) {
    const TRowPropertyList_Short& row = *rows.GetRow(r);
    EXPECT_EQ(CellIDs(row), (std::vector<std::int32_t>{1, 2, 3})) << r;
    EXPECT_EQ(row.Get(0)->SourceProperty(), newA);
    EXPECT_EQ(row.Get(1)->SourceProperty(), newB);
    EXPECT_EQ(row.Get(2)->SourceProperty(), newC);
    EXPECT_EQ(row.Get(2)->PropertyKind(), TPropertyKind::pkLongInt);
    EXPECT_FALSE(row.Get(2)->Status_Changed());
  }
  EXPECT_TRUE(hook.Messages().empty());

  // A column stored meanwhile: the unstored cell of its kind takes the final ID.
  newC->SetID(30);
  rows.GetRow(0)->Get(2)->SetID(-3);
  EXPECT_TRUE(rows.ReferenzUpdate(&definition));
  EXPECT_EQ(rows.GetRow(0)->Get(2)->ID(), 30);
  EXPECT_EQ(rows.GetRow(0)->Count(), 3);
  EXPECT_EQ(rows.GetRow(1)->Get(2)->ID(), 30);  // the old cell with ID 3 gave way to a new one
}

TEST(TableReferenzUpdate, KindMismatchReportedOncePerRow) {
  TRecordingHook hook;
  TUniversalObject owner(1, 0, 0, 0, 0, u"Besitzer");
  TPr_Table textDef(5, u"Tab", &owner);
  TPropertyObject* text = textDef.HeaderRow().NewItem(1, u"A", TPropertyKind::pkText);
  TPr_Table_Short rows(&textDef, &owner);
  rows.NewRow(true, -1)->NewItem(text, TPropertyKind::pkText);
  rows.NewRow(true, -1)->NewItem(text, TPropertyKind::pkText);

  TPr_Table numberDef(5, u"Tab", &owner);
  numberDef.HeaderRow().NewItem(1, u"A", TPropertyKind::pkDouble);
  EXPECT_FALSE(rows.ReferenzUpdate(&numberDef));
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].Text,
            "Zeile 1, Spalte 0 der Tabelle >Tab< des Objektes >Besitzer< kann nicht aktualisiert werden!\r\n"
            "Unterschiedliche PropertyKind (pkText <> pkDouble).");
  // The cell keeps its former source.
  EXPECT_EQ(rows.GetCell(0, 0)->SourceProperty(), text);

  // A definition that is no table: the failure text, false; raised in exception mode.
  hook.Clear();
  EXPECT_FALSE(rows.ReferenzUpdate(text));
  EXPECT_NE(hook.LastText().find("Fehler beim Referenzupdate der Tabelle."), std::string::npos);
  {
    TUniListSettingsScope raising(RaisingSettings());
    EXPECT_THROW(rows.ReferenzUpdate(nullptr), EUniListError);
  }
  // No columns left: the rows go.
  TPr_Table empty(5, u"Tab", &owner);
  EXPECT_TRUE(rows.ReferenzUpdate(&empty));
  EXPECT_EQ(rows.RowCount(), 0);
}

TEST(TableReferenzUpdate, RowWiseFindAndReplace) {
  TRecordingHook hook;
  TPr_Table definition(5, u"Tab", nullptr);
  auto* link = dynamic_cast<TPr_Link*>(definition.HeaderRow().NewItem(1, u"L", TPropertyKind::pkLink));
  auto* choice = dynamic_cast<TPr_Choose*>(definition.HeaderRow().NewItem(2, u"W", TPropertyKind::pkChoose));
  choice->SetChooseObjectID(8);
  TPr_Table_Short rows(&definition, nullptr);
  for (int r = 0; r < 3; ++r) {
    TRowPropertyList_Short* row = rows.NewRow_WithDefaultValues(-1);
    auto& cell = dynamic_cast<TPr_Link_Short&>(*row->Get(0));
    cell.SetLinkTyp(2);
    cell.SetDocumentID(r == 1 ? -4 : 4);
    cell.SetValue_Link(u"Dok");
    dynamic_cast<TPr_Choose_Short&>(*row->Get(1)).ValueIDList().NewItem(r == 2 ? -1 : 1);
  }
  EXPECT_TRUE(rows.FindAndReplace_LinkDocumentID(2, -4, 0, 0, 0, false, false));
  EXPECT_EQ(dynamic_cast<TPr_Link_Short&>(*rows.GetCell(1, 0)).Value_Link(), u"");
  EXPECT_EQ(dynamic_cast<TPr_Link_Short&>(*rows.GetCell(0, 0)).Value_Link(), u"Dok");
  EXPECT_FALSE(rows.FindAndReplace_LinkDocumentID(2, -4, 0, 0, 0, false, false));
  EXPECT_TRUE(rows.FindAndReplace_ChooseRowIDValues(8, 5, -1, 10, false, nullptr, false));
  EXPECT_EQ(dynamic_cast<TPr_Choose_Short&>(*rows.GetCell(2, 1)).ValueID(), 10);
  EXPECT_EQ(dynamic_cast<TPr_Choose_Short&>(*rows.GetCell(0, 1)).ValueID(), 1);
  (void)link;
}

// Properties nested aDepth levels deep: tables whose column is the next level, or, with aMixed,
// tables and multi-lists (whose list's object holds the next level) by turns.
void NestProperties(TPropertyList& aList, int aDepth, bool aMixed) {
  for (TPropertyList* list = &aList; aDepth > 0; --aDepth) {
    if (!aMixed || aDepth % 2 == 0) {
      auto& table = dynamic_cast<TPr_Table&>(*list->NewItem(1, u"T", TPropertyKind::pkTable));
      list = &table.HeaderRow();
    } else {
      auto& multi = dynamic_cast<TPr_MultiList&>(*list->NewItem(2, u"M", TPropertyKind::pkMultilist));
      TUniversalObject* inner = multi.PrepareUniList().NewItem(3, 0, 0, u"o");
      list = &inner->PreparePropertyList();
    }
    if (aDepth == 1) list->NewItem(4, u"Blatt", TPropertyKind::pkText);
  }
}

std::string NestedImage(int aDepth, bool aMixed) {
  TUniversalList list;
  NestProperties(list.NewItem(1, 0, 0, u"Wurzel")->PreparePropertyList(), aDepth, aMixed);
  TUniMemoryStream image;
  EXPECT_TRUE(list.SaveTo_ExternMemoryStream(image, false, u"", 17));
  return image.AsString();
}

TEST(NestingCap, TablesAndMultiListsCountOnTheOneCap) {
  struct TCase {
    int Depth;
    bool Mixed;
    bool Loads;
  };
  // A table level takes one step of the cap, a multi-list level two (its list and the inner
  // object's properties); the object's own properties take one.
  for (const TCase& c : {TCase{250, false, true}, TCase{300, false, false}, TCase{160, true, true},
                         TCase{180, true, false}, TCase{2000, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.Depth << (c.Mixed ? " mixed" : " tables"));
    const std::string bytes = NestedImage(c.Depth, c.Mixed);
    {
      TRecordingHook hook;
      TUniMemoryStream image(bytes);
      TUniversalList back;
      EXPECT_EQ(back.LoadFrom_ExternMemoryStream(image, u"", false), c.Loads);
      if (c.Loads) {
        EXPECT_TRUE(hook.Messages().empty());
        continue;
      }
      EXPECT_EQ(back.Count(), 0);
      // Reported once, with the cause, by the outermost section.
      ASSERT_EQ(hook.Messages().size(), 1u);
      EXPECT_NE(hook.LastText().find("Die Abschnitte sind zu tief verschachtelt."), std::string::npos);
    }
    TUniListSettingsScope raising(RaisingSettings());
    TUniMemoryStream image(bytes);
    TUniversalList back;
    try {
      back.LoadFrom_ExternMemoryStream(image, u"", false);
      ADD_FAILURE() << "no error raised";
    } catch (const EUniListReadError& e) {
      EXPECT_NE(std::string(e.what()).find("zu tief verschachtelt"), std::string::npos);
    }
  }
}

TEST(NestingCap, PropertySectionAloneRefusesDeepTables) {
  TPropertyList deep;
  NestProperties(deep, 400, false);
  TUniMemoryStream image;
  deep.SaveTo_Stream(image, 17);
  image.SetPosition(1);  // after the section's tag
  TRecordingHook hook;
  TPropertyList back;
  EXPECT_FALSE(back.LoadFrom_Stream(image, 17));
  EXPECT_EQ(back.Count(), 0);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.LastText(), "Die Abschnitte sind zu tief verschachtelt.");
}

}  // namespace
}  // namespace korvant
