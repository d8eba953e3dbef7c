/*
 * Fills three ribbon buttons with the caption, picture and web address of the current shoe, anchor
 * and connecting bolt, and opens the address on a click. FillLists reads the data module and runs
 * again on every NotifyChange, so the page holds no product of its own. SetDescription puts an
 * address into the action's status tip; btnWebClick reads it back through Description, tests it
 * with IsWebAddress and only then calls OpenUrl.
 */
#include "app/pages/ColumnProductInfo.h"

#include "app/framework/DialogSeam.h"

#include <QAction>
#include <QDesktopServices>

#include "app/pages/CatalogIcon.h"
#include "app/pages/ProductImages.h"
#include "app/framework/ResText.h"
#include "app/framework/ShellGuard.h"
#include "catalog/CustomDuebel.h"
#include "catalog/DuebelDBLists.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

namespace {

QString InfoText(const std::string& aText) { return QString::fromStdString(aText); }

void SetDescription(QAction* aButton, const std::string& aAddress) { aButton->setStatusTip(InfoText(aAddress)); }

// The picture of the first connecting screw among the accessories of the anchor's first article.
const TBild* BoltPicture(const TCustomDuebel& aAnchor) {
  // Article list, first article, accessory list and screw may each be missing; the result is then
  // null, and FillLists hands it on to CatalogIcon as it is.
  if (!aAnchor.DuebelArtikel || aAnchor.DuebelArtikel->IsEmpty()) return nullptr;
  const TDuebelArtikel* article = aAnchor.DuebelArtikel->First();
  if (!article || !article->ZubehoerArtikelList) return nullptr;
  const TZubehoerArtikel* screw = article->ZubehoerArtikelList->GetFirstByZubehoerTyp(TZubehoerartikelType::zatSchraube);
  return screw ? screw->Bild() : nullptr;
}

}  // namespace

TfrmColumnProductInfo::TfrmColumnProductInfo(Tdm& aDm)
    : OpenUrl([](const QUrl& aUrl) { return QDesktopServices::openUrl(aUrl); }), FDm(aDm) {
  setObjectName("frmColumnProductInfo");
  barShoe = &rtMain().AddGroup({});
  barAnchor = &rtMain().AddGroup({});
  auto button = [this](const char* aName, TRibbonGroup& aGroup) {
    auto* action = new QAction(this);
    action->setObjectName(aName);
    aGroup.AddItem(action);
    // The action is captured by value because the parameter names are gone by the time of the
    // click; window() is likewise evaluated on the click, not during construction.
    connect(action, &QAction::triggered, this, [this, action] { RunGuarded(window(), [&] { btnWebClick(action); }); });
    return action;
  };
  btnShoe = button("btnShoe", *barShoe);
  btnAnchor = button("btnAnchor", *barAnchor);
  btnBolt = button("btnBolt", *barAnchor);
  btnShoe->setIcon(ProductPageImage(0));
}

void TfrmColumnProductInfo::FillLists() {
  TfrmCustomRibbon::FillLists();
  // The shoe's page does not depend on the shoe, so it answers without one too.
  const TDbColumnShoe* shoe = FDm.CurrentColumnShoe();
  btnShoe->setText(InfoText(ResText("TResColumn.ColumnShoe") + " KVL"));
  SetDescription(btnShoe, shoe ? shoe->Web() : TDbColumnShoe::Web(ResProvider().GetLanguage()));

  // Without an anchor or its family the anchor button names nothing and opens nothing.
  const TCustomDuebel* anchor = FDm.CurrentAnchor();
  const TFamilie* family = anchor ? anchor->Familie() : nullptr;
  std::string caption = ResText("TResColumn.FoundationAnchor");
  // Address and glyph start empty, so a change to no family also wipes the previous family's page
  // and picture from the button.
  std::string address;
  QIcon glyph;
  if (family) {
    caption += " " + family->NameTranslated;
    GetAnchorFamilyWebPage(anchor, address);
    glyph = CatalogIcon(family->Bild());
  }
  btnAnchor->setText(InfoText(caption));
  SetDescription(btnAnchor, address);
  btnAnchor->setIcon(glyph);
  btnAnchor->setEnabled(family != nullptr);

  // A family implies an anchor, which is what makes dereferencing the anchor for the bolt picture
  // below valid.
  const bool bolts = family && IsConnectingBoltFamily(anchor);
  btnBolt->setVisible(bolts);
  if (bolts) {
    btnBolt->setText(InfoText(ResText("TResColumn.ConnectingBolt") + " QRX/QRW"));
    std::string boltAddress;
    GetConnectingBoltWebPage(anchor, boltAddress);
    SetDescription(btnBolt, boltAddress);
    btnBolt->setIcon(CatalogIcon(BoltPicture(*anchor)));
  }
}

std::string TfrmColumnProductInfo::Description(const QAction* aButton) { return aButton->statusTip().toStdString(); }

// Strict parsing rejects malformed text instead of repairing it. An address without a scheme fails
// the scheme test, as does a file or mail address, and an empty string is not a valid URL.
bool TfrmColumnProductInfo::IsWebAddress(const std::string& aAddress) {
  const QUrl url(InfoText(aAddress), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

// An empty or unsuitable address ends the click without a message; the error dialog is kept for an
// address that passed the test but that OpenUrl reported as not opened.
void TfrmColumnProductInfo::btnWebClick(QAction* aSender) {
  if (!aSender) return;
  const std::string address = Description(aSender);
  if (!IsWebAddress(address)) return;
  // Without a browser the click must not pass in silence: the address can still be copied.
  if (!OpenUrl(QUrl(InfoText(address), QUrl::StrictMode)))
    Dialogs().ShowError(this, ResFormat("TResCommon.LinkNotOpened", "No web browser could open \"%s\".", {address}), {});
}

// Sets the group captions only. The button texts are composed in FillLists, which must run too
// before they show a new language.
void TfrmColumnProductInfo::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barShoe->SetCaption(ResText("TResColumn.ColumnShoe") + ZeroWidthSpaces(1));
  barAnchor->SetCaption(ResText("TResColumn.FoundationAnchor") + ZeroWidthSpaces(1));
}

void TfrmColumnProductInfo::NotifyChange(std::int32_t aLastChangedItem) {
  TfrmCustomRibbon::NotifyChange(aLastChangedItem);
  FillLists();
}

}  // namespace korvant
