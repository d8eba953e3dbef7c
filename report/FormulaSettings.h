#pragma once
// Everything that decides how one formula is rendered (text, fonts, alignment, syntax
// strictness, scale, script sizes, debug frames), and the one observer that hears of every
// change: the viewer and the root of the token tree re-parse or re-measure on it.

#include <initializer_list>
#include <memory>
#include <string>

#include "report/FormulaFont.h"

namespace korvant {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

enum class TSettingProperty { spUnknown, spFormula, spStrictSyntax, spFont };

// A set of changed properties.
class TSettingProperties {
 public:
  TSettingProperties() = default;
  TSettingProperties(std::initializer_list<TSettingProperty> items) {
    for (auto item : items) FBits |= Bit(item);
  }
  bool Contains(TSettingProperty item) const { return (FBits & Bit(item)) != 0; }
  bool operator==(const TSettingProperties&) const = default;

 private:
  static unsigned Bit(TSettingProperty item) { return 1u << static_cast<unsigned>(item); }
  unsigned FBits = 0;
};

class ISettingsObserver {
 public:
  virtual ~ISettingsObserver() = default;
  virtual void NotifySettingsChanged(TSettingProperties changedProperties) = 0;
};

// The default font of formulas: "Times New Roman" at 13 pixels (10 points at 96 dpi); the
// platform's font configuration resolves it to a metric-compatible face.
class Defaults {
 public:
  static TFormulaFont GetDefaultSymbolFont();
  // True for no font and for a font equal to the default in every logical-font field.
  static bool IsDefaultFont(const TFormulaFont* font);
};

class TEquationSettings {
 public:
  TEquationSettings();
  TEquationSettings(const TFormulaFont& symbolFont, const TFormulaFont& textFont);
  ~TEquationSettings();
  // Settings are assigned, never copied: the fonts' watchers point at this object.
  TEquationSettings(const TEquationSettings&) = delete;
  TEquationSettings& operator=(const TEquationSettings&) = delete;

  // Copies everything but the observer and tells the own observer
  // {spUnknown, spFormula, spStrictSyntax}.
  void Assign(const TEquationSettings& source);
  void AssignTo(TEquationSettings& target) const { target.Assign(*this); }

  const std::string& Formula() const { return FFormula; }
  // Stores the text with no-break spaces as spaces and "²"/"³" as "^2"/"^3"; invalid UTF-8
  // becomes U+FFFD so that the parser only sees valid text.
  void SetFormula(const std::string& value);
  TAlignment AlignmentHorizontal() const { return FAlignmentHorizontal; }
  void SetAlignmentHorizontal(TAlignment value);
  TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
  void SetAlignmentVertical(TVerticalAlignment value);
  bool StrictSyntax() const { return FStrictSyntax; }
  void SetStrictSyntax(bool value);
  double ScaleFactor() const { return FScaleFactor; }
  void SetScaleFactor(double value);
  int ScriptSize() const { return FScriptSize; }
  void SetScriptSize(int value);
  int ScriptScriptSize() const { return FScriptScriptSize; }
  void SetScriptScriptSize(int value);
  bool ShowDebugRect() const { return FShowDebugRect; }
  void SetShowDebugRect(bool value);

  // The owned fonts; changing them directly is seen by their watchers ({spFont}).
  TFormulaFont& SymbolFont() { return FSymbolFont; }
  const TFormulaFont& SymbolFont() const { return FSymbolFont; }
  void SetSymbolFont(const TFormulaFont& value);
  TFormulaFont& TextFont() { return FTextFont; }
  const TFormulaFont& TextFont() const { return FTextFont; }
  void SetTextFont(const TFormulaFont& value);
  // A font is stored (streamed) only when it differs from the default font.
  bool IsSymbolFontStored() const { return !Defaults::IsDefaultFont(&FSymbolFont); }
  bool IsTextFontStored() const { return !Defaults::IsDefaultFont(&FTextFont); }

  ISettingsObserver* Observer() const { return FObserver; }
  // Stores the observer (not owned) and watches both fonts for it; no notice.
  void SetObserver(ISettingsObserver* value);

 private:
  void Notify(TSettingProperties changed);
  void InstallFontAdapters();

  std::string FFormula;
  TAlignment FAlignmentHorizontal = TAlignment::taLeftJustify;
  ISettingsObserver* FObserver = nullptr;
  bool FStrictSyntax = false;
  double FScaleFactor = 1.0;
  int FScriptSize = 0;
  int FScriptScriptSize = 0;
  bool FShowDebugRect = false;
  TFormulaFont FSymbolFont;
  TFormulaFont FTextFont;
  TVerticalAlignment FAlignmentVertical = TVerticalAlignment::taAlignTop;
};

}  // namespace korvant
