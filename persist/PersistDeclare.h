#pragma once
// How a class, record or enumeration declares itself to the persistence: one declaration under
// its definition, in the same namespace, in the header. Each member is named once; its key and
// its member pointer both come from that one token, so they cannot disagree.
//
//   KORVANT_DEFINE_ENUM(TShape, std::uint8_t, KORVANT_TSHAPE);   // core/EnumNames.h
//   KORVANT_PERSIST_ENUM(Geometry, TShape);
//
//   struct TSpot { double X = 0; double Y = 0; };
//   KORVANT_PERSIST_RECORD(Geometry, TSpot, X, Y);
//
//   class TPlate : public TPart {          // TPart declared with KORVANT_PERSIST_CLASS
//    public:
//     std::string FName;
//     TShape FShape = TShape::sh_Square;
//     TSet<TShape> FAllowed;
//     double FThickness = 0;
//     TSpot FCentre;
//     std::vector<double> FWidths;
//     std::unique_ptr<TPart> FCover;
//     TObjectList<THole> FHoles;
//     std::string FCache;
//     int GetCount() const;
//     void SetCount(int aValue);
//   };
//   KORVANT_PERSIST_CLASS_WITH(Geometry, TPlate, TPart,
//                              FName, FShape, FAllowed, FThickness, FCentre, FWidths, FCover,
//                              FHoles, FCache) {
//     c.Attr("FHoles", PersistList({.ClearBeforeLoad = true, .Compact = true}));
//     c.Attr("FCache", DoNotPersist());
//     KORVANT_PERSIST_PROPERTY(c, Count);    // GetCount / SetCount
//   }
//
// The qualified name stored in files is "Unit.TClass" ("Geometry.TPlate"); a unit may contain
// dots (Anchor.Classes). The base is the nearest persisted base class, or void; a wrong or
// missing base is refused by the start-up check, as are duplicate keys, two keys on one field,
// attributes for unknown members and enumerations whose names do not match their members.
// KORVANT_PERSIST_CLASS is the same without the block. In the block, `c` is the class's
// builder: Attr(member, attribute), TypeAttr(attribute), Property(name, getter, setter),
// ValueList / ObjectList (classes that keep their items in a vector member) and Factory.
// Types declared in a source file (a test, a benchmark) use the KORVANT_PERSIST_LOCAL_ forms of
// the same declarations. A member template called on `c` in a block needs the template keyword:
// `c.template ObjectList<TItem>(...)`.
// Member types: integers, floating point, bool, char/char16_t, std::string, declared
// enumerations, TSet<E>, TDateTime/TDate/TTime, TGUID, TColor, TBytes, declared records,
// std::array and std::vector of those, objects by value, std::unique_ptr, std::shared_ptr or
// raw pointer (never replaced), TList<T>, TObjectList<T> and std::vector<std::unique_ptr<T>>.

#include <cstddef>

#include "persist/TypeRegistry.h"

namespace korvant::persist_detail {

template <class T>
struct TPersistedTag {};

// Chosen by the nearest-base probe when no persisted class is among the bases: a conversion to
// a pointer to any base class ranks better than one to a void pointer.
constexpr TPersistedTag<void> KorvantPersistedTag(const volatile void*) { return {}; }

template <class T>
TTypeRef PersistedRef(TPersistedTag<T>) {
  if constexpr (std::is_void_v<T>) return nullptr;
  else return &TypeOf<T>;
}

}  // namespace korvant::persist_detail

