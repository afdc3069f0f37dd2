/*
 * Draws the game through an SDL renderer and owns the textures it hands out as integer ids.
 * Pictures, raw pixels and rendered text become SDL textures, which Register files under an id and
 * DrawTriangles looks up again through Find. A frame runs from BeginFrame, which clears and sets
 * the viewport, through DrawTriangles to EndFrame, which may capture and then present. On the
 * software renderer triangles take another path: rectangles are copied and the rest is cut into
 * small pieces gathered in pieces_. A device reset empties the texture table, and TakeTexturesLost
 * reports it.
 */
#include "platform/sdl/SdlRenderBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/sdl/PictureFile.h"
#include "platform/sdl/RgbaPngReader.h"
#include "runtime/Log.h"
#include "runtime/render/PixelHalving.h"

namespace devour {

// DrawTriangles reinterprets RenderVertex arrays as SDL_Vertex without copying, so size and field
// offsets must agree; a change to either layout stops the build here.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, Log& log, FontSource fonts)
    : SdlRenderBackend(renderer, log, std::make_shared<SdlFonts>(log, std::move(fonts))) {}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, Log& log,
                                   std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer), log_(log), fonts_(std::move(fonts)) {
    // PNG support is set up here, once, so pages can then be decoded on several threads.
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Either the flag or the driver's name marks the software renderer, and that choice sends
    // every DrawTriangles call to DrawSoftware.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                    (info.name && SDL_strcmp(info.name, "software") == 0);
    // The smaller of the two limits is kept, so a square texture of that side fits both ways. A
    // reported limit of zero leads to the fixed value below; if the query fails, maxTexture_ keeps
    // its initial value.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    else if (SDL_GetRendererInfo(renderer_, &info) == 0)
        maxTexture_ = 16384;  // the software renderer has no limit of its own
    UpdateViewport();
}

// The renderer itself is not destroyed here. It has to outlive this object, because SDL frees a
// renderer's textures along with it.
SdlRenderBackend::~SdlRenderBackend() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    if (capture_) SDL_FreeSurface(capture_);
}

void SdlRenderBackend::UpdateViewport(float aspect) {
    // A failed query counts as an empty output, which Letterbox turns into a 1x1 viewport, so
    // later code has no zero size to divide by.
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0) {
        outputW_ = outputH_ = 0;
    }
    viewport_ = Letterbox(outputW_, outputH_, aspect);
}

// For a 1000x1000 output and aspect 0.5 the output is too wide: w becomes 500, x is (1000 - 500) /
// 2 = 250, and the result is {250, 0, 500, 1000}.
ViewportRect SdlRenderBackend::Letterbox(int outputWidth, int outputHeight, float aspect) {
    int w = outputWidth, h = outputHeight;
    if (w <= 0 || h <= 0) return {0, 0, 1, 1};
    // The largest area of the wanted shape, centred: bars left and right, or above and below.
    if (static_cast<float>(w) / static_cast<float>(h) > aspect)
        w = static_cast<int>(std::lround(static_cast<float>(h) * aspect));
    else
        h = static_cast<int>(std::lround(static_cast<float>(w) / aspect));
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

// An id is the index in textures_ plus one, which leaves 0 to mean no texture. Ids freed by
// DestroyTexture are used again, the latest first, before the table grows, so an id kept after its
// texture was destroyed may later name another one. The caller must pass a texture that is not
// null.
int SdlRenderBackend::Register(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (!free_.empty()) {
        const int id = free_.back();
        free_.pop_back();
        textures_[static_cast<size_t>(id - 1)] = texture;
        return id;
    }
    textures_.push_back(texture);
    return static_cast<int>(textures_.size());
}

// Null comes back for 0, for ids out of range and for destroyed ones. Drawing with such an id
// gives untextured, plainly coloured triangles.
SDL_Texture* SdlRenderBackend::Find(int id) const {
    if (id <= 0 || id > static_cast<int>(textures_.size())) return nullptr;
    return textures_[static_cast<size_t>(id - 1)];
}

int SdlRenderBackend::liveTextures() const {
    int n = 0;
    for (SDL_Texture* t : textures_) n += t != nullptr;
    return n;
}

TextureInfo SdlRenderBackend::LoadTexture(std::span<const unsigned char> png, std::string& error) {
    const InDriver inDriver(driverWatch_);
    SDL_Surface* surface =
        PictureFile::Decode(png.data(), png.size(), PictureFile::kPageMaxSide, error);
    if (!surface) return {};
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is read before the surface is freed, as the returned info needs it.
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) {
        error = SDL_GetError();
        return {};
    }
    return {Register(t), w, h};
}

