/*
 * Holds the formula text, two fonts and the layout options, and reports changes to one optional
 * observer. Property setters store the value and then notify, without checking whether it differs.
 * Edits made to a font object itself arrive through an adapter attached to that font, which
 * filters out changes that leave the font's snapshot the same. Adapters keep the observer they
 * were built with, so they are rebuilt whenever the observer is replaced.
 */
#include "report/FormulaSettings.h"

#include "core/TextUtils.h"

namespace korvant {

namespace {

// Watches one font: a change that alters the font's identifying bytes is reported as
// {spFont}; an assignment of an equal font is not.
class TEquationFontAdapter : public IFontChangeNotifier {
 public:
  // Takes the current snapshot as the baseline for later comparisons. The font is held by
  // reference, so an adapter belongs to one font object and must not be used after that object is
  // gone.
  TEquationFontAdapter(ISettingsObserver* observer, const TFormulaFont& font)
      : FObserver(observer), FFont(font), FFontData(font.Snapshot()) {}

  void Changed() override {
    std::string snapshot = FFont.Snapshot();
    if (snapshot == FFontData) return;
    // The baseline moves on before the observer is called, and also without an observer, so the
    // same change is not reported twice.
    FFontData = std::move(snapshot);
    if (FObserver) FObserver->NotifySettingsChanged({TSettingProperty::spFont});
  }

