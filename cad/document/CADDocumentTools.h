#pragma once
// The document's tools as far as the tree, the entities and the dispatch read them: the snap and
// pick tool (its construction lists, style and colours), the zoom tool and the window choice.
// Their searches and state machines build on these. Each mouse handler first offers the event to
// its seam, which tests and later tool code set.

#include <functional>

#include "cad/document/CADView.h"
#include "cad/entities/CADDocumentContext.h"
#include "uniobject/NumberLists.h"

namespace korvant {

class TCAD_Document;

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

// The snap and pick tool: the style and colours entities read, the selected and highlighted
// constructions.
class TCAD_Fang : public TCAD_DocumentTool {
 public:
  using TCAD_DocumentTool::TCAD_DocumentTool;
  TCADFangSettings Settings;
  TIntegerList SelectedConstr;
  TIntegerList HighlightedConstr;
};

// The zoom, pan and rotate tool.
class TCAD_Zoom : public TCAD_DocumentTool {
 public:
  using TCAD_DocumentTool::TCAD_DocumentTool;
  // Fits the view to the drawing limits of the current space.
  void Zoom_Alles();
  void Zoom_Vorher();
  void Zoom_Groesser();
  void Zoom_Kleiner();
  void Zoom_Cancel() {}
  void ZoomFenster_Start() {}
  void Pan_Start() {}
  void Rotate_Start() {}
  void Rotate_Stop() {}
};

}  // namespace korvant
