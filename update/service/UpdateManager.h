#pragma once
// The three jobs of the service, one at a time: the file check (channel manifest, channel and
// modules, the modules' update scripts, the decision per file), the download of the files it
// found, and their installation, followed by the replacement of the update client's and the
// daemon's own executables when the installation brought new ones. The manager owns the
// state, the file list and the program collection; it makes the worker of each step (download
// manager, file manager, install manager) and reports each job's end through its events, on
// the service's event loop.
//
// The manager is busy from the start of an installation until the client's and the daemon's
// replacements have ended: the wait for the client to close runs in one-second steps of the
// loop, and nothing may check or clear the download folder meanwhile.

#include <cstdint>
#include <memory>
#include <string>

#include "update/common/CalcStreamCRC.h"
#include "update/common/FileVersion.h"
#include "update/common/ZlibHandler.h"
#include "update/service/DownloadManagerIntf.h"
#include "update/service/FileManager.h"
#include "update/service/InstallManager.h"
#include "update/service/ProgramCollection.h"
#include "update/service/ServiceEventLoop.h"
#include "update/service/UpdateManagerIntf.h"

namespace korvant {

class TDLSetupManager {
 public:
  TDLSetupManager();
  virtual ~TDLSetupManager();
  TDLSetupManager(const TDLSetupManager&) = delete;
  TDLSetupManager& operator=(const TDLSetupManager&) = delete;

  TProgramCollection& Programs() { return *fDLCSPrograms; }

 protected:
  // Collects the lists again and checks every downloaded packed file; a packed file whose
  // data is incomplete goes back to the files to download. False when collecting failed.
  bool VerifyFiles();
  void CreateDLCSPrograms();
  void SetLastUpdateCheck();

  TCalcStreamCRC fCrc;
  TZlibHandler fZip;
  std::unique_ptr<TProgramCollection> fDLCSPrograms;
  std::int32_t fEulaVersion = 0;
  TFileVersion fUpdateVersion;
  std::string fUpdateTimeStamp;
};

class TUpdateManager : public TDLSetupManager, public IUpdateManager {
 public:
  // The client is waited for this many one-second steps.
  static constexpr int cClientCloseSteps = 31;

  TUpdateManager(TServiceEventLoop& aLoop, TDownloadManagerFactory aDownloadManagerFactory);
  ~TUpdateManager() override;

  bool IsBusy() const override { return fBusy; }
  const TUpdateState& State() const override { return fState; }
  bool ForegroundDownload() const override { return fForegroundDownload; }
  void SetForegroundDownload(bool aValue) override;

  bool FileCheck_Start() override;
  bool Download_Start() override;
  bool Install_Start() override;
  void Cancel_User() override;
  void Cancel_KeepFiles();
  void Cancel_Shutdown();
  void TryResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) override;
  void UpdateProxySettings(const TProxySettings& aProxySettings) override;
  TUpdateProgress GetProgress(TUpdateStatus aCurrentStatus) override;

  void SetOnFileCheck_Done(TOnFileCheckDone aEvent) override { fOnFileCheck_Done = std::move(aEvent); }
  void SetOnDownload_Done(TOnDownloadDone aEvent) override { fOnDownload_Done = std::move(aEvent); }
  void SetOnInstall_Done(TOnInstallDone aEvent) override { fOnInstall_Done = std::move(aEvent); }
  void SetOnProgressTotal(TOnProgressTotal aEvent) override { fOnProgressTotal = std::move(aEvent); }
  void SetOnError(TOnUpdateError aEvent) override { fOnError = std::move(aEvent); }
  void SetOnClientNeedsUpdate(TOnClientNeedsUpdate aEvent) override { fOnClientNeedsUpdate = std::move(aEvent); }

  const TUpdateFileList& Files() const { return fFiles; }
  std::string File_MetaManifest() const;
  // Unpacks a packed file into its own folder and deletes it; true with the unpacked path.
  bool UnpackFile(const std::string& aPackedFile, std::string& aUnpackedFile);

 private:
  bool AddDLCSPrograms();
  void FileCheck_MetaManifestDownloadDone();
  void FileCheck_MetaManifestDownloadError(TUpdateError aErrorType, const std::string& aAdditionalInfo);
  void FileCheck_DownloadDone();
  void FileCheck_DownloadError(TUpdateError aErrorType, const std::string& aAdditionalInfo);
  void FileCheck_FileCheckDone();
  void FileCheck_FileCheckError();
  void FileCheck_Fail();
  void Download_DownloadDone();
  void Download_DownloadError(TUpdateError aErrorType, const std::string& aAdditionalInfo);
  void Download_ResumedDownloadDone();
  void Install_InstallDone();
  void Install_InstallError();
  // The client's replacement: unpacked, announced, then one-second steps until it closed.
  bool Install_UpdateClient_Begin(const std::string& aClientTempPathPacked);
  void Install_UpdateClient_Step();
  bool Install_UpdateClient_Replace();
  bool Install_UpdateService(const std::string& aServiceTempPathPacked, const std::string& aServiceDestPath);
  void SelfUpdate_Service();
  void SelfUpdate_End();
  void NotifyError(TUpdateError aErrorType, const std::string& aAdditionalInfo);
  void FreeManagers();
  template <class T>
  void Dispose(std::unique_ptr<T> aWorker);
  void ResetPrograms();
  std::unique_ptr<IDownloadManager> MakeDownloadManager(bool aForeground);

  TServiceEventLoop& fLoop;
  TDownloadManagerFactory fDownloadManagerFactory;
  bool fDestroying = false;
  bool fBusy = false;
  TUpdateState fState;
  bool fForegroundDownload = false;
  int fDownloadRetries = 0;
  TUpdateFileList fFiles;
  std::unique_ptr<TFileManager> fFileManager;
  std::unique_ptr<IDownloadManager> fDownloadManager;
  std::unique_ptr<TInstallManager> fInstallManager;
  TOnFileCheckDone fOnFileCheck_Done;
  TOnDownloadDone fOnDownload_Done;
  TOnInstallDone fOnInstall_Done;
  TOnProgressTotal fOnProgressTotal;
  TOnUpdateError fOnError;
  TOnClientNeedsUpdate fOnClientNeedsUpdate;

  // The self-update after an installation.
  TInstallMetaData fSelfUpdate;
  bool fSelfUpdateOk = false;
  std::string fClientUnpacked;
  std::uint32_t fClientTimer = 0;
  int fClientSteps = 0;
};

}  // namespace korvant
