#pragma once
// Small registered classes that the engine, list and file tests save and load.

#include <memory>
#include <string>
#include <vector>

#include "persist/PersistObjectFile.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonJdo.h"
#include "persist/xPersConvert.h"
#include "persist/xPersInterceptorListAuto.h"

namespace enginetest {

using namespace korvant;

enum class TKind { k_Red, k_Green, k_Blue };
using TKinds = TSet<TKind>;

struct TPoint {
  double X = 0;
  double Y = 0;
};

class TItem {
 public:
  virtual ~TItem() = default;
  std::string FName;
  int FCount = 0;
};

class TSpecialItem : public TItem {
 public:
  double FFactor = 0;
};

class TOther {
 public:
  virtual ~TOther() = default;
  int FValue = 0;
};

// An object list with a member saved beside its items.
class TItemList : public TObjectList<TItem> {
 public:
  int FVersion = 0;
};

// A list class of its own: handled only where an attribute asks for it.
class TNumberBag {
 public:
  virtual ~TNumberBag() = default;
  std::vector<int> FItems;
  int FUnused = 0;
};

class TNode {
 public:
  virtual ~TNode() = default;
  std::string FName;
  std::unique_ptr<TNode> FNext;
  TNode* FPeer = nullptr;  // not owned
};

class TRoot {
 public:
  virtual ~TRoot() = default;
  std::string FName;
  int FCount = 0;
  std::int64_t FBig = 0;
  bool FFlag = false;
  double FValue = 0;
  TKind FKind = TKind::k_Red;
  TKinds FKinds;
  TDateTime FWhen;
  TGUID FId;
  TBytes FData;
  TColor FColor = ColorFromRGB(0, 0, 0);
  TPoint FPoint;
  std::vector<double> FArray;
  std::unique_ptr<TItem> FChild;
  TObjectList<TItem> FItems;
  TList<int> FNumbers;
  TItemList FItemList;
  std::string FSecret;

  int GetTotal() const { return fTotal; }
  void SetTotal(int aValue) { fTotal = aValue; }

 private:
  int fTotal = 0;
};

// Fields, properties and keys under attributes.
class TTagged {
 public:
  virtual ~TTagged() = default;
  std::string FName;
  int FPlain = 0;
  int FKept = 0;
  std::unique_ptr<TItem> FOwned;
  int GetDouble() const { return fDouble; }
  void SetDouble(int aValue) { fDouble = aValue; }
  int GetReadOnly() const { return 7; }
  char16_t GetLetter() const { return fLetter; }
  void SetLetter(char16_t aValue) { fLetter = aValue; }
  TKinds GetKinds() const { return fKinds; }
  void SetKinds(const TKinds& aValue) { fKinds = aValue; }

