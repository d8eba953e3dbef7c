// Guards the anchor mappers and the anchor loader: the anchor statement, the anchors read from
// the sample catalogue with their relations, property records and partners, and the failures
// and edge cases of small patches of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/CustomDuebel.h"
#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "catalog/DuebelDBDuebelMapper.h"
#include "catalog/DuebelDBDuebelMapper.BaseLookup.h"
#include "core/KorvantAssert.h"

namespace korvant {
namespace {

// A lookup of the base tables the anchors link to, with the products' programs. Without
// catalogue it answers "nothing loaded".
class TTestLookup : public IDuebelBaseLookup {
 public:
  // Public, so that a case can replace the program list before the statement is built.
  std::vector<std::string> Programs{"Column"};
  std::vector<std::string> Programmeignungen() const override { return Programs; }
};

// Compares the whole statement character by character, double spaces included, so a change of
// spacing in the builder fails here too. The program name appears twice: once to pick the anchors
// and once to pick the product ranges whose families are allowed.
TEST(AnchorMapper, AnchorStatementOfTheColumnProgram) {
  TTestLookup lookup;
  TDuebelEN1992_4MechanicalMapper mapper;
  mapper.SetBaseMapper(&lookup);
  EXPECT_EQ(mapper.GetSelectStatement(),
            "SELECT Duebel.ID,  Duebel.Name,  Duebel_Gruppe.Gruppe_ID,  Material.Value AS Material_Value,  "
            "Festigkeitsklasse.Value AS Fkl_Value,   * , Reinigungstyp.Value AS Reinigungstyp_Value  FROM "
            "Duebel_Gruppe, Material, Festigkeitsklasse, Reinigungstyp, Duebel, DuebelEN1992_4Mechanical WHERE "
            "Duebel.\"ID\" in (SELECT Duebel_ID FROM Duebel_Programm WHERE Programm_ID = (SELECT ID FROM Programm "
            "WHERE Name in ('Column'))) AND Duebel_Gruppe.\"Gruppe_ID\" IN(SELECT \"ID\" FROM Gruppe WHERE "
            "\"Familie_ID\" IN (SELECT \"Familie_ID\" FROM Familie_Produktpalette WHERE \"Produktpalette_ID\" IN "
            "(SELECT \"Produktpalette_ID\" FROM Programm_Produktpalette WHERE \"Programm_ID\" = (SELECT \"ID\" FROM "
            "Programm WHERE Name in ('Column'))  ))) AND Duebel.\"ID\"=Duebel_Gruppe.\"Duebel_ID\" AND "
            "Duebel.\"Material_ID\"=Material.\"ID\" AND Duebel.\"Festigkeitsklasse_ID\"=Festigkeitsklasse.\"ID\" AND "
            "Duebel.\"Reinigungstyp_ID\"=Reinigungstyp.\"ID\" AND DuebelEN1992_4Mechanical.\"Duebel_ID\"=Duebel.\"ID\" "
            "ORDER BY Name");
}

TEST(AnchorMapper, ProductRangeFilterAndProgramList) {
  struct Case {
    std::vector<std::string> programs;
    int range;  // 0: none
    const char* expectedPart;
  };
  // A range adds a condition inside the innermost product range query, several programs become a
  // comma-separated list, and an empty list leaves empty brackets rather than dropping the filter.
  const Case cases[] = {
      {{"Column"}, 5, "WHERE Name in ('Column'))  AND \"Produktpalette_ID\" = 5  ))) AND"},
      {{"Column", "Baseplate"}, 0, "WHERE Name in ('Column', 'Baseplate'))  ))) AND"},
      {{}, 0, "WHERE Name in ())  ))) AND"},
  };
  for (const Case& c : cases) {
    TTestLookup lookup;
    lookup.Programs = c.programs;
    TProduktpalette range;
    range.ID = c.range;
    TDuebelEN1992_4MechanicalMapper mapper;
    mapper.SetBaseMapper(&lookup);
    // Range 0 stands for no filter and is passed as null; the range object itself is set up in
    // either case.
    mapper.SetProduktpalette(c.range ? &range : nullptr);
    // Only the part that varies is searched for, as the full text is pinned by the test above.
    EXPECT_NE(mapper.GetSelectStatement().find(c.expectedPart), std::string::npos) << c.expectedPart;
  }
}

// Two anchors differing only in what a case sets.
struct TPair {
  // Both anchors point at the base materials in the same object, so a copied pair would still
  // refer to the materials of the original.
  TDuebel_EN1992_4Mechanical A, B;
  TDBBaseMaterial cracked, uncracked;
  TPair() {
    cracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalCr;
    uncracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalUcr;
    for (TDuebel_EN1992_4Mechanical* d : {&A, &B}) {
      d->Bezeichnung = "KORVANT HB";
      d->Durchmesser = "M24";
      d->hef = 410;
    }
    A.BaseMaterial = &cracked;
    B.BaseMaterial = &uncracked;
  }
};

// Partners are the same product in the other concrete state. Designation, diameter and depth are
// equal to start with, and each case changes one thing to see whether the pair still matches.
TEST(AnchorMapper, PartnerRule) {
  using M = TDuebelEN1992_4MechanicalMapper;
  struct Case {
    const char* name;
    std::function<void(TPair&)> change;
    bool partner;
  };
  // Declared outside the table because the cases capture them by reference and the lists hold only
  // their addresses.
  TBohrverfahren_Reinigungstyp combination;
  TDuebelKopfform headA, headB;
  const Case cases[] = {
      {"twins", [](TPair&) {}, true},
      {"same concrete state", [](TPair& p) { p.B.BaseMaterial = &p.cracked; }, false},
      {"base material not loaded", [](TPair& p) { p.A.BaseMaterial = nullptr; }, false},
      {"other diameter", [](TPair& p) { p.B.Durchmesser = "M20"; }, false},
      {"other hef", [](TPair& p) { p.B.hef = 411; }, false},
      {"other cleaning without combinations", [](TPair& p) { p.B.ReinigungsTyp = TReinigungsType::rtPremium; }, false},
      {"other drilling without combinations",
       [](TPair& p) { p.B.BohrverfahrenTypeSet = {TBohrverfahrenType::bvtDiamantbohren}; }, false},
      {"other cleaning, both with combinations",
       [&](TPair& p) {
         p.A.Bohrverfahren_Reinigungstyp = std::make_shared<TBohrverfahren_ReinigungstypList>(
             std::initializer_list<TBohrverfahren_Reinigungstyp*>{&combination});
         // Both anchors share one list, so the combinations agree and the cleaning set directly on
         // the anchor no longer decides.
         p.B.Bohrverfahren_Reinigungstyp = p.A.Bohrverfahren_Reinigungstyp;
         p.B.ReinigungsTyp = TReinigungsType::rtPremium;
       },
       true},
      {"only one with combinations",
       [&](TPair& p) {
         // Only A gets a list here; B stays without, and that difference alone has to break the
         // partnership.
         p.A.Bohrverfahren_Reinigungstyp = std::make_shared<TBohrverfahren_ReinigungstypList>(
             std::initializer_list<TBohrverfahren_Reinigungstyp*>{&combination});
       },
       false},
      {"disjoint head forms",
       [&](TPair& p) {
         // Each list has one head form and they have none in common.
         p.A.DuebelKopfformen = std::make_shared<TDuebelKopfformList>(std::initializer_list<TDuebelKopfform*>{&headA});
         p.B.DuebelKopfformen = std::make_shared<TDuebelKopfformList>(std::initializer_list<TDuebelKopfform*>{&headB});
       },
       false},
  };
  for (const Case& c : cases) {
    // A fresh pair for each case, so that no change carries over into the next.
    TPair pair;
    c.change(pair);
    EXPECT_EQ(M::IsPartnerDuebel(pair.A, pair.B), c.partner) << c.name;
  }
}

// The counterpart of the rule above: here the base material must be the same, while the embedment
// depth may differ. An unchanged pair, cracked against uncracked, is therefore no match.
TEST(AnchorMapper, EmbedmentDepthPartnerRule) {
  using M = TDuebelEN1992_4MechanicalMapper;
  struct Case {
    const char* name;
    std::function<void(TPair&)> change;
    bool partner;
  };
  TMoertelFamilie mortar;
  const Case cases[] = {
      {"other hef, same base material", [](TPair& p) { p.B.BaseMaterial = &p.cracked; p.B.hef = 300; }, true},
      {"other base material", [](TPair&) {}, false},
      {"other mortar family",
       [&](TPair& p) {
         // The base material is made equal first, so the mortar family is the only reason left for
         // a refusal.
         p.B.BaseMaterial = &p.cracked;
         p.B.MoertelFamilie = &mortar;
       },
       false},
      {"other cleaning",
       [](TPair& p) {
         p.B.BaseMaterial = &p.cracked;
         p.B.ReinigungsTyp = TReinigungsType::rtNone;
       },
       false},
  };
  for (const Case& c : cases) {
    TPair pair;
    c.change(pair);
    EXPECT_EQ(M::IsPartnerDuebelVerankerungstiefe(pair.A, pair.B), c.partner) << c.name;
  }
}

// Both creators in the list serve the same anchor class. Only one mapper may remain, and it has to
// be the one named last, so a later class can replace an earlier one.
TEST(AnchorMapper, LaterMapperClassForTheSameAnchorClassWins) {
  struct TOtherMapper : TDuebelEN1992_4MechanicalMapper {};
#ifdef KORVANT_SAMPLE_DB
  TDuebelDB db(std::string(KORVANT_SAMPLE_DB));
  TAllDuebelDBMapper loader(db, nullptr, nullptr,
                            {&CreateDuebelMapper<TDuebelEN1992_4MechanicalMapper>, &CreateDuebelMapper<TOtherMapper>});
  const auto mappers = loader.Mappers();
  ASSERT_EQ(mappers.size(), 1u);
  // The cast gives null for a plain base mapper, so this tells which of the two was kept.
  EXPECT_NE(dynamic_cast<TOtherMapper*>(mappers[0].get()), nullptr);
#endif
}

#ifdef KORVANT_SAMPLE_DB

// The base tables of a catalogue, loaded.
struct TLoadedBase {
  explicit TLoadedBase(TDuebelDB& aDB) : Mapper(aDB, "Column", false) {
    // The transaction spans just the load; the mapper stays filled after it has ended.
    TReadTransaction transaction(aDB);
    Mapper.LoadFromDB();
  }
  TDBMapper Mapper;
};

// A patched catalogue with its base tables and an anchor loader. The base tables are declared
// before the loader, so the loader goes first and takes its anchors out of their groups.
struct TAnchorLoad {
  explicit TAnchorLoad(const std::string& aPatch = "")
      : Catalogue(aPatch),
        DB(Catalogue.Path()),
        Base(DB),
        Loader(DB, nullptr, Base.Mapper, {&CreateDuebelMapper<TDuebelEN1992_4MechanicalMapper>}) {}
  TGruppe* Gruppe(std::int32_t id) const { return Base.Mapper.GetGruppeByID(id); }
  // Opens a read transaction of its own for each call, so it can be called again on the same
  // loader.
  IDuebelList Load() {
    TReadTransaction transaction(DB);
    return Loader.LoadAllFromDB();
  }
  // Null both for a key that is not in the list and for an anchor of another class, so tests check
  // the result before using it or expect null on purpose.
  TDuebel_EN1992_4Mechanical* Anchor(const IDuebelList& list, std::int32_t id) const {
    return dynamic_cast<TDuebel_EN1992_4Mechanical*>(list->GetDuebelByID(id));
  }
  // Members are built in this order: the patched catalogue has to exist before the database opens
  // it, and the base tables have to be loaded before the loader links anchors to them.
  TPatchedCatalogue Catalogue;
  TDuebelDB DB;
  TLoadedBase Base;
  TAllDuebelDBMapper Loader;
};

// Sample anchor keys: headed bolts 100 + n (uncracked) and 110 + n (cracked), bonded rods
// 200 + n and 210 + n, n = 1 for M16 ... 7 for M39 (rods up to M30); the anchor bars "TRM/A2"
// 300 + n and 310 + n, n = 1 for M16 ... 5 for M36.
TEST(AnchorMapper, SampleCatalogueLoadsWhole) {
  TAnchorLoad load;
  const IDuebelList list = load.Load();
  // Seven bolt sizes, five rod sizes and five anchor-bar sizes, each in cracked and in
  // uncracked concrete, in the order of their designation and, for equal designations, of
  // their key.
  std::vector<std::int32_t> expected;
  // Two runs of seven bolts make 14 and four runs of five rods and bars make 20, so 34 anchors in
  // all. The comparison below covers the order as well as the keys.
  for (int base : {100, 110}) for (int n = 1; n <= 7; ++n) expected.push_back(base + n);
  for (int base : {200, 210, 300, 310}) for (int n = 1; n <= 5; ++n) expected.push_back(base + n);
  std::vector<std::int32_t> ids;
  for (const TCustomDuebel* d : *list) ids.push_back(d->ID);
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(load.Gruppe(1)->Duebel()->Count(), 14);
}

TEST(AnchorMapper, HeadedBoltWithPartnerAndRecords) {
  TAnchorLoad load;
  const IDuebelList list = load.Load();
  // Key 113 is 110 + 3, the cracked M24 bolt; 103 is its twin in uncracked concrete.
  TDuebel_EN1992_4Mechanical* cracked = load.Anchor(list, 113);
  TDuebel_EN1992_4Mechanical* uncracked = load.Anchor(list, 103);
  ASSERT_NE(cracked, nullptr);
  ASSERT_NE(uncracked, nullptr);
  EXPECT_EQ(cracked->Bezeichnung, "KORVANT HB");
  EXPECT_EQ(cracked->Durchmesser, "M24");
  EXPECT_DOUBLE_EQ(cracked->hef, 410);
  EXPECT_DOUBLE_EQ(cracked->Spannungsquerschnitt, 353);
  EXPECT_TRUE(cracked->Visible);
  EXPECT_EQ(cracked->Material, TMaterialType::matBSt);
  EXPECT_EQ(cracked->Festigkeitsklasse, TFestigkeitsklasseType::fkt500);
  EXPECT_EQ(cracked->ReinigungsTyp, TReinigungsType::rtNone);
  EXPECT_EQ(cracked->Gruppe(), load.Gruppe(1));
  EXPECT_EQ(cracked->MoertelFamilie, nullptr);
  EXPECT_EQ(cracked->Montagearten, TMontageArten{TMontageArt::maVorsteck});
  EXPECT_EQ(cracked->Feuerwiderstaende, (TFeuerwiderstaende{TFeuerwiderstand::feuR30, TFeuerwiderstand::feuR60,
                                                             TFeuerwiderstand::feuR90, TFeuerwiderstand::feuR120}));
  EXPECT_TRUE(cracked->IsBetonGerissen());
  EXPECT_EQ(cracked->GUID.ToString(), "{4B4F5256-0071-4A00-8000-000000000113}");
  // Formula texts as stored; ψc of the headed bolt (fck/20)^0.5 at C50/60.
  EXPECT_EQ(cracked->ccrsp, "1,5*hef");
  EXPECT_EQ(cracked->scrsp, "2*ccrsp");
  EXPECT_EQ(cracked->Bohrlochtiefe, "hnom");
  // The formula gives (50 / 20)^0.5 = 1.5811, and the value expected is the one rounded to two
  // places.
  EXPECT_DOUBLE_EQ(cracked->GetPsiValue(TMemberStrengthClassType::C50_60), 1.58);
  EXPECT_EQ(cracked->BaseMaterialStrengths()->Count(), 7);
  EXPECT_DOUBLE_EQ(cracked->k1, 8.9);
  EXPECT_DOUBLE_EQ(cracked->E_s, 200000);
  // Partners and records.
  EXPECT_EQ(cracked->PartnerDuebel, uncracked);
  EXPECT_EQ(uncracked->PartnerDuebel, cracked);
  EXPECT_TRUE(cracked->PartnerDuebelVerankerungstiefe.empty());
  ASSERT_NE(cracked->Seismic, nullptr);
  EXPECT_DOUBLE_EQ(cracked->Seismic->K8_Seis_C1, 2.0);
  // The seismic record belongs to the cracked anchor only; its uncracked twin has none.
  EXPECT_EQ(uncracked->Seismic, nullptr);
  ASSERT_NE(cracked->Brandbeanspruchung, nullptr);
  EXPECT_DOUBLE_EQ(cracked->Brandbeanspruchung->Nrksfi30, 10.6);
  ASSERT_NE(cracked->Fatique, nullptr);
  EXPECT_DOUBLE_EQ(cracked->Fatique->GammaMsNfat, 1.35);
  // Stops the test on a wrong count, as the next line reads the third entry.
  ASSERT_EQ(cracked->Temperaturbereiche().Count(), 3);
  EXPECT_DOUBLE_EQ(cracked->Temperaturbereiche()[2]->KurzzeitTemperatur, 120);
}

TEST(AnchorMapper, BondedRodInItsMortar) {
  TAnchorLoad load;
  const IDuebelList list = load.Load();
  TDuebel_EN1992_4Mechanical* rod = load.Anchor(list, 213);
  ASSERT_NE(rod, nullptr);
  // Compares addresses: the anchor must refer to the very object the base mapper hands out, not to
  // an equal copy.
  EXPECT_EQ(rod->MoertelFamilie, load.Base.Mapper.GetMoertelfamilieByID(1));
  EXPECT_EQ(rod->ReinigungsTyp, TReinigungsType::rtStandard);
  EXPECT_EQ(rod->BohrverfahrenTypeSet,
            (TBohrverfahrenTypeSet{TBohrverfahrenType::bvtHammerbohren, TBohrverfahrenType::bvtDiamantbohren}));
  EXPECT_EQ(rod->Montagearten, (TMontageArten{TMontageArt::maDurchsteck, TMontageArt::maVorsteck}));
  EXPECT_EQ(rod->Psi_c, "(fck/20)^0,1");
  EXPECT_EQ(rod->Fatique, nullptr);
  ASSERT_NE(rod->Seismic, nullptr);
  // The rod may be drilled by hammer or diamond, but the seismic set is narrower and holds hammer
  // drilling alone.
  EXPECT_EQ(rod->GetSeismicBohrverfahren(), TBohrverfahrenTypeSet{TBohrverfahrenType::bvtHammerbohren});
  EXPECT_EQ(rod->PartnerDuebel, load.Anchor(list, 203));
  // The relations of the base tables: hammer drilling with two cleanings, diamond drilling.
  ASSERT_NE(rod->Bohrverfahren_Reinigungstyp, nullptr);
  // Two cleanings for hammer drilling and one entry for diamond drilling make three.
  EXPECT_EQ(rod->Bohrverfahren_Reinigungstyp->Count(), 3);
  ASSERT_NE(rod->DuebelKopfformen, nullptr);
  EXPECT_EQ(rod->DuebelKopfformen->Count(), 2);
  ASSERT_NE(rod->Programmeignungen, nullptr);
  EXPECT_TRUE(rod->Programmeignungen->Contains("Column"));
}

TEST(AnchorMapper, LoadRestrictedToAProductRange) {
  // Ranges 1 and 2 are offered in "Column" and carry all three families; range 3 only in
  // "Baseplate".
  struct Case {
    std::int32_t range;
    int anchors;
  };
  const Case cases[] = {{1, 34}, {2, 34}, {3, 0}};
  for (const Case& c : cases) {
    // A new load for each range, so the group count below comes from this range alone.
    TAnchorLoad load;
    TProduktpalette range;
    range.ID = c.range;
    // Needed here because the loader is called directly, past Load, which would open the
    // transaction.
    TReadTransaction transaction(load.DB);
    EXPECT_EQ(load.Loader.LoadAllFromDB(&range)->Count(), c.anchors) << c.range;
    // The groups come from the base tables and exist even when the range yields no anchors; then
    // they are simply empty.
    EXPECT_EQ(load.Gruppe(1)->Duebel()->Count(), c.anchors ? 14 : 0) << c.range;
  }
}

// The outcome of one patched load: the error text, or the list loaded.
struct TOutcome {
  std::string error;
  IDuebelList list;
};

// Takes the load by reference, so the caller can still look at its groups and loader after a
// failure. The list is null exactly when an exception was caught.
TOutcome LoadPatched(TAnchorLoad& load) {
  try {
    return {"", load.Load()};
  } catch (const std::exception& e) {
    return {e.what(), nullptr};
  }
}

TEST(AnchorMapper, PatchesThatFailTheLoad) {
  struct Case {
    const char* patch;
    const char* message;
  };
  // Each patch breaks one assumption of the loader. Removing anchor 103 leaves the cracked 113
  // without its twin. A second group or seismic row for 113 is a duplicate key, not a silent
  // overwrite. The last case has to drop both the formula and the number column, because one alone
  // can be replaced by the other.
  const Case cases[] = {
      {"DELETE FROM Duebel WHERE ID = 103;", "Partnerduebel for KORVANT HB not assigned"},
      {"UPDATE Reinigungstyp SET Value = 9 WHERE ID = 3;", "Reinigungstyp_Value: 9 is outside the range 0 to 3"},
      {"UPDATE Material SET Name = 'matSomething' WHERE Value = 5;", "Enumeration comparison Error"},
      {"UPDATE Montageart SET Value = 7 WHERE ID = 3;", "Enumeration comparison Error"},
      {"DROP TABLE DynamicEN1992_4;", "DübelpropertyMapper TDynamicEN1992_4Mapper not registered"},
      {"DELETE FROM Duebel_BaseMaterial_Strength WHERE Duebel_ID = 113;",
       "GetBaseMaterialStrengthByDuebelID is empty for EN1992_4Mechanical-Duebel ID: 113"},
      {"INSERT INTO Duebel_Gruppe (ID, Duebel_ID, Gruppe_ID) VALUES (9001, 113, 2);", "Duplicate key 113"},
      {"INSERT INTO SeismikEN1992_4Mechanical (SeismikEN1992_4MechanicalID, Duebel_ID) VALUES (9001, 113);",
       "Duplicate key 113"},
      {"ALTER TABLE DuebelEN1992_4Mechanical DROP COLUMN k7;", "Field 'k7' not found"},
      {"ALTER TABLE DuebelEN1992_4Mechanical DROP COLUMN c_cr_N_Formula; "
       "ALTER TABLE DuebelEN1992_4Mechanical DROP COLUMN ccrn;",
       "Field 'ccrn' not found"},
  };
  for (const Case& c : cases) {
    TAnchorLoad load(c.patch);
    const TOutcome outcome = LoadPatched(load);
    // Looks for the message inside the error text, so wording around it does not matter.
    EXPECT_NE(outcome.error.find(c.message), std::string::npos) << c.patch << " -> " << outcome.error;
    // The failing mapper freed what it read: no group lists an anchor any more.
    EXPECT_EQ(load.Gruppe(1)->Duebel()->Count(), 0) << c.patch;
    // The loader's own list must be empty too, so a failed load leaves no partial result behind.
    EXPECT_EQ(load.Loader.AllDuebelList()->Count(), 0) << c.patch;
  }
}

TEST(AnchorMapper, PatchedRowsThatStillLoad) {
  struct Case {
    const char* patch;
    std::function<void(const TAnchorLoad&, const IDuebelList&)> check;
  };
  // These patches remove or blur data the loader can do without, and each check names what the
  // anchor looks like then. In the last one the formula text is replaced by the stored number,
  // 615, which equals 1.5 * 410 for the M24 bolt.
  const Case cases[] = {
      {"UPDATE Duebel SET Visible = 1 WHERE ID = 113; UPDATE Duebel SET Visible = NULL WHERE ID = 103;",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         // The column works the other way round from its name: 1 hides the anchor, while NULL
         // leaves it visible.
         EXPECT_FALSE(l.Anchor(list, 113)->Visible);
         EXPECT_TRUE(l.Anchor(list, 103)->Visible);
       }},
      // A base material that was not loaded: the anchor is not in cracked concrete, so neither
      // it nor its former twin gets a partner.
      {"UPDATE Duebel SET BaseMaterial_ID = 99 WHERE ID = 113;",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         EXPECT_EQ(l.Anchor(list, 113)->BaseMaterial, nullptr);
         EXPECT_EQ(l.Anchor(list, 113)->PartnerDuebel, nullptr);
         // The uncracked twin stays without a partner but does not fail the load, unlike a cracked
         // anchor whose twin is missing.
         EXPECT_EQ(l.Anchor(list, 103)->PartnerDuebel, nullptr);
       }},
      {"DROP TABLE DynamicEN1992_4; UPDATE Duebel SET IsDynamic = 0;",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         // The missing table is tolerated because the patch also clears the dynamic flag on the
         // anchors; with the flags left set, the same drop fails the load in the test above.
         EXPECT_FALSE(l.Anchor(list, 113)->GeeignetFuerDynamic);
         EXPECT_EQ(l.Anchor(list, 113)->Fatique, nullptr);
       }},
      {"DROP TABLE DuebelGuid;",
       [](const TAnchorLoad& l, const IDuebelList& list) { EXPECT_TRUE(l.Anchor(list, 113)->GUID.IsEmpty()); }},
      {"UPDATE Duebel SET IsSeismic = 0 WHERE ID = 113; DELETE FROM SeismikEN1992_4Mechanical WHERE Duebel_ID = 213;",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         // Flag and record are separate. Without the flag, 113 gets no record although its row is
         // still there; with the flag but no row, 213 stays marked as suitable and has no record.
         EXPECT_EQ(l.Anchor(list, 113)->Seismic, nullptr);
         EXPECT_TRUE(l.Anchor(list, 213)->GeeignetFuerSeismic);
         EXPECT_EQ(l.Anchor(list, 213)->Seismic, nullptr);
       }},
      {"DELETE FROM Brandbeanspruchung WHERE Duebel_ID = 113; DELETE FROM Duebel_Feuerwiderstand WHERE Duebel_ID = 213;",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         // Either loss is enough: 113 has no fire record left, and 213 keeps its record row but
         // has no fire resistance class. Anchor 214 is untouched and shows that the others still
         // load theirs.
         EXPECT_EQ(l.Anchor(list, 113)->Brandbeanspruchung, nullptr);
         EXPECT_EQ(l.Anchor(list, 213)->Brandbeanspruchung, nullptr);
         EXPECT_NE(l.Anchor(list, 214)->Brandbeanspruchung, nullptr);
       }},
      {"UPDATE Duebel SET MoerteFamilie_ID = NULL WHERE ID = 213; UPDATE Duebel SET MoerteFamilie_ID = 77 WHERE ID = 203;",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         // No key and a key that matches no mortar family end the same way, as a null pointer.
         EXPECT_EQ(l.Anchor(list, 213)->MoertelFamilie, nullptr);
         EXPECT_EQ(l.Anchor(list, 203)->MoertelFamilie, nullptr);
       }},
      // Unknown ordinals in the relation tables add nothing.
      {"INSERT INTO Feuerwiderstand (ID, Value, Name) VALUES (50, 9, 'feuR999');"
       "INSERT INTO Duebel_Feuerwiderstand (ID, Duebel_ID, Feuerwiderstand_ID) VALUES (9001, 113, 50);"
       "INSERT INTO Bohrverfahren (ID, Value, Name) VALUES (50, 12, 'bvtUnknown');"
       "INSERT INTO Duebel_Bohrverfahren (ID, Duebel_ID, Bohrverfahren_ID) VALUES (9001, 113, 50);",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         EXPECT_EQ(l.Anchor(list, 113)->Feuerwiderstaende,
                   (TFeuerwiderstaende{TFeuerwiderstand::feuR30, TFeuerwiderstand::feuR60, TFeuerwiderstand::feuR90,
                                       TFeuerwiderstand::feuR120}));
         // The unknown drilling method is the only one linked to this bolt, so the set stays
         // empty.
         EXPECT_TRUE(l.Anchor(list, 113)->BohrverfahrenTypeSet.IsEmpty());
       }},
      // An anchor without its EN 1992-4 row or with a cleaning kind that is missing is not loaded.
      {"DELETE FROM DuebelEN1992_4Mechanical WHERE Duebel_ID IN (105, 115);"
       "UPDATE Duebel SET Reinigungstyp_ID = 99 WHERE ID IN (201, 211);",
       [](const TAnchorLoad& l, const IDuebelList& list) {
         // The statement joins these tables, so an anchor without a matching row drops out of the
         // result. Both twins are removed each time, since a cracked anchor left alone would fail
         // the load.
         for (const std::int32_t id : {105, 115, 201, 211}) EXPECT_EQ(l.Anchor(list, id), nullptr) << id;
         EXPECT_NE(l.Anchor(list, 113), nullptr);
       }},
      // The formula column missing: the number column stands in.
      {"ALTER TABLE DuebelEN1992_4Mechanical DROP COLUMN c_cr_sp_Formula;",
       [](const TAnchorLoad& l, const IDuebelList& list) { EXPECT_EQ(l.Anchor(list, 113)->ccrsp, "615"); }},
  };
  for (const Case& c : cases) {
    TAnchorLoad load(c.patch);
    const TOutcome outcome = LoadPatched(load);
    // Must stop the test on an error, because the list is null then and the check would read from
    // it.
    ASSERT_EQ(outcome.error, "") << c.patch;
    c.check(load, outcome.list);
  }
}

TEST(AnchorMapper, ReloadReplacesTheAnchorsInTheirGroups) {
  TAnchorLoad load;
  load.Load();
  // The result of the first load is dropped, and this one has to stand on its own.
  const IDuebelList second = load.Load();
  const TGruppe* group = load.Gruppe(1);
  // Still 14 and not 28: the anchors of the first load must have left the group before the new
  // ones joined.
  EXPECT_EQ(group->Duebel()->Count(), 14);
  // Each anchor in the group must belong to the second list, so none from the first load is left
  // among them.
  for (const TCustomDuebel* d : *group->Duebel()) EXPECT_TRUE(second->Contains(d));
  EXPECT_EQ(second->Count(), 34);
  EXPECT_NE(second->GetDuebelByID(113), nullptr);
}

#endif

}  // namespace
}  // namespace korvant
