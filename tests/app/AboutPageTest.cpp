// The About page: the licence file by language (and nothing without it), the links opened only
// in their safe forms, the version line after a language switch, and a picture of the page.
#include <QUrl>

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/framework/ResText.h"
#include "app/pages/about/KorvantAbout.h"
#include "app/widgets/LinkLabel.h"
#include "design/model/ProgramVersion.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

struct TAboutFixture {
  TInstallation Installation;
  TfrmKorvantAbout Page{[] { return std::string("KORVANT Column"); }};
  std::vector<QUrl> Opened;

  TAboutFixture() {
    Page.OpenUrl = [this](const QUrl& aUrl) { Opened.push_back(aUrl); };
  }
  void SetLanguage(TLanguageId aLanguage) {
    TKorvantRegistry().WriteIntegerValue(TKorvantRegistry::BaseKey(), "Language", aLanguage);
    ResProvider().UpdateCurrentResPairs();
  }
};

TEST(AboutPage, LicenceByLanguageAndOnlyWhenPresent) {
  TAboutFixture f;
  // No licence file: nothing opens.
  f.Page.lblEULAClick();
  EXPECT_TRUE(f.Opened.empty());
  for (const char* name : {"EULA_en_GB.pdf", "EULA_pl.pdf"})
    std::ofstream(f.Installation.Common() / name) << "%PDF-1.4\n";
  struct TLicenceCase {
    TLanguageId Language;
    const char* File;
  };
  for (const TLicenceCase& c : {TLicenceCase{LANG_GERMAN, "EULA_en_GB.pdf"},
                                {LANG_ENGLISH_UK, "EULA_en_GB.pdf"},
                                {LANG_POLISH, "EULA_pl.pdf"}}) {
    SCOPED_TRACE(c.Language);
    f.SetLanguage(c.Language);
    f.Opened.clear();
    f.Page.lblEULAClick();
    ASSERT_EQ(f.Opened.size(), 1u);
    EXPECT_TRUE(f.Opened[0].isLocalFile());
    EXPECT_EQ(f.Opened[0].toLocalFile().toStdString(), (f.Installation.Common() / c.File).string());
  }
  f.SetLanguage(LANG_ENGLISH_UK);
}

TEST(AboutPage, LinksOpenOnlyInTheirSafeForms) {
  TAboutFixture f;
  struct TLinkCase {
    const char* Text;
    const char* Opens;  // nullptr: nothing
  };
  for (const TLinkCase& c : {TLinkCase{"a@b?attach=/etc/passwd", "mailto:a@b%3Fattach%3D%2Fetc%2Fpasswd"},
                             {"info@korvant.example", "mailto:info@korvant.example"},
                             {"https://www.korvant.example", "https://www.korvant.example"},
                             {"http://qjx.example/help", "http://qjx.example/help"},
                             {"javascript:alert(1)", nullptr},
                             {"file:///etc/passwd", nullptr},
                             {"www.korvant.example", nullptr},
                             {"", nullptr}}) {
    SCOPED_TRACE(c.Text);
    f.Opened.clear();
    f.Page.OnLinkLabelClick(c.Text);
    if (!c.Opens) {
      EXPECT_TRUE(f.Opened.empty());
      continue;
    }
    ASSERT_EQ(f.Opened.size(), 1u);
    EXPECT_EQ(f.Opened[0].toString(QUrl::FullyEncoded).toStdString(), c.Opens);
  }
  // The mail link is one address: no query the mail program would read.
  EXPECT_FALSE(TfrmKorvantAbout::LinkUrl("a@b?attach=/etc/passwd").hasQuery());
  // A click on a label opens its text.
  f.Opened.clear();
  f.Page.lblKorvantEMail->OnClick();
  ASSERT_EQ(f.Opened.size(), 1u);
  EXPECT_EQ(f.Opened[0].scheme().toStdString(), "mailto");
}

TEST(AboutPage, VersionLineFollowsTheLanguage) {
  TAboutFixture f;
  const std::string english = f.Page.lblVersion->text().toStdString();
  EXPECT_EQ(english, std::string("KORVANT Column Version ") + cProgramFileVersion);
  f.SetLanguage(LANG_GERMAN);
  f.Page.LoadResStrings();
  const std::string german = f.Page.lblVersion->text().toStdString();
  EXPECT_EQ(german, "KORVANT Column " + ResText("TResCommon.Version") + " " + cProgramFileVersion);
  EXPECT_NE(ResText("TResCommon.DevelopedBy"), "Developed by");
  f.SetLanguage(LANG_ENGLISH_UK);
  f.Page.LoadResStrings();
  QWidget host;
  f.Page.PlaceIn(&host);
  host.resize(700, 360);
  host.show();
  QApplication::processEvents();
  EXPECT_TRUE(host.grab().toImage().save(QString::fromStdString((TestOutput() / "about-page.png").string())));
}

}  // namespace
}  // namespace korvant
