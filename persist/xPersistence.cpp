/*
 * Converts objects and values to JSON nodes and back, and moves the JSON text to and from strings,
 * streams and files. An entry point builds or parses a root node, puts a proxy of a short-lived
 * TJsonPersist on it and has the proxy walk the object. TJsonPersist finds interceptors, list
 * traits and classes, and converts single values with ValueToJson and JsonToValue. Registrations
 * live in each context and in one process-wide set behind a shared mutex; for the same name the
 * context's own comes first. Proxies and the nodes a context owns are valid only until Flush or
 * the end of that context.
 */
#include "persist/xPersistence.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <shared_mutex>
#include <sstream>

#include "core/KorvantAssert.h"
#include "core/TextUtils.h"
#include "persist/PersistFile.h"
#include "persist/xPersConvert.h"
#include "persist/xJsonUtils.h"
#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonAbstract.h"
#include "persist/xPersistenceMembers.h"

namespace korvant::xPersistence {

using namespace detail;

namespace {

// ----- Process-wide registrations --------------------------------------------------------------

struct TGlobalMaps {
  // Guards the three maps below. Lookups take it shared and registrations take it exclusively.
  std::shared_mutex Mutex;
  std::map<std::string, TRecordInterceptorClass> RecordInterceptors;
  std::map<std::string, TInstanceInterceptorClass> InstanceInterceptors;
  std::map<std::string, std::string> TypeMap;
};

// The static local is set up once, even when several threads arrive together. The maps are never
// destroyed, so code that runs during program exit can still use them.
TGlobalMaps& Globals() {
  static TGlobalMaps* maps = [] {
    auto* m = new TGlobalMaps;  // lives to the end of the program, like every registration
    m->RecordInterceptors[TypeOf<TGUID>().QualifiedName()] = &TGuidInterceptor::Create;
    // The lookup for instances also climbs the base classes, so these three entries serve classes
    // derived from them too.
    for (const TTypeInfo* image : {&TypeOf<TGraphic>(), &TypeOf<TPicture>(), &TypeOf<TImage>()})
      m->InstanceInterceptors[image->QualifiedName()] = &TImageInterceptor::Create;
    return m;
  }();
  return *maps;
}

// A null interceptor is ignored and does not remove an earlier entry; that is what the Unregister
// methods are for. A second registration under the same name replaces the first.
template <class M, class V>
void PutRegistration(M& map, const std::string& key, V value) {
  if (value == nullptr) return;
  map[key] = value;
}

// Returns a copy, so the result stays usable after the caller has let go of the lock. A missing
// key gives an empty value: null for interceptors and an empty text for type mappings.
template <class M>
auto FindIn(const M& map, const std::string& key) -> typename M::mapped_type {
  const auto it = map.find(key);
  return it == map.end() ? typename M::mapped_type{} : it->second;
}

// Refuses an empty old name and a mapping of a name to itself, compared without regard to ASCII
// case. An empty new name is stored, but ResolveClass treats it like no mapping.
bool StoreTypeMapping(std::map<std::string, std::string>& map, std::string_view aOld, std::string_view aNew) {
  if (aOld.empty() || SameTextAscii(aOld, aNew)) return false;
  map[std::string(aOld)] = std::string(aNew);
  return true;
}

// ----- Text of numbers, characters and sets ------------------------------------------------------

std::string NumberText(double aValue) { return TPersist_Json_Abstract::FormatNumber(aValue); }

// Writes the names in ordinal order with commas and no blanks. A set of the first and third of the
// names A, B and C becomes [A,C], and an empty set becomes [].
std::string SetToText(const TSetType& aType, const void* aData) {
  const TSetBits& bits = TSetType::Bits(aData);
  const auto& names = aType.ElementType().Names();
  std::string text = "[";
  bool first = true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!bits.Has(static_cast<int>(i))) continue;
    if (!first) text += ',';
    text += names[i];
    first = false;
  }
  return text + "]";
}

// Only adds members and never clears any, so the caller must pass a set that starts out empty. The
// brackets are optional and blanks around the names are ignored.
void TextToSet(const TSetType& aType, std::string_view aText, void* aData) {
  std::string text = Trim(aText);
  if (!text.empty() && text.front() == '[') text.erase(0, 1);
  if (!text.empty() && text.back() == ']') text.pop_back();
  TSetBits& bits = TSetType::Bits(aData);
  std::size_t start = 0;
  // The comparison includes the end, so the last name, which has no comma after it, is read as
  // well. For "A,C" the starts are 0 and 2; then start becomes 4, which is past the size of 3, and
  // the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const int ordinal = aType.ElementType().IndexOfName(Trim(std::string_view(text).substr(start, end - start)));
    if (ordinal >= 0) bits.Put(ordinal, true);  // names that are no members are dropped
    start = end + 1;
  }
}

// ----- Calendar ------------------------------------------------------------------------------------

std::string DayText(const TDateTimeParts& p) { return fmt::format("{:04}-{:02}-{:02}", p.Year, p.Month, p.Day); }

// Reads up to maxDigits digits and moves i past them, even when there are too few and the result
// is false. The limit on digits also keeps value from overflowing. For "2024-" with 4 and 4 it
// gives 2024 and leaves i at the dash.
bool ParseDigits(std::string_view s, std::size_t& i, int minDigits, int maxDigits, int& value) {
  int n = 0;
  value = 0;
  while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  return n >= minDigits;
}

// ----- Loading text ------------------------------------------------------------------------------

std::string StrictUtf8(std::string text) { return IsValidUtf8(text) ? text : std::string(); }

