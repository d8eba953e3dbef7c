#pragma once
// The persistence engine: one TPersist is the context of one save or load. It owns the options,
// its own interceptor and type-name registries, the root nodes it created, the visit counts of
// the loop check and the member path that every message quotes. It walks the registered type
// descriptions (persist/TypeRegistry.h) to turn an object graph into a value tree
// (persist/xPersValue.h) and to fill existing objects from one, creating member objects where
// asked.
//
//   TPersist persist;
//   TPersistValue_Object* root = persist.CreateRootObject();
//   TPersist_Abstract::Object_SaveToPersistObject(myObject, root, cProjectInstanceOptions);
//
// The conversions of single values are implemented in xPersConvert.cpp, the walk in
// xPersWalk.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <set>
#include <vector>

#include "core/ConvertError.h"
#include "persist/TypeRegistry.h"
#include "persist/xPersTypes.h"
#include "persist/xPersValue.h"

namespace korvant {

class TPersist;

// ----- Errors -----------------------------------------------------------------------------

class EPersistError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EUnhandledFieldOrPropType : public EPersistError { using EPersistError::EPersistError; };
class ETypeNotFound : public EPersistError { using EPersistError::EPersistError; };
class EListTypeError : public EPersistError { using EPersistError::EPersistError; };
class EInfiniteLoop : public EPersistError { using EPersistError::EPersistError; };
class ENoDefaultConstructor : public EPersistError { using EPersistError::EPersistError; };
class ESuspiciousConstructorChain : public EPersistError { using EPersistError::EPersistError; };
class EMissingDataForFieldOrProp : public EPersistError { using EPersistError::EPersistError; };
class EUnusedData : public EPersistError { using EPersistError::EPersistError; };

// ----- Interceptors -------------------------------------------------------------------------

class TCustomInterceptor {
 public:
  explicit TCustomInterceptor(TPersist* aParentPersist) : fPersist(aParentPersist) {}
  virtual ~TCustomInterceptor() = default;
  TCustomInterceptor(const TCustomInterceptor&) = delete;
  TCustomInterceptor& operator=(const TCustomInterceptor&) = delete;

 protected:
  TPersist* fPersist;
};

// Makes the node of a record value and the record value of a node (an empty value: nothing).
class TRecordInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  virtual std::unique_ptr<TPersistValue> FromRecord(const TValue& aRecord, const TRttiMember* aFieldOrProperty) = 0;
  virtual TValue ToRecord(const TPersistValue* aSource, const TTypeInfo& aType,
                          const TRttiMember* aFieldOrProperty) = 0;
};

// Called in place of the default walk for an object that is not nil. aName is the member's key,
// empty at the root (then the object's content goes into / comes from aParent itself).
class TInstanceInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  virtual void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                                      const TRttiMember* aFieldOrProperty,
                                      TPersistInstanceOptions aInstanceOptions) = 0;
  virtual void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                                   const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) = 0;
};

// Class references of interceptors: one static object per interceptor class; a new interceptor
// is made from it for every use.
template <class I>
struct TInterceptorClass {
  std::string Name;
  std::unique_ptr<I> (*Create)(TPersist*) = nullptr;
};
using TRecordInterceptorClass = const TInterceptorClass<TRecordInterceptor>*;
using TInstanceInterceptorClass = const TInterceptorClass<TInstanceInterceptor>*;

template <class I>
TRecordInterceptorClass RecordInterceptorClassOf() {
  static const TInterceptorClass<TRecordInterceptor> cls{
      typeid(I).name(), [](TPersist* p) -> std::unique_ptr<TRecordInterceptor> { return std::make_unique<I>(p); }};
  return &cls;
}
template <class I>
TInstanceInterceptorClass InstanceInterceptorClassOf() {
  static const TInterceptorClass<TInstanceInterceptor> cls{
      typeid(I).name(), [](TPersist* p) -> std::unique_ptr<TInstanceInterceptor> { return std::make_unique<I>(p); }};
  return &cls;
}

