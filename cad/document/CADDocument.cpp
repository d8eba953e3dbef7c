/*
 * Owns a drawing's tables, object tree, blocks, spaces, layouts and view, and connects them with
 * the tools for choosing, catching points and zooming. The constructor builds everything but the
 * view; Initialize takes the view over and binds its events, and New empties the drawing and can
 * set up standard content. View events arrive here and are passed to the tools or to the tree's
 * rendering, while entity lists report changes and leaving entities back so that the picture and
 * the choice stay current. Much of the code depends on the order of release, because current
 * entries and chosen entities are borrowed pointers.
 */
#include "cad/document/CADDocument.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace korvant {

// ---------------------------------------------------------------- creation and release

TCAD_Document::TCAD_Document() {
  // The upper corner comes first, then the lower one: a drawing without content has a box from
  // -DefaultLimit to DefaultLimit on each axis.
  FDrawingLimits.Init(DefaultLimit, DefaultLimit, DefaultLimit, -DefaultLimit, -DefaultLimit, -DefaultLimit);
  // The colour table and material library come first here so that they outlive every entity
  // holder; the destructor releases them last.
  FCADColors = std::make_unique<TQJXCADColors>();
  FMaterialLibrary = std::make_unique<TGLMaterialLibrary>();
  // There is no view yet at this point; Initialize hands it to the three tools through SetView.
  FChoose = std::make_unique<TCAD_Choose>(*this);
  FZoom = std::make_unique<TCAD_Zoom>(*this);
  FFang = std::make_unique<TCAD_Fang>(*this);
  FGlobals = std::make_unique<TCAD_Globals>(this);
  FGlobals->Initialize();
  FFloors = std::make_unique<TUniversalCADList>(nullptr, this);
  FLayers = std::make_unique<TCAD_LayerList>(this);
  FStyles = std::make_unique<TCAD_StyleList>(this);
  FDimStyles = std::make_unique<TCAD_DimStyleList>(this);
  FLTypes = std::make_unique<TCAD_LTypeList>(this);
  FBlockliste = std::make_unique<TCAD_BlockList>(this);
  FPaperSpaces = std::make_unique<TCAD_PaperSpaceList>(this);
  FModelSpaces = std::make_unique<TCAD_ModelSpaceList>(this);
  FLayouts = std::make_unique<TCAD_LayoutList>(this);
}

TCAD_Document::~TCAD_Document() {
  // The view's events point here: unbind them before anything goes.
  if (FCADView != nullptr) {
    // ListChanged may still ask for a paint during the release. With these events empty, such a
    // paint cannot reach DoAfterRender, which uses the three tools without a null check.
    FCADView->UpdateLimit = nullptr;
    FCADView->OnRender = nullptr;
    FCADView->OnBeforeRender = nullptr;
    FCADView->OnAfterRender = nullptr;
    FCADView->OnMouseDown = nullptr;
    FCADView->OnMouseMove = nullptr;
    FCADView->OnMouseUp = nullptr;
    FCADView->OnContextGoing = nullptr;
  }
  // The current entries are borrowed from the tables and the tree, so they are cleared before
  // their owners go.
  FCurrentSpace = nullptr;
  FCurrentLayer = nullptr;
  FCurrentLType = nullptr;
  FCurrentStyle = nullptr;
  FCurrentDimStyle = nullptr;
  FLTypes.reset();
  FStyles.reset();
  FDimStyles.reset();
  FLayers.reset();
  // The choice un-chooses its entities while they still exist.
  FChoose.reset();
  FCurrentFloor = nullptr;
  FCurrentGroup = nullptr;
  FCurrentConstruction = nullptr;
  FFloors.reset();
  FBlockliste.reset();
  FLayouts.reset();
  FFang.reset();
  FPaperSpaces.reset();
  FModelSpaces.reset();
  FZoom.reset();
  FGlobals.reset();
  // Every entity has returned its colour entry: the tables of colours and materials can go.
  FMaterialLibrary.reset();
  FCADColors.reset();
  FCADView.reset();
}

