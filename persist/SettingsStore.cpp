/*
 * Keeps registry-like settings: keys named by backslash paths, each with integer, text or binary
 * values, held in memory or in a JSON file. An accessor works on one open key of one root, and a
 * key must be open before a value is read or written. Reads take a snapshot from the scope; writes
 * hand a function to the scope's Change, which applies it to a copy and then stores the whole. The
 * file scope converts that data to a JSON tree and back, and parses the file again only when its
 * stat data has changed.
 */
#include "persist/SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/TextUtils.h"
#include "persist/KorvantUtils.h"
#include "persist/PersistFile.h"
#include "persist/xPersBackendJson.h"
#include "persist/xPersValue.h"

namespace korvant {

namespace fs = std::filesystem;

std::string TSettingsData::NormaliseKey(std::string_view key) {
  std::string result;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    if (c == '\\' && (result.empty() || result.back() == '\\')) continue;
    result.push_back(c);
  }
  while (!result.empty() && result.back() == '\\') result.pop_back();
  if (result.empty()) throw ESettingsError("Settings: empty key");
  return result;
}

// The result points into FKeys, so it must not be kept across a change to the data. An empty path
// raises instead of giving null.
const TSettingsData::TKey* TSettingsData::FindKey(std::string_view key) const {
  const std::string n = NormaliseKey(key);
  const auto it = std::find_if(FKeys.begin(), FKeys.end(),
                               [&](const TKey& k) { return SameTextAscii(k.Name, n); });
  return it == FKeys.end() ? nullptr : &*it;
}

// Does not normalise: a path with a stray backslash would simply not be found, so callers clean it
// first.
TSettingsData::TKey* TSettingsData::FindKeyMutable(std::string_view normalisedKey) {
  const auto it = std::find_if(FKeys.begin(), FKeys.end(), [&](const TKey& k) {
    return SameTextAscii(k.Name, normalisedKey);
  });
  return it == FKeys.end() ? nullptr : &*it;
}

TSettingsData::TKey& TSettingsData::CreateKey(std::string_view key) {
  const std::string n = NormaliseKey(key);
  // Parents first, as the registry creates every missing level of a path.
  for (std::size_t pos = n.find('\\'); pos != std::string::npos; pos = n.find('\\', pos + 1)) {
    // For A\B\C this visits A and then A\B; the full path is handled after the loop. The view
    // stays good because n is not changed, and a new key gets its own copy of the text.
    const std::string_view parent(n.data(), pos);
    if (FindKeyMutable(parent) == nullptr) FKeys.push_back(TKey{std::string(parent), {}});
  }
  // Looked up only after the parents were added, since adding to FKeys may move its elements. An
  // existing key keeps its values and its spelling.
  if (TKey* k = FindKeyMutable(n)) return *k;
  FKeys.push_back(TKey{n, {}});
  return FKeys.back();
}

// Null means that either the key or the value is missing. The pointer reaches into this object, so
// the data must outlive its use.
const TSettingsValue* TSettingsData::FindValue(std::string_view key, std::string_view name) const {
  const TKey* k = FindKey(key);
  if (k == nullptr) return nullptr;
  for (const auto& [valueName, value] : k->Values)
    if (SameTextAscii(valueName, name)) return &value;
  return nullptr;
}

void TSettingsData::SetValue(std::string_view key, std::string_view name, TSettingsValue value) {
  // Writing a value creates its key and the parents as needed, so no separate CreateKey is
  // required.
  TKey& k = CreateKey(key);
  for (auto& [valueName, existing] : k.Values) {
    if (SameTextAscii(valueName, name)) {
      // The value keeps its place and the spelling of its first name, but may change type, as the
      // whole variant is replaced.
      existing = std::move(value);
      return;
    }
  }
  k.Values.emplace_back(std::string(name), std::move(value));
}

bool TSettingsData::DeleteValue(std::string_view key, std::string_view name) {
  TKey* k = FindKeyMutable(NormaliseKey(key));
  if (k == nullptr) return false;
  const auto it = std::find_if(k->Values.begin(), k->Values.end(),
                               [&](const auto& v) { return SameTextAscii(v.first, name); });
  if (it == k->Values.end()) return false;
  // Only the value goes; a key left without values still exists.
  k->Values.erase(it);
  return true;
}

