/*
 * Turns atlas pages into RGBA pixels in two stages. Open gathers each page's input from the asset
 * source, then ReadMany shares the inputs among threads that call ReadPage. The threads share a
 * queue position and a byte budget under one mutex, and each result goes into a slot of its own.
 */
#include "runtime/render/AtlasPageReader.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runtime/assets/AssetSource.h"
#include "runtime/render/PixelHalving.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

int AtlasPageReader::Halvings(int downscale) {
    int halvings = 0;
    // Integer division rounds down to a power of two: 4 gives 2 halvings, 3 gives 1, and 1 or less
    // gives 0.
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

PageInput AtlasPageReader::Open(const AtlasPage& page, size_t index, int halvings,
                                const AssetSource& source) {
    PageInput in;
    in.page = index;
    in.halvings = halvings;
    // FileFor lowers only this count; `halvings` keeps the full number, from which the scale is
    // worked out.
    in.halvingsLeft = halvings;
    in.cost = static_cast<size_t>(page.usedW) * static_cast<size_t>(page.usedH) * 4;
    in.pixels = page.pixels;
    if (in.pixels) {
        in.path = page.imagePath;
        return in;
    }
    in.path = FileFor(page, in.halvingsLeft);
    in.file = source.Map(in.path);
    return in;
}

bool AtlasPageReader::ReadPage(const PageInput& in, const PixelReader& read, int& width,
                               int& height, std::vector<uint8_t>& rgba, std::string& error) {
    if (const DecodedPicture* p = in.pixels.get()) {
        if (p->width <= 0 || p->height <= 0 ||
            p->rgba.size() != static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4) {
            error = "decoded pixels of the wrong size";
            return false;
        }
        width = p->width;
        height = p->height;
        rgba = p->rgba;
        // Decoded pixels are halved from full size, so this uses `halvings`, not `halvingsLeft`.
        for (int k = 0; k < in.halvings; ++k) {
            std::vector<uint8_t> half;
            int w = 0, h = 0;
            HalvePixels(rgba.data(), width, height, width * 4, half, w, h);
            rgba.swap(half);
            width = w;
            height = h;
        }
        return true;
    }
    if (!in.file) {
        error = "not among the assets";
        return false;
    }
    return read(in.file->bytes(), in.halvingsLeft, width, height, rgba, error);
}

std::vector<LoadedPage> AtlasPageReader::ReadMany(const std::vector<AtlasPage>& pages,
                                                  const std::vector<size_t>& todo, int halvings,
                                                  const AssetSource& source,
                                                  const PixelReader& read) {
    std::vector<PageInput> inputs;
    inputs.reserve(todo.size());
    for (size_t i : todo) inputs.push_back(Open(pages[i], i, halvings, source));
    return ReadMany(std::move(inputs), read);
}

std::vector<LoadedPage> AtlasPageReader::ReadMany(std::vector<PageInput> inputs,
                                                  const PixelReader& read) {
    // The largest first, so the slowest reads start at once; the full-size pixels in flight
    // are held to a budget, so reading ahead does not raise the peak memory much.
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const PageInput& a, const PageInput& b) { return a.cost > b.cost; });
    // 24 MiB: a page using 2048 x 2048 pixels costs 16 MiB, so two of them never decode together.
    constexpr size_t kBytesInFlight = size_t{24} << 20;
    std::vector<LoadedPage> loaded(inputs.size());
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0, inFlight = 0;
    auto work = [&] {
        for (;;) {
            size_t k = 0, cost = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] {
                    // A page costing more than the whole budget may still run when nothing else
                    // does; otherwise its wait would never end.
                    return next >= inputs.size() || inFlight == 0 ||
                           inFlight + inputs[next].cost <= kBytesInFlight;
                });
                if (next >= inputs.size()) return;
                k = next++;
                cost = inputs[k].cost;
                inFlight += cost;
            }
            // Each k is claimed once under the lock, so this slot needs none. Slots follow the
            // sorted order, so callers must go by `page`, not by position.
            LoadedPage& l = loaded[k];
            std::string error;
            l.page = inputs[k].page;
            // A failed read may leave partial pixels; empty `rgba` is how callers recognise
            // failure, as the error text is dropped here.
            if (!ReadPage(inputs[k], read, l.w, l.h, l.rgba, error)) l.rgba.clear();
            l.scale = 1.0f / static_cast<float>(1 << inputs[k].halvings);
            l.stride = l.w;
            {
                std::lock_guard lock(mutex);
                inFlight -= cost;
            }
            // Wakes all waiters: the freed bytes may admit several, and those waiting after the
            // last claim must wake to return.
            changed.notify_all();
        }
    };
    const size_t threads =
        std::min<size_t>(inputs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share too; with a single input no thread is
    // created.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must all finish before it
    // returns.
    for (std::thread& t : pool) t.join();
    return loaded;
}

}  // namespace devour
