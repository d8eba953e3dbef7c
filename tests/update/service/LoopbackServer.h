// A real HTTP server on 127.0.0.1 with an ephemeral port for the download tests. It serves
// named bodies with HEAD, GET and Range, and scripted faults per path.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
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
};

struct TServedFile {
  std::string Body;
  TServedFault Fault = TServedFault::None;
  int Status = 200;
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
    fServer.stop();
    fThread.join();
  }

  void Add(const std::string& aPath, TServedFile aFile) {
    std::lock_guard lock(fLock);
    fFiles[aPath] = std::move(aFile);
  }
  std::string Url(const std::string& aPath, const std::string& aHost = "127.0.0.1") const {
    return "http://" + aHost + ":" + std::to_string(fPort) + "/" + aPath;
  }
  int Requests() const { return fRequests; }
  // Runs on the server's thread once a GET body has been sent completely.
  std::function<void(const std::string& aPath)> OnBodySent;

 private:
  httplib::Server fServer;
  int fPort = 0;
  std::thread fThread;
  std::mutex fLock;
  std::map<std::string, TServedFile> fFiles;
  std::atomic<int> fRequests{0};

  void Serve(const httplib::Request& aRequest, httplib::Response& aResponse) {
    ++fRequests;
    const std::string path = aRequest.matches[1];
    TServedFile file;
    {
      std::lock_guard lock(fLock);
      const auto found = fFiles.find(path);
      if (found == fFiles.end()) {
        aResponse.status = 404;
        return;
      }
      file = found->second;
    }
    const bool head = aRequest.method == "HEAD";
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
      aResponse.set_chunked_content_provider("application/octet-stream",
                                             [body](std::size_t aOffset, httplib::DataSink& aSink) {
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
