#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "persist/TempFolder.h"
#include "update/common/HttpTransfer.h"

namespace korvant {
namespace {

// A loopback proxy that wants Basic credentials: without them it answers 407 and names the
// scheme, as a proxy does; with them it serves a short body. It keeps the credentials it saw.
class TBasicAuthProxy {
 public:
  TBasicAuthProxy() {
    fServer.Get(".*", [this](const httplib::Request& aRequest, httplib::Response& aResponse) {
      const std::string credentials = aRequest.get_header_value("Proxy-Authorization");
      {
        std::lock_guard lock(fMutex);
        fSeen.push_back(credentials);
      }
      if (credentials != "Basic dXNlcjpzZWNyZXQ=") {  // user:secret
        aResponse.status = 407;
        aResponse.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
        return;
      }
      aResponse.set_content("through the proxy", "application/octet-stream");
    });
    fPort = fServer.bind_to_any_port("127.0.0.1");
    fThread = std::thread([this] { fServer.listen_after_bind(); });
  }
  ~TBasicAuthProxy() {
    fServer.stop();
    fThread.join();
  }
  int Port() const { return fPort; }
  std::vector<std::string> Seen() {
    std::lock_guard lock(fMutex);
    return fSeen;
  }

 private:
  httplib::Server fServer;
  std::thread fThread;
  int fPort = 0;
  std::mutex fMutex;
  std::vector<std::string> fSeen;
};

TEST(HttpProxy, CredentialsReachTheProxyForEveryOfferedScheme) {
  struct TCase {
    const char* Name;
    bool Auth;
    std::uint32_t Schemes;
    bool Succeeds;
  };
  // Offering NTLM beside Basic makes the client ask first and answer the proxy's Basic challenge.
  for (const TCase& c : {TCase{"basic only", true, THttpProxy::psBasic, true},
                         TCase{"no scheme named: basic", true, 0, true},
                         TCase{"ntlm and basic", true, THttpProxy::psNTLM | THttpProxy::psBasic, true},
                         TCase{"no credentials", false, 0, false}}) {
    TBasicAuthProxy proxy;
    TTempFolder temp("korvant-proxy");
    THttpTransfer http;
    THttpProxy settings;
    settings.Address = "127.0.0.1";
    settings.Port = proxy.Port();
    settings.Auth = c.Auth;
    settings.Schemes = c.Schemes;
    settings.Username = "user";
    settings.Password = "secret";
    http.SetProxy(settings);
    const std::string file = (temp.Root / "file").string();
    if (c.Succeeds) {
      const THttpResponse response = http.Get("http://127.0.0.1:1/file", file);
      EXPECT_EQ(response.ResponseCode, 200) << c.Name;
      EXPECT_EQ(proxy.Seen().back(), "Basic dXNlcjpzZWNyZXQ=") << c.Name;
    } else {
      EXPECT_THROW(http.Get("http://127.0.0.1:1/file", file), EHttpProtocolError) << c.Name;
    }
  }
}

}  // namespace
}  // namespace korvant
