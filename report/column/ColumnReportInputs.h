#pragma once
// What the chapters of the column report read, gathered once before the body is written: the
// position, the calculation's result item, the catalogue's shoe and anchor, the values the data
// module derives from them, and the pictures. A chapter test fills the struct by hand; the
// report fills it from the data module (FromDataModule).

#include <QImage>

#include <functional>
#include <string>

#include "design/model/LengthValues.h"
#include "design/proofs/ColumnCalcTypes.h"

namespace korvant {

class Tdm;
class TAnchorParameterPosition;
class TColumnCalcResultItem;
class TDbColumnShoe;
class TDuebel_EN1992_4Mechanical;
class TDuebelArtikel;

struct TColumnReportInputs {
  const TAnchorParameterPosition* Position = nullptr;
  // The current column result; nullptr before a calculation.
  const TColumnCalcResultItem* Item = nullptr;
  const TDbColumnShoe* Shoe = nullptr;
  const TDuebel_EN1992_4Mechanical* Anchor = nullptr;
  // The overlap length of the shoe's bars and the anchor length the parts list orders.
  TLengthRecord OverlapLength = Millimetres(0);
  TLengthRecord AnchorLength = Millimetres(0);
  // The damaged zone under fire in x and y, the shoe's fire factor μ_fi and the reduction factor
  // of the steel modulus in fire.
  TLengthRecord Az_x = Millimetres(0);
  TLengthRecord Az_y = Millimetres(0);
  double FireFactor = 0;
  double FireFactorE = 0;
  // The reinforcement summary of the result item; an empty one without an item.
  TReinforcementResult Reinforcement;
  // The column shoe's approval number, named in the standards of the system data.
  std::string ShoeApproval = "ETA-00/0000";
  // The proof chapters' sketches: the shoes' plan view and the column with its numbered shoes.
  QImage Image_ViewFromTop_WithBase;
  QImage Image_ViewSkizze;
  // The joint plan, and the system view of aWidth × aHeight pixels without load cases; unset or
  // a null image leaves the place empty.
  std::function<QImage()> JointPicture;
  std::function<QImage(int, int)> SystemView;

  // Whether the proofs may be reported: a result item without errors that asks for a report.
  bool ProofsReportable() const;

  // The data module's current position, result, catalogue items and derived values.
  static TColumnReportInputs FromDataModule(const Tdm& aDm);
};

// The first article of an anchor; nullptr without anchor or article.
const TDuebelArtikel* FirstArticle(const TDuebel_EN1992_4Mechanical* aAnchor);

}  // namespace korvant
