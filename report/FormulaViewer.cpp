/*
 * Keeps the user's settings and a token tree with its own scaled copy of them in step, and turns
 * the tree into sizes, paintings and pictures. A settings notification copies the settings to the
 * root and then runs ApplyFontSizes, which scales the copy's fonts and re-initialises the tree.
 * The picture makers measure first and then paint the same tree into a target of that size,
 * relying on sizes cached in the tokens. The static forms build a short-lived viewer and hand over
 * to the member forms.
 */
#include "report/FormulaViewer.h"

#include <algorithm>

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "report/FormulaQtCanvas.h"

namespace korvant {

namespace {

// Script sizes are 80 % of the size, at least one point less, at least 1 point.
int SmallerSize(int size) { return std::max(1, std::min(MulDiv(size, 8, 10), size - 1)); }

// Ownership moves into the shared container, so the picture lives as long as its last holder.
std::shared_ptr<IPictureContainer> Wrap(std::unique_ptr<TFormulaPicture> picture) {
  return std::make_shared<TPictureContainer>(std::move(picture));
}

// Paints the viewer's formula on a painter sized to the measured formula.
void PaintOn(TEquationViewer& viewer, QPainter& painter, TFormulaSize size) {
  TQtFormulaCanvas canvas(&painter);
  // The target equals the measured size, so with the cached size unchanged dx and dy are 0 in
  // PaintTo and the alignment shifts nothing.
  viewer.PaintTo(canvas, {0, 0, size.cx, size.cy});
}

}  // namespace

TEquationViewer::TEquationViewer() : FSettings(std::make_unique<TEquationSettings>()) {
  // Registered before the root exists, which is why NotifySettingsChanged has to tolerate a null
  // FRootNode.
  FSettings->SetObserver(this);
  FRootNode = TRootToken::CreateRootnode(*FSettings);
  FRootNode->Settings()->Assign(*FSettings);
  ApplyFontSizes();
}

// Delegating first gives a complete viewer, so if a later step throws, the destructor still runs
// and detaches the observer.
TEquationViewer::TEquationViewer(const TEquationSettings& settings) : TEquationViewer() {
  FSettings->Assign(settings);
  FSettings->SetObserver(this);
  FRootNode->Settings()->Assign(*FSettings);
  ApplyFontSizes();
}

TEquationViewer::~TEquationViewer() {
  // Detached before the tree goes, so no notification can reach a viewer that is being destroyed.
  FSettings->SetObserver(nullptr);
  FRootNode.reset();
}

void TEquationViewer::NotifySettingsChanged(TSettingProperties) {
  if (!FRootNode) return;  // still being constructed
  // The copy overwrites the root's scaled font sizes with the user's unscaled ones, so
  // ApplyFontSizes must come after it.
  FRootNode->Settings()->Assign(*FSettings);
  ApplyFontSizes();
}

void TEquationViewer::SetSettings(const TEquationSettings& value) {
  FSettings->Assign(value);
  FRootNode->Settings()->Assign(*FSettings);
}

// Reads the font sizes from the user's settings and writes them only to the root's copy, so
// repeated calls do not multiply the scale.
void TEquationViewer::ApplyFontSizes() {
  if (!FRootNode) return;
  const TEquationSettings& s = *FSettings;
  TEquationSettings& r = *FRootNode->Settings();
  // A size of 0 means derive it. Symbol size 12 gives script size 10 (9.6 rounded) and
  // script-script size 8; at a scale of 1.5 the root gets 18, 15 and 12. For size 2 the
  // one-point-less rule wins over the rounded 1.6 and gives 1.
  int scriptSize = s.ScriptSize() != 0 ? s.ScriptSize() : SmallerSize(s.SymbolFont().Size());
  int scriptScriptSize = s.ScriptScriptSize() != 0 ? s.ScriptScriptSize() : SmallerSize(scriptSize);
  double scale = r.ScaleFactor();
  r.SetScriptSize(RoundEven(scriptSize * scale));
  r.SetScriptScriptSize(RoundEven(scriptScriptSize * scale));
  r.SymbolFont().SetSize(RoundEven(s.SymbolFont().Size() * scale));
  r.TextFont().SetSize(RoundEven(s.TextFont().Size() * scale));
  // The tokens hold their own fonts and cached sizes, so new sizes in the settings take effect
  // only through this call.
  FRootNode->InitFontSettings();
}

TFormulaSize TEquationViewer::GetSize(TFormulaCanvas& canvas) {
  if (!FRootNode) return {};
  return FRootNode->GetSize(canvas);
}

TFormulaSize TEquationViewer::GetSize() {
  // Measures without a painter, so no image or device is needed.
  TQtFormulaCanvas canvas(nullptr);
  return GetSize(canvas);
}

TFormulaSize TEquationViewer::GetSize(const TEquationSettings& settings) {
  TEquationViewer viewer(settings);
  return viewer.GetSize();
}

TFormulaSize TEquationViewer::GetSize(const std::string& formula, const TFormulaFont* font,
                                      const TFormulaFont* textFont) {
  return GetSize(*MakeSettings(formula, font, textFont));
}

void TEquationViewer::PaintTo(TFormulaCanvas& canvas, const TFormulaRect& target) {
  if (!FTransparent) {
    TPathFigure background{{double(target.Left), double(target.Top)}, {}, true};
    background.Segments = {{TPathSegment::skLine, {}, {}, {double(target.Right), double(target.Top)}},
                           {TPathSegment::skLine, {}, {}, {double(target.Right), double(target.Bottom)}},
                           {TPathSegment::skLine, {}, {}, {double(target.Left), double(target.Bottom)}}};
    // Fills the whole target, not just the formula's box, and comes first so that the formula lies
    // on top.
    canvas.FillPath({background}, FColor);
  }
  if (!FRootNode) return;
  TFormulaSize size = GetSize(canvas);
  TFormulaRect rect = target;
  // Negative when the formula is larger than the target; the shifts below then let it stick out
  // instead of shrinking it.
  int dx = rect.Width() - size.cx;
  int dy = rect.Height() - size.cy;
  TFormulaPoint anchor = FRootNode->GetAnchorPoint(canvas);
  // The anchor is relative to the formula's box; adding the target's corner turns it into canvas
  // coordinates. Every later shift of the box must move the anchor by the same amount.
  anchor.X += rect.Left;
  anchor.Y += rect.Top;
  switch (FSettings->AlignmentHorizontal()) {
    case TAlignment::taRightJustify:
      rect.Left += dx;
      anchor.X += dx;
      break;
    case TAlignment::taCenter:
      // Halves are truncated towards zero: a width of 100 and a formula of 61 give dx 39 and a
      // shift of 19, leaving a box of 62, one pixel wider than the formula.
      rect.Left += Div(dx, 2);
      anchor.X += Div(dx, 2);
      rect.Right -= Div(dx, 2);
      break;
    case TAlignment::taLeftJustify:
      break;
  }
  switch (FSettings->AlignmentVertical()) {
    case TVerticalAlignment::taAlignBottom:
      // Only the top edge moves: a height of 40 and a formula of 25 lower the top and the baseline
      // by 15, and the bottom stays.
      rect.Top += dy;
      anchor.Y += dy;
      break;
    case TVerticalAlignment::taVerticalCenter:
      rect.Top += Div(dy, 2);
      anchor.Y += Div(dy, 2);
      rect.Bottom -= Div(dy, 2);
      break;
    case TVerticalAlignment::taAlignTop:
      break;
  }
  FRootNode->PaintTo(canvas, rect, anchor);
}

std::unique_ptr<TFormulaPicture> TEquationViewer::CreateBitmapPicture() {
  // Re-initialises the tree so that the size is measured afresh, not taken from an earlier canvas.
  ApplyFontSizes();
  TFormulaSize size = GetSize();
  // An empty formula may measure 0, and a QImage without pixels cannot be painted on, hence at
  // least 1 by 1.
  QImage image(std::max(1, size.cx), std::max(1, size.cy), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so it must be cleared before painting.
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is moved out.
    QPainter painter(&image);
    PaintOn(*this, painter, size);
  }
  return std::make_unique<TFormulaPicture>(std::move(image));
}

std::unique_ptr<TFormulaPicture> TEquationViewer::CreatePngPicture() {
  auto bitmap = CreateBitmapPicture();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!bitmap->Bitmap().save(&buffer, "PNG"))
    throw std::runtime_error("The formula picture could not be encoded as PNG");
  return std::make_unique<TFormulaPicture>(TFormulaPicture::TKind::Png, bytes);
}

