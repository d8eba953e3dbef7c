#pragma once
// The front end of the formula renderer: owns the user's settings and the token tree (with
// its own prepared copy of the settings), keeps both in step, measures and paints the formula
// on any canvas and makes pictures of it: a bitmap (QImage), PNG bytes, a vector picture
// (QPicture, replayable into a PDF) and SVG bytes.

#include <memory>
#include <string>

#include <QByteArray>
#include <QImage>
#include <QPicture>

#include "report/FormulaCanvas.h"
#include "report/FormulaSettings.h"
#include "report/FormulaTokens.h"

namespace korvant {

// A picture of a formula in one of the four forms.
class TFormulaPicture {
 public:
  enum class TKind { Bitmap, Png, Metafile, Svg };
  explicit TFormulaPicture(QImage bitmap) : FKind(TKind::Bitmap), FBitmap(std::move(bitmap)) {}
  explicit TFormulaPicture(QPicture metafile) : FKind(TKind::Metafile), FMetafile(std::move(metafile)) {}
  TFormulaPicture(TKind kind, QByteArray bytes) : FKind(kind), FBytes(std::move(bytes)) {}

  TKind Kind() const { return FKind; }
  const QImage& Bitmap() const { return FBitmap; }
  const QPicture& Metafile() const { return FMetafile; }
  const QByteArray& Bytes() const { return FBytes; }  // PNG or SVG

 private:
  TKind FKind;
  QImage FBitmap;
  QPicture FMetafile;
  QByteArray FBytes;
};

class IPictureContainer {
 public:
  virtual ~IPictureContainer() = default;
  virtual const TFormulaPicture& GetPicture() const = 0;
};

class TPictureContainer : public IPictureContainer {
 public:
  explicit TPictureContainer(std::unique_ptr<TFormulaPicture> picture) : FPicture(std::move(picture)) {}
  const TFormulaPicture& GetPicture() const override { return *FPicture; }

 private:
  std::unique_ptr<TFormulaPicture> FPicture;
};

class TEquationViewer : public ISettingsObserver {
 public:
  TEquationViewer();
  explicit TEquationViewer(const TEquationSettings& settings);
  ~TEquationViewer() override;
  TEquationViewer(const TEquationViewer&) = delete;
  TEquationViewer& operator=(const TEquationViewer&) = delete;

  // The settings the user edits; every change re-parses or re-measures the formula. A
  // syntax error of the re-parse passes out of the setter that caused it.
  TEquationSettings& Settings() { return *FSettings; }
  void SetSettings(const TEquationSettings& value);
  TRootToken* RootNode() const { return FRootNode.get(); }
  const TEquationSettings& RootSettings() const { return *FRootNode->Settings(); }

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value) { FTransparent = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }

  void NotifySettingsChanged(TSettingProperties changedProperties) override;
  // Derives the script sizes, applies the scale factor to the root's copy and re-initialises
  // the fonts and caches of the tree.
  void ApplyFontSizes();

  // The measured size in pixels of the reference device (96 dpi).
  TFormulaSize GetSize();
  TFormulaSize GetSize(TFormulaCanvas& canvas);
  static TFormulaSize GetSize(const TEquationSettings& settings);
  static TFormulaSize GetSize(const std::string& formula, const TFormulaFont* font,
                              const TFormulaFont* textFont);

  // Paints the formula into `target` with the settings' alignment.
  void PaintTo(TFormulaCanvas& canvas, const TFormulaRect& target);

  std::unique_ptr<TFormulaPicture> CreateBitmapPicture();
  std::unique_ptr<TFormulaPicture> CreatePngPicture();
  std::unique_ptr<TFormulaPicture> CreateMetafilePicture();
  std::unique_ptr<TFormulaPicture> CreateGDIPlusMetafilePicture();
  std::shared_ptr<IPictureContainer> GetBitmapPicture();
  std::shared_ptr<IPictureContainer> GetPngPicture();
  std::shared_ptr<IPictureContainer> GetMetafilePicture();
  std::shared_ptr<IPictureContainer> GetGDIPlusMetafilePicture();

  static std::unique_ptr<TFormulaPicture> CreateBitmapPicture(const TEquationSettings& settings);
  static std::unique_ptr<TFormulaPicture> CreateMetafilePicture(const TEquationSettings& settings);
  static std::unique_ptr<TFormulaPicture> CreateGDIPlusMetafilePicture(const TEquationSettings& settings);
  static std::unique_ptr<TFormulaPicture> CreateBitmapPicture(const std::string& formula,
                                                              const TFormulaFont* font = nullptr,
                                                              const TFormulaFont* textFont = nullptr);
  static std::unique_ptr<TFormulaPicture> CreateMetafilePicture(const std::string& formula,
                                                                const TFormulaFont* font = nullptr,
                                                                const TFormulaFont* textFont = nullptr);
  static std::unique_ptr<TFormulaPicture> CreateGDIPlusMetafilePicture(
      const std::string& formula, const TFormulaFont* font = nullptr,
      const TFormulaFont* textFont = nullptr);
  static std::shared_ptr<IPictureContainer> GetBitmapPicture(const TEquationSettings& settings);
  static std::shared_ptr<IPictureContainer> GetMetafilePicture(const TEquationSettings& settings);
  static std::shared_ptr<IPictureContainer> GetGDIPlusMetafilePicture(const TEquationSettings& settings);

 private:
  static std::unique_ptr<TEquationSettings> MakeSettings(const std::string& formula,
                                                         const TFormulaFont* font,
                                                         const TFormulaFont* textFont);
  std::unique_ptr<TEquationSettings> FSettings;
  std::unique_ptr<TRootToken> FRootNode;
  bool FTransparent = true;
  TColor FColor = clWhite;
};

}  // namespace korvant
