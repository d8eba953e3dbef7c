// Test support for the universal object framework: a hook that records every message.
#pragma once

#include <fmt/format.h>

#include <string>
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

}  // namespace korvant
