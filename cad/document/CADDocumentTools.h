#pragma once
// The document's tools on its view: snap and pick of constructions (TCAD_Fang, with the stack of
// saved snap options), and zoom, pan and rotate (TCAD_Zoom, with the drag pan and drag rotate of
// TMouseInteraction). All of them are state machines driven by the view's mouse events, which the
// document offers them in a fixed order; each mouse handler first offers the event to its test
// seam, and a seam that handles it ends the handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cad/document/CADHost.h"
#include "cad/document/CADView.h"
#include "cad/document/CADZoomRect.h"
#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADEntity.h"
#include "core/EnumSet.h"
#include "uniobject/NumberLists.h"

namespace korvant {

class TCAD_Document;
class TUniversalCADObject;

// Shift-state bits of the mouse events.
inline constexpr int ssShift = 1;
inline constexpr int ssAlt = 2;
inline constexpr int ssCtrl = 4;
inline constexpr int ssLeft = 8;
inline constexpr int ssRight = 16;
inline constexpr int ssMiddle = 32;

// A mouse handler: sets aHandled when the tool took the event.
using TCADToolMouseHandler = std::function<void(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled)>;
using TCADToolMoveHandler = std::function<void(void* aSender, int aShift, int x, int y, bool& aHandled)>;

class TCAD_DocumentTool {
 public:
  explicit TCAD_DocumentTool(TCAD_Document& aDocument) : FDocument(aDocument) {}
  virtual ~TCAD_DocumentTool() = default;
  TCAD_DocumentTool(const TCAD_DocumentTool&) = delete;
  TCAD_DocumentTool& operator=(const TCAD_DocumentTool&) = delete;

  virtual void HandleMouseDown(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) {
    if (OnMouseDownSeam) OnMouseDownSeam(aSender, aButton, aShift, x, y, aHandled);
  }
  virtual void HandleMouseMove(void* aSender, int aShift, int x, int y, bool& aHandled) {
    if (OnMouseMoveSeam) OnMouseMoveSeam(aSender, aShift, x, y, aHandled);
  }
  virtual void HandleMouseUp(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) {
    if (OnMouseUpSeam) OnMouseUpSeam(aSender, aButton, aShift, x, y, aHandled);
  }

  TCADToolMouseHandler OnMouseDownSeam;
  TCADToolMoveHandler OnMouseMoveSeam;
  TCADToolMouseHandler OnMouseUpSeam;

 protected:
  TCAD_Document& FDocument;
};

// ---------------------------------------------------------------- snap and pick

enum class TCADFang_Status : std::uint8_t { fsNothing, fsWindow_FROM, fsWindow_TO, fsExpectPoint };
enum class TCADSearch_Type : std::uint8_t { ftNone, ftObject, ftEntities, ftObjectAndEntities };
enum class TOnFangState : std::uint8_t { ofsMove, ofsselect };
using TOnFangPoint = std::function<void(const TPoint3D& P, TOnFangState State)>;
using TCADToolEvent = std::function<void(void* aSender)>;

// The snap options one interaction saves and restores.
struct TFangStackItem {
  bool ShowAttribs = false;
  bool ZoomAvailable = false;
  TCADSearch_Type SearchType = TCADSearch_Type::ftNone;
  std::uint16_t Brennweite = 0;
};

class TFangStack {
 public:
  void Push(bool AShowAttribs, bool AZoomAvailable, TCADSearch_Type ASearchTyp, std::uint16_t ABrennweite);
  // Copies the last item into the four and drops it; an empty stack leaves them unchanged.
  void Pop(bool& AShowAttribs, bool& AZoomAvailable, TCADSearch_Type& ASearchTyp, std::uint16_t& ABrennweite);
  int Count() const { return static_cast<int>(FItems.size()); }
  const TFangStackItem& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }

 private:
  std::vector<TFangStackItem> FItems;
};

// The snap marker's outline for an object-snap tag, as pixel offsets (y up): closed loops and
// open polylines; any tag the table does not know draws the square of the end point.
struct TFangMarkerStroke {
  bool Closed = false;
  std::vector<TPoint2D> Points;
};
std::vector<TFangMarkerStroke> FangMarkerStrokes(std::int32_t aTag);

class TCAD_Fang : public TCAD_DocumentTool, public TCustomZoomRect {
 public:
  static constexpr int SnapDelayMilliseconds = 200;

