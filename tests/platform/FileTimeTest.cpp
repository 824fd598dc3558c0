/*
 * Checks the conversion of 100-nanosecond counts since 1601 to calendar dates, then the system
 * clock and the local-time shift against the C library. Fixed instants go through fileTime and
 * FileTimeToSystemTime and are compared field by field. The clock test joins the two halves of a
 * FILETIME back into one number, so that differences can be taken.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>

namespace {

FILETIME fileTime(uint64_t units) {
    // The first member is the low half: 0x100000002 gives low 2 and high 1.
    return FILETIME{DWORD(units), DWORD(units >> 32)};
}

TEST(FileTimeTest, CalendarDates) {
    struct Case {
        const char* name;
        uint64_t units;
        SYSTEMTIME expected;
    };
    // year, month, day of week, day, hour, minute, second, millisecond
    const Case cases[] = {
        {"first instant", 0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {"unix epoch", 116444736000000000ull, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {"leap day", 133536836967890000ull, {2024, 2, 4, 29, 12, 34, 56, 789}},
        {"end of a century year", 126227807999990000ull, {2000, 12, 0, 31, 23, 59, 59, 999}},
        {"last valid", 0x7FFFFFFFFFFFFFFFull, {30828, 9, 4, 14, 2, 48, 5, 477}},
    };
    for (const Case& c : cases) {
        FILETIME t = fileTime(c.units);
        SYSTEMTIME s;
        ASSERT_TRUE(FileTimeToSystemTime(&t, &s)) << c.name;
        const SYSTEMTIME& e = c.expected;
        EXPECT_EQ(s.wYear, e.wYear) << c.name;
        EXPECT_EQ(s.wMonth, e.wMonth) << c.name;
        EXPECT_EQ(s.wDayOfWeek, e.wDayOfWeek) << c.name;
        EXPECT_EQ(s.wDay, e.wDay) << c.name;
        EXPECT_EQ(s.wHour, e.wHour) << c.name;
        EXPECT_EQ(s.wMinute, e.wMinute) << c.name;
        EXPECT_EQ(s.wSecond, e.wSecond) << c.name;
        EXPECT_EQ(s.wMilliseconds, e.wMilliseconds) << c.name;
    }
    // With the top bit set the call must fail, and the year must change from 77 to 0.
    FILETIME tooLate = fileTime(0x8000000000000000ull);
    SYSTEMTIME s;
    s.wYear = 77;
    EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &s));
    EXPECT_EQ(s.wYear, 0);
}

TEST(FileTimeTest, ClockAndLocalTime) {
    FILETIME utc, local;
    GetSystemTimeAsFileTime(&utc);
    uint64_t units = uint64_t(utc.dwHighDateTime) << 32 | utc.dwLowDateTime;
    int64_t seconds = int64_t((units - 116444736000000000ull) / 10000000);
    // The two clocks are read one after the other and cut to whole seconds, hence the tolerance.
    EXPECT_LE(std::abs(seconds - int64_t(std::time(nullptr))), 2);

    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    time_t now = std::time(nullptr);
    struct tm tmLocal;
    localtime_r(&now, &tmLocal);
    uint64_t shifted = uint64_t(local.dwHighDateTime) << 32 | local.dwLowDateTime;
    // The difference wraps as unsigned, and the cast makes it negative west of Greenwich; one hour
    // east is 36000000000 units.
    EXPECT_EQ(int64_t(shifted - units), int64_t(tmLocal.tm_gmtoff) * 10000000);
}

} // namespace
