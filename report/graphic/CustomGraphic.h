#pragma once
// The base of every 3-D picture of the connection: it owns the host form with its CAD document,
// runs the build sequence (BeforeBuild, BuildScene, AfterBuild) into constructions of the
// document's tree, hovers with a throttled pick and a hint, dispatches clicks, highlights,
// zooms, and draws the picture into an image. Descendants create entities only through the entity
// methods here, inside constructions whose sort order is the change tag of what they show.

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/document/CADDocument.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADInsert.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/solids/CADArrows.h"
#include "cad/entities/solids/CADLight.h"
#include "report/graphic/CADMainForm.h"
#include "report/graphic/ViewHost.h"

namespace korvant {

// At most one accepted event per interval; ticks are unsigned 32-bit milliseconds that wrap.
struct TThrottle {
  using TClock = std::function<std::uint32_t()>;
  // Milliseconds of the steady clock, cut to 32 bits.
  static std::uint32_t SteadyTicks();

  std::uint32_t FLastTime = 0;
  std::uint32_t FInterval = 0;
  TClock Clock = &SteadyTicks;

  void Init() { FLastTime = Clock(); }
  void Init(std::uint32_t aInterval) {
    FInterval = aInterval;
    Init();
  }
  // False while now < FLastTime + FInterval (both wrapping); otherwise takes now and answers true.
  bool Ready();
};

// Constructions found under the pointer, in pick order.
class TConstructionList : public std::vector<TUniversalCADObject*> {
 public:
  // The smallest sort order; the earliest wins ties; nullptr when empty.
  TUniversalCADObject* GetByFirstSortOrder() const;
  TUniversalCADObject* GetBySortOrder(std::int32_t aSortOrder) const;
};

using TCadSelectedProc = std::function<void(TUniversalCADObject* aConstruction)>;

class TCustomGraphic {
 public:
  TCustomGraphic(std::unique_ptr<IViewHost> aHost, const TGLMaterialLibrary* aMatLib);
  virtual ~TCustomGraphic();
  TCustomGraphic(const TCustomGraphic&) = delete;
  TCustomGraphic& operator=(const TCustomGraphic&) = delete;

  TCADMainForm& CadMainForm() { return *FCadMainForm; }
  TCAD_Document& Document() { return *FCadDocument; }
  TCAD_View& View() { return *FCadDocument->CurrentView(); }
  IViewHost& Host() { return *FHost; }

  TCadSelectedProc OnCadSelected;
  bool HighlightConstructions = false;
  // Multiline texts are turned towards the camera after every build and view reset.
  bool TextLooksAtCamera = false;
  TThrottle FHintThrottle;
  float FZoomLimitMax = -1;
  float FZoomLimitMin = -1;
  // The constructions under a screen point (ids); the document's own pick search by default.
  std::function<void(int x, int y, TIntegerList& aIds)> ConstructionsAtPoint;

  // ---- build and view ----
  void Rebuild();
  void ResetView();
  virtual void ZoomAll();
  void Rebuild_ResetView() { Rebuild(); ResetView(); }
  void Rebuild_ZoomAll() { Rebuild(); ZoomAll(); }
  void ResetView_ZoomAll() { ResetView(); ZoomAll(); }
  void Rebuild_ResetView_ZoomAll() { Rebuild(); ResetView(); ZoomAll(); }
  void Zoom(double aFactor);
  virtual void ZoomIn() { Zoom(1.1); }
  virtual void ZoomOut() { Zoom(0.9); }
  void ZoomConstructionsById(const TIntegerList* aIdList);
  void ZoomConstructionsById(const TConstructionList* aConstructionList);
  // Turns the texts of the group's constructions (every group of every floor) to the camera.
  void SetTextLooksAtCamera(TUniversalCADObject* aGroup);
  virtual void SetTextLooksAtCamera();

  // ---- pictures ----
  // The picture at the image's size, zoomed to the drawing and then by aZoomFactor.
  void DrawToBitmap(QImage& aBitmap, double aZoomFactor);
  void DrawToMetafile(TMetafile& aMetafile, double aZoomFactor);
  // One frame of the document off screen with its before-render hook (backdrop, overlays).
  TRGBAPicture RenderPicture(int aWidth, int aHeight, double aZoomFactor, bool aScale);

  // ---- highlight and lookup ----
  void HighlightGroup(const std::string& aName);
  void HighlightGroup(std::int32_t aSortOrder);
  void HighlightGroup(TUniversalCADObject* aGroup);
  void HighlightConstruction(const std::string& aName);
  void HighlightConstruction(const std::string& aName1, const std::string& aName2);
  void HighlightConstruction(TUniversalCADObject* aConstruction);
  void HighlightConstruction(std::int32_t aSortOrder);
  void HighlightConstruction(std::int32_t aSortOrder1, std::int32_t aSortOrder2);
  void ClearHighlight(bool aIncludingChoosed);
  TUniversalCADObject* GetConstruction(std::int32_t aSortOrder, const void* aData, TUniversalCADObject* aGroup);

  // ---- input from the host ----
  void EnableAutoZoomByMouseWheel() { FWheelZoom = true; }
  // The wheel at a point of the form's client area; answers whether it was handled.
  bool FormMouseWheel(int x, int y, int aDelta);
  // The pointer moved over the view (the document's mouse-moving event).
  virtual void DoMouseMoving(void* Sender, int Shift, int X, int Y);
  // A click: the constructions under the point become the pick tool's selection, then
  // ConstructionsSelected runs.
  void ClickAt(int X, int Y);
  void ConstructionsSelected();

