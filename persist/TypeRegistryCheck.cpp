// The registration check: the mistakes a declaration can still make (or that the registry's
// own builders allow), each reported with the class and the member it concerns.

#include <map>
#include <set>

#include "core/TextUtils.h"
#include "persist/TypeRegistry.h"
#include "persist/xPersTypes.h"

namespace korvant {

namespace {

void CheckMemberType(const TTypeInfo& owner, const TRttiMember& member, std::vector<std::string>& problems) {
  try {
    const TTypeInfo& type = member.Type();
    if (member.CanAssignObject() && type.Kind() != TTypeKind::tkClass)
      problems.push_back("Object holder of no class: " + owner.QualifiedName() + "." + member.Name());
  } catch (const std::exception& e) {
    problems.push_back("Member " + owner.QualifiedName() + "." + member.Name() + ": " + e.what());
  }
}

// The key a member is stored under: the name a Persist attribute gives, else the member's name.
std::string KeyOf(const TRttiMember& member) {
  if (const auto* persist = FindAttribute<PersistAttribute>(member.Attributes()); persist && !persist->Name().empty())
    return persist->Name();
  return member.Name();
}

// Keys must be unique over the class and its bases (compared as the loaders find them, without
// regard to case), separately for fields and for properties.
void CheckKeys(const TTypeInfo& owner, const std::vector<const TRttiMember*>& members,
               std::vector<std::string>& problems) {
  std::map<std::string, const TRttiMember*> seen;
  for (const TRttiMember* m : members) {
    const std::string key = KeyOf(*m);
    auto [it, inserted] = seen.emplace(LowerCaseAscii(key), m);
    if (!inserted) problems.push_back(owner.QualifiedName() + ": duplicate key \"" + key + "\"");
  }
}

// Two fields of one declaring class at the same place: one field saved under two keys.
void CheckFieldPlaces(const TStructuredType& type, std::vector<std::string>& problems) {
  std::map<std::ptrdiff_t, const TRttiMember*> places;
  for (const auto& m : type.DeclaredFields()) {
    if (!m->FieldOffset()) continue;
    auto [it, inserted] = places.emplace(*m->FieldOffset(), m.get());
    if (!inserted)
      problems.push_back(type.QualifiedName() + ": keys \"" + it->second->Name() + "\" and \"" + m->Name() +
                         "\" name the same field");
  }
}

// A declared class must name the nearest persisted class among its C++ bases as its base;
// skipping it would save the object without that class's fields.
// Answers whether the base chain can be walked.
bool CheckBase(const TClassType& type, std::vector<std::string>& problems) {
  const TClassType* declared = nullptr;
  try {
    for (const TClassType* c = &type; c; c = c->Base())
      if (c == &type) declared = c->Base();
  } catch (const std::exception& e) {
    problems.push_back("Base of " + type.QualifiedName() + ": " + e.what());
    return false;
  }
  if (!type.NearestPersistedBaseKnown()) return true;
  const TClassType* nearest = type.NearestPersistedBase();
  if (nearest == declared) return true;
  // A base that did not declare itself (a generic list) cannot be seen by the probe.
  if (!nearest && declared && !declared->NearestPersistedBaseKnown()) return true;
  problems.push_back(type.QualifiedName() + ": registered " +
                     (declared ? "with base " + declared->QualifiedName() : std::string("without a base")) +
                     ", but its nearest persisted base class is " +
                     (nearest ? nearest->QualifiedName() : std::string("none")));
  return true;
}

}  // namespace

std::vector<std::string> TypeRegistry::Check(const TTypeInfo& type) {
  std::vector<std::string> problems;
  if (const TStructuredType* s = type.AsStructured()) {
    for (const auto& m : s->DeclaredFields()) CheckMemberType(type, *m, problems);
    for (const auto& m : s->DeclaredProperties()) CheckMemberType(type, *m, problems);
    CheckFieldPlaces(*s, problems);
  }
  if (const TClassType* c = type.AsClass()) {
    if (CheckBase(*c, problems)) {
      CheckKeys(type, c->GetFields(), problems);
      CheckKeys(type, c->GetProperties(), problems);
    }
  } else if (const TRecordType* r = type.AsRecord()) {
    std::vector<const TRttiMember*> fields;
    for (const auto& m : r->DeclaredFields()) fields.push_back(m.get());
    CheckKeys(type, fields, problems);
  }
  if (const TEnumerationType* e = type.AsEnumeration(); e && e->Identity() != TTypeIdentity::tiBoolean) {
    if (e->Names().empty()) problems.push_back("Enumeration without names: " + e->QualifiedName());
    else if (e->Names().size() != e->MemberCount())
      problems.push_back(e->QualifiedName() + ": " + std::to_string(e->Names().size()) + " names for " +
                         std::to_string(e->MemberCount()) + " members");
  }
  return problems;
}

}  // namespace korvant
