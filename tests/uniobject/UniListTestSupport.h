// Test support for the universal object framework: a hook that records every message, and hex
// images for hand-made fixtures.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "uniobject/UniListServices.h"

namespace korvant {

// Bytes as upper-case hex pairs separated by blanks, for comparing stored images.
inline std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) out += fmt::format("{:02X} ", c);
  if (!out.empty()) out.pop_back();
  return out;
}

struct TRecordedMessage {
  std::string Text;
  TMsgDlgType DlgType;
};

// Installs a recording message hook with the start settings for the lifetime of the fixture.
class TRecordingHook {
 public:
  explicit TRecordingHook(int aAnswer = mrOk, TUniListSettings aSettings = {}) : FScope(Install(aSettings, aAnswer)) {}
  const std::vector<TRecordedMessage>& Messages() const { return FMessages; }
  std::string LastText() const { return FMessages.empty() ? std::string() : FMessages.back().Text; }
  void Clear() { FMessages.clear(); }

 private:
  TUniListSettings Install(TUniListSettings aSettings, int aAnswer) {
    aSettings.UniListMessageHook = [this, aAnswer](const std::string& aMsg, TMsgDlgType aType, TMsgDlgButtons,
                                                   int) {
      FMessages.push_back({aMsg, aType});
      return aAnswer;
    };
    return aSettings;
  }
  std::vector<TRecordedMessage> FMessages;
  TUniListSettingsScope FScope;
};

// Settings under which every error is raised instead of shown.
inline TUniListSettings RaisingSettings() {
  TUniListSettings s;
  s.UniListErrorsAsMessages = false;
  s.UniListIndexErrorsAsMessages = false;
  return s;
}

// Bytes written as hexadecimal pairs ("07 FF 00"); spaces and line breaks are ignored.
inline std::string BytesFromHex(std::string_view aHex) {
  std::string out;
  int high = -1;
  for (char c : aHex) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c == ' ' || c == '\n') continue;
    else throw std::invalid_argument("bad hex fixture");
    if (high < 0) {
      high = digit;
    } else {
      out += static_cast<char>(high * 16 + digit);
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd hex fixture");
  return out;
}


}  // namespace korvant
