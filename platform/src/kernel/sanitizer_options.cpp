// The sanitizer runtime's defaults for every program of a sanitizer build: the leak check's
// suppressions and the options that keep the check from crashing. Linked into every such program.
#ifdef KARVELLE_ASAN
// Allocations that system libraries keep for the life of the process, one library a line.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"      // SDL's start-up opens D-Bus and keeps the connection
           "leak:libX11.so\n"         // Xlib's display and locale caches
           "leak:libGLX_mesa.so\n"    // Mesa's caches, kept until exit: its GLX layer,
           "leak:swrast_dri.so\n"     // the software driver,
           "leak:libgallium\n"        // its gallium core
           "leak:libLLVM\n"           // and the LLVM it compiles shaders with
           "leak:libvorbisfile.so\n"; // bytes lost on some damaged streams, out of callers' reach
}

// The runtime's __tls_get_addr hook takes any dynamic TLS block that starts 16 bytes into a page
// for one of glibc 2.19-2.24, which kept a start and a size in the two words before the block: in
// an allocator chunk those words are the chunk's header, so the leak check at exit scans a wild
// range and its tracer dies ("Tracer caught signal 11"). Whether a GL library's block lands there
// follows every allocation before it. Without the hook the blocks are still scanned, as heap
// blocks that the thread's DTV points to.
// Weak, so that a program can give options of its own.
extern "C" __attribute__((weak)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
