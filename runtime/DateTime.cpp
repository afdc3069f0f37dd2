/*
 * Converts between tick counts and calendar fields by way of whole days and seconds relative to
 * 1970. The day arithmetic works in 400-year eras with years that start in March, and divisions
 * round down so that instants before 1970 also come out right. Fields are not checked here, so
 * FromCivil needs a valid month and day from its caller.
 */
#include "runtime/DateTime.h"

#include <cstdio>

namespace devour {

namespace {
// Days from 1970-01-01 (proleptic Gregorian), after H. Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before, which puts the leap day at the very end of a
    // year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction yields the days before a month counted from March: 0 for March, (153 + 2) / 5 =
    // 31 for April.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {kUnixEpochTicks + secs * kTicksPerSecond, kind};
}

void DateTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    const int64_t unixTicks = ticks - kUnixEpochTicks;
    int64_t secs = unixTicks / kTicksPerSecond;
    // Division truncates toward zero, so a negative remainder needs one second less. One tick
    // before 1970 gives second -1, then day -1 with 86399 seconds left: 1969-12-31 23:59:59.
    if (unixTicks % kTicksPerSecond < 0) --secs;
    int64_t days = secs / 86400;
    int64_t rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    CivilFromDays(days, year, month, day);
    hour = static_cast<int>(rem / 3600);
    minute = static_cast<int>(rem / 60 % 60);
    second = static_cast<int>(rem % 60);
}

std::string DateTime::ToIso() const {
    int y, mo, d, h, mi, s;
    ToCivil(y, mo, d, h, mi, s);
    int64_t frac = ticks % kTicksPerSecond;
    if (frac < 0) frac += kTicksPerSecond;
    char buf[48];
    if (frac == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", y, mo, d, h, mi, s,
                      static_cast<long long>(frac));
    return buf;
}

}  // namespace devour
