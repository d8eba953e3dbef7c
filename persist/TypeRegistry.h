#pragma once
// Run-time type descriptions for the JSON persistence.
//
// Every class, record and enumeration that is saved or loaded registers once, next to its
// definition, in the .cpp that defines its methods (so the linker keeps it):
//
//   KORVANT_REGISTER_TYPES(MyUnit) {
//     TypeRegistry::Enum<TMyKind>("MyUnit.TMyKind", {"mk_Small", "mk_Large"});
//     TypeRegistry::Class<TMyObj, TMyBase>("MyUnit.TMyObj")
//         .Field("FName", &TMyObj::FName)
//         .Field("FKind", &TMyObj::FKind)
//         .Field("FChild", &TMyObj::FChild)             // std::unique_ptr<TOther>
//         .Property("Count", &TMyObj::GetCount, &TMyObj::SetCount)
//         .Attr(Persist("count"));                       // attaches to the member just added
//   }
//
// Member types are deduced from the member pointers: integers, double/float/long double, bool,
// char/char16_t, std::string, registered enumerations, TSet<E>, TDateTime/TDate/TTime, TGUID,
// TColor, TBytes (binary), registered records, std::array and std::vector of those, objects held
// by value, by std::unique_ptr, std::shared_ptr or raw pointer (raw pointers are never replaced),
// and the lists TList<T> / TObjectList<T> (or std::vector<std::unique_ptr<T>>).
// A class whose base is persisted names it: Class<T, TBase>; its own members come first, then
// the base's. Classes that are not default-constructible cannot be created from a file unless
// they give a Factory. TypeRegistry::SelfCheck() (run before the first save or load) reports
// duplicate names, missing bases and member types that were never registered.

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/KorvantAssert.h"
#include "core/ValueTypes.h"

namespace korvant {

// ---------------------------------------------------------------------------------------------
// Value types that the persistence knows by identity.

// The generic lists that the automatic list persistence recognises (and classes derived from them).
template <class T>
class TList : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  virtual ~TList() = default;
  void Add(const T& value) { this->push_back(value); }
  int Count() const { return static_cast<int>(this->size()); }
  void Clear() { this->clear(); }
};

template <class T>
class TObjectList : public std::vector<std::unique_ptr<T>> {
 public:
  TObjectList() = default;
  virtual ~TObjectList() = default;
  TObjectList(TObjectList&&) noexcept = default;
  TObjectList& operator=(TObjectList&&) noexcept = default;
  T* Add(std::unique_ptr<T> item) {
    this->push_back(std::move(item));
    return this->back().get();
  }
  int Count() const { return static_cast<int>(this->size()); }
  void Clear() { this->clear(); }
};

// ---------------------------------------------------------------------------------------------
// Attributes: attached to types and members; found by their qualified class name.

class TCustomAttribute {
 public:
  virtual ~TCustomAttribute() = default;
  virtual std::string_view QualifiedClassName() const = 0;
};
using TAttributePtr = std::shared_ptr<const TCustomAttribute>;
using TAttributes = std::vector<TAttributePtr>;

