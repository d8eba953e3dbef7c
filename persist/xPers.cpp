/*
 * Holds the parts of a persistence context that do not walk objects: registries, alias and rename
 * maps, object creation, the member path and the checks that raise errors. Lookups try what
 * belongs to the context first and then a process-wide registry, which is read under a shared lock
 * and written under an exclusive one. Interceptor lookups put attributes on the member or type
 * before both registries. The path is a stack that callers push and pop during a walk, and the
 * error texts built here end with it. Root nodes and the cache of creatable classes live in the
 * context until ClearCache or destruction.
 */
#include "persist/xPers.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include <fmt/format.h>

#include "core/TextUtils.h"
#include "persist/xPersConvert.h"
#include "persist/xPersInterceptorListAuto.h"

namespace korvant {

namespace {

// The process-wide registries. Written at start (the built-in interceptors when first used),
// read by every context; a shared mutex makes concurrent saves and loads safe.
struct TGlobalRegistry {
  std::shared_mutex Mutex;
  std::map<std::string, TRecordInterceptorClass> RecordInterceptors;
  std::map<std::string, TInstanceInterceptorClass> InstanceInterceptors;
  std::map<std::string, std::string> TypeMap;  // lower-case old name -> new name
  // Keyed by TEnumerationInfo, so its operator< decides which stored names or ordinals count as
  // the same entry.
  std::map<TPersist::TEnumerationInfo, std::string> EnumerationMap;
  TPersist::TEnumerationAliasMap AliasMap;
};

// The registry is allocated once and never deleted, so it stays usable while other static objects
// are being destroyed at exit. C++ runs the initialiser of a local static once even when several
// threads arrive together.
TGlobalRegistry& Global() {
  static TGlobalRegistry* global = [] {
    auto* g = new TGlobalRegistry();
    // The maps are passed in directly and need no lock, because no other caller can see the
    // registry yet. Calling one of the Register_Global functions from here would re-enter this
    // initialiser, which C++ leaves undefined.
    RegisterBuiltinInterceptors(g->RecordInterceptors, g->InstanceInterceptors);
    return g;
  }();
  return *global;
}

// A null type gives the empty key, so registrations made with a null type share one entry.
std::string TypeKey(const TTypeInfo* aType) { return aType ? aType->QualifiedName() : std::string(); }

// Classes of the generic collections: TList<...> and TObjectList<...> of the platform's units.
bool IsCollectionsUnit(const TClassType& c) {
  return SameTextAscii(c.UnitName(), "System.Generics.Collections") ||
         SameTextAscii(c.UnitName(), "Spring.Collections.Lists");
}

// Visits of one address that are still accepted between two resets of the loop check; see
// Diag_InfiniteLoopCheckAndWarn.
constexpr int cMaxVisits = 500;

}  // namespace

TAttributePtr PersistInterceptor(TRecordInterceptorClass aRecordInterceptorClass) {
  return std::make_shared<PersistInterceptorAttribute>(aRecordInterceptorClass);
}
TAttributePtr PersistInterceptor(TInstanceInterceptorClass aInstanceInterceptorClass) {
  return std::make_shared<PersistInterceptorAttribute>(aInstanceInterceptorClass);
}

// Destroys the object held so far before taking over the other one, which is left empty. Without
// the self test, Reset would destroy the very object that is being assigned.
TOwnedObject& TOwnedObject::operator=(TOwnedObject&& other) noexcept {
  if (this != &other) {
    Reset();
    fRef = other.Release();
  }
  return *this;
}

// The pointer is untyped, so the object can only be destroyed through its class. Clearing the
// pointer afterwards makes a second Reset, or the destructor, do nothing.
void TOwnedObject::Reset() {
  if (fRef.Ptr && fRef.Class) fRef.Class->DestroyInstance(fRef.Ptr);
  fRef.Ptr = nullptr;
}

// ----- Enumeration maps -------------------------------------------------------------------------

bool TPersist::TEnumerationInfo::operator<(const TEnumerationInfo& other) const {
  // Orders by type, then old name, then old value. Raw < on unrelated pointers has no guaranteed
  // order, while std::less does, and the map needs one.
  if (TypeInfo != other.TypeInfo) return std::less<const TTypeInfo*>()(TypeInfo, other.TypeInfo);
  // Names that CompareTextAscii reports as equal fall through to the ordinal, so with the same
  // value they are one key.
  if (const int c = CompareTextAscii(OldName, other.OldName); c != 0) return c < 0;
  return OldValue < other.OldValue;
}

// Entries are appended without a check for duplicates. The lookups return the first match, so the
// alias added earliest for a value is the one written, while later ones still translate back
// through TryGetName.
void TPersist::TEnumerationAliasMap::Add(const TTypeInfo& aEnumeration, TEnumerationAlias aAlias) {
  fData[&aEnumeration].push_back(std::move(aAlias));
}

// The output is cleared first, so after a false result it is empty rather than unchanged.
bool TPersist::TEnumerationAliasMap::TryGetAlias(const TTypeInfo& aEnumeration, std::int64_t aOrdinal,
                                                  std::string& aAlias) const {
  aAlias.clear();
  auto it = fData.find(&aEnumeration);
  if (it == fData.end()) return false;
  for (const auto& a : it->second)
    if (a.Value == aOrdinal) {
      aAlias = a.Alias;
      return true;
    }
  return false;
}

// Aliases are stored under the enumeration, not the set, hence the step to the element type. The
// match is by exact, case-sensitive name, where TryGetAlias matches by ordinal.
bool TPersist::TEnumerationAliasMap::TryGetAliasForSet(const TSetType& aSet, std::string_view aEnumerationName,
                                                       std::string& aAlias) const {
  aAlias.clear();
  auto it = fData.find(&aSet.ElementType());
  if (it == fData.end()) return false;
  for (const auto& a : it->second)
    if (a.Name == aEnumerationName) {
      aAlias = a.Alias;
      return true;
    }
  return false;
}

// The reverse direction, used when loading text: exact, case-sensitive match on the alias. If two
// values share an alias, the one added first wins.
bool TPersist::TEnumerationAliasMap::TryGetName(const TTypeInfo& aEnumeration, std::string_view aAlias,
                                                std::string& aName) const {
  aName.clear();
  auto it = fData.find(&aEnumeration);
  if (it == fData.end()) return false;
  for (const auto& a : it->second)
    if (a.Alias == aAlias) {
      aName = a.Name;
      return true;
    }
  return false;
}

bool TPersist::TEnumerationAliasMap::TryGetNameForSet(const TSetType& aSet, std::string_view aAlias,
                                                      std::string& aName) const {
  return TryGetName(aSet.ElementType(), aAlias, aName);
}

// ----- Life cycle ----------------------------------------------------------------------------

TPersist::TPersist() : fOptions(std::make_unique<TOptions>()) {
  TypeRegistry::EnsureChecked();
  // The defaults are read once, at construction; after that this context is adjusted through
  // Options().
  const TOptions defaults = TOptions::GlobalDefaults();
  fOptions->Assign(&defaults);
}

TPersist::~TPersist() = default;

// The context keeps ownership and the caller gets a plain pointer, valid until ClearCache or the
// end of the context. Creating further roots does not move existing nodes, since the vector holds
// pointers to them.
TPersistValue_Object* TPersist::CreateRootObject() {
  auto node = std::make_unique<TPersistValue_Object>(this);
  auto* result = node.get();
  fOwnedItems.push_back(std::move(node));
  return result;
}

TPersistValue_Array* TPersist::CreateRootArray() {
  auto node = std::make_unique<TPersistValue_Array>(this);
  auto* result = node.get();
  fOwnedItems.push_back(std::move(node));
  return result;
}

// Pointers returned earlier by CreateRootObject and CreateRootArray dangle after this call.
// Registrations, options and the current path are kept.
void TPersist::ClearCache() {
  TCustomListInterceptor_Auto::ClearListInfoCache();
  fConstructors.clear();
  fOwnedItems.clear();
}

// ----- Registries -----------------------------------------------------------------------------

void TPersist::Register_RecordInterceptor(const TTypeInfo* aType, TRecordInterceptorClass aInterceptor) {
  // A null interceptor is ignored and does not remove an entry; use the Unregister call for that.
  // Registering a type again replaces its previous interceptor.
  if (aInterceptor) fRecordInterceptors[TypeKey(aType)] = aInterceptor;
}
void TPersist::Register_InstanceInterceptor(const TTypeInfo* aType, TInstanceInterceptorClass aInterceptor) {
  if (aInterceptor) fInstanceInterceptors[TypeKey(aType)] = aInterceptor;
}
void TPersist::Unregister_RecordInterceptor(const TTypeInfo* aType) { fRecordInterceptors.erase(TypeKey(aType)); }
void TPersist::Unregister_InstanceInterceptor(const TTypeInfo* aType) { fInstanceInterceptors.erase(TypeKey(aType)); }

// An empty old name, or a mapping of a name to itself, is dropped silently. The old name is stored
// in lower case, which GetMappedTypeName relies on when it searches.
void TPersist::Register_TypeMapping(const std::string& aOldQualifiedName, const std::string& aNewQualifiedName) {
  if (aOldQualifiedName.empty() || SameTextAscii(aOldQualifiedName, aNewQualifiedName)) return;
  fTypeMap[LowerCaseAscii(aOldQualifiedName)] = aNewQualifiedName;
}
void TPersist::Unregister_TypeMapping(const std::string& aOldQualifiedName) {
  fTypeMap.erase(LowerCaseAscii(aOldQualifiedName));
}
void TPersist::Register_EnumerationMapping(const TEnumerationInfo& aKey, std::string aNewName) {
  fEnumerationMap[aKey] = std::move(aNewName);
}

// Null is rejected before the lock is taken, as in the context's own version. The exclusive lock
// keeps lookups in other threads out while the map changes.
void TPersist::Register_Global_RecordInterceptor(const TTypeInfo* aType, TRecordInterceptorClass aInterceptor) {
  if (!aInterceptor) return;
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.RecordInterceptors[TypeKey(aType)] = aInterceptor;
}
void TPersist::Register_Global_InstanceInterceptor(const TTypeInfo* aType, TInstanceInterceptorClass aInterceptor) {
  if (!aInterceptor) return;
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.InstanceInterceptors[TypeKey(aType)] = aInterceptor;
}
void TPersist::Unregister_Global_RecordInterceptor(const TTypeInfo* aType) {
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.RecordInterceptors.erase(TypeKey(aType));
}
void TPersist::Unregister_Global_InstanceInterceptor(const TTypeInfo* aType) {
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.InstanceInterceptors.erase(TypeKey(aType));
}
// Same rules as Register_TypeMapping, but the entry serves every context that has no mapping of
// its own for that name.
void TPersist::Register_Global_TypeMapping(const std::string& aOldQualifiedName, const std::string& aNewQualifiedName) {
  if (aOldQualifiedName.empty() || SameTextAscii(aOldQualifiedName, aNewQualifiedName)) return;
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.TypeMap[LowerCaseAscii(aOldQualifiedName)] = aNewQualifiedName;
}
void TPersist::Unregister_Global_TypeMapping(const std::string& aOldQualifiedName) {
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.TypeMap.erase(LowerCaseAscii(aOldQualifiedName));
}
void TPersist::Register_Global_EnumerationMapping(const TEnumerationInfo& aKey, std::string aNewName) {
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.EnumerationMap[aKey] = std::move(aNewName);
}
void TPersist::Register_Global_EnumerationAlias(const TTypeInfo& aEnumeration, TEnumerationAlias aAlias) {
  auto& g = Global();
  std::unique_lock lock(g.Mutex);
  g.AliasMap.Add(aEnumeration, std::move(aAlias));
}

// The global map is locked and examined only when this context has no aliases itself.
bool TPersist::AliasMapsEmpty() const {
  if (!fEnumerationAliasMap.IsEmpty()) return false;
  auto& g = Global();
  std::shared_lock lock(g.Mutex);
  return g.AliasMap.IsEmpty();
}

// An alias of this context hides a global one for the same ordinal. On failure the text ends up
// empty, because each map clears it before searching.
bool TPersist::TryGetAlias(const TTypeInfo& aEnumeration, std::int64_t aOrdinal, std::string& aAlias) const {
  if (fEnumerationAliasMap.TryGetAlias(aEnumeration, aOrdinal, aAlias)) return true;
  auto& g = Global();
  std::shared_lock lock(g.Mutex);
  return g.AliasMap.TryGetAlias(aEnumeration, aOrdinal, aAlias);
}

bool TPersist::TryGetAliasForSet(const TSetType& aSet, std::string_view aName, std::string& aAlias) const {
  if (fEnumerationAliasMap.TryGetAliasForSet(aSet, aName, aAlias)) return true;
  auto& g = Global();
  std::shared_lock lock(g.Mutex);
  return g.AliasMap.TryGetAliasForSet(aSet, aName, aAlias);
}

// Text that is no known alias comes back unchanged, so callers can pass either an alias or a plain
// name. With the alias "red" for clRed, "red" gives "clRed", and "clRed" gives "clRed" as long as
// it is not itself an alias.
std::string TPersist::NameFromAlias(const TTypeInfo& aEnumeration, const std::string& aText) const {
  std::string name;
  if (fEnumerationAliasMap.TryGetName(aEnumeration, aText, name)) return name;
  auto& g = Global();
  std::shared_lock lock(g.Mutex);
  if (g.AliasMap.TryGetName(aEnumeration, aText, name)) return name;
  return aText;
}

std::string TPersist::NameFromAliasForSet(const TSetType& aSet, const std::string& aText) const {
  return NameFromAlias(aSet.ElementType(), aText);
}

// Unlike the alias lookups, this leaves aNewName untouched when nothing is found.
bool TPersist::TryMapEnumeration(const TEnumerationInfo& aKey, std::string& aNewName) const {
  if (auto it = fEnumerationMap.find(aKey); it != fEnumerationMap.end()) {
    aNewName = it->second;
    return true;
  }
  auto& g = Global();
  std::shared_lock lock(g.Mutex);
  if (auto it = g.EnumerationMap.find(aKey); it != g.EnumerationMap.end()) {
    aNewName = it->second;
    return true;
  }
  return false;
}

// ----- Names ----------------------------------------------------------------------------------

std::string TPersist::GetConvertedName(std::string_view aName) const {
  return GetConvertedName(aName, fOptions->NameConversion);
}

// Only the first character changes, and only if it is an ASCII capital: "FileName" becomes
// "fileName", "URL" becomes "uRL", and "_Name" stays as it is. Other conversion settings return
// the name as given.
std::string TPersist::GetConvertedName(std::string_view aName, TPersistNameConversion aNameConversion) {
  std::string result(aName);
  if (aNameConversion == pncPascalCase_CamelCase && !result.empty() && result[0] >= 'A' && result[0] <= 'Z')
    result[0] = static_cast<char>(result[0] - 'A' + 'a');
  return result;
}

// One step only: with A mapped to B and B mapped to C, A gives B. An unmapped name is returned
// with its original case, not the lower-case search key.
std::string TPersist::GetMappedTypeName(const std::string& aQualifiedName) const {
  const std::string key = LowerCaseAscii(aQualifiedName);
  if (auto it = fTypeMap.find(key); it != fTypeMap.end()) return it->second;
  auto& g = Global();
  // The result string is copied before the lock is released, so a later change to the registry
  // cannot affect it.
  std::shared_lock lock(g.Mutex);
  if (auto it = g.TypeMap.find(key); it != g.TypeMap.end()) return it->second;
  return aQualifiedName;
}

// ----- Objects ----------------------------------------------------------------------------------

TOwnedObject TPersist::CreateInstance(const TClassType* aInstanceType) {
  if (!aInstanceType) return {};
  auto cached = fConstructors.find(aInstanceType);
  // CanCreate is asked once per class and its answer, including a negative one, is kept until
  // ClearCache.
  const bool canCreate =
      cached != fConstructors.end() ? cached->second : (fConstructors[aInstanceType] = aInstanceType->CanCreate());
  // A C++ object is always made by its own class's constructor, so the chain of inherited
  // constructors that the suspicious-constructor check looks at cannot arise.
  if (!canCreate) {
    // The option decides between an error that quotes the current path and an empty result, so
    // callers must test the result before using it.
    if (fOptions->Diag_NoDefaultConstructor)
      throw ENoDefaultConstructor(
          fmt::format("xPersistence: No default constructor found for {}{}", aInstanceType->QualifiedName(), Path_Print()));
    return {};
  }
  // The new object belongs to the returned holder, so it is destroyed if the caller raises before
  // calling Release.
  return TOwnedObject(aInstanceType->CreateInstance(), aInstanceType);
}

// The first hit wins: member attribute, type attribute, this context's registry, global registry.
// An attribute that carries only an instance interceptor is passed over, since its record class is
// null.
TRecordInterceptorClass TPersist::GetRecordInterceptorClass(const TTypeInfo* aType,
                                                            const TRttiMember* aFieldOrProperty) const {
  if (!aType) return nullptr;
  if (aFieldOrProperty)
    if (auto* a = FindAttribute<PersistInterceptorAttribute>(aFieldOrProperty->Attributes()); a && a->RecordInterceptorClass())
      return a->RecordInterceptorClass();
  if (auto* a = FindAttribute<PersistInterceptorAttribute>(aType->Attributes()); a && a->RecordInterceptorClass())
    return a->RecordInterceptorClass();
  const std::string key = aType->QualifiedName();
  if (auto it = fRecordInterceptors.find(key); it != fRecordInterceptors.end()) return it->second;
  auto& g = Global();
  std::shared_lock lock(g.Mutex);
  if (auto it = g.RecordInterceptors.find(key); it != g.RecordInterceptors.end()) return it->second;
  return nullptr;
}

// Uses the same order as the record version, but the registries are also searched for the base
// classes, so an interceptor registered for a base serves its descendants.
TInstanceInterceptorClass TPersist::GetInstanceInterceptorClass(const TClassType* aType,
                                                                const TRttiMember* aFieldOrProperty) const {
  if (!aType) return nullptr;
  if (aFieldOrProperty)
    if (auto* a = FindAttribute<PersistInterceptorAttribute>(aFieldOrProperty->Attributes());
        a && a->InstanceInterceptorClass())
      return a->InstanceInterceptorClass();
  if (auto* a = FindAttribute<PersistInterceptorAttribute>(aType->Attributes()); a && a->InstanceInterceptorClass())
    return a->InstanceInterceptorClass();
  auto& g = Global();
  // Both registries are tried for a class before moving to its base. The nearest class therefore
  // wins: a global entry for a derived class beats this context's entry for its base.
  for (const TClassType* c = aType; c; c = c->Base()) {
    if (auto it = fInstanceInterceptors.find(c->QualifiedName()); it != fInstanceInterceptors.end()) return it->second;
    // The lock covers a single lookup and is released before the next base class is tried.
    std::shared_lock lock(g.Mutex);
    if (auto it = g.InstanceInterceptors.find(c->QualifiedName()); it != g.InstanceInterceptors.end())
      return it->second;
  }
  return nullptr;
}

// A fresh interceptor tied to this context, owned by the caller; a null class gives null, so the
// result of a lookup can be passed straight in.
std::unique_ptr<TRecordInterceptor> TPersist::MakeRecordInterceptor(TRecordInterceptorClass aClass) {
  return aClass ? aClass->Create(this) : nullptr;
}

std::unique_ptr<TInstanceInterceptor> TPersist::MakeInstanceInterceptor(TInstanceInterceptorClass aClass) {
  return aClass ? aClass->Create(this) : nullptr;
}

// The four settings are merged independently, and an Unchanged value in the override keeps the
// current one. An override that sets only PersistInstanceCreate thus leaves data, nesting and type
// name as they were.
TPersistInstanceOptions TPersist::MergePersistInstanceOptions(TPersistInstanceOptions aCurrent,
                                                              TPersistInstanceOptions aOverride) {
  if (aOverride.PersistInstanceData != pidUnchanged) aCurrent.PersistInstanceData = aOverride.PersistInstanceData;
  if (aOverride.PersistInstanceNested != pinUnchanged) aCurrent.PersistInstanceNested = aOverride.PersistInstanceNested;
  if (aOverride.PersistInstanceCreate != picUnchanged) aCurrent.PersistInstanceCreate = aOverride.PersistInstanceCreate;
  if (aOverride.PersistInstanceTypeName != pitUnchanged)
    aCurrent.PersistInstanceTypeName = aOverride.PersistInstanceTypeName;
  return aCurrent;
}

TPersistInstanceOptions TPersist::GetPersistInstanceOptions(const TRttiMember* aFieldOrProperty,
                                                            TPersistInstanceOptions aParentInstanceOptions) const {
  if (!aFieldOrProperty) return aParentInstanceOptions;
  // Several attributes on one member are applied in turn, so where two set the same option the
  // later one wins. What none of them sets is inherited from the parent options.
  for (const auto* a : FindAttributes<PersistInstanceAttribute>(aFieldOrProperty->Attributes()))
    aParentInstanceOptions = MergePersistInstanceOptions(aParentInstanceOptions, a->InstanceOptions());
  return aParentInstanceOptions;
}

// The search goes from the class towards its bases, and the first generic list found decides.
bool TPersist::IsList(const TClassType* aClass) {
  for (const TClassType* c = aClass; c; c = c->Base()) {
    if (!IsCollectionsUnit(*c)) continue;
    // Stops the walk here: an object list may itself derive from TList<...>, and going on to that
    // base would report it as a value list too.
    if (c->Name().starts_with("TObjectList<")) return false;
    if (c->Name().starts_with("TList<")) return true;
  }
  return false;
}

// Searches the whole chain of bases without stopping at TList<...>; a null class gives false.
bool TPersist::IsObjectList(const TClassType* aClass) {
  for (const TClassType* c = aClass; c; c = c->Base())
    if (IsCollectionsUnit(*c) && c->Name().starts_with("TObjectList<")) return true;
  return false;
}

// ----- Path ---------------------------------------------------------------------------------

void TPersist::Path_Init(const std::string& aTypeName) {
  // Only an empty path gets a root entry, so a nested call keeps the outer root. The trailing ": "
  // is the mark by which Path_Print and Path_Members recognise the class name.
  if (fCurrentPath.empty()) fCurrentPath.push_back(aTypeName + ": ");
}

// Each push needs one matching pop; TPathGuard pairs them even when an exception leaves the scope.
void TPersist::Path_Push(const std::string& aFieldOrPropertyName) { fCurrentPath.push_back(aFieldOrPropertyName); }

// The opening bracket tells the two path printers to attach the entry to the previous one without
// a dot.
void TPersist::Path_Push(std::size_t aIndex) { fCurrentPath.push_back(fmt::format("[{}]", aIndex)); }

void TPersist::Path_Pop() {
  if (!fCurrentPath.empty()) fCurrentPath.pop_back();
}

// Each member is written with a dot after it, and surplus dots are trimmed. The entries "TDoc: ",
// "FList", "[3]", "FName" grow to "TDoc: FList.", then "TDoc: FList[3].", and end as "TDoc:
// FList[3].FName".
std::string TPersist::Path_Print() const {
  std::string text;
  for (const auto& entry : fCurrentPath) {
    // Removes the dot left by the previous member, so that the index gives "FList[3]" and not
    // "FList.[3]".
    if (!entry.empty() && entry.front() == '[')
      while (!text.empty() && text.back() == '.') text.pop_back();
    text += entry;
    if (!entry.ends_with(": ")) text += '.';
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == ':' || text.back() == '.')) text.pop_back();
  // The text brings its own line break and label, so callers append it directly; an empty path
  // adds nothing to the message.
  return text.empty() ? std::string() : "\r\nCurrent path: " + text;
}

