#pragma once
// The design-standard page: the current position's design standard as a gallery (tag 1103),
// merged into the Start tab. Eurocode without and with the German national annex are offered.

#include <memory>

#include "app/framework/CustomForm.h"

namespace korvant {

class Tdm;
class TKorvantEditorProject;

class TfrmColumnStandard : public TfrmCustomRibbon {
 public:
  explicit TfrmColumnStandard(Tdm& aDm);
  ~TfrmColumnStandard() override;

  void FillLists() override;
  void LoadResStrings() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;

  TRibbonGallery& galStandard() { return *FGallery; }

 private:
  Tdm& FDm;
  std::unique_ptr<TKorvantEditorProject> FEditor;
  std::unique_ptr<TRibbonGallery> FGallery;
  TRibbonGroup* barStandard;
};

}  // namespace korvant
