#pragma once
// A view with a recording context and drawing limits the test sets.

#include "cad/testing/RecordingGL.h"
#include "cad/document/CADView.h"

namespace korvant::testsupport {

struct TRecordedView {
  static constexpr int Bar = TCAD_View::DefaultScrollBarSize;

  RecordingGL gl;
  TRenderContextInfo rci{gl};
  TCAD_View view;
  TCAD_ViewDimensions limits;
  int limitCalls = 0;
  int invalidations = 0;

  // A viewer of aWidth × aHeight pixels (the strips come on top), limits X [0, 200], Y [0, 100].
  explicit TRecordedView(int aWidth = 400, int aHeight = 200, bool aWithLimits = true) {
    limits.Init(200, 100, 0, 0, 0, 0);
    if (aWithLimits) {
      view.UpdateLimit = [this](bool, TCAD_ViewDimensions& l) {
        ++limitCalls;
        l = limits;
      };
    }
    view.OnInvalidate = [this] { ++invalidations; };
    view.Resize(aWidth + Bar, aHeight + Bar);
  }
  // Gives the view its context and draws a frame, so that the projection exists.
  void Frame() {
    view.Buffer().RenderingContext = &gl;
    view.Render(rci);
  }
};

}  // namespace korvant::testsupport
