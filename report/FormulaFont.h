#pragma once
// The font of the formula renderer: a value (face, height, style, colour and the logical-font
// fields the renderer compares) that tells one watcher about every change. A colour whose top
// byte is set is a system colour and paints black.

#include <cstdint>
#include <memory>
#include <string>

#include "report/FontStyles.h"
#include "report/ReportColors.h"

namespace korvant {

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };

// The colour as an RGB value; system colours become black (the window text colour of a printout).
TColor ColorToRgb(TColor color);

// Logical pixels per inch of the reference device: sizes in points map to heights in pixels
// through it, as on a 96 dpi screen.
constexpr int FontPixelsPerInch = 96;

// Receives the change notice of one font.
class IFontChangeNotifier {
 public:
  virtual ~IFontChangeNotifier() = default;
  virtual void Changed() = 0;
};

class TFormulaFont {
 public:
  TFormulaFont() = default;
  // Copies the values only: the copy has no watcher of its own.
  TFormulaFont(const TFormulaFont& other);
  TFormulaFont& operator=(const TFormulaFont& other);  // Assign: copies values, one notice
  bool operator==(const TFormulaFont& other) const;  // the values, not the watcher

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);
  // Negative height: character height (em) in pixels; positive: cell height.
  int Height() const { return FHeight; }
  void SetHeight(int value);
  // Size in points, derived from the height at 96 pixels per inch.
  int Size() const;
  void SetSize(int points);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  bool HasStyle(TFontStyle style) const { return FStyle.Contains(style); }
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int Orientation() const { return FOrientation; }
  void SetOrientation(int value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);
  int Charset() const { return FCharset; }
  void SetCharset(int value);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality value);

  // Pixel size of the em square on the target device (the height without internal leading
  // for a negative height; a positive height is taken as the same number of pixels).
  int EmPixels() const { return FHeight < 0 ? -FHeight : FHeight; }

  // The bytes that identify the font for change detection: logical-font fields and colour.
  std::string Snapshot() const;

  // Installs the watcher (replacing the previous one); nullptr removes it.
  void SetNotifier(std::shared_ptr<IFontChangeNotifier> notifier) { FNotifier = std::move(notifier); }

 private:
  void Changed();

  std::string FName = "Times New Roman";
  int FHeight = -13;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  int FOrientation = 0;
  TFontPitch FPitch = TFontPitch::fpDefault;
  int FCharset = 1;
  TFontQuality FQuality = TFontQuality::fqClearTypeNatural;
  std::shared_ptr<IFontChangeNotifier> FNotifier;
};

}  // namespace korvant
