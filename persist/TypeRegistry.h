#pragma once
// The process-wide registry of type descriptions and the mapping of C++ types onto them.
// Persisted classes, records and enumerations declare themselves with the macros of
// persist/PersistDeclare.h (see the guide there); the builders below are what those expand to.

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "persist/TypeDescriptions.h"

namespace korvant {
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
  // An enumeration declared with KORVANT_DEFINE_ENUM, stored by its member names.
  template <class E>
  static const TEnumerationType& Enum(std::string_view qualifiedName);
  // The same with names given apart from the declaration; the check refuses a list whose
  // length differs from the member count.
  template <class E>
  static const TEnumerationType& Enum(std::string_view qualifiedName, std::initializer_list<const char*> names);

  // A type by qualified name (compared without regard to case), or nullptr.
  static const TTypeInfo* FindType(std::string_view qualifiedName);
  static const TTypeInfo* FindCppType(std::type_index type);
  // The registered description of a C++ type; raises an assertion when it is missing.
  static const TTypeInfo& Registered(std::type_index type, const char* cppName);
  // Every registered class that is aBase or derives from it, in registration order: what a
  // family of classes (the proof records) is, without a list of its own beside the registry.
  static std::vector<const TClassType*> ClassesDerivedFrom(const TClassType& aBase);
  // Every class description, declared or made on demand (generic lists), in registration order.
  static std::vector<const TClassType*> Classes();
  // Adds a description made on demand (lists, arrays, sets); an existing one of the C++ type wins.
  static const TTypeInfo& AddSynthesized(std::unique_ptr<TTypeInfo> type);
  // Registers a new description; duplicates are recorded for SelfCheck and the description is
  // kept apart, so a builder chain never fails half-way.
  static TTypeInfo& Add(std::unique_ptr<TTypeInfo> type);

