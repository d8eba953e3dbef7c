// Guards the whole start-up load of the sample catalogue as the design program runs it: base
// tables and anchors through one reader, partner anchors, and the column shoes with their fire
// rows over their own connection to the same file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalog/ColumnDbProvider.h"
#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "catalog/DuebelDBReaders.h"

#ifdef KORVANT_SAMPLE_DB

namespace korvant {
namespace {


TEST(SampleLoadCatalogue, ReaderLoadsBaseTablesAndAnchors) {
  TDBConnection connection(KORVANT_SAMPLE_DB);
  TDuebelDBReader reader(connection, "Column", kMapperClasses, false);
  ASSERT_TRUE(reader.LoadFromSQLiteDB()) << reader.LastError();
  EXPECT_TRUE(reader.LastError().empty());
  // The connection is closed between loads; the lists stay.
  EXPECT_FALSE(connection.Connected());

  // Sample data: 14 headed bolts (M16 to M39, uncracked and cracked), 10 bonded rods (M16
  // to M30) and 10 anchor bars "TRM/A2" (M16 to M36), all visible; two product ranges of
  // "Column".
  ASSERT_TRUE(reader.AllDuebelList());
  EXPECT_EQ(reader.AllDuebelList()->Count(), 34);
  EXPECT_EQ(reader.AllDuebelListEU()->Count(), 34);
  EXPECT_EQ(reader.Produktpaletten()->Count(), 2);
  EXPECT_EQ(reader.Familien()->Count(), 3);
  EXPECT_EQ(reader.Gruppen()->Count(), 3);
  EXPECT_EQ(reader.GetBaseMaterials()->Count(), 2);
  EXPECT_EQ(reader.Duebelkopfformen()->Count(), 2);

  // Anchor IDs as read, once each.
  std::set<std::int32_t> ids;
  for (const TCustomDuebel* duebel : *reader.AllDuebelList()) ids.insert(duebel->ID);
  EXPECT_EQ(ids.size(), 34u);

  // The cracked M27 bolt 114 and its uncracked twin 104.
  const TCustomDuebel* found = reader.AllDuebelList()->GetByID(114);
  ASSERT_NE(found, nullptr);
  const auto* cracked = dynamic_cast<const TCustomDuebelEU*>(found);
  ASSERT_NE(cracked, nullptr);
  EXPECT_EQ(cracked->Bezeichnung, "KORVANT HB");
  EXPECT_EQ(cracked->Durchmesser, "M27");
  EXPECT_TRUE(cracked->IsBetonGerissen());
  ASSERT_NE(cracked->PartnerDuebel, nullptr);
  EXPECT_EQ(cracked->PartnerDuebel->ID, 104);
  EXPECT_EQ(cracked->PartnerDuebel->PartnerDuebel, cracked);
  // Base-table relations reach the anchor: its group, articles and strengths.
  ASSERT_NE(cracked->Gruppe(), nullptr);
  EXPECT_EQ(cracked->Gruppe()->ID, 1);
  EXPECT_TRUE(cracked->Gruppe()->Duebel()->Contains(found));
  ASSERT_TRUE(cracked->DuebelArtikel);
  EXPECT_EQ(cracked->DuebelArtikel->Count(), 2);
  EXPECT_FALSE(cracked->BaseMaterialStrengths()->IsEmpty());

  // The anchor bars: family "TRM/A2", bond force introduction though cast in, partners too.
  const auto* bars = dynamic_cast<const TCustomDuebelEU*>(reader.AllDuebelList()->GetByID(313));
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->Durchmesser, "M24");
  ASSERT_NE(bars->Familie(), nullptr);
  EXPECT_EQ(bars->Familie()->Name(), "TRM/A2");
  EXPECT_EQ(bars->Familie()->Krafteinleitung, TKrafteinleitungType::Verbundanker);
  ASSERT_NE(bars->PartnerDuebel, nullptr);
  EXPECT_EQ(bars->PartnerDuebel->ID, 303);
  ASSERT_TRUE(bars->DuebelArtikel);
  EXPECT_EQ(bars->DuebelArtikel->Count(), 1);
}

TEST(SampleLoadCatalogue, ColumnShoesLoadWithTheirFireRows) {
  TColumnDbProvider provider;
  ASSERT_TRUE(provider.LoadFromSqLite(KORVANT_SAMPLE_DB)) << provider.LastError();
  // Sample data: seven shoes (thread M16 to M39), twelve fire rows each.
  EXPECT_EQ(provider.ColumnShoes().Count(), 7);
  const TDbColumnShoe* shoe = provider.ColumnShoes()[0];
  EXPECT_EQ(shoe->Name(), "KORVANT CS 16");
  EXPECT_DOUBLE_EQ(shoe->ThreadSize(), 16.0);
  int fireRows = 0;
  for (const auto& fire : provider.ColumnShoeFire())
    if (fire->ColumnShoeId() == shoe->Id()) ++fireRows;
  EXPECT_EQ(fireRows, 12);
}

}  // namespace
}  // namespace korvant

#endif  // KORVANT_SAMPLE_DB
