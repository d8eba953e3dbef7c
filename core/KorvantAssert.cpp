/*
 * Turns a failed assertion into an exception whose what() text joins message, file and line.
 */
#include "core/KorvantAssert.h"

#include <fmt/format.h>

namespace korvant {

// The base class formats message and file before the members move them away.
EAssertionFailed::EAssertionFailed(std::string message, std::string file, int line)
    : std::logic_error(fmt::format("{} ({}, line {})", message, file, line)),
      FMessage(std::move(message)),
      FFile(std::move(file)),
      FLine(line) {}

void AssertionFailed(const std::string& message, const char* file, int line) {
  throw EAssertionFailed(message, file, line);
}

}  // namespace korvant
