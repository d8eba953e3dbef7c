// The object and array proxies of the older persistence: saving and loading an instance's
// members, nested objects and lists through one JSON node.

#include <fmt/format.h>

#include "core/KorvantAssert.h"
#include "core/TextUtils.h"
#include "persist/xPersistence.h"
#include "persist/xPersistenceMembers.h"

namespace korvant::xPersistence {

using namespace detail;

// ----- Object proxy: saving ---------------------------------------------------------------------

TJsonObjectProxy* TJsonObjectProxy::AddObject(const std::string& aName) {
  return fJsonPersist->NewProxy<TJsonObjectProxy>(fJsonObject->Add_Object(aName));
}

// The new proxy is a view on the array node that fJsonObject adds under aName, so what is written
// through it lands directly in this object's JSON. The pointer comes from NewProxy on
// fJsonPersist, and nothing here deletes it.
TJsonArrayProxy* TJsonObjectProxy::AddArray(const std::string& aName) {
  return fJsonPersist->NewProxy<TJsonArrayProxy>(fJsonObject->Add_Array(aName));
}

// Writes nothing when the value is empty or when ValueToJson yields no node. The key is then
// absent from the JSON, and SetInstanceValues leaves such a member as it is on loading.
void TJsonObjectProxy::AddValue(const std::string& aName, const TValue& aValue, const TRttiMember* aFieldOrProperty) {
  if (aValue.IsEmpty()) return;
  AddJsonValue(aName, fJsonPersist->ValueToJson(*aValue.Type(), aValue.Data(), aFieldOrProperty));
}

void TJsonObjectProxy::AddJsonValue(const std::string& aName, std::unique_ptr<TPersistValue> aValue) {
  if (aValue) fJsonObject->Add_PersistValue(aName, std::move(aValue));
}

void TJsonObjectProxy::AddTypeName(const TTypeInfo& aType) { fJsonObject->Add_String("@Type", aType.QualifiedName()); }

// Passes false to ForEachMember, so properties are picked by IsReadable. Plain members are
// converted and written here, while class members go through AddNestedInstance. The same options
// travel down the whole object tree unless a member's attribute changes them.
void TJsonObjectProxy::AddInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aOptions) {
  aOptions = WithOlderDefaults(aOptions);
  ForEachMember(aInstance, aOptions.PersistInstanceData, false, [&](const TRttiMember& m, void* instance) {
    const std::string key = KeyOf(m);
    const TTypeInfo& type = m.Type();
    if (type.Kind() != TTypeKind::tkClass) {
      // Constructing the TValue from the type first provides the storage that GetValue fills
      // through Data().
      TValue value(type);
      m.GetValue(instance, value.Data());
      AddValue(key, value, &m);
      return;
    }
    // Without pinIncludedNestedInstances a class member is saved only if it carries a Persist
    // attribute. SetInstanceValues applies the same test, so both must change together or saved
    // objects would be ignored on loading.
    if (aOptions.PersistInstanceNested != pinIncludedNestedInstances && PersistOf(m) == nullptr) return;
    void* object = m.GetObject(instance);
    if (object == nullptr) {
      fJsonObject->Add_Null(key);
      return;
    }
    AddNestedInstance(key, TObjectRef::Resolve(*type.AsClass(), object), aOptions, m);
  });
}

