// Every persisted class of the design program and the libraries below it survives save, load
// and Assign. The test walks the type registry: it fills every registered field of a new object
// with a value that differs from the default (made from the field's type description), saves
// it, loads the text into a new object and compares the two field by field, then assigns the
// loaded object to a third where the class has an Assign and compares again. It catches a
// declared member that does not come back from the file (a wrong key, a conversion that loses
// it, a text that reads back as something else) and one left out of a hand-written Assign. A
// member missing from its class's declaration is not seen by a walk of the declarations.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/column/ColumnCalcEN1992.h"
#include "design/model/AnchorParameterProject.h"
#include "design/results/CalcResult.h"
#include "persist/TypeRegistry.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant::persisted_classes_test {
namespace {

// Classes that cannot be built alone, by qualified name, with the reason. The test fails when a
// class cannot be built and is not listed here, and when a listed class can be built after all.
const std::map<std::string, std::string> cNotBuiltAlone = {
    {"CustomCalcNachweise.TCustomNachweisVerschiebungen",
     "abstract: the period type (GetPeriodType) is given by each displacement record"},
    {"CalcNachweiseEN1992_4.TCustomNachweisVerschiebungenEN1992_4",
     "abstract: the period type is given by the short- and long-term records derived from it"},
    {"CalcNachweiseEN1992_4.TCustomNachweisVerschiebungenEN1992_4_Mech",
     "abstract: the period type is given by the short- and long-term records derived from it"},
    {"BaustellenTest.TCustomBaustellenTestResult", "abstract: each kind of site test has its own Calc"},
};

// Units that tests declare for classes of their own: not part of the suite.
const std::set<std::string> cTestUnits = {"ProofTest"};

// How deep the filler descends into owned objects and list items.
constexpr int cMaxDepth = 5;

bool InScope(const TClassType& aClass) { return !cTestUnits.count(aClass.UnitName()); }

const TListTraits* ListTraitsOf(const TClassType& aClass) {
  for (const TClassType* c = &aClass; c; c = c->HasBase() ? c->Base() : nullptr)
    if (c->ListTraits()) return c->ListTraits();
  return nullptr;
}

const TClassType* ListHolderOf(const TClassType& aClass) {
  for (const TClassType* c = &aClass; c; c = c->HasBase() ? c->Base() : nullptr)
    if (c->ListTraits()) return c;
  return nullptr;
}

// Sets every registered field of an object to a value other than the one it holds, descending
// into owned objects and filling lists with two items. Holders that are empty stay empty: the
// suite's files never create them on loading.
class TRegisteredFiller {
 public:
  void Object(TObjectRef aObject, int aDepth) {
    if (aDepth > cMaxDepth) return;
    const TClassType& cls = *aObject.Class;
    if (const TListTraits* traits = ListTraitsOf(cls)) Items(aObject.UpcastTo(*ListHolderOf(cls)), *traits, aDepth);
    cls.ForEachField(aObject.Ptr, false, [&](const TRttiMember& aMember, void* aInstance) {
      if (FindAttribute<DoNotPersistAttribute>(aMember.Attributes())) return;
      const TTypeInfo& type = aMember.Type();
      if (type.Kind() == TTypeKind::tkClass) {
        if (void* held = aMember.GetObject(aInstance))
          Object(TObjectRef::Resolve(*type.AsClass(), held), aDepth + 1);
        return;
      }
      if (void* data = aMember.Address(aInstance)) Value(type, data, aMember.Name());
    });
  }

 private:
  void Items(void* aList, const TListTraits& aTraits, int aDepth) {
    if (aDepth >= cMaxDepth) return;
    const TTypeInfo& itemType = aTraits.ItemType();
    if (!aTraits.IsObjectList) {
      aTraits.Resize(aList, 2);
      for (std::size_t i = 0; i < 2; ++i) Value(itemType, aTraits.ValueAt(aList, i), "item");
      return;
    }
    const TClassType& itemClass = *itemType.AsClass();
    // Items of the item class; of the first class derived from it that can be built when the
    // item class cannot (the lists hold their item class, and copy items as that class).
    const TClassType* kind = itemClass.CanCreate() ? &itemClass : nullptr;
    for (const TClassType* c : TypeRegistry::ClassesDerivedFrom(itemClass))
      if (!kind && c->CanCreate() && InScope(*c)) kind = c;
    if (!kind) return;
    aTraits.Clear(aList);
    for (int i = 0; i < 2; ++i) {
      TOwnedObject item(kind->CreateInstance(), kind);
      Object(item.Ref(), aDepth + 1);
      aTraits.Append(aList, item.Release().UpcastTo(itemClass));
    }
  }

