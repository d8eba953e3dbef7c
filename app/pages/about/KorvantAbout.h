#pragma once
// The backstage About page: the maker and the developer with their logos and addresses (e-mail
// and web as link labels), the program's title and version, and the licence agreement. The page opens
// links itself and only in safe forms: a mail link as one percent-encoded "mailto:" address, a
// web link only as an absolute http(s) address, and the licence only as one of its two files
// in the Common folder.

#include <QUrl>

#include <functional>
#include <string>

#include "app/framework/CustomForm.h"

class QLabel;

namespace korvant {

class TQJXLinkLabel;

class TfrmKorvantAbout : public TfrmCustom {
 public:
  explicit TfrmKorvantAbout(std::function<std::string()> aTitle);

  void LoadResStrings() override;

  // Opens what a link label shows: an address with "@" as mail, anything else as a web page.
  void OnLinkLabelClick(const QString& aText);
  void lblEULAClick();

  // The licence file for a language: Polish gets its own, every other language the English.
  static std::string EulaFileName(int aLanguage);
  // The URL a link label's text opens; empty when it opens nothing.
  static QUrl LinkUrl(const QString& aText);

  // Opens a URL with the desktop; tests record instead.
  std::function<void(const QUrl&)> OpenUrl;

  // The maker's and the developer's logos: the suite's mark.
  QLabel* imgKorvantLogo;
  QLabel* imgQJXLogo;
  QLabel* lblVersion;
  TQJXLinkLabel* lblKorvantEMail;
  TQJXLinkLabel* lblKorvantWeb;
  TQJXLinkLabel* lblQJXEMail;
  TQJXLinkLabel* lblQJXWeb;
  TQJXLinkLabel* lblEULA;

 private:
  std::function<std::string()> FTitle;
  QLabel* lblKorvantName;
  QLabel* lblKorvantAddress;
  QLabel* lblDeveloper;
  QLabel* lblQJXName;
  QLabel* lblQJXAddress;
};

}  // namespace korvant