// The vector picture measures on a picture canvas first, then records the painting; its
// bounds are set to the measured size, since Qt leaves text out of the bounds it computes.
std::unique_ptr<TFormulaPicture> TEquationViewer::CreateMetafilePicture() {
  ApplyFontSizes();
  QPicture picture;
  TFormulaSize size;
  {
    // The probe only supplies a picture device to measure on and is thrown away; the size outlives
    // it, and the second pass paints with the layout cached here.
    QPicture probe;
    QPainter painter(&probe);
    TQtFormulaCanvas canvas(&painter);
    FRootNode->InitFontSettings();
    size = GetSize(canvas);
  }
  {
    QPainter painter(&picture);
    PaintOn(*this, painter, size);
  }
  // Set once the painter is gone and the recording is finished.
  picture.setBoundingRect(QRect(0, 0, size.cx, size.cy));
  return std::make_unique<TFormulaPicture>(std::move(picture));
}

// SVG takes the place of the dual metafile: vector paths and text with a view box of the
// measured size. It draws the tree as it stands, without laying it out again.
std::unique_ptr<TFormulaPicture> TEquationViewer::CreateGDIPlusMetafilePicture() {
  TFormulaSize size = GetSize();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(size.cx, size.cy));
  generator.setViewBox(QRect(0, 0, size.cx, size.cy));
  // QSvgGenerator uses the resolution to turn the pixel size into the physical width and height,
  // while the view box keeps one unit per measured pixel.
  generator.setResolution(FontPixelsPerInch);
  {
    // The generator writes the document when the painter ends, so the bytes are complete only
    // after this scope.
    QPainter painter(&generator);
    PaintOn(*this, painter, size);
  }
  return std::make_unique<TFormulaPicture>(TFormulaPicture::TKind::Svg, bytes);
}