void TCAD_Document::Initialize(std::unique_ptr<TCAD_View> aView) {
  // Taking over a new view frees the previous one. The tools were given its bare address, so each
  // is passed the new address, or null, straight afterwards.
  FCADView = std::move(aView);
  if (FCADView == nullptr) {
    FChoose->SetView(nullptr);
    FFang->SetView(nullptr);
    FZoom->SetView(nullptr);
    return;
  }
  FCADView->SetScrollsVisible(false);
  FChoose->SetView(FCADView.get());
  FFang->SetView(FCADView.get());
  FZoom->SetView(FCADView.get());
  BindView();
}

// Needs a view, since FCADView is dereferenced unchecked. The handlers capture this document, and
// the zoom handlers also use FZoom, so they must not run once these are gone.
void TCAD_Document::BindView() {
  TCAD_View& view = *FCADView;
  view.UpdateLimit = [this](bool t, TCAD_ViewDimensions& l) { UpdateTLimit(t, l); };
  view.OnRender = [this](TRenderContextInfo& rci, bool s, bool c) { Render(rci, s, c); };
  view.OnBeforeRender = [this](TRenderContextInfo& rci, bool s, bool c) { DoBeforeRender(rci, s, c); };
  view.OnAfterRender = [this](TRenderContextInfo& rci, bool s, bool c) { DoAfterRender(rci, s, c); };
  view.OnMouseDown = [this](void* s, TMouseButton b, int sh, int x, int y) { DoCADViewMouseDown(s, b, sh, x, y); };
  view.OnMouseMove = [this](void* s, int sh, int x, int y) { DoCADViewMouseMove(s, sh, x, y); };
  view.OnMouseUp = [this](void* s, TMouseButton b, int sh, int x, int y) { DoCADViewMouseUp(s, b, sh, x, y); };
  // The texts' glyph lists belong to the context they were compiled in.
  view.OnContextGoing = [this](IGLFacade& aContext) {
    if (FTextFontManager) FTextFontManager->DropContext(&aContext);
  };
  view.OnCancelZoom = [this](void*) { FZoom->Zoom_Cancel(); };
  view.OnZoomFensterClick = [this](void*) { FZoom->ZoomFenster_Start(); };
  view.OnPanClick = [this](void*) { FZoom->Pan_Start(); };
  view.OnRotateClick = [this](void*) {
    // The rotate button works as a switch: pressed in it starts turning, released it stops turning
    // and also cancels the zoom tool's running action.
    if (FCADView->Button(btnRotate).Down) {
      FZoom->Rotate_Start();
    } else {
      FZoom->Rotate_Stop();
      FZoom->Zoom_Cancel();
    }
  };
  view.OnZoomAllesBtnClick = [this](void*) { FZoom->Zoom_Alles(); };
  view.OnZoomVorherBtnClick = [this](void*) { FZoom->Zoom_Vorher(); };
  view.OnZoomGroesserBtnClick = [this](void*) { FZoom->Zoom_Groesser(); };
  view.OnZoomKleinerBtnClick = [this](void*) { FZoom->Zoom_Kleiner(); };
  view.OnZoomOriginBtnClick = [this](void*) {
    // The orientation is reset first so that the zoom that follows works with the restored matrix
    // and not with the turned one.
    FCADView->Reset_Matrix();
    FZoom->Zoom_Alles();
  };
}

