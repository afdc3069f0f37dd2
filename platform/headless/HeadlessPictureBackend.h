#pragma once
// Picture downloads without a network, for tests and headless runs: every fetch waits until
// the test answers it with a picture size (Succeed) or an error (Fail); answers reach the game
// at the next frame, as real downloads do.
//
//   auto backend = std::make_unique<HeadlessPictureBackend>();
//   HeadlessPictureBackend* pictures = backend.get();
//   engine.Use<PictureDownloads>().SetBackend(std::move(backend));
//   ... pictures->requests holds every address asked for ...
//   pictures->Succeed("https://example.org/ad.jpg", 600, 300);
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/render/PictureBackend.h"

namespace devour {

class HeadlessPictureBackend : public PictureBackend {
  public:
    // Every address fetched, in order.
    std::vector<std::string> requests;

    void Fetch(uint32_t ticket, const std::string& url) override;
    bool TakeFinished(PictureArrival& out) override;

    // Answers every waiting fetch of `url`; false when none waits.
    bool Succeed(std::string_view url, int width, int height);
    bool Fail(std::string_view url, std::string_view error);
    int waiting() const { return static_cast<int>(waiting_.size()); }

  private:
    bool Answer(std::string_view url, const PictureArrival& answer);

    std::vector<std::pair<uint32_t, std::string>> waiting_;
    std::deque<PictureArrival> finished_;
};

}  // namespace devour
