// Guards the automatic list persistence: object and compact forms, root lists, item types,
// members beside the items and which classes count as lists.

#include <gtest/gtest.h>

#include "EngineTestTypes.h"

namespace enginetest {
namespace {

// The list carries no attribute here, so its JSON form follows the options: an object with
// "@Items" by default, a bare array once AutoList_Compact is set.
class THolder {
 public:
  virtual ~THolder() = default;
  TList<int> Values;
};
KORVANT_PERSIST_LOCAL_CLASS(ListTest, THolder, void, Values);

class TCompactHolder {
 public:
  virtual ~TCompactHolder() = default;
  TList<int> Values;
};
KORVANT_PERSIST_LOCAL_CLASS_WITH(ListTest, TCompactHolder, void, Values) {
  // The attribute fixes the bare array form for this member without any option being set.
  // ClearBeforeLoad makes a load replace the items and not append to them.
  c.Attr("Values", PersistList({.ClearBeforeLoad = true, .Compact = true}));
}

// Both members have the same type and differ in the attribute alone, so a difference in their JSON
// comes from the attribute.
class TBagHolder {
 public:
  virtual ~TBagHolder() = default;
  TNumberBag Plain;
  TNumberBag Marked;
};
KORVANT_PERSIST_LOCAL_CLASS_WITH(ListTest, TBagHolder, void, Plain, Marked) {
  c.Attr("Marked", PersistList({.ClearBeforeLoad = true, .Compact = false}));
}

class TItemsHolder {
 public:
  virtual ~TItemsHolder() = default;
  std::vector<std::unique_ptr<TItem>> Items;  // an object list without a class of its own
};
KORVANT_PERSIST_LOCAL_CLASS_WITH(ListTest, TItemsHolder, void, Items) {
  // The attribute turns a plain vector of owned objects into an object list, and Compact writes it
  // as a bare array without the "@Items" wrapper.
  c.Attr("Items", PersistObjectList({.ClearBeforeLoad = true, .Compact = true}));
}

class ListAuto : public ::testing::Test {
 protected:
};

TEST_F(ListAuto, ValueListForms) {
  THolder holder;
  holder.Values = {1, 2, 3};
  TCompactHolder compact;
  compact.Values = {1, 2, 3};
  EXPECT_EQ(SaveText(holder, cAll), R"({"Values":{"@Items":[1,2,3]}})");
  EXPECT_EQ(SaveText(compact, cAll), R"({"Values":[1,2,3]})");
  // Same class and same values as in the first expectation; the option alone changes the default
  // form for lists without an attribute.
  TPersistOptions compactDefault;
  compactDefault.AutoList_Compact = true;
  EXPECT_EQ(SaveText(holder, cAll, &compactDefault), R"({"Values":[1,2,3]})");

  struct Case {
    const char* Json;
    std::vector<int> Expected;
  };
  // The target starts as {9} in each row, which tells a cleared list from an untouched one. An
  // empty object clears it, while null or a missing key leaves the 9.
  const Case cases[] = {
      {R"({"Values":{"@Items":[4,5]}})", {4, 5}},
      {R"({"Values":{"@Items":[]}})", {}},
      {R"({"Values":{}})", {}},              // no "@Items": no items
      {R"({"Values":null})", {9}},           // no node: the list stays
      {R"({})", {9}},
      {R"({"Values":{"@Items":[1,"x",3]}})", {1, 0, 3}},  // an item that does not convert is 0
  };
  for (const auto& c : cases) {
    THolder loaded;
    loaded.Values = {9};
    LoadText(loaded, c.Json, cAll);
    // The cast views the list as a plain vector, so it compares with Expected element by element.
    EXPECT_EQ(static_cast<std::vector<int>&>(loaded.Values), c.Expected) << c.Json;
  }
  TCompactHolder loaded;
  LoadText(loaded, R"({"Values":[7,8]})", cAll);
  EXPECT_EQ(static_cast<std::vector<int>&>(loaded.Values), (std::vector<int>{7, 8}));
  // An object in place of the compact array is read only from untyped data, in logical key order.
  std::string keys;
  // The parentheses make the right operand a std::string, without which the separator could not be
  // joined by +. The result is "0":0,"1":1 and so on up to "10":10.
  for (int i = 0; i <= 10; ++i) keys += (i ? "," : "") + ("\"" + std::to_string(i) + "\":" + std::to_string(i));
  const std::string untyped = R"({"Values":{)" + keys + "}}";
  LoadText(loaded, untyped, cAll);
  // Without the permission the object is passed over and the list is not even cleared, so 7 and 8
  // from the load before remain.
  EXPECT_EQ(static_cast<std::vector<int>&>(loaded.Values), (std::vector<int>{7, 8}));
  TPersistOptions allow;
  allow.AllowLoadFromUntyped = true;
  LoadText(loaded, untyped, cAll, &allow);
  // Eleven entries are needed to show the key order: a text sort would put "10" right after "1",
  // the logical order puts it last. That 7 and 8 are gone shows the clearing before the load.
  EXPECT_EQ(static_cast<std::vector<int>&>(loaded.Values), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ListAuto, RootListsReadBackAsTheyAreSaved) {
  TList<int> list{5, 6};
  TPersistOptions compact;
  compact.AutoList_Compact = true;
  {
    TPersist persist;
    persist.Options().Assign(&compact);
    TPersistValue_Object* root = persist.CreateRootObject();
    // The root is a JSON object and cannot become a bare array, so a compact root list writes its
    // items as members named by their index.
    TPersist_Abstract::Object_SaveToPersistObject(list, root, cAll);
    EXPECT_EQ(Compact(root), R"({"0":5,"1":6})");
    std::string tag;
    // The meta entry supplies an element name for XML, where a name may not begin with a digit and
    // the index keys could not serve as tags.
    ASSERT_TRUE(root->Meta_TryGetValue("XmlObjectKeyOverrideTageName", tag));
    EXPECT_EQ(tag, "item");
  }
  TList<int> loaded;
  // The items follow the numeric value of their keys. Both document order and text order would
  // give 5, 7, 6. The gap between 2 and 10 leaves no empty entries.
  LoadText(loaded, R"({"0":5,"10":7,"2":6})", cAll, &compact);
  EXPECT_EQ(static_cast<std::vector<int>&>(loaded), (std::vector<int>{5, 6, 7}));
  // Without the compact option the root list uses the "@Items" form, and the load below reads it
  // with the default options.
  EXPECT_EQ(SaveText(list, cAll), R"({"@Items":[5,6]})");
  LoadText(loaded, R"({"@Items":[1]})", cAll);
  EXPECT_EQ(static_cast<std::vector<int>&>(loaded), (std::vector<int>{1}));
}

TEST_F(ListAuto, ObjectListsWithSubclassesAndTypeNames) {
  TItemList list;
  list.FVersion = 2;
  list.Add(std::make_unique<TItem>())->FName = "a";
  // Add takes over the object and returns it as the base type, so the cast is needed to reach
  // FFactor.
  auto* special = static_cast<TSpecialItem*>(list.Add(std::make_unique<TSpecialItem>()));
  special->FFactor = 0.5;
  struct Case {
    TPersistInstanceTypeName TypeName;
    const char* Text;
    bool Subclass;
  };
  // Subclass tells whether the second element comes back as TSpecialItem. Without "@Type" it loads
  // as a plain TItem and its FFactor has no place to go. pitSaveTypeInObjectList puts "@Type" last
  // in the elements; pitAlwaysSaveType puts it first and names the list itself too.
  const Case cases[] = {
      {pitSaveTypeInObjectList,
       R"({"@Items":[{"FName":"a","FCount":0,"@Type":"EngineTest.TItem"},)"
       R"({"FFactor":0.5,"FName":"","FCount":0,"@Type":"EngineTest.TSpecialItem"}],"FVersion":2})",
       true},
      {pitNeverSaveType, R"({"@Items":[{"FName":"a","FCount":0},{"FFactor":0.5,"FName":"","FCount":0}],"FVersion":2})",
       false},
      {pitAlwaysSaveType,
       R"({"@Type":"EngineTest.TItemList","@Items":[{"@Type":"EngineTest.TItem","FName":"a","FCount":0},)"
       R"({"@Type":"EngineTest.TSpecialItem","FFactor":0.5,"FName":"","FCount":0}],"FVersion":2})",
       true},
  };
  for (const auto& c : cases) {
    // The same options serve saving and loading. picNeverCreate does not stop the loader from
    // creating list elements, as the empty list comes back with two.
    const auto options = TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picNeverCreate, c.TypeName);
    const std::string text = SaveText(list, options);
    EXPECT_EQ(text, c.Text);
    TItemList loaded;
    LoadText(loaded, text, options);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.FVersion, 2);
    EXPECT_EQ(loaded[0]->FName, "a");
    EXPECT_EQ(dynamic_cast<TSpecialItem*>(loaded[1].get()) != nullptr, c.Subclass);
  }
  // Elements that are no objects are skipped; null keeps an empty entry.
  TItemList loaded;
  LoadText(loaded, R"({"@Items":[{"FName":"a"},3,{"FName":"b"},"x"]})", cAll);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1]->FName, "b");
  // The load goes into the list that already holds two items. The size is still 2 afterwards, so
  // the old items were replaced.
  LoadText(loaded, R"({"@Items":[null,{"FName":"b"}]})", cAll);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], nullptr);
  // The null entry is written back as null and keeps its position, so the indexes of the items
  // after it do not shift.
  EXPECT_EQ(SaveText(loaded, cAll), R"({"@Items":[null,{"FName":"b","FCount":0,"@Type":"EngineTest.TItem"}],"FVersion":0})");
}