void TMemorySettingsScope::Change(const std::function<void(TSettingsData&)>& change) {
  if (FReadOnly) throw ESettingsError("Settings: the scope is read-only");
  TSettingsData copy = FData;  // a failing change leaves the scope as it was
  change(copy);
  FData = std::move(copy);
}

TSettingsStore::TSettingsStore(std::unique_ptr<TSettingsScope> user,
                               std::unique_ptr<TSettingsScope> machine)
    : FUser(std::move(user)), FMachine(std::move(machine)) {}

std::shared_ptr<TSettingsStore> TSettingsStore::CreateInMemory() {
  return std::make_shared<TSettingsStore>(std::make_unique<TMemorySettingsScope>(),
                                          std::make_unique<TMemorySettingsScope>());
}

std::shared_ptr<TSettingsStore> TSettingsStore::CreateWithWritableMachine() {
  // The path is passed as a function, which is not called during construction, so the folders are
  // not looked up yet.
  auto machine = std::make_unique<TFileSettingsScope>(
      [] { return CurrentPlatformFolders().MachineConfigHome / "KORVANT" / "settings.json"; }, false);
  // Other users must be able to read the machine settings. The mode matters when the file is first
  // made; Change carries over the mode of an existing one.
  machine->SetFileMode(0644);
  return std::make_shared<TSettingsStore>(
      std::make_unique<TFileSettingsScope>(
          [] { return CurrentPlatformFolders().UserConfigHome / "KORVANT" / "settings.json"; }, false),
      std::move(machine));
}

// Here the machine scope is read-only: its values can be read, but a change to it raises.
std::shared_ptr<TSettingsStore> TSettingsStore::CreateDefault() {
  return std::make_shared<TSettingsStore>(
      std::make_unique<TFileSettingsScope>(
          [] { return CurrentPlatformFolders().UserConfigHome / "KORVANT" / "settings.json"; }, false),
      std::make_unique<TFileSettingsScope>(
          [] { return CurrentPlatformFolders().MachineConfigHome / "KORVANT" / "settings.json"; }, true));
}

TSettingsScope& TSettingsStore::Scope(TSettingsRoot root) {
  return root == TSettingsRoot::CurrentUser ? *FUser : *FMachine;
}

// Null when the scope is of another kind, such as one kept in a file.
TMemorySettingsScope* TSettingsStore::MemoryScope(TSettingsRoot root) {
  return dynamic_cast<TMemorySettingsScope*>(&Scope(root));
}

TSettingsAccessor::TSettingsAccessor(std::shared_ptr<TSettingsStore> store, TSettingsRoot root)
    : FStore(std::move(store)), FRoot(root) {
  if (!FStore) throw ESettingsError("Settings: no store");
}

void TSettingsAccessor::SetRootKey(TSettingsRoot root) {
  // The open path was looked up under the old root and may not exist under the new one.
  CloseKey();
  FRoot = root;
}

bool TSettingsAccessor::OpenKey(std::string_view key, bool canCreate) {
  // The old key is closed before anything can fail, so after a false or an error no key is open
  // and later reads raise instead of using the previous key.
  CloseKey();
  TSettingsScope& scope = FStore->Scope(FRoot);
  const std::string n = TSettingsData::NormaliseKey(key);
  // The pointer is only compared with null, because it reaches into the temporary that Read
  // returns and dies with it.
  if (scope.Read().FindKey(n) == nullptr) {
    if (!canCreate) return false;
    if (FAccess != TSettingsAccess::Full || scope.IsReadOnly())
      throw ESettingsError(fmt::format("Settings: cannot create key \"{}\" in a read-only scope", n));
    scope.Change([&](TSettingsData& data) { data.CreateKey(n); });
  }
  // The path is remembered, not the key itself. Each later call looks it up afresh, so a key that
  // has vanished meanwhile reads as having no values, and a write creates it again.
  FCurrentKey = n;
  return true;
}

bool TSettingsAccessor::OpenKeyReadOnly(std::string_view key) {
  // OpenKey leaves this setting alone, so a later OpenKey on the same accessor is still unable to
  // create keys.
  FAccess = TSettingsAccess::Read;
  return OpenKey(key, false);
}

void TSettingsAccessor::CloseKey() { FCurrentKey.reset(); }

const std::string& TSettingsAccessor::RequireKey() const {
  if (!FCurrentKey) throw ESettingsError("Settings: no key is open");
  return *FCurrentKey;
}

