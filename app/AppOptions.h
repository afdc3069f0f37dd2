#pragma once
// The command line of the `devour` app.
#include <cstdint>
#include <optional>
#include <string>

namespace devour {

// The longest --seconds taken: about three years of frames still count in a long.
inline constexpr double kMaxSeconds = 1e8;

#ifndef DEVOUR_DEFAULT_LANGUAGE
#define DEVOUR_DEFAULT_LANGUAGE ""
#endif
#ifndef DEVOUR_DEFAULT_AREA
#define DEVOUR_DEFAULT_AREA "overseas"
#endif
inline constexpr const char* kDefaultLanguage = DEVOUR_DEFAULT_LANGUAGE;
inline constexpr const char* kDefaultArea = DEVOUR_DEFAULT_AREA;

struct AppOptions {
    bool headless = false;
    std::optional<double> seconds;      // stop after this much game-loop time
    std::optional<double> wallSeconds;  // quit after this much wall time (steady clock)
    std::optional<uint64_t> seed;
    std::string dataDir;  // empty: the user's data folder
    std::string logFile;
    double clockOffsetSeconds = 0;
    std::string scene = "home";  // "home", "match" (the HUD), "arena", "parade" (walker show)
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;      // write the last frame here at exit
    std::string assetDir;        // empty: next to the executable
    std::string host;            // "none", "simulated"; empty: the default
    bool interstitials = false;  // the simulated host shows interstitials
    bool drags = false;  // headless: a scripted finger steers the player (app/ScriptedDrags.h)
    bool allocReport = false;  // print the allocations after the warm-up (window: driver left out)
    // "zh", "en"; empty: the host's answer (off a phone the desktop's). The build's default is
    // the cache setting DEVOUR_LANGUAGE.
    std::string language = kDefaultLanguage;
    // The market: "overseas" or "domestic" (cache setting DEVOUR_AREA).
    std::string area = kDefaultArea;

    // The automatic player (bot/Bot.h).
    bool bot = false;
    int matches = 1;
    float botSkill = 0.7f;
    int botRevives = 1;
    std::string summary;  // a JSON record per match, one a line

    // `devour sim`: many bot matches, one engine each, on every core.
    bool sim = false;
    std::string report;          // folder of the HTML page and the CSV files
    std::string compare;         // JSON of tunable numbers played as a second configuration
    int jobs = 0;                // matches played at once; 0: one per core
    bool processes = false;      // a process per match instead of threads
    bool resetProgress = false;  // remove the saved progress and exit
    bool checkStore = false;     // read the data folder's store, report and exit
    double randomTaps = 0;       // taps a second at random points (soak and kill runs)
};

struct ParseResult {
    AppOptions options;
    int exitCode = -1;    // >= 0: exit now with this status (help shown, or an error)
    std::string message;  // what to print before exiting (help text or a one-line error)
};

ParseResult ParseAppOptions(int argc, const char* const* argv);

// $XDG_DATA_HOME/devour, else ~/.local/share/devour, else ./devour-data.
std::string DefaultDataDir();

}  // namespace devour
