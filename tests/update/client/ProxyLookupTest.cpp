// The proxy lookup from the environment and the taking apart of proxy lists.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <thread>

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

// The lookup through a PAC file served on the loopback, with its checks; the process ends here,
// with 0 when every check held.
[[noreturn]] void LookUpThroughAPacFileAndEnd() {
  const TProxyEnvironment environment;
  httplib::Server server;
  std::atomic<int> asked{0};
  server.Get("/proxy.pac", [&](const httplib::Request&, httplib::Response& aResponse) {
    ++asked;
    aResponse.set_content("function FindProxyForURL(url, host) { return \"PROXY 127.0.0.9:3128; DIRECT\"; }",
                          "application/x-ns-proxy-autoconfig");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  setenv("http_proxy", ("pac+http://127.0.0.1:" + std::to_string(port) + "/proxy.pac").c_str(), 1);
  TProxyData data;
  std::string name, text;
  const int code = GetProxyForUrlEx("http://update.example/channels/meta.json", data, name, text);
  server.stop();
  serving.join();
  std::string address;
  int proxyPort = 0;
  TProxyData::SplitProxyAddress(data.GetExplicitProxyServerByProtocol("http"), address, proxyPort);
  const bool held = code == 0 && asked.load() >= 1 && address == "127.0.0.9" && proxyPort == 3128;
  if (!held)
    std::fprintf(stderr, "code %d (%s), PAC file asked %d times, proxy \"%s\" port %d\n", code, name.c_str(),
                 asked.load(), address.c_str(), proxyPort);
  std::fflush(stderr);
  _exit(held ? 0 : 1);
}

// A proxy auto-config file, served on the loopback address and named through libproxy's
// environment configuration ("pac+<url>" in http_proxy), decides the proxy: its answer, not the
// address the file is served from.
// libproxy runs the PAC script in a JavaScript engine whose helper threads end by themselves a
// few seconds after their last work; one ending just while the leak checker stops the threads at
// the binary's exit makes the checker itself fail. The lookup therefore runs in a child process,
// which ends without the exit-time check; the parent sees its result.
TEST(ProxyLookup, APacFileNamedInTheEnvironmentDecides) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LookUpThroughAPacFileAndEnd(), ::testing::ExitedWithCode(0), "");
}

// A TCP socket bound to a free loopback port (listening when asked), for the PAC lookups in
// children below; ends the child with 2 when that fails.
int LoopbackSocket(bool aListen, int& aPort) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || (aListen && ::listen(fd, 4) != 0) ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    _exit(2);
  aPort = ntohs(address.sin_port);
  return fd;
}

// Names a PAC file on the loopback port through libproxy's environment configuration.
void NamePacFileAt(int aPort) {
  setenv("http_proxy", ("pac+http://127.0.0.1:" + std::to_string(aPort) + "/proxy.pac").c_str(), 1);
}

// A PAC file that gives no proxy (here one nobody serves; the same when libproxy has no PAC
// runner): no proxy is known, the variables hold as they are, and the client says why on its
// error stream. Run in a child for the same reason as the lookup above.
[[noreturn]] void LookUpThroughAMissingPacFileAndEnd() {
  const TProxyEnvironment environment;
  // A port that was free a moment ago and is closed again: a connection there is refused.
  int port = 0;
  ::close(LoopbackSocket(false, port));
  NamePacFileAt(port);
  TProxyData data;
  std::string name, text;
  const int code = GetProxyForUrlEx("http://update.example/channels/meta.json", data, name, text);
  std::fprintf(stderr, "code %d, proxy \"%s\"\n", code, data.ProxyUrl.c_str());
  std::fflush(stderr);
  _exit(code == cProxyAutoDetectionFailed && data.ProxyUrl.empty() ? 0 : 1);
}

TEST(ProxyLookup, APacFileThatGivesNoProxyIsNamedAndNoProxyIsUsed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LookUpThroughAMissingPacFileAndEnd(), ::testing::ExitedWithCode(0),
              "KORVANT.Update: Proxy: the PAC file named in the environment gave no proxy \\(is "
              "libproxy1-plugin-webkit installed\\?\\); only the proxy variables are used");
}

// A PAC file on a server that takes the connection and never answers: libproxy would wait for
// it without end, and with it the client's start. The lookup gives up after its limit, says so,
// and no proxy comes from it. (The child ends by its alarm should the lookup hang.)
[[noreturn]] void LookUpThroughASilentPacServerAndEnd() {
  ::alarm(60);
  const TProxyEnvironment environment;
  // Listens, and nobody ever accepts: the connection is made, no answer comes.
  int port = 0;
  LoopbackSocket(true, port);
  NamePacFileAt(port);
  const std::optional<std::string> proxy =
      DesktopProxyFor("http://update.example/channels/meta.json", std::chrono::seconds(2));
  _exit(proxy ? 1 : 0);
}

TEST(ProxyLookup, APacServerThatNeverAnswersIsGivenUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LookUpThroughASilentPacServerAndEnd(), ::testing::ExitedWithCode(0),
              "KORVANT.Update: Proxy: the desktop's proxy settings \\(libproxy\\) gave no answer within 2 seconds; "
              "only the proxy variables are used");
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
