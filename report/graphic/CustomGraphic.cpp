/*
 * Owns a CAD view inside a host window and gives derived graphics a scene to fill, look at, click
 * and print. Rebuild clears the scene and runs the build hooks; these open a construction with
 * AddConstruction and then add entities, which land in the document's current construction with
 * their lengths multiplied by GetScale. Hovering and clicking share one path: ConstructionsAtPoint
 * yields IDs, CollectConstructions turns them into objects and PickConstruction takes one.
 * Pictures are drawn through a separate view with a copy of the camera, so the view on screen
 * keeps its own.
 */
#include "report/graphic/CustomGraphic.h"

#include <chrono>
#include <numbers>

#include "cad/offscreen/DocumentPictures.h"
#include "cad/CADUtilities.h"
#include "core/WinColors.h"
#include "report/graphic/KorvantGraphicDataModule.h"

namespace korvant {

// ------------------------------------------------------------------ throttle and lists

std::uint32_t TThrottle::SteadyTicks() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // The count is cut to 32 bits and wraps after about 49.7 days; a steady clock keeps it free of
  // changes to the system time.
  return static_cast<std::uint32_t>(ms.count());
}

bool TThrottle::Ready() {
  const std::uint32_t now = Clock();
  const std::uint32_t due = FLastTime + FInterval;  // wraps like the tick count
  // A refused call leaves FLastTime alone. With an interval of 100 and a last pass at 5000, a call
  // at 5080 is refused, and one at 5100 passes and starts the next interval.
  if (now < due) return false;
  FLastTime = now;
  return true;
}

TUniversalCADObject* TConstructionList::GetByFirstSortOrder() const {
  // Null entries are skipped, and of equal sort orders the earlier entry wins because the
  // comparison is strict. An empty list gives null.
  TUniversalCADObject* best = nullptr;
  for (TUniversalCADObject* o : *this)
    if (o != nullptr && (best == nullptr || o->SortOrder < best->SortOrder)) best = o;
  return best;
}

TUniversalCADObject* TConstructionList::GetBySortOrder(std::int32_t aSortOrder) const {
  for (TUniversalCADObject* o : *this)
    if (o != nullptr && o->SortOrder == aSortOrder) return o;
  return nullptr;
}

QImage PictureToImage(const TRGBAPicture& aPicture) {
  QImage image(aPicture.Width, aPicture.Height, QImage::Format_RGBA8888);
  // The source rows are packed: 100 pixels take 400 bytes. The start of a target row is asked from
  // the image, which manages its own line layout, and the result no longer depends on the
  // picture's memory.
  const std::size_t row = static_cast<std::size_t>(aPicture.Width) * 4;
  for (int y = 0; y < aPicture.Height; ++y)
    std::copy_n(aPicture.Pixels.data() + row * static_cast<std::size_t>(y), row, image.scanLine(y));
  return image;
}

// ------------------------------------------------------------------ creation

TCustomGraphic::TCustomGraphic(std::unique_ptr<IViewHost> aHost, const TGLMaterialLibrary* aMatLib)
    : FHost(std::move(aHost)) {
  // The form refers to the host and hands out the document by pointer; the destructor therefore
  // releases them in the opposite order.
  FCadMainForm = std::make_unique<TCADMainForm>(*FHost);
  FCadMainForm->ChangeToDraftwerk(false, 0);
  FCadDocument = FCadMainForm->Document();
  FCadDocument->SetMaterialLibrary(aMatLib);
  FCadDocument->OnMouseDown = [this](void*, TMouseButton b, int s, int x, int y) { DocumentMouseDown(b, s, x, y); };
  FCadDocument->OnMouseUp = [this](void*, TMouseButton b, int s, int x, int y) { DocumentMouseUp(b, s, x, y); };
  FCadDocument->OnMouseMoving = [this](void* sender, int s, int x, int y) { DoMouseMoving(sender, s, x, y); };
  TCAD_View& view = View();
  view.OnDblClick = [this](void*) { DoDblClick(); };
  view.SetClientAreaColor(clWhite);
  TCADCamera& camera = view.ClientAreaCamera();
  camera.CameraStyle = TGLCameraStyle::csPerspective;
  camera.FocalLength = 100.0f;
  camera.SceneScale = 0.001f;
  camera.CameraZDistance = static_cast<float>(GetScale() * 1000.0);
  // The graphic dispatches its clicks itself (DocumentMouseUp), so the pick tool searches none.
  FCadDocument->FangTool().DrawAfterSearchForConstruction = false;
  // Replaceable pick function: hover and click both go through it, so another one changes both
  // alike.
  ConstructionsAtPoint = [this](int x, int y, TIntegerList& ids) { DefaultConstructionsAtPoint(x, y, ids); };
  FHintThrottle.Init(100);
  FHost->OnMouseWheel = [this](int x, int y, int delta) { return FormMouseWheel(x, y, delta); };
}

