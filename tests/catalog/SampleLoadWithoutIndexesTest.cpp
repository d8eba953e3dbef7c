// Guards that the join indexes of the catalogue are an optimisation only: a catalogue without
// them (as every catalogue made before them) loads the same anchors in the same order, in the
// same groups, with the same partners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "SampleMappers.h"
#include "catalog/CustomDuebel.h"
#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "catalog/DuebelDBReaders.h"

#ifdef KORVANT_SAMPLE_DB

namespace korvant {
namespace {


// One line per anchor in list order: ID, designation, group, partner and the embedment-depth
// partners, and the anchors of its group in the group's order.
std::vector<std::string> LoadedAnchors(const std::string& aPath) {
  TDBConnection connection(aPath);
  TDuebelDBReader reader(connection, "Column", kMapperClasses, false);
  EXPECT_TRUE(reader.LoadFromSQLiteDB()) << reader.LastError();
  std::vector<std::string> lines;
  for (const TCustomDuebel* d : *reader.AllDuebelList()) {
    const auto* eu = dynamic_cast<const TCustomDuebelEU*>(d);
    std::string line = std::to_string(d->ID) + " " + d->Bezeichnung;
    if (d->Gruppe() != nullptr) {
      line += " group " + std::to_string(d->Gruppe()->ID) + ":";
      for (const TCustomDuebel* member : *d->Gruppe()->Duebel()) line += " " + std::to_string(member->ID);
    }
    if (eu != nullptr) {
      line += " partner " + std::to_string(eu->PartnerDuebel ? eu->PartnerDuebel->ID : 0) + " depth:";
      for (const TCustomDuebelEU* p : eu->PartnerDuebelVerankerungstiefe) line += " " + std::to_string(p->ID);
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(SampleLoadWithoutIndexes, LoadsTheSameAnchorsAsWithThem) {
  const TPatchedCatalogue withoutIndexes(
      "DROP INDEX Duebel_Gruppe_Duebel_ID; DROP INDEX DuebelEN1992_4Mechanical_Duebel_ID;"
      "DROP INDEX CustomEUSeismik_Duebel_ID; DROP INDEX DuebelArtikel_Artikel_ID;"
      "DROP INDEX ZubehoerArtikel_Artikel_ID;");
  const std::vector<std::string> with = LoadedAnchors(KORVANT_SAMPLE_DB);
  ASSERT_FALSE(with.empty());
  EXPECT_EQ(LoadedAnchors(withoutIndexes.Path()), with);
}

}  // namespace
}  // namespace korvant

#endif  // KORVANT_SAMPLE_DB
