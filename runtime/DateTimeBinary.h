#pragma once
// The packed 64-bit form of a DateTime used by stored values.
//
// Bits 0..61 hold ticks, bits 62..63 the kind: both clear for an unspecified zone, bit 62 for
// UTC, bit 63 for local time. A local time is packed as the UTC ticks of the same instant
// (local ticks minus the zone's offset then; 2^62 added to a negative result) and unpacked by
// adding the offset back, so it reads back as the same local time in the same zone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"

namespace devour {

class DateTimeBinary {
  public:
    static int64_t Pack(const DateTime& value);
    // nullopt when the ticks are out of range for a DateTime.
    static std::optional<DateTime> Unpack(int64_t packed);

    // Plain local text "yyyy-MM-ddTHH:mm:ss" (whole seconds, fraction dropped) and its reader.
    // The same on every device whatever its language settings.
    static std::string ToPlainText(const DateTime& value);
    // The same text written into `buffer`, without the heap; the view is of `buffer`.
    static constexpr size_t kPlainTextRoom = 40;
    static std::string_view ToPlainText(const DateTime& value, char (&buffer)[kPlainTextRoom]);
    static std::optional<DateTime> FromPlainText(std::string_view text,
                                                 DateTimeKind kind = DateTimeKind::Local);
};

}  // namespace devour
