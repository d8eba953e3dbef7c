#pragma once
// Member helpers shared by the older persistence's context and its object proxies: which
// members an instance saves, under which key, and which list attribute applies.

#include <string>
#include <utility>

#include "persist/xPersistence.h"

namespace korvant::xPersistence::detail {

inline const PersistAttribute* PersistOf(const TRttiMember& m) { return FindAttribute<PersistAttribute>(m.Attributes()); }

inline std::string KeyOf(const TRttiMember& m) {
  const PersistAttribute* p = PersistOf(m);
  return p != nullptr && !p->Name().empty() ? p->Name() : m.Name();
}

// The members chosen by the options, each with the instance adjusted to its declaring class.
template <class F>
void ForEachMember(TObjectRef aInstance, TPersistInstanceData aData, bool aLoading, F&& fn) {
  if (aData == pidNone || !aInstance) return;
  const bool fields = aData == pidFields || aData == pidDeclaredFields;
  const bool declaredOnly = aData == pidDeclaredFields || aData == pidDeclaredProperties;
  auto visit = [&](const TRttiMember& m, void* instance) {
    if (!m.IsField() && !(aLoading ? m.IsWritable() : m.IsReadable())) return;
    if (FindAttribute<DoNotPersistAttribute>(m.Attributes()) != nullptr) return;
    KORVANT_ASSERT(m.TypeRef() != nullptr, std::string(m.IsField() ? "FieldType = nil: " : "PropertyType = nil: ") +
                                               aInstance.Class->Name() + "." + KeyOf(m));
    fn(m, instance);
  };
  if (fields)
    aInstance.Class->ForEachField(aInstance.Ptr, declaredOnly, visit);
  else
    aInstance.Class->ForEachProperty(aInstance.Ptr, declaredOnly, visit);
}

// PersistList or PersistObjectList on the member, else on the class.
inline const PersistListAttribute* ListAttributeOf(const TRttiMember* aMember, const TClassType& aClass) {
  auto find = [](const TAttributes& attrs) -> const PersistListAttribute* {
    if (auto* l = FindAttribute<PersistObjectListAttribute>(attrs)) return l;
    return FindAttribute<PersistListAttribute>(attrs);
  };
  if (aMember != nullptr)
    if (auto* l = find(aMember->Attributes())) return l;
  return find(aClass.Attributes());
}

inline bool IsObjectListAttribute(const PersistListAttribute* a) {
  return a != nullptr && a->QualifiedClassName() == PersistObjectListAttribute::ClassName;
}

// A new object of aClass, destroyed again unless released.
class TNewObject {
 public:
  explicit TNewObject(const TClassType& aClass) : FClass(&aClass), FPtr(aClass.CreateInstance()) {}
  ~TNewObject() {
    if (FPtr != nullptr) FClass->DestroyInstance(FPtr);
  }
  TNewObject(TNewObject&& o) noexcept : FClass(o.FClass), FPtr(std::exchange(o.FPtr, nullptr)) {}
  TNewObject(const TNewObject&) = delete;
  TNewObject& operator=(const TNewObject&) = delete;
  TObjectRef Ref() const { return TObjectRef{FPtr, FClass}; }
  void* Release() { return std::exchange(FPtr, nullptr); }

 private:
  const TClassType* FClass;
  void* FPtr;
};

}  // namespace korvant::xPersistence::detail