// The loader on the whole content with the stream's position.
std::string LoadJsonStringFromBytes(std::string_view aBytes, std::size_t aPosition) {
  std::string text;
  // The marker is looked for at the stream's position and not at the start of the content. The
  // length test comes first because substr throws for a position beyond the end.
  if (aBytes.size() >= 5 && aPosition + 4 <= aBytes.size() && HasCompressedMarker(aBytes.substr(aPosition))) {
    try {
      const std::string_view stream = aBytes.substr(aPosition + 4);
      // The limit on the inflated size grows out of the size of the packed data, so a small input
      // cannot demand any amount of memory.
      text = StrictUtf8(InflateZlib(stream, MaxInflatedSizeFor(stream.size())));
    } catch (const EPersistFileError&) {
      // Damaged packed data is not an error yet: the empty text leads on to the plain reading
      // below.
      text.clear();
    }
  }
  // The plain reading takes the whole content from its first byte, whatever the position was. It
  // also serves when the inflated text was empty or no valid UTF-8.
  if (text.empty()) text = StrictUtf8(std::string(aBytes));
  return text;
}

}  // namespace

// ----- Date texts -------------------------------------------------------------------------------

std::string DateToText(double aDate) { return DayText(DecodeDateTime(std::trunc(aDate))); }

std::string DateTimeToText(double aDateTime) {
  const TDateTimeParts p = DecodeDateTime(aDateTime);
  // A value at exactly midnight is written as a day alone. TextToDateTime leaves the time at zero
  // for such a text, so the value comes back unchanged.
  if (p.Hour == 0 && p.Minute == 0 && p.Second == 0 && p.MilliSecond == 0) return DayText(p);
  return fmt::format("{} {:02}:{:02}:{:02}:{:03}", DayText(p), p.Hour, p.Minute, p.Second, p.MilliSecond);
}

// Accepts a date, optionally followed by a blank and a time with at least hours and minutes. The
// year needs four digits, the other parts may be shorter: "2024-3-5 7:30" is read. Every character
// must be used up, so trailing text gives nullopt.
std::optional<double> TextToDateTime(std::string_view aText) {
  const std::string text = Trim(aText);
  const std::string_view s(text);
  std::size_t i = 0;
  int y = 0, m = 0, d = 0, hh = 0, nn = 0, ss = 0, zzz = 0;
  // The order of the conditions matters. Each one moves i onwards, and the length test stands
  // before each access to s[i].
  if (!ParseDigits(s, i, 4, 4, y) || i >= s.size() || s[i++] != '-' || !ParseDigits(s, i, 1, 2, m) ||
      i >= s.size() || s[i++] != '-' || !ParseDigits(s, i, 1, 2, d))
    return std::nullopt;
  if (i < s.size()) {
    if (s[i++] != ' ' || !ParseDigits(s, i, 1, 2, hh) || i >= s.size() || s[i++] != ':' ||
        !ParseDigits(s, i, 1, 2, nn))
      return std::nullopt;
    // Seconds are optional, but whatever follows the minutes must start with a colon.
    if (i < s.size() && (s[i++] != ':' || !ParseDigits(s, i, 1, 2, ss))) return std::nullopt;
    // The writer puts a colon before the milliseconds; a point is read as well.
    if (i < s.size() && ((s[i] != ':' && s[i] != '.') || !ParseDigits(s, ++i, 1, 3, zzz) || i != s.size()))
      return std::nullopt;
  }
  double value = 0;
  // The parser checks only the shape of the text. Whether the parts form a real date and time,
  // such as no month 13, is decided by the encoding.
  if (!TryEncodeDateTime(y, m, d, hh, nn, ss, zzz, value)) return std::nullopt;
  return value;
}

// ----- Attributes -----------------------------------------------------------------------------

TPersistInstanceOptions WithOlderDefaults(TPersistInstanceOptions aOptions) {
  // The listed options stand for what a caller leaves open: fields, nested objects included, no
  // creation, and type names in object lists.
  return TPersist::MergePersistInstanceOptions(
      {pidFields, pinIncludedNestedInstances, picNeverCreate, pitSaveTypeInObjectList}, aOptions);
}

TAttributePtr PersistInterceptor(TRecordInterceptorClass c) { return std::make_shared<PersistInterceptorAttribute>(c); }
TAttributePtr PersistInterceptor(TInstanceInterceptorClass c) {
  return std::make_shared<PersistInterceptorAttribute>(c);
}

// ----- GUID interceptor ----------------------------------------------------------------------

std::unique_ptr<TRecordInterceptor> TGuidInterceptor::Create(TJsonPersist* aJsonPersist) {
  return std::make_unique<TGuidInterceptor>(aJsonPersist);
}

// A GUID of zeros is saved as null and not as a text of zeros.
std::unique_ptr<TPersistValue> TGuidInterceptor::RecordToJson(const TValue& aRecord, const TRttiMember*) {
  const TGUID& g = aRecord.AsType<TGUID>();
  if (g == TGUID{}) return std::make_unique<TPersistValue_Null>(nullptr);
  return std::make_unique<TPersistValue_String>(nullptr, GUIDToString(g));
}

// Anything but a text gives a new value of the type. The null that RecordToJson writes for a zero
// GUID takes this way back.
TValue TGuidInterceptor::JsonToRecord(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember*) {
  const auto* text = dynamic_cast<const TPersistValue_String*>(aSource);
  if (text == nullptr) return TValue(aType);
  return TValue::From(StringToGUID(text->Value()));
}

// ----- Image interceptor ---------------------------------------------------------------------

namespace {

// The picture behind an instance of one of the three image classes, or null for a graphic.
TPicture* PictureOf(TObjectRef aInstance) {
  // TImage is tried first because its picture lies inside it. A TPicture is its own answer, and
  // any other class gives null.
  if (auto* image = aInstance.As<TImage>()) return &image->Picture();
  return aInstance.As<TPicture>();
}

}  // namespace

std::unique_ptr<TInstanceInterceptor> TImageInterceptor::Create(TJsonPersist* aJsonPersist) {
  return std::make_unique<TImageInterceptor>(aJsonPersist);
}