// Picks one of three forms in a fixed order: an interceptor, then a list attribute, then plain
// members. SetNestedInstance tests in the same order, which keeps the saved shape and the loaded
// shape matched.
void TJsonObjectProxy::AddNestedInstance(const std::string& aKey, TObjectRef aObject, TPersistInstanceOptions aOptions,
                                         const TRttiMember& aMember) {
  aOptions = WithOlderDefaults(aOptions);
  // The member's own options are merged into the local copy, so they apply to this object and
  // everything nested below it, while sibling members keep the caller's options.
  if (auto* a = FindAttribute<PersistInstanceAttribute>(aMember.Attributes()))
    aOptions = TPersist::MergePersistInstanceOptions(aOptions, a->InstanceOptions());
  // An interceptor takes over completely: no child node has been added yet, so whatever ends up
  // under aKey is up to it.
  if (auto interceptor = fJsonPersist->FindInstanceInterceptor(*aObject.Class, &aMember)) {
    interceptor->AddInstanceValue(*this, aKey, aObject, &aMember, aOptions);
    return;
  }
  if (const PersistListAttribute* list = ListAttributeOf(&aMember, *aObject.Class)) {
    if (IsObjectListAttribute(list))
      AddObject(aKey)->AddObjectListInstanceValues(aObject, aOptions);
    else
      AddObject(aKey)->AddListInstanceValues(aObject);
    return;
  }
  // Returning before AddObject means that pidNone leaves no key at all, rather than an empty
  // object.
  if (aOptions.PersistInstanceData == pidNone) return;
  TJsonObjectProxy* child = AddObject(aKey);
  // Only pitAlwaysSaveType writes the type here. pitSaveTypeInObjectList takes effect solely for
  // list elements, in AddObjectListInstanceValues.
  if (aOptions.PersistInstanceTypeName == pitAlwaysSaveType) child->AddTypeName(*aObject.Class);
  child->AddInstanceValues(aObject, aOptions);
}

// The "@Items" array is added before the list is examined, so a class without usable list info
// still gets an empty array. Elements that ValueToJson gives no node for are left out: three
// values of which the second has none are saved as two elements.
void TJsonObjectProxy::AddListInstanceValues(TObjectRef aInstance) {
  TPersistValue_Array* items = fJsonObject->Add_Array("@Items");
  const TJsonPersist::TListInfo info = fJsonPersist->GetListInfo(*aInstance.Class);
  if (!info.Valid || info.Traits->IsObjectList) return;  // objects have no JSON form in a value list
  // The traits work on the list type found by GetListInfo, which may be a base of the instance's
  // class, so the pointer must be adjusted to that type before any call on it.
  void* list = aInstance.UpcastTo(*info.Type);
  const std::size_t n = info.Traits->Count(list);
  for (std::size_t i = 0; i < n; ++i)
    if (auto json = fJsonPersist->ValueToJson(*info.ItemType, info.Traits->ValueAt(list, i), nullptr))
      items->Add_PersistValue(std::move(json));
}

void TJsonObjectProxy::AddObjectListInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aOptions) {
  aOptions = WithOlderDefaults(aOptions);
  TJsonArrayProxy* items = AddArray("@Items");
  const TJsonPersist::TListInfo info = fJsonPersist->GetListInfo(*aInstance.Class);
  if (!info.Valid || !info.Traits->IsObjectList || info.ItemType->AsClass() == nullptr) return;
  void* list = aInstance.UpcastTo(*info.Type);
  const std::size_t n = info.Traits->Count(list);
  for (std::size_t i = 0; i < n; ++i) {
    void* item = info.Traits->ObjectAt(list, i);
    // A nil entry is written as null, so the elements after it keep their index in the array.
    if (item == nullptr) {
      items->JsonArray()->Add_Null();
      continue;
    }
    const TObjectRef ref = TObjectRef::Resolve(*info.ItemType->AsClass(), item);
    TJsonObjectProxy* child = items->AddObject();
    if (aOptions.PersistInstanceTypeName == pitAlwaysSaveType || aOptions.PersistInstanceTypeName == pitSaveTypeInObjectList)
      child->AddTypeName(*ref.Class);
    // An element has no member of its own, so only its class can mark it as a list. This is how
    // lists of lists are saved, by recursion with the same options.
    const PersistListAttribute* list_ = ListAttributeOf(nullptr, *ref.Class);
    if (IsObjectListAttribute(list_))
      child->AddObjectListInstanceValues(ref, aOptions);
    else if (list_ != nullptr)
      child->AddListInstanceValues(ref);
    else if (aOptions.PersistInstanceData != pidNone)
      child->AddInstanceValues(ref, aOptions);
  }
}

// ----- Object proxy: loading ---------------------------------------------------------------------

TJsonObjectProxy* TJsonObjectProxy::GetObject(const std::string& aName) {
  TPersistValue_Object* o = fJsonObject->Get_Object(aName);
  return o == nullptr ? nullptr : fJsonPersist->NewProxy<TJsonObjectProxy>(o);
}

