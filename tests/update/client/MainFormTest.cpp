// The client's main window, off-screen: the download figures, the install and file-check
// phases, the overview and the error page's link; every page grabbed as a picture.
#include <QProgressBar>

#include "ControllerTestSupport.h"
#include "update/client/UpdateClientUi.h"
#include "update/client/UpdateMainForm.h"

namespace korvant {
namespace {

struct TDownloadRow {
  int filesDone, filesTotal;
  std::int64_t bytesDone, bytesTotal;
  TProgressBarValues bar;
  const char* suffix;
};

// Kilobytes: 512000 B = 500 KB, 2048000 B = 2000 KB = 1.953 MB; 500 KB = 0.488 MB.
TEST(TClientDownloadProgress, BarInKilobytesAndUntranslatedSuffix) {
  const TDownloadRow rows[] = {
      {1, 3, 512000, 2048000, {2000, 500}, " (0.49 / 1.95 MB)"},
      {1, 3, 512000, 1024000, {1000, 500}, " (500 / 1000 KB)"},
      // Done above total counts as total; 64-bit sizes are scaled (8 TiB = 8589934592 KB → int max).
      {2, 2, 4096000, 2048000, {2000, 2000}, " (1.95 / 1.95 MB)"},
      {0, 1, 0, std::int64_t{1} << 43, {2147483647, 0}, " (0.00 / 2097152.00 MB)"},
  };
  QLocale::setDefault(QLocale::c());
  for (const TDownloadRow& row : rows) {
    TUpdateProgress progress;
    progress.FilesDone = row.filesDone, progress.FilesTotal = row.filesTotal;
    progress.BytesDone = row.bytesDone, progress.BytesTotal = row.bytesTotal;
    TProgressBarValues bar;
    std::string label;
    DownloadProgressOf(progress, bar, label);
    EXPECT_EQ(bar, row.bar) << row.suffix;
    EXPECT_EQ(label, std::to_string(row.filesDone) + " von " + std::to_string(row.filesTotal) +
                         " Dateien heruntergeladen" + row.suffix);
  }
  // The process-wide separator.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TUpdateProgress progress;
  progress.FilesDone = 1, progress.FilesTotal = 3, progress.BytesDone = 512000, progress.BytesTotal = 2048000;
  TProgressBarValues bar;
  std::string label;
  DownloadProgressOf(progress, bar, label);
  EXPECT_EQ(label, "1 von 3 Dateien heruntergeladen (0,49 / 1,95 MB)");
  QLocale::setDefault(QLocale::c());
  // No bytes: by files; negative totals: marquee and no label.
  progress = {};
  progress.FilesDone = 1, progress.FilesTotal = 4;
  DownloadProgressOf(progress, bar, label);
  EXPECT_EQ(bar, (TProgressBarValues{4, 1}));
  EXPECT_EQ(label, "1 von 4 Dateien heruntergeladen");
  progress.FilesTotal = -1, progress.BytesTotal = -5;
  DownloadProgressOf(progress, bar, label);
  EXPECT_EQ(bar, (TProgressBarValues{}));
  EXPECT_EQ(label, "");
}

TEST(TClientDownloadProgress, TranslatedFormatIsFilledNotInterpreted) {
  EXPECT_EQ(FormatCounts("%d of %d files %s %n", {2, 7}), "2 of 7 files %s %n");
  EXPECT_EQ(FormatCounts("%d", {1, 2}), "1");
}

class TMainFormTest : public TClientControllerTest {
 protected:
  TMainFormTest() {
    ui.makeWindow = [this](TUpdateClientController& aController) {
      auto window = std::make_unique<TUpdateMainForm>(aController);
      form = window.get();
      return window;
    };
  }
  void Grab(const std::string& aName) { SaveClientPicture(*form, aName); }
  TUpdateMainForm* form = nullptr;
};

// The tray icon has the client's own icon (a tray icon without one is not shown, and it is the way
// back to a closed window), and the top band shows the suite's mark where the window puts it.
// Places in the mark's 64-unit drawing, scaled by 56/64 into the band: (44, 30) is the column
// right of the K (#1f5fa8), (25, 20) the K's upright (white), (8, 54) the base plate (#174a85)
// and (2, 30) left of the column and the plate (the band's white).
TEST_F(TMainFormTest, TheClientsMarkIsItsIconAndStandsInTheTopBand) {
  TQtTrayIcon tray;
  ASSERT_FALSE(tray.Icon().isNull());
  EXPECT_FALSE(tray.Icon().pixmap(QSize(32, 32)).isNull());
  Start({"-user"});
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }));
  Grab("main_band");
  const QImage picture = form->grab().toImage();
  const double scale = double(TUpdateMainForm::cBandMarkSize) / 64.0;
  const auto at = [&](double aX, double aY) {
    return picture.pixelColor(TUpdateMainForm::cBandMarkLeft + int(std::lround(aX * scale)),
                              TUpdateMainForm::cBandMarkTop + int(std::lround(aY * scale)));
  };
  const auto near = [](const QColor& aSeen, QRgb aExpected) {
    const QColor expected(aExpected);
    return std::abs(aSeen.red() - expected.red()) <= 12 && std::abs(aSeen.green() - expected.green()) <= 12 &&
           std::abs(aSeen.blue() - expected.blue()) <= 12;
  };
  struct Probe {
    double x, y;
    QRgb colour;
  } probes[] = {{44, 30, 0x1f5fa8}, {25, 20, 0xffffff}, {8, 54, 0x174a85}, {2, 30, 0xffffff}};
  for (const Probe& p : probes)
    EXPECT_TRUE(near(at(p.x, p.y), p.colour)) << p.x << ", " << p.y << ": " << at(p.x, p.y).name().toStdString();
  // The tray's icon is the same mark, drawn at 64 pixels: the same places, unscaled. Kept as a
  // picture beside the window's.
  const QImage icon = tray.Icon().pixmap(QSize(64, 64)).toImage();
  ASSERT_EQ(icon.size(), QSize(64, 64));
  EXPECT_TRUE(icon.save(QString::fromStdString(
      (std::filesystem::path(::testing::TempDir()) / "update_client_pictures" / "tray_icon.png").string())));
  for (const Probe& p : probes) {
    if (p.x <= 4) continue;  // left of the column the icon is transparent, not the band's white
    EXPECT_TRUE(near(icon.pixelColor(int(p.x), int(p.y)), p.colour))
        << "icon " << p.x << ", " << p.y << ": " << icon.pixelColor(int(p.x), int(p.y)).name().toStdString();
  }
}