void TCAD_Document::New(bool StandardFloor_anlegen) {
  FCurrentSpace = nullptr;
  // The picked constructions are kept as IDs. Numbering starts again below, so an ID left here
  // could name an unrelated object of the new drawing.
  FFang->SelectedConstr.Clear();
  // The choice lets go of the entities before the tree frees them.
  FChoose->ChooseSelection().Clear();
  CurrentDrawEntity = nullptr;
  FCurrentFloor = nullptr;
  FCurrentGroup = nullptr;
  FCurrentConstruction = nullptr;
  FFloors->Clear();
  // The tree is empty now, so its numbers can be given out again from the start.
  FInitialID = FirstTreeID;
  if (FCADView != nullptr) {
    FCADView->SetViewStatus(TCADViewStatus::vsNothing);
    FCADView->ClientAreaCamera().Viewmemory().Clear();
  }
  if (StandardFloor_anlegen) FGlobals->Initialize();
  // The current entries go with their tables; with the standard content they are set again.
  FCurrentLayer = nullptr;
  FCurrentLType = nullptr;
  FCurrentStyle = nullptr;
  FCurrentDimStyle = nullptr;
  FBlockliste->Clear();
  FLayers->Clear(StandardFloor_anlegen);
  FLTypes->Clear(StandardFloor_anlegen);
  FStyles->Clear(StandardFloor_anlegen);
  FDimStyles->Clear(StandardFloor_anlegen);
  FPaperSpaces->Clear();
  FModelSpaces->Clear();
  // A model space is created even without standard content, because UpdateTLimit measures nothing
  // while there is no current space. The list was just cleared, so index 0 is the new one.
  FModelSpaces->CreateStandardModelSpace();
  FCurrentSpace = FModelSpaces->Get(0);
  FLayouts->Clear();
  FCurrentColIndex = 256;
  FDrawingLimits.Init(DefaultLimit, DefaultLimit, DefaultLimit, -DefaultLimit, -DefaultLimit, -DefaultLimit);
  if (StandardFloor_anlegen) {
    FFloors->Initialize_Standard(TypFloor);
    // Follows the first child at each level, from floor to group to construction. A level without
    // children gives nullptr, and the levels below it then stay nullptr too.
    FCurrentFloor = FFloors->Count() > 0 ? FFloors->Get(0) : nullptr;
    FCurrentGroup = FCurrentFloor != nullptr && FCurrentFloor->HasObjectChilds() ? FCurrentFloor->ChildList()->Get(0)
                                                                                  : nullptr;
    FCurrentConstruction = FCurrentGroup != nullptr && FCurrentGroup->HasObjectChilds()
                               ? FCurrentGroup->ChildList()->Get(0)
                               : nullptr;
    // Read only after the tables were cleared and refilled; an earlier pointer would refer to an
    // entry that Clear removed. An empty table gives nullptr.
    FCurrentLayer = GetLayer(0);
    FCurrentLType = GetLType(0);
  }
  Draw();
}

void TCAD_Document::Draw() {
  if (FCADView != nullptr) FCADView->Paint();
}

void TCAD_Document::DrawAndReNewOldZoom() {
  Draw();
  FZoom->Zoom_Alles();
}

void TCAD_Document::ContinueEvents() {
  // Only a window still waiting for its first corner is started again; one that already has a
  // corner keeps it.
  if (FChoose->ChooseStatus() == TCADChoose_Status::csWindow_FROM) FChoose->ChooseFenster_Start();
}

// ---------------------------------------------------------------- current values

std::int32_t TCAD_Document::FindNextFreeID() {
  // Numbers run downwards from FInitialID, stepping over the IDs of the document and of three of
  // its lists as well as those in the tree. With FInitialID -10 and -10 and -11 taken in the tree,
  // the answer is -12 and the next search begins at -13.
  std::int32_t candidate = FInitialID;
  for (;;) {
    if (candidate == UniObjectID) --candidate;
    if (candidate == FLayers->UniObjectID) --candidate;
    if (candidate == FLTypes->UniObjectID) --candidate;
    if (candidate == FBlockliste->UniObjectID) --candidate;
    if (FFloors->SearchObjectByID(candidate, false) == nullptr) break;
    --candidate;
  }
  // The number counts as given out from here on, even if the caller does not use it; it is not
  // tried again until New resets the start.
  FInitialID = candidate - 1;
  return candidate;
}