// On a member or a type: the interceptor class to use for it.
class PersistInterceptorAttribute : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.PersistInterceptorAttribute";
  explicit PersistInterceptorAttribute(TRecordInterceptorClass aRecordInterceptorClass)
      : fRecordInterceptorClass(aRecordInterceptorClass) {}
  explicit PersistInterceptorAttribute(TInstanceInterceptorClass aInstanceInterceptorClass)
      : fInstanceInterceptorClass(aInstanceInterceptorClass) {}
  std::string_view QualifiedClassName() const override { return ClassName; }
  TRecordInterceptorClass RecordInterceptorClass() const { return fRecordInterceptorClass; }
  TInstanceInterceptorClass InstanceInterceptorClass() const { return fInstanceInterceptorClass; }

 private:
  TRecordInterceptorClass fRecordInterceptorClass = nullptr;
  TInstanceInterceptorClass fInstanceInterceptorClass = nullptr;
};
TAttributePtr PersistInterceptor(TRecordInterceptorClass aRecordInterceptorClass);
TAttributePtr PersistInterceptor(TInstanceInterceptorClass aInstanceInterceptorClass);

// An object made by TPersist::CreateInstance, freed unless released.
class TOwnedObject {
 public:
  TOwnedObject() = default;
  TOwnedObject(void* aPtr, const TClassType* aClass) : fRef{aPtr, aClass} {}
  TOwnedObject(TOwnedObject&& other) noexcept : fRef(other.Release()) {}
  TOwnedObject& operator=(TOwnedObject&& other) noexcept;
  ~TOwnedObject() { Reset(); }
  TOwnedObject(const TOwnedObject&) = delete;
  TOwnedObject& operator=(const TOwnedObject&) = delete;

  const TObjectRef& Ref() const { return fRef; }
  explicit operator bool() const { return fRef.Ptr != nullptr; }
  TObjectRef Release() {
    TObjectRef r = fRef;
    fRef.Ptr = nullptr;
    return r;
  }
  void Reset();

 private:
  TObjectRef fRef;
};

// ----- The context ----------------------------------------------------------------------------

class TPersist : public TPersistValueContext {
 public:
  using TOptions = TPersistOptions;

  // Key of the enumeration rename maps: a stored ordinal (OldName empty) or a stored name
  // (OldValue -1).
  struct TEnumerationInfo {
    const TTypeInfo* TypeInfo = nullptr;
    std::string OldName;
    int OldValue = -1;
    static TEnumerationInfo Create(const TTypeInfo* aTypeInfo, std::string aOldName, int aOldValue) {
      return {aTypeInfo, std::move(aOldName), aOldValue};
    }
    bool operator<(const TEnumerationInfo& other) const;
  };

  struct TEnumerationAlias {
    std::string Name;
    int Value = 0;
    std::string Alias;
    static TEnumerationAlias Create(std::string aName, int aValue, std::string aAlias) {
      return {std::move(aName), aValue, std::move(aAlias)};
    }
  };

  // Aliases under which enumeration values are written instead of their names.
  class TEnumerationAliasMap {
   public:
    bool IsEmpty() const { return fData.empty(); }
    void Add(const TTypeInfo& aEnumeration, TEnumerationAlias aAlias);
    bool TryGetAlias(const TTypeInfo& aEnumeration, std::int64_t aOrdinal, std::string& aAlias) const;
    bool TryGetAliasForSet(const TSetType& aSet, std::string_view aEnumerationName, std::string& aAlias) const;
    bool TryGetName(const TTypeInfo& aEnumeration, std::string_view aAlias, std::string& aName) const;
    bool TryGetNameForSet(const TSetType& aSet, std::string_view aAlias, std::string& aName) const;

   private:
    std::map<const TTypeInfo*, std::vector<TEnumerationAlias>> fData;
  };

  class TUtils;

  TPersist();
  ~TPersist() override;

  TOptions& Options() { return *fOptions; }
  const TOptions& Options() const { return *fOptions; }

  TPersistValue_Object* CreateRootObject();
  TPersistValue_Array* CreateRootArray();
  // Clears the constructor cache and the list descriptions and frees the owned root nodes.
  void ClearCache();

  // Registries of this context (by qualified type name).
  void Register_RecordInterceptor(const TTypeInfo* aType, TRecordInterceptorClass aInterceptor);
  void Register_InstanceInterceptor(const TTypeInfo* aType, TInstanceInterceptorClass aInterceptor);
  void Unregister_RecordInterceptor(const TTypeInfo* aType);
  void Unregister_InstanceInterceptor(const TTypeInfo* aType);
  void Register_TypeMapping(const std::string& aOldQualifiedName, const std::string& aNewQualifiedName);
  void Unregister_TypeMapping(const std::string& aOldQualifiedName);
  void Register_EnumerationMapping(const TEnumerationInfo& aKey, std::string aNewName);
  TEnumerationAliasMap& EnumerationAliasMap() { return fEnumerationAliasMap; }

