#include "design/anchor/CalcDuebelEN1992_4.h"

namespace korvant {

// The base gets no seismic object so the owned parts come into being in the order fire,
// seismic, fatigue, W-FAZ, W-VIZ.
TCalcDuebelEN1992_4_Mech::TCalcDuebelEN1992_4_Mech() : TCustomCalcDuebelEN1992_4(nullptr) {
  FBrandbeanspruchung = std::make_unique<TBrandbeanspruchung>();
  FSeismic = std::make_unique<TSeismicEN1992_4_mech>();
  FFatique = std::make_unique<TFatiqueEN1992_4_Mech>();
  FSonderfallW_FAZ = std::make_unique<TSonderfall_W_FAZ>();
  FSonderfallW_VIZ = std::make_unique<TSonderfall_W_VIZ>();
}

// Freed in the reverse order of creation.
TCalcDuebelEN1992_4_Mech::~TCalcDuebelEN1992_4_Mech() {
  FSonderfallW_VIZ.reset();
  FSonderfallW_FAZ.reset();
  FFatique.reset();
  FSeismic.reset();
  FBrandbeanspruchung.reset();
}

}  // namespace korvant
