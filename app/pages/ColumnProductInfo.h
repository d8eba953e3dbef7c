#pragma once
// The product information page: one large button each for the current column shoe, the current
// anchor family and, for the families used with connecting bolts, the connecting bolts; a
// click opens the maker's product page in the user's browser. A button keeps its address in
// its description (status tip); only an absolute http(s) address is ever opened.

#include <QUrl>

#include <functional>
#include <string>

#include "app/framework/CustomForm.h"

namespace korvant {

class Tdm;

class TfrmColumnProductInfo : public TfrmCustomRibbon {
 public:
  explicit TfrmColumnProductInfo(Tdm& aDm);

  void FillLists() override;
  void LoadResStrings() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;

  // Opens the clicked button's address (shared by the three buttons).
  void btnWebClick(QAction* aSender);
  // The address a button keeps.
  static std::string Description(const QAction* aButton);
  // Whether an address may be opened: an absolute http or https URL with a host.
  static bool IsWebAddress(const std::string& aAddress);

  // Opens a URL in the desktop's browser; tests record it instead.
  // Opens an address in the desktop's browser; false when there is none to open it.
  std::function<bool(const QUrl&)> OpenUrl;

  QAction* btnShoe;
  QAction* btnAnchor;
  QAction* btnBolt;

 private:
  Tdm& FDm;
  TRibbonGroup* barShoe;
  TRibbonGroup* barAnchor;
};

}  // namespace korvant