  // The process-wide registries, written at start.
  static void Register_Global_RecordInterceptor(const TTypeInfo* aType, TRecordInterceptorClass aInterceptor);
  static void Register_Global_InstanceInterceptor(const TTypeInfo* aType, TInstanceInterceptorClass aInterceptor);
  static void Unregister_Global_RecordInterceptor(const TTypeInfo* aType);
  static void Unregister_Global_InstanceInterceptor(const TTypeInfo* aType);
  static void Register_Global_TypeMapping(const std::string& aOldQualifiedName, const std::string& aNewQualifiedName);
  static void Unregister_Global_TypeMapping(const std::string& aOldQualifiedName);
  static void Register_Global_EnumerationMapping(const TEnumerationInfo& aKey, std::string aNewName);
  static void Register_Global_EnumerationAlias(const TTypeInfo& aEnumeration, TEnumerationAlias aAlias);

  std::string GetConvertedName(std::string_view aName) const;
  static std::string GetConvertedName(std::string_view aName, TPersistNameConversion aNameConversion);
  std::string GetMappedTypeName(const std::string& aQualifiedName) const;

  // A new object of the class by its parameterless constructor, or empty.
  TOwnedObject CreateInstance(const TClassType* aInstanceType);

  TRecordInterceptorClass GetRecordInterceptorClass(const TTypeInfo* aType, const TRttiMember* aFieldOrProperty) const;
  TInstanceInterceptorClass GetInstanceInterceptorClass(const TClassType* aType,
                                                        const TRttiMember* aFieldOrProperty) const;
  std::unique_ptr<TRecordInterceptor> MakeRecordInterceptor(TRecordInterceptorClass aClass);
  std::unique_ptr<TInstanceInterceptor> MakeInstanceInterceptor(TInstanceInterceptorClass aClass);

  static TPersistInstanceOptions MergePersistInstanceOptions(TPersistInstanceOptions aCurrent,
                                                            TPersistInstanceOptions aOverride);
  TPersistInstanceOptions GetPersistInstanceOptions(const TRttiMember* aFieldOrProperty,
                                                    TPersistInstanceOptions aParentInstanceOptions) const;

  // Whether the class (or a base) is one of the generic value lists / object lists.
  static bool IsList(const TClassType* aClass);
  static bool IsObjectList(const TClassType* aClass);

  // The member path of the messages.
  void Path_Init(const std::string& aTypeName);
  void Path_Push(const std::string& aFieldOrPropertyName);
  void Path_Push(std::size_t aIndex);
  void Path_Pop();
  std::string Path_Print() const;
  // The members from the root object, without its class ("FList[3].FName"); empty at the root.
  std::string Path_Members() const;

  // Keys of one object or record node that no member used (Validation_NoUnusedData), with the
  // node's member path from the root (Path_Members).
  struct TUnusedData {
    std::string Path;
    std::vector<std::string> Keys;
  };
  // With a list given, unused data is appended to it instead of raising EUnusedData, so a load
  // reads what it knows and the caller reports the rest; nullptr (the default) raises.
  void CollectUnusedData(std::vector<TUnusedData>* aList) { fUnusedData = aList; }

  // ----- Diagnostics and validation (each raises when it applies) -----
  void Diag_UnhandledFieldOrPropType(const std::string& aFunctionName, const std::string& aTypeName,
                                     const TRttiMember* aFieldOrProperty);
  void Validation_RequiredFieldOrPropMissing(const TObjectRef* aObject, const std::string& aKey,
                                             const TRttiMember* aFieldOrProperty);
  // Raises EUnusedData, or appends to the list given to CollectUnusedData.
  void Validation_UnusedData(const std::vector<std::string>& aKeys, const TObjectRef* aObject);
  void Diag_WarnIfList(TObjectRef aObject);
  void Diag_WarnIfObjectList(TObjectRef aObject);
  void Diag_WarnIfNotList(TObjectRef aObject);
  void Diag_WarnIfNotObjectList(TObjectRef aObject);
  void Diag_InfiniteLoopCheckAndWarn(TObjectRef aObject, const std::string& aName, const TRttiMember* aFieldOrProperty);
  void Diag_InfiniteLoopReset();
  std::string Diag_AddTrace(const TObjectRef* aObject, const TRttiMember* aFieldOrProperty,
                            const std::string& aKey) const;