TEST_F(ListAuto, PlainObjectListMembersAndMarkedListClasses) {
  TItemsHolder holder;
  holder.Items.push_back(std::make_unique<TSpecialItem>());
  const std::string text = SaveText(holder, cAll);
  // The element's dynamic class decides what is written: FFactor and the type name appear although
  // the vector holds TItem pointers.
  EXPECT_EQ(text, R"({"Items":[{"FFactor":0,"FName":"","FCount":0,"@Type":"EngineTest.TSpecialItem"}]})");
  TItemsHolder loaded;
  LoadText(loaded, text, cAll);
  ASSERT_EQ(loaded.Items.size(), 1u);
  EXPECT_NE(dynamic_cast<TSpecialItem*>(loaded.Items[0].get()), nullptr);

  // A list class of its own is a list only where an attribute says so; its marked members only.
  TBagHolder bags;
  bags.Plain.FItems = {1};
  bags.Marked.FItems = {2};
  // This value must not show up in the text: saved as a list, Marked writes its items and leaves
  // FUnused out, while Plain does the reverse.
  bags.Marked.FUnused = 5;
  EXPECT_EQ(SaveText(bags, cAll), R"({"Plain":{"FUnused":0},"Marked":{"@Items":[2]}})");
  // Derived from an object list, the class is never taken for a value list.
  EXPECT_TRUE(TPersist::IsObjectList(TypeOf<TItemList>().AsClass()));
  EXPECT_FALSE(TPersist::IsList(TypeOf<TItemList>().AsClass()));
  EXPECT_TRUE(TPersist::IsList(TypeOf<TList<int>>().AsClass()));
  // The question is put to the class alone, so the attribute that made the member Marked a list
  // does not count here.
  EXPECT_FALSE(TPersist::IsList(TypeOf<TNumberBag>().AsClass()));
  // With attributes required, unmarked lists are saved member by member.
  THolder holderOfValues;
  holderOfValues.Values = {1};
  TPersistOptions require;
  require.AutoList_RequireAttributes = true;
  // The value 1 is not in the text, because the list is treated as an ordinary object and its
  // items are not among the members written.
  EXPECT_EQ(SaveText(holderOfValues, cAll, &require), R"({"Values":{}})");
  // The diagnostic option turns this silent loss of the items into an exception on the same save.
  require.Diag_ListTypeError = true;
  EXPECT_THROW(SaveText(holderOfValues, cAll, &require), EListTypeError);  // "Missing [PersistList]"
}

}  // namespace
}  // namespace enginetest
