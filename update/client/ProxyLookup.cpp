#include "update/client/ProxyLookup.h"

#include <proxy.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "update/common/UpdateLog.h"

namespace korvant {

namespace {

std::string_view TrimBlanks(std::string_view aText) {
  const auto first = aText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = aText.find_last_not_of(" \t\r\n");
  return aText.substr(first, last - first + 1);
}

std::string NoColonsOnly(std::string_view aText) {
  const std::string_view t = TrimBlanks(aText);
  return t == ":" || t == "::" ? std::string() : std::string(t);
}

void SplitEntries(const std::string& aText, std::vector<std::string>& aList) {
  aList.clear();
  std::string current;
  for (char c : aText) {
    if (c == ';' || c == ' ' || c == '\t') {
      if (!current.empty()) aList.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) aList.push_back(std::move(current));
}

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string Variable(const char* aLower, const char* aUpper) {
  const char* value = std::getenv(aLower);
  if (value == nullptr || *value == '\0') value = std::getenv(aUpper);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string TProxyData::ExplicitProxyServer() const { return NoColonsOnly(ProxyUrl); }
std::string TProxyData::ExplicitProxyBypass() const { return NoColonsOnly(ProxyBypass); }

void TProxyData::GetExplicitProxyServer(std::vector<std::string>& aProxyList) const {
  SplitEntries(ExplicitProxyServer(), aProxyList);
}

void TProxyData::GetExplicitProxyBypass(std::vector<std::string>& aProxyBypassList) const {
  SplitEntries(ExplicitProxyBypass(), aProxyBypassList);
}

std::string TProxyData::GetExplicitProxyServerByProtocol(std::string_view aProtocol) const {
  std::vector<std::string> entries;
  GetExplicitProxyServer(entries);
  std::string taken;
  if (entries.size() == 1) {
    taken = entries.front();
  } else {
    for (const std::string& entry : entries) {
      const auto eq = entry.find('=');
      if (eq != std::string::npos && SameAscii(std::string_view(entry).substr(0, eq), aProtocol)) {
        taken = entry.substr(eq + 1);
        break;
      }
    }
  }
  if (taken.size() > aProtocol.size() && taken[aProtocol.size()] == '=' &&
      SameAscii(std::string_view(taken).substr(0, aProtocol.size()), aProtocol))
    taken.erase(0, aProtocol.size() + 1);
  // A lone entry named for another protocol is no proxy for this one.
  return taken.find('=') == std::string::npos ? taken : std::string();
}

void TProxyData::SplitProxyAddress(std::string_view aProxyServer, std::string& aAddress, int& aPort) {
  const std::string_view text = TrimBlanks(aProxyServer);
  aAddress = std::string(text);
  aPort = 0;
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return;
  aAddress = std::string(TrimBlanks(text.substr(0, colon)));
  const std::string_view port = TrimBlanks(text.substr(colon + 1));
  int value = 0;
  auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  aPort = ec == std::errc() && ptr == port.data() + port.size() && value >= 0 ? value : 0;
}

std::string ProxyHostPortOf(std::string_view aValue) {
  std::string_view v = TrimBlanks(aValue);
  if (const auto scheme = v.find("://"); scheme != std::string_view::npos) v.remove_prefix(scheme + 3);
  if (const auto slash = v.find('/'); slash != std::string_view::npos) v = v.substr(0, slash);
  // Credentials in the variable are not passed on.
  if (const auto at = v.rfind('@'); at != std::string_view::npos) v.remove_prefix(at + 1);
  return std::string(v);
}

namespace {

std::optional<std::string> AskLibproxy(pxProxyFactory* aFactory, const std::string& aUrl) {
  char** proxies = px_proxy_factory_get_proxies(aFactory, aUrl.c_str());
  std::optional<std::string> answer;
  if (proxies != nullptr && proxies[0] != nullptr) {
    // The first entry is the one to use; libproxy lists fallbacks after it.
    const std::string_view first = proxies[0];
    if (first.starts_with("http://") || first.starts_with("https://")) answer = ProxyHostPortOf(first);
    else if (first.starts_with("direct://")) answer = std::string();
  }
  if (proxies != nullptr) px_proxy_factory_free_proxies(proxies);
  return answer;
}

void SayProxyFallback(const std::string& aLine) {
  Log_Write(aLine);
  std::cerr << "KORVANT.Update: " << aLine << '\n';
}

}  // namespace

std::optional<std::string> DesktopProxyFor(std::string_view aUrl, std::chrono::milliseconds aLimit) {
  // One factory for the life of the process, never freed: freeing it unloads libproxy's plugins,
  // and the PAC runner's JavaScript engine keeps threads running in the unloaded code.
  static pxProxyFactory* const factory = px_proxy_factory_new();
  if (factory == nullptr) return std::nullopt;
  // libproxy fetches a PAC file with no time limit of its own: a server that takes the
  // connection and never answers would hold the client's start for good. The lookup runs on a
  // thread of its own; one that has not answered in time is left to end by itself (the factory
  // outlives it) and its answer goes nowhere.
  auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
  std::future<std::optional<std::string>> result = answer->get_future();
  std::thread([answer, url = std::string(aUrl)] { answer->set_value(AskLibproxy(factory, url)); }).detach();
  if (result.wait_for(aLimit) != std::future_status::ready) {
    SayProxyFallback("Proxy: the desktop's proxy settings (libproxy) gave no answer within " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(aLimit).count()) +
                     " seconds; only the proxy variables are used");
    return std::nullopt;
  }
  return result.get();
}

namespace {

// Where the environment asks for a proxy auto-config file: "pac+<url>" in a proxy variable.
bool EnvironmentNamesPacFile() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    if (const char* v = std::getenv(name); v != nullptr && std::string_view(v).starts_with("pac+")) return true;
  return false;
}

}  // namespace

int GetProxyForUrlEx(std::string_view aUrl, TProxyData& aProxyData, std::string& aErrorName,
                     std::string& aErrorText) {
  aProxyData = {};
  // A PAC file's address is no proxy.
  const auto proxyOf = [](const std::string& aValue) {
    return aValue.starts_with("pac+") ? std::string() : ProxyHostPortOf(aValue);
  };
  const std::string all = proxyOf(Variable("all_proxy", "ALL_PROXY"));
  std::string http = proxyOf(Variable("http_proxy", "HTTP_PROXY"));
  std::string https = proxyOf(Variable("https_proxy", "HTTPS_PROXY"));
  if (http.empty()) http = all;
  if (https.empty()) https = all;
  int code = cProxyAutoDetectionFailed;
  if (!http.empty() || !https.empty()) {
    // Proxies named in the variables hold, one per protocol, with their exceptions.
    code = 0;
    std::string list;
    if (!http.empty()) list = "http=" + http;
    if (!https.empty()) list += (list.empty() ? "" : ";") + std::string("https=") + https;
    aProxyData.ProxyUrl = list;
    std::string bypass = Variable("no_proxy", "NO_PROXY");
    for (char& c : bypass)
      if (c == ',') c = ';';
    aProxyData.ProxyBypass = bypass;
  } else if (const std::optional<std::string> desktop = DesktopProxyFor(aUrl); desktop && !desktop->empty()) {
    // Otherwise the desktop's settings (GNOME, KDE) or a PAC file, as libproxy reads them.
    code = 0;
    aProxyData.ProxyUrl = *desktop;
  } else if (EnvironmentNamesPacFile()) {
    // A PAC file libproxy could not run (its PAC runner, libproxy1-plugin-webkit, is missing, or
    // the file is unreachable): no proxy is known.
    SayProxyFallback(
        "Proxy: the PAC file named in the environment gave no proxy (is libproxy1-plugin-webkit installed?); only "
        "the proxy variables are used");
  }
  WinHttpProxyErrorToText(code, aErrorName, aErrorText);
  return code;
}

TProxyData GetProxyForUrl(std::string_view aUrl) {
  TProxyData data;
  std::string name;
  std::string text;
  const int code = GetProxyForUrlEx(aUrl, data, name, text);
  if (code != 0 && code != cProxyAutoDetectionFailed) data = {};
  return data;
}

void WinHttpProxyErrorToText(int aErrorCode, std::string& aName, std::string& aText) {
  switch (aErrorCode) {
    case 0:
      aName = "SUCCESS";
      aText = std::strerror(0);
      return;
    case 12166:
      aName = "ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT";
      aText = "An error occurred executing the script code in the Proxy Auto-Configuration (PAC) file.";
      return;
    case 12167:
      aName = "ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT";
      aText =
          "The PAC file cannot be downloaded. For example, the server referenced by the PAC URL may not have been "
          "reachable, or the server returned a 404 NOT FOUND response.";
      return;
    case 12178:
      aName = "ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR";
      aText = "Returned by WinHttpGetProxyForUrl when a proxy for the specified URL cannot be located.";
      return;
    case cProxyAutoDetectionFailed:
      aName = "ERROR_WINHTTP_AUTODETECTION_FAILED";
      aText =
          "Returned by WinHttpDetectAutoProxyConfigUrl if WinHTTP was unable to discover the URL of the Proxy "
          "Auto-Configuration (PAC) file.";
      return;
    default:
      aName = "Unknown Error";
      aText = std::strerror(aErrorCode);
  }
}

}  // namespace korvant