 private:
  int fDouble = 0;
  char16_t fLetter = u'a';
  TKinds fKinds;
};

class TTaggedChild : public TTagged {
 public:
  double FOwn = 0;
};

inline void RegisterTypes() {
  static const bool registered = [] {
    TypeRegistry::Enum<TKind>("EngineTest.TKind", {"k_Red", "k_Green", "k_Blue"});
    TypeRegistry::Record<TPoint>("EngineTest.TPoint").Field("X", &TPoint::X).Field("Y", &TPoint::Y);
    TypeRegistry::Class<TItem>("EngineTest.TItem").Field("FName", &TItem::FName).Field("FCount", &TItem::FCount);
    TypeRegistry::Class<TSpecialItem, TItem>("EngineTest.TSpecialItem").Field("FFactor", &TSpecialItem::FFactor);
    TypeRegistry::Class<TOther>("EngineTest.TOther").Field("FValue", &TOther::FValue);
    TypeRegistry::Class<TItemList, TObjectList<TItem>>("EngineTest.TItemList")
        .Field("FVersion", &TItemList::FVersion)
        .Attr(Persist());
    TypeRegistry::Class<TNumberBag>("EngineTest.TNumberBag")
        .ValueList(&TNumberBag::FItems)
        .Field("FUnused", &TNumberBag::FUnused);
    TypeRegistry::Class<TNode>("EngineTest.TNode")
        .Field("FName", &TNode::FName)
        .Field("FNext", &TNode::FNext)
        .Field("FPeer", &TNode::FPeer);
    TypeRegistry::Class<TRoot>("EngineTest.TRoot")
        .Field("FName", &TRoot::FName)
        .Field("FCount", &TRoot::FCount)
        .Field("FBig", &TRoot::FBig)
        .Field("FFlag", &TRoot::FFlag)
        .Field("FValue", &TRoot::FValue)
        .Field("FKind", &TRoot::FKind)
        .Field("FKinds", &TRoot::FKinds)
        .Field("FWhen", &TRoot::FWhen)
        .Field("FId", &TRoot::FId)
        .Field("FData", &TRoot::FData)
        .Field("FColor", &TRoot::FColor)
        .Field("FPoint", &TRoot::FPoint)
        .Field("FArray", &TRoot::FArray)
        .Field("FChild", &TRoot::FChild)
        .Field("FItems", &TRoot::FItems)
        .Field("FNumbers", &TRoot::FNumbers)
        .Attr(PersistList(true, true))
        .Field("FItemList", &TRoot::FItemList)
        .Field("FSecret", &TRoot::FSecret)
        .Attr(DoNotPersist())
        .Property("Total", &TRoot::GetTotal, &TRoot::SetTotal);
    TypeRegistry::Class<TTagged>("EngineTest.TTagged")
        .TypeAttr(DoNotValidateKeys("legacy,old"))
        .Field("FName", &TTagged::FName)
        .Attr(Persist("name"))
        .Field("FPlain", &TTagged::FPlain)
        .Field("FKept", &TTagged::FKept)
        .Attr(DoNotValidate())
        .Field("FOwned", &TTagged::FOwned)
        .Attr(Persist())
        .Property("Double", &TTagged::GetDouble, &TTagged::SetDouble)
        .Property("ReadOnly", &TTagged::GetReadOnly)
        .Property("Letter", &TTagged::GetLetter, &TTagged::SetLetter)
        .Property("Kinds", &TTagged::GetKinds, &TTagged::SetKinds);
    TypeRegistry::Class<TTaggedChild, TTagged>("EngineTest.TTaggedChild").Field("FOwn", &TTaggedChild::FOwn);
    return true;
  }();
  (void)registered;
}

// The compact JSON text of a tree.
inline std::string Compact(const TPersistValue* aValue) {
  return _TPersist_Json_Abstract::PrintValue(aValue, psoCompact);
}

// A root object of the given text, owned by aPersist's caller.
inline std::unique_ptr<TPersistValue_Object> Parse(TPersist& aPersist, std::string_view aJson) {
  std::unique_ptr<TPersistValue_Object> tree;
  std::string error;
  if (!TPersist_Json().PersistObject_LoadFromJsonString(aJson, &aPersist, tree, &error))
    throw std::runtime_error("test JSON does not parse: " + error);
  return tree;
}

// Saves an object with the given options and returns the compact text.
template <class T>
std::string SaveText(const T& aObject, TPersistInstanceOptions aOptions, const TPersistOptions* aEngine = nullptr) {
  TPersist persist;
  if (aEngine) persist.Options().Assign(aEngine);
  TPersistValue_Object* root = persist.CreateRootObject();
  TPersist_Abstract::Object_SaveToPersistObject(aObject, root, aOptions);
  return Compact(root);
}

// Loads an object from the text with the given options.
template <class T>
void LoadText(T& aObject, std::string_view aJson, TPersistInstanceOptions aOptions,
              const TPersistOptions* aEngine = nullptr) {
  TPersist persist;
  if (aEngine) persist.Options().Assign(aEngine);
  auto tree = Parse(persist, aJson);
  TPersist_Abstract::Object_LoadFromPersistObject(tree.get(), aObject, aOptions);
}

inline constexpr TPersistInstanceOptions cAll =
    TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picCreateIfNil, pitSaveTypeInObjectList);

}  // namespace enginetest
