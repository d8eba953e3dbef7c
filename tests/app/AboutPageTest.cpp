// The About page: the licence file by language (and nothing without it), the links opened only
// in their safe forms, the version line after a language switch, the logos, and a picture of the
// page.
#include <QColor>
#include <QLabel>
#include <QUrl>

#include <cstdlib>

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

// Both logos show the suite's mark (report/graphic/glyphs/KorvantMark.svg, 64 units square,
// rendered at 64 px: one unit a pixel) where the page places them: the column's blue #1f5fa8 left
// of the K (19.5, 30) and below it (32, 47), the base plate's #174a85 at (32, 55); the corner
// (2, 20) is no mark.
TEST(AboutPage, LogosShowTheSuitesMark) {
  TAboutFixture f;
  QWidget host;
  f.Page.PlaceIn(&host);
  host.resize(700, 360);
  host.show();
  QApplication::processEvents();
  const QImage picture = host.grab().toImage();
  const auto near = [](QRgb aPixel, QColor aColor) {
    return std::abs(qRed(aPixel) - aColor.red()) <= 3 && std::abs(qGreen(aPixel) - aColor.green()) <= 3 &&
           std::abs(qBlue(aPixel) - aColor.blue()) <= 3;
  };
  for (QLabel* logo : {f.Page.imgKorvantLogo, f.Page.imgQJXLogo}) {
    SCOPED_TRACE(logo->objectName().toStdString());
    ASSERT_TRUE(logo->isVisible());
    ASSERT_EQ(logo->size(), QSize(64, 64));
    const auto at = [&](int x, int y) { return picture.pixel(logo->mapTo(&host, QPoint(x, y))); };
    EXPECT_TRUE(near(at(19, 30), QColor(0x1f, 0x5f, 0xa8))) << std::hex << at(19, 30);
    EXPECT_TRUE(near(at(32, 47), QColor(0x1f, 0x5f, 0xa8))) << std::hex << at(32, 47);
    EXPECT_TRUE(near(at(32, 55), QColor(0x17, 0x4a, 0x85))) << std::hex << at(32, 55);
    EXPECT_FALSE(near(at(2, 20), QColor(0x1f, 0x5f, 0xa8)));
  }
}

}  // namespace
}  // namespace korvant
