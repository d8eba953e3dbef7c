#pragma once
// The value tree through which every persisted JSON file is read and written: one node class
// per JSON kind (plus binary data), owned top-down by unique_ptr, with the typed accessors the
// engine and the backends use. Object keys keep their insertion order; the printers and the
// engine can sort them with the logical key order (case-insensitive, digit runs by value).
//
// Conversions between typed member values and nodes, and the object walk, belong to the
// engine (persist/xPers.h); the tree only knows the context that owns it.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvant {

// ----- Save options read by the backends ---------------------------------------------------

enum TPersistSaveCompressed : std::uint8_t { pscCompressed, pscUncompressed };
enum TPersistSaveOutput : std::uint8_t { psoCompact, psoPrettyPrint };

struct TPersistSaveOptions {
  TPersistSaveCompressed Compression = pscCompressed;
  TPersistSaveOutput Text = psoCompact;
};

// ----- Logical key order -----------------------------------------------------------------------

// <0, 0, >0. Letters compare without regard to (ASCII) case, every run of decimal digits
// compares by its numeric value ("Item2" < "item10"); other bytes compare by value.
int CompareLogical(std::string_view a, std::string_view b);

class TPersistValue;
using TPersistValuePair = std::pair<std::string, TPersistValue*>;

class TPersistValue_Pair_Comparer {
 public:
  int Compare(const TPersistValuePair& a, const TPersistValuePair& b) const {
    return CompareLogical(a.first, b.first);
  }
  // Stable: pairs whose keys compare equal keep their order, so output stays reproducible.
  void Sort(std::vector<TPersistValuePair>& aPairs) const;
};

// ----- Base64 as stored in JSON strings ------------------------------------------------------

inline constexpr std::string_view cBase64Preamble = "data:;base64,";

class EBase64Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsBase64String(std::string_view aText);
// Standard Base64; with aLineBreaks a CR LF follows every 76th character (also the last one).
std::string Base64Encode(const std::vector<std::uint8_t>& aBytes, bool aLineBreaks);
// Drops a leading preamble and ignores CR and LF; throws EBase64Error on anything else that is
// not Base64 (unknown characters, misplaced padding, a dangling single character).
std::vector<std::uint8_t> Base64Decode(std::string_view aText);

// ----- Nodes -------------------------------------------------------------------------------------

enum class TPersistValueKind : std::uint8_t { Object, Array, String, Number, Boolean, Null, Binary };

class TPersistValue_Object;
class TPersistValue_Array;
struct TPersistValueRelease;
class TPersistValue_String;
class TPersistValue_Number;
class TPersistValue_Boolean;
class TPersistValue_Null;
class TPersistValue_Binary;

// What a tree needs from the persistence context that owns it. The engine's TPersist derives
// from this class and makes non-finite numbers follow its options; a tree without a context
// (nullptr) uses the defaults: infinities and NaN become null.
class TPersistValueContext {
 public:
  TPersistValueContext() = default;
  virtual ~TPersistValueContext() = default;
  TPersistValueContext(const TPersistValueContext&) = delete;
  TPersistValueContext& operator=(const TPersistValueContext&) = delete;

  virtual std::unique_ptr<TPersistValue> FromDouble(double aValue);
  std::unique_ptr<TPersistValue> FromNull();
  std::unique_ptr<TPersistValue> FromBoolean(bool aValue);
  std::unique_ptr<TPersistValue> FromString(std::string aValue);
  const TPersistValue_Pair_Comparer& PairComparer() const { return fPairComparer; }

  // The default conversion of a double, for trees without a context.
  static std::unique_ptr<TPersistValue> DefaultFromDouble(TPersistValueContext* aContext,
                                                          double aValue);

 private:
  TPersistValue_Pair_Comparer fPairComparer;
};

class TPersistValue {
 public:
  virtual ~TPersistValue() = default;
  TPersistValue(const TPersistValue&) = delete;
  TPersistValue& operator=(const TPersistValue&) = delete;

  // Held in the node rather than asked of a virtual function: the typed accessors test it for
  // every child they hand out.
  TPersistValueKind Kind() const { return fKind; }
  TPersistValueContext* ParentPersist() const { return fPersist; }

  // Meta entries tell a printer or an interceptor how to print a node ("SortObjectKeys").
  void Meta_Add(const std::string& aKey, const std::string& aValue);
  void Meta_Assign(const TPersistValue* aSource);
  bool Meta_HasKey(std::string_view aKey) const;
  bool Meta_TryGetValue(std::string_view aKey, std::string& aValue) const;
  bool HasMeta() const { return fMeta != nullptr; }

