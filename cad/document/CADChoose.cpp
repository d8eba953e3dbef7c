/*
 * Keeps the entities that are chosen and fills that list from a window of two corners. Mouse
 * events come in from the document, a left click passes a corner to the window logic of the base
 * class, and WindowAction receives both corners and has ChooseFenster search the tree or the
 * picked constructions. The list borrows its entities: their Choosed state is set on entry and
 * cleared on exit, so an entity has to leave the list before it is freed.
 */
#include "cad/document/CADChoose.h"

#include <algorithm>
#include <cmath>

#include "cad/document/CADDocument.h"

namespace korvant {

// ---------------------------------------------------------------- TCAD_ChooseList

TCAD_ChooseList::~TCAD_ChooseList() { Clear(); }

int TCAD_ChooseList::Add(TCAD_Entity* Entity) {
  FList.push_back(Entity);
  if (Entity != nullptr) Entity->SetChoosed(true);
  return Count() - 1;
}

int TCAD_ChooseList::IndexOf(const TCAD_Entity* Entity) const {
  const auto it = std::find(FList.begin(), FList.end(), Entity);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

TCAD_Entity* TCAD_ChooseList::Items(int Index) const {
  return Index >= 0 && Index < Count() ? FList[static_cast<std::size_t>(Index)] : nullptr;
}

void TCAD_ChooseList::SetItems(int Index, TCAD_Entity* Value) {
  if (Index < 0 || Index >= Count()) return;
  TCAD_Entity*& slot = FList[static_cast<std::size_t>(Index)];
  // Un-choosing the old entry before choosing the new one leaves the entity chosen when the same
  // one is put back into its slot.
  if (slot != nullptr) slot->SetChoosed(false);
  slot = Value;
  if (slot != nullptr) slot->SetChoosed(true);
}

void TCAD_ChooseList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  if (TCAD_Entity* e = FList[static_cast<std::size_t>(Index)]) e->SetChoosed(false);
  FList.erase(FList.begin() + Index);
}

// An entity that is not in the list gives index -1, which Delete ignores.
void TCAD_ChooseList::Remove(const TCAD_Entity* Entity) { Delete(IndexOf(Entity)); }

void TCAD_ChooseList::RemoveAll(const TCAD_Entity* Entity) {
  if (Entity == nullptr) return;
  // Add allows duplicates, so the search starts again after each Delete until IndexOf answers -1.
  for (int i = IndexOf(Entity); i >= 0; i = IndexOf(Entity)) Delete(i);
}

// Goes through Delete so that each entry is un-chosen, and from the end so that no entries have to
// be shifted.
void TCAD_ChooseList::Clear() {
  while (!FList.empty()) Delete(Count() - 1);
}

void TCAD_ChooseList::NotifyChangeAllEntities() {
  for (TCAD_Entity* e : FList)
    if (e != nullptr) e->NotifyChange(nullptr);
}

void TCAD_ChooseList::Move_AllEntities(const TPoint3D& Relativ) {
  for (TCAD_Entity* e : FList)
    if (e != nullptr) e->Move_(Relativ);
}

// ---------------------------------------------------------------- TCAD_Choose

TCAD_Choose::TCAD_Choose(TCAD_Document& aDocument)
    : TCAD_DocumentTool(aDocument), TCustomZoomRect(aDocument.CurrentView()) {}

// Destroying FChooseSelection still un-chooses its entries, so this tool has to go while the
// entities exist.
TCAD_Choose::~TCAD_Choose() = default;

TCADChoose_Status TCAD_Choose::ChooseStatus() const {
  switch (WindowState()) {
    case TWindowState::wsFrom: return TCADChoose_Status::csWindow_FROM;
    case TWindowState::wsTo: return TCADChoose_Status::csWindow_TO;
    case TWindowState::wsNothing: break;
  }
  return TCADChoose_Status::csNothing;
}

void TCAD_Choose::ChooseFenster_Start() { WindowStart(); }

void TCAD_Choose::ChooseFenster_Point(const TPoint3D& P1) { WindowClick(P1.x, P1.y); }

void TCAD_Choose::WindowAction(const TPoint3D& aFirst, const TPoint3D& aSecond) {
  // Rounds to whole pixels, halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
  ChooseFenster({static_cast<std::int32_t>(std::lround(aFirst.x)), static_cast<std::int32_t>(std::lround(aFirst.y))},
                {static_cast<std::int32_t>(std::lround(aSecond.x)), static_cast<std::int32_t>(std::lround(aSecond.y))});
}

void TCAD_Choose::ChooseFenster(const TPoint& P1, const TPoint& P2) {
  TFangContextInfo context;
  context.Fangrectwidth = FangRectWidth();
  if (TCAD_View* view = FDocument.CurrentView()) {
    context.map_fn = view->CAD2ScreenConverter();
    context.OCS = view->CurrentOCS();
  } else {
    context.map_fn = [this](const TPoint3D& P, const Matrix* M) { return FDocument.CAD_to_Screen(P, M); };
  }
  auto add = [this](TCAD_Entity* e) { FChooseSelection.Add(e); };
  // The direction of the window selects the test: from x 300 to x 100 touched entities count, from
  // 100 to 300, or with equal x, the inside test alone is used.
  const bool rightToLeft = P1.X > P2.X;
  const TIntegerList& picked = FDocument.FangTool().SelectedConstr;
  // Picked constructions limit the search. IDs the tree does not know are skipped, and if none is
  // found nothing is searched; it does not fall back to the whole tree.
  if (picked.Count() > 0) {
    std::vector<TUniversalCADObject*> constructions;
    for (int i = 0; i < picked.Count(); ++i)
      if (TUniversalCADObject* o = FDocument.Floors().SearchObjectByID(picked.At(i), false)) constructions.push_back(o);
    auto search = [&](TUniversalCADObject& o, bool inside) {
      if (inside)
        o.FindEntities_InsideRect(context, P1, P2, add);
      else
        o.FindEntities_TouchedRect(context, P1, P2, add);
    };
    if (rightToLeft)
      for (TUniversalCADObject* o : constructions) search(*o, false);
    for (TUniversalCADObject* o : constructions) search(*o, true);
    return;
  }
  // Without picked constructions a new window replaces the earlier choice.
  FChooseSelection.Clear();
  if (rightToLeft)
    FDocument.Floors().FindEntities_TouchedRect(context, P1, P2, add);
  else
    FDocument.Floors().FindEntities_InsideRect(context, P1, P2, add);
}

void TCAD_Choose::ChooseFenster_Stop() {
  WindowStop();
  if (TCAD_View* view = FDocument.CurrentView()) {
    view->SetViewStatus(TCADViewStatus::vsNothing);
    view->Paint();
  }
}

void TCAD_Choose::ChooseObject_Stop() { TCustomZoomRect::WindowStop(); }

void TCAD_Choose::ChooseCancel() {
  // The view is reset and repainted only if a window was open; the window state itself is stopped
  // in either case.
  if (ChooseStatus() != TCADChoose_Status::csNothing) ChooseFenster_Stop();
  TCustomZoomRect::WindowStop();
}

void TCAD_Choose::HandleMouseDown(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) {
  TCAD_DocumentTool::HandleMouseDown(aSender, aButton, aShift, x, y, aHandled);
  // Clicks are taken only while a window is open. Setting aHandled then keeps the document from
  // passing the same click to its other tools.
  if (aHandled || aButton != TMouseButton::mbLeft) return;
  if (ChooseStatus() == TCADChoose_Status::csNothing) return;
  ChooseFenster_Point({static_cast<double>(x), static_cast<double>(y), 0.0});
  aHandled = true;
}

void TCAD_Choose::HandleMouseMove(void* aSender, int aShift, int x, int y, bool& aHandled) {
  TCAD_DocumentTool::HandleMouseMove(aSender, aShift, x, y, aHandled);
  // The rectangle follows the mouse only between the first and the second corner.
  if (aHandled || ChooseStatus() != TCADChoose_Status::csWindow_TO) return;
  PrepareZoomrect(x, y);
  aHandled = true;
}

void TCAD_Choose::HandleMouseUp(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) {
  // Corners are set by pressing, so a release has no work here beyond the base class.
  TCAD_DocumentTool::HandleMouseUp(aSender, aButton, aShift, x, y, aHandled);
}

}  // namespace korvant
