#include "platform/headless/HeadlessLoop.h"

namespace devour {

long HeadlessLoop::Run(const bool* stop) {
    long frames = 0;
    double loop = 0;
    // Count whole frames so floating error never adds or drops one.
    const long total = static_cast<long>(desc_.seconds / desc_.frameSeconds + 0.5);
    for (; frames < total; ++frames) {
        if ((stop && *stop) || engine_->quitRequested()) break;
        if (beforeFrame_) beforeFrame_(loop);
        engine_->Frame(desc_.frameSeconds);
        loop = static_cast<double>(frames + 1) * desc_.frameSeconds;
    }
    return frames;
}

}  // namespace devour
