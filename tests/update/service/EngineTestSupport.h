// Test support of the transfer engine, its download threads and the download manager: a service
// root with short transfer limits, a loopback server, served bodies and polling for a condition.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "ServiceTestSupport.h"
#include "update/common/UpdateClock.h"
#include "update/service/TransferEngine.h"

namespace korvant {

// A body whose bytes differ from position to position, so that a misplaced range shows.
inline std::string EngineBody(std::size_t aSize, unsigned aSeed = 1) {
  std::string body(aSize, '\0');
  std::uint32_t x = aSeed * 2654435761u + 1;
  for (char& c : body) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return body;
}

// Polls aDone until it answers true; false after aLimit (a hang, not a speed measurement: long, so
// that a loaded machine does not fail a test).
inline bool WaitUntil(const std::function<bool()>& aDone, std::chrono::seconds aLimit = std::chrono::seconds(120)) {
  const auto end = std::chrono::steady_clock::now() + aLimit;
  while (!aDone()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The update clock, moved on by hand.
class TManualClock {
 public:
  TManualClock() : fBase(UpdateNow()), fScope([this] { return TDateTime{fBase.Value + fSeconds.load() / 86400.0}; }) {}
  void Advance(double aSeconds) { fSeconds = fSeconds.load() + aSeconds; }

 private:
  TDateTime fBase;
  std::atomic<double> fSeconds{0};
  TUpdateClockScope fScope;
};

class EngineFixture : public ServiceFixture {
 protected:
  EngineFixture() : fPreviousLimits(TTransferEngine::DefaultLimits()) {
    TTransferLimits limits;
    limits.ConnectTimeout = std::chrono::seconds(5);
    limits.StallLimit = std::chrono::seconds(2);
    limits.MinimumRetryDelay = 0;
    limits.Poll = std::chrono::milliseconds(10);
    TTransferEngine::SetDefaultLimits(limits);
  }
  ~EngineFixture() override { TTransferEngine::SetDefaultLimits(fPreviousLimits); }

  std::filesystem::path Download(const std::string& aName) const { return temp.Root / "Download" / aName; }
  static std::filesystem::path Part(const std::filesystem::path& aLocal) {
    return TTransferEngine::PartFileName(aLocal.string());
  }
  static std::uint64_t SizeOf(const std::filesystem::path& aPath) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(aPath, ec);
    return ec ? 0 : size;
  }

  TLoopbackServer server;

 private:
  TTransferLimits fPreviousLimits;
};

}  // namespace korvant
