#pragma once
// Reads atlas pages' pixels, several at once on worker threads, so a frame (or the read-ahead
// before the device exists) waits for the slowest PNG rather than for all of them in turn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace devour {

struct AtlasPage;

// One page's pixels as read, before they become (part of) a texture.
struct LoadedPage {
    size_t page = 0;
    int w = 0, h = 0;
    int stride = 0;   // pixels per row as read
    float scale = 1;  // texture pixels per atlas pixel
    std::vector<uint8_t> rgba;
};

class AtlasPageReader {
  public:
    // Decodes a PNG into 8-bit RGBA pixels halved `halvings` times (what a backend's
    // LoadImagePixels does), callable before any backend exists and from several threads.
    using PixelReader =
        std::function<bool(const std::string& path, int halvings, int& width, int& height,
                           std::vector<uint8_t>& rgba, std::string& error)>;

    // Halvings that take a page from atlas pixels to `downscale` atlas pixels per texel.
    static int Halvings(int downscale);
    // The file to read for a page wanted `halvings` times halved: the half-size file when there
    // is one, which leaves one halving fewer to do.
    static const std::string& FileFor(const AtlasPage& page, int& halvings);
    // Reads one page's pixels `halvings` times halved: from its decoded pixels when it has
    // them, else from its file through `read`.
    static bool ReadPage(const AtlasPage& page, int halvings, const PixelReader& read, int& width,
                         int& height, std::vector<uint8_t>& rgba, std::string& error);
    // Reads `todo` (indices into `pages`) on several threads at once. A page that fails comes
    // back with no pixels.
    static std::vector<LoadedPage> ReadMany(const std::vector<AtlasPage>& pages,
                                            std::vector<size_t> todo, int halvings,
                                            const PixelReader& read);
};

}  // namespace devour
