#pragma once
// Stand-in for the Windows registry: keys are backslash paths such as "Software\KORVANT\Column"
// (compared ignoring ASCII case, like value names) holding named integer or string values.
// The user scope lives in a JSON file under $XDG_CONFIG_HOME/KORVANT/, the machine scope is
// read from /etc/xdg/KORVANT/ and never written, and tests use scopes held in memory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvant {

// Failures of the settings layer: a value of the wrong type, a write to a read-only scope,
// an invalid key, a settings file that cannot be written.
class ESettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TSettingsRoot { CurrentUser, LocalMachine };

// Binary values hold raw bytes, such as a date-time as its 8-byte double.
using TSettingsBinary = std::vector<std::uint8_t>;
using TSettingsValue = std::variant<std::int32_t, std::string, TSettingsBinary>;

// The content of one scope: keys in creation order, each with its values in creation order.
class TSettingsData {
 public:
  struct TKey {
    std::string Name;
    std::vector<std::pair<std::string, TSettingsValue>> Values;
  };

  // Backslashes at either end and doubled ones are dropped; an empty key is an error.
  static std::string NormaliseKey(std::string_view key);

  const TKey* FindKey(std::string_view key) const;
  // Creates the key and every missing parent; returns the key.
  TKey& CreateKey(std::string_view key);
  const TSettingsValue* FindValue(std::string_view key, std::string_view name) const;
  void SetValue(std::string_view key, std::string_view name, TSettingsValue value);
  bool DeleteValue(std::string_view key, std::string_view name);

  const std::vector<TKey>& Keys() const { return FKeys; }

 private:
  TKey* FindKeyMutable(std::string_view normalisedKey);
  std::vector<TKey> FKeys;
};

// One hive of settings.
class TSettingsScope {
 public:
  virtual ~TSettingsScope() = default;
  virtual bool IsReadOnly() const = 0;
  // A snapshot of the scope as it is now (a file scope rereads its file).
  virtual TSettingsData Read() const = 0;
  // Applies a change and stores it at once; raises ESettingsError on a read-only scope.
  virtual void Change(const std::function<void(TSettingsData&)>& change) = 0;
};

// Settings kept in memory, for tests. Writable unless created read-only; Data() seeds it.
class TMemorySettingsScope final : public TSettingsScope {
 public:
  explicit TMemorySettingsScope(bool readOnly = false) : FReadOnly(readOnly) {}
  bool IsReadOnly() const override { return FReadOnly; }
  TSettingsData Read() const override { return FData; }
  void Change(const std::function<void(TSettingsData&)>& change) override;
  TSettingsData& Data() { return FData; }

 private:
  bool FReadOnly;
  TSettingsData FData;
};

// Settings kept in one JSON file, reread on every access so that two programs sharing it
// see each other's writes (the last write wins). A missing or damaged file reads as empty;
// writes replace the file atomically (temporary file in the same folder, then rename), and a
// damaged file is first kept beside it as "<file>.damaged".
class TFileSettingsScope final : public TSettingsScope {
 public:
  TFileSettingsScope(std::filesystem::path file, bool readOnly);
  // The file is asked for on every access (the process's store follows the platform folders).
  TFileSettingsScope(std::function<std::filesystem::path()> fileOf, bool readOnly);
  bool IsReadOnly() const override { return FReadOnly; }
  TSettingsData Read() const override;
  void Change(const std::function<void(TSettingsData&)>& change) override;
  std::filesystem::path File() const { return FFileOf(); }
  // The permission bits every write gives the file (a machine file all users read: 0644);
  // without them a written file is private to its owner.
  void SetFileMode(unsigned aMode) { FFileMode = aMode; }

  static std::string ToJsonText(const TSettingsData& data);
  // nullopt when the text is not a settings object.
  static std::optional<TSettingsData> FromJsonText(std::string_view text);

 private:
  TSettingsData ReadFile(bool& damaged) const;

  std::function<std::filesystem::path()> FFileOf;
  bool FReadOnly;
  std::optional<unsigned> FFileMode;
  // The file is parsed again only when it changed: programs that ask for a value many times a
  // second (the update client's status) cost a stat, not an open and a parse. A write replaces
  // the file (a new inode), so every change is seen.
  struct TCache {
    std::filesystem::path File;
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    TSettingsData Data;
    bool Damaged = false;
  };
  mutable std::mutex FCacheLock;
  mutable std::optional<TCache> FCache;
};

// The user and the machine scope together.
class TSettingsStore {
 public:
  TSettingsStore(std::unique_ptr<TSettingsScope> user, std::unique_ptr<TSettingsScope> machine);

  // Both scopes in memory; the machine scope stays writable through its Data() for seeding.
  static std::shared_ptr<TSettingsStore> CreateInMemory();
  // The file scopes of the platform folders in force at each access: the user's
  // <config>/KORVANT/settings.json and, read-only, <machine config>/KORVANT/settings.json.
  static std::shared_ptr<TSettingsStore> CreateDefault();
  // The same with a machine scope that may be written when the file system lets this process
  // (the update service); the machine file stays readable by every user (mode 0644).
  static std::shared_ptr<TSettingsStore> CreateWithWritableMachine();

  TSettingsScope& Scope(TSettingsRoot root);
  // The memory scope behind a root of an in-memory store; nullptr for file scopes.
  TMemorySettingsScope* MemoryScope(TSettingsRoot root);

 private:
  std::unique_ptr<TSettingsScope> FUser;
  std::unique_ptr<TSettingsScope> FMachine;
};

enum class TSettingsAccess { Full, Read };

// The accessor the settings users work with, shaped like the registry accessor it replaces:
// a root, access rights and at most one open key.
class TSettingsAccessor {
 public:
  explicit TSettingsAccessor(std::shared_ptr<TSettingsStore> store,
                             TSettingsRoot root = TSettingsRoot::CurrentUser);

  TSettingsRoot RootKey() const { return FRoot; }
  void SetRootKey(TSettingsRoot root);
  TSettingsAccess Access() const { return FAccess; }
  void SetAccess(TSettingsAccess access) { FAccess = access; }

  // Opens the key; with canCreate a missing key is created (needs full access on a
  // writable scope). False when the key is missing and not created.
  bool OpenKey(std::string_view key, bool canCreate);
  bool OpenKeyReadOnly(std::string_view key);
  void CloseKey();
  bool HasCurrentKey() const { return FCurrentKey.has_value(); }

  bool ValueExists(std::string_view name) const;
  // Raises ESettingsError when the value is missing or not an integer.
  std::int32_t ReadInteger(std::string_view name) const;
  std::string ReadString(std::string_view name) const;
  void WriteInteger(std::string_view name, std::int32_t value);
  void WriteString(std::string_view name, std::string_view value);
  // Raises ESettingsError when the value is missing or not binary.
  TSettingsBinary ReadBinaryData(std::string_view name) const;
  void WriteBinaryData(std::string_view name, const TSettingsBinary& value);
  // A date-time as 8 bytes of binary data (the little-endian double of days since
  // 1899-12-30); raises ESettingsError for a value of another type or size.
  double ReadDateTime(std::string_view name) const;
  void WriteDateTime(std::string_view name, double value);
  bool DeleteValue(std::string_view name);

 private:
  const TSettingsValue* Find(const TSettingsData& data, std::string_view name) const;
  void Write(std::string_view name, TSettingsValue value);
  const std::string& RequireKey() const;

  std::shared_ptr<TSettingsStore> FStore;
  TSettingsRoot FRoot;
  TSettingsAccess FAccess = TSettingsAccess::Full;
  std::optional<std::string> FCurrentKey;
};

}  // namespace korvant
