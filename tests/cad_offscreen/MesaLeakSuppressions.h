#pragma once
// Mesa's software renderer keeps per-process driver state that it never frees and that the leak
// checker cannot see as reachable; those allocations are Mesa's, not ours. The leak checker reads
// this hook when the tests run under the sanitizers; without them it is never called. Include it
// in exactly one source of each test binary that draws on Mesa.

extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