TJsonArrayProxy* TJsonObjectProxy::GetArray(const std::string& aName) {
  TPersistValue_Array* a = fJsonObject->Get_Array(aName);
  return a == nullptr ? nullptr : fJsonPersist->NewProxy<TJsonArrayProxy>(a);
}

// The result tells whether the key exists, not whether the conversion worked. If JsonToValue
// yields nothing, aValue keeps what the caller put in and the result is still true.
bool TJsonObjectProxy::GetValue(const std::string& aName, const TTypeInfo& aType, TValue& aValue) {
  const TPersistValue* node = fJsonObject->Get_Value(aName);
  if (node == nullptr) return false;
  if (auto v = fJsonPersist->JsonToValue(node, aType, nullptr)) aValue = std::move(*v);
  return true;
}

TValue TJsonObjectProxy::GetValueOrDefault(const std::string& aName, const TTypeInfo& aType) {
  return GetValueOrDefault(aName, aType, TValue(aType));
}

// The value starts as a copy of the default, so the default comes back in both cases: when the key
// is missing and when the node yields no value. With a default of 10, either case gives 10.
TValue TJsonObjectProxy::GetValueOrDefault(const std::string& aName, const TTypeInfo& aType, const TValue& aDefault) {
  TValue value = aDefault;
  return GetValue(aName, aType, value) ? value : aDefault;
}

TPersistValue* TJsonObjectProxy::GetJsonValue(const std::string& aName) const { return fJsonObject->Get_Value(aName); }

// An index outside the object gives an empty name and a null value. With three pairs, 0 to 2 are
// valid, while -1 and 3 return the empty pair.
TPersistValuePair TJsonObjectProxy::GetJsonPair(std::ptrdiff_t aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<std::ptrdiff_t>(fJsonObject->Count())) return {std::string(), nullptr};
  return fJsonObject->GetPairByIndex(aIndex);
}

const TClassType* TJsonObjectProxy::GetTypeName(const TClassType* aFallbackValue) {
  const TPersistValue_String* name = fJsonObject->Get_String("@Type");
  if (name == nullptr) return aFallbackValue;
  return fJsonPersist->ResolveClass(name->Value(), aFallbackValue);
}

// The counterpart of AddInstanceValues. Passing true makes ForEachMember pick properties by
// IsWritable instead of IsReadable.
void TJsonObjectProxy::SetInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aOptions) {
  aOptions = WithOlderDefaults(aOptions);
  ForEachMember(aInstance, aOptions.PersistInstanceData, true, [&](const TRttiMember& m, void* instance) {
    const std::string key = KeyOf(m);
    const TTypeInfo& type = m.Type();
    if (type.Kind() != TTypeKind::tkClass) {
      const TPersistValue* node = fJsonObject->Get_Value(key);
      if (node == nullptr) return;  // a missing key leaves the member unchanged
      if (auto value = fJsonPersist->JsonToValue(node, type, &m)) m.SetValue(instance, value->Data());
      return;
    }
    if (aOptions.PersistInstanceNested != pinIncludedNestedInstances && PersistOf(m) == nullptr) return;
    LoadClassMember(instance, m, key, aOptions);
  });
}

// Loads into the object the member already holds, and creates one only if the member is nil, the
// options ask for it, the JSON has an object under the key and the member can be assigned.
void TJsonObjectProxy::LoadClassMember(void* aInstance, const TRttiMember& aMember, const std::string& aKey,
                                       TPersistInstanceOptions aOptions) {
  const TClassType& declared = *aMember.Type().AsClass();
  void* object = aMember.GetObject(aInstance);
  TPersistValue_Object* node = fJsonObject->Get_Object(aKey);
  if (object == nullptr && aOptions.PersistInstanceCreate == picCreateIfNil && node != nullptr &&
      aMember.CanAssignObject()) {
    // The "@Type" entry may name a class other than the declared one; without it the declared
    // class is created.
    const TClassType* cls = fJsonPersist->NewProxy<TJsonObjectProxy>(node)->GetTypeName(&declared);
    if (cls != nullptr && fJsonPersist->CanConstruct(*cls)) {
      TNewObject created(*cls);
      // The member expects a pointer to its declared class, which can differ from the address of
      // the created object. The adjusted pointer is also the one that Resolve needs below.
      void* asDeclared = created.Ref().UpcastTo(declared);
      aMember.AssignObject(aInstance, asDeclared);
      // Release comes after the assignment, so the new object is still destroyed if AssignObject
      // throws. From here on, created no longer destroys it.
      created.Release();
      object = asDeclared;
    }
  }
  // This also runs when the key is missing but the member holds an object, which lets an
  // interceptor act on absent data.
  if (object != nullptr) SetNestedInstance(aKey, TObjectRef::Resolve(declared, object), aOptions, aMember);
}

