/*
 * Turns a span of seconds into one fixed deadline, which is polled before each frame.
 */
#include "app/WallTimeLimit.h"

#include <cstdio>
#include <string>

#include "runtime/Engine.h"

namespace devour {

WallTimeLimit::WallTimeLimit(Engine& engine, std::optional<double> seconds, Clock::time_point start)
    : engine_(&engine), seconds_(seconds.value_or(0)) {
    if (seconds)
        end_ = start +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
}

// A frame exactly at the deadline already counts as up; reached_ then latches, so later calls
// return early.
void WallTimeLimit::BeforeFrame(Clock::time_point now) {
    if (!end_ || reached_ || now < *end_) return;
    reached_ = true;
    char line[96];
    std::snprintf(line, sizeof line, "wall time of %g s is up: quitting", seconds_);
    engine_->log().Info(line);
    engine_->RequestQuit();
}

}  // namespace devour
