// Mesa's software renderer keeps driver state it never frees (see MesaLeakSuppressions.h), and a
// QApplication on a real X server opens the session bus, whose library keeps a connection buffer
// the leak checker cannot see as reachable; neither is ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\n"
         "leak:libdbus-1.so\n";
}