// The first attribute of exactly the class A (by qualified class name, ignoring case), or nullptr.
const TCustomAttribute* FindAttributeByName(const TAttributes& attributes, std::string_view qualifiedClassName);
template <class A>
const A* FindAttribute(const TAttributes& attributes) {
  return dynamic_cast<const A*>(FindAttributeByName(attributes, A::ClassName));
}
template <class A>
std::vector<const A*> FindAttributes(const TAttributes& attributes) {
  std::vector<const A*> result;
  for (const auto& a : attributes)
    if (auto* typed = dynamic_cast<const A*>(a.get()); typed && typed->QualifiedClassName() == A::ClassName)
      result.push_back(typed);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Type descriptions.

enum class TTypeKind : std::uint8_t {
  tkUnknown, tkInteger, tkChar, tkWChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass,
  tkWString, tkVariant, tkArray, tkRecord, tkInt64, tkDynArray
};

enum class TTypeIdentity : std::uint8_t { tiNone, tiBoolean, tiColor, tiDate, tiTime, tiDateTime, tiGuid, tiBinary };

class TTypeInfo;
class TOrdinalType;
class TEnumerationType;
class TFloatType;
class TSetType;
class TArrayType;
class TDynArrayType;
class TStructuredType;
class TRecordType;
class TClassType;
class TRttiMember;

// Resolves a member's or element's type when it is first needed, so registrations may come in
// any order.
using TTypeRef = const TTypeInfo& (*)();

struct TValueOps {
  void* (*New)() = nullptr;                         // a default value on the heap
  void (*Delete)(void*) = nullptr;
  void (*Copy)(void* target, const void* source) = nullptr;  // nullptr for types that cannot be copied
};

class TTypeInfo {
 public:
  TTypeInfo(TTypeKind kind, std::string qualifiedName, std::type_index cppType, TValueOps ops);
  virtual ~TTypeInfo() = default;
  TTypeInfo(const TTypeInfo&) = delete;
  TTypeInfo& operator=(const TTypeInfo&) = delete;

  TTypeKind Kind() const { return FKind; }
  TTypeIdentity Identity() const { return FIdentity; }
  const std::string& Name() const { return FName; }
  const std::string& QualifiedName() const { return FQualifiedName; }
  // The source unit: the qualified name without the type name.
  const std::string& UnitName() const { return FUnitName; }
  const TAttributes& Attributes() const { return FAttributes; }
  std::type_index CppType() const { return FCppType; }
  const TValueOps& Ops() const { return FOps; }

  const TOrdinalType* AsOrdinal() const;
  const TEnumerationType* AsEnumeration() const;
  const TFloatType* AsFloat() const;
  const TSetType* AsSet() const;
  const TArrayType* AsArray() const;
  const TDynArrayType* AsDynArray() const;
  const TStructuredType* AsStructured() const;
  const TRecordType* AsRecord() const;
  const TClassType* AsClass() const;

  void SetIdentity(TTypeIdentity identity) { FIdentity = identity; }
  void AddAttribute(TAttributePtr attribute) { FAttributes.push_back(std::move(attribute)); }

 private:
  TTypeKind FKind;
  TTypeIdentity FIdentity = TTypeIdentity::tiNone;
  std::string FName;
  std::string FQualifiedName;
  std::string FUnitName;
  TAttributes FAttributes;
  std::type_index FCppType;
  TValueOps FOps;
};

// Integers, characters, enumerations and Boolean: stored in ByteSize bytes, signed or not.
class TOrdinalType : public TTypeInfo {
 public:
  TOrdinalType(TTypeKind kind, std::string qualifiedName, std::type_index cppType, TValueOps ops,
               int byteSize, bool isSigned, std::int64_t minValue, std::int64_t maxValue);
  std::int64_t Read(const void* data) const;
  void Write(void* data, std::int64_t value) const;
  std::int64_t MinValue() const { return FMin; }
  std::int64_t MaxValue() const { return FMax; }

 private:
  int FByteSize;
  bool FSigned;
  std::int64_t FMin;
  std::int64_t FMax;
};

class TEnumerationType : public TOrdinalType {
 public:
  TEnumerationType(std::string qualifiedName, std::type_index cppType, TValueOps ops, int byteSize,
                   bool isSigned, std::vector<std::string> names);
  const std::vector<std::string>& Names() const { return FNames; }
  // The ordinal of a name compared without regard to case, or -1.
  int IndexOfName(std::string_view name) const;
  std::string NameOf(std::int64_t ordinal) const;

 private:
  std::vector<std::string> FNames;
};

class TFloatType : public TTypeInfo {
 public:
  TFloatType(std::string qualifiedName, std::type_index cppType, TValueOps ops, int byteSize);
  double Read(const void* data) const;
  void Write(void* data, double value) const;

 private:
  int FByteSize;  // 4 float, 8 double (also the date types), 16 long double
};

class TSetType : public TTypeInfo {
 public:
  TSetType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TTypeRef element);
  const TEnumerationType& ElementType() const;
  static const TSetBits& Bits(const void* data) { return *static_cast<const TSetBits*>(data); }
  static TSetBits& Bits(void* data) { return *static_cast<TSetBits*>(data); }

 private:
  TTypeRef FElement;
};

// std::array<T, N>: Count elements, Stride bytes apart.
class TArrayType : public TTypeInfo {
 public:
  TArrayType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TTypeRef element,
             std::size_t count, std::size_t stride);
  const TTypeInfo& ElementType() const { return FElement(); }
  std::size_t Count() const { return FCount; }
  void* At(void* data, std::size_t index) const { return static_cast<char*>(data) + index * FStride; }
  const void* At(const void* data, std::size_t index) const {
    return static_cast<const char*>(data) + index * FStride;
  }

 private:
  TTypeRef FElement;
  std::size_t FCount;
  std::size_t FStride;
};

// std::vector<T>.
struct TDynArrayAccess {
  std::size_t (*Length)(const void*) = nullptr;
  void (*SetLength)(void*, std::size_t) = nullptr;
  void* (*At)(void*, std::size_t) = nullptr;
};

class TDynArrayType : public TTypeInfo {
 public:
  TDynArrayType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TTypeRef element,
                TDynArrayAccess access);
  const TTypeInfo& ElementType() const { return FElement(); }
  std::size_t Length(const void* data) const { return FAccess.Length(data); }
  void SetLength(void* data, std::size_t length) const { FAccess.SetLength(data, length); }
  void* At(void* data, std::size_t index) const { return FAccess.At(data, index); }
  const void* At(const void* data, std::size_t index) const { return FAccess.At(const_cast<void*>(data), index); }

 private:
  TTypeRef FElement;
  TDynArrayAccess FAccess;
};

