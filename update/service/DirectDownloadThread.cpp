/*
 * Works through the records of one download: Execute walks the list, DownloadFile probes an
 * address and turns the outcome into a record status and an error type, and GetIntoTempFile
 * fetches the body and books its bytes. A file that fails does not stop the loop, so later files
 * are still tried. fBytesDone_AfterLastFile carries the finished bytes from file to file, and
 * HttpWork adds the current file's progress to it. Both requests of a file build a new client
 * through CreateHttp, so nothing taken from the old fHttp may be used after that call.
 */
#include "update/service/DirectDownloadThread.h"

#include <filesystem>

#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateSettings.h"
#include "update/common/UpdateUtils.h"
#include "update/common/HttpTransfer.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

const char* const cDirectCrLf = "\r\n";

// The body arrives here first, so that TempFile never holds half a download.
std::string DirectSideFile(const std::string& aTempFile) { return aTempFile + ".direct"; }

// True for an empty text too, because find_first_not_of then gives npos. ProxySetup counts such an
// address as not set.
bool TrimmedBlank(const std::string& aText) {
  return aText.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// Defined here because the header only declares THttpTransfer, and the unique_ptr member needs the
// complete type to delete it.
TDirectDownloadThread::TDirectDownloadThread() = default;

TDirectDownloadThread::~TDirectDownloadThread() {
  // The worker uses fHttp: it must have ended before the client goes.
  WaitFor();
}

void TDirectDownloadThread::Execute() {
  if (Terminated()) return;
  Log_Write("+TDirectDownloadThread.Execute");
  try {
    SetFilesDone(0);
    SetFilesTotal(0);
    fBytesDone_AfterLastFile = 0;
    std::int32_t filesFinished = 0;
    // Counted before the loop, since DownloadFile changes the status of the records it handles and
    // a later count would come out smaller.
    SetFilesTotal(static_cast<std::int32_t>(Files().GetCount(TUpdateFileStatus::fsDownload_Active)));
    for (TUpdateFile& file : Files()) {
      // Looked at only between files: a running request is not interrupted.
      if (Canceled) {
        Cancel();
        break;
      }
      // Tested after Canceled, so when both flags are set the finished files are deleted as well.
      if (Canceled_KeepFiles) {
        Cancel_KeepFiles();
        break;
      }
      if (file.Status != TUpdateFileStatus::fsDownload_Active) continue;
      DownloadFile(file, filesFinished);
    }
  } catch (const std::exception& e) {
    SetErrorType(TUpdateError::ueExceptionInThread);
    Log_Error("TDirectDownloadThread.Execute: Error " + ExceptionText(e));
  } catch (...) {
    SetErrorType(TUpdateError::ueExceptionInThread);
    Log_Error("TDirectDownloadThread.Execute: Error Untyped Exception");
  }
  Log_Write("-TDirectDownloadThread.Execute");
}

void TDirectDownloadThread::DownloadFile(TUpdateFile& aFile, std::int32_t& aFilesFinished) {
  const std::string folder = fs::path(aFile.TempFile).parent_path().string();
  if (!TUpdateServiceUtils::ForceDirectories(folder)) {
    aFile.Status = TUpdateFileStatus::fsDownload_Error;
    Log_Write(std::string("\tError ForceDirectories: ") + folder);
    return;
  }
  try {
    std::string url = aFile.RemoteURL;
    // Cache busting changes the URL before it is encoded, so its addition is encoded too.
    // aFile.RemoteURL itself stays as it was for the error texts.
    if (UpdateConfig().UseCacheBusting()) url = TUpdateUtils::GetUrlWithCacheBusting(url);
    url = THttpTransfer::EncodeUrl(url);
    CreateHttp();
    const THttpResponse head = fHttp->Head(url);
    // Only 200 goes on to the GET. 404 and 407 have error types of their own; any other code, 204
    // or 503 for example, ends as ueUnknown with the code and the response text.
    switch (head.ResponseCode) {
      case 200:
        GetIntoTempFile(aFile, url, head.ContentLength, aFilesFinished);
        break;
      case 404:
        SetErrorType(TUpdateError::ueNotFound);
        SetErrorInfo(aFile.RemoteURL);
        aFile.Status = TUpdateFileStatus::fsDownload_Error;
        break;
      case 407:
        SetErrorType(TUpdateError::ueProxyAuthRequired);
        SetErrorInfo(aFile.RemoteURL);
        aFile.Status = TUpdateFileStatus::fsDownload_Error;
        break;
      default: {
        SetErrorType(TUpdateError::ueUnknown);
        const std::string info = "DDL Error: " + WithoutUrlUserInfo(aFile.RemoteURL) + cDirectCrLf + "HTTP " +
                                 std::to_string(head.ResponseCode) + " " + head.ResponseText;
        SetErrorInfo(info);
        aFile.Status = TUpdateFileStatus::fsDownload_Error;
        Log_Error(info);
      }
    }
  } catch (const std::exception& e) {
    TUpdateError errorType = TUpdateError::ueUnknown;
    std::string info = "DDL Error: " + WithoutUrlUserInfo(aFile.RemoteURL) + cDirectCrLf + WithoutUrlUserInfo(ExceptionText(e));
    // The GET can still fail after a good HEAD, so 404 and 407 are mapped here once more.
    // Exceptions without a protocol code keep ueUnknown.
    if (const auto* protocol = dynamic_cast<const EHttpProtocolError*>(&e)) {
      info += " " + std::to_string(protocol->ErrorCode());
      if (protocol->ErrorCode() == 404) errorType = TUpdateError::ueNotFound;
      if (protocol->ErrorCode() == 407) errorType = TUpdateError::ueProxyAuthRequired;
    }
    SetErrorType(errorType);
    aFile.Status = TUpdateFileStatus::fsDownload_Error;
    SetErrorInfo(info);
    Log_Error(info);
  }
}

void TDirectDownloadThread::GetIntoTempFile(TUpdateFile& aFile, const std::string& aUrl, std::int64_t aAnnounced,
                                            std::int32_t& aFilesFinished) {
  CreateHttp();
  const std::string side = DirectSideFile(aFile.TempFile);
  // The callback captures this. If Get raises, it is not cleared below but goes with the client
  // when CreateHttp next replaces it.
  fHttp->OnWork = [this](std::int64_t aBytes, const THttpResponse& aResponse) { HttpWork(aBytes, aResponse); };
  fHttp->Get(aUrl, side);
  fHttp->OnWork = nullptr;
  std::error_code ec;
  if (fs::exists(aFile.TempFile, ec)) {
    // remove also answers false when the file is already gone, but then without an error code, so
    // only a real failure is logged. The second exists test decides whether the record fails.
    if (!fs::remove(aFile.TempFile, ec) && ec)
      Log_Error("\tCould not delete: " + aFile.TempFile + cDirectCrLf + "filesystem_error: " + ec.message());
  }
  if (fs::exists(aFile.TempFile, ec)) {
    SetErrorType(TUpdateError::ueUnknown);
    aFile.Status = TUpdateFileStatus::fsDownload_Error;
    fs::remove(side, ec);
    return;
  }
  fs::rename(side, aFile.TempFile);  // raises into the per-file guard when it fails
  // A file whose HEAD announced no length counts with the bytes that really arrived.
  const std::int64_t size = static_cast<std::int64_t>(fs::file_size(aFile.TempFile));
  // After two files announced with 1000 and 500 bytes the sum is 1500. A third one announced with
  // 0 that leaves 300 bytes on disk brings it to 1800.
  fBytesDone_AfterLastFile += aAnnounced > 0 ? aAnnounced : size;
  ++aFilesFinished;
  SetFilesDone(aFilesFinished);
  SetBytesDone(fBytesDone_AfterLastFile);
  aFile.Status = TUpdateFileStatus::fsDownload_Complete;
}

void TDirectDownloadThread::CreateHttp() {
  fHttp = std::make_unique<THttpTransfer>();
  fHttp->ConnectTimeout = ConnectTimeout;
  fHttp->StallLimit = StallLimit;
  ProxySetup();
}

void TDirectDownloadThread::HttpWork(std::int64_t aBytesReceived, const THttpResponse& aResponse) {
  // Without a known total the progress would run past BytesTotal: such a file counts at its end.
  if (aResponse.Chunked || aResponse.ContentLength <= 0) return;
  // Replaces the value instead of adding to it: with 1500 bytes finished and 200 received of the
  // current file it reports 1700.
  SetBytesDone(fBytesDone_AfterLastFile + aBytesReceived);
}

// Runs for every new client, so changed settings apply from the next request on. fProxySetupLogged
// limits the log lines to the first run.
void TDirectDownloadThread::ProxySetup() {
  TProxySettings proxy = TUpdateSettings::LoadProxySettings();
  const bool log = !fProxySetupLogged;
  // Manual mode with a blank address ends in the last branch, without a proxy; it does not fall
  // back to the automatic address.
  if (proxy.Manual && !TrimmedBlank(proxy.Manual_Address)) {
    if (log)
      Log_Write("\tProxyAddress (Manual) = " + proxy.Manual_Address + ":" + std::to_string(proxy.Manual_Port));
    THttpProxy target{proxy.Manual_Address, proxy.Manual_Port, proxy.Manual_Auth, 0, {}, {}};
    if (proxy.Manual_Auth) {
      if (log) Log_Write("\tManual_Auth = 1");
      target.Username = proxy.Manual_Username;
      target.Password = proxy.Manual_Password;
    }
    fHttp->SetProxy(std::move(target));
  } else if (!proxy.Manual && !TrimmedBlank(proxy.Auto_Address)) {
    if (log) Log_Write("\tProxyAddress (Auto) = " + proxy.Auto_Address + ":" + std::to_string(proxy.Auto_Port));
    fHttp->SetProxy(THttpProxy{proxy.Auto_Address, proxy.Auto_Port, false, 0, {}, {}});
  } else {
    fHttp->ClearProxy();
    if (log) Log_Write("\tNo Proxy");
  }
  std::fill(proxy.Manual_Username.begin(), proxy.Manual_Username.end(), '\0');
  std::fill(proxy.Manual_Password.begin(), proxy.Manual_Password.end(), '\0');
  fProxySetupLogged = true;
}

void TDirectDownloadThread::Cancel() {
  DeleteTempFiles({TUpdateFileStatus::fsDownload_Active, TUpdateFileStatus::fsDownload_Complete,
                   TUpdateFileStatus::fsDownload_Error});
}

// The download manager also calls this on a direct thread that ended with an error, before the
// engine takes over.
void TDirectDownloadThread::Cancel_KeepFiles() {
  DeleteTempFiles({TUpdateFileStatus::fsDownload_Active, TUpdateFileStatus::fsDownload_Error});
}

void TDirectDownloadThread::DeleteTempFiles(const TUpdateFileStatusSet& aStatusSet) {
  for (const TUpdateFile& file : Files()) {
    // Records in other states, such as fsCheck_NeedsUpdate, were not part of this download, so
    // their files are left alone.
    if (!aStatusSet.Contains(file.Status)) continue;
    std::error_code ec;
    if (!fs::exists(file.TempFile, ec)) continue;
    if (!fs::remove(file.TempFile, ec) && ec) Log_Error("filesystem_error: " + ec.message());
  }
}

}  // namespace korvant
