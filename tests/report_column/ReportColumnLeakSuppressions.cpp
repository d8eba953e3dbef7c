// Fontconfig keeps the patterns Qt's font database asks it for until the process ends; the
// leak checker would report them on every run. Only fontconfig's own allocations are let pass.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
