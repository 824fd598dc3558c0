/*
 * Checks that a zero-timeout wait tells an event's state, that destroying the event closes its
 * handle, and that a failed wait returns false and is reported. Where reports matter, an
 * ErrorRecorder is created before the first wait and read after the last.
 */
#include "framework/core/Event.h"

#include <gtest/gtest.h>

#include "ErrorRecorder.h"

namespace {

TEST(EventTest, WaitsSeeTheEventsState) {
    struct Case {
        const char* name;
        bool manualReset, initial;
        bool first, second;
    } cases[] = {
        {"unsignalled", true, false, false, false},
        {"signalled manual reset stays", true, true, true, true},
        {"signalled auto reset is taken", false, true, true, false},
    };
    ErrorRecorder errors;
    for (const Case& c : cases) {
        Vesk::Event event(c.manualReset, c.initial);
        ASSERT_NE(event.GetHandle(), nullptr) << c.name;
        // A successful wait on an auto-reset event also resets it, so the third case gives true
        // and then false. A manual-reset event answers the same twice.
        EXPECT_EQ(event.Wait(0), c.first) << c.name;
        EXPECT_EQ(event.Wait(0), c.second) << c.name;
        SetEvent(event.GetHandle());
        EXPECT_TRUE(event.Wait(0)) << c.name;
    }
    EXPECT_TRUE(ErrorRecorder::Reports().empty());
}

TEST(EventTest, DestructionClosesTheHandle) {
    HANDLE handle;
    {
        Vesk::Event event(true, true);
        handle = event.GetHandle();
    }
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
}

// A waitable without a handle: the failing wait is reported and counts as not signalled.
struct Empty : Vesk::Waitable {};

TEST(EventTest, AFailingWaitIsReportedAsFalse) {
    ErrorRecorder errors;
    Empty empty;
    EXPECT_FALSE(empty.Wait(INFINITE));
    ASSERT_EQ(ErrorRecorder::Reports().size(), 1u);
    EXPECT_NE(ErrorRecorder::Reports()[0].find(L"handle is invalid"), std::wstring::npos);
}

} // namespace
