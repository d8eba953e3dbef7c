// Fontconfig keeps the patterns Qt's font database asks it for until the process ends, and Mesa's
// software renderer (the report's pictures) keeps driver state it never frees; the leak checker
// would report them on every run. Only their own allocations are let pass.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libOSMesa.so\n"; }
