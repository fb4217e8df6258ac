// Linked into the programs that open an OpenGL context or a window. Mesa's drivers, and the
// desktop message bus that SDL joins under X11, keep memory until the process ends, which
// LeakSanitizer would report. Only leaks with one of these libraries on their stack are
// suppressed; every other leak is still reported.
//
// The drivers are unloaded when the display closes, and a stack into an unloaded library can
// no longer be named. So these programs keep every shared library loaded: dlclose does nothing.
extern "C" int dlclose(void*) { return 0; }

// The sanitizer runtime follows __tls_get_addr to learn the thread-local blocks of libraries
// loaded at run time (Mesa's drivers). With this compiler's runtime and this C library it can
// record a block that is not one, and the leak check at the end of the process then faults
// ("Tracer caught signal 11") or not, as the address layout falls. Not following it only takes
// those libraries' thread-local blocks out of the leak check's roots: what they alone hold
// would be reported, and their leaks are suppressed below.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libGLdispatch\n"
           "leak:libdbus-1\n";
}
