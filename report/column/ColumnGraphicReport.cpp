/*
 * Draws three still pictures into QImages: the joint plan, the hole plan and the view of shoes and
 * anchors. Each image method hands a small builder to DrawImage, which clears the scene, takes the
 * current inputs into FIn, runs the builder and renders the result off screen. The builders read
 * FIn.Position, so they rely on DrawImage having refreshed it, and they draw nothing when it is
 * null. All pictures share one scene, whose content stays until the next picture clears it.
 */
#include "report/column/ColumnGraphicReport.h"

#include <algorithm>
#include <string>

#include "cad/CADTypes.h"
#include "cad/entities/tables/CADLineTypes.h"
#include "core/FloatCompare.h"

namespace korvant {

namespace {
// Dimensions and the axis letters stand this far off the drawing.
constexpr double ReportOffset = 7.2;
constexpr double MaxNumberHeight = 48.0;

// One point of every run of equal keys (SameValue), sorted by the key and then by the other axis.
TPointList DistinctBy(TPointList aPoints, bool aByX) {
  // The sort compares exactly and not with SameValue, because equality within a tolerance is not
  // transitive and would break the strict ordering std::sort requires. Equal keys end up side by
  // side, which the loop below relies on.
  std::sort(aPoints.begin(), aPoints.end(), [aByX](const TPoint3D& a, const TPoint3D& b) {
    const double ka = aByX ? a.x : a.y, kb = aByX ? b.x : b.y;
    if (ka != kb) return ka < kb;
    return aByX ? a.y < b.y : a.x < b.x;
  });
  TPointList distinct;
  // A point is compared with the last one kept, not with its direct predecessor, so one comparison
  // per point is enough. Keys 0, 0, 50, 50, 200 leave 0, 50, 200.
  for (const TPoint3D& p : aPoints)
    if (distinct.empty() || !SameValue(aByX ? distinct.back().x : distinct.back().y, aByX ? p.x : p.y))
      distinct.push_back(p);
  return distinct;
}
}  // namespace

TColumnGraphicReport::TColumnGraphicReport(std::unique_ptr<IViewHost> aHost, IGraphicInputSource& aInputs)
    : TColumnGraphic(std::move(aHost), aInputs) {
  View().ClientAreaCamera().CameraStyle = TGLCameraStyle::csOrthogonal;
}

// ------------------------------------------------------------------ pictures

void TColumnGraphicReport::DrawImage(QImage& aImage, const std::function<void()>& aDraw) {
  // The pictures' margin holds until the picture is done, also when drawing fails; the screen's
  // graphics zoom with their own again afterwards.
  TZoomMarginScope margin(PictureMarginPercent);
  {
    // The inner block ends the view update before the picture is rendered. Within it FIn is set
    // before BeforeBuild and aDraw, since the builders read it.
    TViewUpdate update(View());
    ClearScene();
    FIn = FInputs.Current();
    BeforeBuild();
    aDraw();
    View().Reset_Matrix();
  }
  // aImage is assigned last, so an exception from drawing or rendering passes before the caller's
  // image is touched.
  aImage = PictureToImage(RenderPicture(PictureSize, PictureSize, 1.0, true)).convertToFormat(QImage::Format_RGB888);
}

QImage TColumnGraphicReport::CreateImage(const std::function<void()>& aDraw) {
  QImage image;
  DrawImage(image, aDraw);
  return image;
}

QImage TColumnGraphicReport::CreateImage_Joint() {
  return CreateImage([this] { BuildJointPlan(); });
}

void TColumnGraphicReport::DrawImage_Column(QImage& aImage) {
  DrawImage(aImage, [this] { BuildHolePlan(); });
}

void TColumnGraphicReport::DrawImage_Shoes(QImage& aImage) {
  DrawImage(aImage, [this] { BuildShoesPicture(); });
}

// ------------------------------------------------------------------ drawing procedures

void TColumnGraphicReport::AddAxesLegend(double aLengthX, double aLengthY) {
  TCAD_LType* dashed = Document().GetLType(1);
  // The arguments are end coordinates measured from the origin, not the outline's width: an
  // outline from -200 to 200 gets an x axis from 0 to 200.
  for (const auto& [end, colour] : {std::pair{TPoint3D{aLengthX, 0, 0}, 12}, std::pair{TPoint3D{0, aLengthY, 0}, 92}}) {
    TLine_* axis = NewLine(colour, {0, 0, 0}, end, 2);
    if (dashed != nullptr) axis->SetLineTypeID(dashed->ID);
  }
  NewText({0, 0, 1}, 12, {ReportOffset, -ReportOffset, 0}, "x", 48, 1, 0.0);
  NewText({0, 0, 1}, 92, {-ReportOffset, ReportOffset, 0}, "y", 48, 9, 0.0);
}

void TColumnGraphicReport::AddHoles(bool aNumbers) {
  const double size = FIn.Position->FProduct.FSize;
  // The position in this list becomes the printed number, so the order of FHoles decides the
  // numbering; holes[0] is shown as 1.
  const TPointList holes = FIn.Position->FFixture.FHoles.AsPointList(0.0);
  for (std::size_t i = 0; i < holes.size(); ++i) {
    TCircle_* circle = NewCircle({0, 0, 1}, 7, holes[i], size / 2, 0.0, 32);
    circle->SetLineWidth(2);
    // The number is as high as the hole's diameter up to the limit: a 30 hole gets height 30, a 60
    // hole gets 48.
    if (aNumbers) NewText({0, 0, 1}, 7, holes[i], std::to_string(i + 1), std::min(size, MaxNumberHeight), 5, 0.0);
  }
}

void TColumnGraphicReport::AddOutline() {
  const TPointList outline = FIn.Position->FFixture.FOutline.AsPointList(0.0);
  if (TLWPolyline_* polyline = NewPolyline({0, 0, 1}, 7, outline, 0.0, nullptr, true)) polyline->SetLineWidth(2);
}

void TColumnGraphicReport::BuildHolePlan() {
  if (FIn.Position == nullptr) return;
  const TAnchorParameterFixture& fixture = FIn.Position->FFixture;
  if (!fixture.FOutline.empty()) AddAxesLegend(fixture.FOutline.MaxX(), fixture.FOutline.MaxY());
  AddHoles(true);
  AddOutline();
}

void TColumnGraphicReport::BuildJointPlan() {
  if (FIn.Position == nullptr) return;
  const TAnchorParameterFixture& fixture = FIn.Position->FFixture;
  if (!fixture.FOutline.empty()) {
    // Two opposite corners are enough to bring the outline's extremes into both chains; the holes
    // add the values between. With an outline from -200 to 200 and holes at -150 and 150, the x
    // chain has sections of 50, 300 and 50.
    TPointList points = {{fixture.FOutline.MinX(), fixture.FOutline.MinY(), 0},
                         {fixture.FOutline.MaxX(), fixture.FOutline.MaxY(), 0}};
    for (const TPoint3D& hole : fixture.FHoles.AsPointList(0.0)) points.push_back(hole);
    AddDimensions(points);
    AddAxesLegend(fixture.FOutline.MaxX(), fixture.FOutline.MaxY());
  }
  AddHoles(false);
  AddOutline();
}

void TColumnGraphicReport::AddDimensions(const TPointList& aPoints) {
  if (aPoints.empty()) return;
  double x0 = aPoints[0].x, x1 = x0, y0 = aPoints[0].y, y1 = y0;
  for (const TPoint3D& p : aPoints) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const TPointList byX = DistinctBy(aPoints, true);
  // The loop starts at 1 because each dimension spans two neighbours: four distinct values give
  // three dimensions, a single one gives none.
  for (std::size_t i = 1; i < byX.size(); ++i)
    NewDimension({byX[i - 1].x, y1 + ReportOffset, byX[i - 1].z}, {byX[i].x, y1 + ReportOffset, byX[i].z}, "",
                 {0, 1, 0});
  const TPointList byY = DistinctBy(aPoints, false);
  for (std::size_t i = 1; i < byY.size(); ++i)
    NewDimension({x1 + ReportOffset, byY[i - 1].y, byY[i - 1].z}, {x1 + ReportOffset, byY[i].y, byY[i].z}, "",
                 {1, 0, 0});
  NewDimension({x0, y0 - ReportOffset, 0}, {x1, y0 - ReportOffset, 0}, "", {0, -1, 0});
  NewDimension({x0 - ReportOffset, y1, 0}, {x0 - ReportOffset, y0, 0}, "", {-1, 0, 0});
}

void TColumnGraphicReport::BuildShoesPicture() {
  if (FIn.Position == nullptr) return;
  BuildAnchors();
  BuildShoes();
  BuildRearBars();
  BuildColumnReinforcement();
  BuildColumn();
  BuildLight();
}

}  // namespace korvant
