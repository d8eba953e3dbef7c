#pragma once
// What the service controller asks of the update manager: start and cancel the three jobs,
// report their ends, their progress and the state. The controller holds it through this
// interface, so that its own rules can be exercised with a manager whose jobs end on command.

#include <functional>
#include <string>

#include "update/common/ProxySettings.h"
#include "update/common/UpdateState.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {

using TOnFileCheckDone = std::function<void(bool aError, bool aCanDownload, bool aCanInstall)>;
using TOnDownloadDone = std::function<void(bool aError, bool aCanInstall, bool aMustDownloadAgain)>;
using TOnInstallDone = std::function<void(bool aError)>;
using TOnClientNeedsUpdate = std::function<void(const std::string& aClientTempPath)>;
using TOnProgressTotal = std::function<void()>;

// The events are fired through a copy, so that a handler may clear or replace its own event.
class IUpdateManager {
 public:
  virtual ~IUpdateManager() = default;

  virtual bool IsBusy() const = 0;
  virtual const TUpdateState& State() const = 0;
  virtual bool ForegroundDownload() const = 0;
  virtual void SetForegroundDownload(bool aValue) = 0;

  virtual bool FileCheck_Start() = 0;
  virtual bool Download_Start() = 0;
  virtual bool Install_Start() = 0;
  virtual void Cancel_User() = 0;
  virtual void TryResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) = 0;
  virtual void UpdateProxySettings(const TProxySettings& aProxySettings) = 0;
  virtual TUpdateProgress GetProgress(TUpdateStatus aCurrentStatus) = 0;

  virtual void SetOnFileCheck_Done(TOnFileCheckDone aEvent) = 0;
  virtual void SetOnDownload_Done(TOnDownloadDone aEvent) = 0;
  virtual void SetOnInstall_Done(TOnInstallDone aEvent) = 0;
  virtual void SetOnProgressTotal(TOnProgressTotal aEvent) = 0;
  virtual void SetOnError(TOnUpdateError aEvent) = 0;
  virtual void SetOnClientNeedsUpdate(TOnClientNeedsUpdate aEvent) = 0;
};

}  // namespace korvant