  // ----- The walk (xPersWalk.cpp) -----
  // The key of a member: its Persist name, else its converted name.
  std::string KeyOf(const TRttiMember& aMember) const;
  void Persist_InstanceValues(TPersistValue_Object& aNode, TObjectRef aInstance,
                              TPersistInstanceOptions aInstanceOptions, bool aIncludeByDefault);
  void Load_InstanceValues(TPersistValue_Object& aNode, TObjectRef aInstance, TPersistInstanceOptions aInstanceOptions,
                           bool aIncludeByDefault);
  void Persist_TypeName(TPersistValue_Object& aNode, const TTypeInfo& aType);
  const TTypeInfo* Load_TypeAsRttiType(TPersistValue_Object& aNode, const TTypeInfo* aFallbackValue);
  const TClassType* Load_TypeAsClass(TPersistValue_Object& aNode, const TClassType* aFallbackValue);
  // The root of a save or load: resets the loop check, starts the path, then SaveObject/LoadObject.
  // The class to create for a member or list item of the declared class: the one named under
  // NameTypeString when it is the declared class or derives from it; another class raises.
  const TClassType* LoadCreatableClass(TPersistValue_Object& aNode, const TClassType& aDeclared);
  void SaveRoot(TObjectRef aSource, TPersistValue_Object& aTarget, TPersistInstanceOptions aInstanceOptions);
  void LoadRoot(TPersistValue_Object& aSource, TObjectRef aTarget, TPersistInstanceOptions aInstanceOptions);
  // One object into / from a node of its own (interceptor, list persistence or members); the
  // object lists save and load their items with these.
  void SaveObject(TObjectRef aSource, TPersistValue_Object& aTarget, TPersistInstanceOptions aInstanceOptions);
  void LoadObject(TPersistValue_Object& aSource, TObjectRef aTarget, TPersistInstanceOptions aInstanceOptions);
  // The value of a field converted and stored under aKey; nullptr when nothing was stored.
  TPersistValue* AddValue(TPersistValue_Object& aNode, const std::string& aKey, const void* aData,
                          const TTypeInfo& aType, const TRttiMember* aFieldOrProperty);
  TPersistValue* AddValue(TPersistValue_Array& aNode, const void* aData, const TTypeInfo& aType,
                          const TRttiMember* aFieldOrProperty);
  TPersistValue* AddValue_Property(TPersistValue_Object& aNode, const std::string& aKey, const void* aInstance,
                                   const TRttiMember& aProperty);
  // Copies meta entries that attributes declare; no attribute of the suite declares any.
  static void AddMetaInfoFromAttributes(const TAttributes* aSource, TPersistValue* aTarget);

  // ----- Conversions to nodes (xPersConvert.cpp) -----
  std::unique_ptr<TPersistValue> FromDouble(double aValue) override;
  std::unique_ptr<TPersistValue> FromInt64(std::int64_t aInteger);
  std::unique_ptr<TPersistValue> FromInteger(const void* aData, const TOrdinalType& aType);
  std::unique_ptr<TPersistValue> FromFloat(const void* aData, const TFloatType& aType);
  std::unique_ptr<TPersistValue> FromEnumeration(const void* aData, const TOrdinalType& aType);
  std::unique_ptr<TPersistValue> FromSet(const void* aData, const TSetType& aType, bool aEmptyAsEmptyText = false);
  std::unique_ptr<TPersistValue> FromBytes(const std::vector<std::uint8_t>& aBytes);
  std::unique_ptr<TPersistValue> FromArray(const void* aData, const TTypeInfo& aType,
                                           const TRttiMember* aFieldOrProperty);
  std::unique_ptr<TPersistValue> FromRecord(const void* aData, const TTypeInfo& aType,
                                            const TRttiMember* aFieldOrProperty);
  std::unique_ptr<TPersistValue> FromValue(const void* aData, const TTypeInfo& aType,
                                           const TRttiMember* aFieldOrProperty);
  std::unique_ptr<TPersistValue> FromValue(const TValue& aValue, const TRttiMember* aFieldOrProperty);
  std::unique_ptr<TPersistValue> FromValue_Property(const void* aInstance, const TRttiMember& aProperty);
  template <class T>
  std::unique_ptr<TPersistValue> FromValueOf(const T& aValue) {
    return FromValue(&aValue, TypeOf<T>(), nullptr);
  }

