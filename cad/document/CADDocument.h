#pragma once
// The root object of one drawing: the drawing tables, the spaces, the floor/group/construction
// tree, the header values, its colour table and material library, and the tools that work on its
// view (snap and pick, window choice, zoom). It creates its view on request, takes over the view's
// events and offers mouse events to its tools in a fixed order.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/CADLimits.h"
#include "cad/document/CADChoose.h"
#include "cad/document/CADDocumentTools.h"
#include "cad/document/CADTree.h"
#include "cad/document/CADView.h"
#include "cad/entities/text/TextFontManager.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADSpaces.h"
#include "cad/entities/tables/CADStyles.h"
#include "cad/RGBAPicture.h"

namespace korvant {

// A picture tile of a given size (the report's metafile holds one rendered bitmap); the colour
// depth of the device it is shown on decides the bits per pixel it records.
struct TMetafile {
  int Width = 0;
  int Height = 0;
  int DeviceBitsPerPixel = 24;
  int BitsPerPixel = 24;
  TRGBAPicture Picture;
};

// One picture cut into mcols columns and mrows rows, filled row by row, left to right, top row
// first; every tile takes the size of the first.
struct TMetafilePrint {
  std::vector<TMetafile> mfiles;
  std::uint8_t mcols = 0;
  std::uint8_t mrows = 0;
};

// The bitmap format for a device colour depth: 1, 4, 8, 15, 16, 24 and 32 stay, anything else is
// 24.
int BitmapBitsForDeviceDepth(int aDeviceBits);
// What a picture tile records: 32 bits where the format is 32, else 24.
int PictureBitsForDeviceDepth(int aDeviceBits);

enum class TMove_Status : std::uint8_t { msNone, msMoving };
enum class TMove_Style : std::uint8_t { msAll, msHorz, msVert };

class TCAD_Document : public ICADDocument, public ICADTreeDocument {
 public:
  static constexpr std::int32_t FirstTreeID = -100;
  // The default drawing limits of an empty document: ±200 on each axis.
  static constexpr double DefaultLimit = 200.0;

  TCAD_Document();
  ~TCAD_Document() override;
  TCAD_Document(const TCAD_Document&) = delete;
  TCAD_Document& operator=(const TCAD_Document&) = delete;

  // ---- lifecycle ----
  // Takes the view (a second call releases the first view) and binds its events.
  void Initialize(std::unique_ptr<TCAD_View> aView);
  // Empties the document; with true the standard content is created again.
  void New(bool StandardFloor_anlegen);
  void Draw();
  void DrawAndReNewOldZoom();
  // The window system around the view (timers, cursor, beep, the main window); without one the
  // document works on a TCADNullHost.
  void SetHost(std::unique_ptr<ICADViewHost> aHost);
  ICADViewHost& Host() const { return *FHost; }
  void ContinueEvents();

  // ---- current values ----
  std::int32_t UniObjectID = -1;
  TCAD_View* CurrentView() const { return FCADView.get(); }
  TUniversalCADObject* CurrentFloor() const { return FCurrentFloor; }
  TUniversalCADObject* CurrentGroup() const { return FCurrentGroup; }
  TUniversalCADObject* CurrentConstruction() const { return FCurrentConstruction; }
  void SetCurrentColIndex(std::int16_t aValue) override { FCurrentColIndex = aValue; }
  void SetCurrentEntityhandle(const std::string& aValue) override { FEntityhandle = aValue; }
  // The font manager the texts take their glyphs from; shared, so that it outlives the entities
  // and may serve several documents.
  TTextFontManager* GetTextFontManager() override { return FTextFontManager.get(); }
  void SetTextFontManager(std::shared_ptr<TTextFontManager> aManager) { FTextFontManager = std::move(aManager); }
  // -1 without a current layer / line type.
  int GetCurrentLayerIndex() const;
  int GetCurrentLTypeIndex() const;
  TCAD_SpaceBase* CurrentSpace() const { return FCurrentSpace; }
  void SetCurrentSpace(TCAD_SpaceBase* aSpace) { FCurrentSpace = aSpace; }
  TCAD_ViewDimensions& DrawingLimits() { return FDrawingLimits; }
  bool ShowAttribs = false;
  // Copies every material of aLibrary into the document's own library; nullptr changes nothing.
  void SetMaterialLibrary(const TGLMaterialLibrary* aLibrary);