// A field or property of a record or class. Instances are passed as pointers to the declaring
// type (the walk adjusts them while it moves up a class chain).
class TRttiMember {
 public:
  TRttiMember(std::string name, TTypeRef type, bool isField, bool readable, bool writable);
  virtual ~TRttiMember() = default;
  TRttiMember(const TRttiMember&) = delete;
  TRttiMember& operator=(const TRttiMember&) = delete;

  const std::string& Name() const { return FName; }
  const TTypeInfo& Type() const { return FType(); }
  TTypeRef TypeRef() const { return FType; }
  bool IsField() const { return FIsField; }
  bool IsReadable() const { return FReadable; }
  bool IsWritable() const { return FWritable; }
  const TAttributes& Attributes() const { return FAttributes; }
  void AddAttribute(TAttributePtr attribute) { FAttributes.push_back(std::move(attribute)); }
  const TStructuredType* Parent() const { return FParent; }
  void SetParent(const TStructuredType* parent) { FParent = parent; }

  // Storage of a field held by value; nullptr for properties and object pointers.
  virtual void* Address(void* instance) const = 0;
  // Copies the member's value into target (a value of Type()) / sets it from source.
  virtual void GetValue(const void* instance, void* target) const = 0;
  virtual void SetValue(void* instance, const void* source) const = 0;
  // Class-typed members: the object (as a pointer to the declared class), or nullptr.
  virtual void* GetObject(void* instance) const = 0;
  // Whether a new object may be put into the member (owning holders only).
  virtual bool CanAssignObject() const { return false; }
  // Takes ownership of object (a pointer to the declared class).
  virtual void AssignObject(void* instance, void* object) const;

 private:
  std::string FName;
  TTypeRef FType;
  bool FIsField;
  bool FReadable;
  bool FWritable;
  TAttributes FAttributes;
  const TStructuredType* FParent = nullptr;
};

class TStructuredType : public TTypeInfo {
 public:
  using TTypeInfo::TTypeInfo;
  // Own members in declaration order.
  const std::vector<std::unique_ptr<TRttiMember>>& DeclaredFields() const { return FFields; }
  const std::vector<std::unique_ptr<TRttiMember>>& DeclaredProperties() const { return FProperties; }
  TRttiMember& AddMember(std::unique_ptr<TRttiMember> member);

 private:
  std::vector<std::unique_ptr<TRttiMember>> FFields;
  std::vector<std::unique_ptr<TRttiMember>> FProperties;
};

class TRecordType : public TStructuredType {
 public:
  using TStructuredType::TStructuredType;
};

// How a list class keeps its items.
struct TListTraits {
  bool IsObjectList = false;
  TTypeRef ItemType = nullptr;  // the value type, or the item class
  std::size_t (*Count)(const void* list) = nullptr;
  void (*Clear)(void* list) = nullptr;
  void (*Resize)(void* list, std::size_t count) = nullptr;      // value lists
  void* (*ValueAt)(void* list, std::size_t index) = nullptr;    // value lists
  void* (*ObjectAt)(void* list, std::size_t index) = nullptr;   // object lists: item class pointer or null
  void (*Append)(void* list, void* object) = nullptr;           // object lists: takes ownership
};

struct TObjectRef;

class TClassType : public TStructuredType {
 public:
  struct TCppOps {
    const std::type_info& (*DynamicType)(const void*) = nullptr;  // typeid of the complete object
    void* (*MostDerived)(void*) = nullptr;
    void* (*Create)() = nullptr;                                    // nullptr: no default constructor
    void (*Destroy)(void*) = nullptr;
    void* (*ToBase)(void*) = nullptr;
  };

  TClassType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TCppOps cppOps,
             TTypeRef base);
  const TClassType* Base() const;
  bool HasBase() const { return FBase != nullptr; }
  bool InheritsFrom(const TClassType& other) const;
  void* ToBase(void* instance) const { return FCppOps.ToBase(instance); }
  bool CanCreate() const { return FCppOps.Create != nullptr; }
  void* CreateInstance() const { return FCppOps.Create(); }
  void DestroyInstance(void* instance) const { FCppOps.Destroy(instance); }
  const TCppOps& CppOps() const { return FCppOps; }
  void SetFactory(void* (*create)()) { FCppOps.Create = create; }

  const TListTraits* ListTraits() const { return FListTraits ? &*FListTraits : nullptr; }
  void SetListTraits(const TListTraits& traits) { FListTraits = std::make_unique<TListTraits>(traits); }

  // The members of the class and its bases, own first, each with the instance pointer adjusted
  // to its declaring class.
  template <class F>
  void ForEachField(void* instance, bool declaredOnly, F&& fn) const {
    ForEachMember(instance, declaredOnly, true, fn);
  }
  template <class F>
  void ForEachProperty(void* instance, bool declaredOnly, F&& fn) const {
    ForEachMember(instance, declaredOnly, false, fn);
  }
  std::vector<const TRttiMember*> GetFields() const;
  std::vector<const TRttiMember*> GetProperties() const;

 private:
  template <class F>
  void ForEachMember(void* instance, bool declaredOnly, bool fields, F& fn) const {
    for (const TClassType* c = this; c;) {
      for (const auto& m : fields ? c->DeclaredFields() : c->DeclaredProperties()) fn(*m, instance);
      if (declaredOnly || !c->HasBase()) break;
      if (instance) instance = c->ToBase(instance);
      c = c->Base();
    }
  }

  TCppOps FCppOps;
  TTypeRef FBase;
  std::unique_ptr<TListTraits> FListTraits;
};