std::string TPersist::Path_Members() const {
  std::string text;
  for (const auto& entry : fCurrentPath) {
    if (entry.ends_with(": ")) continue;  // the root's class
    // The dot goes in front of a member, not after it, so nothing has to be trimmed at the end.
    if (!text.empty() && !entry.starts_with('[')) text += '.';
    text += entry;
  }
  return text;
}

// ----- Diagnostics ------------------------------------------------------------------------------

std::string TPersist::Diag_AddTrace(const TObjectRef* aObject, const TRttiMember* aFieldOrProperty,
                                    const std::string& aKey) const {
  // Each part starts with its own line break and is left out when unknown, so the result can
  // follow a message directly.
  std::string trace;
  if (aObject && aObject->Class) trace += "\r\nClass: " + aObject->Class->QualifiedName();
  if (aFieldOrProperty) {
    trace += "\r\nField or property: " + aFieldOrProperty->Name();
    // The key is mentioned only where it differs from the member's name: member FName stored under
    // "name" gives "Field or property: FName alias name".
    if (!aKey.empty() && aKey != aFieldOrProperty->Name()) trace += " alias " + aKey;
  } else if (!aKey.empty()) {
    // Without a member description the key is the only hint to the place.
    trace += "\r\nField or property: " + aKey;
  }
  return trace + Path_Print();
}