int TCAD_Document::GetCurrentLayerIndex() const {
  // The position is looked up by ID, and -1 means that no layer is current.
  return FCurrentLayer != nullptr ? FLayers->IndexOfID(FCurrentLayer->ID) : -1;
}

int TCAD_Document::GetCurrentLTypeIndex() const {
  return FCurrentLType != nullptr ? FLTypes->IndexOfID(FCurrentLType->ID) : -1;
}

const TCAD_Layer* TCAD_Document::GetLayer(int aIndex) const {
  return aIndex >= 0 && aIndex < FLayers->Count() ? FLayers->GetLayer(aIndex) : nullptr;
}

TCAD_LType* TCAD_Document::GetLType(int aIndex) const {
  return aIndex >= 0 && aIndex < FLTypes->Count() ? FLTypes->GetItem(aIndex) : nullptr;
}

void TCAD_Document::SetMaterialLibrary(const TGLMaterialLibrary* aLibrary) {
  // Passing the document's own library, or none, changes nothing.
  if (aLibrary == nullptr || aLibrary == FMaterialLibrary.get()) return;
  for (int i = 0; i < aLibrary->Count(); ++i) {
    const TGLLibMaterial& source = aLibrary->Items(i);
    // Materials are merged by name: a known name is overwritten in place, a new one is added, and
    // materials the source lacks stay. The document keeps its own library object throughout.
    TGLLibMaterial* own = FMaterialLibrary->LibMaterialByName(source.Name);
    if (own == nullptr) own = &FMaterialLibrary->Add(source.Name);
    *own = source;
  }
}

// ---------------------------------------------------------------- what entities read

bool TCAD_Document::IsLayerUsed(std::int32_t aLayerID) const {
  // Blocks hold entities outside the tree, so both places are asked before a layer counts as
  // unused. The three checks below work the same way.
  return FFloors->IsLayerUsed(aLayerID) || FBlockliste->IsLayerUsed(aLayerID);
}
bool TCAD_Document::IsLTypeUsed(std::int32_t aLTypeID) const {
  return FFloors->IsLTypeUsed(aLTypeID) || FBlockliste->IsLTypeUsed(aLTypeID);
}
bool TCAD_Document::IsStyleUsed(const std::string& aStyleName) const {
  return FFloors->IsStyleUsed(aStyleName) || FBlockliste->IsStyleUsed(aStyleName);
}
bool TCAD_Document::IsDimStyleUsed(const std::string& aDimStyleHandle) const {
  return FFloors->IsDimStyleUsed(aDimStyleHandle) || FBlockliste->IsDimStyleUsed(aDimStyleHandle);
}

void TCAD_Document::ClearAllLineTypeLists() {
  // The header values initialise before the tree and the blocks exist.
  ClearTreeLineTypeLists(FFloors.get());
  if (FBlockliste != nullptr) FBlockliste->ClearAllLineTypeLists();
}

TPoint TCAD_Document::CAD_to_Screen(const TPoint3D& P, const Matrix* OCS) const {
  // Without a view every point maps to (0, 0), so the result says nothing about position then.
  return FCADView != nullptr ? FCADView->CAD_to_Screen(P, OCS) : TPoint{0, 0};
}

std::optional<Matrix> TCAD_Document::ViewCurrentOCS() {
  if (FCADView == nullptr) return std::nullopt;
  return FCADView->GetCurrentOCS();
}

void TCAD_Document::AddLightSource(const TGLLightSource& aLight) {
  // Lights are keyed by address, so a second call for the same light does nothing, and the light
  // has to stay at its address until RemoveLightSource. Without a view nothing is recorded, so
  // lights are to be added after Initialize.
  if (FCADView == nullptr || FLightRegistrations.contains(&aLight)) return;
  FLightRegistrations.emplace(&aLight, FCADView->Buffer().RegisterLight(aLight));
}

