#pragma once
// Assertions for programming errors: they carry a message, the source file and the line and
// always throw EAssertionFailed (never continue silently), so tests can catch them.

#include <stdexcept>
#include <string>

namespace korvant {

class EAssertionFailed : public std::logic_error {
 public:
  EAssertionFailed(std::string message, std::string file, int line);
  const std::string& Message() const { return FMessage; }
  const std::string& File() const { return FFile; }
  int Line() const { return FLine; }

 private:
  std::string FMessage;
  std::string FFile;
  int FLine;
};

[[noreturn]] void AssertionFailed(const std::string& message, const char* file, int line);

}  // namespace korvant

#define KORVANT_ASSERT(condition, message)                              \
  do {                                                                  \
    if (!(condition)) ::korvant::AssertionFailed((message), __FILE__, __LINE__); \
  } while (false)
