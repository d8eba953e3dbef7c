#pragma once
// The program's look of a connection picture on the view base: lit perspective view over a
// light-blue gradient backdrop, the axis cross in the top-left corner, wheel zoom, highlighted
// hover, the reset-view button and the in-place edit box through the host; and the shared drawing
// vocabulary of the connection pictures: extruded outlines with a material, product models loaded
// once into blocks, and dimension lines.

#include <memory>
#include <string>
#include <vector>

#include "report/graphic/CoordinateAxes.h"
#include "report/graphic/CustomGraphic.h"
#include "report/graphic/GraphicEditor.h"
#include "report/graphic/KorvantGraphicDataModule.h"

namespace korvant {

class TKorvantGraphic : public TCustomGraphic {
 public:
  explicit TKorvantGraphic(std::unique_ptr<IViewHost> aHost);
  ~TKorvantGraphic() override;

  // Every change tag of the program comes in here; the descendant decides whether to rebuild.
  virtual void NotifyChange(std::int32_t aTag) = 0;
  void LoadResStrings();
  TCoordinateAxes& CoordinateAxes() { return *FCoordinateAxes; }
  TdmKorvantGraphic& DataModule() { return *FDataModule; }
  TUniversalCADObject* MainConstruction() const { return FMainConstruction; }
  // Why product models did not load (file and reader message, or a format no reader knows), in
  // load order.
  const std::vector<std::string>& ModelMessages() const { return FModelMessages; }
  // The backdrop and the axis cross before the scene.
  void DocumentBeforeRender(TRenderContextInfo& rci, bool RenderSelf, bool RenderChildren);

 protected:
  void InitView() override;
  void BuildScene() override { BuildLight(); }
  void BeforeBuild() override;
  void AfterBuild() override;
  TUniversalCADObject* PickConstruction(const TConstructionList* aList) override;

 public:
  void SetTextLooksAtCamera() override;
  using TCustomGraphic::SetTextLooksAtCamera;

 protected:

  void BuildLight();
  void SetMainConstruction();
  // A polyline along +Z with a thickness, a face switch (1 top, 2 bottom, 4 walls) and a material.
  TLWPolyline_* NewExtrudedOutline(const TPointList& aPoints, const std::string& aBrush, double aThickness,
                                   const TBulgeList* aBulges, int aDWFlag, bool aClose);
  // A reference to the loaded block (model) of that name at the position, turned by aRotation
  // degrees about +Z; nullptr when no such block is loaded.
  TInsert_* NewBlockInsert(const std::string& aBlockName, const TPoint3D& aPosition, double aRotation);
  // The model file of the Common folder as a block named after it; nullptr when it does not
  // exist, is no plain name inside that folder, does not read, or is loaded already. A name of a
  // format no mesh reader knows loads nothing and says so in the model messages.
  TFreeForm_* LoadModelBlock(const std::string& aFileName);
  // Extension lines, dimension line and text of the distance between P1 and P2 (nothing for
  // equal points), set off along aDirection.
  void NewDimension(const TPoint3D& P1, const TPoint3D& P2, const std::string& aText, const TPoint3D& aDirection);
  // The editor sets the host's edit box up for aTag; the box opens centred on the pointer.
  void ShowEdit(IGraphicEditor& aEditor, std::int32_t aTag);
  void HideEdit();

 private:
  void ResetButtonClick() { Rebuild_ResetView_ZoomAll(); }

  TUniversalCADObject* FMainConstruction = nullptr;
  std::unique_ptr<TdmKorvantGraphic> FDataModule;
  std::unique_ptr<TCoordinateAxes> FCoordinateAxes;
  std::vector<std::string> FModelMessages;
};


// A measured length as the engineer reads it: display unit, no unit, shortest form.
std::string DimensionLengthText(double aMillimetres);

}  // namespace korvant