void TJsonObjectProxy::SetNestedInstance(const std::string& aKey, TObjectRef aObject, TPersistInstanceOptions aOptions,
                                         const TRttiMember& aMember) {
  aOptions = WithOlderDefaults(aOptions);
  if (auto* a = FindAttribute<PersistInstanceAttribute>(aMember.Attributes()))
    aOptions = TPersist::MergePersistInstanceOptions(aOptions, a->InstanceOptions());
  // Asked before the key is looked up, so an interceptor is called even when the JSON has no
  // object under aKey.
  if (auto interceptor = fJsonPersist->FindInstanceInterceptor(*aObject.Class, &aMember)) {
    interceptor->SetInstanceValue(*this, aKey, aObject, &aMember, aOptions);
    return;
  }
  TJsonObjectProxy* child = GetObject(aKey);
  if (child == nullptr) return;  // the object keeps its content
  if (const PersistListAttribute* list = ListAttributeOf(&aMember, *aObject.Class)) {
    if (IsObjectListAttribute(list))
      child->SetObjectListInstanceValues(aObject, aOptions, list->ClearBeforeLoad());
    else
      child->SetListInstanceValues(aObject, list->ClearBeforeLoad());
    return;
  }
  if (aOptions.PersistInstanceData != pidNone) child->SetInstanceValues(aObject, aOptions);
}

void TJsonObjectProxy::SetListInstanceValues(TObjectRef aInstance, bool aClearListBeforeLoad) {
  const TJsonPersist::TListInfo info = fJsonPersist->GetListInfo(*aInstance.Class);
  if (!info.Valid || info.Traits->IsObjectList) return;
  void* list = aInstance.UpcastTo(*info.Type);
  // Clearing happens before "@Items" is looked up. With the flag set, a node without "@Items"
  // therefore leaves an empty list; without it the old items stay.
  if (aClearListBeforeLoad) info.Traits->Clear(list);
  const TPersistValue_Array* items = fJsonObject->Get_Array("@Items");
  if (items == nullptr) return;  // the list keeps its items
  // All elements are converted before the list is resized, so an exception during conversion does
  // not leave it half overwritten.
  std::vector<TValue> converted;
  converted.reserve(items->Count());
  for (const auto& node : *items) {
    auto v = fJsonPersist->JsonToValue(node.get(), *info.ItemType, nullptr);
    // An element that yields no value becomes a default one, which keeps the positions: if the
    // second of three fails, the list still has three items.
    converted.push_back(v ? std::move(*v) : TValue(*info.ItemType));
  }
  KORVANT_ASSERT(info.ItemType->Ops().Copy != nullptr, "ListInfo invalid: " + info.Type->QualifiedName());
  // The list takes exactly the saved length, whatever the flag says: five old items and two saved
  // ones give two.
  info.Traits->Resize(list, converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i)
    info.ItemType->Ops().Copy(info.Traits->ValueAt(list, i), converted[i].Data());
}

