// The pointer relay: each event is logged with the object under the pointer and relayed to
// its list, in the order the UI delivers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "services/EventHandler.h"

using namespace devour;

namespace {

// The canvas holds two 200 by 200 images, MusicSwitch at x -200 and SoundSwitch at x 200. The
// relay sits on MusicSwitch alone, so an entry in calls comes from that object even when the
// pointer is over SoundSwitch.
class EventHandlerRelay : public ::testing::Test {
  protected:
    // The relay pointer must be set before the loop, because Subscribe tells the lists apart by
    // comparing addresses with the relay's own fields.
    EventHandlerRelay() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        canvas = &engine.scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject& s = Widget("MusicSwitch", {-200, 0});
        relay = &s.AddComponent<EventHandler>();
        Widget("SoundSwitch", {200, 0});
        for (auto* list : {&relay->ActionPointerDown, &relay->ActionPointerUp,
                           &relay->ActionPointerClick, &relay->ActionPointerExit,
                           &relay->ActionPointerEnter, &relay->ActionDrag, &relay->ActionEndDrag})
            Subscribe(*list);
    }
    SceneObject& Widget(const char* name, Vector2 at) {
        SceneObject& o = engine.scene().CreateObject(name, canvas);
        o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, at, {200, 200});
        o.AddComponent<Image>();
        return o;
    }
    // The tag is chosen by the address of the list, so the order of the loop in the constructor
    // does not matter. The callback copies the tag, since the local string is gone by the time an
    // event arrives.
    void Subscribe(EventHandler::Action& list) {
        const std::string tag = &list == &relay->ActionPointerDown    ? "down"
                                : &list == &relay->ActionPointerUp    ? "up"
                                : &list == &relay->ActionPointerClick ? "click"
                                : &list == &relay->ActionPointerExit  ? "exit"
                                : &list == &relay->ActionPointerEnter ? "enter"
                                : &list == &relay->ActionDrag         ? "drag"
                                                                      : "enddrag";
        list.Add([this, tag](const PointerEventData&) { calls.push_back(tag); });
    }
    // Keeps the Info lines in the order they were logged, so a test can compare the whole sequence
    // and catch an extra line as well as a missing one.
    std::vector<std::string> InfoLines() {
        std::vector<std::string> out;
        for (const LogLine& l : engine.log().captured())
            if (l.level == LogLevel::Info) out.push_back(l.text);
        return out;
    }
    // Turns an offset from the canvas centre into a pointer position, with the centre taken as
    // (540, 960). At({-200, 0}) gives (340, 960), the middle of MusicSwitch.
    static Vector2 At(Vector2 fromCentre) { return {540 + fromCentre.x, 960 + fromCentre.y}; }
    // The tests run one frame after each input change, so press, move and release are handled one
    // at a time.
    void Frame() { engine.Frame(1 / 60.0f); }

    Engine engine;
    SceneObject* canvas = nullptr;
    EventHandler* relay = nullptr;
    std::vector<std::string> calls;
};

TEST_F(EventHandlerRelay, TapFiresDownUpClickInOrder) {
    engine.input().Press(0, At({-200, 0}));
    Frame();
    engine.input().Release(0, At({-200, 0}));
    Frame();
    // The pointer never moves here, yet an exit still follows the click once the pointer is
    // released.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click", "exit"}));
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{
                               "Pointer Down: MusicSwitch", "Pointer Up: MusicSwitch",
                               "Pointer Clicked: MusicSwitch", "Pointer Exited: MusicSwitch"}));
}

TEST_F(EventHandlerRelay, ReleaseOverAnotherObjectStillFiresUpAndNamesThatObject) {
    engine.input().Press(0, At({-200, 0}));
    Frame();
    // The pointer leaves MusicSwitch while still held. The exit comes before the first drag, and
    // the drag stays with the object that was pressed.
    engine.input().MoveTo(0, At({200, 0}));
    Frame();
    engine.input().Release(0, At({200, 0}));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "exit", "drag", "up", "enddrag"}));
    // The log names what is under the pointer at that moment, so it says SoundSwitch although the
    // callbacks ran on the MusicSwitch relay.
    EXPECT_TRUE(engine.log().Contains("Pointer Up: SoundSwitch"));
    EXPECT_TRUE(engine.log().Contains("Dragging: SoundSwitch"));
    EXPECT_TRUE(engine.log().Contains("Drag Ended: SoundSwitch"));
    // Press and release landed on different objects, so no click may be logged.
    EXPECT_FALSE(engine.log().Contains("Pointer Clicked: "));
}

TEST_F(EventHandlerRelay, ReleaseOverNothingStillRelaysAndLogsNone) {
    engine.input().Press(0, At({-200, 0}));
    Frame();
    // An offset of 700 upward or downward is far outside both images, which are 200 high, so there
    // is no object to name.
    engine.input().MoveTo(0, At({-200, 700}));
    Frame();
    engine.input().Release(0, At({-200, 700}));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "exit", "drag", "up", "enddrag"}));
    EXPECT_TRUE(engine.log().Contains("Pointer Up: (none)"));
    EXPECT_TRUE(engine.log().Contains("Drag Ended: (none)"));
}

TEST_F(EventHandlerRelay, EnterIsNeverCalledAndRemovedCallbacksStop) {
    // Added after the fixture's own click callback, so it must run second. The returned id is the
    // handle for removing just this one.
    const int id = relay->ActionPointerClick.Add(
        [&](const PointerEventData&) { calls.push_back("second click"); });
    engine.input().Press(0, At({-200, 0}));
    Frame();
    engine.input().Release(0, At({-200, 0}));
    Frame();
    // The enter list has a subscriber from the fixture, so a count of zero means the relay did not
    // call the list.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enter"), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click", "second click", "exit"}));
    calls.clear();
    relay->ActionPointerClick.Remove(id);
    engine.input().Press(0, At({-200, 0}));
    Frame();
    engine.input().Release(0, At({-200, 0}));
    Frame();
    // The fixture's click callback still runs: removal by id took out the second one alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click", "exit"}));
}

}  // namespace
