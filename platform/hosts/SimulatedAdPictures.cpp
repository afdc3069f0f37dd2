/*
 * Sorts fetches by address: those under kAddress are answered from the pictures registered through
 * Serve, the rest go to next_ or, without one, fail. Its own answers wait in finished_, used as a
 * ring, and TakeFinished empties that before asking next_. A name must be served before it is
 * fetched, since Fetch looks only at what is registered at that moment.
 */
#include "platform/hosts/SimulatedAdPictures.h"

#include <algorithm>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/render/PictureDownloads.h"

namespace devour {

namespace {
// Answers kept ready, with room for an asset path and a reason.
constexpr size_t kAnswersKept = 4;
constexpr size_t kPathRoom = 256;
constexpr size_t kErrorRoom = 64;
constexpr std::string_view kNoSuchPicture = "the stand-in host has no such picture";
}  // namespace

SimulatedAdPictures::SimulatedAdPictures(Engine& engine, std::unique_ptr<PictureBackend> next)
    : engine_(engine), next_(std::move(next)), finished_(kAnswersKept) {
    for (PictureArrival& answer : finished_) {
        answer.imagePath.reserve(kPathRoom);
        answer.error.reserve(kErrorRoom);
    }
}

void SimulatedAdPictures::Serve(std::string name, std::string assetPath) {
    Served served{.name = std::move(name), .path = std::move(assetPath), .error = {}};
    // A reason left in error is kept with the entry, and Fetch passes it on as the answer's error.
    PictureDownloads::ReadPngSize(engine_.Use<Assets>().source(), served.path, served.width,
                                  served.height, served.error);
    for (Served& known : served_)
        if (known.name == served.name) {
            // Serving a known name again replaces its entry, so names stay unique.
            known = std::move(served);
            return;
        }
    served_.push_back(std::move(served));
}

PictureArrival& SimulatedAdPictures::NextAnswer() {
    if (waiting_ == finished_.size()) {
        // The oldest answer moves to index 0 before the ring grows, or the new slot would land in
        // the middle of the order. With 4 slots and first_ 2, the order 2, 3, 0, 1 becomes 0 to 3
        // and the new answer takes slot 4.
        std::rotate(finished_.begin(), finished_.begin() + static_cast<std::ptrdiff_t>(first_),
                    finished_.end());
        first_ = 0;
        finished_.emplace_back();
    }
    // With 4 slots, first_ 3 and 2 waiting, the place is (3 + 2) % 4 = 1. The slot may hold an
    // older answer, so it is cleared here; the ticket is left to Fetch.
    PictureArrival& answer = finished_[(first_ + waiting_++) % finished_.size()];
    answer.ok = false;
    answer.width = answer.height = 0;
    answer.imagePath.clear();
    answer.pixels.reset();
    answer.error.clear();
    return answer;
}

void SimulatedAdPictures::Fetch(uint32_t ticket, const std::string& url) {
    if (!url.starts_with(kAddress)) {
        if (next_) {
            next_->Fetch(ticket, url);
            return;
        }
        PictureArrival& failed = NextAnswer();
        failed.ticket = ticket;
        failed.error.assign("no network here");
        return;
    }
    // Only the names it was given: an address reaches no other file.
    const std::string_view name = std::string_view(url).substr(kAddress.size());
    const auto it = std::find_if(served_.begin(), served_.end(),
                                 [name](const Served& s) { return s.name == name; });
    PictureArrival& answer = NextAnswer();
    answer.ticket = ticket;
    if (it == served_.end()) {
        answer.error.assign(kNoSuchPicture);
    } else if (!it->error.empty()) {
        answer.error.assign(it->error);
    } else {
        answer.ok = true;
        answer.imagePath.assign(it->path);
        answer.width = it->width;
        answer.height = it->height;
    }
}

bool SimulatedAdPictures::TakeFinished(PictureArrival& out) {
    if (waiting_ == 0) return next_ && next_->TakeFinished(out);
    // Swapped, so the kept answer takes the room of the one handed over before.
    std::swap(out, finished_[first_]);
    first_ = (first_ + 1) % finished_.size();
    --waiting_;
    return true;
}

}  // namespace devour
