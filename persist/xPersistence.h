#pragma once
// The older JSON persistence, kept for the recent-files list: it maps objects straight to JSON
// nodes through the shared type descriptions, with its own mapping rules, printers and loader
// (the file envelope is the same as the newer framework's). It shares the newer framework's
// option types and member attributes; only its mapping rules are its own.
//
//   KORVANT_PERSIST_CLASS_WITH(RecentFiles, TRecentFiles, void, FFiles) {
//     c.Attr("FFiles", xPersistence::PersistObjectList());
//   }
//   xPersistence::TPersistUtils::Object_SaveToFile(ObjectRefOf(recent), file, options, saveOptions,
//                                                  xPersistence::pibObject);

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/TypeRegistry.h"
#include "persist/xPers.h"
#include "persist/xPersTypes.h"
#include "persist/xPersValue.h"

namespace korvant::xPersistence {

// ----- Options ------------------------------------------------------------------------------

// The instance options are the newer framework's own type; where a choice is left
// "unchanged", this persistence takes its defaults: all fields, nested instances included,
// never created, the type name saved in object lists.
using korvant::TPersistInstanceCreate;
using korvant::TPersistInstanceData;
using korvant::TPersistInstanceNested;
using korvant::TPersistInstanceOptions;
using korvant::TPersistInstanceTypeName;
using korvant::picCreateIfNil;
using korvant::picNeverCreate;
using korvant::pidDeclaredFields;
using korvant::pidDeclaredProperties;
using korvant::pidFields;
using korvant::pidNone;
using korvant::pidProperties;
using korvant::pinExcludeNestedInstances;
using korvant::pinIncludedNestedInstances;
using korvant::pitAlwaysSaveType;
using korvant::pitNeverSaveType;
using korvant::pitSaveTypeInObjectList;
TPersistInstanceOptions WithOlderDefaults(TPersistInstanceOptions aOptions);

// How the root instance is treated.
enum TPersistInstanceBehavior : std::uint8_t { pibObject, pibList, pibObjectList };

// Compression and text layout share the newer framework's types (same members, same order).
using korvant::TPersistSaveCompressed;
using korvant::TPersistSaveOptions;
using korvant::TPersistSaveOutput;

class TJsonPersist;
class TJsonObjectProxy;
class TJsonArrayProxy;

// ----- Interceptors -------------------------------------------------------------------------

class TCustomInterceptor {
 public:
  explicit TCustomInterceptor(TJsonPersist* aJsonPersist) : fJsonPersist(aJsonPersist) {}
  virtual ~TCustomInterceptor() = default;
  TCustomInterceptor(const TCustomInterceptor&) = delete;
  TCustomInterceptor& operator=(const TCustomInterceptor&) = delete;

 protected:
  TJsonPersist* fJsonPersist;
};

// Converts values of a record type. aFieldOrProperty may be null (array elements, list items).
class TRecordInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  // Null for "no JSON form".
  virtual std::unique_ptr<TPersistValue> RecordToJson(const TValue& aRecord, const TRttiMember* aFieldOrProperty) = 0;
  // An empty TValue of aType for JSON it cannot read.
  virtual TValue JsonToRecord(const TPersistValue* aSource, const TTypeInfo& aType,
                              const TRttiMember* aFieldOrProperty) = 0;
};

// Writes or reads a whole nested object under aName of aParent.
class TInstanceInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  virtual void AddInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance,
                                const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) = 0;
  virtual void SetInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance,
                                const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) = 0;
};

// "Interceptor classes": factories that make one interceptor per use.
using TRecordInterceptorClass = std::unique_ptr<TRecordInterceptor> (*)(TJsonPersist*);
using TInstanceInterceptorClass = std::unique_ptr<TInstanceInterceptor> (*)(TJsonPersist*);

