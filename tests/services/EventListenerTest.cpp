/*
 * These tests pin down a static event bus that maps a name to a list of callbacks sharing one
 * signature. Listeners are added with On, removed with Off and called by Dispatch in the order
 * they were added. The first subscription fixes the signature for a name until its last listener
 * is removed, and a mismatch raises an error and leaves the entry unchanged. Later tests change
 * the list while a dispatch is running, let a listener throw, and destroy the object behind a
 * listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/Vector3.h"
#include "services/EventListener.h"
#include "services/EventType.h"

using namespace devour;

namespace {

using ExpCallBack = EventCallBack<bool, bool, Vector3>;

// A plain listener object that writes each call down as text, so one comparison checks the number,
// order and arguments of the calls.
struct Recorder {
    std::vector<std::string> calls;
    void OnExp(bool immediate, bool levelUp, Vector3 p) {
        // Bools become 1 or 0 and x is cut to a whole number, so (true, false, x = 1) is stored as
        // "10@1". The y and z values are not recorded.
        calls.push_back(std::to_string(immediate) + std::to_string(levelUp) + "@" +
                        std::to_string(static_cast<int>(p.x)));
    }
    void OnPair(bool, bool) { calls.push_back("pair"); }
};

// A listener owned by a scene object, so a test can destroy it while it is still subscribed, which
// the plain Recorder cannot show.
struct Hud : Component {
    int heard = 0;
    void OnExp(bool, bool, Vector3) { ++heard; }
};

class EventListenerTest : public ::testing::Test {
  protected:
    // The bus lives in the engine: each test starts with an empty map.
    Engine engine;

    // Runs `fn` and returns the message of the EventListenerError it raises ("" if none).
    template <class Fn>
    static std::string ErrorOf(Fn fn) {
        // Just the bus's own error type is caught. Anything else thrown by fn passes through and
        // fails the test instead of being mistaken for a message.
        try {
            fn();
        } catch (const EventListenerError& e) {
            return e.what();
        }
        return "";
    }
    Recorder rec;
};

TEST_F(EventListenerTest, DispatchWithNobodyListeningDoesNothing) {
    EXPECT_EQ(
        ErrorOf([] { EventListener::Dispatch(EventType::OnUpdateExp, true, true, Vector3()); }),
        "");
    // A dispatch to an unknown name must not leave an entry behind, as a map lookup that inserts
    // would.
    EXPECT_FALSE(EventListener::HasEvent(EventType::OnUpdateExp));
}

TEST_F(EventListenerTest, SameHandlerTwiceIsCalledTwiceAndOneOffLeavesOne) {
    EventListener::On(EventType::OnUpdateExp, rec, &Recorder::OnExp);
    EventListener::On(EventType::OnUpdateExp, rec, &Recorder::OnExp);
    EventListener::Dispatch(EventType::OnUpdateExp, false, false, Vector3(7, 0, 0));
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"00@7", "00@7"}));

    // Two equal subscriptions are two entries, and one Off removes one of them, so the next
    // dispatch records a single call.
    EventListener::Off(EventType::OnUpdateExp, rec, &Recorder::OnExp);
    rec.calls.clear();
    EventListener::Dispatch(EventType::OnUpdateExp, true, false, Vector3(1, 0, 0));
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"10@1"}));
}

TEST_F(EventListenerTest, SignatureErrorsCarryTheirMessagesAndLeaveTheMapAsItWas) {
    const std::string name = "E";
    // This subscription sets the signature of "E" to (bool, bool, Vector3), which the mismatched
    // cases below are checked against.
    EventListener::On(name, rec, &Recorder::OnExp);
    // Each call is stored and run later inside ErrorOf. The lambdas refer to name and rec by
    // reference, so both must outlive the table.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"On with (bool, bool)", [&] { EventListener::On(name, rec, &Recorder::OnPair); },
         "Try to add different delegate to E, current delegate is EventCallBack<bool, bool, "
         "Vector3>, and to add delegate is EventCallBack<bool, bool>"},
        {"On with (int, bool, vector)",
         [&] {
             // An int would convert to bool in a normal C++ call, but the bus compares signatures
             // exactly and refuses it.
             EventListener::On(name, EventCallBack<int, bool, Vector3>([](int, bool, Vector3) {}));
         },
         "Try to add different delegate to E, current delegate is EventCallBack<bool, bool, "
         "Vector3>, and to add delegate is EventCallBack<int, bool, Vector3>"},
        {"Off with another signature", [&] { EventListener::Off(name, rec, &Recorder::OnPair); },
         "Try to remove listener from E, current delegate EventCallBack<bool, bool, Vector3>, "
         "remove delegate EventCallBack<bool, bool>"},
        {"Off of an unknown name", [&] { EventListener::Off("Nope", rec, &Recorder::OnPair); },
         "Try to remove listener from Nope, but no such event exists"},
        {"Dispatch with two arguments", [&] { EventListener::Dispatch(name, true, true); },
         "Error: E has different delegate"},
        {"Dispatch with an int first", [&] { EventListener::Dispatch(name, 1, true, Vector3()); },
         "Error: E has different delegate"},
    };
    // The cases share one entry and run in turn, so a case that changed the map would also upset
    // the ones after it.
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.call), c.message) << c.what;
        // The failed Off for "Nope" must not create that name.
        EXPECT_FALSE(EventListener::HasEvent("Nope")) << c.what;
    }
    EXPECT_TRUE(rec.calls.empty()) << "no listener may run on a failed dispatch";
    // The original listener answers exactly once, which shows that no failed On added to the list
    // and no failed Off took from it.
    EventListener::Dispatch(name, true, true, Vector3(3, 0, 0));
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"11@3"})) << "stored listeners unchanged";
}

TEST_F(EventListenerTest, EmptySlotRefusesOffAndDispatch) {
    // Subscribing a null callback makes an entry whose slot holds nothing.
    EventListener::On("E", ExpCallBack());
    EXPECT_TRUE(EventListener::HasEvent("E"));
    // The name exists, so the message is about a missing listener and not about a missing event.
    EXPECT_EQ(ErrorOf([] { EventListener::Off("E", ExpCallBack()); }),
              "Try to remove listener from E, but no listener exists");
    // The signature matches here, yet an empty slot gives the same message as a wrong signature.
    EXPECT_EQ(ErrorOf([] { EventListener::Dispatch("E", true, true, Vector3()); }),
              "Error: E has different delegate");
}

TEST_F(EventListenerTest, RemovingTheLastListenerFreesTheName) {
    EventListener::On("E", rec, &Recorder::OnExp);
    EventListener::Off("E", rec, &Recorder::OnExp);
    EXPECT_FALSE(EventListener::HasEvent("E"));
    EXPECT_EQ(ErrorOf([&] { EventListener::Off("E", rec, &Recorder::OnExp); }),
              "Try to remove listener from E, but no such event exists");
    // With the entry gone the old signature is forgotten, so the two-argument handler is now
    // accepted under the same name.
    EXPECT_EQ(ErrorOf([&] { EventListener::On("E", rec, &Recorder::OnPair); }), "");
    EventListener::Dispatch("E", true, false);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"pair"}));
}

TEST_F(EventListenerTest, RemovingAListenerNeverAddedChangesNothing) {
    Recorder other;
    EventListener::On("E", rec, &Recorder::OnExp);
    // Same method but another object: a listener is matched by its target as well as its function,
    // so rec stays subscribed.
    EventListener::Off("E", other, &Recorder::OnExp);
    EventListener::Dispatch("E", false, false, Vector3());
    EXPECT_EQ(rec.calls.size(), 1u);
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(EventListenerTest, OffTakesTheLastOccurrence) {
    std::vector<std::string> order;
    EventCallBack<> a([&] { order.push_back("a"); });
    EventCallBack<> b([&] { order.push_back("b"); });
    // The bus receives copies of a and b, so this also relies on a copied callback comparing equal
    // to its source.
    for (const auto& cb : {a, b, a}) EventListener::On("E", cb);
    // The list is a, b, a. Taking the last match leaves a, b, while taking the first would leave
    // b, a.
    EventListener::Off("E", a);
    EventListener::Dispatch("E");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventListenerTest, ListenerRemovingItselfDuringDispatch) {
    std::vector<std::string> order;
    EventCallBack<> self;
    // The lambda captures self by reference because self is still empty at this point. A capture
    // by value would hold that empty callback, and the Off inside would not match the subscribed
    // one.
    self = EventCallBack<>([&] {
        order.push_back("self");
        EventListener::Off("E", self);
    });
    EventListener::On("E", EventCallBack<>([&] { order.push_back("first"); }));
    EventListener::On("E", self);
    EventListener::On("E", EventCallBack<>([&] { order.push_back("after"); }));
    // The list shrinks while it is being dispatched, yet "after" must still be reached in this
    // same round.
    EventListener::Dispatch("E");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "self", "after"}));
    order.clear();
    EventListener::Dispatch("E");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after"}));
}

TEST_F(EventListenerTest, ListenerAddedDuringDispatchIsFirstCalledByTheNextOne) {
    std::vector<std::string> order;
    bool added = false;
    EventListener::On("E", EventCallBack<int>([&](int v) {
                          order.push_back("adder" + std::to_string(v));
                          // Without this flag the second dispatch would subscribe one more
                          // listener, and later rounds would keep adding to the list.
                          if (added) return;
                          added = true;
                          EventListener::On("E", EventCallBack<int>([&](int w) {
                                                order.push_back("new" + std::to_string(w));
                                            }));
                      }));
    EventListener::Dispatch("E", 1);
    EXPECT_EQ(order, (std::vector<std::string>{"adder1"}));
    // The listener added while 1 was being sent did not see 1. It runs for 2, after the adder,
    // because it joined at the end.
    EventListener::Dispatch("E", 2);
    EXPECT_EQ(order, (std::vector<std::string>{"adder1", "adder2", "new2"}));
}

TEST_F(EventListenerTest, AFailingListenerStopsTheDispatch) {
    std::vector<std::string> order;
    EventListener::On("E", EventCallBack<>([&] { order.push_back("a"); }));
    EventListener::On("E", EventCallBack<>([] { throw std::runtime_error("boom"); }));
    EventListener::On("E", EventCallBack<>([&] { order.push_back("c"); }));
    // The listener's own exception reaches the caller of Dispatch with its type intact, and "c",
    // which comes after it, is not run.
    EXPECT_THROW(EventListener::Dispatch("E"), std::runtime_error);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
}

TEST_F(EventListenerTest, DestroyedComponentListenerIsSkippedAndStillRemovable) {
    SceneObject& obj = engine.scene().CreateObject("HUD");
    Hud& hud = obj.AddComponent<Hud>();
    // The callback is kept in a variable because Off needs an equal one after hud is gone, when it
    // can no longer be built from hud.
    const ExpCallBack listener(hud, &Hud::OnExp);
    EventListener::On(EventType::OnUpdateExp, listener);
    EventListener::Dispatch(EventType::OnUpdateExp, true, true, Vector3());
    EXPECT_EQ(hud.heard, 1);
    obj.Destroy();
    // The frame lets the destruction finish. From here on hud must not be read, so the test checks
    // just that the dispatch does not throw.
    engine.Frame(0.016f);
    EXPECT_NO_THROW(EventListener::Dispatch(EventType::OnUpdateExp, true, true, Vector3()));
    // A dead listener is skipped but not dropped by the dispatch, so the name stays in the map
    // until this Off.
    EventListener::Off(EventType::OnUpdateExp, listener);
    EXPECT_FALSE(EventListener::HasEvent(EventType::OnUpdateExp));
}

TEST_F(EventListenerTest, FreeFunctionsCompareByFunction) {
    // A lambda that becomes a plain function pointer cannot capture, so the counter is static. It
    // is reset because a static keeps its value if the test is run again in the same process.
    static int hits = 0;
    hits = 0;
    void (*fn)(float) = [](float v) { hits += static_cast<int>(v); };
    EventListener::On("E", EventCallBack<float>(fn));
    // The explicit float matters: from the literal 2 the type would be deduced as int, and the
    // dispatch would fail on its signature.
    EventListener::Dispatch<float>("E", 2);
    // A second callback built from the same pointer equals the first, so the original need not be
    // kept for Off.
    EventListener::Off("E", EventCallBack<float>(fn));
    EXPECT_FALSE(EventListener::HasEvent("E"));
    EXPECT_EQ(hits, 2);
}

}  // namespace