void TCAD_Document::RemoveLightSource(const TGLLightSource& aLight) { FLightRegistrations.erase(&aLight); }

void TCAD_Document::BlockEntityListCreated(TCAD_EntityList& aList) { EntityListCreated(aList); }

void TCAD_Document::EntityListCreated(TCAD_EntityList& aList) {
  // Lists of the tree and of blocks get the same two callbacks. They capture this document, so a
  // list that carries them must not report anything after the document is gone.
  aList.OnChange = [this](const void*) { ListChanged(); };
  aList.OnEntityLeaving = [this](const TCAD_Entity* aEntity) { EntityLeaving(aEntity); };
}

void TCAD_Document::ListChanged() {
  // The view coalesces: inside an update bracket the paint waits for the bracket's end.
  if (FCADView != nullptr) FCADView->Paint();
}

void TCAD_Document::EntityLeaving(const TCAD_Entity* aEntity) {
  // The destructor releases the choice before the tree, so entities that leave during the release
  // find FChoose empty. RemoveAll is used because the choice may hold an entity more than once.
  if (FChoose != nullptr) FChoose->ChooseSelection().RemoveAll(aEntity);
  if (CurrentDrawEntity == aEntity) CurrentDrawEntity = nullptr;
}

// ---------------------------------------------------------------- limits and rendering

void TCAD_Document::UpdateTLimit(bool Transformed, TCAD_ViewDimensions*& Limits) {
  // Without a current space neither the document's box nor the caller's is touched.
  if (FCurrentSpace == nullptr) return;
  constexpr double Big = 2147483647.0;
  // The box starts inside out, so the first measured point replaces both corners. Values still at
  // their start afterwards show that nothing was measured, and the default box is used.
  TPoint3D emax{-Big, -Big, -Big};
  TPoint3D emin{Big, Big, Big};
  auto* paper = dynamic_cast<TCAD_PaperSpace*>(FCurrentSpace);
  if (dynamic_cast<TCAD_ModelSpace*>(FCurrentSpace) != nullptr) {
    FFloors->UpdateLimits(emax, emin, true);
  } else if (paper != nullptr) {
    if (!paper->max_min_extents(emax, emin)) return;
  } else {
    return;
  }
  if (emin.x == Big || emax.y == -Big)
    FDrawingLimits.Init(DefaultLimit, DefaultLimit, DefaultLimit, -DefaultLimit, -DefaultLimit, -DefaultLimit);
  else
    FDrawingLimits.Init(emax.x, emax.y, emax.z, emin.x, emin.y, emin.z);

  // For untransformed limits a null pointer is redirected to the document's own box, and another
  // object receives a copy. A caller that passed null must not free the result, and its values
  // change with the next update.
  if (!Transformed) {
    if (Limits == nullptr)
      Limits = &FDrawingLimits;
    else if (Limits != &FDrawingLimits)
      Limits->Assign(FDrawingLimits);
    return;
  }
  // With no target the call has still refreshed FDrawingLimits above.
  if (Limits == nullptr) return;
  // A paper space brings its own orientation; the model space uses the view's, or the identity
  // without a view.
  const Matrix m = paper != nullptr ? paper->OCS() : (FCADView != nullptr ? FCADView->GetCurrentOCS() : IdentityMatrix);
  TPoint3D tmax{-Big, -Big, -Big};
  TPoint3D tmin{Big, Big, Big};
  // All corners are transformed, because after a turn the old extreme corners need not be the
  // extremes any more. A box from (0, 0) to (10, 2) turned a quarter counter-clockwise spans x -2
  // to 0 and y 0 to 10.
  for (const TPoint3D& corner : FDrawingLimits.GetCubePoints()) {
    const TPoint3D t = TransformPointAffine(corner, m);
    tmax = {std::max(tmax.x, t.x), std::max(tmax.y, t.y), std::max(tmax.z, t.z)};
    tmin = {std::min(tmin.x, t.x), std::min(tmin.y, t.y), std::min(tmin.z, t.z)};
  }
  Limits->Init(tmax.x, tmax.y, tmax.z, tmin.x, tmin.y, tmin.z);
}

