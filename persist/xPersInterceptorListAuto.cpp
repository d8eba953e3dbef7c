/*
 * Saves and loads list objects, of values or of objects, when the member or the type carries a
 * list attribute, or when the type counts as a list and the options need no attribute. One
 * template decides this and builds an interceptor for a single call. Its base part looks up the
 * list's accessors in a shared cache, packs them with the instance into a TCall and picks the
 * layout: an items array inside a node, a bare array, or numbered keys. The value and object
 * classes handle the items; loading reads all before the list changes.
 */
#include "persist/xPersInterceptorListAuto.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "core/KorvantAssert.h"

namespace korvant {

namespace {

constexpr const char* cXmlKeyOverride = "XmlObjectKeyOverrideTageName";
constexpr const char* cXmlItemTag = "XmlArrayItemTagName";

TPersist& PersistOf(TPersistValue_Object* node) {
  auto* persist = dynamic_cast<TPersist*>(node ? node->ParentPersist() : nullptr);
  KORVANT_ASSERT(persist != nullptr, "The list node belongs to no TPersist");
  return *persist;
}

// The list attribute of exactly class A on the member, else on the type.
template <class A>
const A* ListAttribute(const TRttiMember* member, const TClassType* type) {
  if (member)
    if (const A* a = FindAttribute<A>(member->Attributes())) return a;
  return type ? FindAttribute<A>(type->Attributes()) : nullptr;
}

// Shared by every context; list descriptions are looked up from several threads.
struct TListInfoCache {
  std::shared_mutex Mutex;
  // Keyed by the address of the class description, which must therefore stay in place as long as
  // its entry does.
  std::unordered_map<const TClassType*, TCustomListInterceptor_Auto::TListInfo> Items;
};

TListInfoCache& Cache() {
  // Never deleted, so the cache is still there while static objects are destroyed at exit. C++
  // runs the initialisation once even if several threads arrive together.
  static TListInfoCache* cache = new TListInfoCache();
  return *cache;
}

// Returns false before anything is written or loaded if the list is not to be handled here, and
// true once the interceptor has run.
template <class I, class A>
bool Handle(TPersistValue_Object* aNode, const std::string& aName, TObjectRef aInstance, const TRttiMember* aMember,
            TPersistInstanceOptions aOptions, const TClassType* aType, bool aObjectList, bool aSave) {
  if (!aNode || !aInstance) return false;
  TPersist& persist = PersistOf(aNode);
  const A* attribute = ListAttribute<A>(aMember, aType);
  const bool isList = aObjectList ? TPersist::IsObjectList(aType) : TPersist::IsList(aType);
  // An attribute is enough by itself, even on a type that IsList or IsObjectList turns down;
  // GetListInfo still asserts that the type has usable accessors. Without one, the option must
  // allow it and the type must be a list.
  if (!attribute && (persist.Options().AutoList_RequireAttributes || !isList)) return false;
  if (aObjectList) persist.Diag_WarnIfNotObjectList(aInstance);
  else persist.Diag_WarnIfNotList(aInstance);
  I interceptor(&persist);
  interceptor.AssignOptions(attribute, &persist);
  if (aSave) interceptor.Persist_InstanceValues(aNode, aName, aInstance, aMember, aOptions);
  else interceptor.Load_InstanceValues(aNode, aName, aInstance, aMember, aOptions);
  return true;
}

}  // namespace

// ----- Common part ---------------------------------------------------------------------------------

void TCustomListInterceptor_Auto::AssignOptions(const PersistListAttribute* aAttribute, TPersist* aPersist) {
  if (aAttribute) {
    fClearBeforeLoad = aAttribute->ClearBeforeLoad();
    fCompact = aAttribute->Compact();
    return;
  }
  fClearBeforeLoad = true;
  fCompact = aPersist ? aPersist->Options().AutoList_Compact : TPersistOptions::GlobalDefaults().AutoList_Compact;
}

TCustomListInterceptor_Auto::TListInfo TCustomListInterceptor_Auto::GetListInfo(const TClassType& aListType,
                                                                                bool aObjectList) {
  auto& cache = Cache();
  TListInfo info;
  bool cached = false;
  {
    std::shared_lock lock(cache.Mutex);
    if (auto it = cache.Items.find(&aListType); it != cache.Items.end()) {
      info = it->second;
      cached = true;
    }
  }
  if (!cached) {
    // The nearest class up the inheritance line with traits wins, and it is kept as Holder because
    // the accessors work on a pointer to that class, which MakeCall produces.
    for (const TClassType* c = &aListType; c && !info.Traits; c = c->Base())
      if (c->ListTraits()) {
        info.Holder = c;
        info.Traits = c->ListTraits();
      }
    if (info.Traits) {
      info.ItemType = &info.Traits->ItemType();
      // Object lists are filled one Append at a time, value lists are resized and then written in
      // place, so each kind needs its own pair of accessors besides Count and Clear.
      info.Valid = info.Traits->Count && info.Traits->Clear &&
                   (info.Traits->IsObjectList ? info.Traits->ObjectAt && info.Traits->Append
                                              : info.Traits->Resize && info.Traits->ValueAt);
    }
    std::unique_lock lock(cache.Mutex);
    // Two threads may both have missed the entry and worked it out; emplace keeps the first, and
    // both results are the same. Invalid descriptions are stored too, hence the assertion after
    // this block.
    cache.Items.emplace(&aListType, info);
  }
  // An invalid description is a programming error every time it is met, never a silent skip.
  KORVANT_ASSERT(info.Valid && info.Traits->IsObjectList == aObjectList, "ListInfo invalid: " + aListType.QualifiedName());
  return info;
}

void TCustomListInterceptor_Auto::ClearListInfoCache() {
  auto& cache = Cache();
  std::unique_lock lock(cache.Mutex);
  cache.Items.clear();
}

TCustomListInterceptor_Auto::TCall TCustomListInterceptor_Auto::MakeCall(TObjectRef aInstance,
                                                                          const TRttiMember* aMember,
                                                                          TPersistInstanceOptions aOptions) const {
  TCall call;
  call.Instance = aInstance;
  call.Info = GetListInfo(*aInstance.Class, IsObjectListInterceptor());
  // A base class may lie at another address than the whole object, so the accessors must get this
  // adjusted pointer, not the instance's own.
  call.List = aInstance.UpcastTo(*call.Info.Holder);
  call.Options = aOptions;
  call.Member = aMember;
  return call;
}

void TCustomListInterceptor_Auto::Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                                         TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                                         TPersistInstanceOptions aInstanceOptions) {
  if (!aParent || !aInstance) return;
  const TCall call = MakeCall(aInstance, aFieldOrProperty, aInstanceOptions);
  // The full layout: an object with the items array inside and the list's own members next to it.
  // Without a name, aParent itself is that object.
  if (!fCompact) {
    TPersistValue_Object* node = aName.empty() ? aParent : aParent->Add_Object(aName);
    TPersist::AddMetaInfoFromAttributes(&aInstance.Class->Attributes(), node);
    if (aFieldOrProperty) TPersist::AddMetaInfoFromAttributes(&aFieldOrProperty->Attributes(), node);
    if (aInstanceOptions.PersistInstanceTypeName == pitAlwaysSaveType) fPersist->Persist_TypeName(*node, *aInstance.Class);
    Persist_Items(*node, call);
    fPersist->Persist_InstanceValues(*node, aInstance, aInstanceOptions, false);
    return;
  }
  // A bare array has no room for names, so in this layout neither the type name nor the list's own
  // members are saved.
  if (!aName.empty()) {
    TPersistValue_Array* array = aParent->Add_Array(aName);
    TPersist::AddMetaInfoFromAttributes(&aInstance.Class->Attributes(), array);
    if (aFieldOrProperty) TPersist::AddMetaInfoFromAttributes(&aFieldOrProperty->Attributes(), array);
    Persist_Items_Compact(*array, call);
    return;
  }
  // The parent is an object already and cannot become an array, so the items turn into its keys
  // "0", "1" and so on.
  TPersist::AddMetaInfoFromAttributes(&aInstance.Class->Attributes(), aParent);
  if (aFieldOrProperty) TPersist::AddMetaInfoFromAttributes(&aFieldOrProperty->Attributes(), aParent);
  // An XML element name may not begin with a digit, so a name to use in place of the keys is set:
  // the item tag if there is one, else "item". The attributes have to be added first, or a name
  // given by them would be missed.
  if (!aParent->Meta_HasKey(cXmlKeyOverride)) {
    std::string tag;
    aParent->Meta_Add(cXmlKeyOverride, aParent->Meta_TryGetValue(cXmlItemTag, tag) ? tag : "item");
  }
  Persist_Items_Keyed(*aParent, call);
}

