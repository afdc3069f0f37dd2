#pragma once
// The game's screen: the drawable area the camera and the canvases map onto, in pixels.
//
// In a window this is the 9:16 letterboxed area inside the renderer's output (high-DPI pixels);
// headless it stays at the reference 1080x1920. Touch positions are in the same pixels, origin
// bottom-left.
#include "runtime/EngineSystem.h"

namespace devour {

class Screen : public EngineSystem {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    int width() const { return width_; }
    int height() const { return height_; }
    // Output pixels per window point (2 on a high-DPI display, 1 otherwise).
    float dpiScale() const { return dpiScale_; }
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }

    // Set by the window backend when the drawable size changes. Sizes below 1 become 1.
    void SetSize(int width, int height);
    void SetDpiScale(float scale) { dpiScale_ = scale > 0 ? scale : 1.0f; }

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpiScale_ = 1.0f;
};

}  // namespace devour
