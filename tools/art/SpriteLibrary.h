#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace devour::art {

struct Sprite {
    std::string name;
    std::string atlas;
    std::shared_ptr<Canvas> canvas;
    double pivotX = 0.5;  // fractions from the bottom-left corner
    double pivotY = 0.5;
    std::optional<std::array<int, 4>> border;  // left, bottom, right, top (nine-slice)
};

// Every sprite made by the generator, grouped into atlases; writes them as PNG + JSON index.
class SpriteLibrary {
  public:
    using Drawing = std::function<void(cairo_t*)>;

    void setPixelsPerUnit(const std::string& atlas, double ppu);
    double pixelsPerUnit(const std::string& atlas) const;

    void add(const std::string& atlas, const std::string& name, std::shared_ptr<Canvas> canvas,
             double pivotX = 0.5, double pivotY = 0.5,
             std::optional<std::array<int, 4>> border = std::nullopt);

    // Draws `drawing` in a y-up design space where one design unit is `pixelsPerDesignUnit`
    // pixels, trims the canvas to the inked area and puts the pivot on (jointX, jointY).
    void addDrawn(const std::string& atlas, const std::string& name, double pixelsPerDesignUnit,
                  double jointX, double jointY, const Drawing& drawing);

    const Sprite* find(const std::string& name) const;
    std::vector<std::string> names() const;  // in the order they were added
    std::vector<std::string> atlases() const;

    // Writes atlas/<atlas>.png and atlas/<atlas>.json for every atlas. Returns false on failure.
    bool writeAtlases(const std::string& atlasDir) const;

  private:
    bool writeAtlas(const std::string& atlasDir, const std::string& atlas) const;

    std::vector<Sprite> sprites_;
    std::map<std::string, size_t> index_;
    std::vector<std::string> atlasOrder_;
    std::map<std::string, double> ppu_;
};

}  // namespace devour::art
