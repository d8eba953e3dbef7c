#pragma once
// What a second start of the client tells the running one, over the instance socket: frames of
// kind, parameter and length (32-bit little-endian each) followed by the payload. Kind 1 carries
// the second start's parameters as UTF-16LE, each followed by CR LF; kind 3 with parameter 100
// and no payload asks the running client to show its window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

inline constexpr std::uint32_t cHandOverCommandLine = 1;
inline constexpr std::uint32_t cHandOverUserMessage = 3;
inline constexpr std::uint32_t cHandOverShowRequest = 100;
// The most a connection may carry; a longer hand-over is dropped whole.
inline constexpr std::size_t cMaxHandOverSize = 64 * 1024;

struct TInstanceMessage {
  std::uint32_t Kind = 0;
  std::uint32_t Param = 0;
  std::vector<std::string> Parameters;  // kind 1: UTF-8
  bool operator==(const TInstanceMessage&) const = default;
};

std::string EncodeCommandLineHandOver(const std::vector<std::string>& aParameters);
std::string EncodeShowRequest();
// Decodes all frames of one connection; false, and aMessages empty, when the bytes are
// malformed (a cut frame, a length past the end, odd or invalid UTF-16, a kind-1 text whose
// last parameter lacks its CR LF, more than cMaxHandOverSize bytes).
bool DecodeHandOver(std::string_view aBytes, std::vector<TInstanceMessage>& aMessages);

}  // namespace korvant
