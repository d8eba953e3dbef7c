/*
 * Lays out the maker's and the developer's groups side by side, with the version line and the
 * licence link, and opens what the user clicks. The constructor creates the widgets once and wires
 * their handlers; LoadResStrings fills in the texts and can run again after a language change. A
 * click on an e-mail or web label sends the label's current text through LinkUrl to OpenUrl, while
 * the licence label builds a local file path from the provider's language and goes to OpenUrl
 * directly.
 */
#include "app/pages/about/KorvantAbout.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <filesystem>

#include "app/framework/ResText.h"
#include "app/widgets/LinkLabel.h"
#include "design/model/ProgramVersion.h"
#include "persist/KorvantUtils.h"
#include "persist/TranslationProvider.h"

// The developer's entries are settings of the build (KORVANT_DEVELOPER_* in app/CMakeLists.txt).
#ifndef KORVANT_DEVELOPER_NAME
#define KORVANT_DEVELOPER_NAME "QJX Software"
#endif
#ifndef KORVANT_DEVELOPER_ADDRESS
#define KORVANT_DEVELOPER_ADDRESS "Example Street 1\n00000 Example Town"
#endif
#ifndef KORVANT_DEVELOPER_EMAIL
// LinkUrl tells mail from web by the "@", so a setting without one would not open as mail.
#define KORVANT_DEVELOPER_EMAIL "support@qjx.example"
#endif
#ifndef KORVANT_DEVELOPER_WEB
// Needs its scheme and host: for a bare host name LinkUrl returns an empty URL and the click does
// nothing.
#define KORVANT_DEVELOPER_WEB "https://www.qjx.example"
#endif

