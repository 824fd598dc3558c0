/*
 * Starts threads through _beginthreadex and checks exit codes, waits, ids, handle closing and
 * refused calls. Each started thread runs run() on a Body owned by the test, which sets the inputs
 * before the start and reads back what the thread wrote. A Body must outlive its thread, so tests
 * first wait on the handle or for the destroyed flag. The go event, where set, holds a thread
 * inside run() until the test has looked at it while it is still running.
 */
#include <process.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace {

struct Body {
    HANDLE go = nullptr; // waited on before the body ends
    unsigned result = 0;
    bool viaEndThread = false;
    DWORD seenId = 0;
    std::atomic<bool> destroyed{false};
};

struct Tracker {
    Body* body;
    // This is the last thing run() does with the Body, so a true flag means the thread no longer
    // uses it.
    ~Tracker() { body->destroyed = true; }
};

unsigned __stdcall run(void* raw) {
    auto* body = static_cast<Body*>(raw);
    Tracker tracker{body};
    body->seenId = GetCurrentThreadId();
    if (body->go) WaitForSingleObject(body->go, INFINITE);
    // _endthreadex does not return, so Tracker's destructor runs on this path only if ending the
    // thread unwinds its frames.
    if (body->viaEndThread) _endthreadex(body->result);
    return body->result;
}

HANDLE start(Body& body, unsigned* id = nullptr) {
    unsigned ignored;
    return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, &body, 0, id ? id : &ignored));
}

TEST(ThreadTest, ExitCodeIsTheBodysResult) {
    struct Case {
        const char* name;
        unsigned result;
        bool viaEndThread;
    } cases[] = {{"returned", 7, false}, {"_endthreadex", 42, true}, {"zero", 0, true}};
    for (const Case& c : cases) {
        Body body;
        // Manual-reset and initially unsignalled: the thread blocks in run(), which makes the
        // STILL_ACTIVE and WAIT_TIMEOUT checks independent of timing.
        body.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        body.result = c.result;
        body.viaEndThread = c.viaEndThread;
        unsigned id = 0;
        HANDLE thread = start(body, &id);
        ASSERT_NE(thread, nullptr) << c.name;
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeThread(thread, &code)) << c.name;
        EXPECT_EQ(code, STILL_ACTIVE) << c.name;
        EXPECT_EQ(WaitForSingleObject(thread, 0), DWORD(WAIT_TIMEOUT)) << c.name;
        SetEvent(body.go);
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0) << c.name;
        // A thread handle stays signalled: every later wait succeeds too.
        EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << c.name;
        ASSERT_TRUE(GetExitCodeThread(thread, &code)) << c.name;
        EXPECT_EQ(code, c.result) << c.name;
        EXPECT_EQ(body.seenId, id) << c.name;
        EXPECT_TRUE(body.destroyed) << c.name << ": frames are unwound";
        EXPECT_TRUE(CloseHandle(thread)) << c.name;
        EXPECT_FALSE(GetExitCodeThread(thread, &code)) << c.name << ": closed";
        CloseHandle(body.go);
    }
}

TEST(ThreadTest, ThreadIdsAreDistinctAndNeverZero) {
    std::vector<Body> bodies(8);
    std::vector<HANDLE> threads;
    // Starting with the caller's own id means eight distinct thread ids must give nine entries; a
    // repeated id would leave fewer.
    std::set<DWORD> ids{GetCurrentThreadId()};
    for (Body& b : bodies)
        threads.push_back(start(b));
    for (size_t i = 0; i < threads.size(); ++i) {
        // seenId is a plain field, so it is read only once the wait shows the thread has ended.
        WaitForSingleObject(threads[i], INFINITE);
        CloseHandle(threads[i]);
        ids.insert(bodies[i].seenId);
    }
    EXPECT_EQ(ids.size(), bodies.size() + 1);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
}

TEST(ThreadTest, ClosingTheHandleOfARunningThreadLetsItFinish) {
    Body body;
    body.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = start(body);
    EXPECT_TRUE(CloseHandle(thread));
    SetEvent(body.go);
    // With the handle closed there is nothing to wait on, so the flag is polled, for at most 2000
    // sleeps of 1 ms.
    for (int i = 0; i < 2000 && !body.destroyed; ++i)
        Sleep(1);
    EXPECT_TRUE(body.destroyed);
    CloseHandle(body.go);
}

TEST(ThreadTest, RefusesFlagsAndAMissingEntry) {
    unsigned id = 99;
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, &id), 0u);
    Body body;
    EXPECT_EQ(_beginthreadex(nullptr, 0, run, &body, 4 /* suspended */, &id), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

} // namespace
