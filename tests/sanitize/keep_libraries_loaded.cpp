// Built into every program of the sanitizer build, and only there.
//
// Shared libraries opened at run time stay loaded until the program ends. SDL closes the OpenGL
// driver (libEGL, Mesa's driver and its helpers) when its window goes, which is before the leak
// check at exit; a leak inside the driver would then be reported from an unloaded, unnamed module
// that tests/lsan.supp could only match by silencing every unnamed frame. Kept loaded, the driver's
// own allocations are reported under its name and suppressed by that name alone.
extern "C" int dlclose(void*) { return 0; }
