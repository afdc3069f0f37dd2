#pragma once
// A ribbon left behind by its moving object: points are recorded after each frame and fade out
// over `time` seconds. The points sit in a fixed ring (no allocation while running).
#include <array>
#include <string>
#include <string_view>

#include "runtime/Vector3.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/SpriteResolver.h"

namespace devour {

struct TrailPoint {
    Vector3 position;
    double birth = 0;  // game time when recorded
};

class TrailRenderer : public Drawable {
  public:
    // Points kept in the component itself (a trail made in steady play takes no heap block).
    static constexpr int kMaxPoints = 96;
    // `capacity` points at most (2 to kMaxPoints).
    explicit TrailRenderer(int capacity = kMaxPoints);

    bool emitting = true;
    float time = 0.5f;        // seconds a point lives
    float startWidth = 0.3f;  // world units at the head
    float endWidth = 0.0f;    // at the tail
    float minVertexDistance = 0.05f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};

    void SetWidth(float width) { startWidth = width; }
    void SetColor(Color c) {
        startColor = c;
        endColor = {c.r, c.g, c.b, 0};
    }
    std::string_view sprite() const { return sprite_.name(); }
    void SetSprite(std::string_view name) { sprite_.Set(name); }
    const SpriteResolver& spriteResolver() const { return sprite_; }

    // Removes every recorded point.
    void Clear();
    int pointCount() const { return count_; }
    // Point i, 0 the oldest.
    const TrailPoint& point(int i) const;
    // Game time now, as the trail ages its points.
    double now() const;

    void Draw(Painter& painter) override;
    void WantSprites(Painter& painter) override;

  protected:
    void OnEnabled() override;
    void OnAfterFrame() override;

  private:
    void Push(Vector3 p);
    std::array<TrailPoint, kMaxPoints> ring_{};
    int capacity_ = kMaxPoints;
    int head_ = 0;  // index of the oldest
    int count_ = 0;
    SpriteResolver sprite_;
};

}  // namespace devour