// An object together with its run-time class; Ptr points to the object as that class.
struct TObjectRef {
  void* Ptr = nullptr;
  const TClassType* Class = nullptr;

  explicit operator bool() const { return Ptr != nullptr; }
  // The object as the class target (one of Class's chain), or nullptr.
  void* UpcastTo(const TClassType& target) const;
  template <class T>
  T* As() const;
  // The object seen through a pointer to the declared class: finds the registered run-time class.
  static TObjectRef Resolve(const TClassType& declared, void* object);
};

// A value of any described type, owned (the counterpart of a typed value in the conversions).
class TValue {
 public:
  TValue() = default;
  explicit TValue(const TTypeInfo& type);                  // the type's empty value
  TValue(const TTypeInfo& type, const void* source);       // a copy of source
  TValue(const TValue& other);
  TValue& operator=(const TValue& other);
  TValue(TValue&&) noexcept = default;
  TValue& operator=(TValue&&) noexcept = default;
  ~TValue() = default;

  template <class T>
  static TValue From(const T& value);

  bool IsEmpty() const { return FType == nullptr; }
  const TTypeInfo* Type() const { return FType; }
  const void* Data() const { return FData.get(); }
  void* Data() { return FData.get(); }
  template <class T>
  const T& AsType() const;

 private:
  struct TDeleter {
    void (*Delete)(void*);
    void operator()(void* p) const {
      if (p && Delete) Delete(p);
    }
  };
  const TTypeInfo* FType = nullptr;
  std::unique_ptr<void, TDeleter> FData{nullptr, TDeleter{nullptr}};
};

// ---------------------------------------------------------------------------------------------
// The registry.

class TypeRegistry {
 public:
  template <class T, class TBase = void>
  class TClassBuilder;
  template <class T>
  class TRecordBuilder;

  template <class T, class TBase = void>
  static TClassBuilder<T, TBase> Class(std::string_view qualifiedName);
  template <class T>
  static TRecordBuilder<T> Record(std::string_view qualifiedName);
  template <class E>
  static const TEnumerationType& Enum(std::string_view qualifiedName, std::initializer_list<const char*> names);

  // A type by qualified name (compared without regard to case), or nullptr.
  static const TTypeInfo* FindType(std::string_view qualifiedName);
  static const TTypeInfo* FindCppType(std::type_index type);
  // The registered description of a C++ type; raises an assertion when it is missing.
  static const TTypeInfo& Registered(std::type_index type, const char* cppName);
  // Adds a description made on demand (lists, arrays, sets); an existing one of the C++ type wins.
  static const TTypeInfo& AddSynthesized(std::unique_ptr<TTypeInfo> type);
  // Registers a new description; duplicates are recorded for SelfCheck and the description is
  // kept apart, so a builder chain never fails half-way.
  static TTypeInfo& Add(std::unique_ptr<TTypeInfo> type);

  // Raises EAssertionFailed listing every duplicate, missing base and unresolved member type.
  static void SelfCheck();
  // SelfCheck once per process (again after a failed check).
  static void EnsureChecked();

  // Runs a registration function now, or collects it when called during static initialisation.
  struct TRegistration {
    explicit TRegistration(void (*fn)());
  };
};

// ---------------------------------------------------------------------------------------------
// Mapping of C++ types to descriptions.

template <class T>
const TTypeInfo& TypeOf();