// A GUID as its text in braces with upper-case hexadecimal; the empty GUID as null.
class TGuidInterceptor final : public TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  static std::unique_ptr<TRecordInterceptor> Create(TJsonPersist* aJsonPersist);
  std::unique_ptr<TPersistValue> RecordToJson(const TValue& aRecord, const TRttiMember* aFieldOrProperty) override;
  // Raises EConvertError for a malformed text.
  TValue JsonToRecord(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty) override;
};

// Graphics, pictures and image controls as a child object whose one key "ImageData" holds the
// image's bytes in Base64 lines. A picture without a graphic writes no bytes and gets a graphic
// when bytes are read.
class TImageInterceptor final : public TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;
  static std::unique_ptr<TInstanceInterceptor> Create(TJsonPersist* aJsonPersist);
  void AddInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance,
                        const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;
  // Raises EConvertError for "ImageData" that is no Base64.
  void SetInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance,
                        const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;
};

// ----- Attributes ---------------------------------------------------------------------------

// The member attributes are the newer framework's own, so a member marked for one
// persistence is treated alike by the other.
using korvant::DoNotPersistAttribute;
using korvant::PersistAttribute;
using korvant::PersistInstanceAttribute;
using korvant::PersistListAttribute;
using korvant::PersistObjectListAttribute;
using korvant::DoNotPersist;
using korvant::Persist;
using korvant::PersistInstance;
using korvant::PersistList;
using korvant::PersistObjectList;

// Only this persistence reads interceptor attributes.
class PersistInterceptorAttribute final : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPersistence.PersistInterceptorAttribute";
  explicit PersistInterceptorAttribute(TRecordInterceptorClass aClass) : fRecordInterceptorClass(aClass) {}
  explicit PersistInterceptorAttribute(TInstanceInterceptorClass aClass) : fInstanceInterceptorClass(aClass) {}
  std::string_view QualifiedClassName() const override { return ClassName; }
  TRecordInterceptorClass RecordInterceptorClass() const { return fRecordInterceptorClass; }
  TInstanceInterceptorClass InstanceInterceptorClass() const { return fInstanceInterceptorClass; }

 private:
  TRecordInterceptorClass fRecordInterceptorClass = nullptr;
  TInstanceInterceptorClass fInstanceInterceptorClass = nullptr;
};

TAttributePtr PersistInterceptor(TRecordInterceptorClass aRecordInterceptorClass);
TAttributePtr PersistInterceptor(TInstanceInterceptorClass aInstanceInterceptorClass);

// ----- Context ----------------------------------------------------------------------------

// Date and time texts: "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss:zzz" (the date alone at midnight).
std::string DateToText(double aDate);
std::string DateTimeToText(double aDateTime);
// Reads "yyyy-mm-dd", optionally followed by " hh:nn", ":ss" and ":zzz" or ".zzz".
std::optional<double> TextToDateTime(std::string_view aText);

class TCustomJsonProxy {
 public:
  explicit TCustomJsonProxy(TJsonPersist* aJsonPersist) : fJsonPersist(aJsonPersist) {}
  virtual ~TCustomJsonProxy() = default;
  TCustomJsonProxy(const TCustomJsonProxy&) = delete;
  TCustomJsonProxy& operator=(const TCustomJsonProxy&) = delete;
  TJsonPersist* JsonPersist() const { return fJsonPersist; }

 protected:
  TJsonPersist* fJsonPersist;
};

// The context of one save or load: registrations, caches, and everything it owns.
class TJsonPersist {
 public:
  // A list description found on a class.
  struct TListInfo {
    bool Valid = false;
    const TClassType* Type = nullptr;
    const TListTraits* Traits = nullptr;
    const TTypeInfo* ItemType = nullptr;
  };

  TJsonPersist() = default;
  TJsonPersist(const TJsonPersist&) = delete;
  TJsonPersist& operator=(const TJsonPersist&) = delete;

