#pragma once
// The aligned dimension: the distance between P2 and P3 measured along the line through them,
// the dimension line parallel to it through LineDefPoint. It fixes the layout rules every linear
// dimension shares: extension lines, whether arrows and text fit between them, where the text
// goes, arrowheads or ticks, the dimension line broken at the text, the text frame.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/entities/drafting/CADDimension.h"

namespace korvant {

class TCADEntityRegistry;
class TMText_;

// Room the two arrowheads take on the line and whether an end carries a tick instead of an arrow.
struct TDimArrowInfo {
  double ArrowLength = 0.0;
  bool FirstIsTick = false;
  bool SecondIsTick = false;
};

// Whether the arrows and the text go outside the extension lines.
struct TDimFit {
  bool ArrowsOutside = false;
  bool TextOutside = false;
};

// The text position: a distance along the dimension line back from its second end, and an offset
// across it.
struct TDimTextPlacement {
  double Along = 0.0;
  double Across = 0.0;
};

class TDimensionAligned_ : public TDimension_ {
 public:
  TDimensionAligned_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                     std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                     std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TDimensionAligned_"; }

  const TPoint3D& CloneInsertionPoint() const { return Fcloneinspt; }
  void SetCloneInsertionPoint(const TPoint3D& aValue);
  const TPoint3D& P2() const { return Fp2; }
  void SetP2(const TPoint3D& aValue);
  const TPoint3D& P3() const { return Fp3; }
  void SetP3(const TPoint3D& aValue);

  void BuildDimension() override;
  double GetActualMeasurement() const override;
  void RebuildExtents() override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 91; }

  // ---- layout (object coordinates) ----
  virtual TPoint3D GetDimensionDirection() const;
  virtual TPoint3D GetExtensionDirection() const;
  // The ends of the dimension line: on the extension line of P2, and LineDefPoint.
  virtual TPoint3D FirstEnd() const;
  virtual TPoint3D SecondEnd() const;
  virtual TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const;
  TDimArrowInfo GetArrowInfo(const TCAD_DimStyle& Style) const;
  virtual TDimFit GetFit(const TCAD_DimStyle& Style, bool& BreakAtText, double TextWidth, double ArrowLength) const;
  virtual double GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& BreakAtText, const TDimFit& Fit,
                                    double TextWidth, const TDimArrowInfo& Arrows) const;
  virtual double GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& BreakAtText, const TDimFit& Fit) const;
  virtual TPoint3D GetTextPoint(const TDimTextPlacement& Placement, const TDimFit& Fit) const;

 protected:
  // The measured value shown (the linear dimension applies its length factor).
  virtual double DisplayedMeasurement() const { return GetActualMeasurement(); }
  void BuildTextFrame(const TCAD_DimStyle& Style, double TextWidth);
  // The largest distance between the frame corners along the dimension line.
  double GetTextExtentAlong() const;
  // Where the dimension line's text centre lies (the linear dimension counts from other ends).
  virtual TPoint3D TextCentreOnLine(const TCAD_DimStyle& Style, const TDimTextPlacement& Placement,
                                    const TDimFit& Fit) const;
  void AddDefinitionPoints(TCAD_EntityList& aList, const TCAD_DimStyle& Style);
  void AddExtensionLines(TCAD_EntityList& aList, const TCAD_DimStyle& Style);
  void AddArrowheads(TCAD_EntityList& aList, const TCAD_DimStyle& Style, bool ArrowsOutside);
  void AddDimensionLines(TCAD_EntityList& aList, const TCAD_DimStyle& Style, const TDimTextPlacement& Placement,
                         double TextWidth, bool BreakAtText, const TDimArrowInfo& Arrows, const TDimFit& Fit);
  void AddTextFrame(TCAD_EntityList& aList, const TCAD_DimStyle& Style);
  // K1 and K2 where the dimension line crosses a pair of opposite frame edges (top and bottom,
  // else left and right); false when it crosses neither pair.
  bool FrameBreakPoints(const TCAD_DimStyle& Style, const TDimFit& Fit, const TPoint3D& E1, const TPoint3D& E2,
                        TPoint3D& K1, TPoint3D& K2) const;

  // ---- where the linear dimension draws its line differently ----
  // Crossings with the frame edges' infinite lines instead of the edges themselves.
  virtual bool UnboundedFrameCrossings(const TDimFit& /*Fit*/) const { return false; }
  // K1 and K2 from the two crossings (First the top or left one): K1 the one nearer the first end.
  virtual void OrderFrameCrossings(const TCAD_DimStyle& Style, const TDimFit& Fit, bool TopBottom,
                                   const TPoint3D& First, const TPoint3D& Second, TPoint3D& K1, TPoint3D& K2) const;
  // A text outside the extension lines has the dimension line run on under it.
  virtual bool ProlongsUnderText() const { return true; }
  // A text outside that was moved away leaves the line between the extension lines.
  virtual bool KeepsLineBetweenExtensionLines(const TCAD_DimStyle& /*Style*/) const { return false; }
  // The dimension line and the prolonged extension line of a text along an extension line.
  virtual void AddPiecesAlongExtension(TCAD_EntityList& aList, const TCAD_DimStyle& Style,
                                       const TDimTextPlacement& Placement, double TextWidth,
                                       const TDimArrowInfo& Arrows, const TDimFit& Fit);
  // The extents of a dimension without built entities: the box of the definition points, the text
  // point and aMore.
  void ExtentsFromDefinition(const std::vector<TPoint3D>& aMore);
  // Colour, layer and lighting of a built entity.
  void Dress(TCAD_Entity* aEntity, std::int16_t aColour) const;
  // A build starts from an empty block and no text frame; the style it builds with, or nullptr
  // when the dimension has none (then nothing is built).
  const TCAD_DimStyle* BeginBuild(TCAD_EntityList& aList);
  void AddDimLine(TCAD_EntityList& aList, const TPoint3D& A, const TPoint3D& B, std::int16_t aColour) const;

  TPoint3D Fcloneinspt;
  TPoint3D Fp2;
  TPoint3D Fp3;
  // The text point of the last build, object coordinates.
  TPoint3D FTextPoint;
};

// Adds an aligned dimension with the document's current values (visibility 0 = visible).
TDimensionAligned_* AddDimensionAligned(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_,
                                        std::uint8_t Visibility_, const TPoint3D& Extrusion_, const TPoint3D& P2_,
                                        const TPoint3D& P3_, const TPoint3D& LineDefPoint_,
                                        const TPoint3D& TextMidPoint_, const std::string& Text_,
                                        const std::string& StyleHandle_);

// Registers the aligned and the linear dimension (kind 27; copies and loading only, NewItem makes
// none).
void RegisterDimensionEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
