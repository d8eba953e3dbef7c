// Mesa's software renderer keeps driver state it never frees, and a QApplication on a real X
// server opens the session bus, whose library keeps a connection buffer the leak checker cannot
// see as reachable, and the hint's font lookup keeps fontconfig's caches; none is ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\n"
         "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n";
}
