/*
 * Sets the defaults of the concrete member, its reinforcement and an optional column, and copies
 * them from one object to another. The member's Init and Assign pass the call on to those parts.
 * Column sizes go through OutlineExtent, which picks the argument, the present size or a default.
 */
#include "design/model/AnchorParameterBase.h"

namespace korvant {

namespace {
// Arguments count as given when they exceed 1e-12.
constexpr double cPositive = 1e-12;
}  // namespace

double OutlineExtent(double aArgument, double aCurrentMm, double aDefaultMm) {
  // The argument is in the display unit, the other two in mm. SetOutline(0, 0) keeps an outline
  // 400 mm wide at 400; on an empty outline the extent is 0 and 600 applies.
  const double extent = aArgument > cPositive ? DisplayLengthToMm(aArgument) : aCurrentMm;
  return extent > cPositive ? extent : aDefaultMm;
}

void TBaseReinforcement::Init() {
  FCoverSide = Millimetres(35);
  FCoverTop = Millimetres(35);
  FCoverBottom = Millimetres(35);
  FArea = TFlaechenbewehrungType::fbtNone;
  FAreaDiameter = Millimetres(10);
  FEdge = TRandbewehrungType::rbtNone;
  FEdgeDiameter = Millimetres(8);
  FBarBond = TBondConditionType::poor;
  FStirrupDiameter = Millimetres(6);
  FStirrupSpacing = Millimetres(100);
  FStirrupCount = 0;
  FStirrupBond = TBondConditionType::good;
  FStirrupType = TStirrupType::opened;
}

void TBaseReinforcement::Assign(const TBaseReinforcement& aSource) {
  if (&aSource != this) *this = aSource;
}

TLengthRecord TBaseReinforcement::AreaSpacing() const {
  switch (FArea) {
    case TFlaechenbewehrungType::fbtNormal:
      return Millimetres(200);
    case TFlaechenbewehrungType::fbtDicht:
      return Millimetres(100);
    default:
      return Millimetres(0);
  }
}

void TBaseColumn::Init() {
  FUse = false;
  FOutline.clear();
  // The outline was just cleared, so its extents are 0 and both sides become 600 mm instead of
  // keeping the old size.
  SetOutline(0, 0);
  FHeight = Millimetres(1000);
}

void TBaseColumn::Assign(const TBaseColumn& aSource) {
  FUse = aSource.FUse;
  FOutline.Assign(aSource.FOutline);
  FHeight = aSource.FHeight;
}

void TBaseColumn::SetOutline(double aWidth, double aLength) {
  // Both extents must be read before the clear below, which resets them to 0.
  const double w = OutlineExtent(aWidth, FOutline.DiffX(), 600);
  const double l = OutlineExtent(aLength, FOutline.DiffY(), 600);
  FOutline.clear();
  FOutline.New(w / 2, -l / 2);
  FOutline.New(w / 2, l / 2);
  FOutline.New(-w / 2, l / 2);
  FOutline.New(-w / 2, -l / 2);
}

void TAnchorParameterBase::Init() {
  FOutline.clear();
  // A 1300 mm square, counter-clockwise from the upper left, each edge 650 mm from the centre.
  FOutline.New(-650, 650, true, 650);
  FOutline.New(-650, -650, true, 650);
  FOutline.New(650, -650, true, 650);
  FOutline.New(650, 650, true, 650);
  FThickness = Millimetres(650);
  FConcrete.Init();
  FConcreteState = TBetonType::btGerissen;
  FAggregateSize = Millimetres(32);
  FReinforcement.Init();
  FColumn.Init();
}

void TAnchorParameterBase::Assign(const TAnchorParameterBase& aSource) {
  FOutline.Assign(aSource.FOutline);
  FThickness = aSource.FThickness;
  FConcrete.Assign(aSource.FConcrete);
  FConcreteState = aSource.FConcreteState;
  FAggregateSize = aSource.FAggregateSize;
  FReinforcement.Assign(aSource.FReinforcement);
  FColumn.Assign(aSource.FColumn);
}

TLengthRecord TAnchorParameterBase::TotalThickness() const {
  if (!FColumn.FUse) return FThickness;
  // The height is converted to the thickness's unit before adding: 650 mm and a 1000 mm column
  // give 1650 mm.
  return TLengthRecord(FThickness.FValue + FColumn.FHeight.GetValueIn(FThickness.FUnit), FThickness.FUnit);
}

}  // namespace korvant
