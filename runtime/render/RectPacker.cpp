#include "runtime/render/RectPacker.h"

#include <algorithm>
#include <cstddef>

namespace devour {

int RectPacker::Pack(std::span<const Size> sizes, int maxWidth, int maxHeight,
                     std::vector<Place>& places, int& width, int& height) {
    places.assign(sizes.size(), Place{});
    width = height = 0;
    order_.clear();
    int widest = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Size s = sizes[i];
        if (s.w > maxWidth || s.h > maxHeight) continue;  // fits no box: left unplaced
        order_.push_back(static_cast<int>(i));
        widest = std::max(widest, s.w);
    }
    // Equal sizes keep their order (the index decides): a stable sort would take a buffer from
    // the heap, and pages first drawn in play are packed with none.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        const Size sa = sizes[static_cast<size_t>(a)], sb = sizes[static_cast<size_t>(b)];
        if (sa.h != sb.h) return sa.h > sb.h;
        return sa.w != sb.w ? sa.w > sb.w : a < b;
    });
    // Box widths to try: the widest rectangle's, those of the first few side by side, and all.
    widths_.clear();
    widths_.push_back(std::max(widest, 1));
    long sum = 0;
    for (int i : order_) {
        sum += sizes[static_cast<size_t>(i)].w;
        if (sum > maxWidth) break;
        if (sum > widest) widths_.push_back(static_cast<int>(sum));
    }
    if (sum > maxWidth) widths_.push_back(std::max(maxWidth, 1));
    std::sort(widths_.begin(), widths_.end());
    widths_.erase(std::unique(widths_.begin(), widths_.end()), widths_.end());

    int best = -1;
    long bestArea = 0;
    for (int boxWidth : widths_) {
        int w = 0, h = 0;
        const int n = Layout(sizes, boxWidth, maxHeight, trial_, w, h);
        const long area = static_cast<long>(w) * h;
        const bool better =
            n > best ||
            (n == best &&
             (area < bestArea || (area == bestArea && (h < height || (h == height && w < width)))));
        if (!better) continue;
        best = n;
        bestArea = area;
        width = w;
        height = h;
        places.swap(trial_);
    }
    return std::max(best, 0);
}

void RectPacker::Reserve(size_t count) {
    order_.reserve(count);
    widths_.reserve(count + 2);
    outline_.reserve(2 * count + 2);
    trial_.reserve(count);
}

int RectPacker::Layout(std::span<const Size> sizes, int boxWidth, int maxHeight,
                       std::vector<Place>& places, int& width, int& height) {
    places.assign(sizes.size(), Place{});
    outline_.clear();
    outline_.push_back({0, 0, boxWidth});
    int placed = 0;
    width = height = 0;
    for (int i : order_) {
        const Size s = sizes[static_cast<size_t>(i)];
        Place& p = places[static_cast<size_t>(i)];
        if (s.w <= 0 || s.h <= 0) {  // takes no room
            p.placed = true;
            ++placed;
            continue;
        }
        if (!Find(s.w, s.h, boxWidth, maxHeight, p.x, p.y)) continue;
        p.placed = true;
        ++placed;
        Raise(p.x, p.y + s.h, s.w);
        width = std::max(width, p.x + s.w);
        height = std::max(height, p.y + s.h);
    }
    return placed;
}

bool RectPacker::Find(int w, int h, int boxWidth, int maxHeight, int& x, int& y) const {
    bool found = false;
    int bestTop = 0;
    for (size_t i = 0; i < outline_.size(); ++i) {
        const int x0 = outline_[i].x;
        if (x0 + w > boxWidth) break;  // the steps further on start further right
        // It rests on the highest step under its width.
        int y0 = 0;
        for (size_t j = i; j < outline_.size() && outline_[j].x < x0 + w; ++j)
            y0 = std::max(y0, outline_[j].y);
        if (y0 + h > maxHeight) continue;
        if (!found || y0 + h < bestTop) {
            found = true;
            bestTop = y0 + h;
            x = x0;
            y = y0;
        }
    }
    return found;
}

// The outline over [x, x + w) becomes one step at `y`; steps cut by its ends keep their rest.
void RectPacker::Raise(int x, int y, int w) {
    const int end = x + w;
    std::vector<Step>& o = outline_;
    size_t first = 0;
    while (first < o.size() && o[first].x + o[first].w <= x) ++first;
    size_t last = first;  // one past the steps the new one covers
    Step cut[3];
    int cuts = 0;
    if (first < o.size() && o[first].x < x) cut[cuts++] = {o[first].x, o[first].y, x - o[first].x};
    cut[cuts++] = {x, y, w};
    while (last < o.size() && o[last].x + o[last].w <= end) ++last;
    if (last < o.size() && o[last].x < end) {
        cut[cuts++] = {end, o[last].y, o[last].x + o[last].w - end};
        ++last;
    }
    const auto at = o.erase(o.begin() + static_cast<std::ptrdiff_t>(first),
                            o.begin() + static_cast<std::ptrdiff_t>(last));
    o.insert(at, cut, cut + cuts);
    // Neighbours at the same height are one step.
    size_t kept = 0;
    for (size_t i = 1; i < o.size(); ++i) {
        if (o[i].y == o[kept].y)
            o[kept].w += o[i].w;
        else
            o[++kept] = o[i];
    }
    o.resize(kept + 1);
}

}  // namespace devour
