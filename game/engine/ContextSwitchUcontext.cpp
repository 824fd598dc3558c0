// Stack switch for the scene coroutines through ucontext, for machines without an assembly routine.
// Each side's context lives in the frame of its own pending switch, so a stack position is the
// address of that ucontext_t.
#include "game/engine/ContextSwitch.h"

#include <cstdint>
#include <cstdlib>
#include <ucontext.h>

namespace {

// Shifts in two steps: on a 32-bit machine the high half is 0 and a 32-bit shift is undefined.
std::uintptr_t Join(unsigned high, unsigned low) {
    return (static_cast<std::uintptr_t>(high) << 16 << 16) | low;
}

unsigned High(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) >> 16 >> 16);
}

unsigned Low(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}

// makecontext passes only int arguments: the entry and its argument arrive split in halves.
void Enter(unsigned entryHigh, unsigned entryLow, unsigned argHigh, unsigned argLow) {
    auto entry = reinterpret_cast<void (*)(void*)>(Join(entryHigh, entryLow));
    entry(reinterpret_cast<void*>(Join(argHigh, argLow)));
    std::abort();
}

} // namespace

extern "C" {

const char qor_context_kind[] = "ucontext";

void qor_context_switch(void** save, void** load) {
    ucontext_t self;
    auto* other = static_cast<ucontext_t*>(*load);
    *load = nullptr;
    *save = &self;
    if (swapcontext(&self, other) != 0) std::abort();
}

void qor_context_start(void** save, void* top, std::size_t size, void (*entry)(void*), void* arg) {
    ucontext_t script;
    if (getcontext(&script) != 0) std::abort();
    script.uc_stack.ss_sp = static_cast<char*>(top) - size;
    script.uc_stack.ss_size = size;
    script.uc_link = nullptr;
    auto entryAddress = reinterpret_cast<const void*>(entry);
    makecontext(&script, reinterpret_cast<void (*)()>(Enter), 4, High(entryAddress),
                Low(entryAddress), High(arg), Low(arg));
    ucontext_t self;
    *save = &self;
    if (swapcontext(&self, &script) != 0) std::abort();
}
}
