// The document's tree positions, floor visibility, moving the picked constructions on a raster,
// and the saved snap options.

#include <cmath>
#include <stdexcept>

#include "cad/document/CADDocument.h"

namespace korvant {

namespace {

// The entity kind of plain texts.
constexpr std::uint8_t EntityKindText = 5;

// The single-precision value rounded to the nearest integer, ties to even (kept as a double, so
// no value can overflow an integer type).
double RoundSingle(double aValue) { return std::nearbyint(static_cast<double>(static_cast<float>(aValue))); }

// The single-precision value truncated toward zero.
double TruncSingle(double aValue) { return std::trunc(static_cast<double>(static_cast<float>(aValue))); }

// The value on the raster's thousandths.
double OnRaster(double aValue, double aRaster) { return RoundSingle(aValue / aRaster * 1000.0) * aRaster / 1000.0; }

// Reports a missing parent or child list with the exception type that SetCurPosition catches, so a
// bad position takes one path at every depth.
TUniversalCADObject* ChildAt(TUniversalCADObject* aObject, int aIndex) {
  if (aObject == nullptr || aObject->ChildList() == nullptr) throw std::out_of_range("the tree has no such entry");
  return aObject->ChildList()->Get(aIndex);
}

}  // namespace

// A null aHost becomes a TCADNullHost, so Host() can dereference FHost unchecked. The snap timer
// was made by the previous host and has to be made again by the new one.
void TCAD_Document::SetHost(std::unique_ptr<ICADViewHost> aHost) {
  FHost = aHost != nullptr ? std::move(aHost) : std::make_unique<TCADNullHost>();
  FFang->RecreateTimer();
}

// ---------------------------------------------------------------- tree positions

void TCAD_Document::SetCurPosition(int Floorinx, int Groupinx, int Coinx) {
  try {
    // All three lookups finish before a member is assigned, so a bad index cannot leave a mixed
    // position. With indices 0, 7, 0 and two groups, the group lookup throws and the first entries
    // are taken instead.
    TUniversalCADObject* floor = FFloors->Get(Floorinx);
    TUniversalCADObject* group = ChildAt(floor, Groupinx);
    TUniversalCADObject* construction = ChildAt(group, Coinx);
    FCurrentFloor = floor;
    FCurrentGroup = group;
    FCurrentConstruction = construction;
  } catch (const std::out_of_range&) {
    // An exception thrown here is already outside the try block and reaches the caller.
    TUniversalCADObject* floor = FFloors->Get(0);
    TUniversalCADObject* group = ChildAt(floor, 0);
    FCurrentFloor = floor;
    FCurrentGroup = group;
    FCurrentConstruction = ChildAt(group, 0);
    return;
  }
  FFang->SelectedConstr.Clear();
  Draw();
}

// An Index that matches no floor hides them all. Draw is not called here.
void TCAD_Document::OnlyIndexedFloorVisible(int Index) {
  for (int i = 0; i < FFloors->Count(); ++i) {
    TUniversalCADObject* floor = FFloors->Get(i);
    if (i != Index) {
      floor->SetVisible(false);
      continue;
    }
    floor->SetVisible(true);
    const TUniversalCADList* groups = floor->ChildList();
    for (int g = 0; groups != nullptr && g < groups->Count(); ++g) {
      TUniversalCADObject* group = groups->Get(g);
      group->SetVisible(true);
      const TUniversalCADList* constructions = group->ChildList();
      for (int c = 0; constructions != nullptr && c < constructions->Count(); ++c) constructions->Get(c)->SetVisible(true);
    }
  }
}

bool TCAD_Document::IsThereAVisibleLayer(const TUniversalCADObject& Construction_) const {
  const TCAD_EntityList* list = Construction_.Entities();
  if (list == nullptr) return false;
  for (int i = 0; i < list->Count(); ++i)
    if (FLayers->GetLayer_ByID(list->GetItem(i)->LayerID()) != nullptr) return true;
  return false;
}

// The running totals grow even when nothing is picked. MoveStep relies on them for its limit test,
// and StartMoving sets them back to zero.
void TCAD_Document::MoveSelectedConstructions(const TPoint3D& Relativ_dPoint) {
  FHorzDiff += Relativ_dPoint.x;
  FVertDiff += Relativ_dPoint.y;
  const TIntegerList& picked = FFang->SelectedConstr;
  for (int i = 0; i < picked.Count(); ++i)
    if (TUniversalCADObject* node = FFloors->SearchObjectByID(picked.At(i), false)) {
      if (node->Entities() != nullptr) node->Entities()->Move_AllEntities(Relativ_dPoint);
      // Descendants move along with the picked node; the callback answers false so that the walk
      // goes on past the first of them.
      if (node->ChildList() != nullptr)
        node->ChildList()->AnyObject([&](const TUniversalCADObject& o) {
          if (o.Entities() != nullptr) o.Entities()->Move_AllEntities(Relativ_dPoint);
          return false;
        });
    }
  if (FCADView != nullptr) FCADView->Paint();
}

// ---------------------------------------------------------------- moving

TPoint3D TCAD_Document::CursorDrawingPoint() const {
  if (OnCursorDrawingPoint) return OnCursorDrawingPoint();
  if (FCADView == nullptr) return {};
  const Matrix ocs = FCADView->CurrentOCS();
  return FCADView->Screen_to_CAD3D(FHost->CursorPos(), &ocs);
}

// The first pick that names a node decides through CanMove whether a move starts; later picks are
// not asked.
void TCAD_Document::StartMoving() {
  const TIntegerList& picked = FFang->SelectedConstr;
  TUniversalCADObject* node = nullptr;
  for (int i = 0; i < picked.Count() && node == nullptr; ++i) node = FFloors->SearchObjectByID(picked.At(i), false);
  if (node == nullptr || !node->CanMove) return;
  if (TCAD_EntityList* list = node->Entities())
    for (int i = 1; i < list->Count(); ++i)
      if (list->GetItem(i)->EntityKind() == EntityKindText) list->GetItem(i)->SetVisibility(false);
  FOldPoint = CursorDrawingPoint();
  // Puts the reference on thousandths of the raster, not on whole raster steps: with raster 2, x =
  // 3.0005 gives 1500.25, rounds to 1500 and becomes 3.0. A zero raster would divide by zero, so
  // the point then stays as it is.
  if (MoveStyle != TMove_Style::msVert && MovingRaster != 0.0) FOldPoint.x = OnRaster(FOldPoint.x, MovingRaster);
  if (MoveStyle != TMove_Style::msHorz && MovingRaster != 0.0) FOldPoint.y = OnRaster(FOldPoint.y, MovingRaster);
  FHorzDiff = 0.0;
  FVertDiff = 0.0;
  // The start point stays fixed during the move while FOldPoint advances; start plus total offset
  // is the position tested against the limits.
  FStartPointX = FOldPoint.x;
  FStartPointY = FOldPoint.y;
  // Set before the event, so a handler already reads msMoving from MoveStatus().
  FMoveStatus = TMove_Status::msMoving;
  if (OnMovingStarted) OnMovingStarted(FFang.get());
  Draw();
}

void TCAD_Document::MoveStep() {
  const TPoint3D P = CursorDrawingPoint();
  if (FMoveStatus != TMove_Status::msMoving) return;
  if (OnMoving) OnMoving(this);
  // Travel of one raster on either axis is enough to go on.
  if (std::abs(FOldPoint.x - P.x) < MovingRaster && std::abs(FOldPoint.y - P.y) < MovingRaster) return;
  const double steps = RoundSingle(MovingRaster * 1000.0);
  TPoint3D d;
  if (steps == 0.0) {
    // A raster below half a thousandth: the exact offset, never a division by zero.
    d = {P.x - FOldPoint.x, P.y - FOldPoint.y, 0.0};
  } else {
    // Coordinates are rounded to whole units, then cut to whole raster steps toward zero. With
    // raster 5, from 10 to 17.4: 7 * 1000 / 5000 = 1.4, so one step and d.x = 5.
    const double nx = std::trunc((RoundSingle(P.x) - RoundSingle(FOldPoint.x)) * 1000.0 / steps);
    const double ny = std::trunc((RoundSingle(P.y) - RoundSingle(FOldPoint.y)) * 1000.0 / steps);
    d = {nx * MovingRaster, ny * MovingRaster, 0.0};
  }
  const auto inX = [this](double v) { return FDrawingLimits.X().Min() <= v && v <= FDrawingLimits.X().Max(); };
  const auto inY = [this](double v) { return FDrawingLimits.Y().Min() <= v && v <= FDrawingLimits.Y().Max(); };
  // What this style moves; a step that moves nothing (the other axis only) is no move, so the
  // reference waits for a step along the style's own axis.
  TPoint3D applied;
  bool inside = false;
  switch (MoveStyle) {
    case TMove_Style::msAll:
      applied = d;
      // Both axes must stay within the limits; if one leaves them, the whole step is refused.
      inside = inX(FStartPointX + FHorzDiff + d.x) && inY(FStartPointY + FVertDiff + d.y);
      break;
    case TMove_Style::msHorz:
      applied = {d.x, 0.0, 0.0};
      // The target is truncated before the test, so with a maximum of 200 a target of 200.7 still
      // counts as inside.
      inside = inX(TruncSingle(FStartPointX + FHorzDiff + d.x));
      break;
    case TMove_Style::msVert:
      applied = {0.0, d.y, 0.0};
      inside = inY(FStartPointY + FVertDiff + d.y);
      break;
  }
  const bool moved = inside && (applied.x != 0.0 || applied.y != 0.0);
  // A refused step leaves FOldPoint alone, so the next mouse move measures from the same
  // reference.
  if (!moved) return;
  MoveSelectedConstructions(applied);
  // Advances by the step, not to the cursor, so the remainder counts next time: from 10 to 17.4
  // with raster 5 the reference becomes 15 and 2.4 is left. Both axes advance, including one the
  // style did not move.
  FOldPoint.x += d.x;
  FOldPoint.y += d.y;
}

// ---------------------------------------------------------------- snap options

void TCAD_Document::SaveFangOptions() {
  FFangStack.Push(ShowAttribs, FZoom->ZoomDetailAvailable, FFang->SearchType(), FZoom->Brennweite);
}

void TCAD_Document::RestoreFangOptions() {
  // Preloaded with the current values because Pop leaves its arguments unchanged on an empty
  // stack; a restore without a save then writes back what was there.
  bool showAttribs = ShowAttribs;
  bool zoomAvailable = FZoom->ZoomDetailAvailable;
  TCADSearch_Type searchType = FFang->SearchType();
  std::uint16_t brennweite = FZoom->Brennweite;
  FFangStack.Pop(showAttribs, zoomAvailable, searchType, brennweite);
  ShowAttribs = showAttribs;
  FFang->SetSearchType(searchType);
  FZoom->ZoomDetailAvailable = zoomAvailable;
  FZoom->Brennweite = brennweite;
}

}  // namespace korvant
