/*
 * Packs a DateTime into 64 bits and reads it back, and does the same with a fixed 19-character
 * text. Only local times need the device's zone: packing subtracts its offset and unpacking adds
 * it again, while the other kinds keep their ticks unchanged. Both readers check their input and
 * answer nullopt for ticks or fields out of range.
 */
#include "runtime/DateTimeBinary.h"

#include <algorithm>
#include <cstdio>

#include "runtime/NumberText.h"
#include "runtime/WallClock.h"

namespace devour {

namespace {
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr uint64_t kUtcFlag = 0x4000'0000'0000'0000ULL;
constexpr uint64_t kLocalFlag = 0x8000'0000'0000'0000ULL;
// 2^62, one more than the mask can hold; adding it brings a negative tick count into the 62 bits.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;

int64_t OffsetTicksAtUtc(int64_t utcTicks) {
    return WallClock::LocalOffsetSeconds(DateTime{utcTicks, DateTimeKind::Utc}) *
           DateTime::kTicksPerSecond;
}

// The zone offset that applies to a local wall time: guess from the wall time read as UTC,
// then take the offset at the instant that guess gives (right except inside a transition).
int64_t OffsetTicksAtLocal(int64_t localTicks) {
    // For 12:00 wall time in a zone two hours ahead, the guess is two hours, and the second lookup
    // asks for the offset at 10:00 UTC.
    const int64_t guess = OffsetTicksAtUtc(localTicks);
    return OffsetTicksAtUtc(localTicks - guess);
}

bool InRange(int64_t ticks) {
    return ticks >= 0 && ticks <= DateTime::kMaxTicks;
}
}  // namespace

int64_t DateTimeBinary::Pack(const DateTime& value) {
    switch (value.kind) {
        case DateTimeKind::Unspecified:
            return value.ticks;
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(value.ticks) | kUtcFlag);
        case DateTimeKind::Local:
            break;
    }
    // Early local times can fall before year 1 in UTC: 00:30 on 0001-01-01, one hour ahead, gives
    // minus 30 minutes, stored as 2^62 - 18,000,000,000.
    int64_t ticks = value.ticks - OffsetTicksAtLocal(value.ticks);
    if (ticks < 0) ticks += kTicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalFlag);
}

std::optional<DateTime> DateTimeBinary::Unpack(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // Tested before the UTC flag, so a value with both bits set is read as local.
    if (bits & kLocalFlag) {
        // A negative UTC value was wrapped by 2^62 when packed; unwrap it.
        if (ticks > kTicksCeiling - DateTime::kTicksPerDay) ticks -= kTicksCeiling;
        // The clamped value serves only the zone lookup, which gets an instant within the
        // calendar; the offset is then added to the unclamped ticks.
        const int64_t clamped =
            ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks);
        ticks += OffsetTicksAtUtc(clamped);
        if (ticks < 0) ticks += DateTime::kTicksPerDay;
        if (!InRange(ticks)) return std::nullopt;
        return DateTime{ticks, DateTimeKind::Local};
    }
    if (!InRange(ticks)) return std::nullopt;
    return DateTime{ticks, (bits & kUtcFlag) ? DateTimeKind::Utc : DateTimeKind::Unspecified};
}

std::string DateTimeBinary::ToPlainText(const DateTime& value) {
    char buffer[kPlainTextRoom];
    return std::string(ToPlainText(value, buffer));
}

std::string_view DateTimeBinary::ToPlainText(const DateTime& value,
                                             char (&buffer)[kPlainTextRoom]) {
    int y, mo, d, h, mi, s;
    value.ToCivil(y, mo, d, h, mi, s);
    const int n =
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
    // snprintf returns the length it wanted, or a negative number on error, so the view is held to
    // what the buffer contains without its terminator.
    return {buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1))};
}

std::optional<DateTime> DateTimeBinary::FromPlainText(std::string_view text, DateTimeKind kind) {
    // Exactly "yyyy-MM-ddTHH:mm:ss".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // A non-digit gives -1, which fails each range check below. Digits are checked before parsing,
    // so signs and spaces are refused and at most four digits reach the parser.
    const auto field = [&](size_t at, size_t len) -> int {
        for (size_t i = at; i < at + len; ++i)
            if (text[i] < '0' || text[i] > '9') return -1;
        return static_cast<int>(*NumberText::ParseInt32(text.substr(at, len)));
    };
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2);
    const int h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    // The month must be known to lie in 1..12 before it indexes kDays, so the day's upper limit is
    // checked later.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    return DateTime::FromCivil(y, mo, d, h, mi, s, kind);
}

}  // namespace devour
