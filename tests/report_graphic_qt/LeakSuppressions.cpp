// Mesa's software renderers (OSMesa, and the DRI driver under GLX) keep driver state they never
// free; a QApplication on a real X server opens the session bus, whose library keeps a
// connection buffer the leak checker cannot see as reachable; the hint's font lookup keeps
// fontconfig's caches. None of it is ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\n"
         "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n"
         "leak:swrast_dri.so\n";
}
