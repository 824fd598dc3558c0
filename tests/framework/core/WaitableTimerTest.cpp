/*
 * Times a waitable timer against the steady clock. Intervals are in units of 100 ns.
 */
#include "framework/core/WaitableTimer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ErrorRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(WaitableTimerTest, FiresOnceAtItsDueTimeAndStaysSignalled) {
    ErrorRecorder errors;
    Vesk::WaitableTimer timer;
    EXPECT_FALSE(timer.Wait(0)) << "never set";
    auto set = Clock::now();
    timer.Set(10000000); // one second
    EXPECT_FALSE(timer.Wait(0));
    EXPECT_TRUE(timer.Wait(3000));
    auto took = Clock::now() - set;
    // Firing early is a failure; firing late is allowed 300 ms for scheduling.
    EXPECT_GE(took, milliseconds(1000));
    EXPECT_LT(took, milliseconds(1300));
    // Asked twice, since a wait must not use up the signal.
    EXPECT_TRUE(timer.Wait(0));
    EXPECT_TRUE(timer.Wait(0));
    timer.Set(10000000);
    EXPECT_FALSE(timer.Wait(0)) << "setting it again clears it";
    EXPECT_TRUE(ErrorRecorder::Reports().empty());
}

TEST(WaitableTimerTest, ShortAndZeroIntervals) {
    Vesk::WaitableTimer timer;
    timer.Set(0);
    EXPECT_TRUE(timer.Wait(0));
    auto set = Clock::now();
    // 166666 units are 16666.6 microseconds, so the bound below is rounded down.
    timer.Set(166666); // one frame at 60 Hz
    EXPECT_TRUE(timer.Wait(1000));
    EXPECT_GE(Clock::now() - set, std::chrono::microseconds(16666));
}

} // namespace
