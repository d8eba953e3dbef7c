// Guards the type registry, the attributes and options, the member path and the interceptor
// lookup of the persistence engine.

#include <gtest/gtest.h>

#include "EngineTestTypes.h"

namespace enginetest {
namespace {

// Checks that types described under unit-qualified names can be looked up, listed member by member
// and used to save and load objects. The tests start from TypeOf, TypeRegistry or a TPersist
// context and compare the resulting names, nodes or JSON text with literals. Registry entries and
// the global option defaults are shared by the whole process, so the deliberately bad
// registrations run in a child process and the changed defaults are replaced again. Interceptors
// and type mappings are registered on a single TPersist instead.
class Registry : public ::testing::Test {
 protected:
};

// Keeps the order of the members, so comparing the result with a vector checks the order as well
// as the names.
std::vector<std::string> Names(const std::vector<const TRttiMember*>& members) {
  std::vector<std::string> names;
  for (const auto* m : members) names.push_back(m->Name());
  return names;
}

TEST_F(Registry, DescriptionsNamesAndMemberOrder) {
  const TClassType* child = TypeOf<TTaggedChild>().AsClass();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->QualifiedName(), "EngineTest.TTaggedChild");
  EXPECT_EQ(child->Name(), "TTaggedChild");
  EXPECT_EQ(child->UnitName(), "EngineTest");
  EXPECT_EQ(child->Base(), TypeOf<TTagged>().AsClass());
  // GetFields covers the whole class chain, five names here, while DeclaredFields counts just the
  // one field that the class adds itself.
  EXPECT_EQ(Names(child->GetFields()), (std::vector<std::string>{"FOwn", "FName", "FPlain", "FKept", "FOwned"}));
  EXPECT_EQ(child->DeclaredFields().size(), 1u);
  EXPECT_EQ(Names(child->GetProperties()), (std::vector<std::string>{"Double", "ReadOnly", "Letter", "Kinds"}));
  EXPECT_FALSE(child->GetProperties()[1]->IsWritable());

  // The lookup ignores case and returns the same description object as TypeOf, so addresses can be
  // compared. An unknown name gives null and does not raise.
  EXPECT_EQ(TypeRegistry::FindType("enginetest.tspecialitem"), &TypeOf<TSpecialItem>());
  EXPECT_EQ(TypeRegistry::FindType("System.Integer"), &TypeOf<int>());
  EXPECT_EQ(TypeRegistry::FindType("Nowhere.TGhost"), nullptr);

  const TEnumerationType* kind = TypeOf<TKind>().AsEnumeration();
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Names(), (std::vector<std::string>{"k_Red", "k_Green", "k_Blue"}));
  // Positions count from zero and case is ignored, so K_GREEN finds k_Green at 1.
  EXPECT_EQ(kind->IndexOfName("K_GREEN"), 1);

  const TClassType* list = TypeOf<TObjectList<TItem>>().AsClass();
  EXPECT_EQ(list->QualifiedName(), "System.Generics.Collections.TObjectList<EngineTest.TItem>");
  // The type argument has a dot of its own. Cutting the qualified name at its last dot would give
  // "System.Generics.Collections.TObjectList<EngineTest", so the unit has to end before the class
  // name.
  EXPECT_EQ(list->UnitName(), "System.Generics.Collections");
  EXPECT_EQ(TypeOf<TGUID>().Identity(), TTypeIdentity::tiGuid);
  EXPECT_EQ(TypeOf<TDateTime>().Kind(), TTypeKind::tkFloat);
  EXPECT_EQ(TypeOf<std::int64_t>().Kind(), TTypeKind::tkInt64);

  // An object seen through its base finds its own class.
  TSpecialItem special;
  TItem& asBase = special;
  const TObjectRef ref = ObjectRefOf(asBase);
  EXPECT_EQ(ref.Class, TypeOf<TSpecialItem>().AsClass());
  // As follows the class chain upwards: a TSpecialItem can be had as TItem at the address of the
  // base reference, while an unrelated class gives null.
  EXPECT_EQ(ref.As<TItem>(), &asBase);
  EXPECT_EQ(ref.As<TOther>(), nullptr);
}

