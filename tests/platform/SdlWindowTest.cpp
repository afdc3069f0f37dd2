// The window backend without a display (SDL's dummy video driver): touches from the mouse and
// fingers, the app-lifecycle steps, frame-time clamping and the screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlInputTranslator.h"
#include "platform/sdl/SdlWindow.h"
#include "runtime/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

using namespace devour;

namespace {

TEST(SdlInputTranslator, MouseAndFingersBecomeTouchesInViewportPixels) {
    Input input;
    SdlInputTranslator t;
    // A 600x800-point window drawn at 2x: 1200x1600 pixels, the 9:16 viewport 900x1600 at x 150.
    t.SetGeometry(600, 800, 1200, 1600, ViewportRect{150, 0, 900, 1600});
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Points double to pixels: 300 becomes 600, less the viewport's 150 gives 450. Down the window
    // 400 becomes 800, which is also 1600 - 800 counted from the bottom.
    e.button.x = 300;  // the window's centre
    e.button.y = 400;
    ASSERT_TRUE(t.Handle(e, input));
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.125 * 1200 = 150, the viewport's
    // left edge, so x is 0. SDL's y grows downwards and the touch's upwards, so 1.0 becomes 0.
    e.tfinger.x = 0.125f;  // left edge of the viewport...
    e.tfinger.y = 1.0f;    // ...at the bottom
    ASSERT_TRUE(t.Handle(e, input));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // Touch ids are handed out from 0 in order of arrival, so the finger is 1 here whatever its
    // SDL id of 77.
    const Touch* mouse = input.FindTouch(0);
    const Touch* finger = input.FindTouch(1);
    ASSERT_TRUE(mouse && finger);
    EXPECT_FLOAT_EQ(mouse->position.x, 450);
    EXPECT_FLOAT_EQ(mouse->position.y, 800);
    EXPECT_FLOAT_EQ(finger->position.x, 0);
    EXPECT_FLOAT_EQ(finger->position.y, 0);
    EXPECT_EQ(mouse->phase, TouchPhase::Began);

    // Synthetic events SDL makes from the other device are ignored.
    e = {};
    e.type = SDL_MOUSEMOTION;
    // This id marks mouse events that SDL derives from a touch. Taking them too would count one
    // finger twice.
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.x = 10;
    EXPECT_FALSE(t.Handle(e, input));

    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 310;
    e.button.y = 400;
    t.Handle(e, input);
    // A released touch stays for one frame as Ended, so the game can see it, and the next
    // BeginFrame removes it.
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(0), nullptr);
    // A new finger takes the smallest free id: 0 again.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    // Finger 77 is still down and keeps id 1, so the id the mouse gave up is the one to reuse.
    e.tfinger.fingerId = 78;
    t.Handle(e, input);
    input.BeginFrame();
    EXPECT_NE(input.FindTouch(0), nullptr);
    // No finger-up event came for the touches still held; cancelling ends them with a phase of
    // their own, so the game can tell it from a release.
    t.CancelAll(input);
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Cancelled);
}

// Records the lifecycle steps, and sleeps once to fake a long pause.
class Lifecycle : public Component {
  public:
    // Belongs to the fixture and must be set before any lifecycle step arrives, since the hooks
    // use it without a check.
    std::vector<std::string>* log = nullptr;
    bool stallOnce = false;
    float maxDelta = 0;
    void OnAppPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnAppFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void OnAppQuit() override { log->push_back("quit"); }

  protected:
    void OnFrame() override {
        // Time spent sleeping below shows up in the delta of the following frame, so the maximum
        // catches it one call later.
        maxDelta = std::max(maxDelta, engine().time().unscaledDeltaTime);
        if (stallOnce) {
            // Cleared before the sleep, so only a single frame stalls.
            stallOnce = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
};

class SdlWindowFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL reads the variable when its video part starts, so it is set before any window
        // exists. SDL_Init(0) starts no subsystem by itself.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(0);
    }
    void SetUp() override {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        // The recorder joins the scene before a test opens its window, so steps from the window's
        // start are logged too; tests clear them before they compare.
        rec = &engine.scene().CreateObject("Rec").AddComponent<Lifecycle>();
        rec->log = &log;
    }
    // Only queues the event; nothing reacts until the test calls PumpEvents. The window's id is
    // filled in so that the event names the window it is meant for.
    static void Push(Uint8 windowEvent, SDL_Window* w) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(w);
        SDL_PushEvent(&e);
    }
    // The windows are locals of the test bodies and take this engine by reference; as a fixture
    // member it outlives them.
    Engine engine;
    Lifecycle* rec = nullptr;
    std::vector<std::string> log;
};

