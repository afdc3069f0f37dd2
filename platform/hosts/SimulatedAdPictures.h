#pragma once
// The desktop stand-in host's ad pictures, so that its native ad card draws without a network:
// an address under kAddress naming one of the pictures it was given is answered from the
// game's assets; every other address goes to the backend this one wraps (none: it fails, as a
// download without a network does). Answers reach the game at the next frame, as downloads do.
//
//   auto pictures = std::make_unique<SimulatedAdPictures>(engine, std::move(http));
//   pictures->Serve("picture.png", assetDir + "/house_ad.png");  // kAddress + "picture.png"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/PictureBackend.h"

namespace devour {

class Engine;

class SimulatedAdPictures : public PictureBackend {
  public:
    // Where the stand-in's pictures live; SimulatedHost's native ad names them here.
    static constexpr std::string_view kAddress = "https://simulated-host.invalid/";
    static constexpr std::string_view kPictureName = "picture.png";
    static constexpr std::string_view kLogoName = "logo.png";

    SimulatedAdPictures(Engine& engine, std::unique_ptr<PictureBackend> next);
    // Answers kAddress + `name` with the PNG at `assetPath` (read through the engine's assets;
    // its size is read now, so answering in play takes nothing from the heap).
    void Serve(std::string name, std::string assetPath);
    void SetNext(std::unique_ptr<PictureBackend> next) { next_ = std::move(next); }
    PictureBackend* next() const { return next_.get(); }

    void Fetch(uint32_t ticket, const std::string& url) override;
    bool TakeFinished(PictureArrival& out) override;

  private:
    struct Served {
        std::string name;
        std::string path;
        int width = 0, height = 0;
        std::string error;  // why the picture cannot be served (empty: it can)
    };
    // The next answer's place in the ring of kept answers (which grows when full).
    PictureArrival& NextAnswer();

    Engine& engine_;
    std::unique_ptr<PictureBackend> next_;
    std::vector<Served> served_;
    // Answers waiting, oldest at `first_`; each keeps its texts' room for the next.
    std::vector<PictureArrival> finished_;
    size_t first_ = 0;
    size_t waiting_ = 0;
};

}  // namespace devour
