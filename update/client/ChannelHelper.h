#pragma once
// The update channels of the feed, fetched by the client itself: the channel manifest straight
// from the feed over HTTPS (plain http only to a loopback host), verified, with time-outs and
// a 1 MiB limit. The client's channel row is switched off in this build, so nothing calls it yet.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "update/common/HttpTransfer.h"
#include "update/common/UpdateManifest.h"

namespace korvant {

class TUpdateChannelHelper {
 public:
  // The client shows no channel choice in this build.
  static constexpr bool cChannelRowEnabled = false;
  // The largest manifest the client fetches.
  static constexpr std::int64_t cMaxManifestSize = 1024 * 1024;

  TUpdateChannelHelper();
  // Waits for a running asynchronous load.
  ~TUpdateChannelHelper();
  TUpdateChannelHelper(const TUpdateChannelHelper&) = delete;
  TUpdateChannelHelper& operator=(const TUpdateChannelHelper&) = delete;

  TUpdateMetaManifest& Manifest() { return *fManifest; }
  const TUpdateChannelList& Channels() const { return fManifest->Channels(); }
  TUpdateChannel* CurrentChannel() const;
  std::string CurrentChannelName() const;

  // GET of the feed's manifest; after an answer other than 200, once more through the stored
  // proxy (the manual one when chosen, else the automatic one; none: false). False for a
  // failed transfer, another status, a body over the limit, or a manifest that does not load.
  bool LoadManifestFromServer();
  // The same on a thread of its own; aCallback gets the result on the Qt main thread. Two
  // loads must not overlap, and the manifest must not be read before the callback ran.
  void LoadManifestFromServerAsync(std::function<void(bool)> aCallback);

  // The transfer's time-outs (tests shorten them).
  std::chrono::seconds ConnectTimeout{30};
  std::chrono::seconds StallLimit{60};

 private:
  // The status of one GET, its body in aBody; throws EHttpTransferError for a failed transfer.
  long Fetch(const std::string& aUrl, const THttpProxy* aProxy, std::string& aBody) const;

  std::unique_ptr<TUpdateMetaManifest> fManifest;
  std::shared_ptr<bool> fAlive;
  std::thread fAsync;
};

}  // namespace korvant
