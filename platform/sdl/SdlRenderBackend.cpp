#include "platform/sdl/SdlRenderBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "runtime/Log.h"
#include "runtime/render/PixelHalving.h"

namespace devour {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer), log_(log), fonts_(log) {
    // PNG support is set up here, once, so pages can then be decoded on several threads.
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    else if (SDL_GetRendererInfo(renderer_, &info) == 0)
        maxTexture_ = 16384;  // the software renderer has no limit of its own
    UpdateViewport();
}

SdlRenderBackend::~SdlRenderBackend() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    if (capture_) SDL_FreeSurface(capture_);
}

void SdlRenderBackend::UpdateViewport(float aspect) {
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0) {
        outputW_ = outputH_ = 0;
    }
    int w = outputW_, h = outputH_;
    if (w <= 0 || h <= 0) {
        viewport_ = {0, 0, 1, 1};
        return;
    }
    // The largest area of the wanted shape, centred: bars left and right, or above and below.
    if (static_cast<float>(w) / static_cast<float>(h) > aspect)
        w = static_cast<int>(std::lround(static_cast<float>(h) * aspect));
    else
        h = static_cast<int>(std::lround(static_cast<float>(w) / aspect));
    viewport_ = {(outputW_ - w) / 2, (outputH_ - h) / 2, w, h};
}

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

SDL_Texture* SdlRenderBackend::Find(int id) const {
    if (id <= 0 || id > static_cast<int>(textures_.size())) return nullptr;
    return textures_[static_cast<size_t>(id - 1)];
}

int SdlRenderBackend::liveTextures() const {
    int n = 0;
    for (SDL_Texture* t : textures_) n += t != nullptr;
    return n;
}

TextureInfo SdlRenderBackend::LoadTexture(const std::string& path, std::string& error) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        error = IMG_GetError();
        return {};
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) {
        error = SDL_GetError();
        return {};
    }
    return {Register(t), w, h};
}

bool SdlRenderBackend::LoadImagePixels(const std::string& path, int halvings, int& width,
                                       int& height, std::vector<uint8_t>& rgba,
                                       std::string& error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = IMG_GetError();
        return false;
    }
    // RGBA PNGs decode straight into this layout; anything else is converted first.
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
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
        rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y)
            SDL_memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                       pixels + static_cast<ptrdiff_t>(y) * s->pitch,
                       static_cast<size_t>(width) * 4);
    } else {
        HalvePixels(pixels, s->w, s->h, s->pitch, rgba, width, height);
        for (int k = 1; k < halvings; ++k) {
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
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        log_.Error(std::string("cannot create a texture: ") + SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    return {Register(t), width, height};
}

TextureInfo SdlRenderBackend::RenderText(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    TTF_Font* font = fonts_.FontFor(utf8, style.pixelSize, style.bold);
    if (!font) return {};
    const std::string text(utf8);
    TTF_SetFontWrappedAlign(font, style.alignX < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.alignX > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), white, static_cast<Uint32>(style.wrapWidth > 0 ? style.wrapWidth : 0));
    if (!surface) {
        log_.Error("cannot render text \"" + text + "\": " + TTF_GetError());
        return {};
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) return {};
    return {Register(t), w, h};
}

void SdlRenderBackend::DestroyTexture(int id) {
    SDL_Texture* t = Find(id);
    if (!t) return;
    SDL_DestroyTexture(t);
    textures_[static_cast<size_t>(id - 1)] = nullptr;
    free_.push_back(id);
}

void SdlRenderBackend::BeginFrame(Color clear) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255));
    };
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
    const SDL_Rect clip{0, 0, viewport_.width, viewport_.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
        SDL_RenderFillRect(renderer_, nullptr);
    }
}

void SdlRenderBackend::DrawTriangles(int texture, const RenderVertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    SDL_RenderGeometry(renderer_, Find(texture), reinterpret_cast<const SDL_Vertex*>(vertices),
                       vertexCount, indices, indexCount);
}

void SdlRenderBackend::EndFrame() {
    if (captureNext_) {
        captureNext_ = false;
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
    textures_.clear();
    free_.clear();
    lost_ = true;
    UpdateViewport();
}

bool SdlRenderBackend::TakeTexturesLost() {
    const bool lost = lost_;
    lost_ = false;
    return lost;
}

}  // namespace devour