bool SdlRenderBackend::LoadImagePixels(std::span<const unsigned char> png, int halvings, int& width,
                                       int& height, std::vector<uint8_t>& rgba,
                                       std::string& error) {
    return ReadImagePixels(png, halvings, width, height, rgba, error);
}

// Reads a picture into tightly packed RGBA bytes, halved as often as asked. It touches neither the
// renderer nor the object's fields, which lets worker threads run it. On success width, height and
// rgba describe the final size.
bool SdlRenderBackend::ReadImagePixels(std::span<const unsigned char> png, int halvings, int& width,
                                       int& height, std::vector<uint8_t>& rgba,
                                       std::string& error) {
    // Pages are read on worker threads SDL did not start: SDL's per-thread error text of such a
    // thread is never freed unless the thread does it (the reason is in `error` by then).
    struct FreeErrorText {
        ~FreeErrorText() { SDL_TLSCleanup(); }
    } freeErrorText;
    // The game's own pages, read at the size of their file (each has a half-size file), take
    // the fast path; anything else goes through SDL_image.
    if (halvings <= 0 &&
        RgbaPngReader::Read(png.data(), png.size(), PictureFile::kPageMaxSide, width, height, rgba))
        return true;
    // Checked and decoded by the format its header shows: a damaged page cannot hang the frame.
    SDL_Surface* s = PictureFile::Decode(png.data(), png.size(), PictureFile::kPageMaxSide, error);
    if (!s) return false;
    // RGBA PNGs decode straight into this layout; anything else is converted first.
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        // The source surface is freed whether or not the conversion worked, so the failure path
        // below has nothing left to free.
        SDL_FreeSurface(s);
        s = converted;
        if (!s) {
            error = SDL_GetError();
            return false;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    if (halvings <= 0) {
        width = s->w;
        height = s->h;
        // Appended row by row into reserved room: one pass over the pixels, none zeroing them.
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        rgba.clear();
        rgba.reserve(rowBytes * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            // Rows are found by pitch, since a surface may pad them; the output has no padding.
            const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * s->pitch;
            rgba.insert(rgba.end(), row, row + rowBytes);
        }
    } else {
        // The first halving reads the surface by its own pitch, the later ones read the packed
        // result with a pitch of width * 4. With halvings = 2 a 512x256 page is halved here and
        // once more in the loop, down to 128x64 pixels.
        HalvePixels(pixels, s->w, s->h, s->pitch, rgba, width, height);
        for (int k = 1; k < halvings; ++k) {
            // Each pass writes to a fresh buffer, because rgba is its source until the move.
            std::vector<uint8_t> half;
            int w = 0, h = 0;
            HalvePixels(rgba.data(), width, height, width * 4, half, w, h);
            rgba = std::move(half);
            width = w;
            height = h;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

TextureInfo SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    const InDriver inDriver(driverWatch_);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        log_.Error(std::string("cannot create a texture: ") + SDL_GetError());
        return {};
    }
    // The input must be packed RGBA of at least width * height * 4 bytes, as the pitch leaves no
    // room for padding.
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    return {Register(t), width, height};
}

// Builds one texture from several pictures, each optionally surrounded by a transparent frame of
// `frame` pixels. Linear filtering reads neighbouring texels, so the frame keeps stray pixels from
// showing at a part's edge.
TextureInfo SdlRenderBackend::CreateTextureFromParts(int width, int height,
                                                     std::span<const TexturePart> parts,
                                                     int frame) {
    const InDriver inDriver(driverWatch_);
    if (width <= 0 || height <= 0) return {};
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        log_.Error(std::string("cannot create a texture: ") + SDL_GetError());
        return {};
    }
    // Clipped to the texture; rows of `rgba` are `stride` pixels apart.
    const auto upload = [&](int x, int y, int w, int h, const uint8_t* rgba, int stride) {
        // A part at x = -2 with w = 10 is uploaded at x0 = 0 with 8 columns, and its source
        // pointer skips 2 pixels in each row. Parts wholly outside upload nothing.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_UpdateTexture(t, &r,
                          rgba + (static_cast<size_t>(y0 - y) * static_cast<size_t>(stride) +
                                  static_cast<size_t>(x0 - x)) *
                                     4,
                          stride * 4);
    };
    // The frames are strips cut from one block of zeros as long as the longest side of a part.
    std::vector<uint8_t> zeros;
    if (frame > 0) {
        int longest = 0;
        for (const TexturePart& p : parts) longest = std::max({longest, p.w, p.h});
        // Sized for the largest strip any part needs. A 10x20 part with frame 1 gives 22 * 1 * 4 =
        // 88 bytes, enough for its 12x1 strips above and below and its 1x20 strips at the sides.
        zeros.assign(static_cast<size_t>(longest + 2 * frame) * static_cast<size_t>(frame) * 4, 0);
    }
    // The frames first, so a part next to another keeps its own pixels.
    if (frame > 0)
        for (const TexturePart& p : parts) {
            const int across = p.w + 2 * frame;
            // Each strip passes its own width as the stride, so the same zeros are read as a wide
            // or a tall block without running past the end.
            upload(p.x - frame, p.y - frame, across, frame, zeros.data(), across);  // above
            upload(p.x - frame, p.y + p.h, across, frame, zeros.data(), across);    // below
            upload(p.x - frame, p.y, frame, p.h, zeros.data(), frame);              // left
            upload(p.x + p.w, p.y, frame, p.h, zeros.data(), frame);                // right
        }
    for (const TexturePart& p : parts) upload(p.x, p.y, p.w, p.h, p.rgba, p.stride);
    return {Register(t), width, height};
}