std::shared_ptr<IPictureContainer> TEquationViewer::GetBitmapPicture() { return Wrap(CreateBitmapPicture()); }
std::shared_ptr<IPictureContainer> TEquationViewer::GetPngPicture() { return Wrap(CreatePngPicture()); }
std::shared_ptr<IPictureContainer> TEquationViewer::GetMetafilePicture() { return Wrap(CreateMetafilePicture()); }
std::shared_ptr<IPictureContainer> TEquationViewer::GetGDIPlusMetafilePicture() {
  return Wrap(CreateGDIPlusMetafilePicture());
}

// A null font keeps the default. Nothing is parsed here; a syntax error surfaces when a viewer is
// built from the result.
std::unique_ptr<TEquationSettings> TEquationViewer::MakeSettings(const std::string& formula,
                                                                 const TFormulaFont* font,
                                                                 const TFormulaFont* textFont) {
  auto settings = std::make_unique<TEquationSettings>();
  if (font) settings->SymbolFont() = *font;
  if (textFont) settings->TextFont() = *textFont;
  settings->SetFormula(formula);
  return settings;
}

std::unique_ptr<TFormulaPicture> TEquationViewer::CreateBitmapPicture(const TEquationSettings& settings) {
  // The picture owns its data, so it outlives the temporary viewer.
  return TEquationViewer(settings).CreateBitmapPicture();
}
std::unique_ptr<TFormulaPicture> TEquationViewer::CreateMetafilePicture(const TEquationSettings& settings) {
  return TEquationViewer(settings).CreateMetafilePicture();
}
std::unique_ptr<TFormulaPicture> TEquationViewer::CreateGDIPlusMetafilePicture(const TEquationSettings& settings) {
  return TEquationViewer(settings).CreateGDIPlusMetafilePicture();
}
std::unique_ptr<TFormulaPicture> TEquationViewer::CreateBitmapPicture(const std::string& formula,
                                                                      const TFormulaFont* font,
                                                                      const TFormulaFont* textFont) {
  // The temporary settings live until the end of the full expression, long enough for the call
  // that uses them.
  return CreateBitmapPicture(*MakeSettings(formula, font, textFont));
}
std::unique_ptr<TFormulaPicture> TEquationViewer::CreateMetafilePicture(const std::string& formula,
                                                                        const TFormulaFont* font,
                                                                        const TFormulaFont* textFont) {
  return CreateMetafilePicture(*MakeSettings(formula, font, textFont));
}
std::unique_ptr<TFormulaPicture> TEquationViewer::CreateGDIPlusMetafilePicture(
    const std::string& formula, const TFormulaFont* font, const TFormulaFont* textFont) {
  return CreateGDIPlusMetafilePicture(*MakeSettings(formula, font, textFont));
}
std::shared_ptr<IPictureContainer> TEquationViewer::GetBitmapPicture(const TEquationSettings& settings) {
  return Wrap(CreateBitmapPicture(settings));
}
std::shared_ptr<IPictureContainer> TEquationViewer::GetMetafilePicture(const TEquationSettings& settings) {
  return Wrap(CreateMetafilePicture(settings));
}
std::shared_ptr<IPictureContainer> TEquationViewer::GetGDIPlusMetafilePicture(const TEquationSettings& settings) {
  return Wrap(CreateGDIPlusMetafilePicture(settings));
}

}  // namespace korvant
