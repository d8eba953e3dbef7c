#pragma once
// The proxy the user's environment would use for a URL. Proxies named in https_proxy,
// http_proxy and all_proxy (lower case first, then upper case) hold, with no_proxy as their
// exceptions, in the form "http=host:port;https=host:port". When they name none ("pac+<url>" names
// a proxy auto-config file, no proxy), libproxy answers: it reads the desktop's settings (GNOME,
// KDE) and runs PAC files (its WebKit plugin), for at most ten seconds. With neither the answer
// is "detection failed" (12180) with empty lists.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

inline constexpr int cProxyAutoDetectionFailed = 12180;

struct TProxyData {
  std::string ProxyUrl;
  std::string ProxyBypass;

  // ProxyUrl trimmed; "" when it is ":" or "::".
  std::string ExplicitProxyServer() const;
  bool ExplicitProxy() const { return !ExplicitProxyServer().empty(); }
  // The entries, split at ";" and blanks.
  void GetExplicitProxyServer(std::vector<std::string>& aProxyList) const;
  // The one entry, or the value of "aProtocol=value" (name case ignored) among several; ""
  // when the entry taken names another protocol.
  std::string GetExplicitProxyServerByProtocol(std::string_view aProtocol) const;
  std::string ExplicitProxyBypass() const;
  void GetExplicitProxyBypass(std::vector<std::string>& aProxyBypassList) const;
  // Address and port of one entry; the port 0 when missing or not a number.
  static void SplitProxyAddress(std::string_view aProxyServer, std::string& aAddress, int& aPort);
};

// libproxy's proxy for aUrl as "host:port", "" for a direct connection, nothing when it has no
// answer or gives none within aLimit (said in the log and on the error stream).
inline constexpr std::chrono::milliseconds cDesktopProxyLimit{10000};
std::optional<std::string> DesktopProxyFor(std::string_view aUrl, std::chrono::milliseconds aLimit = cDesktopProxyLimit);
// 0 with libproxy's proxy or the lists from the environment, or 12180 with empty lists.
int GetProxyForUrlEx(std::string_view aUrl, TProxyData& aProxyData, std::string& aErrorName, std::string& aErrorText);
TProxyData GetProxyForUrl(std::string_view aUrl);
void WinHttpProxyErrorToText(int aErrorCode, std::string& aName, std::string& aText);
// "host:port" of a proxy variable's value ("http://user@host:3128/" → "host:3128"); "" for "".
std::string ProxyHostPortOf(std::string_view aValue);

}  // namespace korvant
