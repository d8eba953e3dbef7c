/*
 * Describes C++ types at run time so that values can be read, written, copied and walked through
 * untyped pointers. A description is looked at through its base type and narrowed to its kind, and
 * the kind then interprets the raw memory it is handed. References to element and base types are
 * callables, stored at construction and called only when the type is needed. For objects, the
 * dynamic type is looked up in the type registry, and the resulting pointer and class pair can be
 * moved up the chain of bases. Owned values are created, copied and deleted through the operations
 * table of their type.
 */
#include "persist/TypeDescriptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/TextUtils.h"
#include "persist/TypeRegistry.h"

namespace korvant {

namespace {

// Splits "Unit.Sub.TType<Other.TItem>" at the last dot outside angle brackets.
std::pair<std::string, std::string> SplitQualifiedName(const std::string& qualified) {
  // The depth count keeps dots inside type arguments from splitting the name:
  // "Unit.Sub.TType<Other.TItem>" gives "Unit.Sub" and "TType<Other.TItem>", because the dot after
  // "Other" is met at depth 1.
  int depth = 0;
  std::size_t lastDot = std::string::npos;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == '.' && depth == 0) lastDot = i;
  }
  // A name without an outer dot has an empty unit part.
  if (lastDot == std::string::npos) return {std::string(), qualified};
  return {qualified.substr(0, lastDot), qualified.substr(lastDot + 1)};
}

}  // namespace

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free and not
  // delete. When demangling fails, the mangled name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Null entries are skipped and the first match wins, ignoring ASCII case. The result still belongs
// to the list and is valid only as long as its attribute lives.
const TCustomAttribute* FindAttributeByName(const TAttributes& attributes, std::string_view qualifiedClassName) {
  for (const auto& a : attributes)
    if (a && SameTextAscii(a->QualifiedClassName(), qualifiedClassName)) return a.get();
  return nullptr;
}

TTypeInfo::TTypeInfo(TTypeKind kind, std::string qualifiedName, std::type_index cppType, TValueOps ops)
    : FKind(kind), FQualifiedName(std::move(qualifiedName)), FCppType(cppType), FOps(ops) {
  // Splits the member, since the parameter of the same content has already been moved from.
  auto [unit, name] = SplitQualifiedName(FQualifiedName);
  FUnitName = std::move(unit);
  FName = std::move(name);
}

// These casts give nullptr when the description is of another kind. Enumerations also answer as
// ordinals, and classes as structured types, so test the narrower kind first where the difference
// matters.
const TOrdinalType* TTypeInfo::AsOrdinal() const { return dynamic_cast<const TOrdinalType*>(this); }
const TEnumerationType* TTypeInfo::AsEnumeration() const { return dynamic_cast<const TEnumerationType*>(this); }
const TFloatType* TTypeInfo::AsFloat() const { return dynamic_cast<const TFloatType*>(this); }
const TSetType* TTypeInfo::AsSet() const { return dynamic_cast<const TSetType*>(this); }
const TArrayType* TTypeInfo::AsArray() const { return dynamic_cast<const TArrayType*>(this); }
const TDynArrayType* TTypeInfo::AsDynArray() const { return dynamic_cast<const TDynArrayType*>(this); }
const TStructuredType* TTypeInfo::AsStructured() const { return dynamic_cast<const TStructuredType*>(this); }
const TRecordType* TTypeInfo::AsRecord() const { return dynamic_cast<const TRecordType*>(this); }
const TClassType* TTypeInfo::AsClass() const { return dynamic_cast<const TClassType*>(this); }

TOrdinalType::TOrdinalType(TTypeKind kind, std::string qualifiedName, std::type_index cppType, TValueOps ops,
                           int byteSize, bool isSigned, std::int64_t minValue, std::int64_t maxValue)
    : TTypeInfo(kind, std::move(qualifiedName), cppType, ops),
      FByteSize(byteSize),
      FSigned(isSigned),
      FMin(minValue),
      FMax(maxValue) {}

// Copies the bytes out instead of dereferencing, so the data need not be aligned. The byte 0xFF
// reads as -1 when signed and as 255 when unsigned. Sizes other than 1, 2 and 4 are read as 8
// bytes.
std::int64_t TOrdinalType::Read(const void* data) const {
  switch (FByteSize) {
    case 1: {
      std::uint8_t v;
      std::memcpy(&v, data, 1);
      return FSigned ? static_cast<std::int8_t>(v) : v;
    }
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, data, 2);
      return FSigned ? static_cast<std::int16_t>(v) : v;
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, data, 4);
      // The cast to 64 bits is needed: with int32 and uint32 branches the conditional would have
      // type uint32, and a signed -1 would come back as 4294967295.
      return FSigned ? static_cast<std::int32_t>(v) : static_cast<std::int64_t>(v);
    }
    default: {
      std::int64_t v;
      std::memcpy(&v, data, 8);
      return v;
    }
  }
}

