/*
 * Keeps the process-wide table of type descriptions and answers lookups by C++ type or by
 * qualified name. Registrations come in through Add, often during static initialisation, and
 * descriptions of lists, arrays and sets through Synthesized when a C++ type is first asked for.
 * Lookups try the registered descriptions first and then a separate, fixed table of built-in
 * types. Mistakes do not stop a registration: they are collected and raised together by SelfCheck,
 * which EnsureChecked repeats only when the generation counter has moved since the last successful
 * check.
 */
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

// The process-wide registry. Never destroyed, so descriptions stay valid while other statics
// are torn down.
struct TRegistryData {
  // Guards the containers and Problems; the two generation counters are atomic and are read
  // without it. Descriptions are never removed, so pointers to them stay usable after the lock is
  // released.
  std::shared_mutex Mutex;
  std::vector<std::unique_ptr<TTypeInfo>> Owned;
  // Duplicates are kept alive here because Add has handed out a reference to them that a builder
  // goes on filling.
  std::vector<std::unique_ptr<TTypeInfo>> Rejected;
  std::unordered_map<std::type_index, const TTypeInfo*> ByCppType;
  std::unordered_map<std::string, const TTypeInfo*> ByName;  // lower-case qualified name
  std::vector<std::string> Problems;
  // Starts one ahead of CheckedGeneration, so the first EnsureChecked runs the check even when
  // nothing was registered.
  std::atomic<std::uint64_t> Generation{1};
  std::atomic<std::uint64_t> CheckedGeneration{0};
  // Separate from Mutex, which SelfCheck locks itself while this one is held.
  std::mutex CheckMutex;
};

TRegistryData& Data() {
  // Created on first use, so static initialisers in other translation units can register in any
  // order.
  static TRegistryData* data = new TRegistryData();
  return *data;
}

template <class T>
TValueOps OpsOf() {
  return persist_detail::MakeOps<T>();
}

template <class T>
std::unique_ptr<TTypeInfo> MakeInteger(const char* name, TTypeKind kind) {
  // The limits are held as signed 64-bit values, so a larger maximum is cut down: unsigned long
  // long ends at 9223372036854775807 instead of 18446744073709551615, while unsigned char keeps
  // 255.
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
    // long and long long are distinct C++ types even where both have 64 bits, so each needs its
    // own entry to be found by typeid.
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
      // Boolean is an enumeration whose names stand in ordinal order: False is 0 and True is 1.
      auto boolean = std::make_unique<TEnumerationType>("System.Boolean", typeid(bool), OpsOf<bool>(), 1, false,
                                                        std::vector<std::string>{"False", "True"}, 2);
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
    // The date types are described as floats; only the identity tells them from System.Double.
    add(MakeFloat<TDateTime>("System.TDateTime", TTypeIdentity::tiDateTime));
    add(MakeFloat<TDate>("System.TDate", TTypeIdentity::tiDate));
    add(MakeFloat<TTime>("System.TTime", TTypeIdentity::tiTime));
    add(std::make_unique<TTypeInfo>(TTypeKind::tkString, "System.string", typeid(std::string), OpsOf<std::string>()));
    {
      // The record gets no members here, so walking its fields yields nothing; code that handles
      // it has to go by tiGuid.
      auto guid = std::make_unique<TRecordType>(TTypeKind::tkRecord, "System.TGUID", typeid(TGUID), OpsOf<TGUID>());
      guid->SetIdentity(TTypeIdentity::tiGuid);
      add(std::move(guid));
    }
    {
      TDynArrayAccess access;
      access.Length = [](const void* p) { return static_cast<const TBytes*>(p)->size(); };
      access.SetLength = [](void* p, std::size_t n) { static_cast<TBytes*>(p)->resize(n); };
      access.At = [](void* p, std::size_t i) -> void* { return &(*static_cast<TBytes*>(p))[i]; };
      // The element type is passed as a function and not called here: calling it would enter
      // Builtins again while its static table is still being initialised.
      auto bytes = std::make_unique<TDynArrayType>("System.SysUtils.TBytes", typeid(TBytes), OpsOf<TBytes>(),
                                                   &TypeOf<unsigned char>, access);
      bytes->SetIdentity(TTypeIdentity::tiBinary);
      add(std::move(bytes));
    }
    return map;
  }();
  return *table;
}

}  // namespace

// Raising the generation makes the next EnsureChecked run the check again.
void TypeRegistry::AddProblem(std::string problem) {
  auto& data = Data();
  std::unique_lock lock(data.Mutex);
  data.Problems.push_back(std::move(problem));
  data.Generation.fetch_add(1);
}

// ---------------------------------------------------------------------------------------------