// The child object and its ImageData entry are written even when there is no graphic. The bytes
// are then empty, and SetInstanceValue takes them as no image.
void TImageInterceptor::AddInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance,
                                         const TRttiMember*, TPersistInstanceOptions) {
  std::vector<std::uint8_t> bytes;
  if (auto* graphic = aInstance.As<TGraphic>())
    bytes = graphic->SaveToBytes();
  else if (TPicture* picture = PictureOf(aInstance); picture != nullptr && picture->Graphic() != nullptr)
    bytes = picture->Graphic()->SaveToBytes();
  aParent.AddObject(aName)->JsonObject()->Add_String("ImageData", Base64Encode(bytes, true));
}

// A missing child leaves the image untouched. A child without ImageData counts as empty data,
// which is then loaded into a graphic that already exists.
void TImageInterceptor::SetInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance,
                                         const TRttiMember*, TPersistInstanceOptions) {
  TJsonObjectProxy* child = aParent.GetObject(aName);
  if (child == nullptr) return;
  const TPersistValue_String* text = child->JsonObject()->Get_String("ImageData");
  std::vector<std::uint8_t> bytes;
  try {
    // Decoding is finished before the target is touched, so a damaged text raises and leaves the
    // old image in place.
    if (text != nullptr) bytes = Base64Decode(text->Value());
  } catch (const EBase64Error& e) {
    // Turned into the error class used for conversions, with the member's name added, so callers
    // need not know about Base64.
    throw EConvertError(fmt::format("xPersistence: \"{}\": ImageData is no Base64: {}", aName, e.what()));
  }
  if (auto* graphic = aInstance.As<TGraphic>()) {
    graphic->LoadFromBytes(std::move(bytes));
  } else if (TPicture* picture = PictureOf(aInstance)) {
    // An existing graphic is refilled and not replaced, so pointers to it stay valid. A picture
    // without one gets a new graphic only when there are bytes to put into it.
    if (picture->Graphic() != nullptr)
      picture->Graphic()->LoadFromBytes(std::move(bytes));
    else if (!bytes.empty())
      picture->SetGraphic(std::make_unique<TGraphic>(std::move(bytes)));
  }
}

// ----- Context -----------------------------------------------------------------------------------

TJsonObjectProxy* TJsonPersist::CreateRootObject() {
  fOwnedValues.push_back(std::make_unique<TPersistValue_Object>(nullptr));
  return NewProxy<TJsonObjectProxy>(static_cast<TPersistValue_Object*>(fOwnedValues.back().get()));
}

TJsonArrayProxy* TJsonPersist::CreateRootArray() {
  fOwnedValues.push_back(std::make_unique<TPersistValue_Array>(nullptr));
  return NewProxy<TJsonArrayProxy>(static_cast<TPersistValue_Array*>(fOwnedValues.back().get()));
}

// Puts a proxy on a node that stays the caller's, so the node must outlive the use of the proxy.
// Use AdoptRoot first when the context should own it.
TJsonObjectProxy* TJsonPersist::SetRootObject(TPersistValue_Object* aJsonObject) {
  return aJsonObject == nullptr ? nullptr : NewProxy<TJsonObjectProxy>(aJsonObject);
}

TJsonArrayProxy* TJsonPersist::SetRootArray(TPersistValue_Array* aJsonArray) {
  return aJsonArray == nullptr ? nullptr : NewProxy<TJsonArrayProxy>(aJsonArray);
}

// The raw pointer is taken before the move, which empties aRoot. A null root is not stored and
// comes back as null.
TPersistValue_Object* TJsonPersist::AdoptRoot(std::unique_ptr<TPersistValue_Object> aRoot) {
  TPersistValue_Object* raw = aRoot.get();
  if (raw != nullptr) fOwnedValues.push_back(std::move(aRoot));
  return raw;
}

// Drops the caches, the proxies and the owned nodes, and makes every pointer handed out for them
// invalid. The proxies go before the nodes they point at. The registrations stay, so the context
// can be used again.
void TJsonPersist::Flush() {
  fConstructors.clear();
  fListInfos.clear();
  fOwnedProxies.clear();
  fOwnedValues.clear();
}

// Finds out whether a class is a list and how to handle it. The result is cached by the address of
// the class, and a class that is no list is cached as well, with Valid left false.
TJsonPersist::TListInfo TJsonPersist::GetListInfo(const TClassType& aType) {
  if (const auto it = fListInfos.find(&aType); it != fListInfos.end()) return it->second;
  TListInfo info;
  // Climbs from the class itself to its bases and stops at the first with list traits. A class
  // derived from a list is thus handled through its nearest list base, which is kept in Type.
  for (const TClassType* c = &aType; c != nullptr; c = c->HasBase() ? c->Base() : nullptr) {
    if (const TListTraits* t = c->ListTraits()) {
      // All lists need ItemType, Count and Clear. A list of objects also needs ObjectAt and
      // Append, a list of values Resize and ValueAt. Checking it here means later code can call
      // these without testing each for null.
      const bool complete = t->ItemType != nullptr && t->Count != nullptr && t->Clear != nullptr &&
                            (t->IsObjectList ? t->ObjectAt != nullptr && t->Append != nullptr
                                             : t->Resize != nullptr && t->ValueAt != nullptr);
      KORVANT_ASSERT(complete, "ListInfo invalid: " + aType.QualifiedName());
      info.Valid = true;
      info.Type = c;
      info.Traits = t;
      info.ItemType = &t->ItemType();
      break;
    }
  }
  fListInfos[&aType] = info;
  return info;
}

// The entry is stored under the qualified name, not the address of the type. It holds for this
// context only and is asked before the process-wide one.
void TJsonPersist::Register_RecordInterceptor(const TTypeInfo& aType, TRecordInterceptorClass aInterceptor) {
  PutRegistration(fRecordInterceptors, aType.QualifiedName(), aInterceptor);
}
void TJsonPersist::Register_InstanceInterceptor(const TTypeInfo& aType, TInstanceInterceptorClass aInterceptor) {
  PutRegistration(fInstanceInterceptors, aType.QualifiedName(), aInterceptor);
}
void TJsonPersist::Register_TypeMapping(std::string_view aOld, std::string_view aNew) {
  StoreTypeMapping(fTypeMap, aOld, aNew);
}
void TJsonPersist::Unregister_RecordInterceptor(const TTypeInfo& aType) { fRecordInterceptors.erase(aType.QualifiedName()); }
void TJsonPersist::Unregister_InstanceInterceptor(const TTypeInfo& aType) {
  fInstanceInterceptors.erase(aType.QualifiedName());
}
void TJsonPersist::Unregister_TypeMapping(std::string_view aOld) { fTypeMap.erase(std::string(aOld)); }

