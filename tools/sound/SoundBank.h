#pragma once

#include <string>
#include <vector>

namespace devour::sound {

// Every clip of the game, by name: the tunes, the interface and event sounds, the monsters'
// voices (monster_1..12) and their bites (1..12).
class SoundBank {
  public:
    struct Clip {
        std::string name;
        std::vector<float> samples;
    };
    static std::vector<std::string> names();
    static std::vector<float> render(const std::string& name);
};

}  // namespace devour::sound
