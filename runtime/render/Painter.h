#pragma once
// What a drawable draws with during one frame: quads batched by texture, the sprites' textures,
// the text textures, and the world-to-output mapping of the main camera.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Transform.h"
#include "runtime/Vector3.h"
#include "runtime/render/QuadBatch.h"
#include "runtime/render/RenderBackend.h"

namespace devour {

class AtlasTextures;
class Engine;
class SpriteAtlas;
class TextTextures;
struct SpriteInfo;

class Painter {
  public:
    Painter(Engine& engine, RenderBackend& backend, QuadBatch& batch, AtlasTextures& textures,
            TextTextures& texts, const SpriteAtlas* atlas, uint64_t frame)
        : engine_(engine),
          backend_(backend),
          batch_(batch),
          textures_(textures),
          texts_(texts),
          atlas_(atlas),
          frame_(frame) {}

    Engine& engine() const { return engine_; }
    // The atlases, or null when none is loaded.
    const SpriteAtlas* atlas() const { return atlas_; }

    // World units to output pixels (y down), and output pixels per world unit vertically.
    const Affine& worldToOut() const { return worldToOut_; }
    float pixelsPerWorldUnit() const { return pixelsPerWorldUnit_; }
    void SetWorld(const Affine& worldToOut, float pixelsPerWorldUnit) {
        worldToOut_ = worldToOut;
        pixelsPerWorldUnit_ = pixelsPerWorldUnit;
    }

    // Texture and UVs of a sprite; false when it is missing.
    bool SpriteTexture(const SpriteInfo* info, int& texture, UvRect& uv);
    // Logs a missing sprite (once per name) and returns the checker texture to draw instead.
    int Missing(std::string_view name);
    // Drawing for the texts alone (rendered ahead, before the device exists): sprites are
    // neither loaded nor reported missing, and draw untextured.
    void SetTextsOnly(bool textsOnly) { textsOnly_ = textsOnly; }
    // The texture of a text in the frame's text face, rendered on first use and kept while in
    // use; null when empty.
    const TextureInfo* TextTexture(const std::string& text, const TextStyle& style);
    void SetTextFace(FontFace face) { textFace_ = face; }

    void Quad(int texture, const Affine& m, float x0, float y0, float x1, float y1, UvRect uv,
              Color c) {
        batch_.Quad(texture, m, x0, y0, x1, y1, uv, c);
    }
    // Raw triangles for shapes other than quads.
    QuadBatch& batch() { return batch_; }

    // While collecting a frame to read ahead: marks the page of a sprite it draws, or when not
    // `shown`, a sprite it may draw soon (faded out, an idle emitter's): no page is read for
    // that, but a page kept in part keeps it.
    void Want(const SpriteInfo* info, bool shown = true);

  private:
    Engine& engine_;
    RenderBackend& backend_;
    QuadBatch& batch_;
    AtlasTextures& textures_;
    TextTextures& texts_;
    const SpriteAtlas* atlas_;
    uint64_t frame_;
    FontFace textFace_ = FontFace::Latin;
    bool textsOnly_ = false;
    Affine worldToOut_;
    float pixelsPerWorldUnit_ = 1;
};

}  // namespace devour
