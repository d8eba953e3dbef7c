#pragma once
// The bending sections of the sample projects (tests/design/data), as the program builds them:
// a project is opened by the data module with the sample catalogue, and the column, the grouted
// joint and the joint under fire are filled from its current position, shoe and anchor.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "design/column/ColumnShoeCalcParameter.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant::designtest {

#if defined(KORVANT_SAMPLE_DB) && defined(KORVANT_DESIGN_DATA)

inline const std::vector<std::string>& SampleProjects() {
  static const std::vector<std::string> projects = {"column_anchor_bars.kvl", "column_bonded_rod.kvl",
                                                    "column_displacement_controlled.kvl", "column_headed_studs.kvl"};
  return projects;
}

struct TSampleSections {
  std::unique_ptr<Tdm> Dm;

  explicit TSampleSections(const std::string& aProject) {
    const std::filesystem::path file = std::filesystem::path(KORVANT_DESIGN_DATA) / aProject;
    Dm = std::make_unique<Tdm>(std::vector<std::string>{file.string()}, KORVANT_SAMPLE_DB);
    Dm->NotifyChange(1000);
  }
  bool Complete() const { return Dm->CurrentPosition() && Dm->CurrentColumnShoe() && Dm->CurrentAnchor(); }
  // aKind as FillColumnShoeCalcParameter takes it, with the alpha_cc of the position's standard
  // (0.85 in the German annex, else 1; 1 under fire) and the steel ratio aFactor (1 in the proofs,
  // 1.001 in the curves and under fire).
  TCalcParameter Section(std::uint8_t aKind, double aFactor) const {
    const TAnchorParameterPosition& position = *Dm->CurrentPosition();
    const double alphacc =
        aKind == cskJointFire || position.FDesignStandard != TDesignStandardType::EN1992_DEU ? 1.0 : 0.85;
    TCalcParameter p;
    FillColumnShoeCalcParameter(p, position, *Dm->CurrentColumnShoe(), *Dm->CurrentAnchor(), aKind, alphacc, aFactor,
                                TFireSteelFactors::FromDataModule(*Dm));
    return p;
  }
};

#endif

}  // namespace korvant::designtest
