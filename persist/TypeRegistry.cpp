#include "persist/TypeRegistry.h"

#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "core/TextUtils.h"

namespace korvant {

namespace {

// Splits "Unit.Sub.TType<Other.TItem>" at the last dot outside angle brackets.
std::pair<std::string, std::string> SplitQualifiedName(const std::string& qualified) {
  int depth = 0;
  std::size_t lastDot = std::string::npos;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == '.' && depth == 0) lastDot = i;
  }
  if (lastDot == std::string::npos) return {std::string(), qualified};
  return {qualified.substr(0, lastDot), qualified.substr(lastDot + 1)};
}

// The process-wide registry. Never destroyed, so descriptions stay valid while other statics
// are torn down.
struct TRegistryData {
  std::shared_mutex Mutex;
  std::vector<std::unique_ptr<TTypeInfo>> Owned;
  std::vector<std::unique_ptr<TTypeInfo>> Rejected;
  std::unordered_map<std::type_index, const TTypeInfo*> ByCppType;
  std::unordered_map<std::string, const TTypeInfo*> ByName;  // lower-case qualified name
  std::vector<std::string> Problems;
  std::atomic<std::uint64_t> Generation{1};
  std::atomic<std::uint64_t> CheckedGeneration{0};
  std::mutex CheckMutex;
};

TRegistryData& Data() {
  static TRegistryData* data = new TRegistryData();
  return *data;
}

template <class T>
TValueOps OpsOf() {
  return persist_detail::MakeOps<T>();
}

template <class T>
std::unique_ptr<TTypeInfo> MakeInteger(const char* name, TTypeKind kind) {
  return std::make_unique<TOrdinalType>(kind, name, typeid(T), OpsOf<T>(), static_cast<int>(sizeof(T)),
                                        std::is_signed_v<T>, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                        std::numeric_limits<T>::max() > static_cast<unsigned long long>(
                                                                            std::numeric_limits<std::int64_t>::max())
                                            ? std::numeric_limits<std::int64_t>::max()
                                            : static_cast<std::int64_t>(std::numeric_limits<T>::max()));
}

template <class T>
std::unique_ptr<TTypeInfo> MakeFloat(const char* name, TTypeIdentity identity = TTypeIdentity::tiNone) {
  auto type = std::make_unique<TFloatType>(name, typeid(T), OpsOf<T>(), static_cast<int>(sizeof(T)));
  type->SetIdentity(identity);
  return type;
}