// Keeps only the low bytes and does not consult the minimum and maximum: 300 written to one byte
// stores 44. Negative values survive a round trip through a signed type of the same size if they
// fit it.
void TOrdinalType::Write(void* data, std::int64_t value) const {
  switch (FByteSize) {
    case 1: {
      const auto v = static_cast<std::uint8_t>(value);
      std::memcpy(data, &v, 1);
      break;
    }
    case 2: {
      const auto v = static_cast<std::uint16_t>(value);
      std::memcpy(data, &v, 2);
      break;
    }
    case 4: {
      const auto v = static_cast<std::uint32_t>(value);
      std::memcpy(data, &v, 4);
      break;
    }
    default:
      std::memcpy(data, &value, 8);
  }
}

// The ordinals run from 0 to the number of names less one, so three names give 0 to 2. The base is
// initialised before the names are moved into their member, so their count is still intact here.
TEnumerationType::TEnumerationType(std::string qualifiedName, std::type_index cppType, TValueOps ops, int byteSize,
                                   bool isSigned, std::vector<std::string> names, std::size_t memberCount)
    : TOrdinalType(TTypeKind::tkEnumeration, std::move(qualifiedName), cppType, ops, byteSize, isSigned, 0,
                   static_cast<std::int64_t>(names.size()) - 1),
      FNames(std::move(names)),
      FMemberCount(memberCount) {}

int TEnumerationType::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < FNames.size(); ++i)
    if (SameTextAscii(FNames[i], name)) return static_cast<int>(i);
  return -1;
}

// An ordinal without a name is returned as decimal text, so with three names 7 gives "7".
std::string TEnumerationType::NameOf(std::int64_t ordinal) const {
  if (ordinal < 0 || ordinal >= static_cast<std::int64_t>(FNames.size())) return std::to_string(ordinal);
  return FNames[static_cast<std::size_t>(ordinal)];
}

TFloatType::TFloatType(std::string qualifiedName, std::type_index cppType, TValueOps ops, int byteSize)
    : TTypeInfo(TTypeKind::tkFloat, std::move(qualifiedName), cppType, ops), FByteSize(byteSize) {}

double TFloatType::Read(const void* data) const {
  if (FByteSize == 4) {
    float v;
    std::memcpy(&v, data, sizeof v);
    return v;
  }
  if (FByteSize == 8) {
    double v;
    std::memcpy(&v, data, sizeof v);
    return v;
  }
  // Any size other than 4 or 8 is taken as long double, and narrowing it to double may lose
  // precision.
  long double v;
  std::memcpy(&v, data, sizeof v);
  return static_cast<double>(v);
}

void TFloatType::Write(void* data, double value) const {
  if (FByteSize == 4) {
    const auto v = static_cast<float>(value);
    std::memcpy(data, &v, sizeof v);
  } else if (FByteSize == 8) {
    std::memcpy(data, &value, sizeof value);
  } else {
    const auto v = static_cast<long double>(value);
    std::memcpy(data, &v, sizeof v);
  }
}

TSetType::TSetType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TTypeRef element)
    : TTypeInfo(TTypeKind::tkSet, std::move(qualifiedName), cppType, ops), FElement(element) {}

// The element type is resolved on each call and must be an enumeration.
const TEnumerationType& TSetType::ElementType() const {
  const TEnumerationType* e = FElement().AsEnumeration();
  KORVANT_ASSERT(e != nullptr, "Set element is no enumeration: " + QualifiedName());
  return *e;
}

TArrayType::TArrayType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TTypeRef element,
                       std::size_t count, std::size_t stride)
    : TTypeInfo(TTypeKind::tkArray, std::move(qualifiedName), cppType, ops),
      FElement(element),
      FCount(count),
      FStride(stride) {}

TDynArrayType::TDynArrayType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TTypeRef element,
                             TDynArrayAccess access)
    : TTypeInfo(TTypeKind::tkDynArray, std::move(qualifiedName), cppType, ops), FElement(element), FAccess(access) {}

TRttiMember::TRttiMember(std::string name, TTypeRef type, bool isField, bool readable, bool writable)
    : FName(std::move(name)), FType(type), FIsField(isField), FReadable(readable), FWritable(writable) {}

// Default for members that do not override it: the assignment is reported as a failed assertion
// naming the member.
void TRttiMember::AssignObject(void*, void*) const {
  AssertionFailed("Member cannot take a new object: " + FName, __FILE__, __LINE__);
}

void persist_detail::MemberNotCopyable(const std::string& name) {
  AssertionFailed("Member value cannot be copied: " + name, __FILE__, __LINE__);
}

void persist_detail::CopyValue(const TTypeInfo& type, void* target, const void* source, const std::string& member) {
  // An empty Copy marks a type that cannot be copied. The call below is unconditional, so this
  // report must not return.
  if (!type.Ops().Copy) MemberNotCopyable(member);
  type.Ops().Copy(target, source);
}

