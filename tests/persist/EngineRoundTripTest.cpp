// Guards the object walk: the exact tree text of registered objects and their round trips.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "EngineTestTypes.h"

namespace enginetest {
namespace {

// Gives each member a value other than its default, so one that is dropped or mixed up changes the
// text. FSecret and Total are set too, although cGolden lacks them: their absence shows that the
// attribute and the choice of fields take effect. A change to a saved value here needs the same
// change in cGolden.
std::unique_ptr<TRoot> MakeRoot() {
  auto root = std::make_unique<TRoot>();
  root->FName = "Pos 1";
  root->FCount = 3;
  root->FBig = 1234567890123;
  root->FFlag = true;
  root->FValue = 2.5;
  root->FKind = TKind::k_Blue;
  root->FKinds = {TKind::k_Red, TKind::k_Blue};
  root->FWhen = {45356.75};  // 2024-01-01 is day 45292; + 31 + 29 + 4 days, 18:00
  root->FId = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  root->FData = {1, 2, 3};  // Base64 "AQID"
  root->FColor = ColorFromRGB(255, 0, 0);
  root->FPoint = {1.5, -2};
  root->FArray = {0.1, 3};
  root->FChild = std::make_unique<TItem>();
  root->FChild->FName = "c";
  root->FChild->FCount = 1;
  auto a = std::make_unique<TItem>();
  a->FName = "a";
  a->FCount = 1;
  // A subclass in a list of TItem: its own FFactor is written before the inherited fields, and
  // only its type name lets a load create the right class again.
  auto b = std::make_unique<TSpecialItem>();
  b->FName = "b";
  b->FCount = 2;
  b->FFactor = 1.5;
  root->FItems.Add(std::move(a));
  root->FItems.Add(std::move(b));
  root->FNumbers = {1, 2, 3};
  auto x = std::make_unique<TItem>();
  // FCount keeps its default and still appears in cGolden as "FCount":0, so default values are
  // written and not left out.
  x->FName = "x";
  root->FItemList.Add(std::move(x));
  root->FItemList.FVersion = 4;
  root->FSecret = "never saved";
  root->SetTotal(9);
  return root;
}

// Written by hand from the rules: fields in declaration order, own members before the base's,
// enumerations and sets by name, the date without "T", binary as a data URI, object lists as
// "@Items" with the type name after each item's fields, compact lists as a bare array.
constexpr const char* cGolden =
    R"({"FName":"Pos 1","FCount":3,"FBig":1234567890123,"FFlag":true,"FValue":2.5,"FKind":"k_Blue",)"
    R"("FKinds":"[k_Red,k_Blue]","FWhen":"2024-03-05 18:00:00.000",)"
    R"("FId":"{01234567-89AB-CDEF-0123-456789ABCDEF}","FData":"data:;base64,AQID","FColor":"#FF0000",)"
    R"("FPoint":{"X":1.5,"Y":-2},"FArray":[0.1,3],"FChild":{"FName":"c","FCount":1},)"
    R"("FItems":{"@Items":[{"FName":"a","FCount":1,"@Type":"EngineTest.TItem"},)"
    R"({"FFactor":1.5,"FName":"b","FCount":2,"@Type":"EngineTest.TSpecialItem"}]},)"
    R"("FNumbers":[1,2,3],)"
    R"("FItemList":{"@Items":[{"FName":"x","FCount":0,"@Type":"EngineTest.TItem"}],"FVersion":4}})";

class EngineRoundTrip : public ::testing::Test {
 protected:
};

TEST_F(EngineRoundTrip, GoldenTextAndRoundTrip) {
  const auto root = MakeRoot();
  // Save and load are each checked against the handwritten text, not just against each other; a
  // mistake made the same way in both directions would survive a plain round trip.
  EXPECT_EQ(SaveText(*root, cAll), cGolden);

  TRoot loaded;
  LoadText(loaded, cGolden, cAll);
  EXPECT_EQ(SaveText(loaded, cAll), cGolden);
  EXPECT_EQ(loaded.FKinds, root->FKinds);
  EXPECT_EQ(loaded.FId, root->FId);
  EXPECT_EQ(loaded.FData, root->FData);
  EXPECT_EQ(loaded.FWhen, root->FWhen);
  ASSERT_EQ(loaded.FItems.size(), 2u);
  // In the text "@Type" follows the item's fields, yet the object has to be created before they
  // can be filled. The cast proves that the name was found in time and that a TSpecialItem, not a
  // TItem, was created.
  auto* special = dynamic_cast<TSpecialItem*>(loaded.FItems[1].get());
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->FFactor, 1.5);
  EXPECT_EQ(loaded.FSecret, "");
  EXPECT_EQ(loaded.GetTotal(), 0);  // properties are not fields
}

TEST_F(EngineRoundTrip, CompressedAndPlainFileFormsReadBack) {
  const auto root = MakeRoot();
  for (auto compression : {pscCompressed, pscUncompressed}) {
    // Each form gets its own stream, so no bytes or read position are left over from the other
    // one.
    std::stringstream stream;
    Object_SaveToStream(*root, &stream, cAll, {compression, psoCompact});
    TRoot loaded;
    std::string error;
    // A failed load is reported through the return value and the error text, which is printed with
    // the assertion. ASSERT stops the test here, since comparing a half-loaded object would tell
    // nothing.
    ASSERT_TRUE(Object_LoadFromStream(TPersist_Json_Jdo(), &stream, loaded, cAll, &error)) << error;
    EXPECT_EQ(SaveText(loaded, cAll), cGolden);
  }
}

TEST_F(EngineRoundTrip, TextThatLooksLikeBinaryDataReadsBack) {
  // A user may paste a data URL: a text member reads back the same text, valid Base64 after
  // the prefix or not.
  for (const char* text : {"data:;base64,hello world", "data:;base64,TWFu", "data:;base64,", "data:;base64,AAEC\r\n"}) {
    // Names the text under test in any failure message, as the loop body is the same for all of
    // them.
    SCOPED_TRACE(text);
    TRoot root;
    root.FName = text;
    TRoot loaded;
    LoadText(loaded, SaveText(root, cAll), cAll);
    EXPECT_EQ(loaded.FName, text);
  }
  // A binary member still reads the bytes of such a text, also as older files wrote it (line
  // break after the Base64).
  TRoot binary;
  // In the raw string \r\n is a JSON escape, so the parser hands over a real line break after the
  // Base64. "TWFu" decodes to the bytes 77, 97, 110, which are the letters M, a, n.
  LoadText(binary, R"({"FData":"data:;base64,TWFu\r\n"})", cAll);
  EXPECT_EQ(binary.FData, (TBytes{'M', 'a', 'n'}));
}

TEST_F(EngineRoundTrip, NonFiniteNumbersFollowTheOptions) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double Value;
    bool AsString;
    const char* Text;
    double Loaded;  // NaN: loads as NaN
  };
  // With the options off, all three special values are written as null, so the sign and the kind
  // are lost and each reads back as NaN. With them on, they are quoted names that read back
  // exactly. The finite 1.25 stays a bare number even then.
  const Case cases[] = {
      {inf, false, "null", nan},        {-inf, false, "null", nan},         {nan, false, "null", nan},
      {inf, true, "\"Infinity\"", inf}, {-inf, true, "\"-Infinity\"", -inf}, {nan, true, "\"NaN\"", nan},
      {1.25, true, "1.25", 1.25},
  };
  for (const auto& c : cases) {
    TPersist persist;
    persist.Options().PersistInfinityAsString = c.AsString;
    persist.Options().PersistNanAsString = c.AsString;
    TPersistValue_Array* array = persist.CreateRootArray();
    array->Add_PersistValue(persist.FromValueOf(c.Value));
    EXPECT_EQ(Compact(array), "[" + std::string(c.Text) + "]");
    // No row expects 0, so a conversion that reports success without writing the value is noticed.
    double loaded = 0;
    ASSERT_TRUE(persist.TryTo(array->GetValueByIndex(0), loaded));
    // NaN is unequal to itself, so an equality check could never pass for it.
    if (std::isnan(c.Loaded)) EXPECT_TRUE(std::isnan(loaded)) << c.Text;
    else EXPECT_EQ(loaded, c.Loaded) << c.Text;
  }
}