  // ----- Conversions from nodes (xPersConvert.cpp); false leaves the target unchanged -----
  bool ToBooleanDirect(const TPersistValue* aSource, bool& aValue);
  bool ToIntegerDirect(const TPersistValue* aSource, const TOrdinalType& aType, std::int64_t& aValue);
  bool ToInt64Direct(const TPersistValue* aSource, std::int64_t& aValue);
  bool ToFloatDirect(const TPersistValue* aSource, const TFloatType& aType, double& aValue);
  bool ToStringDirect(const TPersistValue* aSource, std::string& aValue);
  bool ToEnumerationDirect(const TPersistValue* aSource, const TEnumerationType& aType, std::int64_t& aValue);
  bool ToSetElements(const TPersistValue* aSource, const TSetType& aType, bool aAllowBigSets,
                     std::vector<int>& aElementsInt, std::vector<std::string>& aElementsString);
  bool ToSetDirect(const TPersistValue* aSource, const TSetType& aType, TSetBits& aValue);
  bool ToBytesDirect(const TPersistValue* aSource, std::vector<std::uint8_t>& aValue);
  bool TryToArray(const TPersistValue* aSource, const TTypeInfo& aType, void* aTarget);
  bool TryToDynamicArray(const TPersistValue* aSource, const TTypeInfo& aType, void* aTarget);
  bool TryToRecord(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty,
                   void* aTarget);
  // Converts into aTarget (a value of aType); false and aTarget unchanged when it does not convert.
  bool TryToValue(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty,
                  void* aTarget);
  bool TryToValue(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty,
                  TValue& aValue);
  // The converted value, or an empty value.
  TValue ToValue(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty);
  template <class T>
  bool TryTo(const TPersistValue* aSource, T& aValue) {
    T converted{};
    if (!TryToValue(aSource, TypeOf<T>(), nullptr, static_cast<void*>(&converted))) return false;
    aValue = std::move(converted);
    return true;
  }
  template <class T>
  T To(const TPersistValue* aSource) {
    T value{};
    TryTo(aSource, value);
    return value;
  }
  bool TryToBoolean(const TPersistValue* s, bool& v) { return TryTo(s, v); }
  bool ToBoolean(const TPersistValue* s) { return To<bool>(s); }
  bool TryToInteger(const TPersistValue* s, int& v) { return TryTo(s, v); }
  int ToInteger(const TPersistValue* s) { return To<int>(s); }
  bool TryToInt64(const TPersistValue* s, std::int64_t& v) { return TryTo(s, v); }
  std::int64_t ToInt64(const TPersistValue* s) { return To<std::int64_t>(s); }
  bool TryToFloat(const TPersistValue* s, double& v) { return TryTo(s, v); }
  double ToFloat(const TPersistValue* s) { return To<double>(s); }
  bool TryToString(const TPersistValue* s, std::string& v) { return TryTo(s, v); }
  std::string ToString_(const TPersistValue* s) { return To<std::string>(s); }

  // ----- Typed access to the children of a node (xPersConvert.cpp) -----
  // True when the key (index) exists; aValue is then the converted child, empty when it does
  // not convert. An index outside the array raises std::out_of_range.
  bool GetValue(const TPersistValue_Object& aNode, std::string_view aKey, const TTypeInfo& aType,
                const TRttiMember* aFieldOrProperty, TValue& aValue);
  bool GetValue(const TPersistValue_Array& aNode, std::ptrdiff_t aIndex, const TTypeInfo& aType, TValue& aValue);
  // The converted child; aDefaultValue (or the type's empty value) when the key is missing.
  TValue GetValueOrDefault(const TPersistValue_Object& aNode, std::string_view aKey, const TTypeInfo& aType,
                           const TValue* aDefaultValue = nullptr);
  // The converted children; those that do not convert are left out.
  std::vector<TValue> GetAllValues(const TPersistValue_Object& aNode, const TTypeInfo& aType, bool aSortByKey);
  std::vector<std::pair<std::string, TValue>> GetAllPairs(const TPersistValue_Object& aNode, const TTypeInfo& aType,
                                                          bool aSortByKey);
  template <class T>
  T GetValueOrDefault(const TPersistValue_Object& aNode, std::string_view aKey, const T& aDefaultValue) {
    const TValue fallback = TValue::From(aDefaultValue);
    const TValue value = GetValueOrDefault(aNode, aKey, TypeOf<T>(), &fallback);
    return value.IsEmpty() ? T{} : value.AsType<T>();
  }