  void Value(const TTypeInfo& aType, void* aData, const std::string& aName) {
    ++FCount;
    switch (aType.Kind()) {
      case TTypeKind::tkInteger:
      case TTypeKind::tkInt64:
      case TTypeKind::tkChar:
      case TTypeKind::tkWChar:
      case TTypeKind::tkEnumeration: Ordinal(*aType.AsOrdinal(), aData); break;
      case TTypeKind::tkFloat: Float(*aType.AsFloat(), aData); break;
      case TTypeKind::tkString: {
        // Every other text looks like binary data: it must come back as the same text.
        std::string& text = *static_cast<std::string*>(aData);
        const std::string name = aName + std::to_string(FCount);
        text = FCount % 2 ? "data:;base64," + Base64Encode({name.begin(), name.end()}, false)
                          : name + " äß \"q\" \\ \t/";
        break;
      }
      case TTypeKind::tkSet: {
        TSetBits& bits = TSetType::Bits(aData);
        bits.Put(0, !bits.Has(0));
        break;
      }
      case TTypeKind::tkRecord:
        if (aType.Identity() == TTypeIdentity::tiGuid) {
          TGUID& guid = *static_cast<TGUID*>(aData);
          guid = {guid.D1 + 0x1234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
        } else {
          for (const auto& field : aType.AsStructured()->DeclaredFields())
            if (!FindAttribute<DoNotPersistAttribute>(field->Attributes()))
              Value(field->Type(), field->Address(aData), field->Name());
        }
        break;
      case TTypeKind::tkArray: {
        const TArrayType& array = *aType.AsArray();
        for (std::size_t i = 0; i < array.Count(); ++i) Value(array.ElementType(), array.At(aData, i), aName);
        break;
      }
      case TTypeKind::tkDynArray: {
        const TDynArrayType& array = *aType.AsDynArray();
        array.SetLength(aData, 2);
        for (std::size_t i = 0; i < 2; ++i) Value(array.ElementType(), array.At(aData, i), aName);
        break;
      }
      default: ADD_FAILURE() << "no value for " << aName << " of type " << aType.QualifiedName();
    }
  }

  void Ordinal(const TOrdinalType& aType, void* aData) {
    const std::int64_t old = aType.Read(aData);
    std::int64_t value = old + 7 + FCount % 5;
    if (aType.Identity() == TTypeIdentity::tiBoolean) value = !old;
    else if (aType.Identity() == TTypeIdentity::tiColor) value = old == 0x123456 ? 0x654321 : 0x123456;
    else if (const TEnumerationType* e = aType.AsEnumeration()) value = (old + 1) % static_cast<std::int64_t>(e->Names().size());
    else if (aType.Kind() == TTypeKind::tkChar || aType.Kind() == TTypeKind::tkWChar) value = old == 'K' ? 'L' : 'K';
    else if (value > aType.MaxValue()) value = old - 7;
    aType.Write(aData, value);
  }

  void Float(const TFloatType& aType, void* aData) {
    const double old = aType.Read(aData);
    double value = std::isfinite(old) ? old + 1.25 : 1.25;
    switch (aType.Identity()) {
      case TTypeIdentity::tiDateTime: value = old == 45000.5 ? 45001.5 : 45000.5; break;  // noon, 15 March 2023
      case TTypeIdentity::tiDate: value = old == 45000 ? 45001 : 45000; break;
      case TTypeIdentity::tiTime: value = old == 0.25 ? 0.75 : 0.25; break;
      default: break;
    }
    aType.Write(aData, value);
  }

  int FCount = 0;
};

// ----- Saving, loading and comparing ------------------------------------------------------------

std::string SaveText(TObjectRef aObject) {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  TPersist_Abstract::Object_SaveToPersistObject(aObject, root, cProjectInstanceOptions);
  return TPersist_Json_Abstract::PrintValue(root, psoCompact);
}

// A value that does not fit its member, an unknown class or enumeration name, and a key no
// member uses all raise: nothing of the file may be lost without a word.
void LoadText(const std::string& aText, TObjectRef aObject) {
  TPersist persist;
  TPersistOptions& options = persist.Options();
  options.Diag_NumberConvertError = options.Diag_EnumConvertError = options.Diag_TypeNotFound = true;
  options.Validation_ValueFitsMember = options.Validation_NoUnusedData = true;
  std::unique_ptr<TPersistValue_Object> root;
  std::string error;
  ASSERT_TRUE(TPersist_Json_Jdo().PersistObject_LoadFromJsonString(aText, &persist, root, &error)) << error;
  TPersist_Abstract::Object_LoadFromPersistObject(root.get(), aObject, cProjectInstanceOptions);
}

std::unique_ptr<TPersistValue_Object> Tree(TPersist& aPersist, const std::string& aText) {
  std::unique_ptr<TPersistValue_Object> root;
  std::string error;
  EXPECT_TRUE(TPersist_Json_Jdo().PersistObject_LoadFromJsonString(aText, &aPersist, root, &error)) << error;
  return root;
}

std::string Scalar(const TPersistValue& aValue) { return TPersist_Json_Abstract::PrintValue(&aValue, psoCompact); }

// The paths at which two trees differ (members of one but not the other, other values).
void Differences(const TPersistValue* a, const TPersistValue* b, const std::string& aPath,
                 std::vector<std::string>& aFound) {
  if (!a || !b || a->Kind() != b->Kind()) {
    aFound.push_back(aPath + (a ? "" : " (missing on the left)") + (b ? "" : " (missing on the right)"));
    return;
  }
  if (const auto* objectA = PersistValueAs<TPersistValue_Object>(a)) {
    const auto* objectB = PersistValueAs<TPersistValue_Object>(b);
    std::set<std::string> keys;
    for (const auto& [key, value] : *objectA) keys.insert(key);
    for (const auto& [key, value] : *objectB) keys.insert(key);
    for (const auto& key : keys)
      Differences(objectA->Get_Value(key), objectB->Get_Value(key), aPath + "." + key, aFound);
  } else if (const auto* arrayA = PersistValueAs<TPersistValue_Array>(a)) {
    const auto* arrayB = PersistValueAs<TPersistValue_Array>(b);
    const std::size_t count = std::max(arrayA->Count(), arrayB->Count());
    for (std::size_t i = 0; i < count; ++i)
      Differences(arrayA->Get_Value(static_cast<std::ptrdiff_t>(i)), arrayB->Get_Value(static_cast<std::ptrdiff_t>(i)),
                  aPath + "[" + std::to_string(i) + "]", aFound);
  } else if (Scalar(*a) != Scalar(*b)) {
    aFound.push_back(aPath + ": " + Scalar(*a) + " / " + Scalar(*b));
  }
}

std::vector<std::string> Differences(const std::string& aText, const std::string& bText) {
  TPersist persist;
  auto a = Tree(persist, aText);
  auto b = Tree(persist, bText);
  std::vector<std::string> found;
  Differences(a.get(), b.get(), "", found);
  return found;
}

// The values of the filled tree that equal the default object's value at the same place: fields
// the filler did not reach. Class names and empty holders (null) do not count.
void StillDefault(const TPersistValue* aFilled, const TPersistValue* aDefault, const std::string& aPath,
                  std::vector<std::string>& aFound) {
  if (!aDefault || aFilled->Kind() != aDefault->Kind()) return;
  if (const auto* object = PersistValueAs<TPersistValue_Object>(aFilled)) {
    const auto* defaults = PersistValueAs<TPersistValue_Object>(aDefault);
    for (const auto& [key, value] : *object)
      if (key != "@Type") StillDefault(value, defaults->Get_Value(key), aPath + "." + key, aFound);
  } else if (const auto* array = PersistValueAs<TPersistValue_Array>(aFilled)) {
    const auto* defaults = PersistValueAs<TPersistValue_Array>(aDefault);
    for (std::size_t i = 0; i < array->Count(); ++i)
      StillDefault(array->Get_Value(static_cast<std::ptrdiff_t>(i)), defaults->Get_Value(static_cast<std::ptrdiff_t>(i)),
                   aPath + "[" + std::to_string(i) + "]", aFound);
  } else if (aFilled->Kind() != TPersistValueKind::Null && Scalar(*aFilled) == Scalar(*aDefault)) {
    aFound.push_back(aPath);
  }
}

std::string Joined(const std::vector<std::string>& aList) {
  std::string text;
  for (std::size_t i = 0; i < aList.size() && i < 10; ++i) text += "\n  " + aList[i];
  if (aList.size() > 10) text += "\n  … " + std::to_string(aList.size() - 10) + " more";
  return text;
}

TEST(PersistedClasses, EveryRegisteredClassSurvivesSaveLoadAndAssign) {
  std::size_t walked = 0, assigned = 0;
  std::set<std::string> unbuildable, walkedNames;
  for (const TClassType* cls : TypeRegistry::Classes()) {
    if (!InScope(*cls)) continue;
    const std::string& name = cls->QualifiedName();
    SCOPED_TRACE(name);
    if (!cls->CanCreate()) {
      unbuildable.insert(name);
      EXPECT_TRUE(cNotBuiltAlone.count(name)) << name << " cannot be built alone: list it with the reason";
      continue;
    }
    EXPECT_FALSE(cNotBuiltAlone.count(name)) << name << " can be built alone now: take it off the list";
    ++walked;
    walkedNames.insert(name);

    TOwnedObject original(cls->CreateInstance(), cls);
    const std::string defaults = SaveText(original.Ref());
    TRegisteredFiller().Object(original.Ref(), 0);
    const std::string saved = SaveText(original.Ref());
    {
      TPersist persist;
      auto filled = Tree(persist, saved);
      auto plain = Tree(persist, defaults);
      std::vector<std::string> unchanged;
      StillDefault(filled.get(), plain.get(), "", unchanged);
      EXPECT_TRUE(unchanged.empty()) << "fields the filler left at their default:" << Joined(unchanged);
    }

    TOwnedObject loaded(cls->CreateInstance(), cls);
    try {
      LoadText(saved, loaded.Ref());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "loading raised: " << e.what() << "\n" << saved;
      continue;
    }
    const std::vector<std::string> afterLoad = Differences(saved, SaveText(loaded.Ref()));
    EXPECT_TRUE(afterLoad.empty()) << "fields that did not come back from the file:" << Joined(afterLoad);

    if (!cls->CanAssign()) continue;
    ++assigned;
    TOwnedObject copy(cls->CreateInstance(), cls);
    cls->AssignInstance(copy.Ref().Ptr, loaded.Ref().Ptr);
    const std::vector<std::string> afterAssign = Differences(saved, SaveText(copy.Ref()));
    EXPECT_TRUE(afterAssign.empty()) << "fields Assign left out:" << Joined(afterAssign);
  }
  // Each listed class is registered and really cannot be built alone.
  for (const auto& [name, reason] : cNotBuiltAlone) EXPECT_TRUE(unbuildable.count(name)) << name << ": " << reason;
  // Every layer's classes are in the walk (model, proofs, results, anchor, column).
  for (const char* name : {"Column.Parameter.Project.TColumnParameterProject", "CustomCalcNachweise.TCustomNachweis",
                           "CalcResult.TDuebelResult", "CalcDuebel.TCalcAnchorEN",
                           "Column.Calc.EN1992.TNachweisBetonausbruchEN1992_4_mechDruck"})
    EXPECT_TRUE(walkedNames.count(name)) << name;
  RecordProperty("ClassesWalked", static_cast<int>(walked));
  RecordProperty("ClassesAssigned", static_cast<int>(assigned));
  std::printf("walked %zu classes, %zu with Assign\n", walked, assigned);
}

}  // namespace
}  // namespace korvant::persisted_classes_test