namespace persist_detail {

// Values are copied only for value types (numbers, texts, records, arrays); classes never are,
// which also keeps classes holding std::unique_ptr compiling.
template <class T, bool WithCopy = true>
TValueOps MakeOps() {
  TValueOps ops;
  if constexpr (std::is_default_constructible_v<T>) ops.New = []() -> void* { return new T(); };
  ops.Delete = [](void* p) { delete static_cast<T*>(p); };
  if constexpr (WithCopy)
    ops.Copy = [](void* target, const void* source) { *static_cast<T*>(target) = *static_cast<const T*>(source); };
  return ops;
}

[[noreturn]] void MemberNotCopyable(const std::string& name);
void CopyValue(const TTypeInfo& type, void* target, const void* source, const std::string& member);

template <class T>
struct TIsUniquePtr : std::false_type {};
template <class T>
struct TIsUniquePtr<std::unique_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct TIsSharedPtr : std::false_type {};
template <class T>
struct TIsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

const TTypeInfo& BuiltinOrdinal(std::type_index type);
const TTypeInfo& BuiltinType(std::type_index type);
// A synthesized description: made by make() when the C++ type has none yet.
const TTypeInfo& Synthesized(std::type_index type, std::unique_ptr<TTypeInfo> (*make)());
std::string ListName(const char* generic, const TTypeInfo& item);

template <class T>
std::unique_ptr<TTypeInfo> MakeDynArray() {
  using E = typename T::value_type;
  TDynArrayAccess access;
  access.Length = [](const void* p) { return static_cast<const T*>(p)->size(); };
  access.SetLength = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
  access.At = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
  return std::make_unique<TDynArrayType>(ListName("TArray", TypeOf<E>()), typeid(T), MakeOps<T>(), &TypeOf<E>,
                                         access);
}

template <class T>
std::unique_ptr<TTypeInfo> MakeStaticArray() {
  using E = typename T::value_type;
  constexpr std::size_t N = std::tuple_size_v<T>;
  return std::make_unique<TArrayType>("array[" + std::to_string(N) + "] of " + TypeOf<E>().QualifiedName(),
                                      typeid(T), MakeOps<T>(), &TypeOf<E>, N, sizeof(E));
}

template <class E>
std::unique_ptr<TTypeInfo> MakeSet() {
  return std::make_unique<TSetType>(ListName("TSet", TypeOf<E>()), typeid(TSet<E>), MakeOps<TSet<E>>(),
                                    &TypeOf<E>);
}

template <class T>
TClassType::TCppOps MakeClassOps() {
  TClassType::TCppOps ops;
  if constexpr (std::is_polymorphic_v<T>) {
    ops.DynamicType = [](const void* p) -> const std::type_info& { return typeid(*static_cast<const T*>(p)); };
    ops.MostDerived = [](void* p) { return dynamic_cast<void*>(static_cast<T*>(p)); };
  } else {
    ops.DynamicType = [](const void*) -> const std::type_info& { return typeid(T); };
    ops.MostDerived = [](void* p) { return p; };
  }
  if constexpr (std::is_default_constructible_v<T>) ops.Create = []() -> void* { return new T(); };
  ops.Destroy = [](void* p) { delete static_cast<T*>(p); };
  return ops;
}

// List classes: value lists keep T, object lists std::unique_ptr<T>.
template <class L, class V>
TListTraits ValueListTraits() {
  TListTraits t;
  t.IsObjectList = false;
  t.ItemType = &TypeOf<V>;
  t.Count = [](const void* p) { return static_cast<const L*>(p)->size(); };
  t.Clear = [](void* p) { static_cast<L*>(p)->clear(); };
  t.Resize = [](void* p, std::size_t n) { static_cast<L*>(p)->resize(n); };
  t.ValueAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<L*>(p))[i]; };
  return t;
}

template <class L, class C>
TListTraits ObjectListTraits() {
  TListTraits t;
  t.IsObjectList = true;
  t.ItemType = &TypeOf<C>;
  t.Count = [](const void* p) { return static_cast<const L*>(p)->size(); };
  t.Clear = [](void* p) { static_cast<L*>(p)->clear(); };
  t.ObjectAt = [](void* p, std::size_t i) -> void* { return (*static_cast<L*>(p))[i].get(); };
  t.Append = [](void* p, void* object) { static_cast<L*>(p)->emplace_back(static_cast<C*>(object)); };
  return t;
}

template <class L, class V, bool IsObjectList>
std::unique_ptr<TTypeInfo> MakeListClass() {
  const char* generic = IsObjectList ? "System.Generics.Collections.TObjectList" : "System.Generics.Collections.TList";
  auto type = std::make_unique<TClassType>(ListName(generic, TypeOf<V>()), typeid(L), MakeOps<L, false>(),
                                           MakeClassOps<L>(), nullptr);
  if constexpr (IsObjectList)
    type->SetListTraits(ObjectListTraits<L, V>());
  else
    type->SetListTraits(ValueListTraits<L, V>());
  return type;
}

