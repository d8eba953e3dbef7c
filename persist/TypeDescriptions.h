#pragma once
// Run-time type descriptions: what the persistence knows of a class, record, enumeration or
// other value type, its members with their accessors and attributes, and owned values of any
// described type. TypeRegistry.h makes them from C++ types; PersistDeclare.h is how a class
// declares itself.

#include <array>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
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
  // memberCount: how many members the C++ enumeration declares (the names must match it).
  TEnumerationType(std::string qualifiedName, std::type_index cppType, TValueOps ops, int byteSize,
                   bool isSigned, std::vector<std::string> names, std::size_t memberCount);
  const std::vector<std::string>& Names() const { return FNames; }
  std::size_t MemberCount() const { return FMemberCount; }
  // The ordinal of a name compared without regard to case, or -1.
  int IndexOfName(std::string_view name) const;
  std::string NameOf(std::int64_t ordinal) const;

 private:
  std::vector<std::string> FNames;
  std::size_t FMemberCount;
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
  // Where a field lies in its declaring class (fields only): two keys on one place are a
  // registration mistake.
  const std::optional<std::ptrdiff_t>& FieldOffset() const { return FFieldOffset; }
  void SetFieldOffset(std::ptrdiff_t offset) { FFieldOffset = offset; }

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
  std::optional<std::ptrdiff_t> FFieldOffset;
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
    // The class's own Assign (target.Assign(source), both of this class); nullptr: it has none.
    void (*Assign)(void* target, const void* source) = nullptr;
  };

  TClassType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TCppOps cppOps,
             TTypeRef base);
  const TClassType* Base() const;
  bool HasBase() const { return FBase != nullptr; }
  bool InheritsFrom(const TClassType& other) const;
  void* ToBase(void* instance) const { return FCppOps.ToBase(instance); }
  bool CanCreate() const { return FCppOps.Create != nullptr; }
  void* CreateInstance() const { return FCppOps.Create(); }
  // Whether the class has an Assign taking an object of its own class (inherited or its own).
  bool CanAssign() const { return FCppOps.Assign != nullptr; }
  // target.Assign(source); both point to objects of exactly this class.
  void AssignInstance(void* target, const void* source) const { FCppOps.Assign(target, source); }
  void DestroyInstance(void* instance) const { FCppOps.Destroy(instance); }
  const TCppOps& CppOps() const { return FCppOps; }
  void SetFactory(void* (*create)()) { FCppOps.Create = create; }

  // The nearest persisted class among the C++ bases, as seen where the class declared itself
  // (nullptr: none). Only classes declared with KORVANT_PERSIST_CLASS know it.
  void SetNearestPersistedBase(TTypeRef nearest) {
    FNearestBase = nearest;
    FNearestKnown = true;
  }
  bool NearestPersistedBaseKnown() const { return FNearestKnown; }
  const TClassType* NearestPersistedBase() const;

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
  TTypeRef FNearestBase = nullptr;
  bool FNearestKnown = false;
  std::unique_ptr<TListTraits> FListTraits;
};

// Saving or loading an object whose run-time class was never registered.
class ETypeNotRegistered : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The readable C++ name of a type.
std::string DemangledName(const std::type_info& type);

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
  // Raises ETypeNotRegistered when that class is not registered as the declared class or one
  // derived from it.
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

}  // namespace korvant