// Renders white text so that vertex colours can tint it later. The caller frees the surface. Empty
// text gives null without a log line, while a failed render is logged.
SDL_Surface* SdlRenderBackend::RenderTextSurface(SdlFonts& fonts, std::string_view utf8,
                                                 const TextStyle& style, Log& log) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = fonts.FontFor(utf8, style.pixelSize, style.bold, style.face);
    if (!font) return nullptr;
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    // Set on each call because the font handle is shared between texts and keeps the alignment of
    // the last one.
    TTF_SetFontWrappedAlign(font, style.alignX < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.alignX > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), white, static_cast<Uint32>(style.wrapWidth > 0 ? style.wrapWidth : 0));
    if (!surface) log.Error("cannot render text \"" + text + "\": " + TTF_GetError());
    return surface;
}

bool SdlRenderBackend::RenderTextPixels(SdlFonts& fonts, std::string_view utf8,
                                        const TextStyle& style, Log& log, int& width, int& height,
                                        std::vector<uint8_t>& rgba) {
    SDL_Surface* surface = RenderTextSurface(fonts, utf8, style, log);
    if (!surface) return false;
    // The text surface has another channel order, so it is converted to the RGBA byte layout that
    // CreateTexture takes.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (SDL_MUSTLOCK(converted)) SDL_LockSurface(converted);
    // Copied row by row because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < height; ++y)
        SDL_memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                   static_cast<const uint8_t*>(converted->pixels) +
                       static_cast<ptrdiff_t>(y) * converted->pitch,
                   static_cast<size_t>(width) * 4);
    if (SDL_MUSTLOCK(converted)) SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

TextureInfo SdlRenderBackend::RenderText(std::string_view utf8, const TextStyle& style) {
    const InDriver inDriver(driverWatch_);
    SDL_Surface* surface = fonts_ ? RenderTextSurface(*fonts_, utf8, style, log_) : nullptr;
    if (!surface) return {};
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) return {};
    return {Register(t), w, h};
}

void SdlRenderBackend::DestroyTexture(int id) {
    const InDriver inDriver(driverWatch_);
    SDL_Texture* t = Find(id);
    // Unknown ids stop here, and so does a second destroy of the same id, which would otherwise
    // put it in free_ twice and give two textures one id.
    if (!t) return;
    SDL_DestroyTexture(t);
    textures_[static_cast<size_t>(id - 1)] = nullptr;
    free_.push_back(id);
}

void SdlRenderBackend::BeginFrame(Color clear) {
    const InDriver inDriver(driverWatch_);
    // Clamps to 0..1 before scaling, so out-of-range colours do not wrap: 1.5 gives 255, and 0.5
    // gives 127.5, rounded to 128.
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255));
    };
    // The viewport and clip left from the last frame are removed first, so the clear and the bars
    // cover the whole output.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool bars = viewport_.x != 0 || viewport_.y != 0 || viewport_.width != outputW_ ||
                      viewport_.height != outputH_;
    // One clear when the game fills the output; black bars and a filled viewport otherwise.
    if (bars)
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    else
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect vp{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderSetViewport(renderer_, &vp);
    // The clip is relative to the viewport just set, hence its origin at 0, 0. From here vertex
    // positions count from the viewport's top left corner.
    const SDL_Rect clip{0, 0, viewport_.width, viewport_.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
        SDL_RenderFillRect(renderer_, nullptr);
    }
}

