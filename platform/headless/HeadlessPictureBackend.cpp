/*
 * Holds each fetch as a ticket and address in waiting_ until a test answers it; Answer then moves
 * it to finished_, from which TakeFinished hands out one arrival per call, first answered first.
 */
#include "platform/headless/HeadlessPictureBackend.h"

namespace devour {

void HeadlessPictureBackend::Fetch(uint32_t ticket, const std::string& url) {
    requests.push_back(url);
    waiting_.emplace_back(ticket, url);
}

bool HeadlessPictureBackend::TakeFinished(PictureArrival& out) {
    if (finished_.empty()) return false;
    out = std::move(finished_.front());
    finished_.pop_front();
    return true;
}

bool HeadlessPictureBackend::Succeed(std::string_view url, int width, int height) {
    PictureArrival a;
    a.ok = true;
    a.imagePath = "headless:" + std::string(url);
    a.width = width;
    a.height = height;
    return Answer(url, a);
}

bool HeadlessPictureBackend::Fail(std::string_view url, std::string_view error) {
    PictureArrival a;
    a.error = std::string(error);
    return Answer(url, a);
}

bool HeadlessPictureBackend::Answer(std::string_view url, const PictureArrival& answer) {
    bool any = false;
    for (size_t i = 0; i < waiting_.size();) {
        if (waiting_[i].second != url) {
            ++i;
            continue;
        }
        // Each waiting fetch gets its own copy under its own ticket, so two fetches of one address
        // yield two arrivals.
        PictureArrival a = answer;
        a.ticket = waiting_[i].first;
        finished_.push_back(std::move(a));
        // The erase shifts the next entry into place i, so i must not advance.
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
        any = true;
    }
    return any;
}

}  // namespace devour