// Takes effect for every context, including those that already exist, because lookups read the
// process-wide map each time and keep no copy.
void TJsonPersist::Register_Global_RecordInterceptor(const TTypeInfo& aType, TRecordInterceptorClass aInterceptor) {
  std::unique_lock lock(Globals().Mutex);
  PutRegistration(Globals().RecordInterceptors, aType.QualifiedName(), aInterceptor);
}
void TJsonPersist::Register_Global_InstanceInterceptor(const TTypeInfo& aType, TInstanceInterceptorClass aInterceptor) {
  std::unique_lock lock(Globals().Mutex);
  PutRegistration(Globals().InstanceInterceptors, aType.QualifiedName(), aInterceptor);
}
void TJsonPersist::Register_Global_TypeMapping(std::string_view aOld, std::string_view aNew) {
  std::unique_lock lock(Globals().Mutex);
  StoreTypeMapping(Globals().TypeMap, aOld, aNew);
}
void TJsonPersist::Unregister_Global_RecordInterceptor(const TTypeInfo& aType) {
  std::unique_lock lock(Globals().Mutex);
  Globals().RecordInterceptors.erase(aType.QualifiedName());
}
void TJsonPersist::Unregister_Global_InstanceInterceptor(const TTypeInfo& aType) {
  std::unique_lock lock(Globals().Mutex);
  Globals().InstanceInterceptors.erase(aType.QualifiedName());
}
// Expects the name exactly as it was registered. Only the check in StoreTypeMapping ignores case;
// the map itself does not.
void TJsonPersist::Unregister_Global_TypeMapping(std::string_view aOld) {
  std::unique_lock lock(Globals().Mutex);
  Globals().TypeMap.erase(std::string(aOld));
}

// Asks from the most specific source to the most general: the member's attribute, the type's
// attribute, this context's registrations and last the process-wide ones. The result is null when
// none has an entry.
std::unique_ptr<TRecordInterceptor> TJsonPersist::FindRecordInterceptor(const TTypeInfo& aType,
                                                                         const TRttiMember* aMember) {
  TRecordInterceptorClass cls = nullptr;
  if (aMember != nullptr)
    if (auto* a = FindAttribute<PersistInterceptorAttribute>(aMember->Attributes())) cls = a->RecordInterceptorClass();
  if (cls == nullptr)
    if (auto* a = FindAttribute<PersistInterceptorAttribute>(aType.Attributes())) cls = a->RecordInterceptorClass();
  if (cls == nullptr) cls = FindIn(fRecordInterceptors, aType.QualifiedName());
  if (cls == nullptr) {
    // The lock ends with this block, before the factory is called. A factory that registers
    // something process-wide would otherwise block on the mutex its own thread holds.
    std::shared_lock lock(Globals().Mutex);
    cls = FindIn(Globals().RecordInterceptors, aType.QualifiedName());
  }
  return cls == nullptr ? nullptr : cls(this);
}

// The same order as for records, but the registrations are searched for the base classes too, so a
// class derived from TImage finds the entry for TImage.
std::unique_ptr<TInstanceInterceptor> TJsonPersist::FindInstanceInterceptor(const TClassType& aClass,
                                                                             const TRttiMember* aMember) {
  TInstanceInterceptorClass cls = nullptr;
  if (aMember != nullptr)
    if (auto* a = FindAttribute<PersistInterceptorAttribute>(aMember->Attributes()))
      cls = a->InstanceInterceptorClass();
  if (cls == nullptr)
    if (auto* a = FindAttribute<PersistInterceptorAttribute>(aClass.Attributes())) cls = a->InstanceInterceptorClass();
  // At each class the context's map is asked before the process-wide one. A process-wide entry for
  // the class itself therefore wins over a context entry for its base. The loop does not start
  // when an attribute has already settled it.
  for (const TClassType* c = &aClass; cls == nullptr && c != nullptr; c = c->HasBase() ? c->Base() : nullptr) {
    cls = FindIn(fInstanceInterceptors, c->QualifiedName());
    if (cls == nullptr) {
      std::shared_lock lock(Globals().Mutex);
      cls = FindIn(Globals().InstanceInterceptors, c->QualifiedName());
    }
  }
  return cls == nullptr ? nullptr : cls(this);
}

// Turns a stored type name into a class. An unknown name, or one that is no class, gives the
// fallback. A class that neither is the fallback nor derives from it raises, so stored data cannot
// bring in an unrelated class. A null fallback lifts that limit.
const TClassType* TJsonPersist::ResolveClass(std::string_view aQualifiedName, const TClassType* aFallback) {
  std::string name(aQualifiedName);
  // The two mappings run one after the other. If the context maps A to B and the process-wide map
  // has B to C, the name A ends as C. Each map is applied once, so mappings in a circle cannot
  // loop.
  if (auto mapped = FindIn(fTypeMap, name); !mapped.empty()) name = mapped;
  {
    std::shared_lock lock(Globals().Mutex);
    if (auto mapped = FindIn(Globals().TypeMap, name); !mapped.empty()) name = mapped;
  }
  const TTypeInfo* type = TypeRegistry::FindType(name);
  const TClassType* cls = type != nullptr ? type->AsClass() : nullptr;
  if (cls == nullptr) return aFallback;
  if (aFallback != nullptr && cls != aFallback && !cls->InheritsFrom(*aFallback))
    throw EPersistTypeError(fmt::format("xPersistence: the type \"{}\" is not a {}", aQualifiedName,
                                        aFallback->QualifiedName()));
  return cls;
}

