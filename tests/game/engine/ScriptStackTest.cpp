#include "game/engine/ScriptStack.h"

#include "ScriptScene.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kFrameBytes = 1024;

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// One frame of four kilobytes, written from the top down.
[[gnu::noinline]] void OneFrameMore() {
    volatile unsigned char pad[4096];
    for (std::size_t i = sizeof pad; i-- > 0;)
        pad[i] = 1;
}

// Recurses with a written kFrameBytes buffer per level until fewer than stopAbove bytes remain
// above bottom, calls OneFrameMore there when asked, and returns the lowest buffer address reached.
[[gnu::noinline]] std::uintptr_t Descend(std::uintptr_t bottom, std::size_t stopAbove,
                                         bool oneMore) {
    volatile unsigned char pad[kFrameBytes];
    for (std::size_t i = kFrameBytes; i-- > 0;)
        pad[i] = static_cast<unsigned char>(i);
    std::uintptr_t here = Address(const_cast<unsigned char*>(&pad[0]));
    std::uintptr_t deepest = here;
    if (here - bottom > stopAbove) {
        deepest = Descend(bottom, stopAbove, oneMore);
    } else if (oneMore) {
        OneFrameMore();
    }
    return deepest + pad[0];
}

constexpr std::size_t kStopAbove = 3 * 1024;

struct Target {
    std::uintptr_t bottom;
    std::uintptr_t deepest;
};

TEST(ScriptStackTest, ScriptsRecurseToNearlyTheWholeStack) {
    Qor::ScriptStack stack;
    EXPECT_EQ(Address(stack.Top()) % 16, 0u);
    Target target = {Address(stack.Bottom()), 0};
    ScriptScene scene([](ScriptScene& s) {
        auto* t = static_cast<Target*>(s.data);
        t->deepest = Descend(t->bottom, kStopAbove, false);
        s.Log("back");
    });
    scene.data = &target;
    scene.Start(stack.Top());
    scene.Step();
    EXPECT_EQ(scene.log, "back@1 ");
    EXPECT_GE(target.deepest, target.bottom);
    EXPECT_LT(target.deepest - target.bottom, 2 * kStopAbove);
}

void OverflowAScript() {
    Qor::ScriptStack stack;
    Target target = {Address(stack.Bottom()), 0};
    ScriptScene scene([](ScriptScene& s) {
        Descend(static_cast<Target*>(s.data)->bottom, kStopAbove, true);
        s.Log("survived");
    });
    scene.data = &target;
    scene.Start(stack.Top());
    scene.Step();
}

void FaultElsewhere() {
    Qor::ScriptStack stack;
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

TEST(ScriptStackDeathTest, OneFrameMoreHitsTheGuardPage) {
    EXPECT_DEATH(OverflowAScript(), "script stack overflow");
}

// Faults outside a guard page still go to whatever handled them before.
TEST(ScriptStackDeathTest, OtherFaultsAreNotCalledOverflows) {
    EXPECT_DEATH(FaultElsewhere(), testing::Not(testing::HasSubstr("script stack overflow")));
}

#if defined(__SANITIZE_ADDRESS__)
// A script abandoned inside a scope leaves its locals poisoned; once the stack is gone, memory
// mapped again at its address must be usable.
TEST(ScriptStackTest, MemoryMappedWhereAStackWasIsClean) {
    void* top = nullptr;
    {
        Qor::ScriptStack stack;
        top = stack.Top();
        __asan_poison_memory_region(static_cast<unsigned char*>(top) - 4096, 4096);
    }
    void* again = mmap(static_cast<unsigned char*>(top) - 4096, 4096, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (again == MAP_FAILED) GTEST_SKIP() << "the address was taken again meanwhile";
    EXPECT_EQ(__asan_address_is_poisoned(again), 0);
    munmap(again, 4096);
}
#endif

} // namespace
