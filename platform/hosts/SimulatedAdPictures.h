#pragma once
// The desktop stand-in host's ad pictures, so that its native ad card draws without a network:
// an address under kAddress naming one of the pictures it was given is answered from the
// game's assets; every other address goes to the backend this one wraps (none: it fails, as a
// download without a network does). Answers reach the game at the next frame, as downloads do.
//
//   auto pictures = std::make_unique<SimulatedAdPictures>(engine, std::move(http));
//   pictures->Serve("picture.png", assetDir + "/house_ad.png");  // kAddress + "picture.png"
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/render/PictureBackend.h"

namespace devour {

class Engine;
class PictureDownloads;

class SimulatedAdPictures : public PictureBackend {
  public:
    // Where the stand-in's pictures live; SimulatedHost's native ad names them here.
    static constexpr std::string_view kAddress = "https://simulated-host.invalid/";
    static constexpr std::string_view kPictureName = "picture.png";
    static constexpr std::string_view kLogoName = "logo.png";

    SimulatedAdPictures(Engine& engine, std::unique_ptr<PictureBackend> next);
    // Answers kAddress + `name` with the PNG at `assetPath` (read through the engine's assets).
    void Serve(std::string name, std::string assetPath);
    // Fetches every picture it serves through `pictures` now (they arrive with the next frame),
    // so an ad card shown in play finds them kept and takes nothing from the heap.
    void FetchAhead(PictureDownloads& pictures) const;
    void SetNext(std::unique_ptr<PictureBackend> next) { next_ = std::move(next); }
    PictureBackend* next() const { return next_.get(); }

    void Fetch(uint32_t ticket, const std::string& url) override;
    bool TakeFinished(PictureArrival& out) override;

  private:
    Engine& engine_;
    std::unique_ptr<PictureBackend> next_;
    std::unordered_map<std::string, std::string> served_;  // name -> asset path
    std::deque<PictureArrival> finished_;
};

}  // namespace devour
