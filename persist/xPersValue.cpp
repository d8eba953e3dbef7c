/*
 * Implements the value tree that saves fill and loads read: objects with unique keys in insertion
 * order, arrays and scalars, with each container owning its children. The typed Add_ methods end
 * in Add_PersistValue, which takes ownership and returns a plain pointer that stays valid until
 * the node is removed. Scalar nodes come from the TPersistValueContext when there is one;
 * containers and binaries are created directly. Larger objects find keys through a hash index of
 * entry positions, which must be kept in step with fEntries. Trees are released through a work
 * list instead of recursion.
 */
#include "persist/xPersValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "core/MergeSort.h"

namespace korvant {

// ----- Logical key order -----------------------------------------------------------------------

namespace {

// Independent of the locale and defined for negative char values, which std::isdigit is not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folding to lower case puts '_' (95) before the letters (97 and up). Bytes outside A to Z, UTF-8
// sequences included, pass unchanged.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares the digit runs starting at i and j by value and advances both past their runs.
int CompareDigitRuns(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
  // A run of zeros alone becomes empty, so 0 equals 000 and 007 equals 7.
  auto skipZeros = [](std::string_view s, std::size_t& k) {
    while (k < s.size() && s[k] == '0') ++k;
  };
  auto runEnd = [](std::string_view s, std::size_t k) {
    while (k < s.size() && IsDigit(s[k])) ++k;
    return k;
  };
  skipZeros(a, i);
  skipZeros(b, j);
  const std::size_t endA = runEnd(a, i);
  const std::size_t endB = runEnd(b, j);
  // Without leading zeros the longer run is the larger number.
  if (endA - i != endB - j) return (endA - i) < (endB - j) ? -1 : 1;
  // With equal lengths, text order is numeric order. Nothing is converted to an integer, so long
  // runs cannot overflow.
  const int cmp = a.substr(i, endA - i).compare(b.substr(j, endB - j));
  i = endA;
  j = endB;
  return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

}  // namespace

// Returns -1, 0 or 1. For Item2 and Item10 the letters match, then the run 2 is shorter than 10,
// which gives -1. A result of 0 does not mean identical text: A01 and a1 compare equal.
int CompareLogical(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      if (const int cmp = CompareDigitRuns(a, i, b, j); cmp != 0) return cmp;
      // Both positions already stand behind their runs, so the increments below must be skipped.
      continue;
    }
    // As unsigned values, bytes from 128 up sort after ASCII on platforms where char is signed,
    // too.
    const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
    const auto cb = static_cast<unsigned char>(FoldCase(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  // One text has run out while the rest matched; the one with characters left is larger, so Item
  // comes before Item1.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// Sorts in place; the stable sort leaves pairs that compare equal in their incoming order.
void TPersistValue_Pair_Comparer::Sort(std::vector<TPersistValuePair>& aPairs) const {
  StableMergeSort(aPairs, [this](const TPersistValuePair& x, const TPersistValuePair& y) {
    return Compare(x, y);
  });
}

// ----- Base64 ---------------------------------------------------------------------------------

namespace {

constexpr std::string_view cBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeBase64Table() {
  std::array<std::int8_t, 256> table{};
  // Zero is the code of 'A', so characters outside the alphabet need a different mark.
  for (auto& entry : table) entry = -1;
  for (std::size_t k = 0; k < cBase64Alphabet.size(); ++k)
    table[static_cast<unsigned char>(cBase64Alphabet[k])] = static_cast<std::int8_t>(k);
  return table;
}

constexpr auto cBase64Table = MakeBase64Table();

}  // namespace

// Tests the prefix only; whether the rest is valid Base64 shows in Base64Decode.
bool IsBase64String(std::string_view aText) { return aText.starts_with(cBase64Preamble); }

// With aLineBreaks, CR LF follows each full line of 76 characters, even when the text ends there:
// 57 bytes give 76 characters and a break. Base64Decode skips these breaks.
std::string Base64Encode(const std::vector<std::uint8_t>& aBytes, bool aLineBreaks) {
  std::string out;
  // Four characters per started group of three bytes, scaled for two break characters per line of
  // 76, plus slack for rounding: 57 bytes reserve 76 * 78 / 76 + 4 = 82.
  out.reserve((aBytes.size() + 2) / 3 * 4 * 78 / 76 + 4);
  std::size_t lineLength = 0;
  auto put = [&](char c) {
    out.push_back(c);
    if (aLineBreaks && ++lineLength == 76) {
      out += "\r\n";
      lineLength = 0;
    }
  };
  std::size_t k = 0;
  for (; k + 3 <= aBytes.size(); k += 3) {
    // Three bytes form 24 bits, read as four sextets from the top: the bytes 77, 97, 110 ("Man")
    // split into 19, 22, 5, 46, which is "TWFu".
    const std::uint32_t v = (aBytes[k] << 16) | (aBytes[k + 1] << 8) | aBytes[k + 2];
    put(cBase64Alphabet[(v >> 18) & 63]);
    put(cBase64Alphabet[(v >> 12) & 63]);
    put(cBase64Alphabet[(v >> 6) & 63]);
    put(cBase64Alphabet[v & 63]);
  }
  const std::size_t rest = aBytes.size() - k;
  if (rest > 0) {
    // One or two bytes remain; the missing low bits are zero and '=' fills the group: "M" becomes
    // "TQ==" and "Ma" becomes "TWE=".
    const std::uint32_t v = (aBytes[k] << 16) | (rest == 2 ? (aBytes[k + 1] << 8) : 0);
    put(cBase64Alphabet[(v >> 18) & 63]);
    put(cBase64Alphabet[(v >> 12) & 63]);
    put(rest == 2 ? cBase64Alphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

// Takes text with or without the preamble and skips line breaks; other characters outside the
// alphabet, blanks included, throw. Padding may be left out altogether, but if present it must
// complete the last group of four.
std::vector<std::uint8_t> Base64Decode(std::string_view aText) {
  if (IsBase64String(aText)) aText.remove_prefix(cBase64Preamble.size());
  std::vector<std::uint8_t> out;
  out.reserve(aText.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;      // sextets collected in the current group
  int padding = 0;    // '=' seen; only more '=' and line breaks may follow
  for (char c : aText) {
    if (c == '\r' || c == '\n') continue;
    if (c == '=') {
      // Padding needs two or three sextets before it. After a full group count is 0 again, so
      // "TWFu=" is rejected here.
      if (count < 2) throw EBase64Error("xPersistence: misplaced padding in Base64 text");
      ++padding;
      continue;
    }
    const int v = cBase64Table[static_cast<unsigned char>(c)];
    // Data after '=' is refused as well, so two padded texts joined together do not decode as one.
    if (v < 0 || padding > 0)
      throw EBase64Error(fmt::format("xPersistence: invalid character in Base64 text (code {})",
                                     static_cast<int>(static_cast<unsigned char>(c))));
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    // Four sextets make 24 bits, written out from the top byte down; the next group starts from
    // zero.
    if (++count == 4) {
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      out.push_back(static_cast<std::uint8_t>(bits >> 8));
      out.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // A single left-over sextet has 6 bits, too few for a byte.
  if (count == 1) throw EBase64Error("xPersistence: truncated Base64 text");
  if (padding > 0 && count + padding != 4)
    throw EBase64Error("xPersistence: misplaced padding in Base64 text");
  // Two sextets hold 12 bits, of which the upper 8 are the byte: "TQ==" leaves 19 * 64 + 16 =
  // 1232, and 1232 >> 4 is 77, the "M". Three sextets hold 18 bits: two bytes and 2 spare bits.
  if (count == 2) {
    out.push_back(static_cast<std::uint8_t>(bits >> 4));
  } else if (count == 3) {
    out.push_back(static_cast<std::uint8_t>(bits >> 10));
    out.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return out;
}

// ----- Context ------------------------------------------------------------------------------

std::unique_ptr<TPersistValue> TPersistValueContext::DefaultFromDouble(TPersistValueContext* aContext,
                                                                       double aValue) {
  // NaN and the infinities become a null node, so a number node made here holds a finite value.
  if (!std::isfinite(aValue)) return std::make_unique<TPersistValue_Null>(aContext);
  return std::make_unique<TPersistValue_Number>(aContext, aValue);
}

std::unique_ptr<TPersistValue> TPersistValueContext::FromDouble(double aValue) {
  return DefaultFromDouble(this, aValue);
}

std::unique_ptr<TPersistValue> TPersistValueContext::FromNull() {
  return std::make_unique<TPersistValue_Null>(this);
}

std::unique_ptr<TPersistValue> TPersistValueContext::FromBoolean(bool aValue) {
  return std::make_unique<TPersistValue_Boolean>(this, aValue);
}

std::unique_ptr<TPersistValue> TPersistValueContext::FromString(std::string aValue) {
  return std::make_unique<TPersistValue_String>(this, std::move(aValue));
}

// ----- Node factories shared by object and array nodes -------------------------------------

namespace {

// This and the next three helpers let the context create the node and fall back to a plain one
// without it. Adding scalars through them keeps the context's choice of node in force for objects
// and arrays alike.
std::unique_ptr<TPersistValue> MakeNumber(TPersistValueContext* c, double v) {
  return c != nullptr ? c->FromDouble(v) : TPersistValueContext::DefaultFromDouble(nullptr, v);
}

std::unique_ptr<TPersistValue> MakeString(TPersistValueContext* c, std::string v) {
  return c != nullptr ? c->FromString(std::move(v)) : std::make_unique<TPersistValue_String>(nullptr, std::move(v));
}

std::unique_ptr<TPersistValue> MakeBoolean(TPersistValueContext* c, bool v) {
  return c != nullptr ? c->FromBoolean(v) : std::make_unique<TPersistValue_Boolean>(nullptr, v);
}

std::unique_ptr<TPersistValue> MakeNull(TPersistValueContext* c) {
  return c != nullptr ? c->FromNull() : std::make_unique<TPersistValue_Null>(nullptr);
}

std::vector<std::uint8_t> ReadWholeStream(std::istream* aStream) {
  std::vector<std::uint8_t> bytes;
  if (aStream == nullptr) return bytes;
  // A stream that was read to its end may still carry a fail flag, which would make seekg fail.
  // Reading then starts at the beginning, wherever the stream stood before.
  aStream->clear();
  aStream->seekg(0, std::ios::beg);
  // The streambuf iterator delivers white space too, which formatted reading would skip and so
  // damage binary data.
  bytes.assign(std::istreambuf_iterator<char>(*aStream), std::istreambuf_iterator<char>());
  return bytes;
}

std::string ListIndexError(std::ptrdiff_t aIndex) {
  return fmt::format("List index out of bounds ({})", aIndex);
}

}  // namespace

// ----- TPersistValue ------------------------------------------------------------------------

void TPersistValue::Meta_Add(const std::string& aKey, const std::string& aValue) {
  // The map is created with the first entry, so nodes without metadata carry just a null pointer.
  if (!fMeta) fMeta = std::make_unique<std::map<std::string, std::string, std::less<>>>();
  (*fMeta)[aKey] = aValue;
}

// Replaces the whole set instead of merging. A source that is null or has no entries empties the
// set of this node.
void TPersistValue::Meta_Assign(const TPersistValue* aSource) {
  if (aSource != nullptr && aSource->fMeta && !aSource->fMeta->empty()) {
    if (aSource == this) return;
    fMeta = std::make_unique<std::map<std::string, std::string, std::less<>>>(*aSource->fMeta);
  } else if (fMeta) {
    fMeta->clear();
  }
}

bool TPersistValue::Meta_HasKey(std::string_view aKey) const {
  return fMeta && fMeta->find(aKey) != fMeta->end();
}

bool TPersistValue::Meta_TryGetValue(std::string_view aKey, std::string& aValue) const {
  // Cleared up front, so a caller that gets false does not keep a value from an earlier call.
  aValue.clear();
  if (!fMeta) return false;
  const auto it = fMeta->find(aKey);
  if (it == fMeta->end()) return false;
  aValue = it->second;
  return true;
}

// ----- TPersistValue_Number -----------------------------------------------------------------

namespace {

// The fraction is cut toward zero before the range check: for 32 bits 2147483647.9 gives
// 2147483647, while 2147483648 throws.
template <class Int>
Int TruncateChecked(double aValue) {
  const double t = std::trunc(aValue);
  // The bounds are exact powers of two, so the comparisons are exact.
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  // The largest 64-bit integer has no exact double, so the upper bound is the negated minimum,
  // 2^63, and is itself excluded.
  constexpr double hi = -lo;
  // Written as a negated range test so that NaN, which fails both comparisons, throws as well.
  // Converting an unrepresentable double to an integer would be undefined behaviour.
  if (!(t >= lo && t < hi))
    throw std::range_error(fmt::format("xPersistence: number {} does not fit a {}-bit integer",
                                       aValue, sizeof(Int) * 8));
  return static_cast<Int>(t);
}

}  // namespace

std::int32_t TPersistValue_Number::AsInteger() const { return TruncateChecked<std::int32_t>(fValue); }
std::int64_t TPersistValue_Number::AsInt64() const { return TruncateChecked<std::int64_t>(fValue); }

// The preamble precedes the first line without counting toward its 76 characters; Base64Decode
// removes it again.
std::string TPersistValue_Binary::ToBase64Text() const {
  return std::string(cBase64Preamble) + Base64Encode(fStream, true);
}

// ----- Releasing nested containers ------------------------------------------------------

// A tree built in code (not only one read from a file) may nest deeper than any stack allows
// for a recursive release: every container hands its nested non-empty containers to a work list
// instead, so each node is freed with at most one level of children below it.
struct TPersistValueRelease {
  // Empty containers count as leaves, because destroying them leads to no further level.
  static bool HasChildren(const TPersistValue& aValue) {
    if (aValue.Kind() == TPersistValueKind::Object) return static_cast<const TPersistValue_Object&>(aValue).Count() > 0;
    if (aValue.Kind() == TPersistValueKind::Array) return static_cast<const TPersistValue_Array&>(aValue).Count() > 0;
    return false;
  }

  // Moves the nested containers that hold children out of aChildren into aPending.
  template <class Children, class Take>
  static void CollectFrom(Children& aChildren, Take&& aTake, std::vector<std::unique_ptr<TPersistValue>>& aPending) {
    // Moving a child out leaves a null pointer in its slot, so this suits containers that are
    // about to be destroyed.
    for (auto& child : aChildren) {
      std::unique_ptr<TPersistValue>& node = aTake(child);
      if (node && HasChildren(*node)) aPending.push_back(std::move(node));
    }
  }

  static void Collect(TPersistValue& aValue, std::vector<std::unique_ptr<TPersistValue>>& aPending) {
    if (aValue.Kind() == TPersistValueKind::Object)
      CollectFrom(static_cast<TPersistValue_Object&>(aValue).fEntries,
                  [](TPersistValueEntry& e) -> std::unique_ptr<TPersistValue>& { return e.Value; }, aPending);
    else if (aValue.Kind() == TPersistValueKind::Array)
      CollectFrom(static_cast<TPersistValue_Array&>(aValue).fList,
                  [](std::unique_ptr<TPersistValue>& v) -> std::unique_ptr<TPersistValue>& { return v; }, aPending);
  }

  // Frees the grandchildren of aValue without recursion; its direct children are left to the
  // caller's ordinary destruction, which then meets no nested containers with content.
  static void ReleaseNested(TPersistValue& aValue) {
    // For arrays nested as [[[[1]]]], the first Collect takes level 2 from level 1. The loop takes
    // level 2 off the list, moves level 3 onto it and frees level 2 with an empty slot, then does
    // the same further down. Call depth therefore stays constant at any nesting.
    std::vector<std::unique_ptr<TPersistValue>> pending;
    Collect(aValue, pending);
    while (!pending.empty()) {
      // The node must leave the list before Collect pushes onto it; a later pop_back would remove
      // a newly added node instead.
      std::unique_ptr<TPersistValue> node = std::move(pending.back());
      pending.pop_back();
      Collect(*node, pending);
    }  // node is freed here, its remaining children are leaves or empty containers
  }

  // Whether any child holds children of its own (most objects of a file hold only scalars).
  template <class Children, class Take>
  static bool AnyNested(const Children& aChildren, Take&& aTake) {
    // Slots emptied by CollectFrom are null and count as no child. This is what keeps the
    // destructor of a node from the work list from starting another release.
    for (const auto& child : aChildren) {
      const TPersistValue* node = aTake(child);
      if (node != nullptr && HasChildren(*node)) return true;
    }
    return false;
  }
};

// The body runs before the members are destroyed, so the entries can still be drained here. The
// test spares flat objects the work list.
TPersistValue_Object::~TPersistValue_Object() {
  if (TPersistValueRelease::AnyNested(fEntries, [](const TPersistValueEntry& e) { return e.Value.get(); }))
    TPersistValueRelease::ReleaseNested(*this);
}

TPersistValue_Array::~TPersistValue_Array() {
  if (TPersistValueRelease::AnyNested(fList, [](const std::unique_ptr<TPersistValue>& v) { return v.get(); }))
    TPersistValueRelease::ReleaseNested(*this);
}

// ----- TPersistValue_Object -----------------------------------------------------------------

namespace {

std::size_t HashKey(std::string_view aKey) { return std::hash<std::string_view>()(aKey); }

// Keys match byte for byte, case included, unlike in CompareLogical.
bool SameKey(const std::string& a, std::string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), b.size()) == 0;
}

}  // namespace

// Returns a position in fEntries or cNotFound. Without an index the entries are scanned; with one,
// probing starts at the slot of the hash and wraps round through the mask, which requires a power
// of two as the number of slots.
std::size_t TPersistValue_Object::Find(std::string_view aKey) const {
  if (fIndex.empty()) {
    for (std::size_t k = 0; k < fEntries.size(); ++k)
      if (SameKey(fEntries[k].Key, aKey)) return k;
    return cNotFound;
  }
  const std::size_t mask = fIndex.size() - 1;
  for (std::size_t slot = HashKey(aKey) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t stored = fIndex[slot];
    // Slots hold the position plus one, so 0 can mean empty. An empty slot ends the search; the
    // index is at most half full, so there is one to reach.
    if (stored == 0) return cNotFound;
    if (SameKey(fEntries[stored - 1].Key, aKey)) return stored - 1;
  }
}

// Expects a free slot and a key that is not indexed yet; neither is checked.
void TPersistValue_Object::IndexInsert(std::size_t aPosition) {
  const std::size_t mask = fIndex.size() - 1;
  std::size_t slot = HashKey(fEntries[aPosition].Key) & mask;
  while (fIndex[slot] != 0) slot = (slot + 1) & mask;
  fIndex[slot] = static_cast<std::uint32_t>(aPosition + 1);
}

// Leaves the index empty below cIndexedFrom, which switches Find back to scanning. Doubling keeps
// the slot count a power of two: 40 entries need 80 slots, so 32 grows over 64 to 128.
void TPersistValue_Object::RebuildIndex() {
  fIndex.clear();
  if (fEntries.size() < cIndexedFrom) return;
  std::size_t slots = 32;
  while (slots < fEntries.size() * 2) slots *= 2;  // at most half full
  fIndex.assign(slots, 0);
  for (std::size_t k = 0; k < fEntries.size(); ++k) IndexInsert(k);
}

// The key must not be present yet: duplicates are not detected here, so callers erase the old
// entry first.
TPersistValue* TPersistValue_Object::Append(std::string&& aKey, std::unique_ptr<TPersistValue> aValue) {
  if (fEntries.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
    throw std::length_error("xPersistence: too many keys in one object");
  // Most objects hold a handful of members: start with room for them instead of growing 1, 2, 4.
  if (fEntries.capacity() == 0) fEntries.reserve(8);
  // Taken before the move. The node itself stays at its address when fEntries grows later, so the
  // pointer remains usable.
  TPersistValue* raw = aValue.get();
  fEntries.push_back({std::move(aKey), std::move(aValue)});
  // IndexInsert reads the key from fEntries, so the entry has to be stored first. An index of 32
  // slots takes entries up to the 16th; the 17th would pass half full and causes a rebuild with
  // 64.
  if (!fIndex.empty() && fEntries.size() * 2 <= fIndex.size())
    IndexInsert(fEntries.size() - 1);
  else if (fEntries.size() >= cIndexedFrom)
    RebuildIndex();
  return raw;
}

void TPersistValue_Object::EraseAt(std::size_t aPosition) {
  fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(aPosition));
  // Entries behind the gap have moved down by one, which makes their stored positions stale.
  if (!fIndex.empty()) RebuildIndex();
}

// Replacing a key destroys its old node and appends the new one, so the key moves to the end of
// the order. A null aValue removes the key and returns null.
TPersistValue* TPersistValue_Object::Add_PersistValue(std::string_view aKey,
                                                      std::unique_ptr<TPersistValue> aValue) {
  if (const std::size_t at = Find(aKey); at != cNotFound) EraseAt(at);
  if (!aValue) return nullptr;
  return Append(std::string(aKey), std::move(aValue));
}

// Follows the same replacement rules as Add_PersistValue, but moves the key text in instead of
// copying it.
TPersistValue* TPersistValue_Object::Add_PersistValueKey(std::string&& aKey, std::unique_ptr<TPersistValue> aValue) {
  if (const std::size_t at = Find(aKey); at != cNotFound) EraseAt(at);
  if (!aValue) return nullptr;
  return Append(std::move(aKey), std::move(aValue));
}

TPersistValue_Object* TPersistValue_Object::Add_Object(std::string_view aKey) {
  // The cast holds because the node is created right here and not by a context factory.
  return static_cast<TPersistValue_Object*>(
      Add_PersistValue(aKey, std::make_unique<TPersistValue_Object>(ParentPersist())));
}

TPersistValue_Array* TPersistValue_Object::Add_Array(std::string_view aKey) {
  return static_cast<TPersistValue_Array*>(
      Add_PersistValue(aKey, std::make_unique<TPersistValue_Array>(ParentPersist())));
}

TPersistValue* TPersistValue_Object::Add_String(std::string_view aKey, std::string aValue) {
  return Add_PersistValue(aKey, MakeString(ParentPersist(), std::move(aValue)));
}

// Returns the base type because the result need not be a number node: NaN can come back as a null
// node.
TPersistValue* TPersistValue_Object::Add_Number(std::string_view aKey, double aValue) {
  return Add_PersistValue(aKey, MakeNumber(ParentPersist(), aValue));
}

TPersistValue* TPersistValue_Object::Add_Boolean(std::string_view aKey, bool aValue) {
  return Add_PersistValue(aKey, MakeBoolean(ParentPersist(), aValue));
}

TPersistValue* TPersistValue_Object::Add_Null(std::string_view aKey) {
  return Add_PersistValue(aKey, MakeNull(ParentPersist()));
}

TPersistValue_Binary* TPersistValue_Object::Add_Binary(std::string_view aKey,
                                                       std::vector<std::uint8_t> aBytes) {
  return static_cast<TPersistValue_Binary*>(
      Add_PersistValue(aKey, std::make_unique<TPersistValue_Binary>(ParentPersist(), std::move(aBytes))));
}

// A null stream stores an empty binary value under the key.
TPersistValue_Binary* TPersistValue_Object::Add_Binary(std::string_view aKey, std::istream* aStream) {
  return Add_Binary(aKey, ReadWholeStream(aStream));
}

TPersistValue_Binary* TPersistValue_Object::Add_Binary(std::string_view aKey,
                                                       std::string_view aBase64String) {
  // Decoding comes first, so malformed text throws before a value already stored under the key is
  // touched.
  return Add_Binary(aKey, Base64Decode(aBase64String));
}

TPersistValue* TPersistValue_Object::Get_Value(std::string_view aKey) const {
  const std::size_t at = Find(aKey);
  return at == cNotFound ? nullptr : fEntries[at].Value.get();
}

// An index out of range gives null, whereas the array method of the same name throws.
TPersistValue* TPersistValue_Object::GetValueByIndex(std::ptrdiff_t aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<std::ptrdiff_t>(fEntries.size())) return nullptr;
  return fEntries[static_cast<std::size_t>(aIndex)].Value.get();
}

// The value in the pair still belongs to this object. For an unknown key it is null, which is the
// sign to test for.
TPersistValuePair TPersistValue_Object::GetPairByKey(std::string_view aKey) const {
  const std::size_t at = Find(aKey);
  if (at == cNotFound) return {std::string(), nullptr};
  return {fEntries[at].Key, fEntries[at].Value.get()};
}

TPersistValuePair TPersistValue_Object::GetPairByIndex(std::ptrdiff_t aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<std::ptrdiff_t>(fEntries.size())) return {std::string(), nullptr};
  const TPersistValueEntry& entry = fEntries[static_cast<std::size_t>(aIndex)];
  return {entry.Key, entry.Value.get()};
}

std::vector<std::string> TPersistValue_Object::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(fEntries.size());
  for (const auto& entry : fEntries) keys.push_back(entry.Key);
  return keys;
}

// aDefault applies only when the key is missing; a value that is present but not a string gives
// empty text.
std::string TPersistValue_Object::GetValueOrDefault(std::string_view aKey,
                                                    const std::string& aDefault) const {
  const TPersistValue* value = Get_Value(aKey);
  if (value == nullptr) return aDefault;
  const auto* text = PersistValueAs<TPersistValue_String>(value);
  return text != nullptr ? text->Value() : std::string();
}

std::vector<TPersistValue*> TPersistValue_Object::Values() const { return GetAll<>(false); }

std::vector<TPersistValuePair> TPersistValue_Object::Pairs() const { return GetAllPairs<>(false); }

void TPersistValue_Object::Remove(std::string_view aKey) {
  if (const std::size_t at = Find(aKey); at != cNotFound) EraseAt(at);
}

// Also forgets the keys excluded from validation, while metadata of the node stays.
void TPersistValue_Object::Clear() {
  fEntries.clear();
  fIndex.clear();
  fKeysNoValidation.reset();
}

// The key need not exist in the object, and repeated calls store it once.
void TPersistValue_Object::ExcludeKeyFromValidation(std::string_view aKey) {
  if (!fKeysNoValidation) fKeysNoValidation = std::make_unique<std::vector<std::string>>();
  if (std::find(fKeysNoValidation->begin(), fKeysNoValidation->end(), aKey) == fKeysNoValidation->end())
    fKeysNoValidation->emplace_back(aKey);
}

namespace {

// Takes out the first match and keeps the order of the rest; a missing key is no error.
void RemoveOnce(std::vector<std::string>& aList, const std::string& aKey) {
  const auto it = std::find(aList.begin(), aList.end(), aKey);
  if (it != aList.end()) aList.erase(it);
}

}  // namespace

// Appends to aList without clearing it, then strikes the keys excluded on this object and those
// the caller passes in.
void TPersistValue_Object::GetKeysForValidation(const std::vector<std::string>& aDoNotValidateKeys,
                                                std::vector<std::string>* aList) const {
  if (aList == nullptr) return;
  for (const auto& entry : fEntries) aList->push_back(entry.Key);
  UpdateKeysForValidation(aList);
  for (const auto& key : aDoNotValidateKeys) RemoveOnce(*aList, key);
}

// Works on a list collected earlier too, to strike keys excluded since then.
void TPersistValue_Object::UpdateKeysForValidation(std::vector<std::string>* aList) const {
  if (aList == nullptr || !fKeysNoValidation) return;
  for (const auto& key : *fKeysNoValidation) RemoveOnce(*aList, key);
}

// ----- TPersistValue_Array ------------------------------------------------------------------

TPersistValue* TPersistValue_Array::Add_PersistValue(std::unique_ptr<TPersistValue> aValue) {
  // A null pointer adds no element, so the indexes stay as they are; Add_Null stores an explicit
  // null.
  if (!aValue) return nullptr;
  fList.push_back(std::move(aValue));
  return fList.back().get();
}

TPersistValue_Object* TPersistValue_Array::Add_Object() {
  return static_cast<TPersistValue_Object*>(
      Add_PersistValue(std::make_unique<TPersistValue_Object>(ParentPersist())));
}

TPersistValue_Array* TPersistValue_Array::Add_Array() {
  return static_cast<TPersistValue_Array*>(
      Add_PersistValue(std::make_unique<TPersistValue_Array>(ParentPersist())));
}

TPersistValue* TPersistValue_Array::Add_String(std::string aValue) {
  return Add_PersistValue(MakeString(ParentPersist(), std::move(aValue)));
}

TPersistValue* TPersistValue_Array::Add_Number(double aValue) {
  return Add_PersistValue(MakeNumber(ParentPersist(), aValue));
}

TPersistValue* TPersistValue_Array::Add_Boolean(bool aValue) {
  return Add_PersistValue(MakeBoolean(ParentPersist(), aValue));
}

TPersistValue* TPersistValue_Array::Add_Null() { return Add_PersistValue(MakeNull(ParentPersist())); }

TPersistValue_Binary* TPersistValue_Array::Add_Binary(std::vector<std::uint8_t> aBytes) {
  return static_cast<TPersistValue_Binary*>(
      Add_PersistValue(std::make_unique<TPersistValue_Binary>(ParentPersist(), std::move(aBytes))));
}

TPersistValue_Binary* TPersistValue_Array::Add_Binary(std::istream* aStream) {
  return Add_Binary(ReadWholeStream(aStream));
}

TPersistValue_Binary* TPersistValue_Array::Add_Binary(std::string_view aBase64String) {
  return Add_Binary(Base64Decode(aBase64String));
}

// Throws for a bad index; Get_Value is the variant that returns null instead.
TPersistValue* TPersistValue_Array::GetValueByIndex(std::ptrdiff_t aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<std::ptrdiff_t>(fList.size()))
    throw std::out_of_range(ListIndexError(aIndex));
  return fList[static_cast<std::size_t>(aIndex)].get();
}

TPersistValue* TPersistValue_Array::Get_Value(std::ptrdiff_t aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<std::ptrdiff_t>(fList.size())) return nullptr;
  return fList[static_cast<std::size_t>(aIndex)].get();
}

// Destroys the node, and later elements move down by one index.
void TPersistValue_Array::Delete(std::ptrdiff_t aIndex) {
  if (aIndex < 0 || aIndex >= static_cast<std::ptrdiff_t>(fList.size()))
    throw std::out_of_range(ListIndexError(aIndex));
  fList.erase(fList.begin() + aIndex);
}

// Searches by address, not by content, and destroys the node found. Pointers to it are invalid
// afterwards; an unknown pointer changes nothing.
void TPersistValue_Array::Remove(const TPersistValue* aValue) {
  const auto it = std::find_if(fList.begin(), fList.end(),
                               [aValue](const auto& item) { return item.get() == aValue; });
  if (it != fList.end()) fList.erase(it);
}

}  // namespace korvant
