#pragma once
// The local wall clock the game reads for real dates (energy refill, buff expiry).
// It can be moved by an offset (the app's --clock-offset) or pinned to a fixed instant (tests).
#include <optional>

#include "runtime/DateTime.h"

namespace devour {

class WallClock {
  public:
    // Local time now, kind Local.
    DateTime Now() const;
    // UTC now, kind Utc.
    DateTime UtcNow() const;
    // Seconds that local time is ahead of UTC at the given UTC instant.
    static int64_t LocalOffsetSeconds(const DateTime& utc);

    void SetOffsetSeconds(double seconds) { offsetSeconds_ = seconds; }
    double offsetSeconds() const { return offsetSeconds_; }
    void Advance(double seconds) { offsetSeconds_ += seconds; }
    // Pins UTC now to this instant (offset still applies); nullopt returns to the system clock.
    void Pin(std::optional<DateTime> utc) { pinned_ = utc; }

  private:
    double offsetSeconds_ = 0;
    std::optional<DateTime> pinned_;
};

}  // namespace devour
