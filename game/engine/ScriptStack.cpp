#include "game/engine/ScriptStack.h"

#include "framework/core/ErrorCallback.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#include <windows.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define KARVELLE_VALGRIND 1
#endif

namespace Qor {

namespace {

constexpr std::size_t kAltStackSize = 64 * 1024;
constexpr int kGuardSlots = 16;

// Start addresses of the live guard pages, read by the fault handler (hence atomics, no locks).
std::atomic<std::uintptr_t> guardPages[kGuardSlots];
std::size_t pageSize;
struct sigaction previousAction;

void RestoreDefault() {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
}

bool InGuardPage(std::uintptr_t address) {
    for (auto& slot : guardPages) {
        std::uintptr_t start = slot.load(std::memory_order_relaxed);
        if (start != 0 && address - start < pageSize) return true;
    }
    return false;
}

// Runs on the alternate signal stack: the faulting stack has no room left.
void OnFault(int signal, siginfo_t* info, void* context) {
    if (InGuardPage(reinterpret_cast<std::uintptr_t>(info->si_addr))) {
        static const char message[] = "script stack overflow\n";
        ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
        (void)written;
        // Returning re-runs the faulting access, which now ends the program as a fault.
        RestoreDefault();
        return;
    }
    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    } else {
        RestoreDefault();
    }
}

bool InstallFaultHandler() {
    pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGSEGV, &action, &previousAction) == 0;
}

// The handler needs a stack of its own on the thread that runs scripts; one already set up (for
// example by a sanitizer) is kept. It lives as long as the thread.
void EnsureAltStack() {
    thread_local bool ready = false;
    if (ready) return;
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) {
        ready = true;
        return;
    }
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t alt = {};
    alt.ss_sp = memory;
    alt.ss_size = kAltStackSize;
    ready = sigaltstack(&alt, nullptr) == 0;
}

void WatchGuard(std::uintptr_t start) {
    for (auto& slot : guardPages) {
        std::uintptr_t empty = 0;
        if (slot.compare_exchange_strong(empty, start)) return;
    }
}

void UnwatchGuard(std::uintptr_t start) {
    for (auto& slot : guardPages) {
        std::uintptr_t expected = start;
        if (slot.compare_exchange_strong(expected, 0)) return;
    }
}

[[noreturn]] void FailAllocation() {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    Vesk::ReportLastError();
    std::abort();
}

} // namespace

ScriptStack::ScriptStack() {
    static const bool handlerInstalled = InstallFaultHandler();
    (void)handlerInstalled;
    EnsureAltStack();

    mappingSize = pageSize + kScriptStackSize;
    void* memory = mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) FailAllocation();
    mapping = static_cast<unsigned char*>(memory);
    if (mprotect(mapping, pageSize, PROT_NONE) != 0) {
        munmap(mapping, mappingSize);
        FailAllocation();
    }
    top = mapping + mappingSize;
    WatchGuard(reinterpret_cast<std::uintptr_t>(mapping));
#if KARVELLE_VALGRIND
    valgrindId = VALGRIND_STACK_REGISTER(mapping + pageSize, top);
#endif
}

ScriptStack::~ScriptStack() {
#if KARVELLE_VALGRIND
    VALGRIND_STACK_DEREGISTER(valgrindId);
#endif
    UnwatchGuard(reinterpret_cast<std::uintptr_t>(mapping));
#if defined(__SANITIZE_ADDRESS__)
    // A script abandoned mid-scope leaves its locals poisoned in the shadow; the sanitizer does not
    // clear it on munmap, so a later mapping at this address would report false stack errors.
    __asan_unpoison_memory_region(mapping + pageSize, kScriptStackSize);
#endif
    munmap(mapping, mappingSize);
}

} // namespace Qor