TCustomGraphic::~TCustomGraphic() {
  // The wheel callback captures this and must be gone first; the form goes before the host it
  // refers to.
  FHost->OnMouseWheel = nullptr;
  FCadDocument = nullptr;
  FCadMainForm.reset();
}

TCAD_EntityList& TCustomGraphic::CurrentEntities() {
  // Needs a current construction. ClearScene leaves none, so one has to be added before the first
  // entity.
  return *FCadDocument->CurrentConstruction()->PrepareEntityList();
}

// ------------------------------------------------------------------ build and view

void TCustomGraphic::Rebuild() {
  TCAD_View& view = View();
  TViewUpdate update(view);
  ClearScene();
  // On the first build the host is shown and the view gets its size before the hooks run, as they
  // may fit the scene to it.
  if (!FHost->Shown()) {
    FHost->Show(FHost->Width(), FHost->Height());
    view.Resize(FHost->Width(), FHost->Height());
  }
  BeforeBuild();
  BuildScene();
  AfterBuild();
  // New texts stand in the direction they were created with, so they are turned once all of them
  // exist.
  if (TextLooksAtCamera) SetTextLooksAtCamera();
}

void TCustomGraphic::ClearScene() {
  // The selection holds IDs of constructions that are about to go.
  FCadDocument->FangTool().SelectedConstr.Clear();
  if (TUniversalCADObject* floor = FCadDocument->CurrentFloor(); floor != nullptr && floor->ChildList() != nullptr)
    floor->ChildList()->Clear();
  // Both pointers would otherwise refer to removed objects.
  FCadDocument->SetCurrentGroup(nullptr);
  FCadDocument->SetCurrentConstruction(nullptr);
}

void TCustomGraphic::ResetView() {
  // The order matters: InitView starts from the reset matrix, and the texts follow the orientation
  // that results.
  View().Reset_Matrix();
  InitView();
  if (TextLooksAtCamera) SetTextLooksAtCamera();
}

// Makes the text's plane face the camera and keeps its place in space. The insertion point is
// stored in coordinates of the text's own extrusion, so it is taken to world coordinates with the
// old extrusion and back with the new one; setting the extrusion earlier would move the text. The
// angle is that of the camera's x axis in the new plane, so the line reads level on screen.
void TurnTextToCamera(TMText_& aText, const Matrix& aOrientation, double aExtraAngle) {
  const TPoint3D zAxis = InverseMatrixZAxis(aOrientation);
  const TPoint3D xAxis = InverseMatrixXAxis(aOrientation);
  const double angle = VectorAngleXY(WcsToOcsPoint(zAxis, xAxis));
  const TPoint3D world = aText.P1().FromOcsToWcs(aText.Extrusion());
  aText.SetP1(WcsToOcsPoint(zAxis, world));
  aText.SetAngle(angle + aExtraAngle);
  aText.SetExtrusion(zAxis);
  aText.ForceRebuildExtents();
}

void TCustomGraphic::SetTextLooksAtCamera(TUniversalCADObject* aGroup) {
  if (aGroup == nullptr || aGroup->ChildList() == nullptr) return;
  const Matrix orientation = View().GetCurrentOCS();
  for (int i = 0; i < aGroup->ChildList()->Count(); ++i) {
    TCAD_EntityList* list = aGroup->ChildList()->Get(i)->Entities();
    for (int k = 0; list != nullptr && k < list->Count(); ++k)
      if (auto* text = dynamic_cast<TMText_*>(list->GetItem(k))) TurnTextToCamera(*text, orientation, 0.0);
  }
}

void TCustomGraphic::SetTextLooksAtCamera() {
  TUniversalCADList& floors = FCadDocument->Floors();
  for (int f = 0; f < floors.Count(); ++f) {
    TUniversalCADList* groups = floors.Get(f)->ChildList();
    for (int g = 0; groups != nullptr && g < groups->Count(); ++g) SetTextLooksAtCamera(groups->Get(g));
  }
}

