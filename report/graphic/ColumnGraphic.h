#pragma once
// The 3-D picture of a column connection: the precast column with its shoes on the mortar joint,
// the anchors reaching into the base member (optionally with a base column), the reinforcement
// of column and base, the wind height and the editable dimensions. Every accepted change tag
// rebuilds the whole scene from the current position.

#include <memory>
#include <string>

#include "report/graphic/CustomAnchorGraphic.h"

namespace korvant {

class TColumnGraphic : public TCustomAnchorGraphic {
 public:
  TColumnGraphic(std::unique_ptr<IViewHost> aHost, IGraphicInputSource& aInputs);

  // Rebuilds unless the tag is 1021 (project dialog) or 6000 … 6009 (report options).
  void NotifyChange(std::int32_t aTag) override;
  // The plan picture: built for print, seen from the top, zoomed by 1.1 into aBitmap's size.
  void DrawToBitmap_ViewGrafikFromTop(bool aVisibleConcrete, QImage& aBitmap);
  // "<family with the first '/' as _<d>_ and the first '-' as '_'>.obj"; a family name without
  // '/' gets "_<d>" at its end instead, so that every size has a model of its own. Empty for an
  // anchor that is no European anchor or has no family. The diameter is written with '.' always,
  // as the installed model files are named.
  static std::string GetAnchorModelFileName(const TCustomDuebel* aAnchor);

  std::string GetConcreteMaterial() const override;
  double GetFixtureTop() const override;
  bool ShowBase() const { return FShowBase; }
  bool IsPrintOut() const { return FIsPrintOut; }

 protected:
  void BuildScene() override;
  void GetConstructionHint(TUniversalCADObject* aConstruction, std::string& aText) override;

  void PreloadModels();
  void BuildAnchors();
  void BuildShoes();
  void BuildHangerReinforcement();
  void BuildBondedAnchorStirrups();
  void BuildRearBars();
  void BuildColumnReinforcement();
  void BuildBaseColumn();
  void BuildColumn();
  void BuildLoads();
  void BuildWindHeight();
  void BuildBaseColumnDimension();
  void BuildEdgeDistances();
  void BuildHoleEdgeDistances();
  void SetTopView();

  bool FShowBase = true;
  bool FIsPrintOut = false;
};

}  // namespace korvant
