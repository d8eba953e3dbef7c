// What the column report's chapters read of the data module: the current position and result,
// the catalogue's shoe and anchor, and the values derived from them.
#include "report/column/ColumnReportInputs.h"

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/results/ColumnCalcResult.h"

namespace korvant {

// Gathers the data module's current state into one struct for the chapters and answers whether its
// proofs may be reported. The struct keeps plain pointers to position, result, shoe and anchor and
// owns none of them, so they must outlive it.
bool TColumnReportInputs::ProofsReportable() const {
  return Item != nullptr && Position != nullptr && !Item->LocalPlausibilities.HasErrorOrHigher() &&
         Item->IsReportRequired(*Position);
}

TColumnReportInputs TColumnReportInputs::FromDataModule(const Tdm& aDm) {
  TColumnReportInputs inputs;
  inputs.Position = aDm.CurrentPosition();
  inputs.Item = aDm.CurrentColumnResult();
  inputs.Shoe = aDm.CurrentColumnShoe();
  inputs.Anchor = aDm.CurrentAnchor();
  inputs.OverlapLength = aDm.GetSelectedOverlapLength();
  inputs.AnchorLength = aDm.GetSelectedAnchorLength();
  // Without a position the damaged zones keep their default of 0 mm.
  if (inputs.Position != nullptr) {
    inputs.Az_x = inputs.Position->Calcaz_x();
    inputs.Az_y = inputs.Position->Calcaz_y();
  }
  inputs.FireFactor = aDm.GetFireFactor();
  inputs.FireFactorE = aDm.GetFireFactorE();
  // Both are dereferenced here, but the anchor may be null and is handed on as it is.
  if (inputs.Item != nullptr && inputs.Position != nullptr)
    inputs.Reinforcement = inputs.Item->GetReinforcementResult(*inputs.Position, inputs.Anchor);
  return inputs;
}

const TDuebelArtikel* FirstArticle(const TDuebel_EN1992_4Mechanical* aAnchor) {
  // The order matters: anchor, then its list, then the list's content, each tested before it is
  // used.
  if (aAnchor == nullptr || !aAnchor->DuebelArtikel || aAnchor->DuebelArtikel->IsEmpty()) return nullptr;
  return aAnchor->DuebelArtikel->First();
}

}  // namespace korvant
