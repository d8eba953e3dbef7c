#pragma once
// The loads of a position: final and mounting states, the point where they act, wind and fire.

#include "design/model/AnchorClasses.h"
#include "design/model/CalcParameter.h"

namespace korvant {

class TWindLoad {
 public:
  virtual ~TWindLoad() = default;
  void Init();
  void Assign(const TWindLoad& aSource);

  bool FConsider = false;
  TWindZoneType FZone = TWindZoneType::None;
  TTerrainCategoryType FCategory = TTerrainCategoryType::None;
  double FReductionFactor = 0;
  TLengthRecord_Large FHeightAboveGround;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Load, TWindLoad, void, FConsider, FZone, FCategory, FReductionFactor,
                      FHeightAboveGround);

class TFireLoad {
 public:
  virtual ~TFireLoad() = default;
  // One design load of the loading type fire; resistance class R90.
  void Init();
  void Assign(const TFireLoad& aSource);
  // A fire design is asked for when the fire loads are not zero.
  bool Consider() const { return !FValues.IsZero(); }

  TLoadList FValues;
  TFireResistanceClassType FResistanceClass = TFireResistanceClassType::None;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Load, TFireLoad, void, FValues, FResistanceClass);

class TAnchorParameterLoad {
 public:
  virtual ~TAnchorParameterLoad() = default;
  void Init();
  void Assign(const TAnchorParameterLoad& aSource);

  TLoadList& Values() { return FValuesFinal; }
  TLoadList& ValuesMounting() { return FValuesMounting; }
  // The load at the current index, or nullptr for an empty list or an index outside it.
  TLoad* CurrentLoadFinal() const;
  TLoad* CurrentLoadMounting() const;
  // Resets each index to 0 whose current load is missing.
  void UpdateCurrentLoad();

  TLoadList FValuesFinal;
  TLoadList FValuesMounting;
  TCalcParameterPoint2D FCenter;
  TWindLoad FWind;
  TFireLoad FFire;
  int FCurrentLoadFinalIndex = 0;
  int FCurrentLoadMountingIndex = 0;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Load, TAnchorParameterLoad, void, FValuesFinal, FValuesMounting, FCenter,
                      FWind, FFire, FCurrentLoadFinalIndex, FCurrentLoadMountingIndex);

// The product: anchor family, material, grade, size and column shoe.
class TAnchorParameterProduct {
 public:
  virtual ~TAnchorParameterProduct() = default;
  void Init();
  void Assign(const TAnchorParameterProduct& aSource) { *this = aSource; }
  // Nut height for the thread size (M16 … M39), 0 for any other size.
  TLengthRecord ThicknessNut() const;

  int FFamilyId = 0;
  TMaterialType FMaterial = TMaterialType::matOther;
  TFestigkeitsklasseType FStrengthClass = TFestigkeitsklasseType::fktNone;
  double FSize = 0;
  int FColumnShoeId = 0;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Product, TAnchorParameterProduct, void, FFamilyId, FMaterial,
                      FStrengthClass, FSize, FColumnShoeId);

}  // namespace korvant