namespace {
// The perspective fit refines the scale through the projection of the camera as the last pass
// left it; the scene buffer takes it from the camera without drawing a frame.
void ProjectionFrame(TCAD_View& aView) { aView.Buffer().TakeCameraProjection(); }

// In perspective the extent on screen depends on the camera's distance, so the first pass works
// with the earlier projection and the second refines the result with the one the first has left.
// Without perspective a single fit is enough. Pending events run when a host is given; pictures
// pass none.
void FitPerspective(TCAD_View& aView, const std::function<void()>& aFit, IViewHost* aHost) {
  if (aView.ClientAreaCamera().CameraStyle != TGLCameraStyle::csPerspective) {
    aFit();
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    if (aHost != nullptr) aHost->ProcessPendingEvents();
    ProjectionFrame(aView);
    aFit();
  }
}
}  // namespace

void TCustomGraphic::ZoomAll() {
  FitPerspective(View(), [this] { FCadDocument->Zoom().Zoom_Alles(); }, FHost.get());
  ApplyZoomLimits();
}

void TCustomGraphic::ApplyZoomLimits() {
  // The limits stay -1 in the whole program, so neither branch acts; kept as the view defines it.
  TCADCamera& camera = View().ClientAreaCamera();
  if (FZoomLimitMin > 0 && FZoomLimitMin < camera.SceneScale) camera.SceneScale = FZoomLimitMin;
  if (FZoomLimitMax > 0 && FZoomLimitMax > camera.SceneScale) camera.SceneScale = FZoomLimitMax;
}

void TCustomGraphic::Zoom(double aFactor) {
  View().Zoom(aFactor);
  ApplyZoomLimits();
}

void TCustomGraphic::ZoomConstructionsById(const TIntegerList* aIdList) {
  if (aIdList == nullptr || aIdList->Count() == 0) return;
  TUniversalCADObject* floor = FCadDocument->CurrentFloor();
  if (floor == nullptr || floor->ChildList() == nullptr) return;
  // The box starts inside out, so that the first construction with an extent sets all six limits.
  TPoint3D emax{-1e300, -1e300, -1e300};
  TPoint3D emin{1e300, 1e300, 1e300};
  bool any = false;
  for (int i = 0; i < aIdList->Count(); ++i)
    if (TUniversalCADObject* o = floor->ChildList()->SearchObjectByID(aIdList->Get(i), false)) {
      o->UpdateLimits(emax, emin, true);
      any = true;
    }
  // A box still inside out means that the constructions found have no extent; then the view stays
  // as it is.
  if (!any || emin.x > emax.x) return;
  FitPerspective(View(), [&] { View().Zoom_SelectedNew(FCadDocument->CurrentSpace(), emin, emax); }, FHost.get());
  ApplyZoomLimits();
}

void TCustomGraphic::ZoomConstructionsById(const TConstructionList* aConstructionList) {
  if (aConstructionList == nullptr) return;
  TIntegerList ids;
  for (TUniversalCADObject* o : *aConstructionList)
    if (o != nullptr) ids.NewItem(o->ID());
  ZoomConstructionsById(&ids);
}

// ------------------------------------------------------------------ pictures

TRGBAPicture TCustomGraphic::RenderPicture(int aWidth, int aHeight, double aZoomFactor, bool aScale) {
  // The document's own image output leaves the before-render hook out; the picture of a graphic
  // needs it for the backdrop and the axis cross, so the frame is drawn through a view of its own.
  TCAD_Document& doc = *FCadDocument;
  auto off = std::make_unique<TCAD_View>();
  off->SetScrollsVisible(false);
  off->Resize(aWidth, aHeight);
  off->UpdateLimit = [&doc](bool t, TCAD_ViewDimensions& l) { doc.UpdateTLimit(t, l); };
  off->OnBeforeRender = [&doc](TRenderContextInfo& rci, bool s, bool c) { doc.DoBeforeRender(rci, s, c); };
  off->OnRender = [&doc](TRenderContextInfo& rci, bool s, bool c) { doc.Render(rci, s, c); };
  // A picture's context lives for one frame: the texts' glyph lists made in it go at its end,
  // while it still exists.
  off->OnAfterRender = [&doc](TRenderContextInfo& rci, bool, bool) {
    if (TTextFontManager* fonts = doc.GetTextFontManager()) fonts->DropContext(rci.GL);
  };
  TCAD_View& on = View();
  off->ClientAreaCamera().Assign(on.ClientAreaCamera());
  // Assign brings over the state of the root on screen; the hook is kept aside and put back so
  // that this view draws through its own callbacks.
  TGLOnBaseRootRender ownHook = off->RootGLObject().OnRender;
  off->RootGLObject().Assign(on.RootGLObject());
  off->RootGLObject().OnRender = std::move(ownHook);
  off->SetClientAreaColor(on.ClientAreaColor());
  struct TDropLights {
    TCAD_View& v;
    // Declared after the view, so it is destroyed before it and takes the lights away on every way
    // out, an exception included.
    ~TDropLights() { v.RemoveAllLightSources(); }
  } dropLights{*off};
  // With aScale off the copied camera is used as it stands and aZoomFactor has no effect.
  if (aScale) {
    FitPerspective(*off, [&] { off->Zoom_Alles(doc.CurrentSpace()); }, nullptr);
    off->Zoom(aZoomFactor);
  }
  TRGBAPicture picture = RenderViewPicture(*off, aWidth, aHeight, 300);
  picture.DotsPerInch = 300;
  return picture;
}

