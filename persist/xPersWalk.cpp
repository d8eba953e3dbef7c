// The object walk of TPersist: members of an object into an object node and back.

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/KorvantAssert.h"
#include "persist/xPers.h"
#include "persist/xPersInterceptorListAuto.h"

namespace korvant {

namespace {

// Deeper nesting than this is no data of the suite; it stops hostile files before the stack does.
constexpr int cMaxNesting = 256;

// Presence alone counts here. An attribute with an empty name still selects the member, and KeyOf
// then falls back to the converted member name.
bool HasPersist(const TRttiMember& m) { return FindAttribute<PersistAttribute>(m.Attributes()) != nullptr; }
bool HasDoNotPersist(const TRttiMember& m) { return FindAttribute<DoNotPersistAttribute>(m.Attributes()) != nullptr; }

// Removes the first match and nothing when the key is absent. Load_InstanceValues calls it for
// every member it loads, whether or not the node had that key.
void RemoveOne(std::vector<std::string>& list, const std::string& key) {
  auto it = std::find(list.begin(), list.end(), key);
  if (it != list.end()) list.erase(it);
}

// Gives a class's own list of keys that need no matching member. The static empty list lets a null
// type and a type without the attribute be handled without a special case in the caller.
const std::vector<std::string>& DoNotValidateKeysOf(const TTypeInfo* type) {
  static const std::vector<std::string> none;
  if (!type) return none;
  const auto* a = FindAttribute<DoNotValidateKeysAttribute>(type->Attributes());
  return a ? a->Keys() : none;
}

// Visits the members that PersistInstanceData selects.
template <class F>
void ForEachSelectedMember(const TObjectRef& instance, TPersistInstanceData data, F&& fn) {
  // The flag is true for the two declared-only variants. pidNone has no case of its own and ends
  // in the default, so it visits no member.
  switch (data) {
    case pidFields: instance.Class->ForEachField(instance.Ptr, false, fn); break;
    case pidDeclaredFields: instance.Class->ForEachField(instance.Ptr, true, fn); break;
    case pidProperties: instance.Class->ForEachProperty(instance.Ptr, false, fn); break;
    case pidDeclaredProperties: instance.Class->ForEachProperty(instance.Ptr, true, fn); break;
    default: break;
  }
}

}  // namespace

// Counts the nesting and marks an object as being saved; meeting it again below itself is a
// cycle. The trace is made only when it raises.
class TObjectGuard {
 public:
  // An object and a member object stored at its start share the address, so the class counts too.
  using TKey = std::pair<const void*, const void*>;
  // Saving passes track as true, loading as false. Without tracking the key gets a null address,
  // the set is left alone and only the nesting depth is limited.
  TObjectGuard(TPersist& persist, std::set<TKey>& inProgress, int& depth, TObjectRef object, const TRttiMember* member,
               const std::string& key, bool track)
      : fInProgress(inProgress), fDepth(depth), fObject{track ? object.Ptr : nullptr, object.Class} {
    // The test comes before the increment. The first guard sees 0 and the 256th sees 255, so 256
    // guards can be alive at once and the next one throws. A constructor that throws runs no
    // destructor, so the count stays balanced.
    if (fDepth >= cMaxNesting)
      throw EInfiniteLoop("xPersistence: Nesting too deep" + persist.Diag_AddTrace(&object, member, key));
    // insert reports false when the same address and class are already being saved further up. An
    // object that two siblings refer to is no cycle: the first guard has erased its key before the
    // second one is made, and the object is written twice.
    if (fObject.first && !fInProgress.insert(fObject).second) {
      fObject.first = nullptr;
      throw EInfiniteLoop("xPersistence: Infinite loop (object refers to itself)" +
                          persist.Diag_AddTrace(&object, member, key));
    }
    // Comes last, after everything that can throw, because only a fully built guard runs the
    // destructor that takes the count back.
    ++fDepth;
  }
  // Undoes just what this guard did, also when an exception unwinds the walk. That keeps the
  // TPersist usable for a further save after an error.
  ~TObjectGuard() {
    --fDepth;
    if (fObject.first) fInProgress.erase(fObject);
  }
  // A copy would lower the depth and erase the key a second time.
  TObjectGuard(const TObjectGuard&) = delete;
  TObjectGuard& operator=(const TObjectGuard&) = delete;

