#pragma once
// The product page: the column shoe and the foundation-anchor family from the catalogue, the
// arrangement of the shoes, and the base member's reinforcement that belongs to the anchor's
// kind (splitting and hanger reinforcement for headed anchors, transverse reinforcement for
// bonded anchors). Material and size of the anchor stay bound, hidden, so that they always
// fit the family.

#include <memory>

#include "app/framework/CustomForm.h"

class QComboBox;

namespace korvant {

class Tdm;
class TAnchorEditorProduct;
class TBarEditItem;
class TCurrencyEdit;

class TfrmColumnProduct : public TfrmCustomRibbon {
 public:
  explicit TfrmColumnProduct(Tdm& aDm);
  ~TfrmColumnProduct() override;

  void FillLists() override;
  void LoadResStrings() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;

  TAnchorEditorProduct& Editor() const { return *FEditor; }

  std::unique_ptr<TRibbonGallery> galShoeSize, galAnchorFamily, galStirrupBond, galArrangement, galSplittingBond;
  TBarEditItem *cmbAnchorMaterial, *cmbAnchorSize, *edtArrCountX, *edtArrCountY, *edtArrEdgeDistanceX,
      *edtArrEdgeDistanceY, *cmbHangerCount, *cmbHangerDiameter, *cmbHangerType, *cmbTransverseDiameter;
  TRibbonGroup *barShoe, *barAnchor, *barArrangement, *barSplittingReinforcement, *barHangerReinforcement,
      *barTransverseReinforcement;

 private:
  void InitShoeGallery();
  void InitFamilyGallery();
  void InitBondGallery(TRibbonGallery& aGallery, std::int32_t aTag);
  void InitArrangementGallery();
  Tdm& FDm;
  std::unique_ptr<TAnchorEditorProduct> FEditor;
};

}  // namespace korvant