namespace korvant {

namespace {

constexpr int cLanguagePolish = 1045;

QString AboutText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

QLabel* AboutLabel(QWidget* aParent, bool aBold = false) {
  auto* label = new QLabel(aParent);
  QFont font("Tahoma");
  font.setPixelSize(12);
  font.setBold(aBold);
  label->setFont(font);
  return label;
}

// A logo: the suite's mark, rendered from its SVG at build time, at 64 px (sharp on a screen of
// twice the density too).
QLabel* AboutLogo(QWidget* aParent, const char* aName) {
  auto* label = new QLabel(aParent);
  label->setObjectName(aName);
  const qreal ratio = aParent->devicePixelRatioF();
  QPixmap mark(ratio > 1.0 ? QStringLiteral(":/korvantabout/KorvantMark-128.png")
                           : QStringLiteral(":/korvantabout/KorvantMark-64.png"));
  // The 128 px image marked with ratio 2 covers 128 / 2 = 64 logical pixels, so either image fills
  // the fixed label size. A screen at 1.5 also takes the larger one and scales it down.
  mark.setDevicePixelRatio(ratio > 1.0 ? 2.0 : 1.0);
  label->setPixmap(mark);
  label->setFixedSize(64, 64);
  return label;
}

}  // namespace

TfrmKorvantAbout::TfrmKorvantAbout(std::function<std::string()> aTitle) : FTitle(std::move(aTitle)) {
  setObjectName("frmKorvantAbout");
  // The click handlers read this member when they run, so a replacement assigned after
  // construction takes effect.
  OpenUrl = [](const QUrl& aUrl) { QDesktopServices::openUrl(aUrl); };
  auto link = [](QWidget* aParent, const char* aName) {
    auto* label = new TQJXLinkLabel(aParent);
    label->setObjectName(aName);
    QFont font = label->font();
    font.setFamily("Tahoma");
    font.setPixelSize(12);
    label->setFont(font);
    return label;
  };
  auto* lgKorvant = new QGroupBox(lcMain());
  lgKorvant->setObjectName("lgKorvant");
  auto* maker = new QVBoxLayout(lgKorvant);
  imgKorvantLogo = AboutLogo(lgKorvant, "imgKorvantLogo");
  maker->addWidget(imgKorvantLogo);
  lblKorvantName = AboutLabel(lgKorvant, true);
  lblKorvantAddress = AboutLabel(lgKorvant);
  lblKorvantEMail = link(lgKorvant, "lblKorvantEMail");
  lblKorvantWeb = link(lgKorvant, "lblKorvantWeb");
  for (QWidget* w : {static_cast<QWidget*>(lblKorvantName), static_cast<QWidget*>(lblKorvantAddress),
                     static_cast<QWidget*>(lblKorvantEMail), static_cast<QWidget*>(lblKorvantWeb)})
    maker->addWidget(w);
  auto* lgQJX = new QGroupBox(lcMain());
  lgQJX->setObjectName("lgQJX");
  auto* developer = new QVBoxLayout(lgQJX);
  imgQJXLogo = AboutLogo(lgQJX, "imgQJXLogo");
  developer->addWidget(imgQJXLogo);
  lblDeveloper = AboutLabel(lgQJX, true);
  lblQJXName = AboutLabel(lgQJX, true);
  lblQJXAddress = AboutLabel(lgQJX);
  lblQJXEMail = link(lgQJX, "lblQJXEMail");
  lblQJXWeb = link(lgQJX, "lblQJXWeb");
  for (QWidget* w : {static_cast<QWidget*>(lblDeveloper), static_cast<QWidget*>(lblQJXName),
                     static_cast<QWidget*>(lblQJXAddress), static_cast<QWidget*>(lblQJXEMail),
                     static_cast<QWidget*>(lblQJXWeb)})
    developer->addWidget(w);
  lblVersion = AboutLabel(lcMain());
  lblVersion->setObjectName("lblVersion");
  lblEULA = link(lcMain(), "lblEULA");
  auto* groups = new QWidget(lcMain());
  auto* row = new QHBoxLayout(groups);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(lgKorvant);
  row->addWidget(lgQJX);
  row->addStretch();
  lgMain()->addWidget(groups);
  lgMain()->addWidget(lblVersion);
  lgMain()->addWidget(lblEULA);
  lgMain()->addStretch();
  // The text is read at the click, not captured here, so the link follows whatever LoadResStrings
  // last wrote.
  for (TQJXLinkLabel* label : {lblKorvantEMail, lblKorvantWeb, lblQJXEMail, lblQJXWeb})
    label->OnClick = [this, label] { OnLinkLabelClick(label->text()); };
  lblEULA->OnClick = [this] { lblEULAClick(); };
  // Must come after every label exists, since it writes to them through pointers that are
  // uninitialised until then.
  LoadResStrings();
}

void TfrmKorvantAbout::LoadResStrings() {
  lblKorvantName->setText(AboutText("TResCommon.KorvantCompany"));
  lblKorvantAddress->setText(AboutText("TResCommon.KorvantStreet") + "\n" + AboutText("TResCommon.KorvantCity") + "\n" +
                             AboutText("TResCommon.KorvantContact") + "\n" + AboutText("TResCommon.Phone") + " " +
                             AboutText("TResCommon.KorvantPhone"));
  lblKorvantEMail->setText(AboutText("TResCommon.KorvantEMail"));
  lblKorvantWeb->setText(AboutText("TResCommon.KorvantWeb"));
  lblDeveloper->setText(AboutText("TResCommon.DevelopedBy"));
  lblQJXName->setText(KORVANT_DEVELOPER_NAME);
  lblQJXAddress->setText(KORVANT_DEVELOPER_ADDRESS);
  lblQJXEMail->setText(KORVANT_DEVELOPER_EMAIL);
  lblQJXWeb->setText(KORVANT_DEVELOPER_WEB);
  // FTitle is asked again on each call and must hold a callable; an empty std::function would
  // throw here.
  lblVersion->setText(QString::fromStdString(FTitle() + " " + ResText("TResCommon.Version") + " " +
                                             cProgramFileVersion));
  lblEULA->setText(AboutText("TResCommon.EndUserLicenseAgreement"));
}

QUrl TfrmKorvantAbout::LinkUrl(const QString& aText) {
  const QString text = aText.trimmed();
  if (text.isEmpty()) return {};
  // Tested before the scheme, so a web address with an "@" anywhere in it becomes a mail link too.
  if (text.contains('@')) {
    // The whole text is the address: "?", "&" and the like are encoded, so a text cannot add
    // header fields or attachments to the mail.
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(text, "@"), QUrl::StrictMode);
  }
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A text without a scheme fails the scheme test, and "https:" with nothing after it fails the
  // host test. Both give the empty URL that OnLinkLabelClick ignores.
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return {};
  return url;
}

void TfrmKorvantAbout::OnLinkLabelClick(const QString& aText) {
  const QUrl url = LinkUrl(aText);
  if (!url.isEmpty() && OpenUrl) OpenUrl(url);
}

std::string TfrmKorvantAbout::EulaFileName(int aLanguage) {
  return aLanguage == cLanguagePolish ? "EULA_pl.pdf" : "EULA_en_GB.pdf";
}

void TfrmKorvantAbout::lblEULAClick() {
  const std::filesystem::path file =
      std::filesystem::path(TKorvantUtils::CommonPath()) / EulaFileName(ResProvider().GetLanguage());
  std::error_code ec;
  // The error_code overload does not throw: a missing file, a folder or an unreadable path gives
  // false, and the click does nothing.
  if (!std::filesystem::is_regular_file(file, ec)) return;
  // Does not go through LinkUrl, which would turn down the "file" scheme.
  if (OpenUrl) OpenUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

}  // namespace korvant
