// What the column report's chapters read of the catalogue and the calculation, and how they
// show lengths.
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"

namespace korvant {

const TDbColumnShoe* TColumnReport::CurrentColumnShoe() const { return Dm().CurrentColumnShoe(); }

const TDuebel_EN1992_4Mechanical* TColumnReport::CurrentAnchor() const { return Dm().CurrentAnchor(); }

TLengthRecord TColumnReport::SelectedOverlapLength() const { return Dm().GetSelectedOverlapLength(); }

TLengthRecord TColumnReport::SelectedAnchorLength() const { return Dm().GetSelectedAnchorLength(); }

const TDuebelArtikel* TColumnReport::FirstArticle(const TDuebel_EN1992_4Mechanical* aAnchor) {
  if (aAnchor == nullptr || !aAnchor->DuebelArtikel || aAnchor->DuebelArtikel->IsEmpty()) return nullptr;
  return aAnchor->DuebelArtikel->First();
}

TLengthRecord TColumnReport::Calcaz_x() const { return Position() ? Position()->Calcaz_x() : Millimetres(0); }

TLengthRecord TColumnReport::Calcaz_y() const { return Position() ? Position()->Calcaz_y() : Millimetres(0); }

double TColumnReport::FireFactor() const { return Dm().GetFireFactor(); }

QImage TColumnReport::DrawSystemView(int aWidth, int aHeight) {
  return FPictures ? FPictures->DrawImage_SystemView(aWidth, aHeight) : QImage();
}

QImage TColumnReport::CreateImage_Joint() { return FPictures ? FPictures->CreateImage_Joint() : QImage(); }

std::string TColumnReport::LengthMm(double aMillimetres) { return Length(Millimetres(aMillimetres)); }

}  // namespace korvant
