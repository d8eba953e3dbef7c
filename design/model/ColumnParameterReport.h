#pragma once
// Which load cases the report shows, per kind (mounting, final, fire). Not stored in the
// project file; the lists hold the load-case indices chosen for the type Selected.

#include <vector>

#include "design/model/AnchorTypes.h"

namespace korvant {

class TColumnParameterReport {
 public:
  bool FShowMounting = true;
  TShowLoadCaseType FShowMountingType = TShowLoadCaseType::Decisive;
  std::vector<int> FShowMountingList;
  bool FShowFinal = true;
  TShowLoadCaseType FShowFinalType = TShowLoadCaseType::Decisive;
  std::vector<int> FShowFinalList;
  bool FShowFire = true;
  TShowLoadCaseType FShowFireType = TShowLoadCaseType::Decisive;
  std::vector<int> FShowFireList;
};

}  // namespace korvant