 protected:
  TPersistValue(TPersistValueContext* aParentPersist, TPersistValueKind aKind)
      : fPersist(aParentPersist), fKind(aKind) {}

 private:
  TPersistValueContext* fPersist;
  std::unique_ptr<std::map<std::string, std::string, std::less<>>> fMeta;
  TPersistValueKind fKind;
};

// The node as T when it is of T's class (any node for T = TPersistValue), else null. A test of
// the stored kind instead of a dynamic_cast: loading asks this for every member it reads.
template <class T, class V>
auto PersistValueAs(V* aValue) -> std::conditional_t<std::is_const_v<V>, const T*, T*> {
  using Target = std::conditional_t<std::is_const_v<V>, const T*, T*>;
  if constexpr (std::is_same_v<std::remove_const_t<T>, TPersistValue>) {
    return aValue;
  } else {
    return aValue != nullptr && aValue->Kind() == T::cKind ? static_cast<Target>(aValue) : nullptr;
  }
}

class TPersistValue_String final : public TPersistValue {
 public:
  explicit TPersistValue_String(TPersistValueContext* aParentPersist, std::string aValue = {})
      : TPersistValue(aParentPersist, cKind), fValue(std::move(aValue)) {}
  static constexpr TPersistValueKind cKind = TPersistValueKind::String;
  const std::string& Value() const { return fValue; }
  void SetValue(std::string aValue) { fValue = std::move(aValue); }

 private:
  std::string fValue;
};

class TPersistValue_Number final : public TPersistValue {
 public:
  explicit TPersistValue_Number(TPersistValueContext* aParentPersist, double aValue = 0.0)
      : TPersistValue(aParentPersist, cKind), fValue(aValue) {}
  static constexpr TPersistValueKind cKind = TPersistValueKind::Number;
  double Value() const { return fValue; }
  void SetValue(double aValue) { fValue = aValue; }
  // Truncate toward zero. A value outside the target range (or NaN) throws std::range_error
  // instead of wrapping around into a wrong number.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;

 private:
  double fValue;
};

class TPersistValue_Boolean final : public TPersistValue {
 public:
  explicit TPersistValue_Boolean(TPersistValueContext* aParentPersist, bool aValue = false)
      : TPersistValue(aParentPersist, cKind), fValue(aValue) {}
  static constexpr TPersistValueKind cKind = TPersistValueKind::Boolean;
  bool Value() const { return fValue; }
  void SetValue(bool aValue) { fValue = aValue; }

 private:
  bool fValue;
};

class TPersistValue_Null final : public TPersistValue {
 public:
  explicit TPersistValue_Null(TPersistValueContext* aParentPersist) : TPersistValue(aParentPersist, cKind) {}
  static constexpr TPersistValueKind cKind = TPersistValueKind::Null;
};

class TPersistValue_Binary final : public TPersistValue {
 public:
  explicit TPersistValue_Binary(TPersistValueContext* aParentPersist,
                                std::vector<std::uint8_t> aValue = {})
      : TPersistValue(aParentPersist, cKind), fStream(std::move(aValue)) {}
  static constexpr TPersistValueKind cKind = TPersistValueKind::Binary;
  // The owned bytes ("memory stream"); callers may read and write it directly.
  std::vector<std::uint8_t>& Stream() { return fStream; }
  const std::vector<std::uint8_t>& Stream() const { return fStream; }
  std::vector<std::uint8_t> Value() const { return fStream; }
  void SetValue(std::vector<std::uint8_t> aValue) { fStream = std::move(aValue); }
  // The JSON string form: the preamble and the Base64 lines.
  std::string ToBase64Text() const;

 private:
  std::vector<std::uint8_t> fStream;
};

// One key of an object node with the node it owns.
struct TPersistValueEntry {
  std::string Key;
  std::unique_ptr<TPersistValue> Value;
};

class TPersistValue_Object final : public TPersistValue {
 public:
  explicit TPersistValue_Object(TPersistValueContext* aParentPersist) : TPersistValue(aParentPersist, cKind) {}
  // Frees nested containers one after the other instead of recursing, so that a tree of any
  // depth can be freed.
  ~TPersistValue_Object() override;
  static constexpr TPersistValueKind cKind = TPersistValueKind::Object;