  // The lookup of enumeration names and aliases in this context's maps, then the global ones.
  bool TryGetAlias(const TTypeInfo& aEnumeration, std::int64_t aOrdinal, std::string& aAlias) const;
  bool TryGetAliasForSet(const TSetType& aSet, std::string_view aName, std::string& aAlias) const;
  std::string NameFromAlias(const TTypeInfo& aEnumeration, const std::string& aText) const;
  std::string NameFromAliasForSet(const TSetType& aSet, const std::string& aText) const;
  bool TryMapEnumeration(const TEnumerationInfo& aKey, std::string& aNewName) const;

 // Pushes one path entry for its lifetime.
  struct TPathGuard;

 private:

  bool AliasMapsEmpty() const;
  // The walk (xPersWalk.cpp).
  void SaveMember(TPersistValue_Object& aNode, const TRttiMember& aMember, void* aInstance, const TObjectRef& aOwner,
                  TPersistInstanceOptions aOptions);
  void LoadMember(TPersistValue_Object& aNode, const TRttiMember& aMember, void* aInstance, const TObjectRef& aOwner,
                  TPersistInstanceOptions aOptions);
  bool LoadValueMember(const TPersistValue* aChild, const TRttiMember& aMember, const TTypeInfo& aType,
                       void* aInstance);
  void SaveNestedObject(TPersistValue_Object& aNode, const std::string& aKey, TObjectRef aObject,
                        const TRttiMember* aMember, TPersistInstanceOptions aOptions);
  void LoadNestedObject(TPersistValue_Object& aNode, const std::string& aKey, TObjectRef aObject,
                        const TRttiMember* aMember, const TObjectRef& aOwner, TPersistInstanceOptions aOptions);
  void RunListChecks(TObjectRef aObject);

  std::map<std::string, TRecordInterceptorClass> fRecordInterceptors;
  std::map<std::string, TInstanceInterceptorClass> fInstanceInterceptors;
  std::map<std::string, std::string> fTypeMap;  // lower-case old name -> new name
  std::map<TEnumerationInfo, std::string> fEnumerationMap;
  TEnumerationAliasMap fEnumerationAliasMap;
  std::unique_ptr<TOptions> fOptions;
  std::map<const TClassType*, bool> fConstructors;
  std::vector<std::unique_ptr<TPersistValue>> fOwnedItems;
  std::unordered_map<const void*, int> fKnownObjects;
  std::set<std::pair<const void*, const void*>> fObjectsInProgress;  // (object, class) on the save path
  std::vector<std::string> fCurrentPath;
  std::vector<TUnusedData>* fUnusedData = nullptr;
  int fDepth = 0;
};

// RAII for one path entry.
struct TPersist::TPathGuard {
  TPathGuard(TPersist& aPersist, const std::string& aName) : fPersist(aPersist) { fPersist.Path_Push(aName); }
  TPathGuard(TPersist& aPersist, std::size_t aIndex) : fPersist(aPersist) { fPersist.Path_Push(aIndex); }
  ~TPathGuard() { fPersist.Path_Pop(); }
  TPathGuard(const TPathGuard&) = delete;
  TPathGuard& operator=(const TPathGuard&) = delete;
  TPersist& fPersist;
};

// ----- Object-level entry points -------------------------------------------------------------

class TPersist_Abstract {
 public:
  // Writes the object into the node (nothing for a null node); the node's context does the work.
  static void Object_SaveToPersistObject(TObjectRef aSourceObject, TPersistValue_Object* aTargetPersistObject,
                                         TPersistInstanceOptions aInstanceOptions);
  // Fills the object from the node; false for a null node.
  static bool Object_LoadFromPersistObject(TPersistValue_Object* aSourcePersistObject, TObjectRef aTargetObject,
                                           TPersistInstanceOptions aInstanceOptions);

  template <class T>
  static void Object_SaveToPersistObject(const T& aSourceObject, TPersistValue_Object* aTargetPersistObject,
                                         TPersistInstanceOptions aInstanceOptions) {
    Object_SaveToPersistObject(ObjectRefOf(aSourceObject), aTargetPersistObject, aInstanceOptions);
  }
  template <class T>
  static bool Object_LoadFromPersistObject(TPersistValue_Object* aSourcePersistObject, T& aTargetObject,
                                           TPersistInstanceOptions aInstanceOptions) {
    return Object_LoadFromPersistObject(aSourcePersistObject, ObjectRefOf(aTargetObject), aInstanceOptions);
  }
};

}  // namespace korvant
