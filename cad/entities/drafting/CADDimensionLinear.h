#pragma once
// The linear dimension: the horizontal or vertical distance between P2 and P3, whichever the
// position of LineDefPoint selects. It shares the aligned dimension's lines, arrowheads and frame
// and places its text by its own tables (text above, centred or outside the line, justification,
// fit, reversed order of the points, side of the definition point).

#include <cstdint>
#include <string>
#include <vector>

#include "cad/entities/drafting/CADDimensionAligned.h"

namespace korvant {

class TDimensionLinear_ : public TDimensionAligned_ {
 public:
  TDimensionLinear_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                    std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                    std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TDimensionLinear_"; }

  double AngleLines() const { return FAngleLines; }
  void SetAngleLines(double aValue) { FAngleLines = aValue; }

  // LineDefPoint lies more than 1e-8 below or above both points: the X distance is measured.
  bool Horizontal() const;
  // P2 lies after P3 along the dimension direction.
  bool Reversed() const;

  void BuildDimension() override;
  double GetActualMeasurement() const override;
  // Without built entities: the definition points, the text point and the text frame.
  void RebuildExtents() override;
  int SortOrder() const override { return 92; }

  TPoint3D GetDimensionDirection() const override;
  TPoint3D FirstEnd() const override;
  TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const override;
  TDimFit GetFit(const TCAD_DimStyle& Style, bool& BreakAtText, double TextWidth, double ArrowLength) const override;
  double GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& BreakAtText, const TDimFit& Fit, double TextWidth,
                            const TDimArrowInfo& Arrows) const override;
  double GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& BreakAtText, const TDimFit& Fit) const override;
  TPoint3D GetTextPoint(const TDimTextPlacement& Placement, const TDimFit& Fit) const override;

 protected:
  double DisplayedMeasurement() const override;
  TPoint3D TextCentreOnLine(const TCAD_DimStyle& Style, const TDimTextPlacement& Placement,
                            const TDimFit& Fit) const override;
  bool UnboundedFrameCrossings(const TDimFit& Fit) const override { return Fit.TextOutside; }
  void OrderFrameCrossings(const TCAD_DimStyle& Style, const TDimFit& Fit, bool TopBottom, const TPoint3D& First,
                           const TPoint3D& Second, TPoint3D& K1, TPoint3D& K2) const override;
  bool ProlongsUnderText() const override { return false; }
  bool KeepsLineBetweenExtensionLines(const TCAD_DimStyle& Style) const override;
  void AddPiecesAlongExtension(TCAD_EntityList& aList, const TCAD_DimStyle& Style, const TDimTextPlacement& Placement,
                               double TextWidth, const TDimArrowInfo& Arrows, const TDimFit& Fit) override;

 private:
  // The measurement texts along aDir: split at "\X" into two when asked; the last is the main text.
  std::vector<TMText_*> MakeTexts(TCAD_EntityList& aList, const TCAD_DimStyle& Style, const TPoint3D& aDir,
                                  const std::string& aText, bool aSplit);

  double FAngleLines = 0.0;
};

// Adds a linear dimension with the document's current values (visibility 0 = visible).
TDimensionLinear_* AddDimensionLinear(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_,
                                      std::uint8_t Visibility_, const TPoint3D& Extrusion_, const TPoint3D& P2_,
                                      const TPoint3D& P3_, const TPoint3D& LineDefPoint_,
                                      const TPoint3D& TextMidPoint_, const std::string& Text_,
                                      const std::string& StyleHandle_);

}  // namespace korvant