void TJsonObjectProxy::SetObjectListInstanceValues(TObjectRef aInstance, TPersistInstanceOptions aOptions,
                                                   bool aClearListBeforeLoad) {
  aOptions = WithOlderDefaults(aOptions);
  const TJsonPersist::TListInfo info = fJsonPersist->GetListInfo(*aInstance.Class);
  if (!info.Valid || !info.Traits->IsObjectList || info.ItemType->AsClass() == nullptr) return;
  const TClassType& itemClass = *info.ItemType->AsClass();
  void* list = aInstance.UpcastTo(*info.Type);
  if (aClearListBeforeLoad) info.Traits->Clear(list);
  TJsonArrayProxy* items = GetArray("@Items");
  if (items == nullptr) return;
  // Owns the loaded objects until the list takes them. If loading one throws, those already
  // created are destroyed and the list has not been touched since the optional clear above.
  std::vector<TNewObject> kept;
  for (TJsonObjectProxy* element : items->GetObjects()) {
    // An element without "@Type" is created as the list's item class. One whose class cannot be
    // constructed is dropped, so later elements move up: three elements with one dropped give two
    // objects.
    const TClassType* cls = element->GetTypeName(&itemClass);
    if (cls == nullptr || !fJsonPersist->CanConstruct(*cls)) continue;  // skipped silently
    TNewObject created(*cls);
    // Elements whose class is itself a list load the way they were saved.
    const PersistListAttribute* listAttr = ListAttributeOf(nullptr, *cls);
    if (IsObjectListAttribute(listAttr))
      element->SetObjectListInstanceValues(created.Ref(), aOptions, false);
    else if (listAttr != nullptr)
      element->SetListInstanceValues(created.Ref(), false);
    else
      element->SetInstanceValues(created.Ref(), aOptions);
    kept.push_back(std::move(created));
  }
  // The old items go only once every new object is loaded, and they go even without the clear
  // flag. That flag matters only when "@Items" is missing.
  info.Traits->Clear(list);
  for (TNewObject& object : kept) {
    void* asItem = object.Ref().UpcastTo(itemClass);
    info.Traits->Append(list, asItem);
    // Releasing after Append means that if Append throws, this object and the ones still waiting
    // are destroyed with the vector.
    object.Release();
  }
}

// ----- Array proxy ----------------------------------------------------------------------------

TJsonObjectProxy* TJsonArrayProxy::AddObject() {
  return fJsonPersist->NewProxy<TJsonObjectProxy>(fJsonArray->Add_Object());
}

TJsonArrayProxy* TJsonArrayProxy::AddArray() { return fJsonPersist->NewProxy<TJsonArrayProxy>(fJsonArray->Add_Array()); }

void TJsonArrayProxy::AddValue(const TValue& aValue, const TRttiMember* aFieldOrProperty) {
  if (aValue.IsEmpty()) return;
  AddJsonValue(fJsonPersist->ValueToJson(*aValue.Type(), aValue.Data(), aFieldOrProperty));
}

void TJsonArrayProxy::AddJsonValue(std::unique_ptr<TPersistValue> aValue) {
  if (aValue) fJsonArray->Add_PersistValue(std::move(aValue));
}

// Makes a new proxy for each object node on every call, so calling it once and keeping the result
// is cheaper than calling it in a loop.
std::vector<TJsonObjectProxy*> TJsonArrayProxy::GetObjects() {
  std::vector<TJsonObjectProxy*> result;
  for (TPersistValue_Object* o : fJsonArray->GetAll_Object()) result.push_back(fJsonPersist->NewProxy<TJsonObjectProxy>(o));
  return result;
}

// Follows the same rule as the object proxy: true means that a node exists at aIndex, even if it
// could not be converted and aValue is unchanged.
bool TJsonArrayProxy::GetValue(std::ptrdiff_t aIndex, const TTypeInfo& aType, TValue& aValue) {
  const TPersistValue* node = fJsonArray->Get_Value(aIndex);
  if (node == nullptr) return false;
  if (auto v = fJsonPersist->JsonToValue(node, aType, nullptr)) aValue = std::move(*v);
  return true;
}

TValue TJsonArrayProxy::GetValueOrDefault(std::ptrdiff_t aIndex, const TTypeInfo& aType) {
  return GetValueOrDefault(aIndex, aType, TValue(aType));
}

TValue TJsonArrayProxy::GetValueOrDefault(std::ptrdiff_t aIndex, const TTypeInfo& aType, const TValue& aDefault) {
  TValue value = aDefault;
  return GetValue(aIndex, aType, value) ? value : aDefault;
}

}  // namespace korvant::xPersistence
