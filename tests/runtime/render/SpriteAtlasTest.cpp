/*
 * Checks how a SpriteAtlas takes in sprites, both from index text and from direct AddSprite calls.
 * The index tests build JSON, pass it to LoadIndexText with the path it is meant to have come
 * from, then look at the sprites found, the page extents and the captured log. The reserve test
 * goes round the parser and mixes sprites added before and after Reserve. The fixture's log serves
 * all index loads, so a test that counts lines has to clear it between loads.
 */
#include "runtime/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Log.h"

using namespace devour;

namespace {

class SpriteAtlasTest : public ::testing::Test {
  protected:
    SpriteAtlasTest() {
        log.SetEcho(false);
        // Captured lines are what the tests examine; with echo off the expected errors do not
        // clutter the test output.
        log.SetCapture(true);
    }
    Log log;
    SpriteAtlas atlas;
};

// Hand-edited or damaged indexes: each must be refused or skipped with a log line, never
// abort the game or wrap an int.
TEST_F(SpriteAtlasTest, BadFieldsAreLoggedAndSkipped) {
    const struct {
        const char* sprite;  // the one sprite's fields
        const char* page;    // index-wide fields besides image and sprites
        // A bad index-wide field refuses the whole index, while a bad sprite field drops only that
        // sprite and the load still succeeds.
        bool indexLoads;
    } cases[] = {
        {R"("w":4,"h":4)", R"("pixelsPerUnit":"200")", false},
        {R"("w":4,"h":4)", R"("pixelsPerUnit":1e300)", false},
        {R"("w":4,"h":4)", R"("pixelsPerUnit":-1)", false},
        {R"("w":"4","h":4)", "", true},
        {R"("w":4,"h":1e300)", "", true},
        {R"("w":4,"h":-1e300)", "", true},
        {R"("w":4.5,"h":4)", "", true},
        {R"("x":2147483647,"w":2147483647,"h":4)", "", true},
        {R"("x":-5,"w":4,"h":4)", "", true},
        {R"("w":18446744073709551615,"h":4)", "", true},
        {R"("w":4,"h":4,"pivotX":1e300)", "", true},
        {R"("w":4,"h":4,"pivotY":"half")", "", true},
        {R"("w":4,"h":4,"border":[1,2,3,1e300])", "", true},
        {R"("w":4,"h":4,"border":[1,2,3,null])", "", true},
    };
    for (const auto& c : cases) {
        // The comma is added only when there are page fields, since a stray one would break the
        // JSON and the case would fail for the wrong reason.
        const std::string page = *c.page ? std::string(c.page) + "," : "";
        const std::string text =
            "{\"image\":\"p.png\"," + page + "\"sprites\":{\"s\":{" + c.sprite + "}}}";
        log.ClearCaptured();
        SpriteAtlas fresh;
        EXPECT_EQ(fresh.LoadIndexText(text, "/a/atlas/p.json", log), c.indexLoads) << text;
        EXPECT_EQ(fresh.Find("s"), nullptr) << text;
        // One bad field gives exactly one line. This must be an ASSERT because the next line reads
        // element 0.
        ASSERT_EQ(log.captured().size(), 1u) << text;
        EXPECT_EQ(log.captured()[0].level, LogLevel::Error) << text;
    }
}

TEST_F(SpriteAtlasTest, GoodFieldsLoadAndSizeThePage) {
    const std::string text =
        R"({"image":"p.png","pixelsPerUnit":50,"sprites":{)"
        R"("a":{"x":10,"y":20,"w":30,"h":40,"pivotX":0.25,"pivotY":1,"border":[1,2,3,4]},)"
        R"("b":{"x":65536,"w":1.0,"h":2}}})";
    ASSERT_TRUE(atlas.LoadIndexText(text, "/a/atlas/p.json", log));
    const SpriteInfo* a = atlas.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x + a->y + a->w + a->h, 100);
    EXPECT_FLOAT_EQ(a->pivotX, 0.25f);
    EXPECT_FLOAT_EQ(a->pixelsPerUnit, 50);
    EXPECT_EQ(a->border[3], 4);
    ASSERT_NE(atlas.Find("b"), nullptr) << "a whole number written as a float is a number";
    // The page's used size is the furthest edge over its sprites: b reaches 65536 + 1 = 65537
    // across, and a reaches 20 + 40 = 60 down, past b's 2.
    EXPECT_EQ(atlas.pages()[0].usedW, 65537);
    EXPECT_EQ(atlas.pages()[0].usedH, 60);
    // The image name is resolved against the folder of the index path.
    EXPECT_EQ(atlas.pages()[0].imagePath, "/a/atlas/p.png");
    EXPECT_TRUE(log.captured().empty());
}

// Kept entries are invisible until used, and a sprite added into one behaves as any other:
// found by name, replacing an older sprite of that name, sizing its page.
TEST_F(SpriteAtlasTest, ReservedEntriesServeLaterSpritesUnseen) {
    auto sprite = [](const char* name, int page, int size) {
        SpriteInfo info;
        info.name = name;
        info.page = page;
        info.w = info.h = size;
        return info;
    };
    atlas.AddSprite(sprite("old", -1, 1));
    atlas.Reserve(3, 40);
    EXPECT_EQ(atlas.spriteCount(), 1) << "kept entries are not sprites";
    const int page = atlas.AddPage(AtlasPage{.imagePath = "p.png", .jsonPath = {}});
    for (const char* name : {"download/1", "download/2", "old", "a name longer than the room kept"})
        atlas.AddSprite(sprite(name, page, 8));
    // "old" is replaced in place and the three other names are new, so 1 + 3 = 4.
    EXPECT_EQ(atlas.spriteCount(), 4);
    for (const char* name :
         {"download/1", "download/2", "old", "a name longer than the room kept"}) {
        const SpriteInfo* info = atlas.Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->name, name);
        EXPECT_EQ(info->w, 8) << name;
    }
    EXPECT_EQ(atlas.pages()[static_cast<size_t>(page)].usedW, 8);
    EXPECT_EQ(atlas.Find(""), nullptr);
}

}  // namespace
