#pragma once
// A calendar instant as the stored data uses it: 100-nanosecond ticks since 0001-01-01 00:00
// plus a kind (unspecified, UTC or local wall time).
#include <cstdint>
#include <string>

namespace devour {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400LL * kTicksPerSecond;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
    static constexpr int64_t kMaxTicks =
        3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

    DateTime AddSeconds(double seconds) const {
        return {ticks + static_cast<int64_t>(seconds * kTicksPerSecond), kind};
    }
    // Seconds from `earlier` to this instant (negative when `earlier` is later).
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / kTicksPerSecond;
    }
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    // "yyyy-MM-ddTHH:mm:ss" with seven fraction digits when the fraction is not zero.
    std::string ToIso() const;
};

}  // namespace devour
