// Guards the anchor property mappers: fire, seismic, temperature-range and fatigue records read
// from the sample catalogue and small patches of it, the registry and the anchor GUIDs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CatalogTestSupport.h"
#include "catalog/DuebelDBPropertyMappers.h"
#include "core/FormatSettings.h"
#include "core/KorvantAssert.h"

#ifdef KORVANT_SAMPLE_DB

namespace korvant {
namespace {

// The four property mappers registered and loaded on one catalogue.
struct TLoaded {
  explicit TLoaded(const std::string& aPatch = "") : Catalogue(aPatch), DB(Catalogue.Path()) {
    Registry.RegisterDuebelOptionMapper("TBrandbeanspruchungECMapper", std::make_unique<TBrandbeanspruchungECMapper>(DB));
    Registry.RegisterDuebelOptionMapper("TSeismicEN1992_4MechanicalMapper",
                                        std::make_unique<TSeismicEN1992_4MechanicalMapper>(DB));
    Registry.RegisterDuebelOptionMapper("TTemperaturBereichMapperEN1992_4Mechanical",
                                        std::make_unique<TTemperaturBereichMapperEN1992_4Mechanical>(DB));
    if (TableExists(DB, "DynamicEN1992_4"))
      Registry.RegisterDuebelOptionMapper("TDynamicEN1992_4Mapper", std::make_unique<TDynamicEN1992_4Mapper>(DB));
  }
  void Load() {
    TReadTransaction transaction(DB);
    Registry.LoadFromDB(DB);
  }
  TPatchedCatalogue Catalogue;
  TDuebelDB DB;
  TDuebelOptionMappers Registry;
};

// Sample anchor keys: 113 headed bolt M24 in cracked concrete (hef 410), 213 bonded rod M24 in
// cracked concrete (hef 300), 103 the headed bolt's uncracked twin.
TEST(PropertyMapper, FireRecordOfTheHeadedBolt) {
  TLoaded loaded;
  loaded.Load();
  auto& fire = loaded.Registry.GetPropertyMapper<TBrandbeanspruchungECMapper>();
  const TBrandbeanspruchungEC* record = fire.GetItem(113);
  ASSERT_NE(record, nullptr);
  // sigma_Rk,s,fi 30 and 16 N/mm² on As = 353 mm²; 4 hef; 2 hef; cmin 3 d.
  EXPECT_DOUBLE_EQ(record->Nrksfi30, 10.6);
  EXPECT_DOUBLE_EQ(record->Nrksfi120, 5.6);
  EXPECT_DOUBLE_EQ(record->scrnfi, 1640);
  EXPECT_DOUBLE_EQ(record->ccrnfi, 820);
  EXPECT_EQ(record->cminfi, 72);
  EXPECT_DOUBLE_EQ(record->sminfi, 120);
  // The fire records are found by anchor only, not listed.
  EXPECT_EQ(fire.ItemList()->Count(), 0);
  EXPECT_EQ(fire.GetItem(999), nullptr);
}

TEST(PropertyMapper, SeismicRecordsWithJoinedGeneralColumns) {
  TLoaded loaded;
  loaded.Load();
  auto& seismic = loaded.Registry.GetPropertyMapper<TSeismicEN1992_4MechanicalMapper>();
  const TSeismicEN1992_4Mechanical* bolt = seismic.GetItem(113);
  const TSeismicEN1992_4Mechanical* rod = seismic.GetItem(213);
  ASSERT_NE(bolt, nullptr);
  ASSERT_NE(rod, nullptr);
  EXPECT_EQ(bolt->ID, 113);
  EXPECT_TRUE(bolt->GeeignetFuerSeismicC2);
  EXPECT_DOUBLE_EQ(bolt->AlphaGap_Vs_Lochspiel, 0.5);
  EXPECT_DOUBLE_EQ(bolt->AlphaSeis_Vcp_Gruppe, 0.75);
  EXPECT_DOUBLE_EQ(bolt->K8_Seis_C1, 2.0);
  EXPECT_EQ(bolt->DeltaNSeis_C2, "1,5");
  EXPECT_TRUE(bolt->Bohrverfahren.IsEmpty());
  // Seismic bond strengths 0.9 (C1) and 0.8 (C2) of tau_Rk,cr = 8 N/mm².
  EXPECT_EQ(rod->NRkp0Seis_C1, "pi*24*hef*7,2/1000");
  EXPECT_EQ(rod->NRkp0Seis_C2, "pi*24*hef*6,4/1000");
  EXPECT_EQ(rod->Bohrverfahren, TBohrverfahrenTypeSet{TBohrverfahrenType::bvtHammerbohren});
  EXPECT_EQ(seismic.GetItem(103), nullptr);
}

TEST(PropertyMapper, NumberColumnsStandInForMissingFormulaColumns) {
  // Without the formula column the number is written with the process's decimal separator.
  // NRk,p of the M24 headed bolt: 7.5 * pi/4 * (60² - 24²) * 20 N = 356.3 kN.
  struct Case {
    TFormatSettings settings;
    const char* expected;
  };
  const Case cases[] = {{TFormatSettings::English(), "356.3"}, {TFormatSettings::German(), "356,3"}};
  TLoaded loaded("ALTER TABLE SeismikEN1992_4Mechanical DROP COLUMN NrkpSeis_C1_Formula;");
  for (const Case& c : cases) {
    TFormatSettingsScope scope(c.settings);
    loaded.Load();
    const auto* bolt = loaded.Registry.GetPropertyMapper<TSeismicEN1992_4MechanicalMapper>().GetItem(113);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->NRkp0Seis_C1, c.expected);
  }
}

TEST(PropertyMapper, FormulaTextOfNumbers) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {{1.5, "1,5"}, {615, "615"}, {0.1 + 0.2, "0,3"}, {-2.25, "-2,25"}, {0, "0"}};
  TFormatSettingsScope scope(TFormatSettings::German());
  for (const Case& c : cases) EXPECT_EQ(FloatToFormulaText(c.value), c.expected) << c.value;
}

