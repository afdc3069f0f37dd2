/*
 * Parses skeleton JSON and checks both the data read and the lines logged. One fixture is well
 * formed and must load without a log line, one has many bad fields and must keep whatever is
 * usable, and the last inputs are no skeleton at all. Parse returns a value in every case, so
 * callers tell failure by an empty result and the log. The name passed to Parse appears only in
 * the messages checked here.
 */
#include "runtime/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/Log.h"

using namespace devour;

namespace {

// The path starts from this source file's folder, so the working directory does not matter. A file
// that cannot be opened gives an empty string, not an error.
std::string Fixture(const std::string& name) {
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / "skeleton" / name;
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SkeletonDataTest : public ::testing::Test {
  protected:
    SkeletonDataTest() {
        log.SetEcho(false);
        log.SetCapture(true);
    }
    Log log;
};

TEST_F(SkeletonDataTest, ReadsBonesSlotsAndAnimationsInFileOrder) {
    const SkeletonData d = SkeletonData::Parse(Fixture("walker.json"), "walker", &log);
    ASSERT_EQ(d.bones.size(), 3u);
    EXPECT_EQ(d.bones[2].name, "arm");
    EXPECT_EQ(d.bones[2].parent, 1);
    // Parents are indexes into bones, and -1 marks a root.
    EXPECT_EQ(d.bones[0].parent, -1);
    EXPECT_FLOAT_EQ(d.bones[1].y, 0.5f);
    EXPECT_FLOAT_EQ(d.bones[2].scaleX, 2);
    EXPECT_FLOAT_EQ(d.bones[2].scaleY, 1);  // missing scale defaults to 1
    ASSERT_EQ(d.slots.size(), 3u);
    EXPECT_EQ(d.slots[1].color, (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(d.slots[0].color, Color::White());
    EXPECT_FALSE(d.slots[2].hasDisplay);
    ASSERT_EQ(d.animations.size(), 2u);
    EXPECT_EQ(d.FindAnimation("")->name, "walk");  // the first in the file, not in name order
    EXPECT_EQ(d.FindAnimation("idle")->playCount, 2);
    EXPECT_FLOAT_EQ(d.FindAnimation("idle")->duration, 0.5f);
    EXPECT_EQ(d.FindAnimation("run"), nullptr);
    const auto& body = d.FindAnimation("walk")->bones[1];
    EXPECT_TRUE(body.translate[0].curve.stepped);
    EXPECT_EQ(d.FindAnimation("idle")->bones[0].scale[0].curve.ease, Ease::InQuad);
    EXPECT_TRUE(log.captured().empty());
}

TEST_F(SkeletonDataTest, BadFieldsAreLoggedAndTheRestLoads) {
    const SkeletonData d = SkeletonData::Parse(Fixture("broken.json"), "broken", &log);
    ASSERT_EQ(d.bones.size(), 2u);  // root and the orphan; the nameless bone and 42 are skipped
    // A bad number falls back to the field's default, 0 for a position and 1 for a scale, and the
    // bone is kept.
    EXPECT_FLOAT_EQ(d.bones[0].x, 0);
    EXPECT_FLOAT_EQ(d.bones[0].scaleX, 1);
    EXPECT_EQ(d.bones[1].parent, -1);  // unknown parent: a root
    EXPECT_FLOAT_EQ(d.bones[1].y, 2);
    // A bone with an unknown parent can still stand as a root, but a slot without its bone has
    // nothing to follow and is dropped.
    ASSERT_EQ(d.slots.size(), 1u);  // slot "b" names a missing bone
    EXPECT_FALSE(d.slots[0].hasDisplay);
    EXPECT_EQ(d.slots[0].color, Color::White());
    ASSERT_EQ(d.animations.size(), 1u);
    const SkeletonAnimationData& spin = d.animations[0];
    EXPECT_FLOAT_EQ(spin.duration, 0);
    EXPECT_EQ(spin.playCount, 0);
    ASSERT_EQ(spin.bones.size(), 1u);
    ASSERT_EQ(spin.bones[0].rotate.size(), 2u);
    // The key with the unknown ease stays and runs linearly, so the track keeps both its keys.
    EXPECT_EQ(spin.bones[0].rotate[0].curve.ease, Ease::Linear);
    EXPECT_TRUE(log.Contains("skeleton \"broken\": bad \"x\" in bone \"root\""));
    EXPECT_TRUE(log.Contains(
        "skeleton \"broken\": bad ease \"Wobbly\" in animation \"spin\", bone \"root\""));
    // A lower bound, so that another message for the same fixture does not break the test.
    EXPECT_GE(log.captured().size(), 10u);
}

TEST_F(SkeletonDataTest, TextThatIsNoSkeletonGivesAnEmptyOne) {
    for (const std::string& text :
         {Fixture("truncated.json"), std::string("[1, 2]"), std::string()}) {
        log.ClearCaptured();
        const SkeletonData d = SkeletonData::Parse(text, "cut", &log);
        EXPECT_TRUE(d.empty());
        // The empty name asks for the first animation, and here there is none to give.
        EXPECT_EQ(d.FindAnimation(""), nullptr);
        EXPECT_TRUE(log.Contains("skeleton \"cut\": bad file (not a skeleton object)"));
    }
}

}  // namespace