  explicit TCAD_Fang(TCAD_Document& aDocument);
  ~TCAD_Fang() override;

  // What the entities read: the style and colours (kept in step with the picks).
  TCADFangSettings Settings;
  TIntegerList SelectedConstr;
  TIntegerList HighlightedConstr;
  TIntegerList SelectionPrioryList;

  // ---- state ----
  const TPoint3D& FangPunkt() const { return FFangPunkt; }
  std::int32_t FangTag() const { return FFangTag; }
  bool PunktGefangen() const { return FPunktGefangen; }
  TCADFang_Status Fangstatus() const;
  TCADSearch_Type SearchType() const { return FSearchType; }
  void SetSearchType(TCADSearch_Type aValue);
  TCADFang_Style FangStyle() const { return Settings.FangStyle; }
  void SetFangStyle(TCADFang_Style aValue) { Settings.FangStyle = aValue; }
  bool DrawAfterSearchForConstruction = true;
  TPoint3D LastPoint;
  TCADToolEvent OnConstructionsSelected;
  TOnFangPoint OnFangPoint;
  ICADTimer& FangTimer() { return *FFangTimer; }
  // The document's host changed: the timer is made again by it.
  void RecreateTimer();

  // ---- picks ----
  // The click pick at P_ (window pixels); the answer is the picked list, or nullptr when the
  // priority list named none of the hits.
  TIntegerList* SearchForConstr_FromCAD(bool DeleteOldSelection, const TPoint& P_);
  bool SearchForConstr_FromID(std::int32_t ID, bool DeleteOldSelection, bool DatabaseSearch, bool dozoom);
  void MakeGrayAndHighlight(bool DatabaseSearch, bool dozoom);
  void DoSelectionConstrCancel() { SelectedConstr.Clear(); }
  bool IsConstructionAtPoint(int x, int y, TIntegerList* AList);
  void DoConstructionsSelected();

  // ---- window pick ----
  void FangFenster_Start() { WindowStart(); }
  void FangFenster_Point(const TPoint3D& P1, int aShift);
  void FangFenster(const TPoint& P1, const TPoint& P2, int aShift);
  void FangFenster_Stop() { WindowStop(); }

  // ---- snapping ----
  void DrawStart();
  void DrawStop();
  void FangMouseMove(int Maus_X, int Maus_Y);
  void ResetFang() { FPunktGefangen = false; }
  // Tells the main window the snapping was cancelled, then forgets the snapped point.
  void FangCancel();
  void FangTimerTimer();
  void SearchIntersections(const TPoint& P, const TFangContextInfo& aContext, TFangResult& Fangresult);
  void RenderFangPoint(TRenderContextInfo& rci) const;
  // The marker of aTag around the window pixel (sx, sy) of a W × H viewer, in device coordinates
  // over the scene: matrices pushed and set to the identity, lighting off meanwhile.
  static void RenderFangMarker(TRenderContextInfo& rci, std::int32_t aTag, int sx, int sy, int W, int H);
  // The drawing point under the stored cursor.
  TPoint3D CursorDrawingPoint() const;
  void StartMoving();

  void HandleMouseDown(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) override;
  void HandleMouseMove(void* aSender, int aShift, int x, int y, bool& aHandled) override;

 protected:
  void WindowAction(const TPoint3D& aFirst, const TPoint3D& aSecond) override;

 private:
  TFangContextInfo Context() const;
  void BindListEvents(TIntegerList& aList);
  void NotifyNode(std::int32_t aID);

  TPoint3D FFangPunkt;
  std::int32_t FFangTag = 0;
  bool FPunktGefangen = false;
  bool FExpectPoint = false;
  int FMausX = 0;
  int FMausY = 0;
  int FWindowShift = 0;
  TCADSearch_Type FSearchType = TCADSearch_Type::ftNone;
  std::unique_ptr<ICADTimer> FFangTimer;
};

// ---------------------------------------------------------------- zoom, pan and rotate

enum class TCADZoom_Status : std::uint8_t {
  zsNothing, zsWindow_FROM, zsWindow_TO, zsPan_From, zsPan_TO, zsRotate_FROM, zsRotate_TO, zsRotateNew, zsPanNew
};
enum class TRotateNewMode : std::uint8_t { rmXandY, rmXorY, rmLimited };
enum class TRotateNewDirection : std::uint8_t { rdNone, rdX, rdY };