// Caches the answer under the class name, a refusal included, until Flush clears it.
bool TJsonPersist::CanConstruct(const TClassType& aClass) {
  const auto it = fConstructors.find(aClass.QualifiedName());
  if (it != fConstructors.end()) return it->second;
  const bool can = aClass.CanCreate();
  fConstructors[aClass.QualifiedName()] = can;
  return can;
}

// Builds the node for one value, calling itself for elements and fields. A null pointer means that
// the type has no JSON form, and the caller leaves the entry out; this differs from a null node,
// which is written.
std::unique_ptr<TPersistValue> TJsonPersist::ValueToJson(const TTypeInfo& aType, const void* aData,
                                                         const TRttiMember* aMember) {
  using P = std::unique_ptr<TPersistValue>;
  auto str = [](std::string s) -> P { return std::make_unique<TPersistValue_String>(nullptr, std::move(s)); };
  auto num = [](double d) -> P {
    // JSON has no notation for infinity or NaN, so such numbers are written as null.
    if (!std::isfinite(d)) return std::make_unique<TPersistValue_Null>(nullptr);
    return std::make_unique<TPersistValue_Number>(nullptr, d);
  };
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      return num(static_cast<double>(aType.AsOrdinal()->Read(aData)));
    case TTypeKind::tkChar:
      return str(std::string(1, static_cast<char>(aType.AsOrdinal()->Read(aData))));
    case TTypeKind::tkWChar:
      return str(Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(aType.AsOrdinal()->Read(aData)))));
    case TTypeKind::tkEnumeration: {
      const TEnumerationType& e = *aType.AsEnumeration();
      const std::int64_t ordinal = e.Read(aData);
      if (aType.Identity() == TTypeIdentity::tiBoolean) return std::make_unique<TPersistValue_Boolean>(nullptr, ordinal != 0);
      // An ordinal without a name is written as a number, so the value still shows in the text.
      // This test must precede NameOf, which is called only for ordinals inside the list of names.
      if (ordinal < 0 || ordinal >= static_cast<std::int64_t>(e.Names().size())) return num(static_cast<double>(ordinal));
      return str(e.NameOf(ordinal));
    }
    case TTypeKind::tkFloat: {
      const double v = aType.AsFloat()->Read(aData);
      // Tested before the date branches, because a calendar date cannot be worked out from
      // infinity or NaN.
      if (!std::isfinite(v)) return std::make_unique<TPersistValue_Null>(nullptr);
      if (aType.Identity() == TTypeIdentity::tiDate) return str(DateToText(v));
      if (aType.Identity() == TTypeIdentity::tiDateTime) return str(DateTimeToText(v));
      return num(v);
    }
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
    case TTypeKind::tkVariant:
      // Only values actually held as std::string are converted; other text kinds give null and are
      // left out.
      if (aType.CppType() == typeid(std::string)) return str(*static_cast<const std::string*>(aData));
      return nullptr;
    case TTypeKind::tkSet:
      return str(SetToText(*aType.AsSet(), aData));
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray: {
      auto array = std::make_unique<TPersistValue_Array>(nullptr);
      // Fixed and dynamic arrays share the code. AsArray is null for a dynamic array, which is
      // what each of these choices tests.
      const TTypeInfo& element = aType.AsArray() ? aType.AsArray()->ElementType() : aType.AsDynArray()->ElementType();
      const std::size_t n = aType.AsArray() ? aType.AsArray()->Count() : aType.AsDynArray()->Length(aData);
      for (std::size_t i = 0; i < n; ++i) {
        const void* item = aType.AsArray() ? aType.AsArray()->At(aData, i) : aType.AsDynArray()->At(aData, i);
        // No member is passed for the elements, so an interceptor named on the array member does
        // not apply to them. They get theirs from the attribute of their type or from a
        // registration.
        if (auto json = ValueToJson(element, item, nullptr)) array->Add_PersistValue(std::move(json));
      }
      return array;
    }
    case TTypeKind::tkRecord: {
      // An interceptor replaces the walk over the fields entirely, including the check for
      // DoNotPersist.
      if (auto interceptor = FindRecordInterceptor(aType, aMember))
        return interceptor->RecordToJson(TValue(aType, aData), aMember);
      auto object = std::make_unique<TPersistValue_Object>(nullptr);
      for (const auto& field : aType.AsRecord()->DeclaredFields()) {
        if (FindAttribute<DoNotPersistAttribute>(field->Attributes()) != nullptr) continue;
        TValue value(field->Type());
        field->GetValue(aData, value.Data());
        if (auto json = ValueToJson(field->Type(), value.Data(), field.get()))
          object->Add_PersistValue(field->Name(), std::move(json));
      }
      return object;
    }
    default:
      return nullptr;  // classes and other kinds have no JSON form here
  }
}