// Takes ownership and files the member under fields or properties, keeping the order of addition.
// The parent is set first, while the pointer is still held here.
TRttiMember& TStructuredType::AddMember(std::unique_ptr<TRttiMember> member) {
  member->SetParent(this);
  auto& list = member->IsField() ? FFields : FProperties;
  list.push_back(std::move(member));
  return *list.back();
}

TClassType::TClassType(std::string qualifiedName, std::type_index cppType, TValueOps ops, TCppOps cppOps,
                       TTypeRef base)
    : TStructuredType(TTypeKind::tkClass, std::move(qualifiedName), cppType, ops), FCppOps(cppOps), FBase(base) {}

const TClassType* TClassType::Base() const {
  if (!FBase) return nullptr;
  const TClassType* base = FBase().AsClass();
  KORVANT_ASSERT(base != nullptr, "Base of " + QualifiedName() + " is no class");
  return base;
}

// Unlike Base(), gives nullptr without an assertion when the reference does not lead to a class.
const TClassType* TClassType::NearestPersistedBase() const {
  if (!FNearestBase) return nullptr;
  return FNearestBase().AsClass();
}

// Compares descriptions by address, so a class must have a single description. A class counts as
// inheriting from itself.
bool TClassType::InheritsFrom(const TClassType& other) const {
  for (const TClassType* c = this; c; c = c->Base())
    if (c == &other) return true;
  return false;
}

std::vector<const TRttiMember*> TClassType::GetFields() const {
  std::vector<const TRttiMember*> result;
  // The null object is enough because only the member descriptions are collected; they stay owned
  // by their types.
  ForEachField(nullptr, false, [&](const TRttiMember& m, void*) { result.push_back(&m); });
  return result;
}

std::vector<const TRttiMember*> TClassType::GetProperties() const {
  std::vector<const TRttiMember*> result;
  ForEachProperty(nullptr, false, [&](const TRttiMember& m, void*) { result.push_back(&m); });
  return result;
}

// Converts the pointer one base at a time, since a base part may lie at another address than the
// whole object. Gives nullptr for a null object or when the target is not among the bases.
void* TObjectRef::UpcastTo(const TClassType& target) const {
  void* p = Ptr;
  for (const TClassType* c = Class; c && p; c = c->Base()) {
    if (c == &target) return p;
    if (!c->HasBase()) break;
    p = c->ToBase(p);
  }
  return nullptr;
}

// Finds the class an object really has, given a pointer to its declared class. A null object keeps
// the declared class, and an exact match needs no registry lookup.
TObjectRef TObjectRef::Resolve(const TClassType& declared, void* object) {
  if (!object) return {nullptr, &declared};
  const std::type_info& dynamicType = declared.CppOps().DynamicType(object);
  if (std::type_index(dynamicType) == declared.CppType()) return {object, &declared};
  const TTypeInfo* found = TypeRegistry::FindCppType(dynamicType);
  const TClassType* actual = found ? found->AsClass() : nullptr;
  // Seen as a registered ancestor, the object would lose its type and its own fields.
  if (!actual)
    throw ETypeNotRegistered("xPersistence: Class " + DemangledName(dynamicType) + " is not registered");
  // Being registered is not enough: the chain of registered bases must reach the declared class,
  // or a later upcast to it would find nothing.
  if (!actual->InheritsFrom(declared))
    throw ETypeNotRegistered("xPersistence: Class " + actual->QualifiedName() + " is not registered as derived from " +
                             declared.QualifiedName());
  // The pointer must address the whole object to match the actual class, as UpcastTo starts its
  // conversions from there.
  return {declared.CppOps().MostDerived(object), actual};
}

// The value is deleted by the same operations table that created it. The description is only
// pointed to, so it must outlive the value.
TValue::TValue(const TTypeInfo& type) : FType(&type), FData(type.Ops().New(), TDeleter{type.Ops().Delete}) {}

TValue::TValue(const TTypeInfo& type, const void* source) : TValue(type) {
  KORVANT_ASSERT(type.Ops().Copy != nullptr, "TValue: type cannot be copied: " + type.QualifiedName());
  type.Ops().Copy(FData.get(), source);
}

// Copies deeply into an object of its own; copying an empty value leaves this one empty.
TValue::TValue(const TValue& other) {
  if (other.FType) *this = TValue(*other.FType, other.FData.get());
}

TValue& TValue::operator=(const TValue& other) {
  if (this != &other) {
    // The copy is complete before the old value is replaced, so a copy that throws leaves the
    // target unchanged.
    if (other.FType) *this = TValue(*other.FType, other.FData.get());
    else *this = TValue();
  }
  return *this;
}

// ---------------------------------------------------------------------------------------------

}  // namespace korvant
