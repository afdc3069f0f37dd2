#pragma once
// What the renderer needs from a graphics device: textures from PNG bytes or pixels, text
// rendered to a texture, and batches of textured, tinted triangles.
//
// Coordinates given to DrawTriangles are output pixels inside the game's viewport, y down from
// its top-left corner; the backend places the viewport (letterboxing) itself. Texture 0 means
// "no texture": plain colour.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Vector3.h"

namespace devour {

// Same layout as SDL_Vertex, so a backend can hand batches over without copying.
struct RenderVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct TextureInfo {
    int id = 0;  // 0: none (failed)
    int width = 0;
    int height = 0;
};

// The font family a text is drawn in: the Latin face, or the Chinese face (which has Latin
// letters too, so a Chinese screen reads in one face). A text with characters its face lacks is
// drawn in a face that has them.
enum class FontFace : unsigned char { Latin, Chinese };

struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;    // pixels; 0: one line per newline
    float alignX = 0.5f;  // 0 left, 0.5 centre, 1 right (lines of a wrapped text)
    FontFace face = FontFace::Latin;
};

// A block of 8-bit RGBA pixels (rows `stride` pixels apart) placed at (x, y) of a texture.
struct TexturePart {
    int x = 0, y = 0, w = 0, h = 0;
    const uint8_t* rgba = nullptr;
    int stride = 0;
};

struct ViewportRect {
    int x = 0, y = 0, width = 0, height = 0;  // output pixels, y down
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // The area the game draws into (letterboxed), in output pixels.
    virtual ViewportRect viewport() const = 0;

    // Decodes a PNG's bytes (straight alpha) into a texture. id 0 when they cannot be decoded;
    // the backend says why in `error`.
    virtual TextureInfo LoadTexture(std::span<const unsigned char> png, std::string& error) = 0;
    // A texture from 8-bit RGBA pixels, rows top first.
    virtual TextureInfo CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // A texture made of `parts`, each framed by `frame` transparent texels where no other part
    // lies; texels farther from every part are left undefined (nothing may sample them).
    // Here composed in memory for CreateTexture; a device that can fill a texture in parts
    // spares that copy.
    virtual TextureInfo CreateTextureFromParts(int width, int height,
                                               std::span<const TexturePart> parts, int frame);
    // White text on a transparent texture (tinted by the vertices when drawn). id 0 for an
    // empty text or when no font is available.
    virtual TextureInfo RenderText(std::string_view utf8, const TextStyle& style) = 0;
    virtual void DestroyTexture(int id) = 0;
    // Decodes a PNG into 8-bit RGBA pixels (rows top first) without making a texture, so the
    // renderer can pack several atlas pages into one sheet; halved `halvings` times in each
    // direction on the way (HalvePixels), so the full-size pixels are never copied. False when
    // unsupported or unreadable. May be called from several threads at once (pages are read in
    // parallel), never at the same time as the other calls.
    virtual bool LoadImagePixels(std::span<const unsigned char> /*png*/, int /*halvings*/,
                                 int& /*width*/, int& /*height*/, std::vector<uint8_t>& /*rgba*/,
                                 std::string& /*error*/) {
        return false;
    }
    // The largest texture side the device takes.
    virtual int maxTextureSize() const { return 4096; }

    // Starts a frame: bars outside the viewport black, the viewport `clear`.
    virtual void BeginFrame(Color clear) = 0;
    // One draw call: triangles of `indices` into `vertices`, textured with `texture` (0: none).
    virtual void DrawTriangles(int texture, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Ends the frame (presents it on screen).
    virtual void EndFrame() = 0;

    // True once after the device lost its textures (the renderer then reloads every texture).
    virtual bool TakeTexturesLost() { return false; }
};

}  // namespace devour
