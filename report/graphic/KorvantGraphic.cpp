#include "report/graphic/KorvantGraphic.h"

#include <cmath>
#include <algorithm>
#include <filesystem>

#include "cad/entities/mesh/MeshFileFormats.h"
#include "cad/entities/mesh/OBJFile.h"
#include "core/CustomUnitsRecords.h"
#include "core/FormatText.h"
#include "core/WinColors.h"
#include "persist/KorvantUtils.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {
const char* const cModelFormatUnknown =
    "The product model %s is not drawn: no reader of this program knows its format (%s).";
}  // namespace

std::string DimensionLengthText(double aMillimetres) {
  return TLengthRecord::ConvertedValueAsString(aMillimetres, TLengthUnit::lu_mm, TLengthRecord::GetGlobalUnit(), false,
                                               true);
}

TKorvantGraphic::TKorvantGraphic(std::unique_ptr<IViewHost> aHost)
    : TCustomGraphic(std::move(aHost), nullptr), FDataModule(std::make_unique<TdmKorvantGraphic>()) {
  Document().SetMaterialLibrary(&FDataModule->MaterialLibrary());
  SetZoomMarginPercent(3.0);
  Document().OnBeforeRender = [this](TRenderContextInfo& rci, bool s, bool c) { DocumentBeforeRender(rci, s, c); };
  View().SetCameraFocallength(1000.0f);
  View().ClientAreaCamera().CameraZDistance = static_cast<float>(GetScale() * 1500.0);
  EnableAutoZoomByMouseWheel();
  // The right button turns the view: tilt -60° … 30° about x, any turn about z.
  Document().Zoom().MouseInteraction().EnableRotateXZ(-60, 30, -3600, 3600, 1.0, TMouseButton::mbRight);
  HighlightConstructions = true;
  TextLooksAtCamera = true;
  Document().Fang().SelectionColor = 30;
  Document().Fang().HighlightColor = 30;
  FCoordinateAxes = std::make_unique<TCoordinateAxes>(&Document());
  FCoordinateAxes->Position = TCoordinateAxes::TDrawPosition::dpTopLeft;
  Host().HideEditBox();
  Host().OnResetClick = [this] { ResetButtonClick(); };
  Host().PlaceResetButton(Host().Width() - 34 - 8, 8, 34, 34, GetResText("TResCommon.ResetView"));
  Host().SetResetGlyph(TdmKorvantGraphic::ResetViewGlyph());
}

TKorvantGraphic::~TKorvantGraphic() { Host().OnResetClick = nullptr; }

void TKorvantGraphic::LoadResStrings() {
  Host().PlaceResetButton(Host().Width() - 34 - 8, 8, 34, 34, GetResText("TResCommon.ResetView"));
}

void TKorvantGraphic::InitView() {
  // The standard direction: turned 45° about the vertical, then tilted so that the eye looks
  // down from 30° above the horizon with z pointing up on screen. The CAD view turns its root
  // about the fixed axes, so the turn about z comes first.
  View().RotateAxis(TPoint3D{0, 0, 1}, -45.0);
  View().RotateAxis(TPoint3D{1, 0, 0}, -60.0);
  Document().Zoom().RotateNew_ResetAngles();
}

void TKorvantGraphic::BeforeBuild() { FMainConstruction = AddConstruction("Main", "Main", false, 0); }

void TKorvantGraphic::AfterBuild() {
  // Moves the first construction after "Main" to the end; with fewer than two nothing moves.
  if (TUniversalCADObject* group = Document().CurrentGroup(); group != nullptr && group->ChildList() != nullptr) {
    TUniversalCADList& children = *group->ChildList();
    if (children.Count() >= 2) children.Move(1, children.Count() - 1);
  }
  View().ReSetCamera(false);
}

TUniversalCADObject* TKorvantGraphic::PickConstruction(const TConstructionList* aList) {
  return aList == nullptr ? nullptr : aList->GetByFirstSortOrder();
}

void TKorvantGraphic::SetTextLooksAtCamera() {
  TCustomGraphic::SetTextLooksAtCamera();
  FCoordinateAxes->RotateTextToCamera();
}

void TKorvantGraphic::SetMainConstruction() { Document().SetCurrentConstruction(FMainConstruction); }

void TKorvantGraphic::BuildLight() {
  // Two spots high above the connection, on opposite diagonals, each shining at the origin.
  for (const TPoint3D& at : {TPoint3D{-1000, -1000, 2500}, TPoint3D{1000, 1000, 2500}}) {
    NewLight(at, true, 0, 0, 180, 0, 5, cl3DLight, cl3DLight, cl3DLight, TLightStyle::lsSpot,
             (at * -1.0).Normalize());
  }
}

