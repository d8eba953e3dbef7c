/*
 * Builds the attribute objects that declarations attach to classes and members, and supplies the
 * option values of a save or load. Each shorthand wraps its arguments in a new shared attribute.
 * Options start from fixed built-in values; a separate process-wide set is created on first use,
 * guarded by a reader/writer lock, and passed in and out by copy.
 */
#include "persist/xPersTypes.h"

#include <mutex>
#include <shared_mutex>

namespace korvant {

// For "id,name" the comma at 2 ends the key "id", start becomes 3, and the rest is "name".
// Neighbouring or trailing commas yield empty keys, which are kept.
DoNotValidateKeysAttribute::DoNotValidateKeysAttribute(std::string_view aKeys) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = aKeys.find(',', start);
    fKeys.emplace_back(aKeys.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

TAttributePtr Persist() { return std::make_shared<PersistAttribute>(); }
TAttributePtr Persist(std::string aName) { return std::make_shared<PersistAttribute>(std::move(aName)); }
TAttributePtr PersistInstance(TPersistInstanceOptions aInstanceOptions) {
  return std::make_shared<PersistInstanceAttribute>(aInstanceOptions);
}
TAttributePtr PersistInstance(TPersistInstanceData aInstanceData, TPersistInstanceNested aInstanceNested,
                              TPersistInstanceCreate aInstanceCreate, TPersistInstanceTypeName aInstanceTypeName) {
  return PersistInstance(
      TPersistInstanceOptions::Create(aInstanceData, aInstanceNested, aInstanceCreate, aInstanceTypeName));
}
TAttributePtr PersistList(TPersistListOptions aOptions) {
  return std::make_shared<PersistListAttribute>(aOptions.ClearBeforeLoad, aOptions.Compact);
}
TAttributePtr PersistObjectList(TPersistListOptions aOptions) {
  return std::make_shared<PersistObjectListAttribute>(aOptions.ClearBeforeLoad, aOptions.Compact);
}
TAttributePtr DoNotPersist() { return std::make_shared<DoNotPersistAttribute>(); }
TAttributePtr DoNotValidate() { return std::make_shared<DoNotValidateAttribute>(); }
TAttributePtr DoNotValidateKeys(std::string_view aKeys) { return std::make_shared<DoNotValidateKeysAttribute>(aKeys); }

// The constructor relies on this to initialize the members, which have no initializers of their
// own: an option added to the class must be set here too.
void TPersistOptions::Reset() {
  AutoList_RequireAttributes = false;
  AutoList_Compact = false;
  PersistEnumAsString = true;
  PersistSetAsArray = false;
  PersistDateTimeAsIsoString = false;
  PersistInfinityAsString = false;
  PersistNanAsString = false;
  AllowLoadFromUntyped = false;
  NameConversion = pncNone;
  NameItemsArray = "@Items";
  NameTypeString = "@Type";
  Diag_NumberConvertError = false;
  Diag_DateTimeConvertError = false;
  Diag_EnumConvertError = false;
  Diag_UnhandledFieldOrPropType = false;
  Diag_TypeNotFound = false;
  Diag_ListTypeError = false;
  Diag_InfiniteLoop = false;
  Diag_NoDefaultConstructor = false;
  Diag_SuspiciousConstructorChain = false;
  Validation_AllFieldsOrPropsRequired = false;
  Validation_NoUnusedData = false;
  Validation_ValueFitsMember = false;
}

// A null aSource leaves the built-in values, not the process-wide defaults.
void TPersistOptions::Assign(const TPersistOptions* aSource) {
  Reset();
  if (aSource && aSource != this) *this = *aSource;
}

namespace {

struct TGlobalOptions {
  std::shared_mutex Mutex;
  TPersistOptions Options;
};

// Allocated once and not freed, so the options stay usable while other static objects are being
// destroyed at exit.
TGlobalOptions& GlobalOptions() {
  static TGlobalOptions* global = new TGlobalOptions();
  return *global;
}

}  // namespace

TPersistOptions TPersistOptions::GlobalDefaults() {
  auto& g = GlobalOptions();
  // The copy is made while the lock is held; no reference to the guarded object leaves this
  // function.
  std::shared_lock lock(g.Mutex);
  return g.Options;
}

void TPersistOptions::SetGlobalDefaults(const TPersistOptions& aOptions) {
  auto& g = GlobalOptions();
  std::unique_lock lock(g.Mutex);
  g.Options = aOptions;
}

}  // namespace korvant