  // A new root value owned by the context, wrapped in a proxy.
  TJsonObjectProxy* CreateRootObject();
  TJsonArrayProxy* CreateRootArray();
  // Wraps a root the context does not own.
  TJsonObjectProxy* SetRootObject(TPersistValue_Object* aJsonObject);
  TJsonArrayProxy* SetRootArray(TPersistValue_Array* aJsonArray);
  // Hands a parsed root to the context.
  TPersistValue_Object* AdoptRoot(std::unique_ptr<TPersistValue_Object> aRoot);
  // Empties the caches and frees everything owned early.
  void Flush();

  // An invalid description (Valid false) for classes without list traits; an assertion
  // failure "ListInfo invalid: " for traits that lack an operation.
  TListInfo GetListInfo(const TClassType& aType);

  void Register_RecordInterceptor(const TTypeInfo& aType, TRecordInterceptorClass aInterceptor);
  void Register_InstanceInterceptor(const TTypeInfo& aType, TInstanceInterceptorClass aInterceptor);
  void Register_TypeMapping(std::string_view aOldQualifiedName, std::string_view aNewQualifiedName);
  void Unregister_RecordInterceptor(const TTypeInfo& aType);
  void Unregister_InstanceInterceptor(const TTypeInfo& aType);
  void Unregister_TypeMapping(std::string_view aOldQualifiedName);

  static void Register_Global_RecordInterceptor(const TTypeInfo& aType, TRecordInterceptorClass aInterceptor);
  static void Register_Global_InstanceInterceptor(const TTypeInfo& aType, TInstanceInterceptorClass aInterceptor);
  static void Register_Global_TypeMapping(std::string_view aOldQualifiedName, std::string_view aNewQualifiedName);
  static void Unregister_Global_RecordInterceptor(const TTypeInfo& aType);
  static void Unregister_Global_InstanceInterceptor(const TTypeInfo& aType);
  static void Unregister_Global_TypeMapping(std::string_view aOldQualifiedName);

  // --- used by the proxies
  std::unique_ptr<TRecordInterceptor> FindRecordInterceptor(const TTypeInfo& aType, const TRttiMember* aMember);
  std::unique_ptr<TInstanceInterceptor> FindInstanceInterceptor(const TClassType& aClass, const TRttiMember* aMember);
  // The class named by a file (through the type maps); aFallback when the name is unknown.
  // A known class outside aFallback's family raises EPersistTypeError.
  const TClassType* ResolveClass(std::string_view aQualifiedName, const TClassType* aFallback);
  // Null when the class cannot be constructed without parameters (cached, also "none").
  bool CanConstruct(const TClassType& aClass);
  std::unique_ptr<TPersistValue> ValueToJson(const TTypeInfo& aType, const void* aData, const TRttiMember* aMember);
  // nullopt: keep the target's value (enumeration names or ordinals that do not exist).
  std::optional<TValue> JsonToValue(const TPersistValue* aJson, const TTypeInfo& aType, const TRttiMember* aMember);

  template <class P, class... A>
  P* NewProxy(A&&... args) {
    auto proxy = std::make_unique<P>(this, std::forward<A>(args)...);
    P* raw = proxy.get();
    fOwnedProxies.push_back(std::move(proxy));
    return raw;
  }

 private:
  std::map<std::string, TRecordInterceptorClass> fRecordInterceptors;
  std::map<std::string, TInstanceInterceptorClass> fInstanceInterceptors;
  std::map<std::string, std::string> fTypeMap;
  std::map<std::string, bool> fConstructors;
  std::map<const TClassType*, TListInfo> fListInfos;
  std::vector<std::unique_ptr<TCustomJsonProxy>> fOwnedProxies;
  std::vector<std::unique_ptr<TPersistValue>> fOwnedValues;
};

// A known class from a file that is not the declared one nor derived from it.
class EPersistTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ----- Proxies --------------------------------------------------------------------------------

class TJsonObjectProxy final : public TCustomJsonProxy {
 public:
  TJsonObjectProxy(TJsonPersist* aJsonPersist, TPersistValue_Object* aJsonObject)
      : TCustomJsonProxy(aJsonPersist), fJsonObject(aJsonObject) {}

