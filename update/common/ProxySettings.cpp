/*
 * Converts proxy settings between the record in memory, whose texts are clear, and JSON, whose
 * texts are enciphered hexadecimal digits, and stores that JSON in a file. Loading parses into a
 * separate record, deciphers its texts and only then replaces the target; saving enciphers a copy.
 * Both directions take the key from the update configuration, so a text can be read back only
 * under the key it was written with.
 */
#include "update/common/UpdateUtils.h"
#include "update/common/ProxySettings.h"

#include <grp.h>

#include <array>
#include <cerrno>
#include <optional>
#include <vector>

#include "core/TextUtils.h"
#include "persist/PersistFile.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "update/common/PC1Cipher.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"

namespace korvant {

namespace {

constexpr unsigned cModeGroupReadable = 0640;
constexpr unsigned cModePrivate = 0600;

// Takes both letter cases, although EncipherProxyText writes upper case only; -1 marks a character
// that is no digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The four text fields, in the order they are enciphered.
std::array<std::string*, 4> TextFields(TProxySettings& s) {
  // The pointers lead into s, so the callers change their record in place. Loading and saving
  // share this list, which keeps a field from being enciphered but never deciphered.
  return {&s.Manual_Address, &s.Manual_Username, &s.Manual_Password, &s.Auto_Address};
}

std::string ProxyServer(std::string_view aAddress, std::int32_t aPort) {
  std::string address = LowerCaseAscii(Trim(aAddress));
  if (address.starts_with("http://")) address.erase(0, 7);
  if (address.starts_with("https://")) address.erase(0, 8);
  if (aPort > 0) address += ":" + std::to_string(aPort);
  return address;
}

}  // namespace

std::string EncipherProxyText(std::string_view aKey, std::string_view aText) {
  static constexpr char cDigits[] = "0123456789ABCDEF";
  const std::string bytes = TPC1Cipher::Encipher(aKey, aText);
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // char may be signed; without the cast a byte from 0x80 on could give a negative index. The
    // byte 0xF3 becomes "F3".
    const auto b = static_cast<unsigned char>(c);
    hex.push_back(cDigits[b >> 4]);
    hex.push_back(cDigits[b & 0x0F]);
  }
  return hex;
}

std::string DecipherProxyText(std::string_view aKey, std::string_view aHex) {
  std::string bytes;
  bytes.reserve(aHex.size() / 2);
  // The bound k + 1 keeps the second digit of the pair inside the text: "0AF" gives the one byte
  // 0x0A.
  for (std::size_t k = 0; k + 1 < aHex.size(); k += 2) {
    const int high = HexDigit(aHex[k]);
    const int low = HexDigit(aHex[k + 1]);
    bytes.push_back(high < 0 || low < 0 ? '\0' : static_cast<char>(high * 16 + low));
  }
  const std::string plain = TPC1Cipher::Decipher(aKey, bytes);
  return IsValidUtf8(plain) ? plain : Cp1252ToUtf8(plain);
}

TProxySettings TProxySettings::Create(std::string_view aJson) {
  TProxySettings settings;
  settings.LoadFromJson(aJson);
  return settings;
}

// The result is dropped on purpose of the signature: after a failure the caller finds the reset
// record and cannot tell it from an empty one.
void TProxySettings::LoadFromJson(std::string_view aJson) { TryLoadFromJson(aJson); }

bool TProxySettings::TryLoadFromJson(std::string_view aJson) {
  Reset();
  if (aJson.empty()) return false;
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root = TPersist_Json().TryParseJsonObject(aJson, &persist);
  if (!root) return false;
  // Filled apart from *this, so a failure halfway leaves the reset record and not a mixture.
  TProxySettings loaded;
  if (!persist.TryToRecord(root.get(), TypeOf<TProxySettings>(), nullptr, &loaded)) return false;
  // A key that is not 16 bytes long makes the cipher raise std::invalid_argument instead of
  // returning false here, as soon as one text is not empty; *this is still the reset record then.
  const std::string key = UpdateConfig().ProxyKey();
  for (std::string* text : TextFields(loaded))
    if (!text->empty()) *text = DecipherProxyText(key, *text);
  *this = std::move(loaded);
  return true;
}

std::string TProxySettings::SaveToJson(bool aPretty) const {
  // A copy carries the cipher texts, so the record itself never holds them.
  TProxySettings hidden = *this;
  const std::string key = UpdateConfig().ProxyKey();
  // Empty texts go through as well and stay empty, which fits the skip when loading. A key of the
  // wrong length therefore raises here even when all four are empty.
  for (std::string* text : TextFields(hidden)) *text = EncipherProxyText(key, *text);
  TPersist persist;
  std::unique_ptr<TPersistValue> node = persist.FromRecord(&hidden, TypeOf<TProxySettings>(), nullptr);
  return TPersist_Json::PrintValue(node.get(), aPretty ? psoPrettyPrint : psoCompact);
}

std::string TProxySettings::GetManualProxyServer() const { return ProxyServer(Manual_Address, Manual_Port); }
std::string TProxySettings::GetAutoProxyServer() const { return ProxyServer(Auto_Address, Auto_Port); }

void TProxySettings::Save(const TProxySettings& aProxySettings, const std::filesystem::path& aFile) {
  // The client must read this file (options page, proxy detection), so the update group may;
  // without that group nobody but the owner.
  const std::string groupName = UpdateConfig().UpdateGroup();
  const std::optional<unsigned> group = SystemGroupId(groupName);
  if (!group) Log_Write("The group \"" + groupName + "\" does not exist; the proxy settings are readable by their owner only");
  // SaveToJson runs before the write begins, so a raise while enciphering leaves the file as it
  // was. Mode and group hang on the same optional: group reading is granted only together with a
  // known group.
  SaveBytesToFileAtomic(aFile, aProxySettings.SaveToJson(true), group ? cModeGroupReadable : cModePrivate, group);
}

// A file whose text is no valid record also gives the reset record. A caller that must tell this
// from a missing file needs TryLoad.
TProxySettings TProxySettings::Load(const std::filesystem::path& aFile) {
  try {
    return Create(LoadStringFromFile(aFile));
  } catch (const EPersistFileError&) {
    return {};  // unreadable counts as missing
  }
}

std::optional<TProxySettings> TProxySettings::TryLoad(const std::filesystem::path& aFile) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(aFile, error);
  // Tested before the error code, which may be set for a missing file too; the other order would
  // report "unknown" instead of the reset record.
  if (status.type() == std::filesystem::file_type::not_found) return TProxySettings{};
  if (error) return std::nullopt;  // e.g. a folder on the way that we may not search
  try {
    TProxySettings settings;
    // An existing but empty file ends here as well, since an empty text is no record.
    if (!settings.TryLoadFromJson(LoadStringFromFile(aFile))) return std::nullopt;
    return settings;
  } catch (const EPersistFileError&) {
    return std::nullopt;
  }
}

}  // namespace korvant
