#pragma once
// Attributes that steer the persistence of classes and members, the option types of a save or
// load, and the options of one persistence context with their process-wide defaults.
//
//   KORVANT_PERSIST_CLASS_WITH(Update, TManifest, void, fName, fCache) {
//     c.Attr("fName", Persist("name"));
//     c.Attr("fCache", DoNotPersist());
//   }

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persist/TypeRegistry.h"
#include "persist/xPersValue.h"

namespace korvant {

// ----- Option types (one byte each; ordinal order as listed) -------------------------------

enum TPersistInstanceData : std::uint8_t {
  pidNone,                // no members
  pidFields,              // all fields
  pidDeclaredFields,      // own fields only
  pidProperties,          // all properties
  pidDeclaredProperties,  // own properties only
  pidUnchanged
};
enum TPersistInstanceNested : std::uint8_t { pinExcludeNestedInstances, pinIncludedNestedInstances, pinUnchanged };
enum TPersistInstanceCreate : std::uint8_t { picNeverCreate, picCreateIfNil, picUnchanged };
enum TPersistInstanceTypeName : std::uint8_t {
  pitNeverSaveType, pitAlwaysSaveType, pitSaveTypeInObjectList, pitUnchanged
};
enum TPersistNameConversion : std::uint8_t { pncNone, pncPascalCase_CamelCase };

// The four choices every save and load of an object takes. The *Unchanged values keep the
// choice in force when options are merged.
struct TPersistInstanceOptions {
  TPersistInstanceData PersistInstanceData = pidUnchanged;
  TPersistInstanceNested PersistInstanceNested = pinUnchanged;
  TPersistInstanceCreate PersistInstanceCreate = picUnchanged;
  TPersistInstanceTypeName PersistInstanceTypeName = pitUnchanged;

  static constexpr TPersistInstanceOptions Create(TPersistInstanceData aInstanceData,
                                                  TPersistInstanceNested aInstanceNested,
                                                  TPersistInstanceCreate aInstanceCreate,
                                                  TPersistInstanceTypeName aInstanceTypeName) {
    return {aInstanceData, aInstanceNested, aInstanceCreate, aInstanceTypeName};
  }
  static constexpr TPersistInstanceOptions Create(TPersistInstanceData a) {
    return {a, pinUnchanged, picUnchanged, pitUnchanged};
  }
  static constexpr TPersistInstanceOptions Create(TPersistInstanceNested a) {
    return {pidUnchanged, a, picUnchanged, pitUnchanged};
  }
  static constexpr TPersistInstanceOptions Create(TPersistInstanceCreate a) {
    return {pidUnchanged, pinUnchanged, a, pitUnchanged};
  }
  static constexpr TPersistInstanceOptions Create(TPersistInstanceTypeName a) {
    return {pidUnchanged, pinUnchanged, picUnchanged, a};
  }
  friend bool operator==(const TPersistInstanceOptions&, const TPersistInstanceOptions&) = default;
};
static_assert(sizeof(TPersistInstanceOptions) == 4);

// The options of the project file and of most object saves of the suite.
inline constexpr TPersistInstanceOptions cProjectInstanceOptions =
    TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picNeverCreate, pitSaveTypeInObjectList);

// ----- Attributes ---------------------------------------------------------------------------

// Persisted also where only marked members are; a non-empty Name replaces the member's key.
class PersistAttribute : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.Types.PersistAttribute";
  PersistAttribute() = default;
  explicit PersistAttribute(std::string aName) : fName(std::move(aName)) {}
  std::string_view QualifiedClassName() const override { return ClassName; }
  const std::string& Name() const { return fName; }

 private:
  std::string fName;
};

// Options for the object a member holds, merged over those in force.
class PersistInstanceAttribute : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.Types.PersistInstanceAttribute";
  explicit PersistInstanceAttribute(TPersistInstanceOptions aInstanceOptions) : fInstanceOptions(aInstanceOptions) {}
  std::string_view QualifiedClassName() const override { return ClassName; }
  const TPersistInstanceOptions& InstanceOptions() const { return fInstanceOptions; }

 private:
  TPersistInstanceOptions fInstanceOptions;
};