 private:
  // Both references lead to members of the TPersist, so all guards of one walk share one set and
  // one count, including those made when an interceptor calls back into SaveObject or LoadObject.
  std::set<TKey>& fInProgress;
  int& fDepth;
  // A null address marks a guard that put nothing into the set.
  TKey fObject;
};

// A name given in the attribute is used as it stands, without the conversion that member names
// get. Saving and loading both take their keys from here, so a change must suit both directions.
std::string TPersist::KeyOf(const TRttiMember& aMember) const {
  if (const auto* p = FindAttribute<PersistAttribute>(aMember.Attributes()); p && !p->Name().empty()) return p->Name();
  return GetConvertedName(aMember.Name());
}

void TPersist::AddMetaInfoFromAttributes(const TAttributes* aSource, TPersistValue* aTarget) {
  // No attribute of the suite declares meta entries; the step stays for interceptors to rely on.
  (void)aSource;
  (void)aTarget;
}

// When FromValue gives no value the key is not written at all, and the caller gets null. Otherwise
// the node takes over the value, and the returned pointer is only a view of it.
TPersistValue* TPersist::AddValue(TPersistValue_Object& aNode, const std::string& aKey, const void* aData,
                                  const TTypeInfo& aType, const TRttiMember* aFieldOrProperty) {
  auto value = FromValue(aData, aType, aFieldOrProperty);
  if (!value) return nullptr;
  // The entries of the type go in first and those of the member second. Keep this order in all the
  // AddValue variants, since the member is the more specific source.
  AddMetaInfoFromAttributes(&aType.Attributes(), value.get());
  if (aFieldOrProperty) AddMetaInfoFromAttributes(&aFieldOrProperty->Attributes(), value.get());
  return aNode.Add_PersistValue(aKey, std::move(value));
}

// The array form has no key. An element without a value adds no entry, so the array may hold fewer
// entries than there were elements.
TPersistValue* TPersist::AddValue(TPersistValue_Array& aNode, const void* aData, const TTypeInfo& aType,
                                  const TRttiMember* aFieldOrProperty) {
  auto value = FromValue(aData, aType, aFieldOrProperty);
  if (!value) return nullptr;
  AddMetaInfoFromAttributes(&aType.Attributes(), value.get());
  if (aFieldOrProperty) AddMetaInfoFromAttributes(&aFieldOrProperty->Attributes(), value.get());
  return aNode.Add_PersistValue(std::move(value));
}

// Works from the instance and the property instead of a data address, because a property's value
// may exist only as the result of its getter.
TPersistValue* TPersist::AddValue_Property(TPersistValue_Object& aNode, const std::string& aKey, const void* aInstance,
                                           const TRttiMember& aProperty) {
  auto value = FromValue_Property(aInstance, aProperty);
  if (!value) return nullptr;
  AddMetaInfoFromAttributes(&aProperty.Type().Attributes(), value.get());
  AddMetaInfoFromAttributes(&aProperty.Attributes(), value.get());
  return aNode.Add_PersistValue(aKey, std::move(value));
}

// ----- Type names ---------------------------------------------------------------------------------

void TPersist::Persist_TypeName(TPersistValue_Object& aNode, const TTypeInfo& aType) {
  // The callers pass the class of the object itself, not the declared type of the member. That is
  // the name LoadCreatableClass needs to create a derived object again.
  aNode.Add_String(fOptions->NameTypeString, aType.QualifiedName());
}

// A missing entry, an entry that is no text and an empty text all give the fallback without a
// message. Only a name that is there but cannot be found may raise.
const TTypeInfo* TPersist::Load_TypeAsRttiType(TPersistValue_Object& aNode, const TTypeInfo* aFallbackValue) {
  std::string text;
  const TPersistValue* child = aNode.Get_Value(fOptions->NameTypeString);
  if (!child || !ToStringDirect(child, text) || text.empty()) return aFallbackValue;
  // Done before the lookup, so that a type name which turns out to be unknown is still not
  // reported as unused data.
  aNode.ExcludeKeyFromValidation(fOptions->NameTypeString);
  // The mapping runs before the registry is asked, which lets a stored old name lead to a type
  // that is now registered under another one.
  const std::string mapped = GetMappedTypeName(text);
  if (const TTypeInfo* found = TypeRegistry::FindType(mapped)) return found;
  // Without this option an unknown name is passed over silently and the fallback is used.
  if (fOptions->Diag_TypeNotFound)
    throw ETypeNotFound(fmt::format("xPersistence: Type not found {}{}", mapped, Path_Print()));
  return aFallbackValue;
}

// The fallback covers a missing or unknown name only. A name that leads to a type which is no
// class gives null, even when a fallback was passed.
const TClassType* TPersist::Load_TypeAsClass(TPersistValue_Object& aNode, const TClassType* aFallbackValue) {
  const TTypeInfo* type = Load_TypeAsRttiType(aNode, aFallbackValue);
  return type ? type->AsClass() : nullptr;
}

// The class to create for a member of the declared class: the one named in the node when it is
// the declared class or derives from it. A file never chooses an unrelated class.
const TClassType* TPersist::LoadCreatableClass(TPersistValue_Object& aNode, const TClassType& aDeclared) {
  // With the declared class as fallback, a node without a type name creates exactly the declared
  // class.
  const TTypeInfo* type = Load_TypeAsRttiType(aNode, &aDeclared);
  const TClassType* cls = type ? type->AsClass() : nullptr;
  // A found type that is no class leaves cls null and is refused here too, so the caller never
  // gets null back.
  if (!cls || !cls->InheritsFrom(aDeclared))
    throw ETypeNotFound(fmt::format("xPersistence: Type {} is not {} or derived from it{}",
                                    type ? type->QualifiedName() : std::string("?"), aDeclared.QualifiedName(),
                                    Path_Print()));
  return cls;
}

// ----- Saving -----------------------------------------------------------------------------------

void TPersist::Persist_InstanceValues(TPersistValue_Object& aNode, TObjectRef aInstance,
                                      TPersistInstanceOptions aInstanceOptions, bool aIncludeByDefault) {
  if (!aInstance) return;
  // Each selected member arrives with the instance pointer that belongs to it. That pointer is
  // passed on to SaveMember, while aInstance goes along as the owner for messages.
  ForEachSelectedMember(aInstance, aInstanceOptions.PersistInstanceData, [&](const TRttiMember& m, void* inst) {
    // DoNotPersist wins over Persist when a member carries both. With aIncludeByDefault false,
    // only members marked with Persist are written.
    if (HasDoNotPersist(m) || (!aIncludeByDefault && !HasPersist(m))) return;
    // A property without a getter has nothing to save. Fields do not need this test.
    if (!m.IsField() && !m.IsReadable()) return;
    SaveMember(aNode, m, inst, aInstance, aInstanceOptions);
  });
}

// Splits the members in two: everything that is no class is written as a value at once, and
// objects go on to SaveNestedObject.
void TPersist::SaveMember(TPersistValue_Object& aNode, const TRttiMember& aMember, void* aInstance,
                          const TObjectRef& aOwner, TPersistInstanceOptions aOptions) {
  const std::string key = KeyOf(aMember);
  TPathGuard path(*this, aMember.Name());
  const TTypeInfo* type = nullptr;
  // Type() can fail for a member without type information. Catching it here allows a message that
  // names the owning class and the key.
  try {
    type = &aMember.Type();
  } catch (const EAssertionFailed&) {
    AssertionFailed((aMember.IsField() ? "FieldType = nil: " : "PropertyType = nil: ") + aOwner.Class->QualifiedName() +
                        "." + key,
                    __FILE__, __LINE__);
  }
  // Properties are read through their getter and fields through their address. A field without an
  // address is left out, and is reported only when the diagnostic option is on.
  if (type->Kind() != TTypeKind::tkClass) {
    if (!aMember.IsField()) AddValue_Property(aNode, key, aInstance, aMember);
    else if (const void* data = aMember.Address(aInstance)) AddValue(aNode, key, data, *type, &aMember);
    else if (fOptions->Diag_UnhandledFieldOrPropType)
      Diag_UnhandledFieldOrPropType("TPersist.FromValue", type->Name(), &aMember);
    return;
  }
  // Nested objects are written when the options include them or when the member is marked with
  // Persist. LoadMember applies the same rule, and the two must stay alike.
  if (aOptions.PersistInstanceNested != pinIncludedNestedInstances && !HasPersist(aMember)) return;
  void* object = aMember.GetObject(aInstance);
  // A nil object is written as an explicit null, so the node differs from one in which the member
  // was left out.
  if (!object) {
    aNode.Add_Null(key);
    return;
  }
  // From here on the Class of the resolved reference, not the declared type of the member, decides
  // about interceptors, list handling and the members to visit.
  SaveNestedObject(aNode, key, TObjectRef::Resolve(*type->AsClass(), object), &aMember, aOptions);
}

// Tries an interceptor first, then the two list handlers, then the plain walk over the members.
// The first that takes the object ends the search. LoadNestedObject keeps the same order, so data
// is read back by the kind of handler that wrote it.
void TPersist::SaveNestedObject(TPersistValue_Object& aNode, const std::string& aKey, TObjectRef aObject,
                                const TRttiMember* aMember, TPersistInstanceOptions aOptions) {
  // The merged options are handed on to the object's own members, so an attribute on one member
  // affects everything below it.
  const TPersistInstanceOptions options = GetPersistInstanceOptions(aMember, aOptions);
  // Made before the interceptor and the list handlers run, so objects that they save through this
  // TPersist are counted and checked for cycles as well.
  TObjectGuard guard(*this, fObjectsInProgress, fDepth, aObject, aMember, aKey, true);
  if (auto interceptorClass = GetInstanceInterceptorClass(aObject.Class, aMember)) {
    MakeInstanceInterceptor(interceptorClass)->Persist_InstanceValues(&aNode, aKey, aObject, aMember, options);
    return;
  }
  if (TListInterceptor_Auto::HandleList_Persist(&aNode, aKey, aObject, aMember, options, aObject.Class) ||
      TObjectListInterceptor_Auto::HandleObjectList_Persist(&aNode, aKey, aObject, aMember, options, aObject.Class))
    return;
  // Interceptors and list handlers have had their turn by now. With pidNone a plain object leaves
  // no trace, not even an empty child node.
  if (options.PersistInstanceData == pidNone) return;
  RunListChecks(aObject);
  Diag_InfiniteLoopCheckAndWarn(aObject, aKey, aMember);
  TPersistValue_Object* child = aNode.Add_Object(aKey);
  AddMetaInfoFromAttributes(&aObject.Class->Attributes(), child);
  if (aMember) AddMetaInfoFromAttributes(&aMember->Attributes(), child);
  // Written before the members, so the type name comes first in the child node.
  if (options.PersistInstanceTypeName == pitAlwaysSaveType) Persist_TypeName(*child, *aObject.Class);
  Persist_InstanceValues(*child, aObject, options, true);
}

// The same steps as SaveNestedObject, but the members go straight into aTarget instead of a child
// node. The empty key and the null member tell interceptors and list handlers that the object has
// no member it belongs to.
void TPersist::SaveObject(TObjectRef aSource, TPersistValue_Object& aTarget, TPersistInstanceOptions aInstanceOptions) {
  TObjectGuard guard(*this, fObjectsInProgress, fDepth, aSource, nullptr, std::string(), true);
  if (auto interceptorClass = GetInstanceInterceptorClass(aSource.Class, nullptr)) {
    MakeInstanceInterceptor(interceptorClass)->Persist_InstanceValues(&aTarget, std::string(), aSource, nullptr,
                                                                       aInstanceOptions);
    return;
  }
  if (TListInterceptor_Auto::HandleList_Persist(&aTarget, std::string(), aSource, nullptr, aInstanceOptions,
                                                aSource.Class) ||
      TObjectListInterceptor_Auto::HandleObjectList_Persist(&aTarget, std::string(), aSource, nullptr,
                                                            aInstanceOptions, aSource.Class))
    return;
  if (aInstanceOptions.PersistInstanceData == pidNone) return;
  RunListChecks(aSource);
  AddMetaInfoFromAttributes(&aSource.Class->Attributes(), &aTarget);
  if (aInstanceOptions.PersistInstanceTypeName == pitAlwaysSaveType) Persist_TypeName(aTarget, *aSource.Class);
  Persist_InstanceValues(aTarget, aSource, aInstanceOptions, true);
}

// Starts a new walk by resetting the loop diagnostics and the path. SaveObject does neither, so it
// can be called in the middle of a walk without losing the path built so far.
void TPersist::SaveRoot(TObjectRef aSource, TPersistValue_Object& aTarget, TPersistInstanceOptions aInstanceOptions) {
  if (!aSource) return;
  if (fOptions->Diag_InfiniteLoop) Diag_InfiniteLoopReset();
  Path_Init(aSource.Class->QualifiedName());
  SaveObject(aSource, aTarget, aInstanceOptions);
}

// Reached only by objects that neither an interceptor nor a list handler took, so a list that gets
// here is about to be treated as a plain object.
void TPersist::RunListChecks(TObjectRef aObject) {
  if (!fOptions->Diag_ListTypeError) return;
  Diag_WarnIfList(aObject);
  Diag_WarnIfObjectList(aObject);
}

// ----- Loading ------------------------------------------------------------------------------------

void TPersist::Load_InstanceValues(TPersistValue_Object& aNode, TObjectRef aInstance,
                                   TPersistInstanceOptions aInstanceOptions, bool aIncludeByDefault) {
  if (!aInstance) return;
  // The type name is written by the save itself; it is never unused data.
  aNode.ExcludeKeyFromValidation(fOptions->NameTypeString);
  const bool validate = fOptions->Validation_NoUnusedData;
  std::vector<std::string> unused;
  // Starts from the keys of the node, and each member visited below strikes out its own. With the
  // keys A, B and C and the members A and B, C remains and is reported.
  if (validate) aNode.GetKeysForValidation(DoNotValidateKeysOf(aInstance.Class), &unused);
  ForEachSelectedMember(aInstance, aInstanceOptions.PersistInstanceData, [&](const TRttiMember& m, void* inst) {
    if (HasDoNotPersist(m) || (!aIncludeByDefault && !HasPersist(m))) return;
    // Struck out before loading, so the key of a read-only property counts as known although
    // nothing is loaded. Keys of members skipped by the line above stay in the list.
    RemoveOne(unused, KeyOf(m));
    LoadMember(aNode, m, inst, aInstance, aInstanceOptions);
  });
  // Runs before the report, which may throw. With validation off the list is empty, and the call
  // is made all the same.
  aNode.UpdateKeysForValidation(&unused);
  if (validate && !unused.empty()) Validation_UnusedData(unused, &aInstance);
}

// Value members are converted and stored directly. Object members are created if need be, checked
// against the node and then filled by LoadNestedObject.
void TPersist::LoadMember(TPersistValue_Object& aNode, const TRttiMember& aMember, void* aInstance,
                          const TObjectRef& aOwner, TPersistInstanceOptions aOptions) {
  const std::string key = KeyOf(aMember);
  TPathGuard path(*this, aMember.Name());
  const TTypeInfo& type = aMember.Type();
  if (type.Kind() != TTypeKind::tkClass) {
    // A read-only property is passed over before the check for required members, so it is never
    // reported as missing.
    if (!aMember.IsField() && !aMember.IsWritable()) return;
    bool loaded = false;
    // loaded stays false both for a missing key and for a value that does not convert. If misfits
    // are tolerated but all members are required, a misfit is therefore reported as missing.
    if (const TPersistValue* child = aNode.Get_Value(key)) {
      try {
        loaded = LoadValueMember(child, aMember, type, aInstance);
        if (!loaded && fOptions->Validation_ValueFitsMember)
          throw EConvertError(fmt::format("the stored value does not fit the type {}{}", type.Name(), Path_Print()));
      } catch (const EConvertError& e) {
        // Adds the owning class and the key. The error thrown a few lines above passes through
        // here as well.
        throw EConvertError(fmt::format("{}.{}: {}", aOwner.Class->QualifiedName(), key, e.what()));
      }
    }
    if (!loaded && fOptions->Validation_AllFieldsOrPropsRequired)
      Validation_RequiredFieldOrPropMissing(&aOwner, key, &aMember);
    return;
  }
  if (aOptions.PersistInstanceNested != pinIncludedNestedInstances && !HasPersist(aMember)) return;
  const TClassType& declared = *type.AsClass();
  void* object = aMember.GetObject(aInstance);
  // An object is created only for a nil member that can take one, and only when the options ask
  // for it. An existing object is kept and filled in place.
  if (!object && aOptions.PersistInstanceCreate == picCreateIfNil && aMember.CanAssignObject()) {
    if (TPersistValue_Object* childNode = aNode.Get_Object(key)) {
      // LoadCreatableClass throws when the node names an unrelated class, so nothing is created or
      // assigned in that case.
      TOwnedObject created = CreateInstance(LoadCreatableClass(*childNode, declared));
      if (created) {
        // The member holds a pointer to its declared class, which can differ from the address of
        // the derived object, hence the upcast. Release follows only after the assignment, so
        // ownership is given up once the member has the object.
        aMember.AssignObject(aInstance, created.Ref().UpcastTo(declared));
        created.Release();
        // Read back from the member, since a setter need not keep the very pointer it was given.
        object = aMember.GetObject(aInstance);
      }
    } else if (fOptions->Validation_AllFieldsOrPropsRequired) {
      Validation_RequiredFieldOrPropMissing(&aOwner, key, &aMember);
    }
  }
  // Still nil, for instance because the options never create objects or the node holds none. There
  // is nothing to load into.
  if (!object) return;
  // A missing key and a null are accepted. A number, a text or an array under the key is refused
  // before any interceptor or list handler sees it.
  if (fOptions->Validation_ValueFitsMember) {
    const TPersistValue* child = aNode.Get_Value(key);
    if (child && !PersistValueAs<TPersistValue_Object>(child) && !PersistValueAs<TPersistValue_Null>(child))
      throw EConvertError(
          fmt::format("{}.{}: an object was expected{}", aOwner.Class->QualifiedName(), key, Path_Print()));
  }
  aNode.ExcludeKeyFromValidation(fOptions->NameTypeString);
  LoadNestedObject(aNode, key, TObjectRef::Resolve(declared, object), &aMember, aOwner, aOptions);
}

// Converts the child into a value member; false when it does not convert (the member keeps
// its value).
bool TPersist::LoadValueMember(const TPersistValue* aChild, const TRttiMember& aMember, const TTypeInfo& aType,
                               void* aInstance) {
  // A field is converted in place. A property is converted into a temporary first, so its setter
  // runs once, and only with a value that converted.
  if (aMember.IsField()) {
    void* data = aMember.Address(aInstance);
    return data && TryToValue(aChild, aType, &aMember, data);
  }
  // Character properties take only a text of exactly one character: TryToValue checks that.
  TValue value(aType);
  if (!TryToValue(aChild, aType, &aMember, value.Data())) return false;
  aMember.SetValue(aInstance, value.Data());
  return true;
}

void TPersist::LoadNestedObject(TPersistValue_Object& aNode, const std::string& aKey, TObjectRef aObject,
                                const TRttiMember* aMember, const TObjectRef& aOwner,
                                TPersistInstanceOptions aOptions) {
  const TPersistInstanceOptions options = GetPersistInstanceOptions(aMember, aOptions);
  // Loading does not track objects, because filling the same object again is bounded by the nodes
  // of the source. Only the nesting depth is watched.
  TObjectGuard guard(*this, fObjectsInProgress, fDepth, aObject, aMember, aKey, false);
  if (auto interceptorClass = GetInstanceInterceptorClass(aObject.Class, aMember)) {
    MakeInstanceInterceptor(interceptorClass)->Load_InstanceValues(&aNode, aKey, aObject, aMember, options);
    return;
  }
  if (TListInterceptor_Auto::HandleList_Load(&aNode, aKey, aObject, aMember, options, aObject.Class) ||
      TObjectListInterceptor_Auto::HandleObjectList_Load(&aNode, aKey, aObject, aMember, options, aObject.Class))
    return;
  if (options.PersistInstanceData == pidNone) return;
  RunListChecks(aObject);
  Diag_InfiniteLoopCheckAndWarn(aObject, aKey, aMember);
  // Without a child node the object keeps its present values, and the gap is reported only when
  // all members are required.
  if (TPersistValue_Object* child = aNode.Get_Object(aKey)) Load_InstanceValues(*child, aObject, options, true);
  else if (fOptions->Validation_AllFieldsOrPropsRequired)
    Validation_RequiredFieldOrPropMissing(&aOwner, aKey, aMember);
}

// The counterpart of SaveObject: reads the members from aSource itself. It leaves path and loop
// diagnostics as they are, so it can be used inside a running walk.
void TPersist::LoadObject(TPersistValue_Object& aSource, TObjectRef aTarget, TPersistInstanceOptions aInstanceOptions) {
  TObjectGuard guard(*this, fObjectsInProgress, fDepth, aTarget, nullptr, std::string(), false);
  if (auto interceptorClass = GetInstanceInterceptorClass(aTarget.Class, nullptr)) {
    MakeInstanceInterceptor(interceptorClass)->Load_InstanceValues(&aSource, std::string(), aTarget, nullptr,
                                                                    aInstanceOptions);
    return;
  }
  if (TListInterceptor_Auto::HandleList_Load(&aSource, std::string(), aTarget, nullptr, aInstanceOptions,
                                             aTarget.Class) ||
      TObjectListInterceptor_Auto::HandleObjectList_Load(&aSource, std::string(), aTarget, nullptr, aInstanceOptions,
                                                         aTarget.Class))
    return;
  if (aInstanceOptions.PersistInstanceData == pidNone) return;
  RunListChecks(aTarget);
  Load_InstanceValues(aSource, aTarget, aInstanceOptions, true);
}

// Begins a new walk, as SaveRoot does for saving. An empty target ends it before any state is
// reset.
void TPersist::LoadRoot(TPersistValue_Object& aSource, TObjectRef aTarget, TPersistInstanceOptions aInstanceOptions) {
  if (!aTarget) return;
  if (fOptions->Diag_InfiniteLoop) Diag_InfiniteLoopReset();
  Path_Init(aTarget.Class->QualifiedName());
  LoadObject(aSource, aTarget, aInstanceOptions);
}

// ----- Object-level entry points -------------------------------------------------------------------

namespace {

// Finds the context through the node, which is why the entry points below need no TPersist
// argument. A node made without one fails the assertion.
TPersist& PersistOf(TPersistValue_Object& node) {
  auto* persist = dynamic_cast<TPersist*>(node.ParentPersist());
  KORVANT_ASSERT(persist != nullptr, "The node belongs to no TPersist");
  return *persist;
}

}  // namespace

void TPersist_Abstract::Object_SaveToPersistObject(TObjectRef aSourceObject, TPersistValue_Object* aTargetPersistObject,
                                                   TPersistInstanceOptions aInstanceOptions) {
  if (!aTargetPersistObject) return;
  PersistOf(*aTargetPersistObject).SaveRoot(aSourceObject, *aTargetPersistObject, aInstanceOptions);
}

// True means that there was a source node. An empty target object gives true as well, although
// LoadRoot then does nothing.
bool TPersist_Abstract::Object_LoadFromPersistObject(TPersistValue_Object* aSourcePersistObject,
                                                     TObjectRef aTargetObject,
                                                     TPersistInstanceOptions aInstanceOptions) {
  if (!aSourcePersistObject) return false;
  PersistOf(*aSourcePersistObject).LoadRoot(*aSourcePersistObject, aTargetObject, aInstanceOptions);
  return true;
}

}  // namespace korvant
