/*
 * Packs a second start's request into bytes and unpacks such bytes into messages. The encoders
 * build one frame each, while DecodeHandOver walks frames laid end to end and passes kind-1
 * payloads to DecodeParameters. Numbers are put together and taken apart by shifts, so the host's
 * byte order plays no part. One bad frame discards the whole hand-over, including the frames
 * already decoded.
 */
#include "update/client/InstanceHandOver.h"

#include "core/TextUtils.h"

namespace korvant {

namespace {

void PutU32(std::string& aOut, std::uint32_t aValue) {
  for (int i = 0; i < 4; ++i) aOut += static_cast<char>((aValue >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(std::string_view aBytes, std::size_t aAt) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(aBytes[aAt + i])) << (8 * i);
  return v;
}

void PutUnit(std::string& aOut, std::uint32_t aUnit) {
  aOut += static_cast<char>(aUnit & 0xFF);
  aOut += static_cast<char>((aUnit >> 8) & 0xFF);
}

// The parameters of a kind-1 payload; false for invalid UTF-16 or a missing final CR LF.
bool DecodeParameters(std::string_view aPayload, std::vector<std::string>& aParameters) {
  if (aPayload.size() % 2 != 0) return false;
  std::u16string current;
  bool afterCr = false;
  for (std::size_t i = 0; i < aPayload.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(aPayload[i]) |
                                                (static_cast<unsigned char>(aPayload[i + 1]) << 8));
    // Surrogates only in pairs, high then low.
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    const bool afterHigh = !current.empty() && current.back() >= 0xD800 && current.back() <= 0xDBFF;
    // The last unit in current shows whether a low surrogate is due. A low one without a high
    // before it and a high one followed by anything else, CR included, both fail here.
    if (low != afterHigh) return false;
    if (afterCr) {
      if (unit != u'\n') return false;
      aParameters.push_back(Utf16ToUtf8(current));
      current.clear();
      afterCr = false;
    } else if (unit == u'\r') {
      afterCr = true;
    } else if (unit == u'\n' || unit == 0) {
      return false;
    } else {
      current += unit;
    }
  }
  // An empty payload passes with no parameters, while a lone CR LF gives one empty parameter.
  return !afterCr && current.empty();
}

}  // namespace

std::string EncodeCommandLineHandOver(const std::vector<std::string>& aParameters) {
  std::string text;
  for (const std::string& p : aParameters) {
    for (char16_t unit : Utf8ToUtf16(p)) PutUnit(text, unit);
    PutUnit(text, u'\r');
    PutUnit(text, u'\n');
  }
  std::string out;
  PutU32(out, cHandOverCommandLine);
  PutU32(out, 0);
  // The length counts bytes, not units: the single parameter "ab" becomes four units with its CR
  // LF, so 8 is written and the frame is 20 bytes long.
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  return out + text;
}

std::string EncodeShowRequest() {
  std::string out;
  PutU32(out, cHandOverUserMessage);
  PutU32(out, cHandOverShowRequest);
  PutU32(out, 0);
  return out;
}

bool DecodeHandOver(std::string_view aBytes, std::vector<TInstanceMessage>& aMessages) {
  aMessages.clear();
  if (aBytes.size() > cMaxHandOverSize) return false;
  std::size_t at = 0;
  while (at < aBytes.size()) {
    if (aBytes.size() - at < 12) return aMessages.clear(), false;
    TInstanceMessage m;
    m.Kind = GetU32(aBytes, at);
    m.Param = GetU32(aBytes, at + 4);
    const std::uint32_t length = GetU32(aBytes, at + 8);
    at += 12;
    // Measured against the bytes left after the header: in a 20-byte input the first frame may
    // claim at most 8.
    if (length > aBytes.size() - at) return aMessages.clear(), false;
    const std::string_view payload = aBytes.substr(at, length);
    at += length;
    if (m.Kind == cHandOverCommandLine && !DecodeParameters(payload, m.Parameters)) return aMessages.clear(), false;
    aMessages.push_back(std::move(m));
  }
  return true;
}

}  // namespace korvant
