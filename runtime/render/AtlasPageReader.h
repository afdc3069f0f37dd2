#pragma once
// Reads atlas pages' pixels, several at once on worker threads, so a frame (or the read-ahead
// before the device exists) waits for the slowest PNG rather than for all of them in turn.
//
// The page files come from the engine's AssetSource, which is read on the main thread only:
// Open takes a page's bytes there (mapped where the source can), and the decoding of what was
// opened may then run on any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/AssetBytes.h"
#include "runtime/render/DecodedPicture.h"

namespace devour {

class AssetSource;
struct AtlasPage;

// One page's pixels as read, before they become (part of) a texture.
struct LoadedPage {
    size_t page = 0;
    int w = 0, h = 0;
    int stride = 0;   // pixels per row as read
    float scale = 1;  // texture pixels per atlas pixel
    std::vector<uint8_t> rgba;
};

// What a page's pixels are read from: its decoded pixels when it has them, else its file.
struct PageInput {
    size_t page = 0;
    std::string_view path;  // the file: a path the atlas page holds
    std::shared_ptr<const DecodedPicture> pixels;
    std::optional<AssetBytes> file;  // nullopt: not in the source (or unreadable)
    int halvings = 0;                // wanted, from atlas pixels
    int halvingsLeft = 0;            // still to do on what is read (a half-size file did one)
    size_t cost = 0;                 // full-size bytes, for the budget of reads in flight
};

class AtlasPageReader {
  public:
    // Decodes a PNG's bytes into 8-bit RGBA pixels halved `halvings` times (what a backend's
    // LoadImagePixels does), callable before any backend exists and from several threads.
    using PixelReader =
        std::function<bool(std::span<const unsigned char> png, int halvings, int& width,
                           int& height, std::vector<uint8_t>& rgba, std::string& error)>;

    // Halvings that take a page from atlas pixels to `downscale` atlas pixels per texel.
    static int Halvings(int downscale);
    // The file to read for a page wanted `halvings` times halved: the half-size file when there
    // is one, which leaves one halving fewer to do.
    static const std::string& FileFor(const AtlasPage& page, int& halvings);
    // Takes what page `index` is read from out of `source` (main thread).
    static PageInput Open(const AtlasPage& page, size_t index, int halvings,
                          const AssetSource& source);
    // Reads one opened page's pixels: from its decoded pixels when it has them, else from its
    // file's bytes through `read`. Any thread.
    static bool ReadPage(const PageInput& in, const PixelReader& read, int& width, int& height,
                         std::vector<uint8_t>& rgba, std::string& error);
    // Reads `inputs` on several threads at once. A page that fails comes back with no pixels.
    static std::vector<LoadedPage> ReadMany(std::vector<PageInput> inputs, const PixelReader& read);
    // Opens `todo` (indices into `pages`) from `source`, then reads them as above.
    static std::vector<LoadedPage> ReadMany(const std::vector<AtlasPage>& pages,
                                            const std::vector<size_t>& todo, int halvings,
                                            const AssetSource& source, const PixelReader& read);
};

}  // namespace devour