TEST_F(Registry, SelfCheckReportsDuplicatesAndUnregisteredTypes) {
  // Run apart: the problems stay in the process-wide registry.
  EXPECT_EXIT(
      {
        struct TUnknown {};
        struct TWithUnknown {
          virtual ~TWithUnknown() = default;
          TUnknown FUnknown;
        };
        TypeRegistry::Class<TOther>("EngineTest.TOtherAgain");
        TypeRegistry::Class<TWithUnknown>("EngineTest.TWithUnknown").Field("FUnknown", &TWithUnknown::FUnknown);
        try {
          // The two registrations above do not raise themselves. Their problems are collected, and
          // SelfCheck raises one exception whose text names both.
          TypeRegistry::SelfCheck();
        } catch (const EAssertionFailed& e) {
          const std::string text = e.Message();
          const bool ok = text.find("Duplicate registration: EngineTest.TOtherAgain") != std::string::npos &&
                          text.find("Member EngineTest.TWithUnknown.FUnknown: Type not registered") != std::string::npos;
          // The exit code tells the outcomes apart: 0 when both problems are named, 2 when the
          // exception lacks one of them, and 1 below when SelfCheck returned without raising.
          std::exit(ok ? 0 : 2);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Registry, OptionsAttributesAndMerging) {
  TPersistOptions options;
  EXPECT_TRUE(options.PersistEnumAsString);
  EXPECT_EQ(options.NameItemsArray, "@Items");
  EXPECT_EQ(options.NameTypeString, "@Type");
  options.NameTypeString = "$t";
  options.Diag_TypeNotFound = true;
  TPersistOptions copy;
  copy.Assign(&options);
  EXPECT_EQ(copy.NameTypeString, "$t");
  EXPECT_TRUE(copy.Diag_TypeNotFound);
  // Assigning null is the way to reset: both changed options go back to their defaults.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.NameTypeString, "@Type");
  EXPECT_FALSE(copy.Diag_TypeNotFound);

  // A change of the global defaults reaches only contexts made afterwards.
  TPersist before;
  TPersistOptions global = TPersistOptions::GlobalDefaults();
  global.NameItemsArray = "items";
  TPersistOptions::SetGlobalDefaults(global);
  TPersist after;
  // The defaults are replaced before the checks, yet "after" must still say "items", because a
  // context keeps the options it was made with.
  TPersistOptions::SetGlobalDefaults(TPersistOptions());
  EXPECT_EQ(before.Options().NameItemsArray, "@Items");
  EXPECT_EQ(after.Options().NameItemsArray, "items");

  // The text is split at each comma and nothing is trimmed or dropped: four keys result, the
  // second with its leading blank and the third empty.
  const DoNotValidateKeysAttribute keys("a, b,,c");
  EXPECT_EQ(keys.Keys(), (std::vector<std::string>{"a", " b", "", "c"}));

  const auto current = TPersistInstanceOptions::Create(pidFields, pinExcludeNestedInstances, picNeverCreate, pitNeverSaveType);
  // Each option group is merged on its own. The second set names just picCreateIfNil, so it
  // replaces picNeverCreate while the other three groups keep their current choice.
  EXPECT_EQ(TPersist::MergePersistInstanceOptions(current, TPersistInstanceOptions::Create(picCreateIfNil)),
            TPersistInstanceOptions::Create(pidFields, pinExcludeNestedInstances, picCreateIfNil, pitNeverSaveType));
  TPersist persist;
  EXPECT_EQ(persist.GetPersistInstanceOptions(nullptr, current), current);

  persist.Register_TypeMapping("Old.TA", "old.ta");  // differs only in case: ignored
  EXPECT_EQ(persist.GetMappedTypeName("Old.TA"), "Old.TA");
  persist.Register_TypeMapping("Old.TItem", "EngineTest.TItem");
  // A mapping is found whatever the case of the old name, and the new name comes back as it was
  // registered.
  EXPECT_EQ(persist.GetMappedTypeName("old.titem"), "EngineTest.TItem");
  // Lowers the first letter and nothing more: the leading F is kept, and a name that starts with
  // an underscore stays as it is.
  EXPECT_EQ(TPersist::GetConvertedName("FName", pncPascalCase_CamelCase), "fName");
  EXPECT_EQ(TPersist::GetConvertedName("_x", pncPascalCase_CamelCase), "_x");
}

TEST_F(Registry, PathPrint) {
  TPersist persist;
  EXPECT_EQ(persist.Path_Print(), "");
  persist.Path_Init("U.TA");
  persist.Path_Init("U.TB");  // the root entry stays
  persist.Path_Push("FList");
  // The std::size_t argument selects the index form, printed in brackets directly behind the name
  // before it, without a dot.
  persist.Path_Push(std::size_t{3});
  persist.Path_Push("FName");
  EXPECT_EQ(persist.Path_Print(), "\r\nCurrent path: U.TA: FList[3].FName");
  // Three pops undo the three pushes. The root entry comes from Path_Init and remains, now printed
  // without the colon that separates it from members.
  persist.Path_Pop();
  persist.Path_Pop();
  persist.Path_Pop();
  EXPECT_EQ(persist.Path_Print(), "\r\nCurrent path: U.TA");
}

// Writes an item as one text "name/count".
class TItemAsText : public TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;
  void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                              const TRttiMember*, TPersistInstanceOptions) override {
    const TItem* item = aInstance.As<TItem>();
    // An item saved as the root has no member name, so the value needs a key of its own. Loading
    // must use the same fallback or it would not find the text.
    aParent->Add_String(aName.empty() ? "text" : aName, item->FName + "/" + std::to_string(item->FCount));
  }
  void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                           const TRttiMember*, TPersistInstanceOptions) override {
    // Takes the part before the slash, "s" from "s/0"; without a slash, find gives npos and substr
    // keeps the whole text. FCount is not read back, and a missing text leaves the item unchanged.
    if (const auto* text = aParent->Get_String(aName.empty() ? "text" : aName))
      aInstance.As<TItem>()->FName = text->Value().substr(0, text->Value().find('/'));
  }
};