  // Removes (frees) an existing entry under aKey, then stores aValue (when not null) with its key
  // appended to the key order. Returns the stored node. One key lookup.
  TPersistValue* Add_PersistValue(std::string_view aKey, std::unique_ptr<TPersistValue> aValue);
  // The same, taking over a key the caller no longer needs (the parser's).
  TPersistValue* Add_PersistValueKey(std::string&& aKey, std::unique_ptr<TPersistValue> aValue);
  TPersistValue_Object* Add_Object(std::string_view aKey);
  TPersistValue_Array* Add_Array(std::string_view aKey);
  TPersistValue* Add_String(std::string_view aKey, std::string aValue);
  TPersistValue* Add_Number(std::string_view aKey, double aValue);  // null for inf/NaN by default
  TPersistValue* Add_Boolean(std::string_view aKey, bool aValue);
  TPersistValue* Add_Null(std::string_view aKey);
  TPersistValue_Binary* Add_Binary(std::string_view aKey, std::vector<std::uint8_t> aBytes);
  // The whole stream content from its start; an empty node for a null stream.
  TPersistValue_Binary* Add_Binary(std::string_view aKey, std::istream* aStream);
  TPersistValue_Binary* Add_Binary(std::string_view aKey, std::string_view aBase64String);

  TPersistValue* Get_Value(std::string_view aKey) const;
  template <class T>
  T* Get(std::string_view aKey) const {
    return PersistValueAs<T>(Get_Value(aKey));
  }
  TPersistValue_Object* Get_Object(std::string_view aKey) const { return Get<TPersistValue_Object>(aKey); }
  TPersistValue_Array* Get_Array(std::string_view aKey) const { return Get<TPersistValue_Array>(aKey); }
  TPersistValue_String* Get_String(std::string_view aKey) const { return Get<TPersistValue_String>(aKey); }
  TPersistValue_Number* Get_Number(std::string_view aKey) const { return Get<TPersistValue_Number>(aKey); }
  TPersistValue_Boolean* Get_Boolean(std::string_view aKey) const { return Get<TPersistValue_Boolean>(aKey); }
  TPersistValue_Null* Get_Null(std::string_view aKey) const { return Get<TPersistValue_Null>(aKey); }
  TPersistValue_Binary* Get_Binary(std::string_view aKey) const { return Get<TPersistValue_Binary>(aKey); }

  TPersistValue* GetValueByKey(std::string_view aKey) const { return Get_Value(aKey); }
  TPersistValue* GetValueByIndex(std::ptrdiff_t aIndex) const;  // null outside 0..Count-1
  TPersistValuePair GetPairByKey(std::string_view aKey) const;   // ("", null) when missing
  TPersistValuePair GetPairByIndex(std::ptrdiff_t aIndex) const;

  // A string child's text; the empty text when the child is of another kind; aDefault when the
  // key is missing.
  std::string GetValueOrDefault(std::string_view aKey, const std::string& aDefault) const;

  // All children (or those of one node class), in key order or sorted by the logical key order.
  template <class T = TPersistValue>
  std::vector<TPersistValuePair> GetAllPairs(bool aSortByKey) const;
  template <class T = TPersistValue>
  std::vector<T*> GetAll(bool aSortByKey) const;
  std::vector<TPersistValue*> GetAll_Value(bool aSortByKey) const { return GetAll<>(aSortByKey); }
  std::vector<TPersistValue_Object*> GetAll_Object(bool s) const { return GetAll<TPersistValue_Object>(s); }
  std::vector<TPersistValue_Array*> GetAll_Array(bool s) const { return GetAll<TPersistValue_Array>(s); }
  std::vector<TPersistValue_String*> GetAll_String(bool s) const { return GetAll<TPersistValue_String>(s); }
  std::vector<TPersistValue_Number*> GetAll_Number(bool s) const { return GetAll<TPersistValue_Number>(s); }
  std::vector<TPersistValue_Boolean*> GetAll_Boolean(bool s) const { return GetAll<TPersistValue_Boolean>(s); }
  std::vector<TPersistValue_Null*> GetAll_Null(bool s) const { return GetAll<TPersistValue_Null>(s); }
  std::vector<TPersistValue_Binary*> GetAll_Binary(bool s) const { return GetAll<TPersistValue_Binary>(s); }
  std::vector<TPersistValuePair> GetAllPairs_Value(bool s) const { return GetAllPairs<>(s); }
  std::vector<TPersistValuePair> GetAllPairs_Object(bool s) const { return GetAllPairs<TPersistValue_Object>(s); }
  std::vector<TPersistValuePair> GetAllPairs_Array(bool s) const { return GetAllPairs<TPersistValue_Array>(s); }
  std::vector<TPersistValuePair> GetAllPairs_String(bool s) const { return GetAllPairs<TPersistValue_String>(s); }
  std::vector<TPersistValuePair> GetAllPairs_Number(bool s) const { return GetAllPairs<TPersistValue_Number>(s); }
  std::vector<TPersistValuePair> GetAllPairs_Boolean(bool s) const { return GetAllPairs<TPersistValue_Boolean>(s); }
  std::vector<TPersistValuePair> GetAllPairs_Null(bool s) const { return GetAllPairs<TPersistValue_Null>(s); }
  std::vector<TPersistValuePair> GetAllPairs_Binary(bool s) const { return GetAllPairs<TPersistValue_Binary>(s); }