  // Records a registration mistake for SelfCheck.
  static void AddProblem(std::string problem);
  // The registration mistakes of one description (empty when it is sound).
  static std::vector<std::string> Check(const TTypeInfo& type);
  // Raises EAssertionFailed listing every registration mistake: duplicates, missing or wrong
  // bases, duplicate keys, two keys on one field, unresolved member types, enumerations whose
  // names do not match their members.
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

// The operations of a type are plain functions of it (at -O0 a lambda converted to a function
// pointer costs three functions); creating and destroying a class share them with its values.
template <class T>
void* NewOf() {
  return new T();
}
template <class T>
void DeleteOf(void* p) {
  delete static_cast<T*>(p);
}
template <class T>
void AssignOf(void* target, const void* source) {
  *static_cast<T*>(target) = *static_cast<const T*>(source);
}

// Values are copied only for value types (numbers, texts, records, arrays); classes never are,
// which also keeps classes holding std::unique_ptr compiling.
template <class T>
consteval void* (*NewFunctionOf())() {
  if constexpr (std::is_default_constructible_v<T>) return &NewOf<T>;
  else return nullptr;
}
template <class T, bool WithCopy>
consteval void (*AssignFunctionOf())(void*, const void*) {
  if constexpr (WithCopy) return &AssignOf<T>;
  else return nullptr;
}
// Constants, not functions: a registration copies them instead of running code of its own.
template <class T, bool WithCopy = true>
inline constexpr TValueOps ValueOpsOf{NewFunctionOf<T>(), &DeleteOf<T>, AssignFunctionOf<T, WithCopy>()};

template <class T, bool WithCopy = true>
TValueOps MakeOps() {
  return ValueOpsOf<T, WithCopy>;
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
const std::type_info& DynamicTypeOf([[maybe_unused]] const void* p) {
  if constexpr (std::is_polymorphic_v<T>) return typeid(*static_cast<const T*>(p));
  else return typeid(T);
}
template <class T>
void* MostDerivedOf(void* p) {
  if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<void*>(static_cast<T*>(p));
  else return p;
}
template <class T, class TBase>
void* ToBaseOf(void* p) {
  return static_cast<TBase*>(static_cast<T*>(p));
}

template <class T>
void AssignInstanceOf(void* target, const void* source) {
  static_cast<T*>(target)->Assign(*static_cast<const T*>(source));
}
template <class T>
consteval void (*AssignInstanceFunctionOf())(void*, const void*) {
  if constexpr (requires(T& target, const T& source) { target.Assign(source); }) return &AssignInstanceOf<T>;
  else return nullptr;
}

template <class T>
inline constexpr TClassType::TCppOps ClassOpsOf{&DynamicTypeOf<T>, &MostDerivedOf<T>, NewFunctionOf<T>(), &DeleteOf<T>,
                                                nullptr, AssignInstanceFunctionOf<T>()};

template <class T>
TClassType::TCppOps MakeClassOps() {
  return ClassOpsOf<T>;
}

// The descriptions behind Class, Record and Enum, made without templates.
TClassType& AddClass(std::string_view qualifiedName, std::type_index cppType, TValueOps ops,
                     TClassType::TCppOps cppOps, TTypeRef base);
TRecordType& AddRecord(std::string_view qualifiedName, std::type_index cppType, TValueOps ops);
const TEnumerationType& AddEnumeration(std::string_view qualifiedName, std::type_index cppType, TValueOps ops,
                                       int byteSize, bool isSigned, std::vector<std::string> names,
                                       std::size_t memberCount);
const TEnumerationType& AddEnumeration(std::string_view qualifiedName, std::type_index cppType, TValueOps ops,
                                       int byteSize, bool isSigned, const std::string_view* names,
                                       std::size_t count);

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

// How a field of type M is reached: a value (numbers, texts, records, arrays, and objects
// embedded in their owner) or an object held through std::unique_ptr, std::shared_ptr or a raw
// pointer. Made once per member type, so every field of every class shares the one field member
// class below (TypeRegistryMembers.cpp) and each field costs only its offset.
struct TFieldAccess {
  TTypeRef Type = nullptr;                               // the value's type, or the held object's class
  void* (*HeldObject)(const void* holder) = nullptr;     // holders: the object as its declared class
  void (*TakeObject)(void* holder, void* object) = nullptr;  // owning holders: takes ownership
};

template <class M>
struct TFieldAccessOf {
  static constexpr TFieldAccess Access{&TypeOf<M>};
};
template <class C>
struct TFieldAccessOf<std::unique_ptr<C>> {
  using H = std::unique_ptr<C>;
  static void* Held(const void* holder) {
    return const_cast<std::remove_cv_t<C>*>(static_cast<const H*>(holder)->get());
  }
  static void Take(void* holder, void* object) { static_cast<H*>(holder)->reset(static_cast<C*>(object)); }
  static constexpr TFieldAccess Access{&TypeOf<C>, &Held, &Take};
};
template <class C>
struct TFieldAccessOf<std::shared_ptr<C>> {
  using H = std::shared_ptr<C>;
  static void* Held(const void* holder) {
    return const_cast<std::remove_cv_t<C>*>(static_cast<const H*>(holder)->get());
  }
  static void Take(void* holder, void* object) { static_cast<H*>(holder)->reset(static_cast<C*>(object)); }
  static constexpr TFieldAccess Access{&TypeOf<C>, &Held, &Take};
};
// A raw pointer refers to an object owned elsewhere: it is never replaced.
template <class C>
  requires std::is_class_v<C>
struct TFieldAccessOf<C*> {
  static void* Held(const void* holder) { return const_cast<std::remove_cv_t<C>*>(*static_cast<C* const*>(holder)); }
  static constexpr TFieldAccess Access{&TypeOf<C>, &Held};
};

// The member type M and the class T of a pointer to member.
template <class P>
struct TMemberPointer;
template <class T, class M>
struct TMemberPointer<M T::*> {
  using Class = T;
  using Member = M;
};

// The field at offset bytes into its declaring type.
std::unique_ptr<TRttiMember> MakeFieldMember(std::string name, const TFieldAccess& access, std::ptrdiff_t offset);
void AddField(TStructuredType& type, std::string_view name, const TFieldAccess& access, std::ptrdiff_t offset);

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

  using Self = T;

  template <class M>
  Derived& Field(std::string_view name, M T::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers are offsets");
    persist_detail::AddField(FType, name, persist_detail::TFieldAccessOf<M>::Access,
                             std::bit_cast<std::ptrdiff_t>(member));
    return static_cast<Derived&>(*this);
  }
  // What a declaration's member list expands to: the same as Field, with the member's access
  // chosen by its type and the member pointer (a constant) passed by address, so that no
  // function is instantiated per field.
  Derived& FieldAt(std::string_view name, const persist_detail::TFieldAccess& access, const void* member) {
    std::ptrdiff_t offset;
    std::memcpy(&offset, member, sizeof offset);
    persist_detail::AddField(FType, name, access, offset);
    return static_cast<Derived&>(*this);
  }
  template <class G, class S = std::nullptr_t>
  Derived& Property(std::string_view name, G getter, S setter = nullptr) {
    FType.AddMember(std::make_unique<persist_detail::TPropertyMember<T, G, S>>(std::string(name), getter, setter));
    return static_cast<Derived&>(*this);
  }
  // Attaches an attribute to the member of that name (declared by this type); a name that is
  // no member is a registration mistake.
  Derived& Attr(std::string_view member, TAttributePtr attribute) {
    if (TRttiMember* m = FindDeclared(member)) m->AddAttribute(std::move(attribute));
    else TypeRegistry::AddProblem(FType.QualifiedName() + ": attribute for unknown member " + std::string(member));
    return static_cast<Derived&>(*this);
  }
  Derived& TypeAttr(TAttributePtr attribute) {
    FType.AddAttribute(std::move(attribute));
    return static_cast<Derived&>(*this);
  }
  const TStructuredType& Type() const { return FType; }

 private:
  TRttiMember* FindDeclared(std::string_view name) {
    for (const auto* list : {&FType.DeclaredFields(), &FType.DeclaredProperties()})
      for (const auto& m : *list)
        if (m->Name() == name) return m.get();
    return nullptr;
  }

  TStructuredType& FType;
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
  void SetNearestPersistedBase(TTypeRef nearest) { FClass.SetNearestPersistedBase(nearest); }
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
  TClassType::TCppOps ops = persist_detail::ClassOpsOf<T>;
  if constexpr (!std::is_void_v<TBase>) {
    static_assert(std::is_base_of_v<TBase, T>, "the base must be a base class of T");
    static_assert(std::has_virtual_destructor_v<TBase>, "a persisted base class needs a virtual destructor");
    base = &TypeOf<TBase>;
    ops.ToBase = &persist_detail::ToBaseOf<T, TBase>;
  }
  return TClassBuilder<T, TBase>(
      persist_detail::AddClass(qualifiedName, typeid(T), persist_detail::ValueOpsOf<T, false>, ops, base));
}

template <class T>
TypeRegistry::TRecordBuilder<T> TypeRegistry::Record(std::string_view qualifiedName) {
  static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                "a record must be a copyable struct");
  return TRecordBuilder<T>(persist_detail::AddRecord(qualifiedName, typeid(T), persist_detail::ValueOpsOf<T>));
}