TTypeInfo& TypeRegistry::Add(std::unique_ptr<TTypeInfo> type) {
  auto& data = Data();
  std::unique_lock lock(data.Mutex);
  const std::string key = LowerCaseAscii(type->QualifiedName());
  TTypeInfo& result = *type;
  // A clash of either key rejects the whole description. Built-in types are not consulted, so a
  // registered type may take a built-in's name and is then found before it.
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
  // Two threads may both have found nothing and made a description. The second to arrive gets the
  // first one's and its own is destroyed, so a C++ type keeps one address, which TValue::AsType
  // compares.
  if (auto it = data.ByCppType.find(type->CppType()); it != data.ByCppType.end()) return *it->second;
  const TTypeInfo& result = *type;
  data.ByCppType[result.CppType()] = &result;
  // emplace leaves an existing name alone. std::vector<std::unique_ptr<C>> and TObjectList<C>
  // produce the same name, so the one made first is found by name and the other only by C++ type.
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

// Reads Owned, so rejected duplicates are left out.
std::vector<const TClassType*> TypeRegistry::Classes() {
  std::vector<const TClassType*> classes;
  auto& data = Data();
  std::shared_lock lock(data.Mutex);
  for (const auto& type : data.Owned)
    if (const TClassType* c = type->AsClass()) classes.push_back(c);
  return classes;
}

std::vector<const TClassType*> TypeRegistry::ClassesDerivedFrom(const TClassType& aBase) {
  // Bases resolve through the registry, so they are walked after the lock is released.
  const std::vector<const TClassType*> classes = Classes();
  std::vector<const TClassType*> result;
  for (const TClassType* c : classes)
    for (const TClassType* a = c; a; a = a->HasBase() ? a->Base() : nullptr)
      if (a == &aBase) {
        result.push_back(c);
        break;
      }
  return result;
}

const TTypeInfo& TypeRegistry::Registered(std::type_index type, const char* cppName) {
  const TTypeInfo* found = FindCppType(type);
  // The dereference below relies on AssertionFailed not returning.
  if (!found) AssertionFailed(std::string("Type not registered: ") + cppName, __FILE__, __LINE__);
  return *found;
}

const TTypeInfo& persist_detail::BuiltinType(std::type_index type) {
  const auto& builtins = Builtins();
  auto it = builtins.find(type);
  KORVANT_ASSERT(it != builtins.end(), std::string("No built-in description for ") + type.name());
  return *it->second;
}

// For a vector of vectors of int, make() first adds the inner vector through this same function,
// which takes the registry lock exclusively; holding it here would deadlock.
const TTypeInfo& persist_detail::Synthesized(std::type_index type, std::unique_ptr<TTypeInfo> (*make)()) {
  if (const TTypeInfo* found = TypeRegistry::FindCppType(type)) return *found;
  // Made outside the lock: making it looks up the element types.
  return TypeRegistry::AddSynthesized(make());
}

// A std::vector<int> becomes TArray<System.Integer>.
std::string persist_detail::ListName(const char* generic, const TTypeInfo& item) {
  return std::string(generic) + "<" + item.QualifiedName() + ">";
}

void TypeRegistry::SelfCheck() {
  auto& data = Data();
  std::vector<const TTypeInfo*> types;
  std::vector<std::string> problems;
  {
    // Only the copying is done under the lock, since resolving member types during the check may
    // add descriptions.
    std::shared_lock lock(data.Mutex);
    // Recorded problems are never cleared, so once there is one, each later check fails too.
    problems = data.Problems;
    for (const auto& t : data.Owned) types.push_back(t.get());
  }
  for (const TTypeInfo* type : types) {
    auto found = Check(*type);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  if (!problems.empty()) {
    std::string text = "Type registry check failed:";
    for (const auto& p : problems) text += "\n" + p;
    AssertionFailed(text, __FILE__, __LINE__);
  }
}

void TypeRegistry::EnsureChecked() {
  auto& data = Data();
  // Read before the check: if this is 5 and a registration raises it to 6 meanwhile, 5 is stored
  // below and the next call checks again.
  const std::uint64_t generation = data.Generation.load();
  if (data.CheckedGeneration.load() == generation) return;
  std::lock_guard lock(data.CheckMutex);
  // Another thread may have finished the check while this one waited for the lock.
  if (data.CheckedGeneration.load() == generation) return;
  SelfCheck();
  // Not reached when SelfCheck raises, so the next call tries again.
  data.CheckedGeneration.store(generation);
}

// Runs fn at once. Whatever fn added before throwing stays registered.
TypeRegistry::TRegistration::TRegistration(void (*fn)()) {
  try {
    fn();
  } catch (const std::exception& e) {
    // Raising here would end the program before main; the check reports it instead.
    TypeRegistry::AddProblem(std::string("Registration failed: ") + e.what());
  }
}

}  // namespace korvant
