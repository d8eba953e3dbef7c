// The proxy lookup from the environment and the taking apart of proxy lists.
#include "ClientTestSupport.h"

#include "update/client/ProxyLookup.h"

namespace korvant {
namespace {

TEST(ProxyLookup, ListsAreTakenApartByProtocol) {
  struct Case {
    const char* proxyUrl;
    const char* http;
    const char* https;
    bool explicitProxy;
  };
  const Case cases[] = {
      {":", "", "", false},
      {"::", "", "", false},
      {"http=p1:80;https=p2:443", "p1:80", "p2:443", true},
      {"HTTP=p1:80 https=p2:443", "p1:80", "p2:443", true},
      {"p1:80", "p1:80", "p1:80", true},  // one entry serves every protocol
      {"https=p2:443", "", "p2:443", true},
      {"ftp=p3:21;https=p2:443", "", "p2:443", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proxyUrl);
    const TProxyData data{c.proxyUrl, ""};
    EXPECT_EQ(data.ExplicitProxy(), c.explicitProxy);
    EXPECT_EQ(data.GetExplicitProxyServerByProtocol("http"), c.http);
    EXPECT_EQ(data.GetExplicitProxyServerByProtocol("https"), c.https);
  }
}

TEST(ProxyLookup, AddressesSplitIntoHostAndPort) {
  struct Case {
    const char* entry;
    const char* address;
    int port;
  };
  for (const Case& c : {Case{" p1 : 8080 ", "p1", 8080}, Case{"p1", "p1", 0}, Case{"p1:abc", "p1", 0},
                        Case{"p1:-5", "p1", 0}, Case{"p1:80x", "p1", 0}, Case{"", "", 0}}) {
    SCOPED_TRACE(c.entry);
    std::string address = "?";
    int port = -1;
    TProxyData::SplitProxyAddress(c.entry, address, port);
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(port, c.port);
  }
}

// The proxy variables, cleared for the test.
class TProxyEnvironment : public TEnvironmentScope {
 public:
  TProxyEnvironment()
      : TEnvironmentScope({"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                           "ALL_PROXY", "NO_PROXY"}) {}
};

TEST(ProxyLookup, TheEnvironmentGivesTheLists) {
  const TProxyEnvironment environment;
  TProxyData data{"stale", "stale"};
  std::string name, text;
  EXPECT_EQ(GetProxyForUrlEx("https://update.example", data, name, text), 12180);
  EXPECT_EQ(name, "ERROR_WINHTTP_AUTODETECTION_FAILED");
  EXPECT_EQ(data.ProxyUrl, "");
  EXPECT_EQ(data.ProxyBypass, "");

  // Scheme, credentials and path of a variable are not part of the entry.
  setenv("https_proxy", "http://u:secret@h:3128/", 1);
  setenv("HTTP_PROXY", "p1:80", 1);
  setenv("no_proxy", "localhost,.example.org", 1);
  EXPECT_EQ(GetProxyForUrlEx("https://update.example", data, name, text), 0);
  EXPECT_EQ(name, "SUCCESS");
  EXPECT_EQ(data.ProxyUrl, "http=p1:80;https=h:3128");
  EXPECT_EQ(data.ProxyBypass, "localhost;.example.org");
  std::string address;
  int port = 0;
  TProxyData::SplitProxyAddress(GetProxyForUrl("https://x").GetExplicitProxyServerByProtocol("https"), address, port);
  EXPECT_EQ(address, "h");
  EXPECT_EQ(port, 3128);

  unsetenv("https_proxy");
  unsetenv("HTTP_PROXY");
  setenv("all_proxy", "socks5://a:1080", 1);
  EXPECT_EQ(GetProxyForUrl("https://x").ProxyUrl, "http=a:1080;https=a:1080");
}

TEST(ProxyLookup, ErrorCodesHaveTheirNames) {
  std::string name, text;
  for (const auto& [code, expected] : {std::pair{12166, "ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT"},
                                       std::pair{12167, "ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT"},
                                       std::pair{12178, "ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR"},
                                       std::pair{5, "Unknown Error"}}) {
    WinHttpProxyErrorToText(code, name, text);
    EXPECT_EQ(name, expected);
    EXPECT_FALSE(text.empty());
  }
}

}  // namespace
}  // namespace korvant
