/*
 * Turns mouse input over a CAD view into construction selections, snapped points and pick windows,
 * and draws the marker for the current snap. A click goes to the tool base class first; if
 * unhandled, Fangstatus decides whether it is a window corner, an expected point or an object
 * pick. Snapping is delayed: mouse moves restart a single-shot timer, its handler searches the
 * floor tree, and a later click delivers the stored point. The selection and highlight lists call
 * back into the tool, so changing them refreshes the affected nodes and repaints the view.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <numbers>

#include "cad/document/CADDocument.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/CADRegistrations.h"

namespace korvant {

// ---------------------------------------------------------------- TFangStack

void TFangStack::Push(bool AShowAttribs, bool AZoomAvailable, TCADSearch_Type ASearchTyp, std::uint16_t ABrennweite) {
  FItems.push_back({AShowAttribs, AZoomAvailable, ASearchTyp, ABrennweite});
}

// Writes the most recently pushed settings back into the caller's variables. On an empty stack the
// arguments stay as they were, so an unmatched Pop leaves the current settings in force.
void TFangStack::Pop(bool& AShowAttribs, bool& AZoomAvailable, TCADSearch_Type& ASearchTyp,
                     std::uint16_t& ABrennweite) {
  if (FItems.empty()) return;
  const TFangStackItem item = FItems.back();
  FItems.pop_back();
  AShowAttribs = item.ShowAttribs;
  AZoomAvailable = item.ZoomAvailable;
  ASearchTyp = item.SearchType;
  ABrennweite = item.Brennweite;
}

// ---------------------------------------------------------------- snap markers

std::vector<TFangMarkerStroke> FangMarkerStrokes(std::int32_t aTag) {
  // Points are pixel offsets from the snap position with y pointing up; RenderFangMarker flips the
  // screen's y to match. Closed strokes become line loops, open ones line strips.
  const TFangMarkerStroke square{true, {{-5, 5}, {5, 5}, {5, -5}, {-5, -5}}};
  TFangMarkerStroke octagon{true, {}};
  // Eight corners at radius 5, 45 degrees apart: k = 0 gives (5, 0), k = 1 about (3.54, 3.54), k =
  // 2 (0, 5).
  for (int k = 0; k < 8; ++k) {
    const double a = k * std::numbers::pi / 4.0;
    octagon.Points.push_back({5.0 * std::cos(a), 5.0 * std::sin(a)});
  }
  const TFangMarkerStroke cross1{false, {{-5, 5}, {5, -5}}};
  // The tag is compared as a whole value, not bit by bit: a tag of 3 matches no case and gets the
  // square.
  switch (aTag) {
    case 1: return {square};
    case 2: return {{true, {{0, 5}, {-5, -5}, {5, -5}}}};
    case 4: return {octagon};
    case 8: return {octagon, cross1, {false, {{-5, -5}, {5, 5}}}};
    case 16: return {{true, {{-5, 0}, {0, 5}, {5, 0}, {0, -5}}}};
    case 32: return {cross1, {false, {{5, 5}, {-5, -5}}}};
    case 64: return {{true, {{-2, -2}, {-2, -7}, {5, -7}, {5, 2}, {2, 2}, {2, 5}, {-5, 5}, {-5, -2}}}};
    case 128: return {{false, {{-5, 5}, {-5, -5}, {5, -5}}}, {false, {{-5, 0}, {0, 0}, {0, -5}}}};
    default: return {square};
  }
}

// ---------------------------------------------------------------- TCAD_Fang

namespace {

// The pick box of side 2 h around a pixel, clamped to 32 bits (events may carry any integers).
std::pair<TPoint, TPoint> PickBox(const TPoint& P, int h) {
  // The sum is formed in 64 bits before clamping: P.X = 2147483647 with h = 5 gives 2147483652,
  // which comes back as 2147483647 instead of overflowing.
  const auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {{clamp(std::int64_t(P.X) - h), clamp(std::int64_t(P.Y) - h)},
          {clamp(std::int64_t(P.X) + h), clamp(std::int64_t(P.Y) + h)}};
}

}  // namespace

// The document's host must already be usable, because RecreateTimer asks it for a timer during
// construction.
TCAD_Fang::TCAD_Fang(TCAD_Document& aDocument)
    : TCAD_DocumentTool(aDocument), TCustomZoomRect(aDocument.CurrentView()) {
  Settings.FangStyle = TCADFang_Style::fsRedAndGrey;
  Settings.SelectionColor = 1;
  Settings.HighlightColor = 11;
  Settings.NotSelectionColor = 9;
  Settings.SelectionColorBlendIntensity = 128;
  BindListEvents(SelectedConstr);
  BindListEvents(HighlightedConstr);
  RecreateTimer();
}

// The callbacks capture this, so they come off before the members are destroyed; a list that still
// fired while going away would reach a half-destroyed tool. The timer is stopped for the same
// reason.
TCAD_Fang::~TCAD_Fang() {
  for (TIntegerList* list : {&SelectedConstr, &HighlightedConstr}) {
    list->OnChange = nullptr;
    list->OnNewItem = nullptr;
    list->OnDeleting = nullptr;
  }
  if (FFangTimer != nullptr) FFangTimer->Stop();
  OnConstructionsSelected = nullptr;
}

// A delay still pending on the old timer is dropped, not carried over to the new one.
void TCAD_Fang::RecreateTimer() {
  if (FFangTimer != nullptr) FFangTimer->Stop();
  FFangTimer = FDocument.Host().CreateTimer([this] { FangTimerTimer(); });
}

// Gives a list the handlers shared by both lists; they tell the lists apart by comparing the
// sender with SelectedConstr. Only that list drives HasSelectedConstructions, while both refresh
// nodes and repaint.
void TCAD_Fang::BindListEvents(TIntegerList& aList) {
  aList.OnChange = [this](TIntegerList* aSender) {
    if (aSender == &SelectedConstr) Settings.HasSelectedConstructions = SelectedConstr.Count() > 0;
    if (TCAD_View* view = FDocument.CurrentView()) view->Paint();
  };
  aList.OnNewItem = [this](TIntegerList* aSender, int aIndex) {
    // Set before NotifyNode, so whatever reads the flag during the notification already sees a
    // selection.
    if (aSender == &SelectedConstr) Settings.HasSelectedConstructions = true;
    NotifyNode(aSender->At(aIndex));
  };
  aList.OnDeleting = [this](TIntegerList* aSender, int aIndex, bool& aAllow) {
    // Deletion is never refused here. The handler reads the id at aIndex, so it has to run while
    // the entry is still in the list.
    aAllow = true;
    NotifyNode(aSender->At(aIndex));
  };
}

// An id that is not in the tree is skipped silently.
void TCAD_Fang::NotifyNode(std::int32_t aID) {
  // The node's lists and those of every descendant draw again in the new style.
  if (TUniversalCADObject* node = FDocument.Floors().SearchObjectByID(aID, false)) node->NotifyEntitiesChanged();
}

// Derived on each call from two states. A pick window outranks point input: an expected point
// stays pending and shows again once the window state is back at wsNothing.
TCADFang_Status TCAD_Fang::Fangstatus() const {
  switch (WindowState()) {
    case TWindowState::wsFrom: return TCADFang_Status::fsWindow_FROM;
    case TWindowState::wsTo: return TCADFang_Status::fsWindow_TO;
    case TWindowState::wsNothing: break;
  }
  return FExpectPoint ? TCADFang_Status::fsExpectPoint : TCADFang_Status::fsNothing;
}

// Only a real change to ftEntities empties the construction selection; setting the same type again
// returns early and keeps it.
void TCAD_Fang::SetSearchType(TCADSearch_Type aValue) {
  if (aValue == FSearchType) return;
  FSearchType = aValue;
  if (aValue == TCADSearch_Type::ftEntities) SelectedConstr.Clear();
}

// Bundles what the tree searches need. Without a current view map_fn and OCS stay unset, and
// ListMayTouchRect then rules out no list. P points at LastPoint itself, so the context must not
// outlive this tool; the cast is needed because this method is const.
TFangContextInfo TCAD_Fang::Context() const {
  TFangContextInfo context;
  context.Fangrectwidth = FangRectWidth();
  if (TCAD_View* view = FDocument.CurrentView()) {
    context.map_fn = view->CAD2ScreenConverter();
    context.OCS = view->CurrentOCS();
  }
  context.P = const_cast<TPoint3D*>(&LastPoint);
  context.ExcludeEntity = FDocument.CurrentDrawEntity;
  return context;
}

void TCAD_Fang::DoConstructionsSelected() {
  if (OnConstructionsSelected) OnConstructionsSelected(this);
}

// Picks constructions around a pixel. With an empty priority list all hits are reported; otherwise
// the first parent id in priority order that has a selected child wins, and among its children the
// one latest in the selection. If no priority matches, the answer is null although the picked ids
// stay selected.
TIntegerList* TCAD_Fang::SearchForConstr_FromCAD(bool DeleteOldSelection, const TPoint& P_) {
  TIntegerList old;
  old.Assign(&SelectedConstr);
  SelectedConstr.Clear();
  const auto [lo, hi] = PickBox(P_, FangRectWidth() / 2);
  FDocument.Floors().SearchConstruction_FromCAD3D(P_, Context(), lo, hi, SelectedConstr);
  // Toggles against the old selection: with 7 and 9 selected before and 9 and 12 picked now, 7 is
  // appended and 9 removed, which leaves 12 and 7.
  if (!DeleteOldSelection)
    for (int i = 0; i < old.Count(); ++i) {
      const int at = SelectedConstr.IndexOfNumber(old.At(i));
      if (at >= 0)
        SelectedConstr.Delete(at);
      else
        SelectedConstr.NewItem(old.At(i));
    }

  TIntegerList* result = nullptr;
  if (SelectionPrioryList.Count() == 0) {
    if (DrawAfterSearchForConstruction)
      MakeGrayAndHighlight(true, true);
    else
      DoConstructionsSelected();
    result = &SelectedConstr;
  } else {
    TUniversalCADObject* winner = nullptr;
    for (int p = 0; p < SelectionPrioryList.Count() && winner == nullptr; ++p) {
      const std::int32_t parentID = SelectionPrioryList.At(p);
      for (int b = SelectedConstr.Count() - 1; b >= 0; --b) {
        TUniversalCADObject* c = FDocument.Floors().SearchObjectByID(SelectedConstr.At(b), false);
        TUniversalCADObject* parent = c != nullptr ? c->ParentTreeObject() : nullptr;
        if (parent == nullptr || parent->ID() != parentID) continue;
        winner = c;
        if (DeleteOldSelection) {
          // The list holds ids, not objects, so c stays valid after Clear.
          SelectedConstr.Clear();
          SelectedConstr.NewItem(c->ID());
        } else {
          for (int i = b - 1; i >= 0; --i) {
            TUniversalCADObject* o = FDocument.Floors().SearchObjectByID(SelectedConstr.At(i), false);
            TUniversalCADObject* op = o != nullptr ? o->ParentTreeObject() : nullptr;
            if (op == nullptr || op->ID() != parentID) SelectedConstr.Delete(i);
          }
        }
        break;
      }
    }
    if (winner != nullptr) {
      DoConstructionsSelected();
      // A move starts only from msNone, so another click does not restart one already under way.
      if (FDocument.VisibleMoving && winner->CanMove && FDocument.MoveStatus() == TMove_Status::msNone) StartMoving();
      result = &SelectedConstr;
    } else {
      MakeGrayAndHighlight(true, true);
    }
  }
  if (old.Count() > 0 && SelectedConstr.Count() == 0) FDocument.Draw();
  return result;
}

// Shows the selection, then reports it. An empty selection is reported in any case, so the
// listener learns that it was cleared; a filled one only with DatabaseSearch.
void TCAD_Fang::MakeGrayAndHighlight(bool DatabaseSearch, bool dozoom) {
  if (SelectedConstr.Count() > 0 && dozoom) {
    if (FDocument.Zoom().ZoomDetailAvailable)
      FDocument.Zoom().Zoom_Selected(&SelectedConstr, true);
    else if (TCAD_View* view = FDocument.CurrentView())
      view->Paint();
  }
  if (SelectedConstr.Count() == 0 || DatabaseSearch) DoConstructionsSelected();
}

// Selects a node by id and sets the current floor, group and construction around it, using its
// parents upward and first children downward. Id 0 selects all constructions instead, and an
// unknown id adds nothing. The answer tells whether anything is selected, which may be the old
// selection when DeleteOldSelection is false.
bool TCAD_Fang::SearchForConstr_FromID(std::int32_t ID, bool DeleteOldSelection, bool DatabaseSearch, bool dozoom) {
  try {
    if (DeleteOldSelection) SelectedConstr.Clear();
    TUniversalCADList& floors = FDocument.Floors();
    // Null passes through, so first(first(node)) also works for a floor without groups.
    auto first = [](TUniversalCADObject* o) -> TUniversalCADObject* {
      return o != nullptr && o->ChildList() != nullptr && o->ChildList()->Count() > 0 ? o->ChildList()->Get(0)
                                                                                      : nullptr;
    };
    if (ID != 0) {
      if (TUniversalCADObject* node = floors.SearchObjectByID(ID, false)) {
        switch (node->TypID()) {
          case 1:
          case TypFloor:
            FDocument.SetCurrentFloor(node);
            FDocument.SetCurrentGroup(first(node));
            FDocument.SetCurrentConstruction(first(first(node)));
            SelectedConstr.NewItem(node->ID());
            break;
          case 2:
          case TypGroup:
            FDocument.SetCurrentGroup(node);
            FDocument.SetCurrentFloor(node->ParentTreeObject());
            FDocument.SetCurrentConstruction(first(node));
            SelectedConstr.NewItem(node->ID());
            break;
          case 3:
          case TypConstruction:
            FDocument.SetCurrentConstruction(node);
            FDocument.SetCurrentGroup(node->ParentTreeObject());
            FDocument.SetCurrentFloor(node->ParentTreeObject() != nullptr ? node->ParentTreeObject()->ParentTreeObject()
                                                                          : nullptr);
            SelectedConstr.NewItem(node->ID());
            break;
          default: break;
        }
      }
    } else {
      // Constructions are found by depth, as the third level of the tree, whatever their type
      // number says.
      for (int f = 0; f < floors.Count(); ++f) {
        const TUniversalCADList* groups = floors.Get(f)->ChildList();
        for (int g = 0; groups != nullptr && g < groups->Count(); ++g) {
          const TUniversalCADList* constructions = groups->Get(g)->ChildList();
          for (int c = 0; constructions != nullptr && c < constructions->Count(); ++c)
            SelectedConstr.NewItem(constructions->Get(c)->ID());
        }
      }
    }
    MakeGrayAndHighlight(DatabaseSearch, dozoom);
    return SelectedConstr.Count() > 0;
  } catch (...) {
    FDocument.Host().Beep();
    return false;
  }
}

// Runs the same pick as a click, but into a local list, so the selection and its events stay
// untouched.
bool TCAD_Fang::IsConstructionAtPoint(int x, int y, TIntegerList* AList) {
  TIntegerList found;
  const auto [lo, hi] = PickBox({x, y}, FangRectWidth() / 2);
  FDocument.Floors().SearchConstruction_FromCAD3D({x, y}, Context(), lo, hi, found);
  if (AList != nullptr) AList->Assign(&found);
  return found.Count() > 0;
}

// The shift state is stored before the click is passed on, because WindowAction reads it when the
// rectangle is complete.
void TCAD_Fang::FangFenster_Point(const TPoint3D& P1, int aShift) {
  FWindowShift = aShift;
  WindowClick(P1.x, P1.y);
}

void TCAD_Fang::WindowAction(const TPoint3D& aFirst, const TPoint3D& aSecond) {
  FangFenster({static_cast<std::int32_t>(std::lround(aFirst.x)), static_cast<std::int32_t>(std::lround(aFirst.y))},
              {static_cast<std::int32_t>(std::lround(aSecond.x)), static_cast<std::int32_t>(std::lround(aSecond.y))},
              FWindowShift);
}

// Takes constructions that touch the rectangle or contain its first corner. With Ctrl the hits are
// added to the selection; unlike a single click, nothing already selected is toggled off.
void TCAD_Fang::FangFenster(const TPoint& P1, const TPoint& P2, int aShift) {
  if ((aShift & ssCtrl) == 0) SelectedConstr.Clear();
  // The rectangle tests want the smaller corner first, whichever corner came first.
  const TPoint lo{std::min(P1.X, P2.X), std::min(P1.Y, P2.Y)};
  const TPoint hi{std::max(P1.X, P2.X), std::max(P1.Y, P2.Y)};
  FDocument.Floors().SearchConstruction_FromCAD3D(P1, Context(), lo, hi, SelectedConstr);
  DoConstructionsSelected();
}

// Drops a snap left from the previous point, so that a click cannot deliver it. The timer starts
// without waiting for a mouse move, so a cursor already resting near a vertex can snap.
void TCAD_Fang::DrawStart() {
  FExpectPoint = true;
  FPunktGefangen = false;
  FDocument.CurrentDrawEntity = nullptr;
  FFangTimer->Start(SnapDelayMilliseconds);
}

// Stopping the timer keeps a late search from setting a snap after input has ended.
void TCAD_Fang::DrawStop() {
  FPunktGefangen = false;
  FDocument.CurrentDrawEntity = nullptr;
  FFangTimer->Stop();
  FExpectPoint = false;
}

// Restarting on each move holds the tree search back until the cursor has rested for
// SnapDelayMilliseconds. The position is stored even with OSMode 0, since CursorDrawingPoint reads
// it.
void TCAD_Fang::FangMouseMove(int Maus_X, int Maus_Y) {
  FMausX = Maus_X;
  FMausY = Maus_Y;
  if (FDocument.Globals().OSMode > 0) {
    FFangTimer->Stop();
    FFangTimer->Start(SnapDelayMilliseconds);
  }
}

// The message is delivered synchronously, so the main window has had it before ResetFang runs.
void TCAD_Fang::FangCancel() {
  FDocument.Host().SendMainMessage(CADWindowMessages().DW_ABORTFANG);
  ResetFang();
}

// Converts the stored mouse position, not the live cursor, and answers the origin without a view.
// Cameras other than orthogonal take y counted from the bottom: height 600 and y 100 give 500.
TPoint3D TCAD_Fang::CursorDrawingPoint() const {
  TCAD_View* view = FDocument.CurrentView();
  if (view == nullptr) return {};
  if (view->ClientAreaCamera().CameraStyle == TGLCameraStyle::csOrthogonal) {
    const Matrix ocs = view->CurrentOCS();
    return view->Screen_to_CAD3D(TPoint{FMausX, FMausY}, &ocs);
  }
  return view->Screen_to_CAD3D(TPoint{FMausX, view->ViewerHeight() - FMausY}, TPoint3D{0, 0, 0}, TPoint3D{0, 0, 1});
}

void TCAD_Fang::FangTimerTimer() {
  FFangTimer->Stop();
  if (FPunktGefangen)
    if (TCAD_View* view = FDocument.CurrentView()) view->Paint();
  FPunktGefangen = false;
  TFangResult result;
  // A large starting distance, so that a nearer candidate can replace it.
  result.SquareDistance = 2147483647.0;
  const TFangContextInfo context = Context();
  const TPoint cursor{FMausX, FMausY};
  FDocument.Floors().PunktFang(cursor, context, result, false);
  // OSMode is a bit mask: 33 runs the intersection search, 31 does not.
  if (!result.EntityList.empty() && (FDocument.Globals().OSMode & 32) != 0) {
    TCADEntityComparer::Sort(result.EntityList);
    SearchIntersections(cursor, context, result);
  }
  result.EntityList.clear();
  if (result.Entity != nullptr) {
    FPunktGefangen = true;
    FFangPunkt = result.closest_vertex;
    FFangTag = result.OsModeFlag;
    if (OnFangPoint) OnFangPoint(FFangPunkt, TOnFangState::ofsMove);
    if (TCAD_View* view = FDocument.CurrentView()) view->Paint();
  }
}

void TCAD_Fang::SearchIntersections(const TPoint& P, const TFangContextInfo& aContext, TFangResult& Fangresult) {
  std::vector<TCAD_Entity*>& list = Fangresult.EntityList;
  // Runs backwards so that erase shifts only entries already visited; testing before the decrement
  // also copes with an empty list.
  for (std::size_t i = list.size(); i-- > 0;) {
    const TCAD_EntityList* owner = list[i] != nullptr ? list[i]->ParentEntityList() : nullptr;
    if (owner != nullptr && owner->ListType() == TEntityListType::eltBlock)
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The index passed on counts in the filtered list, so block entities must be out before this
  // loop.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == nullptr) continue;
    list[i]->IsIntersection(P, static_cast<int>(i), aContext, Fangresult);
    if (Fangresult.Entity != nullptr) break;
  }
}

// The position is converted anew for each drawing, so the marker stays on its CAD point when the
// view changes while its size stays in pixels.
void TCAD_Fang::RenderFangPoint(TRenderContextInfo& rci) const {
  TCAD_View* view = FDocument.CurrentView();
  if (view == nullptr) return;
  const Matrix ocs = view->CurrentOCS();
  const TPoint s = view->CAD_to_Screen(FFangPunkt, &ocs);
  RenderFangMarker(rci, FFangTag, s.X, s.Y, view->ViewerWidth(), view->ViewerHeight());
}

// Maps pixels to the range -1 to 1, with y flipped. For a 200 by 100 view and the pixel (100, 25),
// an offset of 0 gives x = 200 / 200 - 1 = 0 and y = (200 - 50) / 100 - 1 = 0.5.
void TCAD_Fang::RenderFangMarker(TRenderContextInfo& rci, std::int32_t aTag, int sx, int sy, int W, int H) {
  // A zero or negative size becomes 1, which keeps the divisions below finite.
  const double w = W > 0 ? W : 1;
  const double h = H > 0 ? H : 1;
  IGLFacade& gl = *rci.GL;
  gl.MatrixMode(gl::MODELVIEW);
  BeginScreenOverlay(rci);
  gl.LineWidth(1.0f);
  for (const TFangMarkerStroke& stroke : FangMarkerStrokes(aTag)) {
    gl.Begin(stroke.Closed ? gl::LINE_LOOP : gl::LINE_STRIP);
    for (const TPoint2D& d : stroke.Points)
      gl.Vertex3f(static_cast<float>((2.0 * sx + 2.0 * d.x) / w - 1.0),
                  static_cast<float>((2.0 * h - 2.0 * sy + 2.0 * d.y) / h - 1.0), 0.0f);
    gl.End();
  }
  EndScreenOverlay(rci);
}

void TCAD_Fang::StartMoving() { FDocument.StartMoving(); }

void TCAD_Fang::HandleMouseDown(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) {
  TCAD_DocumentTool::HandleMouseDown(aSender, aButton, aShift, x, y, aHandled);
  if (aHandled || aButton != TMouseButton::mbLeft) return;
  switch (Fangstatus()) {
    case TCADFang_Status::fsWindow_FROM:
    case TCADFang_Status::fsWindow_TO:
      FangFenster_Point({static_cast<double>(x), static_cast<double>(y), 0.0}, aShift);
      aHandled = true;
      break;
    case TCADFang_Status::fsExpectPoint:
      if (OnFangPoint) {
        // A current snap takes precedence over the raw cursor position.
        const TPoint3D point = FPunktGefangen ? FFangPunkt : CursorDrawingPoint();
        OnFangPoint(point, TOnFangState::ofsselect);
        // Updated after the callback, so the listener can still read the previous point.
        LastPoint = point;
        aHandled = true;
      }
      break;
    case TCADFang_Status::fsNothing:
      if (FSearchType == TCADSearch_Type::ftObject) {
        // Ctrl switches from replacing to toggling. A click that leaves nothing selected stays
        // unhandled.
        SearchForConstr_FromCAD((aShift & ssCtrl) == 0, {x, y});
        aHandled = SelectedConstr.Count() > 0;
      }
      break;
  }
}

void TCAD_Fang::HandleMouseMove(void* aSender, int aShift, int x, int y, bool& aHandled) {
  TCAD_DocumentTool::HandleMouseMove(aSender, aShift, x, y, aHandled);
  if (aHandled) return;
  switch (Fangstatus()) {
    case TCADFang_Status::fsWindow_TO:
      PrepareZoomrect(x, y);
      aHandled = true;
      break;
    case TCADFang_Status::fsExpectPoint:
      if (OnFangPoint) OnFangPoint(CursorDrawingPoint(), TOnFangState::ofsMove);
      FangMouseMove(x, y);
      aHandled = true;
      break;
    default: break;
  }
}

}  // namespace korvant