void TCustomGraphic::DrawToBitmap(QImage& aBitmap, double aZoomFactor) {
  // The incoming image lends its size and is then replaced, so the caller must create it with the
  // wanted width and height.
  aBitmap = PictureToImage(RenderPicture(aBitmap.width(), aBitmap.height(), aZoomFactor, true));
}

void TCustomGraphic::DrawToMetafile(TMetafile& aMetafile, double aZoomFactor) {
  aMetafile.Picture = RenderPicture(aMetafile.Width, aMetafile.Height, aZoomFactor, true);
  aMetafile.BitsPerPixel = PictureBitsForDeviceDepth(aMetafile.DeviceBitsPerPixel);
}

// ------------------------------------------------------------------ constructions

TUniversalCADObject* TCustomGraphic::AddConstruction(const std::string& aGroupName,
                                                     const std::string& aConstructionName, bool aPickable,
                                                     std::int32_t aSortOrder) {
  TCAD_Document& doc = *FCadDocument;
  // An empty group name means the current group, which must then exist. A known name is reused, an
  // unknown one gets a new group.
  if (!aGroupName.empty()) {
    TUniversalCADList& groups = *doc.CurrentFloor()->PrepareChildList();
    const int index = groups.IndexOfName(aGroupName);
    if (index < 0) {
      TUniversalCADObject* group = groups.NewGroup(aGroupName);
      // The tree starts every group with a standard construction; a graphic's groups hold only
      // the constructions it creates, so that "Main" comes first.
      if (group->ChildList() != nullptr) group->ChildList()->Clear();
      doc.SetCurrentGroup(group);
      group->ShellFang = aPickable;
    } else {
      doc.SetCurrentGroup(groups.Get(index));
    }
  }
  TUniversalCADObject* group = doc.CurrentGroup();
  // A construction is created at every call, even when the name is already there, so several may
  // share a name and differ by sort order.
  TUniversalCADObject* construction = group->PrepareChildList()->NewConstruction(aConstructionName);
  doc.SetCurrentConstruction(construction);
  construction->ShellFang = aPickable;
  construction->SortOrder = aSortOrder;
  // One pickable construction makes its group pickable; a later one that is not pickable does not
  // take that back.
  if (aPickable) group->ShellFang = true;
  return construction;
}

// ------------------------------------------------------------------ entity methods

TCircle_* TCustomGraphic::NewCircle(const TPoint3D& aExtrusion, int aColor, const TPoint3D& aCentre, double aRadius,
                                    double aThickness, int aSegments) {
  // Lengths and points are multiplied by s on the way in, as in the methods below: at a scale of
  // 0.01 a radius of 25 becomes 0.25. The centre is in the own coordinates of aExtrusion.
  const double s = GetScale();
  // The colour is no argument of AddCircle: the document's current index must be set before the
  // entity is added.
  FCadDocument->SetCurrentColIndex(static_cast<std::int16_t>(aColor));
  TCircle_* circle = AddCircle(CurrentEntities(), s, 0, aExtrusion, aThickness * s, aCentre.Scale(s), aRadius * s);
  circle->SetSegments(aSegments);
  return circle;
}