void TPersist::Diag_UnhandledFieldOrPropType(const std::string& aFunctionName, const std::string& aTypeName,
                                             const TRttiMember* aFieldOrProperty) {
  throw EUnhandledFieldOrPropType(fmt::format("xPersistence: Unsupported type {} in {}", aTypeName, aFunctionName) +
                                  Diag_AddTrace(nullptr, aFieldOrProperty, std::string()));
}

void TPersist::Validation_RequiredFieldOrPropMissing(const TObjectRef* aObject, const std::string& aKey,
                                                     const TRttiMember* aFieldOrProperty) {
  // DoNotValidate on the member turns the check off for it. Without a member description the error
  // is raised regardless.
  if (aFieldOrProperty && FindAttribute<DoNotValidateAttribute>(aFieldOrProperty->Attributes())) return;
  throw EMissingDataForFieldOrProp("xPersistence: Required field or prop is missing or of wrong type" +
                                   Diag_AddTrace(aObject, aFieldOrProperty, aKey));
}

void TPersist::Validation_UnusedData(const std::vector<std::string>& aKeys, const TObjectRef* aObject) {
  // In collecting mode the keys are recorded with the member path and the load goes on; the list
  // belongs to the caller and must outlive the load.
  if (fUnusedData) {
    fUnusedData->push_back({Path_Members(), aKeys});
    return;
  }
  std::string keys;
  for (const auto& k : aKeys) keys += (keys.empty() ? "" : ", ") + k;
  throw EUnusedData("xPersistence: Unused data\r\nKeys: " + keys + Diag_AddTrace(aObject, nullptr, std::string()));
}

