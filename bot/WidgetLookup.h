#pragma once
// Finds the screens' widgets by their names, as a tester reads a screen: a path of object names
// from a named object anywhere in the scene ("ResultPanel/Lose/Giveup"), what a widget shows,
// and where a finger would touch it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Vector3.h"

namespace devour {

class Engine;
class SceneObject;

class WidgetLookup {
  public:
    explicit WidgetLookup(Engine& engine) : engine_(engine) {}

    // The object at `path` (its first name searched through the whole scene but the arena, the
    // rest below it), or null. Lookups are remembered while the object lives. The bot asks for
    // the same few names every frame: a path is known again by its address first (then checked
    // by its text), so a lookup neither hashes nor copies it.
    SceneObject* Find(const char* path);
    // Whether the object at `path` is active with all its parents.
    bool Shows(const char* path);
    // The text of its label (a UI label or a world text), or empty.
    std::string Text(const char* path);
    // The first whole number in its text, or `fallback`.
    int Number(const char* path, int fallback = -1);
    // The screen point at the middle of the widget when a touch there would reach it (it shows,
    // nothing covers it, its button takes presses); else nothing.
    std::optional<Vector2> TapPoint(const char* path);

    // The first whole number in `text` ("LV 7", "X3", "12/20"), or `fallback`.
    static int FirstNumber(std::string_view text, int fallback);

  private:
    // One path asked for: the object last found there, or the frame before which a path not
    // found is not looked for again (screens are made when first shown, and a search of the
    // whole scene every frame would cost more than the game).
    struct Path {
        std::string path;
        ObjectRef found;
        bool missed = false;
        uint64_t retry = 0;
        uint64_t missedVersion = 0;  // the scene's structure version at the last miss
    };
    Path& Entry(const char* path);
    // Finds the first object named after each path due for a look, and `head`, in each root.
    void Sweep(uint64_t frame, std::string_view head);
    void Walk(SceneObject& at, size_t root, size_t roots);

    Engine& engine_;
    std::vector<Path> paths_;
    std::unordered_map<std::string, size_t> byText_;         // index into paths_
    std::vector<std::pair<const char*, size_t>> byAddress_;  // likewise
    // The last sweep: its frame, the names it looked for and, per name and root, the first
    // shown object and the first at all.
    uint64_t sweptFrame_ = ~0ull;
    std::vector<std::string> heads_;
    std::vector<ObjectRef> firsts_;
};

}  // namespace devour