TArrow_* TCustomGraphic::NewArrow(const TPoint3D& aExtrusion, int aColor, const TPoint3D& P1, double aShaftRadius,
                                  double aTipRadius, double aShaftLength, double aTipLength, int aSegments,
                                  const std::string& aBrush) {
  const double s = GetScale();
  FCadDocument->SetCurrentColIndex(static_cast<std::int16_t>(aColor));
  // AddArrow takes the tip length before the shaft length, the reverse of the order in this
  // method's parameters.
  TArrow_* arrow = AddArrow(CurrentEntities(), 1, s, 0, aExtrusion, aSegments, aShaftRadius * s, aTipRadius * s,
                            aTipLength * s, aShaftLength * s, P1.Scale(s));
  if (!aBrush.empty()) arrow->SetPrivateBrush(aBrush);
  return arrow;
}

TRoundArrow_* TCustomGraphic::NewRoundArrow(const TPoint3D& aExtrusion, int aColor, const TPoint3D& aCentre,
                                            double aStartAngle, double aEndAngle, double aRadius, double aShaftRadius,
                                            double aTipRadius, double aTipLength, int aSegments) {
  const double s = GetScale();
  FCadDocument->SetCurrentColIndex(static_cast<std::int16_t>(aColor));
  return AddRoundArrow(CurrentEntities(), 1, s, 0, aExtrusion, aSegments, aStartAngle, aEndAngle, aRadius * s,
                       aShaftRadius * s, aTipRadius * s, aTipLength * s, aCentre.Scale(s));
}

TSphere_* TCustomGraphic::NewSphere(int aColor, const TPoint3D& aCentre, double aRadius) {
  const double s = GetScale();
  FCadDocument->SetCurrentColIndex(static_cast<std::int16_t>(aColor));
  TSphere_* sphere = AddSphere(CurrentEntities(), 0, TPoint3D{0, 0, 1}, aCentre.Scale(s), aRadius * s);
  sphere->SetLineWidth(1);
  sphere->EnableLightning(false);
  return sphere;
}

TLight_* TCustomGraphic::NewLight(const TPoint3D& aPosition, bool aShining, float aLinearAttenuation,
                                  float aQuadraticAttenuation, float aSpotCutOff, float aSpotExponent,
                                  float aConstAttenuation, TColor aSpecular, TColor aDiffuse, TColor aAmbient,
                                  TLightStyle aLightStyle, const TPoint3D& aSpotDirection) {
  FCadDocument->SetCurrentColIndex(7);
  // Of these values just the position is scaled; the attenuation goes on as given, so it acts on
  // scaled distances.
  return AddLight(CurrentEntities(), 1, GetScale(), 0, aPosition.Scale(GetScale()), aShining, aLinearAttenuation,
                  aQuadraticAttenuation, aSpotCutOff, aSpotExponent, aConstAttenuation, aSpecular, aDiffuse, aAmbient,
                  aLightStyle, aSpotDirection);
}

TLine_* TCustomGraphic::NewLine(int aColor, const TPoint3D& P1, const TPoint3D& P2, std::uint8_t aLineWidth) {
  const double s = GetScale();
  FCadDocument->SetCurrentColIndex(static_cast<std::int16_t>(aColor));
  TLine_* line = AddLine(CurrentEntities(), s, 0, TPoint3D{0, 0, 1}, 0.0, P1.Scale(s), P2.Scale(s));
  line->SetLineWidth(aLineWidth);
  line->EnableLightning(false);
  return line;
}

TMText_* TCustomGraphic::NewText(const TPoint3D& aExtrusion, int aColor, const TPoint3D& aInsertion,
                                  const std::string& aText, double aHeight, int aAttachment, double aRotation) {
  const double s = GetScale();
  FCadDocument->SetCurrentColIndex(static_cast<std::int16_t>(aColor));
  // The insertion point is in the own coordinates of aExtrusion; the format code put before the
  // text selects upright Arial of normal weight.
  const TPoint3D p = aInsertion.Scale(s);
  TMText_* text = AddMText(CurrentEntities(), 1, s, 0, aExtrusion, 0.0, aRotation, p, p,
                           "\\fArial|b0|i0|c0|p34;" + aText, "", aHeight * s, 1000.0, 1.0, 1.0, 1.0, 0.0,
                           static_cast<std::uint8_t>(aAttachment), 0, 0);
  text->EnableLightning(false);
  return text;
}

TInsert_* TCustomGraphic::NewInsert(const std::string& aBlockName, const TPoint3D& aExtrusion,
                                    const TPoint3D& aInsertion, const TPoint3D& aScale, double aThickness,
                                    double aRotation) {
  const double s = GetScale();
  // aRotation comes in degrees and goes on in radians (90 becomes about 1.571); aScale is a set of
  // factors and is not multiplied by s.
  return AddInsert(CurrentEntities(), 1, s, 0, aExtrusion, aThickness * s, aInsertion.Scale(s), aScale,
                   aRotation * std::numbers::pi / 180.0, 0.0, 0.0, 0, 1, 1, aBlockName);
}

