// The one stack every scene script of a run runs on: its own mapping, with a guard page below it
// whose fault is reported as a script stack overflow.
#pragma once

#include <cstddef>

#include "framework/core/Noncopyable.h"

namespace Qor {

// Usable bytes of a script stack. Sanitizer frames are several times larger.
#if KARVELLE_ASAN
inline constexpr std::size_t kScriptStackSize = 1024 * 1024;
#else
inline constexpr std::size_t kScriptStackSize = 256 * 1024;
#endif

class ScriptStack : private Vesk::Noncopyable {
public:
    // A failed mapping is fatal: it goes to the error callback and the program ends.
    ScriptStack();
    ~ScriptStack();

    // One past the highest usable byte, 16-byte aligned: what STGScene::Start takes.
    void* Top() const { return top; }
    // The lowest usable byte; the guard page lies just below it.
    void* Bottom() const { return top - kScriptStackSize; }

private:
    unsigned char* mapping = nullptr;
    std::size_t mappingSize = 0;
    unsigned char* top = nullptr;
    unsigned valgrindId = 0;
};

} // namespace Qor
