// The stack switch under the scene coroutines: one assembly routine per machine, or ucontext.
#pragma once

#include <cstddef>

extern "C" {

// Saves the running side's callee-saved registers and floating-point control state on its own
// stack, stores that stack position in *save, then empties *load and restores the side whose
// position it held. Emptying it here lets the callers tail-call the switch.
void qor_context_switch(void** save, void** load);

// Saves the running side as qor_context_switch does, then calls entry(arg) on the stack whose
// usable bytes are the size bytes below top (16-byte aligned). Entry must never return; control
// comes back when entry switches to *save.
void qor_context_start(void** save, void* top, std::size_t size, void (*entry)(void*), void* arg);

// "asm" or "ucontext": which implementation this program was linked with.
extern const char qor_context_kind[];
}