  std::size_t Count() const { return fEntries.size(); }
  // Room for aCount more keys (a parser that knows them all before adding).
  void Reserve(std::size_t aCount) { fEntries.reserve(fEntries.size() + aCount); }
  std::vector<std::string> Keys() const;
  std::vector<TPersistValue*> Values() const;
  std::vector<TPersistValuePair> Pairs() const;
  // The entries in key order, without copying keys (the printers walk them).
  const std::vector<TPersistValueEntry>& Entries() const { return fEntries; }
  bool HasKey(std::string_view aKey) const { return Find(aKey) != cNotFound; }
  void Remove(std::string_view aKey);
  void Clear();

  // Iteration over (key, node) pairs in key order.
  class TEnumerator {
   public:
    explicit TEnumerator(const TPersistValue_Object* aParent) : fParent(aParent) {}
    bool MoveNext() { return ++fIndex < static_cast<std::ptrdiff_t>(fParent->Count()); }
    TPersistValuePair Current() const { return fParent->GetPairByIndex(fIndex); }

   private:
    const TPersistValue_Object* fParent;
    std::ptrdiff_t fIndex = -1;
  };
  TEnumerator GetEnumerator() const { return TEnumerator(this); }

  class const_iterator {
   public:
    const_iterator(const TPersistValue_Object* aParent, std::size_t aIndex) : fParent(aParent), fIndex(aIndex) {}
    TPersistValuePair operator*() const { return fParent->GetPairByIndex(static_cast<std::ptrdiff_t>(fIndex)); }
    const_iterator& operator++() { ++fIndex; return *this; }
    bool operator==(const const_iterator& o) const { return fIndex == o.fIndex; }

   private:
    const TPersistValue_Object* fParent;
    std::size_t fIndex;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, fEntries.size()}; }

  // Keys left out of the unused-data check of the engine.
  void ExcludeKeyFromValidation(std::string_view aKey);
  // Appends all keys in key order to aList, then removes every excluded key and every key of
  // aDoNotValidateKeys (one occurrence each). Nothing when aList is null.
  void GetKeysForValidation(const std::vector<std::string>& aDoNotValidateKeys,
                            std::vector<std::string>* aList) const;
  void UpdateKeysForValidation(std::vector<std::string>* aList) const;

 private:
  static constexpr std::size_t cNotFound = static_cast<std::size_t>(-1);
  // Small objects are searched linearly; from this many keys on, a hash index is kept.
  static constexpr std::size_t cIndexedFrom = 12;

  std::size_t Find(std::string_view aKey) const;
  TPersistValue* Append(std::string&& aKey, std::unique_ptr<TPersistValue> aValue);
  void EraseAt(std::size_t aPosition);
  void IndexInsert(std::size_t aPosition);
  void RebuildIndex();

  friend struct TPersistValueRelease;
  std::vector<TPersistValueEntry> fEntries;  // in key order
  // Open-addressing hash table of entry positions + 1 (0: free slot); empty below cIndexedFrom.
  std::vector<std::uint32_t> fIndex;
  std::unique_ptr<std::vector<std::string>> fKeysNoValidation;
};

class TPersistValue_Array final : public TPersistValue {
 public:
  explicit TPersistValue_Array(TPersistValueContext* aParentPersist) : TPersistValue(aParentPersist, cKind) {}
  ~TPersistValue_Array() override;  // iterative, as for object nodes
  static constexpr TPersistValueKind cKind = TPersistValueKind::Array;