void TCustomListInterceptor_Auto::Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                                      TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                                      TPersistInstanceOptions aInstanceOptions) {
  if (!aParent || !aInstance) return;
  const TCall call = MakeCall(aInstance, aFieldOrProperty, aInstanceOptions);
  // The layout follows from fCompact, not from the data, so a list should be loaded with the
  // setting it was saved with.
  if (!fCompact) {
    TPersistValue_Object* node = aName.empty() ? aParent : aParent->Get_Object(aName);
    if (!node) {
      // With no node the list keeps its present items; a node without an items array, by contrast,
      // empties it in Load_Items once the report returns.
      ReportMissingItems(call, aName);
      return;
    }
    Load_Items(*node, false, call);
    // The items array is read above; it is no unused data of the marked members.
    node->ExcludeKeyFromValidation(fPersist->Options().NameItemsArray);
    fPersist->Load_InstanceValues(*node, aInstance, aInstanceOptions, false);
    return;
  }
  // A compact list saved as the root wrote its items as the root's own keys; read them back.
  if (aName.empty()) {
    Load_Items(*aParent, true, call);
    return;
  }
  // An array is tried first; an object under the name is accepted only with AllowLoadFromUntyped,
  // and its values are then taken as the items.
  if (TPersistValue_Array* array = aParent->Get_Array(aName)) Load_Items_Compact(*array, call);
  else if (TPersistValue_Object* object = aParent->Get_Object(aName); object && fPersist->Options().AllowLoadFromUntyped)
    Load_Items(*object, true, call);
  else ReportMissingItems(call, aName);
}

