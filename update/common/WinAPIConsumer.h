#pragma once
// One way of reporting operating-system failures for the update programs' wrappers: the last
// error code (errno), its system text and a composed one-line message, recorded always and
// raised only when RaiseExceptions is on.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvant {

class EWinAPIException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWinAPIConsumer {
 public:
  TWinAPIConsumer() = default;
  virtual ~TWinAPIConsumer() = default;

 protected:
  // Records the calling thread's errno with the message "<prefix>Error: <code>, <text>".
  virtual void HandleLastError(std::string_view aPrefix);
  // Records the calling thread's errno with the message
  // "<prefix><class>.<method>(): <function> (<code>, <text>)".
  virtual void HandleLastAPIError(std::string_view aMethod, std::string_view aApiFunction,
                                  std::string_view aPrefix);
  // Records an explicit error code, for failures the system does not put in errno.
  void HandleAPIError(int aCode, std::string_view aMethod, std::string_view aApiFunction);
  [[noreturn]] virtual void RaiseLastError(const std::string& aMessage);
  // The run-time class name the composed message carries.
  virtual std::string ClassName() const { return "TWinAPIConsumer"; }

  std::int32_t fLastError = 0;
  std::string fLastErrorMessage;
  std::string fLastErrorMessageFull;
  bool fRaiseExceptions = true;

 private:
  void Record(int aCode, std::string aFull);
  std::string PrefixLine(std::string_view aPrefix) const;
};

class TWinAPIConsumerPublic : public TWinAPIConsumer {
 public:
  std::int32_t LastError() const { return fLastError; }
  const std::string& LastErrorMessage() const { return fLastErrorMessage; }
  const std::string& LastErrorMessageFull() const { return fLastErrorMessageFull; }
  bool RaiseExceptions() const { return fRaiseExceptions; }
  void SetRaiseExceptions(bool aValue) { fRaiseExceptions = aValue; }
  std::string ClassName() const override { return "TWinAPIConsumerPublic"; }
};

// The system's text for an errno code.
std::string SystemErrorText(int aCode);

}  // namespace korvant