class TCAD_Zoom;

// Which mouse button drags the view and how: the bindings, the rotation mode, the cursor state
// with its cursors and axes display, and the host's notification of state changes.
class TMouseInteraction {
 public:
  enum class TCursorState : std::uint8_t {
    csNone, csPan, csRotateXandY, csRotateX, csRotateY, csRotateXorYPending, csRotateLimited
  };
  enum class TButtonAction : std::uint8_t { baPan, baRotate };
  enum class TShowAxes : std::uint8_t { saAllways, saPan, saRotate };
  using TOnCurrentStateChanged = std::function<void(TCursorState aOldState, TCursorState aNewState)>;

  TMouseInteraction(TCAD_Document& aDocument, TCAD_Zoom& aZoom);

  void MouseDown(int aX, int aY, TMouseButton aButton);
  TCursorState CurrentState() const { return FCurrentState; }
  void SetCurrentState(TCursorState aValue);
  void UpdateCursor();
  void UpdateAxes();
  void UpdateCursorAndAxes() {
    UpdateCursor();
    UpdateAxes();
  }
  void EnablePan(TMouseButton aPanButton);
  void EnableRotate(TRotateNewMode aRotateMode, TMouseButton aRotateButton);
  void EnableRotateLimited(const TPoint3D& aAxis1, const TPoint3D& aAxis2, double aMinAngle1, double aMaxAngle1,
                           double aMinAngle2, double aMaxAngle2, double aSpeedMod, TMouseButton aRotateButton);
  void EnableRotateXY(double aMinX, double aMaxX, double aMinY, double aMaxY, double aSpeedMod, TMouseButton aButton);
  void EnableRotateXZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ, double aSpeedMod, TMouseButton aButton);
  void EnableRotateXNZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ, double aSpeedMod, TMouseButton aButton);
  void EnablePanAndRotate();
  void DisablePan();
  void DisableRotate();
  static bool IsRotation(TCursorState aState);
  // The cursor state a rotation mode shows.
  static TCursorState StateOfMode(TRotateNewMode aMode);

  TSet<TCursorState> UpdateCursors;
  TSet<TButtonAction> BindActions;
  TSet<TShowAxes> ShowAxes{TShowAxes::saRotate};
  TRotateNewMode RotationMode = TRotateNewMode::rmXandY;
  TMouseButton PanMouseButton = TMouseButton::mbMiddle;
  TMouseButton RotationMouseButton = TMouseButton::mbRight;
  TCADCursor CursorDefault = TCADCursor::crDefault;
  TCADCursor CursorPan = TCADCursor::crSizeAll;
  TCADCursor CursorRotateXandY = TCADCursor::crHandPoint;
  TCADCursor CursorRotateX = TCADCursor::crSizeNS;
  TCADCursor CursorRotateY = TCADCursor::crSizeWE;
  TCADCursor CursorRotateXorYPending = TCADCursor::crDefault;
  TCADCursor CursorRotateLimited = TCADCursor::crHandPoint;
  TOnCurrentStateChanged OnCurrentStateChanged;

 private:
  TCADCursor CursorOf(TCursorState aState) const;
  TCAD_Document& FDocument;
  TCAD_Zoom& FZoom;
  TCursorState FCurrentState = TCursorState::csNone;
};

class TCAD_Zoom : public TCAD_DocumentTool, public TCustomZoomRect {
 public:
  explicit TCAD_Zoom(TCAD_Document& aDocument);
  ~TCAD_Zoom() override;

