#pragma once
// What the user sees of the service's reports: the error text on the main window's error page,
// tray balloons for errors, available updates and a finished install, and the options switched
// off while the service cannot be reached. One error balloon per run of errors: the flag is
// cleared by the next info notice unless a critical error is pending.

#include <string>

#include "update/client/ServiceInterop.h"

namespace korvant {

class TUpdateClientController;
enum class TBalloonFlags;

class TUpdateNotifier final : public IUpdateNotifier {
 public:
  explicit TUpdateNotifier(TUpdateClientController& aController) : fController(aController) {}

  void Complete_Install() override;
  void UpdateDownloadable() override;
  void UpdateInstallable() override;
  void ServiceAvailable() override;
  void Error_FileCheck(const std::string& aText) override;
  void Error_Download(const std::string& aText) override;
  void Error_Install(const std::string& aText) override;
  void Error_NoInternetConnection() override;
  void Error_BITSUnavailabe() override;
  void Error_BITSVersion() override;
  void Error_ProxyAuthRequired(const std::string& aText) override;
  void Error_NotFound(const std::string& aText) override;
  void Error_ServiceUnavailable() override;

  bool ErrorShown() const { return fErrorShown; }
  bool TransientError() const { return fTransientError; }

  // The error page's text: intro [+ " " + critical note] + CR LF CR LF + message [+ CR LF + info].
  static std::string ErrorText(const std::string& aMessage, const std::string& aInfo, bool aCritical);

 private:
  void ShowError(const std::string& aMessage, const std::string& aInfo, bool aCritical, bool aTransient);
  void ShowErrorBalloon();
  void Notify(const std::string& aHeading, const std::string& aText, TBalloonFlags aFlags);

  TUpdateClientController& fController;
  bool fErrorShown = false;
  bool fTransientError = false;
};

}  // namespace korvant