// The descriptions of the built-in types, made once.
const std::unordered_map<std::type_index, std::unique_ptr<TTypeInfo>>& Builtins() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<std::type_index, std::unique_ptr<TTypeInfo>>();
    auto add = [&](std::unique_ptr<TTypeInfo> type) {
      const std::type_index key = type->CppType();
      (*map)[key] = std::move(type);
    };
    add(MakeInteger<signed char>("System.ShortInt", TTypeKind::tkInteger));
    add(MakeInteger<unsigned char>("System.Byte", TTypeKind::tkInteger));
    add(MakeInteger<short>("System.SmallInt", TTypeKind::tkInteger));
    add(MakeInteger<unsigned short>("System.Word", TTypeKind::tkInteger));
    add(MakeInteger<int>("System.Integer", TTypeKind::tkInteger));
    add(MakeInteger<unsigned int>("System.Cardinal", TTypeKind::tkInteger));
    add(MakeInteger<long>("System.NativeInt", TTypeKind::tkInt64));
    add(MakeInteger<unsigned long>("System.NativeUInt", TTypeKind::tkInt64));
    add(MakeInteger<long long>("System.Int64", TTypeKind::tkInt64));
    add(MakeInteger<unsigned long long>("System.UInt64", TTypeKind::tkInt64));
    add(MakeInteger<char>("System.AnsiChar", TTypeKind::tkChar));
    add(MakeInteger<char8_t>("System.UTF8Char", TTypeKind::tkChar));
    add(MakeInteger<char16_t>("System.Char", TTypeKind::tkWChar));
    add(MakeInteger<wchar_t>("System.WideChar", TTypeKind::tkWChar));
    add(MakeInteger<char32_t>("System.UCS4Char", TTypeKind::tkInteger));
    {
      auto boolean = std::make_unique<TEnumerationType>("System.Boolean", typeid(bool), OpsOf<bool>(), 1, false,
                                                        std::vector<std::string>{"False", "True"});
      boolean->SetIdentity(TTypeIdentity::tiBoolean);
      add(std::move(boolean));
    }
    {
      auto color = std::make_unique<TOrdinalType>(TTypeKind::tkInteger, "System.UITypes.TColor", typeid(TColor),
                                                  OpsOf<TColor>(), 4, true, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max());
      color->SetIdentity(TTypeIdentity::tiColor);
      add(std::move(color));
    }
    add(MakeFloat<float>("System.Single"));
    add(MakeFloat<double>("System.Double"));
    add(MakeFloat<long double>("System.Extended"));
    add(MakeFloat<TDateTime>("System.TDateTime", TTypeIdentity::tiDateTime));
    add(MakeFloat<TDate>("System.TDate", TTypeIdentity::tiDate));
    add(MakeFloat<TTime>("System.TTime", TTypeIdentity::tiTime));
    add(std::make_unique<TTypeInfo>(TTypeKind::tkString, "System.string", typeid(std::string), OpsOf<std::string>()));
    {
      auto guid = std::make_unique<TRecordType>(TTypeKind::tkRecord, "System.TGUID", typeid(TGUID), OpsOf<TGUID>());
      guid->SetIdentity(TTypeIdentity::tiGuid);
      add(std::move(guid));
    }
    {
      TDynArrayAccess access;
      access.Length = [](const void* p) { return static_cast<const TBytes*>(p)->size(); };
      access.SetLength = [](void* p, std::size_t n) { static_cast<TBytes*>(p)->resize(n); };
      access.At = [](void* p, std::size_t i) -> void* { return &(*static_cast<TBytes*>(p))[i]; };
      auto bytes = std::make_unique<TDynArrayType>("System.SysUtils.TBytes", typeid(TBytes), OpsOf<TBytes>(),
                                                   &TypeOf<unsigned char>, access);
      bytes->SetIdentity(TTypeIdentity::tiBinary);
      add(std::move(bytes));
    }
    return map;
  }();
  return *table;
}

void AddProblem(std::string problem) {
  auto& data = Data();
  std::unique_lock lock(data.Mutex);
  data.Problems.push_back(std::move(problem));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

const TCustomAttribute* FindAttributeByName(const TAttributes& attributes, std::string_view qualifiedClassName) {
  for (const auto& a : attributes)
    if (a && SameTextAscii(a->QualifiedClassName(), qualifiedClassName)) return a.get();
  return nullptr;
}

TTypeInfo::TTypeInfo(TTypeKind kind, std::string qualifiedName, std::type_index cppType, TValueOps ops)
    : FKind(kind), FQualifiedName(std::move(qualifiedName)), FCppType(cppType), FOps(ops) {
  auto [unit, name] = SplitQualifiedName(FQualifiedName);
  FUnitName = std::move(unit);
  FName = std::move(name);
}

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
      return FSigned ? static_cast<std::int32_t>(v) : static_cast<std::int64_t>(v);
    }
    default: {
      std::int64_t v;
      std::memcpy(&v, data, 8);
      return v;
    }
  }
}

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

TEnumerationType::TEnumerationType(std::string qualifiedName, std::type_index cppType, TValueOps ops, int byteSize,
                                   bool isSigned, std::vector<std::string> names)
    : TOrdinalType(TTypeKind::tkEnumeration, std::move(qualifiedName), cppType, ops, byteSize, isSigned, 0,
                   static_cast<std::int64_t>(names.size()) - 1),
      FNames(std::move(names)) {}

int TEnumerationType::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < FNames.size(); ++i)
    if (SameTextAscii(FNames[i], name)) return static_cast<int>(i);
  return -1;
}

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

void TRttiMember::AssignObject(void*, void*) const {
  AssertionFailed("Member cannot take a new object: " + FName, __FILE__, __LINE__);
}