 protected:
  virtual void InitView() = 0;
  virtual void BuildScene() = 0;
  virtual void BeforeBuild() {}
  virtual void AfterBuild() {}
  virtual void DoCadSelected(TUniversalCADObject* aConstruction);
  virtual void ConstructionClicked(TUniversalCADObject* /*aConstruction*/) {}
  virtual void DoDblClick() {}
  virtual void DoMouseDown(TMouseButton, int, int, int, bool&) {}
  virtual void DoMouseUp(TMouseButton, int, int, int, bool&) {}
  virtual void DoMouseMove(int, int, int, bool&) {}
  virtual void ShowHintText(const std::string& aText);
  virtual void HideHintText();
  virtual int GetConstructionCursor(TUniversalCADObject*) { return crHandPoint; }
  virtual void GetConstructionHint(TUniversalCADObject*, std::string& aText) { aText.clear(); }
  virtual TUniversalCADObject* PickConstruction(const TConstructionList* aList);
  virtual double GetScale() const { return 1.0; }

  // Creates (or makes current) the group and a new construction in it (Algorithms of the build).
  TUniversalCADObject* AddConstruction(const std::string& aGroupName, const std::string& aConstructionName,
                                       bool aPickable, std::int32_t aSortOrder);

  // ---- entity methods: into the current construction, lengths times GetScale ----
  // A straight arrow from P1 along the extrusion; a non-empty brush becomes its material.
  TArrow_* NewArrow(const TPoint3D& aExtrusion, int aColor, const TPoint3D& P1, double aShaftRadius,
                    double aTipRadius, double aShaftLength, double aTipLength, int aSegments,
                    const std::string& aBrush);
  // A curved arrow about the centre (object coordinates of the extrusion), angles in degrees.
  TRoundArrow_* NewRoundArrow(const TPoint3D& aExtrusion, int aColor, const TPoint3D& aCentre, double aStartAngle,
                              double aEndAngle, double aRadius, double aShaftRadius, double aTipRadius,
                              double aTipLength, int aSegments);
  TSphere_* NewSphere(int aColor, const TPoint3D& aCentre, double aRadius);
  // A light (always colour index 7).
  TLight_* NewLight(const TPoint3D& aPosition, bool aShining, float aLinearAttenuation, float aQuadraticAttenuation,
                    float aSpotCutOff, float aSpotExponent, float aConstAttenuation, TColor aSpecular,
                    TColor aDiffuse, TColor aAmbient, TLightStyle aLightStyle, const TPoint3D& aSpotDirection);
  TCircle_* NewCircle(const TPoint3D& aExtrusion, int aColor, const TPoint3D& aCentre, double aRadius,
                      double aThickness, int aSegments);
  TLine_* NewLine(int aColor, const TPoint3D& P1, const TPoint3D& P2, std::uint8_t aLineWidth);
  // A multiline text in Arial at the insertion point; attachment 1 top left … 5 middle centre …
  // 9 bottom right; rotation in degrees.
  TMText_* NewText(const TPoint3D& aExtrusion, int aColor, const TPoint3D& aInsertion, const std::string& aText,
                   double aHeight, int aAttachment, double aRotation);
  // A reference to the block of that name: one cell, no attributes; rotation in degrees about the
  // extrusion, the scale vector as given.
  TInsert_* NewInsert(const std::string& aBlockName, const TPoint3D& aExtrusion, const TPoint3D& aInsertion,
                      const TPoint3D& aScale, double aThickness, double aRotation);
  // nullptr for no points; closes by appending the first point (and bulge) where asked.
  TLWPolyline_* NewPolyline(const TPoint3D& aExtrusion, int aColor, const TPointList& aPoints, double aThickness,
                            const TBulgeList* aBulges, bool aClose);

  // The view's update held for a scope (no frame until the outermost one ends).
  class TViewUpdate {
   public:
    explicit TViewUpdate(TCAD_View& aView) : FView(aView) { FView.BeginUpdate(); }
    ~TViewUpdate() { FView.EndUpdate(); }
    TViewUpdate(const TViewUpdate&) = delete;
    TViewUpdate& operator=(const TViewUpdate&) = delete;

   private:
    TCAD_View& FView;
  };
  // Empties the selection and the current floor; the next construction starts a new group.
  void ClearScene();
  TCAD_EntityList& CurrentEntities();
  void CollectConstructions(const TIntegerList& aIds, TConstructionList& aList) const;
  std::string FHintText;

 private:
  void ApplyZoomLimits();
  void DocumentMouseDown(TMouseButton Button, int Shift, int X, int Y);
  void DocumentMouseUp(TMouseButton Button, int Shift, int X, int Y);
  void DefaultConstructionsAtPoint(int x, int y, TIntegerList& aIds);
  void ReplaceSelection(const std::vector<std::int32_t>& aIds);

  std::unique_ptr<IViewHost> FHost;
  std::unique_ptr<TCADMainForm> FCadMainForm;
  TCAD_Document* FCadDocument = nullptr;
  bool FWheelZoom = false;
};

// Turns a text to the camera of a view orientation: its plane normal becomes the camera axis,
// its insertion point stays in place, its rotation follows the screen's x axis (+ aExtraAngle°).
void TurnTextToCamera(TMText_& aText, const Matrix& aOrientation, double aExtraAngle);

// The picture as a QImage (RGBA rows, top row first).
QImage PictureToImage(const TRGBAPicture& aPicture);

}  // namespace korvant