// The reverse of ValueToJson. nullopt tells the caller to leave the target as it is, while a node
// of an unfitting kind mostly gives a new value of the type, which then replaces the old one.
std::optional<TValue> TJsonPersist::JsonToValue(const TPersistValue* aJson, const TTypeInfo& aType,
                                                const TRttiMember* aMember) {
  TValue result(aType);
  const auto* number = dynamic_cast<const TPersistValue_Number*>(aJson);
  const auto* text = dynamic_cast<const TPersistValue_String*>(aJson);
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      const TOrdinalType& o = *aType.AsOrdinal();
      if (number != nullptr) {
        // The fraction is cut off before the range test, so for a type that ends at 255 the number
        // 255.7 gives 255 and 256 does not fit.
        const double v = std::trunc(number->Value());
        // A number outside the type's range is no fitting value: the member gets zero.
        if (v >= static_cast<double>(o.MinValue()) && v <= static_cast<double>(o.MaxValue()))
          o.Write(result.Data(), static_cast<std::int64_t>(v));
      }
      return result;
    }
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar: {
      // A number is read through its text, so 7 gives the character '7' and not the character with
      // code 7.
      const std::string s = text != nullptr ? text->Value() : number != nullptr ? NumberText(number->Value()) : "";
      if (!s.empty()) {
        // Only the first character counts: one byte for tkChar and one UTF-16 unit for tkWChar.
        // The cast to unsigned char keeps bytes above 127 from turning negative.
        const std::int64_t c = aType.Kind() == TTypeKind::tkChar ? static_cast<unsigned char>(s[0])
                                                                 : static_cast<std::int64_t>(Utf8ToUtf16(s)[0]);
        aType.AsOrdinal()->Write(result.Data(), c);
      }
      return result;
    }
    case TTypeKind::tkEnumeration: {
      const TEnumerationType& e = *aType.AsEnumeration();
      if (aType.Identity() == TTypeIdentity::tiBoolean) {
        // Only a JSON boolean is taken. Texts such as "true" and numbers such as 1 leave the new
        // value as it is.
        if (const auto* b = dynamic_cast<const TPersistValue_Boolean*>(aJson)) e.Write(result.Data(), b->Value() ? 1 : 0);
        return result;
      }
      if (text != nullptr) {
        const int ordinal = e.IndexOfName(text->Value());
        if (ordinal < 0) return std::nullopt;  // no such member: the target keeps its value
        e.Write(result.Data(), ordinal);
      } else if (number != nullptr) {
        const double v = number->Value();
        // A number must be a whole ordinal that has a name. With three names 0, 1 and 2 are taken,
        // while 3, -1 and 1.5 leave the target unchanged.
        if (v != std::trunc(v) || v < 0 || v >= static_cast<double>(e.Names().size())) return std::nullopt;
        e.Write(result.Data(), static_cast<std::int64_t>(v));
      }
      return result;
    }
    case TTypeKind::tkFloat: {
      const TFloatType& f = *aType.AsFloat();
      const bool isDate = aType.Identity() == TTypeIdentity::tiDate || aType.Identity() == TTypeIdentity::tiDateTime;
      // Dates are read from text, and a plain number is taken as the date value itself. A text
      // that is no date leaves the new value as it is.
      if (isDate && text != nullptr) {
        if (auto d = TextToDateTime(text->Value()))
          f.Write(result.Data(), aType.Identity() == TTypeIdentity::tiDate ? std::trunc(*d) : *d);
      } else if (number != nullptr) {
        f.Write(result.Data(), number->Value());
      }
      return result;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
    case TTypeKind::tkVariant:
      if (aType.CppType() == typeid(std::string)) {
        auto& s = *static_cast<std::string*>(result.Data());
        // A number stored where a text is wanted is taken over as its text. Other kinds of node
        // leave the text as created.
        if (text != nullptr) s = text->Value();
        else if (number != nullptr) s = NumberText(number->Value());
      }
      return result;
    case TTypeKind::tkSet:
      if (text != nullptr) TextToSet(*aType.AsSet(), text->Value(), result.Data());
      return result;
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray: {
      const auto* array = dynamic_cast<const TPersistValue_Array*>(aJson);
      if (array == nullptr) return result;
      const TArrayType* fixed = aType.AsArray();
      const TTypeInfo& element = fixed ? fixed->ElementType() : aType.AsDynArray()->ElementType();
      std::size_t n = array->Count();
      // A fixed array takes no more than it has room for, and a dynamic one gets the length of the
      // source. With room for 3, five entries give the first three, while two entries leave the
      // third element as created.
      if (fixed) n = std::min(n, fixed->Count());
      else aType.AsDynArray()->SetLength(result.Data(), n);
      for (std::size_t i = 0; i < n; ++i) {
        auto item = JsonToValue(array->Get_Value(static_cast<std::ptrdiff_t>(i)), element, nullptr);
        // An element that does not convert, or whose type cannot be copied, keeps its place with
        // the value it was created with. The elements after it do not move up.
        if (!item || element.Ops().Copy == nullptr) continue;
        void* target = fixed ? fixed->At(result.Data(), i) : aType.AsDynArray()->At(result.Data(), i);
        element.Ops().Copy(target, item->Data());
      }
      return result;
    }
    case TTypeKind::tkRecord: {
      if (auto interceptor = FindRecordInterceptor(aType, aMember)) {
        TValue v = interceptor->JsonToRecord(aJson, aType, aMember);
        // An empty value from the interceptor means that it had no answer, and the new record is
        // returned instead.
        return v.IsEmpty() ? result : v;
      }
      const auto* object = dynamic_cast<const TPersistValue_Object*>(aJson);
      if (object == nullptr) return result;
      for (const auto& field : aType.AsRecord()->DeclaredFields()) {
        if (FindAttribute<DoNotPersistAttribute>(field->Attributes()) != nullptr) continue;
        const TPersistValue* node = object->Get_Value(field->Name());
        // The record is built anew, so a field missing from the node holds the created value and
        // not the one the target had before.
        if (node == nullptr) continue;
        if (auto v = JsonToValue(node, field->Type(), field.get())) field->SetValue(result.Data(), v->Data());
      }
      return result;
    }
    default:
      return result;
  }
}

// ----- Entry points ---------------------------------------------------------------------------

std::string TPersistUtils::Object_ToJson(TObjectRef aSourceObject, TPersistInstanceOptions aInstanceOptions,
                                         TPersistSaveOptions aSaveOptions, TPersistInstanceBehavior aBehavior) {
  // The node tree is local to the call. With an empty source object nothing is added, and the text
  // is that of an object without members.
  TPersistValue_Object root(nullptr);
  Object_ToJson(aSourceObject, &root, aInstanceOptions, aBehavior);
  return JsonObjectToString(&root, aSaveOptions.Text);
}