  // ---- floors, groups and constructions ----
  // The floor, group and construction at the three indices become current and the picks are
  // cleared; any index outside its list makes the first entries current instead (the picks stay).
  // An empty tree throws std::out_of_range.
  void SetCurPosition(int Floorinx, int Groupinx, int Coinx);
  // Every floor but the one at Index hidden; that one shown with its groups and constructions.
  void OnlyIndexedFloorVisible(int Index);
  // Whether an entity of the node's own list names an existing layer; false without a list.
  bool IsThereAVisibleLayer(const TUniversalCADObject& Construction_) const;
  // Moves the entities of every picked construction (IDs naming no node are skipped).
  void MoveSelectedConstructions(const TPoint3D& Relativ_dPoint);

  // ---- moving picked constructions on a raster ----
  TMove_Status MoveStatus() const { return FMoveStatus; }
  TMove_Style MoveStyle = TMove_Style::msAll;
  bool VisibleMoving = false;
  double MovingRaster = 1.0;
  double HorzDiff() const { return FHorzDiff; }
  double VertDiff() const { return FVertDiff; }
  const TPoint3D& OldPoint() const { return FOldPoint; }
  TCADViewEvent OnMovingStarted, OnMoving, OnMovingStopped;
  void StartMoving();
  // One mouse move of a running move (the end of the mouse-move handler).
  void MoveStep();
  // The cursor (from the host) in drawing coordinates through the view's current orientation;
  // a test sets OnCursorDrawingPoint to answer drawing points directly.
  TPoint3D CursorDrawingPoint() const;
  std::function<TPoint3D()> OnCursorDrawingPoint;

  // ---- snap options ----
  void SaveFangOptions();
  void RestoreFangOptions();
  const TFangStack& FangStack() const { return FFangStack; }

  // ---- drawing limits ----
  // The view's limit request: the extents of the current space (Transformed: through the view's
  // orientation), or ±200 when there is nothing visible.
  void UpdateTLimit(bool Transformed, TCAD_ViewDimensions& Limits);
  // The same with a caller's object: nullptr (only untransformed) is set to the document's own
  // limits, which the caller then shares; otherwise the object gets a copy.
  void UpdateTLimit(bool Transformed, TCAD_ViewDimensions*& Limits);

  // ---- rendering ----
  // The tree twice: the opaque entities, then the blended ones.
  void Render(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  // The entity a picking pass's hit records name: the nearest hit (smallest minimum depth), by its
  // innermost name; nullptr when no hit names an entity of the last pass. Records running past
  // aBufferSize are ignored.
  const TCAD_Entity* PickedEntity(const GLuint* aSelectBuffer, std::size_t aBufferSize, int aHits) const;
  void DoBeforeRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  // The rubber bands of the tools, then the user hook.
  void DoAfterRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);

  // ---- image output: pictures are drawn by cad/offscreen (DocumentPictures.h) ----
  // Frames drawn by the image outputs so far (the perspective zoom step draws twice).
  int ImageFrames() const { return FImageFrames; }
  void CountImageFrame() { ++FImageFrames; }

  // ---- view events ----
  void DoCADViewMouseDown(void* Sender, TMouseButton Button, int Shift, int X, int Y);
  void DoCADViewMouseMove(void* Sender, int Shift, int X, int Y);
  void DoCADViewMouseUp(void* Sender, TMouseButton Button, int Shift, int X, int Y);
  TCADMouseEvent OnMouseDown, OnMouseUp;
  TCADMouseMoveEvent OnMouseMoving;
  TGLOnBaseRootRender OnBeforeRender, OnAfterRender;