void persist_detail::MemberNotCopyable(const std::string& name) {
  AssertionFailed("Member value cannot be copied: " + name, __FILE__, __LINE__);
}

void persist_detail::CopyValue(const TTypeInfo& type, void* target, const void* source, const std::string& member) {
  if (!type.Ops().Copy) MemberNotCopyable(member);
  type.Ops().Copy(target, source);
}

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

bool TClassType::InheritsFrom(const TClassType& other) const {
  for (const TClassType* c = this; c; c = c->Base())
    if (c == &other) return true;
  return false;
}

std::vector<const TRttiMember*> TClassType::GetFields() const {
  std::vector<const TRttiMember*> result;
  ForEachField(nullptr, false, [&](const TRttiMember& m, void*) { result.push_back(&m); });
  return result;
}

std::vector<const TRttiMember*> TClassType::GetProperties() const {
  std::vector<const TRttiMember*> result;
  ForEachProperty(nullptr, false, [&](const TRttiMember& m, void*) { result.push_back(&m); });
  return result;
}

void* TObjectRef::UpcastTo(const TClassType& target) const {
  void* p = Ptr;
  for (const TClassType* c = Class; c && p; c = c->Base()) {
    if (c == &target) return p;
    if (!c->HasBase()) break;
    p = c->ToBase(p);
  }
  return nullptr;
}

TObjectRef TObjectRef::Resolve(const TClassType& declared, void* object) {
  if (!object) return {nullptr, &declared};
  const std::type_info& dynamicType = declared.CppOps().DynamicType(object);
  if (std::type_index(dynamicType) == declared.CppType()) return {object, &declared};
  const TTypeInfo* found = TypeRegistry::FindCppType(dynamicType);
  const TClassType* actual = found ? found->AsClass() : nullptr;
  if (actual && actual->InheritsFrom(declared)) return {declared.CppOps().MostDerived(object), actual};
  // A class that was never registered: seen as the nearest class we know.
  return {object, &declared};
}

TValue::TValue(const TTypeInfo& type) : FType(&type), FData(type.Ops().New(), TDeleter{type.Ops().Delete}) {}

TValue::TValue(const TTypeInfo& type, const void* source) : TValue(type) {
  KORVANT_ASSERT(type.Ops().Copy != nullptr, "TValue: type cannot be copied: " + type.QualifiedName());
  type.Ops().Copy(FData.get(), source);
}

TValue::TValue(const TValue& other) {
  if (other.FType) *this = TValue(*other.FType, other.FData.get());
}

TValue& TValue::operator=(const TValue& other) {
  if (this != &other) {
    if (other.FType) *this = TValue(*other.FType, other.FData.get());
    else *this = TValue();
  }
  return *this;
}

// ---------------------------------------------------------------------------------------------

TTypeInfo& TypeRegistry::Add(std::unique_ptr<TTypeInfo> type) {
  auto& data = Data();
  std::unique_lock lock(data.Mutex);
  const std::string key = LowerCaseAscii(type->QualifiedName());
  TTypeInfo& result = *type;
  if (data.ByName.count(key) || data.ByCppType.count(type->CppType())) {
    data.Problems.push_back("Duplicate registration: " + type->QualifiedName());
    data.Rejected.push_back(std::move(type));
  } else {
    data.ByName[key] = &result;
    data.ByCppType[result.CppType()] = &result;
    data.Owned.push_back(std::move(type));
  }
  data.Generation.fetch_add(1);
  return result;
}

const TTypeInfo& TypeRegistry::AddSynthesized(std::unique_ptr<TTypeInfo> type) {
  auto& data = Data();
  std::unique_lock lock(data.Mutex);
  if (auto it = data.ByCppType.find(type->CppType()); it != data.ByCppType.end()) return *it->second;
  const TTypeInfo& result = *type;
  data.ByCppType[result.CppType()] = &result;
  data.ByName.emplace(LowerCaseAscii(result.QualifiedName()), &result);
  data.Owned.push_back(std::move(type));
  return result;
}

