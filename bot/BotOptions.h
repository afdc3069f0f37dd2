#pragma once
// What kind of player the bot is: its seed, skill and habits.
#include <cstdint>

namespace devour {

struct BotOptions {
    uint64_t seed = 1;   // the bot's own random source; the game keeps its own
    float skill = 0.7f;  // 0..1: reaction delay, steering noise and finger speed
    int matches = 1;     // matches to play to their score screens
    int maxRevives = 1;  // revives watched per match before giving up
    // Chances of the habits, each drawn when the choice comes up.
    float spinChance = 0.5f;     // spin the wheel rather than close it
    float payChance = 1.0f;      // pay the troublemaker when the apples are there
    float helperChance = 0.15f;  // use the clear or the try button once in a match
    // Clear the arena when a bigger monster is about to hit (looked at every 40 s of play at
    // most); below 0: the skill squared, as quicker players think of the button sooner.
    float clearChance = -1;
    // A match still running after this much game time is let go: the bot stops dodging.
    double giveUpSeconds = 1200;
};

}  // namespace devour