// ---- a for-each over macro arguments (up to 256) ----
#define KORVANT_PP_PARENS ()
#define KORVANT_PP_EXPAND(...) KORVANT_PP_EXPAND4(KORVANT_PP_EXPAND4(KORVANT_PP_EXPAND4(KORVANT_PP_EXPAND4(__VA_ARGS__))))
#define KORVANT_PP_EXPAND4(...) KORVANT_PP_EXPAND3(KORVANT_PP_EXPAND3(KORVANT_PP_EXPAND3(KORVANT_PP_EXPAND3(__VA_ARGS__))))
#define KORVANT_PP_EXPAND3(...) KORVANT_PP_EXPAND2(KORVANT_PP_EXPAND2(KORVANT_PP_EXPAND2(KORVANT_PP_EXPAND2(__VA_ARGS__))))
#define KORVANT_PP_EXPAND2(...) KORVANT_PP_EXPAND1(KORVANT_PP_EXPAND1(KORVANT_PP_EXPAND1(KORVANT_PP_EXPAND1(__VA_ARGS__))))
#define KORVANT_PP_EXPAND1(...) __VA_ARGS__
#define KORVANT_PP_FOR_EACH(macro, context, ...) \
  __VA_OPT__(KORVANT_PP_EXPAND(KORVANT_PP_FOR_EACH_STEP(macro, context, __VA_ARGS__)))
#define KORVANT_PP_FOR_EACH_STEP(macro, context, first, ...) \
  macro(context, first) __VA_OPT__(KORVANT_PP_FOR_EACH_AGAIN KORVANT_PP_PARENS(macro, context, __VA_ARGS__))
#define KORVANT_PP_FOR_EACH_AGAIN() KORVANT_PP_FOR_EACH_STEP

