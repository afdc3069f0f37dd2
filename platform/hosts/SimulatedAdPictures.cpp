#include "platform/hosts/SimulatedAdPictures.h"

#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/render/PictureDownloads.h"

namespace devour {

SimulatedAdPictures::SimulatedAdPictures(Engine& engine, std::unique_ptr<PictureBackend> next)
    : engine_(engine), next_(std::move(next)) {}

void SimulatedAdPictures::Serve(std::string name, std::string assetPath) {
    served_[std::move(name)] = std::move(assetPath);
}

void SimulatedAdPictures::FetchAhead(PictureDownloads& pictures) const {
    std::string url;
    for (const auto& [name, path] : served_) {
        url.assign(kAddress).append(name);
        pictures.Release(pictures.Download(url));
    }
}

void SimulatedAdPictures::Fetch(uint32_t ticket, const std::string& url) {
    if (!url.starts_with(kAddress)) {
        if (next_) {
            next_->Fetch(ticket, url);
            return;
        }
        PictureArrival failed;
        failed.ticket = ticket;
        failed.error = "no network here";
        finished_.push_back(std::move(failed));
        return;
    }
    // Only the names it was given: an address reaches no other file.
    PictureArrival answer;
    answer.ticket = ticket;
    answer.error = "the stand-in host has no such picture";
    const auto it = served_.find(url.substr(kAddress.size()));
    if (it != served_.end() &&
        PictureDownloads::ReadPngSize(engine_.Use<Assets>().source(), it->second, answer.width,
                                      answer.height, answer.error)) {
        answer.ok = true;
        answer.imagePath = it->second;
        answer.error.clear();
    }
    finished_.push_back(std::move(answer));
}

bool SimulatedAdPictures::TakeFinished(PictureArrival& out) {
    if (finished_.empty()) return next_ && next_->TakeFinished(out);
    out = std::move(finished_.front());
    finished_.pop_front();
    return true;
}

}  // namespace devour
