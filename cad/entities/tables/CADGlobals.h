#pragma once
// The drawing-wide header values of a document: object-snap bits, fill and spline-frame switches,
// line-type scales, text size, the handle seed that issues every entity and table handle, and
// the default dimension style. Values without a writer of their own are plain fields.

#include <cstdint>
#include <memory>
#include <string>

namespace korvant {

class ICADDocument;
class TCAD_DimStyle;

class TCAD_Globals {
 public:
  // Creates the default dimension style "Standard" (without a table); Initialize is the caller's.
  explicit TCAD_Globals(ICADDocument* aDocument);
  ~TCAD_Globals();
  TCAD_Globals(const TCAD_Globals&) = delete;
  TCAD_Globals& operator=(const TCAD_Globals&) = delete;

  // The values of a new drawing, in a fixed order: the switches, the seed "01", the scales and
  // the text size, the default dimension style's handle from the seed (so "01", leaving "2") and
  // its values. Fields not named keep what they hold.
  void Initialize();
  // The current seed; the seed advances by one. Throws std::overflow_error ("handle seed
  // exhausted") after FFFFFFFFFFFFFFFF, the seed then stays.
  std::string IncHandseed();

  double LTScale() const { return FLTScale; }
  // A different value drops the line-type lists of the document and is stored, 0 as 1.
  void SetLTScale(double aValue);
  std::int16_t PSLTScale() const { return FPSLTScale; }
  // A different value is stored and drops the line-type lists of the document.
  void SetPSLTScale(std::int16_t aValue);
  const std::string& Handseed() const { return FHandseed; }
  // Accepts 1 to 16 hexadecimal digits; other text throws std::invalid_argument naming it and
  // the seed stays.
  void SetHandseed(const std::string& aValue);
  TCAD_DimStyle& Dimstyle() { return *FDimstyle; }
  const TCAD_DimStyle& Dimstyle() const { return *FDimstyle; }
  // Copies the given style into the owned default style.
  void SetDimstyle(const TCAD_DimStyle& aValue);
  ICADDocument* Document() const { return FDocument; }

  std::string AcadVer;
  std::int16_t Attmode = 0;
  // Object-snap bits.
  std::int16_t OSMode = 0;
  std::int16_t Visretain = 0;
  // Point display mode.
  std::int16_t PDMode = 0;
  std::string CLayer;
  double TextSize = 0.0;
  std::int16_t Handling = 0;
  // The spline control frame is shown when 1.
  std::int16_t SPLFrame = 0;
  std::int16_t Tilemode = 0;
  std::int16_t QtextMode = 0;
  // Faces and hatches are filled when 1 (outlines when 0).
  std::int16_t Fillmode = 0;
  // Point display size.
  double PDSize = 0.0;

 private:
  void DropLineTypeLists();

  ICADDocument* FDocument;
  std::unique_ptr<TCAD_DimStyle> FDimstyle;
  double FLTScale = 0.0;
  std::int16_t FPSLTScale = 0;
  std::string FHandseed;
};

}  // namespace korvant