const TTypeInfo* TypeRegistry::FindType(std::string_view qualifiedName) {
  auto& data = Data();
  std::shared_lock lock(data.Mutex);
  auto it = data.ByName.find(LowerCaseAscii(qualifiedName));
  if (it != data.ByName.end()) return it->second;
  for (const auto& [key, type] : Builtins())
    if (SameTextAscii(type->QualifiedName(), qualifiedName)) return type.get();
  return nullptr;
}

const TTypeInfo* TypeRegistry::FindCppType(std::type_index type) {
  auto& data = Data();
  {
    std::shared_lock lock(data.Mutex);
    auto it = data.ByCppType.find(type);
    if (it != data.ByCppType.end()) return it->second;
  }
  const auto& builtins = Builtins();
  auto it = builtins.find(type);
  return it == builtins.end() ? nullptr : it->second.get();
}

const TTypeInfo& TypeRegistry::Registered(std::type_index type, const char* cppName) {
  const TTypeInfo* found = FindCppType(type);
  if (!found) AssertionFailed(std::string("Type not registered: ") + cppName, __FILE__, __LINE__);
  return *found;
}

const TTypeInfo& persist_detail::BuiltinType(std::type_index type) {
  const auto& builtins = Builtins();
  auto it = builtins.find(type);
  KORVANT_ASSERT(it != builtins.end(), std::string("No built-in description for ") + type.name());
  return *it->second;
}

const TTypeInfo& persist_detail::Synthesized(std::type_index type, std::unique_ptr<TTypeInfo> (*make)()) {
  if (const TTypeInfo* found = TypeRegistry::FindCppType(type)) return *found;
  // Made outside the lock: making it looks up the element types.
  return TypeRegistry::AddSynthesized(make());
}

std::string persist_detail::ListName(const char* generic, const TTypeInfo& item) {
  return std::string(generic) + "<" + item.QualifiedName() + ">";
}

namespace {

void CheckMember(const TTypeInfo& owner, const TRttiMember& member, std::vector<std::string>& problems) {
  try {
    const TTypeInfo& type = member.Type();
    if (member.CanAssignObject() && type.Kind() != TTypeKind::tkClass)
      problems.push_back("Object holder of no class: " + owner.QualifiedName() + "." + member.Name());
  } catch (const std::exception& e) {
    problems.push_back("Member " + owner.QualifiedName() + "." + member.Name() + ": " + e.what());
  }
}

}  // namespace

void TypeRegistry::SelfCheck() {
  auto& data = Data();
  std::vector<const TTypeInfo*> types;
  std::vector<std::string> problems;
  {
    std::shared_lock lock(data.Mutex);
    problems = data.Problems;
    for (const auto& t : data.Owned) types.push_back(t.get());
  }
  for (const TTypeInfo* type : types) {
    if (const TClassType* c = type->AsClass()) {
      try {
        (void)c->Base();
      } catch (const std::exception& e) {
        problems.push_back("Base of " + c->QualifiedName() + ": " + e.what());
      }
    }
    if (const TStructuredType* s = type->AsStructured()) {
      for (const auto& m : s->DeclaredFields()) CheckMember(*type, *m, problems);
      for (const auto& m : s->DeclaredProperties()) CheckMember(*type, *m, problems);
    }
    if (const TEnumerationType* e = type->AsEnumeration(); e && e->Names().empty())
      problems.push_back("Enumeration without names: " + e->QualifiedName());
  }
  if (!problems.empty()) {
    std::string text = "Type registry check failed:";
    for (const auto& p : problems) text += "\n" + p;
    AssertionFailed(text, __FILE__, __LINE__);
  }
}

void TypeRegistry::EnsureChecked() {
  auto& data = Data();
  const std::uint64_t generation = data.Generation.load();
  if (data.CheckedGeneration.load() == generation) return;
  std::lock_guard lock(data.CheckMutex);
  if (data.CheckedGeneration.load() == generation) return;
  SelfCheck();
  data.CheckedGeneration.store(generation);
}

TypeRegistry::TRegistration::TRegistration(void (*fn)()) {
  try {
    fn();
  } catch (const std::exception& e) {
    // Raising here would end the program before main; the check reports it instead.
    AddProblem(std::string("Registration failed: ") + e.what());
  }
}

}  // namespace korvant
