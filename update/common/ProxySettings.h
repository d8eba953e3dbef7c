#pragma once
// How the update programs reach the internet through a proxy: a manually entered proxy and the
// one found by detection, kept in "update.proxy.json" of the update configuration folder and
// carried as compact JSON in the proxy-settings message.
//
// The four texts never appear in clear, neither in the file nor in the message: each is
// enciphered on its own (PC1 with the configuration's proxy key, over the UTF-8 bytes) and
// written as upper-case hexadecimal digits. The password never goes into a log or error text.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "persist/PersistDeclare.h"

namespace korvant {

struct TProxySettings {
  bool Manual = false;
  std::string Manual_Address;
  std::int32_t Manual_Port = 0;
  bool Manual_Auth = false;
  std::string Manual_Username;
  std::string Manual_Password;
  std::string Auto_Address;
  std::int32_t Auto_Port = 0;

  static TProxySettings Create(std::string_view aJson);
  void Reset() { *this = {}; }
  // Reset; a JSON object text then replaces the whole record (missing keys reset), and the four
  // texts are deciphered.
  void LoadFromJson(std::string_view aJson);
  // As LoadFromJson; false (and the reset record) when the text is no JSON object of a record.
  bool TryLoadFromJson(std::string_view aJson);
  // The record with its four texts enciphered; the record itself stays in clear.
  std::string SaveToJson(bool aPretty) const;
  // The proxy as "host" or "host:port" (lower case, no scheme, no surrounding blanks).
  std::string GetManualProxyServer() const;
  std::string GetAutoProxyServer() const;
  bool Equals(const TProxySettings& aCompareWith) const { return *this == aCompareWith; }

  // Writes SaveToJson(true) atomically, readable by the owner and the update group only (mode
  // 0640 with that group; 0600 when the group does not exist). Raises when the file cannot be
  // written or given to the group; the old file then stays.
  static void Save(const TProxySettings& aProxySettings, const std::filesystem::path& aFile);
  // The file's record; the reset record for a missing or unreadable file.
  static TProxySettings Load(const std::filesystem::path& aFile);
  // The file's record, the reset record for a missing file, and nothing when the file exists but
  // cannot be read (no permission) or holds no record: what is stored is then unknown.
  static std::optional<TProxySettings> TryLoad(const std::filesystem::path& aFile);

  friend bool operator==(const TProxySettings&, const TProxySettings&) = default;
};
KORVANT_PERSIST_RECORD(ProxySettings, TProxySettings, Manual, Manual_Address, Manual_Port, Manual_Auth,
                       Manual_Username, Manual_Password, Auto_Address, Auto_Port);

// One text field's cipher form and back (exposed for the message layer and tests): the hex
// digits of the enciphered UTF-8 bytes; deciphering reads pairs (a pair that is no hexadecimal
// number is the byte 0, an odd last digit is ignored) and gives UTF-8 (bytes that are no
// valid UTF-8, as a file written with ANSI text gives, are read as Windows-1252).
std::string EncipherProxyText(std::string_view aKey, std::string_view aText);
std::string DecipherProxyText(std::string_view aKey, std::string_view aHex);

}  // namespace korvant
