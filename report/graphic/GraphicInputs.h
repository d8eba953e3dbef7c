#pragma once
// What the connection pictures read at build time: the current position, column shoe, anchor
// and reinforcement summary, and where a changed parameter's tag goes. The data module supplies
// them in the program; tests hand in positions made by builders.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/ColumnDbProvider.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/proofs/ColumnCalcTypes.h"

namespace korvant {

class Tdm;

struct TGraphicInputs {
  TAnchorParameterPosition* Position = nullptr;
  const TDbColumnShoe* Shoe = nullptr;
  const TCustomDuebel* Anchor = nullptr;
  // Empty without a current calculation result.
  std::optional<TReinforcementResult> Reinforcement;
};

class IGraphicInputSource {
 public:
  virtual ~IGraphicInputSource() = default;
  virtual TGraphicInputs Current() = 0;
  // A parameter changed through the picture (its change tag).
  virtual void AddParameterChange(std::int32_t aTag) = 0;
  // Every column shoe and anchor of the catalogue, for the product models.
  virtual std::vector<const TDbColumnShoe*> CatalogueShoes() = 0;
  virtual std::vector<const TCustomDuebel*> CatalogueAnchors() = 0;
};

// The data module's current position, shoe, anchor and result, and its change queue.
class TDataModuleInputs : public IGraphicInputSource {
 public:
  explicit TDataModuleInputs(Tdm& aDm) : FDm(aDm) {}
  TGraphicInputs Current() override;
  void AddParameterChange(std::int32_t aTag) override;
  std::vector<const TDbColumnShoe*> CatalogueShoes() override;
  std::vector<const TCustomDuebel*> CatalogueAnchors() override;

 private:
  Tdm& FDm;
};

}  // namespace korvant
