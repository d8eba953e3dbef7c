/*
 * Offers two design standards in a ribbon gallery and marks the one stored in the current
 * position. FillLists rebuilds the gallery through InitGallery, which also routes clicks to the
 * project editor. NotifyChange repeats this for the tags that concern the page.
 */
#include "app/pages/ColumnStandard.h"

#include <QAction>

#include "app/pages/InputPageParts.h"
#include "app/editors/ProjectEditor.h"
#include "app/framework/ResText.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

namespace {
constexpr std::int32_t cTagStandard = 1103;
}

TfrmColumnStandard::TfrmColumnStandard(Tdm& aDm)
    : FDm(aDm), FEditor(std::make_unique<TKorvantEditorProject>(aDm)), FGallery(std::make_unique<TRibbonGallery>(this)) {
  setObjectName("frmColumnStandard");
  FGallery->Action()->setObjectName("galStandard");
  barStandard = &rtMain().AddGroup({});
  barStandard->AddItem(FGallery->Action());
  FEditor->OnGetWindowHandle = [this] { return window(); };
}

TfrmColumnStandard::~TfrmColumnStandard() {
  // The gallery's click handler holds a plain pointer to the editor, so the gallery must go first.
  FGallery.reset();
  FEditor.reset();
}

void TfrmColumnStandard::FillLists() {
  TfrmCustomRibbon::FillLists();
  std::vector<TGalleryEntry> entries;
  for (const auto& [standard, image] : {std::pair{TDesignStandardType::EN1992_Pure, int(imgEurocode)},
                                        std::pair{TDesignStandardType::EN1992_DEU, int(imgGerman)}})
    entries.push_back({TDesignStandardTypeHelper::ToString(standard), static_cast<std::int32_t>(standard),
                       KorvantImage(image)});
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  // Without a position -1 is passed as the stored value, standing for no selection.
  InitGallery(*this, *FGallery, cTagStandard, ResText("TResCommon.DesignStandard"), entries,
              position ? static_cast<int>(position->FDesignStandard) : -1, *FEditor);
}

void TfrmColumnStandard::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barStandard->SetCaption(ResText("TResCommon.DesignStandard"));
}

void TfrmColumnStandard::NotifyChange(std::int32_t aLastChangedItem) {
  TfrmCustomRibbon::NotifyChange(aLastChangedItem);
  switch (aLastChangedItem) {
    // The page's own tag is among these, so a change of the standard is read back from the
    // position. Other tags leave the gallery untouched.
    case 0: case 1: case 1000: case 1100: case cTagStandard: FillLists(); break;
    default: break;
  }
}

}  // namespace korvant
