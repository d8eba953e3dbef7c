// Proof records: enumeration tables, the list queries and reductions, class tests by name,
// copies through the declared field list, and the report-text formatting.
#include <gtest/gtest.h>

#include <limits>

#include "core/CustomUnits.h"
#include "core/FormatSettings.h"
#include "design/proofs/CustomCalcNachweise.h"

namespace korvant {
namespace {

// Two small record classes standing in for the proof tree: a derived tension record and an
// unrelated one, each declared once like the real records.
class TTestTensionProof : public TCustomNachweis {
 public:
  // Sets the proof type in the constructor as the class default, so a record created through the
  // registry has it too.
  TTestTensionProof() { FNachweisType = TNachweisType::nwtTension; }
  std::string ShortName() const override { return "β_N,s"; }
  double FNRd = 0;
  int FDuebelIndex = 0;
};
// Names the unit, the class, its direct base and the fields the class itself adds. Inherited
// fields are reached through the base and are not repeated. The unit becomes part of the qualified
// name, here ProofTest.TTestTensionProof.
KORVANT_PERSIST_LOCAL_CLASS(ProofTest, TTestTensionProof, TCustomNachweis, FNRd, FDuebelIndex);

// Adds a third level below TCustomNachweis, so that class tests and field copies have to pass
// through an intermediate class, and a text field beside the number types.
class TTestSteelTensionProof : public TTestTensionProof {
 public:
  std::string FText;
};
KORVANT_PERSIST_LOCAL_CLASS(ProofTest, TTestSteelTensionProof, TTestTensionProof, FText);

// Declares no fields and is unrelated to the tension records, which makes it the counterexample in
// the class tests and a neutral carrier for AddProof.
class TTestOtherProof : public TCustomNachweis {};
KORVANT_PERSIST_LOCAL_CLASS(ProofTest, TTestOtherProof, TCustomNachweis);

class TTestDisplacement : public TCustomNachweisVerschiebungen {
 public:
  // Supplies the period type that the abstract displacement base leaves open, so that AddNew and
  // CreateByClass can make the record.
  TPeriodType GetPeriodType() const override { return TPeriodType::ptShort; }
};
KORVANT_PERSIST_LOCAL_CLASS(ProofTest, TTestDisplacement, TCustomNachweisVerschiebungen);

// Appends a record and returns a pointer to it for later identity checks; the record stays in the
// list. The class is the same each time, so differences between query results come from the fields
// set here and not from the class.
TCustomNachweis* AddProof(TNachweisList& list, double eta, bool performed,
                          TNachweisType type = TNachweisType::nwtTension,
                          TFailureKind kind = TFailureKind::fkSteel) {
  auto* p = list.AddNew<TTestOtherProof>();
  p->FEta = eta;
  p->FNachweisGefuehrt = performed;
  p->FNachweisType = type;
  p->FFailureKind = kind;
  return p;
}

// Fixes the member counts and a sample of ordinals, then sends each name through the lookup and
// back. The samples include the first and last members: 328 kinds end at ordinal 327 and 34 line
// types at 33. A member inserted or removed in between moves the later ones and is noticed.
TEST(ProofEnumerations, OrdinalsOfSampledNamesAndFullRoundTrip) {
  EXPECT_EQ(EnumCount<TNachweisKind>(), 328u);
  EXPECT_EQ(EnumCount<TLineType>(), 34u);
  struct { std::string_view name; int ordinal; } kinds[] = {
      {"nkNone", 0}, {"nkStahlversagenEN1992_4_Mech", 14}, {"nkBetonausbruchLokalEN1992_4_Mech", 91},
      {"nkSpaltzugbewehrungEN1992_4", 93}, {"nkBullDogQuer", 327}};
  for (const auto& k : kinds) {
    auto value = EnumFromName<TNachweisKind>(k.name);
    // The lookup returns an empty result for an unknown name, so this has to be checked before the
    // value is read below.
    ASSERT_TRUE(value) << k.name;
    EXPECT_EQ(EnumOrdinal(*value), k.ordinal) << k.name;
  }
  struct { std::string_view name; int ordinal; } lines[] = {
      {"ltGeneral", 0}, {"ltAuslastung", 5}, {"ltFinalResult", 13}, {"ltEN1992_4", 26}, {"ltApprovalACI", 33}};
  for (const auto& l : lines) {
    auto value = EnumFromName<TLineType>(l.name);
    ASSERT_TRUE(value) << l.name;
    EXPECT_EQ(EnumOrdinal(*value), l.ordinal) << l.name;
  }
  // Names are matched without regard to case, so no two members may differ in case only.
  for (std::size_t i = 0; i < EnumCount<TNachweisKind>(); ++i) {
    const auto kind = static_cast<TNachweisKind>(i);
    // If two names differed in case only, the lookup would give the same member for both, and the
    // round trip would fail for one of them.
    EXPECT_EQ(EnumFromName<TNachweisKind>(EnumToName(kind)), kind) << EnumToName(kind);
  }
  for (std::size_t i = 0; i < EnumCount<TLineType>(); ++i) {
    const auto type = static_cast<TLineType>(i);
    EXPECT_EQ(EnumFromName<TLineType>(EnumToName(type)), type);
  }
  EXPECT_EQ(EnumToName(DuebelTypes::TLoadType::ltDynamic), "ltDynamic");
  EXPECT_EQ(EnumOrdinal(TNachweisType::nwtSpaltzugbewehrung), 8);
  EXPECT_EQ(EnumOrdinal(TFailureKind::fkTimber), 4);
}

// Sets what callers get when there is nothing to reduce: 0 for the largest-of queries, null for
// the lookups and infinity for the smallest-of query.
TEST(ProofList, EmptyListGivesNeutralResults) {
  TNachweisList list;
  // Starts as a non-null marker that is never dereferenced. If betaN left its output untouched for
  // an empty list, the marker would remain and the null check would fail.
  TCustomNachweis* found = reinterpret_cast<TCustomNachweis*>(1);
  EXPECT_EQ(list.betaN(&found), 0.0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(list.MaxEta(), 0.0);
  EXPECT_EQ(list.MaxAuslastung(), 0.0);
  EXPECT_EQ(list.MaxVerschiebung(), 0.0);
  // Infinity is the neutral start of a minimum: any finite utilisation is smaller. A result of 0
  // would look like a real, unused proof.
  EXPECT_EQ(list.MinEta(), std::numeric_limits<double>::infinity());
  EXPECT_FALSE(list.NachweisNichtMoeglich());
  EXPECT_EQ(list.GetNachweisGefuehrtCount(), 0);
  EXPECT_EQ(list.GetNachweis(TNachweisKind::nkNone), nullptr);
  EXPECT_EQ(list.GetNachweis(TNachweisType::nwtTension), nullptr);
  EXPECT_EQ(list.GetNachweisMaxEta(TNachweisType::nwtTension, TFailureKindSet{TFailureKind::fkSteel}), nullptr);
  EXPECT_EQ(list.GetNachweisByFailureKind(TNachweisType::nwtTension, TFailureKind::fkSteel), nullptr);
  EXPECT_EQ(list.GetNachweisByClass<TTestOtherProof>(), nullptr);
}

// Separates two ways of breaking ties: exact equality, where both kinds of query keep the first
// record, and a difference below the tolerance, where they part.
TEST(ProofList, EqualUtilisationsReturnTheFirstInListOrder) {
  TNachweisList list;
  TCustomNachweis* first = AddProof(list, 80.0, true);
  AddProof(list, 80.0, true);
  TCustomNachweis* found = nullptr;
  EXPECT_EQ(list.betaN(&found), 80.0);
  EXPECT_EQ(found, first);
  EXPECT_EQ(list.GetNachweisMaxEta(TNachweisType::nwtTension, TFailureKindSet{TFailureKind::fkSteel}), first);
  // Larger by less than the tolerance: the tolerant lookup keeps the first, the strict
  // largest-of query takes the larger one.
  TCustomNachweis* larger = AddProof(list, 80.0 + 1e-14, true);
  // Doubles near 80 lie about 1.42e-14 apart, so 80 + 1e-14 rounds up to the next one and is truly
  // larger. The strict comparison in betaN sees the step, while this tolerant lookup treats the
  // values as equal.
  EXPECT_EQ(list.GetNachweisByFailureKind(TNachweisType::nwtTension, TFailureKind::fkSteel), first);
  EXPECT_EQ(list.betaN(&found), 80.0 + 1e-14);
  EXPECT_EQ(found, larger);
}

// Uses three records: an impossible proof, marked by a utilisation of -1, a performed shear proof
// at 50 and an unperformed proof at 120. The queries differ in how they treat the first and the
// last.
TEST(ProofList, ImpossibleProofAndUnperformedProof) {
  TNachweisList list;
  AddProof(list, -1.0, true);
  AddProof(list, 50.0, true, TNachweisType::nwtShear);
  TCustomNachweis* unperformed = AddProof(list, 120.0, false);
  EXPECT_EQ(list.MaxEta(), 50.0);
  // The impossible proof counts as infinite here, although MaxEta just above gives 50 for the same
  // list. A caller that has to notice impossible proofs cannot rely on MaxEta.
  EXPECT_EQ(list.MaxAuslastung(), std::numeric_limits<double>::infinity());
  // For the minimum the impossible proof counts as 0, so the result is neither -1 nor 50.
  EXPECT_EQ(list.MinEta(), 0.0);
  EXPECT_TRUE(list.NachweisNichtMoeglich());
  EXPECT_EQ(list.betaN(), 0.0);  // -1 never raises a largest-of query; 120 is not performed
  EXPECT_EQ(list.betaV(), 50.0);
  // The impossible proof is included: it was performed, with the records at -1 and 50 making 2.
  EXPECT_EQ(list.GetNachweisGefuehrtCount(), 2);
  // The unperformed 120 counts only for the lookups that ignore "performed".
  EXPECT_EQ(list.GetNachweisByFailureKind(TNachweisType::nwtTension, TFailureKind::fkSteel), unperformed);
  // Passes over the unperformed 120 and returns the impossible record, the one performed steel
  // tension proof. betaN gives 0 for the same list, so this lookup is the one that still shows the
  // -1.
  EXPECT_EQ(list.GetNachweisMaxEta(TNachweisType::nwtTension, TFailureKindSet{TFailureKind::fkSteel})->FEta, -1.0);
  EXPECT_EQ(list.GetNachweisMaxEta(TNachweisType::nwtTension, TFailureKindSet{TFailureKind::fkConcrete}), nullptr);
}

// Covers the largest displacement, which counts performed records, and the two comparers, which
// order records in ascending sequence.
TEST(ProofList, DisplacementReductionAndSortKeepsEqualOrder) {
  TNachweisList list;
  auto* d1 = list.AddNew<TTestDisplacement>();
  d1->FNachweisType = TNachweisType::nwtVerschiebung;
  d1->FNachweisGefuehrt = true;
  d1->FVerschiebungNV = 0.8;
  auto* d2 = list.AddNew<TTestDisplacement>();
  d2->FNachweisType = TNachweisType::nwtVerschiebung;
  // Larger than the first displacement on purpose: if unperformed records counted, the maximum
  // below would be 2.0 instead of 0.8.
  d2->FVerschiebungNV = 2.0;  // not performed
  EXPECT_EQ(list.MaxVerschiebung(), 0.8);
  list.Sort(TNachweisVerschiebungComparer());
  EXPECT_EQ(list[1], d2);

  TNachweisList etas;
  auto* a = AddProof(etas, 70.0, true);
  auto* b = AddProof(etas, 30.0, true);
  auto* c = AddProof(etas, 70.0 + 1e-14, true);
  // Moves 30 ahead of the two values near 70. The comparer takes those two as equal, so the sort
  // has to be stable; otherwise their order, and with it the last record, would be left to chance.
  etas.Sort(TNachweisComparer());
  EXPECT_EQ(etas[0], b);
  EXPECT_EQ(etas[1], a);  // tolerantly equal: list order kept, the last is the decisive copy
  EXPECT_EQ(etas[2], c);
}

TEST(ProofRecord, ClassTestsWalkTheAncestorsByName) {
  TTestSteelTensionProof proof;
  EXPECT_TRUE(proof.IsClass<TTestSteelTensionProof>());
  EXPECT_TRUE(proof.IsClass<TTestTensionProof>());
  EXPECT_TRUE(proof.IsClass<TCustomNachweis>());
  EXPECT_FALSE(proof.IsClass<TTestOtherProof>());
  EXPECT_EQ(proof.ClassType().QualifiedName(), "ProofTest.TTestSteelTensionProof");

  TNachweisList list;
  // Put in first so that a lookup returning simply the first record would fail. The search for the
  // intermediate class has to pass over it and accept the derived record.
  list.AddNew<TTestOtherProof>();
  auto* steel = list.AddNew<TTestSteelTensionProof>();
  EXPECT_EQ(list.GetNachweisByClass<TTestTensionProof>(), steel);
  TNachweisList selection(false);
  // This form takes the class descriptor at run time instead of a template argument, and it must
  // select descendants in the same way.
  list.GetNachweiseOfClass(*TypeOf<TTestTensionProof>().AsClass(), selection);
  ASSERT_EQ(selection.Count(), 1);
  EXPECT_EQ(selection[0], steel);
}

TEST(ProofRecord, DefaultsAndLoadTypeQueries) {
  TCustomNachweis p;
  EXPECT_EQ(p.FEta, 0.0);
  EXPECT_FALSE(p.FNachweisGefuehrt);
  EXPECT_EQ(p.FNachweisKind, TNachweisKind::nkNone);
  EXPECT_EQ(p.ReportResult(), nullptr);
  EXPECT_EQ(p.ShortName(), "");
  EXPECT_FALSE(p.IsFire() || p.IsSeismic() || p.IsDynamic());
  p.FLoadType = DuebelTypes::TLoadType::ltSeismic;
  EXPECT_TRUE(p.IsSeismic());
  EXPECT_FALSE(p.HasCapacity());
  // A capacity that is zero apart from rounding must not count as present, or code dividing by it
  // could produce huge utilisations.
  p.FCapacity = 1e-13;  // within the tolerance of 0
  EXPECT_FALSE(p.HasCapacity());
  p.FCapacity = 0.5;
  EXPECT_TRUE(p.HasCapacity());
  // Even a record without report lines gets a report, which is then empty. A null report therefore
  // means that UpdateReport has not been called.
  p.UpdateReport(TReportFormat::rfDefault);
  ASSERT_NE(p.ReportResult(), nullptr);
  EXPECT_EQ(p.ReportResult()->Count(), 0);
}

// Sets every declared field of a record (own and inherited) to a value that differs per field.
void FillAllFields(TCustomNachweis& record, int seed) {
  // Works like the field walk over the class chain, but takes each field as a plain value, which
  // fits the records tested here since they own no other objects.
  const TClassType& cls = record.ClassType();
  // dynamic_cast to void* gives the address of the complete object, the one that fits the actual
  // class where the walk begins. The address of the base reference need not be the same.
  void* instance = dynamic_cast<void*>(&record);
  int n = seed;
  for (const TClassType* c = &cls; c; c = c->HasBase() ? c->Base() : nullptr) {
    for (const auto& m : c->DeclaredFields()) {
      void* at = m->Address(instance);
      ASSERT_NE(at, nullptr) << m->Name();
      const auto& type = m->Type();
      // Counted for each field regardless of its type, so numbers and texts differ within a
      // record. With seed 3 the first field gets 4: 4.25 as a double, 4 as an integer or v4 as a
      // text.
      ++n;
      if (type.CppType() == typeid(double)) *static_cast<double*>(at) = n + 0.25;
      else if (type.CppType() == typeid(int)) *static_cast<int*>(at) = n;
      else if (type.CppType() == typeid(bool)) *static_cast<bool*>(at) = true;
      else if (type.CppType() == typeid(std::string)) *static_cast<std::string*>(at) = "v" + std::to_string(n);
      else if (type.AsEnumeration()) {
        // The ordinal n modulo the member count, never 0, in the enumeration's byte size.
        const auto count = static_cast<int>(type.AsEnumeration()->Names().size());
        // Gives 1 to count - 1. For the 328 proof kinds, n = 7 becomes 1 + 7 % 327 = 8; with two
        // members the result is always 1.
        const int ordinal = 1 + n % (count - 1);
        type.AsOrdinal()->Write(at, ordinal);
      } else FAIL() << "field type not covered: " << m->Name();
    }
    if (!c->HasBase()) break;
    // Has to follow the class step: the fields of the base are addressed from the base part of the
    // object, not from its start.
    instance = c->ToBase(instance);
  }
}

TEST(ProofRecord, AssignAndCloneCopyEveryDeclaredField) {
  // Covers a three-level chain, its middle class, a displacement record and the root class itself,
  // which can also be created and copied.
  for (const TClassType* cls : {TypeOf<TTestSteelTensionProof>().AsClass(), TypeOf<TTestTensionProof>().AsClass(),
                                TypeOf<TTestDisplacement>().AsClass(), TypeOf<TCustomNachweis>().AsClass()}) {
    SCOPED_TRACE(cls->QualifiedName());
    auto source = TCustomNachweis::CreateByClass(*cls);
    FillAllFields(*source, 3);
    // The source needs a report of its own, or the null check on the clone would prove nothing.
    source->UpdateReport(TReportFormat::rfDefault);
    auto assigned = TCustomNachweis::CreateByClass(*cls);
    assigned->Assign(*source);
    auto clone = source->Clone();
    EXPECT_EQ(&clone->ClassType(), cls);
    EXPECT_EQ(clone->ReportResult(), nullptr);  // report lines are never copied
    for (TCustomNachweis* copy : {assigned.get(), clone.get()}) {
      // Source and copy are walked side by side from their complete objects. Both pointers have to
      // be moved to the base part in the same step, or the same field would be read from places
      // that do not match.
      void* s = dynamic_cast<void*>(source.get());
      void* t = dynamic_cast<void*>(copy);
      for (const TClassType* c = cls; c; c = c->HasBase() ? c->Base() : nullptr) {
        for (const auto& m : c->DeclaredFields()) {
          if (m->Type().CppType() == typeid(std::string))
            EXPECT_EQ(*static_cast<std::string*>(m->Address(t)), *static_cast<std::string*>(m->Address(s))) << m->Name();
          else if (m->Type().CppType() == typeid(double))
            EXPECT_EQ(*static_cast<double*>(m->Address(t)), *static_cast<double*>(m->Address(s))) << m->Name();
          else
            EXPECT_EQ(m->Type().AsOrdinal()->Read(m->Address(t)), m->Type().AsOrdinal()->Read(m->Address(s)))
                << m->Name();
        }
        if (!c->HasBase()) break;
        s = c->ToBase(s);
        t = c->ToBase(t);
      }
    }
  }
}

// Uses two records of different classes, so a copy that kept the order but lost the derived class
// would be caught by the last check.
TEST(ProofRecord, ListAssignClonesInOrder) {
  TNachweisList list;
  AddProof(list, 10, true);
  list.AddNew<TTestSteelTensionProof>()->FEta = 20;
  TNachweisList copy;
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 2);
  // Assign makes new records. If the two lists shared them, a change through one list would show
  // up in the other.
  EXPECT_NE(copy[0], list[0]);
  EXPECT_EQ(copy[1]->FEta, 20);
  EXPECT_TRUE(copy[1]->IsClass<TTestSteelTensionProof>());
}

// The format settings are shared state of the process, and the tests below change the decimal
// separator. The fixture saves them when it is constructed, before the test body runs, and puts
// them back afterwards.
class ValueStrTest : public ::testing::Test {
 protected:
  // GoogleTest calls TearDown even after a fatal failure in the test body, so the separator does
  // not leak into later tests.
  void TearDown() override { FormatSettings() = FSaved; }
  TFormatSettings FSaved = FormatSettings();
};

// Checks how placeholders and values are paired when their numbers differ: a surplus value is
// ignored and a surplus placeholder stays in the text as it is.
TEST_F(ValueStrTest, PlaceholdersAreFilledInOrder) {
  FormatSettings().DecimalSeparator = ',';
  // Calculated after the separator is set, because the text depends on it. Taking the force text
  // from the unit helper keeps this test on the placeholders and free of the conversion rules.
  const std::string force = TUnitHelper::ConvertedValueAsString(12.5, TFormatUnit::ffu_kN, true, false);
  struct {
    std::string format;
    std::vector<double> values;
    std::vector<TFormatUnit> units;
    std::string expected;
  } cases[] = {
      {"%v / %v", {12.5, 3}, {TFormatUnit::ffu_kN, TFormatUnit::fu_None}, force + " / 3,00"},
      {"%V / %v", {12.5, 3}, {TFormatUnit::ffu_kN, TFormatUnit::fu_None}, force + " / 3,00"},
      {"x = %v", {12.5, 3}, {TFormatUnit::ffu_kN, TFormatUnit::fu_None}, "x = " + force},
      {"%v / %v", {3}, {TFormatUnit::fu_None}, "3,00 / %v"},
  };
  for (const auto& c : cases) EXPECT_EQ(TCustomNachweis::ValueStr(c.format, c.values, c.units), c.expected) << c.format;
  // The last list gives extra decimals for each value: the default 2 plus 2 makes 4, so 0.5
  // becomes 0,5000, while 3 without an entry became 3,00 above.
  EXPECT_EQ(TCustomNachweis::ValueStr("%v", {0.5}, {TFormatUnit::fu_None}, {2}), "0,5000");
}

TEST_F(ValueStrTest, ArrayFormUsesTwoDecimalsAndTheProcessSeparator) {
  FormatSettings().DecimalSeparator = ',';
  // Without units the numbers are written as they stand. 2.345 has to be rounded to 2,35 and not
  // cut to 2,34, and the upper-case placeholder is accepted as well.
  EXPECT_EQ(TCustomNachweis::ValueStr("c1 = %v, c2 = %V", {150.0, 2.345}), "c1 = 150,00, c2 = 2,35");
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {
// The test classes declared above are in the same registry as the real types, so a faulty
// declaration of either would surface here.
TEST(ProofRecord, DeclarationsPassTheRegistryCheck) {
  EXPECT_NO_THROW(TypeRegistry::EnsureChecked());
  // Enumerations are registered under their unit name too, and the load type belongs to a
  // different unit from the proof kind.
  EXPECT_NE(TypeRegistry::FindType("CustomCalcNachweise.TNachweisKind"), nullptr);
  EXPECT_NE(TypeRegistry::FindType("DuebelTypes.TLoadType"), nullptr);
}
}  // namespace
}  // namespace korvant