void TCAD_Document::UpdateTLimit(bool Transformed, TCAD_ViewDimensions& Limits) {
  // The local pointer is never null, so the overload above writes into the caller's object and
  // does not redirect it.
  TCAD_ViewDimensions* target = &Limits;
  UpdateTLimit(Transformed, target);
}

void TCAD_Document::Render(TRenderContextInfo& rci, bool /*renderSelf*/, bool /*renderChildren*/) {
  // Pick names are valid for the latest render only, so PickedEntity has to be called before the
  // next one.
  FPickNames.Clear();
  const bool picking = rci.drawState == TDrawState::dsPicking;
  if (picking) {
    // One name slot that every entity of the tree loads with its own name.
    rci.GL->InitNames();
    // Loading a name needs an entry on the name stack; on an empty stack OpenGL reports an error
    // and keeps no name.
    rci.GL->PushName(0);
  }
  // The solid pass comes first because blending a transparent surface needs what lies behind it to
  // be drawn already.
  FFloors->Render(rci, {false, TRenderMode::rmSolidOnly});
  FFloors->Render(rci, {false, TRenderMode::rmTransparentOnly});
  if (picking) rci.GL->PopName();
}

TCAD_Entity* TCAD_Document::ModelEntityByHandle(const std::string& aHandle) const {
  return FFloors->GetEntityByHandle(aHandle, false);
}

void TCAD_Document::RenderModel(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates,
                                ICADListParent* aObject) {
  // No parent means the whole tree; otherwise only that object's children and its own entities are
  // drawn.
  if (aObject == nullptr) {
    FFloors->Render(rci, aParentDrawStates);
    return;
  }
  // Only objects of this document's tree draw; any other parent has nothing of the model.
  auto* object = dynamic_cast<TUniversalCADObject*>(aObject);
  if (object == nullptr) return;
  if (object->HasObjectChilds()) object->ChildList()->Render(rci, aParentDrawStates);
  if (object->HasObjectEntities(true))
    object->Entities()->Render_Primitives(rci, TSelectDrawStyle::sdLayer, aParentDrawStates);
}

const TCAD_Entity* TCAD_Document::PickedEntity(const GLuint* aSelectBuffer, std::size_t aBufferSize, int aHits) const {
  // Hit records: name count, depth min, depth max, the names; the nearest hit's innermost name.
  const TCAD_Entity* nearest = nullptr;
  // Has a meaning only once nearest is set, so the first usable hit is taken whatever its depth.
  GLuint nearestDepth = 0;
  std::size_t at = 0;
  // OpenGL gives a negative hit count when the selection buffer overflowed; the loop then does not
  // run and the answer is nullptr.
  for (int h = 0; h < aHits; ++h) {
    if (at + 3 > aBufferSize) break;
    const GLuint names = aSelectBuffer[at];
    const GLuint depth = aSelectBuffer[at + 1];
    // Compared by subtraction so that a huge name count cannot wrap the sum; the check above
    // ensures that at least three values remain. A record running past the buffer ends the search
    // with the best hit so far.
    if (names > aBufferSize - at - 3) break;
    if (names > 0) {
      // The innermost name is the last of the record. For the record 1, 10, 20, 7 at position 0 it
      // is read at index 3, giving name 7, and the next record starts at 4.
      const TCAD_Entity* e = FPickNames.EntityOf(aSelectBuffer[at + 2 + names]);
      // A name that belongs to no entity is passed over and does not hide a deeper hit. At equal
      // depth the earlier record wins.
      if (e != nullptr && (nearest == nullptr || depth < nearestDepth)) {
        nearest = e;
        nearestDepth = depth;
      }
    }
    at += 3 + names;
  }
  return nearest;
}

