#pragma once
// The renderer backend on an SDL_Renderer (accelerated in the window, software on a surface).
//
// Batches go to SDL_RenderGeometry. SDL's software rasteriser misdraws (and reads out of bounds
// on) triangles much larger than the screen, so there every axis-aligned quad is copied as a
// rectangle and other triangles are cut to a bounded size first. PNGs (bytes the renderer read
// through the engine's AssetSource) are decoded by SDL2_image, text
// through SDL2_ttf. The game's viewport is the largest 9:16 area centred in the output
// (letterboxing); call UpdateViewport when the output size changes. After SDL reports a render
// reset, every texture is dropped and TakeTexturesLost tells the renderer to load them again.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlFonts.h"
#include "runtime/render/RenderBackend.h"

namespace devour {

class Log;

class SdlRenderBackend : public RenderBackend {
  public:
    // `renderer` is not owned and must outlive this backend.
    // `fonts`: where the fonts are looked for (FontFinder).
    SdlRenderBackend(SDL_Renderer* renderer, Log& log, FontSource fonts = {});
    // With fonts found already (the app's start-up check found them).
    SdlRenderBackend(SDL_Renderer* renderer, Log& log, std::shared_ptr<SdlFonts> fonts);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Called with true on entering and false on leaving each call that reaches the driver
    // (textures, texts, frames), so a caller can leave the driver's own work out of a count.
    void SetDriverWatch(std::function<void(bool inDriver)> watch) {
        driverWatch_ = std::move(watch);
    }

    // Re-reads the output size and fits the 9:16 viewport into it (aspect: width / height).
    void UpdateViewport(float aspect = 9.0f / 16.0f);
    // The largest centred area of that shape inside an output of the given size.
    static ViewportRect Letterbox(int outputWidth, int outputHeight, float aspect = 9.0f / 16.0f);
    ViewportRect viewport() const override { return viewport_; }
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }

    TextureInfo LoadTexture(std::span<const unsigned char> png, std::string& error) override;
    TextureInfo CreateTexture(int width, int height, const uint8_t* rgba) override;
    // Uploads each part (and its frame) straight into the texture, with no composed copy.
    TextureInfo CreateTextureFromParts(int width, int height, std::span<const TexturePart> parts,
                                       int frame) override;
    TextureInfo RenderText(std::string_view utf8, const TextStyle& style) override;
    void DestroyTexture(int id) override;
    bool LoadImagePixels(std::span<const unsigned char> png, int halvings, int& width, int& height,
                         std::vector<uint8_t>& rgba, std::string& error) override;
    // The same without a renderer (Renderer::ReadAhead before the window exists).
    static bool ReadImagePixels(std::span<const unsigned char> png, int halvings, int& width,
                                int& height, std::vector<uint8_t>& rgba, std::string& error);
    // A text as RenderText draws it, in 8-bit RGBA pixels, without a renderer (Renderer's
    // ReadAhead, before the window exists). False when it renders empty.
    static bool RenderTextPixels(SdlFonts& fonts, std::string_view utf8, const TextStyle& style,
                                 Log& log, int& width, int& height, std::vector<uint8_t>& rgba);
    int maxTextureSize() const override { return maxTexture_; }
    void BeginFrame(Color clear) override;
    void DrawTriangles(int texture, const RenderVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void EndFrame() override;
    bool TakeTexturesLost() override;

    // The device lost its textures (SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET).
    void OnRenderReset();
    // Present at EndFrame (the window) or leave the frame in the target (surfaces, captures).
    void SetPresent(bool present) { present_ = present; }
    // Makes the next EndFrame copy the whole output into a surface for SaveCapture.
    void CaptureNextFrame() { captureNext_ = true; }
    // Writes the last captured frame as a PNG. False (and a log line) on failure.
    bool SaveCapture(const std::string& path);
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int liveTextures() const;

  private:
    // Tells the driver watch for the length of a call.
    class InDriver {
      public:
        explicit InDriver(const std::function<void(bool)>& watch) : watch_(watch) {
            if (watch_) watch_(true);
        }
        ~InDriver() {
            if (watch_) watch_(false);
        }
        InDriver(const InDriver&) = delete;
        InDriver& operator=(const InDriver&) = delete;

      private:
        const std::function<void(bool)>& watch_;
    };
    std::function<void(bool)> driverWatch_;
    // White text on transparent (ARGB); null, logged, when it cannot be rendered.
    static SDL_Surface* RenderTextSurface(SdlFonts& fonts, std::string_view utf8,
                                          const TextStyle& style, Log& log);
    int Register(SDL_Texture* texture);
    void DrawSoftware(SDL_Texture* texture, const SDL_Vertex* v, int vertexCount,
                      const int* indices, int indexCount);
    // Copies quad a-b-c-d as a clipped rectangle; false when it is not an axis-aligned
    // rectangle with its texture unrotated (then it goes through the triangles).
    bool CopyRect(SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b,
                  const SDL_Vertex& c, const SDL_Vertex& d);
    void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);
    void FlushTriangles(SDL_Texture* texture);
    SDL_Texture* Find(int id) const;

    SDL_Renderer* renderer_;
    Log& log_;
    std::shared_ptr<SdlFonts> fonts_;
    std::vector<SDL_Texture*> textures_;  // id - 1 -> texture (null: free slot)
    std::vector<int> free_;
    ViewportRect viewport_;
    int outputW_ = 0, outputH_ = 0;
    int maxTexture_ = 4096;
    bool lost_ = false;
    bool present_ = true;
    bool captureNext_ = false;
    bool software_ = false;
    std::vector<SDL_Vertex> pieces_;  // software path: triangles cut to size, reused
    SDL_Surface* capture_ = nullptr;
};

}  // namespace devour