TEST(PropertyMapper, TemperatureRangesPerAnchorInReadingOrder) {
  TLoaded loaded;
  loaded.Load();
  auto& ranges = loaded.Registry.GetPropertyMapper<TTemperaturBereichMapperEN1992_4Mechanical>();
  const auto list = ranges.GetByDuebelID(213);
  ASSERT_EQ(list->Count(), 3);
  const double expectedShortTerm[] = {40, 80, 120};
  const double expectedLongTerm[] = {24, 50, 72};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ((*list)[i]->KurzzeitTemperatur, expectedShortTerm[i]);
    EXPECT_DOUBLE_EQ((*list)[i]->LangzeitTemperatur, expectedLongTerm[i]);
    EXPECT_EQ((*list)[i]->Duebel_ID, 213);
  }
  // Bond pull-out pi * 24 * 300 * 8 N = 181.0 kN at 40/24 °C, 0.6 of it at 120/72 °C.
  EXPECT_DOUBLE_EQ((*list)[0]->NRkp_StandardDicke, 181.0);
  EXPECT_DOUBLE_EQ((*list)[2]->NRkp_StandardDicke, 108.6);
  EXPECT_EQ(ranges.GetByDuebelID(9999)->Count(), 0);
  EXPECT_EQ(ranges.GetItem(2131), (*list)[0]);
}

TEST(PropertyMapper, FatigueRecordOfTheHeadedBolt) {
  TLoaded loaded;
  loaded.Load();
  const auto* record = loaded.Registry.GetPropertyMapper<TDynamicEN1992_4Mapper>().GetItem(113);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->ID, 113);
  // Fatigue limit 37 N/mm² on As = 353 mm².
  EXPECT_DOUBLE_EQ(record->DeltaNRks0Inf, 13.1);
  EXPECT_DOUBLE_EQ(record->GammaMsNfat, 1.35);
  EXPECT_DOUBLE_EQ(record->alphas, 0.7);
  EXPECT_DOUBLE_EQ(record->Alphac, 1.5);
}

