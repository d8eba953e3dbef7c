/*
 * Defines the sample classes, registers them with the persistence engine and wraps saving and
 * loading in short helpers. SaveText and LoadText each run one object through a TPersist of their
 * own, so options never leak from one call to the next. LoadText first turns its text into a tree
 * with Parse, while SaveText fills a tree and prints it with Compact. Registered names, their
 * order and their attributes decide the saved text, so changing them means changing the expected
 * texts in the tests.
 */
#pragma once
// Small registered classes that the engine, list and file tests save and load.

#include <memory>
#include <string>
#include <vector>

#include "persist/PersistDeclare.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonJdo.h"
#include "persist/xPersConvert.h"
#include "persist/xPersInterceptorListAuto.h"

namespace enginetest {

using namespace korvant;

// The enumerator names are themselves part of the saved data: FKind is written as "k_Blue", so
// renaming one changes the expected texts.
#define ENGINETEST_TKIND(X) X(k_Red) X(k_Green) X(k_Blue)
KORVANT_DEFINE_ENUM(TKind, int, ENGINETEST_TKIND);
KORVANT_PERSIST_ENUM(EngineTest, TKind);
using TKinds = TSet<TKind>;

struct TPoint {
  double X = 0;
  double Y = 0;
};
KORVANT_PERSIST_RECORD(EngineTest, TPoint, X, Y);

class TItem {
 public:
  // Items are owned and deleted through TItem pointers even when they are a TSpecialItem, which
  // requires a virtual destructor. It also makes the class polymorphic, as the tests' dynamic_cast
  // and typeid checks need.
  virtual ~TItem() = default;
  std::string FName;
  int FCount = 0;
};
KORVANT_PERSIST_CLASS(EngineTest, TItem, void, FName, FCount);

class TSpecialItem : public TItem {
 public:
  double FFactor = 0;
};
// Naming TItem as the base brings in its fields after the class's own, so an object is saved as
// FFactor, FName, FCount.
KORVANT_PERSIST_CLASS(EngineTest, TSpecialItem, TItem, FFactor);

class TOther {
 public:
  virtual ~TOther() = default;
  int FValue = 0;
};
KORVANT_PERSIST_CLASS(EngineTest, TOther, void, FValue);

// An object list with a member saved beside its items.
class TItemList : public TObjectList<TItem> {
 public:
  int FVersion = 0;
};
KORVANT_PERSIST_CLASS_WITH(EngineTest, TItemList, TObjectList<TItem>, FVersion) {
  c.Attr("FVersion", Persist());
}

// A list class of its own: handled only where an attribute asks for it.
class TNumberBag {
 public:
  virtual ~TNumberBag() = default;
  std::vector<int> FItems;
  int FUnused = 0;
};
// ValueList names FItems as the storage of the list's values; FUnused is registered as an ordinary
// field.
KORVANT_PERSIST_CLASS_WITH(EngineTest, TNumberBag, void, FUnused) { c.ValueList(&TNumberBag::FItems); }

class TNode {
 public:
  virtual ~TNode() = default;
  std::string FName;
  std::unique_ptr<TNode> FNext;
  TNode* FPeer = nullptr;  // not owned
};
KORVANT_PERSIST_CLASS(EngineTest, TNode, void, FName, FNext, FPeer);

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
// Fields are saved in the order given here, and cGolden depends on it.
KORVANT_PERSIST_CLASS_WITH(EngineTest, TRoot, void, FName, FCount, FBig, FFlag, FValue, FKind, FKinds, FWhen,
                           FId, FData, FColor, FPoint, FArray, FChild, FItems, FNumbers, FItemList, FSecret) {
  // Compact saves the numbers as the bare array [1,2,3], without an "@Items" object around it.
  c.Attr("FNumbers", PersistList({.ClearBeforeLoad = true, .Compact = true}));
  c.Attr("FSecret", DoNotPersist());
  // Total is registered as a property, so a selection of fields such as cAll neither saves nor
  // loads it.
  KORVANT_PERSIST_PROPERTY(c, Total);
}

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
KORVANT_PERSIST_CLASS_WITH(EngineTest, TTagged, void, FName, FPlain, FKept, FOwned) {
  c.TypeAttr(DoNotValidateKeys("legacy,old"));
  // The key in the text is "name", while error messages still give the member name FName.
  c.Attr("FName", Persist("name"));
  c.Attr("FKept", DoNotValidate());
  c.Attr("FOwned", Persist());
  KORVANT_PERSIST_PROPERTY(c, Double);
  KORVANT_PERSIST_READONLY_PROPERTY(c, ReadOnly);
  KORVANT_PERSIST_PROPERTY(c, Letter);
  KORVANT_PERSIST_PROPERTY(c, Kinds);
}

class TTaggedChild : public TTagged {
 public:
  double FOwn = 0;
};
KORVANT_PERSIST_CLASS(EngineTest, TTaggedChild, TTagged, FOwn);

// The compact JSON text of a tree.
inline std::string Compact(const TPersistValue* aValue) {
  return TPersist_Json_Abstract::PrintValue(aValue, psoCompact);
}

// A root object of the given text, owned by aPersist's caller.
inline std::unique_ptr<TPersistValue_Object> Parse(TPersist& aPersist, std::string_view aJson) {
  std::unique_ptr<TPersistValue_Object> tree;
  std::string error;
  // Malformed JSON throws here, so a typing error in a test's text is not mistaken for a result of
  // the load.
  if (!TPersist_Json().PersistObject_LoadFromJsonString(aJson, &aPersist, tree, &error))
    throw std::runtime_error("test JSON does not parse: " + error);
  return tree;
}

// Saves an object with the given options and returns the compact text.
template <class T>
std::string SaveText(const T& aObject, TPersistInstanceOptions aOptions, const TPersistOptions* aEngine = nullptr) {
  TPersist persist;
  // The options must be in place before the tree is created and walked. Without aEngine the
  // engine's defaults apply.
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
  // The returned success flag is not passed on: a caller learns of a problem through an exception
  // or by looking at the object.
  TPersist_Abstract::Object_LoadFromPersistObject(tree.get(), aObject, aOptions);
}

// Saves fields including nested objects, creates null members on load, and writes type names only
// for items of object lists. A subclass held in a single member such as FChild therefore comes
// back as the declared class.
inline constexpr TPersistInstanceOptions cAll =
    TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picCreateIfNil, pitSaveTypeInObjectList);

}  // namespace enginetest