  TPersistValue* Add_PersistValue(std::unique_ptr<TPersistValue> aValue);  // appends unless null
  TPersistValue_Object* Add_Object();
  TPersistValue_Array* Add_Array();
  TPersistValue* Add_String(std::string aValue);
  TPersistValue* Add_Number(double aValue);
  TPersistValue* Add_Boolean(bool aValue);
  TPersistValue* Add_Null();
  TPersistValue_Binary* Add_Binary(std::vector<std::uint8_t> aBytes);
  TPersistValue_Binary* Add_Binary(std::istream* aStream);
  TPersistValue_Binary* Add_Binary(std::string_view aBase64String);

  // Throws std::out_of_range for an index outside the array.
  TPersistValue* GetValueByIndex(std::ptrdiff_t aIndex) const;
  TPersistValue* operator[](std::ptrdiff_t aIndex) const { return GetValueByIndex(aIndex); }
  TPersistValue* Get_Value(std::ptrdiff_t aIndex) const;  // null outside the array
  template <class T>
  T* Get(std::ptrdiff_t aIndex) const {
    return PersistValueAs<T>(Get_Value(aIndex));
  }
  TPersistValue_Object* Get_Object(std::ptrdiff_t i) const { return Get<TPersistValue_Object>(i); }
  TPersistValue_Array* Get_Array(std::ptrdiff_t i) const { return Get<TPersistValue_Array>(i); }
  TPersistValue_String* Get_String(std::ptrdiff_t i) const { return Get<TPersistValue_String>(i); }
  TPersistValue_Number* Get_Number(std::ptrdiff_t i) const { return Get<TPersistValue_Number>(i); }
  TPersistValue_Boolean* Get_Boolean(std::ptrdiff_t i) const { return Get<TPersistValue_Boolean>(i); }
  TPersistValue_Null* Get_Null(std::ptrdiff_t i) const { return Get<TPersistValue_Null>(i); }
  TPersistValue_Binary* Get_Binary(std::ptrdiff_t i) const { return Get<TPersistValue_Binary>(i); }

  template <class T = TPersistValue>
  std::vector<T*> GetAll() const {
    std::vector<T*> result;
    for (const auto& item : fList)
      if (auto* typed = PersistValueAs<T>(item.get())) result.push_back(typed);
    return result;
  }
  std::vector<TPersistValue*> GetAll_Value() const { return GetAll<>(); }
  std::vector<TPersistValue_Object*> GetAll_Object() const { return GetAll<TPersistValue_Object>(); }
  std::vector<TPersistValue_Array*> GetAll_Array() const { return GetAll<TPersistValue_Array>(); }
  std::vector<TPersistValue_String*> GetAll_String() const { return GetAll<TPersistValue_String>(); }
  std::vector<TPersistValue_Number*> GetAll_Number() const { return GetAll<TPersistValue_Number>(); }
  std::vector<TPersistValue_Boolean*> GetAll_Boolean() const { return GetAll<TPersistValue_Boolean>(); }
  std::vector<TPersistValue_Null*> GetAll_Null() const { return GetAll<TPersistValue_Null>(); }
  std::vector<TPersistValue_Binary*> GetAll_Binary() const { return GetAll<TPersistValue_Binary>(); }

  std::size_t Count() const { return fList.size(); }
  void Reserve(std::size_t aCount) { fList.reserve(fList.size() + aCount); }
  void Clear() { fList.clear(); }
  void Delete(std::ptrdiff_t aIndex);  // throws std::out_of_range outside the array
  void Remove(const TPersistValue* aValue);

  auto begin() const { return fList.begin(); }
  auto end() const { return fList.end(); }

 private:
  friend struct TPersistValueRelease;
  std::vector<std::unique_ptr<TPersistValue>> fList;
};

// ----- Template definitions --------------------------------------------------------------

template <class T>
std::vector<TPersistValuePair> TPersistValue_Object::GetAllPairs(bool aSortByKey) const {
  std::vector<TPersistValuePair> result;
  result.reserve(fEntries.size());
  for (const auto& entry : fEntries)
    if (PersistValueAs<T>(entry.Value.get()) != nullptr) result.emplace_back(entry.Key, entry.Value.get());
  if (aSortByKey) TPersistValue_Pair_Comparer().Sort(result);
  return result;
}

template <class T>
std::vector<T*> TPersistValue_Object::GetAll(bool aSortByKey) const {
  std::vector<T*> result;
  if (!aSortByKey) {
    result.reserve(fEntries.size());
    for (const auto& entry : fEntries)
      if (T* typed = PersistValueAs<T>(entry.Value.get())) result.push_back(typed);
    return result;
  }
  for (const auto& pair : GetAllPairs<T>(aSortByKey)) result.push_back(static_cast<T*>(pair.second));
  return result;
}

}  // namespace korvant