// False means that no source was found and leaves aItems alone; a source that is present but empty
// gives true. With aOwnValues the node's values are the items, as Persist_Items_Keyed wrote them.
bool TCustomListInterceptor_Auto::ItemsSource(TPersistValue_Object& aNode, bool aOwnValues,
                                              std::vector<TPersistValue*>& aItems) const {
  if (aOwnValues) {
    aItems = aNode.GetAll_Value(true);
    return true;
  }
  const std::string& name = fPersist->Options().NameItemsArray;
  if (TPersistValue_Array* array = aNode.Get_Array(name)) {
    aItems = array->GetAll_Value();
    return true;
  }
  if (TPersistValue_Object* object = aNode.Get_Object(name); object && fPersist->Options().AllowLoadFromUntyped) {
    aItems = object->GetAll_Value(true);
    return true;
  }
  return false;
}

void TCustomListInterceptor_Auto::ReportMissingItems(const TCall& aCall, const std::string& aKey) {
  if (fPersist->Options().Validation_AllFieldsOrPropsRequired)
    fPersist->Validation_RequiredFieldOrPropMissing(&aCall.Instance, aKey, aCall.Member);
}

// ----- Value lists ---------------------------------------------------------------------------------

bool TListInterceptor_Auto::HandleList_Persist(TPersistValue_Object* aPersistObject, const std::string& aName,
                                               TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                               TPersistInstanceOptions aInstanceOptions, const TClassType* aType) {
  return Handle<TListInterceptor_Auto, PersistListAttribute>(aPersistObject, aName, aInstance, aFieldOrProperty,
                                                             aInstanceOptions, aType, false, true);
}

bool TListInterceptor_Auto::HandleList_Load(TPersistValue_Object* aPersistObject, const std::string& aName,
                                            TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                            TPersistInstanceOptions aInstanceOptions, const TClassType* aType) {
  return Handle<TListInterceptor_Auto, PersistListAttribute>(aPersistObject, aName, aInstance, aFieldOrProperty,
                                                             aInstanceOptions, aType, false, false);
}

void TListInterceptor_Auto::Persist_Items(TPersistValue_Object& aNode, const TCall& aCall) {
  TPersistValue_Array* array = aNode.Add_Array(fPersist->Options().NameItemsArray);
  // The attributes' metadata was put on the node, but the items go into the array, so it is passed
  // on.
  array->Meta_Assign(&aNode);
  Persist_Items_Compact(*array, aCall);
}

