#pragma once
// What the app's main() needs from the SDL backend: the windowed game loop, a screenshot of a
// headless run, sound, and the drawing demo scene.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/SdlDevice.h"

namespace devour {

class Engine;
class Log;
class SdlFonts;

struct SdlAppDesc {
    int windowWidth = 540;
    int windowHeight = 960;
    double seconds = 0;         // > 0: close after this much loop time
    std::string screenshot;     // write the last frame here at exit
    std::string iconPath = {};  // the window's icon (a PNG)
    std::string assetDir = {};  // the game's assets (their fonts/ serve where the system has none)
    std::shared_ptr<SdlFonts> fonts = {};  // the fonts found at start-up (null: found here)
    // When main() began; used for the start-up time where the system cannot tell when the
    // process started.
    std::chrono::steady_clock::time_point mainStart = std::chrono::steady_clock::now();
    const bool* stop = nullptr;  // the window closes once this turns true (the bot is done)
    // Told around each call that reaches the graphics driver, and before each frame of the
    // loop with the loop time so far (an allocation count that leaves the driver out).
    std::function<void(bool inDriver)> driverWatch = {};
    std::function<void(double loopSeconds)> beforeFrame = {};
    std::function<void()> afterFrames = {};
};

// Milliseconds since the process started (the system's start time where it has one, else
// since `mainStart`).
double MillisecondsSinceStart(std::chrono::steady_clock::time_point mainStart);

// Opens the window and runs the scene already built in `engine` until the window closes (or
// the time runs out), then runs the quit steps. Returns the process exit status.
int RunSdlWindow(Engine& engine, const SdlAppDesc& desc);
// The same in steps, so the device can open while the game is built on another thread:
// PrepareSdlWindow runs one undrawn update for the window's size, starts reading the art its
// first frame draws and renders its texts (with `desc.fonts`) (any thread, before the device
// exists; the engine then moves to the window's thread); OpenSdlDevice opens SDL's
// video, the window and its renderer (the main thread); RunSdlWindow then draws with them.
void PrepareSdlWindow(Engine& engine, const SdlAppDesc& desc);
SdlDevice OpenSdlDevice(const SdlAppDesc& desc);
int RunSdlWindow(Engine& engine, const SdlAppDesc& desc, SdlDevice device);

// Draws the engine's current frame into a software surface of width x height and writes it as
// a PNG (for --screenshot without a window). False, with a log line, on failure.
bool SaveSoftwareScreenshot(Engine& engine, const std::string& path, int width, int height,
                            const std::string& assetDir = {}, std::shared_ptr<SdlFonts> fonts = {});

// Logs where each font the game draws its texts with comes from (the system's through
// fontconfig, or the copy shipped in the assets; `fonts` logged each missing one with the
// package that brings it when it looked). Empty when at least one font is usable; otherwise one
// line saying what to install.
std::string CheckSdlFonts(const SdlFonts& fonts, Log& log);

// The language part of the user's first preferred locale ("zh", "en", ...), lower case; empty
// when the system names none.
std::string PreferredLanguageCode();

// Gives the engine's audio system the SDL2_mixer backend. RunSdlWindow opens its device once the
// first frame is drawn; without a sound device the game runs silent (said once in the log).
void UseSdlAudio(Engine& engine);

}  // namespace devour