const TSettingsValue* TSettingsAccessor::Find(const TSettingsData& data, std::string_view name) const {
  return data.FindValue(RequireKey(), name);
}

bool TSettingsAccessor::ValueExists(std::string_view name) const {
  // The snapshot needs a name of its own: Find returns a pointer into it. The other read methods
  // do the same.
  const TSettingsData data = FStore->Scope(FRoot).Read();
  return Find(data, name) != nullptr;
}

std::int32_t TSettingsAccessor::ReadInteger(std::string_view name) const {
  const TSettingsData data = FStore->Scope(FRoot).Read();
  const TSettingsValue* v = Find(data, name);
  // A missing value and one of another type raise the same error. Nothing is converted, so the
  // text "12" is not read as the number 12.
  if (v == nullptr || !std::holds_alternative<std::int32_t>(*v))
    throw ESettingsError(fmt::format("Invalid data type for '{}'", name));
  return std::get<std::int32_t>(*v);
}

std::string TSettingsAccessor::ReadString(std::string_view name) const {
  const TSettingsData data = FStore->Scope(FRoot).Read();
  const TSettingsValue* v = Find(data, name);
  if (v == nullptr || !std::holds_alternative<std::string>(*v))
    throw ESettingsError(fmt::format("Invalid data type for '{}'", name));
  return std::get<std::string>(*v);
}

void TSettingsAccessor::Write(std::string_view name, TSettingsValue value) {
  const std::string key = RequireKey();
  if (FAccess != TSettingsAccess::Full)
    throw ESettingsError(fmt::format("Settings: key \"{}\" is open read-only", key));
  // The value is moved out inside the callback, which therefore must run no more than once per
  // Change; the scopes here call it once, before Change returns.
  FStore->Scope(FRoot).Change([&](TSettingsData& data) { data.SetValue(key, name, std::move(value)); });
}

TSettingsBinary TSettingsAccessor::ReadBinaryData(std::string_view name) const {
  const TSettingsData data = FStore->Scope(FRoot).Read();
  const TSettingsValue* v = Find(data, name);
  if (v == nullptr || !std::holds_alternative<TSettingsBinary>(*v))
    throw ESettingsError(fmt::format("Invalid data type for '{}'", name));
  return std::get<TSettingsBinary>(*v);
}

void TSettingsAccessor::WriteBinaryData(std::string_view name, const TSettingsBinary& value) { Write(name, value); }

double TSettingsAccessor::ReadDateTime(std::string_view name) const {
  const TSettingsBinary bytes = ReadBinaryData(name);
  // The loop below indexes bytes 0 to 7, so any other length has to be refused first.
  if (bytes.size() != sizeof(double)) throw ESettingsError(fmt::format("Invalid data type for '{}'", name));
  std::uint64_t bits = 0;
  // The lowest byte is stored first, so building starts at byte 7. The bytes 00 00 00 00 00 E0 E6
  // 40 give the bits 40E6E00000000000, which as a double are 46848.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void TSettingsAccessor::WriteDateTime(std::string_view name, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  TSettingsBinary bytes(8);
  // Shifting instead of copying memory makes the stored order the same on every machine: byte 0
  // holds the lowest eight bits, as ReadDateTime expects.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  Write(name, std::move(bytes));
}

void TSettingsAccessor::WriteInteger(std::string_view name, std::int32_t value) { Write(name, value); }

void TSettingsAccessor::WriteString(std::string_view name, std::string_view value) {
  Write(name, std::string(value));
}

bool TSettingsAccessor::DeleteValue(std::string_view name) {
  const std::string key = RequireKey();
  if (FAccess != TSettingsAccess::Full)
    throw ESettingsError(fmt::format("Settings: key \"{}\" is open read-only", key));
  bool deleted = false;
  // The result leaves the callback through the captured flag. Change stores the data even when no
  // value matched.
  FStore->Scope(FRoot).Change([&](TSettingsData& data) { deleted = data.DeleteValue(key, name); });
  return deleted;
}

}  // namespace korvant