void TListInterceptor_Auto::Persist_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) {
  const TListTraits& t = *aCall.Info.Traits;
  for (std::size_t i = 0; i < t.Count(aCall.List); ++i) {
    TPersist::TPathGuard path(*fPersist, i);
    fPersist->AddValue(aArray, t.ValueAt(aCall.List, i), *aCall.Info.ItemType, nullptr);
  }
}

// Three items get the keys "0", "1" and "2". Loading goes by the order of the values and does not
// read the keys back as numbers.
void TListInterceptor_Auto::Persist_Items_Keyed(TPersistValue_Object& aNode, const TCall& aCall) {
  const TListTraits& t = *aCall.Info.Traits;
  for (std::size_t i = 0; i < t.Count(aCall.List); ++i) {
    TPersist::TPathGuard path(*fPersist, i);
    fPersist->AddValue(aNode, std::to_string(i), t.ValueAt(aCall.List, i), *aCall.Info.ItemType, nullptr);
  }
}

void TListInterceptor_Auto::Load_Items(TPersistValue_Object& aNode, bool aOwnValues, const TCall& aCall) {
  std::vector<TPersistValue*> items;
  // A missing items array is reported, but if the report returns, StoreItems runs with no values
  // and clears the list.
  if (!ItemsSource(aNode, aOwnValues, items)) ReportMissingItems(aCall, fPersist->Options().NameItemsArray);
  StoreItems(items, aCall);
}

void TListInterceptor_Auto::Load_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) {
  StoreItems(aArray.GetAll_Value(), aCall);
}

// Converts every source value (an unconvertible one gives the item type's empty value), then
// replaces the list's items, so a failing load leaves the list as it was.
void TListInterceptor_Auto::StoreItems(const std::vector<TPersistValue*>& aSource, const TCall& aCall) {
  const TTypeInfo& itemType = *aCall.Info.ItemType;
  std::vector<TValue> values;
  values.reserve(aSource.size());
  for (std::size_t i = 0; i < aSource.size(); ++i) {
    TPersist::TPathGuard path(*fPersist, i);
    // Built with the item type so that Data points to a complete empty value, which stays in place
    // if the conversion fails; the result of TryToValue is ignored for that reason.
    TValue value(itemType);
    fPersist->TryToValue(aSource[i], itemType, nullptr, value.Data());
    values.push_back(std::move(value));
  }
  const TListTraits& t = *aCall.Info.Traits;
  t.Clear(aCall.List);
  // Resized before any address is taken, as growing can move the storage. Each copy goes through
  // the type's own Copy, as the element type is known only at run time.
  t.Resize(aCall.List, values.size());
  for (std::size_t i = 0; i < values.size(); ++i) itemType.Ops().Copy(t.ValueAt(aCall.List, i), values[i].Data());
}

// ----- Object lists --------------------------------------------------------------------------------

bool TObjectListInterceptor_Auto::HandleObjectList_Persist(TPersistValue_Object* aPersistObject, const std::string& aName,
                                                           TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                                           TPersistInstanceOptions aInstanceOptions,
                                                           const TClassType* aType) {
  return Handle<TObjectListInterceptor_Auto, PersistObjectListAttribute>(aPersistObject, aName, aInstance,
                                                                         aFieldOrProperty, aInstanceOptions, aType,
                                                                         true, true);
}

bool TObjectListInterceptor_Auto::HandleObjectList_Load(TPersistValue_Object* aPersistObject, const std::string& aName,
                                                        TObjectRef aInstance, const TRttiMember* aFieldOrProperty,
                                                        TPersistInstanceOptions aInstanceOptions,
                                                        const TClassType* aType) {
  return Handle<TObjectListInterceptor_Auto, PersistObjectListAttribute>(aPersistObject, aName, aInstance,
                                                                         aFieldOrProperty, aInstanceOptions, aType,
                                                                         true, false);
}

