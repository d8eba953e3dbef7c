#pragma once
// Downloads the active file records of one download operation itself, one after the other:
// HEAD first, then GET streamed into a side file that replaces the record's temporary file
// only once the body has arrived completely. The download manager uses it for foreground
// downloads and hands the files to the transfer engine when it ends with an error.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "update/service/DownloadThread.h"

namespace korvant {

class THttpTransfer;
struct THttpResponse;

class TDirectDownloadThread : public TDownloadThread {
 public:
  TDirectDownloadThread();
  ~TDirectDownloadThread() override;

  void Execute() override;
  // Deletes the temporary files of the active, complete and failed records.
  void Cancel() override;
  // The same, but finished files stay.
  void Cancel_KeepFiles() override;

  // For tests: the limits of every transfer this thread makes.
  std::chrono::seconds ConnectTimeout{30};
  std::chrono::seconds StallLimit{60};

 private:
  std::unique_ptr<THttpTransfer> fHttp;
  std::int64_t fBytesDone_AfterLastFile = 0;
  bool fProxySetupLogged = false;

  void CreateHttp();
  void ProxySetup();
  void HttpWork(std::int64_t aBytesReceived, const THttpResponse& aResponse);
  void DownloadFile(TUpdateFile& aFile, std::int32_t& aFilesFinished);
  void GetIntoTempFile(TUpdateFile& aFile, const std::string& aUrl, std::int64_t aAnnounced,
                       std::int32_t& aFilesFinished);
  void DeleteTempFiles(const TUpdateFileStatusSet& aStatusSet);
};

}  // namespace korvant