void SdlRenderBackend::DrawTriangles(int texture, const RenderVertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    const InDriver inDriver(driverWatch_);
    const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices);
    if (software_)
        DrawSoftware(Find(texture), v, vertexCount, indices, indexCount);
    else
        SDL_RenderGeometry(renderer_, Find(texture), v, vertexCount, indices, indexCount);
}

namespace {

// Triangles up to this many pixels on a side stay well inside the software rasteriser's range.
constexpr float kMaxPiece = 256;

bool SameColor(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// Halfway vertex of an edge, with position, colour and texture coordinates averaged so a split
// triangle looks like the whole one. Colours round up at a half: 10 and 13 give 12.
SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b),
             avg(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

}  // namespace

// Walks the index list, sending plain rectangles to CopyRect and everything else to AddTriangle.
// Triangles with an index out of range are skipped, and one or two indices left at the end are
// ignored.
void SdlRenderBackend::DrawSoftware(SDL_Texture* texture, const SDL_Vertex* v, int vertexCount,
                                    const int* indices, int indexCount) {
    pieces_.clear();
    auto valid = [&](int k) { return k >= 0 && k < vertexCount; };
    int i = 0;
    while (i + 3 <= indexCount) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (!valid(a) || !valid(b) || !valid(c)) {
            i += 3;
            continue;
        }
        // The renderer's quads come as a-b-c, a-c-d.
        if (i + 6 <= indexCount && indices[i + 3] == a && indices[i + 4] == c &&
            valid(indices[i + 5])) {
            const SDL_Vertex& d = v[indices[i + 5]];
            // A copy has one tint for the whole rectangle, so quads with a colour gradient go on
            // as triangles.
            if (SameColor(v[a], v[b]) && SameColor(v[a], v[c]) && SameColor(v[a], d)) {
                // Triangles queued before this rectangle draw first, keeping the order.
                FlushTriangles(texture);
                if (CopyRect(texture, v[a], v[b], v[c], d)) {
                    i += 6;
                    continue;
                }
            }
        }
        // When a quad is refused, only its first triangle is added here; moving on by 3 lets the
        // next turn take a-c-d by itself.
        AddTriangle(v[a], v[b], v[c], 0);
        i += 3;
    }
    // The queue does not record its texture, so it must be emptied before a call with another one.
    FlushTriangles(texture);
}

