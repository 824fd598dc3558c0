/*
 * Checks, in child processes, that ShowErrorAndExit shows one warning box, writes its text to
 * stderr and ends with status 3. A handler stands in for the real box and counts the calls. Status
 * 5 means an unexpected box, and 6 means IsExitingOnError was still false while the first box was
 * up.
 */
#include "game/app/data/ShowErrorAndExit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform_test.h"

namespace {

// Raised only in the children of the exit tests, so each child starts from zero.
std::atomic<int> boxes{0};
std::atomic<bool> secondCalling{false};

// Any box other than the one expected ends the child with status 5.
void expectOneBox(const wchar_t* text) {
    std::wstring expected = text;
    PlatformTest::SetMessageBoxHandler(
        [expected](const std::wstring& t, const std::wstring& caption, UINT type) {
            if (++boxes > 1 || t != expected || caption != L"Error" || type != MB_ICONWARNING)
                std::_Exit(5);
            return IDOK;
        });
}

TEST(ShowErrorAndExitTest, ShowsTheTextAndEndsWithStatus3) {
    EXPECT_EXIT(
        {
            expectOneBox(L"data.datが読めません。\r\n");
            Qor::ShowErrorAndExit(L"data.datが読めません。\r\n");
        },
        ::testing::ExitedWithCode(3), "data.datが読めません。");
    EXPECT_EXIT(
        {
            expectOneBox(L"");
            Qor::ShowErrorAndExit(nullptr);
        },
        ::testing::ExitedWithCode(3), "");
}

// The first box is held open until the main thread is about to make its own call, then 200 ms
// longer. A box from that second call would raise the count to 2 and end the child with 5.
TEST(ShowErrorAndExitTest, LaterCallersWaitForTheFirstBox) {
    EXPECT_EXIT(
        {
            PlatformTest::SetMessageBoxHandler([](const std::wstring&, const std::wstring&, UINT) {
                if (++boxes > 1) std::_Exit(5);
                // Give the second caller time to reach its own box, which it must not show.
                while (!secondCalling)
                    Sleep(1);
                Sleep(200);
                return IDOK;
            });
            std::thread([] { Qor::ShowErrorAndExit(L"first"); }).detach();
            while (boxes == 0)
                Sleep(1);
            if (!Qor::IsExitingOnError()) std::_Exit(6);
            secondCalling = true;
            Qor::ShowErrorAndExit(L"second");
        },
        ::testing::ExitedWithCode(3), "first");
}

} // namespace