void TPersistUtils::Object_ToJson(TObjectRef aSourceObject, TPersistValue_Object* aTargetJsonObject,
                                  TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aBehavior) {
  if (aTargetJsonObject == nullptr || !aSourceObject) return;
  // The context lives for this call only, while the target node belongs to the caller and keeps
  // what was written. Only process-wide registrations and attributes therefore apply; for context
  // registrations, use a TJsonPersist of your own.
  TJsonPersist persist;
  TJsonObjectProxy* root = persist.SetRootObject(aTargetJsonObject);
  // The caller states how the object is to be treated. An object is not tested for being a list
  // here, so the behaviour must fit the class and must be the same when loading.
  switch (aBehavior) {
    case pibObject: root->AddInstanceValues(aSourceObject, aInstanceOptions); break;
    case pibList: root->AddListInstanceValues(aSourceObject); break;
    case pibObjectList: root->AddObjectListInstanceValues(aSourceObject, aInstanceOptions); break;
  }
}

void TPersistUtils::Object_SaveToStream(TObjectRef aSourceObject, std::ostream* aStream,
                                        TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions,
                                        TPersistInstanceBehavior aBehavior) {
  TPersistValue_Object root(nullptr);
  Object_ToJson(aSourceObject, &root, aInstanceOptions, aBehavior);
  Json_SaveToStream(&root, aStream, aSaveOptions);
}

void TPersistUtils::Object_SaveToFile(TObjectRef aSourceObject, const std::filesystem::path& aFile,
                                      TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions,
                                      TPersistInstanceBehavior aBehavior) {
  TPersistValue_Object root(nullptr);
  Object_ToJson(aSourceObject, &root, aInstanceOptions, aBehavior);
  Json_SaveToFile(&root, aFile, aSaveOptions);
}

// Text that is empty or does not parse gives false before the target object is touched.
bool TPersistUtils::Object_LoadFromJson(std::string_view aSourceJsonObject, TObjectRef aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aBehavior) {
  if (aSourceJsonObject.empty()) return false;
  std::unique_ptr<TPersistValue_Object> root = TryParseJsonObject(aSourceJsonObject);
  return root != nullptr && Object_LoadFromJson(root.get(), aTargetObject, aInstanceOptions, aBehavior);
}

// True means that a source and a target were there and the load ran through, not that a member
// changed. Errors raised during the load pass to the caller and may leave the target partly
// filled.
bool TPersistUtils::Object_LoadFromJson(TPersistValue_Object* aSourceJsonObject, TObjectRef aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aBehavior) {
  if (aSourceJsonObject == nullptr || !aTargetObject) return false;
  TJsonPersist persist;
  TJsonObjectProxy* root = persist.SetRootObject(aSourceJsonObject);
  switch (aBehavior) {
    case pibObject: root->SetInstanceValues(aTargetObject, aInstanceOptions); break;
    case pibList: root->SetListInstanceValues(aTargetObject, false); break;
    case pibObjectList: root->SetObjectListInstanceValues(aTargetObject, aInstanceOptions, false); break;
  }
  return true;
}

bool TPersistUtils::Object_LoadFromStream(std::istream* aStream, TObjectRef aTargetObject,
                                          TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aBehavior) {
  std::unique_ptr<TPersistValue_Object> root;
  // The short circuit matters: root is set only when the first call succeeds.
  return Json_LoadFromStream(aStream, root) && Object_LoadFromJson(root.get(), aTargetObject, aInstanceOptions, aBehavior);
}

bool TPersistUtils::Object_LoadFromFile(const std::filesystem::path& aFile, TObjectRef aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions, TPersistInstanceBehavior aBehavior) {
  std::unique_ptr<TPersistValue_Object> root;
  return Json_LoadFromFile(aFile, root) && Object_LoadFromJson(root.get(), aTargetObject, aInstanceOptions, aBehavior);
}

namespace {

// Gives the bytes to be stored. aWrite separates a form with content from a compression value that
// is neither of the two, for which nothing is to be written.
std::string FileForm(const TPersistValue_Object* aSource, TPersistSaveOptions aSaveOptions, bool& aWrite) {
  const std::string text = TPersistUtils::JsonObjectToString(aSource, aSaveOptions.Text);
  aWrite = true;
  switch (aSaveOptions.Compression) {
    case pscCompressed:
      // The marker goes in front of the packed data, and the loader skips these four bytes before
      // it inflates. The length is given explicitly, so a zero byte in the marker would not end
      // the text early.
      return std::string(reinterpret_cast<const char*>(cCompressedMarker.data()), cCompressedMarker.size()) +
             DeflateZlib(text);
    case pscUncompressed: return text;
  }
  aWrite = false;
  return {};
}

}  // namespace