// One field: its member pointer is a constant whose bits are the offset, and its access is
// shared by every field of that type (TypeRegistry.h), so a field compiles to one call.
#define KORVANT_PERSIST_FIELD_(PType, member)                                                            \
  {                                                                                                      \
    static constexpr auto korvantMember = &PType::member;                                                \
    using TKorvantMember = ::korvant::persist_detail::TMemberPointer<std::remove_const_t<decltype(korvantMember)>>; \
    static_assert(std::is_same_v<typename TKorvantMember::Class, PType>, #member " is no member of " #PType); \
    c.FieldAt(#member, ::korvant::persist_detail::TFieldAccessOf<typename TKorvantMember::Member>::Access, \
              &korvantMember);                                                                           \
  }
#define KORVANT_PP_CAT(a, b) KORVANT_PP_CAT_(a, b)
#define KORVANT_PP_CAT_(a, b) a##b

// Where the registering functions are compiled. A header declaration only declares them: their
// bodies instantiate the field descriptions of every member, which would cost each translation
// unit that includes the header seconds. Each library's generated registration source (see
// korvant_persist_registrations in cmake/Korvant.cmake) defines KORVANT_PERSIST_EMIT after
// including the headers of the libraries below it and then includes its own headers, so every
// registering function is compiled exactly once. A header whose declarations have no definition
// shows up as an undefined KorvantPersistRegister_<Name> when linking.
#define KORVANT_PERSIST_DEFINE_(kind) KORVANT_PP_CAT(KORVANT_PERSIST_DEFINE_##kind##_, KORVANT_PERSIST_EMIT)
#define KORVANT_PERSIST_DEFINE_CLASS_KORVANT_PERSIST_EMIT(...)
#define KORVANT_PERSIST_DEFINE_RECORD_KORVANT_PERSIST_EMIT(...)
#define KORVANT_PERSIST_DEFINE_ENUM_KORVANT_PERSIST_EMIT(...)
#define KORVANT_PERSIST_DEFINE_CLASS_ON(PSpec, PUnit, PClass, PBase, ...)                           \
  PSpec void KorvantPersistRegister_##PClass() {                                                   \
    auto c = ::korvant::TypeRegistry::Class<PClass, PBase>(#PUnit "." #PClass);                    \
    c.SetNearestPersistedBase(KorvantNearestPersistedBase_##PClass());                             \
    KORVANT_PP_FOR_EACH(KORVANT_PERSIST_FIELD_, PClass, __VA_ARGS__)                              \
    KorvantPersistMore_##PClass(c);                                                               \
  }
// The nearest persisted base is probed before the class's own tag is declared, so that only the
// tags of its bases compete.
#define KORVANT_PERSIST_DEFINE_BASE_KORVANT_PERSIST_EMIT(...)
#define KORVANT_PERSIST_DEFINE_BASE_ON(PSpec, PUnit, PClass, ...)                                  \
  PSpec ::korvant::TTypeRef KorvantNearestPersistedBase_##PClass() {                              \
    using ::korvant::persist_detail::KorvantPersistedTag;                                         \
    return ::korvant::persist_detail::PersistedRef(                                               \
        decltype(KorvantPersistedTag(static_cast<const PClass*>(nullptr))){});                      \
  }
#define KORVANT_PERSIST_DEFINE_RECORD_ON(PSpec, PUnit, PRecord, ...)                              \
  PSpec void KorvantPersistRegister_##PRecord() {                                                 \
    auto c = ::korvant::TypeRegistry::Record<PRecord>(#PUnit "." #PRecord);                        \
    KORVANT_PP_FOR_EACH(KORVANT_PERSIST_FIELD_, PRecord, __VA_ARGS__)                             \
    KorvantPersistMore_##PRecord(c);                                                              \
  }
#define KORVANT_PERSIST_DEFINE_ENUM_ON(PSpec, PUnit, PEnum) \
  PSpec void KorvantPersistRegister_##PEnum() { ::korvant::TypeRegistry::Enum<PEnum>(#PUnit "." #PEnum); }
// Declarations in a source file (tests, benchmarks) define their functions on the spot.
#define KORVANT_PERSIST_DEFINE_LOCAL_(kind) KORVANT_PERSIST_DEFINE_##kind##_ON

// The block that follows a declaration is a function template of the builder, so it is only
// compiled where the registering function is: a member template called on `c` there needs
// `c.template ObjectList<T>(...)`.
#define KORVANT_PERSIST_CLASS_IMPL_(PSpec, PDefineBase, PDefine, PUnit, PClass, PBase, ...)          \
  PDefineBase(PSpec, PUnit, PClass)                                                                 \
  [[maybe_unused]] constexpr ::korvant::persist_detail::TPersistedTag<PClass> KorvantPersistedTag(   \
      const PClass*) {                                                                              \
    return {};                                                                                      \
  }                                                                                                 \
  template <class TKorvantBuilder>                                                                  \
  void KorvantPersistMore_##PClass(TKorvantBuilder& c);                                             \
  PSpec void KorvantPersistRegister_##PClass();                                                     \
  inline const ::korvant::TypeRegistry::TRegistration KorvantPersistRegistration_##PClass{          \
      &KorvantPersistRegister_##PClass};                                                             \
  PDefine(PSpec, PUnit, PClass, PBase __VA_OPT__(, ) __VA_ARGS__)                                   \
  template <class TKorvantBuilder>                                                                  \
  void KorvantPersistMore_##PClass([[maybe_unused]] TKorvantBuilder& c)

#define KORVANT_PERSIST_RECORD_IMPL_(PSpec, PDefine, PUnit, PRecord, ...)                          \
  template <class TKorvantBuilder>                                                                \
  void KorvantPersistMore_##PRecord(TKorvantBuilder& c);                                          \
  PSpec void KorvantPersistRegister_##PRecord();                                                  \
  inline const ::korvant::TypeRegistry::TRegistration KorvantPersistRegistration_##PRecord{       \
      &KorvantPersistRegister_##PRecord};                                                          \
  PDefine(PSpec, PUnit, PRecord __VA_OPT__(, ) __VA_ARGS__)                                       \
  template <class TKorvantBuilder>                                                                \
  void KorvantPersistMore_##PRecord([[maybe_unused]] TKorvantBuilder& c)

#define KORVANT_PERSIST_ENUM_IMPL_(PSpec, PDefine, PUnit, PEnum)                              \
  PSpec void KorvantPersistRegister_##PEnum();                                                \
  inline const ::korvant::TypeRegistry::TRegistration KorvantPersistRegistration_##PEnum{    \
      &KorvantPersistRegister_##PEnum};                                                       \
  PDefine(PSpec, PUnit, PEnum) static_assert(true)

// A class with its unit, its persisted base (or void) and its persisted fields in stored order,
// followed by a block that adds attributes, properties and list traits through `c`.
#define KORVANT_PERSIST_CLASS_WITH(PUnit, PClass, PBase, ...) \
  KORVANT_PERSIST_CLASS_IMPL_(, KORVANT_PERSIST_DEFINE_(BASE), KORVANT_PERSIST_DEFINE_(CLASS), PUnit, PClass, PBase __VA_OPT__(, ) __VA_ARGS__)

#define KORVANT_PERSIST_CLASS(PUnit, PClass, PBase, ...) \
  KORVANT_PERSIST_CLASS_WITH(PUnit, PClass, PBase __VA_OPT__(, ) __VA_ARGS__) {}

// A record (a copyable struct without base) and its fields in stored order; the _WITH form is
// followed by a block as for classes.
#define KORVANT_PERSIST_RECORD_WITH(PUnit, PRecord, ...) \
  KORVANT_PERSIST_RECORD_IMPL_(, KORVANT_PERSIST_DEFINE_(RECORD), PUnit, PRecord __VA_OPT__(, ) __VA_ARGS__)

#define KORVANT_PERSIST_RECORD(PUnit, PRecord, ...) \
  KORVANT_PERSIST_RECORD_WITH(PUnit, PRecord __VA_OPT__(, ) __VA_ARGS__) {}

// An enumeration declared with KORVANT_DEFINE_ENUM, stored by its member names.
#define KORVANT_PERSIST_ENUM(PUnit, PEnum) \
  KORVANT_PERSIST_ENUM_IMPL_(, KORVANT_PERSIST_DEFINE_(ENUM), PUnit, PEnum)

// The same declarations for types of one source file (a test or a benchmark): the registering
// functions are compiled in that file.
#define KORVANT_PERSIST_LOCAL_CLASS_WITH(PUnit, PClass, PBase, ...) \
  KORVANT_PERSIST_CLASS_IMPL_(inline, KORVANT_PERSIST_DEFINE_LOCAL_(BASE), KORVANT_PERSIST_DEFINE_LOCAL_(CLASS), PUnit, PClass, PBase __VA_OPT__(, ) __VA_ARGS__)
#define KORVANT_PERSIST_LOCAL_CLASS(PUnit, PClass, PBase, ...) \
  KORVANT_PERSIST_LOCAL_CLASS_WITH(PUnit, PClass, PBase __VA_OPT__(, ) __VA_ARGS__) {}
#define KORVANT_PERSIST_LOCAL_RECORD_WITH(PUnit, PRecord, ...) \
  KORVANT_PERSIST_RECORD_IMPL_(inline, KORVANT_PERSIST_DEFINE_LOCAL_(RECORD), PUnit, PRecord __VA_OPT__(, ) __VA_ARGS__)
#define KORVANT_PERSIST_LOCAL_RECORD(PUnit, PRecord, ...) \
  KORVANT_PERSIST_LOCAL_RECORD_WITH(PUnit, PRecord __VA_OPT__(, ) __VA_ARGS__) {}
#define KORVANT_PERSIST_LOCAL_ENUM(PUnit, PEnum) \
  KORVANT_PERSIST_ENUM_IMPL_(inline, KORVANT_PERSIST_DEFINE_LOCAL_(ENUM), PUnit, PEnum)

// Inside a declaration block: the property Name read by GetName and written by SetName.
#define KORVANT_PERSIST_PROPERTY(builder, PName)                                              \
  builder.Property(#PName, &std::remove_reference_t<decltype(builder)>::Self::Get##PName,     \
                   &std::remove_reference_t<decltype(builder)>::Self::Set##PName)
// The same for a property without setter.
#define KORVANT_PERSIST_READONLY_PROPERTY(builder, PName) \
  builder.Property(#PName, &std::remove_reference_t<decltype(builder)>::Self::Get##PName)