TEST_F(TMainFormTest, PagesFollowTheServiceAndAreGrabbed) {
  auto& c = Start({"-user"});
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }));
  EXPECT_EQ(form->Timestamp(), "-");
  Deliver(MSG_State, R"({"fCanInstall": true})");
  EXPECT_EQ(form->ActivePage(), TClientPage::cpStart);
  EXPECT_EQ(form->InfoText(TClientPage::cpStart), "Neue Updates können jetzt installiert werden.");
  Grab("main_start");
  Progress("usFileChecking", 40, 120);
  EXPECT_EQ(form->ActivePage(), TClientPage::cpFileCheck);
  EXPECT_EQ(form->ProgressLabel(TClientPage::cpFileCheck), "40 von 120 Dateien überprüft");
  Grab("main_filecheck");
  Deliver(MSG_Progress, R"({"CurrentAction": "usDownloading", "FilesDone": 1, "FilesTotal": 3,
                            "BytesDone": 512000, "BytesTotal": 2048000})");
  EXPECT_EQ(form->ProgressBar(TClientPage::cpDownload), (TProgressBarValues{2000, 500}));
  Grab("main_download");
  Progress("usInstalling", 2, 5);
  EXPECT_EQ(form->InfoText(TClientPage::cpInstall), "Dateien kopieren...");
  EXPECT_EQ(form->ProgressBar(TClientPage::cpInstall), (TProgressBarValues{5, 2}));
  Grab("main_install");
  // All files copied: marquee and the second phase.
  Progress("usInstalling", 5, 5);
  EXPECT_EQ(form->ProgressBar(TClientPage::cpInstall), (TProgressBarValues{}));
  EXPECT_EQ(form->InfoText(TClientPage::cpInstall), "Registrierung durchführen...");
  // A service text with markup shows as it is.
  Deliver(MSG_Error_Download, "<b>disk</b> full");
  EXPECT_EQ(form->ActivePage(), TClientPage::cpError);
  EXPECT_NE(form->InfoText(TClientPage::cpError).find("<b>disk</b> full"), std::string::npos);
  // Without a mail handler the link opens the log folder.
  EXPECT_EQ(form->SupportLinkText(), "Klicken Sie hier, um das Fehlerprotokoll zu öffnen.");
  Grab("main_error");
  UpdateConfig().SetUpdateTimestamp("2026-12-17");
  Progress("usIdle");
  Deliver(MSG_Complete_Install);
  EXPECT_EQ(form->ActivePage(), TClientPage::cpSuccess);
  EXPECT_EQ(form->InfoText(TClientPage::cpSuccess),
            "Alle Updates wurden erfolgreich installiert. Ihre Software ist jetzt auf dem neuesten Stand.\n"
            "Installierte Version: 2026-12-17");
  Grab("main_success");
  // Closing hides; the polling stops.
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(c.QueryStatusTimer().isActive());
}

}  // namespace
}  // namespace korvant