TEST(PropertyMapper, GuidsFromTheOptionalTable) {
  struct Case {
    const char* patch;
    const char* expected113;
  };
  const Case cases[] = {
      {"", "{4B4F5256-0071-4A00-8000-000000000113}"},
      {"DROP TABLE DuebelGuid;", "{00000000-0000-0000-0000-000000000000}"},
  };
  for (const Case& c : cases) {
    TLoaded loaded(c.patch);
    loaded.Load();
    EXPECT_EQ(loaded.Registry.GetGUID(113).ToString(), c.expected113) << c.patch;
    EXPECT_TRUE(loaded.Registry.GetGUID(4711).IsEmpty());
  }
}

TEST(PropertyMapper, FailuresEndTheLoadAndLeaveNothingBehind) {
  struct Case {
    const char* patch;
    const char* message;
  };
  const Case cases[] = {
      {"INSERT INTO Brandbeanspruchung (ID, Duebel_ID) VALUES (9001, 113);", "Duplicate key 113"},
      {"INSERT INTO DynamicEN1992_4 (DynamicEN1992_4ID, Duebel_ID) VALUES (9001, 113);", "Duplicate key 113"},
      {"UPDATE DuebelGuid SET \"DuebelGuid-GUID\" = '4B4F5256-0071-4A00-8000-000000000113' WHERE Duebel_ID = 113;",
       "not a valid GUID"},
      {"UPDATE DuebelGuid SET Duebel_ID = 113 WHERE Duebel_ID = 114;", "DuebelGuid: duplicate key 113"},
      {"ALTER TABLE Brandbeanspruchung DROP COLUMN Nrkcfi90;", "Field 'Nrkcfi90' not found"},
      {"DROP TABLE CustomEUSeismik;", "no such table: CustomEUSeismik"},
  };
  for (const Case& c : cases) {
    TLoaded loaded(c.patch);
    try {
      loaded.Load();
      ADD_FAILURE() << "no failure for " << c.patch;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(loaded.Registry.GetPropertyMapper<TBrandbeanspruchungECMapper>().GetItem(113), nullptr) << c.patch;
    EXPECT_EQ(loaded.Registry.GetPropertyMapper<TTemperaturBereichMapperEN1992_4Mechanical>().GetByDuebelID(113)->Count(),
              0);
  }
}

TEST(PropertyMapper, RegistryNamesAndReplacement) {
  TLoaded loaded;
  try {
    loaded.Registry.GetPropertyMapper("TUnknownMapper");
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "DübelpropertyMapper TUnknownMapper not registered");
  }
  loaded.Load();
  ASSERT_NE(loaded.Registry.GetPropertyMapper<TBrandbeanspruchungECMapper>().GetItem(113), nullptr);
  // A new mapper under the name replaces the loaded one with its records.
  loaded.Registry.RegisterDuebelOptionMapper("TBrandbeanspruchungECMapper",
                                             std::make_unique<TBrandbeanspruchungECMapper>(loaded.DB));
  EXPECT_EQ(loaded.Registry.GetPropertyMapper<TBrandbeanspruchungECMapper>().GetItem(113), nullptr);
  loaded.Registry.UnRegisterDuebelOptionMapper("TDynamicEN1992_4Mapper");
  EXPECT_FALSE(loaded.Registry.IsRegistered("TDynamicEN1992_4Mapper"));
  // A mapper only reads through the connection it was created on.
  TDuebelDB other(loaded.Catalogue.Path());
  EXPECT_THROW(loaded.Registry.LoadFromDB(other), EDuebelDBError);
}

}  // namespace
}  // namespace korvant

#endif
