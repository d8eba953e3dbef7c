/*
 * Reads and writes single values through one settings store shared by the whole process. The
 * public functions only choose the type and the conversion; Read and Write fetch the current
 * store, open the key and make the one access. A mutex guards the pointer to the store, not the
 * accesses made through it.
 */
#include "update/common/RegistryHelpers.h"

#include <functional>
#include <mutex>

namespace korvant {

namespace {

// Made on first use, so the store can be asked for even while other static objects are being
// constructed.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

// Null until a store is created or installed. The reference is to be used only with StoreMutex
// held.
std::shared_ptr<TSettingsStore>& InstalledStore() {
  static std::shared_ptr<TSettingsStore> store;
  return store;
}

template <class T>
bool Read(TSettingsRoot root, std::string_view key, std::string_view name, T& value,
          const std::function<T(TSettingsAccessor&)>& get) {
  TSettingsAccessor reg(UpdateSettingsStore(), root);
  if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return false;
  // Assigned only after get has returned, so a raise leaves the caller's value untouched too.
  value = get(reg);  // a value of another type raises, as the registry does
  return true;
}

bool Write(TSettingsRoot root, std::string_view key, const std::function<void(TSettingsAccessor&)>& put) {
  // Fetched once, so the read-only test and the accessor work on the same store even if another
  // one is installed meanwhile.
  const auto store = UpdateSettingsStore();
  TSettingsAccessor reg(store, root);
  try {
    if (store->Scope(root).IsReadOnly() || !reg.OpenKey(key, true)) return false;
  } catch (const ESettingsError&) {
    return false;  // the key cannot be created here (no rights)
  }
  // Outside the try block, so that a failed write reaches the caller and is not mistaken for a key
  // that cannot be opened.
  put(reg);
  return true;
}

}  // namespace

// Returns a shared pointer, so a caller's store lives on when a scope replaces it. If
// CreateDefault raises, the pointer stays null and the next call tries again.
std::shared_ptr<TSettingsStore> UpdateSettingsStore() {
  std::lock_guard lock(StoreMutex());
  if (!InstalledStore()) InstalledStore() = TSettingsStore::CreateDefault();
  return InstalledStore();
}

TUpdateSettingsStoreScope::TUpdateSettingsStoreScope(std::shared_ptr<TSettingsStore> aStore) {
  std::lock_guard lock(StoreMutex());
  // May be null when nobody has asked for a store yet; the default is then created on the first
  // request after this scope ends.
  FPrevious = std::move(InstalledStore());
  InstalledStore() = std::move(aStore);
}

// Scopes must end in reverse order. If an outer one ended first, the inner one would later put the
// outer one's store back.
TUpdateSettingsStoreScope::~TUpdateSettingsStoreScope() {
  std::lock_guard lock(StoreMutex());
  InstalledStore() = std::move(FPrevious);
}

bool RegistryReadBool(TSettingsRoot aRoot, std::string_view aKey, bool& aValue, std::string_view aName) {
  // The type is named because it cannot be deduced from a lambda. Any integer but 0 reads as true,
  // so 2 does as well.
  return Read<bool>(aRoot, aKey, aName, aValue, [&](TSettingsAccessor& r) { return r.ReadInteger(aName) != 0; });
}

bool RegistryReadBoolDef(TSettingsRoot aRoot, std::string_view aKey, bool aDefault, std::string_view aName) {
  bool value = aDefault;
  // The default stands in for a missing key or value only; a value of another type still raises.
  return RegistryReadBool(aRoot, aKey, value, aName) ? value : aDefault;
}

bool RegistryReadDateTime(TSettingsRoot aRoot, std::string_view aKey, double& aValue, std::string_view aName) {
  return Read<double>(aRoot, aKey, aName, aValue, [&](TSettingsAccessor& r) { return r.ReadDateTime(aName); });
}

bool RegistryReadInteger(TSettingsRoot aRoot, std::string_view aKey, std::int32_t& aValue, std::string_view aName) {
  return Read<std::int32_t>(aRoot, aKey, aName, aValue, [&](TSettingsAccessor& r) { return r.ReadInteger(aName); });
}

bool RegistryReadString(TSettingsRoot aRoot, std::string_view aKey, std::string& aValue, std::string_view aName) {
  return Read<std::string>(aRoot, aKey, aName, aValue, [&](TSettingsAccessor& r) { return r.ReadString(aName); });
}

bool RegistryWriteBool(TSettingsRoot aRoot, std::string_view aKey, bool aValue, std::string_view aName) {
  return Write(aRoot, aKey, [&](TSettingsAccessor& r) { r.WriteInteger(aName, aValue ? 1 : 0); });
}

bool RegistryWriteDateTime(TSettingsRoot aRoot, std::string_view aKey, double aValue, std::string_view aName) {
  return Write(aRoot, aKey, [&](TSettingsAccessor& r) { r.WriteDateTime(aName, aValue); });
}

bool RegistryWriteInteger(TSettingsRoot aRoot, std::string_view aKey, std::int32_t aValue, std::string_view aName) {
  return Write(aRoot, aKey, [&](TSettingsAccessor& r) { r.WriteInteger(aName, aValue); });
}

bool RegistryWriteString(TSettingsRoot aRoot, std::string_view aKey, std::string_view aValue,
                         std::string_view aName) {
  return Write(aRoot, aKey, [&](TSettingsAccessor& r) { r.WriteString(aName, aValue); });
}

}  // namespace korvant
