// A real HTTP server on 127.0.0.1 with an ephemeral port for the download tests. It serves
// named bodies with HEAD, GET and Range, and scripted faults per path.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace korvant {

enum class TServedFault {
  None,
  Status,           // every request answers Status
  HeadStatus,       // HEAD answers Status, GET serves the body
  DropMidBody,      // announces the whole length, sends half, closes the connection
  Chunked,          // no Content-Length, chunked transfer encoding
  Redirect,         // 302 to the URL in Body
  Slow,             // the body (or its range) in chunks of ChunkSize, ChunkDelay apart
  IgnoreRange,      // answers a Range request with the whole body and 200
  StallFirst,       // sends nothing until the server is released or stopped
  Held,             // waits until the server is released, then serves the body
};

struct TServedFile {
  TServedFile() = default;
  TServedFile(std::string aBody, TServedFault aFault = TServedFault::None, int aStatus = 200, std::string aETag = {})
      : Body(std::move(aBody)), Fault(aFault), Status(aStatus), ETag(std::move(aETag)) {}

  std::string Body;
  TServedFault Fault = TServedFault::None;
  int Status = 200;
  std::string ETag;  // sent when not empty
  std::size_t ChunkSize = 65536;
  std::chrono::milliseconds ChunkDelay{0};
};

class TLoopbackServer {
 public:
  TLoopbackServer() {
    fServer.Get(R"(/(.*))", [this](const httplib::Request& aRequest, httplib::Response& aResponse) {
      Serve(aRequest, aResponse);
    });
    fPort = fServer.bind_to_any_port("127.0.0.1");
    // The socket already listens after the bind: requests wait in its backlog until the loop runs.
    fThread = std::thread([this] { fServer.listen_after_bind(); });
    // stop() only ends a loop that already runs.
    while (!fServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TLoopbackServer() {
    Release();
    fServer.stop();
    fThread.join();
  }
  // Ends every stall.
  void Release() {
    {
      std::lock_guard lock(fLock);
      fReleased = true;
    }
    fWake.notify_all();
  }
  // The Range and If-Range headers of the latest GET ("" when none).
  std::string LastRange() const {
    std::lock_guard lock(fLock);
    return fLastRange;
  }
  std::string LastIfRange() const {
    std::lock_guard lock(fLock);
    return fLastIfRange;
  }

  void Add(const std::string& aPath, TServedFile aFile) {
    std::lock_guard lock(fLock);
    fFiles[aPath] = std::move(aFile);
  }
  std::string Url(const std::string& aPath, const std::string& aHost = "127.0.0.1") const {
    return "http://" + aHost + ":" + std::to_string(fPort) + "/" + aPath;
  }
  int Requests() const { return fRequests; }
  // Every GET so far: the path and its Range header (empty: from the first byte).
  std::vector<std::pair<std::string, std::string>> Gets() const {
    std::lock_guard lock(fLock);
    return fGets;
  }
  // Runs on the server's thread once a GET body has been sent completely.
  std::function<void(const std::string& aPath)> OnBodySent;
  // When set, every request without exactly this Authorization header is answered 401.
  void RequireAuthorization(std::string aHeader) {
    std::lock_guard lock(fLock);
    fAuthorization = std::move(aHeader);
  }

 private:
  httplib::Server fServer;
  int fPort = 0;
  std::thread fThread;
  mutable std::mutex fLock;
  std::condition_variable fWake;
  bool fReleased = false;
  std::string fLastRange;
  std::string fLastIfRange;
  std::map<std::string, TServedFile> fFiles;
  std::atomic<int> fRequests{0};
  std::vector<std::pair<std::string, std::string>> fGets;
  std::string fAuthorization;

  void Serve(const httplib::Request& aRequest, httplib::Response& aResponse) {
    ++fRequests;
    const std::string path = aRequest.matches[1];
    TServedFile file;
    {
      std::lock_guard lock(fLock);
      if (!fAuthorization.empty() && aRequest.get_header_value("Authorization") != fAuthorization) {
        aResponse.status = 401;
        return;
      }
      const auto found = fFiles.find(path);
      if (found == fFiles.end()) {
        aResponse.status = 404;
        return;
      }
      file = found->second;
      if (aRequest.method != "HEAD") {
        fGets.emplace_back(path, aRequest.get_header_value("Range"));
        fLastRange = aRequest.get_header_value("Range");
        fLastIfRange = aRequest.get_header_value("If-Range");
      }
    }
    const bool head = aRequest.method == "HEAD";
    if (!file.ETag.empty()) aResponse.set_header("ETag", file.ETag);
    // A validator that no longer matches means the whole file, from the start.
    const std::string ifRange = aRequest.get_header_value("If-Range");
    if (file.Fault == TServedFault::IgnoreRange || (!ifRange.empty() && ifRange != file.ETag))
      const_cast<httplib::Request&>(aRequest).ranges.clear();
    if (file.Fault == TServedFault::StallFirst && !head) {
      std::unique_lock lock(fLock);
      fWake.wait_for(lock, std::chrono::seconds(30), [this] { return fReleased; });
      aResponse.status = 503;
      return;
    }
    if (file.Fault == TServedFault::Held && !head) {
      std::unique_lock lock(fLock);
      fWake.wait_for(lock, std::chrono::seconds(60), [this] { return fReleased; });
    }
    if (file.Fault == TServedFault::Slow) {
      const auto body = std::make_shared<std::string>(file.Body);
      aResponse.set_content_provider(
          body->size(), "application/octet-stream",
          [this, body, file](std::size_t aOffset, std::size_t aLength, httplib::DataSink& aSink) {
            {
              std::unique_lock lock(fLock);
              if (fWake.wait_for(lock, file.ChunkDelay, [this] { return fReleased; })) return false;
            }
            aSink.write(body->data() + aOffset, std::min(aLength, file.ChunkSize));
            return true;
          });
      return;
    }
    if (file.Fault == TServedFault::Status || (file.Fault == TServedFault::HeadStatus && head)) {
      aResponse.status = file.Status;
      aResponse.set_content("fault", "text/plain");
      return;
    }
    if (file.Fault == TServedFault::Redirect) {
      aResponse.set_redirect(file.Body);
      return;
    }
    if (file.Fault == TServedFault::DropMidBody) {
      const auto body = std::make_shared<std::string>(file.Body);
      aResponse.set_content_provider(body->size(), "application/octet-stream",
                                     [body](std::size_t aOffset, std::size_t, httplib::DataSink& aSink) {
                                       if (aOffset > 0) return false;  // drops the connection
                                       aSink.write(body->data(), body->size() / 2);
                                       return true;
                                     });
      return;
    }
    if (file.Fault == TServedFault::Chunked) {
      const auto body = std::make_shared<std::string>(file.Body);
      const auto delay = file.ChunkDelay;
      aResponse.set_chunked_content_provider("application/octet-stream",
                                             [this, body, delay](std::size_t aOffset, httplib::DataSink& aSink) {
                                               if (delay.count() > 0) {
                                                 std::unique_lock lock(fLock);
                                                 if (fWake.wait_for(lock, delay, [this] { return fReleased; })) return false;
                                               }
                                               if (aOffset >= body->size()) {
                                                 aSink.done();
                                                 return true;
                                               }
                                               const std::size_t n = std::min<std::size_t>(1000, body->size() - aOffset);
                                               aSink.write(body->data() + aOffset, n);
                                               return true;
                                             });
      return;
    }
    aResponse.set_content(file.Body, "application/octet-stream");
    if (!head && OnBodySent) OnBodySent(path);
  }
};

}  // namespace korvant
