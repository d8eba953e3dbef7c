/*
 * Gathers what a connection picture reads from the data module, asking it afresh on each call and
 * keeping no copy of its own.
 */
#include "report/graphic/GraphicInputs.h"

#include "design/datamodule/CustomDataModule.h"
#include "design/results/ColumnCalcResult.h"

namespace korvant {

TGraphicInputs TDataModuleInputs::Current() {
  TGraphicInputs inputs;
  inputs.Position = FDm.CurrentPosition();
  inputs.Shoe = FDm.CurrentColumnShoe();
  inputs.Anchor = FDm.CurrentAnchor();
  // The summary is worked out for a position, so without a result or a position Reinforcement
  // stays empty.
  if (const TColumnCalcResultItem* result = FDm.CurrentColumnResult(); result != nullptr && inputs.Position != nullptr)
    inputs.Reinforcement = result->GetReinforcementResult(*inputs.Position, FDm.CurrentAnchor());
  return inputs;
}

void TDataModuleInputs::AddParameterChange(std::int32_t aTag) { FDm.AddParameterChange(aTag); }

// Hands out bare pointers; the provider keeps ownership, so they must not outlive its shoes.
std::vector<const TDbColumnShoe*> TDataModuleInputs::CatalogueShoes() {
  std::vector<const TDbColumnShoe*> shoes;
  for (const auto& shoe : FDm.ColumnDbProvider().ColumnShoes()) shoes.push_back(shoe.get());
  return shoes;
}

std::vector<const TCustomDuebel*> TDataModuleInputs::CatalogueAnchors() {
  std::vector<const TCustomDuebel*> anchors;
  // A null list gives an empty vector.
  if (IDuebelList all = FDm.AnchorDbProvider().AllDuebelList())
    for (int i = 0; i < all->Count(); ++i) anchors.push_back((*all)[i]);
  return anchors;
}

}  // namespace korvant