// This and the next three checks compare an object's class with the list attribute on its member,
// and do nothing while Diag_ListTypeError is off.
void TPersist::Diag_WarnIfList(TObjectRef aObject) {
  if (fOptions->Diag_ListTypeError && IsList(aObject.Class))
    throw EListTypeError("xPersistence: Missing [PersistList]" + Diag_AddTrace(&aObject, nullptr, std::string()));
}

void TPersist::Diag_WarnIfObjectList(TObjectRef aObject) {
  if (fOptions->Diag_ListTypeError && IsObjectList(aObject.Class))
    throw EListTypeError("xPersistence: Missing [PersistObjectList]" + Diag_AddTrace(&aObject, nullptr, std::string()));
}

// A reference without a class counts as not being a list, so it raises here, whereas
// Diag_WarnIfList lets it pass.
void TPersist::Diag_WarnIfNotList(TObjectRef aObject) {
  if (fOptions->Diag_ListTypeError && !IsList(aObject.Class))
    throw EListTypeError("xPersistence: Wrong [PersistList]" + Diag_AddTrace(&aObject, nullptr, std::string()));
}

void TPersist::Diag_WarnIfNotObjectList(TObjectRef aObject) {
  if (fOptions->Diag_ListTypeError && !IsObjectList(aObject.Class))
    throw EListTypeError("xPersistence: Wrong [PersistObjectList]" + Diag_AddTrace(&aObject, nullptr, std::string()));
}

// Counts visits per address, not nesting depth, and the counts add up until
// Diag_InfiniteLoopReset. With the limit of 500, the 501st visit to the same address raises.
void TPersist::Diag_InfiniteLoopCheckAndWarn(TObjectRef aObject, const std::string&, const TRttiMember*) {
  // Null objects are not counted; otherwise they would share one entry and soon reach the limit.
  if (!fOptions->Diag_InfiniteLoop || !aObject.Ptr) return;
  if (++fKnownObjects[aObject.Ptr] > cMaxVisits)
    throw EInfiniteLoop("xPersistence: Infinite loop" + Diag_AddTrace(&aObject, nullptr, std::string()));
}

// Must run between separate walks, or visits from an earlier one would count towards the limit of
// the next.
void TPersist::Diag_InfiniteLoopReset() { fKnownObjects.clear(); }

}  // namespace korvant
