#include "design/column/ColumnShoeCalcParameter.h"

#include <algorithm>
#include <numbers>

#include "design/model/ConcreteClassValues.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"

namespace korvant {

namespace {

double ShoeSectionFck(const TConcreteMaterial& aClass) { return aClass.fck_cyl().GetValueIn(TStressUnit::su_N_mm2); }

// f_ck of the section: the column concrete, or for the joint the weaker of column concrete and
// mortar (the column's on a tie).
double ShoeJointFck(const TAnchorParameterFixture& aColumn) {
  const double column = ShoeSectionFck(aColumn.FConcrete);
  const double mortar = ShoeSectionFck(aColumn.FMortar);
  return mortar < column ? mortar : column;
}

void ShoeSectionConcrete(TParameterConcrete& aConcrete, const TAnchorParameterFixture& aColumn, double afck,
                         double aAlphacc, double aGammaC) {
  aConcrete.Alphacc = aAlphacc;
  aConcrete.GammaMc = aGammaC;
  aConcrete.fck = afck;
  // Above C50/60 the law flattens and the ultimate strain falls; up to C50/60 these are
  // 2.0 and 3.5 per mille with n = 2.
  aConcrete.epsilonc2 = TConcreteClassValues::epsilonc2(afck);
  aConcrete.epsiloncu2 = TConcreteClassValues::epsiloncu2(afck);
  aConcrete.n = TConcreteClassValues::n(afck);
  aConcrete.Ecm = aColumn.FConcrete.Ecm().GetValueIn(TStressUnit::su_N_mm2);
  aConcrete.fctm = TConcreteClassValues::fctm(afck);
}

void ShoeAddColumnBars(TParameterReinforcement& aItems, const TFixtureReinforcement& aReinforcement, double aFactor) {
  const double d = InMm(aReinforcement.FCornerDiameter);
  for (const auto& bar : aReinforcement.FBars) {
    TReinforcementItem& item = aItems.Add();
    item.As_ = std::numbers::pi / 4.0 * d * d;
    item.fyk = 500.0;
    item.E = 200000.0;
    item.Epsolonud = 0.025;
    item.ftkcal = aFactor * item.fyk;
    item.GammaS = 1.15;
    item.Position = bar->AsPoint2D();
  }
}

// One bolt per hole. f_yk is chosen so that f_yd is the smaller of the shoe's and the anchor's
// resistance per stress area; aGammaS 1.0 with the fire factors, 1.15 otherwise.
void ShoeAddBolts(TParameterReinforcement& aItems, const TAnchorParameterFixture& aColumn, const TDbColumnShoe& aShoe,
              const TDuebel_EN1992_4Mechanical& aAnchor, double aFactor, const TFireSteelFactors* aFire) {
  const double as = aAnchor.Spannungsquerschnitt;
  const double f1 = aShoe.ResistanceSteel() * 1000.0 / as;
  const double f2 = aFire ? aAnchor.Nrks * 1000.0 / as : aAnchor.Nrks * 1000.0 / aAnchor.GammaMsN / as;
  const double fmin = f1 < f2 ? f1 : f2;
  for (const auto& hole : aColumn.FHoles) {
    TReinforcementItem& item = aItems.Add();
    item.As_ = as;
    item.GammaS = aFire ? 1.0 : 1.15;
    item.fyk = aFire ? aFire->Strength * fmin : 1.15 * fmin;
    item.E = aFire ? aFire->Modulus * 200000.0 : 200000.0;
    item.Epsolonud = 0.025;
    item.ftkcal = aFactor * item.fyk;
    item.Position = hole->AsPoint2D();
  }
}

// The column outline less the fire-damaged zone a_z on every side. A zone that consumes the
// whole section leaves no concrete; shapes without a reduction rule carry none either, so a
// reused parameter never keeps an undamaged outline under fire.
TPointList2D ShoeFireOutline(const TAnchorParameterPosition& aPosition) {
  const TAnchorParameterFixture& column = aPosition.FFixture;
  const double azx = InMm(aPosition.Calcaz_x());
  const double azy = InMm(aPosition.Calcaz_y());
  const double az = azx >= azy ? azx : azy;
  switch (column.FShape) {
    case TAnchorPlateShape::apsViereck: {
      const double dx = column.FOutline.DiffX() - 2.0 * az;
      const double dy = column.FOutline.DiffY() - 2.0 * az;
      if (!(dx > 0.0) || !(dy > 0.0)) return {};
      return {{-dx / 2, dy / 2}, {-dx / 2, -dy / 2}, {dx / 2, -dy / 2}, {dx / 2, dy / 2}};
    }
    case TAnchorPlateShape::apsKreis: {
      // The circle's rule takes a_z across x, not the larger value.
      const double radius = column.FOutline.DiffX() / 2.0 - azx;
      if (!(radius > 0.0)) return {};
      return TPointUtils::GetCirclePoints(TPoint2D(), radius, 32);
    }
    default:
      return {};
  }
}

}  // namespace

TFireSteelFactors TFireSteelFactors::FromDataModule(const Tdm& aDm) {
  return {aDm.GetFireFactor(), aDm.GetFireFactorE()};
}

void FillColumnShoeCalcParameter(TCalcParameter& aCalcParameter, const TAnchorParameterPosition& aPosition,
                                 const TDbColumnShoe& aColumnShoe, const TDuebel_EN1992_4Mechanical& aAnchor,
                                 std::uint8_t aKind, double aAlphacc, double aFactor, const TFireSteelFactors& aFire) {
  aCalcParameter.Reinforcement().Items.clear();
  const TAnchorParameterFixture& column = aPosition.FFixture;
  TParameterConcrete& concrete = aCalcParameter.Concrete();
  switch (aKind) {
    case cskColumn:
      ShoeSectionConcrete(concrete, column, ShoeSectionFck(column.FConcrete), aAlphacc, 1.5);
      concrete.DeltaEpsilonStart = 0.0;
      ShoeAddColumnBars(aCalcParameter.Reinforcement(), column.FReinforcement, aFactor);
      aCalcParameter.Member().List = column.FOutline.AsPointList2D();
      break;
    case cskJointMounting:
    case cskJointGrouted:
      ShoeSectionConcrete(concrete, column, ShoeJointFck(column), aAlphacc, 1.5);
      // Written, so that a parameter filled for fire before does not keep the fire shift.
      concrete.DeltaEpsilonStart = 0.0;
      ShoeAddBolts(aCalcParameter.Reinforcement(), column, aColumnShoe, aAnchor, aFactor, nullptr);
      if (aKind == cskJointMounting) aCalcParameter.Member().List.clear();
      else aCalcParameter.Member().List = column.FOutline.AsPointList2D();
      break;
    case cskJointFire:
      ShoeSectionConcrete(concrete, column, ShoeJointFck(column), 1.0, 1.0);
      concrete.DeltaEpsilonStart =
          aPosition.FDesignStandard == TDesignStandardType::EN1992_DEU ? cFireStrainShiftDEU : 0.0;
      ShoeAddBolts(aCalcParameter.Reinforcement(), column, aColumnShoe, aAnchor, aFactor, &aFire);
      aCalcParameter.Member().List = ShoeFireOutline(aPosition);
      break;
    default:
      break;
  }
}

}  // namespace korvant