  // ---- ICADDocument ----
  TCAD_Globals& Globals() override { return *FGlobals; }
  TCADFangSettings& Fang() override {
    FFang->Settings.HasSelectedConstructions = FFang->SelectedConstr.Count() > 0;
    return FFang->Settings;
  }
  TQJXCADColors& ColorLibrary() override { return *FCADColors; }
  TGLMaterialLibrary* MaterialLibrary() override { return FMaterialLibrary.get(); }
  int LayerCount() const override { return FLayers->Count(); }
  const TCAD_Layer* GetLayer(int aIndex) const override;
  const TCAD_Layer* GetLayer_ByID(std::int32_t aID) const override { return FLayers->GetLayer_ByID(aID); }
  int LTypeCount() const override { return FLTypes->Count(); }
  TCAD_LType* GetLType(int aIndex) const override;
  TCAD_LType* GetLType_ByID(std::int32_t aID) const override { return FLTypes->GetLType_ByID(aID); }
  std::int16_t CurrentColIndex() const override { return FCurrentColIndex; }
  const TCAD_Layer* CurrentLayer() const override { return FCurrentLayer; }
  void SetCurrentLayer(const TCAD_Layer* aLayer) override { FCurrentLayer = aLayer; }
  TCAD_LType* CurrentLType() const override { return FCurrentLType; }
  void SetCurrentLType(TCAD_LType* aLType) override { FCurrentLType = aLType; }
  std::string CurrentEntityhandle() const override { return FEntityhandle; }
  std::string IncHandseed() override { return FGlobals->IncHandseed(); }
  TCAD_StyleList* Styles() override { return FStyles.get(); }
  TCAD_DimStyleList* DimStyles() override { return FDimStyles.get(); }
  TCAD_BlockList* Blocks() override { return FBlockliste.get(); }
  TCAD_PaperSpaceList* PaperSpaces() override { return FPaperSpaces.get(); }
  TCAD_ModelSpaceList* ModelSpaces() override { return FModelSpaces.get(); }
  TCAD_LayoutList* Layouts() override { return FLayouts.get(); }
  TCAD_Style* CurrentStyle() const override { return FCurrentStyle; }
  void SetCurrentStyle(TCAD_Style* aStyle) override { FCurrentStyle = aStyle; }
  TCAD_DimStyle* CurrentDimStyle() const override { return FCurrentDimStyle; }
  void SetCurrentDimStyle(TCAD_DimStyle* aStyle) override { FCurrentDimStyle = aStyle; }
  bool IsLayerUsed(std::int32_t aLayerID) const override;
  bool IsLTypeUsed(std::int32_t aLTypeID) const override;
  bool IsStyleUsed(const std::string& aStyleName) const override;
  bool IsDimStyleUsed(const std::string& aDimStyleHandle) const override;
  void ClearAllLineTypeLists() override;
  bool HasView() const override { return FCADView != nullptr; }
  TPoint CAD_to_Screen(const TPoint3D& P, const Matrix* OCS) const override;
  int ViewWidth() const override { return FCADView != nullptr ? FCADView->ViewerWidth() : 0; }
  int ViewHeight() const override { return FCADView != nullptr ? FCADView->ViewerHeight() : 0; }
  TPickNameTable* PickNames() override { return &FPickNames; }
  std::optional<Matrix> ViewCurrentOCS() override;
  TGLSceneBuffer* ViewSceneBuffer() override { return FCADView != nullptr ? &FCADView->Buffer() : nullptr; }
  // Entity lights: registered with the view's scene buffer, the registration kept here.
  void AddLightSource(const TGLLightSource& aLight) override;
  void RemoveLightSource(const TGLLightSource& aLight) override;
  void BlockEntityListCreated(TCAD_EntityList& aList) override;
  TCAD_Entity* ModelEntityByHandle(const std::string& aHandle) const override;
  void RenderModel(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates,
                   ICADListParent* aObject) override;