// Draws a quad as one copy or fill when it is an axis-aligned rectangle with matching texture
// coordinates. False means the shape does not fit and the caller must draw triangles; true means
// it is dealt with, even if nothing was visible.
bool SdlRenderBackend::CopyRect(SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b,
                                const SDL_Vertex& c, const SDL_Vertex& d) {
    const SDL_Vertex* corner[4] = {&a, &b, &c, &d};
    float x0 = a.position.x, x1 = a.position.x, y0 = a.position.y, y1 = a.position.y;
    for (const SDL_Vertex* p : corner) {
        x0 = std::min(x0, p->position.x);
        x1 = std::max(x1, p->position.x);
        y0 = std::min(y0, p->position.y);
        y1 = std::max(y1, p->position.y);
    }
    if (!(x1 > x0) || !(y1 > y0)) return false;
    // Each corner must sit on the rectangle's corners, u following x and v following y.
    float uL = 0, uR = 0, vT = 0, vB = 0;
    bool haveL = false, haveR = false, haveT = false, haveB = false;
    auto same = [](float p, float r) { return std::fabs(p - r) <= 1e-3f; };
    // The first corner on a side sets that side's texture coordinate, and the second has to agree
    // with it. A rotated or skewed mapping fails here.
    auto match = [&](float& slot, bool& have, float value) {
        if (!have) {
            slot = value;
            have = true;
            return true;
        }
        return std::fabs(slot - value) <= 1e-6f;
    };
    int corners = 0;
    for (const SDL_Vertex* p : corner) {
        const bool left = same(p->position.x, x0), right = same(p->position.x, x1);
        const bool top = same(p->position.y, y0), bottom = same(p->position.y, y1);
        // A corner must lie on exactly one side per axis. Being on neither means the quad is
        // rotated or skewed, being on both that it is too thin to tell the sides apart.
        if (left == right || top == bottom) return false;
        // One bit per corner: top left 1, top right 2, bottom left 4, bottom right 8. Four
        // different corners add up to 15, while a repeated one leaves a bit unset.
        corners |= (left ? 1 : 2) << (top ? 0 : 2);
        if (!(left ? match(uL, haveL, p->tex_coord.x) : match(uR, haveR, p->tex_coord.x)))
            return false;
        if (!(top ? match(vT, haveT, p->tex_coord.y) : match(vB, haveB, p->tex_coord.y)))
            return false;
    }
    if (corners != 15) return false;  // all four corners, not a sliver
    const SDL_Color col = a.color;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    const float vw = static_cast<float>(viewport_.width), vh = static_cast<float>(viewport_.height);
    if (x1 <= 0 || y1 <= 0 || x0 >= vw || y0 >= vh) return true;  // off screen
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        // Cut to the viewport, so a huge rectangle reaches the renderer no larger than the screen.
        const SDL_FRect clipped{std::max(x0, 0.0f), std::max(y0, 0.0f),
                                std::min(x1, vw) - std::max(x0, 0.0f),
                                std::min(y1, vh) - std::max(y0, 0.0f)};
        SDL_RenderFillRectF(renderer_, &clipped);
        return true;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
        return true;
    const bool flipX = uR < uL, flipY = vB < vT;
    // Only the part on screen is copied (SDL scales and flips through buffers as large as the
    // destination). Where the quad is cut, the source widens to whole texels and the
    // destination follows it past the screen's edge, so the mapping stays exact.
    struct Span {
        int texel0 = 0, texels = 0;
        float screen0 = 0, screen1 = 0;
    };
    // Works out one axis of the copy. With q0 = -90, q1 = 310, limit 200 and 100 texels, k is 4;
    // the visible texels 22.5 to 72.5 widen to 22 to 73, which land at -2 and 202 on screen. The
    // scale stays 4, and the clip hides the excess.
    auto axis = [](float q0, float q1, float limit, float uNear, float uFar, int size) {
        // uNear is the coordinate at q0, uFar at q1.
        const float n = uNear * static_cast<float>(size), fa = uFar * static_cast<float>(size);
        const float k = (q1 - q0) / (fa - n);  // screen pixels per texel (negative: flipped)
        auto texel = [&](float q) { return n + (q - q0) / k; };
        auto screen = [&](float t) { return q0 + (t - n) * k; };
        const bool cut0 = q0<0, cut1 = q1> limit;
        const float ta = cut0 ? texel(0) : n, tb = cut1 ? texel(limit) : fa;
        float lo = std::min(ta, tb), hi = std::max(ta, tb);
        // On a flipped axis the low texel lies at q1, so the two cut flags change places.
        const bool cutLo = n < fa ? cut0 : cut1, cutHi = n < fa ? cut1 : cut0;
        // The small offset keeps rounding error from adding a texel: 24.9999 stays at 25 instead
        // of dropping to 24. Uncut ends go to the nearest whole texel, as the source rectangle
        // holds integers.
        lo = cutLo ? std::floor(lo + 1e-3f) : std::round(lo);
        hi = cutHi ? std::ceil(hi - 1e-3f) : std::round(hi);
        // Held inside the texture before the screen position is computed, so a cut end's
        // destination matches the texels really copied.
        lo = std::max(lo, 0.0f);
        hi = std::min(hi, static_cast<float>(size));
        Span sp;
        sp.texel0 = static_cast<int>(lo);
        sp.texels = static_cast<int>(hi - lo);
        // Uncut ends keep the quad's own edge.
        const float sLo = cutLo ? screen(lo) : (n < fa ? q0 : q1);
        const float sHi = cutHi ? screen(hi) : (n < fa ? q1 : q0);
        sp.screen0 = std::min(sLo, sHi);
        sp.screen1 = std::max(sLo, sHi);
        return sp;
    };
    // This has to come before the axis calls, which divide by the difference between these
    // coordinates.
    if (uL == uR || vT == vB) return true;  // no texels to show
    const Span sx = axis(x0, x1, vw, uL, uR, tw), sy = axis(y0, y1, vh, vT, vB, th);
    if (sx.texels <= 0 || sy.texels <= 0) return true;
    const SDL_Rect src{sx.texel0, sy.texel0, sx.texels, sy.texels};
    dst = {sx.screen0, sy.screen0, sx.screen1 - sx.screen0, sy.screen1 - sy.screen0};
    // Source and destination sizes are always positive here, so a mirrored mapping is passed on as
    // a flip.
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(texture, col.a);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    // The tint belongs to the texture and outlasts the call, so it is put back to neutral for the
    // next draw.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

// Queues a triangle, cutting it in two until each piece fits kMaxPiece. Both halves keep the
// corner order and go through the same off-screen test, so hidden parts drop out early. The depth
// limit ends the recursion for enormous shapes, whose pieces may then stay larger.
void SdlRenderBackend::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                   int depth) {
    const float vw = static_cast<float>(viewport_.width), vh = static_cast<float>(viewport_.height);
    const float minX = std::min({a.position.x, b.position.x, c.position.x});
    const float maxX = std::max({a.position.x, b.position.x, c.position.x});
    const float minY = std::min({a.position.y, b.position.y, c.position.y});
    const float maxY = std::max({a.position.y, b.position.y, c.position.y});
    if (!(maxX > 0 && maxY > 0 && minX < vw && minY < vh)) return;  // off screen (or NaN)
    if ((maxX - minX <= kMaxPiece && maxY - minY <= kMaxPiece) || depth >= 16) {
        pieces_.push_back(a);
        pieces_.push_back(b);
        pieces_.push_back(c);
        return;
    }
    // Halve the longest edge.
    auto len2 = [](const SDL_Vertex& p, const SDL_Vertex& r) {
        const float dx = p.position.x - r.position.x, dy = p.position.y - r.position.y;
        return dx * dx + dy * dy;
    };
    // Squared lengths are enough to compare. On screen, a right triangle with legs of 512 is cut
    // at its long side and then at each leg, giving four pieces with 256x256 bounds.
    const float ab = len2(a, b), bc = len2(b, c), ca = len2(c, a);
    if (ab >= bc && ab >= ca) {
        const SDL_Vertex m = Mid(a, b);
        AddTriangle(a, m, c, depth + 1);
        AddTriangle(m, b, c, depth + 1);
    } else if (bc >= ca) {
        const SDL_Vertex m = Mid(b, c);
        AddTriangle(a, b, m, depth + 1);
        AddTriangle(a, m, c, depth + 1);
    } else {
        const SDL_Vertex m = Mid(c, a);
        AddTriangle(a, b, m, depth + 1);
        AddTriangle(m, b, c, depth + 1);
    }
}

