#include "runtime/InlineFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace devour {
namespace {

// Room for an empty std::function too (48 bytes in libc++, 32 in libstdc++).
using Add = InlineFunction<int(int, int), 64>;

// The game's widest capture (two handles and a pointer) fits a callback.
struct TwoHandlesAndAPointer {
    void* self;
    uint64_t a[2];
    uint64_t b[2];
    void operator()() const {}
};
static_assert(std::is_constructible_v<Callback, TwoHandlesAndAPointer>);

TEST(InlineFunctionTest, CallsWhatItHoldsAndEmptyOnesDoNothing) {
    int base = 100;
    Add add = [base](int x, int y) { return base + x + y; };
    ASSERT_TRUE(add);
    EXPECT_EQ(add(2, 3), 105);

    int (*nullPointer)(int, int) = nullptr;
    std::function<int(int, int)> emptyFunction;
    struct Case {
        const char* what;
        Add callback;
    };
    Case empties[] = {{"default", Add()},
                      {"nullptr", Add(nullptr)},
                      {"null function pointer", Add(nullPointer)},
                      {"empty std::function", Add(emptyFunction)}};
    for (Case& c : empties) {
        EXPECT_FALSE(c.callback) << c.what;
        EXPECT_EQ(c.callback(2, 3), 0) << c.what;
    }
    add = nullptr;
    EXPECT_FALSE(add);
}

TEST(InlineFunctionTest, CopiesKeepTheirOwnCapturesAndMovesLeaveTheSourceEmpty) {
    auto counter = std::make_shared<int>(0);
    Callback first = [counter] { ++*counter; };
    Callback copy = first;
    EXPECT_EQ(counter.use_count(), 3);
    first();
    copy();
    EXPECT_EQ(*counter, 2);

    Callback moved = std::move(first);
    EXPECT_FALSE(first);  // NOLINT: the moved-from state is part of the contract
    EXPECT_EQ(counter.use_count(), 3);
    moved();
    EXPECT_EQ(*counter, 3);

    copy = moved;  // the old capture ends, the new one is copied in
    EXPECT_EQ(counter.use_count(), 3);
    copy = std::move(moved);
    EXPECT_FALSE(moved);  // NOLINT
    EXPECT_EQ(counter.use_count(), 2);
    Callback& same = copy;
    copy = same;  // self-assignment keeps the callable
    ASSERT_TRUE(copy);
    copy();
    EXPECT_EQ(*counter, 4);
    copy.Reset();
    first = Callback();
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(InlineFunctionTest, AReplacedOrDestroyedCallbackEndsItsCaptureOnce) {
    auto owner = std::make_shared<int>(7);
    {
        Callback held = [owner] {};
        Callback other = [owner] {};
        EXPECT_EQ(owner.use_count(), 3);
        held = [] {};
        EXPECT_EQ(owner.use_count(), 2);
        other = std::move(held);
        EXPECT_EQ(owner.use_count(), 1);
        other = [owner] {};
    }
    EXPECT_EQ(owner.use_count(), 1);
}

}  // namespace
}  // namespace devour