TEST_F(SdlWindowFixture, LifecycleStepsFollowTheWindow) {
    SdlWindow window(engine, SdlWindowDesc{.width = 270, .height = 480});
    ASSERT_TRUE(window.ok());
    EXPECT_EQ(engine.Use<Screen>().width(), 270);
    EXPECT_EQ(engine.Use<Screen>().height(), 480);
    // Takes in whatever events opening the window has queued, so that after the clear the log
    // holds only what the test pushes.
    window.PumpEvents();
    log.clear();
    Push(SDL_WINDOWEVENT_MINIMIZED, window.sdlWindow());
    EXPECT_TRUE(window.PumpEvents());
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "blur"}));
    Push(SDL_WINDOWEVENT_RESTORED, window.sdlWindow());
    window.PumpEvents();
    // Coming back runs the steps in mirrored order: focus returns before the game resumes. The log
    // was not cleared, so the first pair is still in it.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
    log.clear();
    // Losing focus while the window stays visible must not pause the game.
    Push(SDL_WINDOWEVENT_FOCUS_LOST, window.sdlWindow());
    Push(SDL_WINDOWEVENT_FOCUS_GAINED, window.sdlWindow());
    window.PumpEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "focus"}));
    log.clear();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.PumpEvents());
    EXPECT_TRUE(window.closed());
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
}

// Esc and the phone's Back key are the game's: they reach the input as Key::Back for one frame
// and end nothing. The system ending the app, and the game asking to quit, run the quit steps
// (which save) once, as closing the window does; low memory frees the skeleton cache and goes on.
TEST_F(SdlWindowFixture, BackKeysReachTheGameAndTerminationOrAQuitRequestQuitsOnce) {
    const auto key = [](SDL_Keycode sym, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    };
    const auto plain = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    {
        SdlWindow window(engine, SdlWindowDesc{.width = 270, .height = 480});
        ASSERT_TRUE(window.ok());
        window.PumpEvents();
        struct Case {
            SDL_Keycode sym;
            Uint8 repeat;
            bool back;
        };
        // The third case is the auto-repeat of a held Esc, which must not count as a new press;
        // the fourth shows that other keys do not become Back.
        for (const Case& c : {Case{SDLK_ESCAPE, 0, true}, Case{SDLK_AC_BACK, 0, true},
                              Case{SDLK_ESCAPE, 1, false}, Case{SDLK_SPACE, 0, false}}) {
            log.clear();
            SDL_Event e = key(c.sym, c.repeat);
            SDL_PushEvent(&e);
            EXPECT_TRUE(window.PumpEvents()) << c.sym;
            // The first frame must see the key and the second must not, though no key-up event is
            // ever sent.
            engine.Frame(1.0f / 60);
            EXPECT_EQ(engine.input().GetKeyDown(Key::Back), c.back) << c.sym;
            engine.Frame(1.0f / 60);
            EXPECT_FALSE(engine.input().GetKeyDown(Key::Back)) << "one frame only: " << c.sym;
            EXPECT_TRUE(log.empty()) << c.sym;
        }
    }
    {
        SdlWindow window(engine, SdlWindowDesc{.width = 270, .height = 480});
        window.PumpEvents();
        log.clear();
        // Both events wait in the queue for the same PumpEvents, yet the log must hold a single
        // quit.
        SDL_Event first = plain(SDL_APP_TERMINATING), second = plain(SDL_APP_TERMINATING);
        SDL_PushEvent(&first);
        SDL_PushEvent(&second);
        EXPECT_FALSE(window.PumpEvents());
        EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
    }
    {
        SdlWindow window(engine, SdlWindowDesc{.width = 270, .height = 480});
        window.PumpEvents();
        log.clear();
        // Asked for before Run starts, so Run has to notice it ahead of its first frame and still
        // go through the quit steps.
        engine.RequestQuit();
        EXPECT_EQ(window.Run(5.0), 0) << "no frame after the request";
        EXPECT_TRUE(window.closed());
        EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
    }
    SdlWindow window(engine, SdlWindowDesc{.width = 270, .height = 480});
    auto& skeletons = engine.Use<SkeletonLibrary>();
    skeletons.Add("kept", SkeletonData{});
    // Holding this pointer keeps the old data's address occupied, so the comparison below cannot
    // pass or fail by a reloaded copy landing at the same address.
    const std::shared_ptr<const SkeletonData> inUse = skeletons.Get("kept");
    SDL_Event low = plain(SDL_APP_LOWMEMORY);
    SDL_PushEvent(&low);
    EXPECT_TRUE(window.PumpEvents());
    EXPECT_NE(skeletons.Get("kept"), inUse) << "the cache was emptied";
    EXPECT_TRUE(inUse) << "what is in use stays";
}