void SdlRenderBackend::FlushTriangles(SDL_Texture* texture) {
    if (pieces_.empty()) return;
    // One triangle a call: handed two that make an axis-aligned rectangle, SDL copies the
    // texture as if unrotated.
    for (size_t k = 0; k + 3 <= pieces_.size(); k += 3)
        SDL_RenderGeometry(renderer_, texture, pieces_.data() + k, 3, nullptr, 0);
    pieces_.clear();
}

void SdlRenderBackend::EndFrame() {
    const InDriver inDriver(driverWatch_);
    if (captureNext_) {
        // Cleared before the attempt, so a failed capture is not repeated on the next frame.
        captureNext_ = false;
        // Without the viewport and clip the read covers the whole output, bars included. It comes
        // before presenting, after which the back buffer's contents can no longer be relied on.
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (capture_) SDL_FreeSurface(capture_);
        capture_ =
            SDL_CreateRGBSurfaceWithFormat(0, outputW_, outputH_, 32, SDL_PIXELFORMAT_ABGR8888);
        if (capture_ && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                             capture_->pixels, capture_->pitch) != 0) {
            log_.Error(std::string("cannot read the frame back: ") + SDL_GetError());
            SDL_FreeSurface(capture_);
            capture_ = nullptr;
        }
    }
    if (present_) SDL_RenderPresent(renderer_);
}

// Writes the last captured frame as a PNG. The surface is kept, so the same frame can be saved
// again until another capture replaces it.
bool SdlRenderBackend::SaveCapture(const std::string& path) {
    if (!capture_) {
        log_.Error("no frame captured for " + path);
        return false;
    }
    if (IMG_SavePNG(capture_, path.c_str()) != 0) {
        log_.Error("cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void SdlRenderBackend::OnRenderReset() {
    // The textures are gone with the device; free the handles and start over.
    for (SDL_Texture*& t : textures_)
        if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    // Emptying both lists makes every earlier id invalid, and numbering starts at 1 again. Old ids
    // must be dropped, as they would soon name new textures.
    textures_.clear();
    free_.clear();
    lost_ = true;
    UpdateViewport();
}

// Reading clears the flag, so a loss is reported once; several resets between two calls count as
// one.
bool SdlRenderBackend::TakeTexturesLost() {
    const bool lost = lost_;
    lost_ = false;
    return lost;
}

}  // namespace devour