 private:
  ISettingsObserver* FObserver;
  const TFormulaFont& FFont;
  std::string FFontData;
};

// Continues behind the inserted text, so a replacement that contains the searched text is not
// replaced again. The searched text must not be empty, since an empty one is found at every
// position.
std::string ReplaceAllText(std::string text, const std::string& from, const std::string& to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

}  // namespace

// IsDefaultFont compares against the font built here, so a changed value also changes which fonts
// count as default.
TFormulaFont Defaults::GetDefaultSymbolFont() {
  TFormulaFont font;
  font.SetHeight(-13);
  font.SetOrientation(0);
  font.SetPitch(TFontPitch::fpDefault);
  font.SetStyle({});
  font.SetCharset(1);
  font.SetName("Times New Roman");
  font.SetQuality(TFontQuality::fqClearTypeNatural);
  return font;
}

bool Defaults::IsDefaultFont(const TFormulaFont* font) {
  // No font at all counts as the default.
  if (!font) return true;
  TFormulaFont def = GetDefaultSymbolFont();
  // The colour is no logical-font field: a coloured default face is still the default.
  return font->Height() == def.Height() && font->Orientation() == def.Orientation() &&
         font->Pitch() == def.Pitch() && font->Style() == def.Style() &&
         font->Charset() == def.Charset() && font->Name() == def.Name() &&
         font->Quality() == def.Quality();
}

TEquationSettings::TEquationSettings()
    : FSymbolFont(Defaults::GetDefaultSymbolFont()), FTextFont(Defaults::GetDefaultSymbolFont()) {
  // Runs in the body because the adapters take snapshots of both fonts, which must be constructed
  // by then.
  InstallFontAdapters();
}

TEquationSettings::TEquationSettings(const TFormulaFont& symbolFont, const TFormulaFont& textFont)
    : TEquationSettings() {
  FSymbolFont = symbolFont;
  FTextFont = textFont;
}

// Detaches the adapters before the fonts they refer to are destroyed.
TEquationSettings::~TEquationSettings() {
  FSymbolFont.SetNotifier(nullptr);
  FTextFont.SetNotifier(nullptr);
}

// Each adapter gets the current observer pointer and a snapshot of the font as it is now, so
// changes made earlier are not reported afterwards.
void TEquationSettings::InstallFontAdapters() {
  FSymbolFont.SetNotifier(std::make_shared<TEquationFontAdapter>(FObserver, FSymbolFont));
  FTextFont.SetNotifier(std::make_shared<TEquationFontAdapter>(FObserver, FTextFont));
}

void TEquationSettings::Notify(TSettingProperties changed) {
  if (FObserver) FObserver->NotifySettingsChanged(changed);
}

void TEquationSettings::SetFormula(const std::string& value) {
  // The trip through UTF-16 is where the text is made valid UTF-8, which the regular expression
  // matching relies on.
  std::string text = Utf16ToUtf8(Utf8ToUtf16(value));
  // Rewrites characters to the plain forms before storing: no-break spaces become spaces and
  // raised digits become powers, so "x² + y³" is kept as "x^2 + y^3". Reading the formula back
  // gives this form, not the input.
  text = ReplaceAllText(std::move(text), "\u00A0", " ");
  text = ReplaceAllText(std::move(text), "²", "^2");
  FFormula = ReplaceAllText(std::move(text), "³", "^3");
  Notify({TSettingProperty::spFormula});
}

void TEquationSettings::SetAlignmentHorizontal(TAlignment value) {
  FAlignmentHorizontal = value;
  // spUnknown stands for a change without a flag of its own here; the alignment, size, scale and
  // debug setters share it.
  Notify({TSettingProperty::spUnknown});
}

void TEquationSettings::SetAlignmentVertical(TVerticalAlignment value) {
  FAlignmentVertical = value;
  Notify({TSettingProperty::spUnknown});
}

void TEquationSettings::SetStrictSyntax(bool value) {
  FStrictSyntax = value;
  Notify({TSettingProperty::spStrictSyntax});
}

void TEquationSettings::SetScaleFactor(double value) {
  FScaleFactor = value;
  Notify({TSettingProperty::spUnknown});
}

void TEquationSettings::SetScriptSize(int value) {
  FScriptSize = value;
  Notify({TSettingProperty::spUnknown});
}

void TEquationSettings::SetScriptScriptSize(int value) {
  FScriptScriptSize = value;
  Notify({TSettingProperty::spUnknown});
}

void TEquationSettings::SetShowDebugRect(bool value) {
  FShowDebugRect = value;
  Notify({TSettingProperty::spUnknown});
}

void TEquationSettings::SetSymbolFont(const TFormulaFont& value) {
  FSymbolFont = value;
  // Attached after the assignment, so the baseline is the new font. Replacing the font is reported
  // below as spUnknown, whereas a later edit of it arrives as spFont.
  FSymbolFont.SetNotifier(std::make_shared<TEquationFontAdapter>(FObserver, FSymbolFont));
  Notify({TSettingProperty::spUnknown});
}

void TEquationSettings::SetTextFont(const TFormulaFont& value) {
  FTextFont = value;
  FTextFont.SetNotifier(std::make_shared<TEquationFontAdapter>(FObserver, FTextFont));
  Notify({TSettingProperty::spUnknown});
}

// Sends no notification itself; the new observer hears only of later changes. Null disconnects.
// The observer is not owned, so it must stay alive until it is replaced here.
void TEquationSettings::SetObserver(ISettingsObserver* value) {
  FObserver = value;
  InstallFontAdapters();
}

void TEquationSettings::Assign(const TEquationSettings& source) {
  // Assigning an object to itself leaves everything as it is and notifies nobody.
  if (this == &source) return;
  FFormula = source.FFormula;
  FAlignmentHorizontal = source.FAlignmentHorizontal;
  FScaleFactor = source.FScaleFactor;
  FScriptSize = source.FScriptSize;
  FScriptScriptSize = source.FScriptScriptSize;
  FShowDebugRect = source.FShowDebugRect;
  FStrictSyntax = source.FStrictSyntax;
  FAlignmentVertical = source.FAlignmentVertical;
  FSymbolFont = source.FSymbolFont;
  FTextFont = source.FTextFont;
  // The observer is not copied: this object keeps its own, and fresh adapters tie its fonts to it.
  // This has to follow the font assignments so that the snapshots match the copied fonts.
  InstallFontAdapters();
  // One notification covers the whole copy, with the formula and syntax flags set whether or not
  // those values differ.
  Notify({TSettingProperty::spUnknown, TSettingProperty::spFormula,
          TSettingProperty::spStrictSyntax});
}

}  // namespace korvant