// The member holds a list that the automatic list persistence handles.
class PersistListAttribute : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.Types.PersistListAttribute";
  PersistListAttribute(bool aClearBeforeLoad, bool aCompact) : fClearBeforeLoad(aClearBeforeLoad), fCompact(aCompact) {}
  std::string_view QualifiedClassName() const override { return ClassName; }
  bool ClearBeforeLoad() const { return fClearBeforeLoad; }
  bool Compact() const { return fCompact; }
  void SetCompact(bool aCompact) { fCompact = aCompact; }

 private:
  bool fClearBeforeLoad;
  bool fCompact;
};

class PersistObjectListAttribute : public PersistListAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.Types.PersistObjectListAttribute";
  using PersistListAttribute::PersistListAttribute;
  std::string_view QualifiedClassName() const override { return ClassName; }
};

class DoNotPersistAttribute : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.Types.DoNotPersistAttribute";
  std::string_view QualifiedClassName() const override { return ClassName; }
};

class DoNotValidateAttribute : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.Types.DoNotValidateAttribute";
  std::string_view QualifiedClassName() const override { return ClassName; }
};

// On a class or record: keys the unused-data check ignores (aKeys split at every ",", no trimming).
class DoNotValidateKeysAttribute : public TCustomAttribute {
 public:
  static constexpr std::string_view ClassName = "xPers.Types.DoNotValidateKeysAttribute";
  explicit DoNotValidateKeysAttribute(std::string_view aKeys);
  std::string_view QualifiedClassName() const override { return ClassName; }
  const std::vector<std::string>& Keys() const { return fKeys; }

 private:
  std::vector<std::string> fKeys;
};

// What a list attribute asks for, by name: PersistList({.ClearBeforeLoad = true}).
struct TPersistListOptions {
  bool ClearBeforeLoad = false;  // empty the list before the items are read
  bool Compact = false;          // items as a plain array without the object around it
};

// Shorthands for declarations: c.Attr("FName", Persist("name")).
TAttributePtr Persist();
TAttributePtr Persist(std::string aName);
TAttributePtr PersistInstance(TPersistInstanceOptions aInstanceOptions);
TAttributePtr PersistInstance(TPersistInstanceData aInstanceData, TPersistInstanceNested aInstanceNested,
                              TPersistInstanceCreate aInstanceCreate, TPersistInstanceTypeName aInstanceTypeName);
TAttributePtr PersistList(TPersistListOptions aOptions = {});
TAttributePtr PersistObjectList(TPersistListOptions aOptions = {});
TAttributePtr DoNotPersist();
TAttributePtr DoNotValidate();
TAttributePtr DoNotValidateKeys(std::string_view aKeys);

// ----- Options of one save or load --------------------------------------------------------

class TPersistOptions {
 public:
  TPersistOptions() { Reset(); }
  void Reset();
  // Reset, then copy every option from aSource when given.
  void Assign(const TPersistOptions* aSource);

  bool AutoList_RequireAttributes;
  bool AutoList_Compact;
  bool PersistEnumAsString;
  bool PersistSetAsArray;
  bool PersistDateTimeAsIsoString;
  bool PersistInfinityAsString;
  bool PersistNanAsString;
  bool AllowLoadFromUntyped;
  TPersistNameConversion NameConversion;
  std::string NameItemsArray;
  std::string NameTypeString;
  bool Diag_NumberConvertError;
  bool Diag_DateTimeConvertError;
  bool Diag_EnumConvertError;
  bool Diag_UnhandledFieldOrPropType;
  bool Diag_TypeNotFound;
  bool Diag_ListTypeError;
  bool Diag_InfiniteLoop;
  bool Diag_NoDefaultConstructor;
  bool Diag_SuspiciousConstructorChain;
  bool Validation_AllFieldsOrPropsRequired;
  bool Validation_NoUnusedData;
  // A present value that does not fit its member (a text for a number, a number for an object,
  // a number with a fraction for a whole number) raises instead of leaving the member as it was
  // or cutting the fraction off: for files whose content must come back exactly as saved.
  bool Validation_ValueFitsMember;

  // The process-wide defaults that every new context starts from. Reads and changes are
  // guarded; a change affects only contexts created afterwards.
  static TPersistOptions GlobalDefaults();
  static void SetGlobalDefaults(const TPersistOptions& aOptions);
};

}  // namespace korvant
