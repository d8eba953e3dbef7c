// The proof record class tree: classification and short symbol of every class the calculation
// creates, class tests through the ancestors, the registry of record classes, copies of every
// declared field (owned cone records included) and the pry-out records' own cone records.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "design/proofs/NachweisClasses.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {
namespace {

using NK = TNachweisKind;
using FK = TFailureKind;
using NT = TNachweisType;
using LT = DuebelTypes::TLoadType;

// One expected row per concrete record class. Class is the key, since Kind is not unique: the
// plain splitting record and its W_FAZ and W_VIZ special cases share nkSpaltenEN1992_4_Mech. A new
// concrete class needs a row here, because the first test also checks the registry against this
// table.
struct TExpectedProofClass {
  // Unit name, a dot and the class name, the form that FindClass looks up and QualifiedName
  // returns. A bare class name would not match.
  const char* Class;  // qualified name
  NK Kind;
  // fkNone for the two displacement rows, which have no failure mode to report.
  FK Failure;
  NT Type;
  // Follows the value the record really holds, not the class name: the fire record of the
  // splitting reinforcement is listed with ltNormal.
  LT Load;
  // Empty for the two splitting reinforcement rows, which have no symbol.
  const char* Short;
};

// Typed from the class tables: the kind each concrete class sets, the failure kind, proof type
// and load type it inherits, and the symbol of the column "Short".
const TExpectedProofClass cConcreteClasses[] = {
    {"CalcNachweiseEN1992_4.TNachweisStahlversagenEN1992_4_Mech", NK::nkStahlversagenEN1992_4_Mech, FK::fkSteel, NT::nwtTension, LT::ltNormal, "β_N,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlVersagenFireEN1992_4", NK::nkStahlversagenFireEN1992_4, FK::fkSteel, NT::nwtTension, LT::ltFire, "β_N,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlversagenSeismicEN1992_4_Mech", NK::nkStahlversagenSeismicEN1992_4_Mech, FK::fkSteel, NT::nwtTension, LT::ltSeismic, "β_N,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlversagenDynamicEN1992_4_Mech", NK::nkStahlversagenDynamicEN1992_4_Mech, FK::fkSteel, NT::nwtTension, LT::ltDynamic, "β_N,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlVersagenVEN1992_4_Mech", NK::nkStahlversagenVEN1992_4_Mech, FK::fkSteel, NT::nwtShear, LT::ltNormal, "β_V,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlversagenVFireEN1992_4_Mech", NK::nkStahlversagenVFireEN1992_4, FK::fkSteel, NT::nwtShear, LT::ltFire, "β_V,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlversagenVSeismicEN1992_4_Mech", NK::nkStahlversagenVSeismicEN1992_4_Mech, FK::fkSteel, NT::nwtShear, LT::ltSeismic, "β_V,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlVersagenVDynamicEN1992_4_Mech", NK::nkStahlversagenVDynamicEN1992_4_Mech, FK::fkSteel, NT::nwtShear, LT::ltDynamic, "β_V,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlversagenVHEN1992_4_Mech", NK::nkStahlversagenVHEN1992_4_Mech, FK::fkSteel, NT::nwtShear, LT::ltNormal, "β_V,s"},
    {"CalcNachweiseEN1992_4.TNachweisStahlversagenVHFireEN1992_4", NK::nkStahlversagenVHFireEN1992_4, FK::fkSteel, NT::nwtShear, LT::ltFire, "β_V,s"},
    {"CalcNachweiseEN1992_4.TNachweisHerausziehenEN1992_4", NK::nkHerausziehenEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,p"},
    {"CalcNachweiseEN1992_4.TNachweisHerausziehenGerissenEN1992_4", NK::nkHerausziehenGerissenEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,p"},
    {"CalcNachweiseEN1992_4.TNachweisHerausziehenFireEN1992_4", NK::nkHerausziehenFireEN1992_4, FK::fkConcrete, NT::nwtTension, LT::ltFire, "β_N,p"},
    {"CalcNachweiseEN1992_4.TNachweisHerausziehenSeismicEN1992_Mech", NK::nkHerausziehenSeismicEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltSeismic, "β_N,p"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchEN1992_4_mech", NK::nkBetonausbruchEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchGerissenEN1992_4_Mech", NK::nkBetonausbruchGerissenEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchFireEN1992_4_mech", NK::nkBetonausbruchFireEN1992_4_mech, FK::fkConcrete, NT::nwtTension, LT::ltFire, "β_N,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchSeismicEN1992_4_Mech", NK::nkBetonausbruchSeismicEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltSeismic, "β_N,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchGerissenSeismicEN1992_4_Mech", NK::nkBetonausbruchGerissenSeismicEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltSeismic, "β_N,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchDynamicEN1992_4_mech", NK::nkBetonausbruchDynamicEN1992_4_mech, FK::fkConcrete, NT::nwtTension, LT::ltDynamic, "β_N,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchGerissenDynamicEN1992_4_mech", NK::nkBetonausbruchGerissenDynamicEN1992_4_mech, FK::fkConcrete, NT::nwtTension, LT::ltDynamic, "β_N,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonausbruchZugLokalEN1992_4_Mech", NK::nkBetonausbruchLokalEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,cb"},
    {"CalcNachweiseEN1992_4.TNachweisSpaltenEN1992_4_Mech", NK::nkSpaltenEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,sp"},
    {"CalcNachweiseEN1992_4.TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech", NK::nkSpaltenEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,sp"},
    {"CalcNachweiseEN1992_4.TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech", NK::nkSpaltenEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltNormal, "β_N,sp"},
    {"CalcNachweiseEN1992_4.TNachweisSpaltenSeismicEN1992_4_Mech", NK::nkSpaltenSeismicEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltSeismic, "β_N,sp"},
    {"CalcNachweiseEN1992_4.TNachweisSpaltenDynamicEN1992_4_Mech", NK::nkSpaltenDynamicEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltDynamic, "β_N,sp"},
    {"CalcNachweiseEN1992_4.TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech", NK::nkSpaltenDynamicEN1992_4_Mech, FK::fkConcrete, NT::nwtTension, LT::ltDynamic, "β_N,sp"},
    {"CalcNachweiseEN1992_4.TNachweisSpaltZugbewehrungEN1992_4", NK::nkSpaltzugbewehrungEN1992_4, FK::fkSteel, NT::nwtSpaltzugbewehrung, LT::ltNormal, ""},
    {"CalcNachweiseEN1992_4.TNachweisSpaltZugbewehrungFireEN1992_4", NK::nkSpaltzugbewehrungEN1992_4, FK::fkSteel, NT::nwtSpaltzugbewehrung, LT::ltNormal, ""},
    {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelEN1992_4_Mech", NK::nkPryoutDuebelEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltNormal, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelFireEN1992_4_Mech", NK::nkPryoutDuebelFireEN1992_4, FK::fkConcrete, NT::nwtShear, LT::ltFire, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelSeismicEN1992_4_Mech", NK::nkPryoutDuebelSeismicEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltSeismic, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelDynamicEN1992_4_Mech", NK::nkPryoutDuebelDynamicEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltDynamic, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisPryoutGruppeEN1992_4_Mech", NK::nkPryoutGruppeEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltNormal, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisPryoutGruppeFireEN1992_4_Mech", NK::nkPryoutGruppeFireEN1992_4, FK::fkConcrete, NT::nwtShear, LT::ltFire, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisPryoutGruppeSeismicEN1992_4_Mech", NK::nkPryoutGruppeSeismicEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltSeismic, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisPryoutGruppeDynamicEN1992_4_Mech", NK::nkPryoutGruppeDynamicEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltDynamic, "β_V,cp"},
    {"CalcNachweiseEN1992_4.TNachweisBetonkantenbruchEN1992_4_Mech", NK::nkBetonkantenbruchEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltNormal, "β_V,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonkantenbruchFireEN1992_4_Mech", NK::nkBetonkantenbruchFireEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltFire, "β_V,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonkantenbruchSeismicEN1992_4_Mech", NK::nkBetonkantenbruchSeismicEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltSeismic, "β_V,c"},
    {"CalcNachweiseEN1992_4.TNachweisBetonkantenbruchDynamicEN1992_4_Mech", NK::nkBetonkantenbruchDynamicEN1992_4_Mech, FK::fkConcrete, NT::nwtShear, LT::ltDynamic, "β_V,c"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionSteelEN1992_4", NK::nkInteraktionEN1992_4Stahl, FK::fkSteel, NT::nwtInteraktion, LT::ltNormal, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionConcreteEN1992_4", NK::nkInteraktionEN1992_4Beton, FK::fkConcrete, NT::nwtInteraktion, LT::ltNormal, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionSteelFireEN1992_4", NK::nkInteraktionFireEN1992_4Stahl, FK::fkSteel, NT::nwtInteraktion, LT::ltFire, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionConcreteFireEN1992_4", NK::nkInteraktionFireEN1992_4Beton, FK::fkConcrete, NT::nwtInteraktion, LT::ltFire, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionSteelSeismicEN1992_4", NK::nkInteraktionSeismicEN1992_4Stahl, FK::fkSteel, NT::nwtInteraktion, LT::ltSeismic, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionConcreteSeismicEN1992_4", NK::nkInteraktionSeismicEN1992_4Beton, FK::fkConcrete, NT::nwtInteraktion, LT::ltSeismic, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionSteelDynamicEN1992_4", NK::nkInteraktionDynamicEN1992_4Stahl, FK::fkSteel, NT::nwtInteraktion, LT::ltDynamic, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisInteraktionConcreteDynamicEN1992_4", NK::nkInteraktionDynamicEN1992_4Beton, FK::fkConcrete, NT::nwtInteraktion, LT::ltDynamic, "β_NV"},
    {"CalcNachweiseEN1992_4.TNachweisKurzzeitVerschiebungenEN1992_4_Mech", NK::nkKurzzeitVerschiebungEN1992_4_Mech, FK::fkNone, NT::nwtVerschiebung, LT::ltNormal, "δ_NV,0"},
    {"CalcNachweiseEN1992_4.TNachweisLangzeitVerschiebungenEN1992_4_Mech", NK::nkLangzeitVerschiebungEN1992_4_Mech, FK::fkNone, NT::nwtVerschiebung, LT::ltNormal, "δ_NV,∞"},
};

// Makes a record from its qualified name. An unknown name is recorded with the non-fatal
// ADD_FAILURE, because GoogleTest's ASSERT macros need a function returning void, and the result
// is then null. Callers therefore have to test the pointer before they use it.
std::unique_ptr<TCustomNachweis> Create(const char* qualifiedName) {
  const TClassType* cls = TCustomNachweis::FindClass(qualifiedName);
  if (!cls) ADD_FAILURE() << "no proof record class " << qualifiedName;
  return cls ? TCustomNachweis::CreateByClass(*cls) : nullptr;
}

// Works in two directions: first each table row is created and compared with its expected values,
// then the registry is walked to see that no matching class lacks a row. Without the second half,
// a newly registered class could go untested unnoticed.
TEST(ProofClassTree, EveryConcreteClassHasItsClassificationAndShortName) {
  for (const auto& e : cConcreteClasses) {
    // Adds the class name to failures raised inside this pass of the loop; the checks below do not
    // name the row themselves.
    SCOPED_TRACE(e.Class);
    auto p = Create(e.Class);
    // Fatal, so an unknown class ends the whole test here: the rows after it and the registry
    // comparison below are not run.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ClassType().QualifiedName(), e.Class);
    // Enumerations are compared through their names so that a mismatch prints member names instead
    // of bare numbers.
    EXPECT_EQ(EnumToName(p->FNachweisKind), EnumToName(e.Kind));
    EXPECT_EQ(EnumToName(p->FFailureKind), EnumToName(e.Failure));
    EXPECT_EQ(EnumToName(p->FNachweisType), EnumToName(e.Type));
    EXPECT_EQ(EnumToName(p->FLoadType), EnumToName(e.Load));
    EXPECT_EQ(p->ShortName(), e.Short);
    // From here on the row plays no part: a newly made record must be unperformed, with zero
    // utilisation, load and capacity and no report.
    EXPECT_EQ(p->FEta, 0.0);
    EXPECT_FALSE(p->FNachweisGefuehrt);
    EXPECT_EQ(p->ReportResult(), nullptr);
    EXPECT_EQ(p->FLoad, 0.0);
    EXPECT_EQ(p->FCapacity, 0.0);
  }
  // The table holds every class the calculation creates: no concrete record class is missing.
  std::map<std::string, int> listed;
  // Counts rows per class name rather than just collecting names, so that a row entered twice
  // shows up as 2.
  for (const auto& e : cConcreteClasses) ++listed[e.Class];
  for (const TClassType* cls : TCustomNachweis::RegisteredClasses()) {
    // rfind with start position 0 can match at the beginning of the name only, so it acts as a
    // prefix test. The TCustomNachweis... bases of the same unit do not begin with TNachweis and
    // are passed over.
    if (cls->UnitName() != "CalcNachweiseEN1992_4" || cls->Name().rfind("TNachweis", 0) != 0) continue;
    // operator[] inserts 0 for a name the table does not hold. A missing row thus gives 0 and a
    // doubled row 2, and both differ from the required 1.
    EXPECT_EQ(listed[cls->QualifiedName()], 1) << cls->QualifiedName();
  }
}

// Covers values that the table cannot express: the load type queries, defaults of the intermediate
// classes, the period type of displacement records and the accessors of the fatigue resistances.
TEST(ProofClassTree, LoadTypeQueriesAndSpecialDefaults) {
  EXPECT_TRUE(TNachweisStahlVersagenFireEN1992_4().IsFire());
  EXPECT_FALSE(TNachweisStahlversagenEN1992_4_Mech().IsFire());
  // The fire record of the splitting reinforcement keeps the static load type.
  EXPECT_FALSE(TNachweisSpaltZugbewehrungFireEN1992_4().IsFire());
  EXPECT_TRUE(TNachweisSpaltenSeismicEN1992_4_Mech().IsSeismic());
  EXPECT_TRUE(TNachweisBetonkantenbruchDynamicEN1992_4_Mech().IsDynamic());

  TCustomNachweisBetonkantenbruch edge;
  // The default is -1 and not 0, so a record that was never filled in can be told from one that
  // holds the number 0.
  EXPECT_EQ(edge.FNumberOfAlternatingLoadAnchor, -1);
  EXPECT_FALSE(edge.FConsiderFactorInteraction);
  // The symbol is already set at this intermediate class, while the two bases checked next still
  // return an empty text.
  EXPECT_EQ(edge.ShortName(), "β_V,c");
  EXPECT_EQ(TCustomNachweisBeton().ShortName(), "");
  EXPECT_EQ(TCustomNachweisPryout().ShortName(), "");
  EXPECT_EQ(TCustomNachweisInteraktion().FFailureKind, FK::fkNone);

  EXPECT_EQ(TNachweisKurzzeitVerschiebungenEN1992_4_Mech().GetPeriodType(), TPeriodType::ptShort);
  EXPECT_EQ(TNachweisLangzeitVerschiebungenEN1992_4_Mech().GetPeriodType(), TPeriodType::ptLong);
  // The class descriptor can be looked up although no object can be made from it. Code that
  // creates records from the registry has to ask CanCreate first, as the copy test below does.
  EXPECT_FALSE(TypeOf<TCustomNachweisVerschiebungenEN1992_4>().AsClass()->CanCreate());

  // The fatigue resistances are kept where the static records keep theirs.
  TNachweisStahlversagenDynamicEN1992_4_Mech steel;
  // Written through the accessor and read from the field; the shear record below goes the other
  // way, from field to accessor. Together they show that the accessors work on the static fields
  // and not on separate storage. 12.5 and 7.0 are exact in binary, so plain equality is enough.
  steel.SetDeltaNRks(12.5);
  EXPECT_EQ(steel.FNrks, 12.5);
  TNachweisStahlVersagenVDynamicEN1992_4_Mech shear;
  shear.FVrks = 7.0;
  EXPECT_EQ(shear.DeltaVRks(), 7.0);
}

// Tests one record against itself, its ancestors and two foreign branches, then uses the same
// relation to select records from a list.
TEST(ProofClassTree, IsClassWalksTheAncestorChainByName) {
  TNachweisBetonausbruchGerissenEN1992_4_Mech cone;
  EXPECT_TRUE(cone.IsClass<TNachweisBetonausbruchGerissenEN1992_4_Mech>());
  EXPECT_TRUE(cone.IsClass<TNachweisBetonausbruchEN1992_4_mech>());
  EXPECT_TRUE(cone.IsClass<TCustomNachweisBeton>());
  // The splitting and seismic cone bases lie on other branches of the tree. A shared concrete
  // failure kind or a similar name must not make them match.
  EXPECT_FALSE(cone.IsClass<TCustomNachweisSpalten>());
  EXPECT_FALSE(cone.IsClass<TCustomNachweisBetonausbruchSeismic>());

  // Asking for an abstract base finds any of its EN 1992-4 descendants, first in list order.
  TNachweisList list;
  // Placed first on purpose: a pry-out record is a shear proof too, but not an edge record, so the
  // queries below have to pass over it.
  list.AddNew<TNachweisPryoutGruppeEN1992_4_Mech>();
  // The fire record goes in before the static one, so the expected result follows from list order
  // and not from the order of the kinds or classes.
  auto* fire = list.AddNew<TNachweisBetonkantenbruchFireEN1992_4_Mech>();
  auto* stat = list.AddNew<TNachweisBetonkantenbruchEN1992_4_Mech>();
  EXPECT_EQ(list.GetNachweisByClass<TCustomNachweisBetonkantenbruch>(), fire);
  // The selection will hold the same pointers as `list`, as the address checks below show. Two
  // lists must not both delete the same records, which is the reason for the false passed here.
  TNachweisList edges(false);
  list.GetNachweiseBetonkantenbruch(edges);
  // Fatal because the next two lines index the list; with fewer than two entries they would reach
  // past its end.
  ASSERT_EQ(edges.Count(), 2);
  EXPECT_EQ(edges[0], fire);
  EXPECT_EQ(edges[1], stat);
  // The overload without an argument returns the selection as an array, and it must give the same
  // records in the same order as the list form.
  const auto array = list.GetNachweiseBetonkantenbruch();
  ASSERT_EQ(array.size(), 2u);
  EXPECT_EQ(array[1], stat);
}

// Looks classes up by unit and class name, follows Base() to the direct ancestor, and checks that
// names which are not proof records give null.
TEST(ProofClassTree, RegistryFindsRecordClassesByQualifiedName) {
  const TClassType* cls = TCustomNachweis::FindClass("CalcNachweiseEN1992_4.TNachweisPryoutGruppeEN1992_4_Mech");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->Base()->QualifiedName(), "CalcNachweiseEN1992_4.TCustomNachweisPryoutGruppeEN1992_4");
  // The direct ancestor may be declared in another unit: this base lies in CustomCalcNachweise
  // while the class itself lies in CalcNachweiseEC. Names are therefore compared with their unit.
  EXPECT_EQ(TCustomNachweis::FindClass("CalcNachweiseEC.TCustomNachweisStahlVersagen")->Base()->QualifiedName(),
            "CustomCalcNachweise.TCustomNachweis");
  EXPECT_EQ(TCustomNachweis::FindClass("CustomCalcNachweise.TCustomNachweisInteraktion")->UnitName(),
            "CustomCalcNachweise");
  EXPECT_EQ(TCustomNachweis::FindClass("CustomCalcBetonEC.TPsiMnCondition"), nullptr);  // no class
  EXPECT_EQ(TCustomNachweis::FindClass("Anchor.Classes.TPoint2d"), nullptr);            // no proof record
  // A known unit with an unknown class name also gives null and no exception; Create relies on
  // this to report the name itself.
  EXPECT_EQ(TCustomNachweis::FindClass("CalcNachweiseEN1992_4.TNachweisNirgends"), nullptr);
  EXPECT_NO_THROW(TypeRegistry::EnsureChecked());
}

// ---- every declared field, walked through the registered field lists ----

using TFieldVisitor = std::function<void(const std::string& path, const TTypeInfo& type, void* at)>;

// Calls `visit` for every value field of the object (own and inherited) and, through the owned
// objects, of the objects it owns.
void ForEachValueField(void* object, const TClassType& cls, const std::string& prefix, const TFieldVisitor& visit) {
  // `instance` is the untyped address of the part of the object that belongs to class `c`. The two
  // must move up together, because a field's address is worked out from the class that declares
  // it.
  void* instance = object;
  // Runs from the most derived class to the root, so own fields come before inherited ones.
  // FieldValues depends on this order being the same for two records of one class.
  for (const TClassType* c = &cls; c; c = c->HasBase() ? c->Base() : nullptr) {
    for (const auto& m : c->DeclaredFields()) {
      // The declaring class is part of the path, so fields of the same name in a class and its
      // ancestor stay apart. Fields of an owned object follow after a slash, giving the form
      // Class.Field/ConeClass.Field.
      const std::string path = prefix + c->Name() + "." + m->Name();
      // A field of class type is not passed to `visit` itself; the walk goes down into the object
      // it holds.
      if (const TClassType* held = m->Type().AsClass()) {
        void* owned = m->GetObject(instance);
        // A failed ASSERT returns from this call alone. In a nested call the outer walk goes on
        // with its next field, while the test is already marked as failed.
        ASSERT_NE(owned, nullptr) << path;
        // The declared type may be an ancestor of the record really held: the pry-out classes own
        // different cone classes. Resolving the actual class, with the pointer that fits it, lets
        // the nested walk reach the fields added by the derived cone class.
        const TObjectRef ref = TObjectRef::Resolve(*held, owned);
        ForEachValueField(ref.Ptr, *ref.Class, path + "/", visit);
      } else {
        void* at = m->Address(instance);
        ASSERT_NE(at, nullptr) << path;
        visit(path, m->Type(), at);
      }
    }
    // Leaves at the root before ToBase is called, since there is no base part to convert to.
    if (!c->HasBase()) break;
    // In C++ a base part need not start at the same address as the whole object, so the pointer
    // has to be converted and not just reused.
    instance = c->ToBase(instance);
  }
}

// Starts the walk at the record's actual class, so a caller holding a plain TCustomNachweis
// reference still reaches the fields of the derived classes.
void ForEachValueField(TCustomNachweis& record, const TFieldVisitor& visit) {
  const TObjectRef ref = ObjectRefOf(record);
  ForEachValueField(ref.Ptr, *ref.Class, "", visit);
}

// Sets every field to a value of its own: numbers and texts from a running count, enumerations
// to a member other than the first, sets to one member, Booleans to true.
void FillEveryField(TCustomNachweis& record) {
  // Captured by reference and shared with the nested walks, so the fields of an owned cone record
  // go on counting and do not repeat the numbers of the outer record.
  int n = 0;
  ForEachValueField(record, [&](const std::string& path, const TTypeInfo& type, void* at) {
    ++n;
    // The first field, if a number, becomes 1.25 and the tenth 10.25. Quarters are exact in
    // binary, and the ending .25 is what the copy test searches for to recognise a filled number.
    if (type.CppType() == typeid(double)) *static_cast<double*>(at) = n + 0.25;
    else if (type.CppType() == typeid(bool)) *static_cast<bool*>(at) = true;
    else if (type.CppType() == typeid(std::string)) *static_cast<std::string*>(at) = "v" + std::to_string(n);
    else if (const TEnumerationType* e = type.AsEnumeration()) {
      // The formula gives 1 to count - 1, so ordinal 0, the usual default, is not written. With 5
      // members, n = 7 gives 1 + 7 % 4 = 4 and n = 8 gives 1. At least two members are needed, as
      // the divisor is count - 1.
      const auto count = static_cast<int>(e->Names().size());
      // Enumerations have to be handled before the general ordinal case below, because they are
      // ordinals too and its range of 1 to 100 could lie beyond their last member.
      type.AsOrdinal()->Write(at, 1 + n % (count - 1));
    } else if (const TOrdinalType* o = type.AsOrdinal()) o->Write(at, 1 + n % 100);
    else if (type.AsSet()) static_cast<TSetBits*>(at)->Put(n % 3, true);
    else ADD_FAILURE() << "field type not covered: " << path;
  });
}

// Every field as "path=value", in field-list order.
std::vector<std::string> FieldValues(TCustomNachweis& record) {
  // Turns a record into plain texts so that two records can be compared with one vector
  // comparison, whose failure output names the field by its path.
  std::vector<std::string> values;
  ForEachValueField(record, [&](const std::string& path, const TTypeInfo& type, void* at) {
    std::string text;
    // std::to_string prints six decimals, so 3.25 becomes 3.250000. That is exact for the quarter
    // values written by FillEveryField.
    if (type.CppType() == typeid(double)) text = std::to_string(*static_cast<double*>(at));
    else if (type.CppType() == typeid(std::string)) text = *static_cast<std::string*>(at);
    else if (type.AsOrdinal()) text = std::to_string(type.AsOrdinal()->Read(at));
    else if (type.AsSet()) {
      // Shows the first eight members as 0 or 1. FillEveryField sets one of members 0 to 2, so the
      // member it sets always lies within this range: n = 4 sets member 1 and adds it as 01000000
      // to an empty set.
      for (int i = 0; i < 8; ++i) text += static_cast<TSetBits*>(at)->Has(i) ? '1' : '0';
    }
    values.push_back(path + "=" + text);
  });
  return values;
}

// For each creatable class, one filled source record is copied in three ways: Assign into an
// existing record, Clone, and a JSON round trip. Each copy must give the same field texts as the
// source. The fields come from the registered lists, so a newly declared field is covered without
// a change here.
TEST(ProofClassTree, AssignCloneAndJsonCopyEveryDeclaredFieldOfEveryRecordClass) {
  int tested = 0;
  for (const TClassType* cls : TCustomNachweis::RegisteredClasses()) {
    if (!cls->CanCreate()) continue;  // abstract: the displacement bases
    SCOPED_TRACE(cls->QualifiedName());
    ++tested;
    auto source = TCustomNachweis::CreateByClass(*cls);
    FillEveryField(*source);
    // Gives the source a report before it is copied. Otherwise the null checks on the copies'
    // reports below would pass even if Assign or Clone took the report along.
    source->UpdateReport(TReportFormat::rfDefault);
    // Taken after UpdateReport, so a field changed by the report would be part of the expected
    // values.
    const auto expected = FieldValues(*source);

    // A fresh record differs in every number and text, so equal values below were copied.
    auto fresh = TCustomNachweis::CreateByClass(*cls);
    const auto initial = FieldValues(*fresh);
    // The two lists are compared index by index below, so a different length has to stop the test
    // first.
    ASSERT_EQ(initial.size(), expected.size());
    for (std::size_t i = 0; i < initial.size(); ++i) {
      // Selects texts, whose value begins with v after the equals sign, and numbers ending in .25.
      // Booleans, enumerations and sets are left out because a filled value may happen to equal
      // the default, such as a flag that starts as true.
      if (expected[i].find("=v") != std::string::npos || expected[i].find(".25") != std::string::npos) {
        EXPECT_NE(initial[i], expected[i]);
      }
    }

    auto assigned = TCustomNachweis::CreateByClass(*cls);
    assigned->Assign(*source);
    EXPECT_EQ(FieldValues(*assigned), expected);
    EXPECT_EQ(assigned->ReportResult(), nullptr);

    auto clone = source->Clone();
    // Compares descriptor addresses, not names: the clone has to be of the source's actual class
    // although Clone is called through the base type.
    EXPECT_EQ(&clone->ClassType(), cls);
    EXPECT_EQ(FieldValues(*clone), expected);
    EXPECT_EQ(clone->ReportResult(), nullptr);

    // The same options are used for saving and loading, so both sides work with the same choice of
    // fields. Loading fills an existing record, so one of the right class is made first.
    const std::string json = Object_SaveToJsonString(*source, cProjectInstanceOptions, {pscUncompressed, psoCompact});
    auto loaded = TCustomNachweis::CreateByClass(*cls);
    std::string error;
    ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), json, *loaded, cProjectInstanceOptions, &error)) << error;
    EXPECT_EQ(FieldValues(*loaded), expected) << json;
  }
  // Guards against an empty pass: if the registry held few or no creatable classes, the loop would
  // succeed without testing anything.
  EXPECT_GE(tested, 100);
}

// Checks ownership where a record holds another one: a copy takes over the values of the cone
// record but must not share the object.
TEST(ProofClassTree, PryoutCopiesOwnADistinctConeRecord) {
  TNachweisPryoutGruppeEN1992_4_Mech source;
  source.FVrkcp = 40.0;
  source.Betonausbruch()->FNrkc = 55.0;
  source.Betonausbruch()->FPsiMN = 0.9;
  source.Betonausbruch()->FMassgebendeDuebel = "1, 2";

  TNachweisPryoutGruppeEN1992_4_Mech assigned;
  // Fetched before Assign so that the check below can tell whether the target kept its cone record
  // or replaced it. Pointers to that cone stay valid across an Assign.
  TCustomNachweisBetonausbruchEN1992_4* ownCone = assigned.Betonausbruch();
  assigned.Assign(source);
  auto clone = source.Clone();
  // Clone returns the base type, so the cast is needed to reach the cone accessor. It also shows
  // that the clone has the source's class.
  auto* cloned = dynamic_cast<TNachweisPryoutGruppeEN1992_4_Mech*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(assigned.Betonausbruch(), ownCone);  // values copied into the own cone record
  for (auto* copy : {&assigned, cloned}) {
    EXPECT_EQ(copy->FVrkcp, 40.0);
    EXPECT_NE(copy->Betonausbruch(), source.Betonausbruch());
    EXPECT_EQ(copy->Betonausbruch()->FNrkc, 55.0);
    EXPECT_EQ(copy->Betonausbruch()->FPsiMN, 0.9);
    EXPECT_EQ(copy->Betonausbruch()->FMassgebendeDuebel, "1, 2");
  }
  // Changed after both copies were made. A copy that still pointed to the source's cone would now
  // show 1.0 instead of 55.0.
  source.Betonausbruch()->FNrkc = 1.0;
  EXPECT_EQ(assigned.Betonausbruch()->FNrkc, 55.0);
  EXPECT_EQ(cloned->Betonausbruch()->FNrkc, 55.0);
}

// Checks which cone class each pry-out class owns, first against typed examples and then, for each
// creatable pry-out class, against the class its own factory method makes.
TEST(ProofClassTree, TheMostDerivedClassChoosesTheConeRecord) {
  struct {
    const char* Pryout;
    // The exact class expected, compared by qualified name; a descendant of it would fail. Static
    // and seismic EN 1992-4 records share one cone class, while fire and dynamic records have
    // their own.
    const char* Cone;
  } cases[] = {
      {"CalcNachweiseEC.TCustomNachweisPryoutGruppe", "CalcNachweiseEC.TCustomNachweisBetonausbruch"},
      {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelEN1992_4_Mech", "CalcNachweiseEN1992_4.TCustomNachweisBetonausbruchEN1992_4"},
      {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelSeismicEN1992_4_Mech", "CalcNachweiseEN1992_4.TCustomNachweisBetonausbruchEN1992_4"},
      {"CalcNachweiseEN1992_4.TNachweisPryoutGruppeSeismicEN1992_4_Mech", "CalcNachweiseEN1992_4.TCustomNachweisBetonausbruchEN1992_4"},
      {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelFireEN1992_4_Mech", "CalcNachweiseEC.TCustomNachweisBetonausbruchFire"},
      {"CalcNachweiseEN1992_4.TNachweisPryoutGruppeFireEN1992_4_Mech", "CalcNachweiseEC.TCustomNachweisBetonausbruchFire"},
      {"CalcNachweiseEN1992_4.TNachweisPryoutDuebelDynamicEN1992_4_Mech", "CalcNachweiseEC.TCustomNachweisBetonausbruchDynamic"},
      {"CalcNachweiseEN1992_4.TNachweisPryoutGruppeDynamicEN1992_4_Mech", "CalcNachweiseEC.TCustomNachweisBetonausbruchDynamic"},
  };
  for (const auto& c : cases) {
    auto p = Create(c.Pryout);
    auto* pryout = dynamic_cast<TCustomNachweisPryout*>(p.get());
    // Catches two cases at once: dynamic_cast of a null pointer gives null, so an unknown class
    // name ends here just like a record that is not a pry-out record.
    ASSERT_NE(pryout, nullptr) << c.Pryout;
    EXPECT_EQ(pryout->Betonausbruch()->ClassType().QualifiedName(), c.Cone) << c.Pryout;
  }
  // Every pry-out class owns the cone its own factory slot makes, not one of an ancestor's.
  const TClassType& pryoutBase = *TypeOf<TCustomNachweisPryout>().AsClass();
  for (const TClassType* cls : TCustomNachweis::RegisteredClasses()) {
    if (!cls->CanCreate()) continue;
    auto p = TCustomNachweis::CreateByClass(*cls);
    if (!p->IsClass(pryoutBase)) continue;
    auto* pryout = dynamic_cast<TCustomNachweisPryout*>(p.get());
    // A virtual call made while a base constructor runs does not reach the override of a derived
    // class. A cone built at that point would have the ancestor's class, and this comparison with
    // a newly made cone would show it.
    EXPECT_EQ(&pryout->Betonausbruch()->ClassType(), &pryout->CreateBetonausbruch()->ClassType())
        << cls->QualifiedName();
  }

  // The typed accessors check the class of the owned record.
  TNachweisPryoutDuebelFireEN1992_4_Mech fire;
  EXPECT_NE(fire.Betonausbruch(), nullptr);
  // Replaces the owned cone, freeing the former one, with a cone that is not of the fire class.
  // The base field accepts it, so the mismatch can be noticed only when the typed accessor is
  // called, which must throw and not hand out a wrongly typed pointer.
  fire.FBetonausbruch = std::make_unique<TCustomNachweisBetonausbruch>();
  EXPECT_THROW(fire.Betonausbruch(), EInvalidCast);
}

}  // namespace
}  // namespace korvant
