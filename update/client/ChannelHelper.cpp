/*
 * Downloads the feed's manifest into a temporary file, reads it back as one string and hands that
 * to fManifest to parse. LoadManifestFromServer asks directly first and goes through a stored
 * proxy only when the status was not 200. The asynchronous form runs the same load on fAsync and
 * posts the result to the Qt application's thread. fAlive ties that posted callback to the
 * helper's lifetime.
 */
#include "update/client/ChannelHelper.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "update/common/ProxySettings.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateSettings.h"
#include "update/common/UpdateUtils.h"

namespace fs = std::filesystem;

namespace korvant {

namespace {

bool IsBlank(const std::string& aText) { return aText.find_first_not_of(" \t\r\n") == std::string::npos; }

// A private file for one body, removed with the object.
class TBodyFile {
 public:
  // mkstemp creates the file and writes its final name into pattern. The descriptor is closed at
  // once because the transfer takes a path. If creation fails, Path() stays empty, which Fetch
  // tests before it starts.
  TBodyFile() {
    std::string pattern = (fs::temp_directory_path() / "korvant-manifest-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      close(fd);
      fPath = pattern;
    }
  }
  ~TBodyFile() {
    std::error_code ec;
    if (!fPath.empty()) fs::remove(fPath, ec);
  }
  const std::string& Path() const { return fPath; }

 private:
  std::string fPath;
};

}  // namespace

TUpdateChannelHelper::TUpdateChannelHelper()
    : fManifest(std::make_unique<TUpdateMetaManifest>()), fAlive(std::make_shared<bool>(true)) {}

TUpdateChannelHelper::~TUpdateChannelHelper() {
  // A queued callback holds only a weak_ptr to this flag, so after the reset it finds the flag
  // expired and does nothing. The join then keeps this object alive until the worker has stopped
  // using it.
  fAlive.reset();
  if (fAsync.joinable()) fAsync.join();
}

TUpdateChannel* TUpdateChannelHelper::CurrentChannel() const { return UpdateConfig().GetUpdateChannel(fManifest.get()); }

std::string TUpdateChannelHelper::CurrentChannelName() const { return UpdateConfig().UpdateChannelName(); }

long TUpdateChannelHelper::Fetch(const std::string& aUrl, const THttpProxy* aProxy, std::string& aBody) const {
  TBodyFile body;
  if (body.Path().empty()) throw EHttpTransferError("no temporary file for the manifest");
  THttpTransfer http;
  http.ConnectTimeout = ConnectTimeout;
  http.StallLimit = StallLimit;
  bool tooLarge = false;
  http.OnWork = [&tooLarge](std::int64_t aBytes, const THttpResponse&) { tooLarge = tooLarge || aBytes > cMaxManifestSize; };
  http.OnAbort = [&tooLarge] { return tooLarge; };
  if (aProxy != nullptr) http.SetProxy(*aProxy);
  THttpResponse response;
  try {
    THttpTransfer::CheckUrl(aUrl);
    response = http.Get(aUrl, body.Path());
  } catch (const EHttpProtocolError& e) {
    // An HTTP error becomes an ordinary status, so the caller can still try the proxy. Other
    // transfer errors pass through as exceptions and end the load without a second attempt.
    return e.ErrorCode();
  }
  std::ifstream in(body.Path(), std::ios::binary);
  aBody.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Measures the stored file itself: 1048576 bytes still pass, 1048577 throw.
  if (static_cast<std::int64_t>(aBody.size()) > cMaxManifestSize) throw EHttpTooLarge("manifest too large");
  return response.ResponseCode;
}

bool TUpdateChannelHelper::LoadManifestFromServer() {
  const TCustomUpdateConfig& config = UpdateConfig();
  std::string url = config.Url_UpdateFeed();
  if (config.UseCacheBusting()) url = TUpdateUtils::GetUrlWithCacheBusting(url);
  std::string body;
  try {
    long status = Fetch(url, nullptr, body);
    if (status != 200) {
      const TProxySettings stored = TUpdateSettings::LoadProxySettings();
      THttpProxy proxy;
      // A manual choice with a blank address does not fall back to the automatic proxy; the load
      // ends with false.
      if (stored.Manual && !IsBlank(stored.Manual_Address)) {
        proxy.Address = stored.Manual_Address;
        proxy.Port = stored.Manual_Port;
        proxy.Auth = stored.Manual_Auth;
        if (stored.Manual_Auth) {
          proxy.Username = stored.Manual_Username;
          proxy.Password = stored.Manual_Password;
        }
      } else if (!stored.Manual && !IsBlank(stored.Auto_Address)) {
        proxy.Address = stored.Auto_Address;
        proxy.Port = stored.Auto_Port;
      } else {
        return false;
      }
      status = Fetch(url, &proxy, body);
      if (status != 200) return false;
    }
  } catch (const EHttpTransferError&) {
    return false;
  }
  return fManifest->LoadFromJsonString(body);
}

void TUpdateChannelHelper::LoadManifestFromServerAsync(std::function<void(bool)> aCallback) {
  std::weak_ptr<bool> alive = fAlive;
  // Assigning to a std::thread that is still joinable would call std::terminate.
  if (fAsync.joinable()) fAsync.join();  // the previous load has reported already
  fAsync = std::thread([this, alive, callback = std::move(aCallback)] {
    const bool result = LoadManifestFromServer();
    QCoreApplication* app = QCoreApplication::instance();
    if (!callback || app == nullptr) return;
    QMetaObject::invokeMethod(
        app,
        [alive, callback, result] {
          if (!alive.expired()) callback(result);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace korvant