void TKorvantGraphic::DocumentBeforeRender(TRenderContextInfo& rci, bool RenderSelf, bool RenderChildren) {
  IGLFacade& gl = *rci.GL;
  gl.MatrixMode(gl::MODELVIEW);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(gl::PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  rci.GLStates.Disable(gl::DEPTH_TEST);
  rci.GLStates.Disable(gl::LIGHTING);
  gl.Begin(gl::QUADS);
  gl.Color4f(210 / 255.0f, 215 / 255.0f, 242 / 255.0f, 1.0f);
  gl.Vertex3f(-1, -1, 0);
  gl.Vertex3f(1, -1, 0);
  gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
  gl.Vertex3f(1, 1, 0);
  gl.Vertex3f(-1, 1, 0);
  gl.End();
  rci.GLStates.Enable(gl::LIGHTING);
  rci.GLStates.Enable(gl::DEPTH_TEST);
  gl.PopMatrix();
  gl.MatrixMode(gl::MODELVIEW);
  gl.PopMatrix();
  FCoordinateAxes->Render(rci, RenderSelf, RenderChildren);
}

TLWPolyline_* TKorvantGraphic::NewExtrudedOutline(const TPointList& aPoints, const std::string& aBrush,
                                                  double aThickness, const TBulgeList* aBulges, int aDWFlag,
                                                  bool aClose) {
  TLWPolyline_* polyline = NewPolyline(TPoint3D{0, 0, 1}, 0, aPoints, aThickness, aBulges, aClose);
  if (polyline == nullptr) return nullptr;
  polyline->SetDWFlag(aDWFlag);
  polyline->SetPrivateBrush(aBrush);
  return polyline;
}

TFreeForm_* TKorvantGraphic::LoadModelBlock(const std::string& aFileName) {
  // Only a plain file name inside the Common folder: no folder part, nothing leading out of it.
  if (aFileName.empty() || aFileName.find('/') != std::string::npos || aFileName.find('\\') != std::string::npos)
    return nullptr;
  TCAD_BlockList& blocks = Document().Blockliste();
  if (blocks.GetBlockByName(aFileName) != nullptr) return nullptr;
  // A model of a format that no reader knows draws nothing; the catalogue entry is at fault, so
  // say which one rather than draw some other file in its place.
  const std::string extension = std::filesystem::path(aFileName).extension().string();
  if (extension.size() < 2 || MeshFormatRegistry().FindExt(extension.substr(1)) == nullptr) {
    FModelMessages.push_back(Format(GetResText("TResCommon.ModelFormatUnknown", cModelFormatUnknown),
                                    {aFileName, extension.empty() ? std::string("-") : extension}));
    return nullptr;
  }
  const std::string path = ConfinedModelFile(TKorvantUtils::CommonPath(), aFileName, false);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  // Read into a free form of its own first, so that a damaged file leaves no empty block behind.
  auto probe = std::make_unique<TCAD_EntityList>(&Document(), TEntityListType::eltBlock);
  TFreeForm_* loaded = AddFreeForm(*probe, false, TPoint3D{0, 0, 0}, TPoint3D{0, 0, 1});
  try {
    loaded->LoadFromFile(path);
  } catch (const std::exception& e) {
    FModelMessages.push_back(aFileName + ": " + e.what());
    return nullptr;
  }
  TCAD_Block* block = blocks.NewItem();
  block->SetBlockName(aFileName);
  auto taken = probe->RemoveEntity(loaded, false);
  TFreeForm_* form = static_cast<TFreeForm_*>(block->EntityList().AddEntityWithParent(std::move(taken)));
  form->SetColIndex(152);
  return form;
}

TInsert_* TKorvantGraphic::NewBlockInsert(const std::string& aBlockName, const TPoint3D& aPosition,
                                          double aRotation) {
  if (aBlockName.empty() || Document().Blockliste().GetBlockByName(aBlockName) == nullptr) return nullptr;
  const double s = GetScale();
  return NewInsert(aBlockName, TPoint3D{0, 0, 1}, aPosition, TPoint3D{s, s, s}, 0.0, aRotation);
}

void TKorvantGraphic::NewDimension(const TPoint3D& P1, const TPoint3D& P2, const std::string& aText,
                                   const TPoint3D& aDirection) {
  if (P1 == P2) return;
  const TPoint3D e1 = P1 + aDirection * 72.0;
  const TPoint3D e2 = P2 + aDirection * 72.0;
  NewLine(7, P1, e1, 1);
  NewLine(7, P2, e2, 1);
  for (const TPoint3D& end : {e1, e2}) {
    TSphere_* sphere = NewSphere(7, end, 3);
    sphere->SetSegments(8);
  }
  NewLine(7, e1, e2, 1);
  const double L = P1.Distance(P2);
  const double h = std::min(L + 8, 48.0);
  const std::string text = aText.empty() ? DimensionLengthText(L) : aText;
  TMText_* label = NewText({0, 0, 1}, 7, P1.Middle(P2) + aDirection * 90.0, text, h, 5, 0.0);
  // Set off along the direction by half its extent, so that its near edge keeps clear of the line.
  label->ForceRebuildExtents();
  const std::vector<TPoint3D>& corners = label->ExtentPoints();
  if (corners.size() >= 4) label->Move_(aDirection * (corners[0].Distance(corners[3]) / 2));
}

void TKorvantGraphic::ShowEdit(IGraphicEditor& aEditor, std::int32_t aTag) {
  aEditor.InitCxCurrencyEdit_Grafik(Host(), aTag);
  const TPoint p = Host().CursorPos();
  Host().ShowEditBox(p.X - Host().EditBoxWidth() / 2, p.Y - Host().EditBoxHeight() / 2);
  Host().SetFocus();
}

void TKorvantGraphic::HideEdit() { Host().HideEditBox(); }

}  // namespace korvant
