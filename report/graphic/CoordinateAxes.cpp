/*
 * Draws a small three-axis cross into a corner, an edge or the centre of a host view from a
 * document of its own. Build turns the stored directions, colours, letters and visibility flags
 * into arrows, cones and texts; Render places that document in the viewport and turns it with the
 * host view's matrix. The setters store values without touching the built scene, so a Build must
 * follow them, which SetVisibility can run itself. Letters made by Build start in their stored
 * direction and face the camera after RotateTextToCamera.
 */
#include "report/graphic/CoordinateAxes.h"

#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/solids/CADArrows.h"
#include "report/graphic/CustomGraphic.h"
#include "report/graphic/KorvantGraphicDataModule.h"

namespace korvant {

namespace {
constexpr double AxisShaftRadius = 1.0 / 30.0;
const char* const AxisGroupName = "CoordinateAxes_";
}  // namespace

TCoordinateAxes::TCoordinateAxes(TCAD_Document* aCadDocument)
    : FParentCadDocument(aCadDocument), FCadDocument(std::make_unique<TCAD_Document>()) {
  FCadDocument->New(true);
  FCadDocument->SetTextFontManager(GraphicFontManager());
  // Directions and visibility are filled before the one Build below, so SetVisibility is told not
  // to rebuild.
  SetDirectionsArrow({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  SetDirectionsText({0, 0, 1}, {0, 0, 1}, {0, 0, 1});
  SetVisibility(true, true, true, false);
  Build();
}

TCoordinateAxes::~TCoordinateAxes() = default;

// Stores the directions reversed and at unit length. The half turn in Render cancels the reversal
// in screen x and y, while depth stays reversed, which suits a projection left at identity.
void TCoordinateAxes::SetDirectionsArrow(const TPoint3D& aX, const TPoint3D& aY, const TPoint3D& aZ) {
  FDirectionArrow[0] = (aX * -1.0).Normalize();
  FDirectionArrow[1] = (aY * -1.0).Normalize();
  FDirectionArrow[2] = (aZ * -1.0).Normalize();
}

void TCoordinateAxes::SetDirectionsText(const TPoint3D& aX, const TPoint3D& aY, const TPoint3D& aZ) {
  FDirectionText[0] = aX.Normalize();
  FDirectionText[1] = aY.Normalize();
  FDirectionText[2] = aZ.Normalize();
}

void TCoordinateAxes::SetColorsArrow(int aX, int aY, int aZ) {
  FColorArrow[0] = aX;
  FColorArrow[1] = aY;
  FColorArrow[2] = aZ;
}

void TCoordinateAxes::SetColorsText(int aX, int aY, int aZ) {
  FColorText[0] = aX;
  FColorText[1] = aY;
  FColorText[2] = aZ;
}

void TCoordinateAxes::SetTexts(const std::string& aX, const std::string& aY, const std::string& aZ) {
  FText[0] = aX;
  FText[1] = aY;
  FText[2] = aZ;
}

void TCoordinateAxes::SetEnableLightning(bool aArrows, bool aTexts) {
  FEnableLightningArrows = aArrows;
  FEnableLightningTexts = aTexts;
}

void TCoordinateAxes::SetVisibility(bool aX, bool aY, bool aZ, bool aRebuild) {
  FVisibleAxis[0] = aX;
  FVisibleAxis[1] = aY;
  FVisibleAxis[2] = aZ;
  if (aRebuild) Build();
}

void TCoordinateAxes::Build() {
  TCAD_Document& doc = *FCadDocument;
  TUniversalCADList& groups = *doc.CurrentFloor()->PrepareChildList();
  TUniversalCADObject* group = groups.SearchObjectByName(AxisGroupName, true, false);
  if (group != nullptr) {
    doc.SetCurrentGroup(group);
    // A second Build reuses the group and empties it, so that no older cross stays behind the new
    // one.
    if (group->ChildList() != nullptr) group->ChildList()->Clear();
  } else {
    group = groups.NewGroup(AxisGroupName);
  }
  group->ShellFang = false;
  TUniversalCADObject* construction = group->PrepareChildList()->NewConstruction(AxisGroupName);
  doc.SetCurrentConstruction(construction);
  construction->ShellFang = false;
  TCAD_EntityList& list = *construction->PrepareEntityList();
  for (int axis = 0; axis < 3; ++axis) {
    if (!FVisibleAxis[axis]) continue;
    const TPoint3D dir = FDirectionArrow[axis];
    // The arrow's start in its own object coordinates; the cap closes the shaft's start.
    const TPoint3D startOcs = (dir * AxisShaftRadius).FromWcsToOcs(dir);
    const TPoint3D capDir = dir * -1.0;
    const TPoint3D capCentre = startOcs.FromOcsToWcs(dir).FromWcsToOcs(capDir);
    doc.SetCurrentColIndex(static_cast<std::int16_t>(FColorArrow[axis]));
    // A shaft of 0.45 and a tip of 1/6 begin at 1/30 and end at 0.65, which leaves a gap before
    // the letter at 0.85.
    TArrow_* arrow = AddArrow(list, 1, 1.0, 0, dir, 16, AxisShaftRadius, 1.0 / 15.0, 1.0 / 6.0, 0.45, startOcs);
    arrow->EnableLightning(FEnableLightningArrows);
    // The cone runs back from the shaft's start over a height of 1/30, so its point lies in the
    // origin, where the axes meet.
    TCircle_* cap = AddCircle(list, 1.0, 0, capDir, AxisShaftRadius, capCentre, AxisShaftRadius);
    cap->SetTopRadius(0.0);
    cap->SetDWFlag(DWFlagFilled);
    cap->EnableLightning(FEnableLightningArrows);
    const TPoint3D textDir = FDirectionText[axis];
    const TPoint3D at = (dir * 0.85).FromWcsToOcs(textDir);
    doc.SetCurrentColIndex(static_cast<std::int16_t>(FColorText[axis]));
    TMText_* letter = AddMText(list, 1, 1.0, 0, textDir, 0.0, 180.0, at, at, "\\fArial|b0|i0|c0|p34;" + FText[axis], "",
                               0.4, 0.0, 0.0, 0.0, 0.0, 0.0, 5, 0, 0);
    letter->EnableLightning(FEnableLightningTexts);
  }
}

void TCoordinateAxes::RotateTextToCamera() {
  if (FParentCadDocument == nullptr || FParentCadDocument->CurrentView() == nullptr) return;
  const Matrix orientation = FParentCadDocument->CurrentView()->GetCurrentOCS();
  // The cross is drawn turned by 180° about z, hence the extra half turn.
  FCadDocument->Floors().AnyObject([&orientation](TUniversalCADObject& o) {
    if (o.Entities() != nullptr)
      for (int i = 0; i < o.Entities()->Count(); ++i)
        if (auto* text = dynamic_cast<TMText_*>(o.Entities()->GetItem(i))) TurnTextToCamera(*text, orientation, 180.0);
    // False keeps the walk going, so that the letters of all axes are reached.
    return false;
  });
}

void TCoordinateAxes::Offsets(TDrawPosition aPosition, double aScale, int cx, int cy, double& a, double& b) {
  // One model unit is 80 * scale / size in device coordinates, whose span is 2: at scale 1 and 800
  // pixels that is 0.1, or 40 pixels.
  const double fx = 80.0 * aScale / cx;
  const double fy = 80.0 * aScale / cy;
  a = 0;
  b = 0;
  const int p = static_cast<int>(aPosition);
  if (p < 0 || p > 8) return;
  // Column and row come from the enum's order: dpBottomLeft is 6, so column 0 and row 2, and in an
  // 800 x 800 view at scale 1 both a and b are -0.9.
  switch (p % 3) {
    case 0: a = fx - 1; break;
    case 1: a = -fx / 2; break;
    default: a = 1 - fx; break;
  }
  switch (p / 3) {
    case 0: b = 1 - fy; break;
    case 1: b = -fy / 2; break;
    default: b = fy - 1; break;
  }
}

void TCoordinateAxes::Render(TRenderContextInfo& rci, bool RenderSelf, bool RenderChildren) {
  if (!Visible || rci.buffer == nullptr) return;
  const int cx = rci.buffer->Width();
  const int cy = rci.buffer->Height();
  // Offsets divides by both sizes, so an empty viewport ends here.
  if (cx <= 0 || cy <= 0) return;
  double a = 0;
  double b = 0;
  Offsets(Position, Scale, cx, cy, a, b);
  const double s = Scale;
  IGLFacade& gl = *rci.GL;
  // Expects modelview mode on entry; both matrices are saved here and given back in reverse order
  // at the end.
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(gl::PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(gl::MODELVIEW);
  gl.Translatef(static_cast<float>(a), static_cast<float>(b), 0.0f);
  gl.Scalef(static_cast<float>(80 * s / cx), static_cast<float>(80 * s / cy), static_cast<float>(2 * 80 * s / (cx + cy)));
  gl.Rotatef(180.0f, 0.0f, 0.0f, 1.0f);
  if (FParentCadDocument != nullptr && FParentCadDocument->CurrentView() != nullptr) {
    const TGLMatrixf m = FParentCadDocument->CurrentView()->RootGLObject().LocalMatrix();
    gl.MultMatrixf(m.data());
  }
  FCadDocument->Render(rci, RenderSelf, RenderChildren);
  gl.MatrixMode(gl::PROJECTION);
  gl.PopMatrix();
  gl.MatrixMode(gl::MODELVIEW);
  gl.PopMatrix();
}

}  // namespace korvant