TEST_F(Registry, InstanceInterceptorsByClassChain) {
  TRoot root;
  root.FChild = std::make_unique<TSpecialItem>();
  root.FChild->FName = "s";
  TPersist persist;
  // Registered for TItem alone, yet the lookup for TSpecialItem must find it by going up to the
  // base class.
  persist.Register_InstanceInterceptor(&TypeOf<TItem>(), InstanceInterceptorClassOf<TItemAsText>());
  EXPECT_EQ(persist.GetInstanceInterceptorClass(TypeOf<TSpecialItem>().AsClass(), nullptr),
            InstanceInterceptorClassOf<TItemAsText>());
  TPersistValue_Object* node = persist.CreateRootObject();
  TPersist_Abstract::Object_SaveToPersistObject(*root.FChild, node, cAll);
  // The interceptor's single text stands in place of the members: FName "s" and the untouched
  // FCount 0 give "s/0".
  EXPECT_EQ(Compact(node), R"({"text":"s/0"})");
  persist.Unregister_InstanceInterceptor(&TypeOf<TItem>());
  EXPECT_EQ(persist.GetInstanceInterceptorClass(TypeOf<TSpecialItem>().AsClass(), nullptr), nullptr);
  // The built-in ones: GUID records and images.
  EXPECT_NE(persist.GetRecordInterceptorClass(&TypeOf<TGUID>(), nullptr), nullptr);
  EXPECT_EQ(persist.GetInstanceInterceptorClass(TypeOf<TPicture>().AsClass(), nullptr),
            InstanceInterceptorClassOf<TImageInterceptor>());
}

TEST_F(Registry, ImagesAsBytesWithTheirFormat) {
  struct TWithImage {
    virtual ~TWithImage() = default;
    TImage Logo;
    TPicture Empty;
  };
  // The initialiser of a local static runs once per process. Without it, repeating the test in the
  // same process would register the class a second time, which the registry counts as a duplicate.
  static const bool registered = [] {
    TypeRegistry::Class<TWithImage>("EngineTest.TWithImage")
        .Field("Logo", &TWithImage::Logo)
        .Field("Empty", &TWithImage::Empty);
    return true;
  }();
  (void)registered;
  TWithImage source;
  const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 1, 2};  // "iVBORwEC" in Base64
  source.Logo.Picture().SetGraphic(std::make_unique<TGraphic>(png));
  const std::string text = SaveText(source, cAll);
  // An image without a graphic still writes its key, with nothing after the comma.
  EXPECT_EQ(text, R"({"Logo":{"ImageData":"data:;base64,iVBORwEC"},"Empty":{"ImageData":"data:;base64,"}})");
  TWithImage loaded;
  LoadText(loaded, text, cAll);
  ASSERT_NE(loaded.Logo.Picture().Graphic(), nullptr);
  EXPECT_EQ(loaded.Logo.Picture().Graphic()->SaveToBytes(), png);
  // The saved text names no format between "data:" and ";base64,", so gfPng has to be recognised
  // from the leading bytes of the data.
  EXPECT_EQ(loaded.Logo.Picture().Graphic()->Format(), TGraphicFormat::gfPng);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A subclass that never declared itself: saving it as its registered ancestor would drop its
// type and its own fields, so the save is refused and names the class.
class TStrayItem : public TItem {
 public:
  double FLost = 0;
};

TEST(RegistryUnregistered, SavingAnUndeclaredSubclassIsRefusedWithItsName) {
  TRoot root;
  root.FChild = std::make_unique<TStrayItem>();
  // Caught by hand because the message matters too: it must name the undeclared class, not its
  // registered ancestor.
  try {
    SaveText(root, cAll);
    ADD_FAILURE() << "saved an undeclared class";
  } catch (const ETypeNotRegistered& e) {
    EXPECT_NE(std::string(e.what()).find("TStrayItem is not registered"), std::string::npos) << e.what();
  }
  // The same refusal must hold for an element of a list that is itself the root, not just for an
  // object held in a field.
  TObjectList<TItem> items;
  items.Add(std::make_unique<TStrayItem>());
  EXPECT_THROW(SaveText(items, cAll), ETypeNotRegistered);
}

}  // namespace
}  // namespace enginetest
