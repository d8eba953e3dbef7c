#pragma once
// The ribbon page of the precast column: shape, width, length and height, the concrete classes
// of column and mortar joint, the joint thickness, and the column reinforcement (bond, cover
// shown only, stirrup and corner bar diameters). Its editor is a TAnchorEditorFixture of its own.

#include <memory>

#include "app/editors/AnchorEditorFixture.h"
#include "app/framework/CustomForm.h"

namespace korvant {

class TfrmColumnFixture : public TfrmCustomRibbon {
 public:
  explicit TfrmColumnFixture(Tdm& aDm);
  ~TfrmColumnFixture() override;

  void FillLists() override;
  void LoadResStrings() override;
  void NotifyChange(std::int32_t aTag) override;

  TAnchorEditorFixture& Editor() const { return *FEditor; }

  TRibbonGroup *barColumn, *barReinforcement;
  std::unique_ptr<TRibbonGallery> galColumnShape, galStirrupBond;
  TBarEditItem *edtColumnWidth, *edtColumnLength, *edtColumnHeight, *cmbColumnStrength, *cmbMortarStrength,
      *edtMortarThickness;
  TBarEditItem *edtCover, *cmbStirrupDiameter, *cmbCornerDiameter;

 private:
  Tdm& FDm;
  std::unique_ptr<TAnchorEditorFixture> FEditor;
};

}  // namespace korvant