void TObjectListInterceptor_Auto::SaveItem(TPersistValue_Object& aElement, std::size_t aIndex, const TCall& aCall) {
  // Must not be null; both callers test the entry first and write a null instead.
  void* item = aCall.Info.Traits->ObjectAt(aCall.List, aIndex);
  const TObjectRef ref = TObjectRef::Resolve(*aCall.Info.ItemType->AsClass(), item);
  fPersist->SaveObject(ref, aElement, aCall.Options);
  // The name comes from the resolved class, not from the declared item class, so that StoreItems
  // can create the same class again.
  if (aCall.Options.PersistInstanceTypeName == pitSaveTypeInObjectList) fPersist->Persist_TypeName(aElement, *ref.Class);
}

void TObjectListInterceptor_Auto::Persist_Items(TPersistValue_Object& aNode, const TCall& aCall) {
  TPersistValue_Array* array = aNode.Add_Array(fPersist->Options().NameItemsArray);
  array->Meta_Assign(&aNode);
  Persist_Items_Compact(*array, aCall);
}

void TObjectListInterceptor_Auto::Persist_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) {
  const TListTraits& t = *aCall.Info.Traits;
  for (std::size_t i = 0; i < t.Count(aCall.List); ++i) {
    TPersist::TPathGuard path(*fPersist, i);
    // An empty entry is kept as null, so the entries keep their positions.
    if (!t.ObjectAt(aCall.List, i)) aArray.Add_Null();
    else SaveItem(*aArray.Add_Object(), i, aCall);
  }
}

void TObjectListInterceptor_Auto::Persist_Items_Keyed(TPersistValue_Object& aNode, const TCall& aCall) {
  const TListTraits& t = *aCall.Info.Traits;
  for (std::size_t i = 0; i < t.Count(aCall.List); ++i) {
    TPersist::TPathGuard path(*fPersist, i);
    if (!t.ObjectAt(aCall.List, i)) aNode.Add_Null(std::to_string(i));
    else SaveItem(*aNode.Add_Object(std::to_string(i)), i, aCall);
  }
}

void TObjectListInterceptor_Auto::Load_Items(TPersistValue_Object& aNode, bool aOwnValues, const TCall& aCall) {
  std::vector<TPersistValue*> items;
  if (!ItemsSource(aNode, aOwnValues, items)) ReportMissingItems(aCall, fPersist->Options().NameItemsArray);
  StoreItems(items, aCall);
}

void TObjectListInterceptor_Auto::Load_Items_Compact(TPersistValue_Array& aArray, const TCall& aCall) {
  StoreItems(aArray.GetAll_Value(), aCall);
}

// Creates an item per object element (the class named in it, else the item class); elements
// that are no objects, or whose class cannot be created, are skipped; null keeps an empty entry.
// The list's items are replaced only when all elements are read.
void TObjectListInterceptor_Auto::StoreItems(const std::vector<TPersistValue*>& aSource, const TCall& aCall) {
  const TClassType& itemClass = *aCall.Info.ItemType->AsClass();
  // Owns the new objects until the list takes them over, so an exception while reading frees them
  // and leaves the list untouched.
  std::vector<TOwnedObject> items;
  for (std::size_t i = 0; i < aSource.size(); ++i) {
    TPersist::TPathGuard path(*fPersist, i);
    // Tested before the object cast, as a null element has to keep its place while other
    // non-objects are dropped: object, number, null, object gives three entries: object, empty,
    // object.
    if (dynamic_cast<const TPersistValue_Null*>(aSource[i])) {
      items.emplace_back();
      continue;
    }
    auto* element = dynamic_cast<TPersistValue_Object*>(aSource[i]);
    if (!element) continue;
    TOwnedObject item = fPersist->CreateInstance(fPersist->LoadCreatableClass(*element, itemClass));
    if (!item) continue;
    fPersist->LoadObject(*element, item.Ref(), aCall.Options);
    items.push_back(std::move(item));
  }
  const TListTraits& t = *aCall.Info.Traits;
  t.Clear(aCall.List);
  for (auto& item : items) {
    // Release hands over the ownership, so the vector no longer frees the object. Append expects a
    // pointer to the item class, hence the cast up from a descendant; an empty entry is appended
    // as null.
    const TObjectRef ref = item.Release();
    t.Append(aCall.List, ref.Ptr ? ref.UpcastTo(itemClass) : nullptr);
  }
}

}  // namespace korvant
