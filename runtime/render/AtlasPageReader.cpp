#include "runtime/render/AtlasPageReader.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runtime/render/PixelHalving.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

int AtlasPageReader::Halvings(int downscale) {
    int halvings = 0;
    for (int k = downscale; k > 1; k /= 2) ++halvings;
    return halvings;
}

const std::string& AtlasPageReader::FileFor(const AtlasPage& page, int& halvings) {
    if (halvings > 0 && !page.halfImagePath.empty()) {
        --halvings;
        return page.halfImagePath;
    }
    return page.imagePath;
}

bool AtlasPageReader::ReadPage(const AtlasPage& page, int halvings, const PixelReader& read,
                               int& width, int& height, std::vector<uint8_t>& rgba,
                               std::string& error) {
    if (const DecodedPicture* p = page.pixels.get()) {
        if (p->width <= 0 || p->height <= 0 ||
            p->rgba.size() != static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4) {
            error = "decoded pixels of the wrong size";
            return false;
        }
        width = p->width;
        height = p->height;
        rgba = p->rgba;
        for (int k = 0; k < halvings; ++k) {
            std::vector<uint8_t> half;
            int w = 0, h = 0;
            HalvePixels(rgba.data(), width, height, width * 4, half, w, h);
            rgba.swap(half);
            width = w;
            height = h;
        }
        return true;
    }
    const std::string& file = FileFor(page, halvings);
    return read(file, halvings, width, height, rgba, error);
}

std::vector<LoadedPage> AtlasPageReader::ReadMany(const std::vector<AtlasPage>& pages,
                                                  std::vector<size_t> todo, int halvings,
                                                  const PixelReader& read) {
    // The largest first, so the slowest reads start at once; the full-size pixels in flight
    // are held to a budget, so reading ahead does not raise the peak memory much.
    auto bytes = [&](size_t i) {
        return static_cast<size_t>(pages[i].usedW) * static_cast<size_t>(pages[i].usedH) * 4;
    };
    std::stable_sort(todo.begin(), todo.end(),
                     [&](size_t a, size_t b) { return bytes(a) > bytes(b); });
    constexpr size_t kBytesInFlight = size_t{24} << 20;
    std::vector<LoadedPage> loaded(todo.size());
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0, inFlight = 0;
    auto work = [&] {
        for (;;) {
            size_t k = 0, cost = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] {
                    return next >= todo.size() || inFlight == 0 ||
                           inFlight + bytes(todo[next]) <= kBytesInFlight;
                });
                if (next >= todo.size()) return;
                k = next++;
                cost = bytes(todo[k]);
                inFlight += cost;
            }
            LoadedPage& l = loaded[k];
            std::string error;
            l.page = todo[k];
            if (!ReadPage(pages[todo[k]], halvings, read, l.w, l.h, l.rgba, error)) l.rgba.clear();
            l.scale = 1.0f / static_cast<float>(1 << halvings);
            l.stride = l.w;
            {
                std::lock_guard lock(mutex);
                inFlight -= cost;
            }
            changed.notify_all();
        }
    };
    const size_t threads =
        std::min<size_t>(todo.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return loaded;
}

}  // namespace devour
