// File times: the system clock in 100-ns units since 1601, local time and calendar dates.
#include <windows.h>

#include <ctime>

#include "errors.h"

namespace {

constexpr uint64_t kUnitsPerSecond = 10000000;
constexpr uint64_t kUnitsPerDay = kUnitsPerSecond * 86400;
// 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpoch = 116444736000000000ull;
// The same span as kUnixEpoch, in days: 134774 * 86400 * 10000000 = 116444736000000000. The two
// must agree.
constexpr int64_t kDaysTo1970 = 134774;

uint64_t toUnits(const FILETIME& t) {
    return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

FILETIME fromUnits(uint64_t units) {
    return FILETIME{DWORD(units & 0xFFFFFFFFu), DWORD(units >> 32)};
}

// Days since 1970-01-01 to a proleptic Gregorian date.
void civilFromDays(int64_t z, int64_t& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 1 March of year 0. With years starting in March, a leap day falls at the end
    // and does not shift the other months.
    z += 719468;
    // An era is 400 years or 146097 days. The adjustment makes the division round down for
    // negative z too, which keeps doe in 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For 1970-01-01, doe is 135080, yoe 369 and doy 306, so mp is
    // 10: day 1, month 1.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March year before, so they add one: 369 + 4 * 400 + 1 =
    // 1970.
    year = int64_t(yoe) + era * 400 + (month <= 2);
}

} // namespace

void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t units = uint64_t(now.tv_sec) * kUnitsPerSecond + uint64_t(now.tv_nsec) / 100;
    if (time) *time = fromUnits(units + kUnixEpoch);
}

// Shifts by the current offset from UTC, daylight saving included, whatever the date.
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    if (!fileTime || !localFileTime)
        return kernel::Fail("FileTimeToLocalFileTime", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    time_t now = ::time(nullptr);
    struct tm local;
    // tm_gmtoff is in seconds, positive east of UTC. A negative offset wraps as unsigned and the
    // addition then subtracts it. If the local time is not available, the time passes through
    // unshifted.
    long offset = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
    *localFileTime = fromUnits(toUnits(*fileTime) + uint64_t(int64_t(offset)) * kUnitsPerSecond);
    return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    if (!fileTime || !systemTime)
        return kernel::Fail("FileTimeToSystemTime", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    *systemTime = SYSTEMTIME{};
    uint64_t units = toUnits(*fileTime);
    // Times with the top bit set are refused. The result has been zeroed by then, so a failed
    // range check leaves an empty date.
    if (units >> 63)
        return kernel::Fail("FileTimeToSystemTime", "range", ERROR_INVALID_PARAMETER, FALSE);
    int64_t days = int64_t(units / kUnitsPerDay);
    uint64_t rest = units % kUnitsPerDay;
    int64_t year;
    unsigned month, day;
    civilFromDays(days - kDaysTo1970, year, month, day);
    systemTime->wYear = WORD(year);
    systemTime->wMonth = WORD(month);
    systemTime->wDay = WORD(day);
    // Sunday is 0, so day 0 of the count gives 1, Monday.
    systemTime->wDayOfWeek = WORD((days + 1) % 7); // 1601-01-01 was a Monday
    systemTime->wHour = WORD(rest / (kUnitsPerSecond * 3600));
    systemTime->wMinute = WORD(rest / (kUnitsPerSecond * 60) % 60);
    systemTime->wSecond = WORD(rest / kUnitsPerSecond % 60);
    systemTime->wMilliseconds = WORD(rest / 10000 % 1000);
    return TRUE;
}