namespace persist_detail {
template <class E>
const TEnumerationType& AddEnum(std::string_view qualifiedName, std::vector<std::string> names) {
  static_assert(std::is_enum_v<E>, "Enum<E> needs an enumeration");
  static_assert(THasEnumNames<E>::value, "persisted enumerations are declared with KORVANT_DEFINE_ENUM");
  using U = std::underlying_type_t<E>;
  return AddEnumeration(qualifiedName, typeid(E), MakeOps<E>(), static_cast<int>(sizeof(U)), std::is_signed_v<U>,
                        std::move(names), EnumCount<E>());
}
}  // namespace persist_detail

template <class E>
const TEnumerationType& TypeRegistry::Enum(std::string_view qualifiedName) {
  static_assert(std::is_enum_v<E>, "Enum<E> needs an enumeration");
  using U = std::underlying_type_t<E>;
  const auto& names = TEnumNames<E>::Names;
  return persist_detail::AddEnumeration(qualifiedName, typeid(E), persist_detail::ValueOpsOf<E>,
                                        static_cast<int>(sizeof(U)), std::is_signed_v<U>, names.data(), names.size());
}

template <class E>
const TEnumerationType& TypeRegistry::Enum(std::string_view qualifiedName, std::initializer_list<const char*> names) {
  return persist_detail::AddEnum<E>(qualifiedName, std::vector<std::string>(names.begin(), names.end()));
}

}  // namespace korvant