namespace korvant {

namespace {

// The file holds one object per key, named by its path, with the values as members:
// {"Software\\KORVANT": {"Language": 1031}}; a binary value is an object holding its bytes
// as hexadecimal digits: {"LastUpdateCheck": {"Binary": "0000000000E0E640"}}.
std::unique_ptr<TPersistValue_Object> DataToTree(const TSettingsData& data) {
  auto root = std::make_unique<TPersistValue_Object>(nullptr);
  for (const auto& key : data.Keys()) {
    // Keys are not nested: A\B is a member of the root beside A. A key without values still gets
    // its empty object and so survives a save and load.
    TPersistValue_Object* node = root->Add_Object(key.Name);
    for (const auto& [name, value] : key.Values) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        node->Add_Number(name, *number);
      } else if (const auto* bytes = std::get_if<TSettingsBinary>(&value)) {
        std::string hex;
        // Always two digits, so 7 becomes 07 and BinaryFromNode can read the text in pairs.
        for (const std::uint8_t b : *bytes) hex += fmt::format("{:02X}", b);
        node->Add_Object(name)->Add_String("Binary", hex);
      } else {
        node->Add_String(name, std::get<std::string>(value));
      }
    }
  }
  return root;
}

// The first text member named Binary decides. Without one, or with an odd number of digits or a
// character that is no hexadecimal digit, the result is nullopt and the caller leaves the value
// out.
std::optional<TSettingsBinary> BinaryFromNode(const TPersistValue_Object& node) {
  for (const auto& [name, value] : node.Pairs()) {
    const auto* text = dynamic_cast<const TPersistValue_String*>(value);
    if (name != "Binary" || text == nullptr) continue;
    const std::string& hex = text->Value();
    if (hex.size() % 2 != 0) return std::nullopt;
    TSettingsBinary bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      unsigned b = 0;
      for (std::size_t k = i; k < i + 2; ++k) {
        const char c = hex[k];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        // The high digit comes first: E6 gives 14 * 16 + 6 = 230.
        b = b * 16 + static_cast<unsigned>(digit);
      }
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
    return bytes;
  }
  return std::nullopt;
}

// Members that are no integer or text (a hand edit gone wrong) are left out rather than
// making the whole file unreadable.
TSettingsData TreeToData(const TPersistValue_Object& root) {
  TSettingsData data;
  for (const auto& [keyName, keyNode] : root.GetAllPairs_Object(false)) {
    std::string key;
    try {
      key = TSettingsData::NormaliseKey(keyName);
    } catch (const ESettingsError&) {
      // A name that normalises to nothing loses its own values only; the rest of the file still
      // loads.
      continue;
    }
    // Done even if no value follows, so empty keys are kept. Names that normalise to the same key
    // are merged, and a later value of the same name wins.
    data.CreateKey(key);
    for (const auto& [name, node] : static_cast<const TPersistValue_Object*>(keyNode)->Pairs()) {
      if (const auto* text = dynamic_cast<const TPersistValue_String*>(node)) {
        data.SetValue(key, name, text->Value());
      } else if (const auto* number = dynamic_cast<const TPersistValue_Number*>(node)) {
        const double v = number->Value();
        // Takes 1031 and 1031.0, leaves out 1.5 and 2147483648. The range must be tested before
        // the cast, as converting a double that does not fit an int32 is undefined.
        if (v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX)
          data.SetValue(key, name, static_cast<std::int32_t>(v));
      } else if (const auto* object = dynamic_cast<const TPersistValue_Object*>(node)) {
        if (auto bytes = BinaryFromNode(*object)) data.SetValue(key, name, std::move(*bytes));
      }
    }
  }
  return data;
}

}  // namespace

TFileSettingsScope::TFileSettingsScope(fs::path file, bool readOnly)
    : FFileOf([file = std::move(file)] { return file; }), FReadOnly(readOnly) {}

TFileSettingsScope::TFileSettingsScope(std::function<fs::path()> fileOf, bool readOnly)
    : FFileOf(std::move(fileOf)), FReadOnly(readOnly) {}

// Drops the damage flag: to readers a damaged file looks like one without settings.
TSettingsData TFileSettingsScope::Read() const {
  bool damaged = false;
  return ReadFile(damaged);
}