void TPersistUtils::Json_SaveToStream(const TPersistValue_Object* aSourceJsonObject, std::ostream* aStream,
                                      TPersistSaveOptions aSaveOptions) {
  if (aSourceJsonObject == nullptr || aStream == nullptr) return;
  bool write = false;
  const std::string bytes = FileForm(aSourceJsonObject, aSaveOptions, write);
  // Writes at the stream's present position and leaves the stream's state for the caller to check.
  if (write) aStream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TPersistUtils::Json_SaveToFile(const TPersistValue_Object* aSourceJsonObject, const std::filesystem::path& aFile,
                                    TPersistSaveOptions aSaveOptions) {
  if (aSourceJsonObject == nullptr) return;
  bool write = false;
  const std::string bytes = FileForm(aSourceJsonObject, aSaveOptions, write);
  // The text is complete before the file is touched, so an error while building it leaves the
  // existing file alone. If there is no form to write, the file is saved empty.
  SaveBytesToFileAtomic(aFile, write ? bytes : std::string());
}

// aTarget is cleared first, so after a failure it never holds the tree of an earlier load. The
// result is true exactly when it holds a new one.
bool TPersistUtils::Json_LoadFromStream(std::istream* aStream, std::unique_ptr<TPersistValue_Object>& aTarget) {
  aTarget.reset();
  const std::string text = LoadJsonString(aStream);
  if (!text.empty()) aTarget = TryParseJsonObject(text);
  return aTarget != nullptr;
}

// Here the context takes over the tree, so the proxy stays usable after the call, until the
// context is flushed or destroyed. On failure the proxy is null.
bool TPersistUtils::Json_LoadFromStream(std::istream* aStream, TJsonPersist* aJsonPersist,
                                        TJsonObjectProxy*& aTargetJsonObjectProxy) {
  aTargetJsonObjectProxy = nullptr;
  if (aJsonPersist == nullptr) return false;
  std::unique_ptr<TPersistValue_Object> root;
  if (!Json_LoadFromStream(aStream, root)) return false;
  // The tree must be adopted before the proxy is made, since SetRootObject itself takes no
  // ownership.
  aTargetJsonObjectProxy = aJsonPersist->SetRootObject(aJsonPersist->AdoptRoot(std::move(root)));
  return true;
}

bool TPersistUtils::Json_LoadFromFile(const std::filesystem::path& aFile, std::unique_ptr<TPersistValue_Object>& aTarget) {
  aTarget.reset();
  const std::string text = LoadJsonString(aFile);
  if (!text.empty()) aTarget = TryParseJsonObject(text);
  return aTarget != nullptr;
}

// Works like the stream version with a context: the tree belongs to aJsonPersist, and the proxy is
// null unless the result is true.
bool TPersistUtils::Json_LoadFromFile(const std::filesystem::path& aFile, TJsonPersist* aJsonPersist,
                                      TJsonObjectProxy*& aTargetJsonObjectProxy) {
  aTargetJsonObjectProxy = nullptr;
  if (aJsonPersist == nullptr) return false;
  std::unique_ptr<TPersistValue_Object> root;
  if (!Json_LoadFromFile(aFile, root)) return false;
  aTargetJsonObjectProxy = aJsonPersist->SetRootObject(aJsonPersist->AdoptRoot(std::move(root)));
  return true;
}

std::string TPersistUtils::LoadJsonString(std::istream* aStream) {
  if (aStream == nullptr) return {};
  // tellg gives -1 for a stream that has failed, and such a stream loads as nothing.
  const std::streampos start = aStream->tellg();
  if (start < 0) return {};
  aStream->seekg(0, std::ios::beg);
  // Reads all the content from the beginning and not just the rest. The earlier position only
  // tells where the marker for packed data is to be looked for.
  const std::string bytes{std::istreambuf_iterator<char>(*aStream), std::istreambuf_iterator<char>()};
  aStream->clear();
  // The stream is left at its end, not at the position it had before the call.
  aStream->seekg(0, std::ios::end);
  return LoadJsonStringFromBytes(bytes, static_cast<std::size_t>(start));
}

std::string TPersistUtils::LoadJsonString(const std::filesystem::path& aFile) {
  try {
    const std::optional<std::string> bytes = ReadFileBytes(aFile);
    // A file is always looked at from its first byte, hence the position 0. A missing optional
    // gives the same empty text as an unreadable file.
    return bytes ? LoadJsonStringFromBytes(*bytes, 0) : std::string();
  } catch (const EPersistFileError&) {
    return {};  // an unreadable file loads as nothing
  }
}

std::unique_ptr<TPersistValue_Object> TPersistUtils::TryParseJsonObject(std::string_view aString) {
  return TPersist_Json().TryParseJsonObject(aString, nullptr);
}

std::string TPersistUtils::JsonObjectToString(const TPersistValue_Object* aJsonObject, TPersistSaveOutput aTextOptions) {
  switch (aTextOptions) {
    case psoCompact: return TJsonUtils::ToCompactString(aJsonObject);
    case psoPrettyPrint: return TJsonUtils::ToIndentedString(aJsonObject);
  }
  // Reached only for a value that is none of the options listed; the text is then empty.
  return {};
}

// Looks for the marker at the present position. With aResetPosition the stream goes to its
// beginning afterwards, not to where it was. Without it, the stream stands behind the four bytes
// if they were read.
bool TPersistUtils::IsCompressed(std::istream& aStream, bool aResetPosition) {
  const std::streampos start = aStream.tellg();
  if (start < 0) return false;
  aStream.seekg(0, std::ios::end);
  const std::streamoff size = aStream.tellg();
  aStream.seekg(start);
  bool result = false;
  // The same limits as in the loader: at least 5 bytes in all and 4 from the position on. With 10
  // bytes and the position 7 only 3 are left, so nothing is read and the answer is false.
  if (size >= 5 && size - start >= 4) {
    char head[4];
    aStream.read(head, 4);
    result = aStream.gcount() == 4 && HasCompressedMarker(std::string_view(head, 4));
  }
  // Clears what a short read may have left behind, because seekg does nothing on a failed stream.
  aStream.clear();
  if (aResetPosition) aStream.seekg(0, std::ios::beg);
  return result;
}

bool TPersistUtils::IsCompressed(const std::filesystem::path& aFile) {
  try {
    const std::optional<std::string> bytes = ReadFileBytes(aFile);
    // Tests only the length and the marker. The packed data behind it is not inflated, so true
    // does not promise that the file loads.
    return bytes && bytes->size() >= 5 && HasCompressedMarker(*bytes);
  } catch (const EPersistFileError&) {
    return false;
  }
}

std::string TPersistUtils::Stream_SaveToBase64String(std::istream* aSourceStream) {
  if (aSourceStream == nullptr) return {};
  // A stream that was read past its end is in a failed state, in which seekg would do nothing.
  // Clearing it first lets the whole content be read again from the beginning.
  aSourceStream->clear();
  aSourceStream->seekg(0, std::ios::beg);
  const std::string bytes{std::istreambuf_iterator<char>(*aSourceStream), std::istreambuf_iterator<char>()};
  return Base64Encode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), true);
}

bool TPersistUtils::Stream_LoadFromBase64String(std::string_view aSourceBase64String, std::ostream* aTargetStream) {
  if (aTargetStream == nullptr) return false;
  std::vector<std::uint8_t> bytes;
  try {
    // Decodes everything into memory before the first byte is written. An empty result is still a
    // success and writes nothing.
    bytes = Base64Decode(aSourceBase64String);
  } catch (const EBase64Error&) {
    return false;  // a damaged text writes nothing rather than part of the bytes
  }
  aTargetStream->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return true;
}

}  // namespace korvant::xPersistence
