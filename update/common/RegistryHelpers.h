#pragma once
// Nine helpers that read or write one value under one key of one root of the settings store
// (the registry stand-in), opening and closing the key around the one access.
//
// Reads return false and leave the output untouched when the key or the value is missing, and
// raise ESettingsError when the value exists with another type. Writes create the key; they
// return false when it cannot be opened or created (a machine scope this process may not
// write) and raise only when the write itself fails.
//
// The store is the update programs' process-wide one: the platform store with a read-only
// machine scope, unless the program installs another (the service: machine writable; tests:
// a store below a temporary root) with TUpdateSettingsStoreScope.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "persist/SettingsStore.h"

namespace korvant {

std::shared_ptr<TSettingsStore> UpdateSettingsStore();

// Installs a store for its lifetime; scopes nest.
class TUpdateSettingsStoreScope {
 public:
  explicit TUpdateSettingsStoreScope(std::shared_ptr<TSettingsStore> aStore);
  ~TUpdateSettingsStoreScope();
  TUpdateSettingsStoreScope(const TUpdateSettingsStoreScope&) = delete;
  TUpdateSettingsStoreScope& operator=(const TUpdateSettingsStoreScope&) = delete;

 private:
  std::shared_ptr<TSettingsStore> FPrevious;
};

bool RegistryReadBool(TSettingsRoot aRoot, std::string_view aKey, bool& aValue, std::string_view aName);
bool RegistryReadBoolDef(TSettingsRoot aRoot, std::string_view aKey, bool aDefault, std::string_view aName);
bool RegistryReadDateTime(TSettingsRoot aRoot, std::string_view aKey, double& aValue, std::string_view aName);
bool RegistryReadInteger(TSettingsRoot aRoot, std::string_view aKey, std::int32_t& aValue, std::string_view aName);
bool RegistryReadString(TSettingsRoot aRoot, std::string_view aKey, std::string& aValue, std::string_view aName);
bool RegistryWriteBool(TSettingsRoot aRoot, std::string_view aKey, bool aValue, std::string_view aName);
bool RegistryWriteDateTime(TSettingsRoot aRoot, std::string_view aKey, double aValue, std::string_view aName);
bool RegistryWriteInteger(TSettingsRoot aRoot, std::string_view aKey, std::int32_t aValue, std::string_view aName);
bool RegistryWriteString(TSettingsRoot aRoot, std::string_view aKey, std::string_view aValue, std::string_view aName);

}  // namespace korvant
