// Display names of proofs: column proofs by stored class name, anchor records by failure mode.
#include <gtest/gtest.h>

#include "tests/design/LanguageScope.h"
#include "design/results/AnchorUtils.h"
#include "design/results/ColumnUtils.h"
#include "design/proofs/NachweisClasses.h"

using namespace korvant;

namespace {

// The keys left out matter too: a name that needs one of them comes out with that part empty.
const char* const cProofNameTexts = R"({
  "TResColumn": {"ProofShearTransfer": "Shear transfer", "Compression": "compression"},
  "TResAnchor": {"FailureConcreteCone": "Concrete cone", "TensionLoad": "tension",
                 "SteelFailure": "Steel failure", "ConcreteFailure": "concrete failure",
                 "Interaction": "Interaction", "ConcreteEdgeFailure": "Concrete edge failure",
                 "SteelFailureWithLeverArm": "Steel with lever arm"}})";

}  // namespace

// Two-part names are joined by one blank and may mix the groups: "Concrete cone" comes from
// TResAnchor, "compression" from TResColumn. A class name without a rule is returned unchanged.
TEST(ProofName, ColumnProofsByExactClassName) {
  designtest::TLanguageScope texts(cProofNameTexts);
  struct Case { const char* name; const char* text; };
  const Case cases[] = {
      {"TNachweisQuerkraftUebertragung", "Shear transfer"},
      {"TNachweisStahlbetonquerkraftbemessung", "Shear transfer"},
      {"TNachweisBetonausbruchZug", "Concrete cone tension"},
      {"TNachweisBetonausbruchDruck", "Concrete cone compression"},
      {"TNachweisDruckStahlbruch", " compression"},  // first key missing: the other part with the space
      {"TNachweisBolzen", ""},                       // key missing: empty
      {"TNachweisUnbekannt", "TNachweisUnbekannt"},
      {"", ""},
      {"tnachweisbolzen", "tnachweisbolzen"},  // letter case counts
  };
  for (const auto& c : cases) EXPECT_EQ(TColumnUtils::ProofName(c.name), c.text) << c.name;
}

TEST(ProofName, AnchorRecordsByFailureModeClass) {
  designtest::TLanguageScope texts(cProofNameTexts);
  TNachweisList list;
  auto* cone = list.AddNew<TNachweisBetonausbruchEN1992_4_mech>();
  // The record is reached through list[0] below; the cast only marks the pointer as used.
  static_cast<void>(cone);
  EXPECT_EQ(TAnchorUtils::ProofName(*list[0]), "");  // key of the cone text not in the file

  // Going through the registered classes brings a newly registered proof into this test without a
  // change here.
  for (const TClassType* type : TCustomNachweis::RegisteredClasses()) {
    // Classes that cannot be instantiated have no record to name.
    if (!type->CanCreate()) continue;
    auto record = TCustomNachweis::CreateByClass(*type);
    const std::string name = TAnchorUtils::ProofName(*record);
    // IsClass also accepts derived classes, so the lever arm branch has to exclude the records
    // that are TCustomNachweisStahlVersagen as well. Records that match no branch are still
    // created and named, but not compared.
    if (record->IsClass<TCustomNachweisBetonkantenbruch>()) {
      EXPECT_EQ(name, "Concrete edge failure") << type->Name();
    } else if (record->IsClass<TCustomNachweisStahlVersagenVH>() && !record->IsClass<TCustomNachweisStahlVersagen>()) {
      EXPECT_EQ(name, "Steel with lever arm") << type->Name();
    } else if (record->IsClass<TCustomNachweisInteraktion>()) {
      // The failure kind is appended to the name after a blank. fkReinforcement adds nothing, not
      // even the blank. The name read before the branches is not used here, as it does not reflect
      // these kinds.
      record->FFailureKind = TFailureKind::fkSteel;
      EXPECT_EQ(TAnchorUtils::ProofName(*record), "Interaction Steel failure");
      record->FFailureKind = TFailureKind::fkConcrete;
      EXPECT_EQ(TAnchorUtils::ProofName(*record), "Interaction concrete failure");
      record->FFailureKind = TFailureKind::fkReinforcement;
      EXPECT_EQ(TAnchorUtils::ProofName(*record), "Interaction");
    }
  }
  TNachweisList others;
  // The base class has no failure mode of its own, so its class name is the result.
  EXPECT_EQ(TAnchorUtils::ProofName(*others.AddNew<TCustomNachweis>()), "TCustomNachweis");
}