template <class T, class = void>
struct TTypeOfImpl {
  static const TTypeInfo& Get() { return TypeRegistry::Registered(typeid(T), typeid(T).name()); }
};
template <class T>
struct TTypeOfImpl<T, std::enable_if_t<std::is_integral_v<T> || std::is_floating_point_v<T>>> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(T)); }
};
template <>
struct TTypeOfImpl<std::string> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(std::string)); }
};
template <>
struct TTypeOfImpl<TDateTime> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(TDateTime)); }
};
template <>
struct TTypeOfImpl<TDate> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(TDate)); }
};
template <>
struct TTypeOfImpl<TTime> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(TTime)); }
};
template <>
struct TTypeOfImpl<TGUID> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(TGUID)); }
};
template <>
struct TTypeOfImpl<TColor> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(TColor)); }
};
template <>
struct TTypeOfImpl<TBytes> {
  static const TTypeInfo& Get() { return BuiltinType(typeid(TBytes)); }
};
template <class E>
struct TTypeOfImpl<TSet<E>> {
  static const TTypeInfo& Get() { return Synthesized(typeid(TSet<E>), &MakeSet<E>); }
};
template <class E, std::size_t N>
struct TTypeOfImpl<std::array<E, N>> {
  static const TTypeInfo& Get() { return Synthesized(typeid(std::array<E, N>), &MakeStaticArray<std::array<E, N>>); }
};
template <class E>
struct TTypeOfImpl<std::vector<E>> {
  static const TTypeInfo& Get() { return Synthesized(typeid(std::vector<E>), &MakeDynArray<std::vector<E>>); }
};
template <class C>
struct TTypeOfImpl<std::vector<std::unique_ptr<C>>> {
  using L = std::vector<std::unique_ptr<C>>;
  static const TTypeInfo& Get() { return Synthesized(typeid(L), &MakeListClass<L, C, true>); }
};
template <class E>
struct TTypeOfImpl<TList<E>> {
  static const TTypeInfo& Get() { return Synthesized(typeid(TList<E>), &MakeListClass<TList<E>, E, false>); }
};
template <class C>
struct TTypeOfImpl<TObjectList<C>> {
  static const TTypeInfo& Get() { return Synthesized(typeid(TObjectList<C>), &MakeListClass<TObjectList<C>, C, true>); }
};

// ---- members ----

// A field held by value (numbers, texts, records, arrays, and objects embedded in their owner).
template <class T, class M>
class TFieldMember final : public TRttiMember {
 public:
  TFieldMember(std::string name, M T::*member) : TRttiMember(std::move(name), &TypeOf<M>, true, true, true), FMember(member) {}
  void* Address(void* instance) const override { return &(static_cast<T*>(instance)->*FMember); }
  void GetValue(const void* instance, void* target) const override {
    CopyValue(Type(), target, &(static_cast<const T*>(instance)->*FMember), Name());
  }
  void SetValue(void* instance, const void* source) const override {
    CopyValue(Type(), Address(instance), source, Name());
  }
  void* GetObject(void* instance) const override { return Address(instance); }

 private:
  M T::*FMember;
};

// A field holding an object through std::unique_ptr, std::shared_ptr or a raw pointer.
template <class T, class H, class C>
class TObjectFieldMember final : public TRttiMember {
 public:
  TObjectFieldMember(std::string name, H T::*member)
      : TRttiMember(std::move(name), &TypeOf<C>, true, true, !std::is_pointer_v<H>), FMember(member) {}
  void* Address(void*) const override { return nullptr; }
  void GetValue(const void*, void*) const override { MemberNotCopyable(Name()); }
  void SetValue(void*, const void*) const override { MemberNotCopyable(Name()); }
  void* GetObject(void* instance) const override {
    const H& holder = static_cast<T*>(instance)->*FMember;
    if constexpr (std::is_pointer_v<H>) return const_cast<std::remove_const_t<C>*>(holder);
    else return holder.get();
  }
  bool CanAssignObject() const override { return !std::is_pointer_v<H>; }
  void AssignObject(void* instance, void* object) const override {
    if constexpr (std::is_pointer_v<H>) TRttiMember::AssignObject(instance, object);
    else (static_cast<T*>(instance)->*FMember).reset(static_cast<C*>(object));
  }

 private:
  H T::*FMember;
};

// A property read through a getter and written through an optional setter (member function
// pointers or callables taking the instance). A getter returning a pointer or a reference to an
// object makes an object property; a setter taking std::unique_ptr lets it take new objects.
template <class T, class G, class S>
class TPropertyMember final : public TRttiMember {
  using R = std::invoke_result_t<G, const T&>;
  using V = std::remove_cvref_t<R>;
  static constexpr bool IsPointer = std::is_pointer_v<V>;
  using C = std::remove_cv_t<std::remove_pointer_t<V>>;
  static constexpr bool HasSetter = !std::is_same_v<S, std::nullptr_t>;

  static const TTypeInfo& ValueType() {
    if constexpr (IsPointer) return TypeOf<C>();
    else return TypeOf<V>();
  }

