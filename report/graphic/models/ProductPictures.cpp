/*
 * Draws one model file off screen: the constructor loads the model, BuildScene inserts it by the
 * same name, and the picture is made only if the load succeeded.
 */
#include "report/graphic/models/ProductPictures.h"

#include <memory>

#include "report/graphic/KorvantGraphic.h"
#include "report/graphic/ViewHost.h"

namespace korvant::models {

namespace {

// A scene of one product model standing at the origin.
class TProductPictureGraphic : public TKorvantGraphic {
 public:
  TProductPictureGraphic(const std::string& aModelFile, int aSize)
      : TKorvantGraphic(std::make_unique<TOffscreenViewHost>(aSize, aSize)), FModelFile(aModelFile) {
    CoordinateAxes().Visible = false;
    // Kept as a flag so that DrawProductPicture can return a null image before building a scene.
    FLoaded = LoadModelBlock(aModelFile) != nullptr;
  }
  bool Loaded() const { return FLoaded; }
  void NotifyChange(std::int32_t) override {}

 protected:
  void BuildScene() override {
    NewBlockInsert(FModelFile, TPoint3D{0, 0, 0}, 0.0);
    BuildLight();
  }

 private:
  std::string FModelFile;
  bool FLoaded = false;
};

}  // namespace

QImage DrawProductPicture(const std::string& aModelFile, int aSize) {
  TProductPictureGraphic graphic(aModelFile, aSize);
  if (!graphic.Loaded()) return {};
  graphic.Rebuild_ResetView_ZoomAll();
  // QImage does not initialise its pixels, so the content is what DrawToBitmap writes.
  QImage picture(aSize, aSize, QImage::Format_RGBA8888);
  graphic.DrawToBitmap(picture, 1.0);
  return picture;
}

}  // namespace korvant::models
