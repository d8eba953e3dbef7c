// The channel helper against a loopback feed: a manifest that loads, one that does not, a
// refused connection, a proxy demand without a stored proxy, and a remote plain-http feed.
#include <httplib.h>

#include <atomic>

#include "ClientTestSupport.h"
#include "update/client/ChannelHelper.h"

namespace korvant {
namespace {

const char* cFeedManifest = R"({"name":"KORVANT","channels":[{"name":"Release","subpath":"release","type":"stable",
  "modules":[]},{"name":"Beta","subpath":"beta","type":"beta","modules":[]}]})";

class TChannelHelperTest : public TClientRootFixture {
 protected:
  TChannelHelperTest() {
    // The asynchronous load hands its answer to the application's thread; without an application
    // it has nowhere to go, so the application exists before any load starts.
    TestApp();
    fServer.Get("/feed/meta.json", [this](const httplib::Request&, httplib::Response& aResponse) {
      ++requests;
      aResponse.status = status;
      aResponse.set_content(body, "application/json");
    });
    port = fServer.bind_to_any_port("127.0.0.1");
    fThread = std::thread([this] { fServer.listen_after_bind(); });
    while (!fServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TChannelHelperTest() override {
    fServer.stop();
    fThread.join();
  }
  void UseFeed(const std::string& aFeed) { RegistryWriteString(TSettingsRoot::LocalMachine, cUpdateKey, aFeed, "UpdateFeed"); }
  std::string LoopbackFeed() const { return "http://127.0.0.1:" + std::to_string(port) + "/feed"; }

  std::atomic<int> requests{0};
  int status = 200;
  std::string body = cFeedManifest;
  int port = 0;

 private:
  httplib::Server fServer;
  std::thread fThread;
};

TEST_F(TChannelHelperTest, TheFeedsManifestGivesTheChannels) {
  UseFeed(LoopbackFeed());
  TUpdateChannelHelper helper;
  ASSERT_TRUE(helper.LoadManifestFromServer());
  ASSERT_EQ(helper.Channels().Count(), 2);
  EXPECT_EQ(requests, 1);

  // The same through the asynchronous form, its answer on the main thread.
  std::optional<bool> answer;
  helper.LoadManifestFromServerAsync([&](bool aResult) { answer = aResult; });
  ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(*answer);
}

TEST_F(TChannelHelperTest, AnythingButALoadableManifestIsFalse) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    int requests;
  };
  const Case cases[] = {
      {"200 with a manifest that does not parse", 200, "<html>maintenance</html>", 1},
      {"407 without a stored proxy: no second request", 407, "", 1},
      {"404", 404, cFeedManifest, 1},
      {"over the size limit", 200, std::string(TUpdateChannelHelper::cMaxManifestSize + 10, ' ') + "{}", 1},
  };
  UseFeed(LoopbackFeed());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    requests = 0;
    status = c.status;
    body = c.body;
    TUpdateChannelHelper helper;
    EXPECT_FALSE(helper.LoadManifestFromServer());
    EXPECT_EQ(requests, c.requests);
  }
}

TEST_F(TChannelHelperTest, RefusedConnectionsAndRemotePlainHttpAreFalse) {
  TUpdateChannelHelper helper;
  helper.ConnectTimeout = std::chrono::seconds(2);
  UseFeed("http://127.0.0.1:1/feed");  // nobody listens on port 1
  EXPECT_FALSE(helper.LoadManifestFromServer());
  UseFeed("http://updates.example.com/feed");  // refused before any connection
  EXPECT_FALSE(helper.LoadManifestFromServer());
  EXPECT_EQ(requests, 0);
}

}  // namespace
}  // namespace korvant
