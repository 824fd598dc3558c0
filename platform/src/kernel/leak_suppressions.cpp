// Allocations that the system's display, audio and GL libraries keep for the life of the process
// (SDL's start-up opens D-Bus, X11 and Mesa keep caches), and the few bytes libvorbisfile loses
// on some damaged streams, which its callers cannot free. Linked into every sanitizer build.
#ifdef KARVELLE_ASAN
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\n"
           "leak:libgallium\nleak:libLLVM\nleak:libvorbisfile.so\n";
}
#endif