  TJsonObjectProxy* AddObject(const std::string& aName);
  TJsonArrayProxy* AddArray(const std::string& aName);
  // Adds the value's JSON; nothing when it has none.
  void AddValue(const std::string& aName, const TValue& aValue, const TRttiMember* aFieldOrProperty);
  void AddJsonValue(const std::string& aName, std::unique_ptr<TPersistValue> aValue);
  void AddTypeName(const TTypeInfo& aType);
  void AddInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aInstanceOptions);
  void AddListInstanceValues(TObjectRef aInstance);
  void AddObjectListInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aInstanceOptions);

  TJsonObjectProxy* GetObject(const std::string& aName);
  TJsonArrayProxy* GetArray(const std::string& aName);
  // False when the member is missing; aValue unchanged when the JSON names no enumeration member.
  bool GetValue(const std::string& aName, const TTypeInfo& aType, TValue& aValue);
  TValue GetValueOrDefault(const std::string& aName, const TTypeInfo& aType);
  TValue GetValueOrDefault(const std::string& aName, const TTypeInfo& aType, const TValue& aDefault);
  TPersistValue* GetJsonValue(const std::string& aName) const;
  // ("", null) for a bad index.
  TPersistValuePair GetJsonPair(std::ptrdiff_t aIndex) const;
  const TClassType* GetTypeName(const TClassType* aFallbackValue);
  const TClassType* GetTypeAsClass(const TClassType* aFallbackValue) { return GetTypeName(aFallbackValue); }

  void SetInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aInstanceOptions);
  void SetListInstanceValues(TObjectRef aInstance, bool aClearListBeforeLoad);
  void SetObjectListInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aInstanceOptions,
                                   bool aClearListBeforeLoad);

  std::vector<TPersistValue*> GetEnumerator() const { return fJsonObject->Values(); }
  TPersistValue_Object* JsonObject() const { return fJsonObject; }
  std::size_t Count() const { return fJsonObject->Count(); }

 private:
  void AddNestedInstance(const std::string& aKey, TObjectRef aObject, TPersistInstanceOptions aOptions,
                         const TRttiMember& aMember);
  void SetNestedInstance(const std::string& aKey, TObjectRef aObject, TPersistInstanceOptions aOptions,
                         const TRttiMember& aMember);
  void LoadClassMember(void* aInstance, const TRttiMember& aMember, const std::string& aKey,
                       TPersistInstanceOptions aOptions);

  TPersistValue_Object* fJsonObject;
};

class TJsonArrayProxy final : public TCustomJsonProxy {
 public:
  TJsonArrayProxy(TJsonPersist* aJsonPersist, TPersistValue_Array* aJsonArray)
      : TCustomJsonProxy(aJsonPersist), fJsonArray(aJsonArray) {}

  TJsonObjectProxy* AddObject();
  TJsonArrayProxy* AddArray();
  void AddValue(const TValue& aValue, const TRttiMember* aFieldOrProperty);
  void AddJsonValue(std::unique_ptr<TPersistValue> aValue);
  std::vector<TJsonObjectProxy*> GetObjects();
  bool GetValue(std::ptrdiff_t aIndex, const TTypeInfo& aType, TValue& aValue);
  TValue GetValueOrDefault(std::ptrdiff_t aIndex, const TTypeInfo& aType);
  TValue GetValueOrDefault(std::ptrdiff_t aIndex, const TTypeInfo& aType, const TValue& aDefault);
  TPersistValue* GetJsonValue(std::ptrdiff_t aIndex) const { return fJsonArray->Get_Value(aIndex); }
  std::vector<TPersistValue*> GetEnumerator() const { return fJsonArray->GetAll_Value(); }
  TPersistValue_Array* JsonArray() const { return fJsonArray; }
  std::size_t Count() const { return fJsonArray->Count(); }

 private:
  TPersistValue_Array* fJsonArray;
};

// ----- Entry points --------------------------------------------------------------------------

