#pragma once
// The common base of the dimension entities: a dimension draws nothing of its own but keeps its
// lines, arrowheads and measurement text as ordinary entities in an anonymous block ("D<n>") that
// it owns in the document's block list. The base looks up the dimension style, writes the
// measured value as the engineer reads it, rebuilds the block when the dimension changed, draws
// the block under the dimension's matrix and answers extents and hit tests from its entities.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/entities/CADEntity.h"
#include "cad/entities/tables/CADBlocks.h"
#include "core/EnumSet.h"

namespace korvant {

class TCAD_DimStyle;
class TMText_;

inline constexpr std::uint8_t EntityKindDimension = 27;

enum class TDimensionOption : std::uint8_t { doDimensionDirty };
using TDimensionOptions = TSet<TDimensionOption>;

class TDimension_ : public TCAD_Entity {
 public:
  TDimension_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
              std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
              std::uint8_t EntityKind_, const std::string& Entityhandle);
  // Removes the block from the document's block list while it is still listed there.
  ~TDimension_() override;

  std::string ClassName() const override { return "TDimension_"; }

  // ---- definition data; every change asks for a rebuild at the next draw ----
  const TPoint3D& LineDefPoint() const { return Flinedefpt; }
  void SetLineDefPoint(const TPoint3D& aValue);
  const TPoint3D& TextMidPoint() const { return Ftextmidpt; }
  void SetTextMidPoint(const TPoint3D& aValue);
  // Radians; 0 lets the builder choose the direction.
  double TextAngle() const { return FTextAngle; }
  void SetTextAngle(double aValue);
  // Empty shows the measurement; "<>" stands for it; any other text replaces it.
  const std::string& Text() const { return FText; }
  void SetText(const std::string& aValue);
  const std::string& BlockHandle() const { return FBlockhandle; }
  const std::string& StyleHandle() const { return FStylehandle; }
  void SetStyleHandle(const std::string& aValue);
  std::int16_t DimensionType() const { return FDimensionType; }
  void SetDimensionType(std::int16_t aValue);
  TDimensionOptions DimOptions() const { return FDimOptions; }
  double ActualMeasurement() const { return GetActualMeasurement(); }
  // The four frame corners around the text, in the build's coordinate system.
  const std::vector<TPoint3D>& TextFramePoints() const { return FTextFramePoints; }

  // The dimension's block, nullptr when there is none (any more).
  TCAD_Block* Block();
  // The style of StyleHandle, else the document's global dimension style; nullptr only without
  // a document.
  TCAD_DimStyle* GetDimStyle() const;
  // The displayed text of a measured value: rounded half away from zero at DIMDEC places, DIMPOST,
  // the alternate value and the dimension's own text applied.
  virtual std::string GetMeasurementText(const TCAD_DimStyle& Style, double Value) const;
  // False for the arrowhead blocks that draw no arrow (none, ticks, oblique, integral, small
  // dots); true for every other block, for "00" and for a handle that names no block.
  bool IsArrowBlock(const std::string& aBlockHandle) const;
  static double FirstLineHeight(const TMText_& AText);
  // The first line's width with a quarter added: the text width the builders use.
  static double FirstLineWidth(const TMText_& AText);
  static bool HasExtendedData() { return false; }

  // Clears and refills the block from the definition points and the style.
  virtual void BuildDimension() = 0;
  virtual double GetActualMeasurement() const = 0;

  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  bool IsInsideRect3D(const TFangContextInfo& /*FangContext*/, const TPoint& /*RectP1*/,
                      const TPoint& /*RectP2*/) override {
    return false;
  }
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void EnableLightning(bool Value) override;
  int SortOrder() const override { return 90; }
  bool UsesStyle(TCADStyleKind aKind, const std::string& aKey) const override;

 protected:
  // Marks the block for a rebuild and notifies the change.
  void DefinitionChanged();
  // Runs a build with the block's list under its write count; the dirty mark goes also when the
  // build throws.
  template <typename Build>
  void RunBuild(Build aBuild);
  void ClearDirty() { FDimOptions.Exclude(TDimensionOption::doDimensionDirty); }

  TPoint3D Flinedefpt;
  TPoint3D Ftextmidpt;
  double FTextAngle = 0.0;
  std::string FText;
  std::string FBlockhandle;
  std::string FStylehandle;
  std::int16_t FDimensionType = 0;
  std::vector<TPoint3D> FTextFramePoints;
  TDimensionOptions FDimOptions;

 private:
  TCAD_BlockList* DocumentBlocks() const;

  TCAD_BlockRef FBlockRef;
};

// The general number format of a dimension value: at most 15 significant digits, no trailing
// zeros, the process-wide decimal separator, the exponent form below 0.00001 and from 10^15 on
// with at least aExponentDigits (at most 4) exponent digits.
std::string DimensionNumberText(double aValue, int aExponentDigits);
// Half away from zero at aDecimals places (clamped to 0 ... 15).
double DimensionRound(double aValue, int aDecimals);

template <typename Build>
void TDimension_::RunBuild(Build aBuild) {
  struct TDirtyReset {
    TDimension_& D;
    ~TDirtyReset() { D.ClearDirty(); }
  } reset{*this};
  TCAD_Block* block = Block();
  if (block == nullptr) return;
  TCAD_EntityList& list = block->EntityList();
  list.BeginWrite();
  try {
    aBuild(list);
  } catch (...) {
    list.EndWrite();
    throw;
  }
  list.EndWrite();
}

}  // namespace korvant