  TCADZoom_Status ZoomStatus() const { return FZoomStatus; }
  // For the drag modes, which the mouse interaction switches.
  void SetZoomStatus(TCADZoom_Status aValue) { FZoomStatus = aValue; }
  bool ZoomDetailAvailable = false;
  std::uint16_t Brennweite = 100;
  double RotateNewAngleMod = 1.5;
  double RotateNewCurrentAngle1 = 0.0;
  double RotateNewCurrentAngle2 = 0.0;
  double RotateNewMinAngle1 = 0.0;
  double RotateNewMaxAngle1 = 90.0;
  double RotateNewMinAngle2 = -90.0;
  double RotateNewMaxAngle2 = 90.0;
  TPoint3D RotateNewAxis1;
  TPoint3D RotateNewAxis2;
  TMouseInteraction& MouseInteraction() { return *FMouseInteraction; }
  bool RotateNewSticky() const { return FRotateNewSticky; }
  bool PanNewSticky() const { return FPanNewSticky; }
  TRotateNewMode RotateNewMode() const { return FMouseInteraction->RotationMode; }
  void SetRotateNewMode(TRotateNewMode aValue) { FMouseInteraction->RotationMode = aValue; }
  TRotateNewDirection RotateNewDirection() const { return FRotateNewDirection; }
  // The margin factor of the zoom to constructions: 1 / (0.154 ln B - 0.1), B at least 2.
  static double MarginFactor(std::uint16_t aBrennweite);
  // The window zoom's factor for a viewer of W × H and a window of the given pixel sides; 1 where
  // a side is zero.
  static double WindowFactor(int W, int H, int aWindowWidth, int aWindowHeight);

  void HandleMouseDown(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) override;
  void HandleMouseMove(void* aSender, int aShift, int x, int y, bool& aHandled) override;
  void HandleMouseUp(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) override;

  // Fits the view to the drawing limits of the current space.
  void Zoom_Alles();
  void ZoomAllesBtnClick() {
    Zoom_Cancel();
    Zoom_Alles();
  }
  void Zoom_Vorher();
  void Zoom_Groesser();
  void Zoom_Kleiner();
  void Ansicht(TViewDirection ViewDirection);
  void Zoom_Cancel();
  void Zoom_Selected(const TIntegerList* SelectionList, bool OnlyIfZoomDetailAvailable);
  void Zoom_SelectedNew(const TIntegerList* SelectionList);
  void Zoom_SelectedNew(std::int32_t ID);
  // Four window pixels.
  void Zoom_Bereich(int minx, int maxx, int miny, int maxy);
  void ZoomFenster_Start();
  void ZoomFenster_Point(const TPoint3D& P1);
  void ZoomFenster_Stop();
  void Pan_Start();
  void Pan_Point(const TPoint& P1);
  void Pan_Stop();
  void Rotate_Start();
  void Rotate_Point(const TPoint& P);
  void Rotate_Move(int X, int Y);
  void Rotate_Stop();
  void Pan_ToConstructions(const TIntegerList* Selection);

  void PanNew_Activate(bool aSticky);
  void PanNew_Start();
  void PanNew_Stop();
  void PanNew_Deactivate();
  void RotateNew_Activate(bool aSticky);
  void RotateNew_Start(int aX, int aY);
  void RotateNew(int aX, int aY);
  void RotateNew_Stop();
  void RotateNew_Deactivate();
  void RotateNew_ResetAngles() {
    RotateNewCurrentAngle1 = 0.0;
    RotateNewCurrentAngle2 = 0.0;
  }

  // The corners of the last window zoom's box before and after the margin (for tests and hosts).
  const TPoint3D& LastZoomMin() const { return FLastZoomMin; }
  const TPoint3D& LastZoomMax() const { return FLastZoomMax; }
  double LastWindowFactor() const { return FLastWindowFactor; }

 protected:
  void WindowAction(const TPoint3D& aFirst, const TPoint3D& aSecond) override;

 private:
  // The box of the listed nodes that have entities; false when none contributes.
  bool SelectionBox(const TIntegerList* aList, TPoint3D& emin, TPoint3D& emax, double aStart) const;
  void ZoomToSelection(const TIntegerList* SelectionList, bool aOlder);
  // Starts the drag a press switched on (or a sticky one); false when there is none.
  bool StartDrag(int x, int y);
  void RememberCursor();
  void RestoreCursor();

  TCADZoom_Status FZoomStatus = TCADZoom_Status::zsNothing;
  TCADCursor FNotPanCursor = TCADCursor::crDefault;
  TPoint FRotateNewLastPos;
  TRotateNewDirection FRotateNewDirection = TRotateNewDirection::rdNone;
  bool FRotateNewSticky = false;
  bool FPanNewSticky = false;
  TPoint3D FLastZoomMin;
  TPoint3D FLastZoomMax;
  double FLastWindowFactor = 1.0;
  std::unique_ptr<TMouseInteraction> FMouseInteraction;
};

}  // namespace korvant
