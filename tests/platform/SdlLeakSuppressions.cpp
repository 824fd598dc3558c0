// SDL's audio start-up opens D-Bus, which keeps its allocations for the life of the process.
#ifdef KARVELLE_ASAN
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
