#pragma once
// Automatic list persistence: generic lists (TList<T>, TObjectList<T>, classes derived from
// them, and classes that declare their items and carry PersistList/PersistObjectList) are
// written as an item array instead of their internal storage.
//
//   object form:   "Loads": {"@Items": [ ... ], "FExtra": 1}   (members marked Persist follow)
//   compact form:  "Loads": [ ... ]
//   compact root:  {"0": ..., "1": ...}
//
// Object lists save every item as an object, with its type name when the options ask for it,
// and create the items again on load.

#include <string>

#include "persist/xPers.h"

namespace korvant {

class TCustomListInterceptor_Auto : public TInstanceInterceptor {
 public:
  // How a list type keeps its items: the class of the chain that declares them.
  struct TListInfo {
    bool Valid = false;
    const TClassType* Holder = nullptr;
    const TListTraits* Traits = nullptr;
    const TTypeInfo* ItemType = nullptr;
  };

  using TInstanceInterceptor::TInstanceInterceptor;

  // ClearBeforeLoad and Compact from the attribute, or true and the option AutoList_Compact.
  void AssignOptions(const PersistListAttribute* aAttribute, TPersist* aPersist);
  void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                              const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;
  void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                           const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;

  // The cached description of a list type; raises an assertion for a type that is not a list of
  // this kind (a programming error).
  static TListInfo GetListInfo(const TClassType& aListType, bool aObjectList);
  static void ClearListInfoCache();

  bool ClearBeforeLoad() const { return fClearBeforeLoad; }
  bool Compact() const { return fCompact; }

 protected:
  // The list and the options of the current call.
  struct TCall {
    TObjectRef Instance;
    void* List = nullptr;  // the instance as the class that declares the items
    TListInfo Info;
    TPersistInstanceOptions Options;
    const TRttiMember* Member = nullptr;
  };

  virtual bool IsObjectListInterceptor() const = 0;
  virtual void Persist_Items(TPersistValue_Object& aNode, const TCall& aCall) = 0;
  virtual void Persist_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) = 0;
  virtual void Persist_Items_Keyed(TPersistValue_Object& aNode, const TCall& aCall) = 0;
  virtual void Load_Items(TPersistValue_Object& aNode, bool aOwnValues, const TCall& aCall) = 0;
  virtual void Load_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) = 0;

  // The source values of Load_Items: own children in logical key order, the items array, or
  // (loading from untyped data) an items object; false when there is none.
  bool ItemsSource(TPersistValue_Object& aNode, bool aOwnValues, std::vector<TPersistValue*>& aItems) const;
  void ReportMissingItems(const TCall& aCall, const std::string& aKey);

  bool fClearBeforeLoad = false;
  bool fCompact = false;

 private:
  TCall MakeCall(TObjectRef aInstance, const TRttiMember* aMember, TPersistInstanceOptions aOptions) const;
};

// Lists of values (numbers, texts, enumerations, records ...).
class TListInterceptor_Auto : public TCustomListInterceptor_Auto {
 public:
  using TCustomListInterceptor_Auto::TCustomListInterceptor_Auto;
  static bool HandleList_Persist(TPersistValue_Object* aPersistObject, const std::string& aName, TObjectRef aInstance,
                                 const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions,
                                 const TClassType* aType);
  static bool HandleList_Load(TPersistValue_Object* aPersistObject, const std::string& aName, TObjectRef aInstance,
                              const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions,
                              const TClassType* aType);

 protected:
  bool IsObjectListInterceptor() const override { return false; }
  void Persist_Items(TPersistValue_Object& aNode, const TCall& aCall) override;
  void Persist_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) override;
  void Persist_Items_Keyed(TPersistValue_Object& aNode, const TCall& aCall) override;
  void Load_Items(TPersistValue_Object& aNode, bool aOwnValues, const TCall& aCall) override;
  void Load_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) override;

 private:
  void StoreItems(const std::vector<TPersistValue*>& aSource, const TCall& aCall);
};

// Lists that own objects.
class TObjectListInterceptor_Auto : public TCustomListInterceptor_Auto {
 public:
  using TCustomListInterceptor_Auto::TCustomListInterceptor_Auto;
  static bool HandleObjectList_Persist(TPersistValue_Object* aPersistObject, const std::string& aName,
                                       TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                       TPersistInstanceOptions aInstanceOptions, const TClassType* aType);
  static bool HandleObjectList_Load(TPersistValue_Object* aPersistObject, const std::string& aName,
                                    TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                    TPersistInstanceOptions aInstanceOptions, const TClassType* aType);

 protected:
  bool IsObjectListInterceptor() const override { return true; }
  void Persist_Items(TPersistValue_Object& aNode, const TCall& aCall) override;
  void Persist_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) override;
  void Persist_Items_Keyed(TPersistValue_Object& aNode, const TCall& aCall) override;
  void Load_Items(TPersistValue_Object& aNode, bool aOwnValues, const TCall& aCall) override;
  void Load_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) override;

 private:
  void SaveItem(TPersistValue_Object& aElement, std::size_t aIndex, const TCall& aCall);
  void StoreItems(const std::vector<TPersistValue*>& aSource, const TCall& aCall);
};

}  // namespace korvant
