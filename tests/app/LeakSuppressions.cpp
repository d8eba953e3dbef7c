// Fontconfig keeps the patterns Qt's font database asks it for until the process ends; the
// leak checker would report them on every run. Only fontconfig's own allocations are let pass,
// and two allocations Qt's PDF view never frees: its page renderer's worker thread and the
// gesture recogniser its scroll area grabs; the document state Qt's PDF library allocates on its
// own loader thread (no frame of ours on those stacks: a document that finished loading while
// the viewer waits for it); and the driver state Mesa's software renderer keeps (the report's
// pictures).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libOSMesa.so\n"
         "leak:QPdfPageRenderer::setRenderMode\n"
         "leak:QScroller::grabGesture\n"
         "leak:libQt6Pdf.so\n";
}
