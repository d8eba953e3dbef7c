#pragma once
// The base member of a position: the concrete foundation with its reinforcement and an
// optional column standing on it.

#include "design/model/AnchorClasses.h"
#include "design/model/LengthValues.h"

namespace korvant {

class TBaseReinforcement {
 public:
  virtual ~TBaseReinforcement() = default;
  void Init();
  void Assign(const TBaseReinforcement& aSource);
  // Bar spacing of the surface reinforcement: 200 mm normal, 100 mm dense, else 0.
  TLengthRecord AreaSpacing() const;

  TLengthRecord FCoverSide, FCoverTop, FCoverBottom;
  TFlaechenbewehrungType FArea = TFlaechenbewehrungType::fbtNone;
  TLengthRecord FAreaDiameter;
  TRandbewehrungType FEdge = TRandbewehrungType::rbtNone;
  TLengthRecord FEdgeDiameter;
  TBondConditionType FBarBond = TBondConditionType::none;
  TLengthRecord FStirrupDiameter;
  TLengthRecord FStirrupSpacing;
  int FStirrupCount = 0;
  TBondConditionType FStirrupBond = TBondConditionType::none;
  TStirrupType FStirrupType = TStirrupType::none;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Base, TBaseReinforcement, void, FCoverSide, FCoverTop, FCoverBottom, FArea,
                      FAreaDiameter, FEdge, FEdgeDiameter, FBarBond, FStirrupDiameter, FStirrupSpacing,
                      FStirrupCount, FStirrupBond, FStirrupType);

class TBaseColumn {
 public:
  virtual ~TBaseColumn() = default;
  void Init();
  void Assign(const TBaseColumn& aSource);
  // Rebuilds the rectangular outline; a width or length not above 0 keeps the current extent,
  // 600 mm when there is none. Arguments in the display unit.
  void SetOutline(double aWidth, double aLength);

  bool FUse = false;
  TPoint2dList FOutline;
  TLengthRecord FHeight;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Base, TBaseColumn, void, FUse, FOutline, FHeight);

class TAnchorParameterBase {
 public:
  virtual ~TAnchorParameterBase() = default;
  void Init();
  void Assign(const TAnchorParameterBase& aSource);
  // The member thickness plus the column height when a column stands on the member.
  TLengthRecord TotalThickness() const;

  // Edge i runs from corner i to corner i+1: 0 left, 1 bottom, 2 right, 3 top.
  TEdgePoint2dList FOutline;
  TLengthRecord FThickness;
  TConcreteMaterial FConcrete;
  TBetonType FConcreteState = TBetonType::btGerissen;
  TLengthRecord FAggregateSize;
  TBaseReinforcement FReinforcement;
  TBaseColumn FColumn;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Base, TAnchorParameterBase, void, FOutline, FThickness, FConcrete,
                      FConcreteState, FAggregateSize, FReinforcement, FColumn);

// Width and length from the arguments (display unit) or the outline's extent, else aDefault mm.
double OutlineExtent(double aArgument, double aCurrentMm, double aDefaultMm);

}  // namespace korvant
