/*
 * Turns the command line into a ParseResult in two stages: CLI11 parses and applies the validator
 * attached to an option, then the code after the parse handles what needs a second look. Options
 * are bound either straight to AppOptions fields or to locals, which are copied over only once
 * given and found valid. The first problem found ends the parse with exit code 2 and a one-line
 * message, help and version end it with 0, and an exit code left at -1 tells the caller to run.
 */
#include "app/AppOptions.h"

#include "app/Version.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace devour {

namespace {
constexpr double kMaxClockOffsetSeconds = 1e10;  // about 317 years
}  // namespace

ParseResult ParseAppOptions(int argc, const char* const* argv) {
    ParseResult r;
    // CLI11 keeps references to the variables bound below and writes them during parse, so this
    // result and the locals must outlive that call. A field whose option is absent keeps its
    // default from AppOptions.
    AppOptions& o = r.options;
    CLI::App app{"devour: steer a monster, eat the smaller ones, dodge the bigger ones", "devour"};
    app.add_flag("--headless", o.headless,
                 "Run without a window or sound device, as fast as possible");
    // A local, because the field is an optional: copying it only when the option was given keeps
    // "no limit" apart from a limit of 0.
    double seconds = 0;
    // Bounded, so the frame count is a plain number (NaN passes a mere "not negative" check).
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "Stop after S seconds of game-loop time")
            ->check(CLI::Range(0.0, kMaxSeconds));
    double wallSeconds = 0;
    auto* wallSecondsOpt =
        app.add_option("--wall-seconds", wallSeconds,
                       "Quit after S seconds of wall time, as a player quits (stores saved); "
                       "without --seconds the game-loop time is then unbounded")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    // Finite and above 0, so the end is a real moment (NaN compares false).
                    char* end = nullptr;
                    const double v = std::strtod(text.c_str(), &end);
                    // strtod leaves end at the start when it reads no number, and at the first
                    // character it cannot use: "5s" stops at the s and is refused, while "1e3" is
                    // read whole and passes as 1000.
                    if (end == text.c_str() || *end != '\0' || !(v > 0 && v <= kMaxSeconds))
                        return "expected a number of seconds above 0 and up to 1e8, got " + text;
                    // An empty string tells CLI11 that the value passed; other text becomes the
                    // error message.
                    return {};
                },
                "SECONDS"));
    // Kept as text and shared by the main --seed and the one of sim, so both go through the same
    // strict conversion after the parse.
    std::string seedText;
    auto* seedOpt =
        app.add_option("--seed", seedText, "Seed of the random source (reproduces a match)");
    app.add_option("--data-dir", o.dataDir, "Folder of the saved settings and progress");
    app.add_option("--log", o.logFile, "Also write the log to this file");
    app.add_option("--clock-offset", o.clockOffsetSeconds,
                   "Move the local wall clock by this many seconds (for testing dates)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // Finite and within a few centuries, so the moved clock stays a calendar date.
                char* end = nullptr;
                const double v = std::strtod(text.c_str(), &end);
                // The finite check is needed beside the range check: a comparison with NaN is
                // false, so NaN would slip past the limit alone.
                if (end == text.c_str() || *end != '\0' || !std::isfinite(v) ||
                    std::fabs(v) > kMaxClockOffsetSeconds)
                    return "expected seconds between -1e10 and 1e10, got " + text;
                return {};
            },
            "SECONDS"));
    app.add_option("--scene", o.scene,
                   "Start screen: home, match (the HUD), arena (a match at once) or parade "
                   "(monsters walking across, one leaving after-images)")
        ->check(CLI::IsMember({"home", "match", "arena", "parade"}));
    app.add_option("--language", o.language,
                   "Language of the texts: zh or en (default: the phone's, off a phone the "
                   "desktop's; English when unknown)")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_option("--area", o.area,
                   "Market of the build: overseas (default) or domestic (Chinese host toasts, "
                   "the domestic widgets, no timed interstitials)")
        ->check(CLI::IsMember({"overseas", "domestic"}));
    std::string window;
    auto* windowOpt = app.add_option("--window", window, "Window size WxH (default 540x960)");
    app.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG at exit");
    app.add_option("--assets", o.assetDir, "Folder of the game's assets");
    app.add_option("--host", o.host, "Host of ads and toasts: none or simulated")
        ->check(CLI::IsMember({"none", "simulated"}));
    app.add_flag("--interstitials", o.interstitials,
                 "The simulated host shows the interstitials the game asks for (timed and between "
                 "screens); without it the desktop shows only the rewarded videos asked for");
    app.add_flag("--drags", o.drags,
                 "Headless: a scripted finger steers the player toward prey and away from threats");
    app.add_flag("--alloc-report", o.allocReport,
                 "Print the heap allocations of the frames after the first 10 s at exit (in the "
                 "window the graphics driver's own calls left out)");
    app.add_option("--random-taps", o.randomTaps,
                   "Tap the screen at random points this many times a second (soak tests)")
        ->check(CLI::Range(0.0, 1000.0));
    app.add_flag("--check-store", o.checkStore,
                 "Read the data folder's saved store with the game's loader, print it and exit: "
                 "0 when it is whole or absent, 1 when it is damaged or unreadable");
    app.add_flag("--bot", o.bot, "Let the automatic player play from the home screen");
    app.add_option("--matches", o.matches, "Matches the bot plays (default 1)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--bot-skill", o.botSkill,
                   "The bot's skill from 0 (slow, wandering) to 1 (quick, steady); default 0.7")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--bot-revives", o.botRevives,
                   "Revives the bot watches a video for in one match (default 1)")
        ->check(CLI::Range(0, 100));
    app.add_option("--summary", o.summary, "Write the bot's match records here, JSON, one a line");

    // The options of sim write into the same fields as their namesakes above, so "devour sim
    // --matches 50" and "devour --matches 50" both set o.matches. The allowed ranges are separate,
    // though: sim takes up to 10000000 matches, the bot 1000000.
    CLI::App* sim = app.add_subcommand(
        "sim", "Play many seeded bot matches on every core and write a balance report");
    sim->add_option("--matches", o.matches, "Matches to play (default 1)")
        ->check(CLI::Range(1, 10000000));
    sim->add_option("--seed", seedText, "Seed of the first match; match i plays seed + i");
    sim->add_option("--report", o.report, "Folder for report.html and the CSV files");
    sim->add_option("--compare", o.compare,
                    "JSON of tunable numbers: played as a second configuration beside the first");
    sim->add_option("--bot-skill", o.botSkill, "The bot's skill, 0..1")
        ->check(CLI::Range(0.0, 1.0));
    sim->add_option("--bot-revives", o.botRevives, "Revives per match")->check(CLI::Range(0, 100));
    sim->add_option("--jobs", o.jobs, "Matches played at once (default: one per core)")
        ->check(CLI::Range(0, 1024));
    sim->add_flag("--processes", o.processes,
                  "Play each match in a process of its own instead of on threads");
    sim->add_option("--assets", o.assetDir, "Folder of the game's assets");
    app.add_flag("--reset-progress", o.resetProgress,
                 "Remove the saved settings and progress from the data folder, then exit");
    bool version = false;
    app.add_flag("--version", version, "Print the version and the commit, then exit");

    try {
        // CLI11 reports a request for help by throwing too. CallForHelp derives from ParseError,
        // so its handler must come first, or --help would end as an error with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        r.exitCode = 0;
        r.message = app.help();
        return r;
    } catch (const CLI::ParseError& e) {
        r.exitCode = 2;
        std::string what = e.what();
        // Cut at the first line break to keep the message to one line.
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        r.message = "devour: " + what + " (see --help)";
        return r;
    }
    // An option converts to true when it was given on the command line, so the default of 0 is not
    // checked here.
    if (*secondsOpt && !(seconds >= 0 && seconds <= kMaxSeconds)) {  // NaN fails both
        r.exitCode = 2;
        r.message = "devour: --seconds: expected a number from 0 to " +
                    std::to_string(static_cast<long>(kMaxSeconds));
        return r;
    }
    // Answered before the seed and window are looked at: "--version --seed abc" prints the version
    // and exits with 0.
    if (version) {
        r.exitCode = 0;
        r.message = VersionText();
        return r;
    }
    if (*secondsOpt) o.seconds = seconds;
    if (*wallSecondsOpt) o.wallSeconds = wallSeconds;
    if (*seedOpt || sim->count("--seed") > 0) {
        // Digits only: "-1" must not wrap to 2^64 - 1.
        uint64_t seed = 0;
        const char* end = seedText.data() + seedText.size();
        // Three failures are told apart from success: no digits at all, a number too big for 64
        // bits (18446744073709551616 sets ec), and leftover text ("12x" stops ptr at the x).
        const auto [ptr, ec] = std::from_chars(seedText.data(), end, seed);
        if (seedText.empty() || ec != std::errc{} || ptr != end) {
            r.exitCode = 2;
            r.message =
                "devour: --seed: expected a whole number from 0 to 18446744073709551615, "
                "got \"" +
                seedText + "\"";
            return r;
        }
        o.seed = seed;
    }
    o.sim = sim->parsed();
    // The simulator implies headless, whether or not --headless was given.
    if (o.sim) o.headless = true;
    if (*windowOpt) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        std::istringstream in(window);
        // "540x960" reads as 540, x and 960, and the attempt to read one more character must then
        // fail; "540x960p" succeeds there and is refused. Reading skips white space, so "540 x
        // 960" passes as well. Each side must be from 64 to 16384.
        if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> extra) || w < 64 || h < 64 ||
            w > 16384 || h > 16384) {
            r.exitCode = 2;
            r.message = "devour: --window: expected WxH such as 540x960, got \"" + window + "\"";
            return r;
        }
        // Stored only after both numbers passed, so width and height change together or keep their
        // defaults.
        o.windowWidth = w;
        o.windowHeight = h;
    }
    return r;
}

// A variable that is set but empty counts as unset, otherwise the path would begin at the root
// folder. With HOME=/home/me and no XDG_DATA_HOME the result is /home/me/.local/share/devour; the
// last fallback is relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/devour";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/devour";
    return "devour-data";
}

}  // namespace devour
