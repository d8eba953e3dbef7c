// Mesa's software renderer and fontconfig keep per-process state they never free (fontconfig's
// configuration lives as long as the process, as other users of it in the process expect); those
// allocations are theirs, not ours. Read by the leak checker under the sanitizers only.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\nleak:libfontconfig.so\n"; }