class TPersistUtils {
 public:
  TPersistUtils() = delete;

  static std::string Object_ToJson(TObjectRef aSourceObject, TPersistInstanceOptions aInstanceOptions,
                                   TPersistSaveOptions aSaveOptions, TPersistInstanceBehavior aInstanceBehavior);
  static void Object_ToJson(TObjectRef aSourceObject, TPersistValue_Object* aTargetJsonObject,
                            TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aInstanceBehavior);
  static void Object_SaveToStream(TObjectRef aSourceObject, std::ostream* aStream,
                                  TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions,
                                  TPersistInstanceBehavior aInstanceBehavior);
  // Creates the folder and replaces the file atomically.
  static void Object_SaveToFile(TObjectRef aSourceObject, const std::filesystem::path& aFile,
                                TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions,
                                TPersistInstanceBehavior aInstanceBehavior);

  static bool Object_LoadFromJson(std::string_view aSourceJsonObject, TObjectRef aTargetObject,
                                  TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aInstanceBehavior);
  static bool Object_LoadFromJson(TPersistValue_Object* aSourceJsonObject, TObjectRef aTargetObject,
                                  TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aInstanceBehavior);
  static bool Object_LoadFromStream(std::istream* aStream, TObjectRef aTargetObject,
                                    TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aInstanceBehavior);
  // False, raising nothing, for a missing or unreadable file.
  static bool Object_LoadFromFile(const std::filesystem::path& aFile, TObjectRef aTargetObject,
                                  TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aInstanceBehavior);

  template <class T>
  static std::string Object_ToJson(T& aSourceObject, TPersistInstanceOptions aInstanceOptions,
                                   TPersistSaveOptions aSaveOptions,
                                   TPersistInstanceBehavior aInstanceBehavior = pibObject) {
    return Object_ToJson(ObjectRefOf(aSourceObject), aInstanceOptions, aSaveOptions, aInstanceBehavior);
  }

  static void Json_SaveToStream(const TPersistValue_Object* aSourceJsonObject, std::ostream* aStream,
                                TPersistSaveOptions aSaveOptions);
  static void Json_SaveToFile(const TPersistValue_Object* aSourceJsonObject, const std::filesystem::path& aFile,
                              TPersistSaveOptions aSaveOptions);
  // The caller owns the object.
  static bool Json_LoadFromStream(std::istream* aStream, std::unique_ptr<TPersistValue_Object>& aTargetJsonObject);
  // The parsed object belongs to the context.
  static bool Json_LoadFromStream(std::istream* aStream, TJsonPersist* aJsonPersist,
                                  TJsonObjectProxy*& aTargetJsonObjectProxy);
  static bool Json_LoadFromFile(const std::filesystem::path& aFile,
                                std::unique_ptr<TPersistValue_Object>& aTargetJsonObject);
  static bool Json_LoadFromFile(const std::filesystem::path& aFile, TJsonPersist* aJsonPersist,
                                TJsonObjectProxy*& aTargetJsonObjectProxy);

  static std::string LoadJsonString(std::istream* aStream);
  static std::string LoadJsonString(const std::filesystem::path& aFile);
  static std::unique_ptr<TPersistValue_Object> TryParseJsonObject(std::string_view aString);
  static std::string JsonObjectToString(const TPersistValue_Object* aJsonObject, TPersistSaveOutput aTextOptions);
  // Marker test on streams of at least 5 bytes; with aResetPosition the stream goes back to 0.
  static bool IsCompressed(std::istream& aStream, bool aResetPosition);
  static bool IsCompressed(const std::filesystem::path& aFile);

  // The whole stream from its start in Base64 lines of 76 characters; empty for no stream.
  static std::string Stream_SaveToBase64String(std::istream* aSourceStream);
  // Writes the decoded bytes at the target's position; false only without a target.
  static bool Stream_LoadFromBase64String(std::string_view aSourceBase64String, std::ostream* aTargetStream);
};

}  // namespace korvant::xPersistence