 public:
  TPropertyMember(std::string name, G getter, S setter)
      : TRttiMember(std::move(name), &ValueType, false, true, HasSetter), FGetter(getter), FSetter(setter) {}
  void* Address(void*) const override { return nullptr; }
  void GetValue(const void* instance, void* target) const override {
    if constexpr (!IsPointer && std::is_copy_assignable_v<V>)
      *static_cast<V*>(target) = std::invoke(FGetter, *static_cast<const T*>(instance));
    else MemberNotCopyable(Name());
  }
  void SetValue(void* instance, const void* source) const override {
    if constexpr (HasSetter && !IsPointer && std::is_invocable_v<S, T&, const V&>)
      std::invoke(FSetter, *static_cast<T*>(instance), *static_cast<const V*>(source));
    else MemberNotCopyable(Name());
  }
  void* GetObject(void* instance) const override {
    if constexpr (IsPointer) return const_cast<C*>(std::invoke(FGetter, *static_cast<const T*>(instance)));
    else if constexpr (std::is_lvalue_reference_v<R>)
      return const_cast<V*>(&std::invoke(FGetter, *static_cast<const T*>(instance)));
    else return nullptr;
  }
  bool CanAssignObject() const override {
    if constexpr (IsPointer && HasSetter) return std::is_invocable_v<S, T&, std::unique_ptr<C>>;
    else return false;
  }
  void AssignObject(void* instance, void* object) const override {
    if constexpr (IsPointer && HasSetter && std::is_invocable_v<S, T&, std::unique_ptr<C>>)
      std::invoke(FSetter, *static_cast<T*>(instance), std::unique_ptr<C>(static_cast<C*>(object)));
    else TRttiMember::AssignObject(instance, object);
  }

 private:
  G FGetter;
  S FSetter;
};

template <class T, class M>
std::unique_ptr<TRttiMember> MakeField(std::string name, M T::*member) {
  if constexpr (TIsUniquePtr<M>::value)
    return std::make_unique<TObjectFieldMember<T, M, typename TIsUniquePtr<M>::Element>>(std::move(name), member);
  else if constexpr (TIsSharedPtr<M>::value)
    return std::make_unique<TObjectFieldMember<T, M, typename TIsSharedPtr<M>::Element>>(std::move(name), member);
  else if constexpr (std::is_pointer_v<M> && std::is_class_v<std::remove_pointer_t<M>>)
    return std::make_unique<TObjectFieldMember<T, M, std::remove_cv_t<std::remove_pointer_t<M>>>>(std::move(name),
                                                                                                  member);
  else
    return std::make_unique<TFieldMember<T, M>>(std::move(name), member);
}

}  // namespace persist_detail

template <class T>
const TTypeInfo& TypeOf() {
  static std::atomic<const TTypeInfo*> cache{nullptr};
  const TTypeInfo* type = cache.load(std::memory_order_acquire);
  if (!type) {
    type = &persist_detail::TTypeOfImpl<std::remove_cv_t<T>>::Get();
    cache.store(type, std::memory_order_release);
  }
  return *type;
}

template <class T>
T* TObjectRef::As() const {
  const TClassType* target = TypeOf<T>().AsClass();
  return target ? static_cast<T*>(UpcastTo(*target)) : nullptr;
}

// The object with its run-time class.
template <class T>
TObjectRef ObjectRefOf(T& object) {
  return TObjectRef::Resolve(*TypeOf<T>().AsClass(), const_cast<std::remove_const_t<T>*>(&object));
}

template <class T>
TValue TValue::From(const T& value) {
  return TValue(TypeOf<T>(), &value);
}

template <class T>
const T& TValue::AsType() const {
  const TTypeInfo& expected = TypeOf<T>();
  KORVANT_ASSERT(FType == &expected, "TValue.AsType: not a " + expected.QualifiedName());
  return *static_cast<const T*>(FData.get());
}

// ---------------------------------------------------------------------------------------------
// Builders.

// Adds members to a record or class description; Attr attaches to the member added last (or to
// the type before any member).
template <class T, class Derived>
class TStructBuilder {
 public:
  explicit TStructBuilder(TStructuredType& type) : FType(type) {}

  template <class M>
  Derived& Field(std::string_view name, M T::*member) {
    FLast = &FType.AddMember(persist_detail::MakeField<T, M>(std::string(name), member));
    return static_cast<Derived&>(*this);
  }
  template <class G, class S = std::nullptr_t>
  Derived& Property(std::string_view name, G getter, S setter = nullptr) {
    FLast = &FType.AddMember(
        std::make_unique<persist_detail::TPropertyMember<T, G, S>>(std::string(name), getter, setter));
    return static_cast<Derived&>(*this);
  }
  Derived& Attr(TAttributePtr attribute) {
    if (FLast) FLast->AddAttribute(std::move(attribute));
    else FType.AddAttribute(std::move(attribute));
    return static_cast<Derived&>(*this);
  }
  Derived& TypeAttr(TAttributePtr attribute) {
    FType.AddAttribute(std::move(attribute));
    return static_cast<Derived&>(*this);
  }
  const TStructuredType& Type() const { return FType; }

 private:
  TStructuredType& FType;
  TRttiMember* FLast = nullptr;
};