  // ---- ICADTreeDocument ----
  ICADDocument* EntityDocument() override { return this; }
  std::int32_t FindNextFreeID() override;
  // The next candidate of FindNextFreeID.
  std::int32_t InitialID() const { return FInitialID; }
  void SetInitialID(std::int32_t aValue) { FInitialID = aValue; }
  void SetCurrentFloor(TUniversalCADObject* aObject) override { FCurrentFloor = aObject; }
  void SetCurrentGroup(TUniversalCADObject* aObject) override { FCurrentGroup = aObject; }
  void SetCurrentConstruction(TUniversalCADObject* aObject) override { FCurrentConstruction = aObject; }
  const TIntegerList* SelectedConstr() const override { return &FFang->SelectedConstr; }
  const TIntegerList* HighlightedConstr() const override { return &FFang->HighlightedConstr; }
  void EntityListCreated(TCAD_EntityList& aList) override;
  void EntityLeaving(const TCAD_Entity* aEntity) override;

  // ---- the tables, the tree and the tools ----
  TCAD_LayerList& Layers() { return *FLayers; }
  TCAD_LTypeList& LTypes() { return *FLTypes; }
  TCAD_BlockList& Blockliste() { return *FBlockliste; }
  TUniversalCADList& Floors() { return *FFloors; }
  TCAD_Fang& FangTool() { return *FFang; }
  TCAD_Choose& Choose() { return *FChoose; }
  TCAD_Zoom& Zoom() { return *FZoom; }
  // The entity being drawn by an interactive tool; cleared when it leaves its list.
  const TCAD_Entity* CurrentDrawEntity = nullptr;

 private:
  void BindView();
  void ListChanged();

  // First member: released after everything that holds font entries.
  std::shared_ptr<TTextFontManager> FTextFontManager;
  TUniversalCADObject* FCurrentFloor = nullptr;
  TUniversalCADObject* FCurrentGroup = nullptr;
  TUniversalCADObject* FCurrentConstruction = nullptr;
  std::int16_t FCurrentColIndex = 256;
  const TCAD_Layer* FCurrentLayer = nullptr;
  TCAD_Style* FCurrentStyle = nullptr;
  TCAD_DimStyle* FCurrentDimStyle = nullptr;
  TCAD_LType* FCurrentLType = nullptr;
  std::string FEntityhandle;
  TCAD_SpaceBase* FCurrentSpace = nullptr;
  std::int32_t FInitialID = FirstTreeID;
  TCAD_ViewDimensions FDrawingLimits;
  TPickNameTable FPickNames;
  int FImageFrames = 0;
  TMove_Status FMoveStatus = TMove_Status::msNone;
  TPoint3D FOldPoint;
  double FStartPointX = 0.0;
  double FStartPointY = 0.0;
  double FHorzDiff = 0.0;
  double FVertDiff = 0.0;
  TFangStack FFangStack;
  std::unique_ptr<ICADViewHost> FHost = std::make_unique<TCADNullHost>();

  // The entity lights registered with the view's buffer; they outlive the destructor's body, in
  // which the entities remove theirs, and let go safely when the view went first.
  std::unordered_map<const TGLLightSource*, TGLLightRegistration> FLightRegistrations;

  // Owned; released in the destructor in a written-out order.
  std::unique_ptr<TCAD_View> FCADView;
  std::unique_ptr<TCAD_Choose> FChoose;
  std::unique_ptr<TCAD_Zoom> FZoom;
  std::unique_ptr<TCAD_Fang> FFang;
  std::unique_ptr<TCAD_Globals> FGlobals;
  std::unique_ptr<TUniversalCADList> FFloors;
  std::unique_ptr<TCAD_LayerList> FLayers;
  std::unique_ptr<TCAD_StyleList> FStyles;
  std::unique_ptr<TCAD_DimStyleList> FDimStyles;
  std::unique_ptr<TCAD_LTypeList> FLTypes;
  std::unique_ptr<TCAD_BlockList> FBlockliste;
  std::unique_ptr<TCAD_PaperSpaceList> FPaperSpaces;
  std::unique_ptr<TCAD_ModelSpaceList> FModelSpaces;
  std::unique_ptr<TCAD_LayoutList> FLayouts;
  std::unique_ptr<TGLMaterialLibrary> FMaterialLibrary;
  std::unique_ptr<TQJXCADColors> FCADColors;
};

}  // namespace korvant