TEST_F(EngineRoundTrip, TypeNameCreatesTheSubclassOfAMember) {
  TRoot source;
  auto special = std::make_unique<TSpecialItem>();
  special->FFactor = 2;
  source.FChild = std::move(special);
  // pitAlwaysSaveType also writes the type for a single member such as FChild, where cAll writes
  // it only for items of object lists. Here "@Type" comes before the fields, in list items after
  // them.
  const auto always = TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picCreateIfNil,
                                                      pitAlwaysSaveType);
  const std::string text = SaveText(source, always);
  EXPECT_NE(text.find(R"("FChild":{"@Type":"EngineTest.TSpecialItem","FFactor":2,)"), std::string::npos) << text;

  TRoot withType;
  LoadText(withType, text, always);
  ASSERT_NE(dynamic_cast<TSpecialItem*>(withType.FChild.get()), nullptr);
  EXPECT_EQ(static_cast<TSpecialItem*>(withType.FChild.get())->FFactor, 2);

  TRoot withoutType;
  LoadText(withoutType, R"({"FChild":{"FName":"n"}})", cAll);
  ASSERT_NE(withoutType.FChild, nullptr);
  const TItem& child = *withoutType.FChild;
  // typeid on a reference to a polymorphic class gives the class of the actual object. Without
  // "@Type" that must be exactly TItem, the declared class of the member.
  EXPECT_EQ(typeid(child), typeid(TItem));
  EXPECT_EQ(withoutType.FChild->FName, "n");

  TRoot neverCreate;
  // With cProjectInstanceOptions a null member stays null although the text holds an object for
  // it; cAll, used just above, creates it.
  LoadText(neverCreate, R"({"FChild":{"FName":"n"}})", cProjectInstanceOptions);
  EXPECT_EQ(neverCreate.FChild, nullptr);
}

