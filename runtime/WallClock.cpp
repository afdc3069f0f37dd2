/*
 * Works out UTC from the pinned instant or the system clock, adds the adjustable offset, and
 * derives local time from that result, so both readings shift together.
 */
#include "runtime/WallClock.h"

#include <chrono>
#include <ctime>

namespace devour {

DateTime WallClock::UtcNow() const {
    DateTime base;
    if (pinned_) {
        base = *pinned_;
    } else {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        // A tick is 100 nanoseconds, hence ten per microsecond.
        const int64_t ticks =
            std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
        base = {DateTime::kUnixEpochTicks + ticks, DateTimeKind::Utc};
    }
    DateTime t = base.AddSeconds(offsetSeconds_);
    // A pinned instant may carry another kind, so it is set again.
    t.kind = DateTimeKind::Utc;
    return t;
}

int64_t WallClock::LocalOffsetSeconds(const DateTime& utc) {
    const std::time_t secs = static_cast<std::time_t>((utc.ticks - DateTime::kUnixEpochTicks) /
                                                      DateTime::kTicksPerSecond);
    std::tm local{};
    // If the conversion fails, local time equals UTC.
    if (!localtime_r(&secs, &local)) return 0;
    return local.tm_gmtoff;
}

DateTime WallClock::Now() const {
    const DateTime utc = UtcNow();
    DateTime local = utc.AddSeconds(static_cast<double>(LocalOffsetSeconds(utc)));
    local.kind = DateTimeKind::Local;
    return local;
}

}  // namespace devour
