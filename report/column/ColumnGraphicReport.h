#pragma once
// The still pictures of the column report, drawn by a column graphic with an orthogonal camera
// seen from the top: the joint plan with its chains of dimensions, the plan of the column with its
// numbered shoe positions, and the top view of shoes, anchors and column reinforcement. Its scene
// is not built by Rebuild; each picture empties the floor, draws its own scene and renders it off
// screen into a 1024 × 1024 picture fitted with a margin of 0.5 %.

#include <QImage>

#include <functional>
#include <memory>

#include "report/graphic/ColumnGraphic.h"

namespace korvant {

class TColumnGraphicReport : public TColumnGraphic {
 public:
  static constexpr int PictureSize = 1024;
  static constexpr double PictureMarginPercent = 0.5;

  TColumnGraphicReport(std::unique_ptr<IViewHost> aHost, IGraphicInputSource& aInputs);

  // The column's cross-section with the holes and the dimension chains between them (new picture).
  QImage CreateImage_Joint();
  // The column's cross-section with the numbered shoe positions.
  void DrawImage_Column(QImage& aImage);
  // Anchors, shoes, rear bars, column reinforcement and the transparent column from above.
  void DrawImage_Shoes(QImage& aImage);

 protected:
  // Rebuild draws nothing but the "Main" construction.
  void BuildScene() override {}

  // Empties the floor, draws through aDraw, looks from the top and renders the picture into
  // aImage (24 bit). The zoom margin is the pictures' own only while rendering; a draw or render
  // that fails leaves aImage as it was.
  void DrawImage(QImage& aImage, const std::function<void()>& aDraw);
  QImage CreateImage(const std::function<void()>& aDraw);

  // Chains of dimensions between the distinct x values along the top and the distinct y values
  // along the right, the overall dimensions along the bottom and the left.
  void AddDimensions(const TPointList& aPoints);
  // The dashed x axis (colour 12) and y axis (colour 92) from the origin, with their letters.
  void AddAxesLegend(double aLengthX, double aLengthY);
  void BuildJointPlan();
  void BuildHolePlan();
  void BuildShoesPicture();

 private:
  // The hole circles of the product's diameter, numbered from 1 when asked.
  void AddHoles(bool aNumbers);
  void AddOutline();
};

}  // namespace korvant
