/*
 * Keeps one process-wide table of text records and their replacement texts, guarded by a shared
 * mutex. A record enters the table in its constructor and leaves it, with its replacement, in its
 * destructor; reading a text looks the record up by address and falls back to the built-in text. A
 * redirection is stored only after both texts have been scanned into sets of argument index and
 * kind and compared. The bulk change walks a copy of the record list and sends each record through
 * the single change.
 */
#include "persist/xResStringUtils.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <utility>

namespace korvant {

namespace {

// The registered records and the replacement texts, which the dictionary owns.
struct TResStringTable {
  std::shared_mutex Mutex;
  std::vector<TResStringRec*> Records;
  std::map<const TResStringRec*, std::string> Replacements;
};

TResStringTable& Table() {
  // Never destroyed: records at namespace scope may unregister after other statics are gone.
  static auto* table = new TResStringTable;
  return *table;
}

// Being a set, this ignores order and repeats: "%d %s" and "%1:s %0:d" both give (0,i) and (1,s),
// so a translation may reorder its arguments.
struct TPlaceholders {
  std::set<std::pair<int, char>> Arguments;  // (argument index, kind)
  bool Malformed = false;                    // a '%' that starts no valid specifier
};

char KindOf(char type) {
  switch (type) {
    case 'd': case 'u': case 'x': return 'i';
    case 'e': case 'f': case 'g': case 'n': case 'm': return 'f';
    case 's': return 's';
    case 'p': return 'p';
    default: return 0;
  }
}

TPlaceholders ScanPlaceholders(std::string_view text) {
  TPlaceholders result;
  int next = 0;
  std::size_t i = 0;
  auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  // A run of digits or a star; returns -1 for a star (an integer argument), -2 for nothing.
  auto readCount = [&](std::size_t& k) -> long {
    if (k < text.size() && text[k] == '*') { ++k; return -1; }
    if (!isDigit(k)) return -2;
    long v = 0;
    // The cap keeps a long run of digits from overflowing, since v * 10 + 9 stays near one
    // million.
    while (isDigit(k)) { v = std::min(v * 10 + (text[k] - '0'), 100000L); ++k; }
    return v;
  };
  while ((i = text.find('%', i)) != std::string_view::npos) {
    std::size_t k = i + 1;
    if (k < text.size() && text[k] == '%') { i = k + 1; continue; }
    long first = readCount(k);
    if (k < text.size() && text[k] == ':' && first >= 0) {
      // Later specifiers count on from an explicit index: "%2:s %d" gives (2,s) and (3,i).
      next = static_cast<int>(first);
      ++k;
      first = -2;
    } else if (first == -1) {
      // A star takes an argument of its own ahead of the value: "%*d" gives (0,i) and (1,i).
      result.Arguments.insert({next++, 'i'});
      first = -2;
    }
    if (first == -2) {  // no width read yet: optional '-' then a width
      if (k < text.size() && text[k] == '-') ++k;
      if (readCount(k) == -1) result.Arguments.insert({next++, 'i'});
    }
    if (k < text.size() && text[k] == '.') {
      ++k;
      if (readCount(k) == -1) result.Arguments.insert({next++, 'i'});
    }
    const char kind = k < text.size() ? KindOf(static_cast<char>(text[k] | 0x20)) : 0;
    if (kind == 0) {
      result.Malformed = true;
      // Resumes right behind the '%', so a valid specifier inside the failed one is still found:
      // "%5%d" is malformed but also yields (0,i).
      i = i + 1;
      continue;
    }
    result.Arguments.insert({next++, kind});
    i = k + 1;
  }
  return result;
}

}  // namespace

TResStringRec::TResStringRec(std::string aName, std::string aDefaultText)
    : FName(std::move(aName)), FDefaultText(std::move(aDefaultText)) {
  TResStringTable& t = Table();
  std::unique_lock lock(t.Mutex);
  t.Records.push_back(this);
}

TResStringRec::~TResStringRec() {
  TResStringTable& t = Table();
  std::unique_lock lock(t.Mutex);
  t.Records.erase(std::remove(t.Records.begin(), t.Records.end(), this), t.Records.end());
  // The key is an address; an entry left behind would pass its text to a later record at the same
  // address.
  t.Replacements.erase(this);
}

std::string TResStringRec::Text() const {
  TResStringTable& t = Table();
  std::shared_lock lock(t.Mutex);
  const auto it = t.Replacements.find(this);
  return it == t.Replacements.end() ? FDefaultText : it->second;
}

std::string LoadResString(const TResStringRec* aResString) {
  return aResString == nullptr ? std::string() : aResString->Text();
}

bool TResStringUtils::SamePlaceholders(std::string_view aBuiltIn, std::string_view aText) {
  const TPlaceholders builtIn = ScanPlaceholders(aBuiltIn);
  const TPlaceholders text = ScanPlaceholders(aText);
  // A stray '%' is harmless only where the built-in text has one too (a text never formatted).
  return builtIn.Arguments == text.Arguments && (!text.Malformed || builtIn.Malformed);
}

bool TResStringUtils::ChangeResString(TResStringRec* aResString, std::string_view aValue) {
  if (aResString == nullptr || aValue.empty()) return false;
  // Checked before locking; the built-in text does not change after construction.
  if (!SamePlaceholders(aResString->DefaultText(), aValue)) return false;
  TResStringTable& t = Table();
  std::unique_lock lock(t.Mutex);
  t.Replacements.insert_or_assign(aResString, std::string(aValue));
  return true;
}

int TResStringUtils::ChangeRegisteredResStrings(
    const std::function<std::string(const std::string&)>& lookup) {
  int changed = 0;
  // The list is a copy and its lock is already released. The mutex is not recursive, so holding it
  // here would block ChangeResString, or a lookup that reads a text.
  for (TResStringRec* rec : RegisteredResStrings())
    if (ChangeResString(rec, lookup(rec->Name()))) ++changed;
  return changed;
}

std::vector<TResStringRec*> TResStringUtils::RegisteredResStrings() {
  TResStringTable& t = Table();
  std::shared_lock lock(t.Mutex);
  return t.Records;
}

}  // namespace korvant