template <class T, class TBase>
class TypeRegistry::TClassBuilder : public TStructBuilder<T, TClassBuilder<T, TBase>> {
 public:
  explicit TClassBuilder(TClassType& type) : TStructBuilder<T, TClassBuilder>(type), FClass(type) {}

  // The class keeps its items in a std::vector of values / of std::unique_ptr.
  template <class V>
  TClassBuilder& ValueList(std::vector<V> T::*items) {
    FClass.SetListTraits(MemberListTraits<std::vector<V>, V, false>(items));
    return *this;
  }
  template <class C>
  TClassBuilder& ObjectList(std::vector<std::unique_ptr<C>> T::*items) {
    FClass.SetListTraits(MemberListTraits<std::vector<std::unique_ptr<C>>, C, true>(items));
    return *this;
  }
  // Creation from a file through a function of the class's own (classes without a default
  // constructor); the function returns a new T.
  TClassBuilder& Factory(void* (*create)()) {
    FClass.SetFactory(create);
    return *this;
  }

 private:
  // The member pointer is kept per class and item type; a class declares its items once.
  template <class L, class V, bool IsObjectList>
  static TListTraits MemberListTraits(L T::*items) {
    static L T::*stored = nullptr;
    stored = items;
    TListTraits t;
    t.IsObjectList = IsObjectList;
    t.ItemType = &TypeOf<V>;
    t.Count = [](const void* p) { return (static_cast<const T*>(p)->*stored).size(); };
    t.Clear = [](void* p) { (static_cast<T*>(p)->*stored).clear(); };
    if constexpr (IsObjectList) {
      t.ObjectAt = [](void* p, std::size_t i) -> void* { return (static_cast<T*>(p)->*stored)[i].get(); };
      t.Append = [](void* p, void* object) { (static_cast<T*>(p)->*stored).emplace_back(static_cast<V*>(object)); };
    } else {
      t.Resize = [](void* p, std::size_t n) { (static_cast<T*>(p)->*stored).resize(n); };
      t.ValueAt = [](void* p, std::size_t i) -> void* { return &(static_cast<T*>(p)->*stored)[i]; };
    }
    return t;
  }

  TClassType& FClass;
};

template <class T>
class TypeRegistry::TRecordBuilder : public TStructBuilder<T, TRecordBuilder<T>> {
 public:
  explicit TRecordBuilder(TStructuredType& type) : TStructBuilder<T, TRecordBuilder>(type) {}
};

template <class T, class TBase>
TypeRegistry::TClassBuilder<T, TBase> TypeRegistry::Class(std::string_view qualifiedName) {
  static_assert(std::is_class_v<T>, "a persisted class must be a class type");
  TTypeRef base = nullptr;
  auto ops = persist_detail::MakeClassOps<T>();
  if constexpr (!std::is_void_v<TBase>) {
    static_assert(std::is_base_of_v<TBase, T>, "the base must be a base class of T");
    static_assert(std::has_virtual_destructor_v<TBase>, "a persisted base class needs a virtual destructor");
    base = &TypeOf<TBase>;
    ops.ToBase = [](void* p) -> void* { return static_cast<TBase*>(static_cast<T*>(p)); };
  }
  auto& type = static_cast<TClassType&>(Add(std::make_unique<TClassType>(
      std::string(qualifiedName), typeid(T), persist_detail::MakeOps<T, false>(), ops, base)));
  return TClassBuilder<T, TBase>(type);
}

template <class T>
TypeRegistry::TRecordBuilder<T> TypeRegistry::Record(std::string_view qualifiedName) {
  static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                "a record must be a copyable struct");
  auto& type = static_cast<TRecordType&>(
      Add(std::make_unique<TRecordType>(TTypeKind::tkRecord, std::string(qualifiedName), typeid(T),
                                        persist_detail::MakeOps<T>())));
  return TRecordBuilder<T>(type);
}

template <class E>
const TEnumerationType& TypeRegistry::Enum(std::string_view qualifiedName, std::initializer_list<const char*> names) {
  static_assert(std::is_enum_v<E>, "Enum<E> needs an enumeration");
  using U = std::underlying_type_t<E>;
  std::vector<std::string> list(names.begin(), names.end());
  return static_cast<const TEnumerationType&>(Add(std::make_unique<TEnumerationType>(
      std::string(qualifiedName), typeid(E), persist_detail::MakeOps<E>(), static_cast<int>(sizeof(U)),
      std::is_signed_v<U>, std::move(list))));
}

}  // namespace korvant

// Runs the registrations of one unit: during static initialisation they are collected and run
// before the first lookup; later they run at once.
#define KORVANT_REGISTER_TYPES(unit)                                                       \
  static void KorvantRegisterTypes_##unit();                                               \
  static const ::korvant::TypeRegistry::TRegistration KorvantRegistration_##unit(          \
      &KorvantRegisterTypes_##unit);                                                       \
  static void KorvantRegisterTypes_##unit()
