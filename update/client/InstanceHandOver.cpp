#include "update/client/InstanceHandOver.h"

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

// UTF-8 to UTF-16LE; an invalid byte becomes U+FFFD.
void AppendUtf16(std::string& aOut, std::string_view aText) {
  std::size_t i = 0;
  while (i < aText.size()) {
    const unsigned char c = static_cast<unsigned char>(aText[i]);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 || (c >> 4) == 14 || (c >> 3) == 30) {
      len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      if (i + len <= aText.size()) {
        cp = c & (0x7F >> len);
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
          const unsigned char n = static_cast<unsigned char>(aText[i + k]);
          ok = ok && (n >> 6) == 2;
          cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
          cp = 0xFFFD;
          len = 1;
        }
      } else {
        len = 1;
      }
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      PutUnit(aOut, 0xD800 + (cp >> 10));
      PutUnit(aOut, 0xDC00 + (cp & 0x3FF));
    } else {
      PutUnit(aOut, cp);
    }
  }
}

void AppendUtf8(std::string& aOut, std::uint32_t aCp) {
  if (aCp < 0x80) {
    aOut += static_cast<char>(aCp);
  } else if (aCp < 0x800) {
    aOut += static_cast<char>(0xC0 | (aCp >> 6));
    aOut += static_cast<char>(0x80 | (aCp & 0x3F));
  } else if (aCp < 0x10000) {
    aOut += static_cast<char>(0xE0 | (aCp >> 12));
    aOut += static_cast<char>(0x80 | ((aCp >> 6) & 0x3F));
    aOut += static_cast<char>(0x80 | (aCp & 0x3F));
  } else {
    aOut += static_cast<char>(0xF0 | (aCp >> 18));
    aOut += static_cast<char>(0x80 | ((aCp >> 12) & 0x3F));
    aOut += static_cast<char>(0x80 | ((aCp >> 6) & 0x3F));
    aOut += static_cast<char>(0x80 | (aCp & 0x3F));
  }
}

// The parameters of a kind-1 payload; false for invalid UTF-16 or a missing final CR LF.
bool DecodeParameters(std::string_view aPayload, std::vector<std::string>& aParameters) {
  if (aPayload.size() % 2 != 0) return false;
  std::string current;
  bool afterCr = false;
  for (std::size_t i = 0; i < aPayload.size(); i += 2) {
    std::uint32_t unit = static_cast<unsigned char>(aPayload[i]) | (static_cast<unsigned char>(aPayload[i + 1]) << 8);
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= aPayload.size()) return false;
      const std::uint32_t low =
          static_cast<unsigned char>(aPayload[i + 2]) | (static_cast<unsigned char>(aPayload[i + 3]) << 8);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (afterCr) {
      if (unit != '\n') return false;
      aParameters.push_back(std::move(current));
      current.clear();
      afterCr = false;
    } else if (unit == '\r') {
      afterCr = true;
    } else if (unit == '\n' || unit == 0) {
      return false;
    } else {
      AppendUtf8(current, unit);
    }
  }
  return !afterCr && current.empty();
}

}  // namespace

std::string EncodeCommandLineHandOver(const std::vector<std::string>& aParameters) {
  std::string text;
  for (const std::string& p : aParameters) {
    AppendUtf16(text, p);
    AppendUtf16(text, "\r\n");
  }
  std::string out;
  PutU32(out, cHandOverCommandLine);
  PutU32(out, 0);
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
    if (length > aBytes.size() - at) return aMessages.clear(), false;
    const std::string_view payload = aBytes.substr(at, length);
    at += length;
    if (m.Kind == cHandOverCommandLine && !DecodeParameters(payload, m.Parameters)) return aMessages.clear(), false;
    aMessages.push_back(std::move(m));
  }
  return true;
}

}  // namespace korvant