TEST_F(EngineRoundTrip, NestedObjectsFollowTheInstanceOptions) {
  TTagged tagged;  // FOwned is marked Persist
  TNode node;      // nothing marked
  struct Case {
    TPersistInstanceNested Nested;
    const char* Tagged;
    const char* Node;
  };
  // FOwned is written under both settings because it is marked Persist. The unmarked FNext and
  // FPeer disappear from the text once nested instances are excluded.
  const Case cases[] = {
      {pinIncludedNestedInstances, R"({"name":"","FPlain":0,"FKept":0,"FOwned":null})",
       R"({"FName":"","FNext":null,"FPeer":null})"},
      {pinExcludeNestedInstances, R"({"name":"","FPlain":0,"FKept":0,"FOwned":null})", R"({"FName":""})"},
  };
  for (const auto& c : cases) {
    const auto options = TPersistInstanceOptions::Create(pidFields, c.Nested, picNeverCreate, pitNeverSaveType);
    EXPECT_EQ(SaveText(tagged, options), c.Tagged);
    EXPECT_EQ(SaveText(node, options), c.Node);
  }
}

TEST_F(EngineRoundTrip, MemberSelectionAndPropertyRules) {
  TTaggedChild child;
  child.FName = "n";
  child.FOwn = 0.5;
  child.SetDouble(4);
  child.SetLetter(u'Z');
  struct Case {
    TPersistInstanceData Data;
    const char* Text;
  };
  // The two "declared" selections take members of TTaggedChild alone: it adds the field FOwn but
  // registers no property, hence "{}". The plain selections include those of TTagged, own fields
  // first. An empty set is written as an empty text.
  const Case cases[] = {
      {pidFields, R"({"FOwn":0.5,"name":"n","FPlain":0,"FKept":0,"FOwned":null})"},
      {pidDeclaredFields, R"({"FOwn":0.5})"},
      {pidProperties, R"({"Double":4,"ReadOnly":7,"Letter":"Z","Kinds":""})"},
      {pidDeclaredProperties, "{}"},
      {pidNone, "{}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SaveText(child, TPersistInstanceOptions::Create(c.Data, pinIncludedNestedInstances, picNeverCreate,
                                                              pitNeverSaveType)),
              c.Text);

  // A read-only property is skipped on load; a character takes only a one-character text.
  TTagged loaded;
  const auto properties =
      TPersistInstanceOptions::Create(pidProperties, pinIncludedNestedInstances, picNeverCreate, pitNeverSaveType);
  // Double is changed to show that the load really ran, while ReadOnly is passed over without an
  // error and the two-character "xy" leaves the letter at its initial 'a'.
  LoadText(loaded, R"({"Double":8,"ReadOnly":1,"Letter":"xy"})", properties);
  EXPECT_EQ(loaded.GetDouble(), 8);
  EXPECT_EQ(loaded.GetLetter(), u'a');
  // This letter takes two bytes in UTF-8 but is one char16_t, so the length has to be judged by
  // characters, not by bytes.
  LoadText(loaded, R"({"Letter":"ä"})", properties);
  EXPECT_EQ(loaded.GetLetter(), u'\u00E4');
}

TEST_F(EngineRoundTrip, NameConversionAndTypeNames) {
  TItem item;
  item.FName = "i";
  TPersistOptions camel;
  camel.NameConversion = pncPascalCase_CamelCase;
  camel.NameTypeString = "$type";
  const auto always =
      TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picNeverCreate, pitAlwaysSaveType);
  EXPECT_EQ(SaveText(item, always, &camel), R"({"$type":"EngineTest.TItem","fName":"i","fCount":0})");
  TItem loaded;
  // Both spellings are in the text, and the value must come from the converted name "fName",
  // giving "j". A load that matched the member's own name would end with "k".
  LoadText(loaded, R"({"fName":"j","FName":"k"})", always, &camel);
  EXPECT_EQ(loaded.FName, "j");
}

}  // namespace
}  // namespace enginetest