TSettingsData TFileSettingsScope::ReadFile(bool& damaged) const {
  damaged = false;
  const fs::path file = File();
  struct stat info {};
  // Held over the stat, the comparison and the parse, so threads that arrive together wait for one
  // parse and then share its result.
  std::lock_guard lock(FCacheLock);
  // Any failure of stat counts as no file: empty settings, not damaged. The cache is dropped so
  // that it cannot answer for a file that has gone.
  if (::stat(file.c_str(), &info) != 0) {
    FCache.reset();
    return {};
  }
  // The stamp is taken before the file is read. If the file changes in between, the cached stamp
  // is the older one and the next call reads again.
  TCache key;
  key.File = file;
  key.Device = info.st_dev;
  key.Inode = info.st_ino;
  key.Size = static_cast<std::uint64_t>(info.st_size);
  key.ModifiedSeconds = info.st_mtim.tv_sec;
  key.ModifiedNanoseconds = info.st_mtim.tv_nsec;
  // The inode is compared too because a save renames a new file over the old one: both exist for a
  // moment, so their inodes differ even when size and time are equal.
  if (FCache && FCache->File == key.File && FCache->Device == key.Device && FCache->Inode == key.Inode &&
      FCache->Size == key.Size && FCache->ModifiedSeconds == key.ModifiedSeconds &&
      FCache->ModifiedNanoseconds == key.ModifiedNanoseconds) {
    // The verdict is cached with the data, so a damaged file is not parsed again on each read.
    damaged = FCache->Damaged;
    return FCache->Data;
  }
  std::unique_ptr<TPersistValue_Object> root;
  try {
    // False from the loader and an exception are treated alike. Data is assigned only after a
    // complete conversion, so a failure halfway leaves it empty.
    if (TPersist_Json().PersistObject_LoadFromFile(file, nullptr, root)) key.Data = TreeToData(*root);
    else key.Damaged = true;
  } catch (const std::exception&) {
    key.Damaged = true;  // unreadable: the defaults hold until the next write replaces the file
  }
  damaged = key.Damaged;
  FCache = std::move(key);
  return FCache->Data;
}

// Reads the current file, changes a copy and saves the whole. The cache is not updated here; the
// next ReadFile sees the new stat data and parses the saved file.
void TFileSettingsScope::Change(const std::function<void(TSettingsData&)>& change) {
  if (FReadOnly) throw ESettingsError(fmt::format("Settings: \"{}\" is read-only", File().string()));
  bool damaged = false;
  TSettingsData data = ReadFile(damaged);
  if (damaged) {
    // Keep the damaged file beside the new one, so whatever it still holds can be recovered.
    std::error_code ec;
    // Has to happen before the save replaces the file. An earlier .damaged copy is overwritten,
    // and a failed copy is ignored so that the settings can still be written.
    fs::copy_file(File(), fs::path(File()) += ".damaged", fs::copy_options::overwrite_existing, ec);
  }
  // If the callback throws, nothing has been written yet and the file stays as it was.
  change(data);
  // A file keeps the mode and group it has: an administrator who closed it to other users closed
  // it for good, and the scope's own mode is for a file it makes.
  std::optional<unsigned> mode = FFileMode;
  std::optional<unsigned> group;
  struct stat info {};
  if (::stat(File().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    // Masks off the file type and keeps the permission bits: 0100640 becomes 0640.
    mode = info.st_mode & 07777;
    // Passed on only when it differs from the process's own group. SaveBytesToFileAtomic raises if
    // the group cannot be set, so the change is asked for only where it is needed.
    if (info.st_gid != ::getegid()) group = info.st_gid;
  }
  try {
    SaveBytesToFileAtomic(File(), ToJsonText(data), mode, group);
  } catch (const std::exception& e) {
    // Callers see one error type for any failed save, with the path added; the previous file is
    // still in place.
    throw ESettingsError(fmt::format("Settings: cannot write \"{}\": {}", File().string(), e.what()));
  }
}

std::string TFileSettingsScope::ToJsonText(const TSettingsData& data) {
  const auto root = DataToTree(data);
  return TPersist_Json_Abstract::PrintValue(root.get(), psoPrettyPrint);
}

// Nullopt means that the loader found no JSON object in the text. Single members that do not fit
// are left out by TreeToData without failing the whole.
std::optional<TSettingsData> TFileSettingsScope::FromJsonText(std::string_view text) {
  std::unique_ptr<TPersistValue_Object> root;
  if (!TPersist_Json().PersistObject_LoadFromJsonString(text, nullptr, root)) return std::nullopt;
  return TreeToData(*root);
}

}  // namespace korvant
