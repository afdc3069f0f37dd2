#pragma once
// What fetches pictures from outside the app for PictureDownloads: a desktop backend
// downloads them (platform/sdl), the headless one answers as a test scripts it.
//
// Fetch is called on the main thread and must return at once; the picture arrives later and
// is handed over by TakeFinished, also on the main thread (once per frame while any fetch is
// outstanding). The address was already checked to be http:// or https://.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/render/DecodedPicture.h"

namespace devour {

struct PictureArrival {
    uint32_t ticket = 0;
    bool ok = false;
    std::string imagePath;  // a PNG the renderer can read (when ok)
    int width = 0, height = 0;
    // The decoded pixels, when the backend has them: the renderer then reads no file.
    std::shared_ptr<const DecodedPicture> pixels;
    std::string error;  // why it failed (when not ok)
};

class PictureBackend {
  public:
    virtual ~PictureBackend() = default;
    virtual void Fetch(uint32_t ticket, const std::string& url) = 0;
    // Moves one finished fetch into `out`; false when none is waiting.
    virtual bool TakeFinished(PictureArrival& out) = 0;
};

}  // namespace devour
