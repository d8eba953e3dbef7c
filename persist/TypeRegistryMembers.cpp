// The non-template halves of the builders: every registered field is one TStoredField, whatever
// its class and type, and the descriptions of classes, records and enumerations are made here, so
// a registering function instantiates only what depends on its own types.

#include "persist/TypeRegistry.h"

namespace korvant::persist_detail {

namespace {

// Reaches a field by its byte offset and leaves whatever depends on the field's type to the
// TFieldAccess functions. HeldObject decides the mode: when it is null the field itself is the
// value, otherwise the field is a holder and the object is reached through it.
class TStoredField final : public TRttiMember {
 public:
  // The last flag is false only for a holder without TakeObject, whose object can be read but not
  // replaced.
  TStoredField(std::string name, const TFieldAccess& access, std::ptrdiff_t offset)
      : TRttiMember(std::move(name), access.Type, true, true, !access.HeldObject || access.TakeObject),
        FAccess(access),
        FOffset(offset) {}

  // Null for a holder, so that a caller does not take the holder's own storage for the value.
  void* Address(void* instance) const override { return FAccess.HeldObject ? nullptr : At(instance); }
  void GetValue(const void* instance, void* target) const override {
    if (FAccess.HeldObject) MemberNotCopyable(Name());
    // At() takes a non-const pointer, hence the cast; the field is only the source of the copy
    // here.
    CopyValue(Type(), target, At(const_cast<void*>(instance)), Name());
  }
  void SetValue(void* instance, const void* source) const override {
    if (FAccess.HeldObject) MemberNotCopyable(Name());
    CopyValue(Type(), At(instance), source, Name());
  }
  // HeldObject receives the address of the holder field, not that of the instance.
  void* GetObject(void* instance) const override {
    return FAccess.HeldObject ? FAccess.HeldObject(At(instance)) : At(instance);
  }
  bool CanAssignObject() const override { return FAccess.TakeObject != nullptr; }
  void AssignObject(void* instance, void* object) const override {
    if (FAccess.TakeObject) FAccess.TakeObject(At(instance), object);
    else TRttiMember::AssignObject(instance, object);
  }

 private:
  // The offset counts bytes, hence the char pointer: an instance at 1000 with offset 16 gives
  // 1016. The instance must point to the class the offset was measured from.
  void* At(void* instance) const { return static_cast<char*>(instance) + FOffset; }

  TFieldAccess FAccess;
  std::ptrdiff_t FOffset;
};

}  // namespace

std::unique_ptr<TRttiMember> MakeFieldMember(std::string name, const TFieldAccess& access, std::ptrdiff_t offset) {
  return std::make_unique<TStoredField>(std::move(name), access, offset);
}

// The offset is passed on twice: the member's own copy finds the field, while SetFieldOffset makes
// it known to CheckFieldPlaces, which skips members without one.
void AddField(TStructuredType& type, std::string_view name, const TFieldAccess& access, std::ptrdiff_t offset) {
  TRttiMember& added = type.AddMember(MakeFieldMember(std::string(name), access, offset));
  added.SetFieldOffset(offset);
}

TClassType& AddClass(std::string_view qualifiedName, std::type_index cppType, TValueOps ops,
                     TClassType::TCppOps cppOps, TTypeRef base) {
  // The downcast relies on Add returning the same object it was given.
  return static_cast<TClassType&>(
      TypeRegistry::Add(std::make_unique<TClassType>(std::string(qualifiedName), cppType, ops, cppOps, base)));
}

TRecordType& AddRecord(std::string_view qualifiedName, std::type_index cppType, TValueOps ops) {
  return static_cast<TRecordType&>(TypeRegistry::Add(
      std::make_unique<TRecordType>(TTypeKind::tkRecord, std::string(qualifiedName), cppType, ops)));
}

// The member count is passed apart from the names so that TypeRegistry::Check can compare them: 3
// names with a count of 4 are reported.
const TEnumerationType& AddEnumeration(std::string_view qualifiedName, std::type_index cppType, TValueOps ops,
                                       int byteSize, bool isSigned, std::vector<std::string> names,
                                       std::size_t memberCount) {
  return static_cast<const TEnumerationType&>(TypeRegistry::Add(std::make_unique<TEnumerationType>(
      std::string(qualifiedName), cppType, ops, byteSize, isSigned, std::move(names), memberCount)));
}

// Copies the names into strings of its own; the pointer must cover count entries.
const TEnumerationType& AddEnumeration(std::string_view qualifiedName, std::type_index cppType, TValueOps ops,
                                       int byteSize, bool isSigned, const std::string_view* names,
                                       std::size_t count) {
  // The names are those of the declaration, so their number is the member count.
  return AddEnumeration(qualifiedName, cppType, ops, byteSize, isSigned, std::vector<std::string>(names, names + count),
                        count);
}

}  // namespace korvant::persist_detail