TLWPolyline_* TCustomGraphic::NewPolyline(const TPoint3D& aExtrusion, int aColor, const TPointList& aPoints,
                                          double aThickness, const TBulgeList* aBulges, bool aClose) {
  if (aPoints.empty()) return nullptr;
  const double s = GetScale();
  TPointList points = aPoints;
  TBulgeList bulges = aBulges != nullptr ? *aBulges : TBulgeList{};
  const auto same = [](const TPoint3D& a, const TPoint3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  // The closing point is added when it is not there already, and its bulge with it, so that both
  // lists keep the same length: 3 points with 3 bulges become 4 and 4.
  if (aClose && !same(points.front(), points.back())) {
    points.push_back(points.front());
    if (!bulges.empty()) bulges.push_back(bulges.front());
  }
  // Also true for points that the caller closed already, whatever aClose says, and for a single
  // point.
  const bool closed = same(points.front(), points.back());
  // The outline is flat in its own plane: the first point's z becomes the elevation of all, and
  // the z of the others is dropped.
  const double elevation = s * points.front().z;
  for (TPoint3D& p : points) p = TPoint3D{p.x * s, p.y * s, 0.0};
  FCadDocument->SetCurrentColIndex(static_cast<std::int16_t>(aColor));
  return AddLWPolyLine(CurrentEntities(), s, 0, aExtrusion, aThickness * s, points, bulges, elevation, 1.0,
                       closed ? 1 : 0);
}

// ------------------------------------------------------------------ hover, click, wheel

void TCustomGraphic::DefaultConstructionsAtPoint(int x, int y, TIntegerList& aIds) {
  // Picking needs a projection; until the view has one, the list stays as it was.
  if (!View().HasProjection()) return;
  FCadDocument->FangTool().IsConstructionAtPoint(x, y, &aIds);
}

void TCustomGraphic::CollectConstructions(const TIntegerList& aIds, TConstructionList& aList) const {
  TUniversalCADObject* floor = FCadDocument->CurrentFloor();
  if (floor == nullptr || floor->ChildList() == nullptr) return;
  for (int i = 0; i < aIds.Count(); ++i) {
    // IDs without a construction on the current floor are skipped, doubles are taken once, and the
    // order of the hits is kept, since PickConstruction takes the first.
    TUniversalCADObject* o = floor->ChildList()->SearchObjectByID(aIds.Get(i), false);
    if (o != nullptr && std::find(aList.begin(), aList.end(), o) == aList.end()) aList.push_back(o);
  }
}

TUniversalCADObject* TCustomGraphic::PickConstruction(const TConstructionList* aList) {
  return aList == nullptr || aList->empty() ? nullptr : aList->front();
}

void TCustomGraphic::DoCadSelected(TUniversalCADObject* aConstruction) {
  if (OnCadSelected) OnCadSelected(aConstruction);
}

void TCustomGraphic::ShowHintText(const std::string& aText) {
  // The host is called when the text changes, not at every mouse move over the same construction.
  if (FHintText != aText) {
    FHintText = aText;
    FHost->ShowHint(aText);
  }
}

void TCustomGraphic::HideHintText() {
  FHintText.clear();
  FHost->HideHint();
}

void TCustomGraphic::DoMouseMoving(void* /*Sender*/, int Shift, int X, int Y) {
  // While the user turns the view the texts follow the camera; no pick while any drag runs.
  TCAD_Zoom& zoom = FCadDocument->Zoom();
  if (TextLooksAtCamera && zoom.ZoomStatus() == TCADZoom_Status::zsRotateNew) SetTextLooksAtCamera();
  if (zoom.ZoomStatus() != TCADZoom_Status::zsNothing ||
      zoom.MouseInteraction().CurrentState() != TMouseInteraction::TCursorState::csNone)
    return;
  TCAD_View& view = View();
  if (view.ViewStatus() != TCADViewStatus::vsNothing || view.PanActive()) return;
  bool handled = false;
  // The derived graphic sees every move that gets here; the throttle comes after it and slows just
  // the search for constructions.
  DoMouseMove(Shift, X, Y, handled);
  if (handled) return;
  if (!FHintThrottle.Ready()) return;
  TIntegerList ids;
  ConstructionsAtPoint(X, Y, ids);
  TConstructionList list;
  if (ids.Count() > 0) CollectConstructions(ids, list);
  TUniversalCADObject* chosen = PickConstruction(&list);
  TCAD_Fang& fang = FCadDocument->FangTool();
  if (chosen != nullptr) {
    std::string text;
    GetConstructionHint(chosen, text);
    ShowHintText(text);
    if (chosen->CanMove) {
      if (HighlightConstructions) {
        fang.HighlightedConstr.Clear();
        fang.HighlightedConstr.NewItem(chosen->ID());
      }
      FHost->SetCursor(GetConstructionCursor(chosen));
    }
  } else {
    HideHintText();
    if (HighlightConstructions) {
      fang.HighlightedConstr.Clear();
      FHost->Invalidate();
    }
    FHost->SetCursor(crDefault);
  }
}

void TCustomGraphic::ClickAt(int X, int Y) {
  TCAD_Fang& fang = FCadDocument->FangTool();
  // The selection list carries the hits to ConstructionsSelected, which reduces them to the one
  // chosen.
  fang.SelectedConstr.Clear();
  ConstructionsAtPoint(X, Y, fang.SelectedConstr);
  ConstructionsSelected();
}

void TCustomGraphic::ConstructionsSelected() {
  FHost->SetFocus();
  TCAD_Fang& fang = FCadDocument->FangTool();
  TConstructionList list;
  CollectConstructions(fang.SelectedConstr, list);
  TUniversalCADObject* chosen = PickConstruction(&list);
  // The hits are already copied to the list above, so the selection can be emptied and given the
  // chosen ID, if that construction can move.
  fang.SelectedConstr.Clear();
  if (chosen != nullptr && chosen->CanMove) fang.SelectedConstr.NewItem(chosen->ID());
  // Called with null when nothing was hit, so overrides must accept that. It comes last because a
  // handler may rebuild the scene and thereby delete the chosen construction.
  ConstructionClicked(chosen);
}

void TCustomGraphic::DocumentMouseDown(TMouseButton Button, int Shift, int X, int Y) {
  if (View().ViewStatus() != TCADViewStatus::vsNothing || View().PanActive()) return;
  bool handled = false;
  DoMouseDown(Button, Shift, X, Y, handled);
}

void TCustomGraphic::DocumentMouseUp(TMouseButton Button, int Shift, int X, int Y) {
  // Ending a pan or another view action must not count as a click.
  if (View().ViewStatus() != TCADViewStatus::vsNothing || View().PanActive()) return;
  bool handled = false;
  DoMouseUp(Button, Shift, X, Y, handled);
  // A left click picks the construction under the pointer.
  if (!handled && Button == TMouseButton::mbLeft) ClickAt(X, Y);
}

bool TCustomGraphic::FormMouseWheel(int x, int y, int aDelta) {
  if (!FWheelZoom) return false;
  if (x < 0 || y < 0 || x > FHost->Width() || y > FHost->Height()) return false;
  if (aDelta > 0)
    ZoomIn();
  else
    ZoomOut();
  return true;
}

// ------------------------------------------------------------------ highlight and lookup

void TCustomGraphic::ReplaceSelection(const std::vector<std::int32_t>& aIds) {
  // Highlighting uses the same list as selecting, so it replaces the user's selection; an empty ID
  // list removes the highlight.
  TIntegerList& selected = FCadDocument->FangTool().SelectedConstr;
  selected.Clear();
  for (std::int32_t id : aIds) selected.NewItem(id);
  FHost->Invalidate();
}

namespace {
TUniversalCADList* FloorGroups(TCAD_Document& aDoc) {
  TUniversalCADObject* floor = aDoc.CurrentFloor();
  return floor != nullptr ? floor->ChildList() : nullptr;
}
}  // namespace

// Highlights the constructions of the group, not the group itself; null or an empty group clears
// the highlight. The two overloads below lean on this when they find nothing.
void TCustomGraphic::HighlightGroup(TUniversalCADObject* aGroup) {
  std::vector<std::int32_t> ids;
  if (aGroup != nullptr && aGroup->ChildList() != nullptr)
    for (int i = 0; i < aGroup->ChildList()->Count(); ++i) ids.push_back(aGroup->ChildList()->Get(i)->ID());
  ReplaceSelection(ids);
}

void TCustomGraphic::HighlightGroup(const std::string& aName) {
  TUniversalCADList* groups = FloorGroups(*FCadDocument);
  HighlightGroup(groups != nullptr ? groups->SearchObjectByName(aName, true, false) : nullptr);
}

void TCustomGraphic::HighlightGroup(std::int32_t aSortOrder) {
  TUniversalCADList* groups = FloorGroups(*FCadDocument);
  HighlightGroup(groups != nullptr ? groups->SearchObjectBySortOrder(aSortOrder, true) : nullptr);
}

void TCustomGraphic::HighlightConstruction(TUniversalCADObject* aConstruction) {
  std::vector<std::int32_t> ids;
  if (aConstruction != nullptr) ids.push_back(aConstruction->ID());
  ReplaceSelection(ids);
}

// Unlike the group versions, a name that is not found leaves the current highlight in place. The
// first match in group order wins.
void TCustomGraphic::HighlightConstruction(const std::string& aName) {
  TUniversalCADList* groups = FloorGroups(*FCadDocument);
  if (groups == nullptr) return;
  for (int i = 0; i < groups->Count(); ++i) {
    TUniversalCADList* children = groups->Get(i)->ChildList();
    if (children == nullptr) continue;
    if (TUniversalCADObject* o = children->SearchObjectByName(aName, true, false)) {
      HighlightConstruction(o);
      return;
    }
  }
}

void TCustomGraphic::HighlightConstruction(std::int32_t aSortOrder) {
  TUniversalCADList* groups = FloorGroups(*FCadDocument);
  if (groups == nullptr) return;
  for (int i = 0; i < groups->Count(); ++i) {
    TUniversalCADList* children = groups->Get(i)->ChildList();
    if (children == nullptr) continue;
    if (TUniversalCADObject* o = children->SearchObjectBySortOrder(aSortOrder, true)) {
      HighlightConstruction(o);
      return;
    }
  }
}

void TCustomGraphic::HighlightConstruction(const std::string& aName1, const std::string& aName2) {
  std::vector<std::int32_t> ids;
  if (TUniversalCADList* groups = FloorGroups(*FCadDocument)) {
    for (const std::string* name : {&aName1, &aName2})
      if (TUniversalCADObject* o = groups->SearchObjectByName(*name, false, false)) ids.push_back(o->ID());
  }
  ReplaceSelection(ids);
}

void TCustomGraphic::HighlightConstruction(std::int32_t aSortOrder1, std::int32_t aSortOrder2) {
  std::vector<std::int32_t> ids;
  if (TUniversalCADList* groups = FloorGroups(*FCadDocument)) {
    for (int i = 0; i < groups->Count(); ++i) {
      TUniversalCADList* children = groups->Get(i)->ChildList();
      if (children == nullptr) continue;
      // There is no stop at the first match: a group can add one construction per sort order, so
      // equal tags in several groups light up together.
      for (std::int32_t order : {aSortOrder1, aSortOrder2})
        if (TUniversalCADObject* o = children->SearchObjectBySortOrder(order, true)) ids.push_back(o->ID());
    }
  }
  ReplaceSelection(ids);
}

void TCustomGraphic::ClearHighlight(bool aIncludingChoosed) {
  FCadDocument->FangTool().SelectedConstr.Clear();
  if (!aIncludingChoosed) return;
  // The callback returns false so that the walk covers all objects instead of stopping at the
  // first.
  FCadDocument->Floors().AnyObject([](TUniversalCADObject& o) {
    if (o.TypID() == TypConstruction && o.Entities() != nullptr) o.Entities()->ChooseAll(false);
    return false;
  });
}

TUniversalCADObject* TCustomGraphic::GetConstruction(std::int32_t aSortOrder, const void* aData,
                                                     TUniversalCADObject* aGroup) {
  const auto search = [&](TUniversalCADObject* group) -> TUniversalCADObject* {
    if (group == nullptr || group->ChildList() == nullptr) return nullptr;
    for (int i = 0; i < group->ChildList()->Count(); ++i) {
      TUniversalCADObject* o = group->ChildList()->Get(i);
      // Both must match, as constructions can share a sort order and differ in the data they stand
      // for.
      if (o->SortOrder == aSortOrder && o->Data == aData) return o;
    }
    return nullptr;
  };
  if (aGroup != nullptr) return search(aGroup);
  if (TUniversalCADList* groups = FloorGroups(*FCadDocument))
    for (int i = 0; i < groups->Count(); ++i)
      if (TUniversalCADObject* o = search(groups->Get(i))) return o;
  return nullptr;
}

}  // namespace korvant