// F11 moves and sizes the window over the whole display and back, and the game lays out from
// the size the window then has: the display's 9:16 area, then the window's own again.
TEST_F(SdlWindowFixture, FullScreenAndBackLayOutFromTheWindowsSize) {
    SdlWindow window(engine, SdlWindowDesc{.width = 270, .height = 480});
    ASSERT_TRUE(window.ok());
    window.PumpEvents();
    SDL_Rect display{};
    // The display's size depends on the video driver, so it is asked for and not assumed.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    const auto expectLayout = [&](int outW, int outH) {
        // The expected area comes from the backend's own Letterbox, so this checks which size the
        // layout was given, not the letterbox arithmetic. For 270 by 480, exactly 9:16, the area
        // is the whole window.
        const ViewportRect vp = SdlRenderBackend::Letterbox(outW, outH, 9.0f / 16.0f);
        EXPECT_EQ(engine.Use<Screen>().width(), vp.width);
        EXPECT_EQ(engine.Use<Screen>().height(), vp.height);
    };
    window.ToggleFullscreen();
    // The size change reaches the game through the event queue, so it is pumped before anything is
    // compared.
    window.PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    expectLayout(display.w, display.h);
    window.ToggleFullscreen();
    window.PumpEvents();
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    expectLayout(270, 480);
}

TEST_F(SdlWindowFixture, MouseClickReachesAButtonThroughTheWholePath) {
    SdlWindow window(engine, SdlWindowDesc{.width = 270, .height = 480, .vsync = false});
    ASSERT_TRUE(window.ok());
    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& b = engine.scene().CreateObject("Start", &canvas);
    // Anchored to the middle of the bottom edge and raised by 300. With four reference pixels to a
    // window point here, the button covers 100 by 50 points.
    b.AddComponent<RectTransform>().Place({0.5f, 0}, {0, 300}, {400, 200});  // near the bottom
    b.AddComponent<Image>();
    int clicks = 0;
    b.AddComponent<Button>().AddClickListener([&] { ++clicks; });
    // Each event is pumped and followed by a whole frame, so press and release fall in different
    // frames, as with a real click.
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(window.sdlWindow());
        SDL_PushEvent(&e);
        window.PumpEvents();
        engine.Frame(1 / 60.0f);
    };
    // 300 reference pixels up from the bottom is 75 of 480 window points: y = 405 from the top.
    mouse(SDL_MOUSEBUTTONDOWN, 135, 405);
    // The click is counted once for the pair, with the release at the same point as the press.
    mouse(SDL_MOUSEBUTTONUP, 135, 405);
    EXPECT_EQ(clicks, 1);
    // y = 100 is 380 points above the bottom, far from the button's centre at 75. The touch must
    // still be in the input, and its release must not add a click.
    mouse(SDL_MOUSEBUTTONDOWN, 135, 100);  // above the button: a touch for the game only
    EXPECT_EQ(engine.input().touchCount(), 1);
    mouse(SDL_MOUSEBUTTONUP, 135, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlWindowFixture, LongPauseIsClampedAndTheLastFrameIsSaved) {
    SdlWindow window(engine, SdlWindowDesc{.width = 180, .height = 320, .vsync = false});
    ASSERT_TRUE(window.ok());
    SceneObject& cam = engine.scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().backgroundColor = {1, 0, 0, 1};
    // One frame sleeps for 300 ms, standing in for a machine that hangs or an app that was held
    // up.
    rec->stallOnce = true;
    // The run is longer than the stall, so frames follow it and one of them can record the long
    // delta.
    window.Run(0.5);
    // The lower bound shows that the stall reached the game as a long frame; the upper one shows
    // that it was cut to the limit.
    EXPECT_GT(rec->maxDelta, 0.05f);
    EXPECT_LE(rec->maxDelta, SdlWindow::kMaxFrameSeconds);
    const auto shot = std::filesystem::temp_directory_path() / "devour_window_shot.png";
    // Taken after Run has returned, so the picture must come from a frame that is already
    // finished.
    ASSERT_TRUE(window.SaveScreenshot(shot.string()));
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr);
    // Converted to a known layout first, because the format a loaded PNG arrives in depends on the
    // file.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    // The middle pixel: pitch is already in bytes, while the column is multiplied by four bytes
    // per pixel. A 180 by 320 window is exactly 9:16, so no bars surround the camera's picture.
    const auto* px =
        static_cast<const uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
    EXPECT_EQ(px[0], 255);  // the camera's red background
    EXPECT_EQ(px[1], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::filesystem::remove(shot);
}

}  // namespace
