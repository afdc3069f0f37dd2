#include "runtime/tween/TweenPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/tween/TweenRecord.h"

namespace devour {
namespace {

// Plain tweens taken first must leave the records with room for sequence steps to the
// sequences made after them (else a busy frame's sequences grow their step lists).
TEST(TweenPoolTest, PlainTweensLeaveTheSequencesTheirRoom) {
    TweenPool pool;
    pool.Reserve(8, 2);
    std::vector<uint32_t> plains, sequences;
    for (int i = 0; i < 6; ++i) {
        plains.push_back(pool.Take(false));
        EXPECT_EQ(pool.At(plains.back()).items.capacity(), 0u) << "plain tween " << i;
    }
    for (int i = 0; i < 2; ++i) {
        sequences.push_back(pool.Take(true));
        EXPECT_GE(pool.At(sequences.back()).items.capacity(), 16u) << "sequence " << i;
    }
    std::set<uint32_t> taken(plains.begin(), plains.end());
    taken.insert(sequences.begin(), sequences.end());
    EXPECT_EQ(taken.size(), 8u);
    EXPECT_FALSE(pool.hasFree());
    EXPECT_EQ(pool.Take(true), 8u);  // beyond the room: a new record
    EXPECT_EQ(pool.size(), 9u);

    // Recycled, a sequence's record goes back to the sequences, and a plain tween takes it
    // only when no other record is free.
    for (uint32_t index : {sequences[0], plains[0]}) {
        pool.At(index).pooled = false;  // disposed: not alive, not yet free
        pool.Retire(index);
    }
    pool.Recycle();
    EXPECT_EQ(pool.Take(false), plains[0]);
    EXPECT_EQ(pool.Take(false), sequences[0]);
    EXPECT_FALSE(pool.hasFree());
}

// Records made before the reservation (the screens before a match) and records whose step
// lists grew a little as sequences must not stand in for the reserved room: a reservation on a
// pool big enough already still gives that many free records the full room.
TEST(TweenPoolTest, AReservationOnAPoolBigEnoughStillGivesTheSequencesRoom) {
    TweenPool pool;
    std::vector<uint32_t> early;
    for (int i = 0; i < 6; ++i) early.push_back(pool.Take(false));
    pool.At(early[0]).items.reserve(2);  // once a small sequence
    for (uint32_t index : early) {
        pool.At(index).pooled = false;
        pool.Retire(index);
    }
    pool.Recycle();
    pool.Reserve(6, 3);
    EXPECT_EQ(pool.size(), 6u) << "no new records: enough exist";
    for (int i = 0; i < 3; ++i) {
        const uint32_t index = pool.Take(true);
        EXPECT_GE(pool.At(index).items.capacity(), 16u) << "sequence " << i;
    }
    for (int i = 0; i < 3; ++i) pool.Take(false);
    EXPECT_FALSE(pool.hasFree());
    pool.Reserve(6, 3);
    EXPECT_EQ(pool.size(), 6u) << "a second reservation finds the room there";
}

}  // namespace
}  // namespace devour
