/*
 * Checks scene scripts that run on a stack of their own and hand control back between steps. Start
 * prepares a script without running it; each Step then resumes it until it yields, waits, finishes
 * or returns. Scripts leave entries made of a label and a frame number, such as "a@1 ", so one
 * string shows both what ran and when. The later tests check what a switch between the two stacks
 * has to preserve: local values, alignment, rounding mode, exceptions and a stack that can be
 * walked to its end.
 */
#include "game/engine/STGScene.h"

#include "game/engine/ContextSwitch.h"
#include "game/engine/ScriptStack.h"
#include "ScriptScene.h"

#include <cfenv>
#include <cstdint>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <xmmintrin.h>

namespace {

class STGSceneTest : public testing::Test {
protected:
    std::unique_ptr<ScriptScene> StartScene(ScriptScene::Script script) {
        auto scene = std::make_unique<ScriptScene>(script);
        // Every scene of a test starts at the top of the same stack, so a new one overwrites the
        // script before it. The older scene must not be stepped after that.
        scene->Start(stack.Top());
        return scene;
    }

    Qor::ScriptStack stack;
};

TEST_F(STGSceneTest, ANewSceneBelongsToTheCurrentPlayScreen) {
    // The stack's address merely stands in as a recognisable non-null pointer; it is not a real
    // panel and must not be dereferenced.
    auto* panel = reinterpret_cast<Qor::GamePanel*>(&stack);
    Qor::currentGamePanel = panel;
    ScriptScene scene([](ScriptScene&) {});
    // Cleared before the checks, which shows that the scene took the pointer while it was built,
    // and keeps it from reaching other tests.
    Qor::currentGamePanel = nullptr;
    EXPECT_EQ(scene.gamePanel, panel);
    EXPECT_EQ(scene.frame, 0);
    EXPECT_FALSE(scene.finished);
    EXPECT_FALSE(scene.isBoss);
    EXPECT_EQ(scene.scriptStackPointer, nullptr);
    EXPECT_EQ(scene.callerStackPointer, nullptr);
}

void Wave(ScriptScene& s) {
    // A wait of 2 resumes two frames later, so three calls in a row log at frames 1, 3 and 5, and
    // whatever follows them runs at 7.
    s.Log("w");
    s.Wait(2);
}

struct ScriptCase {
    const char* name;
    ScriptScene::Script script;
    int steps;
    const char* log;
    bool finished;
};

void YieldBetween(ScriptScene& s) {
    s.Log("a");
    s.Yield();
    s.Log("b");
}

void WaitThree(ScriptScene& s) {
    s.Log("a");
    s.Wait(3);
    s.Log("b");
}

void FinishInside(ScriptScene& s) {
    s.Log("a");
    s.Finish();
    s.Log("b");
}

// The step that starts a wait is not one of the waited frames: Wait(3) begun in frame 1 ends in
// frame 4. Some rows take more steps than the script needs, to show that stepping a returned
// script does nothing.
const ScriptCase kScriptCases[] = {
    {"Start runs nothing", YieldBetween, 0, "", false},
    {"the first Resume sees frame 1", YieldBetween, 1, "a@1 ", false},
    {"Yield gives back one step", YieldBetween, 2, "a@1 b@2 ", false},
    {"Wait(0) and Wait(-5) do not yield",
     [](ScriptScene& s) {
         s.Log("a");
         s.Wait(0);
         s.Wait(-5);
         s.Log("b");
     },
     1, "a@1 b@1 ", false},
    {"Wait(3) is still waiting after three steps", WaitThree, 3, "a@1 ", false},
    {"Wait(3) ends in the fourth step", WaitThree, 4, "a@1 b@4 ", false},
    {"Finish inside the script yields at once", FinishInside, 1, "a@1 ", true},
    {"after Finish the script goes on only if resumed", FinishInside, 2, "a@1 b@2 ", true},
    {"a returned script stays suspended", [](ScriptScene& s) { s.Log("a"); }, 5, "a@1 ", false},
    {"waits inside helpers and loops",
     [](ScriptScene& s) {
         for (int i = 0; i < 3; ++i)
             Wave(s);
         s.Log("end");
     },
     9, "w@1 w@3 w@5 end@7 ", false},
};

// Every case starts on the same stack over the previous case's abandoned script.
TEST_F(STGSceneTest, ScriptsRunStepByStep) {
    for (const ScriptCase& c : kScriptCases) {
        SCOPED_TRACE(c.name);
        auto scene = StartScene(c.script);
        EXPECT_TRUE(scene->Suspended());
        for (int i = 0; i < c.steps; ++i) {
            scene->Step();
            EXPECT_TRUE(scene->Suspended());
        }
        EXPECT_EQ(scene->log, c.log);
        EXPECT_EQ(scene->finished, c.finished);
        EXPECT_FALSE(scene->brokenInside);
    }
}

TEST_F(STGSceneTest, FinishOutsideTheScriptOnlySetsTheFlag) {
    auto scene = StartScene(YieldBetween);
    // Called from outside there is no running script to yield from, so nothing switches. The flag
    // does not stop later steps either: the script still logs a and then b.
    scene->Finish();
    EXPECT_TRUE(scene->finished);
    EXPECT_EQ(scene->log, "");
    EXPECT_TRUE(scene->Suspended());
    scene->Step();
    scene->Finish();
    EXPECT_EQ(scene->log, "a@1 ");
    scene->Step();
    EXPECT_EQ(scene->log, "a@1 b@2 ");
}

// The counters are global because the script captures nothing and so cannot reach the test's
// locals.
int abandonedStatements = 0;
int abandonedDestructors = 0;

struct CountsDestruction {
    ~CountsDestruction() { ++abandonedDestructors; }
};

TEST_F(STGSceneTest, AnAbandonedSceneNeverRunsAgain) {
    auto old = StartScene([](ScriptScene& s) {
        CountsDestruction local;
        for (;;) {
            ++abandonedStatements;
            s.Wait(10);
        }
    });
    old->Step();
    old->Step();
    // Dropping the scene does not unwind its script, so the destructor count stays 0. Whatever a
    // script's locals own at that moment is not released.
    old.reset();
    ASSERT_EQ(abandonedStatements, 1);

    auto next = StartScene(WaitThree);
    // Twelve steps go past the old script's wait of 10, so if it were still being resumed it would
    // have counted again.
    for (int i = 0; i < 12; ++i)
        next->Step();
    EXPECT_EQ(next->log, "a@1 b@4 ");
    EXPECT_EQ(abandonedStatements, 1);
    EXPECT_EQ(abandonedDestructors, 0);
}

TEST_F(STGSceneTest, LinkedWithTheExpectedSwitch) {
    // Compares the name reported by the linked context switch with the one the build asks for, so
    // a wrong choice at link time fails here.
    EXPECT_STREQ(qor_context_kind, KARVELLE_EXPECTED_CONTEXT);
}

std::uintptr_t Address(const void* p) {
    // The volatile copy forces a real read. Without it the compiler could take the alignment as
    // given by alignas and fold the check to true.
    volatile std::uintptr_t address = reinterpret_cast<std::uintptr_t>(p);
    return address;
}

// Values live across each switch on both sides, kept in callee-saved registers when optimised.
std::uint64_t Mix(std::uint64_t x, int i) {
    return x * 6364136223846793005u + static_cast<unsigned>(i);
}

TEST_F(STGSceneTest, LocalsLiveAcrossSwitchesOnBothSides) {
    auto scene = StartScene([](ScriptScene& s) {
        std::uint64_t a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
        // Each value feeds the next, so a single register spoiled by a switch changes the final
        // result.
        for (int i = 0; i < 50; ++i) {
            a = Mix(a, i), b = Mix(b, a), c = Mix(c, b), d = Mix(d, c), e = Mix(e, d),
            f = Mix(f, e);
            s.Yield();
        }
        *static_cast<std::uint64_t*>(s.data) = a ^ b ^ c ^ d ^ e ^ f;
    });
    std::uint64_t expected = 0;
    {
        std::uint64_t a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
        // The same sums without any switch give the value to expect.
        for (int i = 0; i < 50; ++i)
            a = Mix(a, i), b = Mix(b, a), c = Mix(c, b), d = Mix(d, c), e = Mix(e, d),
            f = Mix(f, e);
        expected = a ^ b ^ c ^ d ^ e ^ f;
    }
    std::uint64_t result = 0;
    scene->data = &result;
    std::uint64_t u = 7, v = 8, w = 9, x = 10, y = 11, z = 12;
    // Fifty steps end in a yield; the fifty-first leaves the script's loop and stores the result.
    for (int i = 0; i < 51; ++i) {
        u = Mix(u, i), v = Mix(v, u), w = Mix(w, v), x = Mix(x, w), y = Mix(y, x), z = Mix(z, y);
        scene->Step();
    }
    std::uint64_t a = 7, b = 8, c = 9, d = 10, e = 11, f = 12;
    for (int i = 0; i < 51; ++i)
        a = Mix(a, i), b = Mix(b, a), c = Mix(c, b), d = Mix(d, c), e = Mix(e, d), f = Mix(f, e);
    EXPECT_EQ(result, expected);
    EXPECT_EQ(u ^ v ^ w ^ x ^ y ^ z, a ^ b ^ c ^ d ^ e ^ f);
}

TEST_F(STGSceneTest, AlignedLocalsAndSseInsideAScript) {
    auto scene = StartScene([](ScriptScene& s) {
        alignas(32) float wide[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        alignas(16) float out[4];
        // The arrays have to survive a switch before they are used. The aligned loads below would
        // fault on a misaligned address; the sums are 1 + 5 = 6 and 4 + 8 = 12.
        s.Yield();
        __m128 sum = _mm_add_ps(_mm_load_ps(wide), _mm_load_ps(wide + 4));
        _mm_store_ps(out, sum);
        s.Log(Address(wide) % 32 == 0 && Address(out) % 16 == 0 ? "aligned" : "misaligned");
        s.Log(out[0] == 6.0f && out[3] == 12.0f ? "sum" : "wrong-sum");
    });
    scene->Step();
    scene->Step();
    EXPECT_EQ(scene->log, "aligned@2 sum@2 ");
}

// Each side keeps its own rounding mode across switches.
TEST_F(STGSceneTest, FloatingPointControlStaysWithEachSide) {
    auto scene = StartScene([](ScriptScene& s) {
        std::fesetround(FE_TOWARDZERO);
        s.Yield();
        s.Log(std::fegetround() == FE_TOWARDZERO ? "own" : "lost");
        std::fesetround(FE_TONEAREST);
    });
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    scene->Step();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    // Changed while the script is suspended, so neither side can pass by happening to share the
    // other's mode.
    std::fesetround(FE_UPWARD);
    scene->Step();
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // The mode belongs to the whole thread and would otherwise carry over into later tests.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(scene->log, "own@2 ");
}

TEST_F(STGSceneTest, ExceptionsThrownAndCaughtInsideAScript) {
    auto scene = StartScene([](ScriptScene& s) {
        // Yielding first means the throw happens on a stack that has already been left and
        // resumed.
        s.Yield();
        try {
            throw std::runtime_error("inside");
        } catch (const std::runtime_error&) {
            s.Log("caught");
        }
        s.Yield();
        s.Log("after");
    });
    for (int i = 0; i < 3; ++i)
        scene->Step();
    EXPECT_EQ(scene->log, "caught@2 after@3 ");
}

// The unwinder must stop at the bottom of the script stack instead of walking off it.
TEST_F(STGSceneTest, BacktraceEndsAtTheScriptEntry) {
    auto scene = StartScene([](ScriptScene& s) {
        void* frames[64];
        int depth = backtrace(frames, 64);
        // A full array of 64 would mean that the walk was cut off by the limit and had not found
        // the end by itself.
        s.Log(depth > 0 && depth < 64 ? "ended" : "ran-off");
    });
    scene->Step();
    EXPECT_EQ(scene->log, "ended@1 ");
}

} // namespace