void TCAD_Document::DoBeforeRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (OnBeforeRender) OnBeforeRender(rci, renderSelf, renderChildren);
}

void TCAD_Document::DoAfterRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  // Tool rectangles are drawn after the scene and only while their second corner is open; the
  // outside handler comes last and can draw over them.
  if (FZoom->ZoomStatus() == TCADZoom_Status::zsWindow_TO) FZoom->RenderZoomrect(rci);
  if (FChoose->ChooseStatus() == TCADChoose_Status::csWindow_TO) FChoose->RenderZoomrect(rci);
  if (FFang->Fangstatus() == TCADFang_Status::fsWindow_TO) FFang->RenderZoomrect(rci);
  if (FFang->PunktGefangen()) FFang->RenderFangPoint(rci);
  if (OnAfterRender) OnAfterRender(rci, renderSelf, renderChildren);
}

// ---------------------------------------------------------------- mouse dispatch

void TCAD_Document::DoCADViewMouseDown(void* Sender, TMouseButton Button, int Shift, int X, int Y) {
  // The outside handler runs before the tools and cannot stop them. The tools are then asked in a
  // fixed order, choosing, catching, zooming, until one marks the click as handled.
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
  bool handled = false;
  FChoose->HandleMouseDown(Sender, Button, Shift, X, Y, handled);
  if (!handled) FFang->HandleMouseDown(Sender, Button, Shift, X, Y, handled);
  if (!handled) FZoom->HandleMouseDown(Sender, Button, Shift, X, Y, handled);
}

void TCAD_Document::DoCADViewMouseMove(void* Sender, int Shift, int X, int Y) {
  if (FCADView == nullptr || !FCADView->initialized()) return;
  bool handled = false;
  FChoose->HandleMouseMove(Sender, Shift, X, Y, handled);
  if (!handled) FFang->HandleMouseMove(Sender, Shift, X, Y, handled);
  if (!handled) FZoom->HandleMouseMove(Sender, Shift, X, Y, handled);
  // Unlike the tools, the outside handler and MoveStep run on every move, even one that a tool has
  // handled.
  if (OnMouseMoving) OnMouseMoving(Sender, Shift, X, Y);
  MoveStep();
}

void TCAD_Document::DoCADViewMouseUp(void* Sender, TMouseButton Button, int Shift, int X, int Y) {
  bool handled = false;
  // All three tools see the release whatever the flag says, so a tool that began something on the
  // press can end it here.
  FZoom->HandleMouseUp(Sender, Button, Shift, X, Y, handled);
  FChoose->HandleMouseUp(Sender, Button, Shift, X, Y, handled);
  FFang->HandleMouseUp(Sender, Button, Shift, X, Y, handled);
  if (VisibleMoving && FMoveStatus == TMove_Status::msMoving) {
    // The status is reset before the handler is called, so the handler already sees the move as
    // finished.
    FMoveStatus = TMove_Status::msNone;
    if (OnMovingStopped) OnMovingStopped(this);
  }
  if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}

}  // namespace korvant

namespace korvant {

// ---------------------------------------------------------------- picture formats

int BitmapBitsForDeviceDepth(int aDeviceBits) {
  switch (aDeviceBits) {
    // These depths are kept as they are; any other value, such as 30, falls back to 24.
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: return aDeviceBits;
    default: return 24;
  }
}

// Pictures use only 24 or 32 bits: a 16-bit device gives 24, a 32-bit device gives 32, and an
// unlisted depth ends at 24 as well.
int PictureBitsForDeviceDepth(int aDeviceBits) { return BitmapBitsForDeviceDepth(aDeviceBits) == 32 ? 32 : 24; }

}  // namespace korvant
