// Mesa's software renderer keeps driver state it never frees, and fontconfig (the texts' font
// lookup) keeps its caches until the process ends; neither is ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\nleak:libfontconfig.so\n"; }
