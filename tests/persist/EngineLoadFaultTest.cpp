// Guards loading against malformed and hostile input: nothing wrong is loaded and every error
// names its reason and member path; cycles and deep nesting stop with a clear error.

#include <algorithm>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "EngineTestTypes.h"

namespace enginetest {
namespace {

class EngineLoadFault : public ::testing::Test {
 protected:
};

// Unchanged means the load returns normally and leaves no trace in the object; Raises means it
// must throw with exactly the text in Message.
enum class TOutcome { Unchanged, Raises };

// One row of the table: the input, the options it runs under and what must come of it. Rows that
// share an input but differ in options, such as the ordinal 7 for FKind, show that the same bad
// value is skipped by default and raises once the matching Diag or Validation option is on.
struct FaultCase {
  const char* Name;
  const char* Json;
  // Called on a freshly built TPersistOptions, so a row states only what differs from the
  // defaults. It must hold a callable, because invoking an empty std::function throws
  // std::bad_function_call.
  std::function<void(TPersistOptions&)> Options;
  TOutcome Outcome;
  const char* Message;  // the whole text of the error, when it raises
};

void NoOptions(TPersistOptions&) {}

// The original object: every member set, so that a wrong load shows.
void FillOriginal(TRoot& root) {
  // FChild is not set here and stays null. The check after a raised error depends on that, so a
  // child added to the original would break it.
  root.FName = "keep";
  root.FCount = 5;
  // True differs from the member's default, so a load that took the text "false" as a value or
  // reset the member would change the saved text.
  root.FFlag = true;
  root.FValue = 1.5;
  root.FKind = TKind::k_Green;
  root.FKinds = {TKind::k_Green};
  root.FWhen = {45292};
  root.FId = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  root.FData = {9};
  root.FColor = ColorFromRGB(1, 2, 3);
}

TEST_F(EngineLoadFault, MalformedInputLoadsNothingWrong) {
  // The rows without an error come first, then those that raise. For a raising row the whole
  // message is compared, including the line breaks and the path, so any change of wording in the
  // engine has to be repeated here.
  const FaultCase cases[] = {
      {"text for an integer", R"({"FCount":"abc"})", NoOptions, TOutcome::Unchanged, ""},
      {"fraction beyond the integer range", R"({"FCount":1e12})", NoOptions, TOutcome::Unchanged, ""},
      {"number for a text", R"({"FName":12})", NoOptions, TOutcome::Unchanged, ""},
      {"array for a text", R"({"FName":["a"]})", NoOptions, TOutcome::Unchanged, ""},
      {"text for a Boolean", R"({"FFlag":"false"})", NoOptions, TOutcome::Unchanged, ""},
      {"object for a double", R"({"FValue":{}})", NoOptions, TOutcome::Unchanged, ""},
      {"unknown enumeration name", R"({"FKind":"k_Pink"})", NoOptions, TOutcome::Unchanged, ""},
      {"enumeration ordinal out of range", R"({"FKind":7})", NoOptions, TOutcome::Unchanged, ""},
      {"no date", R"({"FWhen":"2024-13-01"})", NoOptions, TOutcome::Unchanged, ""},
      {"GUID of the wrong kind", R"({"FId":5})", NoOptions, TOutcome::Unchanged, ""},
      {"binary that is no Base64", R"({"FData":"*not base64*"})", NoOptions, TOutcome::Unchanged, ""},
      {"binary prefix on a text that is no Base64", R"({"FData":"data:;base64,hello world"})", NoOptions,
       TOutcome::Unchanged, ""},
      {"record from a text", R"({"FPoint":"1,2"})", NoOptions, TOutcome::Unchanged, ""},
      {"wrong kind, members required", R"({"FName":"x","FCount":"abc"})",
       [](TPersistOptions& o) { o.Validation_AllFieldsOrPropsRequired = true; }, TOutcome::Raises,
       "xPersistence: Required field or prop is missing or of wrong type\r\nClass: EngineTest.TRoot\r\n"
       "Field or property: FCount\r\nCurrent path: EngineTest.TRoot: FCount"},
      {"enumeration ordinal out of range, diagnosed", R"({"FKind":7})",
       [](TPersistOptions& o) { o.Diag_EnumConvertError = true; }, TOutcome::Raises,
       "EngineTest.TRoot.FKind: TPersist.ToEnumerationDirect: Invalid value 7 for TKind\r\n"
       "Current path: EngineTest.TRoot: FKind"},
      {"unknown set element, diagnosed", R"({"FKinds":"[k_Red,k_Pink]"})",
       [](TPersistOptions& o) { o.Diag_EnumConvertError = true; }, TOutcome::Raises,
       "EngineTest.TRoot.FKinds: TPersist.ToSetInternal: Invalid value -1 for TSet<EngineTest.TKind>\r\n"
       "Current path: EngineTest.TRoot: FKinds"},
      {"no date, diagnosed", R"({"FWhen":"2024-13-01"})",
       [](TPersistOptions& o) { o.Diag_DateTimeConvertError = true; }, TOutcome::Raises,
       "EngineTest.TRoot.FWhen: TPersist.TUtils.String_ToDateTime: String could not be converted to datetime "
       "(2024-13-01)\r\nCurrent path: EngineTest.TRoot: FWhen"},
      {"null for an integer, diagnosed", R"({"FCount":null})",
       [](TPersistOptions& o) { o.Diag_NumberConvertError = true; }, TOutcome::Raises,
       "EngineTest.TRoot.FCount: TPersist.ToIntegerDirect: null could not be converted to Integer\r\n"
       "Current path: EngineTest.TRoot: FCount"},
      {"text for an integer, values must fit", R"({"FCount":"abc"})",
       [](TPersistOptions& o) { o.Validation_ValueFitsMember = true; }, TOutcome::Raises,
       "EngineTest.TRoot.FCount: the stored value does not fit the type Integer\r\n"
       "Current path: EngineTest.TRoot: FCount"},
      {"text for a record's field, values must fit", R"({"FPoint":{"X":"1","Y":2}})",
       [](TPersistOptions& o) { o.Validation_ValueFitsMember = true; }, TOutcome::Raises,
       "EngineTest.TRoot.FPoint: the stored value does not fit the type Double\r\n"
       "Current path: EngineTest.TRoot: FPoint.X"},
      {"number for a list, values must fit", R"({"FItems":5})",
       [](TPersistOptions& o) { o.Validation_ValueFitsMember = true; }, TOutcome::Raises,
       "EngineTest.TRoot.FItems: an object was expected\r\nCurrent path: EngineTest.TRoot: FItems"},
      {"malformed GUID text", R"({"FId":"{1234}"})", NoOptions, TOutcome::Raises,
       "EngineTest.TRoot.FId: '{1234}' is not a valid GUID value"},
      {"malformed colour text", R"({"FColor":"#GG0000"})", NoOptions, TOutcome::Raises,
       "EngineTest.TRoot.FColor: '#GG0000' is not a valid color value"},
      {"unused key", R"({"FCount":5,"Bogus":1,"Other":2})",
       [](TPersistOptions& o) { o.Validation_NoUnusedData = true; }, TOutcome::Raises,
       "xPersistence: Unused data\r\nKeys: Bogus, Other\r\nClass: EngineTest.TRoot\r\n"
       "Current path: EngineTest.TRoot"},
      {"unknown type name, diagnosed", R"({"FChild":{"@Type":"Nowhere.TGhost"}})",
       [](TPersistOptions& o) { o.Diag_TypeNotFound = true; }, TOutcome::Raises,
       "xPersistence: Type not found Nowhere.TGhost\r\nCurrent path: EngineTest.TRoot: FChild"},
      {"type name of an unrelated class", R"({"FChild":{"@Type":"EngineTest.TOther","FValue":1}})", NoOptions,
       TOutcome::Raises,
       "xPersistence: Type EngineTest.TOther is not EngineTest.TItem or derived from it\r\n"
       "Current path: EngineTest.TRoot: FChild"},
      {"type name of an enumeration", R"({"FChild":{"@Type":"EngineTest.TKind"}})", NoOptions, TOutcome::Raises,
       "xPersistence: Type EngineTest.TKind is not EngineTest.TItem or derived from it\r\n"
       "Current path: EngineTest.TRoot: FChild"},
      {"list item of an unrelated class",
       R"({"FItems":{"@Items":[{"FName":"a"},{"@Type":"EngineTest.TRoot"}]}})", NoOptions, TOutcome::Raises,
       "xPersistence: Type EngineTest.TRoot is not EngineTest.TItem or derived from it\r\n"
       "Current path: EngineTest.TRoot: FItems[1]"},
  };
  TRoot original;
  FillOriginal(original);
  // The reference comes from an object that is never loaded into. Comparing saved texts checks the
  // saved members in one step, but it cannot see what cAll leaves out, such as FSecret and Total.
  const std::string reference = SaveText(original, cAll);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Options and root are built anew for each row, so neither a switched-on option nor a
    // half-finished load can carry over into the next one.
    TPersistOptions options;
    c.Options(options);
    TRoot root;
    FillOriginal(root);
    if (c.Outcome == TOutcome::Raises) {
      try {
        LoadText(root, c.Json, cAll, &options);
        // ADD_FAILURE records the failure without throwing, so the handler below does not swallow
        // it. It is reached only when the load returned although the row expects an error.
        ADD_FAILURE() << "no error";
      } catch (const std::exception& e) {
        // Wrapping what() in std::string makes EXPECT_EQ compare characters; two plain C strings
        // would be compared by address.
        EXPECT_EQ(std::string(e.what()), c.Message);
      }
      // cAll creates null members on demand, so a load could have filled FChild before failing. It
      // has to be null still, above all in the rows whose "@Type" names an unrelated class or an
      // enumeration.
      EXPECT_EQ(root.FChild, nullptr);  // no object of a class the file chose
    } else {
      LoadText(root, c.Json, cAll, &options);
      // Saving again and comparing also catches a bad value that landed in some member other than
      // the one the row aims at.
      EXPECT_EQ(SaveText(root, cAll), reference);
    }
  }
}

TEST_F(EngineLoadFault, ErrorClassesAndTraceWithAlias) {
  TPersistOptions required;
  required.Validation_AllFieldsOrPropsRequired = true;
  TTagged tagged;
  // "FName" is saved under "name": the trace gives both.
  try {
    // The text has no "name" key, so FName counts as missing. FPlain is there, and FOwned counts
    // as present although its value is null, as the next load confirms. FKept is left out as well,
    // but the error must name FName.
    LoadText(tagged, R"({"FPlain":1,"FOwned":null})", cProjectInstanceOptions, &required);
    ADD_FAILURE() << "no error";
  } catch (const EMissingDataForFieldOrProp& e) {
    EXPECT_EQ(std::string(e.what()),
              "xPersistence: Required field or prop is missing or of wrong type\r\nClass: EngineTest.TTagged\r\n"
              "Field or property: FName alias name\r\nCurrent path: EngineTest.TTagged: FName");
  }
  // FKept is exempt from the check; keys named by DoNotValidateKeys are no unused data.
  TPersistOptions strict = required;
  // strict is a copy of required, so both checks are active in the two loads that follow.
  strict.Validation_NoUnusedData = true;
  EXPECT_NO_THROW(LoadText(tagged, R"({"name":"n","FPlain":1,"FOwned":null,"legacy":1,"old":2})",
                           cProjectInstanceOptions, &strict));
  // The key here is "legacy " with a trailing blank. It must not match the exempt name "legacy",
  // so it counts as unused and raises.
  EXPECT_THROW(LoadText(tagged, R"({"name":"n","FPlain":1,"FOwned":null,"legacy ":1})", cProjectInstanceOptions,
                        &strict),
               EUnusedData);
}

TEST_F(EngineLoadFault, UnusedDataIsCollectedWithItsPathWhenAsked) {
  // Keys no member knows, at every level (root, record, owned object, list item, beside the
  // items), each named with the member path of its object; everything else loads.
  TPersist persist;
  persist.Options().Validation_NoUnusedData = true;
  std::vector<TPersist::TUnusedData> unused;
  // The collector has to be set before the load. With it in place, unused keys are added to the
  // vector and the load goes on, where the option alone would raise EUnusedData.
  persist.CollectUnusedData(&unused);
  // The load below receives only the tree, so the options and the collector reach it through the
  // TPersist given to Parse. For that reason persist is declared first and outlives the tree. The
  // "@Type" keys of the items are understood by the engine and must not be reported.
  auto tree = Parse(persist, R"({"FName":"n","Bogus":1,"FPoint":{"X":1,"Z":2},"FChild":{"FName":"c","Extra":true},)"
                             R"("FItems":{"@Items":[{"FName":"a","@Type":"EngineTest.TItem"},)"
                             R"({"FName":"b","Odd":0,"@Type":"EngineTest.TItem"}],"Beside":1},"FCount":4})");
  TRoot root;
  ASSERT_TRUE(TPersist_Abstract::Object_LoadFromPersistObject(tree.get(), root, cAll));
  EXPECT_EQ(root.FName, "n");
  EXPECT_EQ(root.FCount, 4);
  EXPECT_EQ(root.FPoint.X, 1);
  ASSERT_NE(root.FChild, nullptr);
  EXPECT_EQ(root.FChild->FName, "c");
  ASSERT_EQ(root.FItems.size(), 2u);
  EXPECT_EQ(root.FItems[1]->FName, "b");
  std::vector<std::string> found;
  // The root object has an empty path, so its key stands alone as "Bogus". For the second item,
  // path "FItems[1]" and key "Odd" give "FItems[1].Odd".
  for (const auto& node : unused)
    for (const auto& key : node.Keys) found.push_back(node.Path.empty() ? key : node.Path + "." + key);
  // Sorting frees the check from the order in which the walk meets the keys. In the expected list
  // "FItems.Beside" precedes "FItems[1].Odd" because '.' sorts before '['.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"Bogus", "FChild.Extra", "FItems.Beside", "FItems[1].Odd", "FPoint.Z"}));
}

TEST_F(EngineLoadFault, CyclesStopWithAClearError) {
  TNode a, b;
  a.FName = "a";
  b.FName = "b";
  // The two peers point at each other, so the walk goes a, b, a and would never end. Nothing is
  // owned through FPeer, so both nodes are still destroyed normally.
  a.FPeer = &b;
  b.FPeer = &a;
  // The cycle has to be caught with the option off as well as on; Diag_InfiniteLoop must not be
  // what keeps a save from running forever.
  for (bool diagnose : {false, true}) {
    TPersistOptions options;
    options.Diag_InfiniteLoop = diagnose;
    try {
      SaveText(a, cProjectInstanceOptions, &options);
      ADD_FAILURE() << "no error";
    } catch (const EInfiniteLoop& e) {
      // rfind with start position 0 can only match at the beginning, so this is a prefix test. The
      // remaining text is left open, apart from the path "FPeer.FPeer", the two steps that lead
      // from a back to a.
      EXPECT_EQ(std::string(e.what()).rfind("xPersistence: Infinite loop", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find("FPeer.FPeer"), std::string::npos) << e.what();
    }
  }
  // One object reached twice without a cycle is no loop.
  TNode shared, owner;
  owner.FNext = std::make_unique<TNode>();
  owner.FPeer = &shared;
  // shared is reached as owner.FPeer and again as owner.FNext.FPeer, but it leads back to neither.
  // Loop detection that rejected every object seen before would fail here.
  owner.FNext->FPeer = &shared;
  EXPECT_NO_THROW(SaveText(owner, cProjectInstanceOptions));
}

TEST_F(EngineLoadFault, VisitCountRaisesAfterFiveHundred) {
  TPersist persist;
  persist.Options().Diag_InfiniteLoop = true;
  TNode node;
  const TObjectRef ref = ObjectRefOf(node);
  // The first 500 visits of the same object must pass, and an exception in this loop fails the
  // test. Visit 501 raises, and after the reset counting starts afresh, so one more visit passes.
  for (int i = 0; i < 500; ++i) persist.Diag_InfiniteLoopCheckAndWarn(ref, "n", nullptr);
  EXPECT_THROW(persist.Diag_InfiniteLoopCheckAndWarn(ref, "n", nullptr), EInfiniteLoop);
  persist.Diag_InfiniteLoopReset();
  EXPECT_NO_THROW(persist.Diag_InfiniteLoopCheckAndWarn(ref, "n", nullptr));
}

TEST_F(EngineLoadFault, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  std::string json;
  const int depth = 400;  // below the parser's limit, above the walk's
  // Builds 400 nested "FNext" objects around an empty innermost one, then closes them all. The
  // load uses cAll because null members must be created for the walk to follow the text downwards.
  for (int i = 0; i < depth; ++i) json += R"({"FNext":)";
  json += "{}";
  for (int i = 0; i < depth; ++i) json += "}";
  TNode node;
  try {
    LoadText(node, json, cAll);
    ADD_FAILURE() << "no error";
  } catch (const EInfiniteLoop& e) {
    EXPECT_EQ(std::string(e.what()).rfind("xPersistence: Nesting too deep", 0), 0u);
  }
}

TEST_F(EngineLoadFault, ListAttributeOnANonListClass) {
  // The attribute asks for list handling on FValue, whose class TOther is registered with a plain
  // field and no list. The class is local so that no other test meets this broken registration.
  struct TPlain {
    virtual ~TPlain() = default;
    TOther FValue;
  };
  // A static initializer runs once per process, so the type is not registered a second time when
  // the test is repeated in the same run.
  static const bool registered = [] {
    TypeRegistry::Class<TPlain>("EngineTest.TPlainHolder").Field("FValue", &TPlain::FValue)
        .Attr("FValue", PersistList({.ClearBeforeLoad = true, .Compact = true}));
    return true;
  }();
  (void)registered;
  TPlain plain;
  // The same mistake gives two kinds of error: EAssertionFailed by default, and EListTypeError
  // with class and path once Diag_ListTypeError is on.
  EXPECT_THROW(SaveText(plain, cAll), EAssertionFailed);  // "ListInfo invalid: EngineTest.TOther"
  TPersistOptions diagnose;
  diagnose.Diag_ListTypeError = true;
  try {
    SaveText(plain, cAll, &diagnose);
    ADD_FAILURE() << "no error";
  } catch (const EListTypeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "xPersistence: Wrong [PersistList]\r\nClass: EngineTest.TOther\r\n"
              "Current path: EngineTest.TPlainHolder: FValue");
  }
}

}  // namespace
}  // namespace enginetest
