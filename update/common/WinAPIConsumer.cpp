#include "update/common/WinAPIConsumer.h"

#include <cerrno>
#include <cstring>

#include "core/FormatText.h"

namespace korvant {

std::string SystemErrorText(int aCode) {
  char buffer[256];
  // The GNU form returns either buffer or a static text.
  return strerror_r(aCode, buffer, sizeof buffer);
}

std::string TWinAPIConsumer::PrefixLine(std::string_view aPrefix) const {
  std::size_t first = aPrefix.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  std::size_t last = aPrefix.find_last_not_of(" \t\r\n");
  return std::string(aPrefix.substr(first, last - first + 1)) + "\r\n";
}

void TWinAPIConsumer::Record(int aCode, std::string aFull) {
  fLastErrorMessageFull = std::move(aFull);
  if (fRaiseExceptions) RaiseLastError(fLastErrorMessageFull);
  (void)aCode;
}

void TWinAPIConsumer::HandleLastError(std::string_view aPrefix) {
  fLastError = errno;
  fLastErrorMessage = SystemErrorText(fLastError);
  Record(fLastError, Format("%sError: %d, %s", {PrefixLine(aPrefix), fLastError, fLastErrorMessage}));
}

void TWinAPIConsumer::HandleLastAPIError(std::string_view aMethod, std::string_view aApiFunction,
                                         std::string_view aPrefix) {
  fLastError = errno;
  fLastErrorMessage = SystemErrorText(fLastError);
  Record(fLastError, Format("%s%s.%s(): %s (%d, %s)",
                            {PrefixLine(aPrefix), ClassName(), std::string(aMethod), std::string(aApiFunction),
                             fLastError, fLastErrorMessage}));
}

void TWinAPIConsumer::HandleAPIError(int aCode, std::string_view aMethod, std::string_view aApiFunction) {
  errno = aCode;
  HandleLastAPIError(aMethod, aApiFunction, "");
}

void TWinAPIConsumer::RaiseLastError(const std::string& aMessage) { throw EWinAPIException(aMessage); }

}  // namespace korvant
